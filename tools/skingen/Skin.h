#pragma once

#include "Theme.h"

#include "skin/SkinFiles.h"

#include <QImage>
#include <QList>
#include <QString>

#include <map>
#include <utility>

namespace zorvy::skingen {

struct Section
{
    QString name;
    QList<std::pair<QString, QString>> keys;
};

// A text field's rectangle as the layout file gives it: left, top, right, bottom.
struct Field
{
    int x1, y1, x2, y2;
};

// The file name of one of a window's bitmaps, as the player names it.
QString fileName(MainImage image);
QString fileName(PlaylistImage image);
QString fileName(EqualizerImage image);

// A whole skin in memory: its bitmaps by file name and its layout file's sections. Sections are
// named by the player's own names (skinfiles).
class GeneratedSkin
{
public:
    explicit GeneratedSkin(const Theme &theme)
        : m_theme(theme)
    { }

    const Theme &theme() const { return m_theme; }
    const std::map<QString, QImage> &images() const { return m_images; }
    const QList<Section> &sections() const { return m_sections; }
    template<typename Image> const QImage &image(Image which) const
    {
        return image(fileName(which));
    }
    int value(const char *section, const QString &key) const;
    QString text(const char *section, const QString &key) const;

    template<typename Image> void addImage(Image which, const QImage &image)
    {
        m_images[fileName(which)] = image;
    }
    void addImageSection(const char *name, QPoint topLeft);
    void addTextSection(const char *name, Field field, int size, bool bold);
    void addListSection(const char *name, Field firstRow, int size, bool bold);
    void addTransparency(const char *name, QPoint keyPixel);

    // Writes every bitmap (24-bit) and the layout file into folder; false with a message on
    // failure, or when a bitmap that the player loads was not drawn.
    bool write(const QString &folder, QString *error) const;

private:
    const QImage &image(const QString &fileName) const;

    const Theme &m_theme;
    std::map<QString, QImage> m_images;
    QList<Section> m_sections;
};

GeneratedSkin buildSkin(const Theme &theme);

void buildMainWindow(GeneratedSkin &skin);
void buildPlaylistWindow(GeneratedSkin &skin);
void buildEqualizerWindow(GeneratedSkin &skin);

} // namespace zorvy::skingen
