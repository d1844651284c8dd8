#include "ui/playlist/PlayListForm.h"

#include "core/DataModule.h"
#include "core/Numbers.h"

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

struct PlaylistButton
{
    TPlayListForm::Element element;
    const char *section;
    bool SharedState::*flag;
    PlaylistImage flagImage; // shown while the flag is set
    PlaylistImage clearImage;
};

constexpr PlaylistButton Buttons[] = {
    {TPlayListForm::SaveButton, skinfiles::SavePlaylist, &SharedState::SavePlaylistEnabled,
        PlaylistImage::Sav1, PlaylistImage::Sav2},
    {TPlayListForm::RemoveButton, skinfiles::RemoveFiles, &SharedState::RemoveFilesEnabled,
        PlaylistImage::Rm1, PlaylistImage::Rm2},
    {TPlayListForm::ScrollUpButton, skinfiles::ScrollUp, &SharedState::ScrollUpEnabled,
        PlaylistImage::Scru1, PlaylistImage::Scru2},
    {TPlayListForm::ScrollDownButton, skinfiles::ScrollDown, &SharedState::ScrollDownEnabled,
        PlaylistImage::Scrd1, PlaylistImage::Scrd2},
    {TPlayListForm::SortButton, skinfiles::Sort, &SharedState::SortButtonUp, PlaylistImage::Srt1,
        PlaylistImage::Srt2},
};

constexpr bool buttonsInElementOrder()
{
    for (size_t i = 0; i < std::size(Buttons); ++i) {
        if (Buttons[i].element != int(i) + 1)
            return false;
    }
    return std::size(Buttons) == TPlayListForm::SortButton;
}
static_assert(buttonsInElementOrder());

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

// The order in which the whole face draws its counters.
constexpr struct
{
    const char *section;
    QString TPlayListForm::*text;
} FaceTexts[] = {
    {skinfiles::PlaylistTotal, &TPlayListForm::PlaylistTotalText},
    {skinfiles::PlaylistTotal2, &TPlayListForm::PlaylistTotal2Text},
    {skinfiles::PlaylistLength, &TPlayListForm::PlaylistLengthText},
    {skinfiles::PlaylistLength2, &TPlayListForm::PlaylistLength2Text},
};

const QColor SelectedFill(0, 128, 128);
const QColor CurrentInk(0, 0, 255);

} // namespace

void TPlayListForm::RedrawElement(int element)
{
    if (!bitmaps().isLoaded())
        return;
    if (element == WholeFace) {
        drawOnFace(QPoint(0, 0), image(PlaylistImage::Playlist));
        for (const FaceImage &face : FaceImages)
            drawOnFace(origin(QLatin1String(face.section)), image(face.image));
        UpdateScrollDiod();
        DrawRows();
        for (const auto &text : FaceTexts)
            drawTextField(QLatin1String(text.section), this->*text.text);
        return;
    }
    if (element < SaveButton || element > SortButton)
        return;
    const PlaylistButton &button = Buttons[element - 1];
    DrawButton(m_state.*button.flag, QLatin1String(button.section), image(button.flagImage),
        image(button.clearImage));
}

void TPlayListForm::DrawRows()
{
    if (!bitmaps().isLoaded())
        return;
    const QString section = QLatin1String(skinfiles::MainPlaylist);
    const QRect first = textBox(section);
    const int h = first.height();
    const QColor fill = backgroundPixel(first.topLeft());
    const QFont font = textFont(section);
    const int count = m_state.PlaylistFiles.count();
    const int current = currentIndex();
    for (int row = 0; row < Rows; ++row) {
        const int i = m_state.PlaylistTopIndex + row;
        const QRect box = first.translated(0, row * h);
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
    const int k1 = int(roundHalfEven(upper.height() * p));
    if (k1 > 0)
        drawOnFace(at, upper, QRect(0, 0, upper.width(), k1));
    const int k2 = int(roundHalfEven(lower.height() * p));
    if (k2 < lower.height())
        drawOnFace(
            QPoint(at.x(), at.y() + k2), lower, QRect(0, k2, lower.width(), lower.height() - k2));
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
    m_state.ScrollDownEnabled = count > Rows && m_state.PlaylistTopIndex + Rows < count;
    m_state.ScrollUpEnabled = m_state.PlaylistTopIndex > 0;
    RedrawElement(ScrollUpButton);
    RedrawElement(ScrollDownButton);
}

void TPlayListForm::UpdateScrollDiod()
{
    const int count = m_state.PlaylistFiles.count();
    DrawScrollDiod(count > Rows ? double(m_state.PlaylistTopIndex) / (count - Rows) : 0.0);
}

} // namespace zorvy
