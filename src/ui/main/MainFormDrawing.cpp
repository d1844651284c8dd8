#include "ui/main/MainForm.h"

#include "core/Numbers.h"

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

struct MainButton
{
    MainView::Element element;
    const char *section;
    bool SharedState::*flag;
    MainImage flagImage; // shown while the flag is set
    MainImage clearImage;
};

constexpr MainButton Buttons[] = {
    {MainView::VolumeButton, skinfiles::Volume, &SharedState::VolumeMode, MainImage::Vol2,
        MainImage::Vol1},
    {MainView::MuteButton, skinfiles::Mute, &SharedState::Muted, MainImage::Mt2, MainImage::Mt1},
    {MainView::BalanceButton, skinfiles::Balance, &SharedState::BalanceMode, MainImage::Bal2,
        MainImage::Bal1},
    {MainView::ShuffleButton, skinfiles::Shuffle, &SharedState::ShuffleMode, MainImage::Shl2,
        MainImage::Shl1},
    {MainView::ConfigButton, skinfiles::Config, &SharedState::ConfigShown, MainImage::Cfg2,
        MainImage::Cfg1},
    {MainView::PreviousButton, skinfiles::Previous, &SharedState::PreviousButtonUp,
        MainImage::Prev1, MainImage::Prev2},
    {MainView::PlaylistButton, skinfiles::Playlist, &SharedState::PlaylistShown, MainImage::Pl2,
        MainImage::Pl1},
    {MainView::StopButton, skinfiles::Stop, &SharedState::StopButtonUp, MainImage::Stop1,
        MainImage::Stop2},
    {MainView::PlayButton, skinfiles::Play, &SharedState::PlayButtonUp, MainImage::Play1,
        MainImage::Play2},
    {MainView::NextButton, skinfiles::Next, &SharedState::NextButtonUp, MainImage::Next1,
        MainImage::Next2},
    {MainView::EqualizerButton, skinfiles::MainEQ, &SharedState::EqualizerShown, MainImage::Eq2,
        MainImage::Eq1},
    {MainView::PauseButton, skinfiles::MainPause, &SharedState::PauseButtonUp, MainImage::Paus1,
        MainImage::Paus2},
    {MainView::RepeatButton, skinfiles::MainRepeat, &SharedState::RepeatMode, MainImage::Rpt2,
        MainImage::Rpt1},
};

constexpr bool buttonsInElementOrder()
{
    for (size_t i = 0; i < std::size(Buttons); ++i) {
        if (Buttons[i].element != int(i) + 1)
            return false;
    }
    return std::size(Buttons) == MainView::RepeatButton;
}
static_assert(buttonsInElementOrder());

// The store of each field number (index 0 and anything past 9 store nothing).
constexpr QString TMainForm::*FieldTexts[] = {
    nullptr,
    &TMainForm::TimeText,
    &TMainForm::LengthText,
    &TMainForm::TitleText,
    &TMainForm::ArtistText,
    &TMainForm::TotalText,
    &TMainForm::CurrentText,
    &TMainForm::BitrateText,
    &TMainForm::FrequencyText,
    &TMainForm::HelpText,
};
static_assert(std::size(FieldTexts) == MainView::HelpField + 1);

struct FaceText
{
    const char *section;
    MainView::Field field;
};

// The order in which the whole face draws its texts.
constexpr FaceText FaceTexts[] = {
    {skinfiles::Title, MainView::TitleField},
    {skinfiles::Artist, MainView::ArtistField},
    {skinfiles::Length, MainView::LengthField},
    {skinfiles::Time, MainView::TimeField},
    {skinfiles::Current, MainView::CurrentField},
    {skinfiles::Total, MainView::TotalField},
    {skinfiles::Bitrate, MainView::BitrateField},
    {skinfiles::Frequency, MainView::FrequencyField},
    {skinfiles::Help, MainView::HelpField},
};
static_assert(std::size(FaceTexts) == MainView::HelpField);

constexpr int DiodeSegments = 18;

} // namespace

QString TMainForm::storedText(int field) const
{
    if (field < 1 || field > HelpField)
        return QString();
    return this->*FieldTexts[field];
}

void TMainForm::RedrawElement(int element)
{
    if (!bitmaps().isLoaded())
        return;
    if (element == WholeFace) {
        drawOnFace(QPoint(0, 0), image(MainImage::Main));
        drawOnFace(origin(QLatin1String(skinfiles::MainLogo)), image(MainImage::Logo));
        drawOnFace(origin(QLatin1String(skinfiles::MainExit)), image(MainImage::Exit));
        drawOnFace(origin(QLatin1String(skinfiles::MainMinimize)), image(MainImage::Minimize));
        for (int segment = 1; segment <= DiodeSegments; ++segment)
            DrawDiode(segment, m_state.DiodeStates[size_t(segment - 1)]);
        for (const FaceText &text : FaceTexts)
            ShowText(QLatin1String(text.section), text.field, storedText(text.field));
        return;
    }
    if (element < VolumeButton || element > RepeatButton)
        return;
    const MainButton &button = Buttons[element - 1];
    DrawButton(m_state.*button.flag, QLatin1String(button.section), image(button.flagImage),
        image(button.clearImage));
}

void TMainForm::ShowText(const QString &section, int field, const QString &text)
{
    if (field >= 1 && field <= HelpField)
        this->*FieldTexts[field] = text;
    drawTextField(section, text);
}

void TMainForm::DrawDiode(int segment, int state)
{
    if (segment < 1 || segment > DiodeSegments)
        return;
    m_state.DiodeStates[size_t(segment - 1)] = state;
    if (!bitmaps().isLoaded())
        return;
    const QImage &lit = image(MainImage::Diod1);
    const QPoint bar = origin(QLatin1String(skinfiles::MainDiod));
    drawOnFace(QPoint(bar.x() + (segment - 1) * lit.width(), bar.y()),
        state == 1 ? lit : image(MainImage::Diod2));
}

void TMainForm::DrawVU(double left, double right)
{
    if (!bitmaps().isLoaded())
        return;
    const QImage &lit = image(MainImage::Vu1);
    const QImage &unlit = image(MainImage::Vu2);
    const int w = lit.width();
    const int h = lit.height();
    const QPoint at = origin(QLatin1String(skinfiles::MainVU));
    const QRect area(at, QSize(2 * w, h));
    const std::pair images {lit.cacheKey(), unlit.cacheKey()};
    if (area != m_vuArea || images != m_vuImages)
        m_vuRows[0] = m_vuRows[1] = -1;
    const int drawn[2] = {m_vuRows[0], m_vuRows[1]};
    const double levels[2] = {left, right};
    int litRows[2] = {};
    for (int c = 0; c < 2; ++c) {
        litRows[c] = levels[c] == 0
            ? drawn[c]
            : int(std::clamp(roundHalfEven(levels[c] * h), qint64(0), qint64(h)));
    }
    // Unlit tops first, then the lit bottoms; a bar whose face is known gets only the rows
    // between its old and its new top, which leaves the same pixels. The meter ticks at its own
    // rate, so its rows go to the screen with the tick.
    showNow([&] {
        for (int c = 0; c < 2; ++c) {
            if (levels[c] == 0 || litRows[c] == drawn[c])
                continue;
            const int top = drawn[c] < 0 ? 0 : h - drawn[c];
            if (top < h - litRows[c])
                drawOnFace(QPoint(at.x() + c * w, at.y() + top), unlit,
                    QRect(0, top, w, h - litRows[c] - top));
        }
        for (int c = 0; c < 2; ++c) {
            if (levels[c] == 0 || litRows[c] == drawn[c])
                continue;
            const int bottom = drawn[c] < 0 ? h : h - drawn[c];
            if (h - litRows[c] < bottom)
                drawOnFace(QPoint(at.x() + c * w, at.y() + h - litRows[c]), lit,
                    QRect(0, h - litRows[c], w, bottom - (h - litRows[c])));
        }
    });
    m_vuArea = area;
    m_vuImages = images;
    m_vuRows[0] = litRows[0];
    m_vuRows[1] = litRows[1];
}

void TMainForm::faceChanged(const QRect &rect)
{
    if (rect.intersects(m_vuArea))
        m_vuRows[0] = m_vuRows[1] = -1;
    if (rect.intersects(m_timeBox))
        m_timeBox = QRect();
}

void TMainForm::FormPaint()
{
    RedrawElement(WholeFace);
    for (int element = VolumeButton; element <= RepeatButton; ++element)
        RedrawElement(element);
}

} // namespace zorvy
