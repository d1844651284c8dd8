#include "AudioFixtures.h"

#include "audio/Mpg123Engine.h"
#include "audio/Mpg123Handle.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace zorvy;
using namespace zorvy::test;

Q_DECLARE_METATYPE(ReplayGain)

namespace {

double rms(const std::vector<qint16> &samples)
{
    double sum = 0;
    for (const qint16 sample : samples)
        sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

} // namespace

// Stored gains through the real decoder and the wav output, on files made here by sox and lame
// (without lame's own gain in its header, so that only the tags written here count).
class TestReplayGain : public QObject
{
    Q_OBJECT

private:
    AudioFixtures m_fixtures;
    QString m_plain, m_tagged, m_loud, m_loudTagged;
    double m_loudPeak = 0; // of the loud file as decoded, 0 to 1

    QString file(const QString &name) const { return m_fixtures.dir() + "/" + name; }

    bool encode(const QString &wav, const QString &mp3, const QStringList &tags)
    {
        QStringList arguments {"--quiet", "--noreplaygain", "-b", "192", "--cbr"};
        for (const QString &tag : tags)
            arguments << "--tv" << tag;
        return m_fixtures.run("lame", arguments + QStringList {wav, mp3});
    }

    // What the engine writes for path, played to its end with settings.
    WavData play(const QString &path, const ReplayGain &settings)
    {
        const QString wav = file("out.wav");
        Mpg123Engine engine(nullptr, "wav", QFile::encodeName(wav), Mpg123Engine::Pacing::Unpaced);
        EngineRecorder recorder(engine);
        engine.setReplayGain(settings);
        engine.InputOpen(path);
        engine.Play();
        if (!recorder.waitForState(3, 5000))
            return {};
        engine.OutputReset();
        QTest::qWait(100);
        return readWav(wav);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fixtures.run("sox",
            {"-n", "-r", "44100", "-c", "2", file("tone.wav"), "synth", "2", "sine", "1000", "vol",
                "0.3"}));
        m_plain = file("plain.mp3");
        m_tagged = file("tagged.mp3");
        QVERIFY(encode(file("tone.wav"), m_plain, {}));
        QVERIFY(encode(file("tone.wav"), m_tagged, {"TXXX=replaygain_track_gain=-6.00 dB"}));

        QVERIFY(m_fixtures.run("sox",
            {"-n", "-r", "44100", "-c", "2", file("loud.wav"), "synth", "2", "sine", "440", "vol",
                "0.9"}));
        m_loud = file("loud.mp3");
        QVERIFY(encode(file("loud.wav"), m_loud, {}));
        // The stored peak is the decoded one, as a tagger measures it.
        const std::vector<qint16> decoded = decodeWhole(m_loud);
        QVERIFY(!decoded.empty());
        for (const qint16 sample : decoded)
            m_loudPeak = std::max(m_loudPeak, std::abs(double(sample)) / 32768);
        QVERIFY(m_loudPeak > 0.85 && m_loudPeak < 1);
        m_loudTagged = file("loud-tagged.mp3");
        QVERIFY(encode(file("loud.wav"), m_loudTagged,
            {"TXXX=replaygain_track_gain=+10.00 dB",
                "TXXX=replaygain_track_peak=" + QString::number(m_loudPeak, 'f', 6)}));
    }

    // libmpg123 itself reads the text frame lame wrote.
    void decoderReadsTheTag()
    {
        Mpg123Ptr decoder = newDecoder();
        mpg123_param(decoder.get(), MPG123_RVA, MPG123_RVA_MIX, 0);
        QCOMPARE(mpg123_open(decoder.get(), QFile::encodeName(m_tagged).constData()), MPG123_OK);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        QCOMPARE(mpg123_getformat(decoder.get(), &rate, &channels, &encoding), MPG123_OK);
        double db = 0;
        mpg123_getvolume(decoder.get(), nullptr, nullptr, &db);
        QCOMPARE(db, -6.0);
    }

    // Loudness of the tagged file (and, where it says so, of the untagged one) against the
    // untagged one played with gain off.
    void loudness_data()
    {
        using Mode = ReplayGain::Mode;
        QTest::addColumn<bool>("tagged");
        QTest::addColumn<ReplayGain>("settings");
        QTest::addColumn<double>("db");
        QTest::newRow("track") << true << ReplayGain {Mode::Track, 0, true, 0} << -6.0;
        QTest::newRow("off") << true << ReplayGain {Mode::Off, 0, true, 0} << 0.0;
        QTest::newRow("album takes the track's gain")
            << true << ReplayGain {Mode::Album, 0, true, 0} << -6.0;
        QTest::newRow("pre-amplified") << true << ReplayGain {Mode::Track, 2.5, true, 0} << -3.5;
        QTest::newRow("fallback for the untagged")
            << false << ReplayGain {Mode::Track, 2.5, true, -4} << -4.0;
        QTest::newRow("fallback unused when off")
            << false << ReplayGain {Mode::Off, 0, true, -4} << 0.0;
        QTest::newRow("pre-amplification kept within range")
            << true << ReplayGain {Mode::Track, 40, true, 0} << 9.0;
    }

    void loudness()
    {
        QFETCH(bool, tagged);
        QFETCH(ReplayGain, settings);
        QFETCH(double, db);
        const WavData reference = play(m_plain, {});
        const WavData out = play(tagged ? m_tagged : m_plain, settings);
        QVERIFY(reference.samples.size() > 100000);
        QCOMPARE(out.samples.size(), reference.samples.size());
        const double got = decibels(rms(out.samples) / rms(reference.samples));
        QVERIFY2(std::abs(got - db) <= 0.05, qPrintable(QString::number(got)));
    }

    // +10 dB on a file whose stored peak is about 0.9: with clipping prevention the gain stops
    // at 1 / peak and every sample is the decoded one scaled by it; without, the tops clip.
    void clippingPrevention_data()
    {
        QTest::addColumn<bool>("prevent");
        QTest::newRow("prevented") << true;
        QTest::newRow("not prevented") << false;
    }

    void clippingPrevention()
    {
        QFETCH(bool, prevent);
        const std::vector<qint16> decoded = decodeWhole(m_loud);
        const WavData out = play(m_loudTagged, ReplayGain {ReplayGain::Mode::Track, 0, prevent, 0});
        QCOMPARE(out.samples.size(), decoded.size());
        int clipped = 0;
        double worst = 0;
        for (size_t i = 0; i < decoded.size(); ++i) {
            if (std::abs(int(out.samples[i])) >= 32767)
                ++clipped;
            worst = std::max(worst, std::abs(out.samples[i] - decoded[i] / m_loudPeak));
        }
        // A clipped sample would lie below its scaled value by what was cut off.
        if (prevent) {
            QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
        } else {
            QVERIFY2(clipped > 10000, qPrintable(QString::number(clipped)));
        }
    }

    // The gain follows what is heard: the meter's peaks are those of the gained samples.
    void peaksShowTheGain()
    {
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        engine.setReplayGain({ReplayGain::Mode::Track, 0, true, 0});
        engine.InputOpen(m_tagged);
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        const int gained = engine.readPeaks().left;
        recorder.clear();
        engine.setReplayGain({});
        engine.InputOpen(m_tagged);
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QTest::qWait(100);
        const int plain = engine.readPeaks().left;
        QVERIFY(plain > 5000);
        QVERIFY2(std::abs(decibels(double(gained) / plain) + 6) < 0.2,
            qPrintable(QStringLiteral("%1 vs %2").arg(gained).arg(plain)));
    }
};

QTEST_GUILESS_MAIN(TestReplayGain)
#include "ReplayGainTest.moc"
