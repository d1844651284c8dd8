/*
 * Tests what screen readers get from the skinned windows through QAccessible. The fixture shows
 * the main, playlist and equalizer windows, and each test reaches controls through their
 * accessible interfaces. The tests check roles, names, states and rectangles. They also check that
 * pressing, toggling or setting a value changes the player state or the calls the engine records.
 * Controls are found by accessible name with `named`. `everyElementIsAChildWhereItLies` instead
 * walks each window's element table, so that child indices match the elements part by part. Tests
 * that check engine calls clear the record first, so only calls caused by the accessible action
 * are compared.
 */
#include "skin/SkinAccessible.h"

#include "support/MainWindowFixture.h"
#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <QAccessible>
#include <QTest>

using namespace zorvy;

namespace {

// The main window with the playlist and equalizer windows opened from it, all shown.
struct Fixture : MainWindowFixture<>
{
    // Every test builds this before querying interfaces, so all three windows are shown when their
    // accessible children are looked up.
    Fixture()
    {
        form->show();
        form->ShowPlaylist();
        form->ShowEqualizer();
    }
    TPlayListForm *playlist() const { return qobject_cast<TPlayListForm *>(form->PlayListForm); }
    TEQForm *equalizer() const { return qobject_cast<TEQForm *>(form->EQForm); }
    // The order is main, playlist, equalizer: the "window" column of the data tables is an index
    // into this list, 0 to 2.
    QList<SkinnedWindow *> windows() const { return {form.get(), playlist(), equalizer()}; }
};

QAccessibleInterface *accessibleOf(QWidget *window)
{
    return QAccessible::queryAccessibleInterface(window);
}

// The child of a window's interface that a person calls name.
QAccessibleInterface *named(QWidget *window, const QString &name)
{
    QAccessibleInterface *iface = accessibleOf(window);
    // A window without an interface ends the loop at once and gives nullptr. With several children
    // of the same name, the first in child order is returned.
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        if (iface->child(i)->text(QAccessible::Name) == name)
            return iface->child(i);
    }
    return nullptr;
}

// What a screen reader is told each kind of element is, in ElementKind's order.
constexpr QAccessible::Role RoleOfKind[] = {QAccessible::Button, QAccessible::Button,
    QAccessible::Slider, QAccessible::StaticText, QAccessible::List};
// The table is indexed by ElementKind, so this stops the build unless it has exactly one role for
// each kind from 0 to List.
static_assert(std::size(RoleOfKind) == size_t(ElementKind::List) + 1);

} // namespace

class SkinAccessibleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyElementIsAChildWhereItLies();
    void namesOfTheControls_data();
    void namesOfTheControls();
    void pressingPlayPlays();
    void slidersSetThroughTheirCommands_data();
    void slidersSetThroughTheirCommands();
    void togglesReportTheirState();
    void playlistRowsAreItems();
    void textFieldsAreNamedByWhatTheyShow();
};

void SkinAccessibleTest::everyElementIsAChildWhereItLies()
{
    Fixture f;
    // The shipped skin, whose elements lie apart as a user sees them; the test skin keeps some
    // of the playlist's buttons at their default places, over one another.
    f.state.SkinFolder = qEnvironmentVariable("ZORVY_BUILD_DIR") + QStringLiteral("/Skins/Zorvy");
    // The checks below read the element table and part boxes of the reloaded skin, so the reload
    // must succeed first.
    QVERIFY(f.form->reloadSkins());
    // Three entries and a refresh give the playlist rows, so its list has content while its
    // children are walked.
    f.fill(3);
    f.module->RefreshPlaylist();
    for (SkinnedWindow *window : f.windows()) {
        QAccessibleInterface *iface = accessibleOf(window);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Window);
        // One counter runs across all elements, so an element of n parts takes n consecutive child
        // indices. For example, elements of 1 and 3 parts give children 0, then 1 to 3.
        int child = 0;
        const std::span<const SkinElement> table = window->elements();
        for (size_t i = 0; i < table.size(); ++i) {
            const SkinElement &element = table[i];
            for (int part = 0; part < element.parts(); ++part, ++child) {
                QAccessibleInterface *control = iface->child(child);
                const QString where = QStringLiteral("%1 of %2, part %3")
                                          .arg(QLatin1String(element.section))
                                          .arg(window->metaObject()->className())
                                          .arg(part);
                QVERIFY2(control, qPrintable(where));
                QCOMPARE(control->role(), RoleOfKind[size_t(element.kind)]);
                QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(where));
                QCOMPARE(control->parent(), iface);
                QCOMPARE(iface->indexOfChild(control), child);
                const QRect rect = control->rect();
                QVERIFY2(!rect.isEmpty(), qPrintable(where));
                // The rectangle lies where the window's own hit test finds the element.
                QCOMPARE(rect,
                    QRect(window->mapToGlobal(window->partBox(element, part).topLeft()),
                        window->partBox(element, part).size()));
                // Asking at the centre must give this very control back. This fails if a later
                // element's box covers the point.
                QVERIFY2(iface->childAt(rect.center().x(), rect.center().y()) == control,
                    qPrintable(where));
                // The centre goes back from global to widget to face coordinates before the hit
                // test. A hit is expected exactly where the element takes presses, and none where
                // it does not.
                const QPoint onFace = window->widgetToFace(window->mapFromGlobal(rect.center()));
                QCOMPARE(window->HitElement(onFace.x(), onFace.y(), false), element.takesPresses());
            }
        }
        // After every part is matched, no extra children may remain.
        QCOMPARE(iface->childCount(), child);
    }
}

void SkinAccessibleTest::namesOfTheControls_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<bool>("checkable");

    QTest::newRow("play") << 0 << "Play" << QAccessible::Button << false;
    QTest::newRow("next") << 0 << "Next song" << QAccessible::Button << false;
    QTest::newRow("shuffle") << 0 << "Shuffle" << QAccessible::Button << true;
    QTest::newRow("mute") << 0 << "Mute" << QAccessible::Button << true;
    QTest::newRow("volume") << 0 << "Volume" << QAccessible::Slider << false;
    QTest::newRow("balance") << 0 << "Balance" << QAccessible::Slider << false;
    QTest::newRow("position") << 0 << "Position" << QAccessible::Slider << false;
    QTest::newRow("sort") << 1 << "Sort" << QAccessible::Button << true;
    QTest::newRow("list") << 1 << "Playlist" << QAccessible::List << false;
    QTest::newRow("first band") << 2 << "Band 350 Hz" << QAccessible::Slider << false;
    QTest::newRow("last band") << 2 << "Band 19 kHz" << QAccessible::Slider << false;
    QTest::newRow("equalizer switch") << 2 << "Equalizer on" << QAccessible::Button << true;
}

void SkinAccessibleTest::namesOfTheControls()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(bool, checkable);
    Fixture f;
    QAccessibleInterface *control = named(f.windows()[window], name);
    QVERIFY(control);
    QCOMPARE(control->role(), role);
    QCOMPARE(bool(control->state().checkable), checkable);
    QCOMPARE(bool(control->state().focusable), true);
    // Only sliders expose a value interface; buttons and lists must not.
    QCOMPARE(control->valueInterface() != nullptr, role == QAccessible::Slider);
}

void SkinAccessibleTest::pressingPlayPlays()
{
    Fixture f;
    const QStringList paths = f.fill(2);
    f.state.PlayButtonUp = true;
    QAccessibleActionInterface *play
        = named(f.form.get(), QStringLiteral("Play"))->actionInterface();
    QVERIFY(play);
    QVERIFY(play->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Cleared so the comparison sees only the calls caused by the press, starting with opening the
    // first filled path.
    f.engine->calls.clear();
    play->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.engine->calls, (QStringList {"InputOpen " + paths[0], "Play"}));
    QVERIFY(!f.state.PlayButtonUp);
}

void SkinAccessibleTest::slidersSetThroughTheirCommands_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("reads");
    QTest::addColumn<QString>("engineCall");

    // Volume is in percent on the bar's 18 segments: 50 lies between two, 47 and 53.
    QTest::newRow("volume silent") << 0 << "Volume" << 0.0 << 0.0 << "setOutputVolume 0";
    QTest::newRow("volume half") << 0 << "Volume" << 50.0 << 47.0 << "setOutputVolume 2021161080";
    QTest::newRow("volume full") << 0 << "Volume" << 100.0 << 100.0 << "setOutputVolume 4294967295";
    QTest::newRow("balance to a level the bar has")
        << 0 << "Balance" << 72.0 << 72.0 << "SetOutputVolume 72 255 255";
    // The bar has no level for 50, so the slider snaps to the nearest one, 48, and the engine
    // receives that same level rather than the requested value.
    QTest::newRow("balance to the nearest level")
        << 0 << "Balance" << 50.0 << 48.0 << "SetOutputVolume 48 255 255";
    QTest::newRow("position") << 0 << "Position" << 30.0 << 30.0 << "InputSeek 30000 100000";
    QTest::newRow("band") << 2 << "Band 1 kHz" << 7.0 << 7.0 << "SetCodecEqualizer";
    QTest::newRow("band past its top")
        << 2 << "Band 1 kHz" << 1000.0 << 20.0 << "SetCodecEqualizer";
}

void SkinAccessibleTest::slidersSetThroughTheirCommands()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(double, set);
    QFETCH(double, reads);
    QFETCH(QString, engineCall);
    Fixture f;
    f.fill(1);
    f.state.EqDisableButtonUp = true;
    // A song of 100 s plays, so that the position can be set.
    f.module->PlayEntry(1, 0, 0);
    f.engine->reportState(1);
    f.engine->reportDuration(100);
    // Cleared after starting playback, so only calls from setting the slider are searched.
    f.engine->calls.clear();
    QAccessibleValueInterface *slider = named(f.windows()[window], name)->valueInterface();
    QVERIFY(slider);

    slider->setCurrentValue(set);
    QCOMPARE(slider->currentValue().toDouble(), reads);
    QVERIFY(slider->minimumValue().toDouble() <= reads);
    QVERIFY(reads <= slider->maximumValue().toDouble());
    // `contains` allows other calls around the expected one. On failure the message lists every
    // recorded call.
    QVERIFY2(f.engine->calls.contains(engineCall), qPrintable(f.engine->calls.join(", ")));
}

void SkinAccessibleTest::togglesReportTheirState()
{
    Fixture f;
    QAccessibleInterface *shuffle = named(f.form.get(), QStringLiteral("Shuffle"));
    // Toggling through the accessible action must change both the player's ShuffleMode and the
    // checked state read back through the same interface.
    QVERIFY(!shuffle->state().checked);
    shuffle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.state.ShuffleMode);
    QVERIFY(shuffle->state().checked);
    // Sort is on while the list keeps itself sorted: its flag is the other way round.
    QAccessibleInterface *sort = named(f.playlist(), QStringLiteral("Sort"));
    QVERIFY(f.state.SortButtonUp);
    QVERIFY(!sort->state().checked);
    sort->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!f.state.SortButtonUp);
    QVERIFY(sort->state().checked);
}

void SkinAccessibleTest::playlistRowsAreItems()
{
    Fixture f;
    const QStringList paths = f.fill(3);
    f.module->SetCurrentIndex(1);
    // Entry 2 is marked selected while entry 1 is current, so the active and selected states land
    // on different rows.
    f.state.PlaylistSelection[0] = 2;
    f.module->RefreshPlaylist();
    QAccessibleInterface *list = named(f.playlist(), QStringLiteral("Playlist"));
    QCOMPARE(list->childCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QAccessibleInterface *item = list->child(row);
        QCOMPARE(item->role(), QAccessible::ListItem);
        // Row names are the entries' paths as LoosePath shows them, in playlist order.
        QCOMPARE(item->text(QAccessible::Name), TDataModule1::LoosePath(paths[row]));
        QCOMPARE(bool(item->state().active), row == 1);
        QCOMPARE(bool(item->state().selected), row == 2);
        const QPoint centre = item->rect().center();
        // The row found at its own centre must be the same item, so row rectangles do not overlap.
        QCOMPARE(list->childAt(centre.x(), centre.y()), item);
    }
    // Scrolled down as far as it goes, the rows show the last 28 entries.
    f.fill(40);
    f.module->RefreshPlaylist();
    f.module->scrollBy(20);
    // Only the visible rows are children, TPlayListForm::Rows of them, not one per entry.
    QCOMPARE(list->childCount(), TPlayListForm::Rows);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Artist 12 - Song 12"));
}

void SkinAccessibleTest::textFieldsAreNamedByWhatTheyShow()
{
    Fixture f;
    QAccessibleInterface *window = accessibleOf(f.form.get());
    QAccessibleInterface *title = nullptr;
    QAccessibleInterface *help = nullptr;
    // Fields are found by Description rather than Name, because a field's name changes with the
    // text it shows.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        if (child->text(QAccessible::Description) == QLatin1String("Title"))
            title = child;
        if (child->text(QAccessible::Description) == QLatin1String("Help"))
            help = child;
    }
    QVERIFY(title && help);
    // Before any title is set, the title field reads "...".
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("..."));
    // ShowText updates the field, and the interface obtained earlier then reads the new name.
    f.form->ShowText(QStringLiteral("Title"), MainView::TitleField, QStringLiteral("A Song"));
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("A Song"));
    // A field that shows nothing is known by what it is.
    QCOMPARE(help->text(QAccessible::Name), QStringLiteral("Help"));
}

QTEST_MAIN(SkinAccessibleTest)
#include "SkinAccessibleTest.moc"
