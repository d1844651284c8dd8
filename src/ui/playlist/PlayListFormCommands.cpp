#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "core/Numbers.h"
#include "ui/main/MainForm.h"

#include <QMouseEvent>

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

// The elements whose box is one image from their section's corner, with their place in the
// order of the test (the list area, eighth, has a box of its own).
struct ImageElement
{
    TPlayListForm::HitTarget target;
    const char *section;
    PlaylistImage box;
};

constexpr ImageElement ImageElements[] = {
    {TPlayListForm::HitOpenPlaylist, skinfiles::OpenPlaylist, PlaylistImage::Pl},
    {TPlayListForm::HitOpenFiles, skinfiles::OpenFiles, PlaylistImage::File},
    {TPlayListForm::HitSavePlaylist, skinfiles::SavePlaylist, PlaylistImage::Sav1},
    {TPlayListForm::HitRemoveFiles, skinfiles::RemoveFiles, PlaylistImage::Rm1},
    {TPlayListForm::HitSort, skinfiles::Sort, PlaylistImage::Srt1},
    {TPlayListForm::HitScrollUp, skinfiles::ScrollUp, PlaylistImage::Scru1},
    {TPlayListForm::HitScrollDown, skinfiles::ScrollDown, PlaylistImage::Scrd1},
    {TPlayListForm::HitScrollDiod, skinfiles::ScrollDiod, PlaylistImage::Diod1},
};

} // namespace

bool TPlayListForm::HitElement(int x, int y, bool perform)
{
    if (!bitmaps().isLoaded())
        return false;
    bool hit = false;
    const auto test = [&](HitTarget target, bool inside) {
        if (!inside)
            return;
        hit = true;
        if (perform)
            PerformElement(target, QPoint(x, y));
    };
    for (const ImageElement &element : ImageElements)
        test(
            element.target, inElementBox(x, y, QLatin1String(element.section), image(element.box)));
    test(HitMainPlaylist, inListArea(x, y));
    test(HitExit,
        inElementBox(x, y, QLatin1String(skinfiles::PlaylistExit), image(PlaylistImage::Exit)));
    return hit;
}

bool TPlayListForm::inListArea(int x, int y) const
{
    const QRect first = textBox(QLatin1String(skinfiles::MainPlaylist));
    // Both far edges belong to the list area, the pixel line below the last row included.
    return first.left() <= x && x <= first.left() + first.width() && first.top() <= y
        && y <= first.top() + first.height() * Rows;
}

void TPlayListForm::PerformElement(HitTarget target, QPoint point)
{
    TDataModule1 *module = m_mainForm.DataModule1;
    const int count = m_state.PlaylistFiles.count();
    switch (target) {
    case HitOpenPlaylist:
        if (!module)
            return;
        module->LoadPlaylist(true);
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
        m_state.SortButtonUp = !m_state.SortButtonUp;
        if (module)
            module->setPlaylistSorted(!m_state.SortButtonUp);
        else
            m_state.PlaylistFiles.setSorted(!m_state.SortButtonUp);
        RedrawElement(SortButton);
        DrawRows();
        // The selection slots now name other entries: their counters follow.
        updateSelectionState();
        break;
    case HitScrollUp:
    case HitScrollDown: {
        const bool down = target == HitScrollDown;
        if (!(down ? m_state.ScrollDownEnabled : m_state.ScrollUpEnabled) || !module)
            return;
        m_state.PlaylistTopIndex += down ? 1 : -1;
        module->RefreshPlaylist();
        module->ScrollTimerTag = down ? 1 : 0;
        module->ScrollTimer.start();
        break;
    }
    case HitScrollDiod: {
        if (count <= Rows || !module)
            return;
        const int y1 = origin(QLatin1String(skinfiles::ScrollDiod)).y();
        const double height = image(PlaylistImage::Diod1).height();
        m_state.PlaylistTopIndex
            = int(roundHalfEven((point.y() - y1) / height * double(count - Rows)));
        module->RefreshPlaylist();
        break;
    }
    case HitMainPlaylist: {
        const QRect first = textBox(QLatin1String(skinfiles::MainPlaylist));
        const int h = first.height();
        const int row = h > 0 ? std::min((point.y() - first.top()) / h, Rows - 1) : 0;
        const int i = m_state.PlaylistTopIndex + row;
        if (m_pressed == Qt::LeftButton) {
            if (module)
                module->PlayEntry(1, i, 1);
        } else {
            std::array<int, 10> &slots = m_state.PlaylistSelection;
            const auto held = std::find(slots.begin(), slots.end(), i);
            if (held != slots.end()) {
                *held = -1;
            } else {
                const auto free = std::find(slots.begin(), slots.end(), -1);
                if (free != slots.end())
                    *free = i;
            }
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

void TPlayListForm::removeFiles()
{
    if (!m_state.RemoveFilesEnabled)
        return;
    if (TDataModule1 *module = m_mainForm.DataModule1)
        module->removeSelectedEntries();
}

void TPlayListForm::updateSelectionState()
{
    const int count = m_state.PlaylistFiles.count();
    int selected = 0;
    quint64 seconds = 0;
    for (int slot : m_state.PlaylistSelection) {
        if (slot < 0 || slot >= count)
            continue;
        ++selected;
        seconds += m_state.PlaylistLengths.value(m_state.PlaylistFiles.at(slot));
    }
    const bool enabled = selected > 0;
    if (enabled != m_state.RemoveFilesEnabled) {
        m_state.RemoveFilesEnabled = enabled;
        RedrawElement(RemoveButton);
    }
    ShowPlaylistTotal2(QString::number(selected));
    ShowPlaylistLength2(
        QString::asprintf("%.2llu:%.2llu:%.2llu", static_cast<unsigned long long>(seconds / 3600),
            static_cast<unsigned long long>(seconds % 3600 / 60),
            static_cast<unsigned long long>(seconds % 60)));
}

void TPlayListForm::FormMouseDown(Qt::MouseButton button, QPoint point)
{
    m_pressed = button;
    SkinnedWindow::FormMouseDown(button, point);
}

void TPlayListForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (TDataModule1 *module = m_mainForm.DataModule1; module && module->ScrollTimer.isActive())
        module->ScrollTimer.stop();
    SkinnedWindow::mouseReleaseEvent(event);
}

void TPlayListForm::wheelEvent(QWheelEvent *event)
{
    const QPoint at = event->position().toPoint();
    TDataModule1 *module = m_mainForm.DataModule1;
    if (!module || !bitmaps().isLoaded() || !inListArea(at.x(), at.y())) {
        m_wheelAngle = 0;
        event->ignore();
        return;
    }
    event->accept();
    // A notch is 120 eighths of a degree; finer wheels add up to one.
    m_wheelAngle += event->angleDelta().y();
    const int notches = m_wheelAngle / 120;
    m_wheelAngle -= notches * 120;
    const int last = std::max(0, m_state.PlaylistFiles.count() - Rows);
    const int top = std::clamp(m_state.PlaylistTopIndex - notches, 0, last);
    if (top == m_state.PlaylistTopIndex)
        return;
    m_state.PlaylistTopIndex = top;
    module->RefreshPlaylist();
}

void TPlayListForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Delete) {
        SkinnedWindow::keyPressEvent(event);
        return;
    }
    removeFiles();
}

} // namespace zorvy
