#include "ui/main/MainForm.h"

#include "core/DataModule.h"
#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

struct ElementBox
{
    MainElement element;
    const char *section;
    MainImage boxImage; // the box is this image's size from the section's "X1", "Y1"
    int widthFactor;
};

constexpr ElementBox Elements[] = {
    {MainElement::Volume, skinfiles::Volume, MainImage::Vol2, 1},
    {MainElement::Mute, skinfiles::Mute, MainImage::Mt2, 1},
    {MainElement::Balance, skinfiles::Balance, MainImage::Bal2, 1},
    {MainElement::Shuffle, skinfiles::Shuffle, MainImage::Shl2, 1},
    {MainElement::Repeat, skinfiles::MainRepeat, MainImage::Rpt2, 1},
    {MainElement::Config, skinfiles::Config, MainImage::Cfg2, 1},
    {MainElement::Equalizer, skinfiles::MainEQ, MainImage::Eq2, 1},
    {MainElement::Previous, skinfiles::Previous, MainImage::Prev1, 1},
    {MainElement::Playlist, skinfiles::Playlist, MainImage::Pl2, 1},
    {MainElement::Stop, skinfiles::Stop, MainImage::Stop1, 1},
    {MainElement::Play, skinfiles::Play, MainImage::Play1, 1},
    {MainElement::Pause, skinfiles::MainPause, MainImage::Paus1, 1},
    {MainElement::Next, skinfiles::Next, MainImage::Next1, 1},
    {MainElement::Diod, skinfiles::MainDiod, MainImage::Diod1, 18}, // the whole bar
    {MainElement::Minimize, skinfiles::MainMinimize, MainImage::Minimize, 1},
    {MainElement::Exit, skinfiles::MainExit, MainImage::Exit, 1},
};

constexpr bool elementsInOrder()
{
    for (size_t i = 0; i < std::size(Elements); ++i) {
        if (Elements[i].element != MainElement(i))
            return false;
    }
    return std::size(Elements) == size_t(MainElement::Count);
}
static_assert(elementsInOrder());

} // namespace

bool TMainForm::HitElement(int x, int y, bool perform)
{
    if (!bitmaps().isLoaded())
        return false;
    bool result = false;
    // No early exit: a press on overlapping boxes runs every action in table order.
    for (const ElementBox &box : Elements) {
        if (inElementBox(x, y, QLatin1String(box.section), image(box.boxImage), box.widthFactor)) {
            result = true;
            if (perform)
                PerformElement(box.element, QPoint(x, y));
        }
    }
    return result;
}

void TMainForm::PerformElement(MainElement element, QPoint point)
{
    // Until the controller and the engine exist, a press on an element that needs them only
    // counts as a hit.
    const bool windowOnly = element == MainElement::Repeat || element == MainElement::Config
        || element == MainElement::Equalizer || element == MainElement::Playlist
        || element == MainElement::Minimize || element == MainElement::Exit;
    if (!windowOnly && (!DataModule1 || !XaudioPlayer1))
        return;
    TDataModule1 *const module = DataModule1;

    switch (element) {
    case MainElement::Volume:
        module->toggleVolumeMode();
        break;
    case MainElement::Mute:
        module->toggleMute();
        break;
    case MainElement::Balance:
        module->toggleBalanceMode();
        break;
    case MainElement::Shuffle:
        module->toggleShuffle();
        break;
    case MainElement::Repeat:
        toggleRepeat();
        break;
    case MainElement::Config:
        ShowConfig();
        break;
    case MainElement::Equalizer:
        ShowEqualizer();
        break;
    case MainElement::Previous:
        module->previousCommand();
        break;
    case MainElement::Playlist:
        ShowPlaylist();
        break;
    case MainElement::Stop:
        module->stopCommand();
        break;
    case MainElement::Play:
        module->playCommand();
        break;
    case MainElement::Pause:
        module->pauseCommand();
        break;
    case MainElement::Next:
        module->nextCommand();
        break;
    case MainElement::Diod: {
        const int width = image(MainImage::Diod1).width();
        const int x1 = origin(QLatin1String(skinfiles::MainDiod)).x();
        // The pixel past the bar's end belongs to its box: it is segment 18 too.
        module->pressDiode(std::min(width > 0 ? (point.x() - x1) / width + 1 : 1, 18));
        break;
    }
    case MainElement::Minimize:
        HideToTray();
        break;
    case MainElement::Exit:
        close();
        break;
    case MainElement::Count:
        break;
    }
}

void TMainForm::toggleRepeat()
{
    // Repeat is the window's own until the controller exists.
    if (DataModule1) {
        DataModule1->toggleRepeat();
        return;
    }
    m_state.RepeatMode = !m_state.RepeatMode;
    RedrawElement(RepeatButton);
}

void TMainForm::ShowPlaylist()
{
    if (m_state.PlaylistShown)
        return;
    auto *form = new TPlayListForm(m_state, *this);
    if (!form->FormCreate()) {
        delete form;
        ShowMissingSkinFiles(m_state.SkinFolder);
        return;
    }
    // Loading gave the window the size of its background.
    form->ApplySkinRegion();
    hookCommands(*form);
    PlayListForm = form;
    if (!m_songCaption.isEmpty())
        form->setWindowTitle(m_songCaption);
    if (m_state.PlaylistDocked)
        form->move(x(), y() - form->height());
    if (m_state.EqualizerShown && m_state.EqualizerDocked && EQForm)
        EQForm->move(form->x(), form->y() - EQForm->height());
    if (DataModule1) {
        DataModule1->setPlaylistView(form);
        DataModule1->RefreshPlaylist();
    }
    m_state.PlaylistShown = true;
    RedrawElement(PlaylistButton);
    form->show();
}

void TMainForm::ShowEqualizer()
{
    if (m_state.EqualizerShown)
        return;
    auto *form = new TEQForm(m_state, *this);
    if (!form->FormCreate()) {
        delete form;
        ShowMissingSkinFiles(m_state.SkinFolder);
        return;
    }
    m_state.EqualizerShown = true;
    EQForm = form;
    hookCommands(*form);
    // Loading gave the window the size of its background.
    form->ApplySkinRegion();
    if (m_state.EqualizerDocked) {
        const QWidget *base
            = m_state.PlaylistShown && PlayListForm ? static_cast<QWidget *>(PlayListForm) : this;
        form->move(base->x(), base->y() - form->height());
    }
    RedrawElement(EqualizerButton);
    form->show();
}

void TMainForm::dockWindows()
{
    if (m_state.PlaylistShown && m_state.PlaylistDocked && PlayListForm)
        PlayListForm->move(x(), y() - PlayListForm->height());
    if (m_state.EqualizerShown && m_state.EqualizerDocked && EQForm) {
        const QWidget *base
            = m_state.PlaylistShown && PlayListForm ? static_cast<QWidget *>(PlayListForm) : this;
        EQForm->move(base->x(), base->y() - EQForm->height());
    }
}

void TMainForm::freePointHovered(QPoint point)
{
    Q_UNUSED(point)
    dockWindows();
}

} // namespace zorvy
