#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <span>

namespace zorvy {

/// Ten band values under a name.
struct EqualizerPreset
{
    QString name;
    std::array<int, 10> bands {};
};

/// The user's equalizer presets in their own INI file:
///
///     [Presets]
///     Count=2
///     [Preset 1]
///     Name=Late night
///     Bands=4,2,0,0,-2,-2,0,2,4,6
///
/// A file that exists but cannot be read, or does not hold that shape (a missing count, a
/// preset without a name or with anything but ten whole numbers from -128 to 127), is damaged:
/// it yields no presets, and a save never replaces it. Every save replaces the file atomically.
class EqualizerPresets
{
public:
    enum class Status
    {
        Read,
        Missing,
        Damaged,
    };

    struct Stored
    {
        Status status = Status::Missing;
        QList<EqualizerPreset> presets; // in the file's order
    };

    explicit EqualizerPresets(const QString &fileName = defaultFileName());

    /// $XDG_CONFIG_HOME/Zorvy/Equalizer.conf, beside the settings file.
    static QString defaultFileName();
    const QString &fileName() const { return m_fileName; }

    /// The presets that come with the program, Flat first.
    static std::span<const EqualizerPreset> builtIn();

    Stored read() const;
    /// Whether this damage is news: true once for each state of a damaged file (its size and
    /// time), so the user is told once and not at every look.
    bool damageIsNew();

    /// Stores bands under name (blanks around it dropped), replacing a preset of the same name
    /// (compared without regard to case). An empty name stores nothing. Returns an empty string
    /// when stored, else why not; a damaged file is left as it is.
    QString save(const QString &name, const std::array<int, 10> &bands);

private:
    QString m_fileName;
    QDateTime m_reportedTime; // the damaged file last reported
    qint64 m_reportedSize = -1;
};

} // namespace zorvy
