#include "AudioFixtures.h"

#include "audio/LengthScanner.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>

using namespace zorvy;
using namespace zorvy::test;

class TestLengthScanner : public QObject
{
    Q_OBJECT

private:
    AudioFixtures m_fixtures;

private Q_SLOTS:
    void specialFilesGiveNoLength_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("FIFO without a writer") << makeFifo(m_fixtures.dir() + "/fifo.mp3");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
        QTest::newRow("directory") << m_fixtures.dir();
    }

    void specialFilesGiveNoLength()
    {
        QFETCH(QString, path);
        QVERIFY(!path.isEmpty());
        const QString first = m_fixtures.path("cbr.mp3");
        const QString second = m_fixtures.path("mono.mp3");
        QMutex mutex;
        QStringList scanned;
        LengthScanner scanner([&](quint64, const QString &input, std::int64_t, long) {
            QMutexLocker lock(&mutex);
            scanned.append(input);
        });
        // A failing run must still end: a reader stuck on the FIFO gets its writer.
        const auto release = qScopeGuard([&] { releaseFifoReader(path); });
        // Requests go in order, so the first file is scanned after the special one.
        scanner.scan(path, 1);
        scanner.scan(first, 2);
        scanner.scan(second, 3);
        QVERIFY(QTest::qWaitFor(
            [&] {
                QMutexLocker lock(&mutex);
                return scanned.size() >= 2;
            },
            10000));
        QMutexLocker lock(&mutex);
        scanned.sort();
        QCOMPARE(scanned, (QStringList {first, second}));
    }

    // Lengths wanted for a list must not keep the length of what is shown waiting.
    void newestShownInputGoesFirst()
    {
        QStringList files;
        for (int i = 0; i < 5; ++i)
            files.append(m_fixtures.tone(QStringLiteral("order%1.mp3").arg(i), 0.3));
        QVERIFY(!files.contains(QString()));
        const QString &busy = files[0];
        QMutex mutex;
        QStringList scanned;
        QSemaphore hold;
        LengthScanner scanner([&](quint64, const QString &input, std::int64_t, long) {
            {
                QMutexLocker lock(&mutex);
                scanned.append(input);
            }
            // The scanner waits here while the requests below come in.
            if (input == busy)
                hold.acquire();
        });
        const auto release = qScopeGuard([&] { hold.release(); });
        const auto count = [&] {
            QMutexLocker lock(&mutex);
            return scanned.size();
        };
        scanner.scan(busy, 0);
        QVERIFY(QTest::qWaitFor([&] { return count() == 1; }, 5000));
        scanner.scan(files[1], 0);
        scanner.scanFirst(files[2], 1);
        scanner.scan(files[3], 0);
        scanner.scanFirst(files[4], 2);
        hold.release();
        QVERIFY(QTest::qWaitFor([&] { return count() == 5; }, 10000));
        QMutexLocker lock(&mutex);
        // The input shown first; the one it replaced goes back to where it came.
        QCOMPARE(scanned, (QStringList {busy, files[4], files[1], files[2], files[3]}));
    }
};

QTEST_GUILESS_MAIN(TestLengthScanner)
#include "LengthScannerTest.moc"
