#include "AudioFixtures.h"

#include "audio/LengthScanner.h"

#include <QMutex>
#include <QScopeGuard>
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
        // The newest request goes first and the others follow in order, so the first file is
        // scanned after the special one, whenever the scanner starts.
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
};

QTEST_GUILESS_MAIN(TestLengthScanner)
#include "tst_lengthscanner.moc"
