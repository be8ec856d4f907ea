#pragma once

#include "QuelmarDates.h"
#include "QuelmarFocusExit.h"

#include <QDateEdit>
#include <QPointer>

namespace Quelmar {

// A date edit with a drop-down calendar, read and set by whole days. Its value
// is a date-time; the change event runs only when the day changes. F4 and
// Alt+Down open the calendar as the arrow does; there the arrow keys go
// through the days, Enter or a click takes one, Escape or a click elsewhere
// closes it and leaves the date as it was.
class TDateEdit : public QDateEdit, public TFocusExit {
    Q_OBJECT
    Q_PROPERTY(double dateValue READ Value WRITE SetValueAtLoad)

public:
    explicit TDateEdit(QWidget *parent = nullptr);

    TNotifyEvent OnChange;

    // The whole-day part of the value, cut toward zero.
    std::int64_t Date() const { return DayOf(m_value); }
    TDate Value() const { return m_value; }

    // The program's setter: nothing when the day is the same; otherwise the new
    // day plus the time of day held so far, and the change event, nested.
    void SetDate(TDate date);

    // True while the change event runs for a date that the user picked or
    // typed, false while it runs for one the program set.
    bool IsUserChange() const { return m_userChange; }

    // The value stored in the window's description: taken without an event.
    void SetValueAtLoad(double value);

    // Takes the program's short date pattern (read once at start-up).
    void ApplyFormatSettings();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Tab leaves the date edit instead of walking through its sections. Disabled
    // while it holds the focus, it hands the focus to no other control.
    bool focusNextPrevChild(bool next) override
    {
        return isEnabled() && QAbstractSpinBox::focusNextPrevChild(next);
    }

private:
    void showValue();
    void userChangedDate(QDate date);
    void takeUserDate(QDate date);
    QRect arrowRect() const;
    void openCalendar();
    void readyCalendar();
    bool calendarOpen() const { return m_calendar && m_calendar->isVisible(); }

    TDate m_value = 0;
    QPointer<QWidget> m_calendar; // the drop-down, made on first use
    bool m_showing = false;
    bool m_userChange = false;
};

} // namespace Quelmar
