#pragma once

#include <QObject>
#include <QString>

namespace zorvy {

class AudioEngine;

/// The output level meter's measuring half: reads the engine's output peaks per channel on the
/// scale of the meter (full scale 32767 gives 182).
class TVumeter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int LeftPeak MEMBER LeftPeak)
    Q_PROPERTY(int RightPeak MEMBER RightPeak)
public:
    explicit TVumeter(AudioEngine *engine, QObject *parent = nullptr);

    /// Connects to the engine's output. Returns the message for the user when there is none to
    /// connect to (every read fails then), else an empty string.
    QString OpenMixer();
    /// True when fresh peaks were read into LeftPeak and RightPeak.
    bool ReadPeaks();
    void CloseMixer();

    int LeftPeak = 67;
    int RightPeak = 67;

private:
    AudioEngine *m_engine;
    bool m_open = false;
};

} // namespace zorvy
