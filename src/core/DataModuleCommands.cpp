/*
 * Carries out the playback commands that the main window, the tray menu, the keyboard and the
 * remotes share, and follows the engine's reports. Each command checks the button and mode flags
 * in SharedState, then acts on the engine, redraws the matching element of the main view and emits
 * the signal for listeners. Volume is a 16-bit level per channel mapped onto the diode segments.
 * Seeking uses the millisecond position and length that followEngine records.
 */
#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Application.h"
#include "platform/FilePath.h"

#include <algorithm>
#include <limits>

namespace zorvy {

namespace {

constexpr int VolumeStep = 3855; // 65535 / 17: segment 1 is silence, 18 is full

} // namespace

void TDataModule1::followEngine()
{
    connect(&m_engine, &AudioEngine::NotifyPlayerState, this, [this](int state) {
        if (state == int(PlayerState::Stopped))
            m_positionMs = 0;
        followPlayback(state == int(PlayerState::Playing));
        // States outside Stopped to Ended still reach followPlayback but are not emitted as a
        // PlayerState.
        if (state >= int(PlayerState::Stopped) && state <= int(PlayerState::Ended))
            Q_EMIT playerStateChanged(PlayerState(state));
    });
    connect(&m_engine, &AudioEngine::NotifyInputTimecode, this,
        [this](int hours, int minutes, int seconds, int fractions) {
            // Fractions are hundredths of a second: 0:01:02 with fractions 50 gives ((0 * 60 + 1)
            // * 60 + 2) * 1000 + 500 = 62500 ms.
            m_positionMs = ((qint64(hours) * 60 + minutes) * 60 + seconds) * 1000 + fractions * 10;
        });
    connect(&m_engine, &AudioEngine::NotifyInputChanged, this,
        [this](const QString &path) { guarded([&] { inputChanged(path); }); });
    connect(&m_engine, &AudioEngine::NotifyInputDuration, this, [this](quint32 duration) {
        m_inputLengthMs = qint64(duration) * 1000;
        Q_EMIT currentEntryChanged();
    });
}

void TDataModule1::applyReplayGain()
{
    ReplayGain gain;
    switch (m_state.ReplayGain) {
    case ReplayGainMode::Off:
        gain.mode = ReplayGain::Mode::Off;
        break;
    case ReplayGainMode::Track:
        gain.mode = ReplayGain::Mode::Track;
        break;
    case ReplayGainMode::Album:
        gain.mode = ReplayGain::Mode::Album;
        break;
    case ReplayGainMode::Auto:
        // Shuffle plays songs of many albums one after another.
        gain.mode = m_state.ShuffleMode ? ReplayGain::Mode::Track : ReplayGain::Mode::Album;
        break;
    }
    gain.preampDb = m_state.ReplayGainPreamp;
    gain.preventClipping = m_state.ReplayGainPreventClipping;
    gain.fallbackDb = m_state.ReplayGainFallback;
    m_engine.setReplayGain(gain);
}

void TDataModule1::setReplayGainMode(ReplayGainMode mode)
{
    m_state.ReplayGain = mode;
    applyReplayGain();
}

void TDataModule1::setScale(int setting)
{
    m_state.Scale = setting;
    m_mainView.applyScale();
}

void TDataModule1::playCommand()
{
    if (m_state.IsPaused) {
        // Resume where it halted; the file is not opened again.
        m_engine.Play();
        BarTimer.start();
    } else if (m_state.PlayButtonUp) {
        PlayEntry(1, CurrentIndex, 0);
    }
}

void TDataModule1::pauseCommand()
{
    if (!m_state.PauseButtonUp)
        return;
    m_engine.Pause();
    BarTimer.stop();
    // The flag marks the Pause button as pressed, so a second pause does nothing while it stays
    // down.
    m_state.PauseButtonUp = false;
    m_mainView.RedrawElement(MainView::PauseButton);
}

void TDataModule1::pauseOrResume()
{
    if (m_state.IsPaused)
        playCommand();
    else
        pauseCommand();
}

void TDataModule1::playPause()
{
    if (m_state.IsPlaying && !m_state.IsPaused)
        pauseCommand();
    else
        playCommand();
}

void TDataModule1::stopCommand()
{
    if (m_state.StopButtonUp)
        StopClick();
}

void TDataModule1::nextCommand()
{
    if (m_state.NextButtonUp)
        playNextEntry(m_state.IsPlaying ? 1 : 0, Advance::Next);
}

void TDataModule1::previousCommand()
{
    if (m_state.PreviousButtonUp)
        PlayEntry(m_state.IsPlaying, CurrentIndex - 1, 0);
}

void TDataModule1::toggleShuffle()
{
    m_state.ShuffleMode = !m_state.ShuffleMode;
    UpdateNextButton();
    UpdatePreviousButton();
    m_mainView.RedrawElement(MainView::ShuffleButton);
    // Only Auto depends on shuffle, so only that mode needs the gain handed over again.
    if (m_state.ReplayGain == ReplayGainMode::Auto)
        applyReplayGain();
    requeue();
    Q_EMIT shuffleChanged(m_state.ShuffleMode);
}

void TDataModule1::toggleRepeat()
{
    m_state.RepeatMode = !m_state.RepeatMode;
    m_mainView.RedrawElement(MainView::RepeatButton);
    requeue();
    Q_EMIT repeatChanged(m_state.RepeatMode);
}

void TDataModule1::toggleMute()
{
    if (m_state.Muted)
        m_engine.OutputUnmute();
    else
        m_engine.OutputMute();
    m_state.Muted = !m_state.Muted;
    m_mainView.RedrawElement(MainView::MuteButton);
}

void TDataModule1::toggleVolumeMode()
{
    // The bar is drawn for the mode being entered before the flag flips; ShowVolume also leaves
    // balance mode.
    if (m_state.VolumeMode)
        ShowPosition();
    else
        ShowVolume();
    m_state.VolumeMode = !m_state.VolumeMode;
    m_mainView.RedrawElement(MainView::VolumeButton);
}

void TDataModule1::toggleBalanceMode()
{
    if (m_state.BalanceMode)
        ShowPosition();
    else
        ShowBalance(m_state.BalanceLevel);
    m_state.BalanceMode = !m_state.BalanceMode;
    m_mainView.RedrawElement(MainView::BalanceButton);
}

void TDataModule1::pressDiode(int segment)
{
    if (m_state.VolumeMode)
        SetVolumeSegment(segment);
    else if (m_state.BalanceMode)
        SetBalanceSegment(segment);
    else
        SeekSegment(segment);
}

int TDataModule1::volumeSegment() const
{
    // The low 16 bits hold the left channel; setVolumeLevel writes the same level to both halves.
    // Example: 32767 / 3855 is just under 8.5, so it rounds to 8 and gives segment 9; 65535 gives
    // 17 + 1 = 18.
    const quint32 left = m_engine.outputVolume() & 0xFFFFu;
    return std::clamp(int(roundHalfEven(double(left) / VolumeStep)) + 1, 1, DiodeSegments);
}

void TDataModule1::setVolumeLevel(int segment)
{
    segment = std::clamp(segment, 1, DiodeSegments);
    // Segment 18 gives 17 * 3855 = 65535, packed as 0xFFFFFFFF; segment 1 gives silence.
    const quint32 volume = quint32((segment - 1) * VolumeStep);
    m_engine.setOutputVolume(volume | volume << 16);
    // Outside volume mode the bar shows the position, which a volume step leaves alone.
    if (m_state.VolumeMode)
        ShowVolume();
    Q_EMIT volumeChanged();
}

int TDataModule1::segmentOfPercent(int percent)
{
    // Example: 50 percent gives 50 * 17 / 100 = 8.5, which rounds to the even 8, so segment 9;
    // percentOfSegment(9) gives 800 / 17, about 47.
    return 1 + int(roundHalfEven(std::clamp(percent, 0, 100) * (DiodeSegments - 1) / 100.0));
}

int TDataModule1::percentOfSegment(int segment)
{
    return int(
        roundHalfEven((std::clamp(segment, 1, DiodeSegments) - 1) * 100.0 / (DiodeSegments - 1)));
}

void TDataModule1::seekTo(qint64 positionMs)
{
    // Nothing moves while nothing plays, or while the length is unknown (-1) or 0.
    if (!m_state.IsPlaying || m_inputLengthMs <= 0)
        return;
    const qint64 target = std::clamp<qint64>(positionMs, 0, m_inputLengthMs);
    // The engine takes a fraction of two ints: milliseconds fit songs of up to 596 hours.
    const qint64 range = std::min<qint64>(m_inputLengthMs, std::numeric_limits<int>::max());
    m_engine.InputSeek(int(std::min(target, range)), int(range));
    m_positionMs = target;
    // Example: 90000 ms into a 180000 ms song gives segment 9 of 18.
    DiodePosition = int(target * DiodeSegments / m_inputLengthMs);
    if (!m_state.VolumeMode && !m_state.BalanceMode)
        lightUpTo(DiodePosition);
    Q_EMIT seeked(target);
}

} // namespace zorvy
