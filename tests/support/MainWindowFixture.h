#pragma once

#include "core/Settings.h"
#include "skin/SkinLayout.h"
#include "support/PlayerFixture.h"
#include "support/TestSkin.h"
#include "ui/main/MainForm.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace zorvy {

/// A main window on the test skin with a fake engine (owned by the window) and a real
/// controller, wired as the program wires them. Form may be a subclass of TMainForm that
/// records or probes what the window does. The face is painted once unless the test asks for
/// a blank one (black, as the window is before its first paint).
template<typename Form = TMainForm>
requires std::is_base_of_v<TMainForm, Form>
struct MainWindowFixture : PlayerFixture
{
    enum class Face
    {
        Painted,
        Blank
    };

    explicit MainWindowFixture(Face face = Face::Painted)
    {
        // The layout stays as written: dated back, it is parsed once, not at every look-up as a
        // file changed within the last seconds would be.
        QFile layout(skin.path(QLatin1String(skinfiles::LayoutFile)));
        if (!layout.open(QIODevice::ReadWrite)
            || !layout.setFileTime(
                QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
            throw std::runtime_error("cannot date the test layout back");
        state.SkinFolder = skin.folder();
        form = std::make_unique<Form>(state);
        form->setSettings(settings);
        if (!form->LoadSkinBitmaps())
            throw std::runtime_error("test skin did not load");
        form->OpenSkinLayout();
        auto fake = std::make_unique<FakeEngine>();
        engine = fake.get();
        form->XaudioPlayer1 = std::move(fake);
        form->connectEngine(*engine);
        module = std::make_unique<TDataModule1>(state, *engine, *form);
        module->setRandom(draw());
        form->DataModule1 = module.get();
        if (face == Face::Painted)
            form->FormPaint();
    }
    ~MainWindowFixture()
    {
        // The controller goes before the window that owns the engine.
        form->DataModule1 = nullptr;
        module.reset();
    }

    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(form.get(), button, Qt::NoModifier, point);
    }

    QRgb at(QPoint point) const { return form->canvas().pixel(point); }
    QRgb at(int x, int y) const { return form->canvas().pixel(x, y); }
    /// The colour the test skin gave that bitmap.
    QRgb colour(const QString &file) const { return skin.colour(file); }
    /// Puts extra before the test skin's own layout: of two equal sections the first counts.
    /// The window sees the new layout at its very next look-up.
    void relayout(const QByteArray &extra) const
    {
        form->SkinLayout->setRecheckInterval(0);
        skin.writeLayout(extra + test::TestSkin::defaultLayout());
    }

    test::TestSkin skin;
    /// The settings file, in the fixture's folder; the configuration dialog edits it.
    SettingsStore settings {dir.filePath(QStringLiteral("Zorvy.conf"))};
    std::unique_ptr<Form> form;
    FakeEngine *engine = nullptr;
    std::unique_ptr<TDataModule1> module;
};

} // namespace zorvy
