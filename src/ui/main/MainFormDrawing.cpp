#include "ui/main/MainForm.h"

#include "core/Numbers.h"
#include "skin/SkinLayout.h"

#include <QPainter>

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
    {MainView::VolumeButton, "Volume", &SharedState::VolumeMode, MainImage::Vol2, MainImage::Vol1},
    {MainView::MuteButton, "Mute", &SharedState::Muted, MainImage::Mt2, MainImage::Mt1},
    {MainView::BalanceButton, "Balance", &SharedState::BalanceMode, MainImage::Bal2,
        MainImage::Bal1},
    {MainView::ShuffleButton, "Shuffle", &SharedState::ShuffleMode, MainImage::Shl2,
        MainImage::Shl1},
    {MainView::ConfigButton, "Config", &SharedState::ConfigShown, MainImage::Cfg2, MainImage::Cfg1},
    {MainView::PreviousButton, "Previous", &SharedState::PreviousButtonUp, MainImage::Prev1,
        MainImage::Prev2},
    {MainView::PlaylistButton, "Playlist", &SharedState::PlaylistShown, MainImage::Pl2,
        MainImage::Pl1},
    {MainView::StopButton, "Stop", &SharedState::StopButtonUp, MainImage::Stop1, MainImage::Stop2},
    {MainView::PlayButton, "Play", &SharedState::PlayButtonUp, MainImage::Play1, MainImage::Play2},
    {MainView::NextButton, "Next", &SharedState::NextButtonUp, MainImage::Next1, MainImage::Next2},
    {MainView::EqualizerButton, "Main EQ", &SharedState::EqualizerShown, MainImage::Eq2,
        MainImage::Eq1},
    {MainView::PauseButton, "Main Pause", &SharedState::PauseButtonUp, MainImage::Paus1,
        MainImage::Paus2},
    {MainView::RepeatButton, "Main Repeat", &SharedState::RepeatMode, MainImage::Rpt2,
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
    {"Title", MainView::TitleField},
    {"Artist", MainView::ArtistField},
    {"Length", MainView::LengthField},
    {"Time", MainView::TimeField},
    {"Current", MainView::CurrentField},
    {"Total", MainView::TotalField},
    {"Bitrate", MainView::BitrateField},
    {"Frequency", MainView::FrequencyField},
    {"Help", MainView::HelpField},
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
    if (!m_bitmaps.isLoaded())
        return;
    if (element == WholeFace) {
        drawOnFace(QPoint(0, 0), image(MainImage::Main));
        drawOnFace(origin(QStringLiteral("Main Logo")), image(MainImage::Logo));
        drawOnFace(origin(QStringLiteral("Main Exit")), image(MainImage::Exit));
        drawOnFace(origin(QStringLiteral("Main Minimize")), image(MainImage::Minimize));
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

void TMainForm::DrawButton(
    bool flag, const QString &section, const QImage &flagImage, const QImage &clearImage)
{
    drawOnFace(origin(section), flag ? flagImage : clearImage);
}

void TMainForm::ShowText(const QString &section, int field, const QString &text)
{
    if (field >= 1 && field <= HelpField)
        this->*FieldTexts[field] = text;
    if (!m_bitmaps.isLoaded())
        return;

    const zorvy::SkinLayout &l = layout();
    const int x1 = l.ReadInteger(section, QStringLiteral("X1"), 0);
    const int y1 = l.ReadInteger(section, QStringLiteral("Y1"), 0);
    const int x2 = l.ReadInteger(section, QStringLiteral("X2"), 0);
    const int y2 = l.ReadInteger(section, QStringLiteral("Y2"), 0);
    // Right and bottom edges are excluded, as the layout's rectangles are.
    const QRect box(x1, y1, x2 - x1, y2 - y1);
    if (box.isEmpty())
        return;

    const QImage &background = image(MainImage::Main);
    // A corner off the background has no colour to take: white keeps the black text readable.
    const QColor fill = background.valid(x1, y1) ? QColor(background.pixel(x1, y1)) : Qt::white;

    QFont font(l.ReadString(section, QStringLiteral("Font"), QStringLiteral("Verdana")));
    const int size = l.ReadInteger(section, QStringLiteral("Size"), 8);
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(-size); // a negative size gives the character height in pixels
    font.setBold(l.ReadBool(section, QStringLiteral("Bold"), true));

    {
        QPainter painter(&m_canvas);
        painter.setClipRect(box);
        painter.fillRect(box, fill);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x1, y1 + painter.fontMetrics().ascent()), text);
    }
    showFace(box);
}

void TMainForm::DrawDiode(int segment, int state)
{
    if (segment < 1 || segment > DiodeSegments)
        return;
    m_state.DiodeStates[size_t(segment - 1)] = state;
    if (!m_bitmaps.isLoaded())
        return;
    const QImage &lit = image(MainImage::Diod1);
    const QPoint bar = origin(QStringLiteral("Main Diod"));
    drawOnFace(QPoint(bar.x() + (segment - 1) * lit.width(), bar.y()),
        state == 1 ? lit : image(MainImage::Diod2));
}

void TMainForm::DrawVU(double left, double right)
{
    if (!m_bitmaps.isLoaded())
        return;
    const QImage &lit = image(MainImage::Vu1);
    const QImage &unlit = image(MainImage::Vu2);
    const int w = lit.width();
    const int h = lit.height();
    const QPoint at = origin(QStringLiteral("Main VU"));
    const double levels[2] = {left, right};
    int litRows[2] = {};
    for (int c = 0; c < 2; ++c)
        litRows[c] = int(std::clamp(roundHalfEven(levels[c] * h), qint64(0), qint64(h)));
    // Unlit tops first, then the lit bottoms.
    for (int c = 0; c < 2; ++c) {
        if (levels[c] != 0)
            drawOnFace(QPoint(at.x() + c * w, at.y()), unlit, QRect(0, 0, w, h - litRows[c]));
    }
    for (int c = 0; c < 2; ++c) {
        if (levels[c] != 0)
            drawOnFace(QPoint(at.x() + c * w, at.y() + h - litRows[c]), lit,
                QRect(0, h - litRows[c], w, litRows[c]));
    }
}

void TMainForm::FormPaint()
{
    RedrawElement(WholeFace);
    for (int element = VolumeButton; element <= RepeatButton; ++element)
        RedrawElement(element);
}

} // namespace zorvy
