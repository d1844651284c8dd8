/*
 * Paints the playlist face from skin images: the background, the fixed images, the scroll gauge,
 * the visible rows and four counter fields, plus the stateful buttons one at a time. The Update
 * methods derive button flags and the gauge position from m_state and then redraw. The
 * ShowPlaylist methods store a counter text so that a full repaint can draw it again. The drawing
 * methods return early until the skin bitmaps are loaded.
 */
#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "core/Numbers.h"

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

// The images that the whole face draws where their sections place them.
struct FaceImage
{
    const char *section;
    PlaylistImage image;
};

constexpr FaceImage FaceImages[] = {
    {skinfiles::PlaylistLogo, PlaylistImage::Logo},
    {skinfiles::PlaylistExit, PlaylistImage::Exit},
    {skinfiles::OpenPlaylist, PlaylistImage::Pl},
    {skinfiles::OpenFiles, PlaylistImage::File},
};

// The store of each counter's number (index 0 stores nothing).
constexpr QString TPlayListForm::*CounterTexts[] = {
    nullptr,
    &TPlayListForm::PlaylistTotalText,
    &TPlayListForm::PlaylistTotal2Text,
    &TPlayListForm::PlaylistLengthText,
    &TPlayListForm::PlaylistLength2Text,
};

// Selected rows get this fill and the current entry this ink, over the skin's own background
// colour and black.
const QColor SelectedFill(0, 128, 128);
const QColor CurrentInk(0, 0, 255);

} // namespace

void TPlayListForm::RedrawElement(int element)
{
    if (!bitmaps().isLoaded())
        return;
    // A whole repaint draws the background first, then the fixed images, gauge, rows and each Text
    // element's stored counter looked up by its number; stateful buttons are left to FormPaint.
    if (element == WholeFace) {
        drawOnFace(QPoint(0, 0), image(PlaylistImage::Playlist));
        for (const FaceImage &face : FaceImages)
            drawOnFace(origin(QLatin1String(face.section)), image(face.image));
        UpdateScrollDiod();
        DrawRows();
        for (const SkinElement &text : elements()) {
            if (text.kind == ElementKind::Text)
                drawTextField(QLatin1String(text.section), this->*CounterTexts[text.number]);
        }
        return;
    }
    if (element >= SaveButton && element <= SortButton)
        drawButton(element);
}

// The state flag behind each stateful button number; for Sort it is SortButtonUp, so true means
// raised, and any other number gives false.
bool TPlayListForm::buttonFlag(int number) const
{
    switch (number) {
    case SaveButton:
        return m_state.SavePlaylistEnabled;
    case RemoveButton:
        return m_state.RemoveFilesEnabled;
    case ScrollUpButton:
        return m_state.ScrollUpEnabled;
    case ScrollDownButton:
        return m_state.ScrollDownEnabled;
    case SortButton:
        return m_state.SortButtonUp;
    }
    return false;
}

void TPlayListForm::DrawRows()
{
    if (!bitmaps().isLoaded())
        return;
    const QString section = QLatin1String(skinfiles::MainPlaylist);
    const QRect first = textBox(section);
    const int h = first.height();
    // The face colour under the first row's top-left pixel, used to blank rows that hold no entry.
    const QColor fill = backgroundPixel(first.topLeft());
    const QFont font = textFont(section);
    const int count = m_state.PlaylistFiles.count();
    const int current = currentIndex();
    for (int row = 0; row < Rows; ++row) {
        const int i = m_state.PlaylistTopIndex + row;
        const QRect box = first.translated(0, row * h);
        // Rows outside the list, a negative top index included, are painted empty so earlier names
        // do not remain.
        if (i < 0 || i >= count) {
            drawText(box, font, QString(), fill);
            continue;
        }
        const bool selected
            = std::find(m_state.PlaylistSelection.begin(), m_state.PlaylistSelection.end(), i)
            != m_state.PlaylistSelection.end();
        drawText(box, font, TDataModule1::LoosePath(m_state.PlaylistFiles.at(i)),
            selected ? SelectedFill : fill, i == current ? CurrentInk : QColor(Qt::black));
    }
    elementChanged(HitMainPlaylist);
}

void TPlayListForm::DrawScrollDiod(double position)
{
    if (!bitmaps().isLoaded())
        return;
    // Past either end the gauge would copy outside its images.
    const double p = std::clamp(position, 0.0, 1.0);
    const QPoint at = origin(QLatin1String(skinfiles::ScrollDiod));
    const QImage &upper = image(PlaylistImage::Diod1);
    const QImage &lower = image(PlaylistImage::Diod2);
    // The upper image shows its first k1 rows and the lower image the rest from k2 down: with both
    // 100 pixels tall and p 0.25, upper rows 0 to 24 and lower rows 25 to 99 are drawn; at 0 only
    // the lower is copied, at 1 only the upper.
    const int k1 = int(roundHalfEven(upper.height() * p));
    if (k1 > 0)
        drawOnFace(at, upper, QRect(0, 0, upper.width(), k1));
    const int k2 = int(roundHalfEven(lower.height() * p));
    if (k2 < lower.height())
        drawOnFace(
            QPoint(at.x(), at.y() + k2), lower, QRect(0, k2, lower.width(), lower.height() - k2));
    elementChanged(HitScrollDiod);
}

QString TPlayListForm::elementText(int index) const
{
    const SkinElement &element = elements()[size_t(index)];
    // Counter elements answer with their stored text; every other element has none.
    return element.kind == ElementKind::Text ? this->*CounterTexts[element.number] : QString();
}

void TPlayListForm::ShowPlaylistTotal(const QString &text)
{
    PlaylistTotalText = text;
    drawTextField(QLatin1String(skinfiles::PlaylistTotal), text);
    // The totals are shown whenever the list or a length changes; so are the selection's.
    updateSelectionState();
}

void TPlayListForm::ShowPlaylistTotal2(const QString &text)
{
    PlaylistTotal2Text = text;
    drawTextField(QLatin1String(skinfiles::PlaylistTotal2), text);
}

void TPlayListForm::ShowPlaylistLength(const QString &text)
{
    PlaylistLengthText = text;
    drawTextField(QLatin1String(skinfiles::PlaylistLength), text);
}

void TPlayListForm::ShowPlaylistLength2(const QString &text)
{
    PlaylistLength2Text = text;
    drawTextField(QLatin1String(skinfiles::PlaylistLength2), text);
}

void TPlayListForm::FormPaint()
{
    RedrawElement(WholeFace);
    // Buttons are drawn after the whole face so their images sit on top of the background.
    for (int element = SaveButton; element <= SortButton; ++element)
        RedrawElement(element);
}

void TPlayListForm::UpdateSaveButton()
{
    m_state.SavePlaylistEnabled = m_state.PlaylistFiles.count() > 0;
    RedrawElement(SaveButton);
}

void TPlayListForm::UpdateScrollButtons()
{
    const int count = m_state.PlaylistFiles.count();
    // Down is enabled while entries remain below the last visible row: 30 entries, Rows of 10 and
    // top 20 leave it off, and top 19 turns it on.
    m_state.ScrollDownEnabled = count > Rows && m_state.PlaylistTopIndex + Rows < count;
    m_state.ScrollUpEnabled = m_state.PlaylistTopIndex > 0;
    RedrawElement(ScrollUpButton);
    RedrawElement(ScrollDownButton);
}

void TPlayListForm::UpdateScrollDiod()
{
    const int count = m_state.PlaylistFiles.count();
    // Top row as a fraction of the furthest top row: 30 entries, Rows of 10 and top 5 give 5 / 20
    // = 0.25; a list that fits gives 0.
    DrawScrollDiod(count > Rows ? double(m_state.PlaylistTopIndex) / (count - Rows) : 0.0);
}

} // namespace zorvy
