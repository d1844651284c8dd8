/*
 * Checks that PlayerCommands routes window requests to the main view and, once attach hands it the
 * controller, playback requests to that controller. Before attach, raise only shows and raises the
 * window, and play does nothing. After attach, raise also removes the tray icon, and setShuffle
 * signals only real changes.
 */
#include "core/PlayerCommands.h"

#include "support/PlayerFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace zorvy;

class PlayerCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void raiseAndQuitGoThroughTheMainView();
    void followsTheControllerOnceAttached();
};

void PlayerCommandsTest::raiseAndQuitGoThroughTheMainView()
{
    ControllerFixture f;
    PlayerCommands commands(f.view);
    // Before the controller exists only the window itself is shown.
    commands.raise();
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("showMainWindow"), QStringLiteral("raiseMainWindow")}));

    commands.attach(f.module);
    f.clearCalls();
    commands.raise();
    QCOMPARE(f.view.calls,
        (QStringList {QStringLiteral("showMainWindow"), QStringLiteral("RemoveTrayIcon"),
            QStringLiteral("raiseMainWindow")}));
    f.clearCalls();
    commands.quit();
    QCOMPARE(f.view.calls, QStringList {QStringLiteral("closeMainWindow")});
}

void PlayerCommandsTest::followsTheControllerOnceAttached()
{
    ControllerFixture f;
    f.fill(2);
    PlayerCommands commands(f.view);
    // Before attach there is no controller, so play leaves the engine untouched and the state
    // Stopped.
    commands.play();
    QCOMPARE(commands.state(), PlayerState::Stopped);
    QVERIFY(!commands.canPlay());
    QVERIFY(f.engine.calls.isEmpty());

    commands.attach(f.module);
    QVERIFY(commands.canPlay());
    QSignalSpy shuffle(&commands, &PlayerControl::shuffleChanged);
    commands.setShuffle(true);
    // Setting the same value again must not emit shuffleChanged a second time.
    commands.setShuffle(true);
    QCOMPARE(shuffle.count(), 1);
    QVERIFY(commands.statusText().contains(QStringLiteral("shuffle\ton\n")));
}

QTEST_GUILESS_MAIN(PlayerCommandsTest)
#include "PlayerCommandsTest.moc"
