#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "core/PlaylistView.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"

#include <QScopeGuard>

namespace zorvy {

bool TDataModule1::PlayEntry(int startPlaying, int index, int keepIndex)
{
    m_awaitingEndStart = false;
    const int count = m_state.PlaylistFiles.count();
    if (count == 0 || index < 0 || (index >= count && !m_state.ShuffleMode)) {
        StopPlayback();
        return false;
    }
    if (m_state.IsPlaying)
        StopPlayback();
    if (m_state.ShuffleMode && keepIndex == 0)
        SelectEntry(m_random(count));
    else
        SelectEntry(index);
    OpenCurrent();
    if (startPlaying == 1 && !m_state.CurrentFileMissing) {
        m_engine.Play();
        BarTimer.start();
        m_state.PlayButtonUp = false;
        m_mainView.RedrawElement(MainView::PlayButton);
    }
    if (m_state.PlaylistShown && m_playlistView)
        m_playlistView->DrawRows();
    m_mainView.SetCaptions(
        QStringLiteral("[Zorvy] ") + LoosePath(m_state.PlaylistFiles.at(CurrentIndex)));
    UpdateNextButton();
    UpdatePreviousButton();
    return true;
}

void TDataModule1::SongEnded()
{
    m_endSkipsLeft = m_state.PlaylistFiles.count();
    const bool opened
        = m_state.RepeatMode ? PlayEntry(1, CurrentIndex, 1) : PlayEntry(1, CurrentIndex + 1, 0);
    followEndOfSong(opened);
}

void TDataModule1::followEndOfSong(bool opened)
{
    // A missing file is known at once; one that is no audio shows only as the engine's stopped
    // report instead of the playing one.
    while (opened && m_state.CurrentFileMissing) {
        if (m_endSkipsLeft <= 0)
            return;
        --m_endSkipsLeft;
        opened = PlayEntry(1, CurrentIndex + 1, 0);
    }
    m_awaitingEndStart = opened;
}

void TDataModule1::skipBadEntry()
{
    m_awaitingEndStart = false;
    clearStreamTexts();
    if (m_endSkipsLeft <= 0)
        return;
    --m_endSkipsLeft;
    followEndOfSong(PlayEntry(1, CurrentIndex + 1, 0));
}

void TDataModule1::EngineStopped()
{
    BarTimer.stop();
    if (m_awaitingEndStart)
        skipBadEntry();
}

void TDataModule1::EnginePlaying()
{
    m_awaitingEndStart = false;
}

void TDataModule1::clearStreamTexts()
{
    m_mainView.ShowText(QStringLiteral("Bitrate"), MainView::BitrateField, QStringLiteral("0"));
    m_mainView.ShowText(QStringLiteral("Frequency"), MainView::FrequencyField, QStringLiteral("0"));
}

void TDataModule1::OpenCurrent()
{
    if (m_state.PlaylistFiles.isEmpty())
        return;
    keepCurrentIndexInList();
    const QString path = m_state.PlaylistFiles.at(CurrentIndex);
    m_positionMs = 0;
    m_inputLengthMs = -1;
    // Announced once the title is shown, whichever way this ends.
    const auto announce = qScopeGuard([this] { Q_EMIT currentEntryChanged(); });
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing || kind == PathKind::Folder) {
        const QString none = QStringLiteral("...");
        const QString zero = QStringLiteral("00:00");
        m_mainView.ShowText(QStringLiteral("Title"), MainView::TitleField, none);
        m_mainView.ShowText(QStringLiteral("Artist"), MainView::ArtistField, none);
        m_mainView.ShowText(QStringLiteral("Length"), MainView::LengthField, zero);
        m_mainView.ShowText(QStringLiteral("Time"), MainView::TimeField, zero);
        clearStreamTexts();
        m_state.CurrentFileMissing = true;
        return;
    }
    MP3Info1.setFilename(path);
    if (MP3Info1.Valid()) {
        const QString title = MP3Info1.Title();
        const QString artist = MP3Info1.Artist();
        m_mainView.ShowText(QStringLiteral("Title"), MainView::TitleField,
            title.isEmpty() ? QStringLiteral("...") : title);
        m_mainView.ShowText(QStringLiteral("Artist"), MainView::ArtistField,
            artist.isEmpty() ? QStringLiteral("...") : artist);
    } else {
        ShowFileNameTitle(CurrentIndex);
    }
    m_engine.InputOpen(path);
    m_state.CurrentFileMissing = false;
}

void TDataModule1::StopPlayback()
{
    m_awaitingEndStart = false;
    m_engine.Stop();
    BarTimer.stop();
    if (DiodePosition != 0)
        LightsOutTimer.start();
}

void TDataModule1::StopClick()
{
    StopPlayback();
    UpdatePreviousButton();
    m_state.StopButtonUp = !m_state.StopButtonUp;
    m_mainView.RedrawElement(MainView::StopButton);
    m_state.PlayButtonUp = true;
    m_mainView.RedrawElement(MainView::PlayButton);
}

void TDataModule1::UpdatePreviousButton()
{
    m_state.PreviousButtonUp = CurrentIndex != 0 || m_state.ShuffleMode;
    m_mainView.RedrawElement(MainView::PreviousButton);
}

void TDataModule1::UpdateNextButton()
{
    m_state.NextButtonUp = CurrentIndex < m_state.PlaylistFiles.count() - 1 || m_state.ShuffleMode;
    m_mainView.RedrawElement(MainView::NextButton);
}

} // namespace zorvy
