/*
 * Tests the playlist window against the test skin by painting it and reading back pixels from its
 * canvas, pressing its areas with the mouse and keys, and checking the shared state and the
 * controller. Fixture adds helpers to the main-window fixture: it opens the window, fills the list
 * with numbered paths, reads and counts canvas colours, and clicks at a point. The layout
 * constants describe the 28 rows of 14 lines and the indicator, so row boxes and press points are
 * worked out from them. The slots cover drawing at several list sizes, opening and closing,
 * presses on rows, held and wheel scrolling, the indicator, sorting, the file dialogs, removal and
 * the selection counters.
 */
#include "ui/playlist/PlayListForm.h"
#include "platform/Version.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"

#include <QMouseEvent>
#include <QTest>

using namespace zorvy;

namespace {

// The test skin keeps the playlist sections' defaults: rows of 14 lines from (22, 20) to
// x 252, the indicator's 8 x 100 bitmaps at (279, 294), buttons at their default corners.
constexpr int RowLeft = 22;
constexpr int RowRight = 252;
constexpr int RowTop = 20;
constexpr int RowHeight = 14;
// Diod is the indicator's top-left corner. Its 100 lines split into an upper part in
// p_diod_1.bmp's colour and a lower part in p_diod_2.bmp's.
constexpr QPoint Diod(279, 294);
constexpr int DiodHeight = 100;

// As the checks below read them, Teal is a selected row's background and Blue is the colour of the
// current entry's letters.
const QRgb Teal = qRgb(0, 128, 128);
const QRgb Blue = qRgb(0, 0, 255);

QRect rowBox(int row)
{
    // The width counts both edges, 252 - 22 + 1 = 231 pixels. Row 2 starts at y = 20 + 2 * 14 =
    // 48.
    return QRect(RowLeft, RowTop + row * RowHeight, RowRight - RowLeft + 1, RowHeight);
}

// The main window with its controller and the playlist window opened from it.
struct Fixture : MainWindowFixture<>
{
    TPlayListForm *open()
    {
        form->ShowPlaylist();
        return playlist();
    }
    TPlayListForm *playlist() const { return qobject_cast<TPlayListForm *>(form->PlayListForm); }
    void entries(int count)
    {
        QStringList paths;
        // Names are zero-padded to three digits, from /music/000.mp3 upward, so entry 1 shows as
        // 001 in the caption test.
        for (int i = 0; i < count; ++i)
            paths << QStringLiteral("/music/%1.mp3").arg(i, 3, 10, QLatin1Char('0'));
        state.PlaylistFiles.assign(paths);
    }
    QRgb pixel(QPoint point) const { return playlist()->canvas().pixel(point); }
    QRgb pixel(int x, int y) const { return pixel(QPoint(x, y)); }
    int count(const QRect &rect, QRgb colour) const
    {
        // Counts matching pixels with both edges of the rect included. Comparing the count with
        // width * height tells a blank row from one that holds letters.
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                n += pixel(x, y) == colour;
        }
        return n;
    }
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(playlist(), button, Qt::NoModifier, point);
    }
    // Lets a closed window be freed.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

class PlayListFormTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faceAtListSizes_data();
    void faceAtListSizes();
    void rowsMarkCurrentAndSelected();
    void countersStartFreshAndShowTheTotal();
    void opensSizedDockedAndOnce();
    void opensUndockedAtItsPlaceWithTheCaption();
    void closeClearsTheButtonAndMovesADockedEqualizer();
    void leftPressPlaysTheRow_data();
    void leftPressPlaysTheRow();
    void otherPressesToggleTenSlots();
    void heldScrollRepeatsUntilReleased();
    void heldScrollStopsAtTheEnd();
    void indicatorJumps_data();
    void indicatorJumps();
    void sortAndExit();
    void fileButtonsGoThroughTheDialogs();
    void freePointDragsOnlyWhileUndocked_data();
    void freePointDragsOnlyWhileUndocked();
    void removalKeepsOrPassesOnTheCurrentSong_data();
    void removalKeepsOrPassesOnTheCurrentSong();
    void topIndexFollowsAShorterList_data();
    void topIndexFollowsAShorterList();
    void selectionCounters_data();
    void selectionCounters();
    void sortTakesTheCurrentSongAlong_data();
    void sortTakesTheCurrentSongAlong();
    void wheelScrollsOneRowPerNotch();
};

void PlayListFormTest::faceAtListSizes_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("filledRows");
    QTest::addColumn<int>("litLines"); // upper lines of the indicator in p_diod_1.bmp

    // The top column is the index set before the refresh. Each row's expectations are the three
    // button states, how many rows hold letters, and how many indicator lines are lit.
    QTest::newRow("empty") << 0 << 0 << false << false << false << 0 << 0;
    QTest::newRow("28 fill every row") << 28 << 0 << true << false << false << 28 << 0;
    // With 29 entries the largest top is 29 - 28 = 1, so top 1 is the end and all 100 lines are
    // lit.
    QTest::newRow("29 at top 1") << 29 << 1 << true << true << false << 28 << DiodHeight;
    // The largest top is 100 - 28 = 72, and 36 is half of it, so 50 lines are lit.
    QTest::newRow("100 at top 36") << 100 << 36 << true << true << true << 28 << DiodHeight / 2;
    QTest::newRow("5 leave rows empty") << 5 << 0 << true << false << false << 5 << 0;
}

void PlayListFormTest::faceAtListSizes()
{
    QFETCH(int, entries);
    QFETCH(int, top);
    QFETCH(bool, save);
    QFETCH(bool, up);
    QFETCH(bool, down);
    QFETCH(int, filledRows);
    QFETCH(int, litLines);
    Fixture f;
    f.entries(entries);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // The top is written straight into the state, so the list is refreshed and the window painted
    // before any pixel is read.
    f.state.PlaylistTopIndex = top;
    f.module->RefreshPlaylist();
    window->FormPaint();

    QCOMPARE(f.state.SavePlaylistEnabled, save);
    QCOMPARE(f.state.ScrollUpEnabled, up);
    QCOMPARE(f.state.ScrollDownEnabled, down);
    // A bitmap counts as shown when the area's first and last corner pixels both hold its colour.
    // Bitmaps ending in _1 are the enabled looks and _2 the disabled ones.
    const auto shows = [&](QPoint corner, QSize size, const char *file) {
        const QRgb colour = f.colour(QLatin1String(file));
        return f.pixel(corner) == colour
            && f.pixel(corner + QPoint(size.width() - 1, size.height() - 1)) == colour;
    };
    const QSize button(20, 12);
    const QSize arrow(12, 12);
    QVERIFY(shows(QPoint(286, 6), button, save ? "p_sav_1.bmp" : "p_sav_2.bmp"));
    QVERIFY(shows(QPoint(272, 95), arrow, up ? "p_scru_1.bmp" : "p_scru_2.bmp"));
    QVERIFY(shows(QPoint(272, 125), arrow, down ? "p_scrd_1.bmp" : "p_scrd_2.bmp"));

    // The indicator's split line, both sides of it and both of its ends.
    const QRgb upper = f.colour(QStringLiteral("p_diod_1.bmp"));
    const QRgb lower = f.colour(QStringLiteral("p_diod_2.bmp"));
    // With no lines lit the upper side is skipped, and with all lit the lower side. The line just
    // below the indicator must always be background.
    if (litLines > 0) {
        QCOMPARE(f.pixel(Diod), upper);
        QCOMPARE(f.pixel(Diod + QPoint(7, litLines - 1)), upper);
    }
    if (litLines < DiodHeight) {
        QCOMPARE(f.pixel(Diod + QPoint(0, litLines)), lower);
        QCOMPARE(f.pixel(Diod + QPoint(7, DiodHeight - 1)), lower);
    }
    QCOMPARE(f.pixel(Diod + QPoint(0, DiodHeight)), f.colour(QStringLiteral("playlist.bmp")));

    // A row with an entry holds letters on the background's colour; an empty row is only
    // that colour, the first and last rows to their far corners.
    const QRgb fill = f.colour(QStringLiteral("playlist.bmp"));
    // Checks the first row, the last filled row, the first empty row and row 27. With an empty
    // list, -1 is skipped; with 28 entries, row 28 is skipped.
    for (int row : {0, filledRows - 1, filledRows, 27}) {
        if (row < 0 || row > 27)
            continue;
        const QRect box = rowBox(row);
        QCOMPARE(f.pixel(box.topLeft()), fill);
        QCOMPARE(f.pixel(box.bottomRight()), fill);
        // Letters are the pixels that are not the background's colour.
        const int letters = box.width() * box.height() - f.count(box, fill);
        QCOMPARE(letters > 0, row < filledRows);
    }
    // The line below the last row is the background's own.
    QCOMPARE(f.pixel(RowLeft, RowTop + 28 * RowHeight), fill);
}

void PlayListFormTest::rowsMarkCurrentAndSelected()
{
    Fixture f;
    f.entries(40);
    f.module->CurrentIndex = 1;
    // Ten slots hold selected indices, with -1 marking a free slot; 45 lies beyond the 40 entries.
    f.state.PlaylistSelection = {1, 2, 28, 45, -1, -1, -1, -1, -1, -1};
    TPlayListForm *window = f.open();
    QVERIFY(window);

    struct Row
    {
        int row;
        bool teal;
        bool blue;
    };
    const auto check = [&](std::initializer_list<Row> rows) {
        for (const Row &r : rows) {
            const QRect box = rowBox(r.row);
            const QByteArray what = "row " + QByteArray::number(r.row);
            QVERIFY2((f.pixel(box.bottomRight()) == Teal) == r.teal, what);
            QVERIFY2((f.count(box, Blue) > 0) == r.blue, what);
        }
    };
    // Entry 1 is current and selected: blue letters on teal; entry 0 plain.
    check({{0, false, false}, {1, true, true}, {2, true, false}, {27, false, false}});
    // Scrolled: entry 28 reaches row 27 teal; the current entry is out of view; index 45 lies
    // past the end and marks nothing.
    f.state.PlaylistTopIndex = 12;
    // Only the rows are redrawn after the top changes. Row 16 now shows entry 12 + 16 = 28.
    window->DrawRows();
    check({{0, false, false}, {16, true, false}, {27, false, false}});
    // No row has blue letters, since current entry 1 lies above entry 12, the first one shown.
    QCOMPARE(f.count(QRect(RowLeft, RowTop, RowRight - RowLeft + 1, 28 * RowHeight), Blue), 0);
}

void PlayListFormTest::countersStartFreshAndShowTheTotal()
{
    Fixture f;
    f.entries(3);
    f.state.ExtLoad = false;
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // The second counters read zero because nothing is selected, and no lengths are known for
    // these paths.
    QCOMPARE(window->PlaylistTotalText, QStringLiteral("3"));
    QCOMPARE(window->PlaylistTotal2Text, QStringLiteral("0"));
    QCOMPARE(window->PlaylistLengthText, QStringLiteral("00:00:00"));
    QCOMPARE(window->PlaylistLength2Text, QStringLiteral("00:00:00"));
    // The total is drawn in its field (273, 170)-(334, 186), on the background's colour.
    const QRect field(273, 170, 61, 16);
    const QRgb fill = f.colour(QStringLiteral("playlist.bmp"));
    QCOMPARE(f.pixel(field.bottomRight()), fill);
    // Some pixels in the field differ from the background, so the total is drawn.
    QVERIFY(f.count(field, fill) < field.width() * field.height());
}

void PlayListFormTest::opensSizedDockedAndOnce()
{
    Fixture f;
    f.state.PlaylistDocked = true;
    f.form->move(100, 600);
    f.state.PlaylistTopIndex = 9;
    TPlayListForm *window = f.open();
    QVERIFY(window);
    QVERIFY(f.state.PlaylistShown);
    // The top index set before opening is reset to 0.
    QCOMPARE(f.state.PlaylistTopIndex, 0);
    QCOMPARE(window->size(), f.skin.size(QStringLiteral("playlist.bmp")));
    // Docked, the window sits straight above the main window: y = 600 minus the playlist bitmap's
    // height, 500 in the test skin.
    QCOMPARE(window->pos(), QPoint(100, 600 - 500));
    QVERIFY(window->isVisible());
    // While it is open, the controller uses this window as its playlist view.
    QCOMPARE(f.module->playlistView(), static_cast<PlaylistView *>(window));
    // The main window's button shows the window open.
    QCOMPARE(f.at(40, 40), f.colour(QStringLiteral("m_pl_2.bmp")));
    // A second opening keeps the one window.
    f.form->ShowPlaylist();
    QCOMPARE(f.playlist(), window);
}

void PlayListFormTest::opensUndockedAtItsPlaceWithTheCaption()
{
    Fixture f;
    f.form->move(100, 600);
    f.entries(3);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // Undocked, the window opens at (512, 130) wherever the main window is.
    QCOMPARE(window->pos(), QPoint(512, 130));
    QCOMPARE(window->windowTitle(), QStringLiteral("Zorvy ") + QLatin1String(ProgramVersion));
    // A song gives the open window its caption, as it gives the main window's.
    f.module->PlayEntry(1, 1, 1);
    QCOMPARE(f.form->windowTitle(), QStringLiteral("[Zorvy] 001"));
    QCOMPARE(window->windowTitle(), QStringLiteral("[Zorvy] 001"));
    // Dragged away, closed and opened again while the song plays: back at its place, with the
    // song's caption.
    window->move(40, 40);
    QVERIFY(window->close());
    Fixture::settle();
    // A new window is created here, so its place and caption cannot come from the old object.
    window = f.open();
    QVERIFY(window);
    QCOMPARE(window->pos(), QPoint(512, 130));
    QCOMPARE(window->windowTitle(), QStringLiteral("[Zorvy] 001"));
}

void PlayListFormTest::closeClearsTheButtonAndMovesADockedEqualizer()
{
    Fixture f;
    f.form->move(100, 600);
    // A bare 150 x 59 widget is set as the equalizer window, docked and shown.
    QWidget equalizer;
    equalizer.resize(150, 59);
    f.form->EQForm = &equalizer;
    f.state.EqualizerShown = f.state.EqualizerDocked = true;
    TPlayListForm *window = f.open();
    QVERIFY(window);
    QVERIFY(window->close());
    Fixture::settle();
    QVERIFY(!f.playlist());
    QVERIFY(!f.state.PlaylistShown);
    QCOMPARE(f.module->playlistView(), nullptr);
    // The main window's playlist button at (40, 40) goes back to its released bitmap.
    QCOMPARE(f.at(40, 40), f.colour(QStringLiteral("m_pl_1.bmp")));
    // With the playlist gone, the docked equalizer moves to sit on the main window's top: y = 600
    // - 59.
    QCOMPARE(equalizer.pos(), QPoint(100, 600 - 59));
    // The next opening creates a new window.
    QVERIFY(f.open());
    QVERIFY(f.state.PlaylistShown);
}

void PlayListFormTest::leftPressPlaysTheRow_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("index");

    QTest::newRow("first row's corner") << 0 << QPoint(RowLeft, RowTop) << 0;
    QTest::newRow("row's bottom line is its own") << 0 << QPoint(100, RowTop + 13) << 0;
    // At top 5 the third row, at y 48, is entry 5 + 2 = 7.
    QTest::newRow("scrolled") << 5 << QPoint(100, RowTop + 2 * RowHeight) << 7;
    // The line below the last row acts on the last row, the right edge included.
    QTest::newRow("line below the rows")
        << 12 << QPoint(RowRight + 1, RowTop + 28 * RowHeight) << 39;
}

void PlayListFormTest::leftPressPlaysTheRow()
{
    QFETCH(int, top);
    QFETCH(QPoint, point);
    QFETCH(int, index);
    Fixture f;
    const QStringList paths = f.fill(40);
    QVERIFY(f.open());
    f.state.PlaylistTopIndex = top;
    // Engine calls are cleared after opening, so only the calls made by the press are checked.
    f.engine->calls.clear();
    f.press(point);
    QCOMPARE(f.module->CurrentIndex, index);
    QVERIFY(f.engine->calls.contains("InputOpen " + paths[index]));
    QVERIFY(f.engine->calls.contains(QStringLiteral("Play")));
    // The played entry is drawn as current, in blue, at its row in view.
    QVERIFY(f.count(rowBox(index - top), Blue) > 0);
    // Just outside the area nothing plays.
    f.engine->calls.clear();
    f.press(QPoint(RowLeft - 1, RowTop));
    // x 21 lies left of the rows, and y 413 is one line below the last line that still counts.
    f.press(QPoint(RowLeft, RowTop + 28 * RowHeight + 1));
    QVERIFY(f.engine->calls.isEmpty());
}

void PlayListFormTest::otherPressesToggleTenSlots()
{
    Fixture f;
    f.entries(5);
    QVERIFY(f.open());
    // Three lines into row r at x 100, well inside the row.
    const auto row = [](int r) { return QPoint(100, RowTop + r * RowHeight + 3); };
    using Slots = std::array<int, 10>;
    // Right and middle presses both select, filling slots in order, and neither plays anything.
    f.press(row(1), Qt::RightButton);
    f.press(row(3), Qt::MiddleButton);
    QCOMPARE(f.state.PlaylistSelection, (Slots {1, 3, -1, -1, -1, -1, -1, -1, -1, -1}));
    QCOMPARE(f.pixel(rowBox(1).bottomRight()), Teal);
    QVERIFY(f.engine->calls.isEmpty());
    // Deselecting 1 frees its slot; a press on 3 then deselects 3.
    f.press(row(1), Qt::RightButton);
    QCOMPARE(f.pixel(rowBox(1).bottomRight()), f.colour(QStringLiteral("playlist.bmp")));
    f.press(row(3), Qt::RightButton);
    QCOMPARE(f.state.PlaylistSelection, (Slots {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // Empty rows can be selected too; an eleventh selection changes nothing.
    for (int r = 0; r < 10; ++r)
        f.press(row(r), Qt::RightButton);
    const Slots full {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QCOMPARE(f.state.PlaylistSelection, full);
    // With all ten slots taken, the press on row 10 is dropped.
    f.press(row(10), Qt::RightButton);
    QCOMPARE(f.state.PlaylistSelection, full);
    f.press(row(4), Qt::RightButton);
    // Deselecting entry 4 frees slot 4, and entry 10 takes that same slot rather than the end.
    f.press(row(10), Qt::RightButton);
    QCOMPARE(f.state.PlaylistSelection, (Slots {0, 1, 2, 3, 10, 5, 6, 7, 8, 9}));
}

void PlayListFormTest::heldScrollRepeatsUntilReleased()
{
    Fixture f;
    f.entries(100);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // Points inside the up and down arrows, whose bitmaps start at (272, 95) and (272, 125).
    const QPoint up(275, 98);
    const QPoint down(275, 128);
    // At the top "Scroll Up" does nothing and starts nothing.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, up);
    QCOMPARE(f.state.PlaylistTopIndex, 0);
    QVERIFY(!f.module->ScrollTimer.isActive());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, up);

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, down);
    // The press scrolls one row at once and starts the repeat timer; QTRY then waits for the timer
    // to scroll at least two rows more.
    QCOMPARE(f.state.PlaylistTopIndex, 1);
    QVERIFY(f.module->ScrollTimer.isActive());
    QTRY_VERIFY(f.state.PlaylistTopIndex >= 3);
    // A release anywhere over the window stops the repeat.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(!f.module->ScrollTimer.isActive());
    const int stopped = f.state.PlaylistTopIndex;
    // The 250 ms wait shows that no further ticks arrive after the release.
    QTest::qWait(250);
    QCOMPARE(f.state.PlaylistTopIndex, stopped);
    QVERIFY(f.state.ScrollUpEnabled);
    QCOMPARE(f.pixel(272, 95), f.colour(QStringLiteral("p_scru_1.bmp")));

    // Held up, it comes back the same way.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, up);
    // Up scrolls one row back at once, then repeats until top 0, where the timer stops without a
    // release.
    QCOMPARE(f.state.PlaylistTopIndex, stopped - 1);
    QTRY_COMPARE(f.state.PlaylistTopIndex, 0);
    QTRY_VERIFY(!f.module->ScrollTimer.isActive());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, up);
}

void PlayListFormTest::heldScrollStopsAtTheEnd()
{
    Fixture f;
    f.entries(100);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // Of 100 entries the end is at top 72, two rows past 70.
    f.state.PlaylistTopIndex = 70;
    f.module->RefreshPlaylist();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(275, 128));
    // The press gives 71 and one tick gives 72; the timer then stops because down can go no
    // further.
    QCOMPARE(f.state.PlaylistTopIndex, 71);
    QTRY_VERIFY(!f.module->ScrollTimer.isActive());
    QCOMPARE(f.state.PlaylistTopIndex, 72);
    QVERIFY(!f.state.ScrollDownEnabled);
    QCOMPARE(f.pixel(272, 125), f.colour(QStringLiteral("p_scrd_2.bmp")));
    // At the end, the indicator's bottom line is lit.
    QCOMPARE(f.pixel(Diod + QPoint(0, DiodHeight - 1)), f.colour(QStringLiteral("p_diod_1.bmp")));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(275, 128));
}

void PlayListFormTest::indicatorJumps_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("top");

    QTest::newRow("top line") << 100 << Diod.y() << 0;
    QTest::newRow("middle") << 100 << Diod.y() + 50 << 36;
    QTest::newRow("bottom line") << 100 << Diod.y() + DiodHeight << 72;
    QTest::newRow("half to even") << 30 << Diod.y() + 25 << 0; // 0.25 x 2 = 0.5
    // 28 entries leave nothing past the rows, so the top stays 0 even at the bottom line.
    QTest::newRow("28 entries stay") << 28 << Diod.y() + DiodHeight << 0;
}

void PlayListFormTest::indicatorJumps()
{
    QFETCH(int, entries);
    QFETCH(int, y);
    QFETCH(int, top);
    Fixture f;
    f.entries(entries);
    QVERIFY(f.open());
    // Diod.x() + 8 is one pixel right of the 8-pixel bitmap, and the press is still expected to
    // act on the indicator.
    f.press(QPoint(Diod.x() + 8, y));
    QCOMPARE(f.state.PlaylistTopIndex, top);
    QCOMPARE(f.state.ScrollUpEnabled, top > 0);
}

void PlayListFormTest::sortAndExit()
{
    Fixture f;
    f.state.PlaylistFiles.assign(
        {QStringLiteral("/m/c.mp3"), QStringLiteral("/m/A.mp3"), QStringLiteral("/m/b.mp3")});
    QVERIFY(f.open());
    QVERIFY(f.state.SortButtonUp);
    // The test skin leaves "Remove Files" and "Sort" on one box: the disabled remove does
    // nothing, the sort acts.
    f.press(QPoint(290, 33));
    // The button stays down after the press, and the list is sorted.
    QVERIFY(!f.state.SortButtonUp);
    QCOMPARE(f.state.PlaylistFiles.items(), QStringList({"/m/A.mp3", "/m/b.mp3", "/m/c.mp3"}));
    QCOMPARE(f.pixel(286, 29), f.colour(QStringLiteral("p_srt_2.bmp")));
    // A second press raises the button again, and a path added afterwards goes to the end instead
    // of its sorted place.
    f.press(QPoint(290, 33));
    QVERIFY(f.state.SortButtonUp);
    f.state.PlaylistFiles.add(QStringLiteral("/m/a0.mp3"));
    QCOMPARE(f.state.PlaylistFiles.items().last(), QStringLiteral("/m/a0.mp3"));

    // The exit element closes the window.
    f.press(QPoint(246 + 12, 465 + 10));
    Fixture::settle();
    QVERIFY(!f.playlist());
    QVERIFY(!f.state.PlaylistShown);
}

void PlayListFormTest::fileButtonsGoThroughTheDialogs()
{
    Fixture f;
    ScriptedDialogs dialogs;
    TPlayListForm *window = f.open();
    QVERIFY(window);
    const QPoint openPlaylist(265, 10);
    const QPoint openFiles(266, 33);
    const QPoint save(290, 10);
    // Nothing to save: the press asks nothing.
    f.press(save);
    QVERIFY(dialogs.questions.isEmpty());

    const QStringList songs {f.makeFile(QStringLiteral("a.mp3")),
        f.makeFile(QStringLiteral("b.mp3")), f.makeFile(QStringLiteral("c.mp3"))};
    // The queued answer is what the next open dialog returns; the three chosen songs become the
    // list.
    dialogs.openAnswers << songs;
    f.press(openFiles);
    QCOMPARE(f.state.PlaylistFiles.items(), songs);
    QCOMPARE(window->PlaylistTotalText, QStringLiteral("3"));
    QVERIFY(f.state.SavePlaylistEnabled);

    const QString list = f.dir.filePath(QStringLiteral("list.m3u"));
    dialogs.saveAnswers << list;
    // Save is enabled now, asks for a path, and writes the list there.
    f.press(save);
    QVERIFY(QFile::exists(list));

    // A cancelled dialog loads nothing; a chosen file replaces the list.
    f.state.PlaylistFiles.assign({songs[0]});
    // No answer is queued for this press, so the dialog counts as cancelled.
    f.press(openPlaylist);
    QCOMPARE(f.state.PlaylistFiles.items(), QStringList {songs[0]});
    dialogs.openAnswers << QStringList {list};
    f.press(openPlaylist);
    QCOMPARE(f.state.PlaylistFiles.items(), songs);
    // Four dialogs in all: open files, save, and two playlist opens. The first save press asked
    // nothing.
    QCOMPARE(dialogs.questions.size(), 4);
}

void PlayListFormTest::freePointDragsOnlyWhileUndocked_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QPoint>("shift");

    // Undocked, the drag from (10, 445) to (22, 452) moves the window by (12, 7); docked, it stays
    // put.
    QTest::newRow("undocked") << false << QPoint(12, 7);
    QTest::newRow("docked") << true << QPoint(0, 0);
}

void PlayListFormTest::freePointDragsOnlyWhileUndocked()
{
    QFETCH(bool, docked);
    QFETCH(QPoint, shift);
    Fixture f;
    f.state.PlaylistDocked = docked;
    f.entries(3);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // Waits until the window is exposed before its starting position is read.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPoint start = window->pos();
    const auto send
        = [window](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
              QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button,
                  buttons, Qt::NoModifier);
              QCoreApplication::sendEvent(window, &event);
          };
    // The logo is no element: a press there carries out nothing.
    send(QEvent::MouseButtonPress, QPoint(10, 445), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(22, 452), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(22, 452), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(window->pos(), start + shift);
    QVERIFY(f.engine->calls.isEmpty());
    QVERIFY(f.state.PlaylistShown);
}

void PlayListFormTest::removalKeepsOrPassesOnTheCurrentSong_data()
{
    QTest::addColumn<QList<int>>("selected"); // rows pressed with the right button
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QList<int>>("kept"); // old indices of the entries left
    QTest::addColumn<int>("newCurrent");

    // Removing 0 and 1 moves current 3 down to index 1, and playback goes on.
    QTest::newRow("current survives below")
        << QList<int> {0, 1} << 3 << true << QList<int> {2, 3, 4, 5} << 1;
    QTest::newRow("current survives above")
        << QList<int> {4} << 3 << false << QList<int> {0, 1, 2, 3, 5} << 3;
    // Current 2 is removed along with 3; entry 4 lands at index 2 and takes over.
    QTest::newRow("next takes over")
        << QList<int> {2, 3} << 2 << true << QList<int> {0, 1, 4, 5} << 2;
    // Index 9 lies past the six entries and is ignored. Entries 4 and 5 go, so index 3, the last
    // one left, takes over.
    QTest::newRow("last takes over")
        << QList<int> {4, 5, 9} << 5 << true << QList<int> {0, 1, 2, 3} << 3;
    // While stopped, the entry taking over at index 1 is opened but not played.
    QTest::newRow("stopped: the next is opened")
        << QList<int> {1} << 1 << false << QList<int> {0, 2, 3, 4, 5} << 1;
    // Removing everything leaves current 0 on an empty list.
    QTest::newRow("all") << QList<int> {5, 0, 1, 2, 3, 4} << 2 << true << QList<int> {} << 0;
}

void PlayListFormTest::removalKeepsOrPassesOnTheCurrentSong()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(bool, playing);
    QFETCH(QList<int>, kept);
    QFETCH(int, newCurrent);
    Fixture f;
    const QStringList paths = f.fill(6);
    // Entry i lasts 10 * (i + 1) seconds, so keeping entries 2 to 5 gives 30 + 40 + 50 + 60 = 180
    // s, shown as 00:03:00.
    for (int i = 0; i < paths.size(); ++i)
        f.state.PlaylistLengths.insert(paths[i], quint32(10 * (i + 1)));
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // The first argument picks whether to play. A playing run also has the engine report the
    // playing state, so IsPlaying becomes true.
    f.module->PlayEntry(playing ? 1 : 0, current, 1);
    if (playing)
        f.engine->reportState(int(PlayerState::Playing));
    QCOMPARE(f.state.IsPlaying, playing);
    // Remove stays disabled until something is selected.
    QVERIFY(!f.state.RemoveFilesEnabled);
    for (int row : selected)
        f.press(QPoint(100, RowTop + row * RowHeight + 3), Qt::RightButton);
    QVERIFY(f.state.RemoveFilesEnabled);
    QCOMPARE(f.pixel(286, 29), f.colour(QStringLiteral("p_rm_1.bmp")));
    f.engine->calls.clear();

    QTest::keyClick(window, Qt::Key_Delete);
    QStringList left;
    for (int i : kept)
        left << paths[i];
    QCOMPARE(f.state.PlaylistFiles.items(), left);
    QCOMPARE(f.module->CurrentIndex, newCurrent);
    QCOMPARE(
        f.state.PlaylistSelection, (std::array<int, 10> {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    QVERIFY(!f.state.RemoveFilesEnabled);
    QCOMPARE(f.pixel(286, 29), f.colour(QStringLiteral("p_rm_2.bmp")));
    // Removed paths also lose their lengths in the table.
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(f.state.PlaylistLengths.contains(paths[i]), kept.contains(i));
    QCOMPARE(window->PlaylistTotalText, QString::number(kept.size()));
    QCOMPARE(window->PlaylistTotal2Text, QStringLiteral("0"));
    int seconds = 0;
    for (int i : kept)
        seconds += 10 * (i + 1);
    QCOMPARE(window->PlaylistLengthText,
        QStringLiteral("00:%1:%2")
            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    // What plays goes on; with nothing playing the entry that took over is opened.
    QCOMPARE(f.state.IsPlaying, playing);
    QVERIFY(!f.engine->calls.contains(QStringLiteral("Stop")));
    const bool reopened = !playing && !kept.contains(current);
    // An open for the new current path is expected only when stopped and the current entry itself
    // was removed. For an emptied list, kept.value yields 0, so this checks that paths[0] is not
    // opened.
    QCOMPARE(f.engine->calls.contains("InputOpen " + paths[kept.value(newCurrent)]), reopened);
    // The rows show what is left, the current one blue; an emptied list shows no letters.
    const QRgb fill = f.colour(QStringLiteral("playlist.bmp"));
    // rowBox(kept.size()) is the first row past the remaining entries, and it must be pure
    // background.
    const QRect lastRow = rowBox(int(kept.size()));
    QCOMPARE(f.count(lastRow, fill), lastRow.width() * lastRow.height());
    if (!kept.isEmpty())
        QVERIFY(f.count(rowBox(newCurrent), Blue) > 0);
    // With nothing selected the key does nothing.
    QTest::keyClick(window, Qt::Key_Delete);
    // With the selection cleared, the second Delete removes nothing.
    QCOMPARE(f.state.PlaylistFiles.count(), kept.size());
}

void PlayListFormTest::topIndexFollowsAShorterList_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("entries"); // of the list loaded while the window is scrolled
    QTest::addColumn<int>("newTop");

    // Rows is 28, so a top past the new end drops to entries - 28, here 50 - 28 = 22.
    QTest::newRow("to the new end") << 72 << 50 << 22;
    QTest::newRow("29 entries") << 72 << 29 << 1;
    // With fewer entries than rows the top becomes 0.
    QTest::newRow("fewer than the rows") << 72 << 10 << 0;
    QTest::newRow("empty") << 40 << 0 << 0;
    // 30 + 28 = 58 fits in 80 entries, so the top is kept.
    QTest::newRow("still in range") << 30 << 80 << 30;
}

void PlayListFormTest::topIndexFollowsAShorterList()
{
    QFETCH(int, top);
    QFETCH(int, entries);
    QFETCH(int, newTop);
    Fixture f;
    f.entries(100);
    QVERIFY(f.open());
    f.state.PlaylistTopIndex = top;
    f.module->RefreshPlaylist();
    QStringList songs;
    for (int i = 0; i < entries; ++i)
        songs << f.makeFile(QStringLiteral("%1.mp3").arg(i));
    QFile list(f.dir.filePath(QStringLiteral("short.m3u")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    for (const QString &song : std::as_const(songs))
        list.write(song.toUtf8() + '\n');
    list.close();
    // The shorter list is loaded from a file while the window is scrolled.
    f.module->LoadPlaylist(false, list.fileName());
    QCOMPARE(f.state.PlaylistFiles.count(), entries);
    QCOMPARE(f.state.PlaylistTopIndex, newTop);
    // An emptied list is not refreshed; a shorter one shows its last entry in the last row and
    // the indicator at its end, or unscrolled at 0.
    if (entries == 0)
        return;
    const bool atEnd = newTop + TPlayListForm::Rows == entries;
    QCOMPARE(f.state.ScrollDownEnabled, newTop + TPlayListForm::Rows < entries);
    const QRect lastRow = rowBox(27);
    const QRgb fill = f.colour(QStringLiteral("playlist.bmp"));
    // The last row holds letters only when the list has at least 28 entries.
    QCOMPARE(f.count(lastRow, fill) < lastRow.width() * lastRow.height(),
        entries >= TPlayListForm::Rows);
    const QRgb lit = f.colour(QStringLiteral("p_diod_1.bmp"));
    // The indicator's bottom line is lit only when scrolled to the end with a top above 0.
    QCOMPARE(f.pixel(Diod + QPoint(0, DiodHeight - 1)) == lit, newTop > 0 && atEnd);
}

void PlayListFormTest::selectionCounters_data()
{
    QTest::addColumn<QList<int>>("rows"); // pressed with the right button, in this order
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("length");

    // Entry i lasts 61 * i seconds; entry 3's length is not known.
    QTest::newRow("nothing") << QList<int> {} << "0"
                             << "00:00:00";
    // Entries 1 and 2 last 61 + 122 = 183 s, shown as 00:03:03.
    QTest::newRow("two") << QList<int> {1, 2} << "2"
                         << "00:03:03";
    // Entry 3 counts in the total but adds no time, leaving entry 1's 61 s.
    QTest::newRow("unknown length counts") << QList<int> {3, 1} << "2"
                                           << "00:01:01";
    // Entry 20 lies past the six entries, leaving one counted entry of 244 s, 00:04:04.
    QTest::newRow("past the end ignored") << QList<int> {4, 20} << "1"
                                          << "00:04:04";
    // Row 1, pressed twice, is deselected, leaving entry 2's 122 s.
    QTest::newRow("toggled off") << QList<int> {1, 2, 1} << "1"
                                 << "00:02:02";
    // Entry 5 is given 36000 s, ten hours, so the hours field reads 10.
    QTest::newRow("hours") << QList<int> {5} << "1"
                           << "10:00:00";
}

void PlayListFormTest::selectionCounters()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, total);
    QFETCH(QString, length);
    Fixture f;
    f.entries(6);
    // Entry 0 gets 0 seconds, and entry 3 gets no length at all.
    for (int i = 0; i < 5; ++i) {
        if (i != 3)
            f.state.PlaylistLengths.insert(f.state.PlaylistFiles.at(i), quint32(61 * i));
    }
    f.state.PlaylistLengths.insert(f.state.PlaylistFiles.at(5), 36000);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    for (int row : rows)
        f.press(QPoint(100, RowTop + row * RowHeight + 3), Qt::RightButton);
    QCOMPARE(window->PlaylistTotal2Text, total);
    QCOMPARE(window->PlaylistLength2Text, length);
    QCOMPARE(f.state.RemoveFilesEnabled, total != QLatin1String("0"));
    // A list too short for every selected entry counts only those still in it.
    f.state.PlaylistFiles.assign(f.state.PlaylistFiles.items().mid(0, 2));
    f.module->RefreshPlaylist();
    const bool one = rows.count(1) % 2 == 1;
    QCOMPARE(window->PlaylistTotal2Text, one ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(f.state.RemoveFilesEnabled, one);
}

void PlayListFormTest::sortTakesTheCurrentSongAlong_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("sortedCurrent");

    const QStringList three {"/m/c.mp3", "/m/A.mp3", "/m/b.mp3"};
    // Sorted, the three read A, b, c, so c moves from 0 to 2.
    QTest::newRow("first to last") << three << 0 << 2;
    QTest::newRow("middle to first") << three << 1 << 0;
    QTest::newRow("last to middle") << three << 2 << 1;
    // Of two equal paths the later stays the later.
    const QStringList twice {"/m/b.mp3", "/m/a.mp3", "/m/b.mp3"};
    // The first b.mp3 ends at index 1 and the second at index 2.
    QTest::newRow("first copy") << twice << 0 << 1;
    QTest::newRow("second copy") << twice << 2 << 2;
}

void PlayListFormTest::sortTakesTheCurrentSongAlong()
{
    QFETCH(QStringList, files);
    QFETCH(int, current);
    QFETCH(int, sortedCurrent);
    Fixture f;
    f.state.PlaylistFiles.assign(files);
    f.module->CurrentIndex = current;
    // Slot 0 selects index 1, which the sort leaves unchanged.
    f.state.PlaylistSelection[0] = 1;
    // Each entry lasts its place in the unsorted list plus one, in minutes.
    for (int i = 0; i < files.size(); ++i)
        f.state.PlaylistLengths.insert(files[i], quint32(60 * (i + 1)));
    // "Remove Files" leaves the box it shares with "Sort" in the test skin.
    f.relayout("[Remove Files]\nX1=150\nY1=430\n");
    QVERIFY(f.open());
    QVERIFY(f.state.RemoveFilesEnabled);
    f.press(QPoint(290, 33));
    QVERIFY(!f.state.SortButtonUp);
    QCOMPARE(f.state.PlaylistFiles.count(), files.size());
    QCOMPARE(f.module->CurrentIndex, sortedCurrent);
    QCOMPARE(f.state.PlaylistFiles.at(sortedCurrent), files[current]);
    QVERIFY(f.count(rowBox(sortedCurrent), Blue) > 0);
    // The selection keeps its index: it marks whatever stands there now, and its counter
    // says how long that entry is.
    QCOMPARE(f.state.PlaylistSelection[0], 1);
    QCOMPARE(f.pixel(rowBox(1).bottomRight()), Teal);
    const QString selected = f.state.PlaylistFiles.at(1);
    // Lengths are whole minutes, so the counter reads 00:MM:00 for the entry now at index 1. For
    // the three files that is b.mp3, which stood third, so 03 minutes.
    QCOMPARE(f.playlist()->PlaylistLength2Text,
        QStringLiteral("00:%1:00")
            .arg(f.state.PlaylistLengths.value(selected) / 60, 2, 10, QLatin1Char('0')));
}

void PlayListFormTest::wheelScrollsOneRowPerNotch()
{
    Fixture f;
    f.entries(100);
    TPlayListForm *window = f.open();
    QVERIFY(window);
    const auto turn = [&](QPoint at, int angle) {
        // An angle of 120 is one notch, and negative values scroll down.
        QWheelEvent event(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, angle),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    };
    // (252, 412), on the right edge one line below the rows, still counts as part of the list.
    const QPoint list(RowRight, RowTop + 28 * RowHeight);
    turn(list, -120);
    QCOMPARE(f.state.PlaylistTopIndex, 1);
    QVERIFY(f.state.ScrollUpEnabled);
    turn(list, -360);
    QCOMPARE(f.state.PlaylistTopIndex, 4);
    // Half notches add up to one row.
    turn(list, 60);
    QCOMPARE(f.state.PlaylistTopIndex, 4);
    turn(list, 60);
    QCOMPARE(f.state.PlaylistTopIndex, 3);
    // Outside the list nothing scrolls.
    turn(QPoint(RowLeft - 1, RowTop), -120);
    QCOMPARE(f.state.PlaylistTopIndex, 3);
    // Both ends hold.
    turn(list, 120 * 10);
    QCOMPARE(f.state.PlaylistTopIndex, 0);
    QVERIFY(!f.state.ScrollUpEnabled);
    turn(list, -120 * 100);
    QCOMPARE(f.state.PlaylistTopIndex, 72);
    QVERIFY(!f.state.ScrollDownEnabled);
    QCOMPARE(f.pixel(272, 125), f.colour(QStringLiteral("p_scrd_2.bmp")));
}

QTEST_MAIN(PlayListFormTest)
#include "PlayListFormTest.moc"
