// Whole-number scaling of the three skinned windows on the shipped skin, offscreen (device
// pixel ratio 1): at each scale the window shows the 1x face scaled by nearest neighbour
// outside its text fields, sharp text inside them, a press on any element's centre reaches
// that element, and the shape is the 1x shape scaled.
#include "support/MainWindowFixture.h"

#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <QScreen>

#include <algorithm>

using namespace zorvy;

namespace {

// The main window records the elements pressed instead of carrying out their actions.
class RecordingForm : public TMainForm
{
public:
    using TMainForm::TMainForm;
    QList<int> pressed;

protected:
    void pressElement(MainElement element, QPoint point) override
    {
        Q_UNUSED(point)
        pressed << int(element);
    }
};

struct Fixture : MainWindowFixture<RecordingForm>
{
    Fixture()
    {
        state.SkinFolder = qEnvironmentVariable("ZORVY_BUILD_DIR") + u"/Skins/Zorvy";
        if (!form->reloadSkins())
            throw std::runtime_error("the shipped skin did not load");
        form->show();
        form->ShowPlaylist();
        form->ShowEqualizer();
    }
    SkinnedWindow *window(int which) const
    {
        QWidget *windows[] = {form.get(), form->PlayListForm.data(), form->EQForm.data()};
        return qobject_cast<SkinnedWindow *>(windows[which]);
    }
    void scale(int setting)
    {
        module->setScale(setting);
        QCoreApplication::processEvents();
    }
};

QImage shown(SkinnedWindow *window)
{
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The boxes that show text, which is drawn at the scale rather than scaled.
QRegion textBoxes(const SkinnedWindow &window)
{
    QRegion boxes;
    for (const SkinElement &element : window.elements()) {
        if (element.kind == ElementKind::Text || element.kind == ElementKind::List)
            boxes += window.elementBox(element);
    }
    return boxes;
}

} // namespace

class MainFormScaleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachScaleShowsTheFaceInWholeBlocks_data();
    void eachScaleShowsTheFaceInWholeBlocks();
    void autoAndChosenSizes();
};

void MainFormScaleTest::eachScaleShowsTheFaceInWholeBlocks_data()
{
    QTest::addColumn<int>("n");
    for (int n = 1; n <= 3; ++n)
        QTest::addRow("%dx", n) << n;
}

void MainFormScaleTest::eachScaleShowsTheFaceInWholeBlocks()
{
    QFETCH(int, n);
    Fixture f;
    f.form->HelpText = QStringLiteral("Hamburgefonstiv 0123456789");
    f.scale(1);
    QImage one[3];
    QRegion shapes[3];
    for (int w = 0; w < 3; ++w) {
        SkinnedWindow *window = f.window(w);
        window->FormPaint();
        QCoreApplication::processEvents();
        one[w] = shown(window);
        shapes[w] = window->mask();
        QCOMPARE(one[w].size(), window->canvas().size());
    }

    f.scale(n);
    for (int w = 0; w < 3; ++w) {
        SkinnedWindow *window = f.window(w);
        const QByteArray which = QByteArray::number(w);
        QCOMPARE(window->size(), window->canvas().size() * n);
        QTRY_COMPARE(shown(window).size(), window->canvas().size() * n);
        const QImage image = shown(window);
        const QImage scaled = one[w].scaled(one[w].size() * n);
        const QRegion texts = textBoxes(*window);
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!texts.contains(QPoint(x / n, y / n)))
                    differing += image.pixel(x, y) != scaled.pixel(x, y);
            }
        }
        QVERIFY2(differing == 0, QByteArray(which + ": " + QByteArray::number(differing)));

        // The shape: the same pixels, n times over.
        QVERIFY2(!shapes[w].isEmpty(), which.constData());
        QCOMPARE(window->mask(), QTransform::fromScale(n, n).map(shapes[w]));

        // Every element that takes presses, pressed at the last device pixel of its centre's
        // block, is hit there.
        for (const SkinElement &element : window->elements()) {
            if (!element.takesPresses())
                continue;
            const QRect box = window->elementBox(element);
            const QPoint centre = box.topLeft() + QPoint(box.width() / 2, box.height() / 2);
            const QPoint pressed = centre * n + QPoint(n - 1, n - 1);
            QCOMPARE(window->widgetToFace(pressed), centre);
            QVERIFY2(window->faceToWidget(box).contains(pressed), element.section);
        }
    }

    // A real press on each of the main window's elements reaches it.
    RecordingForm &main = *f.form;
    const std::span<const SkinElement> table = main.elements();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].takesPresses())
            continue;
        const QRect box = main.elementBox(table[i]);
        const QPoint centre = box.topLeft() + QPoint(box.width() / 2, box.height() / 2);
        main.pressed.clear();
        f.press(centre * n + QPoint(n - 1, n - 1));
        QVERIFY2(main.pressed.contains(int(i)), table[i].section);
    }

    // The help text is written at the scale: its box is no blown-up copy of the 1x one.
    if (n > 1) {
        const auto help = std::find_if(table.begin(), table.end(),
            [](const SkinElement &element) { return qstrcmp(element.name, "Help") == 0; });
        QVERIFY(help != table.end());
        const QRect box = main.elementBox(*help);
        const QImage text = shown(&main).copy(main.faceToWidget(box));
        QCOMPARE(text.size(), box.size() * n);
        QVERIFY(text != one[0].copy(box).scaled(box.size() * n));
    }
}

// Auto takes the screen's ratio, rounded; a chosen size stands whatever the screen.
void MainFormScaleTest::autoAndChosenSizes()
{
    Fixture f;
    const QSize background = f.form->canvas().size();
    const int autoScale = autoFaceScale(f.form->devicePixelRatioF());
    f.scale(0);
    QCOMPARE(f.form->faceScale().n, autoScale);
    QCOMPARE(f.form->size(), background * autoScale);
    f.scale(3);
    for (int w = 0; w < 3; ++w)
        QCOMPARE(f.window(w)->size(), f.window(w)->canvas().size() * 3);
    // The docked windows follow the main window's new size.
    f.state.PlaylistDocked = true;
    f.form->dockWindows();
    QCOMPARE(f.window(1)->geometry().bottom() + 1, f.form->geometry().top());
}

QTEST_MAIN(MainFormScaleTest)
#include "MainFormScaleTest.moc"
