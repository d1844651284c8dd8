/*
 * Checks scanMusicFolder, which walks a folder tree and returns the folders it visited in
 * FoundFiles and the songs it found in files. Each test builds a tree in a temporary folder,
 * optionally passes a callback that gets one folder's files at a time and whose false answer ends
 * the scan, and compares both lists. The cases cover visit and name order, which names count as
 * songs, links and their loops, a very large folder, an unreadable folder, names that are not
 * UTF-8, and an empty or missing start.
 */
#include "core/FolderScan.h"
#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zorvy::pathFromBytes;
using zorvy::pathToBytes;
using zorvy::scanMusicFolder;

namespace {

// Creates the parent folders first, so a nested path can be made in one call; the file is left
// empty.
bool makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

bool makeLink(const QString &target, const QString &link)
{
    return QFile::link(target, link);
}

// An empty name stands for the prefix's folder itself, without the final slash.
QStringList prefixed(const QString &prefix, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(name.isEmpty() ? prefix.chopped(1) : prefix + name);
    return paths;
}

} // namespace

class FolderScanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanOrder_data()
    {
        QTest::addColumn<bool>("finalSlash");
        QTest::newRow("without final slash") << false;
        QTest::newRow("with final slash") << true;
    }

    // Folders depth-first in pre-order; the files of each folder in that order, so a folder's
    // own files come before those of any sub-folder, even one whose name sorts first.
    void scanOrder()
    {
        QFETCH(bool, finalSlash);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + QStringLiteral("/Music");
        // Only names ending in .mp3, in any letter case, are songs; dotted names and the .hidden
        // folder are passed over, and a folder named x.mp3 is scanned as a folder.
        for (const char *name : {"b.mp3", "A.MP3", "notes.txt", "song.mp3.txt", ".hidden.mp3",
                 ".hidden/in.mp3", "x.mp3/inner.mp3", "Sub/c.mp3", "Sub/Deep/d.Mp3", "a2/e.mp3",
                 "Sub/Deep/Deeper/f.mp3"})
            QVERIFY(makeFile(root + QLatin1Char('/') + QLatin1String(name)));
        QVERIFY(QDir(root).mkdir(QStringLiteral("empty")));
        // A named pipe with a song's name must not be taken for a song.
        QVERIFY(
            ::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.mp3")).constData(), 0600) == 0);

        const QString start = finalSlash ? root + QLatin1Char('/') : root;
        QList<QStringList> byFolder;
        const auto scan = scanMusicFolder(start, [&](const QStringList &files) {
            byFolder.append(files);
            return true;
        });

        const QString prefix = root + QLatin1Char('/');
        // The start is listed as given, slash or not, while sub-folders are joined with a single
        // slash; names sort regardless of letter case, so a2 comes before empty, Sub and x.mp3.
        QCOMPARE(scan.FoundFiles,
            QStringList {start}
                + prefixed(prefix, {"a2", "empty", "Sub", "Sub/Deep", "Sub/Deep/Deeper", "x.mp3"}));
        QCOMPARE(scan.files,
            prefixed(prefix,
                {"A.MP3", "b.mp3", "a2/e.mp3", "Sub/c.mp3", "Sub/Deep/d.Mp3",
                    "Sub/Deep/Deeper/f.mp3", "x.mp3/inner.mp3"}));
        // Each folder's files come as soon as it is read, so a caller can show the progress.
        QCOMPARE(byFolder,
            (QList<QStringList> {prefixed(prefix, {"A.MP3", "b.mp3"}),
                prefixed(prefix, {"a2/e.mp3"}), {}, prefixed(prefix, {"Sub/c.mp3"}),
                prefixed(prefix, {"Sub/Deep/d.Mp3"}), prefixed(prefix, {"Sub/Deep/Deeper/f.mp3"}),
                prefixed(prefix, {"x.mp3/inner.mp3"})}));
    }

    // The caller ends a scan by its answer (the program is closing): nothing more is read.
    void stoppedByTheCaller()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        for (const char *name : {"a.mp3", "one/b.mp3", "two/c.mp3"})
            QVERIFY(makeFile(root + QLatin1Char('/') + QLatin1String(name)));
        int calls = 0;
        // The second call answers false; the folder it was given is still counted and its files
        // kept, and the folder two is never read.
        const auto scan = scanMusicFolder(root, [&](const QStringList &) { return ++calls < 2; });
        QCOMPARE(calls, 2);
        QCOMPARE(scan.FoundFiles, (QStringList {root, root + QStringLiteral("/one")}));
        QCOMPARE(scan.files,
            (QStringList {root + QStringLiteral("/a.mp3"), root + QStringLiteral("/one/b.mp3")}));
    }

    void linksAreFollowedWithoutLoops()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("Music"));
        const QString outside = dir.filePath(QStringLiteral("Elsewhere"));
        QVERIFY(makeFile(root + QStringLiteral("/a/a.mp3")));
        QVERIFY(makeFile(outside + QStringLiteral("/o.mp3")));
        // back leads to the start and self to its own folder; both are folders already visited, so
        // neither is scanned again.
        QVERIFY(makeLink(root, root + QStringLiteral("/a/back"))); // loop to the start
        QVERIFY(makeLink(QStringLiteral("."), root + QStringLiteral("/a/self"))); // loop to itself
        QVERIFY(makeLink(outside, root + QStringLiteral("/b")));
        // c reaches the same folder as b, so only b, the first in name order, is visited.
        QVERIFY(makeLink(outside, root + QStringLiteral("/c"))); // the same folder again
        QVERIFY(makeLink(outside + QStringLiteral("/o.mp3"), root + QStringLiteral("/linked.mp3")));
        // A link whose target does not exist is neither a song nor a folder.
        QVERIFY(makeLink(QStringLiteral("missing.mp3"), root + QStringLiteral("/dangling.mp3")));

        const auto scan = scanMusicFolder(root);

        const QString prefix = root + QLatin1Char('/');
        QCOMPARE(scan.FoundFiles, QStringList {root} + prefixed(prefix, {"a", "b"}));
        // Songs and folders reached by links are listed under the link's own path, not the
        // target's.
        QCOMPARE(scan.files, prefixed(prefix, {"linked.mp3", "a/a.mp3", "b/o.mp3"}));
    }

    // Links that never resolve (to themselves, to each other, through a folder that links
    // back) are neither files nor folders: the scan passes over them and ends.
    void linkLoopsThatNeverResolve()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("Music"));
        QVERIFY(makeFile(root + QStringLiteral("/a.mp3")));
        QVERIFY(makeFile(root + QStringLiteral("/deep/z.mp3")));
        QVERIFY(makeLink(QStringLiteral("self.mp3"), root + QStringLiteral("/self.mp3")));
        QVERIFY(makeLink(QStringLiteral("pong.mp3"), root + QStringLiteral("/ping.mp3")));
        QVERIFY(makeLink(QStringLiteral("ping.mp3"), root + QStringLiteral("/pong.mp3")));
        QVERIFY(makeLink(QStringLiteral("there"), root + QStringLiteral("/here")));
        QVERIFY(makeLink(QStringLiteral("here"), root + QStringLiteral("/there")));
        // deep/x.mp3 leads through loop, which is deep itself, back to deep/x.mp3, so it never
        // resolves.
        QVERIFY(makeLink(QStringLiteral("../loop/x.mp3"), root + QStringLiteral("/deep/x.mp3")));
        QVERIFY(makeLink(QStringLiteral("deep"), root + QStringLiteral("/loop")));

        const auto scan = scanMusicFolder(root);

        const QString prefix = root + QLatin1Char('/');
        // loop is the folder deep already visited, so it is not listed again.
        QCOMPARE(scan.FoundFiles, QStringList {root} + prefixed(prefix, {"deep"}));
        QCOMPARE(scan.files, prefixed(prefix, {"a.mp3", "deep/z.mp3"}));
    }

    // A folder of 50,000 empty songs is read in one pass, all of them in name order.
    void manyEmptyFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("Music"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/sub")));
        constexpr int Count = 50'000;
        QStringList expected;
        // Files are made from the highest number down while expected is built by prepending, so
        // expected ends in ascending order; the five-digit padding makes name order match number
        // order.
        for (int i = Count - 1; i >= 0; --i) {
            const QString path
                = root + QStringLiteral("/%1 song.mp3").arg(i, 5, 10, QLatin1Char('0'));
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
            expected.prepend(path);
        }
        QVERIFY(makeFile(root + QStringLiteral("/sub/last.mp3")));
        expected.append(root + QStringLiteral("/sub/last.mp3"));

        QList<qsizetype> perFolder;
        const auto scan = scanMusicFolder(root, [&](const QStringList &files) {
            perFolder.append(files.size());
            return true;
        });

        QCOMPARE(scan.FoundFiles, (QStringList {root, root + QStringLiteral("/sub")}));
        // The callback gets all 50,000 files of the start folder in a single call.
        QCOMPARE(perFolder, (QList<qsizetype> {Count, 1}));
        QCOMPARE(scan.files, expected);
    }

    void unreadableFolderIsSkipped()
    {
        // Root reads a folder even with no permission bits, so the test would not hold.
        if (::geteuid() == 0)
            QSKIP("running as root: folder permissions do not stop reading");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        QVERIFY(makeFile(root + QStringLiteral("/a/a.mp3")));
        QVERIFY(makeFile(root + QStringLiteral("/b/locked/hidden-away.mp3")));
        QVERIFY(makeFile(root + QStringLiteral("/c/c.mp3")));
        const QByteArray locked = QFile::encodeName(root + QStringLiteral("/b"));
        QVERIFY(::chmod(locked.constData(), 0) == 0);

        const auto scan = scanMusicFolder(root);
        ::chmod(locked.constData(), 0700);

        const QString prefix = root + QLatin1Char('/');
        // The locked folder is still listed as found, but nothing inside it is read.
        QCOMPARE(scan.FoundFiles, QStringList {root} + prefixed(prefix, {"a", "b", "c"}));
        QCOMPARE(scan.files, prefixed(prefix, {"a/a.mp3", "c/c.mp3"}));
    }

    // Names from other systems need not be UTF-8: every path found names its file byte for
    // byte, in the start folder's name too.
    void namesThatAreNotUtf8KeepTheirBytes()
    {
        zorvy::test::RawNameFolder dir;
        QVERIFY(dir.isValid());
        for (const char *folder : {"M\xfcsik", "M\xfcsik/d\xe9", "M\xfcsik/d\xe8"})
            QVERIFY(!dir.makeFolder(folder).isEmpty());
        for (const char *file : {"M\xfcsik/caf\xe9.mp3", "M\xfcsik/caf\xe8.mp3",
                 "M\xfcsik/d\xe9/\xff.MP3", "M\xfcsik/d\xe8/x.mp3"})
            QVERIFY(!dir.writeFile(file).isEmpty());
        // The start path is built from raw bytes and turned into a path with pathFromBytes, so the
        // start folder's name must survive that trip too.
        const QByteArray root = dir.path() + "/M\xfcsik";

        const auto scan = scanMusicFolder(pathFromBytes(root));

        QList<QByteArray> folders;
        for (const QString &folder : scan.FoundFiles)
            folders.append(pathToBytes(folder));
        // Folders and files whose names differ only in one byte are ordered by that byte's value.
        QCOMPARE(folders, (QList<QByteArray> {root, root + "/d\xe8", root + "/d\xe9"}));
        QList<QByteArray> found;
        for (const QString &file : scan.files)
            found.append(pathToBytes(file));
        QCOMPARE(found,
            (QList<QByteArray> {root + "/caf\xe8.mp3", root + "/caf\xe9.mp3", root + "/d\xe8/x.mp3",
                root + "/d\xe9/\xff.MP3"}));
    }

    void nothingToScan_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("foundFolders");
        // An empty name visits no folder at all.
        QTest::newRow("empty name") << QString() << QStringList {};
        // A missing folder is still listed as the start but gives no files.
        QTest::newRow("missing folder") << QStringLiteral("/nonexistent/zorvy/music")
                                        << QStringList {QStringLiteral("/nonexistent/zorvy/music")};
    }

    void nothingToScan()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, foundFolders);
        const auto scan = scanMusicFolder(folder);
        QCOMPARE(scan.FoundFiles, foundFolders);
        QVERIFY(scan.files.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FolderScanTest)
#include "FolderScanTest.moc"
