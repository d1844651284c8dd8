// The real program, killed while it stores its state: the settings file and the session
// playlist are always the old file or the new one, never a cut one.
#include "support/InstanceFrames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The new settings differ from the old only in the volume the run was given.
bool differsOnlyInVolume(const QByteArray &old, const QByteArray &now)
{
    if (!now.endsWith('\n'))
        return false;
    const QList<QByteArray> oldLines = old.split('\n');
    const QList<QByteArray> newLines = now.split('\n');
    if (oldLines.size() != newLines.size())
        return false;
    for (qsizetype i = 0; i < oldLines.size(); ++i) {
        const QByteArray &line = newLines.at(i);
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals);
        if (equals > 0 && (key == "VolumeLeft" || key == "VolumeRight")
            && oldLines.at(i).startsWith(QByteArray(key + '='))) {
            bool number = false;
            const int value = line.mid(equals + 1).toInt(&number);
            if (!number || value < 0 || value > 65535)
                return false;
        } else if (line != oldLines.at(i)) {
            return false;
        }
    }
    return true;
}

class StateFilesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString program() const { return qEnvironmentVariable("ZORVY_BUILD_DIR") + "/zorvy"; }
    QString runtimeDir() const { return m_home.filePath("run"); }
    QString stateDir() const { return m_home.filePath("config/Zorvy"); }
    QString settingsFile() const { return stateDir() + "/Zorvy.conf"; }
    QString sessionFile() const { return stateDir() + "/Zorvy.m3u"; }

    void start(QProcess &player, int volume, const QString &song)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVY_AUDIO", "test");
        player.setProcessEnvironment(env);
        player.setStandardOutputFile(QProcess::nullDevice());
        player.start(program(), {"--enqueue", song, "--volume", QString::number(volume)});
    }

    // Whether the player answers a status request: its event loop runs, so its start-up,
    // the commands it was started with included, is done.
    bool answers()
    {
        QLocalSocket socket;
        socket.connectToServer(runtimeDir() + "/zorvy.socket");
        if (!socket.waitForConnected(200))
            return false;
        socket.write(zorvy::test::frame(QByteArray("\0status", 7)));
        QByteArray reply;
        QElapsedTimer clock;
        clock.start();
        while (reply.size() < 5 && clock.elapsed() < 2000) {
            if (socket.waitForReadyRead(100))
                reply += socket.readAll();
            else if (socket.state() != QLocalSocket::ConnectedState)
                break;
        }
        return reply.size() >= 5;
    }

    bool waitUntilReady(QProcess &player)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (player.state() == QProcess::NotRunning)
                return false;
            if (answers())
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    // Files a write left behind when it was cut short, taken away so that the next kill's
    // show.
    int takeLeftovers()
    {
        QDir dir(stateDir());
        int count = 0;
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (name != "Zorvy.conf" && name != "Zorvy.m3u") {
                dir.remove(name);
                ++count;
            }
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(runtimeDir()));
        QVERIFY(QFile::setPermissions(runtimeDir(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QDir().mkpath(stateDir()));
        QVERIFY(QDir().mkpath(m_home.filePath("music")));
        QVERIFY(QFile::exists(program()));
    }

    // Each round starts the player with one more song and another volume, asks it to quit
    // (which stores the settings, then the session playlist) and kills it a random moment
    // later, up to the time a whole quit takes.
    void killedWhileStoring()
    {
        std::mt19937 random(20261216);
        constexpr int Rounds = 150;
        QByteArray settings;
        QByteArray session;
        qint64 quitMs = 0;
        double windowUs = 0;
        int keptOld[2] = {0, 0};
        int tookNew[2] = {0, 0};
        int cutShort = 0;
        for (int round = 0; round <= Rounds; ++round) {
            const QString song = m_home.filePath(QStringLiteral("music/%1.mp3").arg(round));
            QFile(song).open(QIODevice::WriteOnly);
            QProcess player;
            start(player, round % 2 ? 30 : 70, song);
            auto cleanup = qScopeGuard([&] {
                player.kill();
                player.waitForFinished();
            });
            QVERIFY2(waitUntilReady(player), qPrintable(QString::number(round)));
            QElapsedTimer clock;
            clock.start();
            ::kill(pid_t(player.processId()), SIGTERM);
            if (round == 0) {
                // The first round quits whole: it makes the old files and times a quit.
                QVERIFY(player.waitForFinished(20000));
                QCOMPARE(player.exitCode(), 0);
                quitMs = clock.elapsed();
                windowUs = quitMs * 1000.0;
                settings = readFile(settingsFile());
                session = readFile(sessionFile());
                QCOMPARE(session, QFile::encodeName(song) + "\r\n");
                QVERIFY(settings.contains("VolumeLeft="));
                continue;
            }
            const qint64 delayUs
                = std::uniform_int_distribution<qint64>(0, qint64(windowUs))(random);
            QThread::usleep(quint64(delayUs));
            player.kill();
            QVERIFY(player.waitForFinished(20000));
            cleanup.dismiss();

            const QByteArray nowSettings = readFile(settingsFile());
            const QByteArray nowSession = readFile(sessionFile());
            const QByteArray newSession = session + QFile::encodeName(song) + "\r\n";
            const QString where
                = QStringLiteral("round %1, killed after %2 us").arg(round).arg(delayUs);
            QVERIFY2(nowSettings == settings || differsOnlyInVolume(settings, nowSettings),
                qPrintable(where + ":\n" + QString::fromUtf8(nowSettings)));
            QVERIFY2(nowSession == session || nowSession == newSession,
                qPrintable(where + ":\n" + QString::fromUtf8(nowSession)));
            ++(nowSettings == settings ? keptOld : tookNew)[0];
            ++(nowSession == session ? keptOld : tookNew)[1];
            // The writes take a small part of a quit: the kills close in on them, wherever
            // they fall on this machine.
            if (nowSettings != settings && nowSession != session)
                windowUs = std::max(windowUs * 0.85, 1000.0);
            else if (nowSettings == settings && nowSession == session)
                windowUs = std::min(windowUs * 1.15, quitMs * 1000.0);
            settings = nowSettings;
            session = nowSession;
            cutShort += takeLeftovers() > 0 ? 1 : 0;
        }
        qInfo("%d kills: settings kept %d, replaced %d; session kept %d, replaced %d; %d "
              "writes cut short",
            Rounds, keptOld[0], tookNew[0], keptOld[1], tookNew[1], cutShort);
        // Kills on both sides of the writes, or the rounds proved nothing.
        for (int file = 0; file < 2; ++file) {
            QVERIFY(keptOld[file] > 0);
            QVERIFY(tookNew[file] > 0);
        }
    }

    // With no room for a new file the player says so on stderr and the stored files stay.
    void fullFolderKeepsTheStoredFiles()
    {
        const QByteArray settings = readFile(settingsFile());
        const QByteArray session = readFile(sessionFile());
        QVERIFY(settings.contains("VolumeLeft=") && settings.size() > 128);
        QVERIFY(session.endsWith("\r\n"));
        QProcess player;
        player.setChildProcessModifier([] {
            // What a full disk does to a write, for this process only; room for the small lock
            // file of the instance socket, not for the settings.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit {128, 128};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        start(player, 50, m_home.filePath("music/full.mp3"));
        auto cleanup = qScopeGuard([&] {
            player.kill();
            player.waitForFinished();
        });
        QVERIFY(waitUntilReady(player));
        ::kill(pid_t(player.processId()), SIGTERM);
        QByteArray error;
        const QByteArray expected = "zorvy: cannot write " + QFile::encodeName(settingsFile())
            + ": the disk is full or the file too large\n";
        QTRY_VERIFY2_WITH_TIMEOUT(
            (error += player.readAllStandardError()).contains(expected), error.constData(), 10000);
        QCOMPARE(readFile(settingsFile()), settings);
        QCOMPARE(readFile(sessionFile()), session);
        QCOMPARE(takeLeftovers(), 0);
    }
};

} // namespace

QTEST_GUILESS_MAIN(StateFilesTest)
#include "StateFilesTest.moc"
