/*
 * Checks dockedFrames, which places the playlist and equalizer windows against a fixed main
 * window. Each row gives the two windows as shown, docked and frame, and the top-left corners
 * expected; every frame keeps its size and the main frame is returned unchanged. A docked playlist
 * sits right above the main window, and a docked equalizer sits above whatever open window is
 * below it, the docked playlist, the main window or a free playlist.
 */
#include "core/Docking.h"

#include <QTest>

using namespace zorvy;

// DockedWindow must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(DockedWindow)

class DockingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dockedFrames_data();
    void dockedFrames();
};

namespace {

const QRect Main(252, 549, 350, 200);
const QRect PlaylistAway(512, 130, 350, 500);
const QRect EqualizerAway(451, 325, 150, 59);

DockedWindow window(bool shown, bool docked, const QRect &frame)
{
    return DockedWindow {shown, docked, frame};
}

} // namespace

void DockingTest::dockedFrames_data()
{
    QTest::addColumn<DockedWindow>("playlist");
    QTest::addColumn<DockedWindow>("equalizer");
    QTest::addColumn<QPoint>("playlistAt");
    QTest::addColumn<QPoint>("equalizerAt");

    const QPoint playlistAway = PlaylistAway.topLeft();
    const QPoint equalizerAway = EqualizerAway.topLeft();
    // A docked playlist takes the main window's left edge, and its 500 px height puts its top at
    // 549 - 500.
    const QPoint onMain(252, 549 - 500);
    QTest::newRow("both docked: a stack on the main window")
        << window(true, true, PlaylistAway) << window(true, true, EqualizerAway) << onMain
        << QPoint(252, 549 - 500 - 59);
    QTest::newRow("equalizer alone on the main window")
        << window(false, true, PlaylistAway) << window(true, true, EqualizerAway) << playlistAway
        << QPoint(252, 549 - 59);
    QTest::newRow("equalizer on a free open playlist window")
        << window(true, false, PlaylistAway) << window(true, true, EqualizerAway) << playlistAway
        << QPoint(512, 130 - 59);
    QTest::newRow("free equalizer stays")
        << window(true, true, PlaylistAway) << window(true, false, EqualizerAway) << onMain
        << equalizerAway;
    // Hidden windows are not moved, even when marked docked.
    QTest::newRow("closed windows stay")
        << window(false, true, PlaylistAway) << window(false, true, EqualizerAway) << playlistAway
        << equalizerAway;
}

void DockingTest::dockedFrames()
{
    QFETCH(DockedWindow, playlist);
    QFETCH(DockedWindow, equalizer);
    QFETCH(QPoint, playlistAt);
    QFETCH(QPoint, equalizerAt);

    const DockFrames frames = zorvy::dockedFrames({Main, playlist, equalizer});
    QCOMPARE(frames.main, Main);
    QCOMPARE(frames.playlist.frame, QRect(playlistAt, playlist.frame.size()));
    QCOMPARE(frames.equalizer.frame, QRect(equalizerAt, equalizer.frame.size()));
}

QTEST_GUILESS_MAIN(DockingTest)
#include "DockingTest.moc"
