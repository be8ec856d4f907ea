#include "QuelmarDateEdit.h"

#include "QuelmarGuard.h"
#include "QuelmarText.h"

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
    if (m_showing || !date.isValid())
        return;
    const std::int64_t day = FromQDate(date);
    if (day == Date())
        return;
    const double timeOfDay = m_value - std::trunc(m_value);
    m_value = double(day) + timeOfDay;
    if (OnChange) {
        const TGuardFlag userChange(m_userChange);
        RunUserAction([&] { OnChange(this); });
    }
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
