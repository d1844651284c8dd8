/*
 * Drives Mpg123Engine through its public commands (InputOpen, Play, Pause, Stop, InputSeek,
 * OutputReset, Exit, scanLength) and watches it through an EngineRecorder, which collects states,
 * time reports, durations, stream infos, lengths and failures. The states the tests wait for are 1
 * after Play, 2 after Pause, 3 at the end of the input and 0 after Stop. Tests of the sound itself
 * use the "wav" output driver and read the written file back with readWav. Timing tests use a
 * default engine paced to real time, and measurement tests use UnpacedEngine. The thread tests
 * count the entries in /proc/self/task, so they depend on Linux.
 */
#include "AudioFixtures.h"

#include "audio/InputProbe.h"
#include "audio/Mpg123Engine.h"
#include "audio/Mpg123Handle.h"
#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QDir>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace zorvy;
using namespace zorvy::test;

// Every test builds its own engine and recorder on the stack, so an engine never carries over into
// the next test.
class TestMpg123Engine : public QObject
{
    Q_OBJECT

private:
    // Supplies the fixture paths and the temporary directory for written outputs; tone() creates
    // test files with a given length in seconds.
    AudioFixtures m_fixtures;
    // Builds an engine that writes to the wav driver at the given path with Pacing::Unpaced, so a
    // sound check does not wait out the length of the audio.
    std::unique_ptr<Mpg123Engine> wavEngine(const QString &wav)
    {
        return std::make_unique<Mpg123Engine>(
            nullptr, "wav", QFile::encodeName(wav), Mpg123Engine::Pacing::Unpaced);
    }
    // Plays a fixture on the wav output for a while, or to its end, and reads what was written.
    WavData playToWav(Mpg123Engine &engine, const QString &wav, const QString &fixture, int ms)
    {
        // The result of waitForState(3, ms) is ignored: a short ms ends playback early instead of
        // failing. Stop and OutputReset come before the wait for state 0, so the file is read only
        // after both.
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path(fixture));
        engine.Play();
        recorder.waitForState(3, ms);
        engine.Stop();
        engine.OutputReset();
        recorder.waitForState(0, 2000);
        return readWav(wav);
    }

private Q_SLOTS:
    // Playing a 2-second file must give exactly states 1 then 3 and a final position near 2.0.
    // Between reports, positions never go backward, advance at most 1 s, and arrive at least 95 ms
    // apart, which is the ten-a-second limit with some slack.
    void stateSequenceOfAShortFile()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("cbr.mp3"));
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QCOMPARE(recorder.states, (QVector<int> {1, 3}));
        QVERIFY(!recorder.times.isEmpty());
        QVERIFY(qAbs(recorder.lastPosition() - 2.0) < 0.1);
        for (qsizetype i = 1; i < recorder.times.size(); ++i) {
            QVERIFY(recorder.times[i].seconds >= recorder.times[i - 1].seconds);
            // At least one report per second of audio, at most ten a second.
            QVERIFY(recorder.times[i].seconds - recorder.times[i - 1].seconds <= 1.0);
            QVERIFY(recorder.times[i].at - recorder.times[i - 1].at >= 95);
        }
    }

    // The 200 ms wait lets the open finish, and clear() then drops its reports, so only reports
    // from playing are checked. Each report is compared with "at", its arrival time in
    // milliseconds.
    void timeCodesFollowRealTime()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("cbr.mp3"));
        QTest::qWait(200);
        recorder.clear();
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        // The whole two seconds take two seconds, and each report tells what is heard then.
        QVERIFY2(recorder.clock.elapsed() >= 1900,
            qPrintable(QString::number(recorder.clock.elapsed())));
        for (const auto &time : recorder.times)
            QVERIFY2(qAbs(time.seconds - time.at / 1000.0) < 0.25,
                qPrintable(QStringLiteral("%1 at %2 ms").arg(time.seconds).arg(time.at)));
    }

    // The copy is taken before Stop, so reports caused by stopping are not counted. Positions are
    // truncated to whole seconds: two reports at 1.0 and 1.4 would both give 1 and make the set
    // smaller than the list.
    void oneTimeCodePerSecondHeard()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("long.mp3"));
        engine.Play();
        QTest::qWait(2600);
        const auto times = recorder.times;
        engine.Stop();
        // The time is shown in whole seconds: a report within a second already told is waste.
        QSet<int> seconds;
        for (const auto &time : times)
            seconds.insert(int(time.seconds));
        QCOMPARE(seconds.size(), times.size());
        QVERIFY(seconds.contains(1) && seconds.contains(2));
    }

    // The scope guard uninstalls the recording dialogs even when a QVERIFY returns early. The
    // driver name does not exist: nothing is tried before Play, and then the failure is reported
    // and outputDriver() becomes "test".
    void outputOpensAtTheFirstPlay()
    {
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        const auto uninstall = qScopeGuard([] { Dialogs::install(nullptr); });
        Mpg123Engine engine(nullptr, "no-such-driver");
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("cbr.mp3"));
        QTest::qWait(300);
        // A start without playing loads no output module, so it tries none yet.
        QVERIFY(recorder.failures.isEmpty());
        QCOMPARE(engine.outputDriver(), QByteArray());
        engine.Play();
        QVERIFY(QTest::qWaitFor([&] { return !recorder.failures.isEmpty(); }, 2000));
        QCOMPARE(engine.outputDriver(), QByteArray("test"));
        engine.Stop();
    }

    // The output gets every decoded sample once and in order, however the writes are
    // gathered: to the end of the input, and across a pause.
    void everyDecodedSampleReachesTheOutput_data()
    {
        // pauseAtMs of -1 means playback is never paused.
        QTest::addColumn<bool>("realTime");
        QTest::addColumn<int>("pauseAtMs");
        QTest::newRow("unpaced") << false << -1;
        QTest::newRow("real time") << true << -1;
        QTest::newRow("real time, paused midway") << true << 700;
    }

    // decodeWhole decodes the file directly and serves as the reference. After the end state,
    // OutputReset is issued, and the wait lasts until the wav holds at least that many samples. An
    // exact count plus an element-wise match means nothing was dropped or repeated, including
    // across the pause.
    void everyDecodedSampleReachesTheOutput()
    {
        QFETCH(bool, realTime);
        QFETCH(int, pauseAtMs);
        const QString mp3 = m_fixtures.path("cbr.mp3");
        const std::vector<qint16> decoded = decodeWhole(mp3);
        QVERIFY(decoded.size() > 100000);

        const QString wav = m_fixtures.dir() + "/whole.wav";
        Mpg123Engine engine(nullptr, "wav", QFile::encodeName(wav),
            realTime ? Mpg123Engine::Pacing::RealTime : Mpg123Engine::Pacing::Unpaced);
        EngineRecorder recorder(engine);
        engine.InputOpen(mp3);
        engine.Play();
        if (pauseAtMs >= 0) {
            QTest::qWait(pauseAtMs);
            engine.Pause();
            QVERIFY(recorder.waitForState(2, 1000));
            QTest::qWait(300);
            engine.Play();
        }
        QVERIFY(recorder.waitForState(3, 5000));
        engine.OutputReset();
        QTRY_VERIFY_WITH_TIMEOUT(readWav(wav).samples.size() >= decoded.size(), 2000);
        const WavData out = readWav(wav);
        QCOMPARE(out.channels, 2);
        QCOMPARE(out.samples.size(), decoded.size());
        QVERIFY(std::equal(decoded.begin(), decoded.end(), out.samples.begin()));
    }

    // The position is taken 300 ms after pausing, so the last report has arrived. No reports may
    // come during the next 700 ms. After Play, the first report must be within 0.15 s of the
    // paused position.
    void pauseAndResumeKeepThePosition()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("long.mp3"));
        engine.Play();
        QTest::qWait(1000);
        engine.Pause();
        QVERIFY(recorder.waitForState(2, 1000));
        QTest::qWait(300); // the time code where it halted
        const double paused = recorder.lastPosition();
        QVERIFY2(paused > 0.7 && paused < 1.3, qPrintable(QString::number(paused)));
        const auto reportsWhilePaused = recorder.times.size();
        QTest::qWait(700);
        QCOMPARE(recorder.times.size(), reportsWhilePaused);
        recorder.clear();
        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.times.isEmpty(); }, 1000));
        QVERIFY2(qAbs(recorder.times.front().seconds - paused) < 0.15,
            qPrintable(
                QStringLiteral("%1 after %2").arg(recorder.times.front().seconds).arg(paused)));
        engine.Stop();
    }

    // Reports are cleared 300 ms into playback, so the first report checked is the one caused by
    // the seek. A final Stop must still reach state 0.
    void seekLandsInTheMiddle()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("long.mp3"));
        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        QTest::qWait(300);
        recorder.times.clear();
        engine.InputSeek(9, 18);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.times.isEmpty(); }, 1000));
        QVERIFY2(qAbs(recorder.times.front().seconds - 9.0) < 0.2,
            qPrintable(QString::number(recorder.times.front().seconds)));
        // Playing goes on from there: the next second is told once it is heard.
        QTest::qWait(1300);
        QVERIFY2(recorder.lastPosition() >= 10.0 && recorder.lastPosition() < 10.5,
            qPrintable(QString::number(recorder.lastPosition())));
        engine.Stop();
        QVERIFY(recorder.waitForState(0, 1000));
    }

    // Durations are whole seconds and may be off by one. In the info vector, -1 skips that field:
    // the bit rate for VBR files and the mode for layer II. The VBR file without a tag must give
    // the same length as the tagged one.
    void durationAndStreamInfo_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<quint32>("duration");
        QTest::addColumn<QVector<int>>("info"); // level, layer, bitrate (-1: any), Hz, mode
        QTest::newRow("CBR") << "cbr.mp3" << 2u << QVector<int> {1, 3, 128, 44100, 1};
        QTest::newRow("VBR with tag") << "vbr.mp3" << 6u << QVector<int> {1, 3, -1, 44100, 1};
        QTest::newRow("VBR without tag")
            << "vbr-notag.mp3" << 6u << QVector<int> {1, 3, -1, 44100, 1};
        QTest::newRow("MPEG-2") << "mpeg2.mp3" << 3u << QVector<int> {2, 3, 64, 22050, 1};
        QTest::newRow("layer II") << "layer2.mp2" << 2u << QVector<int> {1, 2, 192, 48000, -1};
        QTest::newRow("mono") << "mono.mp3" << 2u << QVector<int> {1, 3, 64, 44100, 3};
    }

    // probeInput opens the input and waits up to 10 s for it to open and for its duration and
    // info. Only non-negative expected values are compared, but the bit rate must be positive even
    // when it is not compared.
    void durationAndStreamInfo()
    {
        QFETCH(QString, fixture);
        QFETCH(quint32, duration);
        QFETCH(QVector<int>, info);
        UnpacedEngine engine;
        const InputProbe probe = probeInput(engine, m_fixtures.path(fixture), 10000);
        QVERIFY(probe.opened);
        QVERIFY(probe.duration);
        QVERIFY2(qAbs(qint64(*probe.duration) - qint64(duration)) <= 1,
            qPrintable(QString::number(*probe.duration)));
        QVERIFY(probe.info);
        const QVector<int> got {probe.info->level, probe.info->layer, probe.info->bitrate,
            probe.info->frequency, probe.info->mode};
        for (int i = 0; i < info.size(); ++i) {
            if (info[i] >= 0)
                QCOMPARE(got[i], info[i]);
        }
        QVERIFY(got[2] > 0);
    }

    void freeFormatBitRate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("frequency");
        // Frames of 864 bytes, header included, each 1152 samples at 32 kHz: 192 kbit/s.
        QTest::newRow("layer II") << "minimp3/l2-nonstandard-free_format.mp2" << 192 << 32000;
        // 391-byte frames at 44.1 kHz: 119.7 kbit/s.
        QTest::newRow("layer III") << "minimp3/l3-he_free.mp3" << 120 << 44100;
    }

    // These files come from the external fixture directory, not from AudioFixtures.
    void freeFormatBitRate()
    {
        QFETCH(QString, file);
        QFETCH(int, bitrate);
        QFETCH(int, frequency);
        const QString path = qEnvironmentVariable("ZORVY_FIXTURES_DIR") + "/" + file;
        UnpacedEngine engine;
        const InputProbe probe = probeInput(engine, path, 10000);
        QVERIFY(probe.info);
        QCOMPARE(probe.info->bitrate, bitrate);
        QCOMPARE(probe.info->frequency, frequency);
    }

    // Tones of i + 0.5 seconds are expected to report i, so lengths are rounded down; for example,
    // the 3.5 s tone gives 3. Length reports can arrive in any order, hence the sort. The extra
    // 200 ms would expose a sixth report. Duration and info follow only the last input opened.
    void everyOpenedInputGetsItsLength()
    {
        QVector<QPair<QString, quint32>> expected;
        for (int i = 1; i <= 5; ++i)
            expected.append({m_fixtures.tone(QStringLiteral("tone%1.mp3").arg(i), i + 0.5), i});
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        for (const auto &input : std::as_const(expected))
            engine.InputOpen(input.first);
        QVERIFY(QTest::qWaitFor([&] { return recorder.lengths.size() >= 5; }, 10000));
        QTest::qWait(200);
        std::sort(recorder.lengths.begin(), recorder.lengths.end());
        QCOMPARE(recorder.lengths, expected);
        // What the player shows follows the newest input only.
        QCOMPARE(recorder.durations, QVector<quint32> {5});
        QCOMPARE(recorder.infos.size(), 1);
    }

    // A name that is not UTF-8 opens and plays, and its length is measured.
    void nameThatIsNotUtf8Plays()
    {
        // The bytes of cbr.mp3 are copied under a name that is not valid UTF-8. The length must
        // then be reported under the same QString path that was opened.
        QFile source(m_fixtures.path("cbr.mp3"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        RawNameFolder dir;
        const QByteArray name = dir.writeFile("caf\xe9.mp3", source.readAll());
        QVERIFY(!name.isEmpty());
        const QString path = pathFromBytes(name);
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(path);
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QCOMPARE(recorder.states, (QVector<int> {1, 3}));
        QCOMPARE(recorder.durations, QVector<quint32> {2});
        QVERIFY(QTest::qWaitFor([&] { return !recorder.lengths.isEmpty(); }, 5000));
        QCOMPARE(recorder.lengths, (QVector<QPair<QString, quint32>> {{path, 2}}));
    }

    // A folder must give no length report at all, and scanning another file must not produce
    // states, durations or infos. The long input must then still seek to 9 s and play to about 18
    // s.
    void scanLengthLeavesTheInputAlone()
    {
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        const QString other = m_fixtures.path("cbr.mp3");
        engine.InputOpen(m_fixtures.path("long.mp3"));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.lengths.isEmpty(); }, 5000));
        QTest::qWait(100);
        recorder.clear();
        engine.scanLength(m_fixtures.dir()); // a folder has no length
        engine.scanLength(other);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.lengths.isEmpty(); }, 5000));
        QTest::qWait(200);
        QCOMPARE(recorder.lengths, (QVector<QPair<QString, quint32>> {{other, 2}}));
        QVERIFY(recorder.states.isEmpty());
        QVERIFY(recorder.durations.isEmpty());
        QVERIFY(recorder.infos.isEmpty());
        // The input is still the long one, and seeks by its own length.
        engine.InputSeek(9, 18);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.times.isEmpty(); }, 1000));
        QVERIFY2(qAbs(recorder.times.front().seconds - 9.0) < 0.2,
            qPrintable(QString::number(recorder.times.front().seconds)));
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QTest::qWait(200); // the last time code waits out the limit of ten a second
        QVERIFY2(qAbs(recorder.lastPosition() - 18.0) < 0.1,
            qPrintable(QString::number(recorder.lastPosition())));
    }

    // Each run plays 700 ms of eq.mp3 on the same engine and wav file. The raised run must lift
    // 1700 Hz more than 2.5 times while 8000 Hz stays within 20%, and clearing the equalizer with
    // nullopt must bring 1700 Hz back to its flat level.
    void equalizerBandRaisesItsFrequencies()
    {
        const QString wav = m_fixtures.dir() + "/eq.wav";
        auto engine = wavEngine(wav);
        const WavData flat = playToWav(*engine, wav, "eq.mp3", 700);
        EqualizerInfo bands {};
        // 1700 Hz lies in band 2 at 44.1 kHz (689 Hz per band); 8000 Hz in band 11.
        bands[2] = bands[34] = 20;
        engine->SetCodecEqualizer(bands);
        const WavData raised = playToWav(*engine, wav, "eq.mp3", 700);
        engine->SetCodecEqualizer(std::nullopt);
        const WavData flatAgain = playToWav(*engine, wav, "eq.mp3", 700);

        QVERIFY(flat.samples.size() > 20000);
        QVERIFY(raised.samples.size() > 20000);
        for (int channel = 0; channel < 2; ++channel) {
            const double low = flat.amplitude(channel, 1700);
            const double high = flat.amplitude(channel, 8000);
            QVERIFY(low > 1000 && high > 1000);
            // +20 units = +10 dB, about 3.2 times the amplitude.
            QVERIFY2(raised.amplitude(channel, 1700) > 2.5 * low,
                qPrintable(
                    QStringLiteral("%1 vs %2").arg(raised.amplitude(channel, 1700)).arg(low)));
            QVERIFY(qAbs(raised.amplitude(channel, 8000) / high - 1) < 0.2);
            QVERIFY(qAbs(flatAgain.amplitude(channel, 1700) / low - 1) < 0.2);
        }
    }

    // Volume 0xFFFFFFFF is full on both sides. The row with 0xFFFF0000 expects only the left
    // channel to fall silent. A channel counts as sounding when its peak is above 1000, and as
    // silent only when its peak is exactly 0.
    void outputGains_data()
    {
        QTest::addColumn<int>("balance");
        QTest::addColumn<bool>("mute");
        QTest::addColumn<quint32>("volume");
        QTest::addColumn<bool>("leftSounds");
        QTest::addColumn<bool>("rightSounds");
        QTest::newRow("centred") << 50 << false << 0xFFFFFFFFu << true << true;
        QTest::newRow("balance 0") << 0 << false << 0xFFFFFFFFu << true << false;
        QTest::newRow("balance 100") << 100 << false << 0xFFFFFFFFu << false << true;
        QTest::newRow("muted") << 50 << true << 0xFFFFFFFFu << false << false;
        QTest::newRow("volume 0") << 50 << false << 0u << false << false;
        QTest::newRow("left volume 0") << 50 << false << 0xFFFF0000u << false << true;
    }

    void outputGains()
    {
        QFETCH(int, balance);
        QFETCH(bool, mute);
        QFETCH(quint32, volume);
        QFETCH(bool, leftSounds);
        QFETCH(bool, rightSounds);
        const QString wav = m_fixtures.dir() + "/gains.wav";
        auto engine = wavEngine(wav);
        QCOMPARE(engine->outputVolume(), 0xFFFFFFFFu);
        // The engine starts at full volume. The balance comes from SetOutputVolume, and the raw
        // volume is set afterwards through setOutputVolume.
        engine->SetOutputVolume(balance, 255, 255);
        engine->setOutputVolume(volume);
        if (mute)
            engine->OutputMute();
        const WavData out = playToWav(*engine, wav, "cbr.mp3", 500);
        QCOMPARE(out.channels, 2);
        QVERIFY(out.samples.size() > 20000);
        QCOMPARE(out.peak(0) > 1000, leftSounds);
        QCOMPARE(out.peak(1) > 1000, rightSounds);
        QCOMPARE(out.peak(0) == 0, !leftSounds);
        QCOMPARE(out.peak(1) == 0, !rightSounds);
    }

    // At 50 both sides are at full gain. Moving away from the centre lowers only the opposite
    // side, linearly; at 75 the left gain is 0.5. The doubles are compared exactly.
    void balanceGains()
    {
        using G = std::pair<double, double>;
        QCOMPARE(Mpg123Engine::balanceGains(50), (G {1.0, 1.0}));
        QCOMPARE(Mpg123Engine::balanceGains(0), (G {1.0, 0.0}));
        QCOMPARE(Mpg123Engine::balanceGains(75), (G {0.5, 1.0}));
        QCOMPARE(Mpg123Engine::balanceGains(100), (G {0.0, 1.0}));
    }

    // The first readPeaks at 500 ms throws away what came before, so the second read covers only
    // the 300 ms after it, in the quiet part. The read after the end covers the loud part.
    void peaksFollowTheSignal()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("quietloud.mp3"));
        engine.Play();
        QTest::qWait(500);
        engine.readPeaks();
        QTest::qWait(300);
        const OutputPeaks quiet = engine.readPeaks();
        QVERIFY(recorder.waitForState(3, 3000));
        const OutputPeaks loud = engine.readPeaks();
        QVERIFY2(quiet.left < 100 && quiet.right < 100, qPrintable(QString::number(quiet.left)));
        QVERIFY2(loud.left > 20000 && loud.right > 20000, qPrintable(QString::number(loud.left)));
        QCOMPARE(loud.channels, 2);
        // Reading resets them.
        QCOMPARE(engine.readPeaks().left, 0);
    }

    // msleep blocks the test thread, so queued reports pile up undelivered. After Stop and
    // clear(), only state 0 and reports at 0.0 may arrive. In the same way, opening layer2.mp2
    // while playing must drop every state and time report from the old input and give a single
    // info with layer 2 and a duration of 2.
    void staleReportsAreDropped()
    {
        Mpg123Engine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("long.mp3"));
        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        // Let reports pile up without delivering them, then stop: none of them may arrive.
        QThread::msleep(600);
        engine.Stop();
        recorder.clear();
        QTest::qWait(300);
        QCOMPARE(recorder.states, QVector<int> {0});
        for (const auto &time : recorder.times)
            QCOMPARE(time.seconds, 0.0);

        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        QThread::msleep(600);
        engine.InputOpen(m_fixtures.path("layer2.mp2"));
        recorder.clear();
        QVERIFY(QTest::qWaitFor([&] { return !recorder.durations.isEmpty(); }, 3000));
        QTest::qWait(200);
        QVERIFY(recorder.states.isEmpty());
        QVERIFY(recorder.times.isEmpty());
        QCOMPARE(recorder.infos.size(), 1);
        QCOMPARE(recorder.infos.front()[1], 2);
        QCOMPARE(recorder.durations, QVector<quint32> {2});
    }

    // When the driver fails, playback goes on through the "test" driver at real time: the 2-second
    // file takes at least 1900 ms. A second input and Play must not report the failure again, and
    // nothing reaches the dialogs.
    void missingOutputFallsBackToSilence()
    {
        // The engine reports; showing a box is the window's part.
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        const auto uninstall = qScopeGuard([] { Dialogs::install(nullptr); });
        Mpg123Engine engine(nullptr, "no-such-driver");
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("cbr.mp3"));
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QVERIFY(recorder.clock.elapsed() >= 1900);
        QCOMPARE(engine.outputDriver(), QByteArray("test"));
        engine.InputOpen(m_fixtures.path("mono.mp3"));
        engine.Play();
        QTest::qWait(200);
        QCOMPARE(recorder.failures, QStringList {"Cannot Start Xaudio Player"});
        QVERIFY(dialogs.messages.isEmpty());
    }

    void threadsWaitForTheFirstUse_data()
    {
        QTest::addColumn<bool>("byCommand"); // else by a length wanted
        QTest::newRow("input opened") << true;
        QTest::newRow("length wanted") << false;
    }

    // A start without a song spends no threads or decoders on the engine; the first command
    // or length wanted starts the worker and the length scanner.
    void threadsWaitForTheFirstUse()
    {
        QFETCH(bool, byCommand);
        const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
        const qsizetype before = threads();
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        QTest::qWait(50);
        QCOMPARE(threads(), before);
        const QString path = m_fixtures.path("cbr.mp3");
        if (byCommand)
            engine.InputOpen(path);
        else
            engine.scanLength(path);
        QCOMPARE(threads(), before + 2);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.lengths.isEmpty(); }, 2000));
        engine.Exit();
        QCOMPARE(threads(), before);
    }

    // Exit before any use must start nothing: a later scanLength or Play creates no threads and
    // produces no reports.
    void unusedEngineExitsWithoutStarting()
    {
        const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
        const qsizetype before = threads();
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        engine.Exit();
        engine.scanLength(m_fixtures.path("cbr.mp3"));
        engine.Play();
        QTest::qWait(100);
        QCOMPARE(threads(), before);
        QVERIFY(recorder.states.isEmpty());
        QVERIFY(recorder.lengths.isEmpty());
    }

    // clear() runs right after Exit with no event loop in between. Reports queued before Exit
    // would therefore still arrive during qWait, so none may be delivered after Exit, and Play
    // must stay silent.
    void exitEndsEverything()
    {
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        engine.InputOpen(m_fixtures.path("long.mp3"));
        engine.Play();
        QVERIFY(recorder.waitForState(1, 1000));
        engine.InputOpen(m_fixtures.path("cbr.mp3"));
        engine.Stop();
        engine.OutputReset();
        engine.Exit();
        recorder.clear();
        engine.Play();
        QTest::qWait(200);
        QVERIFY(recorder.states.isEmpty());
        QVERIFY(recorder.times.isEmpty());
        QVERIFY(recorder.lengths.isEmpty());
    }
};

// The engine tests need only an event loop, not a GUI application.
QTEST_GUILESS_MAIN(TestMpg123Engine)
#include "Mpg123EngineTest.moc"
