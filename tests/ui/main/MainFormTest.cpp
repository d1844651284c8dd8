/*
 * Checks how the main window draws its skin face, text fields, diode bar and VU bars, how it maps
 * presses onto elements, how it drags, and how it takes a transparent shape. It uses a small test
 * skin and a face left black until something draws. Each test builds its own fixture, with a
 * window whose element presses are recorded instead of carried out. A test compares single canvas
 * pixels against the colour of the bitmap expected there. Layout edits made through relayout or
 * writeLayout show at the next look-up, because the layout is rechecked every time.
 */
#include "support/MainWindowFixture.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zorvy;

namespace {

// Keeps press handling observable: HitElement and mouse events still choose the elements, but
// their actions only append to performed.
class RecordingMainForm : public TMainForm
{
public:
    using TMainForm::TMainForm;
    // Lists the elements in the order the window asked to perform them, with one entry per element
    // per press.
    QList<MainElement> performed;

protected:
    void pressElement(MainElement element, QPoint) override { performed << element; }
};

// A window that only records which elements a press would carry out, on a face not painted
// yet (black), so a test sees exactly what one drawing operation drew. Layout edits show at the
// very next look-up.
struct Fixture : MainWindowFixture<RecordingMainForm>
{
    // A blank face starts black, so any pixel not black was drawn by the operation under test.
    Fixture()
        : MainWindowFixture(Face::Blank)
    {
        // An interval of 0 makes the layout file be checked at every look-up. Without it, a layout
        // written during a test could go unseen.
        form->SkinLayout->setRecheckInterval(0);
    }
};

// Counts the pixels of rect that differ from colour.
int pixelsOtherThan(const QImage &image, const QRect &rect, QRgb colour)
{
    int count = 0;
    // QRect's right and bottom are the last pixels inside the rect, so both loops include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) != colour;
    }
    return count;
}

// Builds the mouse event by hand and delivers it synchronously, so a test can send a press without
// a release, or a move with a button held. button is the button that changed; buttons are those
// held after the event.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class MainFormTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsTheSkinAndTakesItsSize();
    void missingBitmapFailsTheLoad();
    void buttonImageFollowsItsFlag_data();
    void buttonImageFollowsItsFlag();
    void wholeFacePaintsOverButtonsAndFormPaintPutsThemBack();
    void textFillsWithTheBackgroundPixelAndStaysInside();
    void textStoreByFieldNumber();
    void emptyFieldKeepsItsText();
    void diodeSegments();
    void vuBars();
    void vuBarsDrawnInStepsEndAsOneDraw_data();
    void vuBarsDrawnInStepsEndAsOneDraw();
    void hitBoxesIncludeThePixelPastTheImage_data();
    void hitBoxesIncludeThePixelPastTheImage();
    void overlappingElementsAllRunInTableOrder();
    void pressesOfAnyButtonReachElements();
    void freePointDragsTheWindow();
    void transparentShape_data();
    void transparentShape();
};

// The test skin's background is 350 × 200, and the window takes exactly that size.
void MainFormTest::loadsTheSkinAndTakesItsSize()
{
    Fixture f;
    QCOMPARE(f.form->size(), QSize(350, 200));
    QCOMPARE(f.form->canvas().size(), QSize(350, 200));
}

// One missing bitmap is enough to fail the load. Drawing must then do nothing, and no point may
// hit an element.
void MainFormTest::missingBitmapFailsTheLoad()
{
    test::TestSkin skin;
    skin.remove(QStringLiteral("m_vu_2.bmp"));
    SharedState state;
    state.SkinFolder = skin.folder();
    TMainForm form(state);
    QVERIFY(!form.LoadSkinBitmaps());
    // Nothing draws and nothing hits without a skin.
    form.FormPaint();
    QVERIFY(!form.HitElement(10, 10, false));
}

// element is an element number, which indexes the flag table in buttonImageFollowsItsFlag. place
// is the image's top-left corner. setImage is shown while the flag is true, clearImage while it is
// false. For Previous, Play and Pause the true flag shows the _1 image.
void MainFormTest::buttonImageFollowsItsFlag_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("setImage");
    QTest::addColumn<QString>("clearImage");

    QTest::newRow("volume") << 1 << QPoint(10, 10) << "m_vol_2.bmp"
                            << "m_vol_1.bmp";
    QTest::newRow("config") << 5 << QPoint(160, 10) << "m_cfg_2.bmp"
                            << "m_cfg_1.bmp";
    QTest::newRow("previous") << 6 << QPoint(10, 40) << "m_prev_1.bmp"
                              << "m_prev_2.bmp";
    QTest::newRow("play") << 9 << QPoint(100, 40) << "m_play_1.bmp"
                          << "m_play_2.bmp";
    QTest::newRow("equalizer") << 11 << QPoint(190, 10) << "m_eq_2.bmp"
                               << "m_eq_1.bmp";
    QTest::newRow("pause") << 12 << QPoint(130, 40) << "m_paus_1.bmp"
                           << "m_paus_2.bmp";
    QTest::newRow("repeat") << 13 << QPoint(130, 10) << "m_rpt_2.bmp"
                            << "m_rpt_1.bmp";
}

void MainFormTest::buttonImageFollowsItsFlag()
{
    QFETCH(int, element);
    QFETCH(QPoint, place);
    QFETCH(QString, setImage);
    QFETCH(QString, clearImage);
    Fixture f;
    // Indexed by element number. Element 0 is the whole face and has no flag.
    bool SharedState::*const flags[] = {nullptr, &SharedState::VolumeMode, &SharedState::Muted,
        &SharedState::BalanceMode, &SharedState::ShuffleMode, &SharedState::ConfigShown,
        &SharedState::PreviousButtonUp, &SharedState::PlaylistShown, &SharedState::StopButtonUp,
        &SharedState::PlayButtonUp, &SharedState::NextButtonUp, &SharedState::EqualizerShown,
        &SharedState::PauseButtonUp, &SharedState::RepeatMode};
    // The button images are 20 × 12, so last is the image's bottom-right pixel.
    const QPoint last = place + QPoint(19, 11);

    f.state.*flags[element] = true;
    f.form->RedrawElement(element);
    QCOMPARE(f.at(place.x(), place.y()), f.skin.colour(setImage));
    QCOMPARE(f.at(last.x(), last.y()), f.skin.colour(setImage));
    QCOMPARE(f.at(last.x() + 1, last.y()), qRgb(0, 0, 0)); // nothing drawn past the image

    f.state.*flags[element] = false;
    f.form->RedrawElement(element);
    QCOMPARE(f.at(place.x(), place.y()), f.skin.colour(clearImage));
}

// Element 0 repaints the background together with the diode bar and the text fields, but not the
// buttons. So the title fill covers Stop, the bar stays above Next, and only FormPaint draws the
// buttons back on top.
void MainFormTest::wholeFacePaintsOverButtonsAndFormPaintPutsThemBack()
{
    Fixture f;
    // Stop lies over the title field, Next over the diode bar's first segments.
    f.relayout("[Stop]\nX1=12\nY1=72\n[Next]\nX1=36\nY1=58\n[Main Diod]\nX1=40\nY1=62\n");
    f.state.StopButtonUp = true;
    f.form->FormPaint();
    QCOMPARE(f.at(0, 0), f.colour("main.bmp"));
    QCOMPARE(f.at(6, 128), f.colour("m_logo.bmp"));
    QCOMPARE(f.at(334, 4), f.colour("m_exit_1.bmp"));
    QCOMPARE(f.at(318, 4), f.colour("m_mini_1.bmp"));
    QCOMPARE(f.at(10, 10), f.colour("m_vol_1.bmp"));
    QCOMPARE(f.at(13, 73), f.colour("m_stop_1.bmp"));
    QCOMPARE(f.at(31, 83), f.colour("m_stop_1.bmp"));
    QCOMPARE(f.at(41, 63), f.colour("m_next_2.bmp"));
    QCOMPARE(f.at(60, 63), f.colour("m_diod_2.bmp"));

    f.form->RedrawElement(0);
    QCOMPARE(f.at(10, 10), f.colour("main.bmp"));
    QCOMPARE(f.at(13, 73), f.colour("main.bmp")); // the title field's fill
    QCOMPARE(f.at(41, 63), f.colour("m_diod_2.bmp"));

    f.form->FormPaint();
    QCOMPARE(f.at(10, 10), f.colour("m_vol_1.bmp"));
    QCOMPARE(f.at(13, 73), f.colour("m_stop_1.bmp"));
    QCOMPARE(f.at(41, 63), f.colour("m_next_2.bmp"));
}

// The background gets a distinct colour at the title field's top-left pixel. A fill in that colour
// shows the field is cleared with the background pixel at its corner.
void MainFormTest::textFillsWithTheBackgroundPixelAndStaysInside()
{
    Fixture f;
    QImage background(350, 200, QImage::Format_RGB32);
    background.fill(f.colour("main.bmp"));
    background.setPixel(10, 70, qRgb(200, 220, 240)); // the title field's corner
    f.skin.writeImage(QStringLiteral("main.bmp"), background);
    QVERIFY(f.form->LoadSkinBitmaps());
    f.form->FormPaint();

    // The field covers x 10 to 199 and y 70 to 83.
    const QRect title(10, 70, 190, 14); // right and bottom edges excluded
    const QImage before = f.form->canvas();
    f.form->ShowText(QStringLiteral("Title"), 3,
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW gjpqy"));
    const QImage after = f.form->canvas();

    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            // A text far wider than the field must leave every pixel outside the field untouched.
            if (!title.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2 outside the field changed").arg(x).arg(y)));
        }
    }
    QCOMPARE(after.pixel(10, 70), qRgb(200, 220, 240));
    QCOMPARE(after.pixel(199, 83), qRgb(200, 220, 240)); // the text ends before the corner
    int black = 0;
    for (int y = title.top(); y <= title.bottom(); ++y) {
        for (int x = title.left(); x <= title.right(); ++x)
            black += after.pixel(x, y) == qRgb(0, 0, 0);
    }
    // The text is drawn in black, so enough black pixels in the field show it really was written.
    QVERIFY(black > 50);

    // A short text leaves the rest of the field in the fill colour.
    f.form->ShowText(QStringLiteral("Title"), 3, QStringLiteral("i"));
    // The first 20 columns are skipped, since that is where the "i" may be drawn.
    QCOMPARE(
        pixelsOtherThan(f.form->canvas(), title.adjusted(20, 0, 0, 0), qRgb(200, 220, 240)), 0);
}

// Field 3 in the Title box is remembered in TitleText and redrawn by FormPaint. Field 10 drawn in
// the same box is only painted, and storedText(10) stays empty.
void MainFormTest::textStoreByFieldNumber()
{
    Fixture f;
    f.form->FormPaint();
    const QRect title(10, 70, 190, 14);
    f.form->ShowText(QStringLiteral("Title"), 3, QStringLiteral("Stored"));
    const QImage stored = f.form->canvas().copy(title);

    f.form->ShowText(QStringLiteral("Title"), 10, QStringLiteral("Other words entirely"));
    QVERIFY(f.form->canvas().copy(title) != stored); // drawn, but not stored
    QCOMPARE(f.form->TitleText, QStringLiteral("Stored"));
    QCOMPARE(f.form->storedText(10), QString());

    f.form->FormPaint();
    QCOMPARE(f.form->canvas().copy(title), stored);
}

// A Title section with only X1 and Y1 gives the field no area. ShowText then draws nothing but
// still stores the text, and FormPaint shows it once the layout gives the field its box again.
void MainFormTest::emptyFieldKeepsItsText()
{
    Fixture f;
    f.skin.writeLayout("[Title]\nX1=10\nY1=70\n");
    f.form->FormPaint();
    const QImage before = f.form->canvas();
    f.form->ShowText(QStringLiteral("Title"), 3, QStringLiteral("Hidden"));
    QCOMPARE(f.form->canvas(), before);
    QCOMPARE(f.form->TitleText, QStringLiteral("Hidden"));

    f.relayout("");
    f.form->FormPaint();
    QVERIFY(pixelsOtherThan(f.form->canvas(), QRect(10, 70, 190, 14), f.colour("main.bmp")) > 0);
}

// Segments run from 1 to 18 and are 8 pixels wide each, starting at x = 8 on rows 177 to 182.
// Segment 17 therefore starts at 8 + 16 × 8 = 136, and x = 152 lies past the bar. DiodeStates is
// zero-based, so segment 17 is stored at index 16.
void MainFormTest::diodeSegments()
{
    Fixture f;
    f.form->FormPaint();
    f.form->DrawDiode(1, 1);
    f.form->DrawDiode(18, 1);
    f.form->DrawDiode(17, 2);
    QCOMPARE(f.at(8, 177), f.colour("m_diod_1.bmp"));
    QCOMPARE(f.at(8 + 17 * 8 + 7, 182), f.colour("m_diod_1.bmp"));
    QCOMPARE(f.at(8 + 16 * 8, 177), f.colour("m_diod_2.bmp"));
    QCOMPARE(f.at(8 + 18 * 8, 177), f.colour("main.bmp"));
    QCOMPARE(f.state.DiodeStates[16], 2);

    const auto states = f.state.DiodeStates;
    const QImage before = f.form->canvas();
    // Segments 0 and 19 lie outside the bar: they change neither the stored states nor the canvas.
    f.form->DrawDiode(0, 1);
    f.form->DrawDiode(19, 1);
    QCOMPARE(f.state.DiodeStates, states);
    QCOMPARE(f.form->canvas(), before);

    // The whole face shows the bar as last drawn.
    f.form->RedrawElement(0);
    QCOMPARE(f.at(8, 177), f.colour("m_diod_1.bmp"));
    QCOMPARE(f.at(16, 177), f.colour("m_diod_2.bmp"));
}

void MainFormTest::vuBars()
{
    Fixture f;
    f.form->FormPaint();
    const QRgb lit = f.colour("m_vu_1.bmp");
    const QRgb unlit = f.colour("m_vu_2.bmp");
    // 0.8125 x 40 = 32.5 lights 32 rows (halves to even); 0.4375 x 40 = 17.5 lights 18.
    f.form->DrawVU(0.8125, 0.4375);
    // The left bar spans x 286 to 291 and the right bar x 292 to 297, each 40 rows tall from y =
    // 18 and lit from the bottom. 32 lit rows leave rows 0 to 7 unlit, and 18 lit rows leave rows
    // 0 to 21 unlit.
    QCOMPARE(f.at(286, 18 + 7), unlit);
    QCOMPARE(f.at(291, 18 + 8), lit);
    QCOMPARE(f.at(292, 18 + 21), unlit);
    QCOMPARE(f.at(297, 18 + 22), lit);
    QCOMPARE(f.at(297, 18 + 39), lit);
    QCOMPARE(f.at(298, 18), f.colour("main.bmp"));
    QCOMPARE(f.at(286, 18 + 40), f.colour("main.bmp"));

    // A level of 0 leaves its bar as it was.
    f.form->DrawVU(0, 0.25);
    // The right bar now lights 0.25 × 40 = 10 rows, rows 30 to 39, while the left bar keeps its
    // 32.
    QCOMPARE(f.at(286, 18 + 8), lit);
    QCOMPARE(f.at(292, 18 + 29), unlit);
    QCOMPARE(f.at(292, 18 + 30), lit);
}

void MainFormTest::vuBarsDrawnInStepsEndAsOneDraw_data()
{
    // Levels drawn one after the other; overdraw: the whole face, or a text over the bars,
    // is drawn before the last levels.
    enum Overdraw
    {
        None,
        WholeFace,
        TextOverBars
    };
    QTest::addColumn<QList<QPointF>>("steps");
    QTest::addColumn<int>("overdraw");

    QTest::newRow("rising") << QList<QPointF> {{0.25, 0.5}, {0.75, 0.9}} << int(None);
    QTest::newRow("falling") << QList<QPointF> {{0.9, 0.75}, {0.1, 0.2}} << int(None);
    QTest::newRow("one up, one down") << QList<QPointF> {{0.2, 0.9}, {0.7, 0.3}} << int(None);
    QTest::newRow("a zero between")
        << QList<QPointF> {{0.5, 0.6}, {0, 0.6}, {0.3, 0.6}} << int(None);
    QTest::newRow("same after the whole face")
        << QList<QPointF> {{0.5, 0.5}, {0.5, 0.5}} << int(WholeFace);
    QTest::newRow("same after a text over the bars")
        << QList<QPointF> {{0.5, 0.5}, {0.5, 0.5}} << int(TextOverBars);
}

// The last DrawVU must leave the bars exactly as a single draw of the same levels leaves them on a
// freshly painted face, whatever earlier steps or overdraw left there. In "a zero between", the
// final bars therefore match 0.3 alone.
void MainFormTest::vuBarsDrawnInStepsEndAsOneDraw()
{
    QFETCH(QList<QPointF>, steps);
    QFETCH(int, overdraw);
    const QRect bars(286, 18, 12, 40);
    Fixture stepped;
    stepped.form->FormPaint();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Overdraw is compared as a plain int: 1 is WholeFace and 2 is TextOverBars, following the
        // enum's order.
        if (i == steps.size() - 1 && overdraw == 1)
            stepped.form->RedrawElement(0);
        if (i == steps.size() - 1 && overdraw == 2) {
            const QImage before = stepped.form->canvas().copy(bars);
            // Stretches the title field over the bars so the text written next paints into them.
            stepped.relayout("[Title]\nX1=280\nY1=10\nX2=300\nY2=60\n");
            stepped.form->ShowText(QStringLiteral("Title"), MainView::TitleField, "W");
            QVERIFY2(stepped.form->canvas().copy(bars) != before, "the text reaches the bars");
        }
        stepped.form->DrawVU(steps[i].x(), steps[i].y());
    }
    Fixture once;
    once.form->FormPaint();
    once.form->DrawVU(steps.back().x(), steps.back().y());
    QCOMPARE(stepped.form->canvas().copy(bars), once.form->canvas().copy(bars));
}

// A hit box reaches one pixel right of and one pixel below its image. Volume, whose image is 20 ×
// 12 at (10, 10), is hit up to (30, 22). The diode bar, which ends at x = 151 and y = 182, is hit
// at (152, 183). The logo and the text fields take no presses.
void MainFormTest::hitBoxesIncludeThePixelPastTheImage_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hit");

    QTest::newRow("top-left") << QPoint(10, 10) << true;
    QTest::newRow("one past the image") << QPoint(30, 22) << true;
    QTest::newRow("two past") << QPoint(31, 10) << false;
    QTest::newRow("above") << QPoint(10, 9) << false;
    QTest::newRow("diode bar's last column") << QPoint(8 + 18 * 8, 183) << true;
    QTest::newRow("past the diode bar") << QPoint(8 + 18 * 8 + 1, 177) << false;
    QTest::newRow("logo") << QPoint(10, 130) << false;
    QTest::newRow("text field") << QPoint(50, 75) << false;
    QTest::newRow("exit") << QPoint(346, 14) << true;
}

void MainFormTest::hitBoxesIncludeThePixelPastTheImage()
{
    QFETCH(QPoint, point);
    QFETCH(bool, hit);
    Fixture f;
    // Passing false only tests for a hit, so performed must stay empty.
    QCOMPARE(f.form->HitElement(point.x(), point.y(), false), hit);
    QVERIFY(f.form->performed.isEmpty());
}

// After the relayout, Volume, Mute and Exit all cover (40, 10). The order expected, Volume before
// Mute before Exit, follows the element numbers: Volume is 1 and Mute is 2 in the flag table.
void MainFormTest::overlappingElementsAllRunInTableOrder()
{
    Fixture f;
    // Exit, Mute and Volume share one spot: all run, in table order.
    f.relayout("[Main Exit]\nX1=40\nY1=10\n[Volume]\nX1=40\nY1=10\n");
    QVERIFY(f.form->HitElement(45, 15, true));
    QCOMPARE(f.form->performed,
        (QList<MainElement> {MainElement::Volume, MainElement::Mute, MainElement::Exit}));
    f.form->performed.clear();
    QVERIFY(f.form->HitElement(60, 22, true)); // Mute's box edge only; Exit's image is 12 wide
    QCOMPARE(f.form->performed, (QList<MainElement> {MainElement::Volume, MainElement::Mute}));
}

// Left, right and middle presses on Play all perform Play, so the button does not filter element
// presses.
void MainFormTest::pressesOfAnyButtonReachElements()
{
    Fixture f;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        sendMouse(f.form.get(), QEvent::MouseButtonPress, QPoint(100, 40), button, button);
    QCOMPARE(f.form->performed,
        (QList<MainElement> {MainElement::Play, MainElement::Play, MainElement::Play}));
}

// A left press on a point with no element starts a drag. Moving the mouse by (12, 7) moves the
// window by the same amount, performs no element, and emits moved.
void MainFormTest::freePointDragsTheWindow()
{
    Fixture f;
    f.form->show();
    // Waits until the window is exposed, so that pos() and the drag act on a real window.
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    QSignalSpy moved(f.form.get(), &SkinnedWindow::moved);
    const QPoint start = f.form->pos();
    sendMouse(
        f.form.get(), QEvent::MouseButtonPress, QPoint(250, 150), Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.form.get(), QEvent::MouseMove, QPoint(262, 157), Qt::NoButton, Qt::LeftButton);
    sendMouse(
        f.form.get(), QEvent::MouseButtonRelease, QPoint(262, 157), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.form->pos(), start + QPoint(12, 7));
    QVERIFY(f.form->performed.isEmpty());
    QVERIFY(moved.count() >= 1);

    // After the release a move drags nothing.
    sendMouse(f.form.get(), QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.form->pos(), start + QPoint(12, 7));
}

// A row is shaped only with Enabled=1 and a key point inside the image. Here (5, 190) lies in the
// key-coloured strip, a value of 2 leaves the window unshaped, and x = 350 is one past the last
// column.
void MainFormTest::transparentShape_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("shaped");

    QTest::newRow("enabled") << QByteArray("[Transparency Main]\nEnabled=1\nX=5\nY=190\n") << true;
    QTest::newRow("enabled 2") << QByteArray("[Transparency Main]\nEnabled=2\nX=5\nY=190\n")
                               << false;
    QTest::newRow("key off the image")
        << QByteArray("[Transparency Main]\nEnabled=1\nX=350\nY=0\n") << false;
    QTest::newRow("absent") << QByteArray() << false;
}

// When shaped, the hole is exactly the key-coloured rows 185 to 199, so the mask is 350 × 185.
void MainFormTest::transparentShape()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, shaped);
    Fixture f;
    QImage background(350, 200, QImage::Format_RGB32);
    background.fill(f.colour("main.bmp"));
    // The bottom strip is in the key colour, but the diode bar lies there too.
    for (int x = 0; x < 350; ++x) {
        for (int y = 185; y < 200; ++y)
            background.setPixel(x, y, qRgb(255, 0, 255));
    }
    f.skin.writeImage(QStringLiteral("main.bmp"), background);
    QVERIFY(f.form->LoadSkinBitmaps());
    f.relayout(section);
    f.form->ApplySkinRegion();

    QCOMPARE(f.form->shape().isShaped(), shaped);
    QCOMPARE(!f.form->mask().isEmpty(), shaped);
    if (shaped)
        QCOMPARE(f.form->mask(), QRegion(0, 0, 350, 185));
    // onFace is false in the hole, and only there.
    QCOMPARE(f.form->onFace(QPoint(100, 190)), !shaped);
    QVERIFY(f.form->onFace(QPoint(100, 184)));

    // Presses in a hole reach nothing, even where an element's box reaches.
    f.relayout(section + "[Play]\nX1=100\nY1=180\n");
    sendMouse(
        f.form.get(), QEvent::MouseButtonPress, QPoint(101, 190), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(f.form->performed.isEmpty(), shaped);
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
