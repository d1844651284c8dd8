// A layout that puts every element of the three windows far off their faces, negative or
// beyond any int: the windows open, draw and take presses as usual, and nothing is hit.
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"

#include "skin/SkinFiles.h"
#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <QTest>

using namespace zorvy;

class FarLayoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyElementFarAway_data();
    void everyElementFarAway();
};

void FarLayoutTest::everyElementFarAway_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("most negative int") << QByteArray("-2147483648");
    QTest::newRow("largest int") << QByteArray("2147483647");
    QTest::newRow("just left of the face") << QByteArray("-700");
}

void FarLayoutTest::everyElementFarAway()
{
    QFETCH(QByteArray, value);
    ScriptedDialogs dialogs;
    MainWindowFixture<> f;
    // Every section the windows know and every one of the test layout, each corner far away.
    QList<QByteArray> sections;
    for (const skinfiles::WindowSkin *window : skinfiles::Windows) {
        for (const skinfiles::ImageSection &section : window->images)
            sections << QByteArray("[") + section.name + "]";
        for (const skinfiles::TextSection &section : window->texts)
            sections << QByteArray("[") + section.name + "]";
    }
    for (const QByteArray &line : test::TestSkin::defaultLayout().split('\n')) {
        if (line.startsWith('['))
            sections << line.trimmed();
    }
    QByteArray layout;
    for (const QByteArray &section : std::as_const(sections)) {
        layout += section + "\nX1=" + value + "\nY1=" + value + "\nX2=" + value + "\nY2=" + value
            + "\n";
    }
    f.skin.writeLayout(layout);
    f.form->OpenSkinLayout();
    f.form->FormPaint();
    f.form->ShowPlaylist();
    f.form->ShowEqualizer();
    auto *playlist = qobject_cast<TPlayListForm *>(f.form->PlayListForm.data());
    auto *equalizer = qobject_cast<TEQForm *>(f.form->EQForm.data());
    QVERIFY(playlist && equalizer);
    f.fill(3);
    f.module->PlayEntry(1, 0, 0);

    const std::array<std::pair<SkinnedWindow *, QString>, 3> windows {{
        {f.form.get(), QStringLiteral("main.bmp")},
        {playlist, QStringLiteral("playlist.bmp")},
        {equalizer, QStringLiteral("eq.bmp")},
    }};
    for (const auto &[window, background] : windows) {
        QCOMPARE(window->size(), f.skin.size(background));
        for (int y = 0; y < window->height(); y += 7) {
            for (int x = 0; x < window->width(); x += 7)
                QVERIFY2(!window->HitElement(x, y, true),
                    qPrintable(QStringLiteral("%1 at %2, %3").arg(background).arg(x).arg(y)));
        }
        // Nothing is drawn over the middle of the face.
        QCOMPARE(window->canvas().pixel(window->width() / 2, window->height() / 2),
            f.skin.colour(background));
    }
    QVERIFY(f.state.PlaylistShown && f.state.EqualizerShown);
    QVERIFY(dialogs.questions.isEmpty());
}

QTEST_MAIN(FarLayoutTest)
#include "FarLayoutTest.moc"
