#pragma once

#include "core/PlayerControl.h"

#include <QPointer>

namespace zorvy {

class MainView;
struct SharedState;
class TDataModule1;

/// The player's control for callers outside its windows: each operation is the controller's
/// or the main window's own command (through MainView), and the controller's announcements become
/// this interface's signals, each sent only when what it names changed.
class PlayerCommands : public PlayerControl
{
    Q_OBJECT
public:
    explicit PlayerCommands(MainView &mainView, QObject *parent = nullptr);

    /// Follows the controller, which exists only once the main window has been shown; until
    /// then the player reads as stopped with an empty playlist and the operations do nothing.
    void attach(TDataModule1 &module);

    PlayerState state() const override;
    TrackInfo currentTrack() const override;
    QString coverArtFile() const override;
    qint64 positionMs() const override;
    int volumePercent() const override;
    bool shuffle() const override;
    bool repeat() const override;
    bool canGoNext() const override;
    bool canGoPrevious() const override;
    bool canPlay() const override;
    bool canPause() const override;
    bool canSeek() const override;

    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seekBy(qint64 offsetMs) override;
    void setPosition(qint64 positionMs) override;
    void setVolumePercent(int percent) override;
    void setShuffle(bool on) override;
    void setRepeat(bool on) override;
    void openFiles(const QStringList &paths, bool play) override;
    void raise() override;
    void quit() override;

    /// The state, the position and the current song, one "key<TAB>value" a line.
    QString statusText() const;

private:
    TDataModule1 *module() const;
    /// A flag of the shared state; false before the controller exists.
    bool stateFlag(bool SharedState::*flag) const;
    /// One of the controller's commands; nothing before the controller exists.
    void run(void (TDataModule1::*command)());
    void followTrack();
    void followCapabilities();

    MainView &m_mainView;
    QPointer<TDataModule1> m_module;
    PlayerState m_announcedState = PlayerState::Stopped;
    TrackInfo m_announcedTrack;
    bool m_announcedCapabilities[5] {};
};

/// The name of a state as the command line prints it.
QString stateName(PlayerState state);

} // namespace zorvy
