#include "QuelmarTrackBar.h"

#include "QuelmarAccessible.h"

#include "QuelmarFocusExit.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Quelmar {

namespace {

class TQtStepTimer : public TStepTimer {
public:
    TQtStepTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Step(); });
    }
    void Start(int ms) override { m_timer.start(ms); }
    void Stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

TTrackBar::TTrackBar(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    SetStepTimer(std::make_unique<TQtStepTimer>());
}

void TTrackBar::SetStepTimer(std::unique_ptr<TStepTimer> timer)
{
    if (m_stepTimer)
        stopPress();
    m_stepTimer = std::move(timer);
    m_stepTimer->Step = [this] { stepTowardPointer(); };
}

void TTrackBar::SetValue(float value)
{
    if (value == m_value)
        return;
    value = SliderClamp(value, m_min, m_max);
    if (value == m_value)
        return;
    m_previous = m_value;
    m_value = value;
    update();
    // Assistive technologies hear of the new value once the handler has worked
    // out what it stands for, and also when the handler fails.
    try {
        emit valueChanged(m_value);
        if (OnChange)
            OnChange(this);
    } catch (...) {
        announceValue();
        throw;
    }
    announceValue();
}

void TTrackBar::announceValue()
{
    // A screen reader speaks every change of a gauge as a bare percentage;
    // the figure it shows is read where the window shows it as text.
    if (!QAccessible::isActive() || IsDisplayOnly())
        return;
    QAccessibleValueChangeEvent changed(this, Quantity());
    QAccessible::updateAccessibility(&changed);
}

void TTrackBar::SetValueAtLoad(float value)
{
    m_value = value;
    update();
}

void TTrackBar::SetMin(float min)
{
    m_min = min;
    update();
}

void TTrackBar::SetMax(float max)
{
    m_max = max;
    update();
}

void TTrackBar::SetOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    updateGeometry();
    update();
}

bool TTrackBar::UserSetValue(float value)
{
    return userMove([value] { return value; });
}

bool TTrackBar::userMove(const std::function<float()> &value)
{
    const bool moved = RunUserAction(
        [&] {
            CommitFocusedEdit(this);
            SetValue(value());
        },
        this);
    if (moved)
        announceMove();
    return moved;
}

// The user of the focused bar hears what followed elsewhere: the moved value
// itself comes with its unit as the value's change.
void TTrackBar::announceMove()
{
    if (hasFocus() && Followed)
        Announce(this, Followed());
}

bool TTrackBar::UserSetQuantity(double quantity)
{
    // Mapped after the commit, with the range that the committed edit leaves.
    return userMove([&] {
        const double least = std::min(LeastQuantity(), MostQuantity());
        const double most = std::max(LeastQuantity(), MostQuantity());
        double kept = quantity;
        if (!(kept >= least))
            kept = least;
        if (kept > most)
            kept = most;
        return Reading.valueFor ? Reading.valueFor(kept) : ToSingle(kept);
    });
}

double TTrackBar::Quantity() const
{
    return Reading.quantity ? Reading.quantity() : double(m_value);
}

// Unread, the stored value, which on a vertical bar grows downward.
double TTrackBar::LeastQuantity() const
{
    if (Reading.least)
        return Reading.least();
    return m_orientation == Qt::Vertical ? m_max : m_min;
}

double TTrackBar::MostQuantity() const
{
    if (Reading.most)
        return Reading.most();
    return m_orientation == Qt::Vertical ? m_min : m_max;
}

bool TTrackBar::UserStep(double units)
{
    return userMove([this, units] { return stepTarget(units); });
}

float TTrackBar::stepTarget(double units) const
{
    // On a vertical bar the top end is Min.
    const double up = m_orientation == Qt::Vertical ? -units : units;
    const double first = double(m_value) + up;
    if (!Reading.quantityAt || units == 0.0)
        return ToSingle(first);
    const double shown = Quantity();
    const double unit = up > 0.0 ? 1.0 : -1.0;
    const double least = std::min(double(m_min), double(m_max));
    const double most = std::max(double(m_min), double(m_max));
    for (double value = first;; value += unit) {
        double kept = value;
        if (kept < least)
            kept = least;
        else if (kept > most)
            kept = most;
        const double quantity = Reading.quantityAt(ToSingle(kept));
        if (units > 0.0 ? quantity > shown : quantity < shown)
            return ToSingle(kept);
        // The end, or a value that is no number.
        if (kept != value)
            return ToSingle(first);
    }
}

double TTrackBar::trackLength() const
{
    return m_orientation == Qt::Vertical ? height() : width();
}

double TTrackBar::PositionOfValue(double value) const
{
    const double span = double(m_max) - double(m_min);
    const double free = trackLength() - kThumbLength;
    if (span == 0.0)
        return kThumbLength / 2.0;
    return kThumbLength / 2.0 + free * (value - double(m_min)) / span;
}

double TTrackBar::ValueAtPosition(double position) const
{
    const double free = trackLength() - kThumbLength;
    if (free <= 0.0)
        return m_min;
    const double value = double(m_min) + (position - kThumbLength / 2.0) / free * (double(m_max) - double(m_min));
    return std::clamp(value, double(m_min), double(m_max));
}

double TTrackBar::along(const QPointF &point) const
{
    return m_orientation == Qt::Vertical ? point.y() : point.x();
}

bool TTrackBar::pointerOnTrack(const QPointF &point) const
{
    return rect().contains(point.toPoint());
}

QSize TTrackBar::sizeHint() const
{
    return m_orientation == Qt::Vertical ? QSize(19, 252) : QSize(252, 19);
}

bool TTrackBar::event(QEvent *event)
{
    // The hint is the slider's accessible description, and it changes with the mode.
    if (event->type() == QEvent::ToolTipChange && QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    return QWidget::event(event);
}

void TTrackBar::keyPressEvent(QKeyEvent *event)
{
    const bool vertical = m_orientation == Qt::Vertical;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        UserStep(1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        UserStep(-1);
        break;
    case Qt::Key_PageUp:
        UserStep(10);
        break;
    case Qt::Key_PageDown:
        UserStep(-10);
        break;
    case Qt::Key_Home:
        UserSetValue(vertical ? m_max : m_min);
        break;
    case Qt::Key_End:
        UserSetValue(vertical ? m_min : m_max);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TTrackBar::changeEvent(QEvent *event)
{
    // Another window that takes the activation takes the mouse button with it.
    if ((event->type() == QEvent::EnabledChange && !isEnabled())
        || (event->type() == QEvent::ActivationChange && !isActiveWindow()))
        stopPress();
    QWidget::changeEvent(event);
}

void TTrackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.6);

    const bool vertical = m_orientation == Qt::Vertical;
    const double cross = vertical ? width() : height();
    const double groove = 4.0;
    const double thumbCentre = PositionOfValue(m_value);
    const QPalette pal = palette();

    QRectF grooveRect = vertical
        ? QRectF((cross - groove) / 2, kThumbLength / 2.0, groove, trackLength() - kThumbLength)
        : QRectF(kThumbLength / 2.0, (cross - groove) / 2, trackLength() - kThumbLength, groove);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pal.color(QPalette::Mid));
    painter.drawRoundedRect(grooveRect, 2, 2);

    // The amount in the highlight colour: from the bottom end of a vertical
    // bar, where Max stands, up to the thumb; from the left end of a
    // horizontal one.
    QRectF filled = grooveRect;
    if (vertical)
        filled.setTop(thumbCentre);
    else
        filled.setRight(thumbCentre);
    painter.setBrush(pal.color(QPalette::Highlight));
    painter.drawRoundedRect(filled, 2, 2);

    if (m_mark)
        paintMark(painter, grooveRect, cross);

    const double thumbCross = std::min(cross, 18.0);
    QRectF thumb = vertical
        ? QRectF((cross - thumbCross) / 2, thumbCentre - kThumbLength / 2.0, thumbCross, kThumbLength)
        : QRectF(thumbCentre - kThumbLength / 2.0, (cross - thumbCross) / 2, kThumbLength, thumbCross);
    painter.setPen(QPen(pal.color(QPalette::Dark), 1));
    painter.setBrush(underMouse() && isEnabled() ? pal.color(QPalette::Light) : pal.color(QPalette::Button));
    painter.drawRoundedRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    if (hasFocus())
        paintFocusFrame(painter);
}

namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor TTrackBar::FocusFrameColor(const QPalette &palette)
{
    // The highlight where it stands out from the window, in light and dark
    // palettes alike; else the text colour, made to stand out there.
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor background = palette.color(QPalette::Window);
    return Contrast(highlight, background) >= 3.0 ? highlight : palette.color(QPalette::WindowText);
}

void TTrackBar::paintFocusFrame(QPainter &painter) const
{
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(FocusFrameColor(palette()), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

void TTrackBar::SetMark(std::optional<float> value)
{
    if (value == m_mark)
        return;
    const bool shownBefore = m_mark.has_value();
    m_mark = value;
    update();
    // The description carries what the mark stands for.
    if (QAccessible::isActive() && (shownBefore || m_mark)) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

QColor TTrackBar::MarkColor(const QPalette &palette)
{
    const QColor mid = palette.color(QPalette::Mid);
    const QColor window = palette.color(QPalette::Window);
    if (std::abs(mid.lightnessF() - window.lightnessF()) >= 0.2)
        return mid;
    const QColor text = palette.color(QPalette::WindowText);
    return QColor::fromRgbF((window.redF() + text.redF()) / 2, (window.greenF() + text.greenF()) / 2,
                            (window.blueF() + text.blueF()) / 2);
}

// A tick on each side of the groove, two pixels thick, a pixel clear of it and
// centred on the place that the mark's value stands for. Its edges lie on
// whole pixels of the device painted on (a screen at any scale, a page), so
// that it stays sharp.
void TTrackBar::paintMark(QPainter &painter, const QRectF &groove, double cross) const
{
    const bool vertical = m_orientation == Qt::Vertical;
    const QTransform toDevice = painter.deviceTransform();
    const double scale = vertical ? toDevice.m22() : toDevice.m11();
    const double shift = vertical ? toDevice.dy() : toDevice.dx();
    const auto onPixel = [&](double along) { return (std::round(along * scale + shift) - shift) / scale; };
    const double centre = PositionOfValue(*m_mark);
    const double from = onPixel(centre - 1.0);
    const double to = onPixel(centre + 1.0);
    const double grooveStart = std::floor(vertical ? groove.left() : groove.top()) - 1.0;
    const double grooveEnd = std::ceil(vertical ? groove.right() : groove.bottom()) + 1.0;
    const auto tick = [&](double near, double far) {
        return vertical ? QRectF(QPointF(near, from), QPointF(far, to)) : QRectF(QPointF(from, near), QPointF(to, far));
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(MarkColor(palette()));
    painter.drawRect(tick(1.0, grooveStart));
    painter.drawRect(tick(grooveEnd, cross - 1.0));
}

void TTrackBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const double at = along(event->position());
    const double thumbCentre = PositionOfValue(m_value);
    m_pointer = event->position();
    // A box over the window ends the press, also where the window keeps the
    // activation: the button's release may go to the box, or nowhere.
    window()->installEventFilter(this);
    if (std::abs(at - thumbCentre) <= kThumbLength / 2.0) {
        m_press = Press::Thumb;
        m_grabOffset = at - thumbCentre;
        return;
    }
    m_press = Press::Track;
    m_jump = event->modifiers().testFlag(Qt::ShiftModifier);
    m_stepsTaken = 0;
    m_stepTimer->Start(kFirstStepMs);
}

void TTrackBar::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position();
    if (m_press == Press::Thumb) {
        if (!UserSetValue(float(ValueAtPosition(along(m_pointer) - m_grabOffset))))
            stopPress();
    }
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        stopPress();
}

void TTrackBar::stepTowardPointer()
{
    if (m_press != Press::Track)
        return;
    const int next = ++m_stepsTaken == 1 ? kSecondStepMs : kRepeatStepMs;
    if (!pointerOnTrack(m_pointer)) {
        m_stepTimer->Start(next);
        return;
    }
    const double target = ValueAtPosition(along(m_pointer));
    const double current = m_value;
    double wanted = target;
    if (!m_jump && std::abs(target - current) > 1.0)
        wanted = current + (target > current ? 1.0 : -1.0);
    if (!UserSetValue(float(wanted))) {
        stopPress();
        return;
    }
    if (double(m_value) == double(float(target)) || m_press != Press::Track)
        return;
    m_stepTimer->Start(next);
}

void TTrackBar::stopPress()
{
    m_press = Press::None;
    m_stepTimer->Stop();
    window()->removeEventFilter(this);
}

bool TTrackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowBlocked)
        stopPress();
    return QWidget::eventFilter(watched, event);
}

} // namespace Quelmar
