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
    VULeftLevel = fallOff(VULeftLevel, Vumeter1.LeftPeak);
    VURightLevel = fallOff(VURightLevel, Vumeter1.RightPeak);
    m_mainView.DrawVU(VULeftLevel * BarFraction, VURightLevel * BarFraction);
}

void TDataModule1::DataModule1Destroy()
{
    Vumeter1.CloseMixer();
}

} // namespace zorvy
