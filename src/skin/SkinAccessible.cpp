/*
 * Exposes the elements of a skinned window to assistive tools through Qt accessibility. install
 * registers a factory that gives each SkinnedWindow a WindowAccessible. That builds one
 * ElementAccessible per part of each element, in table order, and each list element builds one
 * RowAccessible per row of its spread. The interfaces read the window live for text, state,
 * geometry and slider values, converting face boxes to screen rectangles. elementChanged and
 * focusMoved do nothing unless accessibility is active. Otherwise announceChanges compares what a
 * control shows now with its last snapshot and sends only the events that differ.
 */
#include "skin/SkinAccessible.h"

#include "skin/SkinnedWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace zorvy {

namespace {

// Declared ahead because the three interface classes refer to one another.
class WindowAccessible;
class ElementAccessible;

// Whether a point of the face lies in an element's box. The boxes that take presses hold their
// far edges, as the window's hit test has them.
bool boxHolds(const SkinElement &element, const QRect &box, QPoint point)
{
    if (!element.takesPresses())
        return box.contains(point);
    return point.x() >= box.left() && point.x() <= box.left() + box.width() - 1
        && point.y() >= box.top() && point.y() <= box.top() + box.height() - 1;
}

QRect onScreen(const SkinnedWindow &window, const QRect &faceBox)
{
    // An empty box, such as a part with no area, has no rectangle on screen.
    if (faceBox.isEmpty())
        return QRect();
    // Mapping to global coordinates only moves the point, so the widget-pixel size is kept as it
    // is.
    const QRect onWidget = window.faceToWidget(faceBox);
    return QRect(window.mapToGlobal(onWidget.topLeft()), onWidget.size());
}

void announce(QAccessibleInterface *iface, QAccessible::Event type)
{
    // The event is built on the stack and handed to Qt, which passes it to any listening clients.
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

// One row of a list element that a row of the window shows.
class RowAccessible : public QAccessibleInterface
{
public:
    // The row is a position among the list's visible rows, not an entry index. The list creates
    // the row interface and deletes it.
    RowAccessible(ElementAccessible &list, int row)
        : m_list(list)
        , m_row(row)
    { }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    ElementAccessible &m_list;
    int m_row;
};

// One control of a window: an element, or one part of a row that is several controls.
class ElementAccessible : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleValueInterface
{
public:
    // m_window is a QPointer, so it turns null when the window is destroyed, and isValid and the
    // other accessors then answer empty instead of reading the window.
    ElementAccessible(WindowAccessible &parent, SkinnedWindow &window, int index, int part)
        : m_parent(parent)
        , m_window(&window)
        , m_index(index)
        , m_part(part)
    {
        // One row interface is made for each row the list can show (its spread), whatever number
        // of entries the list holds. Registering gives each one an accessibility id.
        if (element().kind == ElementKind::List) {
            for (int row = 0; row < element().spread; ++row) {
                m_rows.push_back(new RowAccessible(*this, row));
                QAccessible::registerAccessibleInterface(m_rows.back());
            }
        }
        // The first snapshot is what shows at creation, so the first announceChanges reports only
        // later changes.
        m_last = now();
    }
    ~ElementAccessible() override
    {
        // The rows were registered, so they are deleted through QAccessible by their id rather
        // than directly.
        for (RowAccessible *row : m_rows)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(row));
    }

    SkinnedWindow *skinnedWindow() const { return m_window; }
    int index() const { return m_index; }
    int part() const { return m_part; }
    const SkinElement &element() const { return m_window->elements()[size_t(m_index)]; }
    /// The face box of the control.
    QRect faceBox() const { return m_window ? m_window->partBox(element(), m_part) : QRect(); }
    std::vector<SkinnedWindow::ListRow> rows() const
    {
        return m_window ? m_window->listRows(m_index) : std::vector<SkinnedWindow::ListRow>();
    }
    /// A row's box: the list's box in equal rows, the last one with the far edge.
    QRect rowBox(int row) const
    {
        const QRect box = faceBox();
        // Example: a box 61 high with a spread of 4 gives h = 60 / 4 = 15. The rows start at top +
        // 0, 15, 30 and 45, and only the last is 16 high, taking the box's far pixel row.
        const int h = element().spread > 0 ? (box.height() - 1) / element().spread : 0;
        return QRect(box.left(), box.top() + row * h, box.width(),
            h + (row == element().spread - 1 ? 1 : 0));
    }
    int rowIndex(const QAccessibleInterface *row) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i] == row)
                return int(i);
        }
        return -1;
    }

    bool isValid() const override
    {
        return m_window && size_t(m_index) < m_window->elements().size();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_window ? m_window->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount() ? m_rows[size_t(index)] : nullptr;
    }
    // Only rows that both have an interface and hold an entry count. A list with 2 entries and a
    // spread of 4 exposes 2 children, and one with 9 entries exposes 4.
    int childCount() const override { return int(std::min(m_rows.size(), rows().size())); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int row = rowIndex(child);
        // A row that exists but lies past the current entries gives -1.
        return row < childCount() ? row : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!m_window)
            return nullptr;
        // The global point is taken to widget coordinates and then to face pixels. The first row
        // whose box holds it wins.
        const QPoint point = m_window->widgetToFace(m_window->mapFromGlobal(QPoint(x, y)));
        for (int row = 0; row < childCount(); ++row) {
            if (boxHolds(element(), rowBox(row), point))
                return m_rows[size_t(row)];
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const SkinElement &e = element();
        // An element with several parts names each part separately; otherwise the element's own
        // name is used.
        const QString name = QLatin1String(e.partNames ? e.partNames[m_part] : e.name);
        if (e.kind == ElementKind::Text) {
            // A field is known by what it shows; what it is tells the rest.
            if (t == QAccessible::Description)
                return name;
            // A text field's Name is the text it shows, falling back to the element's name while
            // that text is empty. Kinds of text other than Name and Description are empty.
            const QString shown = m_window->elementText(m_index);
            return t == QAccessible::Name && !shown.isEmpty() ? shown
                : t == QAccessible::Name                      ? name
                                                              : QString();
        }
        return t == QAccessible::Name ? name : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return m_window ? onScreen(*m_window, faceBox()) : QRect(); }
    QAccessible::Role role() const override
    {
        switch (element().kind) {
        case ElementKind::Button:
        case ElementKind::Toggle:
            return QAccessible::Button;
        case ElementKind::Slider:
            return QAccessible::Slider;
        case ElementKind::Text:
            return QAccessible::StaticText;
        case ElementKind::List:
            return QAccessible::List;
        }
        // Reached only by a kind that the switch doesn't list.
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const SkinElement &e = element();
        // A control counts as invisible while its window is hidden or while its part has no area.
        s.invisible = !m_window->isVisible() || faceBox().isEmpty();
        s.focusable = e.takesPresses();
        const ElementFocus &focus = m_window->elementFocus();
        // Focused only while the mark shows on exactly this element and part.
        s.focused = focus.shown() && focus.stop() == ElementFocus::Stop {m_index, m_part};
        if (e.kind == ElementKind::Toggle) {
            s.checkable = true;
            s.checked = m_window->elementChecked(m_index);
        }
        s.readOnly = e.kind == ElementKind::Text;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (!isValid())
            return nullptr;
        // Every valid control offers actions, but only sliders offer a value.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::ValueInterface && element().kind == ElementKind::Slider)
            return static_cast<QAccessibleValueInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (!isValid())
            return names;
        const SkinElement &e = element();
        // The list of offered actions also gates doAction, so an action the control doesn't offer
        // does nothing.
        if (e.pressable())
            names << (e.kind == ElementKind::Toggle ? toggleAction() : pressAction());
        if (e.kind == ElementKind::Slider)
            names << increaseAction() << decreaseAction();
        if (e.takesPresses())
            names << setFocusAction();
        return names;
    }
    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name))
            return;
        if (name == setFocusAction()) {
            m_window->elementFocus().focus({m_index, m_part});
        } else if (name == increaseAction() || name == decreaseAction()) {
            // Stepping goes through setCurrentValue, so it is reported just as a value set
            // directly is.
            if (const std::optional<SkinnedWindow::SliderValue> v = value())
                setCurrentValue(v->value + (name == increaseAction() ? v->step : -v->step));
        } else {
            // The press may close the window and free this interface with it.
            m_window->activateElement(m_index, m_part);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

    QVariant currentValue() const override
    {
        const std::optional<SkinnedWindow::SliderValue> v = value();
        return v ? QVariant(v->value) : QVariant();
    }
    void setCurrentValue(const QVariant &newValue) override
    {
        if (!m_window || !value())
            return;
        // The window is held in a local QPointer, because setSliderValue may destroy it.
        // elementChanged is called only if the window is still there.
        const QPointer<SkinnedWindow> window = m_window;
        window->setSliderValue(m_index, m_part, newValue.toDouble());
        if (window)
            window->elementChanged(m_index);
    }
    QVariant maximumValue() const override
    {
        const std::optional<SkinnedWindow::SliderValue> v = value();
        return v ? QVariant(v->maximum) : QVariant();
    }
    QVariant minimumValue() const override
    {
        const std::optional<SkinnedWindow::SliderValue> v = value();
        return v ? QVariant(v->minimum) : QVariant();
    }
    QVariant minimumStepSize() const override
    {
        const std::optional<SkinnedWindow::SliderValue> v = value();
        return v ? QVariant(v->step) : QVariant();
    }

    /// Announces what changed since the last announcement.
    void announceChanges()
    {
        if (!isValid())
            return;
        const Shown shown = now();
        const Shown last = std::exchange(m_last, shown);
        // Each kind of change sends its own event, and only when it differs from the last
        // snapshot.
        if (shown.text != last.text)
            announce(this, QAccessible::NameChanged);
        if (shown.checked != last.checked) {
            QAccessible::State changed;
            // Only the checked flag is set, which tells clients the checked state is the one that
            // changed.
            changed.checked = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        }
        // A slider whose value has become unavailable sends no value event.
        if (shown.value != last.value && shown.value) {
            QAccessibleValueChangeEvent event(this, *shown.value);
            QAccessible::updateAccessibility(&event);
        }
        // Rows are covered only where both an entry and a row interface exist. A row missing from
        // the last snapshot counts as changed in its text, selection and active state.
        for (size_t row = 0; row < shown.rows.size() && row < m_rows.size(); ++row) {
            const SkinnedWindow::ListRow &now = shown.rows[row];
            const bool known = row < last.rows.size();
            if (!known || now.text != last.rows[row].text)
                announce(m_rows[row], QAccessible::NameChanged);
            QAccessible::State changed;
            changed.selected = !known || now.selected != last.rows[row].selected;
            // The entry that plays is the row's "active" state.
            changed.active = !known || now.current != last.rows[row].current;
            if (changed.selected || changed.active) {
                QAccessibleStateChangeEvent event(m_rows[row], changed);
                QAccessible::updateAccessibility(&event);
            }
        }
        // A change in the number of entries tells clients to read the list's children again.
        if (shown.rows.size() != last.rows.size())
            announce(this, QAccessible::ObjectReorder);
    }

private:
    // What the control shows, as last announced.
    struct Shown
    {
        QString text;
        bool checked = false;
        std::optional<double> value;
        std::vector<SkinnedWindow::ListRow> rows;
    };
    Shown now() const
    {
        Shown shown;
        if (!isValid())
            return shown;
        shown.text = text(QAccessible::Name);
        // checked is set only for toggles, by state(), so other kinds always store false.
        shown.checked = state().checked;
        if (const std::optional<SkinnedWindow::SliderValue> v = value())
            shown.value = v->value;
        shown.rows = rows();
        return shown;
    }
    std::optional<SkinnedWindow::SliderValue> value() const
    {
        if (!isValid() || element().kind != ElementKind::Slider)
            return std::nullopt;
        // A slider may still give no value when the window has none for this part.
        return m_window->sliderValue(m_index, m_part);
    }

    WindowAccessible &m_parent;
    QPointer<SkinnedWindow> m_window;
    int m_index;
    int m_part;
    std::vector<RowAccessible *> m_rows;
    Shown m_last;
};

// A skinned window: its controls are its children, in table order.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(SkinnedWindow &window)
        : QAccessibleWidget(&window, QAccessible::Window)
        , m_window(window)
    {
        // m_first stores where each element's children begin, so control() finds a part by adding
        // it to that position. Example: elements with 1, 3 and 1 parts give m_first = {0, 1, 4},
        // and element 1 part 2 is child 3.
        const std::span<const SkinElement> table = window.elements();
        for (size_t i = 0; i < table.size(); ++i) {
            m_first.push_back(int(m_children.size()));
            for (int part = 0; part < table[i].parts(); ++part) {
                m_children.push_back(new ElementAccessible(*this, window, int(i), part));
                QAccessible::registerAccessibleInterface(m_children.back());
            }
        }
    }
    ~WindowAccessible() override
    {
        for (ElementAccessible *child : m_children)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(child));
    }

    int childCount() const override { return int(m_children.size()); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount() ? m_children[size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i] == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point is converted as in the window's hit test, and the first child holding it in
        // table order is returned, so that the same element is found as that hit test finds.
        const QPoint point = m_window.widgetToFace(m_window.mapFromGlobal(QPoint(x, y)));
        // The first in table order, as the window's own hit test finds it.
        for (ElementAccessible *child : m_children) {
            if (boxHolds(child->element(), child->faceBox(), point))
                return child;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // The element under the shown mark comes first; otherwise Qt's widget focus answers.
        if (ElementAccessible *focused = focusedChild())
            return focused;
        return QAccessibleWidget::focusChild();
    }

    ElementAccessible *focusedChild() const
    {
        const ElementFocus &focus = m_window.elementFocus();
        return focus.shown() ? control(focus.stop().index, focus.stop().part) : nullptr;
    }
    ElementAccessible *control(int index, int part) const
    {
        if (index < 0 || size_t(index) >= m_first.size())
            return nullptr;
        const size_t at = size_t(m_first[size_t(index)] + part);
        // The slot must belong to the same element. Example: with elements of 1 and 3 parts,
        // control(0, 1) lands on slot 1, which is element 1's, and so gives null.
        return at < m_children.size() && m_children[at]->index() == index ? m_children[at]
                                                                          : nullptr;
    }
    void announceChanges(int index)
    {
        // The part count is read from the table as it is now. control() returns null for any part
        // with no interface, which is skipped.
        const int parts = m_window.elements()[size_t(index)].parts();
        for (int part = 0; part < parts; ++part) {
            if (ElementAccessible *child = control(index, part))
                child->announceChanges();
        }
    }

private:
    SkinnedWindow &m_window;
    std::vector<ElementAccessible *> m_children;
    std::vector<int> m_first; // each element's first child
};

QAccessibleInterface *ElementAccessible::parent() const
{
    return &m_parent;
}

bool RowAccessible::isValid() const
{
    // A row turns invalid when the list has fewer entries than that row position.
    return m_list.isValid() && m_row < m_list.childCount();
}

QWindow *RowAccessible::window() const
{
    return m_list.window();
}

QAccessibleInterface *RowAccessible::parent() const
{
    return &m_list;
}

QString RowAccessible::text(QAccessible::Text t) const
{
    const std::vector<SkinnedWindow::ListRow> rows = m_list.rows();
    // Only Name carries a row's text; a row past the current entries has none.
    if (t != QAccessible::Name || size_t(m_row) >= rows.size())
        return QString();
    return rows[size_t(m_row)].text;
}

QRect RowAccessible::rect() const
{
    SkinnedWindow *window = m_list.skinnedWindow();
    return window ? onScreen(*window, m_list.rowBox(m_row)) : QRect();
}

QAccessible::State RowAccessible::state() const
{
    QAccessible::State s;
    const std::vector<SkinnedWindow::ListRow> rows = m_list.rows();
    if (size_t(m_row) >= rows.size())
        return s;
    // Every row that has an entry can be selected. The entry that plays is reported as the active
    // state.
    s.selectable = true;
    s.selected = rows[size_t(m_row)].selected;
    s.active = rows[size_t(m_row)].current;
    return s;
}

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    Q_UNUSED(className)
    auto *window = qobject_cast<SkinnedWindow *>(object);
    // Any other object gets null, which lets Qt's other factories handle it.
    return window ? new WindowAccessible(*window) : nullptr;
}

WindowAccessible *accessibleOf(SkinnedWindow &window)
{
    // Qt caches one interface per object, creating it through the factory on first query. The cast
    // gives null for an interface that isn't a WindowAccessible.
    return dynamic_cast<WindowAccessible *>(QAccessible::queryAccessibleInterface(&window));
}

} // namespace

namespace SkinAccessible {

void install()
{
    // A function-local static is initialised once, so the factory is installed once however often
    // install() is called.
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

bool listening()
{
    // Active only while an assistive client is listening, so no snapshots or events are made
    // otherwise.
    return QAccessible::isActive();
}

void elementChanged(SkinnedWindow &window, int index)
{
    // The index is checked here because WindowAccessible::announceChanges indexes the table
    // without a check.
    if (!listening() || index < 0 || size_t(index) >= window.elements().size())
        return;
    if (WindowAccessible *accessible = accessibleOf(window))
        accessible->announceChanges(index);
}

void focusMoved(SkinnedWindow &window)
{
    if (!listening())
        return;
    WindowAccessible *accessible = accessibleOf(window);
    // A focus event is sent only while the mark shows and its stop has a control.
    if (ElementAccessible *focused = accessible ? accessible->focusedChild() : nullptr)
        announce(focused, QAccessible::Focus);
}

} // namespace SkinAccessible

} // namespace zorvy
