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
    Mpg123Engine engine;
    RecordingMainView view;
    RecordingPlaylistView playlistView;
    TDataModule1 module {state, engine, view};
    module.setPlaylistView(&playlistView);
    ScriptedDialogs dialogs;
    dialogs.openAnswers.append(files);

    // Five probes, then the first entry is opened as the current one: six opens in a row.
    module.AddFiles(true);
    QVERIFY(QTest::qWaitFor([&] { return state.PlaylistLengths.size() == 5; }, 10000));
    QTest::qWait(300); // any late report would still change them
    QCOMPARE(state.PlaylistLengths.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(state.PlaylistLengths.value(files.at(i)), quint32(i + 1));
    QCOMPARE(playlistView.length, QStringLiteral("00:00:15"));
    engine.Exit();
}

QTEST_GUILESS_MAIN(ProbeLengthTest)
#include "probelength_test.moc"
