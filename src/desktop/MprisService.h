#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <memory>

namespace zorvy {

class MprisPlayer;
class MprisRoot;
class PlayerControl;

/// Publishes the player on a D-Bus connection as a media player the desktop can show and drive
/// (its sound menu, media keys, widgets). Without a connected bus it does nothing, silently: the
/// player runs as well without one.
///
/// It is the object on the bus, so it holds the context of each call its adaptors serve (an
/// adaptor answers with an error through it).
class MprisService : public QObject, public QDBusContext
{
    Q_OBJECT
public:
    static constexpr QLatin1String ServiceName {"org.mpris.MediaPlayer2.zorvy"};
    static constexpr QLatin1String ObjectPath {"/org/mpris/MediaPlayer2"};

    MprisService(PlayerControl &control, QDBusConnection connection, QObject *parent = nullptr);
    ~MprisService() override;

    /// The bus name it holds: ServiceName, or, while another player holds that, ServiceName
    /// with ".instance<pid>"; empty when it holds none.
    QString busName() const { return m_busName; }

private:
    void scheduleAnnouncement();
    void announceChanges();
    void announceSeek(qint64 positionMs);
    QVariantMap announcedValues() const;

    PlayerControl &m_control;
    QDBusConnection m_connection;
    QPointer<MprisRoot> m_root;
    QPointer<MprisPlayer> m_player;
    QString m_busName;
    bool m_registered = false;
    QVariantMap m_announced;
    QTimer m_announceTimer;
};

/// The service on the session bus, for the running player.
std::unique_ptr<MprisService> startMpris(PlayerControl &control);

} // namespace zorvy
