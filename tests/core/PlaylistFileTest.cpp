/*
 * Tests the playlist reader and writer. parsePlaylist splits raw bytes into lines, while
 * parsePlaylistFile also applies extended M3U and PLS rules chosen by the file name.
 * formatPlaylist writes one CRLF-ended line per entry. readPlaylistFile and writePlaylistFile add
 * file-system checks and report failures as std::runtime_error messages. Names and lines that are
 * not UTF-8 go through pathFromBytes, so the same bytes come back on output. Several tests use
 * POSIX calls (mkfifo, chmod, stat, setrlimit, signals).
 */
#include "core/PlaylistFile.h"
#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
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
    // An unreadable file yields a fixed marker instead of empty bytes, so it can never match an
    // expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns the what() text of a thrown std::runtime_error as UTF-8, or "<no exception>" when
// nothing is thrown, so a missing throw shows up as a message mismatch. Exceptions of other types
// are not caught here.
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
    void parseFile_data();
    void parseFile();
    void format_data();
    void format();
    void roundTripThroughAFile();
    void namesThatAreNotUtf8KeepTheirBytes();
    void unreadableFileThrows();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void sizeLimit();
    void binaryFilesAreRefused_data();
    void binaryFilesAreRefused();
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
    // A last line without a line end is still an entry. A final line end adds no empty entry after
    // it.
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList {"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList {"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList {"a", "b"};
    // LF followed by CR is two line ends, giving an empty line between them, while CR LF counts as
    // one.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList {"a", "", "b"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList {"a", "", "b"};
    QTest::newRow("only CR LF pairs") << QByteArray("\r\n\r\n\r\n") << QStringList {"", "", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList {};
    // The lengths are given explicitly because the literal holds a zero byte. Everything from the
    // first zero byte on is dropped.
    QTest::newRow("zero byte ends the text")
        << QByteArray("a\r\nb\0c\r\nd\r\n", 11) << QStringList {"a", "b"};
    QTest::newRow("zero byte first") << QByteArray("\0a\r\n", 4) << QStringList {};
    QTest::newRow("no trimming") << QByteArray(" a \t\r\n\tb\r\n") << QStringList {" a \t", "\tb"};
    QTest::newRow("UTF-8 bytes") << QByteArray("/m\xc3\xbcsic/\xc3\xa4.mp3\r\n")
                                 << QStringList {QStringLiteral("/m\u00fcsic/\u00e4.mp3")};
    // Both sides go through pathFromBytes, so the comparison checks that the raw bytes are kept
    // rather than replaced.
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

void PlaylistFileTest::parseFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    const QString m3u = QStringLiteral("/lists/a.m3u");
    // Only a first-line #EXTM3U makes the list extended. Then # lines and blank lines are skipped
    // and relative paths are resolved against the list's folder: "songs/a.mp3" in /lists gives
    // /lists/songs/a.mp3, and "../c.mp2" gives /c.mp2.
    QTest::newRow("extended: tags and blank lines skipped, relative paths resolved")
        << m3u
        << QByteArray("#EXTM3U\r\n#EXTINF:123,Band - Tune\r\nsongs/a.mp3\r\n\r\n/abs/b.mp3\r\n"
                      "../c.mp2\n")
        << QStringList {"/lists/songs/a.mp3", "/abs/b.mp3", "/c.mp2"};
    QTest::newRow("no header: every line as it stands")
        << m3u << QByteArray("#EXTINF:1,x\r\nsongs/a.mp3\r\n\r\n")
        << QStringList {"#EXTINF:1,x", "songs/a.mp3", ""};
    // A header on any line but the first is an ordinary entry.
    QTest::newRow("header below the first line")
        << m3u << QByteArray("\r\n#EXTM3U\r\na.mp3") << QStringList {"", "#EXTM3U", "a.mp3"};
    // The header word may be followed by a space and attributes, but not by more letters.
    QTest::newRow("header with attributes")
        << m3u << QByteArray("#EXTM3U tvg=\"1\"\na.mp3\n") << QStringList {"/lists/a.mp3"};
    QTest::newRow("longer word is no header")
        << m3u << QByteArray("#EXTM3UX\na.mp3\n") << QStringList {"#EXTM3UX", "a.mp3"};
    // A UTF-8 byte-order mark is skipped before the header. Without a header it stays in the line
    // as U+FEFF.
    QTest::newRow("byte-order mark before the header")
        << m3u << QByteArray("\xEF\xBB\xBF#EXTM3U\na.mp3\n") << QStringList {"/lists/a.mp3"};
    QTest::newRow("byte-order mark without a header stays in the line")
        << m3u << QByteArray("\xEF\xBB\xBF/a.mp3\n")
        << QStringList {QStringLiteral("\uFEFF/a.mp3")};
    QTest::newRow("extended .m3u keeps bytes that are not UTF-8")
        << m3u << QByteArray("#EXTM3U\ncaf\xe9.mp3\n")
        << QStringList {pathFromBytes("/lists/caf\xe9.mp3")};
    // The extension is matched regardless of case. An .m3u8 list is extended even without a
    // header, and is decoded as UTF-8 with U+FFFD for bad bytes instead of keeping them.
    QTest::newRow(".m3u8 without header is extended and UTF-8")
        << QStringLiteral("/l/x.M3U8")
        << QByteArray("\xEF\xBB\xBFm\xc3\xbc.mp3\n#comment\nbad\xe9.mp3\n")
        << QStringList {QStringLiteral("/l/m\u00fc.mp3"), QStringLiteral("/l/bad\uFFFD.mp3")};
    // Relative paths are resolved and normalised even under a folder whose name is not UTF-8:
    // "sub/./a.mp3" gives /l?/sub/a.mp3 in the same bytes.
    QTest::newRow("relative path in a folder named in other bytes")
        << pathFromBytes("/l\xe9/x.m3u") << QByteArray("#EXTM3U\nsub/./a.mp3\n")
        << QStringList {pathFromBytes("/l\xe9/sub/a.mp3")};
    // file: URIs, with or without localhost, are percent-decoded into paths, and %E9 becomes a raw
    // byte. Other schemes are kept as written.
    QTest::newRow("file URIs are paths, other URIs stay as written")
        << m3u
        << QByteArray("#EXTM3U\nfile:///m/a%20b.mp3\nfile://localhost/m/c%E9.mp3\n"
                      "http://radio/x\n")
        << QStringList {"/m/a b.mp3", pathFromBytes("/m/c\xe9.mp3"), "http://radio/x"};
    QTest::newRow("zero byte ends an extended list too")
        << m3u << QByteArray("#EXTM3U\na.mp3\n\0b.mp3\n", 20) << QStringList {"/lists/a.mp3"};

    const QString pls = QStringLiteral("/l/x.pls");
    // FileN keys are matched regardless of case and ordered by their number, 1, 2, 10, not as
    // text. Relative paths are resolved against the list's folder, and other keys are ignored.
    QTest::newRow(".pls: files in number order, other keys ignored")
        << pls
        << QByteArray("[playlist]\r\nFile2=b.mp3\r\nTitle2=B\r\nfile1=/m/a.mp3\r\nLength1=10\r\n"
                      "File10=../c.mp3\r\nNumberOfEntries=3\r\nVersion=2\r\n")
        << QStringList {"/m/a.mp3", "/l/b.mp3", "/c.mp3"};
    // A File key with no number, a non-numeric suffix or an empty value is dropped. Spaces around
    // the key are tolerated.
    QTest::newRow(".pls: keys without a number or value")
        << QStringLiteral("/l/X.PLS")
        << QByteArray("[Playlist]\n; note\nFile=x.mp3\nFileX=y.mp3\nFile3=\n File1 =a.mp3\n")
        << QStringList {"/l/a.mp3"};
    // The PLS rules come from the .pls extension, not from the [playlist] line.
    QTest::newRow("[playlist] in an .m3u is read by the plain rules")
        << m3u << QByteArray("[playlist]\nFile1=a.mp3\n")
        << QStringList {"[playlist]", "File1=a.mp3"};
}

void PlaylistFileTest::parseFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(parsePlaylistFile(bytes, name), entries);
}

void PlaylistFileTest::format_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");
    // Each entry is written followed by CRLF, so an empty list writes no bytes at all.
    QTest::newRow("two paths") << QStringList {"C:\\a.mp3", "/b c.mp3"}
                               << QByteArray("C:\\a.mp3\r\n/b c.mp3\r\n");
    QTest::newRow("none") << QStringList {} << QByteArray();
    QTest::newRow("empty entries") << QStringList {"", ""} << QByteArray("\r\n\r\n");
    QTest::newRow("non-ASCII") << QStringList {QStringLiteral("/\u00e4")}
                               << QByteArray("/\xc3\xa4\r\n");
    // An entry built from bytes that are not UTF-8 is written back as exactly those bytes.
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
    // The list has no #EXTM3U header, so the '#' line and the padded line come back as plain
    // entries.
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
    // The list is itself named in such bytes, inside a folder also named in them.
    const QByteArray source = dir.writeFile("l\xe9/old\xe9.m3u", bytes);
    QVERIFY(!source.isEmpty());

    const QStringList entries = readPlaylistFile(pathFromBytes(source));
    QCOMPARE(entries.size(), 3);
    const QByteArray copy = folder + "/new\xe9.m3u";
    writePlaylistFile(pathFromBytes(copy), entries);
    // The new file is read back through its raw name and must equal the source byte for byte.
    QCOMPARE(test::RawNameFolder::readFile(copy), bytes);
    // Saving again replaces the file, and keeps its permissions.
    QCOMPARE(::chmod(copy.constData(), 0640), 0);
    writePlaylistFile(pathFromBytes(copy), entries.mid(0, 1));
    QCOMPARE(test::RawNameFolder::readFile(copy), QByteArray("/m/caf\xe9.mp3\r\n"));
    struct stat st;
    QCOMPARE(::stat(copy.constData(), &st), 0);
    // Only the permission bits are compared; 0640 must survive the rewrite.
    QCOMPARE(int(st.st_mode & 07777), 0640);

    const QString missing = pathFromBytes(folder + "/gone\xe9.m3u");
    // The message shows the path with U+FFFD where the bytes are not UTF-8.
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
    // The FIFO is made in every row, because the helper thread below always targets it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // An absolute kind such as /dev/zero is used as the path itself.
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
    // Waits up to 10 seconds for the reader to finish. If the reader is still blocked, opening the
    // FIFO for writing ends the wait. With O_NONBLOCK the open fails when no reader holds the
    // FIFO, and then nothing is written.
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
        // The flag is set under the mutex so the waiting predicate cannot miss it.
        finished = true;
    }
    done.notify_one();
    // Joining before any QCOMPARE keeps the thread from outliving the locals it refers to if a
    // comparison returns early.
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

    // One byte over the limit is refused with a message giving the limit.
    QVERIFY(file.resize(MaxPlaylistFileSize + 1));
    QCOMPARE(messageOf([&] { readPlaylistFile(path); }),
        QStringLiteral("Cannot open file ") + path
            + QStringLiteral(": larger than 16 MiB, the most a playlist file may hold"));
}

void PlaylistFileTest::binaryFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // A second of silence as a real WAV: RIFF header, format chunk, data chunk.
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Mono 16-bit samples at 8000 Hz take 16000 bytes for one second.
    const quint32 dataSize = 8000 * 2;
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // header and body, 8 for the data header, then the data: 36 + 16000.
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt body: size 16, format 1 (PCM), 1 channel, 8000 Hz, 16000 bytes per second, 2 bytes
    // per frame, 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    wav.append(QByteArray(dataSize, '\0'));
    QTest::newRow("WAV") << QStringLiteral("take.wav") << wav;

    for (const char *format : {"PNG", "BMP"}) {
        QByteArray image;
        QBuffer buffer(&image);
        // The pixel contents do not matter; only the encoded file header is needed.
        QVERIFY(QImage(4, 4, QImage::Format_RGB32).save(&buffer, format));
        QTest::newRow(format) << QStringLiteral("cover.") + QLatin1String(format) << image;
    }
    // parsePlaylist gives no entries for this input, while readPlaylistFile is expected to refuse
    // it outright.
    QTest::newRow("zero byte first") << QStringLiteral("list.m3u") << QByteArray("\0a\r\n", 4);
}

// Read as lines, such files filled the playlist with their header bytes.
void PlaylistFileTest::binaryFilesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeBytes(path, bytes);
    QCOMPARE(messageOf([&] { readPlaylistFile(path); }),
        QStringLiteral("Cannot open file ") + path
            + QStringLiteral(": neither a song nor a playlist file"));
}

void PlaylistFileTest::uncreatableFileThrows()
{
    QTemporaryDir dir;
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/list.m3u"));
    QCOMPARE(messageOf([&] { writePlaylistFile(inMissingFolder, {QStringLiteral("a")}); }),
        QStringLiteral("Cannot create file ") + inMissingFolder);
    // Missing folders are not created, and no file is left behind.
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
    // 2000 long lines come to far more than the 4096-byte limit set below.
    for (int i = 0; i < 2000; ++i)
        entries.append(
            QStringLiteral("/music/a rather long folder name/song number %1.mp3").arg(i));
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString message = messageOf([&] { writePlaylistFile(path, entries); });
    // The limit and the handler are restored before any check, so a failing comparison cannot
    // leave them in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(message, QStringLiteral("Cannot create file ") + path);
    QCOMPARE(readBytes(path), old);
    // Only the original file remains in the folder; nothing else is left behind by the failed
    // save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("list.m3u")});
}

void PlaylistFileTest::dialogFilters()
{
    const FileDialogSettings playlists {QStringLiteral("Load PlayList"),
        QStringLiteral("WinAMP PlayListz|*.m3u|All Filez|*.*"), QString(), false};
    // Pipe-separated label and pattern pairs become "label (patterns)", joined by ";;".
    QCOMPARE(playlists.qtFilter(), QStringLiteral("WinAMP PlayListz (*.m3u);;All Filez (*.*)"));
    const FileDialogSettings several {
        QString(), QStringLiteral("Audio|*.mp3;*.mp2"), QString(), true};
    // Semicolons between patterns become spaces.
    QCOMPARE(several.qtFilter(), QStringLiteral("Audio (*.mp3 *.mp2)"));
}

QTEST_GUILESS_MAIN(PlaylistFileTest)
#include "PlaylistFileTest.moc"
