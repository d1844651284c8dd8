#pragma once

#include <QString>

namespace zorvy {

/// What the controller asks of the playlist window while it is open: redraw its rows, its
/// buttons and indicator, and show its two counters. The playlist window implements it;
/// controller tests use a recording one.
class PlaylistView
{
public:
    virtual ~PlaylistView() = default;

    virtual void DrawRows() = 0;
    virtual void UpdateSaveButton() = 0;
    virtual void UpdateScrollButtons() = 0;
    virtual void UpdateScrollDiod() = 0;
    /// The entry count ("Playlist Total").
    virtual void ShowPlaylistTotal(const QString &text) = 0;
    /// The playing time of the playlist ("Playlist Length").
    virtual void ShowPlaylistLength(const QString &text) = 0;
};

} // namespace zorvy
