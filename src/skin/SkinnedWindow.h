#pragma once

#include "skin/ElementFocus.h"
#include "skin/FaceScale.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinElement.h"
#include "skin/SkinFiles.h"
#include "skin/SkinRegion.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace zorvy {

class SkinLayout;

/// A borderless window whose whole face is its skin. The face is kept in an image: every
/// drawing operation paints there and then shows the rectangle it touched, and the paint event
/// only copies the image. A press on an element goes to the window's HitElement; a press on any
/// other point of the face drags the window.
///
/// The base holds what the three windows share: their bitmaps (named by the window's entry in
/// SkinFiles.h, the background first), the layout look-ups with each section's own defaults,
/// buttons, text fields and the transparent shape.
class SkinnedWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SkinnedWindow(const skinfiles::WindowSkin &skin, QWidget *parent = nullptr);

    /// The face as last drawn; tests read pixels here.
    const QImage &canvas() const { return m_canvas; }
    /// False while the window is hidden or minimized after having been shown: nothing is drawn
    /// then (the state that the face shows still changes), and the face is rebuilt from that
    /// state when the window shows again.
    bool faceShown() const { return !m_faceAsleep; }
    const SkinShape &shape() const { return m_shape; }
    /// Whether the point lies on the window's shape (a hole takes no clicks).
    bool onFace(QPoint point) const;

    /// Tests the point (window coordinates) against the window's elements in table order and,
    /// with perform set, carries out the action of every element under it: no early exit, so a
    /// press on overlapping boxes runs every action, unless an action closed the window. True
    /// when at least one element lies there.
    bool HitElement(int x, int y, bool perform);
    /// The window's element table (SkinElement).
    virtual std::span<const SkinElement> elements() const = 0;
    /// An element's box in window coordinates, both far edges inside for the boxes that take
    /// presses; empty while no skin is loaded.
    QRect elementBox(const SkinElement &element) const;
    /// Where a rectangle of the face (skin pixels) lies on the widget, and which face pixel a
    /// point of the widget shows: the one place that maps between the two.
    QRect faceToWidget(const QRect &faceRect) const { return m_scale.faceToWidget(faceRect); }
    QPoint widgetToFace(QPoint widgetPoint) const
    {
        return m_scale.widgetToFace(QPointF(widgetPoint));
    }
    /// A pointer's position, fractional where the device pixel ratio is.
    QPoint widgetToFace(QPointF widgetPoint) const { return m_scale.widgetToFace(widgetPoint); }

    // Whole-number scaling: every skin pixel is shown as n × n device pixels.
    /// The Size setting: 1 to MaxFaceScale, or 0 for Auto (the screen's ratio, rounded).
    void setScaleSetting(int setting);
    /// The scale in use and the device pixel ratio it was worked out for.
    const FaceScale &faceScale() const { return m_scale; }
    /// The face as the device shows it: n times the canvas, nearest neighbour, with the texts
    /// drawn at n; the canvas itself at scale 1.
    const QImage &presentedFace() const { return m_presented.isNull() ? m_canvas : m_presented; }

    /// Frees every bitmap; nothing draws and nothing hits until the next load.
    void FreeSkinBitmaps();
    /// Takes the skin of skinFolder while the window is open: its bitmaps, the layout, the
    /// background's size, the shape, then the whole face. When a bitmap is missing or damaged
    /// nothing changes and the answer is false (failedSkinFile() names the file). A window that
    /// reads more from the skin than the base knows about overrides this.
    virtual bool reloadSkin(const QString &skinFolder);
    /// Rebuilds the whole face from the stored state. The base draws the background alone.
    virtual void FormPaint();
    /// The window's own close: called once the window is asked to close, which it then does.
    virtual void FormClose() { }
    /// Shapes the window from its transparency section: unless "Enabled" is exactly 1 the
    /// window stays rectangular; else the colour of the background's pixel at "X", "Y" is cut
    /// away.
    void ApplySkinRegion();
    /// Draws flagImage when flag is set, else clearImage, at the section's "X1", "Y1".
    void DrawButton(
        bool flag, const QString &section, const QImage &flagImage, const QImage &clearImage);
    /// Draws the two-image button of the table whose number is number, as its flag says;
    /// false when the table has none.
    bool drawButton(int number);

    /// What a key press, or a right press on a free point of the face, asks of the player:
    /// the owner of the windows sets both, so that every window answers alike. The key hook
    /// answers false for a key it does not take.
    using KeyHook = std::function<bool(QKeyCombination key)>;
    using MenuHook = std::function<void(QPoint globalPosition)>;
    void setCommandHooks(KeyHook keys, MenuHook menu)
    {
        m_keyHook = std::move(keys);
        m_menuHook = std::move(menu);
    }

    const SkinBitmaps &bitmaps() const { return m_bitmaps; }
    /// The file that stopped the last load; empty when it loaded completely.
    QString failedSkinFile() const
    {
        return m_failedReload.isEmpty() ? m_bitmaps.failedFile() : m_failedReload;
    }

    // The elements as a screen reader and the keyboard reach them (SkinAccessible, ElementFocus).
    /// The box of one of an element's parts (SkinElement::parts), in window coordinates: the
    /// element's box, or its spread box number part, the last one with the far edge.
    QRect partBox(const SkinElement &element, int part) const;
    /// A slider's value, its range and the step of one key press.
    struct SliderValue
    {
        double value = 0;
        double minimum = 0;
        double maximum = 0;
        double step = 1;
        bool downwards = false; ///< grows downwards, as a scroll position does
    };
    /// The value of part of the slider at index of elements(); nothing for other elements.
    virtual std::optional<SliderValue> sliderValue(int index, int part) const;
    /// Sets the slider through the command that a press on it or a key runs.
    virtual void setSliderValue(int index, int part, double value);
    /// Whether the toggle at index is on; its button's flag unless the window says otherwise.
    virtual bool elementChecked(int index) const;
    /// The text a text field shows.
    virtual QString elementText(int index) const;
    /// A list's visible rows, top first.
    struct ListRow
    {
        QString text;
        bool selected = false;
        bool current = false;
    };
    virtual std::vector<ListRow> listRows(int index) const;
    /// A press by key or by a screen reader on a pressable element (SkinElement::pressable): as
    /// a click at the centre of its part's box unless the window says otherwise.
    virtual void activateElement(int index, int part);
    /// What element shows has changed: screen readers hear of it when they listen.
    void elementChanged(int index);
    const ElementFocus &elementFocus() const { return m_focus; }
    ElementFocus &elementFocus() { return m_focus; }

Q_SIGNALS:
    /// The window has moved; windows docked to it follow.
    void moved(QPoint topLeft);
    /// The window took a new size on the screen (its scale changed); docked windows follow.
    void scaled();

protected:
    /// Loads the window's bitmaps from skinFolder and gives the window the background's size.
    /// False when a file is missing or damaged (failedSkinFile() names it): nothing is shown
    /// here, the window's owner tells the user.
    bool loadSkinBitmaps(const QString &skinFolder);
    /// Takes bitmaps loaded elsewhere for this window's own file list, as loadSkinBitmaps
    /// would have loaded them.
    void adoptSkinBitmaps(SkinBitmaps &&bitmaps);
    /// Loads the bitmaps of skinFolder beside the ones in use and, only when all of them
    /// loaded, puts them in their place and gives the window the new background's size.
    bool replaceSkinBitmaps(const QString &skinFolder);
    /// Drops the shape and shapes the window again from the current bitmaps and layout.
    void reshape();
    /// The layout file the window reads; nullptr before it is opened, when every value reads
    /// as its default.
    virtual const SkinLayout *layoutFile() const { return nullptr; }
    const SkinLayout &layout() const;

    template<typename E>
    requires std::is_enum_v<E>
    const QImage &image(E which) const { return m_bitmaps[which]; }
    const QImage &background() const { return m_bitmaps.at(0); }

    /// "X1", "Y1" of one of the window's image sections, with that section's own defaults.
    QPoint origin(const QString &section) const;
    /// A press on the element at index of elements(), as the walk of HitElement finds it.
    virtual void performElement(int index, QPoint point) = 0;
    /// The flag that picks the image of the two-image button whose number is number.
    virtual bool buttonFlag(int number) const
    {
        Q_UNUSED(number)
        return false;
    }
    /// A text field's rectangle ("X1", "Y1", "X2", "Y2", right and bottom excluded) and font
    /// ("Font", "Size", "Bold"), with the section's own defaults.
    QRect textBox(const QString &section) const;
    QFont textFont(const QString &section) const;
    /// The colour of the background's pixel at point: a field's fill. White off the image, so
    /// the black text stays readable.
    QColor backgroundPixel(QPoint point) const;
    /// One opaque text output: fills box, then writes text from its top-left corner in ink,
    /// clipped to box. Nothing is drawn for an empty box.
    void drawText(const QRect &box, const QFont &font, const QString &text, const QColor &fill,
        const QColor &ink = Qt::black);
    /// A text field as every window draws it: its box filled with the background's colour at
    /// the box's corner, the text in black.
    void drawTextField(const QString &section, const QString &text);

    /// Gives the window and its face the size of its background bitmap.
    void setFaceSize(QSize size);
    /// Shows a rectangle of the face that has just been drawn.
    void showFace(const QRect &rect);
    /// Runs draw, then puts what it drew on the screen at once rather than at the event loop's
    /// next pass: for a draw at a steady rate, which then costs no posted event and no wake-up.
    void showNow(const std::function<void()> &draw);
    /// faceShown() has changed.
    virtual void faceShownChanged() { }
    /// Something was drawn on the rectangle of the face (or the whole face was replaced), so
    /// what a window remembers of its pixels there no longer holds.
    virtual void faceChanged(const QRect &rect) { Q_UNUSED(rect) }
    /// Draws source (all of image when null) with its top-left corner at at, opaquely.
    void drawOnFace(QPoint at, const QImage &image, const QRect &source = QRect());
    /// A press of any button on an element. The default runs HitElement with Perform set.
    virtual void FormMouseDown(Qt::MouseButton button, QPoint point);
    /// A docked window answers false and cannot be dragged by itself.
    virtual bool mayDrag() const { return true; }
    /// The pointer moved over a point that is no element (the docking steps hook in here).
    virtual void freePointHovered(QPoint point) { Q_UNUSED(point) }
    /// Hands the window's move to the window manager; false where none takes it.
    virtual bool startSystemMove();

    /// The window has been shown by the program (not by the system), before its face is
    /// rebuilt.
    virtual void FormShow() { }
    /// The face is rebuilt whenever the window appears, as the system's paint would.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Tab and Shift+Tab move the focus over the elements.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent *event) override;

    QImage m_canvas; // the face; every draw goes here first

private:
    void paintFocusMark();

    /// Puts a region of the widget on the screen now, past the paint event; false where the
    /// window's backing store does not take that (then a repaint does it).
    bool flushNow(const QRegion &widgetRegion);
    /// Whether the face's pixels can be copied as they are onto target (a 32-bit image).
    bool takesFaceCopy(const QImage &target) const;
    /// Copies the presented face under a region of the widget onto target, whose corner is the
    /// widget's, device pixel for device pixel; false where target does not take that.
    bool copyFaceTo(QImage &target, const QRegion &widgetRegion) const;
    const skinfiles::WindowSkin &m_skin;
    std::optional<QRegion> m_heldBack; // drawn inside showNow, shown as it ends
    void setFaceShown(bool shown);
    bool m_faceAsleep = false; // see faceShown()
    SkinBitmaps m_bitmaps;
    QString m_failedReload; // the file that stopped the last reload, which kept the skin
    SkinShape m_shape;
    bool m_shaped = false;
    std::optional<QPoint> m_movePress; // where a free point was pressed, until the first motion
    std::optional<QPoint> m_dragOffset; // pointer to window corner, while moving by hand
    KeyHook m_keyHook;
    MenuHook m_menuHook;
    ElementFocus m_focus {*this};

    // Whole-number scaling.
    /// Works the scale out again from the setting and the screen; on a change the window takes
    /// its new size and shape and the face is drawn again.
    void rescale();
    /// The window's size on the screen and on the device for the current face and scale.
    void applyWindowSize();
    /// Copies a rectangle of the canvas into the presented face, each pixel n × n.
    void present(const QRect &faceRect);
    /// Asks for the widget pixels that show a rectangle of the face to be painted.
    void updateFace(const QRect &faceRect);
    /// Follows the window's screen, whose ratio sets Auto's scale.
    void watchScreen();
    /// Gives the window its exact device size and shape where Qt's rounding of the logical ones
    /// misses.
    void fitDeviceSize();
    void fitDeviceShape();
    /// A rectangle of the face has been drawn on the canvas and on the presented face.
    void markShown(const QRect &faceRect);
    int m_scaleSetting = 0;
    FaceScale m_scale;
    QImage m_presented; // device pixels; null at scale 1, where the canvas is shown as it is
    bool m_watchingScreen = false;
};

} // namespace zorvy
