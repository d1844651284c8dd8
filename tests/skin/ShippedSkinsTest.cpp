// Every skin shipped in the build's Skins folder must open completely in all three windows, read
// through the program's own bitmap loader and layout reader.
#include "skin/SkinBitmaps.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <optional>
#include <string_view>

using namespace zorvy;
using namespace zorvy::skinfiles;

namespace {

// Elements whose box is several images wide: the diode bar, the two VU bars, the ten sliders.
int across(const ImageSection &section)
{
    // string_view compares content, so the names match even as separate char arrays.
    const std::string_view name = section.name;
    if (name == MainDiod)
        return 18;
    if (name == MainVU)
        return 2;
    if (name == EQBar)
        return 10;
    return 1;
}

QString name(const char *text)
{
    // Reads the bytes as Latin-1 into a QString.
    return QLatin1String(text);
}

// A key that the skin gives as an integer; nothing when it is absent or no integer (then the
// reader answers each default in turn).
std::optional<int> number(const SkinLayout &layout, const char *section, const char *key)
{
    // Defaults 0 and 1 both come back only when the key holds an integer. A missing key gives 0
    // and then 1, so the result is nullopt.
    const int first = layout.ReadInteger(name(section), name(key), 0);
    if (first != layout.ReadInteger(name(section), name(key), 1))
        return std::nullopt;
    return first;
}

} // namespace

class ShippedSkinsTest : public QObject
{
    Q_OBJECT

private:
    QDir skinsDir() const
    {
        // If the variable is unset, this is just "/Skins".
        return QDir(qEnvironmentVariable("ZORVY_BUILD_DIR") + QStringLiteral("/Skins"));
    }

    void skinRows()
    {
        QTest::addColumn<QString>("folder");
        // One data row per skin folder, named after the folder.
        const QStringList names = skinsDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &skin : names)
            QTest::newRow(qPrintable(skin)) << skinsDir().filePath(skin);
    }

    static QImage bitmap(const QString &folder, const char *file)
    {
        return readSkinBitmap(folder + u'/' + name(file));
    }

private Q_SLOTS:
    void defaultSkinIsShipped()
    {
        QVERIFY2(skinsDir().exists(QStringLiteral("Zorvy/") + name(LayoutFile)),
            qPrintable(skinsDir().path() + QStringLiteral(" holds no default skin")));
        // The default skin plus at least one more.
        QVERIFY(skinsDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() >= 2);
    }

    void everyWindowLoads_data() { skinRows(); }
    void everyWindowLoads()
    {
        QFETCH(QString, folder);
        for (const WindowSkin *window : Windows) {
            SkinBitmaps bitmaps(window->bitmaps);
            // failedFile names the bitmap that stopped the load.
            QVERIFY2(bitmaps.LoadSkinBitmaps(folder), qPrintable(bitmaps.failedFile()));
        }
    }

    void pairsHaveOneSize_data() { skinRows(); }
    void pairsHaveOneSize()
    {
        QFETCH(QString, folder);
        for (const WindowSkin *window : Windows) {
            for (const char *file : window->bitmaps) {
                const QString second = name(file);
                if (!second.endsWith(QStringLiteral("_2.bmp")))
                    continue;
                // chopped(6) drops "_2.bmp", so "Foo_2.bmp" pairs with "Foo_1.bmp".
                const QString first = second.chopped(6) + QStringLiteral("_1.bmp");
                const QImage one = readSkinBitmap(folder + u'/' + first);
                const QImage two = readSkinBitmap(folder + u'/' + second);
                // A missing second image is null and fails the size check.
                QVERIFY2(!one.isNull() && one.size() == two.size(), file);
            }
        }
    }

    void layoutPlacesEveryElement_data() { skinRows(); }
    void layoutPlacesEveryElement()
    {
        QFETCH(QString, folder);
        const SkinLayout layout(folder + u'/' + name(LayoutFile));
        for (const WindowSkin *window : Windows) {
            const QImage background = bitmap(folder, window->background());
            for (const ImageSection &section : window->images) {
                const QImage image = bitmap(folder, section.image);
                const std::optional<int> x = number(layout, section.name, "X1");
                const std::optional<int> y = number(layout, section.name, "Y1");
                QVERIFY2(x && y, section.name);
                // The box spans across() copies of the image side by side.
                const QRect box(*x, *y, image.width() * across(section), image.height());
                QVERIFY2(background.rect().contains(box), section.name);
            }
            const char *transparency = window->transparency;
            // Each window's transparency section must be enabled with exactly 1.
            QCOMPARE(number(layout, transparency, "Enabled"), std::optional<int>(1));
            const std::optional<int> x = number(layout, transparency, "X");
            const std::optional<int> y = number(layout, transparency, "Y");
            QVERIFY2(x && y && background.valid(*x, *y), transparency);
            // The key colour must leave the window's middle standing.
            QVERIFY2(background.pixel(*x, *y)
                    != background.pixel(background.width() / 2, background.height() / 2),
                transparency);
        }
    }

    // A field is filled with the colour of its top-left pixel, so it must lie on one flat
    // colour of the background, or its edges would show. The list area's 28 rows too.
    void textFieldsSitOnFlatColour_data() { skinRows(); }
    void textFieldsSitOnFlatColour()
    {
        QFETCH(QString, folder);
        const SkinLayout layout(folder + u'/' + name(LayoutFile));
        auto check = [&](const QImage &background, const char *section, int rowOffset) {
            const std::optional<int> x1 = number(layout, section, "X1");
            const std::optional<int> y1 = number(layout, section, "Y1");
            const std::optional<int> x2 = number(layout, section, "X2");
            const std::optional<int> y2 = number(layout, section, "Y2");
            QVERIFY2(x1 && y1 && x2 && y2 && *x1 < *x2 && *y1 < *y2, section);
            const QString face = layout.ReadString(name(section), QStringLiteral("Font"), {});
            const std::optional<int> size = number(layout, section, "Size");
            QVERIFY2(
                !face.isEmpty() && size && *size > 0 && number(layout, section, "Bold"), section);
            // Room for one line of text of the field's size at 96 dots per inch.
            QVERIFY2(*y2 - *y1 >= *size * 96 / 72 + 2, section);
            const QRgb fill = background.pixel(*x1, *y1);
            // Covers y1 to y2 and x1 to x2 inclusive, shifted down by rowOffset.
            for (int y = *y1 + rowOffset; y <= *y2 + rowOffset; ++y) {
                for (int x = *x1; x <= *x2; ++x) {
                    QVERIFY2(background.valid(x, y) && background.pixel(x, y) == fill,
                        qPrintable(QStringLiteral("%1 at %2,%3").arg(name(section)).arg(x).arg(y)));
                }
            }
        };
        for (const WindowSkin *window : Windows) {
            const QImage background = bitmap(folder, window->background());
            for (const TextSection &section : window->texts) {
                const bool list = std::string_view(section.name) == MainPlaylist;
                // The list's row height is Y2 - Y1; row r is checked r row heights below the
                // first.
                const int rowHeight = list ? number(layout, section.name, "Y2").value_or(0)
                        - number(layout, section.name, "Y1").value_or(0)
                                           : 0;
                for (int row = 0; row < (list ? 28 : 1); ++row) {
                    check(background, section.name, row * rowHeight);
                    // A failing QVERIFY2 returns only from the lambda, so the loops stop here
                    // after the first failure.
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(ShippedSkinsTest)
#include "ShippedSkinsTest.moc"
