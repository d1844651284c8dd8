#pragma once

#include "core/PlaylistView.h"
#include "core/SharedState.h"
#include "skin/SkinFiles.h"
#include "skin/SkinnedWindow.h"

#include <QString>
#include <QStringList>

class QMimeData;

namespace zorvy {

class WindowContext;

/// The playlist window: 28 rows of the playlist, its file and scroll buttons, the scroll
/// indicator and four counters, all painted from the skin. The main window creates it when it
/// is opened and owns it; it frees itself when closed.
class TPlayListForm : public SkinnedWindow, public PlaylistView
{
    Q_OBJECT
public:
    /// The rows of the list area, whatever the skin's size.
    static constexpr int Rows = PlaylistRows;

    /// Element numbers of RedrawElement.
    enum Element
    {
        WholeFace,
        SaveButton,
        RemoveButton,
        ScrollUpButton,
        ScrollDownButton,
        SortButton,
    };

    /// The window's elements, in the order in which a point is tested against them.
    enum HitTarget
    {
        HitOpenPlaylist,
        HitOpenFiles,
        HitSavePlaylist,
        HitRemoveFiles,
        HitSort,
        HitScrollUp,
        HitScrollDown,
        HitScrollDiod,
        HitMainPlaylist,
        HitExit,
    };

    TPlayListForm(SharedState &state, WindowContext &context);
    ~TPlayListForm() override;

    /// Resets the top row and the counters and loads the skin; false when a bitmap is missing
    /// or damaged (failedSkinFile() names it).
    bool FormCreate();
    void FormClose() override;

    // Drawing.
    void RedrawElement(int element);
    void DrawRows() override;
    /// The indicator at position from 0 (top of the list) to 1 (its end).
    void DrawScrollDiod(double position);
    void ShowPlaylistTotal(const QString &text) override;
    void ShowPlaylistTotal2(const QString &text);
    void ShowPlaylistLength(const QString &text) override;
    void ShowPlaylistLength2(const QString &text);
    /// Rebuilds the whole face, then the five buttons on top of it.
    void FormPaint() override;

    // Button and indicator states, worked out from the list and drawn.
    void UpdateSaveButton() override;
    void UpdateScrollButtons() override;
    void UpdateScrollDiod() override;

    std::span<const SkinElement> elements() const override;
    std::optional<SliderValue> sliderValue(int index, int part) const override;
    void setSliderValue(int index, int part, double value) override;
    /// Sort is on while the list keeps itself sorted, which its flag says the other way round.
    bool elementChecked(int index) const override;
    QString elementText(int index) const override;
    std::vector<ListRow> listRows(int index) const override;
    /// A scroll button pressed by key scrolls one row: no release will stop a repeat.
    void activateElement(int index, int part) override;

    /// The local files of a drop (text/uri-list), in its order, with their bytes kept.
    static QStringList droppedFiles(const QMimeData *data);
    /// Each file as a song (AddFiles) or else as a playlist file (LoadPlaylist), in order.
    void dropFiles(const QStringList &files);

    // The texts of the four counters.
    QString PlaylistTotalText;
    QString PlaylistTotal2Text;
    QString PlaylistLengthText;
    QString PlaylistLength2Text;

protected:
    const SkinLayout *layoutFile() const override;
    bool mayDrag() const override { return !m_state.PlaylistDocked; }
    /// Carries out a press on one element (the walk of HitElement calls it for each element
    /// under the point, in table order).
    void pressElement(HitTarget target, QPoint point);
    void performElement(int index, QPoint point) override;
    bool buttonFlag(int number) const override;
    /// Remembers the button: only the list area tells the buttons apart.
    void FormMouseDown(Qt::MouseButton button, QPoint point) override;
    /// Any release ends a held scroll button's repeat.
    void mouseReleaseEvent(QMouseEvent *event) override;
    /// One row per notch over the list area, within the scroll buttons' limits.
    void wheelEvent(QWheelEvent *event) override;
    /// Delete removes the selected entries, as the "Remove Files" button does.
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int currentIndex() const;
    void removeFiles();
    bool inListArea(int x, int y) const;
    /// The remove button and the selection's counters ("Playlist Total 2", "Playlist Length
    /// 2") from the selection slots that name entries.
    void updateSelectionState();

    SharedState &m_state;
    WindowContext &m_context;
    bool m_closed = false;
    Qt::MouseButton m_pressed = Qt::LeftButton;
    int m_wheelAngle = 0; // eighths of a degree not yet turned into rows
};

} // namespace zorvy
