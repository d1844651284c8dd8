/*
 * Tests MprisService against a private dbus-daemon started once for the whole run. Each test
 * function gets a fresh pair of named connections. One serves a ScriptedControl through the
 * service, and the other acts as the client: it calls methods and records PropertiesChanged and
 * Seeked through BusRecorder. Calls are made asynchronously and the event loop is pumped from this
 * thread, because the service answers on the same thread. init() must run before publish() so the
 * named connections exist, and cleanup() drops the service, recorder and control before
 * disconnecting. Without dbus-daemon every bus test is skipped; noBusStaysSilent runs against the
 * deliberately absent session bus instead.
 */
#include "desktop/MprisService.h"
#include "core/PlayerControl.h"
#include "desktop/MprisPlayer.h"
#include "platform/FilePath.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>

using zorvy::MprisService;
using zorvy::PlayerState;
using zorvy::TrackInfo;

namespace {

// Before main(): the session bus of this process must be one that is not there, so that
// startMpris() meets the "no bus" case whatever desktop the test runs under.
const bool noSessionBus = [] {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorvy-no-session-bus");
    // The value is never read; the lambda exists only for its side effect during static
    // initialisation.
    return true;
}();

// BusRecorder keeps only the PropertiesChanged signals whose interface argument equals
// PlayerInterface, so changes on the root interface never reach its list.
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString RootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A player whose operations do the obvious to a few fields, announce it as the real one does,
// and leave a line in calls.
class ScriptedControl : public zorvy::PlayerControl
{
public:
    QList<TrackInfo> songs;
    // -1 means no song. currentTrack then returns a default TrackInfo, and canPlay and canSeek are
    // false.
    int current = -1;
    PlayerState playerState = PlayerState::Stopped;
    qint64 position = 0;
    int volume = 50;
    bool shuffleOn = false;
    bool repeatOn = false;
    // Each operation appends exactly one line, such as "seekBy 5000" or "setShuffle 1" (a bool
    // formats as 1 or 0). Tests compare the whole list in order.
    QStringList calls;
    // Paths given to openFiles, appended in call order so several calls accumulate.
    QStringList opened;
    /// The cover file of each song, by index.
    QStringList covers;

    PlayerState state() const override { return playerState; }
    TrackInfo currentTrack() const override
    {
        if (current < 0)
            return {};
        // The stored songs carry no index of their own; it is filled in from current so the
        // service can tell which entry is playing.
        TrackInfo track = songs.at(current);
        track.index = current;
        return track;
    }
    // QStringList::value gives an empty string for an index out of range. So current -1, or a song
    // past the end of covers such as the second one in twoSongs, has no cover.
    QString coverArtFile() const override { return covers.value(current); }
    qint64 positionMs() const override { return position; }
    int volumePercent() const override { return volume; }
    bool shuffle() const override { return shuffleOn; }
    bool repeat() const override { return repeatOn; }
    // With two songs, at index 0 next is possible and previous is not; at index 1 it is the
    // reverse.
    bool canGoNext() const override { return current + 1 < songs.size(); }
    bool canGoPrevious() const override { return current > 0; }
    bool canPlay() const override { return current >= 0; }
    // Only Playing allows pause, so the announced CanPause is true exactly when the new status is
    // Playing.
    bool canPause() const override { return playerState == PlayerState::Playing; }
    bool canSeek() const override { return current >= 0; }

    void play() override { enter(PlayerState::Playing, QStringLiteral("play")); }
    void pause() override
    {
        // Pause from Stopped, Paused or Ended keeps the state, so enter() logs the call but
        // announces nothing.
        enter(playerState == PlayerState::Playing ? PlayerState::Paused : playerState,
            QStringLiteral("pause"));
    }
    void playPause() override
    {
        // Stopped, Paused and Ended all go to Playing; only Playing goes to Paused.
        enter(playerState == PlayerState::Playing ? PlayerState::Paused : PlayerState::Playing,
            QStringLiteral("playPause"));
    }
    void stop() override { enter(PlayerState::Stopped, QStringLiteral("stop")); }
    void next() override { moveTo(current + 1, QStringLiteral("next")); }
    void previous() override { moveTo(current - 1, QStringLiteral("previous")); }
    void seekBy(qint64 offsetMs) override
    {
        calls << QStringLiteral("seekBy %1").arg(offsetMs);
        // Clamped at 0 but not at the song's length. For example, 60000 + 5000 gives 65000, then
        // -2500 gives 62500.
        position = std::max<qint64>(0, position + offsetMs);
        // Emits the new absolute position in milliseconds, not the offset; seekMovesPosition
        // expects the service to pass it on as Seeked in microseconds.
        Q_EMIT seeked(position);
    }
    void setPosition(qint64 positionMs) override
    {
        calls << QStringLiteral("setPosition %1").arg(positionMs);
        position = positionMs;
        Q_EMIT seeked(position);
    }
    void setVolumePercent(int percent) override
    {
        calls << QStringLiteral("setVolumePercent %1").arg(percent);
        volume = percent;
        Q_EMIT volumeChanged(percent);
    }
    void setShuffle(bool on) override
    {
        calls << QStringLiteral("setShuffle %1").arg(on);
        shuffleOn = on;
        Q_EMIT shuffleChanged(on);
    }
    void setRepeat(bool on) override
    {
        calls << QStringLiteral("setRepeat %1").arg(on);
        repeatOn = on;
        Q_EMIT repeatChanged(on);
    }
    void openFiles(const QStringList &paths, bool playNow) override
    {
        calls << QStringLiteral("openFiles %1").arg(playNow);
        opened << paths;
    }
    void raise() override { calls << QStringLiteral("raise"); }
    void quit() override { calls << QStringLiteral("quit"); }

private:
    // The call is logged first, and an unchanged state returns early, so a no-op still shows in
    // calls but emits neither signal. A real change emits stateChanged and then
    // capabilitiesChanged, which the test expects the service to fold into one PropertiesChanged.
    void enter(PlayerState state, const QString &call)
    {
        calls << call;
        if (state == playerState)
            return;
        playerState = state;
        Q_EMIT stateChanged(state);
        Q_EMIT capabilitiesChanged();
    }
    // An index out of range is logged but ignored, so Next on the last song leaves current and
    // position alone. A real move resets position to 0 before announcing the new track.
    void moveTo(int index, const QString &call)
    {
        calls << call;
        if (index < 0 || index >= songs.size())
            return;
        current = index;
        position = 0;
        Q_EMIT trackChanged();
        Q_EMIT capabilitiesChanged();
    }
};

// The path goes through pathFromBytes so that names which are not valid UTF-8 can be built from
// raw bytes. The defaulted artist and album stay empty, which the metadata test expects to be left
// out.
TrackInfo song(const QByteArray &pathBytes, const QString &title, qint64 lengthMs,
    const QString &artist = {}, const QString &album = {})
{
    TrackInfo track;
    track.path = zorvy::pathFromBytes(pathBytes);
    track.title = title;
    track.artist = artist;
    track.album = album;
    track.lengthMs = lengthMs;
    return track;
}

QVariantMap asMap(const QVariant &value)
{
    // A dictionary read from D-Bus arrives as a QDBusArgument and has to be demarshalled with
    // qdbus_cast; a variant that already holds a map is converted directly.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

} // namespace

// The client's end of the bus: collects the signals the player sends.
class BusRecorder : public QObject
{
    Q_OBJECT
public:
    // One entry per signal, in arrival order, so the size of the list counts announcements.
    QList<QVariantMap> changes; // the changed properties of each PropertiesChanged
    // Positions carried by Seeked signals, in microseconds.
    QList<qlonglong> seeks;

    // The last announced value of a property, invalid while none was announced.
    QVariant announced(const QString &property) const
    {
        // Searches newest first, so a property announced more than once reports its latest value.
        for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
            if (it->contains(property))
                return it->value(property);
        }
        return {};
    }

public Q_SLOTS:
    void propertiesChanged(const QDBusMessage &message)
    {
        // Argument 0 is the interface name and argument 1 the changed-properties map; any
        // invalidated names in argument 2 are not recorded.
        if (message.arguments().value(0).toString() == PlayerInterface)
            changes << asMap(message.arguments().value(1));
    }
    void seeked(const QDBusMessage &message) { seeks << message.arguments().value(0).toLongLong(); }
};

class MprisServiceTest : public QObject
{
    Q_OBJECT

private:
    QProcess m_daemon;
    QString m_address;
    // Numbers each test's connection names, service1 and client1 and so on, so no test reuses a
    // connection name from an earlier one.
    int m_round = 0;
    QString m_serviceName;
    QString m_clientName;
    // Reset in cleanup in the order service, recorder, control, so the service never outlives the
    // control it was built over.
    std::unique_ptr<ScriptedControl> m_control;
    std::unique_ptr<MprisService> m_service;
    std::unique_ptr<BusRecorder> m_recorder;

    // A QDBusConnection built from a name refers to the connection that init() registered under
    // that name with connectToBus.
    QDBusConnection client() const { return QDBusConnection(m_clientName); }

    // Tests set m_control's fields before calling this. The busName check confirms the well-known
    // name itself was obtained on this bus, not the instance name a second player falls back to.
    void publish()
    {
        m_service = std::make_unique<MprisService>(*m_control, QDBusConnection(m_serviceName));
        QCOMPARE(m_service->busName(), MprisService::ServiceName);
    }

    // Calls without blocking: the service answers from this same thread's event loop.
    QDBusMessage call(
        const QString &interface, const QString &method, const QVariantList &arguments = {})
    {
        // Waits up to 10 s by pumping the event loop in 10 ms slices. A blocking call would stall,
        // because the service's reply needs this same loop to run. On timeout, the unfinished
        // call's reply is returned as it stands.
        QDBusMessage message = QDBusMessage::createMethodCall(
            MprisService::ServiceName, MprisService::ObjectPath, interface, method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client().asyncCall(message);
        const QDeadlineTimer deadline(10000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pending.reply();
    }

    QVariant get(const QString &property, const QString &interface = PlayerInterface)
    {
        const QDBusMessage reply
            = call(PropertiesInterface, QStringLiteral("Get"), {interface, property});
        // Get wraps its value in a D-Bus variant. An error reply has no argument 0, so this yields
        // an invalid QVariant instead of failing.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QDBusMessage set(const QString &property, const QVariant &value)
    {
        // Set takes its value wrapped in QDBusVariant so that it travels over the bus as a
        // variant.
        return call(PropertiesInterface, QStringLiteral("Set"),
            {PlayerInterface, property, QVariant::fromValue(QDBusVariant(value))});
    }

    // The first song fills every metadata field and has a byte that is not UTF-8 in its path. The
    // second has length -1 and no artist, album, number, genre or cover, to show what gets left
    // out. covers has one entry only, and current 0 selects the first song.
    void twoSongs()
    {
        m_control->songs = {song("/music/a\xff b.mp3", QStringLiteral("First"), 184000,
                                QStringLiteral("Artist"), QStringLiteral("Album")),
            song("/music/second.mp3", QStringLiteral("Second"), -1)};
        m_control->songs[0].trackNumber = 7;
        m_control->songs[0].genre = QStringLiteral("Pop");
        m_control->covers = {QStringLiteral("/cache/zorvy/ab12.png")};
        m_control->current = 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // A missing dbus-daemon is not a failure: m_address stays empty and init() skips each bus
        // test.
        if (daemon.isEmpty())
            return;
        m_daemon.start(daemon,
            {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address")});
        QVERIFY(m_daemon.waitForStarted());
        // With --print-address the daemon writes its bus address as a line on standard output. The
        // loop waits in 10 s steps until a whole line can be read, or until a wait brings nothing.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY2(!m_address.isEmpty(), "dbus-daemon gave no address");
    }

    void cleanupTestCase()
    {
        // Only a daemon that was actually started is terminated.
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished();
        }
    }

    void init()
    {
        m_control = std::make_unique<ScriptedControl>();
        // noBusStaysSilent needs a control but no private bus, so it returns before the skip and
        // the connections. cleanup then finds m_serviceName empty and disconnects nothing.
        if (QByteArray(QTest::currentTestFunction()) == "noBusStaysSilent")
            return;
        if (m_address.isEmpty())
            QSKIP("dbus-daemon is not installed");
        ++m_round;
        m_serviceName = QStringLiteral("service%1").arg(m_round);
        m_clientName = QStringLiteral("client%1").arg(m_round);
        QVERIFY(QDBusConnection::connectToBus(m_address, m_serviceName).isConnected());
        QVERIFY(QDBusConnection::connectToBus(m_address, m_clientName).isConnected());
        m_recorder = std::make_unique<BusRecorder>();
        // The sender is left empty so signals are matched by path and interface alone, whatever
        // unique name sends them.
        QVERIFY(client().connect(QString(), MprisService::ObjectPath, PropertiesInterface,
            QStringLiteral("PropertiesChanged"), m_recorder.get(),
            SLOT(propertiesChanged(QDBusMessage))));
        QVERIFY(client().connect(QString(), MprisService::ObjectPath, PlayerInterface,
            QStringLiteral("Seeked"), m_recorder.get(), SLOT(seeked(QDBusMessage))));
    }

    void playbackMethodsChangeStatusAndAnnounceIt_data()
    {
        QTest::addColumn<PlayerState>("before");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("status");
        QTest::newRow("PlayPause, stopped") << PlayerState::Stopped << "PlayPause"
                                            << "Playing";
        QTest::newRow("PlayPause, playing") << PlayerState::Playing << "PlayPause"
                                            << "Paused";
        QTest::newRow("PlayPause, paused") << PlayerState::Paused << "PlayPause"
                                           << "Playing";
        // Ended counts as not playing, so PlayPause starts playback just as it does from Stopped.
        QTest::newRow("PlayPause, ended") << PlayerState::Ended << "PlayPause"
                                          << "Playing";
        QTest::newRow("Play, paused") << PlayerState::Paused << "Play"
                                      << "Playing";
        QTest::newRow("Pause, playing") << PlayerState::Playing << "Pause"
                                        << "Paused";
        QTest::newRow("Stop, playing") << PlayerState::Playing << "Stop"
                                       << "Stopped";
    }

    void playbackMethodsChangeStatusAndAnnounceIt()
    {
        QFETCH(PlayerState, before);
        QFETCH(QString, method);
        QFETCH(QString, status);
        twoSongs();
        m_control->playerState = before;
        publish();

        const QDBusMessage reply = call(PlayerInterface, method);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // QTRY_ is used because PropertiesChanged is delivered through the event loop after the
        // method reply.
        QTRY_COMPARE(m_recorder->announced(QStringLiteral("PlaybackStatus")).toString(), status);
        QCOMPARE(get(QStringLiteral("PlaybackStatus")).toString(), status);
        // The abilities that follow the state come in the same announcement.
        QCOMPARE(m_recorder->changes.size(), 1);
        QCOMPARE(m_recorder->changes.constFirst().value(QStringLiteral("CanPause")).toBool(),
            status == QLatin1String("Playing"));
    }

    void anEndedSongReadsAsStopped()
    {
        twoSongs();
        m_control->playerState = PlayerState::Ended;
        publish();
        // Ended has no MPRIS status of its own, so it reads back as Stopped.
        QCOMPARE(get(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    }

    void metadataFollowsTheCurrentSong()
    {
        twoSongs();
        publish();

        QVariantMap first = asMap(get(QStringLiteral("Metadata")));
        QCOMPARE(first.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
            QStringLiteral("/org/zorvy/track/0"));
        // Length goes out in microseconds: 184000 ms becomes 184000000.
        QCOMPARE(first.value(QStringLiteral("mpris:length")).toLongLong(), 184000000LL);
        QCOMPARE(first.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("First"));
        QCOMPARE(first.value(QStringLiteral("xesam:artist")).toStringList(),
            QStringList {QStringLiteral("Artist")});
        QCOMPARE(first.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Album"));
        QCOMPARE(first.value(QStringLiteral("xesam:trackNumber")).toInt(), 7);
        QCOMPARE(first.value(QStringLiteral("xesam:genre")).toStringList(),
            QStringList {QStringLiteral("Pop")});
        // The cover path is sent as a file URL.
        QCOMPARE(first.value(QStringLiteral("mpris:artUrl")).toString(),
            QStringLiteral("file:///cache/zorvy/ab12.png"));
        // The name's byte that is not UTF-8 stays a byte.
        QCOMPARE(first.value(QStringLiteral("xesam:url")).toString(),
            QStringLiteral("file:///music/a%FF%20b.mp3"));

        // Next moves current to 1, and the trackChanged that follows should make the service
        // announce the new Metadata.
        QCOMPARE(call(PlayerInterface, QStringLiteral("Next")).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(m_recorder->announced(QStringLiteral("Metadata")).isValid());
        const QVariantMap second = asMap(m_recorder->announced(QStringLiteral("Metadata")));
        QCOMPARE(second.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
            QStringLiteral("/org/zorvy/track/1"));
        QCOMPARE(second.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Second"));
        // Unknown length, artist, track and picture are left out rather than told as 0 and "".
        for (const char *key :
            {"mpris:length", "xesam:artist", "xesam:trackNumber", "mpris:artUrl"})
            QVERIFY2(!second.contains(QLatin1String(key)), key);
        // The value read afterwards must match the one that was announced.
        QCOMPARE(asMap(get(QStringLiteral("Metadata"))), second);
        // At the last of the two songs there is no next, but there is a previous.
        QCOMPARE(m_recorder->announced(QStringLiteral("CanGoNext")), QVariant(false));
        QCOMPARE(m_recorder->announced(QStringLiteral("CanGoPrevious")), QVariant(true));
    }

    void anEmptyPlaylistHasNoTrack()
    {
        publish();
        const QVariantMap metadata = asMap(get(QStringLiteral("Metadata")));
        // With current -1, the only key is the track id, and it is the MPRIS NoTrack path.
        QCOMPARE(metadata.keys(), QStringList {QStringLiteral("mpris:trackid")});
        QCOMPARE(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
            QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    }

    void seekMovesPosition()
    {
        twoSongs();
        m_control->playerState = PlayerState::Playing;
        m_control->position = 60000;
        publish();
        // Position is reported in microseconds: 60000 ms becomes 60000000.
        QCOMPARE(get(QStringLiteral("Position")).toLongLong(), 60000000LL);

        // Seek offsets arrive in microseconds and reach seekBy in milliseconds, so 5000000 becomes
        // 5000.
        call(PlayerInterface, QStringLiteral("Seek"), {qlonglong(5000000)});
        QCOMPARE(get(QStringLiteral("Position")).toLongLong(), 65000000LL);
        call(PlayerInterface, QStringLiteral("Seek"), {qlonglong(-2500000)});
        QCOMPARE(get(QStringLiteral("Position")).toLongLong(), 62500000LL);
        QCOMPARE(m_control->calls, QStringList({"seekBy 5000", "seekBy -2500"}));
        // Each seekBy emitted seeked, so two Seeked signals arrive with the new absolute
        // positions, not the offsets.
        QTRY_COMPARE(m_recorder->seeks, QList<qlonglong>({65000000, 62500000}));
    }

    // SetPosition is expected to act only when the track id names the current song and the
    // position lies from 0 up to the length. The length here is 184000 ms, so 184000000 µs is the
    // last value accepted, and 184000001 and -1 are refused.
    void setPositionIgnoresStaleRequests_data()
    {
        QTest::addColumn<QString>("trackId");
        QTest::addColumn<qlonglong>("position");
        QTest::addColumn<QStringList>("calls");
        const QString current = QStringLiteral("/org/zorvy/track/1");
        QTest::newRow("current song") << current << 30000000LL << QStringList {"setPosition 30000"};
        QTest::newRow("its very end")
            << current << 184000000LL << QStringList {"setPosition 184000"};
        // Song 0 is not current here, so a request naming it is stale and dropped.
        QTest::newRow("song before") << "/org/zorvy/track/0" << 30000000LL << QStringList();
        QTest::newRow("no track") << "/org/mpris/MediaPlayer2/TrackList/NoTrack" << 0LL
                                  << QStringList();
        QTest::newRow("before the start") << current << -1LL << QStringList();
        QTest::newRow("past the end") << current << 184000001LL << QStringList();
    }

    void setPositionIgnoresStaleRequests()
    {
        QFETCH(QString, trackId);
        QFETCH(qlonglong, position);
        QFETCH(QStringList, calls);
        twoSongs();
        // Gives the current song a known length so the range check has an end; twoSongs left it at
        // -1.
        m_control->songs[1].lengthMs = 184000;
        m_control->current = 1;
        publish();

        call(PlayerInterface, QStringLiteral("SetPosition"),
            {QVariant::fromValue(QDBusObjectPath(trackId)), position});
        QCOMPARE(m_control->calls, calls);
    }

    // Volume is a fraction that becomes a rounded, clamped percent: 0.666 gives 66.6, then 67, and
    // reads back as 0.67; 1.7 gives 100 and -0.5 gives 0. LoopStatus Track turns on repeat and
    // reads back as Playlist. An unknown loop value calls nothing and reads None, because repeat
    // stays off.
    void writableProperties_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("volume") << "Volume" << QVariant(0.25) << QStringList {"setVolumePercent 25"}
                                << QVariant(0.25);
        QTest::newRow("volume rounds")
            << "Volume" << QVariant(0.666) << QStringList {"setVolumePercent 67"} << QVariant(0.67);
        QTest::newRow("volume above 1")
            << "Volume" << QVariant(1.7) << QStringList {"setVolumePercent 100"} << QVariant(1.0);
        QTest::newRow("volume below 0")
            << "Volume" << QVariant(-0.5) << QStringList {"setVolumePercent 0"} << QVariant(0.0);
        QTest::newRow("shuffle") << "Shuffle" << QVariant(true) << QStringList {"setShuffle 1"}
                                 << QVariant(true);
        QTest::newRow("loop playlist")
            << "LoopStatus" << QVariant(QStringLiteral("Playlist")) << QStringList {"setRepeat 1"}
            << QVariant(QStringLiteral("Playlist"));
        QTest::newRow("loop track")
            << "LoopStatus" << QVariant(QStringLiteral("Track")) << QStringList {"setRepeat 1"}
            << QVariant(QStringLiteral("Playlist"));
        QTest::newRow("loop unknown") << "LoopStatus" << QVariant(QStringLiteral("Sideways"))
                                      << QStringList() << QVariant(QStringLiteral("None"));
    }

    void writableProperties()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, written);
        QFETCH(QStringList, calls);
        QFETCH(QVariant, read);
        twoSongs();
        publish();

        QCOMPARE(set(property, written).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_control->calls, calls);
        QCOMPARE(get(property), read);
        // A value changes only when the write reached the control, so only then is an announcement
        // awaited.
        if (!calls.isEmpty())
            QTRY_COMPARE(m_recorder->announced(property), read);
    }

    // A volume change that comes from the control itself, with no Set over D-Bus, must also be
    // announced: 40 % becomes 0.4.
    void theVolumeSetInThePlayerIsAnnounced()
    {
        twoSongs();
        publish();
        m_control->volume = 40;
        Q_EMIT m_control->volumeChanged(40);
        QTRY_COMPARE(m_recorder->announced(QStringLiteral("Volume")), QVariant(0.4));
        QCOMPARE(get(QStringLiteral("Volume")), QVariant(0.4));
    }

    void openUriTakesLocalFilesOnly_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QByteArray>("path"); // empty: refused
        // The percent-escape decodes to a raw byte, and the control receives the path rebuilt from
        // those bytes.
        QTest::newRow("file") << "file:///music/a%FFb.mp3"
                              << QByteArray("/music/a\xff"
                                            "b.mp3");
        QTest::newRow("localhost") << "file://localhost/music/c.mp3" << QByteArray("/music/c.mp3");
        QTest::newRow("http") << "http://example.com/c.mp3" << QByteArray();
        // A file URL with a host other than localhost is refused, like other schemes and bare
        // paths.
        QTest::newRow("other host") << "file://example.com/music/c.mp3" << QByteArray();
        QTest::newRow("bare path") << "/music/c.mp3" << QByteArray();
    }

    void openUriTakesLocalFilesOnly()
    {
        QFETCH(QString, uri);
        QFETCH(QByteArray, path);
        publish();

        const QDBusMessage reply = call(PlayerInterface, QStringLiteral("OpenUri"), {uri});
        if (path.isEmpty()) {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
            // A short wait lets any queued call arrive before checking that none did.
            QTest::qWait(20);
            QCOMPARE(m_control->calls, QStringList());
            return;
        }
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The 1 is the playNow flag: a file opened over MPRIS is played at once.
        QTRY_COMPARE(m_control->calls, QStringList {"openFiles 1"});
        QCOMPARE(m_control->opened, QStringList {zorvy::pathFromBytes(path)});
    }

    void rootInterfaceRaisesAndQuits()
    {
        publish();
        const QDBusMessage introspection = call(
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        // The introspection XML must list both MPRIS interfaces on the object.
        const QString xml = introspection.arguments().value(0).toString();
        QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.mpris.MediaPlayer2\">")));
        QVERIFY(xml.contains(QStringLiteral("<interface name=\"org.mpris.MediaPlayer2.Player\">")));
        QCOMPARE(
            get(QStringLiteral("Identity"), RootInterface).toString(), QStringLiteral("Zorvy"));
        QCOMPARE(
            get(QStringLiteral("DesktopEntry"), RootInterface).toString(), QStringLiteral("zorvy"));
        QCOMPARE(get(QStringLiteral("SupportedUriSchemes"), RootInterface).toStringList(),
            QStringList {QStringLiteral("file")});

        QCOMPARE(call(RootInterface, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_control->calls, QStringList {"raise"});
        QCOMPARE(call(RootInterface, QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
        // Quit may reach the control after its reply is sent, so it is awaited instead of checked
        // at once as raise is.
        QTRY_COMPARE(m_control->calls, QStringList({"raise", "quit"}));
    }

    void aSecondPlayerTakesAnInstanceName()
    {
        publish();
        const QString otherName = m_serviceName + QStringLiteral("-other");
        QDBusConnection other = QDBusConnection::connectToBus(m_address, otherName);
        {
            ScriptedControl otherControl;
            // The first service still holds ServiceName, so this one falls back to
            // ServiceName.instance followed by the process id.
            MprisService second(otherControl, other);
            QCOMPARE(second.busName(),
                MprisService::ServiceName + QStringLiteral(".instance")
                    + QString::number(QCoreApplication::applicationPid()));
        }
        QDBusConnection::disconnectFromBus(otherName);
        // The first keeps its name and still answers.
        QCOMPARE(
            get(QStringLiteral("Identity"), RootInterface).toString(), QStringLiteral("Zorvy"));
    }

    void noBusStaysSilent()
    {
        // Static because the handler must be a capture-free lambda to convert to QtMessageHandler,
        // which is a plain function pointer.
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
        {
            // On the unreachable session bus, startMpris must still return a service, with an
            // empty bus name. Neither it nor a service on a connection that never connected may
            // log anything while the control emits.
            auto service = zorvy::startMpris(*m_control);
            QVERIFY(service);
            QCOMPARE(service->busName(), QString());
            MprisService unconnected(
                *m_control, QDBusConnection(QStringLiteral("never connected")));
            m_control->play();
            Q_EMIT m_control->seeked(1000);
            Q_EMIT m_control->trackChanged();
            QTest::qWait(20);
        }
        // Restores the earlier handler so later tests log as usual.
        qInstallMessageHandler(previous);
        QCOMPARE(messages, QStringList());
    }

    void cleanup()
    {
        // The service goes first so it is destroyed before its connection and its control.
        // Clearing m_serviceName lets a following noBusStaysSilent skip the disconnect.
        m_service.reset();
        m_recorder.reset();
        m_control.reset();
        if (!m_serviceName.isEmpty()) {
            QDBusConnection::disconnectFromBus(m_serviceName);
            QDBusConnection::disconnectFromBus(m_clientName);
            m_serviceName.clear();
        }
    }
};

QTEST_MAIN(MprisServiceTest)
#include "MprisServiceTest.moc"
