#include "Art.h"
#include "Skin.h"

namespace zorvy::skingen {

namespace {

constexpr QSize kMainSize(350, 148);
constexpr int kStrip = 22;
constexpr QRect kDisplay(10, 26, 330, 72);
constexpr QRect kDiodeGroove(10, 102, 330, 12);
constexpr QPoint kDiode(13, 104);
constexpr QSize kDiodeSegment(18, 8);
constexpr QPoint kVu(310, 30);
constexpr QSize kVuBar(10, 56);

struct Button
{
    const char *section;
    const char *stem; // file name without "_1.bmp" / "_2.bmp"
    QRect rect;
    Icon icon;
};

} // namespace

void buildMainWindow(GeneratedSkin &skin)
{
    const Theme &theme = skin.theme();
    QImage background = windowBody(theme, kMainSize, kStrip);
    paintPanel(background, theme, kDisplay);
    paintGroove(background, theme, kDiodeGroove);
    // Printed separators between the figures of the display's third line.
    paintText(background, QRect(74, 66, 8, 15), QStringLiteral("/"), 11, false, theme.caption,
        Qt::AlignCenter);
    paintText(background, QRect(184, 67, 16, 14), QStringLiteral("of"), 9, false, theme.caption,
        Qt::AlignCenter);
    paintText(background, QRect(kVu.x() - 2, 87, 2 * kVuBar.width() + 4, 10),
        QStringLiteral("L  R"), 7, true, theme.caption, Qt::AlignCenter);
    skin.addImage(QStringLiteral("main.bmp"), background);

    const QRect logo(10, 4, 76, 15);
    skin.addImage(QStringLiteral("m_logo.bmp"), logoImage(background, logo, theme));
    skin.addImageSection(QStringLiteral("Main Logo"), logo.topLeft());

    const QRect exit(321, 4, 15, 15);
    const QRect minimize(304, 4, 15, 15);
    skin.addImage(QStringLiteral("m_exit_1.bmp"),
        buttonImage(background, exit, theme, Face::Raised, icons::close));
    skin.addImage(QStringLiteral("m_mini_1.bmp"),
        buttonImage(background, minimize, theme, Face::Raised, icons::minimize));
    skin.addImageSection(QStringLiteral("Main Exit"), exit.topLeft());
    skin.addImageSection(QStringLiteral("Main Minimize"), minimize.topLeft());

    const Button buttons[] = {
        {"Volume", "m_vol", QRect(256, 120, 24, 20), icons::speaker},
        {"Mute", "m_mt", QRect(282, 120, 24, 20), icons::mute},
        {"Balance", "m_bal", QRect(308, 120, 24, 20), icons::balance},
        {"Shuffle", "m_shl", QRect(190, 120, 24, 20), icons::shuffle},
        {"Main Repeat", "m_rpt", QRect(216, 120, 24, 20), icons::repeat},
        {"Config", "m_cfg", QRect(272, 4, 24, 15), icons::gear},
        {"Main EQ", "m_eq", QRect(220, 4, 24, 15), icons::equalizer},
        {"Playlist", "m_pl", QRect(246, 4, 24, 15), icons::list},
        {"Previous", "m_prev", QRect(12, 118, 30, 24), icons::previous},
        {"Play", "m_play", QRect(44, 118, 30, 24), icons::play},
        {"Main Pause", "m_paus", QRect(76, 118, 30, 24), icons::pause},
        {"Stop", "m_stop", QRect(108, 118, 30, 24), icons::stop},
        {"Next", "m_next", QRect(140, 118, 30, 24), icons::next},
    };
    for (const Button &button : buttons) {
        const QString stem = QLatin1String(button.stem);
        skin.addImage(stem + QStringLiteral("_1.bmp"),
            buttonImage(background, button.rect, theme, Face::Raised, button.icon));
        skin.addImage(stem + QStringLiteral("_2.bmp"),
            buttonImage(background, button.rect, theme, Face::Pressed, button.icon));
        skin.addImageSection(QLatin1String(button.section), button.rect.topLeft());
    }

    const QRect segment(kDiode, kDiodeSegment);
    skin.addImage(QStringLiteral("m_diod_1.bmp"), diodeImage(background, segment, theme, true));
    skin.addImage(QStringLiteral("m_diod_2.bmp"), diodeImage(background, segment, theme, false));
    skin.addImageSection(QStringLiteral("Main Diod"), kDiode);

    const QRect bar(kVu, kVuBar);
    skin.addImage(QStringLiteral("m_vu_1.bmp"), vuImage(background, bar, theme, true));
    skin.addImage(QStringLiteral("m_vu_2.bmp"), vuImage(background, bar, theme, false));
    skin.addImageSection(QStringLiteral("Main VU"), kVu);

    skin.addTextSection(QStringLiteral("Title"), {18, 30, 298, 46}, 10, true);
    skin.addTextSection(QStringLiteral("Artist"), {18, 47, 298, 61}, 8, false);
    skin.addTextSection(QStringLiteral("Time"), {18, 63, 74, 83}, 12, true);
    skin.addTextSection(QStringLiteral("Length"), {82, 67, 128, 81}, 8, false);
    skin.addTextSection(QStringLiteral("Current"), {156, 67, 184, 81}, 8, true);
    skin.addTextSection(QStringLiteral("Total"), {202, 67, 240, 81}, 8, false);
    skin.addTextSection(QStringLiteral("Bitrate"), {244, 67, 272, 81}, 8, false);
    skin.addTextSection(QStringLiteral("Frequency"), {274, 67, 300, 81}, 8, false);
    skin.addTextSection(QStringLiteral("Help"), {18, 84, 300, 96}, 7, false);
    skin.addTransparency(QStringLiteral("Transparency Main"), QPoint(0, 0));
}

} // namespace zorvy::skingen
