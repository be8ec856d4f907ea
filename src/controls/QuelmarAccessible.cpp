#include "QuelmarAccessible.h"

#include "QuelmarSwitch.h"
#include "QuelmarTrackBar.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace Quelmar {

namespace {

constexpr char kStatusLine[] = "quelmarStatusLine";

// Whether a user could act on the control with the mouse now: it is enabled
// and shown, and no modal box of another window blocks it.
bool TakesUserInput(const QWidget *control)
{
    if (!control->isEnabled() || !control->isVisible())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == control->window();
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

    // A mark's meaning follows the hint, for example "calibrated at 100 %".
    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Description || !bar()->Mark() || !bar()->MarkText)
            return own;
        const QString mark = bar()->MarkText();
        return own.isEmpty() ? mark : own + QStringLiteral("; ") + mark;
    }

    QVariant currentValue() const override { return double(bar()->Value()); }
    QVariant minimumValue() const override { return double(bar()->Min()); }
    QVariant maximumValue() const override { return double(bar()->Max()); }
    // The track bar has no step size: a drag leaves any value.
    QVariant minimumStepSize() const override { return 0.0; }

    // An assistive technology moving the thumb for a user who cannot drag:
    // the same path as a drag, which also never leaves [Min, Max].
    void setCurrentValue(const QVariant &value) override
    {
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        if (!ok || std::isnan(wanted) || !TakesUserInput(bar()))
            return;
        bar()->UserSetValue(float(std::clamp(wanted, double(bar()->Min()), double(bar()->Max()))));
    }

private:
    TTrackBar *bar() const { return static_cast<TTrackBar *>(widget()); }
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
        if (name != toggleAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (!TakesUserInput(control()))
            return;
        control()->setFocus(Qt::MouseFocusReason);
        control()->click();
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

QAccessibleInterface *CreateInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(TTrackBar::staticMetaObject.className()))
        return new TTrackBarAccessible(static_cast<TTrackBar *>(object));
    if (className == QLatin1String(TSwitch::staticMetaObject.className()))
        return new TSwitchAccessible(static_cast<TSwitch *>(object));
    if (className == QLatin1String(QLabel::staticMetaObject.className()) && object->property(kStatusLine).toBool())
        return new TStatusLineAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(CreateInterface);
}

void ExposeAsStatusLine(QLabel *label)
{
    label->setProperty(kStatusLine, true);
    // An interface made before the mark, for a text set while the window was
    // built, would keep the plain label's role.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label);
    if (made && made->role() != QAccessible::StatusBar)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace Quelmar
