#include "core/PlaylistFile.h"
#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorvy;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::runtime_error &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("<no exception>");
}

} // namespace

class PlaylistFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void roundTripThroughAFile();
    void namesThatAreNotUtf8KeepTheirBytes();
    void unreadableFileThrows();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void sizeLimit();
    void uncreatableFileThrows();
    void failedSaveLeavesTheOldFile();
    void dialogFilters();
};

void PlaylistFileTest::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("path, blank line, comment")
        << QByteArray("C:\\a.mp3\r\n\r\n#comment\r\n")
        << QStringList {QStringLiteral("C:\\a.mp3"), QString(), QStringLiteral("#comment")};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList {"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList {"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList {"a", "b"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList {"a", "", "b"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList {"a", "", "b"};
    QTest::newRow("only CR LF pairs") << QByteArray("\r\n\r\n\r\n") << QStringList {"", "", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList {};
    QTest::newRow("zero byte ends the text")
        << QByteArray("a\r\nb\0c\r\nd\r\n", 11) << QStringList {"a", "b"};
    QTest::newRow("zero byte first") << QByteArray("\0a\r\n", 4) << QStringList {};
    QTest::newRow("no trimming") << QByteArray(" a \t\r\n\tb\r\n") << QStringList {" a \t", "\tb"};
    QTest::newRow("UTF-8 bytes") << QByteArray("/m\xc3\xbcsic/\xc3\xa4.mp3\r\n")
                                 << QStringList {QStringLiteral("/m\u00fcsic/\u00e4.mp3")};
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("/m/caf\xe9.mp3\r\n/m/\xc3\r\n")
        << QStringList {pathFromBytes("/m/caf\xe9.mp3"), pathFromBytes("/m/\xc3")};
}

void PlaylistFileTest::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(parsePlaylist(bytes), entries);
}

void PlaylistFileTest::format_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two paths") << QStringList {"C:\\a.mp3", "/b c.mp3"}
                               << QByteArray("C:\\a.mp3\r\n/b c.mp3\r\n");
    QTest::newRow("none") << QStringList {} << QByteArray();
    QTest::newRow("empty entries") << QStringList {"", ""} << QByteArray("\r\n\r\n");
    QTest::newRow("non-ASCII") << QStringList {QStringLiteral("/\u00e4")}
                               << QByteArray("/\xc3\xa4\r\n");
    QTest::newRow("not UTF-8") << QStringList {pathFromBytes("/caf\xe9\xff.mp3")}
                               << QByteArray("/caf\xe9\xff.mp3\r\n");
}

void PlaylistFileTest::format()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);
    QCOMPARE(formatPlaylist(entries), bytes);
}

void PlaylistFileTest::roundTripThroughAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    const QStringList entries {QStringLiteral("/music/Mr. X - Song.mp3"), QString(),
        QStringLiteral("#not a comment"), QStringLiteral("C:\\Win\\path.mp3"),
        QStringLiteral("relative/\u00e9t\u00e9.mp2"), QStringLiteral("  padded  ")};
    writePlaylistFile(path, entries);
    QCOMPARE(readPlaylistFile(path), entries);
    // Replacing a longer file leaves nothing of it behind.
    writePlaylistFile(path, {QStringLiteral("x")});
    QCOMPARE(readBytes(path), QByteArray("x\r\n"));
}

// A playlist from an old collection, itself named in such bytes, loads and saves back the
// same bytes; messages show the name with U+FFFD.
void PlaylistFileTest::namesThatAreNotUtf8KeepTheirBytes()
{
    test::RawNameFolder dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = dir.makeFolder("l\xe9");
    QVERIFY(!folder.isEmpty());
    const QByteArray bytes(
        "/m/caf\xe9.mp3\r\nD:\\M\xfcsik\\\xe8t\xe9.mp3\r\n/m/ok \xc3\xa9.mp3\r\n");
    const QByteArray source = dir.writeFile("l\xe9/old\xe9.m3u", bytes);
    QVERIFY(!source.isEmpty());

    const QStringList entries = readPlaylistFile(pathFromBytes(source));
    QCOMPARE(entries.size(), 3);
    const QByteArray copy = folder + "/new\xe9.m3u";
    writePlaylistFile(pathFromBytes(copy), entries);
    QCOMPARE(test::RawNameFolder::readFile(copy), bytes);
    // Saving again replaces the file, and keeps its permissions.
    QCOMPARE(::chmod(copy.constData(), 0640), 0);
    writePlaylistFile(pathFromBytes(copy), entries.mid(0, 1));
    QCOMPARE(test::RawNameFolder::readFile(copy), QByteArray("/m/caf\xe9.mp3\r\n"));
    struct stat st;
    QCOMPARE(::stat(copy.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);

    const QString missing = pathFromBytes(folder + "/gone\xe9.m3u");
    QCOMPARE(messageOf([&] { readPlaylistFile(missing); }),
        QStringLiteral("Cannot open file ") + dir.path()
            + QStringLiteral("/l\uFFFD/gone\uFFFD.m3u"));
}

void PlaylistFileTest::unreadableFileThrows()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.m3u"));
    QCOMPARE(messageOf([&] { readPlaylistFile(missing); }),
        QStringLiteral("Cannot open file ") + missing);
}

void PlaylistFileTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to a FIFO") << QStringLiteral("link");
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("folder") << QStringLiteral("folder");
}

// A FIFO would block the reader until some writer came; a device never ends.
void PlaylistFileTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.m3u"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString path = kind.startsWith(u'/') ? kind : fifo;
    if (kind == QStringLiteral("link")) {
        path = dir.filePath(QStringLiteral("link.m3u"));
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QStringLiteral("folder")) {
        path = dir.path();
    }

    // Should a reader block on the FIFO, a late writer frees it, so the test ends either way.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread rescuer([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; }))
            return;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)::write(fd, "/from/the/pipe.mp3\n", 19);
            ::close(fd);
        }
    });
    const QString message = messageOf([&] { readPlaylistFile(path); });
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    rescuer.join();
    QCOMPARE(message,
        QStringLiteral("Cannot open file ") + path + QStringLiteral(": not a regular file"));
}

void PlaylistFileTest::sizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.m3u"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("/first.mp3\r\n") > 0);
    // Sparse: the rest reads as zero bytes, which end the text.
    QVERIFY(file.resize(MaxPlaylistFileSize));
    file.close();
    QCOMPARE(readPlaylistFile(path), QStringList {QStringLiteral("/first.mp3")});

    QVERIFY(file.resize(MaxPlaylistFileSize + 1));
    QCOMPARE(messageOf([&] { readPlaylistFile(path); }),
        QStringLiteral("Cannot open file ") + path
            + QStringLiteral(": larger than 16 MiB, the most a playlist file may hold"));
}

void PlaylistFileTest::uncreatableFileThrows()
{
    QTemporaryDir dir;
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/list.m3u"));
    QCOMPARE(messageOf([&] { writePlaylistFile(inMissingFolder, {QStringLiteral("a")}); }),
        QStringLiteral("Cannot create file ") + inMissingFolder);
    QVERIFY(!QFile::exists(inMissingFolder));
}

void PlaylistFileTest::failedSaveLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    const QByteArray old("/old/one.mp3\r\n/old/two.mp3\r\n");
    writeBytes(path, old);

    // A file-size limit makes the disk refuse the new, longer file part-way (even for root).
    QStringList entries;
    for (int i = 0; i < 2000; ++i)
        entries.append(
            QStringLiteral("/music/a rather long folder name/song number %1.mp3").arg(i));
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = messageOf([&] { writePlaylistFile(path, entries); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(message, QStringLiteral("Cannot create file ") + path);
    QCOMPARE(readBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("list.m3u")});
}

void PlaylistFileTest::dialogFilters()
{
    const FileDialogSettings playlists {QStringLiteral("Load PlayList"),
        QStringLiteral("WinAMP PlayListz|*.m3u|All Filez|*.*"), QString(), false};
    QCOMPARE(playlists.qtFilter(), QStringLiteral("WinAMP PlayListz (*.m3u);;All Filez (*.*)"));
    const FileDialogSettings several {
        QString(), QStringLiteral("Audio|*.mp3;*.mp2"), QString(), true};
    QCOMPARE(several.qtFilter(), QStringLiteral("Audio (*.mp3 *.mp2)"));
}

QTEST_GUILESS_MAIN(PlaylistFileTest)
#include "PlaylistFileTest.moc"
