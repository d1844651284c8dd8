/*
 * Checks two pieces of core behaviour with Qt Test. roundHalfEven is run against a data table of
 * exact halves, values near a half and one large value. FormTimer is checked for how it handles a
 * zero interval: start() leaves it enabled but idle until a non-zero pace arrives.
 */
#include "core/FormTimer.h"
#include "core/Numbers.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvy;

class NumbersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundHalfEven_data();
    void roundHalfEven();
    void formTimerKeepsStillAtIntervalZero();
};

void NumbersTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");

    QTest::newRow("0.5 down to 0") << 0.5 << qint64(0);
    QTest::newRow("1.5 up to 2") << 1.5 << qint64(2);
    QTest::newRow("2.5 down to 2") << 2.5 << qint64(2);
    // Ties go to the even neighbour, so 22.5 gives 22 while 23.5 gives 24; negative values mirror
    // this, so -1.5 gives -2.
    QTest::newRow("22.5 down to 22") << 22.5 << qint64(22);
    QTest::newRow("23.5 up to 24") << 23.5 << qint64(24);
    QTest::newRow("-0.5 to 0") << -0.5 << qint64(0);
    QTest::newRow("-1.5 to -2") << -1.5 << qint64(-2);
    QTest::newRow("below half") << 22.05 << qint64(22);
    QTest::newRow("above half") << 3277.78 << qint64(3278);
    // A result far above the int range checks that rounding keeps the full qint64 width.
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
    // Enabled and active differ here: start was asked for, yet with interval 0 the timer does not
    // run and no timeout is queued.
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

    // After stop, a later non-zero interval must not bring the timer back.
    timer.stop();
    timer.setInterval(5);
    QVERIFY(!timer.isActive());
    QVERIFY(!timer.isEnabled());
}

QTEST_GUILESS_MAIN(NumbersTest)
#include "numbers_test.moc"
