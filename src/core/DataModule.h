#pragma once

#include "audio/AudioEngine.h"
#include "audio/MP3Info.h"
#include "audio/VUMeter.h"
#include "core/FormTimer.h"
#include "core/NextEntry.h"
#include "core/OpenPaths.h"
#include "core/PlaylistFile.h"
#include "core/TrackInfo.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

class QMenu;

namespace zorvy {

class AudioEngine;
class MainView;
class PlaylistView;
class SettingsStore;
enum class ReplayGainMode;
struct SharedState;
struct Session;

/// The controller: the playlist store, playback control, the wake-up alarm and the playlist
/// files, the diode bar and the VU meter, with the timers, dialogs and the notification-area
/// menu they use. Its methods are split over files by concern (DataModulePlaylist,
/// DataModulePlayback, DataModuleAlarm, DataModuleFiles, DataModuleDiode, DataModuleVU,
/// DataModuleTray, DataModuleStartup).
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
    /// Paced by the song's duration; a duration of 0 leaves it enabled but still.
    FormTimer BarTimer;
    FormTimer LightsOutTimer;
    TMP3Info MP3Info1;
    const FileDialogSettings OpenDialog2;
    const FileDialogSettings SaveDialog1;
    QTimer WakeUpTimer;
    TVumeter Vumeter1;
    /// Not started here: it runs from the start of playback, once the start-up has opened the
    /// meter's source, until the bars rest after playback halts, while the main window shows.
    QTimer VUTimer;
    QTimer ScrollTimer;
    /// The direction of a held scroll button while ScrollTimer runs: 0 up, 1 down.
    int ScrollTimerTag = 0;
    /// The notification-area icon's menu; its actions are named as its items ("About",
    /// "shuffle1", "Next", ...). A program without widgets has none.
    std::unique_ptr<QMenu> PopupMenu1;

    int CurrentIndex = 0;
    int DiodePosition = 0;
    int VULeftLevel = 0;
    int VURightLevel = 0;

    // Playlist store.
    void SetCurrentIndex(int index);
    void SelectEntry(int index);
    void UpdateTotals();
    void RefreshPlaylist();
    /// Removes the entries that the selection slots name, clears the slots and refreshes; the
    /// current song keeps its place in the list, or the entry after it takes over. What plays
    /// keeps playing.
    void removeSelectedEntries();
    /// Switches the list's sorted mode; the current song follows the entries to its new place.
    void setPlaylistSorted(bool sorted);
    /// The Sort button: the other sorted mode, and the button's flag with it.
    void toggleSortOrder();
    /// One more row in the held scroll button's direction, until that end of the list.
    void ScrollTimerTimer();

    // The playlist window's list: scrolling and the ten selection slots.
    /// Moves the top row by rows (negative up), kept within the list; false when it stays.
    bool scrollBy(int rows);
    /// A press on a scroll button: one row at once, then one per ScrollTimer tick until the
    /// release; nothing while that button is disabled.
    void startScrolling(bool down);
    void stopScrolling();
    /// The top row for a press on the scroll indicator at position, from 0 (the list's start)
    /// to 1 (its end); a list that fits the rows does not scroll.
    void scrollToPosition(double position);
    /// The selection slots that name entries: how many, and their known playing time.
    struct SelectionTotals
    {
        int count = 0;
        quint64 seconds = 0;
    };
    static SelectionTotals selectionTotals(const SharedState &state);
    /// Puts entry index into the first free selection slot, or frees the slot that holds it;
    /// with all ten slots taken nothing changes. The slots may name rows past the list's end.
    static void toggleSelection(SharedState &state, int index);
    /// A playing time as the playlist counters show it: hours, minutes and seconds, two digits
    /// each at least.
    static QString clockText(quint64 seconds);
    void PrepareFirstEntry();
    void ProbeLength(const QString &fileName);
    void ShowFileNameTitle(int index);
    static QString LoosePath(const QString &path);
    /// The title and the artist ("..." when the name has none) that a path's file name gives.
    static std::pair<QString, QString> fileNameTitle(const QString &path);
    /// The song opened last, filled once when an entry opens; the windows and the remotes read
    /// it here. Its length is the engine's once reported, else the playlist's.
    TrackInfo currentTrack() const;
    /// The title and the artist that the tags of each song opened in this run gave, by path:
    /// the jump box finds entries by them too.
    const QHash<QString, EntryTags> &knownTags() const { return m_knownTags; }
    /// The current song's picture as a file in the cache (PlayerControl::coverArtFile).
    QString coverArtFile() const;
    /// Where the list stands for the choice of the next entry.
    PlaylistPosition playlistPosition() const;
    /// The engine's length of a file it opened or measured (OpenCurrent, ProbeLength): with ExtLoad
    /// set it becomes the length of that path's entries. Bound to the engine's
    /// inputLengthKnown, so a duration handler need not record anything itself.
    void recordLength(const QString &path, quint32 duration);

    // Playback control.
    /// True when it opened an entry (which may still turn out to be missing).
    bool PlayEntry(int startPlaying, int index, int keepIndex);
    /// A song has played to its end: the next entry (or the same one with repeat) plays. An
    /// entry that cannot be opened or decoded is passed over, at most once around the list.
    void songEnded();
    /// The engine reports the stopped state: the position bar halts, and an entry that a
    /// song's end moved to and that never started playing is passed over.
    void engineStopped();
    /// The engine reports the playing state: the entry that follows is queued, so that the
    /// song goes on into it without a gap.
    void enginePlaying();
    /// The queued song's first sample is heard: it becomes the current entry, with every
    /// effect of an entry that opens and plays, but nothing asked of the engine.
    void inputChanged(const QString &path);
    /// Tells the engine again which entry follows what plays, after anything that may have
    /// changed it (the list, its order, shuffle, repeat); nothing while nothing plays.
    void requeue();
    /// The ReplayGain mode, chosen in the menu; Auto follows shuffle.
    void setReplayGainMode(ReplayGainMode mode);
    /// The skinned windows' size, chosen in the menu: 0 Auto, else 1 to 3 times.
    void setScale(int setting);
    void OpenCurrent();
    /// What OpenCurrent shows of a song, without the engine: title, artist, the track.
    void showSong(const QString &path);
    void StopPlayback();
    void StopClick();
    void UpdatePreviousButton();
    void UpdateNextButton();

    // Start-up: the VU meter source, the alarm and the music folder scan.
    void DataModule1Create(const SettingsStore &settings);
    /// Adds the "*.mp3" files of a folder and all its sub-folders to the playlist, folder by
    /// folder, showing "Total" as it goes.
    void ScanMusicFolder(const QString &folder);
    /// The main window has closed, so the program ends: the timers stop, and a start-up still
    /// under way (its scan handles events) stops where it is and does nothing more.
    void endRun();
    /// The sound settings and where the playlist stands, for the next run.
    Session currentSession() const;
    /// Writes currentSession() and the playlist to settings (throws std::runtime_error).
    void storeSession(SettingsStore &settings) const;
    bool runEnded() const { return m_runEnded; }

    // Wake-up alarm.
    void WakeUpTimerTimer();

    // Diode bar: position, volume and balance on 18 segments.
    void ShowPosition();
    void ShowVolume();
    void ShowBalance(int level);
    void SetVolumeSegment(int segment);
    void SetBalanceSegment(int segment);
    /// The balance levels the bar sets: 0 (left) to 96 (right), 6 apart.
    static constexpr int BalanceRight = 96;
    static constexpr int BalanceStep = 6;
    /// Sets the balance to the level of the segment nearest to level; the bar shows it in
    /// balance mode.
    void setBalanceLevel(int level);
    void SeekSegment(int segment);
    void BarTimerTimer();
    void LightsOutTimerTimer();

    // VU meter.
    void VUTimerTimer();
    /// The engine reports whether it plays: the meter's timer starts with playback.
    void followPlayback(bool playing);
    /// Whether the main window's face can be seen: the meter sleeps while it cannot.
    void followFace(bool shown);
    /// The controller's end: closes the meter's source.
    void DataModule1Destroy();

    // Playlist files.
    void LoadPlaylist(bool fromDialog, const QString &fileName = QString());
    void AddFiles(bool fromDialog, const QString &fileName = QString());
    /// Adds the files in the order given with one refresh at the end, as the dialog's
    /// choice is added.
    void AddFiles(const QStringList &files);
    /// Every way in for paths from outside (drops, a second start, the remotes): in the order
    /// given, songs are added (AddFiles), a folder brings the songs the music folder scan finds
    /// in it, any other file is a playlist file that replaces the list (LoadPlaylist), so it
    /// replaces what came before it. A path that fails is reported and the rest still come.
    /// With AddAndPlay the first song added (or the entry equal to it in a sorted list) starts
    /// when nothing plays. Returns true when it asked an entry to play.
    bool openPaths(const QStringList &paths, OpenMode mode);
    void SavePlaylist();

    // The command set: what the main window's elements, the tray menu, the keyboard and the
    // remote controls ask of playback, each written once here.
    /// The Play button: a paused song goes on where it halted, else the current entry starts.
    void playCommand();
    /// The Pause button: halts what plays; nothing while paused.
    void pauseCommand();
    /// Pauses what plays, or resumes what is paused.
    void pauseOrResume();
    /// Pauses what plays; otherwise as the Play button.
    void playPause();
    /// The Stop button, while it is offered.
    void stopCommand();
    /// The Next and Previous buttons, while they are offered.
    void nextCommand();
    void previousCommand();
    /// The Shuffle button: the Next and Previous buttons follow at once.
    void toggleShuffle();
    void toggleRepeat();
    void toggleMute();
    /// The Volume and Balance buttons: the diode bar shows that level, or the position again.
    void toggleVolumeMode();
    void toggleBalanceMode();
    /// A press on segment 1 to 18 of the diode bar: sets the volume or the balance in their
    /// modes, else seeks there.
    void pressDiode(int segment);
    /// The volume as one of the 18 segments: 1 is silence, 18 is full, one step of 3855 each.
    int volumeSegment() const;
    /// Sets the volume to a segment (kept within 1 to 18); the bar shows it in volume mode.
    void setVolumeLevel(int segment);
    void stepVolume(int segments) { setVolumeLevel(volumeSegment() + segments); }
    /// Percent maps onto the 18 segments: segment = 1 + 17 * percent / 100, rounded half to
    /// even; a segment reads back as 100 * (segment - 1) / 17, rounded the same way.
    static int segmentOfPercent(int percent);
    static int percentOfSegment(int segment);
    /// The position in the current input and its length, from the engine's reports; -1 while
    /// the length is unknown.
    qint64 positionMs() const { return m_positionMs; }
    qint64 inputLengthMs() const { return m_inputLengthMs; }
    /// Moves within the song that plays or is paused (kept within its length); the bar follows.
    void seekTo(qint64 positionMs);
    void seekBy(qint64 offsetMs) { seekTo(m_positionMs + offsetMs); }

    // Notification-area menu.
    void PopupMenu1Popup();
    void AboutClick();
    void DataModuleFormshuffle1Click();
    void DataModuleFormnextsong1Click();
    void DataModuleFormstop1Click();
    void DataModuleFormplay1Click();
    void DataModuleFormprevious2Click();
    void maximizeZorvy1Click();
    void DataModuleFormexit1Click();

Q_SIGNALS:
    /// The engine reported a state; the shared flags already follow it.
    void playerStateChanged(zorvy::PlayerState state);
    /// The current entry, or what is known of it (title, length), may have changed.
    void currentEntryChanged();
    /// The position jumped.
    void seeked(qint64 positionMs);
    void volumeChanged();
    void shuffleChanged(bool on);
    void repeatChanged(bool on);

private:
    void createPopupMenu1();
    /// The title and artist fields, as shown.
    void showTitleArtist(const QString &title, const QString &artist);
    /// The current entry's path: the opened file's, else the entry's; empty without one.
    QString currentEntryPath() const;
    /// Plays (or with startPlaying 0 opens) the entry that follows; past the end of the list
    /// playback stops, as PlayEntry does there.
    bool playNextEntry(int startPlaying, Advance why);
    /// Runs change, then makes current again the entry that was current before it, wherever the
    /// change moved it.
    void keepCurrentEntry(const std::function<void()> &change);
    void followEngine();
    /// After PlayEntry at a song's end: passes over a missing entry now, or waits to hear
    /// whether the opened one starts.
    void followEndOfSong(bool opened);
    void skipBadEntry();
    void restoreSound(const Session &session);
    void queueNextEntry();
    /// Hands the engine the ReplayGain settings, Auto resolved by shuffle.
    void applyReplayGain();
    /// The playlist the last run left; empty when it left none or it cannot be read (shown).
    static QStringList storedPlaylist(const SettingsStore &settings);
    /// Takes the stored playlist unless the music folder was scanned, then makes the stored
    /// current entry current again where the list holds it.
    void restorePlaylist(const QStringList &stored, int storedCurrent, bool scanned);
    /// Bitrate and Frequency back to "0": what they showed belongs to another song.
    void clearStreamTexts();
    bool keepCurrentIndexInList();
    /// Keeps the first row within the list: 0 to max(0, count - 28).
    void clampTopIndex();
    void showTotal();
    void afterEntriesChanged();
    /// The refresh after the list became empty.
    void showEmptyList();
    /// The sum of the known lengths of the entries, kept until the list or a length changes:
    /// every refresh shows it, and a long list makes the sum the refresh's dearest part.
    quint64 playlistSeconds();
    /// Draws segments 1 to 18 lit up to and including segment lastLit, dark after it.
    void lightUpTo(int lastLit);

    SharedState &m_state;
    AudioEngine &m_engine;
    MainView &m_mainView;
    PlaylistView *m_playlistView = nullptr;
    std::function<int(int)> m_random;
    std::function<QTime()> m_clock;
    bool m_runEnded = false;
    // What runMeter decides from: whether the engine plays, the start-up has opened the
    // meter's source, the main window's face can be seen, and the bars have come to rest.
    void runMeter();
    bool m_playing = false;
    bool m_meterStarted = false;
    bool m_faceShown = true;
    bool m_barsResting = true;
    qint64 m_positionMs = 0;
    qint64 m_inputLengthMs = -1;
    /// Set while an entry reached by a song's end has been told to play and not yet started.
    bool m_awaitingEndStart = false;
    /// How many more bad entries a song's end may pass over.
    int m_endSkipsLeft = 0;
    /// The current entry took the place of the song removed while it played (PlaylistPosition).
    bool m_currentTookOver = false;
    /// The entry handed to the engine to follow what plays; -1 for none. A song's end takes
    /// it, so a shuffle draws once for it.
    int m_queuedIndex = -1;
    TrackInfo m_track;
    QHash<QString, EntryTags> m_knownTags;
    /// The song whose picture was looked for last, and the file it gave.
    mutable QString m_artSong;
    mutable QString m_artFile;
    struct LengthSum
    {
        quint64 filesRevision = ~quint64(0);
        quint64 lengthsRevision = 0;
        qsizetype lengthCount = -1;
        quint64 seconds = 0;
    } m_lengthSum;
    /// Bumped by each change of a length made here; a clear elsewhere changes the count.
    quint64 m_lengthsRevision = 0;
};

} // namespace zorvy
