#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "core/MainView.h"
#include "platform/Version.h"
#include "ui/WindowContext.h"

namespace zorvy {

TPlayListForm::TPlayListForm(SharedState &state, WindowContext &context)
    : SkinnedWindow(skinfiles::PlaylistWindowSkin, context.mainWindow())
    , m_state(state)
    , m_context(context)
{
    // Where a window that is not docked stays, and its size should the skin not load.
    setWindowTitle(QLatin1String(ProgramTitle));
    // Its caption names the song; a screen reader names the window.
    setAccessibleName(QStringLiteral("Playlist"));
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
    if (TDataModule1 *module = m_context.controller()) {
        module->stopScrolling();
        if (module->playlistView() == this)
            module->setPlaylistView(nullptr);
    }
    m_state.PlaylistShown = false;
    m_context.RedrawElement(MainView::PlaylistButton);
    FreeSkinBitmaps();
    // A docked equalizer sat on this window; it goes down onto the main window.
    m_context.dockWindows();
    m_context.mainWindow()->activateWindow();
}

const SkinLayout *TPlayListForm::layoutFile() const
{
    return m_context.skinLayout();
}

int TPlayListForm::currentIndex() const
{
    const TDataModule1 *module = m_context.controller();
    return module ? module->CurrentIndex : 0;
}

} // namespace zorvy
