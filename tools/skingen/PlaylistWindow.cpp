#include "Art.h"
#include "Skin.h"

namespace zorvy::skingen {

namespace {

constexpr QSize kPlaylistSize(350, 432);
constexpr int kStrip = 22;
constexpr QRect kList(10, 26, 240, 400);
constexpr QRect kCounters(276, 142, 64, 74);
constexpr QRect kCounters2(276, 224, 64, 40);

struct Button
{
    const char *section;
    const char *stem;
    QRect rect;
    Icon icon;
    const char *label;
    bool pair; // a second image for the clear state
    Face second;
};

} // namespace

void buildPlaylistWindow(GeneratedSkin &skin)
{
    const Theme &theme = skin.theme();
    QImage background = windowBody(theme, kPlaylistSize, kStrip);
    paintText(background, QRect(96, 4, 150, 15), QStringLiteral("PLAYLIST"), 9, true, theme.title,
        Qt::AlignVCenter | Qt::AlignLeft);
    paintPanel(background, theme, kList);
    paintPanel(background, theme, kCounters);
    paintPanel(background, theme, kCounters2);
    paintText(background, QRect(280, 146, 56, 10), QStringLiteral("TRACKS"), 8, true, theme.caption,
        Qt::AlignLeft | Qt::AlignVCenter);
    paintText(background, QRect(280, 175, 56, 10), QStringLiteral("LENGTH"), 8, true, theme.caption,
        Qt::AlignLeft | Qt::AlignVCenter);
    skin.addImage(QStringLiteral("playlist.bmp"), background);

    const QRect logo(10, 4, 76, 15);
    skin.addImage(QStringLiteral("p_logo.bmp"), logoImage(background, logo, theme));
    skin.addImageSection(QStringLiteral("Playlist Logo"), logo.topLeft());

    const Button buttons[] = {
        {"Playlist Exit", "p_exit", QRect(321, 4, 15, 15), icons::close, "", false, Face::Raised},
        {"Open Files", "p_file", QRect(276, 26, 64, 20), icons::addFile, "Add", false,
            Face::Raised},
        {"Open Playlist", "p_pl", QRect(276, 48, 64, 20), icons::folder, "Open", false,
            Face::Raised},
        {"Save Playlist", "p_sav", QRect(276, 70, 64, 20), icons::disk, "Save", true,
            Face::Disabled},
        {"Remove Files", "p_rm", QRect(276, 92, 64, 20), icons::remove, "Remove", true,
            Face::Disabled},
        {"Sort", "p_srt", QRect(276, 114, 64, 20), icons::sort, "Sort", true, Face::Pressed},
        {"Scroll Up", "p_scru", QRect(254, 26, 16, 16), icons::chevronUp, "", true, Face::Disabled},
        {"Scroll Down", "p_scrd", QRect(254, 410, 16, 16), icons::chevronDown, "", true,
            Face::Disabled},
    };
    for (const Button &button : buttons) {
        const QString stem = QLatin1String(button.stem);
        const QString label = QLatin1String(button.label);
        skin.addImage(stem + QStringLiteral("_1.bmp"),
            buttonImage(background, button.rect, theme, Face::Raised, button.icon, label));
        if (button.pair) {
            skin.addImage(stem + QStringLiteral("_2.bmp"),
                buttonImage(background, button.rect, theme, button.second, button.icon, label));
        }
        skin.addImageSection(QLatin1String(button.section), button.rect.topLeft());
    }

    const QRect gauge(254, 44, 16, 364);
    skin.addImage(QStringLiteral("p_diod_1.bmp"), gaugeImage(background, gauge, theme, true));
    skin.addImage(QStringLiteral("p_diod_2.bmp"), gaugeImage(background, gauge, theme, false));
    skin.addImageSection(QStringLiteral("Scroll Diod"), gauge.topLeft());

    // 28 rows of 14 pixels from y 30: room for 8-point text.
    skin.addListSection(QStringLiteral("Main Playlist"), {14, 30, 246, 44}, 8, false);
    skin.addTextSection(QStringLiteral("Playlist Total"), {280, 157, 336, 171}, 8, true);
    skin.addTextSection(QStringLiteral("Playlist Length"), {280, 186, 336, 200}, 8, true);
    skin.addTextSection(QStringLiteral("Playlist Total 2"), {280, 228, 336, 242}, 8, false);
    skin.addTextSection(QStringLiteral("Playlist Length 2"), {280, 245, 336, 259}, 8, false);
    skin.addTransparency(QStringLiteral("Transparency Playlist"), QPoint(0, 0));
}

} // namespace zorvy::skingen
