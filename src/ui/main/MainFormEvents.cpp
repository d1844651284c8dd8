#include "ui/main/MainForm.h"

#include "audio/AudioEngine.h"
#include "core/DataModule.h"
#include "core/Numbers.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <limits>

namespace zorvy {

namespace {

QString minutesAndSeconds(int minutes, int seconds)
{
    return QString::asprintf("%.2d:%.2d", minutes, seconds);
}

} // namespace

void TMainForm::connectEngine(AudioEngine &engine)
{
    // Reports may arrive straight from an emit (not through the application's notify), so each
    // handler keeps its own exceptions.
    connect(&engine, &AudioEngine::NotifyPlayerState, this,
        [this](int state) { guarded([&] { XaudioPlayer1NotifyPlayerState(state); }); });
    connect(&engine, &AudioEngine::NotifyInputTimecode, this,
        [this](int hours, int minutes, int seconds, int fractions) {
            guarded([&] { XaudioPlayer1NotifyInputTimecode(hours, minutes, seconds, fractions); });
        });
    connect(&engine, &AudioEngine::NotifyInputDuration, this,
        [this](quint32 duration) { guarded([&] { XaudioPlayer1NotifyInputDuration(duration); }); });
    connect(&engine, &AudioEngine::NotifyInputStreamInfo, this,
        [this](int level, int layer, int bitrate, int frequency, int mode) {
            guarded([&] {
                XaudioPlayer1NotifyInputStreamInfo(level, layer, bitrate, frequency, mode);
            });
        });
    connect(&engine, &AudioEngine::outputFailed, this, [](const QString &message) {
        Dialogs::instance().showMessage(Dialogs::Icon::Critical, QStringLiteral("Error"), message);
    });
}

void TMainForm::XaudioPlayer1NotifyPlayerState(int state)
{
    SharedState &s = m_state;
    const auto reported = PlayerState(state); // any other value changes nothing
    switch (reported) {
    case PlayerState::Stopped:
        s.IsPlaying = false;
        s.IsPaused = false;
        s.PlayButtonUp = true;
        s.StopButtonUp = false;
        s.PauseButtonUp = false;
        break;
    case PlayerState::Playing:
        s.IsPlaying = true;
        s.IsPaused = false;
        s.PlayButtonUp = false;
        s.StopButtonUp = true;
        s.PauseButtonUp = true;
        break;
    case PlayerState::Paused:
        s.IsPaused = true;
        s.PlayButtonUp = true;
        s.StopButtonUp = true;
        s.PauseButtonUp = false;
        break;
    case PlayerState::Ended:
        if (DataModule1)
            DataModule1->songEnded();
        return;
    default:
        return;
    }
    RedrawElement(StopButton);
    RedrawElement(PlayButton);
    RedrawElement(PauseButton);
    // A stopped input goes back to its start, so Play starts it from there.
    if (reported == PlayerState::Stopped && XaudioPlayer1)
        XaudioPlayer1->InputSeek(0, 1);
    if (!DataModule1)
        return;
    if (reported == PlayerState::Stopped)
        DataModule1->engineStopped();
    else if (reported == PlayerState::Playing)
        DataModule1->enginePlaying();
}

void TMainForm::XaudioPlayer1NotifyInputTimecode(int hours, int minutes, int seconds, int fractions)
{
    Q_UNUSED(hours)
    Q_UNUSED(fractions)
    const QString section = QStringLiteral("Time");
    const QString text = minutesAndSeconds(minutes, seconds);
    // The same text in the same box, not drawn over since, is on the face already.
    const QRect box = textBox(section);
    if (text == TimeText && !m_timeBox.isNull() && box == m_timeBox)
        return;
    ShowText(section, TimeField, text);
    m_timeBox = bitmaps().isLoaded() ? box : QRect();
}

// Song lengths reach the playlist by path, from the engine's length reports (see
// TDataModule1::recordLength): a duration report does not say which of several opened files
// it belongs to.
void TMainForm::XaudioPlayer1NotifyInputDuration(quint32 duration)
{
    if (DataModule1) {
        // One segment of the 18 per eighteenth of the song.
        const qint64 interval = roundHalfEven(duration * 1000.0 / DiodeSegments);
        DataModule1->BarTimer.setInterval(
            int(std::min<qint64>(interval, std::numeric_limits<int>::max())));
    }
    ShowText(QStringLiteral("Length"), LengthField,
        minutesAndSeconds(int(duration / 60), int(duration % 60)));
}

void TMainForm::XaudioPlayer1NotifyInputStreamInfo(
    int level, int layer, int bitrate, int frequency, int mode)
{
    Q_UNUSED(level)
    Q_UNUSED(layer)
    Q_UNUSED(mode)
    ShowText(QStringLiteral("Bitrate"), BitrateField, QString::number(bitrate) + u'k');
    ShowText(QStringLiteral("Frequency"), FrequencyField,
        QString::number(roundHalfEven(frequency / 1000.0)) + u'k');
}

} // namespace zorvy
