/*
 * Checks the playlist store of TDataModule1: names and titles taken from paths, the bounds of the
 * current index, total counts and lengths, the order of a refresh, lengths reported per entry,
 * opening the first entry, scrolling and the selection slots. Most tests build a
 * ControllerFixture, change its shared state directly, call one module method and compare the
 * calls recorded by the main view, the playlist view and the engine. The static helpers
 * toggleSelection, selectionTotals, LoosePath and clockText are called on a bare SharedState or
 * PlayerFixture.
 */
#include "support/PlayerFixture.h"

#include "platform/FilePath.h"

#include <QTest>

#include <algorithm>

using namespace zorvy;

class PlaylistStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loosePath_data();
    void loosePath();
    void fileNameTitle_data();
    void fileNameTitle();
    void currentIndexOnlyInsideTheList();
    void totals_data();
    void totals();
    void totalsWithoutExtLoadKeepTheLength();
    void refreshOrder();
    void lengthsArePerEntry();
    void probeOnlyWhileNothingPlays();
    void prepareFirstEntry();
    void scrollByStaysInsideTheList();
    void scrollButtonsRepeatUntilReleased();
    void scrollToPosition_data();
    void scrollToPosition();
    void selectionSlots();
    void selectionTotalsCountOnlyEntries();
};

// LoosePath keeps what follows the last slash or backslash and cuts from the last dot of that
// part. A dot in a folder only leaves the name whole; a name that starts with its dot, or a path
// ending in a separator, gives an empty string.
void PlaylistStoreTest::loosePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows") << "C:\\Music\\Song.mp3"
                             << "Song";
    QTest::newRow("dot in the name") << "C:\\Music\\Mr. X - Song.mp3"
                                     << "Mr. X - Song";
    QTest::newRow("bare") << "Song"
                          << "Song";
    QTest::newRow("unix") << "/home/u/Music/Song.mp2"
                          << "Song";
    QTest::newRow("dot in a folder only") << "/music/v1.0/Song"
                                          << "Song";
    QTest::newRow("mixed separators") << "a\\b/c\\d.e.mp3"
                                      << "d.e";
    QTest::newRow("folder") << "/music/"
                            << "";
    QTest::newRow("hidden file") << "/music/.mp3"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    // pathFromBytes turns bytes that are not UTF-8 into U+FFFD, and the name is then cut from that
    // text.
    QTest::newRow("bytes that are not UTF-8 show as U+FFFD")
        << pathFromBytes("/m\xe9/caf\xe9 \xff.mp3") << QStringLiteral("caf\uFFFD \uFFFD");
}

void PlaylistStoreTest::loosePath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(TDataModule1::LoosePath(path), name);
}

// The name is split at the first " - ": the left part is the artist and the rest is the title.
// Without a blank-hyphen-blank, the whole name is the title and the artist shows "...". A
// separator at the very start leaves an empty artist rather than "...".
void PlaylistStoreTest::fileNameTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::newRow("artist and title") << "/m/Artist - Title.mp3"
                                      << "Title"
                                      << "Artist";
    QTest::newRow("title only") << "C:\\m\\Title.mp3"
                                << "Title"
                                << "...";
    QTest::newRow("first separator splits") << "/m/A - B - C.mp3"
                                            << "B - C"
                                            << "A";
    QTest::newRow("hyphen without blanks") << "/m/A-B.mp3"
                                           << "A-B"
                                           << "...";
    QTest::newRow("separator first") << "/m/ - T.mp3"
                                     << "T"
                                     << "";
}

void PlaylistStoreTest::fileNameTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, artist);

    ControllerFixture f;
    // The path sits at entry 1, behind another entry, so the test shows that the index passed is
    // the one used.
    f.state.PlaylistFiles.assign({QStringLiteral("/other.mp3"), path});
    f.module.ShowFileNameTitle(1);
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("ShowText Title ") + title,
            QStringLiteral("ShowText Artist ") + artist}));
    // Each text goes to the field whose section is named Title or Artist.
    QCOMPARE(f.view.sections.value(MainView::TitleField), QStringLiteral("Title"));
    QCOMPARE(f.view.sections.value(MainView::ArtistField), QStringLiteral("Artist"));
}

// SetCurrentIndex on an empty list, and SelectEntry with 3 or -1 on three entries, are ignored:
// the index stays 0 and no view call is made. Index 2 is accepted and shown as 3, counted from
// one.
void PlaylistStoreTest::currentIndexOnlyInsideTheList()
{
    ControllerFixture f;
    f.module.SetCurrentIndex(5);
    QCOMPARE(f.module.CurrentIndex, 0);
    QVERIFY(f.view.calls.isEmpty());

    f.fill(3);
    f.module.SelectEntry(3);
    f.module.SelectEntry(-1);
    QCOMPARE(f.module.CurrentIndex, 0);
    QVERIFY(f.view.calls.isEmpty());
    f.module.SelectEntry(2);
    QCOMPARE(f.module.CurrentIndex, 2);
    QCOMPARE(f.view.calls, QStringList {QStringLiteral("ShowText Current 3")});
    QCOMPARE(f.view.sections.value(MainView::CurrentField), QStringLiteral("Current"));
}

// Lengths in seconds are summed into hours:minutes:seconds, with hours not wrapped. For example,
// 180000 + 180000 = 360000 s, which is 100 h. Three times 4000000000 gives 12000000000 s, past 32
// bits, so the sum needs a wider type: 3333333 h leave 1200 s, which is 20 minutes.
void PlaylistStoreTest::totals_data()
{
    QTest::addColumn<QList<quint32>>("lengths");
    QTest::addColumn<QString>("text");
    QTest::newRow("one hour two minutes five") << QList<quint32> {3725} << "01:02:05";
    QTest::newRow("hundred hours") << QList<quint32> {180000, 180000} << "100:00:00";
    QTest::newRow("seconds carry") << QList<quint32> {59, 1} << "00:01:00";
    QTest::newRow("nothing known") << QList<quint32> {} << "00:00:00";
    QTest::newRow("beyond 32 bits")
        << QList<quint32> {4000000000u, 4000000000u, 4000000000u} << "3333333:20:00";
}

void PlaylistStoreTest::totals()
{
    QFETCH(QList<quint32>, lengths);
    QFETCH(QString, text);

    ControllerFixture f;
    const QStringList paths = f.fill(4);
    // Only the first lengths.size() of the four paths get a length. The others count toward the
    // total of 4 but add no seconds.
    for (int i = 0; i < lengths.size(); ++i)
        f.state.PlaylistLengths.insert(paths.at(i), lengths.at(i));
    // A length of a path that left the playlist is not part of its playing time.
    f.state.PlaylistLengths.insert(QStringLiteral("/gone.mp3"), 999);
    f.module.UpdateTotals();
    QCOMPARE(f.playlistView.calls,
        (QStringList {
            QStringLiteral("ShowPlaylistTotal 4"), QStringLiteral("ShowPlaylistLength ") + text}));
}

// With ExtLoad false the added file is counted, but ShowPlaylistLength is never sent, so the
// length text stays null. Then, with no playlist view set, UpdateTotals and RefreshPlaylist must
// still run.
void PlaylistStoreTest::totalsWithoutExtLoadKeepTheLength()
{
    ControllerFixture f;
    f.state.ExtLoad = false;
    f.fill(2);
    f.module.AddFiles(false, f.makeFile(QStringLiteral("more.mp3")));
    QCOMPARE(f.playlistView.total, QStringLiteral("3"));
    QVERIFY(f.playlistView.length.isNull());

    f.module.setPlaylistView(nullptr); // the playlist window is closed
    f.module.UpdateTotals();
    f.module.RefreshPlaylist();
}

// On an empty list DrawRows is not sent and the other five calls come in this order. With one
// entry DrawRows comes first, making six calls.
void PlaylistStoreTest::refreshOrder()
{
    ControllerFixture f;
    f.module.RefreshPlaylist();
    QCOMPARE(f.playlistView.calls,
        (QStringList {QStringLiteral("UpdateSaveButton"), QStringLiteral("UpdateScrollButtons"),
            QStringLiteral("UpdateScrollDiod"), QStringLiteral("ShowPlaylistTotal 0"),
            QStringLiteral("ShowPlaylistLength 00:00:00")}));
    f.fill(1);
    f.clearCalls();
    f.module.RefreshPlaylist();
    QCOMPARE(f.playlistView.calls.value(0), QStringLiteral("DrawRows"));
    QCOMPARE(f.playlistView.calls.size(), 6);
}

void PlaylistStoreTest::lengthsArePerEntry()
{
    ControllerFixture f;
    const QStringList paths = f.fill(3);
    f.state.PlayButtonUp = true;

    // Entry 1 played twice: its length counts once.
    for (int round = 0; round < 2; ++round) {
        // Each round opens entry 1 and reports 200 s for it; the second report replaces the first
        // rather than adding to it.
        f.module.PlayEntry(1, 1, 0);
        f.engine.reportLength(paths.at(1), 200);
    }
    QCOMPARE(f.playlistView.length, QStringLiteral("00:03:20"));
    QCOMPARE(f.state.PlaylistLengths.size(), 1);

    // A length belongs to the file it names, whatever was opened last.
    f.module.StopClick();
    // After the stop, probes are allowed; both are sent before any report arrives.
    f.module.ProbeLength(paths.at(2));
    f.module.ProbeLength(paths.at(0));
    // The report names paths[2], so it is stored for that path even though paths[0] was probed
    // last: 200 + 25 = 225 s, or 00:03:45.
    f.engine.reportLength(paths.at(2), 25);
    QCOMPARE(f.state.PlaylistLengths.value(paths.at(2)), 25u);
    QCOMPARE(f.state.PlaylistLengths.value(paths.at(1)), 200u);
    QVERIFY(!f.state.PlaylistLengths.contains(paths.at(0)));
    QCOMPARE(f.playlistView.length, QStringLiteral("00:03:45"));

    // A later report for the same file replaces its length.
    f.engine.reportLength(paths.at(2), 30);
    // 200 + 30 = 230 s, or 00:03:50.
    QCOMPARE(f.playlistView.length, QStringLiteral("00:03:50"));

    // With the playlist window closed the length is still recorded.
    f.module.setPlaylistView(nullptr);
    f.engine.reportLength(paths.at(0), 10);
    QCOMPARE(f.state.PlaylistLengths.value(paths.at(0)), 10u);
    f.module.setPlaylistView(&f.playlistView);

    // Without ExtLoad, reports record nothing.
    f.state.ExtLoad = false;
    // Opened again so that a report can arrive for the current entry; with ExtLoad off the 1000 is
    // dropped and 200 remains.
    f.module.OpenCurrent();
    f.engine.reportLength(paths.at(1), 1000);
    QCOMPARE(f.state.PlaylistLengths.value(paths.at(1)), 200u);
}

// ProbeLength sends scanLength only while PlayButtonUp is true.
void PlaylistStoreTest::probeOnlyWhileNothingPlays()
{
    ControllerFixture f;
    f.module.ProbeLength(QStringLiteral("/a.mp3")); // PlayButtonUp is 0 at start
    QVERIFY(f.engine.calls.isEmpty());

    f.state.PlayButtonUp = true;
    f.module.ProbeLength(QStringLiteral("/b.mp3"));
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("scanLength /b.mp3")});
}

// With no entries PrepareFirstEntry does nothing. With three entries and index 1, it shows Current
// 2, the title and artist from entry 1's name as fill made it, and Total 3; it then redraws
// element 10 and opens the file. Next turns on because entry 2 follows.
void PlaylistStoreTest::prepareFirstEntry()
{
    ControllerFixture f;
    f.module.PrepareFirstEntry();
    QVERIFY(f.view.calls.isEmpty());
    QVERIFY(f.engine.calls.isEmpty());

    const QStringList paths = f.fill(3);
    f.module.CurrentIndex = 1;
    f.module.PrepareFirstEntry();
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("ShowText Current 2"), QStringLiteral("ShowText Title Song 1"),
            QStringLiteral("ShowText Artist Artist 1"), QStringLiteral("ShowText Total 3"),
            QStringLiteral("RedrawElement 10")}));
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputOpen ") + paths.at(1)});
    QVERIFY(f.state.NextButtonUp);
    QVERIFY(!f.state.PreviousButtonUp); // only Next is recomputed here
}

// PlaylistRows + 12 entries allow a top index from 0 to 12. scrollBy returns false when the top
// cannot move, and only a move redraws the rows.
void PlaylistStoreTest::scrollByStaysInsideTheList()
{
    ControllerFixture f;
    f.fill(PlaylistRows + 12);
    QVERIFY(!f.module.scrollBy(-1));
    QVERIFY(f.playlistView.calls.isEmpty());
    QVERIFY(f.module.scrollBy(5));
    QCOMPARE(f.state.PlaylistTopIndex, 5);
    QCOMPARE(f.playlistView.calls.value(0), QStringLiteral("DrawRows"));
    // Past the end the last row of the list stays at the window's bottom row.
    QVERIFY(f.module.scrollBy(100));
    QCOMPARE(f.state.PlaylistTopIndex, 12);
    QVERIFY(!f.module.scrollBy(1));
    QVERIFY(f.module.scrollBy(-100));
    QCOMPARE(f.state.PlaylistTopIndex, 0);

    // A list that fits the rows does not scroll.
    f.fill(PlaylistRows);
    QVERIFY(!f.module.scrollBy(3));
    QCOMPARE(f.state.PlaylistTopIndex, 0);
}

void PlaylistStoreTest::scrollButtonsRepeatUntilReleased()
{
    ControllerFixture f;
    f.fill(PlaylistRows + 3);
    // The playlist window sets the buttons' states at its refresh; the recording one does not.
    f.state.ScrollUpEnabled = false;
    f.state.ScrollDownEnabled = true;
    // Up is disabled, so nothing moves and no timer starts.
    f.module.startScrolling(false);
    QCOMPARE(f.state.PlaylistTopIndex, 0);
    QVERIFY(!f.module.ScrollTimer.isActive());

    f.module.startScrolling(true);
    QCOMPARE(f.state.PlaylistTopIndex, 1);
    QVERIFY(f.module.ScrollTimer.isActive());
    // Each timer tick moves one more row in the direction started, until stopScrolling.
    f.module.ScrollTimerTimer();
    QCOMPARE(f.state.PlaylistTopIndex, 2);
    f.module.stopScrolling();
    QVERIFY(!f.module.ScrollTimer.isActive());

    f.state.ScrollUpEnabled = true;
    f.module.startScrolling(false);
    QCOMPARE(f.state.PlaylistTopIndex, 1);
    QCOMPARE(f.module.ScrollTimerTag, 0);
    f.module.stopScrolling();
}

void PlaylistStoreTest::scrollToPosition_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("top");
    // A position from 0 to 1 maps onto a top index from 0 to count - PlaylistRows, rounded half to
    // even: 5 × 0.5 = 2.5 gives 2, and 3 × 0.5 = 1.5 gives 2.
    QTest::newRow("start") << PlaylistRows + 12 << 0.0 << 0;
    QTest::newRow("end") << PlaylistRows + 12 << 1.0 << 12;
    QTest::newRow("half to the even row below") << PlaylistRows + 5 << 0.5 << 2;
    QTest::newRow("half to the even row above") << PlaylistRows + 3 << 0.5 << 2;
    // With count equal to PlaylistRows there is nothing to scroll, so the top stays at the 7 set
    // below.
    QTest::newRow("fits the rows") << PlaylistRows << 1.0 << 7;
}

void PlaylistStoreTest::scrollToPosition()
{
    QFETCH(int, count);
    QFETCH(double, position);
    QFETCH(int, top);

    ControllerFixture f;
    f.fill(count);
    // A list that needs no scrolling leaves the top row where it was.
    f.state.PlaylistTopIndex = 7;
    f.module.scrollToPosition(position);
    QCOMPARE(f.state.PlaylistTopIndex, top);
}

// toggleSelection puts a row into the first free slot of PlaylistSelection, or frees the slot that
// holds it; a freed slot reads -1. Trace: 4 goes to slot 0 and 9 to slot 1; 4 is freed and 6 takes
// slot 0. Rows 10 to 17 then fill slots 2 to 9, and rows 18 to 29 find no free slot and are
// dropped.
void PlaylistStoreTest::selectionSlots()
{
    SharedState state;
    TDataModule1::toggleSelection(state, 4);
    TDataModule1::toggleSelection(state, 9);
    TDataModule1::toggleSelection(state, 4);
    // A freed slot is the first one taken again.
    TDataModule1::toggleSelection(state, 6);
    QCOMPARE(state.PlaylistSelection[0], 6);
    QCOMPARE(state.PlaylistSelection[1], 9);
    for (int i = 10; i < 30; ++i)
        TDataModule1::toggleSelection(state, i);
    // Ten slots: the eleventh row is not taken; a held one can still be let go.
    QVERIFY(std::find(state.PlaylistSelection.begin(), state.PlaylistSelection.end(), 18)
        == state.PlaylistSelection.end());
    QCOMPARE(state.PlaylistSelection[9], 17);
    TDataModule1::toggleSelection(state, 9);
    QCOMPARE(state.PlaylistSelection[1], -1);
}

// selectionTotals counts the selected rows inside the list and sums their known lengths. Rows 0, 1
// and 2 count, row 5 does not; 3600 + 65 = 3665 s, which clockText shows as 01:01:05.
void PlaylistStoreTest::selectionTotalsCountOnlyEntries()
{
    PlayerFixture f;
    const QStringList paths = f.fill(3);
    f.state.PlaylistLengths.insert(paths.at(0), 3600);
    f.state.PlaylistLengths.insert(paths.at(2), 65);
    QCOMPARE(TDataModule1::selectionTotals(f.state).count, 0);
    for (int row : {0, 2, 1, 5})
        TDataModule1::toggleSelection(f.state, row);
    // Row 5 is past the list's end; entry 1's length is not known.
    const TDataModule1::SelectionTotals totals = TDataModule1::selectionTotals(f.state);
    QCOMPARE(totals.count, 3);
    QCOMPARE(totals.seconds, quint64(3665));
    QCOMPARE(TDataModule1::clockText(totals.seconds), QStringLiteral("01:01:05"));
}

QTEST_GUILESS_MAIN(PlaylistStoreTest)
#include "PlaylistStoreTest.moc"
