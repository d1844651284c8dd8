/*
 * Builds a complete skin in a temporary folder. For each bitmap name in the skin file tables it
 * writes a solid image: the size comes from Sizes, or 20 x 12 by default, and the colour comes
 * from the file's position in the combined list. It then writes a layout text generated from
 * Places and Fields. indexOf is used both to derive colours and to reject names that are no skin
 * file. The static_assert checks the Sizes table against the skin tables at compile time.
 */
#include "TestSkin.h"

#include "skin/SkinFiles.h"

#include <QFile>

#include <stdexcept>
#include <string_view>

namespace zorvy::test {

namespace {

using namespace skinfiles;

struct Size
{
    const char *file;
    int width;
    int height;
};

// Every other bitmap is a 20 x 12 button. Diode segments are 8 x 6, VU bars 6 x 40.
constexpr Size Sizes[] = {
    {"main.bmp", 350, 200},
    {"m_logo.bmp", 30, 20},
    {"m_exit_1.bmp", 12, 10},
    {"m_mini_1.bmp", 12, 10},
    {"m_diod_1.bmp", 8, 6},
    {"m_diod_2.bmp", 8, 6},
    {"m_vu_1.bmp", 6, 40},
    {"m_vu_2.bmp", 6, 40},
    {"playlist.bmp", 350, 500},
    {"p_logo.bmp", 30, 20},
    {"p_exit_1.bmp", 12, 10},
    {"p_scru_1.bmp", 12, 12},
    {"p_scru_2.bmp", 12, 12},
    {"p_scrd_1.bmp", 12, 12},
    {"p_scrd_2.bmp", 12, 12},
    {"p_diod_1.bmp", 8, 100},
    {"p_diod_2.bmp", 8, 100},
    {"eq.bmp", 150, 59},
    {"e_exit_1.bmp", 12, 10},
    {"e_sav_1.bmp", 16, 10},
    {"e_lod_1.bmp", 16, 10},
    {"e_res_1.bmp", 16, 10},
    {"e_dbl_1.bmp", 16, 10},
    {"e_dbl_2.bmp", 16, 10},
    {"e_bar_1.bmp", 8, 40},
    {"e_bar_2.bmp", 8, 40},
};

// Checks every Sizes entry against every window's bitmap list. A misspelt entry would otherwise
// never match in size() and leave its file at the 20 x 12 default.
constexpr bool sizesNameSkinFiles()
{
    for (const Size &entry : Sizes) {
        bool found = false;
        for (const WindowSkin *window : Windows) {
            for (const char *file : window->bitmaps)
                found = found || std::string_view(file) == entry.file;
        }
        if (!found)
            return false;
    }
    return true;
}
// A name in Sizes that no window lists stops the build.
static_assert(sizesNameSkinFiles());

// Where the main and equalizer windows' elements lie, apart from each other: the ten 8 x 40
// sliders from (10, 10), the buttons to their right.
struct Place
{
    const char *section;
    int x1;
    int y1;
};

// Gives only each element's top-left corner.
constexpr Place Places[] = {
    {MainLogo, 6, 128},
    {MainExit, 334, 4},
    {MainMinimize, 318, 4},
    {Volume, 10, 10},
    {Mute, 40, 10},
    {Balance, 70, 10},
    {Shuffle, 100, 10},
    {MainRepeat, 130, 10},
    {Config, 160, 10},
    {MainEQ, 190, 10},
    {Previous, 10, 40},
    {Playlist, 40, 40},
    {Stop, 70, 40},
    {Play, 100, 40},
    {MainPause, 130, 40},
    {Next, 160, 40},
    {MainDiod, 8, 177},
    {MainVU, 286, 18},
    {EQExit, 134, 2},
    {EQReset, 100, 10},
    {EQDisable, 100, 24},
    {EQBar, 10, 10},
    {EQSave, 100, 40},
    {EQLoad, 120, 40},
};

// A text field's rectangle, from (x1, y1) to (x2, y2).
struct Field
{
    const char *section;
    int x1;
    int y1;
    int x2;
    int y2;
    bool bold;
};

constexpr Field Fields[] = {
    {Title, 10, 70, 200, 84, true},
    {Artist, 10, 86, 200, 100, true},
    {Length, 210, 70, 260, 84, true},
    {Time, 210, 86, 260, 100, true},
    {Current, 270, 70, 300, 84, true},
    {Total, 270, 86, 300, 100, true},
    {Bitrate, 10, 104, 60, 118, true},
    {Frequency, 70, 104, 120, 118, true},
    {Help, 130, 104, 300, 118, false},
};

// Every bitmap of the three windows, main window first, in the order of their tables.
QStringList allFiles()
{
    QStringList names;
    for (const WindowSkin *window : Windows) {
        for (const char *file : window->bitmaps)
            names << QLatin1String(file);
    }
    return names;
}

int indexOf(const QString &file)
{
    // Built on the first call and reused; a file's index, and so its colour, is the same on every
    // call.
    static const QStringList files = allFiles();
    const qsizetype index = files.indexOf(file);
    // Unknown names throw invalid_argument, so a test's typo fails loudly instead of yielding a
    // colour.
    if (index < 0)
        throw std::invalid_argument("not a skin file: " + file.toStdString());
    return int(index);
}

// Distinct for every file (the red part alone differs), never black or white.
QRgb colourAt(int index)
{
    // Index 0 gives (40, 250, 30); index 4 gives (52, 238, 42), since 4 times 53 is 212, 212 mod
    // 200 is 12, and 12 plus 30 is 42.
    return qRgb(40 + index * 3, 250 - index * 3, 30 + (index * 53) % 200);
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

} // namespace

TestSkin::TestSkin()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test skin");
    for (const QString &file : fileNames()) {
        // Filled in 32-bit form; writeImage converts the image to 24-bit before saving.
        QImage image(size(file), QImage::Format_RGB32);
        image.fill(colour(file));
        writeImage(file, image);
    }
    // The layout comes after the bitmaps, so any failure to write a bitmap throws first.
    writeLayout(defaultLayout());
}

QRgb TestSkin::colour(const QString &file) const
{
    return colourAt(indexOf(file));
}

QSize TestSkin::size(const QString &file) const
{
    // Called only for its throw; the index itself is not needed.
    indexOf(file); // refuses a name that is no skin file
    for (const Size &entry : Sizes) {
        if (file == QLatin1String(entry.file))
            return QSize(entry.width, entry.height);
    }
    return QSize(20, 12);
}

void TestSkin::writeImage(const QString &file, const QImage &image) const
{
    // The format is named explicitly rather than inferred from the file name's suffix.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path(file), "BMP"))
        throw std::runtime_error("cannot write " + file.toStdString());
}

void TestSkin::remove(const QString &file) const
{
    // The result is ignored, so removing a file that is already gone is no error.
    QFile::remove(path(file));
}

void TestSkin::writeLayout(const QByteArray &text) const
{
    QFile file(path(QLatin1String(LayoutFile)));
    // A short write throws just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("cannot write the test layout");
}

QByteArray TestSkin::defaultLayout()
{
    QByteArray text;
    for (const Place &place : Places) {
        // Each place becomes one section with X1 and Y1 keys; for example, Volume at (10, 10)
        // writes X1=10 and Y1=10 under its section name.
        text += QByteArray("[") + place.section + "]\nX1=" + number(place.x1)
            + "\nY1=" + number(place.y1) + '\n';
    }
    for (const Field &field : Fields) {
        text += QByteArray("[") + field.section + "]\nX1=" + number(field.x1) + "\nY1="
            + number(field.y1) + "\nX2=" + number(field.x2) + "\nY2=" + number(field.y2) + '\n';
        // Bold fields write no Bold key at all; only non-bold ones add Bold=0.
        if (!field.bold)
            text += "Bold=0\n";
    }
    return text;
}

QStringList TestSkin::fileNames()
{
    return allFiles();
}

} // namespace zorvy::test
