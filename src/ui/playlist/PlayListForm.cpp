#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "platform/Version.h"
#include "ui/main/MainForm.h"

namespace zorvy {

TPlayListForm::TPlayListForm(SharedState &state, TMainForm &mainForm)
    : SkinnedWindow(skinfiles::PlaylistWindowSkin, &mainForm)
    , m_state(state)
    , m_mainForm(mainForm)
{
    // Where a window that is not docked stays, and its size should the skin not load.
    setWindowTitle(QLatin1String(ProgramTitle));
    move(512, 130);
    setFaceSize(QSize(350, 500));
    // Closing frees the window; the next opening creates a new one.
    setAttribute(Qt::WA_DeleteOnClose);
}

TPlayListForm::~TPlayListForm() = default;

bool TPlayListForm::FormCreate()
{
    m_state.PlaylistTopIndex = 0;
    PlaylistTotalText = QStringLiteral("0");
    PlaylistTotal2Text = QStringLiteral("0");
    PlaylistLengthText = QStringLiteral("00:00:00");
    PlaylistLength2Text = QStringLiteral("00:00:00");
    const bool loaded = loadSkinBitmaps(m_state.SkinFolder);
    // Files come dropped from the file manager.
    setAcceptDrops(true);
    return loaded;
}

void TPlayListForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    if (TDataModule1 *module = m_mainForm.DataModule1) {
        module->ScrollTimer.stop();
        if (module->playlistView() == this)
            module->setPlaylistView(nullptr);
    }
    m_state.PlaylistShown = false;
    m_mainForm.RedrawElement(MainView::PlaylistButton);
    FreeSkinBitmaps();
    // A docked equalizer sat on this window; it goes down onto the main window.
    if (m_state.EqualizerShown && m_state.EqualizerDocked && m_mainForm.EQForm) {
        QWidget *equalizer = m_mainForm.EQForm;
        equalizer->move(m_mainForm.x(), m_mainForm.y() - equalizer->height());
    }
    m_mainForm.activateWindow();
}

const SkinLayout *TPlayListForm::layoutFile() const
{
    return m_mainForm.SkinLayout.get();
}

int TPlayListForm::currentIndex() const
{
    return m_mainForm.DataModule1 ? m_mainForm.DataModule1->CurrentIndex : 0;
}

} // namespace zorvy
