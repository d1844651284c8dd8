// The jump box over the playlist, driven by the keyboard, with the real engine on the silent
// output.
#include "AudioFixtures.h"

#include "core/DataModule.h"
#include "core/Settings.h"
#include "support/TestSkin.h"
#include "ui/main/MainForm.h"
#include "ui/playlist/JumpBox.h"
#include "ui/playlist/PlayListForm.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace zorvy;

namespace {

// Entries before the songs, so that the song found lies below the rows first shown.
constexpr int Fillers = 40;

// The main window on the test skin, its engine as the program makes it, and the controller;
// the playlist holds short tones whose names are their titles.
struct Player
{
    Player()
    {
        state.SkinFolder = skin.folder();
        form.setSettings(settings);
        if (!form.LoadSkinBitmaps())
            throw std::runtime_error("test skin did not load");
        form.OpenSkinLayout();
        form.XaudioPlayer1 = createAudioEngine();
        form.connectEngine(*form.XaudioPlayer1);
        module = std::make_unique<TDataModule1>(state, *form.XaudioPlayer1, form);
        form.DataModule1 = module.get();
        form.show();
        for (const char *name : {"Alpha - One", "Beyonc\u00e9 - Halo", "Bravo - Two", "Halo Theme"})
            paths.append(audio.tone(QString::fromUtf8(name) + QStringLiteral(".mp3"), 2));
        if (paths.contains(QString()))
            throw std::runtime_error("cannot make the tones");
        QStringList entries;
        for (int i = 0; i < Fillers; ++i)
            entries.append(QStringLiteral("/music/Filler %1.mp3").arg(i));
        state.PlaylistFiles.assign(entries + paths);
    }
    ~Player()
    {
        form.XaudioPlayer1->Stop();
        form.DataModule1 = nullptr;
        module.reset();
    }

    QStringList shown() const
    {
        QStringList rows;
        const QAbstractItemModel *model = form.jumpBox()->resultList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }
    void type(const QString &text) const { QTest::keyClicks(form.jumpBox()->queryLine(), text); }
    void key(Qt::Key key) const { QTest::keyClick(form.jumpBox()->queryLine(), key); }

    test::TestSkin skin;
    test::AudioFixtures audio;
    QTemporaryDir dir;
    SettingsStore settings {dir.filePath(QStringLiteral("Zorvy.conf"))};
    SharedState state;
    TMainForm form {state};
    std::unique_ptr<TDataModule1> module;
    QStringList paths;
};

} // namespace

class JumpBoxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsAndPlaysFromTheKeyboard()
    {
        Player p;
        QVERIFY(!p.state.PlaylistShown);

        // J opens the playlist window too, and the box lies over it.
        QTest::keyClick(&p.form, Qt::Key_J);
        QVERIFY(p.form.jumpBox());
        QVERIFY(p.form.jumpBox()->isVisible());
        QVERIFY(p.state.PlaylistShown);
        QCOMPARE(p.form.jumpBox()->parentWidget(), p.form.PlayListForm.data());
        QCOMPARE(p.shown().size(), Fillers + 4);
        QCOMPARE(p.form.jumpBox()->chosenEntry(), 0); // the current entry

        p.type(QStringLiteral("HALO"));
        QCOMPARE(p.shown(), QStringList({"Beyonc\u00e9 - Halo", "Halo Theme"}));
        QCOMPARE(p.form.jumpBox()->chosenEntry(), Fillers + 1);
        p.type(QStringLiteral(" beyonce"));
        QCOMPARE(p.shown(), QStringList({"Beyonc\u00e9 - Halo"}));
        for (int i = 0; i < 8; ++i)
            p.key(Qt::Key_Backspace);
        p.key(Qt::Key_Down);
        p.key(Qt::Key_Down); // the last row stays chosen
        QCOMPARE(p.form.jumpBox()->chosenEntry(), Fillers + 3);
        p.key(Qt::Key_Up);
        p.key(Qt::Key_Down);

        p.key(Qt::Key_Return);
        QTRY_VERIFY(!p.form.jumpBox());
        QCOMPARE(p.module->CurrentIndex, Fillers + 3);
        QTRY_VERIFY(p.state.IsPlaying);
        QCOMPARE(p.form.TitleText, QStringLiteral("Halo Theme"));
        // The list scrolled to show it (as far as its end lets it).
        const int top = p.state.PlaylistTopIndex;
        QVERIFY2(top > 0 && top <= Fillers + 3 && Fillers + 3 < top + TPlayListForm::Rows,
            qPrintable(QString::number(top)));

        // Ctrl+J in the playlist window; Enter with nothing found does nothing, Escape closes.
        auto *playlist = qobject_cast<TPlayListForm *>(p.form.PlayListForm);
        QVERIFY(playlist);
        QTest::keyClick(playlist, Qt::Key_J, Qt::ControlModifier);
        QVERIFY(p.form.jumpBox());
        QCOMPARE(p.form.jumpBox()->chosenEntry(), Fillers + 3); // the song that plays
        p.type(QStringLiteral("zeppelin"));
        QCOMPARE(p.shown(), QStringList());
        p.key(Qt::Key_Enter);
        QVERIFY(p.form.jumpBox());
        p.key(Qt::Key_Escape);
        QTRY_VERIFY(!p.form.jumpBox());
        QCOMPARE(p.module->CurrentIndex, Fillers + 3);
        QCOMPARE(p.module->currentTrack().path, p.paths.at(3));
    }

    // Entries removed while the box is open: Enter plays the song chosen, where it now stands.
    void playsTheChosenSongAfterTheListChanged()
    {
        Player p;
        QTest::keyClick(&p.form, Qt::Key_J);
        QVERIFY(p.form.jumpBox());
        p.type(QStringLiteral("two"));
        QCOMPARE(p.form.jumpBox()->chosenEntry(), Fillers + 2);

        TDataModule1::toggleSelection(p.state, 0);
        p.module->removeSelectedEntries();
        p.key(Qt::Key_Return);
        QTRY_VERIFY(!p.form.jumpBox());
        QCOMPARE(p.module->CurrentIndex, Fillers + 1);
        QCOMPARE(p.module->currentTrack().path, p.paths.at(2));
        QTRY_VERIFY(p.state.IsPlaying);
    }
};

QTEST_MAIN(JumpBoxTest)
#include "JumpBoxTest.moc"
