#include "ui/equalizer/EQForm.h"

#include "core/MainView.h"
#include "core/Numbers.h"
#include "ui/WindowContext.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

// The run of the engine's 32 bands that each slider feeds, left channel; the right channel's
// run lies 32 bytes further on.
struct BandRun
{
    int first;
    int count;
};

constexpr BandRun Runs[] = {
    {0, 1},
    {1, 1},
    {2, 2},
    {4, 2},
    {6, 2},
    {8, 2},
    {10, 3},
    {13, 5},
    {18, 6},
    {24, 8},
};

constexpr bool runsCoverEveryBandOnce()
{
    int next = 0;
    for (const BandRun &run : Runs) {
        if (run.first != next || run.count < 1)
            return false;
        next += run.count;
    }
    return next == 32;
}
static_assert(runsCoverEveryBandOnce());

// The images that the whole face draws after the background, in this order.
struct FaceImage
{
    const char *section;
    EqualizerImage image;
};

constexpr FaceImage FaceImages[] = {
    {skinfiles::EQExit, EqualizerImage::Exit},
    {skinfiles::EQSave, EqualizerImage::Sav},
    {skinfiles::EQLoad, EqualizerImage::Lod},
    {skinfiles::EQReset, EqualizerImage::Res},
};

} // namespace

TEQForm::TEQForm(SharedState &state, WindowContext &context)
    : SkinnedWindow(skinfiles::EqualizerWindowSkin)
    , m_state(state)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("EQForm"));
    setAccessibleName(QStringLiteral("Equalizer"));
    move(451, 325);
    setFaceSize(QSize(150, 59));
    // Closing frees the window; the next opening creates a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window may be hidden in the notification area: closing this one must not end
    // the program as the last window would.
    setAttribute(Qt::WA_QuitOnClose, false);
}

TEQForm::~TEQForm() = default;

bool TEQForm::FormCreate()
{
    return loadSkinBitmaps(m_state.SkinFolder);
}

void TEQForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    FreeSkinBitmaps();
    m_state.EqualizerShown = false;
    m_context.RedrawElement(MainView::EqualizerButton);
}

const SkinLayout *TEQForm::layoutFile() const
{
    return m_context.skinLayout();
}

int TEQForm::half(int height)
{
    return int(roundHalfEven(height * 0.5));
}

void TEQForm::RedrawElement(int element)
{
    if (!bitmaps().isLoaded())
        return;
    if (element == WholeFace) {
        drawOnFace(QPoint(0, 0), image(EqualizerImage::Eq));
        for (const FaceImage &face : FaceImages)
            drawOnFace(origin(QLatin1String(face.section)), image(face.image));
        for (int band = 0; band < 10; ++band)
            DrawBand(m_state.EqualizerBands[size_t(band)], band);
        return;
    }
    if (element == DisableSwitch)
        drawButton(element);
}

void TEQForm::DrawBand(double value, double band)
{
    if (!bitmaps().isLoaded())
        return;
    const int v = int(value);
    const int b = int(band);
    const QPoint at = origin(QLatin1String(skinfiles::EQBar));

    // A level beyond either end of the slider (a preset made for a taller one) stays at that
    // end: past it the rectangles would turn inside out.
    const QImage &upper = image(EqualizerImage::Bar2);
    const int w2 = upper.width();
    const int h2 = upper.height();
    const int v2 = std::clamp(v, half(h2) - h2, half(h2));
    drawStretched(QRect(at.x() + b * w2, at.y(), w2, half(h2) - v2), upper,
        QRect(0, 0, w2, h2 - half(h2) - v2));

    const QImage &lower = image(EqualizerImage::Bar1);
    const int w1 = lower.width();
    const int h1 = lower.height();
    const int v1 = std::clamp(v, half(h1) - h1, half(h1));
    drawStretched(QRect(at.x() + b * w1, at.y() + half(h1) - v1, w1, h1 - half(h1) + v1), lower,
        QRect(0, h1 - half(h1) - v1, w1, half(h1) + v1));
    elementChanged(HitBar);
}

void TEQForm::drawStretched(const QRect &target, const QImage &image, const QRect &source)
{
    // With an odd image height the bottom line's level asks for one row past the image.
    const QRect from = source.intersected(image.rect());
    if (target.isEmpty() || from.isEmpty() || m_canvas.isNull())
        return;
    {
        QPainter painter(&m_canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, image, from);
    }
    showFace(target);
}

void TEQForm::FormPaint()
{
    RedrawElement(WholeFace);
    RedrawElement(DisableSwitch);
}

EqualizerInfo TEQForm::equalizerRecord(const std::array<int, 10> &bands)
{
    EqualizerInfo record {};
    for (size_t s = 0; s < std::size(Runs); ++s) {
        // The low byte read as a signed byte: -20 goes out as 0xEC.
        const auto byte = static_cast<std::int8_t>(static_cast<quint8>(bands[s] & 0xFF));
        std::fill_n(record.begin() + Runs[s].first, Runs[s].count, byte);
    }
    std::copy_n(record.begin(), 32, record.begin() + 32);
    return record;
}

void TEQForm::ApplyEqualizer()
{
    setCodecEqualizer(equalizerRecord(m_state.EqualizerBands));
}

void TEQForm::setCodecEqualizer(const std::optional<EqualizerInfo> &bands)
{
    if (AudioEngine *engine = m_context.engine())
        engine->SetCodecEqualizer(bands);
}

} // namespace zorvy
