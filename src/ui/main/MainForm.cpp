#include "ui/main/MainForm.h"

#include "audio/AudioEngine.h"
#include "platform/Dialogs.h"
#include "skin/SkinLayout.h"
#include "ui/about/AboutForm.h"

namespace zorvy {

void ShowMissingSkinFiles(const QString &skinFolder)
{
    Dialogs::instance().showMessage(Dialogs::Icon::Warning, QStringLiteral("Zorvy"),
        QStringLiteral("Can not find required files: ") + skinFolder + QStringLiteral("/*.bmp"));
}

TMainForm::TMainForm(SharedState &state, QWidget *parent)
    : SkinnedWindow(skinfiles::MainWindowSkin, parent)
    , m_state(state)
{
    setWindowTitle(QStringLiteral("Zorvy 0.93"));
    move(252, 549);
    setFaceSize(QSize(350, 200));
    connect(this, &SkinnedWindow::moved, this, &TMainForm::dockWindows);
}

TMainForm::~TMainForm()
{
    for (const QPointer<TAboutForm> &box : std::as_const(m_aboutBoxes))
        delete box.data();
    // The equalizer window has no parent (it stays when this one hides), so it goes here.
    delete EQForm.data();
}

bool TMainForm::LoadSkinBitmaps()
{
    return loadSkinBitmaps(m_state.SkinFolder);
}

void TMainForm::OpenSkinLayout()
{
    SkinLayout = std::make_unique<zorvy::SkinLayout>(
        m_state.SkinFolder + u'/' + QLatin1String(skinfiles::LayoutFile));
}

void TMainForm::SetCaptions(const QString &caption)
{
    setWindowTitle(caption);
}

void TMainForm::ShowAbout()
{
    auto *box = new TAboutForm;
    // The main window may be hidden in the notification area: closing a box must not end the
    // program as the last window would.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    m_aboutBoxes.removeAll(nullptr);
    m_aboutBoxes.append(box);
    AboutForm = box;
    box->show();
}

} // namespace zorvy
