#pragma once

#include "audio/MP3Info.h"
#include "core/PlaylistFile.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <functional>

namespace zorvy {

class AudioEngine;
class MainView;
class PlaylistView;
struct SharedState;

/// The controller: the playlist store, playback control, the wake-up alarm and the playlist
/// files, with the timers and dialogs they use. Its methods are split over files by concern
/// (DataModulePlaylist, DataModulePlayback, DataModuleAlarm, DataModuleFiles).
class TDataModule1 : public QObject
{
    Q_OBJECT
public:
    TDataModule1(
        SharedState &state, AudioEngine &engine, MainView &mainView, QObject *parent = nullptr);
    ~TDataModule1() override;

    /// The playlist window while it is open; nullptr while it is closed.
    void setPlaylistView(PlaylistView *view) { m_playlistView = view; }
    PlaylistView *playlistView() const { return m_playlistView; }
    /// The shuffle draw: returns a number from 0 to count - 1.
    void setRandom(std::function<int(int count)> random) { m_random = std::move(random); }
    /// The time of day the alarm compares with the setting.
    void setClock(std::function<QTime()> clock) { m_clock = std::move(clock); }

    SharedState &state() const { return m_state; }
    AudioEngine &engine() const { return m_engine; }
    MainView &mainView() const { return m_mainView; }

    // Components, in their declared order.
    const FileDialogSettings OpenDialog1;
    QTimer BarTimer;
    QTimer LightsOutTimer;
    TMP3Info MP3Info1;
    const FileDialogSettings OpenDialog2;
    const FileDialogSettings SaveDialog1;
    QTimer WakeUpTimer;
    QTimer VUTimer;
    QTimer ScrollTimer;

    int CurrentIndex = 0;
    int DiodePosition = 0;
    int VULeftLevel = 0;
    int VURightLevel = 0;

    // Playlist store.
    void SetCurrentIndex(int index);
    void SelectEntry(int index);
    void UpdateTotals();
    void RefreshPlaylist();
    void PrepareFirstEntry();
    void ProbeLength(const QString &fileName);
    void ShowFileNameTitle(int index);
    static QString LoosePath(const QString &path);
    /// The engine's length of a file it opened (by OpenCurrent or ProbeLength): with ExtLoad
    /// set it becomes the length of that path's entries. Bound to the engine's
    /// InputLengthKnown, so a duration handler need not record anything itself.
    void RecordLength(const QString &path, quint32 duration);

    // Playback control.
    void PlayEntry(int startPlaying, int index, int keepIndex);
    void OpenCurrent();
    void StopPlayback();
    void StopClick();
    void UpdatePreviousButton();
    void UpdateNextButton();

    // Wake-up alarm.
    void WakeUpTimerTimer();

    // Playlist files.
    void LoadPlaylist(bool fromDialog, const QString &fileName = QString());
    void AddFiles(bool fromDialog, const QString &fileName = QString());
    void SavePlaylist();

private:
    bool keepCurrentIndexInList();
    void showTotal();
    void afterEntriesChanged();

    SharedState &m_state;
    AudioEngine &m_engine;
    MainView &m_mainView;
    PlaylistView *m_playlistView = nullptr;
    std::function<int(int)> m_random;
    std::function<QTime()> m_clock;
};

} // namespace zorvy
