/*
 * Tests the controller's wake-up alarm. A ControllerFixture with a playlist gets a Timer setting,
 * play and shuffle state and a clock injected through setClock. One call to WakeUpTimerTimer must
 * then either open and play a single entry or make no engine call. The second test checks the
 * WakeUpTimer itself: a 10-second interval, not running at the start, and the handler running once
 * started.
 */
#include "support/PlayerFixture.h"

#include <QTest>

using namespace zorvy;

class AlarmTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tick_data();
    void tick();
    void timerRunsTheHandler();
};

void AlarmTest::tick_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("playButtonUp");
    QTest::addColumn<bool>("isPlaying");
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<int>("playedIndex"); // -1: nothing starts

    const QTime at730(7, 30);
    // clang-format off
    QTest::newRow("start of the minute") << "07:30" << at730 << true << false << false << 1;
    QTest::newRow("end of the minute") << "07:30" << QTime(7, 30, 59) << true << false << false << 1;
    QTest::newRow("a minute early") << "07:30" << QTime(7, 29, 59) << true << false << false << -1;
    QTest::newRow("a minute late") << "07:30" << QTime(7, 31) << true << false << false << -1;
    QTest::newRow("evening, 24-hour clock") << "19:05" << QTime(19, 5, 30) << true << false << false << 1;
    // The setting is matched as text, so a space before a one-digit hour never equals the clock.
    QTest::newRow("one hour digit never matches") << " 7:30" << at730 << true << false << false << -1;
    QTest::newRow("empty time") << "  :  " << at730 << true << false << false << -1;
    QTest::newRow("no setting") << "" << at730 << true << false << false << -1;
    // These rows change only the play-button and playing flags; with this setting and a matching
    // time, each of them must start nothing.
    QTest::newRow("while playing") << "07:30" << at730 << false << true << false << -1;
    QTest::newRow("while paused") << "07:30" << at730 << true << true << false << -1;
    QTest::newRow("empty playlist at start") << "07:30" << at730 << false << false << false << -1;
    QTest::newRow("shuffle starts a random entry") << "07:30" << at730 << true << false << true << 2;
    // clang-format on
}

void AlarmTest::tick()
{
    QFETCH(QString, setting);
    QFETCH(QTime, now);
    QFETCH(bool, playButtonUp);
    QFETCH(bool, isPlaying);
    QFETCH(bool, shuffle);
    QFETCH(int, playedIndex);

    ControllerFixture f;
    const QStringList paths = f.fill(3);
    // Without shuffle the current entry, index 1, is the one played.
    f.module.CurrentIndex = 1;
    // With shuffle, the fixture's random result of 2 picks the entry.
    f.randomResult = 2;
    f.state.Timer = setting;
    f.state.PlayButtonUp = playButtonUp;
    f.state.IsPlaying = isPlaying;
    f.state.ShuffleMode = shuffle;
    // The injected clock makes the handler see this fixed time instead of the wall clock.
    f.module.setClock([now] { return now; });

    f.module.WakeUpTimerTimer();

    if (playedIndex < 0) {
        QVERIFY(f.engine.calls.isEmpty());
    } else {
        // A start is exactly two engine calls: opening that entry's path, then Play.
        QCOMPARE(f.engine.calls,
            (QStringList {
                QStringLiteral("InputOpen ") + paths.at(playedIndex), QStringLiteral("Play")}));
        // The played entry also becomes the current one.
        QCOMPARE(f.module.CurrentIndex, playedIndex);
    }
}

void AlarmTest::timerRunsTheHandler()
{
    ControllerFixture f;
    // The timer checks every 10000 ms and does not run before it is started.
    QCOMPARE(f.module.WakeUpTimer.interval(), 10000);
    QVERIFY(!f.module.WakeUpTimer.isActive());
    f.fill(1);
    f.state.Timer = QStringLiteral("12:00");
    f.state.PlayButtonUp = true;
    f.module.setClock([] { return QTime(12, 0, 5); });
    // Starting with a zero interval makes it fire on the next event-loop pass; QTRY_COMPARE keeps
    // the loop running until the two calls appear.
    f.module.WakeUpTimer.start(0);
    QTRY_COMPARE(f.engine.calls.size(), 2);
    f.module.WakeUpTimer.stop();
}

QTEST_GUILESS_MAIN(AlarmTest)
#include "AlarmTest.moc"
