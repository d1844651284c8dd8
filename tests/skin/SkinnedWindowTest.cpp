// What the three skinned windows share, on a window of each kind: the defaults of its own
// sections when the layout says nothing, and the shape from its own transparency section.
#include "support/TestSkin.h"

#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"
#include "skin/SkinnedWindow.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTest>

using namespace zorvy;

namespace {

class ProbeWindow : public SkinnedWindow
{
public:
    ProbeWindow(const skinfiles::WindowSkin &skin, const SkinLayout &layout)
        : SkinnedWindow(skin)
        , m_layout(layout)
    { }

    std::span<const SkinElement> elements() const override { return {}; }
    void performElement(int, QPoint) override { }

    using SkinnedWindow::loadSkinBitmaps;
    using SkinnedWindow::setFaceSize;

    bool systemMoveTaken = false; // whether a window manager takes the move
    int systemMoves = 0;
    using SkinnedWindow::drawOnFace;
    using SkinnedWindow::origin;
    using SkinnedWindow::showNow;
    using SkinnedWindow::textBox;
    QList<QRegion> painted; // the region of each paint, in order

protected:
    const SkinLayout *layoutFile() const override { return &m_layout; }
    bool startSystemMove() override
    {
        ++systemMoves;
        return systemMoveTaken;
    }
    void paintEvent(QPaintEvent *event) override
    {
        painted << event->region();
        SkinnedWindow::paintEvent(event);
    }

private:
    const SkinLayout &m_layout;
};

} // namespace

class SkinnedWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachWindowHasItsOwnDefaults_data();
    void eachWindowHasItsOwnDefaults();
    void eachWindowTakesItsOwnShape_data();
    void eachWindowTakesItsOwnShape();
    void reloadTakesAWholeSkinOrNothing();
    void freePointMovesTheWindow_data();
    void freePointMovesTheWindow();
    void drawnNowIsPaintedBeforeTheEventLoop_data();
    void drawnNowIsPaintedBeforeTheEventLoop();
    void everyDeviceShowsTheFace_data();
    void everyDeviceShowsTheFace();
};

void SkinnedWindowTest::eachWindowHasItsOwnDefaults_data()
{
    QTest::addColumn<int>("window"); // main, playlist, equalizer
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("field");
    QTest::addColumn<QRect>("expected"); // an image section's corner as an empty rectangle

    QTest::newRow("main exit") << 0 << "Main Exit" << false << QRect(283, 166, 0, 0);
    QTest::newRow("main text field is empty") << 0 << "Title" << true << QRect(0, 0, 0, 0);
    QTest::newRow("playlist scroll down") << 1 << "Scroll Down" << false << QRect(272, 125, 0, 0);
    QTest::newRow("playlist total") << 1 << "Playlist Total" << true << QRect(273, 170, 61, 16);
    QTest::newRow("playlist list area") << 1 << "Main Playlist" << true << QRect(22, 20, 231, 14);
    QTest::newRow("equalizer bar") << 2 << "EQ Bar" << false << QRect(283, 166, 0, 0);
    // A section of another window has no default here.
    QTest::newRow("main exit on the equalizer") << 2 << "Main Exit" << false << QRect(0, 0, 0, 0);
}

void SkinnedWindowTest::eachWindowHasItsOwnDefaults()
{
    QFETCH(int, window);
    QFETCH(QString, section);
    QFETCH(bool, field);
    QFETCH(QRect, expected);
    test::TestSkin skin;
    skin.remove(QLatin1String(skinfiles::LayoutFile));
    const SkinLayout layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
    ProbeWindow probe(*skinfiles::Windows[window], layout);

    const QRect actual = field ? probe.textBox(section) : QRect(probe.origin(section), QSize(0, 0));
    QCOMPARE(actual, expected);
}

void SkinnedWindowTest::eachWindowTakesItsOwnShape_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("shaped");

    QTest::newRow("main") << 0 << false;
    QTest::newRow("playlist") << 1 << true;
    QTest::newRow("equalizer") << 2 << false;
}

void SkinnedWindowTest::eachWindowTakesItsOwnShape()
{
    QFETCH(int, window);
    QFETCH(bool, shaped);
    test::TestSkin skin;
    // The backgrounds are of one colour: a shaped window loses all of it.
    skin.writeLayout("[Transparency Playlist]\nEnabled=1\nX=0\nY=0\n");
    const SkinLayout layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
    ProbeWindow probe(*skinfiles::Windows[window], layout);
    QVERIFY(probe.loadSkinBitmaps(skin.folder()));
    QCOMPARE(probe.size(), skin.size(QLatin1String(skinfiles::Windows[window]->background())));

    probe.ApplySkinRegion();
    QCOMPARE(probe.shape().isShaped(), shaped);
    QCOMPARE(probe.onFace(QPoint(5, 5)), !shaped);
}

// A skin that lacks a file leaves the window as it was; a whole one replaces bitmaps, size and
// face at once.
void SkinnedWindowTest::reloadTakesAWholeSkinOrNothing()
{
    test::TestSkin skin;
    test::TestSkin other;
    const SkinLayout layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
    ProbeWindow probe(skinfiles::PlaylistWindowSkin, layout);
    QVERIFY(probe.loadSkinBitmaps(skin.folder()));
    probe.FormPaint();
    const QRgb before = skin.colour(QStringLiteral("playlist.bmp"));
    QImage background(200, 300, QImage::Format_RGB32);
    background.fill(0xff112233);
    other.writeImage(QStringLiteral("playlist.bmp"), background);
    other.remove(QStringLiteral("p_diod_2.bmp"));

    QVERIFY(!probe.reloadSkin(other.folder()));
    QCOMPARE(probe.failedSkinFile(), QStringLiteral("p_diod_2.bmp"));
    QVERIFY(probe.bitmaps().isLoaded());
    QCOMPARE(probe.size(), QSize(350, 500));
    QCOMPARE(probe.canvas().pixel(0, 0), before);

    other.writeImage(QStringLiteral("p_diod_2.bmp"), QImage(8, 100, QImage::Format_RGB32));
    QVERIFY(probe.reloadSkin(other.folder()));
    QVERIFY(probe.failedSkinFile().isEmpty());
    QCOMPARE(probe.size(), QSize(200, 300));
    QCOMPARE(probe.canvas().size(), QSize(200, 300));
    QCOMPARE(probe.canvas().pixel(199, 299), 0xff112233u);
}

// A draw at the meter's rate reaches the screen within its own call, at every scale; any other
// draw waits for the event loop, which gathers draws into one paint.
void SkinnedWindowTest::drawnNowIsPaintedBeforeTheEventLoop_data()
{
    QTest::addColumn<int>("scale");
    for (int scale : {1, 2, 3})
        QTest::addRow("%dx", scale) << scale;
}

void SkinnedWindowTest::drawnNowIsPaintedBeforeTheEventLoop()
{
    QFETCH(int, scale);
    test::TestSkin skin;
    const SkinLayout layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
    ProbeWindow probe(skinfiles::MainWindowSkin, layout);
    QVERIFY(probe.loadSkinBitmaps(skin.folder()));
    probe.setScaleSetting(scale);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QTRY_VERIFY(!probe.painted.isEmpty());
    QTest::qWait(50);
    probe.painted.clear();
    // A pixel of the face, and the last pixel of its block, as the screen shows them.
    const auto shown = [&probe, scale](QPoint at, int inBlock = 0) {
        return probe.screen()
            ->grabWindow(probe.winId())
            .toImage()
            .pixel(at * scale + QPoint(inBlock, inBlock));
    };
    const QRgb redPixel = QColor(Qt::red).rgb();
    const QRgb before = shown(QPoint(51, 11));
    QVERIFY(before != redPixel);

    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    probe.showNow([&] {
        probe.drawOnFace(QPoint(10, 10), red);
        probe.drawOnFace(QPoint(30, 10), red);
    });
    QCOMPARE(shown(QPoint(10, 10)), redPixel);
    QCOMPARE(shown(QPoint(33, 13), scale - 1), redPixel);
    QVERIFY(shown(QPoint(14, 10)) != redPixel);
    QCOMPARE(probe.canvas().pixel(31, 11), redPixel);

    probe.drawOnFace(QPoint(50, 10), red);
    QCOMPARE(shown(QPoint(51, 11)), before);
    QTRY_COMPARE(probe.painted.size(), 1);
    QCOMPARE(probe.painted.back(), QRegion(50 * scale, 10 * scale, 4 * scale, 4 * scale));
    QCOMPARE(shown(QPoint(51, 11)), redPixel);
}

// Whatever the paint goes into, the face shows as drawn: the window's backing store gets copied
// rows, a render into an image (here at an offset) a painter.
void SkinnedWindowTest::everyDeviceShowsTheFace_data()
{
    QTest::addColumn<int>("device"); // 0: the screen; else QWidget::render into an image of this
    QTest::addColumn<QPoint>("offset"); // where the face's corner lies on the device

    QTest::newRow("screen") << 0 << QPoint(0, 0);
    QTest::newRow("premultiplied image")
        << int(QImage::Format_ARGB32_Premultiplied) << QPoint(5, 7);
    QTest::newRow("24-bit image") << int(QImage::Format_RGB888) << QPoint(5, 7);
}

void SkinnedWindowTest::everyDeviceShowsTheFace()
{
    QFETCH(int, device);
    QFETCH(QPoint, offset);
    test::TestSkin skin;
    const SkinLayout layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
    ProbeWindow probe(skinfiles::MainWindowSkin, layout);
    QVERIFY(probe.loadSkinBitmaps(skin.folder()));
    probe.FormPaint();
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    QTRY_VERIFY(!probe.painted.isEmpty());

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    probe.showNow([&] { probe.drawOnFace(QPoint(10, 20), red); });
    // Past the right edge: only the part on the face is drawn.
    probe.showNow([&] { probe.drawOnFace(QPoint(probe.width() - 2, 0), red); });

    QImage shown;
    if (device == 0) {
        shown = probe.screen()->grabWindow(probe.winId()).toImage();
    } else {
        shown = QImage(probe.size() + QSize(offset.x(), offset.y()), QImage::Format(device));
        shown.fill(Qt::blue);
        probe.render(&shown, offset);
    }
    const QRgb background = skin.colour(QLatin1String(skinfiles::MainWindowSkin.background()));
    const QRgb redPixel = QColor(Qt::red).rgb();
    const struct
    {
        QPoint at;
        QRgb colour;
    } pixels[] = {
        {{10, 20}, redPixel},
        {{13, 22}, redPixel},
        {{14, 22}, background},
        {{13, 23}, background},
        {{probe.width() - 1, 2}, redPixel},
        {{probe.width() - 3, 2}, background},
    };
    for (const auto &pixel : pixels)
        QCOMPARE(shown.pixel(pixel.at + offset), pixel.colour);
    if (offset.y() > 0)
        QCOMPARE(shown.pixel(offset - QPoint(0, 1)), QColor(Qt::blue).rgb());
}

QTEST_MAIN(SkinnedWindowTest)
void SkinnedWindowTest::freePointMovesTheWindow_data()
{
    // Pointer events on a free point: p press, m move with the left button held, r release,
    // h move with no button held; the pointer goes 10 pixels right at each move.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("systemMoves");
    QTest::addColumn<int>("movedBy");

    QTest::newRow("click: nothing to take") << true << "prh" << 0 << 0;
    QTest::newRow("drag: the manager moves it") << true << "pmmr" << 1 << 0;
    QTest::newRow("no manager: follows by hand") << false << "pmmr" << 1 << 20;
    QTest::newRow("no manager: released, stays") << false << "pmrhh" << 1 << 10;
    QTest::newRow("no manager: click, stays") << false << "prhh" << 0 << 0;
}

void SkinnedWindowTest::freePointMovesTheWindow()
{
    QFETCH(bool, taken);
    QFETCH(QString, events);
    QFETCH(int, systemMoves);
    QFETCH(int, movedBy);
    test::TestSkin skin;
    const SkinLayout layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
    ProbeWindow probe(*skinfiles::Windows[0], layout);
    probe.setFaceSize(QSize(100, 50));
    probe.systemMoveTaken = taken;
    probe.move(300, 200);
    const QPoint start = probe.pos();

    QPoint local(20, 20);
    for (const QChar event : events) {
        const bool held = event == u'm' || event == u'p';
        if (event == u'm' || event == u'h')
            local += QPoint(10, 0);
        const QEvent::Type type = event == u'p' ? QEvent::MouseButtonPress
            : event == u'r'                     ? QEvent::MouseButtonRelease
                                                : QEvent::MouseMove;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The global point follows the pointer from where the window started, so a window
        // moved by hand does not change what the pointer's place is.
        QMouseEvent mouse(type, local - (probe.pos() - start), start + local, button,
            held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &mouse);
    }
    QCOMPARE(probe.systemMoves, systemMoves);
    QCOMPARE(probe.pos() - start, QPoint(movedBy, 0));
}

#include "SkinnedWindowTest.moc"
