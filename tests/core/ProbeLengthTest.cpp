#include "AudioFixtures.h"

#include "audio/Mpg123Engine.h"
#include "core/DataModule.h"
#include "core/SharedState.h"
#include "support/RecordingMainView.h"
#include "support/RecordingPlaylistView.h"
#include "support/ScriptedDialogs.h"

#include <QTest>

using namespace zorvy;
using namespace zorvy::test;

// The controller over the real engine: lengths of files added in one go.
class ProbeLengthTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyAddedFileGetsItsLength();
    void addingWhilePausedKeepsThePausedSong();
};

void ProbeLengthTest::everyAddedFileGetsItsLength()
{
    AudioFixtures fixtures;
    QStringList files;
    for (int i = 1; i <= 5; ++i)
        files.append(fixtures.tone(QStringLiteral("Artist - Song %1.mp3").arg(i), i + 0.5));
    QVERIFY(!files.contains(QString()));

    SharedState state;
    state.PlayButtonUp = true; // stopped, as after start-up
    UnpacedEngine engine;
    RecordingMainView view;
    RecordingPlaylistView playlistView;
    TDataModule1 module {state, engine, view};
    module.setPlaylistView(&playlistView);
    ScriptedDialogs dialogs;
    dialogs.openAnswers.append(files);

    // Five length scans, then the first entry is opened as the current one.
    module.AddFiles(true);
    QVERIFY(QTest::qWaitFor([&] { return state.PlaylistLengths.size() == 5; }, 10000));
    QTest::qWait(300); // any late report would still change them
    QCOMPARE(state.PlaylistLengths.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(state.PlaylistLengths.value(files.at(i)), quint32(i + 1));
    QCOMPARE(playlistView.length, QStringLiteral("00:00:15"));
    engine.Exit();
}

void ProbeLengthTest::addingWhilePausedKeepsThePausedSong()
{
    AudioFixtures fixtures;
    const QString song = fixtures.tone(QStringLiteral("Band - Paused.mp3"), 6);
    const QString added = fixtures.tone(QStringLiteral("Other - Added.mp3"), 3.5);
    QVERIFY(!song.isEmpty() && !added.isEmpty());

    SharedState state;
    Mpg123Engine engine;
    EngineRecorder recorder(engine);
    RecordingMainView view;
    TDataModule1 module {state, engine, view};
    state.PlaylistFiles.assign({song});
    module.PlayEntry(1, 0, 0);
    QVERIFY(recorder.waitForState(1, 2000));
    state.IsPlaying = true; // as the main window sets it on the playing report
    QTest::qWait(800);
    engine.Pause();
    QVERIFY(recorder.waitForState(2, 1000));
    // The flags the main window sets on the paused report: Play is offered again.
    state.IsPaused = true;
    state.PlayButtonUp = true;
    QTest::qWait(200); // the time code where it halted
    const double paused = recorder.lastPosition();
    QVERIFY2(paused > 0.5, qPrintable(QString::number(paused)));
    QCOMPARE(view.text(MainView::TitleField), QStringLiteral("Paused"));

    recorder.clear();
    module.AddFiles(false, added);
    QVERIFY(QTest::qWaitFor([&] { return state.PlaylistLengths.contains(added); }, 5000));
    QCOMPARE(state.PlaylistLengths.value(added), 3u);

    // The Play button resumes a paused song.
    engine.Play();
    QVERIFY(recorder.waitForState(1, 1000));
    QVERIFY(QTest::qWaitFor([&] { return !recorder.times.isEmpty(); }, 1000));
    QVERIFY2(qAbs(recorder.times.front().seconds - paused) < 0.3,
        qPrintable(QStringLiteral("%1 after %2").arg(recorder.times.front().seconds).arg(paused)));
    // Nothing about the added file reaches "Length" or the bar's pace.
    QVERIFY(recorder.durations.isEmpty());
    QCOMPARE(view.text(MainView::TitleField), QStringLiteral("Paused"));
    engine.Exit();
}

QTEST_GUILESS_MAIN(ProbeLengthTest)
#include "ProbeLengthTest.moc"
