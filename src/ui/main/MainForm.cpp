/*
 * Loads the main window's own skin and manages the windows it opens. Bitmaps read at start-up are
 * used once when they are available. The skin and layout are reloaded for this window, the
 * playlist and the equalizer together; the scale setting is passed on to them, and they are
 * re-docked after moves and scaling. The configuration dialog is opened at most once at a time,
 * about boxes any number of times, and those still open are deleted when this window is destroyed.
 */
#include "ui/main/MainForm.h"

#include "audio/AudioEngine.h"
#include "platform/Version.h"
#include "skin/SkinLayout.h"
#include "ui/about/AboutForm.h"
#include "ui/config/ConfigForm.h"
#include "ui/main/StartUpReads.h"

namespace zorvy {

TMainForm::TMainForm(SharedState &state, QWidget *parent)
    : SkinnedWindow(skinfiles::MainWindowSkin, parent)
    , m_state(state)
{
    setWindowTitle(QLatin1String(ProgramTitle));
    move(252, 549);
    setFaceSize(QSize(350, 200));
    // Any move or scale change of this window re-docks the attached windows.
    connect(this, &SkinnedWindow::moved, this, &TMainForm::dockWindows);
    connect(this, &SkinnedWindow::scaled, this, &TMainForm::dockWindows);
    hookCommands(*this);
}

TMainForm::~TMainForm()
{
    // Boxes that have already closed leave a null pointer here, and deleting null does nothing.
    for (const QPointer<TAboutForm> &box : std::as_const(m_aboutBoxes))
        delete box.data();
    delete ConfigForm.data();
    // The equalizer window has no parent (it stays when this one hides), so it goes here.
    delete EQForm.data();
}

bool TMainForm::LoadSkinBitmaps()
{
    // Exchanged with null, so start-up bitmaps are used by the first call only; later calls, and a
    // folder the start-up reads lack, load from disk.
    if (StartUpReads *reads = std::exchange(m_startUpReads, nullptr)) {
        if (std::optional<SkinBitmaps> read = reads->takeMainBitmaps(m_state.SkinFolder)) {
            adoptSkinBitmaps(std::move(*read));
            return true;
        }
    }
    return loadSkinBitmaps(m_state.SkinFolder);
}

void TMainForm::OpenSkinLayout()
{
    SkinLayout = std::make_unique<zorvy::SkinLayout>(
        m_state.SkinFolder + u'/' + QLatin1String(skinfiles::LayoutFile));
}

bool TMainForm::reloadSkin(const QString &skinFolder)
{
    // If the bitmaps cannot be replaced, the layout, shape and painting are left as they were.
    if (!replaceSkinBitmaps(skinFolder))
        return false;
    const QString layoutFile = skinFolder + u'/' + QLatin1String(skinfiles::LayoutFile);
    if (SkinLayout)
        SkinLayout->open(layoutFile);
    else
        SkinLayout = std::make_unique<zorvy::SkinLayout>(layoutFile);
    reshape();
    FormPaint();
    return true;
}

bool TMainForm::reloadSkins()
{
    const QString folder = m_state.SkinFolder;
    // Checked before any window is touched, so an incomplete skin leaves every window as it is.
    if (!skinFolderComplete(folder))
        return false;
    bool reloaded = reloadSkin(folder);
    for (QWidget *other : {PlayListForm.data(), EQForm.data()}) {
        if (auto *window = qobject_cast<SkinnedWindow *>(other))
            reloaded = window->reloadSkin(folder) && reloaded;
    }
    dockWindows();
    return reloaded;
}

void TMainForm::applyScale()
{
    setScaleSetting(m_state.Scale);
    for (QWidget *other : {PlayListForm.data(), EQForm.data()}) {
        if (auto *window = qobject_cast<SkinnedWindow *>(other))
            window->setScaleSetting(m_state.Scale);
    }
    dockWindows();
}

void TMainForm::followScale(SkinnedWindow &window)
{
    window.setScaleSetting(m_state.Scale);
    connect(&window, &SkinnedWindow::scaled, this, &TMainForm::dockWindows);
}

void TMainForm::setCaptions(const QString &caption)
{
    m_songCaption = caption;
    setWindowTitle(caption);
    if (PlayListForm)
        PlayListForm->setWindowTitle(caption);
    if (ConfigForm)
        ConfigForm->setWindowTitle(caption);
}

void TMainForm::showConfig()
{
    // A second request while the dialog exists is ignored, as is any request when no settings
    // store is set.
    if (m_state.ConfigShown || !m_settings)
        return;
    auto *dialog = new TConfigForm(m_state, *m_settings, *this);
    ConfigForm = dialog;
    m_state.ConfigShown = true;
    RedrawElement(ConfigButton);
    dialog->show();
}

void TMainForm::showAbout()
{
    auto *box = new TAboutForm;
    // The main window may be hidden in the notification area: closing a box must not end the
    // program as the last window would.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    // Prunes the pointers of boxes that have already closed, so the list does not grow with every
    // box ever opened.
    m_aboutBoxes.removeAll(nullptr);
    m_aboutBoxes.append(box);
    AboutForm = box;
    box->show();
}

} // namespace zorvy
