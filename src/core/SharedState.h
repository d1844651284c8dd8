#pragma once

#include "core/StringList.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

namespace zorvy {

/// The playlist window's fixed number of rows, which also bounds its first visible row.
inline constexpr int PlaylistRows = 28;
/// The diode bar's segments, which show the position, the volume or the balance.
inline constexpr int DiodeSegments = 18;

/// How loud songs play by the gain their tags store: Auto takes the album's gain, or each
/// song's own while shuffle plays songs of many albums.
enum class ReplayGainMode
{
    Off,
    Track,
    Album,
    Auto,
};

/// The state through which the windows and the controller meet. One instance lives for the
/// whole run; tests start from a fresh one. Names and initial values are the program's own
/// vocabulary, so they keep their capitalised spelling.
struct SharedState
{
    // The playlist: paths in playlist order, and the known length in seconds of each path.
    StringList PlaylistFiles;
    QHash<QString, quint32> PlaylistLengths;

    // Flags: 1 means a button's command is offered or its mode is on.
    bool CurrentFileMissing = false;
    bool VolumeMode = false;
    bool ShuffleMode = false;
    bool BalanceMode = false;
    bool Muted = false;
    bool ConfigShown = false;
    bool PreviousButtonUp = false;
    bool PlayButtonUp = false;
    bool StopButtonUp = false;
    bool NextButtonUp = false;
    bool PlaylistShown = false;
    bool SavePlaylistEnabled = false;
    bool RemoveFilesEnabled = false;
    bool ScrollUpEnabled = false;
    bool ScrollDownEnabled = false;
    bool EqualizerShown = false;
    bool PauseButtonUp = false;
    bool RepeatMode = false;
    bool IsPlaying = false;
    bool IsPaused = false;
    bool EqDisableButtonUp = false; // from the settings
    bool SortButtonUp = true; // from the settings
    bool FirstShow = true;

    int PlaylistTopIndex = 0;
    int BalanceLevel = 50;
    std::array<int, DiodeSegments> DiodeStates {};
    std::array<int, 10> PlaylistSelection {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, 10> EqualizerBands {};

    // Settings read at start-up and by the configuration dialog.
    bool UseMP3Directory = false;
    QString MP3Directory;
    bool UseTimer = false;
    QString Timer;
    bool PlaylistDocked = false;
    bool EqualizerDocked = false;
    bool ExtLoad = true;
    bool UseSkins = true;
    bool AssociateFileTypes = false;
    bool AlwaysOnTop = false;
    bool Autoplay = false; // play the current entry once the start-up is done
    QString SkinName = QStringLiteral("Zorvy");
    QString SkinFolder; // skinsFolder() + "/" + SkinName: program folder + "/Skins/" + SkinName
    /// The code page of 8-bit tag text; empty for Latin-1.
    QString TagEncoding;
    ReplayGainMode ReplayGain = ReplayGainMode::Off;
    double ReplayGainPreamp = 0; // dB, -15 to +15
    bool ReplayGainPreventClipping = true;
    double ReplayGainFallback = 0; // dB for songs without a stored gain, -15 to +15
    /// The skinned windows' size: 0 Auto (the screen's ratio, rounded), else 1 to 3 times.
    int Scale = 0;

    // Files found by the last music folder scan.
    QStringList FoundFiles;
};

} // namespace zorvy
