/*
 * Draws and drives a checkable toggle switch. A click and the program's setter both end in
 * tellName, which raises a name-change event only when the spoken name differs; any toggle runs
 * OnSwitch through RunUserAction. The mouse handlers measure horizontal drag from the press point
 * to decide what a release does.
 */
#include "QuelmarSwitch.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace Quelmar {

TSwitch::TSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnSwitch)
            RunUserAction([&] { OnSwitch(this); }, this);
    });
}

void TSwitch::SetStateNames(const QString &off, const QString &on)
{
    m_offName = off;
    m_onName = on;
    tellName();
}

void TSwitch::checkStateSet()
{
    QAbstractButton::checkStateSet();
    tellName();
}

void TSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    tellName();
}

void TSwitch::tellName()
{
    // Compared with the name last told, not with the state, so repeated calls raise no duplicate
    // event; it is updated even while no assistive technology listens.
    if (StateName() == m_toldName)
        return;
    m_toldName = StateName();
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

QSize TSwitch::sizeHint() const
{
    return {44, 26};
}

void TSwitch::mousePressEvent(QMouseEvent *event)
{
    m_pressAt = event->position();
    m_dragging = false;
    QAbstractButton::mousePressEvent(event);
}

void TSwitch::mouseMoveEvent(QMouseEvent *event)
{
    // Only horizontal travel of at least kDragThreshold pixels from the press point, with the left
    // button held, counts as a drag.
    if (event->buttons() & Qt::LeftButton
        && std::abs(event->position().x() - m_pressAt.x()) >= kDragThreshold)
        m_dragging = true;
    QAbstractButton::mouseMoveEvent(event);
}

void TSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton && isDown()) {
        m_dragging = false;
        // A dragged thumb settles on the side where it is let go.
        const bool onSide = event->position().x() >= width() / 2.0;
        // Let go on the side it already shows, the press ends without a click, so nothing toggles:
        // a checked switch 44 px wide released at x = 30 stays on.
        if (onSide == isChecked()) {
            setDown(false);
            event->accept();
            return;
        }
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void TSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.6);
    const QPalette pal = palette();
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const double radius = track.height() / 2;
    painter.setPen(QPen(pal.color(QPalette::Dark), 1));
    painter.setBrush(isChecked() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
    painter.drawRoundedRect(track, radius, radius);

    const double knob = rect().height() - 2.0;
    // At the 44×26 size hint the knob is 24 px across, at x = 1 when off and x = 19 when on.
    const double x = isChecked() ? rect().width() - knob - 1.0 : 1.0;
    painter.setBrush(pal.color(QPalette::Light));
    painter.drawEllipse(QRectF(x, 1.0, knob, knob));

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 2, radius + 2);
    }
}

} // namespace Quelmar
