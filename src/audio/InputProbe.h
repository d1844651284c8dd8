#pragma once

#include "audio/AudioEngine.h"

#include <optional>

namespace zorvy {

/// What an engine reports about an input after InputOpen.
struct InputProbe
{
    /// False when the engine reported the stopped state instead: the input cannot be played.
    bool opened = false;
    std::optional<quint32> duration;
    std::optional<StreamInfo> info;
};

/// Opens path on the engine and runs the event loop until its duration and stream information
/// arrived, it failed, or timeoutMs passed. For command-line tools and tests; the player itself
/// never waits on the engine.
InputProbe probeInput(AudioEngine &engine, const QString &path, int timeoutMs = 30000);

} // namespace zorvy
