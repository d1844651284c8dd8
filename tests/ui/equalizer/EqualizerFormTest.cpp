/*
 * Widget tests for the equalizer window. Each test slot builds a Fixture holding the main window,
 * the shared state, a fake engine and the test skin. It opens the window through the main form and
 * drives it by clicks, by direct HitElement calls or by raw mouse events. Results are read back
 * from three places: the state fields (bands, switch, shown and docked flags), the engine's
 * recorded calls and last 64-byte record, and pixels of the window's drawn canvas compared with
 * the colours of the skin images. Window deletion is deferred, so tests that close the window call
 * settle before checking that it is gone.
 */
#include "core/Settings.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "ui/equalizer/EQForm.h"

#include <QMouseEvent>
#include <QTest>

using namespace zorvy;

namespace {

// The test skin puts the ten 8 x 40 sliders at (10, 10) on the 150 x 59 eq.bmp, the buttons
// (16 x 10, exit 12 x 10) to their right.
constexpr QPoint Bar(10, 10);
constexpr int BarWidth = 8;
constexpr int BarHeight = 40;
// Top-left corners of the exit, reset, switch, save and load images. A press anywhere from these
// corners up to one pixel past each image's far edge hits that element.
constexpr QPoint Exit(134, 2);
constexpr QPoint Reset(100, 10);
constexpr QPoint Disable(100, 24);
constexpr QPoint Save(100, 40);
constexpr QPoint Load(120, 40);

using Bands = std::array<int, 10>;

// The main window with its controller and the equalizer window opened from it.
struct Fixture : MainWindowFixture<>
{
    Fixture()
    {
        // Presets are read from and written to a file inside the fixture's directory.
        form->equalizerPresets() = EqualizerPresets(dir.filePath(QStringLiteral("Equalizer.conf")));
    }
    TEQForm *open()
    {
        // ShowEqualizer makes the window on first use. A later call keeps the same window, as
        // opensSizedDockedAndOnce checks.
        form->ShowEqualizer();
        return equalizer();
    }
    // Null once the window has been closed and freed; reopeningKeepsTheSliders checks this after
    // settle.
    TEQForm *equalizer() const { return qobject_cast<TEQForm *>(form->EQForm); }
    QRgb pixel(int x, int y) const { return equalizer()->canvas().pixel(x, y); }
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        // A real click through Qt's event delivery, so the form's own mouse handling runs rather
        // than a direct HitElement call.
        QTest::mouseClick(equalizer(), button, Qt::NoModifier, point);
    }
    // The row of slider band's column where the lower image (e_bar_1.bmp) starts, from the
    // face: the level line.
    int levelLine(int band) const
    {
        // The middle pixel of the band's 8-wide column: band 3 gives x = 10 + 24 + 4 = 38.
        const int x = Bar.x() + band * BarWidth + BarWidth / 2;
        const QRgb lower = colour(QStringLiteral("e_bar_1.bmp"));
        for (int y = Bar.y(); y < Bar.y() + BarHeight; ++y) {
            // The first row from the top showing e_bar_1.bmp's colour is the line; rows above it
            // show e_bar_2.bmp.
            if (pixel(x, y) == lower)
                return y;
        }
        // A column with no lower image, as with a band at -20, gives one past the bottom row: 50
        // with the test skin.
        return Bar.y() + BarHeight;
    }
    // Lets a closed window be freed.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// An image whose row y has the colour qRgb(y, 100, side).
QImage rowCoded(int height, int side)
{
    // Red differs on every row, so a canvas pixel tells which source row was drawn there, and blue
    // tells which image it came from.
    QImage image(BarWidth, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < BarWidth; ++x)
            image.setPixel(x, y, qRgb(y, 100, side));
    }
    return image;
}

} // namespace

class EqualizerFormTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pressSetsTheBandFromItsHeight_data();
    void pressSetsTheBandFromItsHeight();
    void levelLineFollowsTheBand();
    void oddHeightsStretchBothParts();
    void recordBytes_data();
    void recordBytes();
    void switchSendsOrRemovesTheBands();
    void slidersAndResetSendOnlyWhileOn_data();
    void slidersAndResetSendOnlyWhileOn();
    void boxesIncludeThePixelPastTheImage_data();
    void boxesIncludeThePixelPastTheImage();
    void overlappingBoxesRunInTableOrder();
    void opensSizedDockedAndOnce_data();
    void opensSizedDockedAndOnce();
    void reopeningKeepsTheSliders();
    void freePointDragsOnlyWhileUndocked_data();
    void freePointDragsOnlyWhileUndocked();
    void reopensAtStartAboveThePlaylist();
};

void EqualizerFormTest::pressSetsTheBandFromItsHeight_data()
{
    QTest::addColumn<int>("height"); // of both slider images
    QTest::addColumn<QPoint>("point"); // relative to "EQ Bar" at (10, 100)
    QTest::addColumn<int>("band");
    // The expected value is half the height minus the row offset, so at height 40 row 0 gives 20
    // and row 40 gives -20. The band is x / 8.
    QTest::addColumn<int>("value");

    QTest::newRow("top line") << 40 << QPoint(0, 0) << 0 << 20;
    QTest::newRow("middle") << 40 << QPoint(3, 20) << 0 << 0;
    QTest::newRow("bottom line") << 40 << QPoint(7, 40) << 0 << -20;
    QTest::newRow("second column") << 40 << QPoint(8, 10) << 1 << 10;
    QTest::newRow("last column") << 40 << QPoint(79, 30) << 9 << -10;
    // x = 80 is the pixel past slider 9's right edge; 80 / 8 = 10 is still counted as slider 9,
    // and row 5 gives 20 - 5 = 15.
    QTest::newRow("column right of slider 9") << 40 << QPoint(80, 5) << 9 << 15;
    // half() takes halves to the even neighbour: 20.5 gives 20, 21.5 gives 22.
    QTest::newRow("odd height 41") << 41 << QPoint(40, 0) << 5 << 20;
    QTest::newRow("odd height 43") << 43 << QPoint(40, 0) << 5 << 22;
}

void EqualizerFormTest::pressSetsTheBandFromItsHeight()
{
    QFETCH(int, height);
    QFETCH(QPoint, point);
    QFETCH(int, band);
    QFETCH(int, value);
    Fixture f;
    for (const char *file : {"e_bar_1.bmp", "e_bar_2.bmp"})
        f.skin.writeImage(QLatin1String(file), rowCoded(height, 0));
    // Moves the sliders to (10, 100), away from the default layout, so the press points must
    // follow the relayout.
    f.relayout("[EQ Bar]\nX1=10\nY1=100\n");
    TEQForm *window = f.open();
    QVERIFY(window);
    // False is the switch's off position, so the press may change only the state.
    f.state.EqDisableButtonUp = false;

    const QPoint at = QPoint(10, 100) + point;
    // With true, HitElement acts on the element as well as reporting the hit. The boxes test
    // passes false and then presses, and a double action would toggle the switch back.
    QVERIFY(window->HitElement(at.x(), at.y(), true));
    Bands expected {};
    expected[size_t(band)] = value;
    QCOMPARE(f.state.EqualizerBands, expected);
    // Switched off, the engine hears nothing.
    QVERIFY(f.engine->calls.isEmpty());
}

void EqualizerFormTest::levelLineFollowsTheBand()
{
    Fixture f;
    f.state.EqualizerBands = {20, 0, -20, 5, 0, 0, 0, 0, 0, -7};
    TEQForm *window = f.open();
    QVERIFY(window);
    // Each line is Bar.y + 20 - value: 20 gives 10, -7 gives 37, and -20 gives 50, the fallback
    // for a column with no lower image.
    const QList<int> lines {10, 30, 50, 25, 30, 30, 30, 30, 30, 37};
    for (int band = 0; band < 10; ++band)
        QCOMPARE(f.levelLine(band), lines[band]);
    // Above the line the column shows e_bar_2.bmp.
    QCOMPARE(
        f.pixel(Bar.x() + 3 * BarWidth, Bar.y() + 14), f.colour(QStringLiteral("e_bar_2.bmp")));
    // The background, the buttons and the switch are drawn too.
    QCOMPARE(f.pixel(0, 0), f.colour(QStringLiteral("eq.bmp")));
    // Save's top-left pixel and Load's bottom-right pixel (15, 9) both show their up images.
    QCOMPARE(f.pixel(Save.x(), Save.y()), f.colour(QStringLiteral("e_sav_1.bmp")));
    QCOMPARE(f.pixel(Load.x() + 15, Load.y() + 9), f.colour(QStringLiteral("e_lod_1.bmp")));

    // A press draws the level line through the point pressed.
    f.press(Bar + QPoint(3 * BarWidth + 2, 17));
    // Column 26 / 8 = 3, and row offset 17 gives 20 - 17 = 3.
    QCOMPARE(f.state.EqualizerBands[3], 3);
    QCOMPARE(f.levelLine(3), Bar.y() + 17);
    // The column right of the sliders is the background.
    QCOMPARE(f.pixel(Bar.x() + 10 * BarWidth, Bar.y()), f.colour(QStringLiteral("eq.bmp")));
}

void EqualizerFormTest::oddHeightsStretchBothParts()
{
    // 41 rows: the upper part copies rows 0-20 of e_bar_2.bmp onto the column's rows 0-19, the
    // lower part rows 21-40 of e_bar_1.bmp onto rows 20-40.
    Fixture f;
    f.skin.writeImage(QStringLiteral("e_bar_1.bmp"), rowCoded(41, 1));
    f.skin.writeImage(QStringLiteral("e_bar_2.bmp"), rowCoded(41, 2));
    f.relayout("[EQ Bar]\nX1=10\nY1=5\n");
    TEQForm *window = f.open();
    QVERIFY(window);
    // The middle of slider 0's column.
    const int x = 10 + 4;
    const auto row = [&](int y) { return f.pixel(x, 5 + y); };
    QCOMPARE(row(0), qRgb(0, 100, 2));
    QCOMPARE(qBlue(row(19)), 2);
    // 21 source rows are squeezed onto 20, so row 19 may come from source row 19 or 20; only a
    // lower bound is checked.
    QVERIFY(qRed(row(19)) >= 19);
    QCOMPARE(qBlue(row(20)), 1);
    QCOMPARE(row(40), qRgb(40, 100, 1));

    // The bottom line (the pixel past the image) asks for one row more than e_bar_2.bmp has:
    // the whole column then shows it, stretched from its first row to its last.
    QVERIFY(window->HitElement(x, 5 + 41, true));
    // Offset 41 gives 20 - 41 = -21, one beyond the -20 that the bottom row gives.
    QCOMPARE(f.state.EqualizerBands[0], -21);
    QCOMPARE(row(0), qRgb(0, 100, 2));
    QCOMPARE(row(40), qRgb(40, 100, 2));
}

void EqualizerFormTest::recordBytes_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("first"); // the run of bands, left channel
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("byte"); // as a signed byte

    QTest::newRow("slider 0") << 0 << 20 << 0 << 1 << 20;
    QTest::newRow("slider 1") << 1 << 20 << 1 << 1 << 20;
    QTest::newRow("slider 6") << 6 << 20 << 10 << 3 << 20;
    // The sliders cover runs of 1, 1, 2, 2, 2, 2, 3, 5, 6 and 8 bands, which together fill a
    // channel's 32 bands; slider 9 takes bands 24-31.
    QTest::newRow("slider 9") << 9 << 20 << 24 << 8 << 20;
    QTest::newRow("-20 as 0xEC") << 4 << -20 << 6 << 2 << -20;
    QTest::newRow("127 passes") << 8 << 127 << 18 << 6 << 127;
    QTest::newRow("-128 passes") << 7 << -128 << 13 << 5 << -128;
    // 300 is 0x12C, and only the low byte 0x2C = 44 is kept.
    QTest::newRow("300: its low byte") << 2 << 300 << 2 << 2 << 44;
    // 200 is 0xC8, which read as a signed byte is 200 - 256 = -56.
    QTest::newRow("200: signed low byte") << 3 << 200 << 4 << 2 << -56;
}

void EqualizerFormTest::recordBytes()
{
    QFETCH(int, slider);
    QFETCH(int, value);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, byte);
    Fixture f;
    TEQForm *window = f.open();
    QVERIFY(window);
    f.state.EqualizerBands[size_t(slider)] = value;
    // Called directly, ApplyEqualizer sends exactly one SetCodecEqualizer carrying the current
    // bands.
    window->ApplyEqualizer();

    QCOMPARE(f.engine->calls, QStringList {QStringLiteral("SetCodecEqualizer")});
    QVERIFY(f.engine->equalizer);
    const EqualizerInfo &record = *f.engine->equalizer;
    for (int i = 0; i < 64; ++i) {
        // The record holds two channels of 32 bands, and i % 32 checks the right channel (32-63)
        // against the same runs as the left.
        const int band = i % 32;
        const int expected = band >= first && band < first + count ? byte : 0;
        QVERIFY2(record[size_t(i)] == expected, qPrintable(QString::number(i)));
    }
}

void EqualizerFormTest::switchSendsOrRemovesTheBands()
{
    Fixture f;
    // True is the on position, drawn with e_dbl_1.bmp.
    f.state.EqDisableButtonUp = true;
    f.state.EqualizerBands[9] = -20;
    TEQForm *window = f.open();
    QVERIFY(window);
    const QRgb on = f.colour(QStringLiteral("e_dbl_1.bmp"));
    const QRgb off = f.colour(QStringLiteral("e_dbl_2.bmp"));
    QCOMPARE(f.pixel(Disable.x(), Disable.y()), on);
    // Opening the window sends nothing.
    QVERIFY(f.engine->calls.isEmpty());

    f.press(Disable);
    QVERIFY(!f.state.EqDisableButtonUp);
    // Turning the switch off sends the off call, and the engine is left with no record.
    QCOMPARE(f.engine->calls, QStringList {QStringLiteral("SetCodecEqualizer off")});
    QVERIFY(!f.engine->equalizer);
    // (15, 9) is the switch image's bottom-right pixel, now showing the off image.
    QCOMPARE(f.pixel(Disable.x() + 15, Disable.y() + 9), off);

    f.press(Disable);
    QVERIFY(f.state.EqDisableButtonUp);
    QCOMPARE(f.engine->calls.last(), QStringLiteral("SetCodecEqualizer"));
    QVERIFY(f.engine->equalizer);
    // Turning the switch on resends the stored bands. Slider 9's -20 lands in bands 24-31 and
    // again in 56-63, where as an unsigned byte it reads 256 - 20 = 0xEC.
    QCOMPARE(f.engine->equalizer->at(31), std::int8_t(-20));
    QCOMPARE(quint8(f.engine->equalizer->at(63)), quint8(0xEC));
    QCOMPARE(f.pixel(Disable.x(), Disable.y()), on);
}

void EqualizerFormTest::slidersAndResetSendOnlyWhileOn_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void EqualizerFormTest::slidersAndResetSendOnlyWhileOn()
{
    QFETCH(bool, on);
    Fixture f;
    f.state.EqDisableButtonUp = on;
    TEQForm *window = f.open();
    QVERIFY(window);

    f.press(Bar + QPoint(9 * BarWidth, 0)); // slider 9 to 20
    QCOMPARE(f.state.EqualizerBands[9], 20);
    QCOMPARE(f.levelLine(9), Bar.y());
    QCOMPARE(f.engine->calls.size(), on ? 1 : 0);
    if (on) {
        EqualizerInfo expected {};
        // Slider 9's run: bands 24-31 of the left channel and 56-63 of the right.
        std::fill(expected.begin() + 24, expected.begin() + 32, 20);
        std::fill(expected.begin() + 56, expected.end(), 20);
        QCOMPARE(*f.engine->equalizer, expected);
    }

    // (15, 9) is the reset image's bottom-right pixel. Reset zeroes every band, which puts the
    // line at Bar.y + 20.
    f.press(Reset + QPoint(15, 9));
    QCOMPARE(f.state.EqualizerBands, Bands {});
    QCOMPARE(f.levelLine(9), Bar.y() + 20);
    // Each send adds one call, so while the switch is on the total reaches two, and while off it
    // stays at none.
    QCOMPARE(f.engine->calls.size(), on ? 2 : 0);
    if (on)
        QCOMPARE(*f.engine->equalizer, EqualizerInfo {});
}

void EqualizerFormTest::boxesIncludeThePixelPastTheImage_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("effect");

    QTest::newRow("exit far corner") << Exit + QPoint(12, 10) << "closed";
    QTest::newRow("reset far corner") << Reset + QPoint(16, 10) << "reset";
    QTest::newRow("switch far corner") << Disable + QPoint(16, 10) << "switched";
    // (80, 40) is the pixel past the sliders' far corner: column 10 counts as 9, and 20 - 40 =
    // -20.
    QTest::newRow("sliders far corner") << Bar + QPoint(80, 40) << "band 9 = -20";
    QTest::newRow("save far corner") << Save + QPoint(16, 10) << "text";
    QTest::newRow("load far corner") << Load + QPoint(16, 10) << "menu";
    // One pixel further lies outside every box, so there is no hit and no effect.
    QTest::newRow("past the load box") << Load + QPoint(17, 10) << "";
    QTest::newRow("below the sliders") << Bar + QPoint(40, 41) << "";
}

void EqualizerFormTest::boxesIncludeThePixelPastTheImage()
{
    QFETCH(QPoint, point);
    QFETCH(QString, effect);
    Fixture f;
    ScriptedDialogs dialogs;
    // With all bands at 5, a reset (all zero) and a moved slider (another value) stand out from
    // the untouched state.
    f.state.EqualizerBands.fill(5);
    TEQForm *window = f.open();
    QVERIFY(window);
    // False only reports the hit; the right-click below does the acting, so each effect happens
    // once.
    const bool hit = window->HitElement(point.x(), point.y(), false);
    QCOMPARE(hit, !effect.isEmpty());
    f.press(point, Qt::RightButton); // any button acts

    QStringList effects;
    if (!f.state.EqualizerShown)
        effects << QStringLiteral("closed");
    if (f.state.EqualizerBands == Bands {})
        effects << QStringLiteral("reset");
    if (f.state.EqDisableButtonUp)
        effects << QStringLiteral("switched");
    for (int band = 0; band < 10; ++band) {
        if (const int value = f.state.EqualizerBands[size_t(band)]; value != 5 && value != 0)
            effects << QStringLiteral("band %1 = %2").arg(band).arg(value);
    }
    // Save asks a text question and Load opens a menu; ScriptedDialogs records each with its kind.
    for (const ScriptedDialogs::Question &question : dialogs.questions)
        effects << question.kind;
    // The effects are joined in a fixed order and must equal the row's single expected effect, so
    // any extra effect also fails.
    QCOMPARE(effects.join(u','), effect);
}

void EqualizerFormTest::overlappingBoxesRunInTableOrder()
{
    // Reset, the switch and slider 0 share a corner: reset sends the flat bands, the switch
    // then turns the equalizer off, and the slider moves without sending.
    Fixture f;
    // Puts reset and the switch on slider 0's corner at (10, 10).
    f.relayout("[EQ Reset]\nX1=10\nY1=10\n[EQ Disable]\nX1=10\nY1=10\n");
    f.state.EqDisableButtonUp = true;
    // Bands at 7 make the reset's flat send and the slider's new value both visible.
    f.state.EqualizerBands.fill(7);
    QVERIFY(f.open());
    f.press(Bar);
    QCOMPARE(f.engine->calls,
        (QStringList {
            QStringLiteral("SetCodecEqualizer"), QStringLiteral("SetCodecEqualizer off")}));
    // Slider 0 pressed at row 0 gives 20; the other bands keep the reset's zeros.
    QCOMPARE(f.state.EqualizerBands, (Bands {20, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!f.state.EqDisableButtonUp);

    // The exit comes first: once the window is closed, its freed images give no more boxes.
    f.relayout("[EQ Exit]\nX1=10\nY1=10\n");
    QVERIFY(f.open());
    f.press(Bar + QPoint(1, 1));
    QVERIFY(!f.state.EqualizerShown);
    // Still 20 from the first press. Had slider 0 acted at row offset 1, it would read 19.
    QCOMPARE(f.state.EqualizerBands[0], 20);
    // The closed window is deleted later; flushing deferred deletes lets equalizer() return null.
    Fixture::settle();
    QVERIFY(!f.equalizer());
}

void EqualizerFormTest::opensSizedDockedAndOnce_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<bool>("playlist");
    QTest::addColumn<QPoint>("place");

    // The main window is at (100, 600), the playlist window 500 high above it.
    QTest::newRow("undocked") << false << true << QPoint(451, 325);
    // A docked window sits directly above the one it docks to: its 59 rows end at the main
    // window's top, y = 600.
    QTest::newRow("docked on the main window") << true << false << QPoint(100, 600 - 59);
    // The docked playlist, 500 high, has its top at 100, so the equalizer goes to 100 - 59.
    QTest::newRow("docked on the playlist") << true << true << QPoint(100, 100 - 59);
}

void EqualizerFormTest::opensSizedDockedAndOnce()
{
    QFETCH(bool, docked);
    QFETCH(bool, playlist);
    QFETCH(QPoint, place);
    Fixture f;
    f.form->move(100, 600);
    // The playlist is docked in every row, so when it is shown it stacks above the main window.
    f.state.PlaylistDocked = true;
    f.state.EqualizerDocked = docked;
    if (playlist)
        f.form->ShowPlaylist();
    TEQForm *window = f.open();
    QVERIFY(window);
    QVERIFY(f.state.EqualizerShown);
    QVERIFY(window->isVisible());
    // The window takes the size of the skin's eq.bmp.
    QCOMPARE(window->size(), QSize(150, 59));
    QCOMPARE(window->pos(), place);
    QCOMPARE(window->windowTitle(), QStringLiteral("EQForm"));
    // The main window's button shows the window open.
    QCOMPARE(f.at(190, 10), f.colour(QStringLiteral("m_eq_2.bmp")));
    // Closing the playlist window moves a docked equalizer onto the main window.
    if (playlist && docked) {
        QVERIFY(f.form->PlayListForm->close());
        QCOMPARE(window->pos(), QPoint(100, 600 - 59));
    }
    // A second opening keeps the one window.
    f.form->ShowEqualizer();
    QCOMPARE(f.equalizer(), window);
}

void EqualizerFormTest::reopeningKeepsTheSliders()
{
    Fixture f;
    QVERIFY(f.open());
    f.press(Bar + QPoint(2 * BarWidth, 5)); // slider 2 to 15
    // The exit image's corner closes the window and clears EqualizerShown.
    f.press(Exit);
    QVERIFY(!f.state.EqualizerShown);
    QCOMPARE(f.at(190, 10), f.colour(QStringLiteral("m_eq_1.bmp")));
    Fixture::settle();
    QVERIFY(!f.equalizer());

    QVERIFY(f.open());
    // The bands live in the shared state, not in the window, so the new window draws slider 2 at
    // 20 - 15 = 5 rows down.
    QCOMPARE(f.state.EqualizerBands[2], 15);
    QCOMPARE(f.levelLine(2), Bar.y() + 5);
    QCOMPARE(f.levelLine(1), Bar.y() + 20);
}

void EqualizerFormTest::freePointDragsOnlyWhileUndocked_data()
{
    QTest::addColumn<bool>("docked");
    QTest::addColumn<QPoint>("shift");

    QTest::newRow("undocked") << false << QPoint(12, 7);
    QTest::newRow("docked") << true << QPoint(0, 0);
}

void EqualizerFormTest::freePointDragsOnlyWhileUndocked()
{
    QFETCH(bool, docked);
    QFETCH(QPoint, shift);
    Fixture f;
    f.state.EqualizerDocked = docked;
    TEQForm *window = f.open();
    QVERIFY(window);
    // Waits until the window is shown, so pos() and mapToGlobal give its placed coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPoint start = window->pos();
    const auto send
        = [window](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
              // Each event carries both local and global positions; sendEvent delivers it at once,
              // without the event loop.
              QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button,
                  buttons, Qt::NoModifier);
              QCoreApplication::sendEvent(window, &event);
          };
    // Left of the sliders is no element.
    send(QEvent::MouseButtonPress, QPoint(3, 30), Qt::LeftButton, Qt::LeftButton);
    // The drag crosses slider 0's column (x 10-17) but must not set it, because it began on no
    // element.
    send(QEvent::MouseMove, QPoint(15, 37), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(15, 37), Qt::LeftButton, Qt::NoButton);
    // Undocked, the window follows the pointer by (15 - 3, 37 - 30) = (12, 7); docked, it stays
    // put.
    QCOMPARE(window->pos(), start + shift);
    QCOMPARE(f.state.EqualizerBands, Bands {});
}

void EqualizerFormTest::reopensAtStartAboveThePlaylist()
{
    Fixture f;
    ScriptedDialogs dialogs; // the mixer's message, if any
    const QString file = f.dir.filePath(QStringLiteral("Zorvy.conf"));
    QFile settings(file);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // Settings asking for both the playlist and the equalizer to be open at start.
    settings.write("[PLAYLIST]\nOpen=1\n[EQUALIZER]\nOpen=1\n");
    settings.close();
    f.form->move(100, 600);
    f.state.PlaylistDocked = f.state.EqualizerDocked = true;
    // Startup reads the settings and opens both windows itself, without ShowEqualizer being
    // called.
    f.module->DataModule1Create(SettingsStore(file));

    QVERIFY(f.state.PlaylistShown && f.state.EqualizerShown);
    TEQForm *window = f.equalizer();
    QVERIFY(window);
    // Docked above the playlist, whose top is at 100 because the main window is at 600.
    QCOMPARE(window->pos(), QPoint(100, 100 - 59));
    // The sliders start in the middle and nothing is sent.
    QCOMPARE(f.levelLine(0), Bar.y() + 20);
    // Startup may make other engine calls, so only the absence of SetCodecEqualizer is checked.
    QVERIFY(!f.engine->calls.contains(QStringLiteral("SetCodecEqualizer")));
}

QTEST_MAIN(EqualizerFormTest)
#include "EqualizerFormTest.moc"
