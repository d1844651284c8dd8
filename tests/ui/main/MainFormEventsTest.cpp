/*
 * Feeds engine reports to the main window through the fixture's scripted engine: state changes,
 * duration, timecode, stream info, per-file length and output failure. It then checks how
 * SharedState, the module's CurrentIndex and BarTimer, the form's text fields and the canvas
 * respond. State reports use 0 stopped, 1 playing, 2 paused and 3 end of stream, as the rows name
 * them. The five transport flags are packed into a '0'/'1' string, so one table row can give a
 * whole before and after state. End-of-song tests fix the fixture's random result so a shuffle
 * draw picks a known entry, and they expand OpenN steps to the path of entry N.
 */
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"

using namespace zorvy;

namespace {

// IsPlaying, IsPaused, PlayButtonUp, StopButtonUp, PauseButtonUp as five '0'/'1' characters.
QString transportFlags(const SharedState &s)
{
    // Playing with Stop and Pause up, for example, gives "10011".
    QString text;
    for (bool flag : {s.IsPlaying, s.IsPaused, s.PlayButtonUp, s.StopButtonUp, s.PauseButtonUp})
        text += flag ? u'1' : u'0';
    return text;
}

// Reverses transportFlags, using the same order. Any character but '1' clears the flag, and text
// needs at least five characters.
void setTransportFlags(SharedState &s, const QString &text)
{
    bool *const flags[]
        = {&s.IsPlaying, &s.IsPaused, &s.PlayButtonUp, &s.StopButtonUp, &s.PauseButtonUp};
    // Reads exactly five characters; any extra characters are ignored.
    for (int i = 0; i < 5; ++i)
        *flags[i] = text.at(i) == u'1';
}

} // namespace

class MainFormEventsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void playerState_data();
    void playerState();
    void endOfSong_data();
    void endOfSong();
    void endOfSongPassesOverBadEntries_data();
    void endOfSongPassesOverBadEntries();
    void stoppedReportHaltsTheBar();
    void duration_data();
    void duration();
    void durationZeroHoldsTheBarUntilAPaceComes();
    void lengthsRecordedOnlyWithExtLoad_data();
    void lengthsRecordedOnlyWithExtLoad();
    void timecode_data();
    void timecode();
    void streamInfo_data();
    void streamInfo();
    void outputFailureIsShown();
};

// before and after are transportFlags strings; calls are the engine calls the report must cause.
void MainFormEventsTest::playerState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("calls");

    // Stopped clears IsPlaying and IsPaused, leaves only Play up, and seeks to 0 of 1.
    QTest::newRow("stopped") << 0 << "11011"
                             << "00100" << QStringList {"InputSeek 0 1"};
    // Playing, the engine is told what follows: here, with an empty playlist, nothing.
    QTest::newRow("playing") << 1 << "01100"
                             << "10011" << QStringList {"queueNext "};
    // Paused sets IsPaused, puts Play and Stop up and Pause down, and leaves IsPlaying as it was:
    // set in this row, clear in the next.
    QTest::newRow("paused") << 2 << "10011"
                            << "11110" << QStringList();
    QTest::newRow("paused keeps IsPlaying clear") << 2 << "00000"
                                                  << "01110" << QStringList();
    // The end of the stream moves on (here: an empty playlist, so it only stops).
    QTest::newRow("end of stream") << 3 << "10011"
                                   << "10011" << QStringList {"Stop"};
    // States outside 0 to 3 leave every flag and the engine untouched.
    QTest::newRow("unknown state") << 4 << "10101"
                                   << "10101" << QStringList();
    QTest::newRow("negative state") << -1 << "01010"
                                    << "01010" << QStringList();
}

void MainFormEventsTest::playerState()
{
    QFETCH(int, state);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, calls);
    MainWindowFixture<> f;
    setTransportFlags(f.state, before);
    // Painted before the report, so the images checked below show what the report redrew.
    f.form->FormPaint();
    f.engine->reportState(state);
    QCOMPARE(transportFlags(f.state), after);
    QCOMPARE(f.engine->calls, calls);
    // Stop, Play and Pause show their flags.
    QCOMPARE(f.at(QPoint(70, 40)),
        f.colour(f.state.StopButtonUp ? QStringLiteral("m_stop_1.bmp")
                                      : QStringLiteral("m_stop_2.bmp")));
    QCOMPARE(f.at(QPoint(100, 40)),
        f.colour(f.state.PlayButtonUp ? QStringLiteral("m_play_1.bmp")
                                      : QStringLiteral("m_play_2.bmp")));
    QCOMPARE(f.at(QPoint(130, 40)),
        f.colour(f.state.PauseButtonUp ? QStringLiteral("m_paus_1.bmp")
                                       : QStringLiteral("m_paus_2.bmp")));
}

// Uses three entries. Plain mode moves to the next entry or stops after the last one. Shuffle
// opens the drawn entry, which may be the current one. Repeat replays the current entry and, with
// shuffle on too, makes no draw. drew says whether a draw was made.
void MainFormEventsTest::endOfSong_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("random");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("newCurrent");
    QTest::addColumn<bool>("drew");

    QTest::newRow("plain: next entry")
        << false << false << 1 << 0 << "Stop,Open2,Play" << 2 << false;
    QTest::newRow("plain: last entry stops") << false << false << 2 << 0 << "Stop" << 2 << false;
    QTest::newRow("shuffle: random entry")
        << false << true << 2 << 0 << "Stop,Open0,Play" << 0 << true;
    QTest::newRow("shuffle: may draw the same")
        << false << true << 1 << 1 << "Stop,Open1,Play" << 1 << true;
    QTest::newRow("repeat: same entry")
        << true << false << 1 << 0 << "Stop,Open1,Play" << 1 << false;
    QTest::newRow("repeat: last entry again")
        << true << false << 2 << 0 << "Stop,Open2,Play" << 2 << false;
    QTest::newRow("repeat and shuffle: same entry")
        << true << true << 1 << 0 << "Stop,Open1,Play" << 1 << false;
}

void MainFormEventsTest::endOfSong()
{
    QFETCH(bool, repeat);
    QFETCH(bool, shuffle);
    QFETCH(int, current);
    QFETCH(int, random);
    QFETCH(QString, calls);
    QFETCH(int, newCurrent);
    QFETCH(bool, drew);
    MainWindowFixture<> f;
    const QStringList paths = f.fill(3);
    f.state.RepeatMode = repeat;
    f.state.ShuffleMode = shuffle;
    f.module->CurrentIndex = current;
    f.randomResult = random;
    // Puts the player in a playing state with the bar running, then clears the calls so only those
    // caused by the end-of-stream report are compared.
    f.engine->reportState(1);
    f.module->BarTimer.start();
    f.engine->calls.clear();

    f.engine->reportState(3);
    QStringList expected;
    for (const QString &step : calls.split(u','))
        expected << (step.startsWith(u"Open") ? "InputOpen " + paths[step.mid(4).toInt()] : step);
    QCOMPARE(f.engine->calls, expected);
    QCOMPARE(f.module->CurrentIndex, newCurrent);
    // The one draw recorded holds 3, the playlist size.
    QCOMPARE(f.drawCounts, drew ? QList<int> {3} : QList<int>());
    // The bar runs again only when the report led to Play.
    QCOMPARE(f.module->BarTimer.isEnabled(), expected.contains(QStringLiteral("Play")));
}

void MainFormEventsTest::endOfSongPassesOverBadEntries_data()
{
    // Four entries, entry 0 playing. missing: entries deleted from disk; events after the
    // song's end: "stopped" and "playing" are engine reports, "stop" the user's Stop.
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("random");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<int>("newCurrent");
    QTest::addColumn<bool>("playing");

    // opens lists the entry indices opened after the song ends. With entry 1 deleted, the end of 0
    // passes over 1 and opens 2, which plays.
    QTest::newRow("missing entry passed over") << "1" << false << 0 << ""
                                               << "2" << 2 << true;
    QTest::newRow("two missing in a row") << "1,2" << false << 0 << ""
                                          << "3" << 3 << true;
    // A stopped report right after entry 1 opens marks it as unplayable, so 2 is opened next.
    QTest::newRow("no audio: the stopped report passes over it") << "" << false << 0 << "stopped"
                                                                 << "1,2" << 2 << true;
    QTest::newRow("no audio, then missing") << "2" << false << 0 << "stopped"
                                            << "1,3" << 3 << true;
    QTest::newRow("bad up to the end: stops") << "2,3" << false << 0 << "stopped"
                                              << "1" << 3 << false;
    // Once 1 reported playing, a later stopped report is an ordinary stop and nothing more opens.
    QTest::newRow("started, then stopped: stays") << "" << false << 0 << "playing,stopped"
                                                  << "1" << 1 << false;
    QTest::newRow("the user's stop: stays") << "" << false << 0 << "stop,stopped"
                                            << "1" << 1 << false;
    // Shuffle draws the same missing entry again and again: once around the list, then stop.
    QTest::newRow("shuffle: once around") << "0,1,2,3" << true << 1 << ""
                                          << "" << 1 << false;
}

void MainFormEventsTest::endOfSongPassesOverBadEntries()
{
    QFETCH(QString, missing);
    QFETCH(bool, shuffle);
    QFETCH(int, random);
    QFETCH(QString, events);
    QFETCH(QString, opens);
    QFETCH(int, newCurrent);
    QFETCH(bool, playing);
    MainWindowFixture<> f;
    const QStringList paths = f.fill(4);
    // The row fails if a file could not be deleted.
    for (const QString &i : missing.split(u',', Qt::SkipEmptyParts))
        QVERIFY(QFile::remove(paths[i.toInt()]));
    f.state.ShuffleMode = shuffle;
    f.randomResult = random;
    f.engine->reportState(1);
    f.module->BarTimer.start();
    // Gives the current song a bitrate and frequency, so the final checks can see them reset to
    // "0".
    f.form->XaudioPlayer1NotifyInputStreamInfo(1, 3, 128, 44100, 0);
    f.engine->calls.clear();

    f.engine->reportState(3);
    for (const QString &event : events.split(u',', Qt::SkipEmptyParts)) {
        if (event == u"stop")
            f.module->StopClick();
        else
            f.engine->reportState(event == u"playing" ? 1 : 0);
    }
    QStringList opened;
    // Turns each InputOpen call back into an entry index; mid(10) drops the 10-character
    // "InputOpen " prefix.
    for (const QString &call : std::as_const(f.engine->calls)) {
        if (call.startsWith(u"InputOpen "))
            opened << QString::number(paths.indexOf(call.mid(10)));
    }
    QCOMPARE(opened.join(u','), opens);
    QCOMPARE(f.module->CurrentIndex, newCurrent);
    QCOMPARE(f.engine->calls.endsWith(QStringLiteral("Play")), playing);
    QCOMPARE(f.module->BarTimer.isEnabled(), playing);
    // Rows with at most one open and no deleted file never meet a bad entry, so the reset check
    // does not apply to them.
    if (!opens.contains(u',') && missing.isEmpty())
        return;
    // What the last song showed is gone once a bad entry was met.
    QCOMPARE(f.form->BitrateText, QStringLiteral("0"));
    QCOMPARE(f.form->FrequencyText, QStringLiteral("0"));
}

void MainFormEventsTest::stoppedReportHaltsTheBar()
{
    // The engine stops on its own too (an unreadable file, a lost device): the bar must not
    // go on lighting segments of a song that no longer plays.
    MainWindowFixture<> f;
    f.fill(1);
    f.module->PlayEntry(1, 0, 0);
    f.engine->reportState(1);
    QVERIFY(f.module->BarTimer.isEnabled());
    // A stopped report alone, with no Stop press, disables the timer.
    f.engine->reportState(0);
    QVERIFY(!f.module->BarTimer.isEnabled());
}

void MainFormEventsTest::duration_data()
{
    // interval is the length in ms over 18 segments, rounded: 59 s gives 59000 / 18 = 3277.8, so
    // 3278. The largest input is held at the int maximum. Minutes are not capped, so 7260 s shows
    // 121:00.
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("interval");

    QTest::newRow("two hours and a bit") << quint32(7260) << "121:00" << 403333;
    QTest::newRow("59 seconds") << quint32(59) << "00:59" << 3278;
    QTest::newRow("18 seconds") << quint32(18) << "00:18" << 1000;
    QTest::newRow("zero") << quint32(0) << "00:00" << 0;
    QTest::newRow("largest") << quint32(0xFFFFFFFF) << "71582788:15" << 2147483647;
}

void MainFormEventsTest::duration()
{
    QFETCH(quint32, seconds);
    QFETCH(QString, length);
    QFETCH(int, interval);
    MainWindowFixture<> f;
    // Fills the Length box with other text first, so the comparison after the report proves it was
    // redrawn.
    f.form->ShowText(QStringLiteral("Length"), 2, QStringLiteral("88:88"));
    const QImage before = f.form->canvas().copy(210, 70, 50, 14);
    f.engine->reportDuration(seconds);
    QCOMPARE(f.form->LengthText, length);
    QCOMPARE(f.module->BarTimer.interval(), interval);
    QVERIFY(f.form->canvas().copy(210, 70, 50, 14) != before); // drawn in the "Length" box
}

void MainFormEventsTest::durationZeroHoldsTheBarUntilAPaceComes()
{
    MainWindowFixture<> f;
    f.fill(1);
    f.state.PlayButtonUp = true;
    f.press(QPoint(100, 40));
    QVERIFY(f.module->BarTimer.isActive());

    // Duration 0 gives interval 0, and the timer stays enabled but idle.
    f.engine->reportDuration(0);
    QVERIFY(f.module->BarTimer.isEnabled());
    QVERIFY(!f.module->BarTimer.isActive()); // it never fires, so the position stands still
    // Lets any queued timer events run, to show the position has not moved.
    QCoreApplication::processEvents();
    QCOMPARE(f.module->DiodePosition, 0);

    // 9 s gives 9000 / 18 = 500 ms, and the timer runs again.
    f.engine->reportDuration(9);
    QCOMPARE(f.module->BarTimer.interval(), 500);
    QVERIFY(f.module->BarTimer.isActive());
}

void MainFormEventsTest::lengthsRecordedOnlyWithExtLoad_data()
{
    QTest::addColumn<bool>("extLoad");
    QTest::newRow("ExtLoad set") << true;
    QTest::newRow("ExtLoad clear") << false;
}

// ProbeLength asks for one file's length, and only with ExtLoad is the reported 200 s kept in
// PlaylistLengths. The duration report sets 03:20 and 200000 / 18 = 11111 ms either way.
void MainFormEventsTest::lengthsRecordedOnlyWithExtLoad()
{
    QFETCH(bool, extLoad);
    MainWindowFixture<> f;
    const QStringList paths = f.fill(1);
    f.state.ExtLoad = extLoad;
    f.state.PlayButtonUp = true;
    f.module->ProbeLength(paths[0]);
    f.engine->reportLength(paths[0], 200);
    f.engine->reportDuration(200);
    QCOMPARE(f.state.PlaylistLengths.contains(paths[0]), extLoad);
    QCOMPARE(f.state.PlaylistLengths.value(paths[0]), extLoad ? 200u : 0u);
    // Length and pace follow the report either way.
    QCOMPARE(f.form->LengthText, QStringLiteral("03:20"));
    QCOMPARE(f.module->BarTimer.interval(), 11111);
}

void MainFormEventsTest::timecode_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");

    // Hours are dropped and minutes and seconds are zero-filled to two digits: 1 h 5 min shows
    // 05:00.
    QTest::newRow("hours are not shown") << 1 << 5 << 0 << "05:00";
    QTest::newRow("zero-filled") << 0 << 3 << 7 << "03:07";
    QTest::newRow("start") << 0 << 0 << 0 << "00:00";
}

void MainFormEventsTest::timecode()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, shown);
    MainWindowFixture<> f;
    f.engine->reportTimecode(hours, minutes, seconds, 42);
    QCOMPARE(f.form->TimeText, shown);
}

void MainFormEventsTest::streamInfo_data()
{
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("bitrateText");
    QTest::addColumn<QString>("frequencyText");

    // Frequency is shown in kHz, rounded half to even: 22500 gives 22.5, which rounds to 22, and
    // 11500 gives 11.5, which rounds to 12. Bitrate only gains a "k".
    QTest::newRow("22050 Hz at 64 kbit/s") << 64 << 22050 << "64k"
                                           << "22k";
    QTest::newRow("44100 Hz at 128 kbit/s") << 128 << 44100 << "128k"
                                            << "44k";
    QTest::newRow("half to even, down") << 32 << 22500 << "32k"
                                        << "22k";
    QTest::newRow("half to even, up") << 32 << 11500 << "32k"
                                      << "12k";
    QTest::newRow("8000 Hz") << 8 << 8000 << "8k"
                             << "8k";
}

void MainFormEventsTest::streamInfo()
{
    QFETCH(int, bitrate);
    QFETCH(int, frequency);
    QFETCH(QString, bitrateText);
    QFETCH(QString, frequencyText);
    MainWindowFixture<> f;
    f.engine->reportStreamInfo(1, 3, bitrate, frequency, 0);
    QCOMPARE(f.form->BitrateText, bitrateText);
    QCOMPARE(f.form->FrequencyText, frequencyText);
}

// The failure text reaches the user as one message titled Error; ScriptedDialogs records it with
// the text in its filter field.
void MainFormEventsTest::outputFailureIsShown()
{
    MainWindowFixture<> f;
    ScriptedDialogs dialogs;
    f.engine->reportOutputFailure(QStringLiteral("Cannot Start Xaudio Player"));
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions.at(0).kind, QStringLiteral("message"));
    QCOMPARE(dialogs.questions.at(0).title, QStringLiteral("Error"));
    QCOMPARE(dialogs.questions.at(0).filter, QStringLiteral("Cannot Start Xaudio Player"));
}

QTEST_MAIN(MainFormEventsTest)
#include "MainFormEventsTest.moc"
