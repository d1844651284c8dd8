/*
 * Runs the InstancePeer helper program from the build folder as separate processes that share one
 * runtime folder. The first to start prints "ready" and then each path it is handed, one per line;
 * it is told through INSTANCE_PEER_COUNT how many to expect, and the test waits for it to finish.
 * Each later start hands over its arguments and ends with an exit code, printing nothing. Together
 * the tests cover order and absolute paths, raw bytes, folder and socket modes, a crashed holder,
 * malformed frames, another user, a receiver held in a message box, a silent lock holder and races
 * between simultaneous starts.
 */
#include "core/LocalSocketInstance.h"
#include "support/InstanceFrames.h"
#include "support/RawNameFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

using zorvy::LocalSocketInstance;
using zorvy::test::frame;
using zorvy::test::frameHeader;

namespace {

// lstat reports a link's own mode, not its target's. Only the permission and special bits are
// kept, and -1 for a missing path can never match an expected mode.
int modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private:
    // Every test has its own runtime folder, so tests never meet each other's instance.
    std::unique_ptr<QTemporaryDir> m_runtime;
    // The base for every peer; startPeer works on a copy, so per-start variables never reach later
    // starts.
    QProcessEnvironment m_environment;

    QString peerProgram() const
    {
        // The build folder comes from ZORVY_BUILD_DIR; if it is unset, the path becomes
        // "/InstancePeer".
        return qEnvironmentVariable("ZORVY_BUILD_DIR") + QStringLiteral("/InstancePeer");
    }

    // Standard error is forwarded to this process, so standard output carries only the peer's own
    // lines for receivedPaths to read.
    std::unique_ptr<QProcess> startPeer(
        const QStringList &arguments, int expected, const QString &workingFolder = {})
    {
        auto peer = std::make_unique<QProcess>();
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("INSTANCE_PEER_COUNT"), QString::number(expected));
        environment.insert(QStringLiteral("INSTANCE_PEER_TIMEOUT_MS"), QStringLiteral("20000"));
        peer->setProcessEnvironment(environment);
        peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!workingFolder.isEmpty())
            peer->setWorkingDirectory(workingFolder);
        peer->start(peerProgram(), arguments);
        return peer;
    }

    // Starts the running instance and waits until it listens.
    std::unique_ptr<QProcess> startPrimary(int expected)
    {
        // Any failure (no start, no line within the wait, or a first line other than "ready")
        // returns an empty pointer for the caller's QVERIFY to catch.
        auto primary = startPeer({}, expected);
        if (!primary->waitForStarted(5000))
            return {};
        // Waits for a whole line, since output may arrive in pieces.
        while (!primary->canReadLine()) {
            if (!primary->waitForReadyRead(10000))
                return {};
        }
        if (primary->readLine() != "ready\n")
            return {};
        return primary;
    }

    // Runs a second start to its end; its exit code, or -1 if it did not end normally.
    int runSecondary(const QStringList &arguments, const QString &workingFolder = {})
    {
        // A second start expects no paths of its own, hence the count of 0.
        auto secondary = startPeer(arguments, 0, workingFolder);
        if (!secondary->waitForFinished(15000) || secondary->exitStatus() != QProcess::NormalExit)
            return -1;
        // Output would mean it took over as the running instance instead of handing over.
        if (!secondary->readAllStandardOutput().isEmpty())
            return -2; // it must never act as the running instance
        return secondary->exitCode();
    }

    // Splits standard output at newlines and drops empty pieces, such as the one after the final
    // newline; names are decoded the way the file system encodes them.
    static QStringList receivedPaths(QProcess &primary)
    {
        QStringList paths;
        const QList<QByteArray> lines = primary.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.isEmpty())
                paths.append(QFile::decodeName(line));
        }
        return paths;
    }

    void useFreshRuntimeFolder()
    {
        // XDG_RUNTIME_DIR is set for the peers and for this process alike. Replacing the pointer
        // removes the previous folder, together with any socket or lock left in it.
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    }

private Q_SLOTS:
    void init() { useFreshRuntimeFolder(); }

    // Relative expected entries are resolved against the sender's working folder before comparing;
    // an empty argument is not handed over at all.
    void handOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected"); // relative to the sender's folder if relative

        QTest::newRow("paths in order") << QStringList {"/m/c.mp3", "/m/a.mp3", "/other/b b.mp3"}
                                        << QStringList {"/m/c.mp3", "/m/a.mp3", "/other/b b.mp3"};
        QTest::newRow("relative made absolute") << QStringList {"song.mp3", "sub/x.MP3",
            "/abs.mp3"} << QStringList {"song.mp3", "sub/x.MP3", "/abs.mp3"};
        QTest::newRow("non-ASCII name") << QStringList {QStringLiteral("/m/Ünïcødé ♫.mp3")}
                                        << QStringList {QStringLiteral("/m/Ünïcødé ♫.mp3")};
        QTest::newRow("no arguments") << QStringList {} << QStringList {};
        QTest::newRow("empty argument skipped")
            << QStringList {"", "/m/a.mp3"} << QStringList {"/m/a.mp3"};
    }

    void handOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        const QString marker = QStringLiteral("/marker.mp3");
        QTemporaryDir senderFolder;
        QVERIFY(senderFolder.isValid());
        QStringList absolute;
        for (const QString &path : expected)
            absolute.append(QDir::isAbsolutePath(path) ? path : senderFolder.filePath(path));

        // The expected paths plus the marker sent by the second start.
        auto primary = startPrimary(int(expected.size()) + 1);
        QVERIFY(primary);
        QCOMPARE(runSecondary(arguments, senderFolder.path()), 0);
        // A later start's path proves that nothing else came before it.
        QCOMPARE(runSecondary({marker}), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(primary->exitCode(), 0);
        // The marker must come after all paths of the first start, in order.
        QCOMPARE(receivedPaths(*primary), absolute + QStringList {marker});
    }

    // Names that are not UTF-8 reach the running instance byte for byte.
    void namesThatAreNotUtf8KeepTheirBytes()
    {
        // These bytes are not valid UTF-8. The sender starts through /bin/sh, so its working
        // folder and arguments reach it as raw bytes without passing through QString; "$0" is the
        // peer program, given after the script.
        const QList<QByteArray> arguments {"/m/caf\xe9.mp3", "r\xff\xc3.mp3"};
        zorvy::test::RawNameFolder dir;
        const QByteArray senderFolder = dir.makeFolder("s\xe8");
        QVERIFY(!senderFolder.isEmpty());
        QByteArray script = "cd " + zorvy::test::shellWord(senderFolder) + " && exec \"$0\"";
        for (const QByteArray &argument : arguments)
            script += ' ' + zorvy::test::shellWord(argument);

        auto primary = startPrimary(2);
        QVERIFY(primary);
        auto secondary = std::make_unique<QProcess>();
        secondary->setProcessEnvironment(m_environment);
        secondary->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        secondary->start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QString::fromLatin1(script), peerProgram()});
        QVERIFY(secondary->waitForFinished(15000));
        QCOMPARE(secondary->exitCode(), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(primary->exitCode(), 0);
        // The absolute name arrives unchanged; the relative one is joined to the sender folder's
        // raw bytes.
        QCOMPARE(primary->readAllStandardOutput(),
            QByteArray("/m/caf\xe9.mp3\n") + senderFolder + "/r\xff\xc3.mp3\n");
    }

    // With XDG_RUNTIME_DIR set, the instance uses that folder; without it, the folder is
    // zorvy-<effective uid> under TMPDIR. In the last row that folder already exists with mode
    // 0755 and must end up at 0700.
    void permissions_data()
    {
        QTest::addColumn<bool>("runtimeFolderSet");
        QTest::addColumn<bool>("looseFallback");
        QTest::newRow("XDG_RUNTIME_DIR") << true << false;
        QTest::newRow("temporary folder") << false << false;
        QTest::newRow("temporary folder, left open") << false << true;
    }

    void permissions()
    {
        QFETCH(bool, runtimeFolderSet);
        QFETCH(bool, looseFallback);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        QString folder = m_runtime->path();
        if (!runtimeFolderSet) {
            m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            m_environment.insert(QStringLiteral("TMPDIR"), temporary.path());
            folder = temporary.filePath(QStringLiteral("zorvy-%1").arg(::geteuid()));
            if (looseFallback) {
                QVERIFY(QDir().mkdir(folder));
                QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            }
        }
        // The modes are checked once the instance listens, then a handover proves the folder still
        // works.
        auto primary = startPrimary(1);
        QVERIFY(primary);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(folder + QStringLiteral("/zorvy.socket")), 0600);
        QCOMPARE(runSecondary({"/a.mp3"}), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(receivedPaths(*primary), QStringList {"/a.mp3"});
    }

    // A SIGKILL leaves both the socket and the lock file behind. The next start must still become
    // the running instance and receive handovers.
    void crashedInstanceDoesNotBlock()
    {
        auto crashed = startPrimary(-1);
        QVERIFY(crashed);
        crashed->kill(); // SIGKILL: no clean-up at all
        QVERIFY(crashed->waitForFinished(5000));
        QVERIFY(QFile::exists(m_runtime->filePath(QStringLiteral("zorvy.socket"))));
        QVERIFY(QFile::exists(m_runtime->filePath(QStringLiteral("zorvy.lock"))));

        auto primary = startPrimary(1);
        QVERIFY2(primary, "the next start did not become the running instance");
        QCOMPARE(runSecondary({"/after-crash.mp3"}), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(receivedPaths(*primary), QStringList {"/after-crash.mp3"});
    }

    // Rows marked true must be disconnected by the receiver. For the others the test does not wait
    // for a close; the stalled and empty frames just must not keep the good sender from being
    // served.
    void badMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closedByReceiver");
        QTest::newRow("over 64 KiB")
            << frameHeader(64 * 1024 + 1) + QByteArray(64 * 1024 + 1, 'a') << true;
        QTest::newRow("absurd length") << frameHeader(0xffffffffu) + "/x.mp3" << true;
        QTest::newRow("stalled mid-message") << frameHeader(100) + "/half" << false;
        QTest::newRow("stalled mid-header") << QByteArray("\0\0", 2) << false;
        QTest::newRow("zero byte in path") << frame(QByteArray("/a\0b.mp3", 8)) << false;
        QTest::newRow("empty message") << frame({}) << false;
    }

    void badMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closedByReceiver);
        auto primary = startPrimary(1);
        QVERIFY(primary);

        QLocalSocket raw;
        raw.connectToServer(m_runtime->filePath(QStringLiteral("zorvy.socket")));
        QVERIFY(raw.waitForConnected(5000));
        raw.write(bytes);
        // Keeps writing until every byte has left or the receiver has dropped the connection.
        while (raw.bytesToWrite() > 0 && raw.state() == QLocalSocket::ConnectedState)
            raw.waitForBytesWritten(5000);
        if (closedByReceiver) {
            QVERIFY(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(5000));
        }

        // The bad sender stays connected (if it may) while a good one is served.
        QCOMPARE(runSecondary({"/good.mp3"}), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(primary->exitCode(), 0);
        QCOMPARE(receivedPaths(*primary), QStringList {"/good.mp3"});
    }

    // Needs root to act as another user, and setpriv and python3 to run the client under that
    // user's ids.
    void otherUserIsRefused()
    {
        // Only root can open the folder and socket to another user and connect as them.
        if (::geteuid() != 0)
            QSKIP("needs root to connect as another user");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        // The system's interpreter: one under root's home cannot run as the other user.
        const QString python = QStandardPaths::findExecutable(
            QStringLiteral("python3"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (setpriv.isEmpty() || python.isEmpty())
            QSKIP("needs setpriv and python3");
        auto primary = startPrimary(1);
        QVERIFY(primary);
        const QString socketPath = m_runtime->filePath(QStringLiteral("zorvy.socket"));
        // The folder and socket are opened to everyone, so only the instance's own check of the
        // connecting user can refuse. The intruder must then see no acknowledgement byte and print
        // 0.
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(socketPath).constData(), 0666) == 0);

        // Sends one good message and prints how many acknowledgement bytes came back.
        const QString client = QStringLiteral("import socket,struct,sys\n"
                                              "p=b'/intruder.mp3'\n"
                                              "try:\n"
                                              "    s=socket.socket(socket.AF_UNIX)\n"
                                              "    s.settimeout(5)\n"
                                              "    s.connect(sys.argv[1])\n"
                                              "    s.sendall(struct.pack('>I',len(p))+p)\n"
                                              "    print(len(s.recv(1)))\n"
                                              "except OSError:\n"
                                              "    print(0)\n");
        QProcess intruder;
        intruder.start(setpriv,
            {"--reuid=65534", "--regid=65534", "--clear-groups", python, "-c", client, socketPath});
        QVERIFY(intruder.waitForFinished(10000));
        QCOMPARE(intruder.exitCode(), 0);
        QCOMPARE(intruder.readAllStandardOutput().trimmed(), QByteArray("0"));
        // Closed again, or the next start would not trust the folder.
        QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700) == 0);

        // After the refusal, a handover from this user must still be served, and only its path
        // printed.
        QCOMPARE(runSecondary({"/good.mp3"}), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(receivedPaths(*primary), QStringList {"/good.mp3"});
    }

    void receiverInAMessageBox_data()
    {
        QTest::addColumn<QList<QStringList>>("starts");
        QTest::newRow("one start, two files")
            << QList<QStringList> {{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}};
        QTest::newRow("two starts")
            << QList<QStringList> {{QStringLiteral("/a.mp3")}, {QStringLiteral("/b.mp3")}};
    }

    // The running instance shows a box for the first file: every file is still acknowledged at
    // once, and taken in order, though the box is open until the next one comes.
    void receiverInAMessageBox()
    {
        QFETCH(QList<QStringList>, starts);
        // Only the running instance gets INSTANCE_PEER_BOX; the variable is removed before the
        // later starts are launched.
        m_environment.insert(QStringLiteral("INSTANCE_PEER_BOX"), QStringLiteral("1"));
        // Both rows hand over two paths in all.
        auto primary = startPrimary(2);
        QVERIFY(primary);
        m_environment.remove(QStringLiteral("INSTANCE_PEER_BOX"));
        for (const QStringList &arguments : starts)
            QCOMPARE(runSecondary(arguments), 0);
        QVERIFY(primary->waitForFinished(15000));
        QCOMPARE(primary->exitCode(), 0);
        QCOMPARE(receivedPaths(*primary),
            (QStringList {QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")}));
    }

    // This process holds the lock and never listens, and the send timeout is cut to 300 ms. A
    // start with a path must give up and exit with 1; a start with nothing to hand over exits 0 at
    // once.
    void silentInstanceEndsTheSenderWithFailure()
    {
        // The lock is held by a live process (this one) that never listens.
        QLockFile lock(m_runtime->filePath(QStringLiteral("zorvy.lock")));
        QVERIFY(lock.tryLock(0));
        m_environment.insert(
            QStringLiteral("INSTANCE_PEER_SEND_TIMEOUT_MS"), QStringLiteral("300"));
        QCOMPARE(runSecondary({"/lost.mp3"}), 1);
        QCOMPARE(runSecondary({}), 0); // nothing to hand over: nothing waited for
    }

    // Three rounds, each in a fresh runtime folder, launch four peers at once, all expecting three
    // paths. Exactly one may print anything, so the others handed over. Its output is "ready"
    // followed by the other three starts' paths in any order, hence the sort before comparing.
    void simultaneousStarts()
    {
        constexpr int Starts = 4;
        for (int round = 0; round < 3; ++round) {
            useFreshRuntimeFolder();
            std::vector<std::unique_ptr<QProcess>> peers;
            QStringList all;
            for (int i = 0; i < Starts; ++i) {
                const QString path = QStringLiteral("/start%1.mp3").arg(i);
                all.append(path);
                peers.push_back(startPeer({path}, Starts - 1));
            }
            int primaries = 0;
            for (int i = 0; i < Starts; ++i) {
                QProcess &peer = *peers[size_t(i)];
                QVERIFY(peer.waitForFinished(20000));
                QCOMPARE(peer.exitStatus(), QProcess::NormalExit);
                QCOMPARE(peer.exitCode(), 0);
                QStringList lines = receivedPaths(peer);
                if (lines.isEmpty())
                    continue;
                ++primaries;
                QCOMPARE(lines.takeFirst(), QStringLiteral("ready"));
                QStringList others = all;
                others.removeAt(i); // the running instance ignores its own arguments
                lines.sort();
                QCOMPARE(lines, others);
            }
            QCOMPARE(primaries, 1);
        }
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
