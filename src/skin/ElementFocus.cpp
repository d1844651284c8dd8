/*
 * Moves a keyboard mark over the press-taking elements of a skinned window and acts on the element
 * under it. move rebuilds the stops from the window's element table on every call, so it follows
 * the table as it stands now. set stores the stop and its visibility, repaints the old and new
 * mark rectangles, and tells accessibility when the shown mark moves. keyPress sends Space and
 * Enter to activateElement, and the arrow keys to setSliderValue followed by elementChanged. paint
 * draws the rectangle that markRect derives from the element's part box.
 */
#include "skin/ElementFocus.h"

#include "skin/SkinAccessible.h"
#include "skin/SkinnedWindow.h"

#include <QPainter>

#include <vector>

namespace zorvy {

namespace {

// There is one stop per part of each element that takes presses, in table order. An element that
// takes no presses gives no stop.
std::vector<ElementFocus::Stop> stopsOf(const SkinnedWindow &window)
{
    std::vector<ElementFocus::Stop> stops;
    const std::span<const SkinElement> table = window.elements();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].takesPresses())
            continue;
        for (int part = 0; part < table[i].parts(); ++part)
            stops.push_back({int(i), part});
    }
    return stops;
}

} // namespace

void ElementFocus::move(bool forward)
{
    const std::vector<Stop> stops = stopsOf(m_window);
    if (stops.empty())
        return;
    // m_stop is missing from the list when its index is -1 before the first Tab, or when it names
    // a part that is no longer a stop.
    const auto here = std::find(stops.begin(), stops.end(), m_stop);
    const auto count = std::ptrdiff_t(stops.size());
    std::ptrdiff_t next;
    // A stop that isn't in the list starts at either end. Adding count - 1 instead of subtracting
    // 1 keeps the remainder non-negative. With 4 stops, going back from 0 gives (0 + 3) % 4 = 3,
    // and going forward from 3 gives 4 % 4 = 0.
    if (here == stops.end())
        next = forward ? 0 : count - 1;
    else if (!m_shown)
        next = here - stops.begin(); // the hidden mark comes back where it was left
    else
        next = ((here - stops.begin()) + (forward ? 1 : count - 1)) % count;
    set(stops[size_t(next)], true);
}

void ElementFocus::focus(Stop stop)
{
    set(stop, true);
}

void ElementFocus::pointerUsed()
{
    if (m_shown)
        set(m_stop, false);
}

void ElementFocus::set(Stop stop, bool shown)
{
    // markRect depends on both the stop and the visibility, so it is taken before and after the
    // change. Repainting both rectangles erases the old mark and draws the new one. When both are
    // equal, as with two empty rectangles while hidden, nothing is repainted.
    const QRect before = markRect();
    m_stop = stop;
    m_shown = shown;
    const QRect after = markRect();
    if (before != after) {
        m_window.update(before);
        m_window.update(after);
    }
    // shown() also requires index >= 0, so hiding the mark, or a stop of -1, sends no focus event.
    if (this->shown())
        SkinAccessible::focusMoved(m_window);
}

bool ElementFocus::keyPress(QKeyCombination key)
{
    // Shift and the keypad flag are dropped, so keypad Enter and the keypad arrows act like the
    // plain keys. Any other modifier leaves the key to the shortcuts.
    const Qt::KeyboardModifiers modifiers
        = key.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const std::span<const SkinElement> table = m_window.elements();
    // The stop may name an index past the end of the current table; the key is then left to the
    // shortcuts.
    if (!shown() || modifiers != Qt::NoModifier || size_t(m_stop.index) >= table.size())
        return false;
    const SkinElement &element = table[size_t(m_stop.index)];
    // A local copy, so the calls below take the stop from here rather than from members.
    const Stop stop = m_stop;
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!element.pressable())
            return false;
        // The press may close the window: nothing of it is touched afterwards.
        m_window.activateElement(stop.index, stop.part);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const std::optional<SkinnedWindow::SliderValue> value
            = m_window.sliderValue(stop.index, stop.part);
        if (!value)
            return false;
        const bool vertical = key.key() == Qt::Key_Up || key.key() == Qt::Key_Down;
        // Example: Up on a slider that grows downwards gives vertical = true and more = true. more
        // is then flipped to false, so the value drops by one step.
        bool more = key.key() == Qt::Key_Right || key.key() == Qt::Key_Up;
        // A scroll position grows downwards, as the rows it shows go.
        if (vertical && value->downwards)
            more = !more;
        m_window.setSliderValue(
            stop.index, stop.part, value->value + (more ? 1 : -1) * value->step);
        m_window.elementChanged(stop.index);
        return true;
    }
    default:
        return false;
    }
}

QRect ElementFocus::markRect() const
{
    const std::span<const SkinElement> table = m_window.elements();
    if (!shown() || size_t(m_stop.index) >= table.size())
        return QRect();
    // The part box is in face pixels. faceToWidget widens it to whole widget pixels, so the mark
    // covers every device pixel of the part.
    return m_window.faceToWidget(m_window.partBox(table[size_t(m_stop.index)], m_stop.part));
}

void ElementFocus::paint(QPainter &painter) const
{
    const QRect mark = markRect();
    if (mark.isEmpty())
        return;
    painter.save();
    // White under black dashes: one of the two shows on any colour beneath.
    QPen pen(Qt::white, 0);
    // With a one-pixel cosmetic pen, drawRect of a QRect draws its outline one pixel past the
    // right and bottom edges. Shrinking the outer rectangle by one keeps it inside the mark, and
    // the inner one sits one pixel further in, which makes the mark two pixels wide.
    for (const QRect &line : {mark.adjusted(0, 0, -1, -1), mark.adjusted(1, 1, -2, -2)}) {
        // Each line gets a solid white pass first, so white shows in the gaps between the black
        // dashes.
        pen.setColor(Qt::white);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawRect(line);
        pen.setColor(Qt::black);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawRect(line);
    }
    painter.restore();
}

} // namespace zorvy
