#pragma once

#include "Theme.h"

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

// A whole skin in memory: its bitmaps by file name and its layout file's sections.
class GeneratedSkin
{
public:
    explicit GeneratedSkin(const Theme &theme)
        : m_theme(theme)
    { }

    const Theme &theme() const { return m_theme; }
    const std::map<QString, QImage> &images() const { return m_images; }
    const QList<Section> &sections() const { return m_sections; }
    const QImage &image(const QString &fileName) const;
    int value(const QString &section, const QString &key) const;
    QString text(const QString &section, const QString &key) const;

    void addImage(const QString &fileName, const QImage &image);
    void addImageSection(const QString &name, QPoint topLeft);
    void addTextSection(const QString &name, Field field, int size, bool bold);
    void addListSection(const QString &name, Field firstRow, int size, bool bold);
    void addTransparency(const QString &name, QPoint keyPixel);

    // Writes every bitmap (24-bit) and "Zorvy.cfg" into folder; false with a message on failure.
    bool write(const QString &folder, QString *error) const;

private:
    const Theme &m_theme;
    std::map<QString, QImage> m_images;
    QList<Section> m_sections;
};

GeneratedSkin buildSkin(const Theme &theme);

void buildMainWindow(GeneratedSkin &skin);
void buildPlaylistWindow(GeneratedSkin &skin);
void buildEqualizerWindow(GeneratedSkin &skin);

} // namespace zorvy::skingen
