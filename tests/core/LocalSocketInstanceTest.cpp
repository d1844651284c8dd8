// The running instance's socket in this process, with peers that are real sockets: peers that
// break the wire format, stall, flood or crowd it must not cost the good peers their answers.

#include "core/LocalSocketInstance.h"
#include "support/InstanceFrames.h"
#include "support/ScriptedDialogs.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

using zorvy::LocalSocketInstance;

using zorvy::test::frame;
using zorvy::test::frameHeader;

namespace {

// A peer that is not a Qt socket: it reads nothing unless told, and writes without blocking.
struct RawPeer
{
    explicit RawPeer(const QString &path)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy(name.begin(), name.end(), address.sun_path);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawPeer()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RawPeer(const RawPeer &) = delete;
    RawPeer &operator=(const RawPeer &) = delete;

    // Bytes the socket took, 0 when it takes none now.
    qsizetype write(const QByteArray &bytes)
    {
        const ssize_t written = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        return written > 0 ? qsizetype(written) : 0;
    }

    int fd = -1;
};

} // namespace

class LocalSocketInstanceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<LocalSocketInstance> m_instance;
    QStringList m_files;

    QString socketPath() const { return m_runtime->filePath(QStringLiteral("zorvy.socket")); }

    // A real second start, handing over path.
    std::unique_ptr<QProcess> startHandOver(const QString &path)
    {
        auto start = std::make_unique<QProcess>();
        start->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start->start(
            qEnvironmentVariable("ZORVY_BUILD_DIR") + QStringLiteral("/InstancePeer"), {path});
        return start;
    }

    std::unique_ptr<QLocalSocket> connectPeer()
    {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(socketPath());
        // The server is in this process: it accepts only while events are handled.
        const bool connected
            = QTest::qWaitFor([&] { return peer->state() != QLocalSocket::ConnectingState; }, 5000);
        return connected && peer->state() == QLocalSocket::ConnectedState ? std::move(peer)
                                                                          : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
        m_instance = std::make_unique<LocalSocketInstance>();
        QVERIFY(m_instance->tryBecomePrimary());
        m_files.clear();
        connect(m_instance.get(), &zorvy::SingleInstance::instanceFile, this,
            [this](const QString &path) { m_files.append(path); });
    }

    void cleanup() { m_instance.reset(); }

    // Every message taken before the one that ends the connection keeps its answer, however
    // many the peer sent before it read any.
    void answersBeforeAnOversizedMessageArrive_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("files") << frame("/a.mp3")
                               << QByteArray(1, LocalSocketInstance::Acknowledge);
        QTest::newRow("commands") << frame(QByteArray(
            "\0play", 5)) << QByteArray(1, LocalSocketInstance::Acknowledge) + frameHeader(0);
    }

    void answersBeforeAnOversizedMessageArrive()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, answer);
        constexpr int Count = 2000;
        auto peer = connectPeer();
        QVERIFY(peer);
        QByteArray bytes;
        for (int i = 0; i < Count; ++i)
            bytes += message;
        peer->write(bytes + frameHeader(LocalSocketInstance::MaxMessageSize + 1));
        QVERIFY(QTest::qWaitFor(
            [&] { return peer->state() == QLocalSocket::UnconnectedState; }, 10000));
        const QByteArray answers = peer->readAll();
        QCOMPARE(answers.size(), answer.size() * Count);
        QCOMPARE(answers, answer.repeated(Count));
    }

    // While peers send garbage, stall mid-message, drip bytes and crowd the socket, a real
    // second start still hands its file over, and the crowd costs at most the connection cap.
    void handOverDuringAnAttack()
    {
        std::vector<std::unique_ptr<QLocalSocket>> crowd;
        for (int i = 0; i < 100; ++i) {
            crowd.push_back(std::make_unique<QLocalSocket>());
            crowd.back()->connectToServer(socketPath());
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::none_of(crowd.begin(), crowd.end(), [](const auto &peer) {
                    return peer->state() == QLocalSocket::ConnectingState;
                });
            },
            10000));
        for (size_t i = 0; i < crowd.size(); ++i) {
            if (crowd[i]->state() == QLocalSocket::ConnectedState)
                crowd[i]->write(i % 2 ? frameHeader(100) + "/trunc" : QByteArray("\0\0", 2));
        }
        std::vector<std::unique_ptr<QLocalSocket>> flooders;
        QByteArray garbage = frame({}) + frame(QByteArray("/a\0b", 4)) + frame("\0Bad")
            + frame(QByteArray("\0play\0x\0y", 10)) + frame(QByteArray("\0", 1));
        for (int i = 0; i < 3; ++i) {
            flooders.push_back(connectPeer());
            QVERIFY(flooders.back());
        }
        QTimer flood;
        connect(&flood, &QTimer::timeout, this, [&] {
            for (auto &flooder : flooders)
                flooder->write(garbage.repeated(50));
        });
        flood.start(5);
        auto slow = connectPeer();
        QVERIFY(slow);
        const QByteArray slowBytes = frame("/slow.mp3");
        qsizetype dripped = 0;
        QTimer drip;
        connect(&drip, &QTimer::timeout, this, [&] { slow->write(slowBytes.mid(dripped++, 1)); });
        drip.start(1000);
        auto oversized = connectPeer();
        QVERIFY(oversized);
        oversized->write(frameHeader(LocalSocketInstance::MaxMessageSize + 1));
        QTest::qWait(200);

        auto start = startHandOver(QStringLiteral("/good.mp3"));
        QVERIFY(QTest::qWaitFor([&] { return !m_files.isEmpty(); }, 5000));
        // The wait above handles events: the start may have ended, and been reaped, in it.
        QVERIFY(start->state() == QProcess::NotRunning || start->waitForFinished(5000));
        QCOMPARE(start->exitStatus(), QProcess::NormalExit);
        QCOMPARE(start->exitCode(), 0);
        QCOMPARE(m_files, QStringList {QStringLiteral("/good.mp3")});
        QVERIFY(slow->state() == QLocalSocket::ConnectedState);
        const auto connected = std::count_if(crowd.begin(), crowd.end(),
            [](const auto &peer) { return peer->state() == QLocalSocket::ConnectedState; });
        QVERIFY2(connected <= LocalSocketInstance::MaxConnections,
            qPrintable(QStringLiteral("%1 of the crowd still connected").arg(connected)));
    }

    // A peer that drips its bytes, or stops mid-message, is ended once it has completed no
    // message for the idle time, though it never stops sending.
    void slowPeerIsEnded()
    {
        m_instance->setIdleTimeout(2500);
        auto slow = connectPeer();
        QVERIFY(slow);
        const QByteArray bytes = frame("/slow.mp3");
        qsizetype dripped = 0;
        QTimer drip;
        connect(&drip, &QTimer::timeout, this, [&] { slow->write(bytes.mid(dripped++, 1)); });
        drip.start(1000);
        QVERIFY(QTest::qWaitFor(
            [&] { return slow->state() == QLocalSocket::UnconnectedState; }, 10000));
        QVERIFY(dripped < bytes.size());
        QVERIFY(m_files.isEmpty());
    }

    // A peer that asks and never reads the answers is no longer read: what it can make the
    // player hold stays bounded, however much it sends.
    void unreadAnswersHoldThePeerBack()
    {
        int asked = 0;
        m_instance->setStatusReply([&asked] {
            ++asked;
            return QByteArray(1024, 's');
        });
        RawPeer peer(socketPath());
        QVERIFY(peer.fd >= 0);
        const QByteArray status = frame(QByteArray("\0status", 7)).repeated(1000);
        qsizetype sent = 0;
        QElapsedTimer stalled;
        stalled.start();
        while (sent < 2 * 1024 * 1024 && stalled.elapsed() < 1000) {
            const qsizetype written = peer.write(status.mid(sent % status.size()));
            if (written > 0)
                stalled.restart();
            sent += written;
            QCoreApplication::processEvents();
        }
        QVERIFY2(asked < 1000, qPrintable(QStringLiteral("%1 answers taken").arg(asked)));
    }

    // Files that came in one read, the first shown in a box: the next still reaches the open
    // box, though nothing else happens that would wake the box's event loop.
    void nextFileReachesAnOpenBox()
    {
        QStringList inBox;
        bool late = false; // the box gave up first, which alone would have woken its loop
        QEventLoop *box = nullptr;
        QDeadlineTimer givesUp;
        connect(
            m_instance.get(), &zorvy::SingleInstance::instanceFile, this, [&](const QString &path) {
                if (box) {
                    late = late || givesUp.hasExpired();
                    inBox.append(path);
                    box->quit();
                    return;
                }
                QEventLoop loop;
                givesUp.setRemainingTime(5000, Qt::PreciseTimer);
                QTimer::singleShot(5000, Qt::PreciseTimer, &loop, [&] {
                    late = true;
                    loop.quit();
                });
                box = &loop;
                loop.exec();
                box = nullptr;
            });
        RawPeer peer(socketPath());
        QVERIFY(peer.fd >= 0);
        const QByteArray bytes = frame("/a.mp3") + frame("/b.mp3");
        QCOMPARE(peer.write(bytes), bytes.size());
        QVERIFY(QTest::qWaitFor([&] { return m_files.size() == 2 || late; }, 10000));
        QVERIFY(!late);
        QCOMPARE(inBox, QStringList {QStringLiteral("/b.mp3")});
    }

    void runningAloneIsToldOnce_data()
    {
        QTest::addColumn<QString>("blocked"); // in the runtime folder
        QTest::newRow("no private folder") << QString();
        QTest::newRow("socket cannot listen") << QStringLiteral("zorvy.socket/x");
    }

    void runningAloneIsToldOnce()
    {
        QFETCH(QString, blocked);
        m_instance.reset();
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        if (blocked.isEmpty()) {
            // Neither a private runtime folder nor a folder of ours under the temporary one.
            QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0755) == 0);
            qputenv("TMPDIR", QFile::encodeName(temporary.path()));
            QFile file(temporary.filePath(QStringLiteral("zorvy-%1").arg(::geteuid())));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir(m_runtime->path()).mkpath(QFileInfo(m_runtime->filePath(blocked)).path()));
            QFile file(m_runtime->filePath(blocked));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        zorvy::ScriptedDialogs dialogs;
        auto instance = std::make_unique<LocalSocketInstance>();
        QVERIFY(instance->tryBecomePrimary());
        qunsetenv("TMPDIR");
        instance->tellRunningAlone();
        instance->tellRunningAlone();
        instance.reset();
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(dialogs.questions.at(0).icon, zorvy::Dialogs::Icon::Warning);
        QVERIFY(
            dialogs.questions.at(0).filter.contains(QStringLiteral("runs as a player of its own")));

        // Where the rule holds, nothing is told.
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700) == 0);
        QVERIFY(QDir(m_runtime->filePath(QStringLiteral("zorvy.socket"))).removeRecursively());
        LocalSocketInstance holding;
        QVERIFY(holding.tryBecomePrimary());
        QVERIFY(holding.aloneReason().isEmpty());
        holding.tellRunningAlone();
        QCOMPARE(dialogs.questions.size(), 1);
    }
};

QTEST_GUILESS_MAIN(LocalSocketInstanceTest)
#include "LocalSocketInstanceTest.moc"
