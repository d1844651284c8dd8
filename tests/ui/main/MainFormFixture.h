#pragma once

#include "core/DataModule.h"
#include "skin/SkinLayout.h"
#include "support/FakeEngine.h"
#include "support/TestSkin.h"
#include "ui/main/MainForm.h"

#include <QDateTime>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace zorvy {

/// A main window on the test skin with a fake engine and a real controller, wired as the
/// program wires them, and a folder for playlist files.
struct MainFormFixture
{
    MainFormFixture()
    {
        // The layout stays as written: dated back, it is parsed once, not at every look-up as a
        // file changed within the last seconds would be.
        QFile layout(skin.path(QStringLiteral("Zorvy.cfg")));
        if (!layout.open(QIODevice::ReadWrite)
            || !layout.setFileTime(
                QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
            throw std::runtime_error("cannot date the test layout back");
        state.SkinFolder = skin.folder();
        form = std::make_unique<TMainForm>(state);
        if (!form->LoadSkinBitmaps())
            throw std::runtime_error("test skin did not load");
        form->OpenSkinLayout();
        auto fake = std::make_unique<FakeEngine>();
        engine = fake.get();
        form->XaudioPlayer1 = std::move(fake);
        form->connectEngine(*engine);
        module = std::make_unique<TDataModule1>(state, *engine, *form);
        module->setRandom([this](int count) {
            drawCounts.append(count);
            return randomResult;
        });
        form->DataModule1 = module.get();
        form->FormPaint();
    }
    ~MainFormFixture()
    {
        // The controller goes before the window that owns the engine.
        form->DataModule1 = nullptr;
        module.reset();
    }

    /// Puts n existing files into the playlist; returns their paths.
    QStringList fill(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            const QString path = dir.filePath(QStringLiteral("Artist %1 - Song %1.mp3").arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(256, '\0')) != 256)
                throw std::runtime_error("cannot write a playlist file");
            paths << path;
        }
        state.PlaylistFiles.assign(paths);
        return paths;
    }

    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(form.get(), button, Qt::NoModifier, point);
    }

    QRgb at(QPoint point) const { return form->canvas().pixel(point); }
    QRgb colour(const QString &file) const { return skin.colour(file); }

    test::TestSkin skin;
    QTemporaryDir dir;
    SharedState state;
    std::unique_ptr<TMainForm> form;
    FakeEngine *engine = nullptr;
    std::unique_ptr<TDataModule1> module;
    int randomResult = 0;
    QList<int> drawCounts;
};

} // namespace zorvy
