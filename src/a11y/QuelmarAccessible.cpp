#include "QuelmarAccessible.h"

#include "QuelmarSwitch.h"
#include "QuelmarTrackBar.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFontMetrics>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace Quelmar {

namespace {

// How the program exposes a widget that Qt would present otherwise.
constexpr char kExposedAs[] = "quelmarExposedAs";
constexpr char kGroupTitle[] = "quelmarGroupTitle";
enum class TExposed {
    StatusLine = 1,
    Window,
    Group,
    Result,
};

TExposed ExposedAs(const QObject *object)
{
    return TExposed(object->property(kExposedAs).toInt());
}

void Expose(QWidget *widget, TExposed as)
{
    widget->setProperty(kExposedAs, int(as));
    // Qt makes interfaces for its events while the window is built, also
    // before any assistive technology listens; one made before the mark would
    // keep Qt's view of the widget.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// Whether a modal box of another window blocks the control, as it blocks a
// click there.
bool BlockedByBox(const QWidget *control)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != control->window();
}

// Whether a user could act on the control with the mouse now: it is enabled
// and shown, and no modal box of another window blocks it.
bool TakesUserInput(const QWidget *control)
{
    return control->isEnabled() && control->isVisible() && !BlockedByBox(control);
}

// Runs a move that an assistive technology asked for after its call has
// returned, as a user's own move, if the control can still take it then: a
// box that the move raises must not hold the call.
template <typename Control, typename Move>
void Later(Control *control, Move move)
{
    QMetaObject::invokeMethod(
        control,
        [control, move] {
            if (TakesUserInput(control))
                move(control);
        },
        Qt::QueuedConnection);
}

void FocusLater(QWidget *control)
{
    Later(control, [](QWidget *c) { c->setFocus(Qt::OtherFocusReason); });
}

class TTrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TTrackBarAccessible(TTrackBar *bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A bar that only shows a figure is a gauge: nothing to set, nothing to
    // focus, and drawn dimmed without being unavailable.
    QAccessible::Role role() const override
    {
        return bar()->IsDisplayOnly() ? QAccessible::ProgressBar : QAccessible::Slider;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (bar()->IsDisplayOnly()) {
            state.disabled = false;
            state.focusable = false;
        }
        return state;
    }

    // The value in the user's units (the bus carries it as the value's text);
    // a mark's meaning follows the hint, for example "calibrated at 100 %".
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value && bar()->Reading.text)
            return bar()->Reading.text();
        QString own = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Description && bar()->Mark() && bar()->MarkText)
            own = Joined(own, bar()->MarkText());
        return own;
    }

    QVariant currentValue() const override { return bar()->Quantity(); }
    QVariant minimumValue() const override { return std::min(bar()->LeastQuantity(), bar()->MostQuantity()); }
    QVariant maximumValue() const override { return std::max(bar()->LeastQuantity(), bar()->MostQuantity()); }
    // The quantity of one unit of the bar: what Up and Down change.
    QVariant minimumStepSize() const override
    {
        const double span = double(bar()->Max()) - double(bar()->Min());
        return span == 0.0 ? 0.0 : std::abs(bar()->MostQuantity() - bar()->LeastQuantity()) / std::abs(span);
    }

    // An assistive technology moving the thumb for a user who cannot drag:
    // the same path as a drag, which also never leaves the bar's ends.
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        if (!ok || std::isnan(wanted) || bar()->IsDisplayOnly() || !TakesUserInput(bar()))
            return;
        Later(bar(), [wanted](TTrackBar *b) { b->UserSetQuantity(wanted); });
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (!bar()->IsDisplayOnly() && bar()->isEnabled())
            names << increaseAction() << decreaseAction();
        return names + QAccessibleWidget::actionNames();
    }

    // Increase raises the quantity, as the Up key does.
    void doAction(const QString &name) override
    {
        if (name == increaseAction() || name == decreaseAction()) {
            if (bar()->IsDisplayOnly() || !TakesUserInput(bar()))
                return;
            const double rises = bar()->MostQuantity() < bar()->LeastQuantity() ? -1.0 : 1.0;
            const double units = name == increaseAction() ? rises : -rises;
            Later(bar(), [units](TTrackBar *b) { b->UserStep(units); });
        } else if (name == setFocusAction()) {
            if (TakesUserInput(bar()))
                FocusLater(bar());
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    TTrackBar *bar() const { return static_cast<TTrackBar *>(widget()); }
    static QString Joined(const QString &first, const QString &second)
    {
        return first.isEmpty() ? second : second.isEmpty() ? first
                                                           : first + QStringLiteral("; ") + second;
    }
};

class TSwitchAccessible : public QAccessibleWidget {
public:
    // Qt has no role of its own for a switch; a check box is what assistive
    // technologies present as an on/off control.
    explicit TSwitchAccessible(TSwitch *control) : QAccessibleWidget(control, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = control()->IsChecked();
        return state;
    }

    // Named after its position where it has names for them.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && !control()->StateName().isEmpty())
            return control()->StateName();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (control()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    // A toggle is a user's click: the focus moves to the switch first, so an
    // edit that held it runs its exit event before the switch event.
    void doAction(const QString &name) override
    {
        if (!TakesUserInput(control()))
            return;
        if (name == toggleAction()) {
            Later(control(), [](TSwitch *s) {
                s->setFocus(Qt::MouseFocusReason);
                s->click();
            });
        } else if (name == setFocusAction()) {
            FocusLater(control());
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    TSwitch *control() const { return static_cast<TSwitch *>(widget()); }
};

class TStatusLineAccessible : public QAccessibleWidget {
public:
    explicit TStatusLineAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

class TGroupAccessible : public QAccessibleWidget {
public:
    explicit TGroupAccessible(QWidget *panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && title())
            return title()->text();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Label) && title())
            found.append({QAccessible::queryAccessibleInterface(title()), QAccessible::Label});
        return found;
    }

private:
    QLabel *title() const { return qobject_cast<QLabel *>(widget()->property(kGroupTitle).value<QObject *>()); }
};

// A result: its text can be read, not changed, and it takes no focus.
class TResultAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TResultAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = false;
        state.focusable = false;
        state.readOnly = true;
        return state;
    }

    QStringList actionNames() const override { return {}; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(kind);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = edit()->text();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, shown.size());
        const qsizetype end = endOffset < 0 ? shown.size() : std::clamp<qsizetype>(endOffset, start, shown.size());
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        const QRect area = textArea();
        const QRect local(QPoint(xOf(offset), area.top()), QPoint(xOf(offset + 1) - 1, area.bottom()));
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = edit()->mapFromGlobal(point);
        if (!textArea().contains(local))
            return -1;
        for (int i = 0; i < characterCount(); ++i) {
            if (local.x() >= xOf(i) && local.x() < xOf(i + 1))
                return i;
        }
        return -1;
    }

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }

    // Where the edit draws its text: inside its frame and its margin.
    QRect textArea() const
    {
        const int inset = edit()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit()) + 2;
        return edit()->rect().adjusted(inset, inset, -inset, -inset);
    }

    // The left edge of a character, in the edit's coordinates.
    int xOf(int offset) const
    {
        const QFontMetrics metrics(edit()->font());
        const QString shown = edit()->text();
        const QRect area = textArea();
        const int width = metrics.horizontalAdvance(shown);
        int left = area.left();
        if (edit()->alignment() & Qt::AlignRight)
            left = area.right() + 1 - width;
        else if (edit()->alignment() & Qt::AlignHCenter)
            left = area.left() + (area.width() - width) / 2;
        return left + metrics.horizontalAdvance(shown.left(offset));
    }
};

// A notification that belongs to a window and is shown anew for each text:
// with this Qt, the bridge carries an object's new name or description to
// assistive technologies without the text itself, and a screen reader
// presents a notification as it shows.
class TAnnouncement : public QAccessibleInterface {
public:
    explicit TAnnouncement(QWidget *window) : m_window(window) {}

    void Say(const QString &text) { m_text = text; }

    bool isValid() const override { return m_window; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_window ? QAccessible::queryAccessibleInterface(m_window) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? m_text : QString(); }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_window;
    QString m_text;
};

constexpr char kAnnouncement[] = "quelmarAnnouncement";

QAccessibleInterface *CreateInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TTrackBar::staticMetaObject.className()))
        return new TTrackBarAccessible(static_cast<TTrackBar *>(object));
    if (className == QLatin1String(TSwitch::staticMetaObject.className()))
        return new TSwitchAccessible(static_cast<TSwitch *>(object));
    switch (ExposedAs(object)) {
    case TExposed::StatusLine:
        return new TStatusLineAccessible(static_cast<QLabel *>(object));
    case TExposed::Window:
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    case TExposed::Group:
        return new TGroupAccessible(static_cast<QWidget *>(object));
    case TExposed::Result:
        return new TResultAccessible(static_cast<QLineEdit *>(object));
    }
    return nullptr;
}

int g_assistiveCalls = 0;

// The accessible object that a path of the accessibility bus stands for;
// null for the application and unknown paths.
QAccessibleInterface *InterfaceAt(const QString &path)
{
    const QString prefix = QStringLiteral("/org/a11y/atspi/accessible/");
    if (!path.startsWith(prefix))
        return nullptr;
    bool ok = false;
    const uint id = QStringView(path).mid(prefix.size()).toUInt(&ok);
    QAccessibleInterface *iface = ok ? QAccessible::accessibleInterface(id) : nullptr;
    return iface && iface->isValid() ? iface : nullptr;
}

// The widget that an object on the accessibility bus stands for, or the
// nearest widget above it.
QWidget *WidgetAt(const QString &path)
{
    for (QAccessibleInterface *iface = InterfaceAt(path); iface; iface = iface->parent()) {
        if (!iface->isValid())
            return nullptr;
        if (QObject *object = iface->object(); object && object->isWidgetType())
            return static_cast<QWidget *>(object);
    }
    return nullptr;
}

// A call that acts on an object rather than reading it: an action, a focus
// move, a value or text set, a caret or selection moved.
bool Acts(const QDBusMessage &message)
{
    const QString interface = message.interface();
    const QString member = message.member();
    if (interface == QLatin1String("org.freedesktop.DBus.Properties"))
        return member == QLatin1String("Set");
    if (interface == QLatin1String("org.a11y.atspi.Action") || interface == QLatin1String("org.a11y.atspi.EditableText"))
        return !member.startsWith(QLatin1String("Get"));
    if (interface == QLatin1String("org.a11y.atspi.Component"))
        return member == QLatin1String("GrabFocus");
    if (interface == QLatin1String("org.a11y.atspi.Text"))
        return member == QLatin1String("SetCaretOffset") || (member.endsWith(QLatin1String("Selection")) && member != QLatin1String("GetSelection"));
    if (interface == QLatin1String("org.a11y.atspi.Selection"))
        return !member.startsWith(QLatin1String("Get")) && !member.startsWith(QLatin1String("Is"));
    return false;
}

// Qt's bridge gives a menu item's key binding as Qt names its shortcut or
// mnemonic ("Ctrl+O", "Alt+R"), which a screen reader takes for a path of
// keys and does not speak: answered in the bus's form.
bool AnswerKeyBinding(const QDBusMessage &message, const QDBusConnection &connection)
{
    const QAccessibleInterface *iface = InterfaceAt(message.path());
    const auto *action = iface ? qobject_cast<const QAction *>(iface->object()) : nullptr;
    if (!action)
        return false;
    connection.send(message.createReply(AssistiveKeyBinding(*action)));
    return true;
}

// This Qt's bridge carries a slider's value as a bare number, without the
// value's text, and a screen reader speaks it so ("93"); where an object
// has the attribute "valuetext", it speaks that instead. A slider or gauge
// with a text of its value answers with it ("93 %"). (This Qt's bridge
// gives no other attributes.)
bool AnswerValueText(const QDBusMessage &message, const QDBusConnection &connection)
{
    QAccessibleInterface *iface = InterfaceAt(message.path());
    if (!iface || !iface->valueInterface()
        || (iface->role() != QAccessible::Slider && iface->role() != QAccessible::ProgressBar))
        return false;
    const QString text = iface->text(QAccessible::Value);
    if (text.isEmpty())
        return false;
    QDBusArgument attributes;
    attributes.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    attributes.beginMapEntry();
    attributes << QStringLiteral("valuetext") << text;
    attributes.endMapEntry();
    attributes.endMap();
    connection.send(message.createReply(QVariant::fromValue(attributes)));
    return true;
}

// This Qt's bridge reads a property call's second argument without checking
// that there is one: Properties.GetAll has only the interface, and its
// answer crashes the program (reported upstream as QTBUG-107897). The guard
// stands on the bridge's path and answers such a call itself. It also keeps
// what an assistive technology asks of a window that a modal box blocks from
// happening, as a click there does nothing: Qt's own interfaces act at once.
class TPropertyCallGuard : public QDBusVirtualObject {
public:
    explicit TPropertyCallGuard(QDBusVirtualObject *bridge) : QDBusVirtualObject(bridge), m_bridge(bridge) {}

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        try {
            if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && message.arguments().size() < 2) {
                connection.send(message.createErrorReply(QDBusError::NotSupported,
                                                         QStringLiteral("Ask for each property with Get.")));
                return true;
            }
            if (message.interface() == QLatin1String("org.a11y.atspi.Action") && message.member() == QLatin1String("GetKeyBinding") && AnswerKeyBinding(message, connection))
                return true;
            if (message.interface() == QLatin1String("org.a11y.atspi.Accessible") && message.member() == QLatin1String("GetAttributes") && AnswerValueText(message, connection))
                return true;
            if (Acts(message)) {
                const QWidget *control = WidgetAt(message.path());
                if (control && BlockedByBox(control)) {
                    // Done nothing: a setter has no answer, the others say false.
                    connection.send(message.member() == QLatin1String("Set") ? message.createReply()
                                                                             : message.createReply(false));
                    return true;
                }
            }
            return m_bridge && m_bridge->handleMessage(message, connection);
        } catch (...) {
            return false;
        }
    }

    QString introspect(const QString &path) const override { return m_bridge ? m_bridge->introspect(path) : QString(); }

private:
    QPointer<QDBusVirtualObject> m_bridge;
};

// Puts the guard in front of Qt's bridge once the bridge is on the
// accessibility bus; true once it stands there.
bool GuardPropertyCalls()
{
    const QString path = QStringLiteral("/org/a11y/atspi/accessible");
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return false;
    auto *bridge = qobject_cast<QDBusVirtualObject *>(bus.objectRegisteredAt(path));
    if (!bridge)
        return false;
    if (dynamic_cast<TPropertyCallGuard *>(bridge))
        return true;
    auto *guard = new TPropertyCallGuard(bridge);
    bus.unregisterObject(path);
    if (bus.registerVirtualObject(path, guard, QDBusConnection::SubPath))
        return true;
    bus.registerVirtualObject(path, bridge, QDBusConnection::SubPath);
    delete guard;
    return true;
}

// An assistive technology's call reaches the program over the accessibility
// bus: Qt hands it to its bridge object as a meta-call from the bus's thread,
// and answers it before that event is done. The same events put the guard in
// front of the bridge.
class TAssistiveCallScope : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        if (watched->inherits("QDBusVirtualObject")) {
            Guard();
            const TAssistiveCall call;
            watched->event(event);
            return true;
        }
        // Qt's bridge goes on the bus while the answer that gives its
        // connection is delivered: guarded before any call can reach it.
        if (IsBridgeConnection(watched)) {
            watched->event(event);
            Guard();
            return true;
        }
        return false;
    }

private:
    // Qt's own class that connects the bridge to the accessibility bus.
    static bool IsBridgeConnection(const QObject *object)
    {
        const char *name = object->metaObject()->className();
        return qstrcmp(name, "DBusConnection") == 0 || qstrcmp(name, "QAtSpiDBusConnection") == 0;
    }

    void Guard()
    {
        if (!m_guarded)
            m_guarded = GuardPropertyCalls();
    }

    bool m_guarded = false;
};

// A popup (a menu, a calendar, an edit's completions) takes the keyboard
// focus from its window while the window stays the active one. Qt tells
// assistive technologies of each focus change of a window as a change of its
// activation, and the window reads as active: the window would be announced
// as activated over the popup's first item, and again when the popup closes,
// rather than the control that has the focus back. The window's own focus
// changes do nothing else unless a Tab brings them.
// And while a popup is open, Qt leaves the activation as it is whatever
// window takes the focus: where a popup closes only after another window
// took the focus (Enter in a file dialog's name, while its completions are
// shown, closes the dialog first), that window never became the active one,
// and the program, and a screen reader with it, would wait for it.
class TPopupFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType())
            CatchUpActivation(static_cast<QWidget *>(watched));
        if (!watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::FocusOut) {
            const QWindow *popup = QGuiApplication::focusWindow();
            if (!popup || popup == window || popup->type() != Qt::Popup)
                return false;
            m_left.removeAll(nullptr);
            m_left.append(window);
            return true;
        }
        if (event->type() != QEvent::FocusIn || !m_left.removeAll(window))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            return false;
        if (QWidget *control = QApplication::focusWidget(); control && control->window()->windowHandle() == window) {
            QAccessibleEvent back(control, QAccessible::Focus);
            QAccessible::updateAccessibility(&back);
        }
        return true;
    }

private:
    // The last popup has closed: the window with the focus is the active one.
    static void CatchUpActivation(const QWidget *hidden)
    {
        if (hidden->windowType() != Qt::Popup || QApplication::activePopupWidget())
            return;
        // Still the popup's own, unless another window took it.
        const QWindow *focus = QGuiApplication::focusWindow();
        if (!focus || focus->type() == Qt::Popup)
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == focus && window->isVisible() && window != QApplication::activeWindow())
                QApplication::setActiveWindow(window);
        }
    }

    QList<QPointer<QWindow>> m_left; // for a popup
};

} // namespace

TAssistiveCall::TAssistiveCall()
{
    ++g_assistiveCalls;
}

TAssistiveCall::~TAssistiveCall()
{
    --g_assistiveCalls;
}

bool TAssistiveCall::Running()
{
    return g_assistiveCalls > 0;
}

namespace {

// A key as the desktop names it in a key binding; empty where it has no name
// here.
QString DesktopKeyName(Qt::Key key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key).toLower();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    static const QHash<int, QString> named{
        {Qt::Key_Return, QStringLiteral("Return")},
        {Qt::Key_Enter, QStringLiteral("KP_Enter")},
        {Qt::Key_Escape, QStringLiteral("Escape")},
        {Qt::Key_Tab, QStringLiteral("Tab")},
        {Qt::Key_Space, QStringLiteral("space")},
        {Qt::Key_Delete, QStringLiteral("Delete")},
        {Qt::Key_Backspace, QStringLiteral("BackSpace")},
        {Qt::Key_Insert, QStringLiteral("Insert")},
        {Qt::Key_Home, QStringLiteral("Home")},
        {Qt::Key_End, QStringLiteral("End")},
        {Qt::Key_PageUp, QStringLiteral("Page_Up")},
        {Qt::Key_PageDown, QStringLiteral("Page_Down")},
        {Qt::Key_Left, QStringLiteral("Left")},
        {Qt::Key_Right, QStringLiteral("Right")},
        {Qt::Key_Up, QStringLiteral("Up")},
        {Qt::Key_Down, QStringLiteral("Down")},
        {Qt::Key_Plus, QStringLiteral("plus")},
        {Qt::Key_Minus, QStringLiteral("minus")},
        {Qt::Key_Comma, QStringLiteral("comma")},
        {Qt::Key_Period, QStringLiteral("period")},
    };
    return named.value(key);
}

} // namespace

QString AssistiveKeyBinding(const QAction &action)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(action.text());
    const QString letter = mnemonic.isEmpty() ? QString() : DesktopKeyName(mnemonic[0].key());
    QString accelerator;
    const QKeySequence shortcut = action.shortcut();
    if (shortcut.count() == 1) {
        const QString key = DesktopKeyName(shortcut[0].key());
        const Qt::KeyboardModifiers modifiers = shortcut[0].keyboardModifiers();
        if (!key.isEmpty()) {
            if (modifiers & Qt::ControlModifier)
                accelerator += QStringLiteral("<Control>");
            if (modifiers & Qt::ShiftModifier)
                accelerator += QStringLiteral("<Shift>");
            if (modifiers & Qt::AltModifier)
                accelerator += QStringLiteral("<Alt>");
            if (modifiers & Qt::MetaModifier)
                accelerator += QStringLiteral("<Super>");
            accelerator += key;
        }
    }
    return letter + QStringLiteral(";;") + accelerator;
}

void FitMenuForKeys(QMenu *menu)
{
    // The application's style in all else, whichever it is when drawn.
    class TMenuKeys : public QProxyStyle {
    public:
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *answer) const override
        {
            switch (hint) {
            case SH_Menu_AllowActiveAndDisabled:
                return 1;
            case SH_MenuBar_AltKeyNavigation:
                return 0;
            default:
                return QProxyStyle::styleHint(hint, option, widget, answer);
            }
        }

        // The style draws no selection on a disabled item: the one the keys
        // stopped on is framed in the selection's colour, drawn disabled.
        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const override
        {
            QProxyStyle::drawControl(element, option, painter, widget);
            if (element != CE_MenuItem || !(option->state & State_Selected) || (option->state & State_Enabled))
                return;
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    };
    auto *style = new TMenuKeys;
    style->setParent(menu);
    menu->setStyle(style);
}

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(CreateInterface);
    qApp->installEventFilter(new TAssistiveCallScope(qApp));
    qApp->installEventFilter(new TPopupFocus(qApp));
}

void Announce(QWidget *control, const QString &text)
{
    if (!QAccessible::isActive() || text.isEmpty())
        return;
    QWidget *window = control->window();
    // Qt's cache owns the interface; the window keeps its id.
    auto *announcement = static_cast<TAnnouncement *>(
        QAccessible::accessibleInterface(window->property(kAnnouncement).value<QAccessible::Id>()));
    if (!announcement) {
        announcement = new TAnnouncement(window);
        window->setProperty(kAnnouncement, QVariant::fromValue(QAccessible::registerAccessibleInterface(announcement)));
    }
    announcement->Say(text);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void ExposeAsStatusLine(QLabel *label)
{
    Expose(label, TExposed::StatusLine);
}

void ExposeAsWindow(QWidget *window)
{
    Expose(window, TExposed::Window);
}

void ExposeAsGroup(QWidget *panel, QLabel *title)
{
    panel->setProperty(kGroupTitle, QVariant::fromValue(static_cast<QObject *>(title)));
    Expose(panel, TExposed::Group);
}

void ExposeAsResult(QLineEdit *edit)
{
    Expose(edit, TExposed::Result);
}

} // namespace Quelmar
