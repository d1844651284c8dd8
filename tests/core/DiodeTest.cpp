/*
 * Checks the 18-segment diode bar and the level meter on a ControllerFixture: how volume and
 * balance map to segments and back, how the playback position counts up on BarTimerTimer and goes
 * dark on LightsOutTimerTimer, and how VUTimerTimer rises, falls and stops. Each test builds a
 * fresh fixture, drives TDataModule1 methods by hand instead of letting timers fire, and reads the
 * result from the recording view's diodes, vu and call log or the fake engine's volume and calls.
 * The bar helper turns the diode states into one string, so one comparison checks every segment at
 * once.
 */
#include "core/Settings.h"
#include "support/PlayerFixture.h"

#include <QTest>
#include <QThread>

using namespace zorvy;

namespace {

/// The bar as a string of 18 characters, '1' lit and '0' dark, segment 1 first.
QString bar(const RecordingMainView &view)
{
    // Each entry of view.diodes becomes one digit, so a bar with all segments lit reads as
    // eighteen '1's.
    QString text;
    for (int state : view.diodes)
        text += QString::number(state);
    return text;
}

} // namespace

class DiodeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showVolume_data();
    void showVolume();
    void setVolumeSegment_data();
    void setVolumeSegment();
    void showBalance_data();
    void showBalance();
    void setBalanceSegment_data();
    void setBalanceSegment();
    void modesLeaveEachOther();
    void seekThenCountOn();
    void modesCountWithoutDrawing();
    void countStopsAtTheEnd();
    void lightsOutFromTheTopDown();
    void quickStopsDoNotPostponeLightsOut();
    void vuFallOff_data();
    void vuFallOff();
    void vuFullScaleFallsToZeroIn19Ticks();
    void vuMonoKeepsTheRightPeakAndClosedMixerDrawsNothing();
    void vuTicksFromPlaybackUntilTheBarsRest();
};

// One volume step is 3855, that is 65535 / 17, so the lit count is volume / 3855 + 1: 0 lights
// segment 1, 7 * 3855 lights 1 to 8 and 65535 lights all 18.
void DiodeTest::showVolume_data()
{
    QTest::addColumn<quint32>("volume");
    QTest::addColumn<QString>("lit");

    QTest::newRow("silent lights segment 1") << quint32(0) << litRun(1, 1);
    QTest::newRow("one below a step") << quint32(3854) << litRun(1, 1);
    QTest::newRow("7 steps") << quint32(7 * 3855) << litRun(1, 8);
    QTest::newRow("just below 8 steps") << quint32(8 * 3855 - 1) << litRun(1, 8);
    QTest::newRow("full") << quint32(65535) << litRun(1, 18);
    // A high word of 0xFFFF over a low word of 0 still lights one segment, so only the low 16 bits
    // are read.
    QTest::newRow("only the left channel counts") << quint32(0xFFFF0000) << litRun(1, 1);
}

void DiodeTest::showVolume()
{
    QFETCH(quint32, volume);
    QFETCH(QString, lit);
    ControllerFixture f;
    // Every segment starts lit, so a segment that ShowVolume fails to darken shows up in the
    // comparison.
    f.view.diodes.fill(1);
    f.engine.volume = volume;
    f.module.ShowVolume();
    QCOMPARE(bar(f.view), lit);
}

void DiodeTest::setVolumeSegment_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<quint32>("volume");

    QTest::newRow("1 silences both channels") << 1 << quint32(0);
    // Segment 8 is seven steps up: 7 * 3855 = 26985, written into both 16-bit halves.
    QTest::newRow("8") << 8 << quint32(26985u << 16 | 26985u);
    QTest::newRow("18 is full") << 18 << quint32(0xFFFFFFFF);
}

void DiodeTest::setVolumeSegment()
{
    QFETCH(int, segment);
    QFETCH(quint32, volume);
    ControllerFixture f;
    f.module.SetVolumeSegment(segment);
    QCOMPARE(f.engine.volume, volume);
    QCOMPARE(bar(f.view), litRun(1, segment));
}

void DiodeTest::showBalance_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("lit");

    // Balance runs from 0 to 96, and the lit run always reaches from the centre pair, segments 9
    // and 10, out to the level's side; 48 and 50 both light just the centre pair.
    QTest::newRow("0") << 0 << litRun(1, 9);
    QTest::newRow("24") << 24 << litRun(5, 9);
    QTest::newRow("48") << 48 << litRun(9, 10);
    QTest::newRow("50, the start value") << 50 << litRun(9, 10);
    QTest::newRow("72") << 72 << litRun(10, 14);
    QTest::newRow("96") << 96 << litRun(10, 18);
}

void DiodeTest::showBalance()
{
    QFETCH(int, level);
    QFETCH(QString, lit);
    ControllerFixture f;
    f.view.diodes.fill(1);
    f.module.ShowBalance(level);
    QCOMPARE(bar(f.view), lit);
}

void DiodeTest::setBalanceSegment_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("level");

    // Segments 1 to 9 give (segment - 1) * 6 and segments 10 to 18 give 48 + (segment - 10) * 6,
    // so 9 and 10 both give the centre 48 and 17 gives 48 + 42 = 90.
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("2") << 2 << 6;
    QTest::newRow("9") << 9 << 48;
    QTest::newRow("10") << 10 << 48;
    QTest::newRow("17") << 17 << 90;
    QTest::newRow("18") << 18 << 96;
}

void DiodeTest::setBalanceSegment()
{
    QFETCH(int, segment);
    QFETCH(int, level);
    ControllerFixture f;
    f.module.SetBalanceSegment(segment);
    QCOMPARE(f.state.BalanceLevel, level);
    // Setting a segment makes exactly one engine call, with the level first and 255 for both other
    // arguments.
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("SetOutputVolume %1 255 255").arg(level)});
    // A second, untouched fixture draws the expected bar, so SetBalanceSegment must draw just as
    // ShowBalance does for the same level.
    ControllerFixture expected;
    expected.module.ShowBalance(level);
    QCOMPARE(bar(f.view), bar(expected.view));
}

void DiodeTest::modesLeaveEachOther()
{
    ControllerFixture f;
    f.state.BalanceMode = true;
    f.module.ShowVolume();
    QVERIFY(!f.state.BalanceMode);
    // Leaving balance mode redraws element 3 and leaving volume mode redraws element 1; exactly
    // one redraw is expected each time.
    QCOMPARE(f.view.callsStartingWith(QStringLiteral("RedrawElement")),
        QStringList {QStringLiteral("RedrawElement 3")});

    f.clearCalls();
    f.state.VolumeMode = true;
    f.module.ShowBalance(50);
    QVERIFY(!f.state.VolumeMode);
    QCOMPARE(f.view.callsStartingWith(QStringLiteral("RedrawElement")),
        QStringList {QStringLiteral("RedrawElement 1")});

    // Neither mode set: nothing to leave, nothing redrawn.
    f.clearCalls();
    f.module.ShowVolume();
    QVERIFY(f.view.callsStartingWith(QStringLiteral("RedrawElement")).isEmpty());
}

void DiodeTest::seekThenCountOn()
{
    ControllerFixture f;
    f.view.diodes.fill(1);
    // The seek names the segment and the bar's 18 segments; the position and bar then follow the
    // chosen segment without waiting for a tick.
    f.module.SeekSegment(7);
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputSeek 7 18")});
    QCOMPARE(f.module.DiodePosition, 7);
    QCOMPARE(bar(f.view), litRun(1, 7));

    // One bar tick moves the position on from where the seek left it, 7 to 8, and lights the new
    // segment.
    f.module.BarTimerTimer();
    QCOMPARE(f.module.DiodePosition, 8);
    QCOMPARE(bar(f.view), litRun(1, 8));
}

void DiodeTest::modesCountWithoutDrawing()
{
    ControllerFixture f;
    // Starting from 5, two bar ticks in volume mode and one lights-out tick in balance mode leave
    // 5 + 2 - 1 = 6 while drawing nothing.
    f.module.DiodePosition = 5;
    f.state.VolumeMode = true;
    f.module.BarTimerTimer();
    f.module.BarTimerTimer();
    f.state.VolumeMode = false;
    f.state.BalanceMode = true;
    f.module.LightsOutTimerTimer();
    QVERIFY(f.view.callsStartingWith(QStringLiteral("DrawDiode")).isEmpty());
    QCOMPARE(f.module.DiodePosition, 6);

    // Leaving the mode shows the position reached meanwhile.
    f.state.BalanceMode = false;
    f.module.ShowPosition();
    QCOMPARE(bar(f.view), litRun(1, 6));
}

void DiodeTest::countStopsAtTheEnd()
{
    // A rounded pace ticks once more than the song has segments: the bar must not count past
    // its end, or the lights would go out late and a dark bar would linger lit.
    ControllerFixture f;
    // From 17, the first tick reaches 18 and draws it; the next three leave both the position and
    // the bar as they are.
    f.module.DiodePosition = 17;
    for (int i = 0; i < 4; ++i)
        f.module.BarTimerTimer();
    QCOMPARE(f.module.DiodePosition, 18);
    QCOMPARE(f.view.callsStartingWith(QStringLiteral("DrawDiode")),
        QStringList {QStringLiteral("DrawDiode 18 1")});

    f.clearCalls();
    for (int i = 0; i < 2; ++i)
        f.module.LightsOutTimerTimer();
    // Each lights-out tick darkens the segment at the position and then steps down, so two ticks
    // from 18 darken 18 and 17 and leave 16.
    QCOMPARE(f.module.DiodePosition, 16);
    QCOMPARE(f.view.callsStartingWith(QStringLiteral("DrawDiode")),
        (QStringList {QStringLiteral("DrawDiode 18 0"), QStringLiteral("DrawDiode 17 0")}));
}

void DiodeTest::lightsOutFromTheTopDown()
{
    ControllerFixture f;
    for (int i = 0; i < 12; ++i)
        f.module.BarTimerTimer();
    QCOMPARE(bar(f.view), litRun(1, 12));
    f.clearCalls();

    f.module.StopPlayback();
    QVERIFY(f.module.LightsOutTimer.isActive());
    // StopPlayback starts the lights-out count at 45 ms a segment.
    QCOMPARE(f.module.LightsOutTimer.interval(), 45);
    QStringList expected;
    for (int k = 12; k >= 1; --k)
        expected << QStringLiteral("DrawDiode %1 0").arg(k);
    for (int i = 0; i < 12; ++i)
        f.module.LightsOutTimerTimer();
    QCOMPARE(f.view.callsStartingWith(QStringLiteral("DrawDiode")), expected);
    QCOMPARE(f.module.DiodePosition, 0);
    // After twelve ticks every lit segment is dark but the timer still runs; the next tick, at
    // position 0, stops it and changes nothing.
    QVERIFY(f.module.LightsOutTimer.isActive());

    f.module.LightsOutTimerTimer();
    QVERIFY(!f.module.LightsOutTimer.isActive());
    QCOMPARE(f.module.DiodePosition, 0);
    QCOMPARE(bar(f.view), litRun(0, 0));
}

void DiodeTest::quickStopsDoNotPostponeLightsOut()
{
    ControllerFixture f;
    f.module.BarTimerTimer();
    f.module.StopPlayback();
    // The second stop comes about 30 ms into the first stop's 45 ms wait.
    QThread::msleep(30); // no events are handled, so it cannot fire meanwhile
    // Every Next stops first; pressed faster than 45 ms apart, the count must still go on.
    f.module.StopPlayback();
    QVERIFY(f.module.LightsOutTimer.isActive());
    // A restarted timer would have about 45 ms left; at most 35 shows the first wait goes on, with
    // slack for a slow run.
    QVERIFY2(f.module.LightsOutTimer.remainingTime() <= 35,
        qPrintable(QString::number(f.module.LightsOutTimer.remainingTime())));
}

void DiodeTest::vuFallOff_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("peak");
    QTest::addColumn<int>("after");

    // A higher peak is shown at once; a lower one makes the bar fall by 10 a tick even below that
    // peak, as 150 falling to 140 past 145 shows.
    QTest::newRow("rises at once") << 20 << 150 << 150;
    QTest::newRow("falls by 10") << 150 << 0 << 140;
    QTest::newRow("falls by 10 to a peak just below") << 150 << 145 << 140;
    // Below 10 the bar does not fall by 10 but drops straight to the peak: 9 goes to 0, or to 3
    // when the peak is 3.
    QTest::newRow("10 falls to 0") << 10 << 0 << 0;
    QTest::newRow("9 drops straight") << 9 << 0 << 0;
    QTest::newRow("9 drops straight to the peak") << 9 << 3 << 3;
    QTest::newRow("equal stays") << 60 << 60 << 60;
}

void DiodeTest::vuFallOff()
{
    QFETCH(int, shown);
    QFETCH(int, peak);
    QFETCH(int, after);
    ControllerFixture f;
    f.module.Vumeter1.OpenMixer();
    f.module.VULeftLevel = shown;
    f.module.VURightLevel = shown;
    // Each level unit is 180 sample units, so a peak of peak * 180 reads as level peak; the third
    // value is the channel count.
    f.engine.peaks = OutputPeaks {peak * 180, peak * 180, 2};
    f.module.VUTimerTimer();
    QCOMPARE(f.module.VULeftLevel, after);
    QCOMPARE(f.module.VURightLevel, after);
    // The drawn bar is the level times 0.004.
    QCOMPARE(f.view.vu[0], after * 0.004);
}

void DiodeTest::vuFullScaleFallsToZeroIn19Ticks()
{
    ControllerFixture f;
    f.module.Vumeter1.OpenMixer();
    f.engine.peaks = OutputPeaks {32767, 32767, 2};
    f.module.VUTimerTimer();
    // 32767 / 180 rounds down to 182, drawn as 182 * 0.004 = 0.728.
    QCOMPARE(f.module.VULeftLevel, 182);
    QCOMPARE(f.view.vu[0], 0.728);

    int ticks = 0;
    while (f.module.VULeftLevel > 0 && ticks < 100) {
        f.module.VUTimerTimer(); // the engine's peaks are silent from now on
        ++ticks;
    }
    // 182 falls by 10 for 18 ticks to 2, and the 19th tick drops it straight to 0.
    QCOMPARE(ticks, 19);
    QCOMPARE(f.view.vu[0], 0.0);
}

void DiodeTest::vuMonoKeepsTheRightPeakAndClosedMixerDrawsNothing()
{
    ControllerFixture f;
    f.module.Vumeter1.OpenMixer();
    // With one channel, 18000 / 180 = 100 goes to the left bar only.
    f.engine.peaks = OutputPeaks {18000, 0, 1};
    f.module.VUTimerTimer();
    QCOMPARE(f.module.VULeftLevel, 100);
    QCOMPARE(f.module.VURightLevel, 67); // the meter's stored right peak

    // After DataModule1Destroy a tick draws nothing and leaves the levels untouched.
    f.module.DataModule1Destroy();
    f.clearCalls();
    f.module.VUTimerTimer();
    QVERIFY(f.view.calls.isEmpty());
    QCOMPARE(f.module.VULeftLevel, 100);
}

void DiodeTest::vuTicksFromPlaybackUntilTheBarsRest()
{
    ControllerFixture f;
    const auto report = [&f](PlayerState state) { f.engine.reportState(int(state)); };
    // A Playing report before DataModule1Create does not start the meter timer.
    report(PlayerState::Playing); // before the start-up has opened the meter
    QVERIFY(!f.module.VUTimer.isActive());
    report(PlayerState::Stopped);
    // The settings file lives in the fixture's temporary folder.
    f.module.DataModule1Create(SettingsStore(f.dir.filePath(QStringLiteral("Zorvy.conf"))));
    QVERIFY(!f.module.VUTimer.isActive()); // stopped at start: nothing moves the bars
    report(PlayerState::Playing);
    QVERIFY(f.module.VUTimer.isActive());
    // Playing starts the meter timer at 44 ms a tick.
    QCOMPARE(f.module.VUTimer.interval(), 44);

    f.engine.peaks = OutputPeaks {32767, 9000, 2};
    f.module.VUTimerTimer();
    QCOMPARE(f.module.VULeftLevel, 182);

    // Paused or stopped, the bars fall as before and the timer stops once a tick changes
    // nothing: the last picture stays, as further ticks would have left it.
    for (PlayerState halt : {PlayerState::Paused, PlayerState::Stopped}) {
        report(PlayerState::Playing);
        f.engine.peaks = OutputPeaks {32767, 9000, 2};
        f.module.VUTimerTimer();
        report(halt);
        f.engine.peaks = OutputPeaks {};
        int ticks = 0;
        while (f.module.VUTimer.isActive() && ticks < 100) {
            f.module.VUTimerTimer();
            ++ticks;
        }
        // Ticks go on after Paused or Stopped until one changes nothing, and that tick stops the
        // timer.
        QCOMPARE(ticks, 20); // 19 to fall from 182 to 0, one that changes nothing
        QCOMPARE(f.module.VULeftLevel, 0);
        QCOMPARE(f.module.VURightLevel, 0);
        QCOMPARE(f.view.vu[0], 0.0);
    }

    // A mono song leaves the right bar where it was: the left one alone has to rest.
    report(PlayerState::Playing);
    // 1800 / 180 = 10 on the left; one silent tick drops it to 0, the timer still running, and the
    // following tick changes nothing and stops it.
    f.engine.peaks = OutputPeaks {1800, 0, 1};
    f.module.VUTimerTimer();
    report(PlayerState::Paused);
    f.engine.peaks = OutputPeaks {0, 0, 1};
    f.module.VUTimerTimer();
    QVERIFY(f.module.VUTimer.isActive());
    f.module.VUTimerTimer();
    QVERIFY(!f.module.VUTimer.isActive());

    // After the main window's close nothing starts it again.
    f.module.endRun();
    report(PlayerState::Playing);
    QVERIFY(!f.module.VUTimer.isActive());
}

QTEST_GUILESS_MAIN(DiodeTest)
#include "DiodeTest.moc"
