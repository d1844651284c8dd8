#pragma once

#include <QKeyCombination>
#include <QRect>

class QPainter;

namespace zorvy {

class SkinnedWindow;

/// The keyboard's place among a skinned window's elements. Tab and Shift+Tab move it over the
/// elements that take presses, in table order, a row of separate sliders one stop each; Space
/// or Enter presses the element there, the arrow keys move a slider one step. Its mark shows
/// over the element's box while the keyboard was used last: a press of the pointer hides it,
/// and the keys go back to their shortcuts until the next Tab.
class ElementFocus
{
public:
    struct Stop
    {
        int index = -1; // in the window's elements(); -1 before the first Tab
        int part = 0; // SkinElement::parts
        bool operator==(const Stop &) const = default;
    };

    explicit ElementFocus(SkinnedWindow &window)
        : m_window(window)
    { }

    Stop stop() const { return m_stop; }
    /// Whether the mark shows, so that the keys act on the element under it.
    bool shown() const { return m_shown && m_stop.index >= 0; }
    /// Moves to the next (or the previous) stop, round past either end, and shows the mark.
    void move(bool forward);
    /// Puts the focus on a stop and shows the mark (a screen reader asks for it).
    void focus(Stop stop);
    void pointerUsed();
    /// A key for the element under the shown mark; false for a key it leaves to the shortcuts.
    bool keyPress(QKeyCombination key);
    /// The mark's rectangle on the widget; empty while it is hidden.
    QRect markRect() const;
    /// Draws the mark in black and white dashes, which show on any skin.
    void paint(QPainter &painter) const;

private:
    void set(Stop stop, bool shown);

    SkinnedWindow &m_window;
    Stop m_stop;
    bool m_shown = false;
};

} // namespace zorvy
