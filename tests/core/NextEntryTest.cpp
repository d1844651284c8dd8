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

QString opened(const ControllerFixture &f)
{
    const QStringList opens = f.engine.calls.filter(QStringLiteral("InputOpen "));
    return opens.isEmpty() ? QString() : TDataModule1::LoosePath(opens.last().mid(10));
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
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("then");

        QTest::newRow("end of the song") << 1 << "end"
                                         << "Artist 2 - Song 2"
                                         << "Artist 3 - Song 3";
        QTest::newRow("next") << 1 << "next"
                              << "Artist 2 - Song 2"
                              << "Artist 3 - Song 3";
        QTest::newRow("previous") << 1 << "previous"
                                  << "Artist 0 - Song 0"
                                  << "Artist 2 - Song 2";
        QTest::newRow("first entry removed, end") << 0 << "end"
                                                  << "Artist 1 - Song 1"
                                                  << "Artist 2 - Song 2";
        QTest::newRow("last entry removed, end stops") << 3 << "end"
                                                       << ""
                                                       << "";
    }

    void removedSongIsFollowedByTheEntryThatTookItsPlace()
    {
        QFETCH(int, playing);
        QFETCH(QString, action);
        QFETCH(QString, heard);
        QFETCH(QString, then);
        ControllerFixture f;
        f.fill(4);
        playAt(f, playing);

        f.state.PlaylistSelection[0] = playing;
        f.module.removeSelectedEntries();
        // What plays goes on; nothing is opened until it moves on.
        QCOMPARE(f.engine.calls, QStringList());
        QCOMPARE(f.state.NextButtonUp, !heard.isEmpty() || action != QLatin1String("end"));

        if (action == QLatin1String("end"))
            f.module.SongEnded();
        else if (action == QLatin1String("next"))
            f.module.nextCommand();
        else
            f.module.previousCommand();
        QCOMPARE(opened(f), heard);
        if (heard.isEmpty()) {
            QCOMPARE(f.engine.calls, QStringList {QStringLiteral("Stop")});
            return;
        }
        // Once heard, the list moves on from there as usual.
        f.clearCalls();
        f.module.SongEnded();
        QCOMPARE(opened(f), then);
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

        f.module.SongEnded();
        QCOMPARE(opened(f), QStringLiteral("tagged"));
    }
};

QTEST_MAIN(NextEntryTest)
#include "NextEntryTest.moc"
