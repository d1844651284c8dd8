#pragma once

#include "core/SharedState.h"

#include <span>
#include <variant>

namespace zorvy {

/// When a stored value is read into the shared state.
enum class SettingRead
{
    /// At the start and at every load of the configuration dialog (LoadSettings).
    EveryLoad,
    /// At the start only: the state of the run, which the windows show and change.
    Start,
    /// At the main window's first show (readShuffleRepeat).
    FirstShow,
    /// By the controller's start, not into the shared state (readOpenWindows).
    Restore,
};

/// Who writes a stored value.
enum class SettingWrite
{
    /// The configuration dialog's Ok and Apply.
    Dialog,
    /// The main window's close (saveRunState).
    Close,
    /// Nothing: the value is set by hand in the file.
    Nobody,
};

/// An edge of the main window's position: a stored value that the start gives the window and
/// the close takes from it, not from the shared state.
enum class WindowEdge
{
    Left,
    Top,
};

/// The skinned windows' Size setting: a whole number of which only 0 (Auto) to the largest
/// scale are taken. Its own type, so that another whole-number row cannot be read by its rule.
struct ScaleField
{
    int SharedState::*field;
};

/// One stored value of the settings file and the shared-state field it fills (or, for the
/// main window's position, the edge it holds).
struct SettingRow
{
    const char *section;
    const char *key;
    /// As it would be stored: "0" or "1" for a flag.
    const char *defaultText;
    std::variant<WindowEdge, bool SharedState::*, QString SharedState::*, double SharedState::*,
        ReplayGainMode SharedState::*, ScaleField>
        field;
    SettingRead read;
    SettingWrite write;
    /// The configuration dialog's control that shows and edits it; nullptr for none.
    const char *control;
    /// What the stored value means, where its name says otherwise.
    const char *meaning;
};

/// Every value, the dialog's in the order it writes them, then the close's in its order.
std::span<const SettingRow> settingsTable();

} // namespace zorvy
