#include "support/MainWindowFixture.h"

#include "ui/about/AboutForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zorvy;

namespace {

// Notes whether the icon was still there when the window was closed.
class ProbeForm : public TMainForm
{
public:
    using TMainForm::TMainForm;
    bool closed = false;
    bool iconAtClose = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        closed = true;
        iconAtClose = trayIcon() != nullptr;
        TMainForm::closeEvent(event);
    }
};

struct Fixture : MainWindowFixture<ProbeForm>
{
    Fixture() { form->show(); }

    QAction *item(const char *name) const
    {
        return module->PopupMenu1->findChild<QAction *>(QLatin1String(name));
    }
    void hideWithTray()
    {
        form->setTrayAvailable([] { return true; });
        form->hideToTray();
    }
};

} // namespace

class MainFormTrayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutTrayTheWindowIsMinimized();
    void hidesClosesPlaylistAndConfigAndAddsTheIcon();
    void openShowsTheWindowAtItsPlaceAndRemovesTheIcon();
    void openAfterMinimizedThenHiddenShowsTheWindow();
    void exitRemovesTheIconBeforeClosing();
    void clicksOtherThanTheMenuDoNothing_data();
    void clicksOtherThanTheMenuDoNothing();
    void aboutOpensAnotherBoxEachTime();
    void hiddenDrawsNothingAndShowsTheTruth_data();
    void hiddenDrawsNothingAndShowsTheTruth();
};

void MainFormTrayTest::hiddenDrawsNothingAndShowsTheTruth_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("hidden to the tray") << true;
    QTest::newRow("minimized") << false;
}

void MainFormTrayTest::hiddenDrawsNothingAndShowsTheTruth()
{
    QFETCH(bool, tray);
    Fixture f;
    f.module->DataModule1Create(f.settings);
    f.engine->reportState(int(PlayerState::Playing));
    QVERIFY(f.module->VUTimer.isActive());
    f.form->setTrayAvailable([tray] { return tray; });
    f.form->hideToTray();
    QVERIFY(!f.form->faceShown());
    QVERIFY(!f.module->VUTimer.isActive()); // the meter sleeps while nobody sees it
    const QImage hidden = f.form->canvas();

    // What plays changes while nobody sees the window: the state follows, the face does not.
    f.form->ShowText(QStringLiteral("Title"), MainView::TitleField, QStringLiteral("Hidden"));
    f.form->XaudioPlayer1NotifyInputTimecode(0, 3, 7, 0);
    f.form->DrawDiode(5, 1);
    f.state.ShuffleMode = !f.state.ShuffleMode;
    f.form->RedrawElement(MainView::ShuffleButton);
    f.form->DrawVU(0.5, 0.5);
    QCOMPARE(f.form->canvas(), hidden);
    QCOMPARE(f.form->TitleText, QStringLiteral("Hidden"));
    QCOMPARE(f.form->TimeText, QStringLiteral("03:07"));

    // Shown again, the face is the one a full drawing of the state gives.
    f.form->showMainWindow();
    QVERIFY(f.form->faceShown());
    QVERIFY(f.module->VUTimer.isActive());
    const QImage shown = f.form->canvas();
    QVERIFY(shown != hidden);
    f.form->FormPaint();
    QCOMPARE(shown, f.form->canvas());
    // And it draws again.
    f.form->DrawDiode(5, 0);
    QVERIFY(f.form->canvas() != shown);
}

void MainFormTrayTest::withoutTrayTheWindowIsMinimized()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a notification area");
    Fixture f;
    f.state.PlaylistShown = true;
    f.form->hideToTray();
    QVERIFY(f.form->isMinimized());
    QVERIFY(!f.form->isHidden());
    QVERIFY(!f.form->trayIcon());
    QVERIFY(!f.state.PlaylistShown);

    // Coming back clears the minimized state.
    f.form->showMainWindow();
    QVERIFY(!f.form->isMinimized());
    QVERIFY(f.form->isVisible());
}

void MainFormTrayTest::hidesClosesPlaylistAndConfigAndAddsTheIcon()
{
    Fixture f;
    f.state.PlaylistShown = true;
    f.state.ConfigShown = true;
    f.state.EqualizerShown = true;
    f.form->FormPaint();
    QCOMPARE(f.at(40, 40), f.colour("m_pl_2.bmp"));

    f.hideWithTray();

    QVERIFY(f.form->isHidden());
    QVERIFY(!f.form->isMinimized());
    QVERIFY(!f.state.PlaylistShown);
    QVERIFY(!f.state.ConfigShown);
    QVERIFY(f.state.EqualizerShown); // an open equalizer stays open
    // Both buttons show their windows closed.
    QCOMPARE(f.at(40, 40), f.colour("m_pl_1.bmp"));
    QCOMPARE(f.at(160, 10), f.colour("m_cfg_1.bmp"));

    QSystemTrayIcon *icon = f.form->trayIcon();
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), QStringLiteral("[Zorvy]"));
    QVERIFY(!icon->icon().isNull());
    QCOMPARE(icon->contextMenu(), f.module->PopupMenu1.get());
    // The drawn icon is not blank.
    const QImage small = icon->icon().pixmap(16, 16).toImage();
    QVERIFY(small.pixelColor(8, 8).alpha() > 0);
}

void MainFormTrayTest::openAfterMinimizedThenHiddenShowsTheWindow()
{
    // No tray at first, so the window was minimized; a tray came later, and the next hide
    // went there: "open" must bring back a window that can be seen, not an iconic one.
    Fixture f;
    f.form->setTrayAvailable([] { return false; });
    f.form->hideToTray();
    QVERIFY(f.form->isMinimized());
    f.hideWithTray();
    QVERIFY(f.form->isHidden());
    QVERIFY(f.form->trayIcon());
    // X keeps the past minimize in the native window's hints, which no platform here shows:
    // only a fresh native window is sure to map unminimized under a window manager.
    const WId before = f.form->winId();

    f.item("maximizeZorvy1")->trigger();
    QVERIFY(f.form->isVisible());
    QVERIFY(!f.form->isMinimized());
    QVERIFY(!(f.form->windowHandle()->windowStates() & Qt::WindowMinimized));
    QVERIFY(f.form->winId() != before);

    // A window never minimized keeps its native window through the trip.
    const WId kept = f.form->winId();
    f.hideWithTray();
    f.item("maximizeZorvy1")->trigger();
    QCOMPARE(f.form->winId(), kept);
}

void MainFormTrayTest::openShowsTheWindowAtItsPlaceAndRemovesTheIcon()
{
    Fixture f;
    f.form->move(321, 123);
    const QPoint place = f.form->pos();
    f.state.PlaylistShown = true;
    f.hideWithTray();
    QPointer<QSystemTrayIcon> icon = f.form->trayIcon();

    f.item("maximizeZorvy1")->trigger();

    QVERIFY(f.form->isVisible());
    QCOMPARE(f.form->pos(), place);
    QVERIFY(!f.form->trayIcon());
    QVERIFY(icon && !icon->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!icon);
    // The playlist closed by the hide stays closed.
    QVERIFY(!f.state.PlaylistShown);
    QCOMPARE(f.at(40, 40), f.colour("m_pl_1.bmp"));

    // A second trip makes a fresh icon.
    f.hideWithTray();
    QVERIFY(f.form->trayIcon());
}

void MainFormTrayTest::exitRemovesTheIconBeforeClosing()
{
    Fixture f;
    f.hideWithTray();
    QVERIFY(f.form->trayIcon());

    // The program ends even though the closed window was hidden: the loop returns 0 at once.
    QTimer::singleShot(0, f.item("exit1"), &QAction::trigger);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    stillRunning.start(1000);
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(f.form->closed);
    QVERIFY(!f.form->iconAtClose);
    QVERIFY(!f.form->trayIcon());
}

void MainFormTrayTest::clicksOtherThanTheMenuDoNothing_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::newRow("left click") << QSystemTrayIcon::Trigger;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick;
}

void MainFormTrayTest::clicksOtherThanTheMenuDoNothing()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    Fixture f;
    f.hideWithTray();
    QSystemTrayIcon *icon = f.form->trayIcon();

    Q_EMIT icon->activated(reason);
    QCoreApplication::processEvents();

    QVERIFY(f.form->isHidden());
    QCOMPARE(f.form->trayIcon(), icon);
    QVERIFY(!f.module->PopupMenu1->isVisible());
}

void MainFormTrayTest::aboutOpensAnotherBoxEachTime()
{
    Fixture f;

    f.item("About")->trigger();
    const QPointer<TAboutForm> first = f.form->AboutForm;
    f.item("About")->trigger();
    const QPointer<TAboutForm> second = f.form->AboutForm;

    QVERIFY(first && second);
    QVERIFY(first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    QVERIFY(!first->isModal() && !second->isModal());

    // Closing one frees it and leaves the other open.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(second && second->isVisible());

    // With the main window hidden in the notification area the box is the last window shown;
    // closing it must not end the program. Only a running application loop would end.
    f.hideWithTray();
    QTimer::singleShot(0, second.data(), &QWidget::close);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    stillRunning.start(300);
    QCOMPARE(QApplication::exec(), 7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
}

QTEST_MAIN(MainFormTrayTest)
#include "MainFormTrayTest.moc"
