#include "Preview.h"

#include <QPainter>

#include <cmath>

namespace zorvy::skingen {

namespace {

class Composer
{
public:
    Composer(const GeneratedSkin &skin, const QString &background)
        : m_skin(skin)
        , m_background(skin.image(background))
        , m_canvas(m_background.copy())
        , m_painter(&m_canvas)
    { }

    QPoint at(const QString &section) const
    {
        return QPoint(m_skin.value(section, QStringLiteral("X1")),
            m_skin.value(section, QStringLiteral("Y1")));
    }

    void image(const QString &section, const QString &file)
    {
        m_painter.drawImage(at(section), m_skin.image(file));
    }

    void text(const QString &section, const QString &text, int rowOffset = 0,
        const QColor &fill = QColor(), const QColor &ink = Qt::black)
    {
        const int x1 = m_skin.value(section, QStringLiteral("X1"));
        const int y1 = m_skin.value(section, QStringLiteral("Y1"));
        const QRect rect(QPoint(x1, y1 + rowOffset),
            QPoint(m_skin.value(section, QStringLiteral("X2")) - 1,
                m_skin.value(section, QStringLiteral("Y2")) - 1 + rowOffset));
        QFont font(m_skin.text(section, QStringLiteral("Font")));
        font.setPointSize(m_skin.value(section, QStringLiteral("Size")));
        font.setBold(m_skin.value(section, QStringLiteral("Bold")) != 0);
        m_painter.fillRect(rect, fill.isValid() ? fill : QColor(m_background.pixel(x1, y1)));
        m_painter.setFont(font);
        m_painter.setPen(ink);
        m_painter.setClipRect(rect);
        m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
        m_painter.setClipping(false);
    }

    QPainter &painter() { return m_painter; }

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
    Composer c(skin, QStringLiteral("main.bmp"));
    c.image(QStringLiteral("Main Logo"), QStringLiteral("m_logo.bmp"));
    c.image(QStringLiteral("Main Exit"), QStringLiteral("m_exit_1.bmp"));
    c.image(QStringLiteral("Main Minimize"), QStringLiteral("m_mini_1.bmp"));
    const QImage &segment = skin.image(QStringLiteral("m_diod_1.bmp"));
    for (int k = 1; k <= 18; ++k) {
        c.painter().drawImage(
            c.at(QStringLiteral("Main Diod")) + QPoint((k - 1) * segment.width(), 0),
            skin.image(k <= 7 ? QStringLiteral("m_diod_1.bmp") : QStringLiteral("m_diod_2.bmp")));
    }
    c.text(QStringLiteral("Title"), QStringLiteral("Midnight Avenue (Extended Mix)"));
    c.text(QStringLiteral("Artist"), QStringLiteral("The Lantern Choir"));
    c.text(QStringLiteral("Length"), QStringLiteral("04:12"));
    c.text(QStringLiteral("Time"), QStringLiteral("01:37"));
    c.text(QStringLiteral("Current"), QStringLiteral("12"));
    c.text(QStringLiteral("Total"), QStringLiteral("348"));
    c.text(QStringLiteral("Bitrate"), QStringLiteral("320k"));
    c.text(QStringLiteral("Frequency"), QStringLiteral("44k"));
    c.text(QStringLiteral("Help"), QStringLiteral("Zorvy 0.93 by the Zorvy developers"));
    const std::pair<const char *, const char *> buttons[] = {{"Volume", "m_vol_1"},
        {"Mute", "m_mt_1"}, {"Balance", "m_bal_1"}, {"Shuffle", "m_shl_2"},
        {"Main Repeat", "m_rpt_1"}, {"Config", "m_cfg_1"}, {"Main EQ", "m_eq_2"},
        {"Previous", "m_prev_1"}, {"Playlist", "m_pl_2"}, {"Stop", "m_stop_1"},
        {"Play", "m_play_2"}, {"Main Pause", "m_paus_1"}, {"Next", "m_next_1"}};
    for (const auto &[section, stem] : buttons) {
        c.image(QLatin1String(section), QLatin1String(stem) + QStringLiteral(".bmp"));
    }
    const QImage &lit = skin.image(QStringLiteral("m_vu_1.bmp"));
    const QImage &unlit = skin.image(QStringLiteral("m_vu_2.bmp"));
    const int w = lit.width(), h = lit.height();
    const double levels[] = {0.62, 0.41};
    for (int channel = 0; channel < 2; ++channel) {
        const int on = int(std::nearbyint(levels[channel] * h));
        const QPoint origin = c.at(QStringLiteral("Main VU")) + QPoint(channel * w, 0);
        c.painter().drawImage(origin, unlit, QRect(0, 0, w, h - on));
        c.painter().drawImage(origin + QPoint(0, h - on), lit, QRect(0, h - on, w, on));
    }
    return c.finish(skin.theme().key);
}

QImage playlistWindow(const GeneratedSkin &skin)
{
    Composer c(skin, QStringLiteral("playlist.bmp"));
    c.image(QStringLiteral("Playlist Logo"), QStringLiteral("p_logo.bmp"));
    c.image(QStringLiteral("Playlist Exit"), QStringLiteral("p_exit_1.bmp"));
    c.image(QStringLiteral("Open Playlist"), QStringLiteral("p_pl_1.bmp"));
    c.image(QStringLiteral("Open Files"), QStringLiteral("p_file_1.bmp"));
    const QImage &full = skin.image(QStringLiteral("p_diod_1.bmp"));
    const QImage &empty = skin.image(QStringLiteral("p_diod_2.bmp"));
    const int filled = int(std::nearbyint(full.height() * 0.3));
    c.painter().drawImage(
        c.at(QStringLiteral("Scroll Diod")), full, QRect(0, 0, full.width(), filled));
    c.painter().drawImage(c.at(QStringLiteral("Scroll Diod")) + QPoint(0, filled), empty,
        QRect(0, filled, empty.width(), empty.height() - filled));
    const QString section = QStringLiteral("Main Playlist");
    const int rowHeight
        = skin.value(section, QStringLiteral("Y2")) - skin.value(section, QStringLiteral("Y1"));
    for (int row = 0; row < 28; ++row) {
        const bool selected = row == 5 || row == 6;
        const QString name = row < 24 ? QStringLiteral("%1 - Song number %2 of the sample list")
                                            .arg(QStringLiteral("Artist %1").arg(row % 5 + 1))
                                            .arg(row + 1)
                                      : QString();
        c.text(section, name, row * rowHeight, selected ? QColor(0, 128, 128) : QColor(),
            row == 2 ? QColor(0, 0, 255) : QColor(Qt::black));
    }
    c.text(QStringLiteral("Playlist Total"), QStringLiteral("24"));
    c.text(QStringLiteral("Playlist Total 2"), QStringLiteral("0"));
    c.text(QStringLiteral("Playlist Length"), QStringLiteral("01:32:17"));
    c.text(QStringLiteral("Playlist Length 2"), QStringLiteral("00:00:00"));
    c.image(QStringLiteral("Save Playlist"), QStringLiteral("p_sav_1.bmp"));
    c.image(QStringLiteral("Remove Files"), QStringLiteral("p_rm_2.bmp"));
    c.image(QStringLiteral("Scroll Up"), QStringLiteral("p_scru_2.bmp"));
    c.image(QStringLiteral("Scroll Down"), QStringLiteral("p_scrd_1.bmp"));
    c.image(QStringLiteral("Sort"), QStringLiteral("p_srt_2.bmp"));
    return c.finish(skin.theme().key);
}

QImage equalizerWindow(const GeneratedSkin &skin)
{
    Composer c(skin, QStringLiteral("eq.bmp"));
    c.image(QStringLiteral("EQ Exit"), QStringLiteral("e_exit_1.bmp"));
    c.image(QStringLiteral("EQ Save"), QStringLiteral("e_sav_1.bmp"));
    c.image(QStringLiteral("EQ Load"), QStringLiteral("e_lod_1.bmp"));
    c.image(QStringLiteral("EQ Reset"), QStringLiteral("e_res_1.bmp"));
    const QImage &lower = skin.image(QStringLiteral("e_bar_1.bmp"));
    const QImage &upper = skin.image(QStringLiteral("e_bar_2.bmp"));
    const int w = lower.width(), h = lower.height();
    const int half = int(std::nearbyint(h * 0.5));
    const int bands[] = {18, 12, 6, 0, -6, -10, -4, 8, 20, 30};
    for (int b = 0; b < 10; ++b) {
        const QPoint origin = c.at(QStringLiteral("EQ Bar")) + QPoint(b * w, 0);
        const int v = bands[b];
        c.painter().drawImage(origin, upper, QRect(0, 0, w, h - half - v));
        c.painter().drawImage(
            origin + QPoint(0, half - v), lower, QRect(0, h - half - v, w, half + v));
    }
    c.image(QStringLiteral("EQ Disable"), QStringLiteral("e_dbl_1.bmp"));
    return c.finish(skin.theme().key);
}

} // namespace

QImage previewImage(const GeneratedSkin &skin)
{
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
