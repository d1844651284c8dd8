/*
 * Maps the MPRIS player interface onto a PlayerControl: each property read asks the control anew
 * and each method call is passed straight on to it. Times cross the bus as microseconds and are
 * kept as milliseconds; the volume is 0.0 to 1.0 on the bus and a percent in the control. Track
 * ids come from the entry index through mprisTrackId, so SetPosition can tell whether a request
 * still names the current entry. Nothing is cached here; changes reach the bus through the signals
 * MprisService watches.
 */
#include "desktop/MprisPlayer.h"

#include "core/PlayerControl.h"
#include "platform/FilePath.h"

#include <QDBusContext>
#include <QDBusError>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zorvy {

namespace {

constexpr qlonglong MicrosecondsPerMs = 1000;

} // namespace

QString mprisTrackId(int index)
{
    if (index < 0)
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    // Index 3 gives "/org/zorvy/track/3": the id follows the position in the list, not the song.
    return QStringLiteral("/org/zorvy/track/") + QString::number(index);
}

QString fileUriOfPath(const QString &path)
{
    // toPercentEncoding leaves only letters, digits, "-._~" and the slash as they are, so a space
    // becomes %20 and each byte of a name is kept exactly, whatever its encoding.
    return QStringLiteral("file://")
        + QString::fromLatin1(pathToBytes(path).toPercentEncoding("/"));
}

MprisPlayer::MprisPlayer(PlayerControl &control, QObject *parent)
    : QDBusAbstractAdaptor(parent)
    , m_control(control)
{ }

QString MprisPlayer::playbackStatus() const
{
    switch (m_control.state()) {
    case PlayerState::Playing:
        return QStringLiteral("Playing");
    case PlayerState::Paused:
        return QStringLiteral("Paused");
    // A finished list and a stop both read as "Stopped", the only other status the interface has.
    case PlayerState::Stopped:
    case PlayerState::Ended:
        break;
    }
    return QStringLiteral("Stopped");
}

QString MprisPlayer::loopStatus() const
{
    return m_control.repeat() ? QStringLiteral("Playlist") : QStringLiteral("None");
}

void MprisPlayer::setLoopStatus(const QString &status)
{
    // The player repeats the whole list or nothing; a request to repeat one track gets the
    // nearest it has, the list.
    if (status == QLatin1String("None"))
        m_control.setRepeat(false);
    else if (status == QLatin1String("Playlist") || status == QLatin1String("Track"))
        m_control.setRepeat(true);
}

bool MprisPlayer::shuffle() const
{
    return m_control.shuffle();
}

void MprisPlayer::setShuffle(bool on)
{
    m_control.setShuffle(on);
}

QVariantMap MprisPlayer::metadata() const
{
    const TrackInfo track = m_control.currentTrack();
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(mprisTrackId(track.index))));
    if (track.index < 0)
        return map;
    // A length of 215000 ms is sent as 215000000 µs; an unknown length (-1) leaves the key out.
    if (track.lengthMs >= 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthMs * MicrosecondsPerMs));
    if (!track.title.isEmpty())
        map.insert(QStringLiteral("xesam:title"), track.title);
    // Artist and genre are lists in the interface, so each becomes a one-element list.
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList {track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (track.trackNumber > 0)
        map.insert(QStringLiteral("xesam:trackNumber"), track.trackNumber);
    if (!track.genre.isEmpty())
        map.insert(QStringLiteral("xesam:genre"), QStringList {track.genre});
    if (const QString art = m_control.coverArtFile(); !art.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), fileUriOfPath(art));
    if (!track.path.isEmpty())
        map.insert(QStringLiteral("xesam:url"), fileUriOfPath(track.path));
    return map;
}

double MprisPlayer::volume() const
{
    return m_control.volumePercent() / 100.0;
}

void MprisPlayer::setVolume(double volume)
{
    // std::clamp passes NaN through unchanged and rounding it gives no usable percent, so it is
    // turned away first.
    if (std::isnan(volume))
        return;
    // Out-of-range values are clamped, then rounded to a percent: 0.456 gives 46, 1.7 gives 100.
    m_control.setVolumePercent(int(std::lround(std::clamp(volume, 0.0, 1.0) * 100)));
}

qlonglong MprisPlayer::position() const
{
    return m_control.positionMs() * MicrosecondsPerMs;
}

bool MprisPlayer::canGoNext() const
{
    return m_control.canGoNext();
}

bool MprisPlayer::canGoPrevious() const
{
    return m_control.canGoPrevious();
}

bool MprisPlayer::canPlay() const
{
    return m_control.canPlay();
}

bool MprisPlayer::canPause() const
{
    return m_control.canPause();
}

bool MprisPlayer::canSeek() const
{
    return m_control.canSeek();
}

void MprisPlayer::Next()
{
    m_control.next();
}

void MprisPlayer::Previous()
{
    m_control.previous();
}

void MprisPlayer::Pause()
{
    m_control.pause();
}

void MprisPlayer::PlayPause()
{
    m_control.playPause();
}

void MprisPlayer::Stop()
{
    m_control.stop();
}

void MprisPlayer::Play()
{
    m_control.play();
}

void MprisPlayer::Seek(qlonglong Offset)
{
    // Integer division truncates toward zero: -1500 µs becomes a step of -1 ms, and any offset
    // under 1000 µs either way a step of 0.
    if (m_control.canSeek())
        m_control.seekBy(Offset / MicrosecondsPerMs);
}

void MprisPlayer::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
{
    // An id other than the current entry's is a request made before the song changed: ignored.
    const TrackInfo track = m_control.currentTrack();
    if (track.index < 0 || TrackId.path() != mprisTrackId(track.index))
        return;
    // A negative position, or one past a known length, is ignored; with an unknown length only
    // negatives are refused.
    if (Position < 0 || (track.lengthMs >= 0 && Position > track.lengthMs * MicrosecondsPerMs))
        return;
    if (m_control.canSeek())
        m_control.setPosition(Position / MicrosecondsPerMs);
}

void MprisPlayer::OpenUri(const QString &Uri)
{
    const QString path = pathFromFileUri(Uri.toUtf8());
    if (path.isEmpty()) {
        // The call's context is held by the object the adaptor serves.
        auto *context = static_cast<QDBusContext *>(parent()->qt_metacast("QDBusContext"));
        if (context && context->calledFromDBus())
            context->sendErrorReply(
                QDBusError::NotSupported, QStringLiteral("Only file: URIs can be opened"));
        return;
    }
    // Later, from the event loop: opening may show a message and wait for the user, and the
    // caller should not wait with it.
    QMetaObject::invokeMethod(
        &m_control, [control = &m_control, path] { control->openFiles({path}, true); },
        Qt::QueuedConnection);
}

} // namespace zorvy
