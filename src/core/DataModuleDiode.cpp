#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "core/Numbers.h"
#include "core/SharedState.h"

#include <algorithm>

namespace zorvy {

namespace {

// One volume step of a segment: 17 steps from silence to 65535.
constexpr int VolumeStep = 3855;

} // namespace

void TDataModule1::lightUpTo(int lastLit)
{
    for (int k = 1; k <= DiodeSegments; ++k)
        m_mainView.DrawDiode(k, lastLit >= k ? 1 : 0);
}

void TDataModule1::ShowPosition()
{
    lightUpTo(DiodePosition);
}

void TDataModule1::ShowVolume()
{
    if (m_state.BalanceMode) {
        m_state.BalanceMode = false;
        m_mainView.RedrawElement(MainView::BalanceButton);
    }
    m_mainView.DrawDiode(1, 1);
    const quint32 left = m_engine.outputVolume() & 0xFFFFu;
    for (int k = 1; k <= DiodeSegments; ++k)
        m_mainView.DrawDiode(k, left >= quint32((k - 1) * VolumeStep) ? 1 : 0);
}

void TDataModule1::ShowBalance(int level)
{
    if (m_state.VolumeMode) {
        m_state.VolumeMode = false;
        m_mainView.RedrawElement(MainView::VolumeButton);
    }
    // A run of segments lit from the middle (9 and 10) out towards the balance.
    for (int k = 10; k <= DiodeSegments; ++k)
        m_mainView.DrawDiode(k, level >= 6 * k - 12 ? 1 : 0);
    for (int k = 1; k <= 9; ++k)
        m_mainView.DrawDiode(k, level < 6 * k ? 1 : 0);
}

void TDataModule1::SetVolumeSegment(int segment)
{
    const quint32 volume = quint32((segment - 1) * VolumeStep);
    m_engine.setOutputVolume(volume | volume << 16);
    ShowVolume();
    Q_EMIT volumeChanged();
}

namespace {

// Segments 9 and 10 both give 48: the bar has no centre segment.
int balanceOfSegment(int segment)
{
    return (segment <= 9 ? segment - 1 : segment - 2) * TDataModule1::BalanceStep;
}

} // namespace

void TDataModule1::SetBalanceSegment(int segment)
{
    m_state.BalanceLevel = balanceOfSegment(segment);
    m_engine.SetOutputVolume(m_state.BalanceLevel, 255, 255);
    ShowBalance(m_state.BalanceLevel);
}

void TDataModule1::setBalanceLevel(int level)
{
    const int steps = int(roundHalfEven(std::clamp(level, 0, BalanceRight) / double(BalanceStep)));
    const int segment = steps <= 8 ? steps + 1 : steps + 2;
    m_state.BalanceLevel = balanceOfSegment(segment);
    m_engine.SetOutputVolume(m_state.BalanceLevel, 255, 255);
    // Outside balance mode the bar shows something else, which this leaves alone.
    if (m_state.BalanceMode)
        ShowBalance(m_state.BalanceLevel);
}

void TDataModule1::SeekSegment(int segment)
{
    m_engine.InputSeek(segment, DiodeSegments);
    DiodePosition = segment;
    lightUpTo(segment);
}

void TDataModule1::BarTimerTimer()
{
    // The pace is a rounded eighteenth of the song, so a tick may come after the last
    // segment: the bar stays full rather than counting on past its end.
    if (DiodePosition >= DiodeSegments)
        return;
    ++DiodePosition;
    if (!m_state.VolumeMode && !m_state.BalanceMode)
        m_mainView.DrawDiode(DiodePosition, 1);
}

void TDataModule1::LightsOutTimerTimer()
{
    if (DiodePosition <= 0) {
        LightsOutTimer.stop();
        DiodePosition = 0;
        return;
    }
    if (!m_state.VolumeMode && !m_state.BalanceMode && DiodePosition <= DiodeSegments)
        m_mainView.DrawDiode(DiodePosition, 0);
    --DiodePosition;
}

} // namespace zorvy
