/*
 * Tests keptOnScreens, which places a 275 by 116 window so that it can be seen on the given screen
 * rectangles. According to the expected points, a window that is partly on a screen stays where it
 * is, and one that is off every screen is pulled to a screen's edge. With no screens, the position
 * is left as it is.
 */
#include "platform/Screens.h"

#include <QTest>

using namespace zorvy;

class ScreensTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keptOnScreens_data()
    {
        // Two screens side by side: 0..1919 and 1920..3199 (the right one shorter).
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("on the left screen") << QPoint(200, 200) << QPoint(200, 200);
        // With a width of 275, 25 pixels stay on the left screen, which is enough.
        QTest::newRow("partly off, still seen") << QPoint(-250, 100) << QPoint(-250, 100);
        QTest::newRow("on the right screen") << QPoint(3000, 100) << QPoint(3000, 100);
        QTest::newRow("far right: the right screen's edge")
            << QPoint(9000, 300) << QPoint(2925, 300);
        // The right screen is only 800 high: 800 - 116 = 684.
        QTest::newRow("below the right screen") << QPoint(2500, 1000) << QPoint(2500, 684);
        QTest::newRow("far left and up: the left screen's corner")
            << QPoint(-5000, -5000) << QPoint(0, 0);
        // 1080 - 116 = 964 on the left screen.
        QTest::newRow("below the left screen") << QPoint(100, 4000) << QPoint(100, 964);
    }

    void keptOnScreens()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, expected);
        const QList<QRect> screens {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 800)};
        QCOMPARE(zorvy::keptOnScreens(position, QSize(275, 116), screens), expected);
    }

    void noScreensLeaveItAlone()
    {
        QCOMPARE(zorvy::keptOnScreens(QPoint(-7000, 9), QSize(275, 116), {}), QPoint(-7000, 9));
    }
};

QTEST_GUILESS_MAIN(ScreensTest)
#include "ScreensTest.moc"
