// Every skin shipped in the build's Skins folder must open completely in all three windows.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QtEndian>

namespace {

// Picks the background an element is checked against; background() maps each value to its bitmap.
enum class Window
{
    Main,
    Playlist,
    Equalizer
};

// An image element: its section, the image that gives its box, and how many boxes wide it is.
struct ImageElement
{
    Window window;
    const char *section;
    const char *file;
    // How many image widths the placed area spans, such as 18 for the main diode strip or 10 for
    // the equalizer bars.
    int across;
};

// Every image element whose layout position is checked: the file's width times across, by its
// height, is the box that must fit on its window's background.
const ImageElement kImageElements[] = {
    {Window::Main, "Main Logo", "m_logo.bmp", 1},
    {Window::Main, "Main Exit", "m_exit_1.bmp", 1},
    {Window::Main, "Main Minimize", "m_mini_1.bmp", 1},
    {Window::Main, "Volume", "m_vol_1.bmp", 1},
    {Window::Main, "Mute", "m_mt_1.bmp", 1},
    {Window::Main, "Balance", "m_bal_1.bmp", 1},
    {Window::Main, "Shuffle", "m_shl_1.bmp", 1},
    {Window::Main, "Main Repeat", "m_rpt_1.bmp", 1},
    {Window::Main, "Config", "m_cfg_1.bmp", 1},
    {Window::Main, "Main EQ", "m_eq_1.bmp", 1},
    {Window::Main, "Previous", "m_prev_1.bmp", 1},
    {Window::Main, "Playlist", "m_pl_1.bmp", 1},
    {Window::Main, "Stop", "m_stop_1.bmp", 1},
    {Window::Main, "Play", "m_play_1.bmp", 1},
    {Window::Main, "Main Pause", "m_paus_1.bmp", 1},
    {Window::Main, "Next", "m_next_1.bmp", 1},
    {Window::Main, "Main Diod", "m_diod_1.bmp", 18},
    {Window::Main, "Main VU", "m_vu_1.bmp", 2},
    {Window::Playlist, "Playlist Logo", "p_logo.bmp", 1},
    {Window::Playlist, "Playlist Exit", "p_exit_1.bmp", 1},
    {Window::Playlist, "Open Playlist", "p_pl_1.bmp", 1},
    {Window::Playlist, "Open Files", "p_file_1.bmp", 1},
    {Window::Playlist, "Save Playlist", "p_sav_1.bmp", 1},
    {Window::Playlist, "Remove Files", "p_rm_1.bmp", 1},
    {Window::Playlist, "Sort", "p_srt_1.bmp", 1},
    {Window::Playlist, "Scroll Up", "p_scru_1.bmp", 1},
    {Window::Playlist, "Scroll Down", "p_scrd_1.bmp", 1},
    {Window::Playlist, "Scroll Diod", "p_diod_1.bmp", 1},
    {Window::Equalizer, "EQ Exit", "e_exit_1.bmp", 1},
    {Window::Equalizer, "EQ Save", "e_sav_1.bmp", 1},
    {Window::Equalizer, "EQ Load", "e_lod_1.bmp", 1},
    {Window::Equalizer, "EQ Reset", "e_res_1.bmp", 1},
    {Window::Equalizer, "EQ Disable", "e_dbl_1.bmp", 1},
    {Window::Equalizer, "EQ Bar", "e_bar_1.bmp", 10},
};

// Text fields checked for lying on flat colour; the playlist's list rows are checked apart, in a
// loop of their own.
const std::pair<Window, const char *> kTextFields[] = {
    {Window::Main, "Title"},
    {Window::Main, "Artist"},
    {Window::Main, "Length"},
    {Window::Main, "Time"},
    {Window::Main, "Current"},
    {Window::Main, "Total"},
    {Window::Main, "Bitrate"},
    {Window::Main, "Frequency"},
    {Window::Main, "Help"},
    {Window::Playlist, "Playlist Total"},
    {Window::Playlist, "Playlist Length"},
    {Window::Playlist, "Playlist Total 2"},
    {Window::Playlist, "Playlist Length 2"},
};

// One transparency section per window, each of which must be enabled and name a key point on that
// window's background.
const std::pair<Window, const char *> kTransparency[] = {
    {Window::Main, "Transparency Main"},
    {Window::Playlist, "Transparency Playlist"},
    {Window::Equalizer, "Transparency Equalizer"},
};

// Bitmaps with a single state: the three backgrounds and the elements that need no second image.
const char *const kSingles[] = {"main.bmp", "m_logo.bmp", "m_exit_1.bmp", "m_mini_1.bmp",
    "playlist.bmp", "p_logo.bmp", "p_exit_1.bmp", "p_pl_1.bmp", "p_file_1.bmp", "eq.bmp",
    "e_exit_1.bmp", "e_sav_1.bmp", "e_lod_1.bmp", "e_res_1.bmp"};
// Stems of bitmaps that come as _1 and _2 files, which must share one size.
const char *const kPairs[] = {"m_vol", "m_mt", "m_bal", "m_shl", "m_rpt", "m_cfg", "m_eq", "m_pl",
    "m_prev", "m_stop", "m_play", "m_paus", "m_next", "m_diod", "m_vu", "p_sav", "p_rm", "p_scru",
    "p_scrd", "p_srt", "p_diod", "e_dbl", "e_bar"};

// Lists the singles, then both states of each paired stem in turn.
QStringList allBitmaps()
{
    QStringList files;
    for (const char *file : kSingles) {
        files << QLatin1String(file);
    }
    for (const char *stem : kPairs) {
        files << QLatin1String(stem) + QStringLiteral("_1.bmp")
              << QLatin1String(stem) + QStringLiteral("_2.bmp");
    }
    return files;
}

QString background(Window window)
{
    switch (window) {
    case Window::Main:
        return QStringLiteral("main.bmp");
    case Window::Playlist:
        return QStringLiteral("playlist.bmp");
    case Window::Equalizer:
        return QStringLiteral("eq.bmp");
    }
    return {};
}

// Why a bitmap would not load as a whole picture, or an empty string. Qt loads a truncated
// file as a picture with made-up rows, so the header is held against the file's size.
QString bitmapFault(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot be opened");
    }
    const QByteArray data = file.readAll();
    // 54 bytes covers the 14-byte file header and the 40-byte information header of the BMP
    // format, whose fields are read below at fixed little-endian offsets.
    if (data.size() < 54 || !data.startsWith("BM")) {
        return QStringLiteral("is no bitmap");
    }
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // Offset 10 gives where the pixel rows start; 18 and 22 give the width and height, 28 the bits
    // per pixel and 30 the compression.
    const quint32 offset = qFromLittleEndian<quint32>(bytes + 10);
    const qint32 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes + 22);
    const quint16 bits = qFromLittleEndian<quint16>(bytes + 28);
    const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
    if (compression != 0) {
        return QStringLiteral("is compressed");
    }
    // Each row is padded to a multiple of four bytes: a 24-bit row 275 pixels wide gives (6600 +
    // 31) / 32 * 4 = 828 bytes, not 825.
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    // A negative height marks rows stored top-down, so its magnitude counts the rows, and every
    // row must fit between the pixel offset and the file's end.
    if (width <= 0 || height == 0 || offset >= quint32(data.size())
        || data.size() < offset + stride * std::abs(qint64(height))) {
        return QStringLiteral("is truncated or has a bad header");
    }
    const QImage image(path);
    // The decoded picture must also match the header's dimensions, not merely be non-null.
    if (image.isNull() || image.width() != width || image.height() != std::abs(height)) {
        return QStringLiteral("does not load");
    }
    return {};
}

// Section and key names in lower case, as the layout reader matches them without case.
using Layout = QMap<QString, QMap<QString, QString>>;

// Reads key=value lines into lower-cased sections and keys. A file that cannot be opened gives an
// empty layout, so every later lookup finds nothing and its number fails.
Layout readLayout(const QString &path)
{
    Layout layout;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return layout;
    }
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).toLower();
            // Touching the entry records a section even when no keys follow it.
            layout[section];
        } else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); equals > 0) {
            // Keys seen before any header land under an empty section name, and a later duplicate
            // key replaces the earlier one.
            layout[section][line.left(equals).trimmed().toLower()] = line.mid(equals + 1).trimmed();
        }
    }
    return layout;
}

} // namespace

class ShippedSkinsTest : public QObject
{
    Q_OBJECT

private:
    QDir skinsDir() const
    {
        // Skins are looked for in a Skins folder under the directory named by the ZORVY_BUILD_DIR
        // environment variable.
        return QDir(qEnvironmentVariable("ZORVY_BUILD_DIR") + QStringLiteral("/Skins"));
    }

    // Adds one data row per skin folder, named after the folder, for each per-skin test.
    void skinRows()
    {
        QTest::addColumn<QString>("folder");
        const QStringList names = skinsDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << skinsDir().filePath(name);
        }
    }

    // Reads an integer key that must be present; fails the test otherwise.
    static int number(const Layout &layout, const char *section, const char *key, bool *ok)
    {
        // A missing section or key yields an empty string, whose toInt sets ok to false and
        // returns 0, so callers must check ok.
        const QString value = layout.value(QString::fromLatin1(section).toLower())
                                  .value(QString::fromLatin1(key).toLower());
        return value.toInt(ok);
    }

private Q_SLOTS:
    void defaultSkinIsShipped()
    {
        QVERIFY2(skinsDir().exists(QStringLiteral("Zorvy/Zorvy.cfg")),
            qPrintable(skinsDir().path() + QStringLiteral(" holds no default skin")));
        // Besides the default skin, at least one more skin folder must ship.
        QVERIFY(skinsDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() >= 2);
    }

    void everyBitmapLoads_data() { skinRows(); }
    void everyBitmapLoads()
    {
        QFETCH(QString, folder);
        const QStringList files = allBitmaps();
        // Guards the tables: 14 singles plus 23 stems times two must make 60 files.
        QCOMPARE(files.size(), 60);
        for (const QString &file : files) {
            const QString fault = bitmapFault(folder + QLatin1Char('/') + file);
            QVERIFY2(fault.isEmpty(), qPrintable(file + QLatin1Char(' ') + fault));
        }
    }

    void pairsHaveOneSize_data() { skinRows(); }
    void pairsHaveOneSize()
    {
        QFETCH(QString, folder);
        for (const char *stem : kPairs) {
            const QImage first(
                folder + QLatin1Char('/') + QLatin1String(stem) + QStringLiteral("_1.bmp"));
            const QImage second(
                folder + QLatin1Char('/') + QLatin1String(stem) + QStringLiteral("_2.bmp"));
            // A second image that fails to load has a null size, which differs from a loaded first
            // image, so a missing _2 file fails here too.
            QVERIFY2(!first.isNull() && first.size() == second.size(), stem);
        }
    }

    void layoutPlacesEveryElement_data() { skinRows(); }
    void layoutPlacesEveryElement()
    {
        QFETCH(QString, folder);
        const Layout layout = readLayout(folder + QStringLiteral("/Zorvy.cfg"));
        for (const ImageElement &element : kImageElements) {
            const QImage window(folder + QLatin1Char('/') + background(element.window));
            const QImage image(folder + QLatin1Char('/') + QLatin1String(element.file));
            bool okX = false, okY = false;
            const int x = number(layout, element.section, "X1", &okX);
            const int y = number(layout, element.section, "Y1", &okY);
            QVERIFY2(okX && okY, element.section);
            // The box spans across copies of the image side by side: an element 18 across with a
            // 5-pixel-wide image needs 90 pixels from X1.
            const QRect box(x, y, image.width() * element.across, image.height());
            QVERIFY2(QRect(QPoint(0, 0), window.size()).contains(box), element.section);
        }
        for (const auto &[kind, section] : kTransparency) {
            const QImage window(folder + QLatin1Char('/') + background(kind));
            bool okEnabled = false, okX = false, okY = false;
            // Enabled must read exactly 1; a missing key parses as 0 and fails here.
            QCOMPARE(number(layout, section, "Enabled", &okEnabled), 1);
            const QPoint key(
                number(layout, section, "X", &okX), number(layout, section, "Y", &okY));
            // The key point must lie on the background so that its pixel can be read below.
            QVERIFY2(okEnabled && okX && okY && window.valid(key), section);
            // The key colour must leave the window's middle standing.
            QVERIFY2(window.pixel(key) != window.pixel(window.width() / 2, window.height() / 2),
                section);
        }
    }

    // A field is filled with the colour of its top-left pixel, so it must lie on one flat
    // colour of the background, or its edges would show.
    void textFieldsSitOnFlatColour_data() { skinRows(); }
    void textFieldsSitOnFlatColour()
    {
        QFETCH(QString, folder);
        const Layout layout = readLayout(folder + QStringLiteral("/Zorvy.cfg"));
        // Checks one field, with rowOffset moving both Y bounds down, while the colour to match
        // stays that of the unmoved top-left pixel.
        auto check = [&](Window kind, const char *section, int rowOffset) {
            const QImage window(folder + QLatin1Char('/') + background(kind));
            bool ok[4] = {};
            const int x1 = number(layout, section, "X1", &ok[0]);
            const int y1 = number(layout, section, "Y1", &ok[1]) + rowOffset;
            const int x2 = number(layout, section, "X2", &ok[2]);
            const int y2 = number(layout, section, "Y2", &ok[3]) + rowOffset;
            QVERIFY2(ok[0] && ok[1] && ok[2] && ok[3] && x1 < x2 && y1 < y2, section);
            const QString face = layout.value(QString::fromLatin1(section).toLower())
                                     .value(QStringLiteral("font"));
            bool okSize = false, okBold = false;
            const int size = number(layout, section, "Size", &okSize);
            // Bold only has to parse as an integer; its value is not used.
            number(layout, section, "Bold", &okBold);
            QVERIFY2(!face.isEmpty() && okSize && okBold && size > 0, section);
            // Room for one line of text of the field's size at 96 dots per inch.
            QVERIFY2(y2 - y1 >= size * 96 / 72 + 2, section);
            // Both bounds are inclusive, so the pixels at X2 and Y2 must also lie on the
            // background and match.
            for (int y = y1; y <= y2; ++y) {
                for (int x = x1; x <= x2; ++x) {
                    QVERIFY2(window.valid(x, y)
                            && window.pixel(x, y) == window.pixel(x1, y1 - rowOffset),
                        qPrintable(QStringLiteral("%1 at %2,%3")
                                       .arg(QLatin1String(section))
                                       .arg(x)
                                       .arg(y)));
                }
            }
        };
        for (const auto &[kind, section] : kTextFields) {
            check(kind, section, 0);
            // A failing QVERIFY2 only returns from the lambda, so this check stops the test at the
            // first failing field.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        bool ok = false;
        // The Main Playlist box gives one list row's height: Y1 20 and Y2 34 would give 14,
        // putting row 27 at 398 to 412.
        const int rowHeight = number(layout, "Main Playlist", "Y2", &ok)
            - number(layout, "Main Playlist", "Y1", &ok);
        // Starting with the unshifted box, 28 stacked copies must each lie on the colour of the
        // first row's top-left pixel.
        for (int row = 0; row < 28; ++row) {
            check(Window::Playlist, "Main Playlist", row * rowHeight);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(ShippedSkinsTest)
#include "shipped_skins_test.moc"
