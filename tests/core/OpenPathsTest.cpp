/*
 * Checks how classifyPath sorts a path into song, playlist file or folder, and how openPaths adds
 * songs in the Add and AddAndPlay modes. The modes test builds a sorted two-entry list whose
 * second entry is current, opens one file, then checks the return value, the engine's recorded
 * Play call, the caption and the current track, or else that the current entry stayed put.
 */
#include "core/OpenPaths.h"
#include "support/PlayerFixture.h"

#include <QDir>
#include <QTest>

using namespace zorvy;

class OpenPathsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void classification()
    {
        QTemporaryDir dir;
        // A folder named like a song, so a path that is a folder counts as one whatever its
        // extension.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.mp3")));
        // Expected here: case is ignored for song extensions and c.mp3x counts as a song, while a
        // name without an extension is taken as a playlist file.
        const struct
        {
            QString path;
            PathClass taken;
        } cases[] = {
            {dir.filePath(QStringLiteral("a.mp3")), PathClass::Song},
            {dir.filePath(QStringLiteral("B.MP2")), PathClass::Song},
            {dir.filePath(QStringLiteral("c.mp3x")), PathClass::Song},
            {dir.filePath(QStringLiteral("list.m3u")), PathClass::PlaylistFile},
            {dir.filePath(QStringLiteral("noext")), PathClass::PlaylistFile},
            {dir.filePath(QStringLiteral("folder.mp3")), PathClass::Folder},
            {dir.path(), PathClass::Folder},
        };
        // Each failing case is reported under its own path.
        for (const auto &c : cases)
            QVERIFY2(classifyPath(c.path) == c.taken, qPrintable(c.path));
    }

    // With AddAndPlay the first song given plays when nothing plays, also when a sorted list
    // held it already under another case; Add only adds, and neither cuts into what plays.
    void modes_data()
    {
        QTest::addColumn<bool>("play");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("played");

        // song.mp3 differs from the listed Song.mp3 only by case; it plays under the listed name,
        // so the sorted list took it as that entry.
        QTest::newRow("add and play, a case variant") << true << false << "song.mp3"
                                                      << "Song";
        QTest::newRow("add and play, a new song") << true << false << "new.mp3"
                                                  << "new";
        // With something playing, AddAndPlay starts nothing and returns false.
        QTest::newRow("add and play while playing") << true << true << "new.mp3"
                                                    << "";
        QTest::newRow("add, a case variant") << false << false << "song.mp3"
                                             << "";
        QTest::newRow("add, a new song") << false << false << "new.mp3"
                                         << "";
    }

    void modes()
    {
        QFETCH(bool, play);
        QFETCH(bool, playing);
        QFETCH(QString, given);
        QFETCH(QString, played);
        ControllerFixture f;
        f.state.PlaylistFiles.setSorted(true);
        f.state.PlaylistFiles.assign(
            {f.makeFile(QStringLiteral("Song.mp3")), f.makeFile(QStringLiteral("zz.mp3"))});
        // zz.mp3 is current and sorts after both given names, so a new entry lands before it and
        // moves its index.
        f.module.CurrentIndex = 1;
        f.state.IsPlaying = playing;
        f.state.PlayButtonUp = !playing;
        f.makeFile(given);

        const bool started = f.module.openPaths(
            {f.dir.filePath(given)}, play ? OpenMode::AddAndPlay : OpenMode::Add);
        // The return value tells whether playback started, matching a Play call reaching the
        // engine.
        QCOMPARE(started, !played.isEmpty());
        QCOMPARE(f.engine.calls.contains(QStringLiteral("Play")), !played.isEmpty());
        if (!played.isEmpty()) {
            QCOMPARE(f.view.caption, QStringLiteral("[Zorvy] ") + played);
            QCOMPARE(f.module.currentTrack().path, f.dir.filePath(played + u".mp3"));
        } else {
            // The current entry is the one it was, wherever the list put the new one.
            QCOMPARE(f.state.PlaylistFiles.at(f.module.CurrentIndex),
                f.dir.filePath(QStringLiteral("zz.mp3")));
        }
    }
};

QTEST_MAIN(OpenPathsTest)
#include "OpenPathsTest.moc"
