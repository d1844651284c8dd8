/*
 * Implements PlayerControl by forwarding each command to the attached TDataModule1 and reading its
 * shared state back. Without a module, queries give stopped, empty or default answers and module
 * commands do nothing, while raise and quit still reach the main view. attach connects the
 * module's signals and keeps the last announced state, track and capabilities, so stateChanged,
 * trackChanged and capabilitiesChanged fire only when a value really differs. statusText builds
 * the tab-separated lines of the status answer.
 */
#include "core/PlayerCommands.h"

#include "core/DataModule.h"
#include "core/MainView.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

// One line of the status: tabs and line ends inside a value would break the format.
QString statusLine(const char *key, QString value)
{
    // Example: a title "A\tB" becomes "A B", so each line stays a key, one tab and one value.
    value.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return QLatin1String(key) + u'\t' + value + u'\n';
}

QString seconds(qint64 milliseconds)
{
    // Seconds with three decimals: 61234 ms gives "61.234".
    return QString::number(double(milliseconds) / 1000, 'f', 3);
}

} // namespace

QString stateName(PlayerState state)
{
    switch (state) {
    case PlayerState::Playing:
        return QStringLiteral("playing");
    case PlayerState::Paused:
        return QStringLiteral("paused");
    case PlayerState::Ended:
        return QStringLiteral("ended");
    case PlayerState::Stopped:
        break;
    }
    return QStringLiteral("stopped");
}

PlayerCommands::PlayerCommands(MainView &mainView, QObject *parent)
    : PlayerControl(parent)
    , m_mainView(mainView)
{ }

void PlayerCommands::attach(TDataModule1 &module)
{
    m_module = &module;
    // Compared with the last announced state, so a notification without a change emits nothing;
    // capabilities are rechecked on every state change because pause and seek depend on the state.
    connect(&module, &TDataModule1::playerStateChanged, this, [this] {
        if (const PlayerState now = state(); now != m_announcedState) {
            m_announcedState = now;
            Q_EMIT stateChanged(now);
        }
        followCapabilities();
    });
    // A new current entry may change the track data as well as whether next, previous, play, pause
    // or seek apply.
    connect(&module, &TDataModule1::currentEntryChanged, this, [this] {
        followTrack();
        followCapabilities();
    });
    connect(&module, &TDataModule1::seeked, this, &PlayerControl::seeked);
    connect(&module, &TDataModule1::volumeChanged, this,
        [this] { Q_EMIT volumeChanged(volumePercent()); });
    connect(&module, &TDataModule1::shuffleChanged, this, [this](bool on) {
        Q_EMIT shuffleChanged(on);
        followCapabilities();
    });
    connect(&module, &TDataModule1::repeatChanged, this, &PlayerControl::repeatChanged);
    // Seeds the announced values as they are at attachment, so only a later change emits
    // stateChanged or trackChanged.
    m_announcedState = state();
    m_announcedTrack = currentTrack();
    followCapabilities();
}

TDataModule1 *PlayerCommands::module() const
{
    return m_module.data();
}

void PlayerCommands::followTrack()
{
    const TrackInfo now = currentTrack();
    if (now == m_announcedTrack)
        return;
    m_announcedTrack = now;
    Q_EMIT trackChanged();
}

void PlayerCommands::followCapabilities()
{
    // The order of the five flags must match m_announcedCapabilities; any one that differs emits a
    // single capabilitiesChanged for all.
    const bool now[5] {canGoNext(), canGoPrevious(), canPlay(), canPause(), canSeek()};
    if (std::equal(std::begin(now), std::end(now), std::begin(m_announcedCapabilities)))
        return;
    std::copy(std::begin(now), std::end(now), std::begin(m_announcedCapabilities));
    Q_EMIT capabilitiesChanged();
}

PlayerState PlayerCommands::state() const
{
    const TDataModule1 *m = module();
    if (!m)
        return PlayerState::Stopped;
    const SharedState &s = m->state();
    // A pause leaves IsPlaying set.
    if (s.IsPaused)
        return PlayerState::Paused;
    return s.IsPlaying ? PlayerState::Playing : PlayerState::Stopped;
}

TrackInfo PlayerCommands::currentTrack() const
{
    const TDataModule1 *m = module();
    return m ? m->currentTrack() : TrackInfo {};
}

QString PlayerCommands::coverArtFile() const
{
    const TDataModule1 *m = module();
    return m ? m->coverArtFile() : QString();
}

qint64 PlayerCommands::positionMs() const
{
    const TDataModule1 *m = module();
    // A stopped player reports position 0, whatever the module holds.
    return m && state() != PlayerState::Stopped ? m->positionMs() : 0;
}

int PlayerCommands::volumePercent() const
{
    const TDataModule1 *m = module();
    // Without a module the volume reads as 100; otherwise the module's volume segment is converted
    // to a percentage.
    return m ? TDataModule1::percentOfSegment(m->volumeSegment()) : 100;
}

// Reads one bool member of the shared state through a pointer to member, false without a module;
// shuffle, repeat and both navigation checks use it.
bool PlayerCommands::stateFlag(bool SharedState::*flag) const
{
    const TDataModule1 *m = module();
    return m && m->state().*flag;
}

bool PlayerCommands::shuffle() const
{
    return stateFlag(&SharedState::ShuffleMode);
}

bool PlayerCommands::repeat() const
{
    return stateFlag(&SharedState::RepeatMode);
}

bool PlayerCommands::canGoNext() const
{
    return stateFlag(&SharedState::NextButtonUp);
}

bool PlayerCommands::canGoPrevious() const
{
    return stateFlag(&SharedState::PreviousButtonUp);
}

bool PlayerCommands::canPlay() const
{
    const TDataModule1 *m = module();
    // Play is possible whenever the playlist has files, playing or not.
    return m && !m->state().PlaylistFiles.isEmpty();
}

bool PlayerCommands::canPause() const
{
    return state() == PlayerState::Playing;
}

bool PlayerCommands::canSeek() const
{
    const TDataModule1 *m = module();
    // IsPlaying stays set during a pause, so a paused song with a positive known length can still
    // be sought.
    return m && m->state().IsPlaying && m->inputLengthMs() > 0;
}

// Calls the given module member function, or does nothing without a module; every transport
// command below goes through it.
void PlayerCommands::run(void (TDataModule1::*command)())
{
    if (TDataModule1 *m = module())
        (m->*command)();
}

void PlayerCommands::play()
{
    run(&TDataModule1::playCommand);
}

void PlayerCommands::pause()
{
    run(&TDataModule1::pauseCommand);
}

void PlayerCommands::playPause()
{
    run(&TDataModule1::playPause);
}

void PlayerCommands::stop()
{
    run(&TDataModule1::stopCommand);
}

void PlayerCommands::next()
{
    run(&TDataModule1::nextCommand);
}

void PlayerCommands::previous()
{
    run(&TDataModule1::previousCommand);
}

void PlayerCommands::seekBy(qint64 offsetMs)
{
    if (TDataModule1 *m = module())
        m->seekBy(offsetMs);
}

void PlayerCommands::setPosition(qint64 position)
{
    if (TDataModule1 *m = module())
        m->seekTo(position);
}

void PlayerCommands::setVolumePercent(int percent)
{
    if (TDataModule1 *m = module())
        m->setVolumeLevel(TDataModule1::segmentOfPercent(percent));
}

void PlayerCommands::setShuffle(bool on)
{
    TDataModule1 *m = module();
    // Toggles only when the wanted value differs, so asking for the current one changes nothing.
    if (m && m->state().ShuffleMode != on)
        m->toggleShuffle();
}

void PlayerCommands::setRepeat(bool on)
{
    TDataModule1 *m = module();
    if (m && m->state().RepeatMode != on)
        m->toggleRepeat();
}

void PlayerCommands::openFiles(const QStringList &paths, bool play)
{
    if (TDataModule1 *m = module())
        m->openPaths(paths, play ? OpenMode::AddAndPlay : OpenMode::Add);
}

void PlayerCommands::raise()
{
    // The controller's "open" shows the window and takes away any notification-area icon.
    if (TDataModule1 *m = module())
        m->maximizeZorvy1Click();
    else
        m_mainView.showMainWindow();
    // Raised in both cases, once the window has been shown.
    m_mainView.raiseMainWindow();
}

void PlayerCommands::quit()
{
    m_mainView.closeMainWindow();
}

QString PlayerCommands::statusText() const
{
    // Fixed line order; length only when not negative, the entry lines only when an entry is
    // current, numbered from one: index 0 gives "entry\t1".
    const TrackInfo track = currentTrack();
    QString text = statusLine("state", stateName(state()));
    text += statusLine("position", seconds(positionMs()));
    if (track.lengthMs >= 0)
        text += statusLine("length", seconds(track.lengthMs));
    if (track.index >= 0) {
        text += statusLine("entry", QString::number(track.index + 1));
        text += statusLine("file", displayPath(track.path));
        text += statusLine("title", track.title);
        text += statusLine("artist", track.artist);
        text += statusLine("album", track.album);
        text += statusLine(
            "track", track.trackNumber > 0 ? QString::number(track.trackNumber) : QString());
    }
    text += statusLine("volume", QString::number(volumePercent()));
    text += statusLine("shuffle", shuffle() ? QStringLiteral("on") : QStringLiteral("off"));
    text += statusLine("repeat", repeat() ? QStringLiteral("on") : QStringLiteral("off"));
    return text;
}

} // namespace zorvy
