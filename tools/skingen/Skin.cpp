/*
 * Keeps a generated skin in memory and writes it out. Images are keyed by the player's bitmap
 * name, which fileName takes from the skinfiles tables by enum index. Sections stay in the order
 * added; text and value find keys by linear scan. write first checks that every bitmap listed in
 * skinfiles::Windows was drawn, then saves all bitmaps and the layout file.
 */
#include "Skin.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace zorvy::skingen {

QString fileName(MainImage image)
{
    return QLatin1String(skinfiles::MainBitmaps[int(image)]);
}

QString fileName(PlaylistImage image)
{
    return QLatin1String(skinfiles::PlaylistBitmaps[int(image)]);
}

QString fileName(EqualizerImage image)
{
    return QLatin1String(skinfiles::EqualizerBitmaps[int(image)]);
}

// A name that was never added gets a static null image, so callers always receive a valid
// reference.
const QImage &GeneratedSkin::image(const QString &fileName) const
{
    static const QImage none;
    const auto it = m_images.find(fileName);
    return it == m_images.end() ? none : it->second;
}

// When a section name appears twice, the first section holding the key wins. A missing section or
// key gives an empty string.
QString GeneratedSkin::text(const char *section, const QString &key) const
{
    for (const Section &s : m_sections) {
        if (s.name == QLatin1String(section)) {
            for (const auto &[name, value] : s.keys) {
                if (name == key) {
                    return value;
                }
            }
        }
    }
    return {};
}

// Empty or non-numeric text converts to 0, so Bold read from an image section is 0.
int GeneratedSkin::value(const char *section, const QString &key) const
{
    return text(section, key).toInt();
}

void GeneratedSkin::addImageSection(const char *name, QPoint topLeft)
{
    m_sections.append({QLatin1String(name),
        {{QStringLiteral("X1"), QString::number(topLeft.x())},
            {QStringLiteral("Y1"), QString::number(topLeft.y())}}});
}

void GeneratedSkin::addTextSection(const char *name, Field field, int size, bool bold)
{
    m_sections.append({QLatin1String(name),
        {{QStringLiteral("X1"), QString::number(field.x1)},
            {QStringLiteral("Y1"), QString::number(field.y1)},
            {QStringLiteral("X2"), QString::number(field.x2)},
            {QStringLiteral("Y2"), QString::number(field.y2)},
            {QStringLiteral("Font"), QLatin1String(skinfiles::DefaultFont)},
            {QStringLiteral("Size"), QString::number(size)},
            {QStringLiteral("Bold"), bold ? QStringLiteral("1") : QStringLiteral("0")}}});
}

// Written exactly like a text field; firstRow holds the first row's rectangle only.
void GeneratedSkin::addListSection(const char *name, Field firstRow, int size, bool bold)
{
    addTextSection(name, firstRow, size, bold);
}

void GeneratedSkin::addTransparency(const char *name, QPoint keyPixel)
{
    m_sections.append({QLatin1String(name),
        {{QStringLiteral("Enabled"), QStringLiteral("1")},
            {QStringLiteral("X"), QString::number(keyPixel.x())},
            {QStringLiteral("Y"), QString::number(keyPixel.y())}}});
}

bool GeneratedSkin::write(const QString &folder, QString *error) const
{
    // Every bitmap is checked before the folder is made, so a missing one leaves nothing written.
    for (const skinfiles::WindowSkin *window : skinfiles::Windows) {
        for (const char *file : window->bitmaps) {
            if (m_images.count(QLatin1String(file)) == 0) {
                *error = QStringLiteral("no image drawn for %1").arg(QLatin1String(file));
                return false;
            }
        }
    }
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    for (const auto &[fileName, image] : m_images) {
        const QString path = folder + QLatin1Char('/') + fileName;
        // RGB888 makes Qt's writer emit a plain 24-bit bitmap.
        if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    // QSaveFile replaces the layout file only on commit; the bitmaps written above stay even if
    // this step fails.
    QSaveFile file(folder + u'/' + QLatin1String(skinfiles::LayoutFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    QTextStream out(&file);
    out << "; Layout of the skin \"" << m_theme.name << "\", made by zorvy-skingen\n";
    for (const Section &section : m_sections) {
        out << "\n[" << section.name << "]\n";
        for (const auto &[key, value] : section.keys) {
            out << key << '=' << value << '\n';
        }
    }
    // QTextStream buffers, so it must be flushed into the file before commit.
    out.flush();
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    return true;
}

GeneratedSkin buildSkin(const Theme &theme)
{
    GeneratedSkin skin(theme);
    // The call order sets the order of sections in the layout file. The skin keeps a reference to
    // theme, which must outlive the returned skin.
    buildMainWindow(skin);
    buildPlaylistWindow(skin);
    buildEqualizerWindow(skin);
    return skin;
}

} // namespace zorvy::skingen
