/*
 * Drives the main window through pointer presses and moves using MainWindowFixture, then checks
 * three things: the SharedState flags, the pixels painted on the canvas, and the calls the
 * scripted engine records. Each test builds a fresh fixture and sets any needed precondition flags
 * in f.state directly. It then presses a point of the test skin and compares f.state, f.at()
 * against a skin image's colour, and f.engine->calls. Table rows name flags as text, and flagNamed
 * turns each name into a pointer-to-member so one column can address any flag. barOnCanvas reads
 * the diode bar back off the canvas as a string, so the bar can be compared in one step.
 */
#include "support/MainWindowFixture.h"

#include <QSignalSpy>

using namespace zorvy;

namespace {

// Maps a flag name from a test row to the matching bool member of SharedState, so tests can read
// or write it as f.state.*member. An unknown name gets a null member pointer from QHash::value, so
// every name used in a data table must appear in this list.
bool SharedState::*flagNamed(const QString &name)
{
    // Built once, on the first call, and shared by every test in the run.
    static const QHash<QString, bool SharedState::*> flags {
        {QStringLiteral("VolumeMode"), &SharedState::VolumeMode},
        {QStringLiteral("Muted"), &SharedState::Muted},
        {QStringLiteral("BalanceMode"), &SharedState::BalanceMode},
        {QStringLiteral("ShuffleMode"), &SharedState::ShuffleMode},
        {QStringLiteral("RepeatMode"), &SharedState::RepeatMode},
        {QStringLiteral("ConfigShown"), &SharedState::ConfigShown},
        {QStringLiteral("EqualizerShown"), &SharedState::EqualizerShown},
        {QStringLiteral("PlaylistShown"), &SharedState::PlaylistShown},
        {QStringLiteral("PlayButtonUp"), &SharedState::PlayButtonUp},
        {QStringLiteral("StopButtonUp"), &SharedState::StopButtonUp},
        {QStringLiteral("PauseButtonUp"), &SharedState::PauseButtonUp},
        {QStringLiteral("PreviousButtonUp"), &SharedState::PreviousButtonUp},
        {QStringLiteral("NextButtonUp"), &SharedState::NextButtonUp},
    };
    return flags.value(name);
}

// The diode bar of the test skin: 18 segments of 8 x 6 from (8, 177).
QString barOnCanvas(const MainWindowFixture<> &f)
{
    // Samples the centre of each segment, three rows into its 6-pixel height: for k = 7 that is x
    // = 8 + 6 * 8 + 4 = 60, y = 180.
    QString text;
    for (int k = 1; k <= 18; ++k) {
        const QRgb pixel = f.at(QPoint(8 + (k - 1) * 8 + 4, 180));
        // m_diod_1 gives '1' and m_diod_2 gives '0'. Any other colour, such as the face showing
        // through, gives '?', so a segment left undrawn fails the comparison.
        text += pixel == f.colour(QStringLiteral("m_diod_1.bmp")) ? u'1'
            : pixel == f.colour(QStringLiteral("m_diod_2.bmp"))   ? u'0'
                                                                  : u'?';
    }
    return text;
}

// Builds a move event with no button held and the global point from mapToGlobal, so a handler sees
// the same point in either coordinate system.
void sendMove(QWidget *widget, QPoint local)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(widget->mapToGlobal(local)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Delivered synchronously, so the window has already re-placed its docked windows when the
    // next line checks them.
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class MainFormControlsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modeAndWindowButtons_data();
    void modeAndWindowButtons();
    void shuffleRecomputesPreviousAndNext();
    void playPauseResumeStop();
    void guardedButtonsDoNothing_data();
    void guardedButtonsDoNothing();
    void previousAndNext_data();
    void previousAndNext();
    void diodeBarPresses_data();
    void diodeBarPresses();
    void volumeButtonShowsVolumeThenPosition();
    void minimizeIsInertAndExitCloses();
    void dockedWindowsFollow();
};

// point is where the button is pressed and buttonAt is where its image is drawn. firstCalls and
// secondCalls are the engine calls expected after each press, and secondPressClears says whether a
// second press toggles the flag back.
void MainFormControlsTest::modeAndWindowButtons_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QPoint>("buttonAt");
    QTest::addColumn<QString>("setImage");
    QTest::addColumn<QStringList>("firstCalls");
    QTest::addColumn<QStringList>("secondCalls");
    QTest::addColumn<bool>("secondPressClears");

    // Each press lands on the box's far corner, one pixel past the image (20 x 12).
    const QStringList none;
    // point is always buttonAt + (20, 12): volume is drawn at (10, 10) and pressed at (30, 22),
    // which still counts as inside its box.
    QTest::newRow("volume") << QPoint(30, 22) << Qt::LeftButton << "VolumeMode" << QPoint(10, 10)
                            << "m_vol_2.bmp" << none << none << true;
    // Mute is the only row that drives the engine: the first press records OutputMute and the
    // second records OutputUnmute.
    QTest::newRow("mute, right button")
        << QPoint(60, 22) << Qt::RightButton << "Muted" << QPoint(40, 10) << "m_mt_2.bmp"
        << QStringList {"OutputMute"} << QStringList {"OutputUnmute"} << true;
    QTest::newRow("balance, middle button")
        << QPoint(90, 22) << Qt::MiddleButton << "BalanceMode" << QPoint(70, 10) << "m_bal_2.bmp"
        << none << none << true;
    QTest::newRow("shuffle") << QPoint(120, 22) << Qt::LeftButton << "ShuffleMode"
                             << QPoint(100, 10) << "m_shl_2.bmp" << none << none << true;
    QTest::newRow("repeat") << QPoint(150, 22) << Qt::RightButton << "RepeatMode" << QPoint(130, 10)
                            << "m_rpt_2.bmp" << none << none << true;
    // The config, equalizer and playlist buttons only open their window: a second press leaves the
    // flag set and the pressed image drawn.
    QTest::newRow("config stays open") << QPoint(180, 22) << Qt::LeftButton << "ConfigShown"
                                       << QPoint(160, 10) << "m_cfg_2.bmp" << none << none << false;
    QTest::newRow("equalizer stays open")
        << QPoint(210, 22) << Qt::LeftButton << "EqualizerShown" << QPoint(190, 10) << "m_eq_2.bmp"
        << none << none << false;
    QTest::newRow("playlist stays open") << QPoint(60, 52) << Qt::MiddleButton << "PlaylistShown"
                                         << QPoint(40, 40) << "m_pl_2.bmp" << none << none << false;
}

void MainFormControlsTest::modeAndWindowButtons()
{
    QFETCH(QPoint, point);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, flag);
    QFETCH(QPoint, buttonAt);
    QFETCH(QString, setImage);
    QFETCH(QStringList, firstCalls);
    QFETCH(QStringList, secondCalls);
    QFETCH(bool, secondPressClears);
    MainWindowFixture<> f;
    // Resolved once, so both presses check the same flag.
    bool SharedState::*const member = flagNamed(flag);
    const QPoint windowAt = f.form->pos();

    // The first press must set the flag, paint setImage at buttonAt, and record exactly
    // firstCalls.
    f.press(point, button);
    QVERIFY(f.state.*member);
    QCOMPARE(f.at(buttonAt), f.colour(setImage));
    QCOMPARE(f.engine->calls, firstCalls);
    QCOMPARE(f.form->pos(), windowAt); // a hit never drags

    f.engine->calls.clear();
    f.press(point + QPoint(-20, -12), button); // the box's top-left corner
    // With secondPressClears the flag returns to false and the button stops showing setImage;
    // otherwise both stay as they were.
    QCOMPARE(f.state.*member, !secondPressClears);
    QCOMPARE(f.engine->calls, secondCalls);
    QCOMPARE(f.at(buttonAt) == f.colour(setImage), !secondPressClears);
}

// With two entries, turning shuffle on offers both Previous and Next and draws them up. Turning it
// off recomputes them from the current index.
void MainFormControlsTest::shuffleRecomputesPreviousAndNext()
{
    MainWindowFixture<> f;
    f.fill(2);
    // (100, 10) is the top-left of the shuffle box.
    f.press(QPoint(100, 10));
    QVERIFY(f.state.PreviousButtonUp);
    QVERIFY(f.state.NextButtonUp);
    QCOMPARE(f.at(QPoint(10, 40)), f.colour(QStringLiteral("m_prev_1.bmp")));
    QCOMPARE(f.at(QPoint(160, 40)), f.colour(QStringLiteral("m_next_1.bmp")));

    f.press(QPoint(100, 10));
    QVERIFY(!f.state.PreviousButtonUp); // the first entry is current
    QVERIFY(f.state.NextButtonUp);
    QCOMPARE(f.at(QPoint(10, 40)), f.colour(QStringLiteral("m_prev_2.bmp")));
}

// Walks one song through play, pause, resume and stop. After each press the engine reports its
// state (1 playing, 2 paused), and the test checks the flags, the button images and whether
// BarTimer runs.
void MainFormControlsTest::playPauseResumeStop()
{
    MainWindowFixture<> f;
    const QStringList paths = f.fill(2);
    // Play acts only while PlayButtonUp is set; the "play while playing" row of
    // guardedButtonsDoNothing presses it with the flag clear and expects nothing.
    f.state.PlayButtonUp = true;
    const QPoint play(120, 52);
    const QPoint pause(150, 52);
    const QPoint stop(90, 52);

    f.press(play);
    // The first play opens the first entry, then plays it.
    QCOMPARE(f.engine->calls, (QStringList {"InputOpen " + paths[0], "Play"}));
    QVERIFY(f.module->BarTimer.isActive());
    QVERIFY(!f.state.PlayButtonUp);
    QCOMPARE(f.at(QPoint(100, 40)), f.colour(QStringLiteral("m_play_2.bmp")));

    // Stop and Pause are drawn up after the playing report.
    f.engine->reportState(1);
    QCOMPARE(f.at(QPoint(70, 40)), f.colour(QStringLiteral("m_stop_1.bmp")));
    QCOMPARE(f.at(QPoint(130, 40)), f.colour(QStringLiteral("m_paus_1.bmp")));

    f.engine->calls.clear();
    f.press(pause);
    QCOMPARE(f.engine->calls, QStringList {"Pause"});
    // Pausing stops the bar timer, so the diode bar stands still.
    QVERIFY(!f.module->BarTimer.isActive());
    QVERIFY(!f.state.PauseButtonUp);
    QCOMPARE(f.at(QPoint(130, 40)), f.colour(QStringLiteral("m_paus_2.bmp")));
    // The paused report sets IsPaused; the next press of Play then sends only Play.
    f.engine->reportState(2);
    QVERIFY(f.state.IsPaused);

    // Play while paused resumes: the file is not opened again.
    f.engine->calls.clear();
    f.press(play);
    QCOMPARE(f.engine->calls, QStringList {"Play"});
    QVERIFY(f.module->BarTimer.isActive());
    f.engine->reportState(1);

    f.engine->calls.clear();
    f.press(stop);
    // Stopping halts the timer, draws Stop down and puts Play back up.
    QCOMPARE(f.engine->calls, QStringList {"Stop"});
    QVERIFY(!f.module->BarTimer.isActive());
    QVERIFY(!f.state.StopButtonUp);
    QVERIFY(f.state.PlayButtonUp);
    QCOMPARE(f.at(QPoint(70, 40)), f.colour(QStringLiteral("m_stop_2.bmp")));
    QCOMPARE(f.at(QPoint(100, 40)), f.colour(QStringLiteral("m_play_1.bmp")));
}

// upFlags is a comma-separated list. It leaves out the flag the pressed button needs, so each row
// presses a button whose guard is not met.
void MainFormControlsTest::guardedButtonsDoNothing_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("upFlags"); // set before the press

    QTest::newRow("pause while nothing plays") << QPoint(130, 40) << "PlayButtonUp";
    QTest::newRow("stop while stopped") << QPoint(70, 40) << "PlayButtonUp";
    QTest::newRow("play while playing") << QPoint(100, 40) << "StopButtonUp,PauseButtonUp";
    QTest::newRow("previous not offered") << QPoint(10, 40) << "NextButtonUp";
    QTest::newRow("next not offered") << QPoint(160, 40) << "PreviousButtonUp";
}

void MainFormControlsTest::guardedButtonsDoNothing()
{
    QFETCH(QPoint, point);
    QFETCH(QString, upFlags);
    MainWindowFixture<> f;
    f.fill(3);
    for (const QString &flag : upFlags.split(u','))
        f.state.*flagNamed(flag) = true;
    const QImage before = f.form->canvas();
    const QPoint windowAt = f.form->pos();
    // The point must be a hit, so the press reaches the button rather than dragging the window.
    // The press must then leave engine calls, canvas and position unchanged.
    QVERIFY(f.form->HitElement(point.x(), point.y(), false));
    f.press(point);
    QCOMPARE(f.engine->calls, QStringList());
    QCOMPARE(f.form->canvas(), before);
    QCOMPARE(f.form->pos(), windowAt);
    QVERIFY(!f.module->BarTimer.isEnabled());
}

// calls lists engine steps, where OpenN stands for InputOpen of path N. The current entry is 1 of
// 3, so next moves to 2 and previous to 0. While stopped the entry is only opened; while playing
// it is stopped first and played after.
void MainFormControlsTest::previousAndNext_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("newCurrent");
    QTest::addColumn<QString>("calls");

    QTest::newRow("next while stopped opens") << QPoint(180, 52) << false << 2 << "Open2";
    QTest::newRow("next while playing plays") << QPoint(180, 52) << true << 2 << "Stop,Open2,Play";
    QTest::newRow("previous while stopped opens") << QPoint(30, 52) << false << 0 << "Open0";
    QTest::newRow("previous while playing plays")
        << QPoint(30, 52) << true << 0 << "Stop,Open0,Play";
}

void MainFormControlsTest::previousAndNext()
{
    QFETCH(QPoint, point);
    QFETCH(bool, playing);
    QFETCH(int, newCurrent);
    QFETCH(QString, calls);
    MainWindowFixture<> f;
    const QStringList paths = f.fill(3);
    // Starts in the middle, so both directions have an entry.
    f.module->CurrentIndex = 1;
    f.state.PreviousButtonUp = true;
    f.state.NextButtonUp = true;
    f.state.IsPlaying = playing;
    f.press(point);
    QStringList expected;
    for (const QString &step : calls.split(u','))
        expected << (step.startsWith(u"Open") ? "InputOpen " + paths[step.mid(4).toInt()] : step);
    QCOMPARE(f.engine->calls, expected);
    QCOMPARE(f.module->CurrentIndex, newCurrent);
}

// mode names a flag to set before the press, or is empty for a plain seek. call is the single
// engine call expected, and lit is the bar read back by barOnCanvas.
void MainFormControlsTest::diodeBarPresses_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("lit");

    // Segment k spans x = 8 + (k - 1) * 8 to 8 + k * 8 - 1; the box ends at 152.
    QTest::newRow("first column seeks to 1") << "" << 8 << "InputSeek 1 18" << litRun(1, 1);
    // x = 56 is the first column of segment 7 (8 + 6 * 8) and x = 63 its last; both seek to
    // segment 7 of 18.
    QTest::newRow("segment 7") << "" << 56 << "InputSeek 7 18" << litRun(1, 7);
    QTest::newRow("last pixel of segment 7") << "" << 63 << "InputSeek 7 18" << litRun(1, 7);
    // Segment 18 ends at 151, yet 152 is still inside the box and counts as segment 18.
    QTest::newRow("last column of the bar") << "" << 152 << "InputSeek 18 18" << litRun(1, 18);
    QTest::newRow("volume, segment 1") << "VolumeMode" << 8 << "setOutputVolume 0" << litRun(1, 1);
    QTest::newRow("volume, last column")
        << "VolumeMode" << 152 << "setOutputVolume 4294967295" << litRun(1, 18);
    // Balance presses at x = 72 (segment 9) and x = 80 (segment 10) expect the same call and the
    // same lit run.
    QTest::newRow("balance, segment 9")
        << "BalanceMode" << 72 << "SetOutputVolume 48 255 255" << litRun(9, 10);
    QTest::newRow("balance, segment 10")
        << "BalanceMode" << 80 << "SetOutputVolume 48 255 255" << litRun(9, 10);
    QTest::newRow("balance, last column")
        << "BalanceMode" << 152 << "SetOutputVolume 96 255 255" << litRun(10, 18);
}

void MainFormControlsTest::diodeBarPresses()
{
    QFETCH(QString, mode);
    QFETCH(int, x);
    QFETCH(QString, call);
    QFETCH(QString, lit);
    MainWindowFixture<> f;
    if (!mode.isEmpty())
        f.state.*flagNamed(mode) = true;
    f.press(QPoint(x, 183)); // the bottom edge
    QCOMPARE(f.engine->calls, QStringList {call});
    QCOMPARE(barOnCanvas(f), lit);
    // x = 153 is one column past the last segment; the face colour there shows nothing is drawn
    // beyond the bar.
    QCOMPARE(f.at(QPoint(153, 180)), f.colour(QStringLiteral("main.bmp")));
}

// The bar shows the song position until volume mode shows the volume. Balance mode replaces volume
// mode, and clearing balance returns the bar to the position.
void MainFormControlsTest::volumeButtonShowsVolumeThenPosition()
{
    MainWindowFixture<> f;
    // The position is set before any mode, so the last check can see it come back as segments 1 to
    // 3.
    f.module->SeekSegment(3);
    // The volume the bar reads once volume mode is entered; with this value the bar must match
    // litRun(1, 8).
    f.engine->volume = 7 * 3855;
    f.press(QPoint(10, 10));
    QVERIFY(f.state.VolumeMode);
    QCOMPARE(barOnCanvas(f), litRun(1, 8));

    // Balance mode takes over and leaves volume mode, redrawing its button.
    f.press(QPoint(70, 10));
    QVERIFY(f.state.BalanceMode);
    QVERIFY(!f.state.VolumeMode);
    QCOMPARE(f.at(QPoint(10, 10)), f.colour(QStringLiteral("m_vol_1.bmp")));
    QCOMPARE(barOnCanvas(f), litRun(9, 10));

    f.press(QPoint(70, 10));
    QVERIFY(!f.state.BalanceMode);
    QCOMPARE(barOnCanvas(f), litRun(1, 3));
}

// The window is shown and exposed first, so isVisible reflects a real window. A press on minimize
// changes nothing, while the exit box at (346, 14) hides the form.
void MainFormControlsTest::minimizeIsInertAndExitCloses()
{
    MainWindowFixture<> f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QImage before = f.form->canvas();
    f.press(QPoint(330, 14)); // the minimize box's far corner
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.form->canvas(), before);
    QCOMPARE(f.engine->calls, QStringList());

    f.press(QPoint(346, 14));
    QVERIFY(!f.form->isVisible());
}

// Plain QWidgets of known size are placed in the PlayListForm and EQForm slots, so only their
// positions are checked. Docked windows stack above the main window: the playlist 100 up, and the
// equalizer 100 + 60 = 160 up.
void MainFormControlsTest::dockedWindowsFollow()
{
    MainWindowFixture<> f;
    QWidget playlist;
    QWidget equalizer;
    playlist.resize(350, 100);
    equalizer.resize(150, 60);
    f.form->PlayListForm = &playlist;
    f.form->EQForm = &equalizer;
    f.state.PlaylistShown = f.state.PlaylistDocked = true;
    f.state.EqualizerShown = f.state.EqualizerDocked = true;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    const QPoint main = f.form->pos();

    // A move over a free point re-places the docked windows.
    sendMove(f.form.get(), QPoint(250, 150)); // a free point
    QCOMPARE(playlist.pos(), main - QPoint(0, 100));
    QCOMPARE(equalizer.pos(), main - QPoint(0, 160));

    // Over an element nothing is placed.
    playlist.move(0, 0);
    // (100, 40) is the play button, so the move is over an element and the playlist stays at (0,
    // 0).
    sendMove(f.form.get(), QPoint(100, 40));
    QCOMPARE(playlist.pos(), QPoint(0, 0));

    // With the playlist closed the equalizer sits on the main window; moving it brings it along.
    f.state.PlaylistShown = false;
    QSignalSpy moved(f.form.get(), &SkinnedWindow::moved);
    f.form->move(main + QPoint(30, 40));
    // Waits for the moved signal, because a move of a shown window may be delivered later.
    QTRY_VERIFY(moved.count() > 0);
    QCOMPARE(equalizer.pos(), main + QPoint(30, 40 - 60));
    QCOMPARE(playlist.pos(), QPoint(0, 0));

    // An undocked window stays where it is.
    f.state.EqualizerDocked = false;
    equalizer.move(5, 5);
    sendMove(f.form.get(), QPoint(250, 150));
    QCOMPARE(equalizer.pos(), QPoint(5, 5));
}

QTEST_MAIN(MainFormControlsTest)
#include "MainFormControlsTest.moc"
