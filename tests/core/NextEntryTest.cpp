#include "core/NextEntry.h"
#include "support/PlayerFixture.h"

#include <QTest>

using namespace zorvy;

namespace {

/// Plays entry index of the fixture's list as the Play button would, and lets the engine
/// report that it plays.
void playAt(ControllerFixture &f, int index)
{
    f.module.PlayEntry(1, index, 1);
    f.state.IsPlaying = true;
    f.state.PlayButtonUp = false;
    f.clearCalls();
}

/// The fixture's file of "Song i", or nothing for an empty name.
QString song(const ControllerFixture &f, const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QString i = name.mid(5);
    return f.dir.filePath(QStringLiteral("Artist %1 - Song %1.mp3").arg(i));
}

QString opened(const ControllerFixture &f)
{
    const QStringList opens = f.engine.calls.filter(QStringLiteral("InputOpen "));
    return opens.isEmpty() ? QString() : opens.last().mid(10);
}

} // namespace

class NextEntryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("tookOver");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("songEnd");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("offered");

        // The draw always answers 7.
        // clang-format off
        QTest::newRow("empty list") << 0 << 0 << false << false << false << true << -1 << false;
        QTest::newRow("middle") << 3 << 1 << false << false << false << true << 2 << true;
        QTest::newRow("last ends") << 3 << 2 << false << false << false << true << -1 << false;
        QTest::newRow("repeat holds at the end of a song") << 3 << 2 << false << true << false << true << 2 << false;
        QTest::newRow("repeat does not hold Next") << 3 << 1 << false << true << false << false << 2 << true;
        QTest::newRow("repeat wins over shuffle") << 3 << 1 << false << true << true << true << 1 << true;
        QTest::newRow("shuffle draws") << 3 << 2 << false << false << true << true << 7 << true;
        QTest::newRow("shuffle draws on Next") << 3 << 0 << false << false << true << false << 7 << true;
        QTest::newRow("took over: itself comes next") << 3 << 1 << true << false << false << true << 1 << true;
        QTest::newRow("took over, last entry: itself") << 3 << 2 << true << false << false << false << 2 << true;
        // clang-format on
    }

    void choice()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(bool, tookOver);
        QFETCH(bool, repeat);
        QFETCH(bool, shuffle);
        QFETCH(bool, songEnd);
        QFETCH(int, next);
        QFETCH(bool, offered);
        const PlaylistPosition position {count, current, tookOver, repeat, shuffle};
        int draws = 0;
        const auto random = [&draws](int) {
            ++draws;
            return 7;
        };
        QCOMPARE(nextEntry(position, songEnd ? Advance::SongEnd : Advance::Next, random), next);
        QCOMPARE(draws, next == 7 ? 1 : 0);
        QCOMPARE(hasNextEntry(position), offered);
    }

    // The song that plays is removed: the entry that took its place is the next one heard, at
    // the song's end and on Next; Previous goes to the entry before it.
    void removedSongIsFollowedByTheEntryThatTookItsPlace_data()
    {
        QTest::addColumn<int>("playing");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("queued"); // what the engine is told follows the song
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("then");

        // clang-format off
        QTest::newRow("end of the song") << 1 << "end" << "Song 2" << "Song 2" << "Song 3";
        QTest::newRow("next") << 1 << "next" << "Song 2" << "Song 2" << "Song 3";
        QTest::newRow("previous") << 1 << "previous" << "Song 2" << "Song 0" << "Song 2";
        QTest::newRow("first entry removed, end") << 0 << "end" << "Song 1" << "Song 1" << "Song 2";
        QTest::newRow("last entry removed, end stops") << 3 << "end" << "" << "" << "";
        // clang-format on
    }

    void removedSongIsFollowedByTheEntryThatTookItsPlace()
    {
        QFETCH(int, playing);
        QFETCH(QString, action);
        QFETCH(QString, queued);
        QFETCH(QString, heard);
        QFETCH(QString, then);
        ControllerFixture f;
        f.fill(4);
        playAt(f, playing);

        f.state.PlaylistSelection[0] = playing;
        f.module.removeSelectedEntries();
        // What plays goes on; nothing is opened until it moves on, and the engine is told to go
        // on into the entry that took its place.
        QCOMPARE(f.engine.calls, QStringList {QStringLiteral("queueNext ") + song(f, queued)});
        f.clearCalls();
        QCOMPARE(f.state.NextButtonUp, !heard.isEmpty() || action != QLatin1String("end"));

        if (action == QLatin1String("end"))
            f.module.songEnded();
        else if (action == QLatin1String("next"))
            f.module.nextCommand();
        else
            f.module.previousCommand();
        QCOMPARE(opened(f), song(f, heard));
        if (heard.isEmpty()) {
            QCOMPARE(f.engine.calls, QStringList {QStringLiteral("Stop")});
            return;
        }
        // Once heard, the list moves on from there as usual.
        f.clearCalls();
        f.module.songEnded();
        QCOMPARE(opened(f), song(f, then));
    }

    // While a song plays the engine knows which file follows it; whatever changes that tells
    // the engine again, and the song that follows becomes current only when it is heard.
    void theEngineKnowsWhatFollows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("queued"); // after the change

        // clang-format off
        QTest::newRow("nothing") << "" << "Song 1";
        QTest::newRow("repeat on") << "repeat" << "Song 0";
        QTest::newRow("shuffle on draws") << "shuffle" << "Song 2";
        QTest::newRow("sorted") << "sort" << "Song 1";
        QTest::newRow("the follower removed") << "remove" << "Song 2";
        QTest::newRow("stop") << "stop" << "";
        // clang-format on
    }

    void theEngineKnowsWhatFollows()
    {
        QFETCH(QString, change);
        QFETCH(QString, queued);
        ControllerFixture f;
        const QStringList paths = f.fill(3);
        playAt(f, 0);
        f.module.enginePlaying();
        QCOMPARE(f.engine.calls, QStringList {QStringLiteral("queueNext ") + paths[1]});
        f.clearCalls();
        f.randomResult = 2;
        if (change == QLatin1String("repeat")) {
            f.module.toggleRepeat();
        } else if (change == QLatin1String("shuffle")) {
            f.module.toggleShuffle();
        } else if (change == QLatin1String("sort")) {
            // Song 2 follows Song 0 until the sort puts Song 1 between them.
            f.state.PlaylistFiles.assign({paths[0], paths[2], paths[1]});
            f.module.setPlaylistSorted(true);
        } else if (change == QLatin1String("remove")) {
            f.state.PlaylistSelection[0] = 1;
            f.module.removeSelectedEntries();
        } else if (change == QLatin1String("stop")) {
            f.module.StopClick();
        }
        const QStringList queues = f.engine.calls.filter(QStringLiteral("queueNext"));
        if (change.isEmpty() || change == QLatin1String("stop")) {
            QCOMPARE(queues, QStringList());
            if (change.isEmpty())
                return;
            // A stop drops the queue in the engine; what comes next is chosen anew.
            QCOMPARE(f.engine.calls.first(), QStringLiteral("Stop"));
            return;
        }
        QCOMPARE(queues.last(), QStringLiteral("queueNext ") + song(f, queued));
        if (change == QLatin1String("shuffle"))
            QCOMPARE(f.drawCounts, QList<int> {3});

        // The queued song is heard: it becomes current, and nothing is asked of the engine but
        // the song after it.
        f.clearCalls();
        f.module.inputChanged(song(f, queued));
        QCOMPARE(f.state.PlaylistFiles.at(f.module.CurrentIndex), song(f, queued));
        QCOMPARE(
            f.view.caption, QStringLiteral("[Zorvy] ") + TDataModule1::LoosePath(song(f, queued)));
        QCOMPARE(f.view.text(MainView::TitleField), QStringLiteral("Song ") + queued.mid(5));
        QCOMPARE(f.module.currentTrack().path, song(f, queued));
        QCOMPARE(f.engine.calls.size(), 1);
        QVERIFY(f.engine.calls.first().startsWith(QStringLiteral("queueNext")));
    }

    // Shuffle draws once for the song that follows: a song's end plays that entry even when
    // the engine could not go on into it.
    void aSongsEndTakesTheQueuedDraw()
    {
        ControllerFixture f;
        const QStringList paths = f.fill(3);
        f.state.ShuffleMode = true;
        playAt(f, 0);
        f.randomResult = 2;
        f.module.enginePlaying();
        QCOMPARE(f.drawCounts, QList<int> {3});
        f.randomResult = 1;
        f.module.songEnded();
        QCOMPARE(opened(f), paths[2]);
        QCOMPARE(f.drawCounts, QList<int> {3});
    }

    // Entries added to a sorted list before the current song: the current mark stays on it,
    // and the song after it in the list is the next one heard.
    void addingToASortedListKeepsTheCurrentSong_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("playing") << false;
        QTest::newRow("paused") << true;
    }

    void addingToASortedListKeepsTheCurrentSong()
    {
        QFETCH(bool, paused);
        ControllerFixture f;
        f.state.PlaylistFiles.setSorted(true);
        const QString relative = f.makeFile(QStringLiteral("relative name.mp3"));
        f.state.PlaylistFiles.assign({relative});
        playAt(f, 0);
        f.state.IsPaused = paused;

        f.module.openPaths(
            {f.makeFile(QStringLiteral("first two.mp3")), f.makeFile(QStringLiteral("tagged.mp3"))},
            OpenMode::Add);
        QCOMPARE(f.state.PlaylistFiles.at(0), f.dir.filePath(QStringLiteral("first two.mp3")));
        QCOMPARE(f.module.CurrentIndex, 1);
        QCOMPARE(f.view.text(MainView::CurrentField), QStringLiteral("2"));
        QVERIFY(f.state.PreviousButtonUp && f.state.NextButtonUp);
        // Nothing else was opened: what plays goes on.
        QVERIFY(f.engine.calls.filter(QStringLiteral("InputOpen")).isEmpty());

        f.module.songEnded();
        QCOMPARE(opened(f), f.dir.filePath(QStringLiteral("tagged.mp3")));
    }
};

QTEST_MAIN(NextEntryTest)
#include "NextEntryTest.moc"
