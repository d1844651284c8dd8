// The real program as separate processes: a running player and the commands sent to it.
#include "AudioFixtures.h"
#include "platform/Version.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Run
{
    int exitCode = -1;
    QString output;
    QString error;
};

class CommandLineTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    zorvy::test::AudioFixtures m_audio;

    QString program() const { return qEnvironmentVariable("ZORVY_BUILD_DIR") + "/zorvy"; }
    QString runtimeDir() const { return m_home.filePath("run"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVY_AUDIO", "test");
        return env;
    }

    Run zorvy(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program(), arguments);
        Run run;
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.error = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The value of one "key<TAB>value" line of the running player's status.
    QString status(const QString &key)
    {
        const Run run = zorvy({"--status"});
        for (const QString &line : run.output.split('\n')) {
            if (line.startsWith(key + '\t'))
                return line.mid(key.size() + 1);
        }
        return QString();
    }

    // Asks until the answer for key is value, or timeoutMs have passed on the clock: the last
    // answer. Each question is a process of its own, whose time QTRY's count of steps misses.
    QString statusWithin(const QString &key, const QString &value, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        QString answer = status(key);
        while (answer != value && !deadline.hasExpired()) {
            QTest::qWait(50);
            answer = status(key);
        }
        return answer;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(runtimeDir()));
        QVERIFY(QFile::setPermissions(runtimeDir(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QDir().mkpath(m_home.filePath("config/Zorvy")));
        QVERIFY(QFile::exists(program()));
    }

    void textOnlyAndRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("help") << QStringList {"--help"} << 0 << "--play-pause"
                              << "";
        // The version the build was configured with, as the captions carry it.
        QTest::newRow("version") << QStringList {"--version"} << 0
                                 << QStringLiteral("Zorvy ") + zorvy::ProgramVersion + '\n'
                                 << "";
        QTest::newRow("status, no player") << QStringList {"--status"} << 1 << ""
                                           << "no player runs";
        QTest::newRow("quit, no player") << QStringList {"--quit"} << 1 << ""
                                         << "no player runs";
        QTest::newRow("volume out of range") << QStringList {"--volume", "101"} << 1 << ""
                                             << "0 to 100";
        QTest::newRow("volume not a number") << QStringList {"--volume", "loud"} << 1 << ""
                                             << "0 to 100";
        QTest::newRow("unknown option") << QStringList {"--louder"} << 1 << ""
                                        << "louder";
    }

    // None of these starts a player or leaves a socket behind.
    void textOnlyAndRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, error);
        const Run run = zorvy(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(output), qPrintable(run.output));
        QVERIFY2(run.error.contains(error), qPrintable(run.error));
        QVERIFY(!QFile::exists(runtimeDir() + "/zorvy.socket"));
    }

    // With no player, a question neither takes the instance lock nor listens, not even for a
    // moment: a player starting meanwhile would find its place taken and hand its files over
    // to a start that is about to end.
    void questionsLeaveTheInstanceFolderAlone()
    {
        QFileSystemWatcher watcher({runtimeDir()});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        for (const char *question : {"--status", "--quit"}) {
            const Run run = zorvy({question});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.error.contains("no player runs"), qPrintable(run.error));
        }
        QTest::qWait(100);
        QCOMPARE(changed.count(), 0);
    }

    // A player started by a command takes the command once it has started; the others act on
    // it over the socket, and --quit ends it.
    void commandsActOnTheRunningPlayer()
    {
        const QString first = m_audio.tone("first.mp3", 20);
        const QString second = m_audio.tone("second.mp3", 20);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QDir folder(m_home.filePath("folder"));
        QVERIFY(folder.mkpath("inner"));
        QVERIFY(QFile::copy(first, folder.filePath("inner/b.mp3")));
        QVERIFY(QFile::copy(first, folder.filePath("a.mp3")));

        QProcess player;
        player.setProcessEnvironment(environment());
        player.start(program(), {"--enqueue", first, second});
        QVERIFY(player.waitForStarted());
        auto cleanup = qScopeGuard([&] {
            player.kill();
            player.waitForFinished();
        });
        QCOMPARE(statusWithin("entry", QStringLiteral("1"), 10000), QStringLiteral("1"));
        QCOMPARE(status("state"), QStringLiteral("stopped"));
        QCOMPARE(status("file"), first);

        QCOMPARE(zorvy({"--play"}).exitCode, 0);
        QCOMPARE(statusWithin("state", QStringLiteral("playing"), 5000), QStringLiteral("playing"));
        QCOMPARE(zorvy({"--play-pause"}).exitCode, 0);
        QCOMPARE(statusWithin("state", QStringLiteral("paused"), 5000), QStringLiteral("paused"));
        QCOMPARE(zorvy({"--play-pause"}).exitCode, 0);
        QCOMPARE(statusWithin("state", QStringLiteral("playing"), 5000), QStringLiteral("playing"));

        // 50 % is the nearest of the 18 segments: 8 of 17 steps above silence.
        QCOMPARE(zorvy({"--volume", "50"}).exitCode, 0);
        QCOMPARE(statusWithin("volume", QStringLiteral("47"), 5000), QStringLiteral("47"));

        QCOMPARE(zorvy({"--next"}).exitCode, 0);
        QCOMPARE(statusWithin("file", second, 5000), second);

        // A folder adds its songs in the scan's order, its own files before its sub-folders'.
        QCOMPARE(zorvy({"--enqueue", folder.path()}).exitCode, 0);
        QCOMPARE(statusWithin("file", second, 5000), second);
        QCOMPARE(zorvy({"--next"}).exitCode, 0);
        QCOMPARE(statusWithin("file", folder.filePath("a.mp3"), 5000), folder.filePath("a.mp3"));
        QCOMPARE(zorvy({"--next"}).exitCode, 0);
        QCOMPARE(statusWithin("file", folder.filePath("inner/b.mp3"), 5000),
            folder.filePath("inner/b.mp3"));

        QCOMPARE(zorvy({"--stop"}).exitCode, 0);
        QCOMPARE(statusWithin("state", QStringLiteral("stopped"), 5000), QStringLiteral("stopped"));
        QCOMPARE(zorvy({"--quit"}).exitCode, 0);
        QVERIFY(player.waitForFinished(10000));
        QCOMPARE(player.exitCode(), 0);
        cleanup.dismiss();
    }
};

} // namespace

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
