#include "Art.h"
#include "Skin.h"

namespace zorvy::skingen {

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
    const int middle = kBar.y() + kBarSize.height() / 2;
    paintText(background, QRect(13, kBar.y() - 3, 12, 12), QStringLiteral("+"), 10, true,
        theme.caption, Qt::AlignCenter);
    paintText(background, QRect(13, middle - 6, 12, 12), QStringLiteral("0"), 8, true,
        theme.caption, Qt::AlignCenter);
    paintText(background, QRect(13, kBar.y() + kBarSize.height() - 9, 12, 12),
        QStringLiteral("\u2212"), 10, true, theme.caption, Qt::AlignCenter);
    // Middle frequency of each slider's run of decoder bands at 44.1 kHz.
    const char *labels[] = {"350", "1k", "2k", "3.4k", "4.8k", "6.2k", "8k", "11k", "14k", "19k"};
    for (int band = 0; band < 10; ++band) {
        paintText(background,
            QRect(kBar.x() + band * kBarSize.width() - 2, 115, kBarSize.width() + 4, 12),
            QLatin1String(labels[band]), 8, false, theme.caption, Qt::AlignCenter);
    }
    skin.addImage(QStringLiteral("eq.bmp"), background);

    const QRect exit(321, 4, 15, 15);
    skin.addImage(QStringLiteral("e_exit_1.bmp"),
        buttonImage(background, exit, theme, Face::Raised, icons::close));
    skin.addImageSection(QStringLiteral("EQ Exit"), exit.topLeft());

    const QRect onOff(264, 30, 72, 20);
    skin.addImage(QStringLiteral("e_dbl_1.bmp"),
        switchImage(background, onOff, theme, true, QStringLiteral("EQ ON")));
    skin.addImage(QStringLiteral("e_dbl_2.bmp"),
        switchImage(background, onOff, theme, false, QStringLiteral("EQ OFF")));
    skin.addImageSection(QStringLiteral("EQ Disable"), onOff.topLeft());

    const QRect reset(264, 54, 72, 20), load(264, 78, 72, 20), save(264, 102, 72, 20);
    skin.addImage(QStringLiteral("e_res_1.bmp"),
        buttonImage(background, reset, theme, Face::Raised, icons::reset, QStringLiteral("Reset")));
    skin.addImage(QStringLiteral("e_lod_1.bmp"),
        buttonImage(background, load, theme, Face::Raised, icons::folder, QStringLiteral("Load")));
    skin.addImage(QStringLiteral("e_sav_1.bmp"),
        buttonImage(background, save, theme, Face::Raised, icons::disk, QStringLiteral("Save")));
    skin.addImageSection(QStringLiteral("EQ Reset"), reset.topLeft());
    skin.addImageSection(QStringLiteral("EQ Load"), load.topLeft());
    skin.addImageSection(QStringLiteral("EQ Save"), save.topLeft());

    const QRect column(kBar, kBarSize);
    skin.addImage(QStringLiteral("e_bar_1.bmp"), sliderImage(background, column, theme, true));
    skin.addImage(QStringLiteral("e_bar_2.bmp"), sliderImage(background, column, theme, false));
    skin.addImageSection(QStringLiteral("EQ Bar"), kBar);
    skin.addTransparency(QStringLiteral("Transparency Equalizer"), QPoint(0, 0));
}

} // namespace zorvy::skingen
