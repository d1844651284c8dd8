/*
 * Drives the player controller through a ControllerFixture that records engine and view calls as
 * strings, then checks those calls and the controller's state. Each test fills the fixture's
 * playlist, sets the controller's index and the shared state flags (shuffle, repeat, playing,
 * button flags), makes one or more controller calls, and compares the recorded calls and fields.
 * Data-driven tests describe the expected engine calls as a short script, which engineCalls
 * expands against the fixture's paths. Every test builds its own fixture, so no state passes from
 * one row or test to the next.
 */
#include "support/PlayerFixture.h"

#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QTest>

using namespace zorvy;

namespace {

/// "Stop,Open1,Play" with the fixture's paths: Open<i> is the InputOpen of entry i.
QStringList engineCalls(const QString &script, const QStringList &paths)
{
    // Splits the script on commas, skipping empty parts, so an empty script gives an empty list. A
    // step starting with "Open" takes the rest of the step as an index into paths; any other step
    // is copied unchanged. For example, "Stop,Open1,Play" with paths [a, b, c] gives ["Stop",
    // "InputOpen b", "Play"].
    QStringList calls;
    for (const QString &step : script.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("Open")))
            calls.append(QStringLiteral("InputOpen ") + paths.at(step.mid(4).toInt()));
        else
            calls.append(step);
    }
    return calls;
}

} // namespace

class PlaybackTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void playEntry_data();
    void playEntry();
    void endOfSong_data();
    void endOfSong();
    void missingFileShowsDotsAndDoesNotPlay();
    void tagTitleAndArtist();
    void captionsAndPlaylistRows();
    void nameThatIsNotUtf8();
    void stopClickFlags_data();
    void stopClickFlags();
    void previousAndNextButtons_data();
    void previousAndNextButtons();
    void staleIndexIsNeverReadPastTheEnd();
};

// Each row gives the list size and starting index, the shuffle and playing flags, the three
// PlayEntry arguments (startPlaying, index, keepIndex), the fixture's random draw, the expected
// engine script and the index afterwards.
void PlaybackTest::playEntry_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("startPlaying");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("keepIndex");
    QTest::addColumn<int>("random");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("newCurrent");

    // clang-format off
    QTest::newRow("empty list only stops") << 0 << 0 << false << false << 1 << 0 << 0 << 0 << "Stop" << 0;
    QTest::newRow("empty list with shuffle") << 0 << 0 << true << false << 1 << 0 << 0 << 0 << "Stop" << 0;
    QTest::newRow("index -1 stops") << 3 << 0 << false << true << 1 << -1 << 0 << 0 << "Stop" << 0;
    QTest::newRow("index -1 with shuffle stops") << 3 << 0 << true << true << 1 << -1 << 0 << 0 << "Stop" << 0;
    // With shuffle off, an index one past the last entry only stops, and the current index stays
    // at 2.
    QTest::newRow("past the end stops") << 3 << 2 << false << true << 1 << 3 << 0 << 0 << "Stop" << 2;
    // With shuffle on, the same past-the-end index plays the drawn entry 1 instead.
    QTest::newRow("past the end with shuffle draws") << 3 << 2 << true << true << 1 << 3 << 0 << 1 << "Stop,Open1,Play" << 1;
    // Index 5 is beyond the three entries, and keepIndex 1 replays the current entry 1. No Stop is
    // expected because nothing was playing.
    QTest::newRow("empty row click with shuffle replays current") << 3 << 1 << true << false << 1 << 5 << 1 << 0 << "Open1,Play" << 1;
    // With keepIndex 1, the given index 2 is used even though the draw would give 1.
    QTest::newRow("keepIndex wins over shuffle") << 3 << 0 << true << false << 1 << 2 << 1 << 1 << "Open2,Play" << 2;
    QTest::newRow("play button plays the current entry") << 3 << 0 << false << false << 1 << 0 << 0 << 2 << "Open0,Play" << 0;
    QTest::newRow("play button with shuffle draws") << 3 << 0 << true << false << 1 << 0 << 0 << 2 << "Open2,Play" << 2;
    QTest::newRow("next while playing") << 3 << 0 << false << true << 1 << 1 << 0 << 0 << "Stop,Open1,Play" << 1;
    // With startPlaying 0, the entry is opened but not played.
    QTest::newRow("next while stopped only opens") << 3 << 0 << false << false << 0 << 1 << 0 << 0 << "Open1" << 1;
    QTest::newRow("previous while playing keeps playing") << 3 << 2 << false << true << 1 << 1 << 0 << 0 << "Stop,Open1,Play" << 1;
    // clang-format on
}

void PlaybackTest::playEntry()
{
    QFETCH(int, entries);
    QFETCH(int, current);
    QFETCH(bool, shuffle);
    QFETCH(bool, playing);
    QFETCH(int, startPlaying);
    QFETCH(int, index);
    QFETCH(int, keepIndex);
    QFETCH(int, random);
    QFETCH(QString, calls);
    QFETCH(int, newCurrent);

    ControllerFixture f;
    const QStringList paths = f.fill(entries);
    // CurrentIndex is written directly, so no view text is updated before the call under test.
    f.module.CurrentIndex = current;
    f.state.ShuffleMode = shuffle;
    f.state.IsPlaying = playing;
    // The Play button flag is set as the opposite of playing, matching a player that is either
    // stopped or running.
    f.state.PlayButtonUp = !playing;
    f.randomResult = random;

    f.module.PlayEntry(startPlaying, index, keepIndex);

    QCOMPARE(f.engine.calls, engineCalls(calls, paths));
    QCOMPARE(f.module.CurrentIndex, newCurrent);
    // Whether playback started is read from the recorded calls. The bar timer, the Play flag and
    // redraw 9 are each expected to follow it.
    const bool started = f.engine.calls.contains(QStringLiteral("Play"));
    QCOMPARE(f.module.BarTimer.isActive(), started);
    // Starting clears the Play flag at once; the engine's state reports set the rest.
    QCOMPARE(f.state.PlayButtonUp, !playing && !started);
    QCOMPARE(f.view.calls.contains(QStringLiteral("RedrawElement 9")), started);
    // A shuffled start without keepIndex should make exactly one draw, recorded in drawCounts as
    // the entry count.
    if (shuffle && keepIndex == 0 && started)
        QCOMPARE(f.drawCounts, QList<int> {entries});
    // The Current field shows a one-based number: a new index of 1 shows as "2".
    if (newCurrent != current)
        QCOMPARE(f.view.text(MainView::CurrentField), QString::number(newCurrent + 1));
    // The caption is expected only when the new entry's file was opened. The fixture's files are
    // named so that entry N reads as "Artist N - Song N".
    if (f.engine.calls.contains(QStringLiteral("InputOpen ") + paths.value(newCurrent)))
        QCOMPARE(f.view.caption, QStringLiteral("[Zorvy] Artist %1 - Song %1").arg(newCurrent));
    else
        QVERIFY(f.view.caption.isNull());
}

// With shuffle on, the fixture's draw is left at its default; the rows below expect it to give
// entry 0.
void PlaybackTest::endOfSong_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("newCurrent");

    // The random draw always gives entry 0 here.
    // clang-format off
    QTest::newRow("repeat, middle") << true << false << 1 << "Stop,Open1,Play" << 1;
    QTest::newRow("repeat, last") << true << false << 2 << "Stop,Open2,Play" << 2;
    QTest::newRow("repeat+shuffle, middle") << true << true << 1 << "Stop,Open1,Play" << 1;
    QTest::newRow("repeat+shuffle, last") << true << true << 2 << "Stop,Open2,Play" << 2;
    // A plain end of song moves on to the next entry.
    QTest::newRow("plain, middle") << false << false << 1 << "Stop,Open2,Play" << 2;
    // On the last entry without repeat or shuffle, the player only stops and the index stays at 2.
    QTest::newRow("plain, last stops") << false << false << 2 << "Stop" << 2;
    QTest::newRow("shuffle, middle") << false << true << 1 << "Stop,Open0,Play" << 0;
    // With shuffle, reaching the end of the list still goes on, to the drawn entry 0.
    QTest::newRow("shuffle, last goes on") << false << true << 2 << "Stop,Open0,Play" << 0;
    // clang-format on
}

void PlaybackTest::endOfSong()
{
    QFETCH(bool, repeat);
    QFETCH(bool, shuffle);
    QFETCH(int, current);
    QFETCH(QString, calls);
    QFETCH(int, newCurrent);

    ControllerFixture f;
    const QStringList paths = f.fill(3);
    f.module.CurrentIndex = current;
    f.state.RepeatMode = repeat;
    f.state.ShuffleMode = shuffle;
    f.state.IsPlaying = true;

    // What the main window's end-of-stream handler does.
    if (f.state.RepeatMode)
        f.module.PlayEntry(1, f.module.CurrentIndex, 1);
    else
        f.module.PlayEntry(1, f.module.CurrentIndex + 1, 0);

    QCOMPARE(f.engine.calls, engineCalls(calls, paths));
    QCOMPARE(f.module.CurrentIndex, newCurrent);
}

// The list holds two real files, a path to a file that does not exist and a folder. A first, valid
// play establishes a normal state before each missing entry is tried.
void PlaybackTest::missingFileShowsDotsAndDoesNotPlay()
{
    ControllerFixture f;
    QStringList paths = f.fill(2);
    paths.append(f.dir.filePath(QStringLiteral("Gone - Away.mp3")));
    paths.append(f.dir.path()); // a folder is no file either
    f.state.PlaylistFiles.assign(paths);
    f.state.PlayButtonUp = true;

    f.module.PlayEntry(1, 0, 0);
    QVERIFY(!f.state.CurrentFileMissing);
    for (int missing : {2, 3}) {
        // Clearing the calls means each round compares only what its own PlayEntry recorded.
        f.clearCalls();
        // Marking the player as playing is why a Stop is expected before the missing entry is
        // refused.
        f.state.IsPlaying = true;
        f.module.PlayEntry(1, missing, 0);
        QCOMPARE(f.engine.calls, QStringList {QStringLiteral("Stop")});
        // The view fields are reset: the one-based entry number (3 for index 2), "..." for title
        // and artist, and zero times and rates.
        QCOMPARE(f.view.callsStartingWith(QStringLiteral("ShowText")),
            (QStringList {QStringLiteral("ShowText Current %1").arg(missing + 1),
                QStringLiteral("ShowText Title ..."), QStringLiteral("ShowText Artist ..."),
                QStringLiteral("ShowText Length 00:00"), QStringLiteral("ShowText Time 00:00"),
                QStringLiteral("ShowText Bitrate 0"), QStringLiteral("ShowText Frequency 0")}));
        QVERIFY(f.state.CurrentFileMissing);
        QVERIFY(!f.module.BarTimer.isActive());
        QVERIFY(!f.view.calls.contains(QStringLiteral("RedrawElement 9")));
    }
}

// The first file carries an ID3v1 tag with a title and an empty artist. The tagged title replaces
// the one from the file name, while the missing artist shows as "...".
void PlaybackTest::tagTitleAndArtist()
{
    ControllerFixture f;
    const QString tagged = f.makeFile(
        QStringLiteral("Name - Ignored.mp3"), ControllerFixture::id3v1("Tag Title", QByteArray()));
    // This is a 128-byte trailer whose marker is lowercase "tag" rather than the ID3v1 "TAG", so
    // the title and artist are expected to come from the "Artist - Title" file name.
    const QString badMarker
        = f.makeFile(QStringLiteral("File Artist - File Title.mp3"), "tag" + QByteArray(125, 'x'));
    f.state.PlaylistFiles.assign({tagged, badMarker});

    f.module.OpenCurrent();
    QCOMPARE(f.view.text(MainView::TitleField), QStringLiteral("Tag Title"));
    QCOMPARE(f.view.text(MainView::ArtistField), QStringLiteral("..."));
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputOpen ") + tagged});
    // The controller's track holds what the texts show, unknown fields empty.
    TrackInfo track = f.module.currentTrack();
    QCOMPARE(track.index, 0);
    QCOMPARE(track.path, tagged);
    QCOMPARE(track.title, QStringLiteral("Tag Title"));
    // The view shows "...", but the track keeps an empty artist.
    QCOMPARE(track.artist, QString());

    f.module.SetCurrentIndex(1);
    f.module.OpenCurrent();
    QCOMPARE(f.view.text(MainView::TitleField), QStringLiteral("File Title"));
    QCOMPARE(f.view.text(MainView::ArtistField), QStringLiteral("File Artist"));
    track = f.module.currentTrack();
    QCOMPARE(track.title, QStringLiteral("File Title"));
    QCOMPARE(track.artist, QStringLiteral("File Artist"));
    // The engine reports the duration in seconds; 61 seconds becomes 61000 ms in the track.
    f.engine.reportDuration(61);
    QCOMPARE(f.module.currentTrack().lengthMs, 61000);
}

void PlaybackTest::captionsAndPlaylistRows()
{
    ControllerFixture f;
    const QString song = f.makeFile(QStringLiteral("Mr. X - Song.mp3"));
    // The caption drops the folder and extension for a Windows-style path and for a relative path
    // alike.
    f.state.PlaylistFiles.assign(
        {song, QStringLiteral("C:\\Music\\Song.mp3"), QStringLiteral("relative/dir/Other.mp2")});

    f.module.PlayEntry(1, 0, 0);
    QCOMPARE(f.view.caption, QStringLiteral("[Zorvy] Mr. X - Song"));
    // While PlaylistShown is false, nothing is drawn in the playlist view.
    QVERIFY(f.playlistView.calls.isEmpty()); // the playlist window is closed

    f.state.PlaylistShown = true;
    // Once the playlist is shown, one PlayEntry gives exactly one DrawRows.
    f.module.PlayEntry(1, 1, 0);
    QCOMPARE(f.view.caption, QStringLiteral("[Zorvy] Song"));
    QCOMPARE(f.playlistView.calls, QStringList {QStringLiteral("DrawRows")});
    // Opening without playing (startPlaying 0) still updates the caption.
    f.module.PlayEntry(0, 2, 0);
    QCOMPARE(f.view.caption, QStringLiteral("[Zorvy] Other"));

    // Next and Previous are recomputed last, Next first.
    const QStringList redraws = f.view.callsStartingWith(QStringLiteral("RedrawElement"));
    // Only the last two redraws are checked: the one recorded after the Next button, then the one
    // after the Previous button.
    QCOMPARE(redraws.mid(redraws.size() - 2),
        (QStringList {QStringLiteral("RedrawElement 10"), QStringLiteral("RedrawElement 6")}));
}

// A file named in bytes that are not UTF-8 is found and opened by those bytes; what is shown
// has U+FFFD in their place.
void PlaybackTest::nameThatIsNotUtf8()
{
    ControllerFixture f;
    test::RawNameFolder dir;
    // writeFile returns the file's full path as raw bytes, or an empty array if it could not be
    // created. The 256 zero bytes hold no tag, so the title and artist come from the file name.
    const QByteArray name = dir.writeFile("Art\xe9 - Caf\xe9.mp3", QByteArray(256, '\0'));
    QVERIFY(!name.isEmpty());
    // The engine must receive the path built from those bytes, not a string re-encoded from the
    // display text.
    const QString path = pathFromBytes(name);
    f.state.PlaylistFiles.assign({path});

    f.module.PlayEntry(1, 0, 0);
    QVERIFY(!f.state.CurrentFileMissing);
    QCOMPARE(f.engine.calls, (QStringList {QStringLiteral("InputOpen ") + path, "Play"}));
    QCOMPARE(f.view.caption, QStringLiteral("[Zorvy] Art\uFFFD - Caf\uFFFD"));
    QCOMPARE(f.view.text(MainView::TitleField), QStringLiteral("Caf\uFFFD"));
    QCOMPARE(f.view.text(MainView::ArtistField), QStringLiteral("Art\uFFFD"));
}

void PlaybackTest::stopClickFlags_data()
{
    // diodePosition 0 leaves the bar dark and 12 leaves it lit. The lights-out timer is expected
    // to start only in the lit case.
    QTest::addColumn<int>("diodePosition");
    QTest::addColumn<bool>("lightsOut");
    QTest::newRow("bar dark") << 0 << false;
    QTest::newRow("bar lit") << 12 << true;
}

void PlaybackTest::stopClickFlags()
{
    QFETCH(int, diodePosition);
    QFETCH(bool, lightsOut);

    ControllerFixture f;
    f.fill(3);
    f.state.PlayButtonUp = true;
    // A real start comes first, so StopClick acts on a running bar timer.
    f.module.PlayEntry(1, 1, 0);
    QVERIFY(!f.state.PlayButtonUp);
    QVERIFY(f.module.BarTimer.isActive());
    // The engine then reports the playing state.
    f.state.IsPlaying = true;
    f.state.StopButtonUp = true;
    f.state.PauseButtonUp = true;
    f.module.DiodePosition = diodePosition;
    f.clearCalls();

    // StopClick stops the engine and bar timer and sets the button flags at once. IsPlaying and
    // the Pause flag are left for the engine's report.
    f.module.StopClick();

    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("Stop")});
    QVERIFY(!f.module.BarTimer.isActive());
    QCOMPARE(f.module.LightsOutTimer.isActive(), lightsOut);
    // The 45 ms interval is expected even when the timer was not started.
    QCOMPARE(f.module.LightsOutTimer.interval(), 45);
    QVERIFY(!f.state.StopButtonUp);
    QVERIFY(f.state.PlayButtonUp);
    QVERIFY(f.state.PreviousButtonUp);
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("RedrawElement 6"), QStringLiteral("RedrawElement 8"),
            QStringLiteral("RedrawElement 9")}));
    // IsPlaying and PauseButtonUp wait for the engine's stopped report.
    QVERIFY(f.state.IsPlaying);
    QVERIFY(f.state.PauseButtonUp);
}

void PlaybackTest::previousAndNextButtons_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");

    // Previous is enabled only after the first entry, and Next only before the last.
    QTest::newRow("first of three") << 3 << 0 << false << false << true;
    QTest::newRow("middle") << 3 << 1 << false << true << true;
    QTest::newRow("last") << 3 << 2 << false << true << false;
    QTest::newRow("only entry") << 1 << 0 << false << false << false;
    // With shuffle, a single entry enables both buttons.
    QTest::newRow("only entry, shuffle") << 1 << 0 << true << true << true;
    QTest::newRow("empty") << 0 << 0 << false << false << false;
}

void PlaybackTest::previousAndNextButtons()
{
    QFETCH(int, entries);
    QFETCH(int, current);
    QFETCH(bool, shuffle);
    QFETCH(bool, previous);
    QFETCH(bool, next);

    ControllerFixture f;
    f.fill(entries);
    f.module.CurrentIndex = current;
    f.state.ShuffleMode = shuffle;
    f.module.UpdatePreviousButton();
    f.module.UpdateNextButton();
    QCOMPARE(f.state.PreviousButtonUp, previous);
    QCOMPARE(f.state.NextButtonUp, next);
    // Redraw 6 follows UpdatePreviousButton and redraw 10 follows UpdateNextButton, in the order
    // of the calls.
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("RedrawElement 6"), QStringLiteral("RedrawElement 10")}));
}

void PlaybackTest::staleIndexIsNeverReadPastTheEnd()
{
    ControllerFixture f;
    // SetCurrentIndex(4) is the last of five entries; the list then shrinks to two without the
    // controller being told.
    const QStringList paths = f.fill(5);
    f.module.SetCurrentIndex(4);
    f.state.PlaylistFiles.assign(paths.mid(0, 2)); // shrank behind the controller's back
    f.state.ShuffleMode = true;

    // A click on an empty row with shuffle on reopens "the current entry": the last one.
    f.module.PlayEntry(1, 7, 1);
    // The stale index 4 is clamped to the last remaining entry, 1, shown one-based as "2".
    QCOMPARE(f.module.CurrentIndex, 1);
    QCOMPARE(f.view.text(MainView::CurrentField), QStringLiteral("2"));
    QCOMPARE(f.engine.calls,
        (QStringList {QStringLiteral("InputOpen ") + paths.at(1), QStringLiteral("Play")}));

    // With an empty list and a stale index, neither OpenCurrent nor PrepareFirstEntry may add an
    // engine call, so the count stays at the two calls from above.
    f.module.CurrentIndex = 4;
    f.state.PlaylistFiles.clear();
    f.module.OpenCurrent(); // nothing to open
    f.module.PrepareFirstEntry();
    QCOMPARE(f.engine.calls.size(), 2);
}

// The tests run under a QCoreApplication without a GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(PlaybackTest)
#include "PlaybackTest.moc"
