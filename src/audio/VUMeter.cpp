/*
 * Turns the engine's output peaks into meter levels; reads succeed only between OpenMixer and
 * CloseMixer.
 */
#include "audio/VUMeter.h"

#include "audio/AudioEngine.h"

#include <cstdlib>

namespace zorvy {

TVumeter::TVumeter(AudioEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{ }

QString TVumeter::OpenMixer()
{
    if (!m_engine)
        return QStringLiteral("No Wave Devices to open");
    // Start from silence, not from whatever played before the meter opened.
    m_engine->readPeaks();
    m_open = true;
    return {};
}

bool TVumeter::ReadPeaks()
{
    if (!m_open)
        return false;
    const OutputPeaks peaks = m_engine->readPeaks();
    // Dividing by 180 puts full scale 32767 at 182; a mono output leaves RightPeak at its last
    // value.
    LeftPeak = std::abs(peaks.left) / 180;
    if (peaks.channels == 2)
        RightPeak = std::abs(peaks.right) / 180;
    return true;
}

void TVumeter::CloseMixer()
{
    m_open = false;
}

} // namespace zorvy
