/*
 * Maps each press, wheel turn, key and slider move on the playlist window to an action on the data
 * module. It also answers the generic skinned-window queries (elements, slider values, checked
 * state, list rows) from the form's own state. The Elements table ties each HitTarget index to a
 * skin section, so pressElement, sliderValue and listRows read the same positions, and
 * elementsInOrder checks that order at compile time. Most actions are skipped when the context has
 * no controller. Selection changes go through updateSelectionState, which keeps the Remove button
 * and the two selection counters in step.
 */
#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "core/Numbers.h"
#include "ui/WindowContext.h"

#include <QMouseEvent>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace zorvy {

namespace {

using K = ElementKind;
using I = PlaylistImage;

// Those that take presses in the order a point is tested against them (HitTarget), then the
// counters in the order the whole face draws them.
constexpr SkinElement Elements[] = {
    imageElement(skinfiles::OpenPlaylist, I::Pl, "Open playlist", K::Button),
    imageElement(skinfiles::OpenFiles, I::File, "Add files", K::Button),
    buttonElement(skinfiles::SavePlaylist, I::Sav1, I::Sav2, TPlayListForm::SaveButton,
        "Save playlist", K::Button),
    buttonElement(skinfiles::RemoveFiles, I::Rm1, I::Rm2, TPlayListForm::RemoveButton,
        "Remove files", K::Button),
    buttonElement(skinfiles::Sort, I::Srt1, I::Srt2, TPlayListForm::SortButton, "Sort", K::Toggle),
    buttonElement(skinfiles::ScrollUp, I::Scru1, I::Scru2, TPlayListForm::ScrollUpButton,
        "Scroll up", K::Button),
    buttonElement(skinfiles::ScrollDown, I::Scrd1, I::Scrd2, TPlayListForm::ScrollDownButton,
        "Scroll down", K::Button),
    imageElement(skinfiles::ScrollDiod, I::Diod1, "Scroll position", K::Slider),
    {skinfiles::MainPlaylist, ElementBox::TextRows, -1, TPlayListForm::Rows, 0, -1, "Playlist",
        K::List},
    imageElement(skinfiles::PlaylistExit, I::Exit, "Close", K::Button),
    textElement(skinfiles::PlaylistTotal, 1, "Entries"),
    textElement(skinfiles::PlaylistTotal2, 2, "Selected entries"),
    textElement(skinfiles::PlaylistLength, 3, "Playing time"),
    textElement(skinfiles::PlaylistLength2, 4, "Selected playing time"),
};

// Holds the layout the HitTarget enum relies on: every entry from 0 through HitExit takes presses,
// exactly four counters follow (14 entries put HitExit at 9), and the list and Sort entries sit at
// their enum positions; reordering the table alone fails the build.
constexpr bool elementsInOrder()
{
    for (int i = 0; i <= TPlayListForm::HitExit; ++i) {
        if (!Elements[i].takesPresses())
            return false;
    }
    return std::size(Elements) == size_t(TPlayListForm::HitExit) + 5
        && Elements[TPlayListForm::HitMainPlaylist].kind == K::List
        && std::string_view(Elements[TPlayListForm::HitSort].section) == skinfiles::Sort;
}
static_assert(elementsInOrder());

} // namespace

std::span<const SkinElement> TPlayListForm::elements() const
{
    return Elements;
}

void TPlayListForm::performElement(int index, QPoint point)
{
    pressElement(HitTarget(index), point);
}

bool TPlayListForm::inListArea(int x, int y) const
{
    const QRect list = elementBox(Elements[HitMainPlaylist]);
    // Both far edges belong to the list area, the pixel line below the last row included.
    return list.left() <= x && x < list.left() + list.width() && list.top() <= y
        && y < list.top() + list.height();
}

void TPlayListForm::pressElement(HitTarget target, QPoint point)
{
    // A null controller turns off each command that needs it, while Remove and Close run without
    // it here.
    TDataModule1 *module = m_context.controller();
    switch (target) {
    case HitOpenPlaylist:
        if (!module)
            return;
        module->LoadPlaylist(true);
        // Loading may change the entry count and top row, so the Save button, scroll buttons and
        // gauge are recomputed from the new state.
        UpdateSaveButton();
        UpdateScrollButtons();
        UpdateScrollDiod();
        break;
    case HitOpenFiles:
        if (module)
            module->AddFiles(true);
        break;
    case HitSavePlaylist:
        if (m_state.SavePlaylistEnabled && module)
            module->SavePlaylist();
        break;
    case HitRemoveFiles:
        removeFiles();
        break;
    case HitSort:
        if (!module)
            return;
        module->toggleSortOrder();
        RedrawElement(SortButton);
        DrawRows();
        // The selection slots now name other entries: their counters follow.
        updateSelectionState();
        break;
    case HitScrollUp:
    case HitScrollDown: {
        // Only starts scrolling; mouseReleaseEvent stops it, so holding the button keeps it going.
        const bool down = target == HitScrollDown;
        if (module)
            module->startScrolling(down);
        break;
    }
    case HitScrollDiod: {
        if (!module)
            return;
        const int y1 = origin(QLatin1String(skinfiles::ScrollDiod)).y();
        const double height = image(PlaylistImage::Diod1).height();
        // The press height within the gauge as a fraction: with the gauge at y 100 and 200 pixels
        // tall, a press at y 150 asks for 0.25.
        module->scrollToPosition((point.y() - y1) / height);
        break;
    }
    case HitMainPlaylist: {
        const QRect first = textBox(QLatin1String(skinfiles::MainPlaylist));
        const int h = first.height();
        // Row under the press, clamped to the last visible row: with the first row at y 20 and 12
        // pixels high, y 50 gives 30 / 12 = row 2; a zero-height row falls back to row 0.
        const int row = h > 0 ? std::min((point.y() - first.top()) / h, Rows - 1) : 0;
        const int i = m_state.PlaylistTopIndex + row;
        // m_pressed comes from FormMouseDown: the left button plays the entry, any other button
        // toggles its selection.
        if (m_pressed == Qt::LeftButton) {
            if (module)
                module->PlayEntry(1, i, 1);
        } else {
            TDataModule1::toggleSelection(m_state, i);
            updateSelectionState();
        }
        DrawRows();
        break;
    }
    case HitExit:
        close();
        break;
    }
}

std::optional<SkinnedWindow::SliderValue> TPlayListForm::sliderValue(int index, int part) const
{
    Q_UNUSED(part)
    if (index != HitScrollDiod)
        return std::nullopt;
    // The first row shown, as the scroll buttons and the wheel move it.
    const int last = std::max(0, m_state.PlaylistFiles.count() - Rows);
    return SliderValue {double(m_state.PlaylistTopIndex), 0, double(last), 1, true};
}

void TPlayListForm::setSliderValue(int index, int part, double value)
{
    Q_UNUSED(part)
    TDataModule1 *module = m_context.controller();
    if (index == HitScrollDiod && module)
        module->scrollBy(int(roundHalfEven(value)) - m_state.PlaylistTopIndex);
}

bool TPlayListForm::elementChecked(int index) const
{
    // SortButtonUp is true while the button is drawn raised, so the toggle reads as checked when
    // it is false.
    return index == HitSort ? !m_state.SortButtonUp : SkinnedWindow::elementChecked(index);
}

std::vector<SkinnedWindow::ListRow> TPlayListForm::listRows(int index) const
{
    std::vector<ListRow> rows;
    if (index != HitMainPlaylist)
        return rows;
    const int count = m_state.PlaylistFiles.count();
    const int current = currentIndex();
    // Starts at entry 0 even if the top index is negative and stops at the list end, so fewer than
    // Rows rows come back near the end.
    for (int i = std::max(m_state.PlaylistTopIndex, 0);
         i < count && i < m_state.PlaylistTopIndex + Rows; ++i) {
        const bool selected
            = std::find(m_state.PlaylistSelection.begin(), m_state.PlaylistSelection.end(), i)
            != m_state.PlaylistSelection.end();
        rows.push_back(
            {TDataModule1::LoosePath(m_state.PlaylistFiles.at(i)), selected, i == current});
    }
    return rows;
}

void TPlayListForm::activateElement(int index, int part)
{
    if (index != HitScrollUp && index != HitScrollDown) {
        SkinnedWindow::activateElement(index, part);
        return;
    }
    // Start and stop are issued together, so an activation that is not a held mouse press leaves
    // no scrolling running.
    if (TDataModule1 *module = m_context.controller()) {
        module->startScrolling(index == HitScrollDown);
        module->stopScrolling();
    }
}

void TPlayListForm::removeFiles()
{
    if (!m_state.RemoveFilesEnabled)
        return;
    if (TDataModule1 *module = m_context.controller())
        module->removeSelectedEntries();
}

void TPlayListForm::updateSelectionState()
{
    const TDataModule1::SelectionTotals selected = TDataModule1::selectionTotals(m_state);
    // Remove is enabled only while at least one entry is selected, and is redrawn only when that
    // flag flips.
    const bool enabled = selected.count > 0;
    if (enabled != m_state.RemoveFilesEnabled) {
        m_state.RemoveFilesEnabled = enabled;
        RedrawElement(RemoveButton);
    }
    ShowPlaylistTotal2(QString::number(selected.count));
    ShowPlaylistLength2(TDataModule1::clockText(selected.seconds));
}

void TPlayListForm::FormMouseDown(Qt::MouseButton button, QPoint point)
{
    // Recorded before the base handler runs, so the button is in place when a press reaches
    // pressElement.
    m_pressed = button;
    SkinnedWindow::FormMouseDown(button, point);
}

void TPlayListForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (TDataModule1 *module = m_context.controller())
        module->stopScrolling();
    SkinnedWindow::mouseReleaseEvent(event);
}

void TPlayListForm::wheelEvent(QWheelEvent *event)
{
    const QPoint at = widgetToFace(event->position());
    TDataModule1 *module = m_context.controller();
    // Outside the list, without skin images or without a controller, the event is passed on and
    // any partial turn is dropped.
    if (!module || !bitmaps().isLoaded() || !inListArea(at.x(), at.y())) {
        m_wheelAngle = 0;
        event->ignore();
        return;
    }
    event->accept();
    // A notch is 120 eighths of a degree; finer wheels add up to one.
    m_wheelAngle += event->angleDelta().y();
    // Integer division keeps the remainder's sign: deltas of 60 and 60 make one notch and
    // scrollBy(-1), while -130 gives -1 notch, scrollBy(1), and carries -10.
    const int notches = m_wheelAngle / 120;
    m_wheelAngle -= notches * 120;
    module->scrollBy(-notches);
}

void TPlayListForm::keyPressEvent(QKeyEvent *event)
{
    // Only Delete is handled here; it removes the selection through the same enabled check as the
    // Remove button.
    if (event->key() != Qt::Key_Delete) {
        SkinnedWindow::keyPressEvent(event);
        return;
    }
    removeFiles();
}

} // namespace zorvy
