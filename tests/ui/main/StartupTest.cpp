// The main window's creation, first show and close, and files handed to a running player.
#include "core/DataModule.h"
#include "core/OpenPaths.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"
#include "platform/Version.h"
#include "skin/SkinFiles.h"
#include "skin/SkinLayout.h"
#include "support/FakeEngine.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSkin.h"
#include "ui/main/MainForm.h"
#include "ui/main/StartUpReads.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zorvy;

namespace {

// A program folder whose Skins/Zorvy is the synthetic test skin.
struct Program
{
    test::TestSkin skin;
    QTemporaryDir folder;
    QTemporaryDir config;

    Program()
    {
        QDir(folder.path()).mkpath(QStringLiteral("Skins"));
        QFile::link(skin.folder(), folder.filePath(QStringLiteral("Skins/Zorvy")));
    }
    QString settingsFile() const { return config.filePath(QStringLiteral("Zorvy.conf")); }
    void writeSettings(const QByteArray &text) const
    {
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray settingsText() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A music folder of empty "songs", the files of each folder given as its relative paths.
struct Music
{
    QTemporaryDir folder;

    explicit Music(std::initializer_list<const char *> files)
    {
        for (const char *name : files) {
            const QString path = folder.filePath(QLatin1String(name));
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
    }
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    QByteArray settings() const
    {
        return "[PLAYLIST]\r\nUseMP3Directory=1\r\nMP3Directory=" + folder.path().toUtf8() + "\r\n";
    }
};

struct Player
{
    SharedState state;
    SettingsStore settings;
    TMainForm form;
    FakeEngine *engine;

    explicit Player(const Program &program)
        : settings(program.settingsFile())
        , form(state)
        , engine(new FakeEngine)
    {
        form.XaudioPlayer1.reset(engine);
    }
};

// The window created and shown, then the controller made, as the program entry does.
struct StartedPlayer : Player
{
    TDataModule1 controller;

    explicit StartedPlayer(const Program &program)
        : Player(program)
        , controller(state, *engine, form)
    {
        form.FormCreate(settings, program.folder.path());
        form.show();
        form.DataModule1 = &controller;
    }
    ~StartedPlayer() { form.DataModule1 = nullptr; }
};

// What a test expects of the whole face.
enum class Face
{
    Background,
    White,
    Any,
};

} // namespace

Q_DECLARE_METATYPE(Face)

class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noSettingsGiveTheDefaults()
    {
        Program program;
        Player player(program);
        // Created with the name and the version that --version prints.
        QCOMPARE(
            player.form.windowTitle(), QStringLiteral("Zorvy ") + QLatin1String(ProgramVersion));
        QVERIFY(player.form.FormCreate(player.settings, program.folder.path()));
        QCOMPARE(player.form.pos(), QPoint(200, 200));
        QCOMPARE(player.form.size(), program.skin.size(QStringLiteral("main.bmp")));
        QVERIFY(player.state.SortButtonUp);
        QVERIFY(!player.state.PlaylistFiles.sorted());
        QVERIFY(player.state.ExtLoad);
        QCOMPARE(player.state.SkinFolder, program.folder.path() + QStringLiteral("/Skins/Zorvy"));
        QCOMPARE(player.form.HelpText,
            QStringLiteral("Zorvy ") + QLatin1String(ProgramVersion)
                + QStringLiteral(" by the Zorvy developers"));
        // The application's title, until a song sets the captions.
        QCOMPARE(player.form.windowTitle(), QStringLiteral("[Zorvy]"));
        QVERIFY(!QFile::exists(program.settingsFile()));
    }

    // The skin read beside the start is the one the window would have read, or none: then
    // the window reads its own. Made as the program makes them, before the window.
    void startUpReadsGiveTheWindowItsSkin_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("otherProgramFolder");
        QTest::addColumn<bool>("readerOnlyBitmap");
        QTest::addColumn<bool>("taken");

        QTest::newRow("the default skin") << QByteArray() << false << false << true;
        QTest::newRow("a skin named in the settings")
            << QByteArray("[SKINS]\r\nDirectory=Other\r\n") << false << false << true;
        QTest::newRow("read for another folder") << QByteArray() << true << false << false;
        // A bitmap with a palette needs Qt's reader, which the early read does not use.
        QTest::newRow("a bitmap for the image reader") << QByteArray() << false << true << false;
    }
    void startUpReadsGiveTheWindowItsSkin()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, otherProgramFolder);
        QFETCH(bool, readerOnlyBitmap);
        QFETCH(bool, taken);
        Program program;
        QFile::link(program.skin.folder(), program.folder.filePath(QStringLiteral("Skins/Other")));
        if (!settings.isEmpty())
            program.writeSettings(settings);
        QImage logo(30, 20, QImage::Format_Indexed8);
        logo.setColorTable({qRgb(12, 34, 56)});
        logo.fill(0);
        if (readerOnlyBitmap)
            QVERIFY(logo.save(program.skin.path(QStringLiteral("m_logo.bmp")), "BMP"));
        QTemporaryDir elsewhere;
        QDir(elsewhere.path()).mkpath(QStringLiteral("Skins"));
        QFile::link(program.skin.folder(), elsewhere.filePath(QStringLiteral("Skins/Zorvy")));

        StartUpReads reads(
            program.settingsFile(), otherProgramFolder ? elsewhere.path() : program.folder.path());
        reads.becomePlayer(); // this process draws text
        Player player(program);
        player.form.takeStartUpReads(reads);
        QVERIFY(player.form.FormCreate(player.settings, program.folder.path()));
        QCOMPARE(player.form.size(), program.skin.size(QStringLiteral("main.bmp")));
        // Taken once: a second asker reads for itself.
        QVERIFY(!reads.takeMainBitmaps(player.state.SkinFolder));

        StartUpReads again(
            program.settingsFile(), otherProgramFolder ? elsewhere.path() : program.folder.path());
        again.becomePlayer();
        const std::optional<SkinBitmaps> read = again.takeMainBitmaps(player.state.SkinFolder);
        QCOMPARE(read.has_value(), taken);
        SkinBitmaps own(skinfiles::MainBitmaps);
        QVERIFY(own.LoadSkinBitmaps(player.state.SkinFolder));
        QCOMPARE(own.at(1).pixel(0, 0),
            readerOnlyBitmap ? logo.pixel(0, 0)
                             : program.skin.colour(QStringLiteral("m_logo.bmp")));
        if (read) {
            for (int i = 0; i < int(std::size(skinfiles::MainBitmaps)); ++i)
                QCOMPARE(read->at(i), own.at(i));
        }
    }

    void storedPositionAndModes()
    {
        Program program;
        program.writeSettings("[GENERAL]\r\nPosLeft=0x64\r\nPosTop=150\r\nShuffleMode=1\r\n"
                              "RepeatMode=1\r\n[PLAYLIST]\r\nSorted=0\r\n");
        Player player(program);
        QVERIFY(player.form.FormCreate(player.settings, program.folder.path()));
        QCOMPARE(player.form.pos(), QPoint(100, 150));
        QVERIFY(player.state.PlaylistFiles.sorted());
        // Shuffle and repeat are read at the first show only, not at creation.
        QVERIFY(!player.state.ShuffleMode);
        player.form.show();
        QVERIFY(player.state.ShuffleMode && player.state.RepeatMode);
        QVERIFY(!player.state.FirstShow);

        // A later show after a hide does not read them again.
        player.state.ShuffleMode = false;
        player.form.hide();
        player.form.show();
        QVERIFY(!player.state.ShuffleMode);
    }

    void missingBitmapFailsTheCreation()
    {
        Program program;
        program.skin.remove(QStringLiteral("m_vu_2.bmp"));
        ScriptedDialogs dialogs;
        Player player(program);
        QVERIFY(!player.form.FormCreate(player.settings, program.folder.path()));
        // The window only reports which file failed; its caller tells the user.
        QCOMPARE(player.form.failedSkinFile(), QStringLiteral("m_vu_2.bmp"));
        QVERIFY(dialogs.questions.isEmpty());

        showMissingSkinFiles(player.state.SkinFolder);
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(dialogs.questions.at(0).filter,
            QStringLiteral("Can not find required files: ") + program.folder.path()
                + QStringLiteral("/Skins/Zorvy/*.bmp"));
        QCOMPARE(dialogs.questions.at(0).icon, Dialogs::Icon::Warning);
    }

    void farLayoutValues_data()
    {
        QTest::addColumn<QByteArray>("from"); // X1, Y1 of images, X, Y of the transparency
        QTest::addColumn<QByteArray>("textFrom"); // X1, Y1 of text fields
        QTest::addColumn<QByteArray>("to"); // X2, Y2
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<Face>("face");
        const QByteArray max = "2147483647";
        const QByteArray min = "-2147483648";
        const QByteArray hex = "$7FFFFFFF";
        QTest::newRow("int max") << max << max << max << max << Face::Background;
        QTest::newRow("hex int max") << hex << hex << hex << hex << Face::Background;
        QTest::newRow("int min to int max") << min << min << max << QByteArray("8") << Face::White;
        // What so large a font shows is the font engine's affair.
        QTest::newRow("pixel size int min") << max << QByteArray("0") << max << min << Face::Any;
        QTest::newRow("point size int max") << max << QByteArray("0") << max << max << Face::Any;
    }
    void farLayoutValues()
    {
        // Sums of such values and bitmap sides overflowed int, which the sanitizer build stops at.
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, textFrom);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, size);
        QFETCH(Face, face);
        Program program;
        QByteArray layout;
        for (const char *section : {"Main Logo", "Main Exit", "Main Minimize", "Volume", "Mute",
                 "Balance", "Shuffle", "Main Repeat", "Config", "Main EQ", "Previous", "Playlist",
                 "Stop", "Play", "Main Pause", "Next", "Main Diod", "Main VU"})
            layout += QByteArray("[") + section + "]\nX1=" + from + "\nY1=" + from + "\n";
        for (const char *section : {"Title", "Artist", "Length", "Time", "Current", "Total",
                 "Bitrate", "Frequency", "Help"}) {
            layout += QByteArray("[") + section + "]\nX1=" + textFrom + "\nY1=" + textFrom
                + "\nX2=" + to + "\nY2=" + to + "\nSize=" + size + "\n";
        }
        layout += "[Transparency Main]\nEnabled=1\nX=" + from + "\nY=" + from + "\n";
        program.skin.writeLayout(layout);

        Player player(program);
        QVERIFY(player.form.FormCreate(player.settings, program.folder.path()));
        player.form.show();
        player.form.FormPaint();
        player.form.DrawVU(1, 1);
        // Every element lies far off the face.
        for (int x : {0, 175, 349}) {
            for (int y : {0, 100, 199})
                QVERIFY(!player.form.HitElement(x, y, false));
        }
        if (face == Face::Any)
            return;
        // No image shows. A text field from one end to the other covers the face, white since
        // its corner has no background pixel, and its text starts far above.
        const QRgb colour = face == Face::White ? qRgb(255, 255, 255)
                                                : program.skin.colour(QStringLiteral("main.bmp"));
        const QImage &canvas = player.form.canvas();
        int others = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x)
                others += canvas.pixel(x, y) != colour;
        }
        QCOMPARE(others, 0);
    }

    void closeStopsTheEngineAndStoresTheRun()
    {
        Program program;
        Player player(program);
        QVERIFY(player.form.FormCreate(player.settings, program.folder.path()));
        player.form.show();
        player.form.move(123, 45);
        player.state.ShuffleMode = true;
        player.state.SortButtonUp = false;
        player.state.EqDisableButtonUp = true;
        player.state.PlaylistFiles.add(QStringLiteral("/a.mp3"));
        player.form.close();

        QCOMPARE(player.engine->calls.mid(player.engine->calls.size() - 3),
            (QStringList {
                QStringLiteral("Stop"), QStringLiteral("OutputReset"), QStringLiteral("Exit")}));
        QVERIFY(player.state.PlaylistFiles.isEmpty());
        QCOMPARE(program.settingsText(),
            QByteArray("[GENERAL]\nShuffleMode=1\nRepeatMode=0\nPosLeft=123\nPosTop=45\nScale=0\n"
                       "[PLAYLIST]\nOpen=0\nSorted=0\n[EQUALIZER]\nDisabled=1\nOpen=0\n"
                       "[REPLAYGAIN]\nMode=Off\n"));
    }

    void isMpegFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("song");
        QTest::newRow("mp3") << "/m/a.mp3" << true;
        QTest::newRow("MP2") << "/m/a.MP2" << true;
        QTest::newRow("mp3x") << "/m/a.mp3x" << true;
        QTest::newRow("dotted folder") << "/m.mp3/list" << false;
        QTest::newRow("m3u") << "/m/a.m3u" << false;
        QTest::newRow("mpg") << "/m/a.mpg" << false;
        QTest::newRow("no dot") << "/m/mp3" << false;
    }
    void isMpegFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, song);
        QCOMPARE(IsMpegFile(name), song);
    }

    void handedOverFiles()
    {
        Program program;
        Player player(program);
        QVERIFY(player.form.FormCreate(player.settings, program.folder.path()));
        TDataModule1 controller(player.state, *player.engine, player.form);
        player.form.DataModule1 = &controller;
        player.form.startUpDone();
        QTemporaryDir music;
        const QString first = music.filePath(QStringLiteral("First Song.mp3"));
        const QString second = music.filePath(QStringLiteral("second.mp3"));
        const QString list = music.filePath(QStringLiteral("list.m3u"));
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile listFile(list);
        QVERIFY(listFile.open(QIODevice::WriteOnly));
        listFile.write("/x/one.mp3\r\n/x/two.mp3\r\n");
        listFile.close();

        // The first song plays; the second waits until the engine has reported the start, then
        // only joins the playlist since something plays.
        player.form.openHandedOverFile(first);
        player.form.openHandedOverFile(second);
        QCOMPARE(player.state.PlaylistFiles.items(), QStringList {first});
        QCOMPARE(player.form.windowTitle(), QStringLiteral("[Zorvy] First Song"));
        QVERIFY(player.engine->calls.contains(QStringLiteral("Play")));
        player.engine->reportState(1);
        QTRY_COMPARE(player.state.PlaylistFiles.count(), 2);
        QCOMPARE(player.engine->calls.count(QStringLiteral("Play")), 1);
        QCOMPARE(player.form.windowTitle(), QStringLiteral("[Zorvy] First Song"));

        // Any other file is a playlist that replaces the list.
        player.form.openHandedOverFile(list);
        QCOMPARE(player.state.PlaylistFiles.items(),
            (QStringList {QStringLiteral("/x/one.mp3"), QStringLiteral("/x/two.mp3")}));

        // Once nothing plays, a handed-over song plays at once.
        player.engine->reportState(0);
        player.form.openHandedOverFile(second);
        QCOMPARE(player.form.windowTitle(), QStringLiteral("[Zorvy] second"));
        QCOMPARE(player.engine->calls.count(QStringLiteral("Play")), 2);
        player.form.DataModule1 = nullptr;
    }

    // A second start was told its files arrived: a close before their turn came keeps them in
    // the stored playlist.
    void filesWaitingAtTheCloseAreKept()
    {
        Program program;
        const Music music {"first.mp3", "second.mp3", "third.mp3"};
        StartedPlayer player(program);
        player.form.startUpDone();
        player.form.openHandedOverFile(music.path("first.mp3"));
        player.form.openHandedOverFile(music.path("second.mp3"));
        player.form.openHandedOverFile(music.path("third.mp3"));
        // The first still waits for the engine to report its start.
        QCOMPARE(player.state.PlaylistFiles.count(), 1);

        player.form.close();
        QFile stored(QFileInfo(program.settingsFile()).dir().filePath(QStringLiteral("Zorvy.m3u")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray text = stored.readAll();
        for (const char *name : {"first.mp3", "second.mp3", "third.mp3"})
            QVERIFY2(text.contains(music.path(name).toUtf8()), name);
    }

    // The start-up scan adds each folder's files as it reads it and shows "Total" as it goes,
    // so a long scan shows its progress.
    void sessionComesBack_data()
    {
        // The first run's playlist and current entry as names in the music folder; the
        // second run has the scan on or off, and the folder may lose a file in between.
        QTest::addColumn<bool>("scan");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<int>("secondCurrent");

        QTest::newRow("no scan: the stored list") << false << QStringList {"c.mp3", "a.mp3"} << 1
                                                  << "" << QStringList {"c.mp3", "a.mp3"} << 1;
        QTest::newRow("no scan: a gone entry stays listed")
            << false << QStringList {"c.mp3", "a.mp3"} << 0 << "c.mp3"
            << QStringList {"c.mp3", "a.mp3"} << 0;
        QTest::newRow("scan: its own list, the stored current")
            << true << QStringList {"a.mp3", "b.mp3", "c.mp3"} << 2 << ""
            << QStringList {"a.mp3", "b.mp3", "c.mp3"} << 2;
        QTest::newRow("scan: the current is gone from the folder")
            << true << QStringList {"a.mp3", "b.mp3", "c.mp3"} << 2 << "c.mp3"
            << QStringList {"a.mp3", "b.mp3"} << 0;
    }

    void sessionComesBack()
    {
        QFETCH(bool, scan);
        QFETCH(QStringList, first);
        QFETCH(int, current);
        QFETCH(QString, removed);
        QFETCH(QStringList, second);
        QFETCH(int, secondCurrent);
        Program program;
        Music music {"a.mp3", "b.mp3", "c.mp3"};
        if (scan)
            program.writeSettings(music.settings());
        const auto paths = [&music](const QStringList &names) {
            QStringList list;
            for (const QString &name : names)
                list << music.path(name.toUtf8().constData());
            return list;
        };
        {
            StartedPlayer player(program);
            player.controller.DataModule1Create(player.settings);
            player.state.PlaylistFiles.assign(paths(first));
            player.controller.CurrentIndex = current;
            player.engine->volume = 0x1000'2000;
            player.state.BalanceLevel = 30;
            player.state.Muted = true;
            player.form.close();
        }
        if (!removed.isEmpty())
            QVERIFY(QFile::remove(music.path(removed.toUtf8().constData())));

        StartedPlayer player(program);
        player.controller.DataModule1Create(player.settings);
        QCOMPARE(player.state.PlaylistFiles.items(), paths(second));
        QCOMPARE(player.controller.CurrentIndex, secondCurrent);
        QCOMPARE(player.form.TotalText, QString::number(second.size()));
        QVERIFY(player.state.PlayButtonUp);
        QCOMPARE(player.engine->volume, quint32(0x1000'2000));
        QCOMPARE(player.state.BalanceLevel, 30);
        QVERIFY(player.state.Muted);
        QVERIFY(player.engine->calls.contains(QStringLiteral("OutputMute")));
        QVERIFY(player.engine->calls.contains(QStringLiteral("SetOutputVolume 30 255 255")));
        // The current entry is the one opened last.
        QStringList opened = player.engine->calls.filter(QStringLiteral("InputOpen "));
        if (QFile::exists(paths(second).at(secondCurrent)))
            QCOMPARE(opened.last(), "InputOpen " + paths(second).at(secondCurrent));
    }

    void storedListWithRawBytesComesBackWhole()
    {
        // Names that are not UTF-8 must reach the next run byte for byte.
        Program program;
        const QString raw = pathFromBytes("/music/caf\xe9 \xff.mp3");
        {
            StartedPlayer player(program);
            player.controller.DataModule1Create(player.settings);
            player.state.PlaylistFiles.assign({QStringLiteral("/music/a.mp3"), raw});
            player.form.close();
        }
        StartedPlayer player(program);
        player.controller.DataModule1Create(player.settings);
        QCOMPARE(player.state.PlaylistFiles.items(), (QStringList {"/music/a.mp3", raw}));
    }

    // A kill during the last run's saves left their temporaries beside the settings; the
    // start takes the stored session all the same and removes them.
    void startRemovesWhatKilledSavesLeft()
    {
        Program program;
        {
            StartedPlayer player(program);
            player.controller.DataModule1Create(player.settings);
            player.state.PlaylistFiles.assign({QStringLiteral("/music/a.mp3")});
            player.form.close();
        }
        const QDir folder(program.config.path());
        const QStringList left {QStringLiteral("Zorvy.conf.AbCdEf"), QStringLiteral(".zorvy-2kq9")};
        for (const QString &name : left) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.setFileTime(
                QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
        }
        StartedPlayer player(program);
        player.controller.DataModule1Create(player.settings);
        QCOMPARE(player.state.PlaylistFiles.items(), QStringList {QStringLiteral("/music/a.mp3")});
        for (const QString &name : left)
            QVERIFY2(!folder.exists(name), qPrintable(name));
    }

    void scanShowsItsProgressInTotal()
    {
        Program program;
        Music music {"a.mp3", "b.mp3", "one/c.mp3", "one/two/d.mp3", "three/e.mp3"};
        program.writeSettings(music.settings());
        StartedPlayer player(program);
        // The texts the window shows whenever the scan lets events through.
        QStringList totals;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (totals.isEmpty() || totals.last() != player.form.TotalText)
                totals.append(player.form.TotalText);
        });
        watch.start(0);
        player.controller.DataModule1Create(player.settings);
        watch.stop();

        QVERIFY(!totals.isEmpty());
        QCOMPARE(totals.first(), QStringLiteral("2")); // the first folder's, during the scan
        QCOMPARE(player.form.TotalText, QStringLiteral("5"));
        QCOMPARE(player.state.PlaylistFiles.items(),
            (QStringList {music.path("a.mp3"), music.path("b.mp3"), music.path("one/c.mp3"),
                music.path("one/two/d.mp3"), music.path("three/e.mp3")}));
        QVERIFY(player.state.PlayButtonUp);
    }

    void closeDuringTheScan_data()
    {
        QTest::addColumn<bool>("fromTheMenu");
        QTest::newRow("Main Exit") << false;
        QTest::newRow("menu exit") << true;
    }

    // Closing while the start-up scan handles events ends the run there: the scan stops, nothing
    // touches the freed lists or the ended engine, no window is reopened, the settings are
    // stored once.
    void closeDuringTheScan()
    {
        QFETCH(bool, fromTheMenu);
        Program program;
        Music music {"a/1.mp3", "b/2.mp3", "c/3.mp3"};
        program.writeSettings(music.settings() + "Open=1\r\n[EQUALIZER]\r\nOpen=1\r\n");
        StartedPlayer player(program);
        QByteArray stored;
        QTimer::singleShot(0, &player.form, [&] {
            if (fromTheMenu) {
                player.controller.DataModuleFormexit1Click();
            } else {
                const zorvy::SkinLayout &layout = *player.form.SkinLayout;
                QTest::mouseClick(&player.form, Qt::LeftButton, {},
                    QPoint(layout.ReadInteger(QStringLiteral("Main Exit"), QStringLiteral("X1"), 0),
                        layout.ReadInteger(QStringLiteral("Main Exit"), QStringLiteral("Y1"), 0)));
            }
            stored = program.settingsText();
            QFile::remove(program.settingsFile());
        });
        player.controller.DataModule1Create(player.settings);
        QCoreApplication::processEvents();

        QVERIFY(player.state.PlaylistFiles.isEmpty());
        QCOMPARE(player.engine->calls.last(), QStringLiteral("Exit"));
        QVERIFY(!player.state.PlaylistShown && !player.state.EqualizerShown);
        QVERIFY(stored.contains("[GENERAL]"));
        QVERIFY(!QFile::exists(program.settingsFile()));
        // The program entry then ends instead of running the message loop.
        QVERIFY(player.controller.runEnded());
        // Nor is a file taken that came meanwhile.
        player.form.openHandedOverFile(music.path("a/1.mp3"));
        player.form.startUpDone();
        QVERIFY(player.state.PlaylistFiles.isEmpty());
        QCOMPARE(player.engine->calls.last(), QStringLiteral("Exit"));
    }

    // Files given to this start and those a second start hands over during the start-up scan
    // wait for its end, then are taken in the order they came.
    void filesHandedOverDuringTheStartUp()
    {
        Program program;
        Music music {"found.mp3", "sub/more.mp3"};
        const Music elsewhere {"own.mp3", "later.mp3"};
        program.writeSettings(music.settings());
        StartedPlayer player(program);
        const QString own = elsewhere.path("own.mp3");
        const QString later = elsewhere.path("later.mp3");
        player.form.openHandedOverFile(own);
        QTimer::singleShot(0, &player.form, [&] { player.form.openHandedOverFile(later); });
        player.controller.DataModule1Create(player.settings);
        const QStringList scanned {music.path("found.mp3"), music.path("sub/more.mp3")};
        QCOMPARE(player.state.PlaylistFiles.items(), scanned);
        QVERIFY(!player.engine->calls.contains(QStringLiteral("Play")));

        player.form.startUpDone();
        QCOMPARE(player.form.windowTitle(), QStringLiteral("[Zorvy] own"));
        player.engine->reportState(1);
        QTRY_COMPARE(player.state.PlaylistFiles.items(), scanned + QStringList({own, later}));
        QCOMPARE(player.engine->calls.count(QStringLiteral("Play")), 1);
    }

    void autoplay_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<bool>("withMusic");
        QTest::addColumn<bool>("withSong");
        QTest::addColumn<int>("plays");
        QTest::addColumn<QString>("title");
        QTest::newRow("off") << QByteArray() << true << false << 0 << "[Zorvy]";
        QTest::newRow("on") << QByteArray("Autoplay=1") << true << false << 1 << "[Zorvy] found";
        QTest::newRow("on, a song handed in")
            << QByteArray("Autoplay=1") << true << true << 1 << "[Zorvy] own";
        QTest::newRow("on, nothing to play")
            << QByteArray("Autoplay=1") << false << false << 0 << "[Zorvy]";
    }

    // Autoplay presses Play once the start-up is done, after the scan, unless a song handed in
    // plays already.
    void autoplay()
    {
        QFETCH(QByteArray, general);
        QFETCH(bool, withMusic);
        QFETCH(bool, withSong);
        QFETCH(int, plays);
        QFETCH(QString, title);
        Program program;
        const Music music {"found.mp3", "sub/more.mp3"};
        const Music elsewhere {"own.mp3"};
        program.writeSettings(
            (withMusic ? music.settings() : QByteArray()) + "[GENERAL]\r\n" + general + "\r\n");
        StartedPlayer player(program);
        if (withSong)
            player.form.openHandedOverFile(elsewhere.path("own.mp3"));
        player.controller.DataModule1Create(player.settings);
        QVERIFY(!player.engine->calls.contains(QStringLiteral("Play")));
        player.form.startUpDone();
        QCOMPARE(player.engine->calls.count(QStringLiteral("Play")), plays);
        QCOMPARE(player.form.windowTitle(), title);
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
