// Keys, the wheel and the right press on a free point of the main window.
#include "core/DataModule.h"
#include "support/MainWindowFixture.h"

#include <QMenu>
#include <QTest>
#include <QWheelEvent>

namespace zorvy {

namespace {

// Spreads segments 1 to 18 evenly over 16 bits and copies the level into both halves. For example,
// segment 18 gives 17 × 3855 = 65535 in each half, and segment 1 gives 0.
constexpr quint32 bothChannels(int segment)
{
    const quint32 level = quint32((segment - 1) * 3855);
    return level | level << 16;
}

} // namespace

// Drives the main window through a fixture whose engine is fake, and checks the calls the engine
// receives and the volume it is left with.
class MainFormKeysTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
    void volumeKeysStayWithinTheBar();
    void percentMapsOntoSegments_data();
    void percentMapsOntoSegments();
    void wheelStepsPerNotch();
    void rightPressOnAFreePointOpensTheMenu();
};

// Each row gives a key, whether playback is paused before the key, the engine calls expected
// (joined by commas), and the playlist index current afterwards. An empty call string means no
// engine call at all. "InputOpen n" names a playlist index, which keys() turns into that entry's
// path.
void MainFormKeysTest::keys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<int>("current");

    QTest::newRow("B next") << QKeyCombination(Qt::Key_B) << false
                            << QString("Stop,InputOpen 2,Play") << 2;
    QTest::newRow("Z previous") << QKeyCombination(Qt::Key_Z) << false
                                << QString("Stop,InputOpen 0,Play") << 0;
    QTest::newRow("C pauses") << QKeyCombination(Qt::Key_C) << false << QString("Pause") << 1;
    QTest::newRow("second C resumes") << QKeyCombination(Qt::Key_C) << true << QString("Play") << 1;
    QTest::newRow("Space pauses") << QKeyCombination(Qt::Key_Space) << false << QString("Pause")
                                  << 1;
    QTest::newRow("Space resumes")
        << QKeyCombination(Qt::Key_Space) << true << QString("Play") << 1;
    QTest::newRow("X resumes") << QKeyCombination(Qt::Key_X) << true << QString("Play") << 1;
    QTest::newRow("X while playing") << QKeyCombination(Qt::Key_X) << false << QString() << 1;
    QTest::newRow("V stops") << QKeyCombination(Qt::Key_V) << false << QString("Stop") << 1;
    // Playback stands at 10 s of a 100 s track, so Right asks for 10 + 5 = 15 s, Left for 10 − 5 =
    // 5 s, and the duration of 100 appears as 100000.
    QTest::newRow("Right seeks 5 s on")
        << QKeyCombination(Qt::Key_Right) << false << QString("InputSeek 15000 100000") << 1;
    QTest::newRow("Left seeks 5 s back")
        << QKeyCombination(Qt::Key_Left) << false << QString("InputSeek 5000 100000") << 1;
    QTest::newRow("M mutes") << QKeyCombination(Qt::Key_M) << false << QString("OutputMute") << 1;
    QTest::newRow("shift is the same key") << QKeyCombination(Qt::ShiftModifier, Qt::Key_B) << false
                                           << QString("Stop,InputOpen 2,Play") << 2;
    QTest::newRow("Ctrl+B is another key")
        << QKeyCombination(Qt::ControlModifier, Qt::Key_B) << false << QString() << 1;
}

// Starts every row from entry 1 of three, playing at 10 s of 100 s. Neighbours therefore exist
// both ways: B reaches 2 and Z reaches 0.
void MainFormKeysTest::keys()
{
    QFETCH(QKeyCombination, key);
    QFETCH(bool, paused);
    QFETCH(QString, calls);
    QFETCH(int, current);

    MainWindowFixture<> f;
    const QStringList paths = f.fill(3);
    f.module->PlayEntry(1, 1, 0);
    f.engine->reportState(int(PlayerState::Playing));
    f.engine->reportDuration(100);
    f.engine->reportTimecode(0, 0, 10, 0);
    // A paused row first pauses through the controller and then reports Paused, as the engine
    // would.
    if (paused) {
        f.module->pauseCommand();
        f.engine->reportState(int(PlayerState::Paused));
    }
    // Only the calls the key itself causes are compared, not those made while starting playback.
    f.engine->calls.clear();
    QTest::keyClick(f.form.get(), key.key(), key.keyboardModifiers());
    QString expected = calls;
    // Replaces each index placeholder with the real path that fill created for that index.
    for (int i = 0; i < paths.size(); ++i)
        expected.replace(QStringLiteral("InputOpen %1").arg(i), "InputOpen " + paths.at(i));
    QCOMPARE(f.engine->calls.join(','), expected);
    QCOMPARE(f.module->CurrentIndex, current);
}

// The bar has 18 segments. Up at 18 and Down at 1 leave the volume unchanged, and one step inward
// moves it by exactly one segment.
void MainFormKeysTest::volumeKeysStayWithinTheBar()
{
    MainWindowFixture<> f;
    f.engine->volume = bothChannels(18);
    QTest::keyClick(f.form.get(), Qt::Key_Up);
    QCOMPARE(f.engine->volume, bothChannels(18));
    QTest::keyClick(f.form.get(), Qt::Key_Down);
    QCOMPARE(f.engine->volume, bothChannels(17));
    f.engine->volume = bothChannels(1);
    QTest::keyClick(f.form.get(), Qt::Key_Down);
    QCOMPARE(f.engine->volume, bothChannels(1));
    QTest::keyClick(f.form.get(), Qt::Key_Up);
    QCOMPARE(f.engine->volume, bothChannels(2));
}

void MainFormKeysTest::percentMapsOntoSegments_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("readBack");
    QTest::newRow("silence") << 0 << 1 << 0;
    QTest::newRow("full") << 100 << 18 << 100;
    QTest::newRow("half, 8.5 steps to even") << 50 << 9 << 47;
    QTest::newRow("one step") << 6 << 2 << 6;
    QTest::newRow("below zero") << -5 << 1 << 0;
    QTest::newRow("above full") << 150 << 18 << 100;
}

void MainFormKeysTest::percentMapsOntoSegments()
{
    QFETCH(int, percent);
    QFETCH(int, segment);
    QFETCH(int, readBack);
    QCOMPARE(TDataModule1::segmentOfPercent(percent), segment);
    QCOMPARE(TDataModule1::percentOfSegment(segment), readBack);
}

// A notch is 120 of angle delta, so 240 raises the volume by two segments, from 10 to 12. The two
// −60 turns show that remainders carry over between events.
void MainFormKeysTest::wheelStepsPerNotch()
{
    MainWindowFixture<> f;
    f.engine->volume = bothChannels(10);
    // Sends the wheel event directly at (1, 1) with a vertical delta only.
    const auto turn = [&](int angle) {
        QWheelEvent event(QPointF(1, 1), f.form->mapToGlobal(QPointF(1, 1)), QPoint(),
            QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.form.get(), &event);
    };
    turn(240);
    QCOMPARE(f.engine->volume, bothChannels(12));
    // Half notches add up to one step.
    turn(-60);
    QCOMPARE(f.engine->volume, bothChannels(12));
    turn(-60);
    QCOMPARE(f.engine->volume, bothChannels(11));
}

// Point (1, 1) holds no element, so a right press there goes to the window itself rather than to
// an element.
void MainFormKeysTest::rightPressOnAFreePointOpensTheMenu()
{
    MainWindowFixture<> f;
    f.form->show();
    QVERIFY(f.module->PopupMenu1);
    // With false, HitElement only reports whether an element lies at the point and does not
    // perform it.
    QVERIFY(!f.form->HitElement(1, 1, false));
    f.press(QPoint(1, 1), Qt::RightButton);
    // The menu can appear after the press returns, so the check is retried until it times out.
    QTRY_VERIFY(f.module->PopupMenu1->isVisible());
    f.module->PopupMenu1->close();
    // A left press there still moves the window instead.
    f.press(QPoint(1, 1), Qt::LeftButton);
    QVERIFY(!f.module->PopupMenu1->isVisible());
}

} // namespace zorvy

QTEST_MAIN(zorvy::MainFormKeysTest)
#include "MainFormKeysTest.moc"
