#include "ui/main/MainForm.h"

#include "audio/AudioEngine.h"
#include "skin/SkinLayout.h"

#include <iterator>

namespace zorvy {

namespace {

constexpr const char *MainFiles[] = {
    "main.bmp",
    "m_logo.bmp",
    "m_exit_1.bmp",
    "m_mini_1.bmp",
    "m_vol_1.bmp",
    "m_vol_2.bmp",
    "m_mt_1.bmp",
    "m_mt_2.bmp",
    "m_bal_1.bmp",
    "m_bal_2.bmp",
    "m_shl_1.bmp",
    "m_shl_2.bmp",
    "m_rpt_1.bmp",
    "m_rpt_2.bmp",
    "m_cfg_1.bmp",
    "m_cfg_2.bmp",
    "m_eq_1.bmp",
    "m_eq_2.bmp",
    "m_pl_1.bmp",
    "m_pl_2.bmp",
    "m_prev_1.bmp",
    "m_prev_2.bmp",
    "m_stop_1.bmp",
    "m_stop_2.bmp",
    "m_play_1.bmp",
    "m_play_2.bmp",
    "m_paus_1.bmp",
    "m_paus_2.bmp",
    "m_next_1.bmp",
    "m_next_2.bmp",
    "m_diod_1.bmp",
    "m_diod_2.bmp",
    "m_vu_1.bmp",
    "m_vu_2.bmp",
};
static_assert(std::size(MainFiles) == size_t(MainImage::Count));

struct SectionOrigin
{
    const char *section;
    int x1;
    int y1;
};

// The one default of each image section's "X1" and "Y1"; every reader uses it.
constexpr SectionOrigin Origins[] = {
    {"Main Logo", 6, 128},
    {"Main Exit", 283, 166},
    {"Main Minimize", 313, 167},
    {"Volume", 283, 166},
    {"Mute", 283, 166},
    {"Balance", 258, 79},
    {"Shuffle", 202, 48},
    {"Main Repeat", 202, 48},
    {"Config", 314, 48},
    {"Main EQ", 314, 48},
    {"Previous", 202, 18},
    {"Playlist", 230, 18},
    {"Stop", 258, 18},
    {"Play", 286, 18},
    {"Main Pause", 286, 18},
    {"Next", 314, 18},
    {"Main Diod", 8, 177},
    {"Main VU", 286, 18},
};

} // namespace

TMainForm::TMainForm(SharedState &state, QWidget *parent)
    : SkinnedWindow(parent)
    , m_state(state)
    , m_bitmaps(MainFiles)
{
    setWindowTitle(QStringLiteral("Zorvy 0.93"));
    move(252, 549);
    setFaceSize(QSize(350, 200));
    connect(this, &SkinnedWindow::moved, this, &TMainForm::dockWindows);
}

TMainForm::~TMainForm() = default;

bool TMainForm::LoadSkinBitmaps()
{
    if (!m_bitmaps.LoadSkinBitmaps(m_state.SkinFolder))
        return false;
    setFaceSize(image(MainImage::Main).size());
    return true;
}

void TMainForm::FreeSkinBitmaps()
{
    m_bitmaps.FreeSkinBitmaps();
}

void TMainForm::OpenSkinLayout()
{
    SkinLayout = std::make_unique<zorvy::SkinLayout>(m_state.SkinFolder + u"/Zorvy.cfg");
}

void TMainForm::ApplySkinRegion()
{
    shapeFromLayout(layout(), QStringLiteral("Transparency Main"), image(MainImage::Main));
}

void TMainForm::SetCaptions(const QString &caption)
{
    setWindowTitle(caption);
}

const zorvy::SkinLayout &TMainForm::layout() const
{
    // Before the layout is opened every value reads as its default.
    static const zorvy::SkinLayout noFile;
    return SkinLayout ? *SkinLayout : noFile;
}

QPoint TMainForm::origin(const QString &section) const
{
    int x1 = 0;
    int y1 = 0;
    for (const SectionOrigin &entry : Origins) {
        if (section == QLatin1String(entry.section)) {
            x1 = entry.x1;
            y1 = entry.y1;
            break;
        }
    }
    return QPoint(layout().ReadInteger(section, QStringLiteral("X1"), x1),
        layout().ReadInteger(section, QStringLiteral("Y1"), y1));
}

} // namespace zorvy
