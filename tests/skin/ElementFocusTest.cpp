/*
 * Tests keyboard focus over skin elements. Tab and Shift+Tab walk a window's elements in a fixed
 * order and wrap round at the ends, Space and Enter press the focused button, and arrows step the
 * focused slider. The mark is painted only on screen, never into the canvas. Each case builds a
 * MainWindowFixture, whose engine records calls as strings and whose state holds the settings the
 * keys change. focused turns the current ElementFocus stop into an element's name.
 */
#include "skin/ElementFocus.h"

#include "support/MainWindowFixture.h"
#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <QTest>

using namespace zorvy;

namespace {

// The name of the element under the focus.
QString focused(const SkinnedWindow &window)
{
    // A negative index means nothing holds the focus.
    const ElementFocus::Stop stop = window.elementFocus().stop();
    if (stop.index < 0)
        return QString();
    const SkinElement &element = window.elements()[size_t(stop.index)];
    // An element with partNames is named by the part the stop holds; any other element by its own
    // name.
    return QLatin1String(element.partNames ? element.partNames[stop.part] : element.name);
}

void tab(QWidget *window, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(window, Qt::Key_Tab, modifiers);
}

} // namespace

class ElementFocusTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabWalksTheTableRoundItsEnds();
    void tabStopsAtEachBand();
    void spaceAndEnterPressTheFocusedButton_data();
    void spaceAndEnterPressTheFocusedButton();
    void arrowsStepTheFocusedSlider_data();
    void arrowsStepTheFocusedSlider();
    void shortcutsStayWhileTheMarkIsHidden();
    void markShowsOverTheFaceNotOnIt();
};

void ElementFocusTest::tabWalksTheTableRoundItsEnds()
{
    MainWindowFixture<> f;
    // Nothing holds the focus before the first Tab.
    QCOMPARE(focused(*f.form), QString());
    tab(f.form.get());
    QCOMPARE(focused(*f.form), QStringLiteral("Volume"));
    // Ten steps from Volume reach Play, so eleven Tabs from nothing reach Play, as the later cases
    // rely on.
    tab(f.form.get(), 10);
    QCOMPARE(focused(*f.form), QStringLiteral("Play"));
    // The text fields take no presses and no focus: after Close comes Volume again.
    tab(f.form.get(), 5);
    QCOMPARE(focused(*f.form), QStringLiteral("Close"));
    tab(f.form.get());
    QCOMPARE(focused(*f.form), QStringLiteral("Volume"));
    // Shift+Tab from the first stop wraps round to the last one.
    tab(f.form.get(), 1, Qt::ShiftModifier);
    QCOMPARE(focused(*f.form), QStringLiteral("Close"));
    // Backtab counts as a step back, the same as Shift+Tab.
    QTest::keyClick(f.form.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(*f.form), QStringLiteral("Minimize"));
}

void ElementFocusTest::tabStopsAtEachBand()
{
    MainWindowFixture<> f;
    f.form->ShowEqualizer();
    auto *equalizer = qobject_cast<TEQForm *>(f.form->EQForm);
    // Four Tabs reach the 350 Hz band, and nine more reach the last band, so each band is its own
    // stop.
    tab(equalizer, 4);
    QCOMPARE(focused(*equalizer), QStringLiteral("Band 350 Hz"));
    tab(equalizer, 9);
    QCOMPARE(focused(*equalizer), QStringLiteral("Band 19 kHz"));
    tab(equalizer);
    QCOMPARE(focused(*equalizer), QStringLiteral("Save preset"));
}

void ElementFocusTest::spaceAndEnterPressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

void ElementFocusTest::spaceAndEnterPressTheFocusedButton()
{
    QFETCH(int, key);
    MainWindowFixture<> f;
    const QStringList paths = f.fill(2);
    f.state.PlayButtonUp = true;
    tab(f.form.get(), 11);
    QCOMPARE(focused(*f.form), QStringLiteral("Play"));
    QTest::keyClick(f.form.get(), Qt::Key(key));
    // Pressing Play opened the first of the two filled paths and then played it.
    QCOMPARE(f.engine->calls, (QStringList {"InputOpen " + paths[0], "Play"}));
    // On a toggle the key switches it.
    tab(f.form.get(), 7, Qt::ShiftModifier);
    QCOMPARE(focused(*f.form), QStringLiteral("Shuffle"));
    QTest::keyClick(f.form.get(), Qt::Key(key));
    QVERIFY(f.state.ShuffleMode);
}

void ElementFocusTest::arrowsStepTheFocusedSlider_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // Volume starts full (segment 18); balance at 50, which lies nearest to 48.
    QTest::newRow("volume left") << 0 << 1 << int(Qt::Key_Left) << "volume 17";
    QTest::newRow("volume down") << 0 << 1 << int(Qt::Key_Down) << "volume 17";
    QTest::newRow("volume right stays full") << 0 << 1 << int(Qt::Key_Right) << "volume 18";
    // 48 + 6 = 54 and 48 - 6 = 42: one step either way from the position nearest to 50.
    QTest::newRow("balance right") << 0 << 3 << int(Qt::Key_Right) << "balance 54";
    QTest::newRow("balance left") << 0 << 3 << int(Qt::Key_Left) << "balance 42";
    // Window 2 is the equalizer, where five Tabs reach the band at index 1. Up raises it by one
    // and Left lowers it by one.
    QTest::newRow("band up") << 2 << 5 << int(Qt::Key_Up) << "band1 1";
    QTest::newRow("band left") << 2 << 5 << int(Qt::Key_Left) << "band1 -1";
    // The list's scroll position grows downwards, with the rows.
    QTest::newRow("scroll down") << 1 << 8 << int(Qt::Key_Down) << "top 1";
    QTest::newRow("scroll up at the top") << 1 << 8 << int(Qt::Key_Up) << "top 0";
}

void ElementFocusTest::arrowsStepTheFocusedSlider()
{
    QFETCH(int, window);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, expected);
    MainWindowFixture<> f;
    f.fill(40);
    f.form->ShowPlaylist();
    f.form->ShowEqualizer();
    f.module->RefreshPlaylist();
    SkinnedWindow *windows[] = {f.form.get(), qobject_cast<SkinnedWindow *>(f.form->PlayListForm),
        qobject_cast<SkinnedWindow *>(f.form->EQForm)};
    SkinnedWindow *target = windows[window];
    tab(target, tabs);
    QCOMPARE(target->elementFocus().shown(), true);
    const QString before = focused(*target);
    f.engine->calls.clear();
    QTest::keyClick(target, Qt::Key(key));
    // All four readings are joined so that one expected string can match whichever slider moved; a
    // failure message shows all four.
    const QString after = QStringLiteral("volume %1|balance %2|band1 %3|top %4")
                              .arg(f.module->volumeSegment())
                              .arg(f.state.BalanceLevel)
                              .arg(f.state.EqualizerBands[1])
                              .arg(f.state.PlaylistTopIndex);
    QVERIFY2(after.split(u'|').contains(expected), qPrintable(before + ": " + after));
    // An arrow on a slider is the slider's, not the seek or volume shortcut's.
    QVERIFY(!f.engine->calls.join(u' ').contains(QLatin1String("InputSeek")));
    // The arrow moves the slider but not the focus.
    QCOMPARE(focused(*target), before);
}

void ElementFocusTest::shortcutsStayWhileTheMarkIsHidden()
{
    MainWindowFixture<> f;
    const QStringList paths = f.fill(2);
    f.state.PlayButtonUp = true;
    // Tab to Next song, then a press of the pointer elsewhere: Space is the play shortcut again.
    tab(f.form.get(), 13);
    QCOMPARE(focused(*f.form), QStringLiteral("Next song"));
    f.press(QPoint(300, 150)); // a free point of the face
    // The press hides the mark but keeps the stop, as the later Tab shows.
    QVERIFY(!f.form->elementFocus().shown());
    QTest::keyClick(f.form.get(), Qt::Key_Space);
    QCOMPARE(f.engine->calls, (QStringList {"InputOpen " + paths[0], "Play"}));
    // The next Tab brings the mark back where it was.
    tab(f.form.get());
    QCOMPARE(focused(*f.form), QStringLiteral("Next song"));
    QVERIFY(f.form->elementFocus().shown());
}

void ElementFocusTest::markShowsOverTheFaceNotOnIt()
{
    MainWindowFixture<> f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    // The canvas before any focus, for comparing against later.
    const QImage face = f.form->canvas().copy();
    tab(f.form.get(), 11);
    const QRect mark = f.form->elementFocus().markRect();
    QVERIFY(!mark.isEmpty());
    // Converted to RGB32, so pixels compare exactly with opaque qRgb values.
    const QImage shown = f.form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Black and white dashes along the box's edge, on the screen only.
    int black = 0;
    int white = 0;
    // Only the mark's top edge is scanned for both dash colours.
    for (int x = mark.left(); x <= mark.right(); ++x) {
        black += shown.pixel(x, mark.top()) == qRgb(0, 0, 0);
        white += shown.pixel(x, mark.top()) == qRgb(255, 255, 255);
    }
    QVERIFY2(black > 0 && white > 0, qPrintable(QStringLiteral("%1 %2").arg(black).arg(white)));
    // The canvas is unchanged: the mark exists only in what reaches the screen.
    QCOMPARE(f.form->canvas(), face);
    // Once the pointer is used the mark goes.
    f.press(QPoint(300, 150));
    // After the press, what is on screen matches the plain face again.
    QCOMPARE(f.form->grab().toImage().convertToFormat(QImage::Format_RGB32), face);
}

QTEST_MAIN(ElementFocusTest)
#include "ElementFocusTest.moc"
