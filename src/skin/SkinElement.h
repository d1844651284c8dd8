#pragma once

namespace zorvy {

/// What kind of control an element is, as a person (or a screen reader) would call it.
enum class ElementKind
{
    Button,
    Toggle, ///< a button that switches a mode on and off
    Slider,
    Text, ///< shown, never pressed
    List,
};

/// How an element's box follows from its layout section.
enum class ElementBox
{
    /// The element's image, spread times across, from the section's "X1", "Y1"; both far edges
    /// belong to the box (it reaches one pixel past the image).
    Image,
    /// The section's text rectangle ("X1" to "Y2"), spread times downwards; both far edges
    /// belong to the box.
    TextRows,
    /// The section's text rectangle, far edges excluded, as the text is drawn in it.
    Text,
};

/// One row of a skinned window's element table. The table lists the elements that take
/// presses in the order a point is tested against them, then those that only show something;
/// SkinnedWindow walks it for hits, and what a press does is the window's own.
struct SkinElement
{
    const char *section;
    ElementBox box;
    /// The window's image number that sizes an Image box, which is also a two-image button's
    /// image while its flag is set; -1 for none.
    int image;
    /// How many boxes across (Image) or down (TextRows).
    int spread;
    /// The window's own number for the element: a button's RedrawElement number, a text
    /// field's number; 0 for none.
    int number;
    /// A two-image button's image while its flag is clear; -1 for none.
    int clearImage;
    /// What a person calls it, in English.
    const char *name;
    ElementKind kind;
    /// For a row whose spread boxes are separate controls of one kind (the equalizer's bands):
    /// what a person calls each, spread of them; null when the row is one control.
    const char *const *partNames = nullptr;

    constexpr bool takesPresses() const { return box != ElementBox::Text; }
    constexpr bool isButton() const { return clearImage >= 0; }
    /// How many controls the row is to a screen reader and to the Tab key.
    constexpr int parts() const { return partNames ? spread : 1; }
    /// Whether a press by key or by a screen reader means anything: buttons, and sliders that
    /// are also buttons (the main window's Volume and Balance switch the bar's mode).
    constexpr bool pressable() const
    {
        return kind == ElementKind::Button || kind == ElementKind::Toggle
            || (kind == ElementKind::Slider && isButton());
    }
};

/// A row whose box is its image (spread across), pressed but not drawn as a two-image button.
template<typename Image>
constexpr SkinElement imageElement(
    const char *section, Image image, const char *name, ElementKind kind, int spread = 1)
{
    return {section, ElementBox::Image, int(image), spread, 0, -1, name, kind};
}

/// A row of spread sliders side by side, each its own control with its own name.
template<typename Image>
constexpr SkinElement sliderRow(
    const char *section, Image image, const char *name, const char *const *partNames, int spread)
{
    return {section, ElementBox::Image, int(image), spread, 0, -1, name, ElementKind::Slider,
        partNames};
}

/// A two-image button: flagImage (which also sizes its box) while its flag is set.
template<typename Image>
constexpr SkinElement buttonElement(const char *section, Image flagImage, Image clearImage,
    int number, const char *name, ElementKind kind)
{
    return {section, ElementBox::Image, int(flagImage), 1, number, int(clearImage), name, kind};
}

/// A text field with its number.
constexpr SkinElement textElement(const char *section, int number, const char *name)
{
    return {section, ElementBox::Text, -1, 1, number, -1, name, ElementKind::Text};
}

} // namespace zorvy
