// The equalizer window's Save and Load buttons with the presets file.
#include "core/EqualizerPresets.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "ui/equalizer/EQForm.h"

#include <QDir>
#include <QTest>

using namespace zorvy;

namespace {

// The test skin's buttons and sliders on the equalizer window.
constexpr QPoint Save(100, 40);
constexpr QPoint Load(120, 40);
constexpr QPoint Bar(10, 10);

using Bands = std::array<int, 10>;

// Names of the built-in presets in their own order, which end every Load menu.
QStringList builtInNames()
{
    QStringList names;
    for (const EqualizerPreset &preset : EqualizerPresets::builtIn())
        names << preset.name;
    return names;
}

struct Fixture : MainWindowFixture<>
{
    Fixture()
    {
        // Points the presets at a file under the fixture's directory. Tests that write the file
        // themselves create its folder first.
        form->equalizerPresets() = EqualizerPresets(file);
        form->ShowEqualizer();
        // The window is opened before each test body, so every press lands on a shown window.
        window = qobject_cast<TEQForm *>(form->EQForm);
    }
    void press(QPoint point) { QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point); }
    void save(const QString &name)
    {
        // The answer is queued before the press, because the Save press asks for the name while it
        // handles the click.
        dialogs.textAnswers << name;
        press(Save);
    }
    // Opens the menu, answering with item (-1 dismisses it); returns the items offered.
    QStringList load(int item)
    {
        dialogs.menuAnswers << item;
        press(Load);
        const ScriptedDialogs::Question &last = dialogs.questions.last();
        // A menu question keeps its items in filter, joined by '|'. If the last question was a
        // message instead, the list is empty.
        return last.kind == QLatin1String("menu") ? last.filter.split(u'|') : QStringList();
    }
    QByteArray fileBytes() const
    {
        QFile in(file);
        // Empty when the file is missing or cannot be opened, as when a folder stands in its
        // place.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void write(const QByteArray &bytes) const
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const ScriptedDialogs::Question &question : dialogs.questions) {
            // A message question keeps its text in filter.
            if (question.kind == QLatin1String("message"))
                texts << question.filter;
        }
        return texts;
    }

    ScriptedDialogs dialogs;
    QString file = dir.filePath(QStringLiteral("config/Zorvy/Equalizer.conf"));
    TEQForm *window = nullptr;
};

} // namespace

class EqualizerPresetsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveThenLoad_data();
    void saveThenLoad();
    void sameNameReplaces();
    void emptyNameOrCancelStoresNothing_data();
    void emptyNameOrCancelStoresNothing();
    void builtInPresetsLieWithinTheSliders();
    void damagedFileOffersTheBuiltInsAndIsKept_data();
    void damagedFileOffersTheBuiltInsAndIsKept();
    void levelsBeyondTheSliderStayAtItsEnd();
    void defaultFileSitsBesideTheSettings();
};

void EqualizerPresetsTest::saveThenLoad_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("equalizer on") << true;
    QTest::newRow("equalizer off") << false;
}

void EqualizerPresetsTest::saveThenLoad()
{
    QFETCH(bool, on);
    Fixture f;
    QVERIFY(f.window);
    f.state.EqDisableButtonUp = on;
    const Bands mine {20, -20, 3, 0, 0, 0, 0, 0, 0, -1};
    f.state.EqualizerBands = mine;
    // Blanks before and after the name are trimmed before it is stored.
    f.save(QStringLiteral("  Late night  "));
    QCOMPARE(f.dialogs.questions.first().kind, QStringLiteral("text"));
    QVERIFY(f.fileBytes().contains("Name=Late night\n"));
    f.save(QStringLiteral("Second"));

    // Moves slider 0 away from 20, so the load has to bring it back.
    f.press(Bar + QPoint(0, 40)); // slider 0 to -20
    // Clears the calls so that only the load's send is counted.
    f.engine->calls.clear();
    // Item 1 is Second, which was saved with the same bands as Late night.
    const QStringList items = f.load(1);
    // Saved names come first in file order, then an empty separator item, then the built-ins.
    QCOMPARE(items, QStringList({"Late night", "Second", ""}) + builtInNames());
    QCOMPARE(f.dialogs.menuPoints.last(), f.window->mapToGlobal(Load));
    QCOMPARE(f.state.EqualizerBands, mine);
    QCOMPARE(f.engine->calls.size(), on ? 1 : 0);
    if (on)
        QCOMPARE(f.engine->equalizer->at(32), std::int8_t(20));
    // The face shows slider 0 at its top again.
    QCOMPARE(f.window->canvas().pixel(Bar.x() + 4, Bar.y()), f.colour("e_bar_1.bmp"));

    // A built-in one, and a dismissed menu that changes nothing.
    QCOMPARE(f.load(f.load(-1).indexOf(QStringLiteral("Bass boost"))).size(), items.size());
    QCOMPARE(f.state.EqualizerBands, (Bands {14, 10, 5, 0, 0, 0, 0, 0, 0, 0}));
    QVERIFY(f.messages().isEmpty());
}

void EqualizerPresetsTest::sameNameReplaces()
{
    Fixture f;
    f.state.EqualizerBands = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    f.save(QStringLiteral("Mine"));
    f.save(QStringLiteral("Other"));
    f.state.EqualizerBands = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Names match regardless of case: the entry keeps its place and takes the new spelling.
    f.save(QStringLiteral("mine"));
    // Only the name was asked each time.
    QCOMPARE(f.dialogs.questions.size(), 3);

    const EqualizerPresets::Stored stored = f.form->equalizerPresets().read();
    QCOMPARE(stored.status, EqualizerPresets::Status::Read);
    QCOMPARE(stored.presets.size(), 2);
    QCOMPARE(stored.presets[0].name, QStringLiteral("mine"));
    QCOMPARE(stored.presets[0].bands, (Bands {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    QCOMPARE(stored.presets[1].name, QStringLiteral("Other"));
}

void EqualizerPresetsTest::emptyNameOrCancelStoresNothing_data()
{
    QTest::addColumn<QString>("answer");
    // A null string stands for the cancelled dialog.
    QTest::newRow("cancel") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void EqualizerPresetsTest::emptyNameOrCancelStoresNothing()
{
    QFETCH(QString, answer);
    Fixture f;
    f.save(QStringLiteral("Kept"));
    const QByteArray before = f.fileBytes();
    f.save(answer);
    // The file is not rewritten and no message is shown.
    QCOMPARE(f.fileBytes(), before);
    QVERIFY(f.messages().isEmpty());
}

void EqualizerPresetsTest::builtInPresetsLieWithinTheSliders()
{
    const QStringList names = builtInNames();
    QCOMPARE(names.first(), QStringLiteral("Flat"));
    for (const char *name :
        {"Rock", "Pop", "Classical", "Jazz", "Bass boost", "Treble boost", "Vocal"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
    for (const EqualizerPreset &preset : EqualizerPresets::builtIn()) {
        for (int value : preset.bands)
            QVERIFY2(value >= -20 && value <= 20, qPrintable(preset.name));
    }
}

void EqualizerPresetsTest::damagedFileOffersTheBuiltInsAndIsKept_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place

    QTest::newRow("no presets section") << QByteArray("\x89PNG\r\n\x1a\n\0\0junk", 14);
    QTest::newRow("count beyond the presets")
        << QByteArray("[Presets]\nCount=2\n[Preset 1]\nName=A\nBands=0,0,0,0,0,0,0,0,0,0\n");
    QTest::newRow("nine values") << QByteArray(
        "[Presets]\nCount=1\n[Preset 1]\nName=A\nBands=0,0,0,0,0,0,0,0,0\n");
    QTest::newRow("not a number") << QByteArray(
        "[Presets]\nCount=1\n[Preset 1]\nName=A\nBands=0,0,x,0,0,0,0,0,0,0\n");
    QTest::newRow("beyond a signed byte")
        << QByteArray("[Presets]\nCount=1\n[Preset 1]\nName=A\nBands=0,0,128,0,0,0,0,0,0,0\n");
    QTest::newRow("no name") << QByteArray(
        "[Presets]\nCount=1\n[Preset 1]\nBands=0,0,0,0,0,0,0,0,0,0\n");
    QTest::newRow("a folder") << QByteArray();
}

void EqualizerPresetsTest::damagedFileOffersTheBuiltInsAndIsKept()
{
    QFETCH(QByteArray, content);
    Fixture f;
    QVERIFY(QDir().mkpath(QFileInfo(f.file).path()));
    if (content.isEmpty())
        QVERIFY(QDir().mkdir(f.file));
    else
        f.write(content);

    // An unreadable file offers only the built-ins, with no separator, and shows one message
    // naming the file's path.
    QCOMPARE(f.load(-1), builtInNames());
    QCOMPARE(f.messages().size(), 1);
    QVERIFY(f.messages().first().contains(f.file));
    // Told once: the next look shows the same list without a message.
    QCOMPARE(f.load(0), builtInNames());
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.state.EqualizerBands, Bands {});

    // A save says why it cannot store, asks no name and leaves the file as it is.
    const qsizetype asked = f.dialogs.questions.size();
    f.save(QStringLiteral("New"));
    // Only one more question is asked, and it is a message rather than a request for a name.
    QCOMPARE(f.dialogs.questions.size(), asked + 1);
    QCOMPARE(f.dialogs.questions.last().kind, QStringLiteral("message"));
    // The bytes are unchanged; in the folder case fileBytes stays empty and the folder remains.
    QCOMPARE(f.fileBytes(), content);
    QCOMPARE(QFileInfo(f.file).isDir(), content.isEmpty());
}

void EqualizerPresetsTest::levelsBeyondTheSliderStayAtItsEnd()
{
    // A preset made on a skin with taller sliders.
    Fixture f;
    QVERIFY(QDir().mkpath(QFileInfo(f.file).path()));
    // 60 and -60 lie beyond the test skin's range of -20 to 20.
    f.write("[Presets]\nCount=1\n[Preset 1]\nName=Tall\nBands=60,-60,0,0,0,0,0,0,0,0\n");
    f.load(0);
    // The level is kept as loaded, not clamped to the slider.
    QCOMPARE(f.state.EqualizerBands[0], 60);
    const QImage &face = f.window->canvas();
    // The top and bottom rows of the 40-row columns: band 0 shows only e_bar_1.bmp, band 1 only
    // e_bar_2.bmp.
    for (int y : {Bar.y(), Bar.y() + 39}) {
        QCOMPARE(face.pixel(Bar.x() + 4, y), f.colour("e_bar_1.bmp"));
        QCOMPARE(face.pixel(Bar.x() + 12, y), f.colour("e_bar_2.bmp"));
    }
    // Nothing spills over the face above or below the two columns.
    for (int x : {Bar.x() + 4, Bar.x() + 12}) {
        // The row above the slider box and the row one below its bottom line still show eq.bmp.
        QCOMPARE(face.pixel(x, Bar.y() - 1), f.colour("eq.bmp"));
        QCOMPARE(face.pixel(x, Bar.y() + 41), f.colour("eq.bmp"));
    }
}

void EqualizerPresetsTest::defaultFileSitsBesideTheSettings()
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // defaultFileName follows XDG_CONFIG_HOME. The variable is put back before the comparison, so
    // a failing check cannot leave it changed.
    qputenv("XDG_CONFIG_HOME", "/somewhere/config");
    const QString name = EqualizerPresets::defaultFileName();
    qputenv("XDG_CONFIG_HOME", old);
    QCOMPARE(name, QStringLiteral("/somewhere/config/Zorvy/Equalizer.conf"));
}

QTEST_MAIN(EqualizerPresetsTest)
#include "EqualizerPresetsTest.moc"
