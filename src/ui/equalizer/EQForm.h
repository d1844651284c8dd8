#pragma once

#include "audio/AudioEngine.h"
#include "core/SharedState.h"
#include "skin/SkinFiles.h"
#include "skin/SkinnedWindow.h"

#include <array>

namespace zorvy {

class WindowContext;

/// The equalizer window: ten band sliders, the on/off switch, reset, exit, and the save and
/// load buttons of the presets, all painted from the skin. The band values are shared state:
/// they outlive the window but not the run. The main window creates it when it is opened; it
/// frees itself when closed.
class TEQForm : public SkinnedWindow
{
    Q_OBJECT
public:
    /// Element numbers of RedrawElement.
    enum Element
    {
        WholeFace,
        DisableSwitch,
    };

    /// The window's elements, in the order in which a point is tested against them.
    enum HitTarget
    {
        HitExit,
        HitReset,
        HitDisable,
        HitBar,
        HitSave,
        HitLoad,
        HitCount
    };

    TEQForm(SharedState &state, WindowContext &context);
    ~TEQForm() override;

    /// Loads the skin; false when a bitmap is missing or damaged (failedSkinFile() names it).
    bool FormCreate();
    void FormClose() override;

    // Drawing.
    void RedrawElement(int element);
    /// Draws slider band (0 to 9) with its level line at value above the middle.
    void DrawBand(double value, double band);
    /// Rebuilds the whole face, then the switch on top of it.
    void FormPaint() override;

    std::span<const SkinElement> elements() const override;
    std::optional<SliderValue> sliderValue(int index, int part) const override;
    void setSliderValue(int index, int part, double value) override;
    /// Gives band (0 to 9) its value, as a press on its slider does.
    void setBand(int band, int value);

    /// Hands the bands to the engine as its 64-byte record.
    void ApplyEqualizer();
    /// The engine's record for ten slider values: each slider's low byte, as a signed byte,
    /// in every band of its run, the right channel's half equal to the left's.
    static EqualizerInfo equalizerRecord(const std::array<int, 10> &bands);
    /// H × 0.5 rounded with halves to the even neighbour: the middle of a slider image.
    static int half(int height);

protected:
    const SkinLayout *layoutFile() const override;
    bool mayDrag() const override { return !m_state.EqualizerDocked; }
    /// Carries out a press on one element (the walk of HitElement calls it for each element
    /// under the point, in table order).
    void pressElement(HitTarget target, QPoint point);
    void performElement(int index, QPoint point) override;
    bool buttonFlag(int number) const override;

private:
    void setCodecEqualizer(const std::optional<EqualizerInfo> &bands);
    /// Asks for a name and stores the ten values under it.
    void savePreset();
    /// Offers the stored and the built-in presets in a menu at point; the chosen one becomes
    /// the bands.
    void loadPreset(QPoint point);
    /// Copies source stretched onto target of the face.
    void drawStretched(const QRect &target, const QImage &image, const QRect &source);

    SharedState &m_state;
    WindowContext &m_context;
    bool m_closed = false;
};

} // namespace zorvy
