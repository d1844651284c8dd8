/*
 * Drags text/uri-list data onto the playlist window the way a file manager would, and checks which
 * entries the list ends with. Fixture builds on the main-window fixture: it opens the playlist
 * window, writes playlist files into the fixture's folder, and sends a drag-enter followed by a
 * drop only when the enter was accepted. uri and uriList build the lines that are dropped. The
 * cases cover the order of dropped names, playlist files replacing what came before them, names
 * whose bytes are not valid text or that are very long, URIs that are not local, and a playlist
 * that cannot be read, which is reported through the scripted dialogs while the rest still load.
 */
#include "platform/FilePath.h"
#include "support/MainWindowFixture.h"
#include "support/RawNameFolder.h"
#include "support/ScriptedDialogs.h"
#include "ui/playlist/PlayListForm.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

using namespace zorvy;

namespace {

struct Fixture : MainWindowFixture<>
{
    // Every test here runs with ExtLoad off, and the expected lists below are for that setting.
    Fixture() { state.ExtLoad = false; }
    TPlayListForm *open()
    {
        // The cast yields null if PlayListForm is not a TPlayListForm, and each test checks the
        // result with QVERIFY before using it.
        form->ShowPlaylist();
        return qobject_cast<TPlayListForm *>(form->PlayListForm);
    }
    QString makeList(const QString &name, const QStringList &entries)
    {
        // Writes one path per line in UTF-8 with a newline after the last, so x and y become
        // "x\ny\n". A failed open throws, so the test stops instead of dropping a list that was
        // never written.
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the list");
        file.write(entries.join(u'\n').toUtf8() + '\n');
        return path;
    }
    // A drag from the file manager: offered first, dropped when accepted. Returns whether the
    // window took it.
    static bool drop(QWidget *window, const QByteArray &uriList)
    {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), uriList);
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The flag is cleared first so that isAccepted reports only what the window's handler
        // decided. A refused enter sends no drop, as a real drag would end there.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared for the same reason as the enter, so the return value is the window's own
        // verdict on the drop.
        dropped.setAccepted(false);
        QCoreApplication::sendEvent(window, &dropped);
        return dropped.isAccepted();
    }
};

// The line a file manager sends for this path.
QByteArray uri(const QByteArray &path)
{
    return "file://" + path.toPercentEncoding("/");
}

QByteArray uriList(const QList<QByteArray> &paths)
{
    QByteArray list;
    // Each line ends in CRLF, as lines in text/uri-list do.
    for (const QByteArray &path : paths)
        list += uri(path) + "\r\n";
    return list;
}

} // namespace

class PlayListFormDropsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filesComeInTheirOrder_data();
    void filesComeInTheirOrder();
    void rawAndLongNamesKeepTheirBytes();
    void onlyLocalFilesAreTaken();
    void aFailedPlaylistIsReportedAndTheRestCome();
};

void PlayListFormDropsTest::filesComeInTheirOrder_data()
{
    // Names dropped on a list holding old.mp3, and the entries it ends with. The playlist files
    // list.m3u (x, y) and notes.txt (z) are written beforehand; a name that is neither MP2 nor MP3
    // is read as a playlist file.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("entries");

    // Both c.mp3x and the upper-case a.MP2 are expected to be added as songs after old.mp3, in the
    // order they were dropped.
    QTest::newRow("songs in order") << QStringList {"b.mp3", "a.MP2", "Song.Remix.mp3",
        "c.mp3x"} << QStringList {"old.mp3", "b.mp3", "a.MP2", "Song.Remix.mp3", "c.mp3x"};
    // a.mp3 and old.mp3 are gone because loading list.m3u replaces the whole list; b.mp3, dropped
    // after it, is appended.
    QTest::newRow("a playlist replaces the songs before it")
        << QStringList {"a.mp3", "list.m3u", "b.mp3"} << QStringList {"x.mp3", "y.mp3", "b.mp3"};
    // notes.txt is read as a playlist and replaces everything before it, so only z.mp3 remains.
    QTest::newRow("the last playlist wins")
        << QStringList {"list.m3u", "a.mp3", "notes.txt"} << QStringList {"z.mp3"};
}

void PlayListFormDropsTest::filesComeInTheirOrder()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, entries);
    Fixture f;
    // Turns bare names into paths inside the fixture's folder, keeping their order.
    const auto full = [&f](const QStringList &names) {
        QStringList paths;
        for (const QString &name : names)
            paths << f.dir.filePath(name);
        return paths;
    };
    // Only the songs exist on disk. x, y, z and old.mp3 exist only as entries in lists.
    for (const char *name : {"a.mp3", "b.mp3", "a.MP2", "Song.Remix.mp3", "c.mp3x"})
        f.makeFile(QLatin1String(name));
    f.makeList(QStringLiteral("list.m3u"), full({"x.mp3", "y.mp3"}));
    f.makeList(QStringLiteral("notes.txt"), full({"z.mp3"}));
    f.state.PlaylistFiles.assign(full({"old.mp3"}));
    TPlayListForm *window = f.open();
    QVERIFY(window);
    QVERIFY(window->acceptDrops());

    QList<QByteArray> paths;
    // Each path is dropped as its file-system bytes, so uri encodes exactly what is on disk.
    for (const QString &path : full(dropped))
        paths << pathToBytes(path);
    QVERIFY(Fixture::drop(window, uriList(paths)));
    QCOMPARE(f.state.PlaylistFiles.items(), full(entries));
    // The total counter must follow the list after the drop.
    QCOMPARE(window->PlaylistTotalText, QString::number(entries.size()));
}

void PlayListFormDropsTest::rawAndLongNamesKeepTheirBytes()
{
    Fixture f;
    test::RawNameFolder raw;
    QVERIFY(raw.isValid());
    // Written as raw bytes: 0xe9 and 0xff are not valid UTF-8, and '%', '#' and '?' would break
    // the URI unless escaped.
    const QByteArray latin1 = raw.writeFile("Caf\xe9 \xff%#?.mp3");
    // Longer than 254 characters in all, each part within the file system's 255 bytes.
    const QByteArray folder = raw.makeFolder(QByteArray(200, 'd'));
    // The relative part is 200 + 1 + 150 + 2 + 4 = 357 bytes; with the raw folder's own path in
    // front, the whole is more than 360.
    const QByteArray longName
        = raw.writeFile(QByteArray(200, 'd') + '/' + QByteArray(150, 'n') + "\xc3\xa9.mp3");
    QVERIFY(!latin1.isEmpty() && !folder.isEmpty() && !longName.isEmpty());
    QVERIFY(longName.size() > 360);
    TPlayListForm *window = f.open();
    QVERIFY(window);

    // Also as "localhost", which names this machine too.
    QVERIFY(Fixture::drop(window,
        uri(latin1) + "\r\n" + "file://localhost" + longName.toPercentEncoding("/") + "\r\n"));
    const QStringList entries = f.state.PlaylistFiles.items();
    QCOMPARE(entries.size(), 2);
    // The entry must map back to the exact bytes on disk, not to a decoded copy of them.
    QCOMPARE(pathToBytes(entries[0]), latin1);
    QVERIFY(hasRawBytes(entries[0]));
    QCOMPARE(pathToBytes(entries[1]), longName);
    // The last bytes \xc3\xa9 are é in UTF-8, so this long name decodes as text ending in é.mp3.
    QCOMPARE(entries[1].right(5), QStringLiteral("\u00e9.mp3"));
}

void PlayListFormDropsTest::onlyLocalFilesAreTaken()
{
    Fixture f;
    const QString song = f.makeFile(QStringLiteral("a.mp3"));
    TPlayListForm *window = f.open();
    QVERIFY(window);
    // Nothing local: the drag is refused.
    QVERIFY(!Fixture::drop(window, "http://example.org/a.mp3\r\nfile://host/a.mp3\r\n"));
    QVERIFY(f.state.PlaylistFiles.isEmpty());
    // Comments and other hosts are passed over, the local file taken.
    QVERIFY(Fixture::drop(window,
        "# from the file manager\r\nfile://host/b.mp3\r\n" + uri(pathToBytes(song)) + "\r\n"));
    QCOMPARE(f.state.PlaylistFiles.items(), QStringList {song});
}

void PlayListFormDropsTest::aFailedPlaylistIsReportedAndTheRestCome()
{
    Fixture f;
    // Dialogs raised during the drop are recorded in dialogs.questions, where they can be checked
    // below.
    ScriptedDialogs dialogs;
    const QString song = f.makeFile(QStringLiteral("a.mp3"));
    TPlayListForm *window = f.open();
    QVERIFY(window);
    const QString missing = f.dir.filePath(QStringLiteral("gone.m3u"));
    // gone.m3u never exists, so loading it as a playlist fails.
    QVERIFY(Fixture::drop(window, uriList({pathToBytes(missing), pathToBytes(song)})));
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions[0].kind, QStringLiteral("message"));
    // The one message recorded must name the file that failed.
    QVERIFY(dialogs.questions[0].filter.contains(QStringLiteral("gone.m3u")));
    // The song dropped after the failed playlist is still added.
    QCOMPARE(f.state.PlaylistFiles.items(), QStringList {song});
}

QTEST_MAIN(PlayListFormDropsTest)
#include "PlayListFormDropsTest.moc"
