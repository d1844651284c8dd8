/*
 * Drives the tray popup menu of TDataModule1 through ControllerFixture, finding each QAction by
 * object name and emitting aboutToShow so the module brings the items up to date. The tests check
 * that checked and enabled states follow the state flags as they are when the menu opens. They
 * also check that transport items call the engine stub in order and move CurrentIndex, and that
 * shuffle, ReplayGain and size items change only their own setting. The window items must call the
 * view in a fixed order. The fixture records engine and view calls as strings, and clearCalls
 * before each action leaves only that action's calls to compare.
 */
#include "support/PlayerFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace zorvy;

namespace {

QAction *item(const TDataModule1 &module, const char *name)
{
    // findChild searches all descendants by default, so items inside the ReplayGain and Size
    // submenus are found from PopupMenu1 too.
    auto *action = module.PopupMenu1->findChild<QAction *>(QLatin1String(name));
    // A missing name stops the whole run here instead of handing back a null pointer that the
    // caller would dereference.
    if (!action)
        qFatal("no menu item %s", name);
    return action;
}

void openMenu(const TDataModule1 &module)
{
    // Emitting the signal directly stands in for the menu really being shown; the items only
    // change state in response to it.
    Q_EMIT module.PopupMenu1->aboutToShow();
}

} // namespace

class TrayMenuTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void popupFollowsTheFlags_data();
    void popupFollowsTheFlags();
    void transportItems_data();
    void transportItems();
    void shuffleTogglesOnlyItsMode();
    void replayGainModes();
    void sizeSetsTheScale();
    void itemsReachTheMainWindowInOrder_data();
    void itemsReachTheMainWindowInOrder();
};

void TrayMenuTest::popupFollowsTheFlags_data()
{
    QTest::addColumn<bool>("shuffle");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("previous");

    QTest::newRow("all clear") << false << false << false << false << false;
    QTest::newRow("all set") << true << true << true << true << true;
    // One flag at a time: each item follows its own flag and no other.
    QTest::newRow("shuffle only") << true << false << false << false << false;
    QTest::newRow("next only") << false << true << false << false << false;
    QTest::newRow("stop only") << false << false << true << false << false;
    QTest::newRow("play only") << false << false << false << true << false;
    QTest::newRow("previous only") << false << false << false << false << true;
    // Next and Stop are offered and Play and Previous are not, a mix no single-flag row covers.
    QTest::newRow("playing, first entry") << false << true << true << false << false;
}

void TrayMenuTest::popupFollowsTheFlags()
{
    QFETCH(bool, shuffle);
    QFETCH(bool, next);
    QFETCH(bool, stop);
    QFETCH(bool, play);
    QFETCH(bool, previous);

    ControllerFixture f;
    // Start from the opposite of every flag, so a stale state cannot pass.
    f.state.ShuffleMode = !shuffle;
    f.state.NextButtonUp = !next;
    f.state.StopButtonUp = !stop;
    f.state.PlayButtonUp = !play;
    f.state.PreviousButtonUp = !previous;
    openMenu(f.module);

    f.state.ShuffleMode = shuffle;
    f.state.NextButtonUp = next;
    f.state.StopButtonUp = stop;
    f.state.PlayButtonUp = play;
    f.state.PreviousButtonUp = previous;
    openMenu(f.module);

    QCOMPARE(item(f.module, "shuffle1")->isChecked(), shuffle);
    QCOMPARE(item(f.module, "Next")->isEnabled(), next);
    QCOMPARE(item(f.module, "stop1")->isEnabled(), stop);
    QCOMPARE(item(f.module, "play1")->isEnabled(), play);
    QCOMPARE(item(f.module, "previous2")->isEnabled(), previous);
    // The other items are always offered.
    for (const char *name : {"About", "maximizeZorvy1", "exit1"})
        QVERIFY2(item(f.module, name)->isEnabled(), name);
}

void TrayMenuTest::transportItems_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("previousUp");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("engineCalls"); // %1 stands for entry 1's path
    QTest::addColumn<int>("indexAfter");

    const QString stop = QStringLiteral("Stop");
    const QString open1 = QStringLiteral("InputOpen %1");
    const QString play = QStringLiteral("Play");

    // Next goes from entry 0 to 1 and Previous from 2 to 1, so every row that opens something
    // opens entry 1.
    QTest::newRow("next while playing")
        << QByteArray("Next") << true << true << 0 << QStringList {stop, open1, play} << 1;
    QTest::newRow("next while stopped opens only")
        << QByteArray("Next") << false << false << 0 << QStringList {open1} << 1;
    QTest::newRow("previous while playing")
        << QByteArray("previous2") << true << true << 2 << QStringList {stop, open1, play} << 1;
    QTest::newRow("previous while stopped opens only")
        << QByteArray("previous2") << false << true << 2 << QStringList {open1} << 1;
    // With PreviousButtonUp clear the item does nothing: no engine call and the index stays at 2.
    QTest::newRow("previous not offered does nothing")
        << QByteArray("previous2") << true << false << 2 << QStringList {} << 2;
    // Paused means IsPlaying is still set: the entry is opened again and played from its start.
    QTest::newRow("play while paused restarts the entry")
        << QByteArray("play1") << true << true << 1 << QStringList {stop, open1, play} << 1;
    QTest::newRow("play while stopped")
        << QByteArray("play1") << false << true << 1 << QStringList {open1, play} << 1;
    QTest::newRow("stop") << QByteArray("stop1") << true << true << 1 << QStringList {stop} << 1;
}

void TrayMenuTest::transportItems()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, playing);
    QFETCH(bool, previousUp);
    QFETCH(int, index);
    QFETCH(QStringList, engineCalls);
    QFETCH(int, indexAfter);

    ControllerFixture f;
    const QStringList paths = f.fill(3);
    f.module.CurrentIndex = index;
    f.state.IsPlaying = playing;
    // Paused is set together with playing, so every playing row is also a paused one; Stop is
    // offered only while playing and Play always.
    f.state.IsPaused = playing;
    f.state.PlayButtonUp = true;
    f.state.StopButtonUp = playing;
    f.state.PreviousButtonUp = previousUp;
    f.clearCalls();

    item(f.module, name.constData())->trigger();

    QStringList expected;
    for (const QString &call : std::as_const(engineCalls))
        expected.append(call.contains(u'%') ? call.arg(paths.at(1)) : call);
    QCOMPARE(f.engine.calls, expected);
    QCOMPARE(f.module.CurrentIndex, indexAfter);
    // Stopping also swaps the button flags: Stop is no longer offered and Play is.
    if (name == "stop1") {
        QCOMPARE(f.state.StopButtonUp, false);
        QCOMPARE(f.state.PlayButtonUp, true);
    }
}

void TrayMenuTest::shuffleTogglesOnlyItsMode()
{
    ControllerFixture f;
    f.fill(3);
    // Next and Previous are given opposite flags so that any recomputation by the toggle would
    // show up below.
    f.state.NextButtonUp = true;
    f.state.PreviousButtonUp = false;
    f.clearCalls();

    item(f.module, "shuffle1")->trigger();
    QCOMPARE(f.state.ShuffleMode, true);
    // Next and Previous keep their flags until playback control recomputes them, and nothing is
    // redrawn: the Shuffle button shows the mode at the next repaint.
    QCOMPARE(f.state.NextButtonUp, true);
    QCOMPARE(f.state.PreviousButtonUp, false);
    QCOMPARE(f.view.calls, QStringList());
    QCOMPARE(f.engine.calls, QStringList());

    // The checked mark only appears once the menu is opened again.
    openMenu(f.module);
    QVERIFY(item(f.module, "shuffle1")->isChecked());

    item(f.module, "shuffle1")->trigger();
    QCOMPARE(f.state.ShuffleMode, false);
    openMenu(f.module);
    QVERIFY(!item(f.module, "shuffle1")->isChecked());
}

void TrayMenuTest::itemsReachTheMainWindowInOrder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("viewCalls");

    QTest::newRow("about opens another box")
        << QByteArray("About") << QStringList {QStringLiteral("showAbout")};
    // The order is part of the check: the window is shown before the tray icon goes, and on exit
    // the icon goes before the window closes.
    QTest::newRow("open shows, then removes the icon")
        << QByteArray("maximizeZorvy1")
        << QStringList {QStringLiteral("showMainWindow"), QStringLiteral("RemoveTrayIcon")};
    QTest::newRow("exit removes the icon, then closes")
        << QByteArray("exit1")
        << QStringList {QStringLiteral("RemoveTrayIcon"), QStringLiteral("closeMainWindow")};
}

void TrayMenuTest::itemsReachTheMainWindowInOrder()
{
    QFETCH(QByteArray, name);
    QFETCH(QStringList, viewCalls);

    ControllerFixture f;
    f.fill(2);
    f.clearCalls();
    item(f.module, name.constData())->trigger();
    QCOMPARE(f.view.calls, viewCalls);
    // None of these items may touch the engine.
    QCOMPARE(f.engine.calls, QStringList());
}

// The ReplayGain submenu shows the mode and sets it; Auto takes the album's gain, or each
// song's own while shuffle is on.
void TrayMenuTest::replayGainModes()
{
    ControllerFixture f;
    // The preamp of -2 shows up in every expected engine string.
    f.state.ReplayGainPreamp = -2;
    const struct
    {
        const char *item;
        bool shuffle;
        ReplayGainMode mode;
        const char *engine;
    } steps[] = {
        {"replayGainTrack", false, ReplayGainMode::Track, "setReplayGain track -2 1 0"},
        {"replayGainAlbum", false, ReplayGainMode::Album, "setReplayGain album -2 1 0"},
        {"replayGainAuto", false, ReplayGainMode::Auto, "setReplayGain album -2 1 0"},
        {"replayGainAuto", true, ReplayGainMode::Auto, "setReplayGain track -2 1 0"},
        {"replayGainOff", true, ReplayGainMode::Off, "setReplayGain off -2 1 0"},
    };
    for (const auto &step : steps) {
        // Shuffle is switched through the module before clearCalls, so only the setReplayGain call
        // from the item itself is compared.
        if (f.state.ShuffleMode != step.shuffle)
            f.module.toggleShuffle();
        f.clearCalls();
        item(f.module, step.item)->trigger();
        QCOMPARE(f.state.ReplayGain, step.mode);
        // Filtering keeps just the setReplayGain entries, so other engine calls the item makes do
        // not matter, but exactly one must be made.
        QCOMPARE(f.engine.calls.filter(QStringLiteral("setReplayGain")),
            QStringList {QLatin1String(step.engine)});
        openMenu(f.module);
        QVERIFY(item(f.module, step.item)->isChecked());
    }
    // With Auto, switching shuffle switches the gain.
    f.module.setReplayGainMode(ReplayGainMode::Auto);
    f.clearCalls();
    f.module.toggleShuffle();
    QCOMPARE(f.engine.calls.filter(QStringLiteral("setReplayGain")),
        QStringList {QStringLiteral("setReplayGain album -2 1 0")});
}

// The Size submenu sets the scale, asks the windows to take it at once and shows it checked,
// with both submenus showing their own setting.
void TrayMenuTest::sizeSetsTheScale()
{
    ControllerFixture f;
    // Album is chosen first so the checks at the end of each step show that changing the size
    // leaves the ReplayGain submenu as it was.
    f.module.setReplayGainMode(ReplayGainMode::Album);
    const struct
    {
        const char *item;
        int scale;
    } steps[] = {{"size3", 3}, {"size1", 1}, {"size2", 2}, {"sizeAuto", 0}};
    for (const auto &step : steps) {
        f.clearCalls();
        item(f.module, step.item)->trigger();
        QCOMPARE(f.state.Scale, step.scale);
        // Each size item asks the view exactly once to apply the new scale.
        QCOMPARE(f.view.calls, QStringList {QStringLiteral("applyScale")});
        openMenu(f.module);
        for (const char *other : {"sizeAuto", "size1", "size2", "size3"})
            QCOMPARE(item(f.module, other)->isChecked(), qstrcmp(other, step.item) == 0);
        QVERIFY(item(f.module, "replayGainAlbum")->isChecked());
        QVERIFY(!item(f.module, "replayGainOff")->isChecked());
    }
}

QTEST_MAIN(TrayMenuTest)
#include "TrayMenuTest.moc"
