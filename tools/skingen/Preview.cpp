/*
 * Composes a preview of each window from the generated skin's own bitmaps and layout sections.
 * Composer starts from a copy of a window's background and paints element images at their
 * section's X1/Y1. It fills text sections with sample strings in the section's font and size. In
 * finish, it greys every pixel where the background has the theme's key colour. previewImage
 * stacks the equalizer, playlist and main windows.
 */
#include "Preview.h"

#include "platform/Version.h"

#include <QPainter>

#include <cmath>

namespace zorvy::skingen {

using namespace skinfiles;

namespace {

class Composer
{
public:
    // Members initialise in declaration order, so m_canvas exists before m_painter begins on it.
    // m_background refers into the skin's image map, so the skin must outlive the Composer.
    template<typename Image>
    Composer(const GeneratedSkin &skin, Image background)
        : m_skin(skin)
        , m_background(skin.image(background))
        , m_canvas(m_background.copy())
        , m_painter(&m_canvas)
    { }

    // A section without X1 or Y1 reads as 0 there, placing the element at the window's corner.
    QPoint at(const char *section) const
    {
        return QPoint(m_skin.value(section, QStringLiteral("X1")),
            m_skin.value(section, QStringLiteral("Y1")));
    }

    template<typename Image> void image(const char *section, Image file)
    {
        m_painter.drawImage(at(section), m_skin.image(file));
    }

    void text(const char *section, const QString &text, int rowOffset = 0,
        const QColor &fill = QColor(), const QColor &ink = Qt::black)
    {
        const int x1 = m_skin.value(section, QStringLiteral("X1"));
        const int y1 = m_skin.value(section, QStringLiteral("Y1"));
        // QRect from two points includes both corners, hence the -1. Field {280, 157, 336, 171}
        // becomes a 56 by 14 rectangle at (280, 157), and rowOffset moves it down for list rows.
        const QRect rect(QPoint(x1, y1 + rowOffset),
            QPoint(m_skin.value(section, QStringLiteral("X2")) - 1,
                m_skin.value(section, QStringLiteral("Y2")) - 1 + rowOffset));
        QFont font(m_skin.text(section, QStringLiteral("Font")));
        font.setPointSize(m_skin.value(section, QStringLiteral("Size")));
        font.setBold(m_skin.value(section, QStringLiteral("Bold")) != 0);
        // With no fill colour, the field is cleared to the background pixel at its unshifted
        // top-left, so every list row takes the first row's panel colour.
        m_painter.fillRect(rect, fill.isValid() ? fill : QColor(m_background.pixel(x1, y1)));
        m_painter.setFont(font);
        m_painter.setPen(ink);
        // Clipping keeps long text inside the field and is switched off afterwards so later images
        // are not clipped.
        m_painter.setClipRect(rect);
        m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
        m_painter.setClipping(false);
    }

    QPainter &painter() { return m_painter; }

    // Ends the painter, so nothing may be drawn after this call. Transparency comes from the
    // background alone: with MaskOutColor, key-coloured pixels get index 0 and turn grey even
    // where an element was drawn over them. The grey matches previewImage's fill.
    QImage finish(const QColor &key)
    {
        m_painter.end();
        const QImage mask = m_background.createMaskFromColor(key.rgb(), Qt::MaskOutColor);
        QImage shown = m_canvas;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (mask.pixelIndex(x, y) == 0) {
                    shown.setPixel(x, y, qRgb(96, 96, 96));
                }
            }
        }
        return shown;
    }

private:
    const GeneratedSkin &m_skin;
    const QImage &m_background;
    QImage m_canvas;
    QPainter m_painter;
};

QImage mainWindow(const GeneratedSkin &skin)
{
    Composer c(skin, MainImage::Main);
    c.image(MainLogo, MainImage::Logo);
    c.image(MainExit, MainImage::Exit);
    c.image(MainMinimize, MainImage::Minimize);
    const QImage &segment = skin.image(MainImage::Diod1);
    // Eighteen segments side by side, spaced by Diod1's width: the first seven from Diod1, the
    // rest from Diod2.
    for (int k = 1; k <= 18; ++k) {
        c.painter().drawImage(c.at(MainDiod) + QPoint((k - 1) * segment.width(), 0),
            skin.image(k <= 7 ? MainImage::Diod1 : MainImage::Diod2));
    }
    c.text(Title, QStringLiteral("Midnight Avenue (Extended Mix)"));
    c.text(Artist, QStringLiteral("The Lantern Choir"));
    c.text(Length, QStringLiteral("04:12"));
    c.text(Time, QStringLiteral("01:37"));
    c.text(Current, QStringLiteral("12"));
    c.text(Total, QStringLiteral("348"));
    c.text(Bitrate, QStringLiteral("320k"));
    c.text(Frequency, QStringLiteral("44k"));
    c.text(Help, QLatin1String(ProgramTitle) + QStringLiteral(" by the Zorvy developers"));
    const std::pair<const char *, MainImage> buttons[] = {{Volume, MainImage::Vol1},
        {Mute, MainImage::Mt1}, {Balance, MainImage::Bal1}, {Shuffle, MainImage::Shl2},
        {MainRepeat, MainImage::Rpt1}, {Config, MainImage::Cfg1}, {MainEQ, MainImage::Eq2},
        {Previous, MainImage::Prev1}, {Playlist, MainImage::Pl2}, {Stop, MainImage::Stop1},
        {Play, MainImage::Play2}, {MainPause, MainImage::Paus1}, {Next, MainImage::Next1}};
    for (const auto &[section, file] : buttons) {
        c.image(section, file);
    }
    const QImage &lit = skin.image(MainImage::Vu1);
    const QImage &unlit = skin.image(MainImage::Vu2);
    const int w = lit.width(), h = lit.height();
    const double levels[] = {0.62, 0.41};
    for (int channel = 0; channel < 2; ++channel) {
        // Lit rows fill from the bottom. With h = 100 and 0.62, on is 62, so rows 0 to 37 come
        // from the unlit image and rows 38 to 99 from the lit one.
        const int on = int(std::nearbyint(levels[channel] * h));
        const QPoint origin = c.at(MainVU) + QPoint(channel * w, 0);
        c.painter().drawImage(origin, unlit, QRect(0, 0, w, h - on));
        c.painter().drawImage(origin + QPoint(0, h - on), lit, QRect(0, h - on, w, on));
    }
    return c.finish(skin.theme().key);
}

QImage playlistWindow(const GeneratedSkin &skin)
{
    Composer c(skin, PlaylistImage::Playlist);
    c.image(PlaylistLogo, PlaylistImage::Logo);
    c.image(PlaylistExit, PlaylistImage::Exit);
    c.image(OpenPlaylist, PlaylistImage::Pl);
    c.image(OpenFiles, PlaylistImage::File);
    const QImage &full = skin.image(PlaylistImage::Diod1);
    const QImage &empty = skin.image(PlaylistImage::Diod2);
    // The top 30 per cent comes from Diod1 and the rest from Diod2. A 364-row gauge gives 109 full
    // rows and 255 empty ones.
    const int filled = int(std::nearbyint(full.height() * 0.3));
    c.painter().drawImage(c.at(ScrollDiod), full, QRect(0, 0, full.width(), filled));
    c.painter().drawImage(c.at(ScrollDiod) + QPoint(0, filled), empty,
        QRect(0, filled, empty.width(), empty.height() - filled));
    const char *section = MainPlaylist;
    // Row height is the first row's field height (14 for Y1 30 and Y2 44), and row n is drawn n
    // row heights lower.
    const int rowHeight
        = skin.value(section, QStringLiteral("Y2")) - skin.value(section, QStringLiteral("Y1"));
    for (int row = 0; row < 28; ++row) {
        const bool selected = row == 5 || row == 6;
        // Row 7 reads "Artist 3 - Song number 8 of the sample list". Rows 24 to 27 get an empty
        // name and are only cleared. Rows 5 and 6 get the selection fill, and row 2 gets blue ink.
        const QString name = row < 24 ? QStringLiteral("%1 - Song number %2 of the sample list")
                                            .arg(QStringLiteral("Artist %1").arg(row % 5 + 1))
                                            .arg(row + 1)
                                      : QString();
        c.text(section, name, row * rowHeight, selected ? QColor(0, 128, 128) : QColor(),
            row == 2 ? QColor(0, 0, 255) : QColor(Qt::black));
    }
    c.text(PlaylistTotal, QStringLiteral("24"));
    c.text(PlaylistTotal2, QStringLiteral("0"));
    c.text(PlaylistLength, QStringLiteral("01:32:17"));
    c.text(PlaylistLength2, QStringLiteral("00:00:00"));
    c.image(SavePlaylist, PlaylistImage::Sav1);
    c.image(RemoveFiles, PlaylistImage::Rm2);
    c.image(ScrollUp, PlaylistImage::Scru2);
    c.image(ScrollDown, PlaylistImage::Scrd1);
    c.image(Sort, PlaylistImage::Srt2);
    return c.finish(skin.theme().key);
}

QImage equalizerWindow(const GeneratedSkin &skin)
{
    Composer c(skin, EqualizerImage::Eq);
    c.image(EQExit, EqualizerImage::Exit);
    c.image(EQSave, EqualizerImage::Sav);
    c.image(EQLoad, EqualizerImage::Lod);
    c.image(EQReset, EqualizerImage::Res);
    const QImage &lower = skin.image(EqualizerImage::Bar1);
    const QImage &upper = skin.image(EqualizerImage::Bar2);
    const int w = lower.width(), h = lower.height();
    // The boundary sits half - v rows down. With h = 100 and v = 18, rows 0 to 31 come from Bar2
    // and rows 32 to 99 from Bar1, so a larger value lifts the boundary.
    const int half = int(std::nearbyint(h * 0.5));
    const int bands[] = {18, 12, 6, 0, -6, -10, -4, 8, 20, 30};
    for (int b = 0; b < 10; ++b) {
        const QPoint origin = c.at(EQBar) + QPoint(b * w, 0);
        const int v = bands[b];
        c.painter().drawImage(origin, upper, QRect(0, 0, w, h - half - v));
        c.painter().drawImage(
            origin + QPoint(0, half - v), lower, QRect(0, h - half - v, w, half + v));
    }
    c.image(EQDisable, EqualizerImage::Dbl1);
    return c.finish(skin.theme().key);
}

} // namespace

QImage previewImage(const GeneratedSkin &skin)
{
    // Width is the widest window and height their sum, so the windows lie top to bottom at x 0 in
    // this order; uncovered area keeps the transparency grey.
    const QImage windows[] = {equalizerWindow(skin), playlistWindow(skin), mainWindow(skin)};
    int width = 0, height = 0;
    for (const QImage &window : windows) {
        width = std::max(width, window.width());
        height += window.height();
    }
    QImage preview(width, height, QImage::Format_RGB32);
    preview.fill(qRgb(96, 96, 96));
    QPainter painter(&preview);
    int y = 0;
    for (const QImage &window : windows) {
        painter.drawImage(0, y, window);
        y += window.height();
    }
    return preview;
}

} // namespace zorvy::skingen
