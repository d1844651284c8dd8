#pragma once

namespace zorvy {

class SkinnedWindow;

/// The skinned windows as screen readers see them, through Qt's accessibility, which the
/// desktop's AT-SPI bridge exposes: a window's children are the controls of its element table
/// (a row of separate sliders gives one child each), with the table's names, their roles,
/// values and presses, and their boxes on the screen.
namespace SkinAccessible {

/// Makes every skinned window answer with its elements; any number of calls install it once.
void install();
/// Whether anything listens: the announcements below cost nothing while nothing does.
bool listening();
/// What the element at index shows may have changed (a text, a toggle's state, a slider's value,
/// a list's rows); what differs from the last announcement is announced.
void elementChanged(SkinnedWindow &window, int index);
/// The keyboard's focus mark moved to another element.
void focusMoved(SkinnedWindow &window);

} // namespace SkinAccessible

} // namespace zorvy
