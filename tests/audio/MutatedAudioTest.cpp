// Damaged copies of real files (flipped bits, cut ends, headers of one file on another, ID3v2
// blocks claiming huge sizes), made with a fixed seed: the tag reader and the engine get
// through each of them with no crash, no hang and no busy loop.
#include "AudioFixtures.h"
#include "support/FileContents.h"

#include "audio/InputProbe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <random>

#include <sys/resource.h>

using namespace zorvy;
using namespace zorvy::test;

namespace {

using test::readFile;

// An ID3v2 header: "ID3", version, flags, then the size in four 7-bit bytes.
QByteArray id3v2Header(char version, char flags, quint32 size)
{
    QByteArray header("ID3");
    header += version;
    header += '\0';
    header += flags;
    for (int shift = 21; shift >= 0; shift -= 7)
        header += char((size >> shift) & 0x7F);
    return header;
}

// The CPU time this process and its waited-for children used, in milliseconds.
qint64 cpuMs(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

class Mutator
{
public:
    explicit Mutator(QList<QByteArray> originals)
        : m_originals(std::move(originals))
    { }

    QByteArray next()
    {
        const QByteArray &base = pick();
        QByteArray bytes = base;
        switch (number(0, 4)) {
        case 0: // flipped bits
            for (int flips = number(1, 32); flips > 0; --flips) {
                const qsizetype at = number(0, int(bytes.size()) - 1);
                bytes[at] = char(bytes[at] ^ (1 << number(0, 7)));
            }
            break;
        case 1: // cut short
            bytes.truncate(number(0, int(bytes.size()) - 1));
            break;
        case 2: { // the start of one file on the rest of another
            const QByteArray &other = pick();
            bytes = base.left(number(0, int(base.size())))
                + other.mid(number(0, int(other.size()) - 1));
            break;
        }
        case 3: { // an ID3v2 block that claims more than the file holds
            const quint32 sizes[] = {0x0FFFFFFF, 0x0FFFFFF0, quint32(bytes.size()) + 1, 10};
            const char flags[] = {'\0', '\x10', '\x40', '\x80', '\xF0'};
            QByteArray header
                = id3v2Header(char(number(2, 4)), flags[number(0, 4)], sizes[number(0, 3)]);
            // Sometimes a frame inside it claims a huge size too.
            if (number(0, 1))
                header += QByteArray("TIT2\x7F\x7F\x7F\x7F\0\0", 10);
            bytes = header + (number(0, 1) ? bytes : bytes.left(number(0, 64)));
            break;
        }
        default: // a frame header copied over random places
            for (int copies = number(1, 8); copies > 0; --copies) {
                const qsizetype at = number(0, int(bytes.size()) - 4);
                bytes.replace(at, 4, QByteArray("\xFF\xFB\x90\x64", 4));
            }
            break;
        }
        return bytes;
    }

private:
    int number(int low, int high)
    {
        return high <= low ? low : std::uniform_int_distribution<int>(low, high)(m_random);
    }
    const QByteArray &pick() { return m_originals.at(number(0, int(m_originals.size()) - 1)); }

    QList<QByteArray> m_originals;
    std::mt19937 m_random {4242};
};

class MutatedAudioTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_mutants;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QDir fixtures(qEnvironmentVariable("ZORVY_FIXTURES_DIR"));
        QList<QByteArray> originals;
        for (const char *name : {"lofty/full_test.mp3", "minimp3/l3-he_free.mp3",
                 "minimp3/l2-nonstandard-free_format.mp2", "mp3agic/v1tag.mp3",
                 "music-metadata/1971 - 003 - Sweet - Co-Co - CannaPower.mp2"}) {
            originals.append(readFile(fixtures.filePath(QString::fromLatin1(name))));
            QVERIFY2(originals.last().size() > 1000, name);
        }
        Mutator mutator(originals);
        constexpr int Count = 300;
        for (int i = 0; i < Count; ++i) {
            const QString path
                = m_dir.filePath(QStringLiteral("mutant%1.mp3").arg(i, 3, 10, QLatin1Char('0')));
            QFile file(path);
            const QByteArray bytes = mutator.next();
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            m_mutants.append(path);
        }
    }

    // The tool reads each mutant's tag and stream in turn: it ends in time with a line for
    // each, and works rather than spins (none of these files holds more than a few seconds of
    // audio).
    void infoToolGetsThroughEach()
    {
        constexpr int Batch = 50;
        for (qsizetype first = 0; first < m_mutants.size(); first += Batch) {
            const QStringList batch = m_mutants.mid(first, Batch);
            QProcess tool;
            tool.setStandardErrorFile(QProcess::nullDevice());
            const qint64 cpuBefore = cpuMs(RUSAGE_CHILDREN);
            QElapsedTimer clock;
            clock.start();
            tool.start(qEnvironmentVariable("ZORVY_BUILD_DIR") + "/zorvy-info",
                QStringList {"--"} + batch);
            const bool ended = tool.waitForFinished(int(batch.size()) * 2000);
            const QList<QByteArray> lines = tool.readAllStandardOutput().split('\n');
            if (!ended) {
                tool.kill();
                tool.waitForFinished();
            }
            // The header line, then one a file: the first missing one is where it stuck.
            const qsizetype done = std::max<qsizetype>(0, lines.size() - 2);
            const QString at = done < batch.size() ? batch.at(done) : QString();
            QVERIFY2(ended, qPrintable("hangs on " + at));
            QVERIFY2(tool.exitStatus() == QProcess::NormalExit, qPrintable("crashes on " + at));
            QCOMPARE(done, batch.size());
            const qint64 cpu = cpuMs(RUSAGE_CHILDREN) - cpuBefore;
            QVERIFY2(cpu < batch.size() * 1000,
                qPrintable(QStringLiteral("%1 ms of CPU time in %2 ms for mutants from %3")
                               .arg(cpu)
                               .arg(clock.elapsed())
                               .arg(batch.first())));
        }
    }

    // The engine opens each, plays it to its end as fast as it decodes, or refuses it; it
    // always comes back to a state in time.
    void engineGetsThroughEach()
    {
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        int played = 0;
        for (const QString &path : std::as_const(m_mutants)) {
            const qint64 cpuBefore = cpuMs(RUSAGE_SELF);
            QElapsedTimer clock;
            clock.start();
            recorder.clear();
            const InputProbe probe = probeInput(engine, path, 10000);
            if (probe.opened) {
                ++played;
                recorder.clear();
                engine.Play();
                QVERIFY2(
                    QTest::qWaitFor(
                        [&] { return recorder.states.contains(3) || recorder.states.contains(0); },
                        10000),
                    qPrintable("no end playing " + path));
            }
            engine.Stop();
            QVERIFY2(recorder.waitForState(0, 5000), qPrintable("no stop on " + path));
            const qint64 cpu = cpuMs(RUSAGE_SELF) - cpuBefore;
            QVERIFY2(cpu < 5000,
                qPrintable(QStringLiteral("%1 ms of CPU time in %2 ms on %3")
                               .arg(cpu)
                               .arg(clock.elapsed())
                               .arg(path)));
        }
        // Both kinds came, or the mutants missed what they are for.
        qInfo("%d of %d mutants played", played, int(m_mutants.size()));
        QVERIFY(played > 0 && played < m_mutants.size());
    }
};

} // namespace

QTEST_GUILESS_MAIN(MutatedAudioTest)
#include "MutatedAudioTest.moc"
