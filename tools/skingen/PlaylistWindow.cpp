/*
 * Paints the playlist window's background once and registers with the skin each element image
 * together with the point where it is placed. Each element helper gets the background and the
 * element's rectangle. Each Button row yields one image in the Raised face, plus a second image in
 * its own face for pairs, then an image section at the rectangle's top-left. Layout sections for
 * the list, the counters and transparency follow.
 */
#include "Art.h"
#include "Skin.h"

namespace zorvy::skingen {

using namespace skinfiles;

namespace {

constexpr QSize kPlaylistSize(350, 432);
constexpr int kStrip = 22;
constexpr QRect kList(10, 26, 240, 400);
constexpr QRect kCounters(276, 142, 64, 74);
constexpr QRect kCounters2(276, 224, 64, 40);

// One row of the buttons table: section names the layout entry, and rect is both where the image
// is drawn from and the position recorded.
struct Button
{
    const char *section;
    PlaylistImage first; // a pair's second image follows its first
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
    skin.addImage(PlaylistImage::Playlist, background);

    const QRect logo(10, 4, 76, 15);
    skin.addImage(PlaylistImage::Logo, logoImage(background, logo, theme));
    skin.addImageSection(PlaylistLogo, logo.topLeft());

    const Button buttons[] = {
        {PlaylistExit, PlaylistImage::Exit, QRect(321, 4, 15, 15), icons::close, "", false,
            Face::Raised},
        {OpenFiles, PlaylistImage::File, QRect(276, 26, 64, 20), icons::addFile, "Add", false,
            Face::Raised},
        {OpenPlaylist, PlaylistImage::Pl, QRect(276, 48, 64, 20), icons::folder, "Open", false,
            Face::Raised},
        {SavePlaylist, PlaylistImage::Sav1, QRect(276, 70, 64, 20), icons::disk, "Save", true,
            Face::Disabled},
        {RemoveFiles, PlaylistImage::Rm1, QRect(276, 92, 64, 20), icons::remove, "Remove", true,
            Face::Disabled},
        {Sort, PlaylistImage::Srt1, QRect(276, 114, 64, 20), icons::sort, "Sort", true,
            Face::Pressed},
        {ScrollUp, PlaylistImage::Scru1, QRect(254, 26, 16, 16), icons::chevronUp, "", true,
            Face::Disabled},
        {ScrollDown, PlaylistImage::Scrd1, QRect(254, 410, 16, 16), icons::chevronDown, "", true,
            Face::Disabled},
    };
    for (const Button &button : buttons) {
        const QString label = QLatin1String(button.label);
        // The first image is always Raised, whatever second says.
        skin.addImage(button.first,
            buttonImage(background, button.rect, theme, Face::Raised, button.icon, label));
        if (button.pair) {
            // Relies on enum order: the second image is the enumerator right after first, so each
            // pair must stay adjacent in PlaylistImage.
            skin.addImage(PlaylistImage(int(button.first) + 1),
                buttonImage(background, button.rect, theme, button.second, button.icon, label));
        }
        skin.addImageSection(button.section, button.rect.topLeft());
    }

    // The gauge fills the column between scroll-up (ending at y 42) and scroll-down (from y 410),
    // since 44 + 364 = 408; both gauge images come from the same rectangle and differ only in the
    // flag.
    const QRect gauge(254, 44, 16, 364);
    skin.addImage(PlaylistImage::Diod1, gaugeImage(background, gauge, theme, true));
    skin.addImage(PlaylistImage::Diod2, gaugeImage(background, gauge, theme, false));
    skin.addImageSection(ScrollDiod, gauge.topLeft());

    // 28 rows of 14 pixels from y 30: room for 8-point text.
    skin.addListSection(MainPlaylist, {14, 30, 246, 44}, 8, false);
    // Counter fields sit under their captions. In kCounters (y 142 to 216), TRACKS is at 146 with
    // its value at 157, and LENGTH is at 175 with its value at 186. The pair in kCounters2 is not
    // bold.
    skin.addTextSection(PlaylistTotal, {280, 157, 336, 171}, 8, true);
    skin.addTextSection(PlaylistLength, {280, 186, 336, 200}, 8, true);
    skin.addTextSection(PlaylistTotal2, {280, 228, 336, 242}, 8, false);
    skin.addTextSection(PlaylistLength2, {280, 245, 336, 259}, 8, false);
    // Names pixel (0,0) as the one that gives the transparency colour.
    skin.addTransparency(TransparencyPlaylist, QPoint(0, 0));
}

} // namespace zorvy::skingen
