#pragma once

#include "audio/AudioEngine.h"
#include "core/TrackInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zorvy {

/// What the player can be asked to do from outside its windows, and what it announces, so
/// that the session bus and the command line follow the player without knowing its windows.
/// The windows' elements, the tray menu and the keyboard call the same operations.
class PlayerControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual PlayerState state() const = 0;
    virtual TrackInfo currentTrack() const = 0;
    /// A file holding the current song's attached picture (its front cover where it has one),
    /// written once into the cache; empty when it has none. Read only when asked, since it
    /// reads the picture.
    virtual QString coverArtFile() const = 0;
    virtual qint64 positionMs() const = 0;
    /// 0 to 100.
    virtual int volumePercent() const = 0;
    virtual bool shuffle() const = 0;
    virtual bool repeat() const = 0;
    virtual bool canGoNext() const = 0;
    virtual bool canGoPrevious() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canPause() const = 0;
    virtual bool canSeek() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    /// Moves the position by offsetMs (negative: back), within the song.
    virtual void seekBy(qint64 offsetMs) = 0;
    virtual void setPosition(qint64 positionMs) = 0;
    virtual void setVolumePercent(int percent) = 0;
    virtual void setShuffle(bool on) = 0;
    virtual void setRepeat(bool on) = 0;
    /// Opens songs, folders and playlist files as the controller's openPaths does; with play
    /// set the first song among them starts when nothing plays.
    virtual void openFiles(const QStringList &paths, bool play) = 0;
    /// Shows the windows and brings them to the front.
    virtual void raise() = 0;
    virtual void quit() = 0;

Q_SIGNALS:
    void stateChanged(zorvy::PlayerState state);
    /// The current entry or what is known of it (title, length) changed.
    void trackChanged();
    /// The position jumped (a seek), rather than moving on as it plays.
    void seeked(qint64 positionMs);
    void volumeChanged(int percent);
    void shuffleChanged(bool on);
    void repeatChanged(bool on);
    /// canGoNext() and its siblings may answer otherwise now.
    void capabilitiesChanged();
};

} // namespace zorvy
