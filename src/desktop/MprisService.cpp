/*
 * Publishes both adaptors on one D-Bus object and tells the bus what changed. The control's change
 * signals all restart one zero-interval single-shot timer, so what changes within one pass of the
 * event loop goes out in one PropertiesChanged signal. Changes are found by reading the announced
 * properties through the player adaptor's meta-object and comparing them with the last values
 * sent. Seeks go out as a Seeked signal, after any pending changes.
 */
#include "desktop/MprisService.h"

#include "core/PlayerControl.h"
#include "desktop/MprisPlayer.h"
#include "desktop/MprisRoot.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QMetaProperty>

namespace zorvy {

namespace {

Q_LOGGING_CATEGORY(lcMpris, "zorvy.desktop.mpris", QtWarningMsg)

// The player's properties that change on their own; Position is read, never announced.
constexpr const char *AnnouncedProperties[] = {"PlaybackStatus", "LoopStatus", "Shuffle",
    "Metadata", "Volume", "CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"};

} // namespace

MprisService::MprisService(PlayerControl &control, QDBusConnection connection, QObject *parent)
    : QObject(parent)
    , m_control(control)
    , m_connection(std::move(connection))
{
    // Without a connection neither adaptor is made nor any signal connected, so the object stays
    // inert.
    if (!m_connection.isConnected())
        return;

    m_root = new MprisRoot(control, this);
    m_player = new MprisPlayer(control, this);
    if (!m_connection.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcMpris) << "The media player object could not be published";
        // On failure neither the timer nor any signal is set up, so nothing is ever announced.
        return;
    }
    m_registered = true;

    m_busName = ServiceName;
    if (!m_connection.registerService(m_busName)) {
        // With the name taken, pid 4242 asks for "org.mpris.MediaPlayer2.zorvy.instance4242".
        m_busName = ServiceName + QStringLiteral(".instance")
            + QString::number(QCoreApplication::applicationPid());
        if (!m_connection.registerService(m_busName)) {
            qCWarning(lcMpris) << "No media player name could be had on the bus";
            m_busName.clear();
        }
    }

    // The starting values are the baseline: the first announcement carries only what differs from
    // them.
    m_announced = announcedValues();
    // One announcement for what changed together: a new song brings its state, metadata and
    // abilities in several signals.
    m_announceTimer.setSingleShot(true);
    m_announceTimer.setInterval(0);
    connect(&m_announceTimer, &QTimer::timeout, this, &MprisService::announceChanges);
    connect(&control, &PlayerControl::stateChanged, this, &MprisService::scheduleAnnouncement);
    connect(&control, &PlayerControl::trackChanged, this, &MprisService::scheduleAnnouncement);
    connect(&control, &PlayerControl::volumeChanged, this, &MprisService::scheduleAnnouncement);
    connect(&control, &PlayerControl::shuffleChanged, this, &MprisService::scheduleAnnouncement);
    connect(&control, &PlayerControl::repeatChanged, this, &MprisService::scheduleAnnouncement);
    connect(
        &control, &PlayerControl::capabilitiesChanged, this, &MprisService::scheduleAnnouncement);
    connect(&control, &PlayerControl::seeked, this, &MprisService::announceSeek);
}

MprisService::~MprisService()
{
    // Only what was obtained is released: the name if one was had, the object if it was
    // registered.
    if (!m_busName.isEmpty())
        m_connection.unregisterService(m_busName);
    if (m_registered)
        m_connection.unregisterObject(ObjectPath);
}

void MprisService::scheduleAnnouncement()
{
    m_announceTimer.start();
}

QVariantMap MprisService::announcedValues() const
{
    QVariantMap values;
    const QMetaObject *meta = m_player->metaObject();
    for (const char *name : AnnouncedProperties)
        values.insert(
            QLatin1String(name), meta->property(meta->indexOfProperty(name)).read(m_player));
    return values;
}

void MprisService::announceChanges()
{
    // Stopped here since announceSeek also calls this directly, and the pending timeout would then
    // find nothing changed.
    m_announceTimer.stop();
    const QVariantMap now = announcedValues();
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    // Nothing changed: no signal is sent, and the remembered values stay as they were.
    if (changed.isEmpty())
        return;
    m_announced = now;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The list of invalidated properties is always empty: each change is sent with its new value.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    m_connection.send(signal);
}

void MprisService::announceSeek(qint64 positionMs)
{
    // What changed before the jump (a new song) is told first.
    if (m_announceTimer.isActive())
        announceChanges();
    // The control reports milliseconds and the bus wants microseconds: 1500 ms goes out as
    // 1500000.
    Q_EMIT m_player->Seeked(positionMs * 1000);
}

std::unique_ptr<MprisService> startMpris(PlayerControl &control)
{
    return std::make_unique<MprisService>(control, QDBusConnection::sessionBus());
}

} // namespace zorvy
