// The scale on screens of other device pixel ratios (offscreen screens of ratio 1, 2 and 1.5
// side by side): Auto follows the window's screen as it moves, a chosen size stays, and at a
// fractional ratio each skin pixel still fills a whole n x n block of device pixels.
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

using namespace zorvy;

namespace {

// Where each screen starts, left to right, and its ratio.
constexpr int ScreenWidth = 2000;
constexpr double Ratios[] = {1.0, 2.0, 1.5};

struct Fixture : MainWindowFixture<>
{
    Fixture()
    {
        state.SkinFolder = qEnvironmentVariable("ZORVY_BUILD_DIR") + u"/Skins/Zorvy";
        if (!form->reloadSkins())
            throw std::runtime_error("the shipped skin did not load");
        form->move(10, 10);
        form->show();
        form->FormPaint();
        QCoreApplication::processEvents();
    }
    void moveTo(int screen)
    {
        form->move(screen * ScreenWidth + 10, 10);
        QCoreApplication::processEvents();
    }
};

} // namespace

class MainFormScreensTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void autoFollowsTheScreen();
    void fractionalRatioKeepsWholeBlocks();
};

void MainFormScreensTest::autoFollowsTheScreen()
{
    Fixture f;
    const QSize background = f.form->canvas().size();
    QCOMPARE(f.form->faceScale().n, 1);
    QCOMPARE(f.form->size(), background);

    f.moveTo(1);
    QTRY_COMPARE(f.form->faceScale().n, 2);
    QCOMPARE(f.form->presentedFace().size(), background * 2);
    // Two device pixels a logical one: the window keeps its logical size.
    QCOMPARE(f.form->size(), background);

    // A chosen size stands on any screen: 1x on the screen of ratio 2 is half as large.
    f.module->setScale(1);
    QCOMPARE(f.form->faceScale().n, 1);
    QCOMPARE(f.form->size(), QSize((background.width() + 1) / 2, (background.height() + 1) / 2));
    f.moveTo(0);
    QTRY_COMPARE(f.form->devicePixelRatioF(), 1.0);
    QCOMPARE(f.form->size(), background);
}

void MainFormScreensTest::fractionalRatioKeepsWholeBlocks()
{
    Fixture f;
    const QImage one = f.form->screen()
                           ->grabWindow(f.form->winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(one.size(), f.form->canvas().size());

    f.moveTo(2);
    QTRY_COMPARE(f.form->faceScale().n, 2);
    // Rendered in device pixels (the screen's own grab gives logical ones here).
    const QImage shown = f.form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize device = f.form->canvas().size() * 2;
    QVERIFY(shown.width() >= device.width() && shown.height() >= device.height());
    QRegion texts;
    for (const SkinElement &element : f.form->elements()) {
        if (element.kind == ElementKind::Text)
            texts += f.form->elementBox(element);
    }
    const QImage scaled = one.scaled(device);
    int differing = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            if (!texts.contains(QPoint(x / 2, y / 2)))
                differing += shown.pixel(x, y) != scaled.pixel(x, y);
        }
    }
    QCOMPARE(differing, 0);
}

int main(int argc, char **argv)
{
    // Three offscreen screens side by side, one for each ratio.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray screens;
    for (size_t i = 0; i < std::size(Ratios); ++i) {
        screens += (i ? "," : "")
            + QStringLiteral(R"({"name": "screen%1", "x": %2, "y": 0, "width": %3, "height": 1000,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %4})")
                  .arg(i)
                  .arg(int(i) * ScreenWidth)
                  .arg(ScreenWidth)
                  .arg(Ratios[i])
                  .toUtf8();
    }
    file.write("{\"screens\": [" + screens + "]}");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    MainFormScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormScreensTest.moc"
