// The configuration dialog over a real main window, a real settings file and a program folder
// whose Skins/ holds real skin folders.
#include "ui/config/ConfigForm.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace zorvy;

namespace {

// A program folder whose Skins/ holds the window's own skin as Zorvy, a complete skin Dark
// whose two backgrounds differ in size and colour, Broken (Zorvy without p_logo.bmp) and a
// plain file.
struct ConfigFixture : MainWindowFixture<>
{
    // Fill colours of Dark's three backgrounds. newSkinReloadsEveryOpenWindow reads them back from
    // the windows to tell Dark's images apart from those of the skin in use.
    static constexpr QRgb DarkMain = 0xff203040;
    static constexpr QRgb DarkPlaylist = 0xff405060;
    static constexpr QRgb DarkEqualizer = 0xff607080;

    // Builds Skins/ under the temporary program folder as symbolic links to the skin folders, so
    // the dialog can list Zorvy, Dark and Broken. It also adds readme.txt, a plain file the list
    // must leave out. A setup step that fails throws, which fails the test before any check runs.
    ConfigFixture()
    {
        const QDir skins(program.filePath(QStringLiteral("Skins")));
        skins.mkpath(QStringLiteral("."));
        QFile::link(skin.folder(), skins.filePath(QStringLiteral("Zorvy")));
        QFile::link(dark.folder(), skins.filePath(QStringLiteral("Dark")));
        QFile::link(broken.folder(), skins.filePath(QStringLiteral("Broken")));
        QFile readme(skins.filePath(QStringLiteral("readme.txt")));
        // Opening the file for writing is enough to create it empty; it needs no content.
        if (!readme.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write readme.txt");
        // Dark's backgrounds differ in size from one another, so a window that took its size from
        // the wrong image would show in the size checks.
        QImage main(300, 180, QImage::Format_RGB32);
        main.fill(DarkMain);
        dark.writeImage(QStringLiteral("main.bmp"), main);
        QImage playlist(320, 400, QImage::Format_RGB32);
        playlist.fill(DarkPlaylist);
        dark.writeImage(QStringLiteral("playlist.bmp"), playlist);
        QImage equalizer(160, 70, QImage::Format_RGB32);
        equalizer.fill(DarkEqualizer);
        dark.writeImage(QStringLiteral("eq.bmp"), equalizer);
        // Broken keeps every file except p_logo.bmp: a skin folder that exists but is incomplete.
        broken.remove(QStringLiteral("p_logo.bmp"));
        // The window reads and writes the settings file and uses program as its program folder,
        // which holds Skins/.
        form->setSettings(settings, program.path());
        // The skin in use is the Zorvy link, so Zorvy is the name the dialog shows as current.
        state.SkinFolder = skins.filePath(QStringLiteral("Zorvy"));
    }

    // Opens the dialog the way the main window does and returns it, throwing if none was created.
    TConfigForm &open()
    {
        form->showConfig();
        if (!form->ConfigForm)
            throw std::runtime_error("no configuration dialog");
        return *form->ConfigForm;
    }
    // Replaces the settings file with text as given, byte for byte, so a test can start from a
    // CRLF or an LF file.
    void writeSettings(const QByteArray &text) const
    {
        QFile file(settings.fileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            throw std::runtime_error("cannot write the settings");
    }
    // Reads the settings file back. "(none)" stands for a file that cannot be opened, for example
    // when nothing was ever written.
    QByteArray settingsText() const
    {
        QFile file(settings.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    QString skinFolder(const char *name) const
    {
        return program.filePath(QStringLiteral("Skins/") + QLatin1String(name));
    }

    // The program folder whose Skins/ the dialog lists; it lives as long as the fixture.
    QTemporaryDir program;
    test::TestSkin dark;
    test::TestSkin broken;
    // The tests read its questions list for the message boxes the window asked for.
    ScriptedDialogs dialogs;
};

} // namespace

class ConfigFormTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheGeneralPageWithApplyEnabled();
    void pageButtons_data();
    void pageButtons();
    void oneDialogAtMost();
    void hidingTheMainWindowClosesTheDialog();
    void okAfterNoChangeWritesEveryValue();
    void cancelWritesNothing();
    void skinListHoldsFoldersOnlyInNameOrder();
    void alwaysOnTopRoundTrip();
    void timeTypedAfterTabDoesNotEnableApply();
    void storedTimeShowsAndStaysAsStored_data();
    void storedTimeShowsAndStaysAsStored();
    void aFailedSaveKeepsTheDialogOpen();
    void dialogKeepsPositionSortAndEqualizerSwitch();
    void newSkinReloadsEveryOpenWindow();
    void incompleteSkinKeepsTheSkinInUse_data();
    void incompleteSkinKeepsTheSkinInUse();
};

// Buttons 1 to 3 choose the pages, and the button of the current page is disabled. Apply is
// Button6.
void ConfigFormTest::opensOnTheGeneralPageWithApplyEnabled()
{
    ConfigFixture f;
    TConfigForm &dialog = f.open();
    QVERIFY(dialog.isVisible());
    QVERIFY(f.state.ConfigShown);
    QVERIFY(dialog.GeneralPanel->isVisible());
    QVERIFY(!dialog.PlayListPanel->isVisible() && !dialog.SkinPanel->isVisible());
    QVERIFY(!dialog.Button1->isEnabled());
    QVERIFY(dialog.Button2->isEnabled() && dialog.Button3->isEnabled());
    // Filling the controls counts as editing them.
    QVERIFY(dialog.Button6->isEnabled());
    // The dialog opens at a fixed geometry and takes the main window's caption as its title.
    QCOMPARE(dialog.geometry(), QRect(241, 278, 497, 350));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("[Zorvy]"));
    // While it is open a song's caption names it too.
    f.form->setCaptions(QStringLiteral("[Zorvy] a song"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("[Zorvy] a song"));
    // The defaults: an empty time shows its blanks around the separator.
    QCOMPARE(dialog.timeText(), QStringLiteral("  :  "));
    QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Zorvy"));
    QVERIFY(dialog.CheckBox5->isChecked() && dialog.CheckBox6->isChecked());
}

void ConfigFormTest::pageButtons_data()
{
    QTest::addColumn<int>("page"); // 0 general, 1 playlist/eq, 2 skin
    QTest::newRow("skin") << 2;
    QTest::newRow("playlist/eq") << 1;
    QTest::newRow("general again") << 0;
}

// Each row first presses the button of another page, (page + 1) % 3, so the press under test
// really switches pages: for page 0 that is Button2, then Button1. Afterwards only the chosen
// panel is visible and only its button is disabled.
void ConfigFormTest::pageButtons()
{
    QFETCH(int, page);
    ConfigFixture f;
    TConfigForm &dialog = f.open();
    const QList<QPushButton *> buttons {dialog.Button1, dialog.Button2, dialog.Button3};
    const QList<QWidget *> panels {dialog.GeneralPanel, dialog.PlayListPanel, dialog.SkinPanel};
    // Start from another page, so that each press has something to change.
    QTest::mouseClick(buttons[(page + 1) % 3], Qt::LeftButton);
    QTest::mouseClick(buttons[page], Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(panels[i]->isVisible(), i == page);
        QCOMPARE(buttons[i]->isEnabled(), i != page);
    }
}

// (161, 11) lies on the main window's configuration button. Pressing it twice must not open a
// second dialog, and while the dialog is open the button shows m_cfg_2.bmp.
void ConfigFormTest::oneDialogAtMost()
{
    ConfigFixture f;
    const QPoint config(161, 11);
    f.press(config);
    f.press(config);
    int dialogs = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        dialogs += qobject_cast<TConfigForm *>(window) != nullptr;
    QCOMPARE(dialogs, 1);
    QCOMPARE(f.at(160, 10), f.colour(QStringLiteral("m_cfg_2.bmp")));

    // Closing the window by hand is a Cancel: the flag and the button go back.
    f.form->ConfigForm->close();
    // The dialog is deleted later, not inside close(), so the pointer is polled until it clears.
    QTRY_VERIFY(!f.form->ConfigForm);
    QVERIFY(!f.state.ConfigShown);
    QCOMPARE(f.at(160, 10), f.colour(QStringLiteral("m_cfg_1.bmp")));
    f.press(config);
    QVERIFY(f.form->ConfigForm);
}

void ConfigFormTest::hidingTheMainWindowClosesTheDialog()
{
    ConfigFixture f;
    // With no tray available, hideToTray still hides the window. The unsaved CheckBox3 change must
    // not reach the file, which stays absent.
    f.form->setTrayAvailable([] { return false; });
    f.open().CheckBox3->setChecked(true);
    f.form->hideToTray();
    QTRY_VERIFY(!f.form->ConfigForm);
    QVERIFY(!f.state.ConfigShown);
    QCOMPARE(f.settingsText(), QByteArray("(none)"));
}

void ConfigFormTest::okAfterNoChangeWritesEveryValue()
{
    ConfigFixture f;
    // The input uses CRLF line ends; the output checked below uses LF only.
    f.writeSettings("[GENERAL]\r\nPosLeft=7\r\nTimer=07:30\r\nAssociateFileTypes=1\r\n"
                    "Autoplay=1\r\n[PLAYLIST]\r\nMP3Directory=/music\r\nDocked=1\r\n");
    TConfigForm &dialog = f.open();
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    QTRY_VERIFY(!f.form->ConfigForm);
    QVERIFY(!f.state.ConfigShown);
    // Every value, in the order of the file as it was, then in the order written.
    QCOMPARE(f.settingsText(),
        QByteArray("[GENERAL]\nPosLeft=7\nTimer=07:30\nAssociateFileTypes=1\nAutoplay=1\n"
                   "UseTimer=0\nAlwaysOnTop=0\n"
                   "[PLAYLIST]\nMP3Directory=/music\nDocked=1\nUseMP3Directory=0\n"
                   "ExtLoad=1\n"
                   "[EQUALIZER]\nDocked=0\n"
                   "[SKINS]\nUseSkins=1\nDirectory=Zorvy\n"));
    // The values read from the file also reach the shared state.
    QVERIFY(f.state.Autoplay && f.state.PlaylistDocked && f.state.AssociateFileTypes);
}

void ConfigFormTest::cancelWritesNothing()
{
    ConfigFixture f;
    // The file must survive Cancel byte for byte, CRLF included.
    const QByteArray stored = "[GENERAL]\r\nUseTimer=1\r\nTimer=06:15\r\n";
    f.writeSettings(stored);
    {
        TConfigForm &dialog = f.open();
        dialog.CheckBox2->setChecked(false);
        dialog.CheckBox3->setChecked(true);
        dialog.MaskEdit1->setText(QStringLiteral("09:45"));
        dialog.Edit1->setText(QStringLiteral("/elsewhere"));
        dialog.ComboBox1->setEditText(QStringLiteral("Dark"));
        // Button5 cancels after every kind of control in the dialog has been edited.
        QTest::mouseClick(dialog.Button5, Qt::LeftButton);
    }
    QTRY_VERIFY(!f.form->ConfigForm);
    QCOMPARE(f.settingsText(), stored);

    // Reopening shows the stored values, not the cancelled ones.
    TConfigForm &again = f.open();
    QVERIFY(again.CheckBox2->isChecked());
    QVERIFY(!again.CheckBox3->isChecked());
    QCOMPARE(again.timeText(), QStringLiteral("06:15"));
    QCOMPARE(again.Edit1->text(), QString());
    QCOMPARE(again.ComboBox1->currentText(), QStringLiteral("Zorvy"));
}

void ConfigFormTest::skinListHoldsFoldersOnlyInNameOrder()
{
    ConfigFixture f;
    // A lower-case name must sort first, so the order ignores case. readme.txt must be absent
    // because only folders are listed.
    QDir(f.program.filePath(QStringLiteral("Skins"))).mkdir(QStringLiteral("aqua"));
    TConfigForm &dialog = f.open();
    QStringList listed;
    for (int i = 0; i < dialog.ComboBox1->count(); ++i)
        listed.append(dialog.ComboBox1->itemText(i));
    QCOMPARE(listed,
        (QStringList {QStringLiteral("aqua"), QStringLiteral("Broken"), QStringLiteral("Dark"),
            QStringLiteral("Zorvy")}));
    // Listing the skins does not replace the name in use.
    QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Zorvy"));
}

void ConfigFormTest::alwaysOnTopRoundTrip()
{
    ConfigFixture f;
    f.writeSettings("[GENERAL]\r\nAlwaysOnTop=1\r\n");
    TConfigForm &dialog = f.open();
    QVERIFY(dialog.CheckBox7->isChecked());
    // Ok writes the stored AlwaysOnTop back as 1.
    dialog.Button4Click();
    QVERIFY(f.settingsText().contains("AlwaysOnTop=1\n"));
}

void ConfigFormTest::timeTypedAfterTabDoesNotEnableApply()
{
    ConfigFixture f;
    TConfigForm &dialog = f.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Apply is pressed first so the button starts disabled; any later enabling then comes from the
    // steps below.
    QTest::mouseClick(dialog.Button6, Qt::LeftButton);
    QVERIFY(!dialog.Button6->isEnabled());

    dialog.activateWindow();
    dialog.CheckBox2->setFocus();
    // Tab from CheckBox2 must land on the time field.
    QTest::keyClick(&dialog, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.MaskEdit1);
    // Typing the digits fills the mask around its colon without counting as an edit.
    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("0745"));
    QCOMPARE(dialog.timeText(), QStringLiteral("07:45"));
    QVERIFY(!dialog.Button6->isEnabled());
    // A click into the field counts as an edit.
    QTest::mouseClick(dialog.MaskEdit1, Qt::LeftButton);
    QVERIFY(dialog.Button6->isEnabled());
    dialog.Button6Click();

    // Ok stores the typed time whether Apply is enabled or not.
    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Home);
    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("21"));
    QVERIFY(!dialog.Button6->isEnabled());
    dialog.Button4Click();
    QVERIFY(f.settingsText().contains("Timer=21:45\n"));
    QCOMPARE(f.state.Timer, QStringLiteral("21:45"));
}

void ConfigFormTest::storedTimeShowsAndStaysAsStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown"); // unfilled digits show as the mask's blank
    // Each row pairs a stored time with its display. A stored space shows as the mask blank '_',
    // and timeText turns it back into a space.
    QTest::newRow("two hour digits") << "07:30"
                                     << "07:30";
    // As the alarm stores a time typed with one hour digit.
    QTest::newRow("one hour digit") << " 7:30"
                                    << "_7:30";
    QTest::newRow("empty") << "  :  "
                           << "__:__";
    QTest::newRow("minutes unfilled") << "21:  "
                                      << "21:__";
}

// A stored time shows as it was stored, and Ok stores it unchanged.
void ConfigFormTest::storedTimeShowsAndStaysAsStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ConfigFixture f;
    // An LF-only file holding just the time under GENERAL.
    f.writeSettings("[GENERAL]\nTimer=" + stored.toUtf8() + "\n");
    TConfigForm &dialog = f.open();
    QCOMPARE(dialog.MaskEdit1->displayText(), shown);
    QCOMPARE(dialog.timeText(), stored);
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    QTRY_VERIFY(!f.form->ConfigForm);
    // The leading newline makes the match a whole Timer line, so a longer key that ends in Timer
    // cannot satisfy it.
    const QByteArray line = "\nTimer=" + stored.toUtf8() + '\n';
    QVERIFY2(f.settingsText().contains(line), f.settingsText().constData());
    QCOMPARE(f.state.Timer, stored);
}

void ConfigFormTest::aFailedSaveKeepsTheDialogOpen()
{
    ConfigFixture f;
    // A folder where the settings file should be: nothing can be written there.
    QDir().mkpath(f.settings.fileName());
    TConfigForm &dialog = f.open();
    // Ok must ask exactly one Critical question whose text starts with the failure message, and it
    // must leave the dialog open with Apply still enabled.
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].icon, Dialogs::Icon::Critical);
    QVERIFY(f.dialogs.questions[0].filter.startsWith(QStringLiteral("Failed to set data for")));
    QVERIFY(f.form->ConfigForm && dialog.isVisible());
    QVERIFY(dialog.Button6->isEnabled());
}

// The position, the sort mode and the equalizer switch belong to the run: only the close stores
// them, and the dialog leaves them as the windows show them.
void ConfigFormTest::dialogKeepsPositionSortAndEqualizerSwitch()
{
    ConfigFixture f;
    // The stored position, sort flag and equalizer flag differ from the live values set below, so
    // writing or reloading them would show in the checks.
    f.writeSettings("[GENERAL]\r\nPosLeft=200\r\nPosTop=200\r\n[PLAYLIST]\r\nSorted=1\r\n"
                    "[EQUALIZER]\r\nDisabled=0\r\n");
    f.form->move(300, 310);
    f.state.SortButtonUp = false;
    f.state.PlaylistFiles.setSorted(true);
    f.state.EqDisableButtonUp = true;
    TConfigForm &dialog = f.open();
    // Apply, then Ok: neither may move the window or change the sort and equalizer state.
    dialog.Button6Click();
    dialog.Button4Click();
    QCOMPARE(f.form->pos(), QPoint(300, 310));
    QVERIFY(!f.state.SortButtonUp);
    QVERIFY(f.state.PlaylistFiles.sorted());
    QVERIFY(f.state.EqDisableButtonUp);
}

void ConfigFormTest::newSkinReloadsEveryOpenWindow()
{
    ConfigFixture f;
    // The skin in use is shaped; the new one is not.
    f.relayout("[Transparency Main]\r\nEnabled=1\r\nX=0\r\nY=0\r\n");
    f.form->reloadSkin(f.state.SkinFolder);
    QVERIFY(f.form->shape().isShaped());
    // The playlist and equalizer windows are open before the switch, and these same window objects
    // must be reloaded.
    f.form->ShowPlaylist();
    auto *playlist = qobject_cast<TPlayListForm *>(f.form->PlayListForm.data());
    QVERIFY(playlist);
    f.form->ShowEqualizer();
    auto *equalizer = qobject_cast<TEQForm *>(f.form->EQForm.data());
    QVERIFY(equalizer);

    TConfigForm &dialog = f.open();
    // Apply alone switches the skin while the dialog stays open.
    dialog.ComboBox1->setEditText(QStringLiteral("Dark"));
    dialog.Button6Click();

    QCOMPARE(f.state.SkinName, QStringLiteral("Dark"));
    // The main window takes the size of Dark's main.bmp, 300 by 180, and shows Dark's colour at
    // its corner.
    QCOMPARE(f.form->size(), QSize(300, 180));
    QCOMPARE(f.at(0, 0), ConfigFixture::DarkMain);
    // The buttons lie on top of the new face, where the new layout puts them.
    QCOMPARE(f.at(10, 10), f.dark.colour(QStringLiteral("m_vol_1.bmp")));
    QVERIFY(!f.form->shape().isShaped());
    // The layout file is now read from the new skin's folder.
    QCOMPARE(f.form->SkinLayout->fileName(), f.skinFolder("Dark") + QStringLiteral("/Zorvy.cfg"));
    // The open windows take the sizes and colours of Dark's playlist.bmp and eq.bmp.
    QCOMPARE(playlist->size(), QSize(320, 400));
    QCOMPARE(playlist->canvas().pixel(300, 390), ConfigFixture::DarkPlaylist);
    QCOMPARE(equalizer->size(), QSize(160, 70));
    QCOMPARE(equalizer->canvas().pixel(155, 65), ConfigFixture::DarkEqualizer);
    // A complete skin raises no question, and its name is stored.
    QVERIFY(f.dialogs.questions.isEmpty());
    QVERIFY(f.settingsText().contains("Directory=Dark\n"));
}

void ConfigFormTest::incompleteSkinKeepsTheSkinInUse_data()
{
    // Broken is a folder that lacks one file; Nowhere does not exist at all.
    QTest::addColumn<QString>("name");
    QTest::newRow("a file missing") << "Broken";
    QTest::newRow("no such folder") << "Nowhere";
}

void ConfigFormTest::incompleteSkinKeepsTheSkinInUse()
{
    QFETCH(QString, name);
    ConfigFixture f;
    f.form->ShowPlaylist();
    TConfigForm &dialog = f.open();
    dialog.ComboBox1->setEditText(name);
    dialog.Button4Click();

    // Exactly one Warning names the folder and the pattern of the images it needs. The skin in
    // use, its stored name, the main face and the open playlist's size must all stay as they were.
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(f.dialogs.questions[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(f.dialogs.questions[0].filter,
        QStringLiteral("Can not find required files: ") + f.skinFolder(name.toLatin1().constData())
            + QStringLiteral("/*.bmp"));
    QCOMPARE(f.state.SkinName, QStringLiteral("Zorvy"));
    QVERIFY(f.settingsText().contains("Directory=Zorvy\n"));
    QCOMPARE(f.at(0, 0), f.colour(QStringLiteral("main.bmp")));
    QVERIFY(f.form->PlayListForm);
    QCOMPARE(f.form->PlayListForm->size(), QSize(350, 500));
    // The other settings are written all the same, and the dialog closes.
    QVERIFY(f.settingsText().contains("UseSkins=1\n"));
    QTRY_VERIFY(!f.form->ConfigForm);
}

QTEST_MAIN(ConfigFormTest)
#include "ConfigFormTest.moc"
