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
    // Nothing reaches the output while nothing plays, so once a tick has changed nothing no
    // later one would.
    m_barsResting = !m_playing && VULeftLevel == left && VURightLevel == right;
    runMeter();
}

void TDataModule1::followPlayback(bool playing)
{
    m_playing = playing;
    // Bars move only once the meter ticks: before the start-up has opened its source they rest.
    if (playing && m_meterStarted)
        m_barsResting = false;
    runMeter();
}

void TDataModule1::followFace(bool shown)
{
    m_faceShown = shown;
    runMeter();
}

void TDataModule1::runMeter()
{
    // The meter ticks while its bars may move and can be seen: from the start of playback
    // until they rest after it halts, while the main window shows. A window shown again
    // rebuilds its face without the bars, as a full repaint leaves them, and the next tick
    // draws them.
    const bool run = m_meterStarted && !m_runEnded && m_faceShown && (m_playing || !m_barsResting);
    if (!run)
        VUTimer.stop();
    else if (!VUTimer.isActive())
        VUTimer.start();
}

void TDataModule1::DataModule1Destroy()
{
    Vumeter1.CloseMixer();
}

} // namespace zorvy
