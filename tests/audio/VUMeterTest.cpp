/*
 * Tests TVumeter against engines. A FakeEngine hands the meter chosen sample peaks and a channel
 * count, and the test checks the levels derived from them. The meter reads only between OpenMixer
 * and CloseMixer. Without an engine, OpenMixer returns a message instead of showing one. A real
 * decoding engine playing a mono file must move the left level and leave the right one alone.
 */
#include "AudioFixtures.h"

#include "audio/Mpg123Engine.h"
#include "audio/VUMeter.h"
#include "support/FakeEngine.h"

#include <QTest>

using namespace zorvy;
using namespace zorvy::test;

class TestVumeter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readPeaks_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("leftPeak");
        QTest::addColumn<int>("rightPeak");
        // The expected levels fit integer division by 180: 32767 and 32768 → 182, 179 → 0, 359 →
        // 1, 9000 → 50.
        QTest::newRow("full scale") << 32767 << 32768 << 2 << 182 << 182;
        QTest::newRow("just under a step") << 179 << 359 << 2 << 0 << 1;
        QTest::newRow("silence") << 0 << 0 << 2 << 0 << 0;
        // With one channel the right level stays at its starting 67.
        QTest::newRow("mono keeps the right peak") << 9000 << 0 << 1 << 50 << 67;
    }

    void readPeaks()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, channels);
        FakeEngine source;
        TVumeter meter(&source);
        // Both levels start at 67 before any read.
        QCOMPARE(meter.LeftPeak, 67);
        QCOMPARE(meter.RightPeak, 67);
        // ReadPeaks fails until OpenMixer is called.
        QVERIFY(!meter.ReadPeaks());
        QVERIFY(meter.OpenMixer().isEmpty());
        source.peaks = {left, right, channels};
        QVERIFY(meter.ReadPeaks());
        QTEST(meter.LeftPeak, "leftPeak");
        QTEST(meter.RightPeak, "rightPeak");
        meter.CloseMixer();
        // After CloseMixer, reads fail again.
        QVERIFY(!meter.ReadPeaks());
    }

    void noEngineSaysSo()
    {
        // The meter reports; showing a box is the controller's part.
        RecordingDialogs dialogs;
        // A recording Dialogs object is installed so that any box the meter tried to show would be
        // caught; it is removed again before the checks.
        Dialogs::install(&dialogs);
        TVumeter meter(nullptr);
        const QString message = meter.OpenMixer();
        Dialogs::install(nullptr);
        QCOMPARE(message, QStringLiteral("No Wave Devices to open"));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!meter.ReadPeaks());
        QCOMPARE(meter.LeftPeak, 67);
    }

    void followsWhatTheEnginePlays()
    {
        AudioFixtures fixtures;
        UnpacedEngine engine;
        EngineRecorder recorder(engine);
        TVumeter meter(&engine);
        QVERIFY(meter.OpenMixer().isEmpty());
        engine.InputOpen(fixtures.path("mono.mp3"));
        engine.Play();
        QVERIFY(recorder.waitForState(3, 5000));
        QVERIFY(meter.ReadPeaks());
        // A loud sine: far up the scale on the left; the mono input leaves the right alone.
        QVERIFY2(meter.LeftPeak > 100, qPrintable(QString::number(meter.LeftPeak)));
        // Mono input leaves the right level at its starting 67.
        QCOMPARE(meter.RightPeak, 67);
        engine.Stop();
        QVERIFY(recorder.waitForState(0, 1000));
        meter.ReadPeaks();
        QVERIFY(meter.ReadPeaks());
        QCOMPARE(meter.LeftPeak, 0);
    }
};

QTEST_GUILESS_MAIN(TestVumeter)
#include "VUMeterTest.moc"
