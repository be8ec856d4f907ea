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
//
// Typing right after the edit was entered (by Tab, Shift+Tab, the window's
// return) or clicked writes a whole date over the one shown, as people type
// dates: in the pattern's order, with the separators or without them
// (ReadTypedDate). Enter, leaving the edit, a click or any other key takes
// it, Escape drops it; a text that is no date leaves the date as it was. Once
// the user moved in the edit (a key, a double click on a part) typing goes
// into the part selected; a separator there goes on to the next part and
// never out of the edit.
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

    // The user is typing a whole date, not yet taken.
    bool IsTyping() const { return m_typing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Tab leaves the date edit instead of walking through its sections; Qt's
    // own way to the next section (a separator typed, Ctrl with an arrow)
    // stays inside. Disabled while it holds the focus, it hands the focus to
    // no other control.
    bool focusNextPrevChild(bool next) override;
    void takeTyped() override;

private:
    void type(const QString &text);
    void stopTyping();
    void pressed(bool twice);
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
    // Typing a whole date: what was typed, and the check of Qt's own parts
    // that is off meanwhile.
    bool m_typing = false;
    QString m_typed;
    const QValidator *m_partsCheck = nullptr;
    bool m_fresh = false;     // entered or clicked, no key pressed since
    bool m_keyInside = false; // a key of Qt's own moves between the parts
    int m_skippedTo = -1;     // the part that typing a full one went on to
};

} // namespace Quelmar
