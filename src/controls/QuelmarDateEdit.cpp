#include "QuelmarDateEdit.h"

#include "QuelmarGuard.h"
#include "QuelmarText.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>

#include <cmath>
#include <utility>

namespace Quelmar {

namespace {
const QDate kFirstShownDate(100, 1, 1);
const QDate kLastShownDate(9999, 12, 31);
} // namespace

TDateEdit::TDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    // With the calendar drop-down, Qt takes a click on the text for a click on
    // the step-down button; the edit has no step buttons to click.
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A typed date counts when the user confirms it or leaves the field, not at
    // every keystroke.
    setKeyboardTracking(false);
    setDateRange(kFirstShownDate, kLastShownDate);
    ApplyFormatSettings();
    connect(this, &QDateEdit::dateChanged, this, &TDateEdit::userChangedDate);
}

void TDateEdit::ApplyFormatSettings()
{
    setDisplayFormat(FormatSettings().shortDateFormat);
    showValue();
}

void TDateEdit::SetValueAtLoad(double value)
{
    m_value = value;
    showValue();
}

void TDateEdit::SetDate(TDate date)
{
    const std::int64_t day = DayOf(date);
    if (day == Date())
        return;
    const double timeOfDay = m_value - std::trunc(m_value);
    m_value = double(day) + timeOfDay;
    showValue();
    if (OnChange) {
        const bool userChange = std::exchange(m_userChange, false);
        OnChange(this);
        m_userChange = userChange;
    }
}

void TDateEdit::showValue()
{
    // Qt's date edit shows years 100 to 9999; a date beyond stands at that end.
    QDate shown = ToQDate(Date());
    if (!shown.isValid() || shown < kFirstShownDate)
        shown = Date() < 0 ? kFirstShownDate : kLastShownDate;
    if (shown > kLastShownDate)
        shown = kLastShownDate;
    m_showing = true;
    setDate(shown);
    m_showing = false;
}

void TDateEdit::userChangedDate(QDate date)
{
    // The calendar shows each day it goes through in the edit; only the day
    // taken there counts.
    if (m_showing || calendarOpen())
        return;
    takeUserDate(date);
}

void TDateEdit::takeUserDate(QDate date)
{
    if (!date.isValid())
        return;
    const std::int64_t day = FromQDate(date);
    if (day == Date())
        return;
    const double timeOfDay = m_value - std::trunc(m_value);
    m_value = double(day) + timeOfDay;
    // A day taken in the calendar, which put the edit back as it closed.
    showValue();
    if (OnChange) {
        const TGuardFlag userChange(m_userChange);
        RunUserAction([&] { OnChange(this); }, this);
    }
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool drop = (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    if (!drop) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    openCalendar();
}

void TDateEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && arrowRect().contains(event->position().toPoint()))
        readyCalendar();
    QDateEdit::mousePressEvent(event);
}

// The drop-down arrow, where Qt looks for a press on it.
QRect TDateEdit::arrowRect() const
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
}

void TDateEdit::openCalendar()
{
    readyCalendar();
    // Qt opens the calendar for a press on the arrow only: the keys press it,
    // so that it opens in its place and on the date shown.
    const QPoint arrow = arrowRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void TDateEdit::readyCalendar()
{
    QCalendarWidget *calendar = calendarWidget();
    // The days take the keys when it opens, also after the edit was disabled,
    // which took the focus from them.
    calendar->setFocus();
    if (m_calendar)
        return;
    m_calendar = calendar->window();
    m_calendar->installEventFilter(this);
    // Enter or a click on a day; Qt closes the calendar first.
    connect(calendar, &QCalendarWidget::activated, this, &TDateEdit::takeUserDate);
    connect(calendar, &QCalendarWidget::clicked, this, &TDateEdit::takeUserDate);
}

bool TDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // However the calendar closes, the edit shows the date it holds: the day
    // taken comes after this.
    if (watched == m_calendar && event->type() == QEvent::Hide)
        showValue();
    return QDateEdit::eventFilter(watched, event);
}

void TDateEdit::focusInEvent(QFocusEvent *event)
{
    focusEntered(event->reason());
    QDateEdit::focusInEvent(event);
}

void TDateEdit::focusOutEvent(QFocusEvent *event)
{
    QDateEdit::focusOutEvent(event);
    focusLeft(this, event->reason());
}

} // namespace Quelmar
