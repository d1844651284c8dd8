/*
 * Draws the main window's face from the stored state. Two member-pointer tables map button numbers
 * to SharedState flags and field numbers to the nine text members. RedrawElement(WholeFace) lays
 * down the background, logo, diodes and texts, and FormPaint adds each button after it. ShowText
 * and DrawDiode store their value before drawing, so a later rebuild repeats it. DrawVU remembers
 * the rows it lit so each tick draws only the difference. faceChanged drops that memory, and the
 * remembered time box, whenever something draws over them.
 */
#include "ui/main/MainForm.h"

#include "core/DataModule.h"
#include "core/Numbers.h"

#include <algorithm>
#include <iterator>

namespace zorvy {

namespace {

// The flag behind each button's image, by its element number.
constexpr bool SharedState::*ButtonFlags[] = {
    nullptr,
    &SharedState::VolumeMode,
    &SharedState::Muted,
    &SharedState::BalanceMode,
    &SharedState::ShuffleMode,
    &SharedState::ConfigShown,
    &SharedState::PreviousButtonUp,
    &SharedState::PlaylistShown,
    &SharedState::StopButtonUp,
    &SharedState::PlayButtonUp,
    &SharedState::NextButtonUp,
    &SharedState::EqualizerShown,
    &SharedState::PauseButtonUp,
    &SharedState::RepeatMode,
};
// The null entry at index 0 is never read, because buttonFlag accepts only VolumeButton to
// RepeatButton.
static_assert(std::size(ButtonFlags) == MainView::RepeatButton + 1);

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

} // namespace

QString TMainForm::storedText(int field) const
{
    if (field < 1 || field > HelpField)
        return QString();
    return this->*FieldTexts[field];
}

// Nothing is drawn until the bitmaps are loaded. WholeFace leaves out the buttons, and numbers
// that are neither WholeFace nor a button are ignored.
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
        for (const SkinElement &text : elements()) {
            if (text.kind == ElementKind::Text)
                ShowText(QLatin1String(text.section), text.number, storedText(text.number));
        }
        return;
    }
    if (element >= VolumeButton && element <= RepeatButton)
        drawButton(element);
}

// A number outside the button range answers false without touching the table.
bool TMainForm::buttonFlag(int number) const
{
    return number >= VolumeButton && number <= RepeatButton && m_state.*ButtonFlags[number];
}

// The text is stored only for fields 1 to HelpField, but it is drawn for any field.
void TMainForm::ShowText(const QString &section, int field, const QString &text)
{
    if (field >= 1 && field <= HelpField)
        this->*FieldTexts[field] = text;
    drawTextField(section, text);
}

// The state is recorded even before the bitmaps load, so the next whole-face rebuild shows it. A
// state of 1 draws the lit image and any other value the unlit one. Segment 3 with width 10 and
// the bar at x 20 is drawn at x 40.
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
    // The bar shows one of the three; which one and its value are the sliders' to say.
    for (MainElement slider : {MainElement::Diod, MainElement::Volume, MainElement::Balance})
        elementChanged(int(slider));
}

// A level of 0 keeps the bar's previous rows. Any other level lights round(level*h) rows, clamped
// to 0..h, so 0.5 with a height of 20 lights 10 rows.
void TMainForm::DrawVU(double left, double right)
{
    // Hidden, the bars wait for the next tick after the face is rebuilt.
    if (!bitmaps().isLoaded() || !faceShown())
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
            // With h 20 and 5 rows lit (top at 15), a new value of 12 skips the unlit pass and the
            // lit pass draws rows 8 to 15. A new value of 3 draws only unlit rows 15 to 17.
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

// Anything drawn over the meter or the time box forgets them, so the next tick draws the meter
// bars whole and the time text is drawn again even when it is unchanged.
void TMainForm::faceChanged(const QRect &rect)
{
    if (rect.intersects(m_vuArea))
        m_vuRows[0] = m_vuRows[1] = -1;
    if (rect.intersects(m_timeBox))
        m_timeBox = QRect();
}

void TMainForm::faceShownChanged()
{
    if (DataModule1)
        DataModule1->followFace(faceShown());
}

// The whole-face rebuild skips the buttons, so each one is drawn here on top of it.
void TMainForm::FormPaint()
{
    RedrawElement(WholeFace);
    for (int element = VolumeButton; element <= RepeatButton; ++element)
        RedrawElement(element);
}

} // namespace zorvy
