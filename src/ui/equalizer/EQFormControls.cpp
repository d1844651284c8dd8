/*
 * Describes the equalizer window's clickable elements and carries out presses on them. The
 * Elements table, in HitTarget order, gives the skinned base class each element's place and
 * images; performElement turns a table index back into a HitTarget, and pressElement acts on it.
 * Changes to the bands come from a press on the bar, from setSliderValue, from reset or from a
 * loaded preset. Each of these writes the shared EqualizerBands, passes them to the engine only
 * while EqDisableButtonUp is set, and repaints the face. Presets are read from and saved to the
 * context's EqualizerPresets; the load menu adds the built-in ones after the user's.
 */
#include "ui/equalizer/EQForm.h"

#include "core/EqualizerPresets.h"
#include "core/Numbers.h"
#include "platform/Dialogs.h"
#include "ui/WindowContext.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

using K = ElementKind;
using I = EqualizerImage;

// The middle of each band's run of the engine's bands, at 44.1 kHz.
constexpr const char *BandNames[] = {"Band 350 Hz", "Band 1 kHz", "Band 2 kHz", "Band 3.4 kHz",
    "Band 4.8 kHz", "Band 6.2 kHz", "Band 8 kHz", "Band 11 kHz", "Band 14 kHz", "Band 19 kHz"};

// In the order a point is tested against them (HitTarget).
constexpr SkinElement Elements[] = {
    imageElement(skinfiles::EQExit, I::Exit, "Close", K::Button),
    imageElement(skinfiles::EQReset, I::Res, "Reset", K::Button),
    buttonElement(
        skinfiles::EQDisable, I::Dbl1, I::Dbl2, TEQForm::DisableSwitch, "Equalizer on", K::Toggle),
    sliderRow(skinfiles::EQBar, I::Bar1, "Bands", BandNames, int(std::size(BandNames))),
    imageElement(skinfiles::EQSave, I::Sav, "Save preset", K::Button),
    imageElement(skinfiles::EQLoad, I::Lod, "Load preset", K::Button),
};
// performElement casts a table index straight to HitTarget, so the table's length and order must
// match that enum.
static_assert(std::size(Elements) == size_t(TEQForm::HitCount));

const QString Title = QStringLiteral("Zorvy");

void warn(const QString &text)
{
    Dialogs::instance().showMessage(Dialogs::Icon::Warning, Title, text);
}

} // namespace

std::span<const SkinElement> TEQForm::elements() const
{
    return Elements;
}

void TEQForm::performElement(int index, QPoint point)
{
    pressElement(HitTarget(index), point);
}

bool TEQForm::buttonFlag(int number) const
{
    // Only the on/off switch has a flag. It is the shared EqDisableButtonUp, so the switch's state
    // survives the window being closed and opened again.
    return number == DisableSwitch && m_state.EqDisableButtonUp;
}

void TEQForm::pressElement(HitTarget target, QPoint point)
{
    SharedState &s = m_state;
    switch (target) {
    case HitExit:
        // The window deletes itself on close; the deletion is deferred, and nothing after the
        // break touches the window.
        close();
        break;
    case HitReset:
        s.EqualizerBands.fill(0);
        // While the switch is off, reset only stores the zeros; they reach the engine the next
        // time the switch is turned on.
        if (s.EqDisableButtonUp)
            ApplyEqualizer();
        FormPaint();
        break;
    case HitDisable:
        // Turning the switch on hands the engine the current bands. Turning it off passes no
        // record at all rather than a flat one.
        s.EqDisableButtonUp = !s.EqDisableButtonUp;
        if (s.EqDisableButtonUp)
            ApplyEqualizer();
        else
            setCodecEqualizer(std::nullopt);
        RedrawElement(DisableSwitch);
        break;
    case HitBar: {
        const QPoint at = origin(QLatin1String(skinfiles::EQBar));
        const QImage &bar = image(EqualizerImage::Bar1);
        // The pixel past the last slider belongs to the box: it sets slider 9.
        const int band = bar.width() > 0 ? std::min((point.x() - at.x()) / bar.width(), 9) : 0;
        // Height above the middle line: with a 63-high image, half(63) is 32, so the top line
        // gives 32 and a press 63 lines down gives −31.
        setBand(band, half(bar.height()) - (point.y() - at.y()));
        break;
    }
    case HitSave:
        savePreset();
        break;
    case HitLoad:
        loadPreset(mapToGlobal(point));
        break;
    case HitCount:
        break;
    }
}

void TEQForm::setBand(int band, int value)
{
    m_state.EqualizerBands[size_t(band)] = value;
    if (m_state.EqDisableButtonUp)
        ApplyEqualizer();
    FormPaint();
}

std::optional<SkinnedWindow::SliderValue> TEQForm::sliderValue(int index, int part) const
{
    if (index != HitBar || part < 0 || part >= 10)
        return std::nullopt;
    // A press reaches from the slider's top line to one line past its image.
    const int h = bitmaps().isLoaded() ? image(EqualizerImage::Bar1).height() : 0;
    return SliderValue {
        double(m_state.EqualizerBands[size_t(part)]), double(half(h) - h), double(half(h)), 1};
}

void TEQForm::setSliderValue(int index, int part, double value)
{
    const std::optional<SliderValue> range = sliderValue(index, part);
    if (!range || !bitmaps().isLoaded())
        return;
    // Clamped, then rounded half to even: 2.5 becomes 2 and 3.5 becomes 4.
    setBand(part, int(roundHalfEven(std::clamp(value, range->minimum, range->maximum))));
}

void TEQForm::savePreset()
{
    EqualizerPresets &presets = m_context.equalizerPresets();
    // Asking for a name that cannot be stored would waste the user's typing.
    if (presets.read().status == EqualizerPresets::Status::Damaged) {
        warn(QStringLiteral("The equalizer presets file %1 is damaged or cannot be read. It is "
                            "left as it is, so no preset can be saved into it.")
                 .arg(QDir::toNativeSeparators(presets.fileName())));
        return;
    }
    // Copied before asking for a name, so the preset holds the values that were set when Save was
    // pressed.
    const std::array<int, 10> bands = m_state.EqualizerBands;
    const QString name = Dialogs::instance().askText(
        QStringLiteral("Save equalizer preset"), QStringLiteral("Preset name:"), QString());
    // An empty name or one made only of spaces cancels the save without a message.
    if (name.trimmed().isEmpty())
        return;
    if (const QString error = presets.save(name, bands); !error.isEmpty())
        warn(error);
}

void TEQForm::loadPreset(QPoint point)
{
    EqualizerPresets &presets = m_context.equalizerPresets();
    const EqualizerPresets::Stored stored = presets.read();
    // Damage is reported only when damageIsNew says so; either way, the built-in presets are still
    // offered below.
    if (stored.status == EqualizerPresets::Status::Damaged && presets.damageIsNew()) {
        warn(QStringLiteral("The equalizer presets file %1 is damaged or cannot be read; only "
                            "the built-in presets are offered.")
                 .arg(QDir::toNativeSeparators(presets.fileName())));
    }
    QStringList items;
    QList<std::array<int, 10>> values;
    for (const EqualizerPreset &preset : stored.presets) {
        items << preset.name;
        values << preset.bands;
    }
    if (!items.isEmpty()) {
        // The dummy entry in values keeps both lists aligned index for index; the empty item
        // itself is refused below.
        items << QString(); // between the user's presets and the program's
        values << std::array<int, 10> {};
    }
    for (const EqualizerPreset &preset : EqualizerPresets::builtIn()) {
        items << preset.name;
        values << preset.bands;
    }
    // The menu call can return after this window has been closed or deleted. The guard pointer
    // catches deletion, and m_closed catches a close whose deletion is still pending.
    const QPointer<TEQForm> self(this);
    const int chosen = Dialogs::instance().chooseFromMenu(items, point);
    if (!self || m_closed || chosen < 0 || chosen >= items.size() || items[chosen].isEmpty())
        return;
    m_state.EqualizerBands = values[chosen];
    if (m_state.EqDisableButtonUp)
        ApplyEqualizer();
    FormPaint();
}

} // namespace zorvy
