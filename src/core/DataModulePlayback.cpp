/*
 * Drives playback through the audio engine. PlayEntry selects an entry, opens it and starts it,
 * and the end of a song, the engine's new-input, playing and stopped reports, and skips over
 * unplayable entries all lead back to it. The entry after the current one is handed to the engine
 * ahead of time and kept in m_queuedIndex, which each stop or new start clears. m_awaitingEndStart
 * marks an automatic advance whose file was opened but not yet confirmed as playing. showSong
 * fills m_track, which the track and cover-art getters read.
 */
#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "audio/CoverArt.h"
#include "audio/TrackTags.h"
#include "core/MainView.h"
#include "core/PlaylistView.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"

#include <QScopeGuard>

namespace zorvy {

// Stops and returns false when nothing can be chosen. In shuffle mode an index past the end is let
// through, and with keepIndex 0 a random entry replaces index. It returns true even for a missing
// file, which is then only shown and not played.
bool TDataModule1::PlayEntry(int startPlaying, int index, int keepIndex)
{
    m_awaitingEndStart = false;
    // Whatever it does next, the engine drops what was queued.
    m_queuedIndex = -1;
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
    m_mainView.setCaptions(
        QStringLiteral("[Zorvy] ") + LoosePath(m_state.PlaylistFiles.at(CurrentIndex)));
    UpdateNextButton();
    UpdatePreviousButton();
    return true;
}

void TDataModule1::songEnded()
{
    // One skip per entry: a list where nothing plays stops after at most as many skips as it has
    // entries, instead of advancing forever.
    m_endSkipsLeft = m_state.PlaylistFiles.count();
    // The entry queued could not be played on without a gap: it is still the one that follows.
    const int queued = m_queuedIndex;
    if (queued >= 0 && queued < m_state.PlaylistFiles.count()) {
        followEndOfSong(PlayEntry(1, queued, 1));
        return;
    }
    followEndOfSong(playNextEntry(1, Advance::SongEnd));
}

void TDataModule1::queueNextEntry()
{
    // The follower is computed as a song end would compute it. Only a regular file is queued;
    // anything else hands the engine an empty path and leaves no queued index.
    const int next = nextEntry(playlistPosition(), Advance::SongEnd, m_random);
    QString path;
    // A missing entry is passed over at the end, as it always was.
    if (next >= 0 && pathKind(m_state.PlaylistFiles.at(next)) == PathKind::File)
        path = m_state.PlaylistFiles.at(next);
    m_queuedIndex = path.isEmpty() ? -1 : next;
    m_engine.queueNext(path);
}

void TDataModule1::requeue()
{
    // Only while playing: a stopped engine has no song to follow, and enginePlaying queues one
    // once a start is confirmed.
    if (m_state.IsPlaying)
        queueNextEntry();
}

void TDataModule1::inputChanged(const QString &path)
{
    // The engine moved on by itself. The queued index is trusted only while its entry still holds
    // this path; otherwise the first entry with the path is used, and a path no longer in the list
    // leaves the selection unchanged.
    int index = m_queuedIndex;
    m_queuedIndex = -1;
    if (index < 0 || index >= m_state.PlaylistFiles.count()
        || m_state.PlaylistFiles.at(index) != path)
        index = m_state.PlaylistFiles.indexOf(path);
    // As at the end of a song: the bar's lights of the song that ended go out, the new song's
    // come on.
    m_awaitingEndStart = false;
    BarTimer.stop();
    if (DiodePosition != 0)
        LightsOutTimer.start();
    m_currentTookOver = false;
    if (index >= 0)
        SelectEntry(index);
    showSong(path);
    m_state.CurrentFileMissing = false;
    BarTimer.start();
    if (m_state.PlaylistShown && m_playlistView)
        m_playlistView->DrawRows();
    m_mainView.setCaptions(QStringLiteral("[Zorvy] ") + LoosePath(path));
    UpdateNextButton();
    UpdatePreviousButton();
    queueNextEntry();
}

bool TDataModule1::playNextEntry(int startPlaying, Advance why)
{
    const int next = nextEntry(playlistPosition(), why, m_random);
    // No successor: playback stops, and no skip is awaited.
    if (next < 0) {
        m_awaitingEndStart = false;
        StopPlayback();
        return false;
    }
    return PlayEntry(startPlaying, next, 1);
}

PlaylistPosition TDataModule1::playlistPosition() const
{
    return {m_state.PlaylistFiles.count(), CurrentIndex, m_currentTookOver, m_state.RepeatMode,
        m_state.ShuffleMode};
}

void TDataModule1::followEndOfSong(bool opened)
{
    // A missing file is known at once; one that is no audio shows only as the engine's stopped
    // report instead of the playing one.
    while (opened && m_state.CurrentFileMissing) {
        // Each missing entry passed over uses one unit of the budget set in songEnded. When the
        // budget runs out the loop ends with nothing awaited, because PlayEntry cleared the flag.
        if (m_endSkipsLeft <= 0)
            return;
        --m_endSkipsLeft;
        opened = playNextEntry(1, Advance::Next);
    }
    // This is true only when a file was opened and started. The engine's next stopped report then
    // counts as that file failing, and its playing report counts as success.
    m_awaitingEndStart = opened;
}

void TDataModule1::skipBadEntry()
{
    m_awaitingEndStart = false;
    clearStreamTexts();
    if (m_endSkipsLeft <= 0)
        return;
    --m_endSkipsLeft;
    followEndOfSong(playNextEntry(1, Advance::Next));
}

void TDataModule1::engineStopped()
{
    m_queuedIndex = -1;
    BarTimer.stop();
    // A stop that arrives while an advance awaits confirmation means the file would not play, so
    // playback moves on. After StopPlayback the flag is already cleared and nothing more happens.
    if (m_awaitingEndStart)
        skipBadEntry();
}

void TDataModule1::enginePlaying()
{
    m_awaitingEndStart = false;
    queueNextEntry();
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
    m_currentTookOver = false;
    const QString path = m_state.PlaylistFiles.at(CurrentIndex);
    showSong(path);
    // A missing file or a folder is only shown and is never handed to the engine.
    if (m_state.CurrentFileMissing)
        return;
    m_engine.InputOpen(path);
}

void TDataModule1::showSong(const QString &path)
{
    // The length is set to -1 so that currentTrack falls back to the stored playlist length until
    // the engine reports one.
    m_positionMs = 0;
    m_inputLengthMs = -1;
    m_track = TrackInfo {};
    m_track.index = CurrentIndex;
    m_track.path = path;
    // Announced once the title is shown, whichever way this ends.
    const auto announce = qScopeGuard([this] { Q_EMIT currentEntryChanged(); });
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing || kind == PathKind::Folder) {
        const QString none = QStringLiteral("...");
        const QString zero = QStringLiteral("00:00");
        showTitleArtist(none, none);
        m_mainView.ShowText(QStringLiteral("Length"), MainView::LengthField, zero);
        m_mainView.ShowText(QStringLiteral("Time"), MainView::TimeField, zero);
        clearStreamTexts();
        m_state.CurrentFileMissing = true;
        return;
    }
    MP3Info1.setFilename(path);
    // Every kind of tag the file holds, merged field by field; a file with any tag shows "..."
    // for what its tags leave empty, one without takes its title from its name.
    const TrackTags tags = readTrackTags(path, TagOptions {m_state.TagEncoding});
    m_track.album = tags.album;
    m_track.genre = tags.genre;
    m_track.year = tags.year;
    m_track.trackNumber = tags.track;
    if (!tags.title.isEmpty() || !tags.artist.isEmpty() || MP3Info1.Valid()) {
        m_track.title = tags.title;
        m_track.artist = tags.artist;
        if (!tags.title.isEmpty() || !tags.artist.isEmpty())
            m_knownTags.insert(path, EntryTags {tags.title, tags.artist});
        const auto shown
            = [](const QString &text) { return text.isEmpty() ? QStringLiteral("...") : text; };
        showTitleArtist(shown(m_track.title), shown(m_track.artist));
    } else {
        // The name without its folder and extension is split at its first " - ": "Band - Song"
        // gives artist "Band" and title "Song".
        const auto [title, artist] = fileNameTitle(path);
        m_track.title = title;
        // The file name's "..." says only that it names no artist.
        m_track.artist = artist == QLatin1String("...") ? QString() : artist;
        showTitleArtist(title, artist);
    }
    m_state.CurrentFileMissing = false;
}

QString TDataModule1::coverArtFile() const
{
    const QString song = currentEntryPath();
    // The result is cached in mutable members keyed by the song's path, so the picture is read and
    // cached once per song. An empty path gives an empty file name.
    if (song != m_artSong) {
        m_artSong = song;
        m_artFile = song.isEmpty() ? QString() : cachePicture(readAttachedPicture(song));
    }
    return m_artFile;
}

QString TDataModule1::currentEntryPath() const
{
    const int count = m_state.PlaylistFiles.count();
    if (CurrentIndex < 0 || CurrentIndex >= count)
        return {};
    // Nothing opened yet: the entry is known by its path alone.
    return m_track.path.isEmpty() ? m_state.PlaylistFiles.at(CurrentIndex) : m_track.path;
}

TrackInfo TDataModule1::currentTrack() const
{
    const QString path = currentEntryPath();
    if (path.isEmpty())
        return {};
    TrackInfo track = m_track;
    track.index = CurrentIndex;
    track.path = path;
    // The engine's measured length comes first. Otherwise the stored length in seconds is
    // converted, so 215 gives 215000 ms. With neither, m_track's value stays.
    if (m_inputLengthMs >= 0)
        track.lengthMs = m_inputLengthMs;
    else if (const auto known = m_state.PlaylistLengths.constFind(track.path);
             known != m_state.PlaylistLengths.cend())
        track.lengthMs = qint64(*known) * 1000;
    return track;
}

void TDataModule1::StopPlayback()
{
    m_awaitingEndStart = false;
    m_queuedIndex = -1;
    m_engine.Stop();
    BarTimer.stop();
    if (DiodePosition != 0)
        LightsOutTimer.start();
}

void TDataModule1::StopClick()
{
    StopPlayback();
    UpdatePreviousButton();
    // The stop button flips its drawn state on each click, while the play button always goes back
    // up.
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
    m_state.NextButtonUp = hasNextEntry(playlistPosition());
    m_mainView.RedrawElement(MainView::NextButton);
}

} // namespace zorvy
