/*
 * Paints the main window's background: the display panel, the diode groove, and the printed
 * separators and labels. It then registers the background and cuts every element image from it, so
 * painting must finish before the first cut. Thirteen buttons, each with a raised and a pressed
 * image, are driven from one table. Single-image buttons, the logo, the diode segment and the VU
 * bar follow. Text sections that place live text inside the display panel come last.
 */
#include "Art.h"
#include "Skin.h"

namespace zorvy::skingen {

using namespace skinfiles;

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
    MainImage raised; // the _1 image; the pressed _2 image follows it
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
    // The "/" box at x 74 to 82 sits between Time, whose second x is 74, and Length, whose first x
    // is 82. The "of" box at 184 to 200 sits between Current (ending at 184) and Total (starting
    // at 202). These boxes therefore line up with the text sections below.
    paintText(background, QRect(184, 67, 16, 14), QStringLiteral("of"), 9, false, theme.caption,
        Qt::AlignCenter);
    // The box spans x 308 to 332, two bar widths plus 2 px on each side, and lies below the bar's
    // bottom edge at 86.
    paintText(background, QRect(kVu.x() - 2, 87, 2 * kVuBar.width() + 4, 10),
        QStringLiteral("L  R"), 7, true, theme.caption, Qt::AlignCenter);
    skin.addImage(MainImage::Main, background);

    const QRect logo(10, 4, 76, 15);
    skin.addImage(MainImage::Logo, logoImage(background, logo, theme));
    skin.addImageSection(MainLogo, logo.topLeft());

    const QRect exit(321, 4, 15, 15);
    const QRect minimize(304, 4, 15, 15);
    skin.addImage(
        MainImage::Exit, buttonImage(background, exit, theme, Face::Raised, icons::close));
    skin.addImage(MainImage::Minimize,
        buttonImage(background, minimize, theme, Face::Raised, icons::minimize));
    skin.addImageSection(MainExit, exit.topLeft());
    skin.addImageSection(MainMinimize, minimize.topLeft());

    const Button buttons[] = {
        {Volume, MainImage::Vol1, QRect(256, 120, 24, 20), icons::speaker},
        {Mute, MainImage::Mt1, QRect(282, 120, 24, 20), icons::mute},
        {Balance, MainImage::Bal1, QRect(308, 120, 24, 20), icons::balance},
        {Shuffle, MainImage::Shl1, QRect(190, 120, 24, 20), icons::shuffle},
        {MainRepeat, MainImage::Rpt1, QRect(216, 120, 24, 20), icons::repeat},
        {Config, MainImage::Cfg1, QRect(272, 4, 24, 15), icons::gear},
        {MainEQ, MainImage::Eq1, QRect(220, 4, 24, 15), icons::equalizer},
        {Playlist, MainImage::Pl1, QRect(246, 4, 24, 15), icons::list},
        {Previous, MainImage::Prev1, QRect(12, 118, 30, 24), icons::previous},
        {Play, MainImage::Play1, QRect(44, 118, 30, 24), icons::play},
        {MainPause, MainImage::Paus1, QRect(76, 118, 30, 24), icons::pause},
        {Stop, MainImage::Stop1, QRect(108, 118, 30, 24), icons::stop},
        {Next, MainImage::Next1, QRect(140, 118, 30, 24), icons::next},
    };
    for (const Button &button : buttons) {
        // This assumes each pressed MainImage value comes right after its raised one. Reordering
        // that enum would pair the wrong images.
        const auto pressed = MainImage(int(button.raised) + 1);
        skin.addImage(
            button.raised, buttonImage(background, button.rect, theme, Face::Raised, button.icon));
        skin.addImage(
            pressed, buttonImage(background, button.rect, theme, Face::Pressed, button.icon));
        skin.addImageSection(button.section, button.rect.topLeft());
    }

    // The segment spans y 104 to 112, which is 2 px inside the groove's rows 102 to 114.
    const QRect segment(kDiode, kDiodeSegment);
    skin.addImage(MainImage::Diod1, diodeImage(background, segment, theme, true));
    skin.addImage(MainImage::Diod2, diodeImage(background, segment, theme, false));
    skin.addImageSection(MainDiod, kDiode);

    const QRect bar(kVu, kVuBar);
    skin.addImage(MainImage::Vu1, vuImage(background, bar, theme, true));
    skin.addImage(MainImage::Vu2, vuImage(background, bar, theme, false));
    skin.addImageSection(MainVU, kVu);

    // Each brace gives two corner points. No section reaches past x 300, which keeps text clear of
    // the VU bars starting at 310, and all rows lie inside the display panel's y range of 26 to
    // 98.
    skin.addTextSection(Title, {18, 30, 298, 46}, 10, true);
    skin.addTextSection(Artist, {18, 47, 298, 61}, 8, false);
    skin.addTextSection(Time, {18, 63, 74, 83}, 12, true);
    skin.addTextSection(Length, {82, 67, 128, 81}, 8, false);
    skin.addTextSection(Current, {156, 67, 184, 81}, 8, true);
    skin.addTextSection(Total, {202, 67, 240, 81}, 8, false);
    skin.addTextSection(Bitrate, {244, 67, 272, 81}, 8, false);
    skin.addTextSection(Frequency, {274, 67, 300, 81}, 8, false);
    skin.addTextSection(Help, {18, 84, 300, 96}, 7, false);
    skin.addTransparency(TransparencyMain, QPoint(0, 0));
}

} // namespace zorvy::skingen
