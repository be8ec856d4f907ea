#include "QuelmarDateEdit.h"

#include "QuelmarGuard.h"
#include "QuelmarText.h"

#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quelmar {

namespace {
const QDate kFirstShownDate(100, 1, 1);
const QDate kLastShownDate(9999, 12, 31);

// A key that types its text: printable, with no modifier beyond Shift (and
// the keypad's or the third level's, which choose the character).
bool TypesText(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers choosing = Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;
    const QString text = event->text();
    return !text.isEmpty() && (event->modifiers() & ~choosing) == Qt::NoModifier
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

// A key that only chooses what the next one types: Shift, the other
// modifiers and locks, a dead key or the compose key.
bool OnlyChooses(const QKeyEvent *event)
{
    const int key = event->key();
    return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || (key >= Qt::Key_Super_L && key <= Qt::Key_Hyper_R)
        || key == Qt::Key_AltGr || key == Qt::Key_Multi_key || key == Qt::Key_Mode_switch
        || (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay);
}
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
    // A click into the text.
    lineEdit()->installEventFilter(this);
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
    // What the user was typing gives way to the date set.
    stopTyping();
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
    if (OnlyChooses(event)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const bool typesText = TypesText(event);
    if (m_typing || (m_fresh && typesText)) {
        if (typesText) {
            type(event->text());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier) {
            m_typed.chop(1);
            lineEdit()->setText(m_typed);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            showValue();
            event->accept();
            return;
        }
        // Enter takes the date, and so does any other key before it acts.
        takeTyped();
    }
    m_fresh = false;
    const bool drop = (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    if (drop) {
        event->accept();
        openCalendar();
        return;
    }
    // Typing a part in full goes on to the next one: the separator typed
    // after it belongs to the part just left.
    const int part = currentSectionIndex();
    const bool letterOrDigit = typesText && event->text().front().isLetterOrNumber();
    if (typesText && !letterOrDigit && part == m_skippedTo) {
        m_skippedTo = -1;
        event->accept();
        return;
    }
    {
        const TGuardFlag inside(m_keyInside);
        QDateEdit::keyPressEvent(event);
    }
    m_skippedTo = letterOrDigit && currentSectionIndex() != part ? currentSectionIndex() : -1;
    // After Enter typing writes a new date again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_fresh = true;
}

void TDateEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Characters an input method composed are typed as keys are.
    if ((m_typing || m_fresh) && event->preeditString().isEmpty() && !event->commitString().isEmpty()) {
        type(event->commitString());
        event->accept();
        return;
    }
    takeTyped();
    m_fresh = false;
    QDateEdit::inputMethodEvent(event);
}

void TDateEdit::type(const QString &text)
{
    if (!m_typing) {
        // The text is the user's until it is taken: Qt's date edit neither
        // checks it part by part nor reads it meanwhile.
        m_typing = true;
        m_typed.clear();
        m_partsCheck = lineEdit()->validator();
        lineEdit()->blockSignals(true);
        lineEdit()->setValidator(nullptr);
    }
    m_typed += text;
    lineEdit()->setText(m_typed);
}

void TDateEdit::stopTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    m_typed.clear();
    lineEdit()->setValidator(m_partsCheck);
    lineEdit()->blockSignals(false);
    m_fresh = true;
}

void TDateEdit::takeTyped()
{
    if (!m_typing)
        return;
    // The month's names as shown, in the program's locale and in English.
    const QList<QLocale> names{locale(), FormatSettings().locale, QLocale::c()};
    const QDate typed = ReadTypedDate(m_typed, displayFormat(), names, date());
    stopTyping();
    m_fresh = false;
    if (typed.isValid() && typed >= kFirstShownDate && typed <= kLastShownDate)
        setDate(typed); // shown, and taken as a day the user typed
    else
        showValue();
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    if (!m_keyInside)
        return isEnabled() && QAbstractSpinBox::focusNextPrevChild(next);
    const int to = currentSectionIndex() + (next ? 1 : -1);
    if (to >= 0 && to < sectionCount())
        QDateEdit::focusNextPrevChild(next);
    return true;
}

void TDateEdit::pressed(bool twice)
{
    takeTyped();
    // A click starts a date anew; a double click picks the part under it.
    m_fresh = !twice;
    m_skippedTo = -1;
}

void TDateEdit::mousePressEvent(QMouseEvent *event)
{
    pressed(false);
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
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        pressed(event->type() == QEvent::MouseButtonDblClick);
    return QDateEdit::eventFilter(watched, event);
}

void TDateEdit::focusInEvent(QFocusEvent *event)
{
    m_fresh = true;
    m_skippedTo = -1;
    focusEntered(event->reason());
    QDateEdit::focusInEvent(event);
}

void TDateEdit::focusOutEvent(QFocusEvent *event)
{
    // A date typed counts once the user leaves the edit, as Qt's own typing.
    takeTyped();
    QDateEdit::focusOutEvent(event);
    focusLeft(this, event->reason());
}

} // namespace Quelmar
