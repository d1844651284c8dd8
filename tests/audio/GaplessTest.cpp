#include "AudioFixtures.h"

#include "audio/Mpg123Engine.h"

#include <QFile>
#include <QTest>

#include <algorithm>

using namespace zorvy;
using namespace zorvy::test;

namespace {

// Where the sweep is cut: frames of its first half.
constexpr int HalfFrames = 66150;

} // namespace

// Going on from one input into the queued one: on the real decoder and the wav output, with
// files made here by sox and lame.
class TestGapless : public QObject
{
    Q_OBJECT

private:
    AudioFixtures m_fixtures;
    QString m_a, m_b, m_c, m_low;
    std::vector<qint16> m_sweep; // the whole sweep, interleaved stereo

    QString wavPath(const QString &name) const { return m_fixtures.dir() + "/" + name; }

    std::unique_ptr<Mpg123Engine> wavEngine(const QString &wav, Mpg123Engine::Pacing pacing)
    {
        return std::make_unique<Mpg123Engine>(nullptr, "wav", QFile::encodeName(wav), pacing);
    }

    bool encode(const QString &wav, const QString &mp3, const QStringList &options)
    {
        return m_fixtures.run("lame", QStringList {"--quiet"} + options + QStringList {wav, mp3});
    }

    // Plays first with next queued (as queueNext is given them) to the end, and gives back what
    // the wav output wrote.
    WavData playQueued(EngineRecorder &recorder, Mpg123Engine &engine, const QString &wav,
        const QString &first, const QStringList &queued)
    {
        engine.InputOpen(first);
        for (const QString &next : queued)
            engine.queueNext(next);
        engine.Play();
        if (!recorder.waitForState(3, 10000))
            return {};
        engine.OutputReset();
        QTest::qWait(100);
        return readWav(wav);
    }

    static std::vector<qint16> joined(std::vector<qint16> a, const std::vector<qint16> &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A sine sweep, so that any shift of the second half shows; cut at a sample, each half
        // encoded apart (lame records its encoder delay and padding).
        const QString sweep = wavPath("sweep.wav");
        QVERIFY(m_fixtures.run("sox",
            {"-n", "-r", "44100", "-c", "2", "-b", "16", sweep, "synth", "3", "sine", "100-4000"}));
        QVERIFY(m_fixtures.run("sox", {sweep, wavPath("a.wav"), "trim", "0", "66150s"}));
        QVERIFY(m_fixtures.run("sox", {sweep, wavPath("b.wav"), "trim", "66150s"}));
        m_sweep = readWav(sweep).samples;
        QCOMPARE(m_sweep.size(), size_t(2 * HalfFrames * 2));
        m_a = wavPath("a.mp3");
        m_b = wavPath("b.mp3");
        QVERIFY(encode(wavPath("a.wav"), m_a, {"-b", "192", "--cbr"}));
        QVERIFY(encode(wavPath("b.wav"), m_b, {"-b", "192", "--cbr"}));
        // Another song of the same format, and one at another rate and channel count.
        QVERIFY(m_fixtures.run("sox",
            {"-n", "-r", "44100", "-c", "2", wavPath("c.wav"), "synth", "1", "sine", "3000-500"}));
        m_c = wavPath("c.mp3");
        QVERIFY(encode(wavPath("c.wav"), m_c, {"-b", "192", "--cbr"}));
        QVERIFY(m_fixtures.run("sox",
            {"-n", "-r", "22050", "-c", "1", wavPath("low.wav"), "synth", "1", "sine", "300"}));
        m_low = wavPath("low.mp3");
        QVERIFY(encode(wavPath("low.wav"), m_low, {"-b", "64", "--cbr"}));
    }

    // The halves come out as libmpg123 decodes each on its own, one right after the other:
    // no sample inserted or lost at the join. Each half decodes to exactly its length of the
    // sweep, and right after the join the output lines up with the sweep at offset 0.
    void halvesJoinWithoutAGap()
    {
        const std::vector<qint16> a = decodeWhole(m_a);
        const std::vector<qint16> b = decodeWhole(m_b);
        QCOMPARE(a.size(), size_t(HalfFrames * 2));
        QCOMPARE(b.size(), size_t(HalfFrames * 2));

        const QString wav = wavPath("join.wav");
        auto engine = wavEngine(wav, Mpg123Engine::Pacing::Unpaced);
        EngineRecorder recorder(*engine);
        const WavData out = playQueued(recorder, *engine, wav, m_a, {m_b});
        QCOMPARE(out.channels, 2);
        QCOMPARE(out.samples.size(), a.size() + b.size());
        QVERIFY(out.samples == joined(a, b));
        QCOMPARE(recorder.changes, QStringList {m_b});
        QCOMPARE(recorder.states, (QVector<int> {1, 3}));

        // The best alignment of a stretch after the join against the sweep.
        const auto misfit = [&](int shift) {
            double sum = 0;
            for (int i = 200; i < 2200; ++i) {
                const size_t at = size_t(HalfFrames + i) * 2;
                const double d = double(out.samples[at + size_t(shift * 2)]) - m_sweep[at];
                sum += d * d;
            }
            return sum;
        };
        int best = 0;
        for (int shift = -40; shift <= 40; ++shift) {
            if (misfit(shift) < misfit(best))
                best = shift;
        }
        QCOMPARE(best, 0);
    }

    // What is queued last plays; an empty name, or a file that cannot be played, leaves the
    // input to end as it does without a queue.
    void whatIsQueued_data()
    {
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<QString>("next"); // empty: none
        QTest::newRow("queued") << QStringList {"b"} << "b";
        QTest::newRow("replaced") << QStringList {"b", "c"} << "c";
        QTest::newRow("cancelled") << QStringList {"b", ""} << "";
        QTest::newRow("missing file") << QStringList {"missing"} << "";
        QTest::newRow("not audio") << QStringList {"text"} << "";
        QTest::newRow("replaced by a bad one") << QStringList {"b", "text"} << "";
    }

    void whatIsQueued()
    {
        QFETCH(QStringList, queued);
        QFETCH(QString, next);
        QFile text(wavPath("text.mp3"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(20000, 'x'));
        text.close();
        const QMap<QString, QString> files {{"b", m_b}, {"c", m_c}, {"", ""},
            {"missing", wavPath("missing.mp3")}, {"text", text.fileName()}};
        QStringList paths;
        for (const QString &name : queued)
            paths << files[name];

        const QString wav = wavPath("queue.wav");
        auto engine = wavEngine(wav, Mpg123Engine::Pacing::Unpaced);
        EngineRecorder recorder(*engine);
        const WavData out = playQueued(recorder, *engine, wav, m_a, paths);
        QCOMPARE(recorder.states, (QVector<int> {1, 3}));
        const std::vector<qint16> a = decodeWhole(m_a);
        if (next.isEmpty()) {
            QVERIFY(recorder.changes.isEmpty());
            QVERIFY(out.samples == a);
        } else {
            QCOMPARE(recorder.changes, QStringList {files[next]});
            QVERIFY(out.samples == joined(a, decodeWhole(files[next])));
        }
    }

    // In real time: the change is told when the next input's first sample is heard, then its
    // duration, stream and time codes from 00:00; the state stays playing throughout.
    // With another format the output starts again (a wav file anew, holding the new song).
    void reportsAtTheJoin_data()
    {
        QTest::addColumn<bool>("otherFormat");
        QTest::newRow("same format") << false;
        QTest::newRow("other format") << true;
    }

    void reportsAtTheJoin()
    {
        QFETCH(bool, otherFormat);
        const QString next = otherFormat ? m_low : m_c;
        const QString wav = wavPath("realtime.wav");
        auto engine = wavEngine(wav, Mpg123Engine::Pacing::RealTime);
        EngineRecorder recorder(*engine);
        engine->InputOpen(m_b);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.durations.isEmpty(); }, 3000));
        engine->queueNext(next);
        recorder.clear();
        engine->Play();
        QVERIFY(QTest::qWaitFor([&] { return !recorder.changes.isEmpty(); }, 4000));
        const qint64 changedAt = recorder.clock.elapsed();
        QVERIFY(recorder.waitForState(3, 4000));
        const qint64 endedAt = recorder.clock.elapsed();
        QTest::qWait(200);

        // 1.5 s of b, then 1 s of the next.
        QVERIFY2(qAbs(changedAt - 1500) < 250, qPrintable(QString::number(changedAt)));
        QVERIFY2(qAbs(endedAt - 2500) < 300, qPrintable(QString::number(endedAt)));
        QCOMPARE(recorder.states, (QVector<int> {1, 3}));
        const qsizetype change = recorder.log.indexOf("changed " + next);
        QVERIFY(change > 0);
        const QStringList after = recorder.log.mid(change + 1, 3);
        const QString info = otherFormat ? QStringLiteral("info 2 3 64 22050 3")
                                         : QStringLiteral("info 1 3 192 44100 1");
        QCOMPARE(after, (QStringList {"duration 1", info, "time 0.00"}));
        // Before the change the time codes tell b, up to its end; after it, the next from 0.
        for (qsizetype i = 0; i < change; ++i)
            QVERIFY(!recorder.log[i].startsWith("duration") && !recorder.log[i].startsWith("info"));
        double last = -1;
        for (qsizetype i = change + 1; i < recorder.log.size(); ++i) {
            if (!recorder.log[i].startsWith("time "))
                continue;
            const double seconds = recorder.log[i].mid(5).toDouble();
            QVERIFY(seconds >= last && seconds <= 1.05);
            last = seconds;
        }
        QVERIFY(last > 0.9);

        engine->OutputReset();
        QTest::qWait(100);
        const WavData out = readWav(wav);
        if (otherFormat) {
            QCOMPARE(out.rate, 22050);
            QVERIFY(out.samples == decodeWhole(m_low));
        } else {
            QVERIFY(out.samples == joined(decodeWhole(m_b), decodeWhole(m_c)));
        }
    }

    // Songs of one format played within one engine's life land in one wav file, a Stop and a
    // new input between them too.
    void stopAndPlayAnotherKeepOneFile()
    {
        const QString wav = wavPath("stop.wav");
        auto engine = wavEngine(wav, Mpg123Engine::Pacing::Unpaced);
        EngineRecorder recorder(*engine);
        engine->InputOpen(m_a);
        engine->Play();
        QVERIFY(recorder.waitForState(3, 5000));
        engine->Stop();
        QVERIFY(recorder.waitForState(0, 2000));
        recorder.clear();
        engine->InputOpen(m_c);
        engine->Play();
        QVERIFY(recorder.waitForState(3, 5000));
        engine->OutputReset();
        QTest::qWait(100);
        QVERIFY(readWav(wav).samples == joined(decodeWhole(m_a), decodeWhole(m_c)));
    }

    // A seek in the last moment of a song, when the next one's first samples are already
    // written but not heard, lands in the song shown, and the next one still follows it.
    void seekJustBeforeTheJoin()
    {
        Mpg123Engine engine(nullptr, "test");
        EngineRecorder recorder(engine);
        engine.InputOpen(m_b); // 1.5 s
        engine.queueNext(m_c);
        engine.Play();
        QVERIFY(recorder.waitForState(1, 2000));
        QTest::qWait(1340);
        QVERIFY(recorder.changes.isEmpty());
        const qsizetype seekAt = recorder.log.size();
        engine.InputSeek(1, 2);
        QVERIFY(recorder.waitForState(3, 4000));
        QTest::qWait(200);
        QCOMPARE(recorder.changes, QStringList {m_c});
        QCOMPARE(recorder.states, (QVector<int> {1, 3}));
        const QStringList after = recorder.log.mid(seekAt);
        QVERIFY2(
            !after.isEmpty() && after.front().startsWith("time 0.7"), qPrintable(after.join(", ")));
        const qsizetype change = after.indexOf("changed " + m_c);
        QVERIFY(change > 0);
        QVERIFY(after.mid(change).contains("time 0.00"));
        // b's second half, then c: about 0.75 s and 1 s.
        QVERIFY2(qAbs(recorder.clock.elapsed() - (1340 + 1750 + 200)) < 400,
            qPrintable(QString::number(recorder.clock.elapsed())));
    }

    // A Stop drops what is queued, and one sent while the engine goes on into the queued input
    // still leaves the player knowing which input it stopped.
    void stopDropsTheQueue()
    {
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_a);
        engine.queueNext(m_b);
        engine.Stop();
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QVERIFY(recorder.changes.isEmpty());

        recorder.clear();
        engine.queueNext(m_c);
        engine.Play(); // from the start of a, after its end
        QVERIFY(QTest::qWaitFor([&] { return !recorder.changes.isEmpty(); }, 5000));
        engine.Stop();
        QVERIFY(recorder.waitForState(0, 2000));
        QCOMPARE(recorder.changes, QStringList {m_c});
        recorder.clear();
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QVERIFY(recorder.changes.isEmpty());
        // c's end (a's would be 1.5), once the last time code waits out the limit of ten a
        // second.
        QTest::qWait(300);
        QVERIFY2(qAbs(recorder.lastPosition() - 1.0) < 0.1,
            qPrintable(QString::number(recorder.lastPosition())));
    }
};

QTEST_GUILESS_MAIN(TestGapless)
#include "GaplessTest.moc"
