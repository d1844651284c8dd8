#include "support/FakeEngine.h"
#include "support/TestSkin.h"

#include "core/DataModule.h"
#include "skin/SkinLayout.h"
#include "ui/main/MainForm.h"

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

struct Fixture
{
    Fixture()
    {
        state.SkinFolder = skin.folder();
        form = std::make_unique<ProbeForm>(state);
        if (!form->LoadSkinBitmaps())
            throw std::runtime_error("test skin did not load");
        form->OpenSkinLayout();
        module = std::make_unique<TDataModule1>(state, engine, *form);
        form->DataModule1 = module.get();
        form->show();
    }
    ~Fixture() { form->DataModule1 = nullptr; }

    QAction *item(const char *name) const
    {
        return module->PopupMenu1->findChild<QAction *>(QLatin1String(name));
    }
    QRgb at(int x, int y) const { return form->canvas().pixel(x, y); }
    QRgb colour(const char *file) const { return skin.colour(QLatin1String(file)); }
    void hideWithTray()
    {
        form->setTrayAvailable([] { return true; });
        form->HideToTray();
    }

    test::TestSkin skin;
    SharedState state;
    std::unique_ptr<ProbeForm> form;
    FakeEngine engine;
    std::unique_ptr<TDataModule1> module;
};

} // namespace

class MainFormTrayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutTrayTheWindowIsMinimized();
    void hidesClosesPlaylistAndConfigAndAddsTheIcon();
    void openShowsTheWindowAtItsPlaceAndRemovesTheIcon();
    void exitRemovesTheIconBeforeClosing();
    void clicksOtherThanTheMenuDoNothing_data();
    void clicksOtherThanTheMenuDoNothing();
};

void MainFormTrayTest::withoutTrayTheWindowIsMinimized()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a notification area");
    Fixture f;
    f.state.PlaylistShown = true;
    f.form->HideToTray();
    QVERIFY(f.form->isMinimized());
    QVERIFY(!f.form->isHidden());
    QVERIFY(!f.form->trayIcon());
    QVERIFY(!f.state.PlaylistShown);

    // Coming back clears the minimized state.
    f.form->ShowMainWindow();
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

QTEST_MAIN(MainFormTrayTest)
#include "MainFormTrayTest.moc"
