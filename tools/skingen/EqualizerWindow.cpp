/*
 * Paints the equalizer window's background, registers it, and then cuts each button, switch and
 * slider image out of that finished background, recording where each one sits. All painting has to
 * happen before the first cut, because each element image takes the pixels under its rect as its
 * base. The on/off switch and the slider column each get two images from one rect. Only one slider
 * column rect, at kBar, is cut.
 */
#include "Art.h"
#include "Skin.h"

namespace zorvy::skingen {

using namespace skinfiles;

namespace {

constexpr QSize kEqualizerSize(350, 138);
constexpr int kStrip = 22;
constexpr QRect kSliders(10, 26, 244, 106);
constexpr QPoint kBar(26, 32);
constexpr QSize kBarSize(22, 80); // even height: both images meet on the same rows

} // namespace

void buildEqualizerWindow(GeneratedSkin &skin)
{
    const Theme &theme = skin.theme();
    QImage background = windowBody(theme, kEqualizerSize, kStrip);
    paintText(background, QRect(12, 4, 150, 15), QStringLiteral("EQUALIZER"), 9, true, theme.title,
        Qt::AlignVCenter | Qt::AlignLeft);
    paintPanel(background, theme, kSliders);
    // middle is 32 + 80 / 2 = 72, and the "0" box runs from 66 to 78 so that it centres on that
    // row. The "+" box centres at 35 near the bar's top, and the "−" box centres at 109 near its
    // last row, 111.
    const int middle = kBar.y() + kBarSize.height() / 2;
    paintText(background, QRect(13, kBar.y() - 3, 12, 12), QStringLiteral("+"), 10, true,
        theme.caption, Qt::AlignCenter);
    paintText(background, QRect(13, middle - 6, 12, 12), QStringLiteral("0"), 8, true,
        theme.caption, Qt::AlignCenter);
    paintText(background, QRect(13, kBar.y() + kBarSize.height() - 9, 12, 12),
        QStringLiteral("\u2212"), 10, true, theme.caption, Qt::AlignCenter);
    // Middle frequency of each slider's run of decoder bands at 44.1 kHz.
    const char *labels[] = {"350", "1k", "2k", "3.4k", "4.8k", "6.2k", "8k", "11k", "14k", "19k"};
    // Labels step by kBarSize.width(), so band 0 spans x 24 to 50 around its bar at 26 to 48. Band
    // 9 ends at 248, inside the panel's edge at 254. Neighbouring label boxes overlap by 4 px.
    for (int band = 0; band < 10; ++band) {
        paintText(background,
            QRect(kBar.x() + band * kBarSize.width() - 2, 115, kBarSize.width() + 4, 12),
            QLatin1String(labels[band]), 8, false, theme.caption, Qt::AlignCenter);
    }
    // Nothing is painted on the background after this point, so the cuts below see the same pixels
    // that were registered here.
    skin.addImage(EqualizerImage::Eq, background);

    const QRect exit(321, 4, 15, 15);
    skin.addImage(
        EqualizerImage::Exit, buttonImage(background, exit, theme, Face::Raised, icons::close));
    skin.addImageSection(EQExit, exit.topLeft());

    const QRect onOff(264, 30, 72, 20);
    // Dbl1 is the on state and Dbl2 the off state; both are cut from one rect, so they replace
    // each other in place.
    skin.addImage(
        EqualizerImage::Dbl1, switchImage(background, onOff, theme, true, QStringLiteral("EQ ON")));
    skin.addImage(EqualizerImage::Dbl2,
        switchImage(background, onOff, theme, false, QStringLiteral("EQ OFF")));
    skin.addImageSection(EQDisable, onOff.topLeft());

    const QRect reset(264, 54, 72, 20), load(264, 78, 72, 20), save(264, 102, 72, 20);
    skin.addImage(EqualizerImage::Res,
        buttonImage(background, reset, theme, Face::Raised, icons::reset, QStringLiteral("Reset")));
    skin.addImage(EqualizerImage::Lod,
        buttonImage(background, load, theme, Face::Raised, icons::folder, QStringLiteral("Load")));
    skin.addImage(EqualizerImage::Sav,
        buttonImage(background, save, theme, Face::Raised, icons::disk, QStringLiteral("Save")));
    skin.addImageSection(EQReset, reset.topLeft());
    skin.addImageSection(EQLoad, load.topLeft());
    skin.addImageSection(EQSave, save.topLeft());

    const QRect column(kBar, kBarSize);
    skin.addImage(EqualizerImage::Bar1, sliderImage(background, column, theme, true));
    skin.addImage(EqualizerImage::Bar2, sliderImage(background, column, theme, false));
    skin.addImageSection(EQBar, kBar);
    skin.addTransparency(TransparencyEqualizer, QPoint(0, 0));
}

} // namespace zorvy::skingen
