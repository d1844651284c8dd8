/*
 * Holds the main window's element table, which lists the elements that take presses in MainElement
 * order and then the nine text fields, and turns presses and slider moves into window actions or
 * calls on the controller (DataModule1). Volume, balance and the diode bar are also exposed as
 * sliders, in percent, balance level and whole seconds. ShowPlaylist and ShowEqualizer create the
 * child windows and record them in the shared state's Shown flags. dockWindows then moves the
 * docked ones to the frames that dockedFrames computes.
 */
#include "ui/main/MainForm.h"

#include "core/DataModule.h"
#include "core/Docking.h"
#include "core/Numbers.h"
#include "ui/equalizer/EQForm.h"
#include "ui/playlist/PlayListForm.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace zorvy {

namespace {

using K = ElementKind;
using I = MainImage;

// Those that take presses in the order a point is tested against them (MainElement), then the
// text fields in the order the whole face draws them.
constexpr SkinElement Elements[] = {
    buttonElement(skinfiles::Volume, I::Vol2, I::Vol1, MainView::VolumeButton, "Volume", K::Slider),
    buttonElement(skinfiles::Mute, I::Mt2, I::Mt1, MainView::MuteButton, "Mute", K::Toggle),
    buttonElement(
        skinfiles::Balance, I::Bal2, I::Bal1, MainView::BalanceButton, "Balance", K::Slider),
    buttonElement(
        skinfiles::Shuffle, I::Shl2, I::Shl1, MainView::ShuffleButton, "Shuffle", K::Toggle),
    buttonElement(
        skinfiles::MainRepeat, I::Rpt2, I::Rpt1, MainView::RepeatButton, "Repeat", K::Toggle),
    buttonElement(
        skinfiles::Config, I::Cfg2, I::Cfg1, MainView::ConfigButton, "Settings", K::Toggle),
    buttonElement(
        skinfiles::MainEQ, I::Eq2, I::Eq1, MainView::EqualizerButton, "Equalizer", K::Toggle),
    buttonElement(skinfiles::Previous, I::Prev1, I::Prev2, MainView::PreviousButton,
        "Previous song", K::Button),
    buttonElement(
        skinfiles::Playlist, I::Pl2, I::Pl1, MainView::PlaylistButton, "Playlist", K::Toggle),
    buttonElement(skinfiles::Stop, I::Stop1, I::Stop2, MainView::StopButton, "Stop", K::Button),
    buttonElement(skinfiles::Play, I::Play1, I::Play2, MainView::PlayButton, "Play", K::Button),
    buttonElement(
        skinfiles::MainPause, I::Paus1, I::Paus2, MainView::PauseButton, "Pause", K::Button),
    buttonElement(
        skinfiles::Next, I::Next1, I::Next2, MainView::NextButton, "Next song", K::Button),
    imageElement(skinfiles::MainDiod, I::Diod1, "Position", K::Slider, DiodeSegments),
    imageElement(skinfiles::MainMinimize, I::Minimize, "Minimize", K::Button),
    imageElement(skinfiles::MainExit, I::Exit, "Close", K::Button),
    textElement(skinfiles::Title, MainView::TitleField, "Title"),
    textElement(skinfiles::Artist, MainView::ArtistField, "Artist"),
    textElement(skinfiles::Length, MainView::LengthField, "Length"),
    textElement(skinfiles::Time, MainView::TimeField, "Time"),
    textElement(skinfiles::Current, MainView::CurrentField, "Current entry"),
    textElement(skinfiles::Total, MainView::TotalField, "Entries"),
    textElement(skinfiles::Bitrate, MainView::BitrateField, "Bitrate"),
    textElement(skinfiles::Frequency, MainView::FrequencyField, "Frequency"),
    textElement(skinfiles::Help, MainView::HelpField, "Help"),
};

// Checks the table at compile time. Every row a MainElement names must take presses, and there
// must be exactly one row per text field after them. The Diod and Exit rows are also matched by
// section name, so a row inserted or dropped in the middle also fails.
constexpr bool elementsInOrder()
{
    // MainElement names the rows that take presses, the first ones; every field has a row.
    for (size_t i = 0; i < size_t(MainElement::Count); ++i) {
        if (!Elements[i].takesPresses())
            return false;
    }
    return std::size(Elements) == size_t(MainElement::Count) + MainView::HelpField
        && std::string_view(Elements[size_t(MainElement::Diod)].section) == skinfiles::MainDiod
        && std::string_view(Elements[size_t(MainElement::Exit)].section) == skinfiles::MainExit;
}
static_assert(elementsInOrder());

} // namespace

// The whole table, text rows included; the base class walks it to hit-test and to draw.
std::span<const SkinElement> TMainForm::elements() const
{
    return Elements;
}

// index is a row of Elements, and the first MainElement::Count rows are exactly the MainElement
// values.
void TMainForm::performElement(int index, QPoint point)
{
    pressElement(MainElement(index), point);
}

void TMainForm::pressElement(MainElement element, QPoint point)
{
    // Until the controller and the engine exist, a press on an element that needs them only
    // counts as a hit.
    const bool windowOnly = element == MainElement::Repeat || element == MainElement::Config
        || element == MainElement::Equalizer || element == MainElement::Playlist
        || element == MainElement::Minimize || element == MainElement::Exit;
    // Volume, Mute, Balance, Shuffle, the transport buttons and the diode bar need both the
    // controller and the engine. Repeat, Config, Equalizer, Playlist, Minimize and Exit work
    // without them.
    if (!windowOnly && (!DataModule1 || !XaudioPlayer1))
        return;
    // module can be null here only for the window-only elements, and none of those cases use it.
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
        showConfig();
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
        // Segments count from 1 at the bar's left edge, each as wide as the lit image. With width
        // 10 and the bar at x 20, a press at x 45 gives (45-20)/10+1 = 3, and one at x 200 gives
        // 19, clamped to DiodeSegments. A zero width gives segment 1 rather than dividing by zero.
        const int width = image(MainImage::Diod1).width();
        const int x1 = origin(QLatin1String(skinfiles::MainDiod)).x();
        // The pixel past the bar's end belongs to its box: it is segment 18 too.
        module->pressDiode(std::min(width > 0 ? (point.x() - x1) / width + 1 : 1, DiodeSegments));
        break;
    }
    case MainElement::Minimize:
        hideToTray();
        break;
    case MainElement::Exit:
        close();
        break;
    case MainElement::Count:
        break;
    }
}

// Without both the controller and the engine, volume and position read 0; balance comes from the
// shared state either way.
std::optional<SkinnedWindow::SliderValue> TMainForm::sliderValue(int index, int part) const
{
    Q_UNUSED(part)
    const TDataModule1 *module = DataModule1 && XaudioPlayer1 ? DataModule1 : nullptr;
    switch (MainElement(index)) {
    // With 18 segments the step is 100/17, about 5.88 percent, so each step lands on one segment.
    case MainElement::Volume:
        // Percent, as the desktop's controls show it; a step is one segment of the bar.
        return SliderValue {
            double(module ? TDataModule1::percentOfSegment(module->volumeSegment()) : 0), 0, 100,
            100.0 / (DiodeSegments - 1)};
    case MainElement::Balance:
        return SliderValue {
            double(m_state.BalanceLevel), 0, TDataModule1::BalanceRight, TDataModule1::BalanceStep};
    // A negative length is clamped to 0. The step is SeekStepMs/1000, which is 5 seconds.
    case MainElement::Diod: {
        // Whole seconds of the song that plays.
        const qint64 length = module ? std::max<qint64>(module->inputLengthMs(), 0) : 0;
        return SliderValue {double(module ? module->positionMs() / 1000 : 0), 0,
            double(length / 1000), double(SeekStepMs / 1000)};
    }
    default:
        return std::nullopt;
    }
}

// Ignored until the controller and engine exist, and after the window has closed.
void TMainForm::setSliderValue(int index, int part, double value)
{
    Q_UNUSED(part)
    if (!DataModule1 || !XaudioPlayer1 || m_closed)
        return;
    switch (MainElement(index)) {
    case MainElement::Volume:
        // The percent is rounded half-even and mapped back to a segment, so 12.5 becomes 12 before
        // the conversion.
        DataModule1->setVolumeLevel(TDataModule1::segmentOfPercent(int(roundHalfEven(value))));
        break;
    case MainElement::Balance:
        DataModule1->setBalanceLevel(int(roundHalfEven(value)));
        break;
    case MainElement::Diod:
        // Seconds become milliseconds; 7.5 seeks to 7500.
        DataModule1->seekTo(qint64(roundHalfEven(value * 1000)));
        break;
    default:
        break;
    }
}

// Looks up the stored text by the row's number, which is the field number for text rows.
// storedText answers empty outside 1 to HelpField.
QString TMainForm::elementText(int index) const
{
    return storedText(Elements[size_t(index)].number);
}

// Once the controller exists it owns repeat. Before that, the shared flag is flipped and the
// button is redrawn from it.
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

// The shared flag, not PlayListForm, guards against a second window. followScale comes before
// FormCreate so the Size setting applies before the skin loads. On failure the form is deleted and
// PlaylistShown stays false.
void TMainForm::ShowPlaylist()
{
    if (m_state.PlaylistShown)
        return;
    auto *form = new TPlayListForm(m_state, *this);
    followScale(*form);
    if (!form->FormCreate()) {
        delete form;
        showMissingSkinFiles(m_state.SkinFolder);
        return;
    }
    // Loading gave the window the size of its background.
    form->ApplySkinRegion();
    hookCommands(*form);
    PlayListForm = form;
    if (!m_songCaption.isEmpty())
        form->setWindowTitle(m_songCaption);
    // PlayListForm and the flag are both set before dockWindows, because docking treats a window
    // as shown only when both hold.
    m_state.PlaylistShown = true;
    dockWindows();
    if (DataModule1) {
        DataModule1->setPlaylistView(form);
        DataModule1->RefreshPlaylist();
    }
    RedrawElement(PlaylistButton);
    // Shown last, so the window first appears at its docked position.
    form->show();
}

// Follows the same order as ShowPlaylist, but there is no controller view to attach.
void TMainForm::ShowEqualizer()
{
    if (m_state.EqualizerShown)
        return;
    auto *form = new TEQForm(m_state, *this);
    followScale(*form);
    if (!form->FormCreate()) {
        delete form;
        showMissingSkinFiles(m_state.SkinFolder);
        return;
    }
    m_state.EqualizerShown = true;
    EQForm = form;
    hookCommands(*form);
    // Loading gave the window the size of its background.
    form->ApplySkinRegion();
    dockWindows();
    RedrawElement(EqualizerButton);
    form->show();
}

void TMainForm::dockWindows()
{
    // A QPointer whose window was destroyed reads null, so that window counts as not shown and has
    // an empty rectangle.
    const auto docked = [](QWidget *window, bool shown, bool docks) {
        return DockedWindow {
            shown && window, docks, window ? QRect(window->pos(), window->size()) : QRect()};
    };
    const DockFrames frames = dockedFrames(
        {QRect(pos(), size()), docked(PlayListForm, m_state.PlaylistShown, m_state.PlaylistDocked),
            docked(EQForm, m_state.EqualizerShown, m_state.EqualizerDocked)});
    const std::pair<QWidget *, const DockedWindow &> windows[]
        = {{PlayListForm, frames.playlist}, {EQForm, frames.equalizer}};
    // Only a frame that is both shown and docked moves its window; the others stay where the user
    // put them.
    for (const auto &[window, frame] : windows) {
        if (frame.shown && frame.docked)
            window->move(frame.frame.topLeft());
    }
}

// Each hover over a point that holds no element re-runs docking, which puts the docked windows
// back on their frames.
void TMainForm::freePointHovered(QPoint point)
{
    Q_UNUSED(point)
    dockWindows();
}

} // namespace zorvy
