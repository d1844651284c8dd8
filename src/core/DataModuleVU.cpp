#include "core/DataModule.h"

#include "core/MainView.h"

namespace zorvy {

namespace {

// A level becomes a fraction of the bar: 182, the full-scale peak, lights 72.8 %.
constexpr double BarFraction = 0.004;

// A level rises at once and falls by 10 a tick.
int fallOff(int shown, int peak)
{
    return peak < shown && shown > 9 ? shown - 10 : peak;
}

} // namespace

void TDataModule1::VUTimerTimer()
{
    if (!Vumeter1.ReadPeaks())
        return;
    const int left = VULeftLevel;
    const int right = VURightLevel;
    VULeftLevel = fallOff(VULeftLevel, Vumeter1.LeftPeak);
    VURightLevel = fallOff(VURightLevel, Vumeter1.RightPeak);
    m_mainView.DrawVU(VULeftLevel * BarFraction, VURightLevel * BarFraction);
    // Nothing reaches the output while nothing plays, so once the bars have come to rest no
    // tick would change them: the meter sleeps until playback starts again.
    if (!m_playing && VULeftLevel == left && VURightLevel == right)
        VUTimer.stop();
}

void TDataModule1::followPlayback(bool playing)
{
    m_playing = playing;
    // The meter ticks while the bars may move: from the start of playback until they rest.
    if (playing && m_meterStarted && !m_runEnded)
        VUTimer.start();
}

void TDataModule1::DataModule1Destroy()
{
    Vumeter1.CloseMixer();
}

} // namespace zorvy
