/*
 * Checks that QuitSignals turns SIGTERM, SIGINT and SIGHUP into one quitRequested carrying the
 * signal's number. The signal is emitted later from the event loop, never from inside the handler.
 */
#include "platform/QuitSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace zorvy;

class QuitSignalsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signalBecomesAQuitOnTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalBecomesAQuitOnTheEventLoop()
    {
        QFETCH(int, signal);
        QuitSignals quit;
        QSignalSpy spy(&quit, &QuitSignals::quitRequested);
        // Without the handler the test process would end here.
        QCOMPARE(::raise(signal), 0);
        // The handler has already run by the time raise returns, so an empty spy shows the emit
        // was put off.
        QVERIFY(spy.isEmpty()); // not from inside the handler
        // wait runs the event loop for up to 5000 ms.
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), signal);
    }
};

QTEST_GUILESS_MAIN(QuitSignalsTest)
#include "QuitSignalsTest.moc"
