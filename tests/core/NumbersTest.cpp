/*
 * Checks two helpers: roundHalfEven, which rounds a double to a qint64 with exact halves going to
 * the even neighbour, and FormTimer, a timer whose enabled state is kept apart from whether it is
 * active. Each data function feeds rows that its test slot takes through QFETCH. The timer tests
 * check that interval zero keeps an enabled timer idle, and that only a changed interval restarts
 * a running count.
 */
#include "core/Numbers.h"
#include "core/FormTimer.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace zorvy;

namespace {

// Each value is one way of touching a 200 ms timer halfway through its count: start it again, set
// the same interval, or set a different one.
enum class TimerChange
{
    EnableAgain,
    SameInterval,
    OtherInterval,
};

} // namespace

// Registers the enum so QTest::addColumn and QFETCH can carry it as a column type.
Q_DECLARE_METATYPE(TimerChange)

class NumbersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundHalfEven_data();
    void roundHalfEven();
    void formTimerKeepsStillAtIntervalZero();
    void formTimerKeepsItsCount_data();
    void formTimerKeepsItsCount();
};

void NumbersTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("0.5 down to 0") << 0.5 << qint64(0);
    QTest::newRow("1.5 up to 2") << 1.5 << qint64(2);
    // Ties go to the even neighbour, so 2.5 gives 2, where rounding halves away from zero would
    // give 3; likewise -1.5 gives -2.
    QTest::newRow("2.5 down to 2") << 2.5 << qint64(2);
    QTest::newRow("22.5 down to 22") << 22.5 << qint64(22);
    QTest::newRow("23.5 up to 24") << 23.5 << qint64(24);
    QTest::newRow("-0.5 to 0") << -0.5 << qint64(0);
    QTest::newRow("-1.5 to -2") << -1.5 << qint64(-2);
    QTest::newRow("below half") << 22.05 << qint64(22);
    QTest::newRow("above half") << 3277.78 << qint64(3278);
    // A tie far above the 32-bit range still lands on the even 238609294166, so the result keeps
    // its full 64 bits.
    QTest::newRow("large") << 238609294166.5 << qint64(238609294166);
}

void NumbersTest::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(zorvy::roundHalfEven(value), rounded);
}

void NumbersTest::formTimerKeepsStillAtIntervalZero()
{
    FormTimer timer;
    QSignalSpy ticks(&timer, &QTimer::timeout);
    timer.setInterval(0);
    timer.start();
    QVERIFY(timer.isEnabled());
    QVERIFY(!timer.isActive());
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 0);

    // A pace given later takes effect while it stays enabled.
    timer.setInterval(5);
    QVERIFY(timer.isActive());
    QVERIFY(ticks.wait(1000));
    timer.setInterval(0);
    QVERIFY(!timer.isActive());
    QVERIFY(timer.isEnabled());

    // Once stopped the timer is disabled, so a later interval no longer makes it active.
    timer.stop();
    timer.setInterval(5);
    QVERIFY(!timer.isActive());
    QVERIFY(!timer.isEnabled());
}

void NumbersTest::formTimerKeepsItsCount_data()
{
    QTest::addColumn<TimerChange>("change");
    QTest::addColumn<bool>("countsAfresh");
    QTest::newRow("enabled again") << TimerChange::EnableAgain << false;
    QTest::newRow("same interval") << TimerChange::SameInterval << false;
    QTest::newRow("other interval") << TimerChange::OtherInterval << true;
}

void NumbersTest::formTimerKeepsItsCount()
{
    QFETCH(TimerChange, change);
    QFETCH(bool, countsAfresh);
    FormTimer timer;
    timer.setInterval(200);
    timer.start();
    QThread::msleep(100); // no events are handled, so it cannot fire meanwhile
    // After 100 of 200 ms, starting again or setting 200 keeps the count going, while 201, one
    // more, restarts it.
    switch (change) {
    case TimerChange::EnableAgain:
        timer.start();
        break;
    case TimerChange::SameInterval:
        timer.setInterval(200);
        break;
    case TimerChange::OtherInterval:
        timer.setInterval(201);
        break;
    }
    QVERIFY(timer.isActive());
    // A count that goes on has at most 100 ms left; a fresh one about 200.
    QCOMPARE(timer.remainingTime() > 150, countsAfresh);
}

QTEST_GUILESS_MAIN(NumbersTest)
#include "NumbersTest.moc"
