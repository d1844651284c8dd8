#include "ui/main/MainForm.h"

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
    {MainElement::Volume, "Volume", MainImage::Vol2, 1},
    {MainElement::Mute, "Mute", MainImage::Mt2, 1},
    {MainElement::Balance, "Balance", MainImage::Bal2, 1},
    {MainElement::Shuffle, "Shuffle", MainImage::Shl2, 1},
    {MainElement::Repeat, "Main Repeat", MainImage::Rpt2, 1},
    {MainElement::Config, "Config", MainImage::Cfg2, 1},
    {MainElement::Equalizer, "Main EQ", MainImage::Eq2, 1},
    {MainElement::Previous, "Previous", MainImage::Prev1, 1},
    {MainElement::Playlist, "Playlist", MainImage::Pl2, 1},
    {MainElement::Stop, "Stop", MainImage::Stop1, 1},
    {MainElement::Play, "Play", MainImage::Play1, 1},
    {MainElement::Pause, "Main Pause", MainImage::Paus1, 1},
    {MainElement::Next, "Next", MainImage::Next1, 1},
    {MainElement::Diod, "Main Diod", MainImage::Diod1, 18}, // the whole bar
    {MainElement::Minimize, "Main Minimize", MainImage::Minimize, 1},
    {MainElement::Exit, "Main Exit", MainImage::Exit, 1},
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
    if (!m_bitmaps.isLoaded())
        return false;
    bool result = false;
    // No early exit: a press on overlapping boxes runs every action in table order.
    for (const ElementBox &box : Elements) {
        const QPoint at = origin(QLatin1String(box.section));
        const QImage &boxImage = image(box.boxImage);
        const int width = boxImage.width() * box.widthFactor;
        // Both edges count: the box reaches one pixel past the image.
        if (at.x() <= x && x <= at.x() + width && at.y() <= y && y <= at.y() + boxImage.height()) {
            result = true;
            if (perform)
                PerformElement(box.element, QPoint(x, y));
        }
    }
    return result;
}

void TMainForm::PerformElement(MainElement element, QPoint point)
{
    // FIXME: the element actions (modes, transport, windows, diode bar, minimize, exit) are
    // not built yet; a press on an element only counts as a hit.
    Q_UNUSED(element)
    Q_UNUSED(point)
}

} // namespace zorvy
