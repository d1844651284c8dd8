/*
 * Stands in for the playlist window by appending each call's name, with its text, to calls. The
 * two text setters also keep their latest text in total and length for direct checks.
 */
#pragma once

#include "core/PlaylistView.h"

#include <QStringList>

namespace zorvy {

/// A playlist window for controller tests: records every call as one line
/// ("DrawRows", "ShowPlaylistLength 01:02:05").
class RecordingPlaylistView : public PlaylistView
{
public:
    void DrawRows() override { calls.append(QStringLiteral("DrawRows")); }
    void UpdateSaveButton() override { calls.append(QStringLiteral("UpdateSaveButton")); }
    void UpdateScrollButtons() override { calls.append(QStringLiteral("UpdateScrollButtons")); }
    void UpdateScrollDiod() override { calls.append(QStringLiteral("UpdateScrollDiod")); }
    void ShowPlaylistTotal(const QString &text) override
    {
        // Only the latest text is kept; it stays empty until the first call.
        total = text;
        calls.append(QStringLiteral("ShowPlaylistTotal ") + text);
    }
    void ShowPlaylistLength(const QString &text) override
    {
        length = text;
        calls.append(QStringLiteral("ShowPlaylistLength ") + text);
    }

    // Oldest first; ControllerFixture::clearCalls empties it between steps.
    QStringList calls;
    QString total;
    QString length;
};

} // namespace zorvy
