/*
 * Drives the player module's playlist loading, adding and saving through a ControllerFixture, then
 * checks what each step leaves behind: the entries in the shared state, the calls recorded by the
 * main view, the playlist view and the engine, and the files on disk. ScriptedDialogs replaces the
 * file dialogs. A test queues answers in openAnswers or saveAnswers before the call, then reads
 * back each question asked: its title, filter, kind, whether it allows several files, and its
 * default suffix. A test that queues nothing takes the path where the dialog returns no file. List
 * files are written into the fixture's directory with CRLF line ends, so blank lines, comment
 * lines and repeats can be checked as read.
 */
#include "support/PlayerFixture.h"
#include "support/ScriptedDialogs.h"

#include <QTest>

#include <stdexcept>

using namespace zorvy;

namespace {

// Filter that both the load and the save dialog must show, kept in one place so the two
// comparisons cannot drift apart.
QString playlistFilter()
{
    return QStringLiteral("WinAMP PlayListz (*.m3u);;All Filez (*.*)");
}

// Returns the whole content, or a marker text when the file cannot be opened, so a failed read
// shows up in QCOMPARE as a readable mismatch rather than an empty array.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes the bytes as given into the fixture directory and returns the full path. A failed or
// short write stops the run with qFatal, since every later assertion would otherwise check the
// wrong file.
QString writeList(ControllerFixture &f, const QString &name, const QByteArray &bytes)
{
    const QString path = f.dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class PlaylistFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadFromDialog();
    void loadKeepsCurrentIndexAndLengths();
    void loadWhilePlayingOpensNothing();
    void loadEmptyFileClearsTheViews();
    void loadCancelledKeepsEntries();
    void loadSortedDropsRepeatedLines();
    void loadShorterListBringsCurrentIndexBack();
    void loadUnreadableFileLeavesThePlaylist_data();
    void loadUnreadableFileLeavesThePlaylist();
    void addFromDialog();
    void addCancelledOnEmptyPlaylistChangesNothing();
    void addWhilePlaying();
    void saveAndLoadBack();
    void saveCancelledWritesNothing();
    void saveFailureIsReported();
};

// With the first argument true, the given name is ignored and the dialog's answer is loaded. The
// file has a song line, a blank line and a comment line, and all three become entries as read, the
// blank one as a null string, so Total is 3. The song's name "Band - Tune" splits at " - " into
// artist Band and title Tune. The playlist view's total and length calls appear twice, so an
// update added or lost changes the expected sequence.
void PlaylistFilesTest::loadFromDialog()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    const QString song = f.makeFile(QStringLiteral("Band - Tune.mp3"));
    const QString list
        = writeList(f, QStringLiteral("list.m3u"), song.toUtf8() + "\r\n\r\n#comment\r\n");
    // Queued before the call so that the single open question gets this list as its answer.
    dialogs.openAnswers.append(QStringList {list});

    f.module.LoadPlaylist(true, QStringLiteral("ignored.m3u"));

    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions.at(0).title, QStringLiteral("Load PlayList"));
    QCOMPARE(dialogs.questions.at(0).filter, playlistFilter());
    QVERIFY(!dialogs.questions.at(0).multiple);
    QCOMPARE(
        f.state.PlaylistFiles.items(), (QStringList {song, QString(), QStringLiteral("#comment")}));
    QVERIFY(f.state.PlayButtonUp);
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("ShowText Current 1"), QStringLiteral("RedrawElement 9"),
            QStringLiteral("ShowText Title Tune"), QStringLiteral("ShowText Artist Band"),
            QStringLiteral("ShowText Total 3"), QStringLiteral("RedrawElement 10")}));
    // Only the current entry is opened; the blank and comment entries are neither opened nor
    // probed.
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputOpen ") + song});
    QCOMPARE(f.playlistView.calls,
        (QStringList {QStringLiteral("DrawRows"), QStringLiteral("UpdateSaveButton"),
            QStringLiteral("UpdateScrollButtons"), QStringLiteral("UpdateScrollDiod"),
            QStringLiteral("ShowPlaylistTotal 3"), QStringLiteral("ShowPlaylistLength 00:00:00"),
            QStringLiteral("ShowPlaylistTotal 3"), QStringLiteral("ShowPlaylistLength 00:00:00")}));
}

// Current index 1 survives a load whose new list still has two entries, so entry 1 of the new
// list, paths[0], is opened and Current shows 2, counted from one. Lengths are keyed by path, so
// the 60 seconds stored for paths[0] stay and give 00:01:00. Next stays off because entry 1 is the
// last of the two.
void PlaylistFilesTest::loadKeepsCurrentIndexAndLengths()
{
    ControllerFixture f;
    const QStringList paths = f.fill(3);
    f.state.PlaylistLengths.insert(paths.at(0), 60);
    f.module.SetCurrentIndex(1);
    const QString list = writeList(
        f, QStringLiteral("list.m3u"), (paths.at(2) + "\r\n" + paths.at(0) + "\r\n").toUtf8());
    // Drops the calls made during setup, so the engine list holds only what the load itself does.
    f.clearCalls();

    f.module.LoadPlaylist(false, list);

    QCOMPARE(f.module.CurrentIndex, 1);
    QCOMPARE(f.view.text(MainView::CurrentField), QStringLiteral("2"));
    QCOMPARE(f.state.PlaylistLengths.size(), 1);
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputOpen ") + paths.at(0)});
    QCOMPARE(f.playlistView.length, QStringLiteral("00:01:00"));
    QVERIFY(!f.state.NextButtonUp);
}

void PlaylistFilesTest::loadWhilePlayingOpensNothing()
{
    ControllerFixture f;
    f.fill(2);
    // Set directly, with nothing opened, so the load sees a playing state.
    f.state.IsPlaying = true;
    const QString list = writeList(f, QStringLiteral("l.m3u"), "/x.mp3\r\n/y.mp3\r\n/z.mp3\r\n");
    f.module.LoadPlaylist(false, list);
    // Nothing is opened; the engine only hears that no file of the new list can follow.
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("queueNext ")});
    // While playing, PlayButtonUp stays false and element 9 is not redrawn, but the totals still
    // follow the new list of three.
    QVERIFY(!f.state.PlayButtonUp);
    QVERIFY(!f.view.calls.contains(QStringLiteral("RedrawElement 9")));
    QCOMPARE(f.view.text(MainView::TotalField), QStringLiteral("3"));
    QVERIFY(f.state.NextButtonUp);
}

void PlaylistFilesTest::loadEmptyFileClearsTheViews()
{
    ControllerFixture f;
    f.fill(2);
    // Set beforehand so the test shows that loading an empty list turns Next off.
    f.state.NextButtonUp = true;
    const QString list = writeList(f, QStringLiteral("empty.m3u"), QByteArray());
    f.module.LoadPlaylist(false, list);
    QVERIFY(f.state.PlaylistFiles.isEmpty());
    // No row, count or button of the old list stays; nothing is opened.
    QCOMPARE(f.playlistView.calls.first(), QStringLiteral("DrawRows"));
    QVERIFY(f.playlistView.calls.contains(QStringLiteral("UpdateSaveButton")));
    QVERIFY(f.playlistView.calls.contains(QStringLiteral("ShowPlaylistTotal 0")));
    QCOMPARE(f.view.text(MainView::TotalField), QStringLiteral("0"));
    QVERIFY(!f.state.NextButtonUp);
    QVERIFY(f.engine.calls.isEmpty());

    // Three CRLF pairs give three entries, each a null QString. The current entry names no file,
    // so CurrentFileMissing is set and the title falls back to "...".
    const QString blanks = writeList(f, QStringLiteral("blanks.m3u"), "\r\n\r\n\r\n");
    f.module.LoadPlaylist(false, blanks);
    QCOMPARE(f.state.PlaylistFiles.items(), (QStringList {QString(), QString(), QString()}));
    QVERIFY(f.state.CurrentFileMissing);
    QCOMPARE(f.view.text(MainView::TitleField), QStringLiteral("..."));
}

// No answer is queued, so the one question asked returns nothing and the entries made by fill stay
// as they were.
void PlaylistFilesTest::loadCancelledKeepsEntries()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    const QStringList paths = f.fill(2);
    f.module.LoadPlaylist(true, QString());
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(f.state.PlaylistFiles.items(), paths);
}

// In sorted mode the four lines shrink to two entries. "/A.mp3" and "/a.MP3" count as one path
// with case ignored, and only "/A.mp3" remains. The second "/b.mp3" is a plain repeat and is
// dropped.
void PlaylistFilesTest::loadSortedDropsRepeatedLines()
{
    ControllerFixture f;
    f.state.SortButtonUp = false;
    f.state.PlaylistFiles.setSorted(true);
    const QString list
        = writeList(f, QStringLiteral("l.m3u"), "/b.mp3\r\n/A.mp3\r\n/a.MP3\r\n/b.mp3\r\n");
    f.module.LoadPlaylist(false, list);
    QCOMPARE(f.state.PlaylistFiles.items(),
        (QStringList {QStringLiteral("/A.mp3"), QStringLiteral("/b.mp3")}));
}

// Index 4 lies past the new list of two, so it comes back to the last entry, 1. That entry's file
// is opened and its name gives the title "One"; "/nothing.mp3" is never opened.
void PlaylistFilesTest::loadShorterListBringsCurrentIndexBack()
{
    ControllerFixture f;
    f.fill(5);
    f.module.SetCurrentIndex(4);
    const QString song = f.makeFile(QStringLiteral("Last - One.mp3"));
    // The last line has no CRLF after it and is still read as an entry.
    const QString list = writeList(f, QStringLiteral("l.m3u"), "/nothing.mp3\r\n" + song.toUtf8());
    f.clearCalls();

    f.module.LoadPlaylist(false, list);

    QCOMPARE(f.module.CurrentIndex, 1);
    QCOMPARE(f.view.text(MainView::CurrentField), QStringLiteral("2"));
    QCOMPARE(f.view.text(MainView::TitleField), QStringLiteral("One"));
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputOpen ") + song});
}

// Two inputs that cannot be loaded: a path that is never written, and a WAV file, whose error
// message adds a reason after the path.
void PlaylistFilesTest::loadUnreadableFileLeavesThePlaylist_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Empty bytes mark the row whose file is not created; an empty reason means the message ends
    // at the path.
    QTest::newRow("missing") << QStringLiteral("missing.m3u") << QByteArray() << QString();
    // A WAV handed over or dropped comes here, since it is no MPEG file.
    QByteArray wav("RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00", 24);
    // Zero padding after the header, making the written file 24 + 2068 bytes long.
    wav.append(QByteArray(2068, '\0'));
    QTest::newRow("WAV") << QStringLiteral("take.wav") << wav
                         << QStringLiteral(": neither a song nor a playlist file");
}

// The load must throw std::runtime_error carrying "Cannot open file ", the path and the row's
// reason, and it must throw before it touches the entries or either view.
void PlaylistFilesTest::loadUnreadableFileLeavesThePlaylist()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ControllerFixture f;
    const QStringList paths = f.fill(2);
    // For the "missing" row the path is only built, never written.
    const QString path = bytes.isEmpty() ? f.dir.filePath(name) : writeList(f, name, bytes);
    try {
        f.module.LoadPlaylist(false, path);
        // Reached only if LoadPlaylist returns normally, which fails the row.
        QFAIL("no exception");
    } catch (const std::runtime_error &error) {
        QCOMPARE(
            QString::fromUtf8(error.what()), QStringLiteral("Cannot open file ") + path + reason);
    }
    QCOMPARE(f.state.PlaylistFiles.items(), paths);
    QVERIFY(f.view.calls.isEmpty());
    QVERIFY(f.playlistView.calls.isEmpty());
}

// Added files go after the existing entry in the order the dialog answered (three, then two), not
// sorted by name. The current entry stays 0, so "one" is opened again after the probes.
void PlaylistFilesTest::addFromDialog()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    const QString one = f.makeFile(QStringLiteral("One.mp3"));
    const QString two = f.makeFile(QStringLiteral("Two.mp3"));
    const QString three = f.makeFile(QStringLiteral("Three.mp3"));
    f.state.PlaylistFiles.assign({one});
    // With PlayButtonUp true, each added file is probed for its length (compare
    // probeOnlyWhileNothingPlays).
    f.state.PlayButtonUp = true;
    dialogs.openAnswers.append(QStringList {three, two});

    f.module.AddFiles(true, QString());

    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions.at(0).title, QStringLiteral("Open Files"));
    QCOMPARE(dialogs.questions.at(0).filter, QStringLiteral("MPEGz (*.mp*);;All Filez (*.*)"));
    QVERIFY(dialogs.questions.at(0).multiple);
    QCOMPARE(f.state.PlaylistFiles.items(), (QStringList {one, three, two}));
    // Each added file is probed for its length, then the current entry is opened.
    QCOMPARE(f.engine.calls,
        (QStringList {QStringLiteral("scanLength ") + three, QStringLiteral("scanLength ") + two,
            QStringLiteral("InputOpen ") + one}));
    QCOMPARE(f.view.text(MainView::TotalField), QStringLiteral("3"));
    QVERIFY(f.state.NextButtonUp);

    f.clearCalls();
    // With ExtLoad false, a path that does not exist is still appended as the fourth entry. No
    // scanLength is recorded for it, and only the current entry is opened again.
    f.state.ExtLoad = false;
    f.module.AddFiles(false, QStringLiteral("/not/there.mp3"));
    QCOMPARE(f.state.PlaylistFiles.count(), 4);
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("InputOpen ") + one});
}

// A cancelled add on an empty list changes nothing: no view is told anything, PlayButtonUp stays
// false and the engine hears nothing.
void PlaylistFilesTest::addCancelledOnEmptyPlaylistChangesNothing()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    f.module.AddFiles(true, QString());
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(f.state.PlaylistFiles.isEmpty());
    QVERIFY(!f.state.PlayButtonUp);
    QVERIFY(f.view.calls.isEmpty());
    QVERIFY(f.playlistView.calls.isEmpty());
    QVERIFY(f.engine.calls.isEmpty());
}

void PlaylistFilesTest::addWhilePlaying()
{
    ControllerFixture f;
    f.fill(1);
    f.state.IsPlaying = true; // PlayButtonUp is 0 while playing, so nothing is probed either
    const QString added = f.makeFile(QStringLiteral("New.mp3"));
    f.module.AddFiles(false, added);
    QCOMPARE(f.state.PlaylistFiles.count(), 2);
    // Nothing is opened; the song added is what follows the one that plays.
    QCOMPARE(f.engine.calls, QStringList {QStringLiteral("queueNext ") + added});
    QVERIFY(!f.state.PlayButtonUp);
    QVERIFY(!f.view.calls.contains(QStringLiteral("RedrawElement 9")));
    // The totals still move to 2, although nothing is opened or redrawn.
    QCOMPARE(f.view.text(MainView::TotalField), QStringLiteral("2"));
}

// Entries are written exactly as held, backslashes and blanks included, each followed by CRLF, the
// last one too. Loading the file back into a cleared list restores the same entries.
void PlaylistFilesTest::saveAndLoadBack()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    const QString list = f.dir.filePath(QStringLiteral("saved.m3u"));
    f.state.PlaylistFiles.assign({QStringLiteral("C:\\a.mp3"), QStringLiteral("/m/b c.mp3")});
    dialogs.saveAnswers.append(list);

    f.module.SavePlaylist();

    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions.at(0).kind, QStringLiteral("save"));
    QCOMPARE(dialogs.questions.at(0).title, QStringLiteral("Save PlayList"));
    QCOMPARE(dialogs.questions.at(0).filter, playlistFilter());
    QCOMPARE(dialogs.questions.at(0).defaultSuffix, QStringLiteral("m3u"));
    QCOMPARE(readBytes(list), QByteArray("C:\\a.mp3\r\n/m/b c.mp3\r\n"));

    const QStringList saved = f.state.PlaylistFiles.items();
    f.state.PlaylistFiles.clear();
    f.module.LoadPlaylist(false, list);
    QCOMPARE(f.state.PlaylistFiles.items(), saved);
}

// With no save answer queued, no .m3u file may appear in the fixture directory.
void PlaylistFilesTest::saveCancelledWritesNothing()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    f.fill(1);
    f.module.SavePlaylist();
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(QDir(f.dir.path()).entryList(QStringList {QStringLiteral("*.m3u")}), QStringList());
}

// The folder "no/folder" does not exist, so the write fails. The failure must surface as
// std::runtime_error and leave no file behind.
void PlaylistFilesTest::saveFailureIsReported()
{
    ControllerFixture f;
    ScriptedDialogs dialogs;
    f.fill(1);
    const QString target = f.dir.filePath(QStringLiteral("no/folder/list.m3u"));
    dialogs.saveAnswers.append(target);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, f.module.SavePlaylist());
    QVERIFY(!QFile::exists(target));
}

// Runs the tests with a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(PlaylistFilesTest)
#include "PlaylistFilesTest.moc"
