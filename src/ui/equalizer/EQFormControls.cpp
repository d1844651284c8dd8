#include "ui/equalizer/EQForm.h"

#include "core/EqualizerPresets.h"
#include "platform/Dialogs.h"
#include "ui/main/MainForm.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

struct ElementBox
{
    TEQForm::HitTarget target;
    const char *section;
    EqualizerImage boxImage; // the box is this image's size from the section's "X1", "Y1"
    int widthFactor;
};

constexpr ElementBox Elements[] = {
    {TEQForm::HitExit, skinfiles::EQExit, EqualizerImage::Exit, 1},
    {TEQForm::HitReset, skinfiles::EQReset, EqualizerImage::Res, 1},
    {TEQForm::HitDisable, skinfiles::EQDisable, EqualizerImage::Dbl1, 1},
    {TEQForm::HitBar, skinfiles::EQBar, EqualizerImage::Bar1, 10}, // the ten sliders
    {TEQForm::HitSave, skinfiles::EQSave, EqualizerImage::Sav, 1},
    {TEQForm::HitLoad, skinfiles::EQLoad, EqualizerImage::Lod, 1},
};

constexpr bool elementsInOrder()
{
    for (size_t i = 0; i < std::size(Elements); ++i) {
        if (Elements[i].target != TEQForm::HitTarget(i))
            return false;
    }
    return std::size(Elements) == size_t(TEQForm::HitCount);
}
static_assert(elementsInOrder());

const QString Title = QStringLiteral("Zorvy");

void warn(const QString &text)
{
    Dialogs::instance().showMessage(Dialogs::Icon::Warning, Title, text);
}

} // namespace

bool TEQForm::HitElement(int x, int y, bool perform)
{
    if (!bitmaps().isLoaded())
        return false;
    const QPointer<TEQForm> self(this);
    bool result = false;
    // No early exit: a press on overlapping boxes runs every action in table order. Only a
    // close ends the walk, since it frees the images that give the later boxes their size.
    for (const ElementBox &box : Elements) {
        if (!bitmaps().isLoaded())
            break;
        if (!inElementBox(x, y, QLatin1String(box.section), image(box.boxImage), box.widthFactor))
            continue;
        result = true;
        if (!perform)
            continue;
        PerformElement(box.target, QPoint(x, y));
        // A dialog's event loop may have closed and freed the window.
        if (!self)
            return result;
    }
    return result;
}

void TEQForm::PerformElement(HitTarget target, QPoint point)
{
    SharedState &s = m_state;
    switch (target) {
    case HitExit:
        close();
        break;
    case HitReset:
        s.EqualizerBands.fill(0);
        if (s.EqDisableButtonUp)
            ApplyEqualizer();
        FormPaint();
        break;
    case HitDisable:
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
        s.EqualizerBands[size_t(band)] = half(bar.height()) - (point.y() - at.y());
        if (s.EqDisableButtonUp)
            ApplyEqualizer();
        FormPaint();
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

void TEQForm::savePreset()
{
    EqualizerPresets &presets = m_mainForm.equalizerPresets();
    // Asking for a name that cannot be stored would waste the user's typing.
    if (presets.read().status == EqualizerPresets::Status::Damaged) {
        warn(QStringLiteral("The equalizer presets file %1 is damaged or cannot be read. It is "
                            "left as it is, so no preset can be saved into it.")
                 .arg(QDir::toNativeSeparators(presets.fileName())));
        return;
    }
    const std::array<int, 10> bands = m_state.EqualizerBands;
    const QString name = Dialogs::instance().askText(
        QStringLiteral("Save equalizer preset"), QStringLiteral("Preset name:"), QString());
    if (name.trimmed().isEmpty())
        return;
    if (const QString error = presets.save(name, bands); !error.isEmpty())
        warn(error);
}

void TEQForm::loadPreset(QPoint point)
{
    EqualizerPresets &presets = m_mainForm.equalizerPresets();
    const EqualizerPresets::Stored stored = presets.read();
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
        items << QString(); // between the user's presets and the program's
        values << std::array<int, 10> {};
    }
    for (const EqualizerPreset &preset : EqualizerPresets::builtIn()) {
        items << preset.name;
        values << preset.bands;
    }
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
