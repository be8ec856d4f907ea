// The keys and the mouse where another control or a box stands in the way:
// every shortcut of the window from every control that can hold the focus,
// the date edits' calendar opened and worked from the keyboard, and a drag
// of a slider that a box interrupted. Run offscreen and on an X server, where
// the desktop's own key bindings apply (Ctrl+E moves to the end of a line)
// and where real input from xdotool drives the program.
#include "QuelmarTestSupport.h"
#include "QuelmarUndo.h"
#include "QuelmarUserAction.h"
#include "QuelmarWindowShortcuts.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace QuelmarTest;
using Quelmar::TDateEdit;
using Quelmar::TTrackBar;

namespace {

using TSetUp = std::function<void(TProgram &)>;

// The controls of the main window that can hold the focus now.
QList<QWidget *> FocusableControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled() && w->isVisible())
            controls.append(w);
    }
    return controls;
}

QString Plain(QString text)
{
    return text.remove(u'&').remove(u'\u2026');
}

QString Shown(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text() + QStringLiteral(" cursor %1").arg(edit->cursorPosition());
    if (const auto *date = qobject_cast<const QDateEdit *>(control))
        return date->text();
    return {};
}

// Types into an edit without leaving it.
void TypeWithoutLeaving(QLineEdit *edit, const QString &text)
{
    TProgram::click(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// On an X desktop the window manager moves the activation about for a while
// after a window appears; a user acts once it has settled. No event tells
// that it has, so this waits a time.
void Settle(QWidget *window)
{
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QTest::qWait(300);
}

// A picture of the window without the lines of one control.
QStringList OtherThan(QStringList picture, const QString &name)
{
    picture.removeIf([&](const QString &line) { return line.startsWith(name + u':'); });
    return picture;
}

// Real input through the X server, where the tests run on one.
bool RealInput()
{
    return QGuiApplication::platformName() == QLatin1String("xcb")
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Runs xdotool with the arguments while the program goes on with its events,
// boxes included.
bool Xdotool(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForStarted())
        return false;
    if (!QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000)) {
        xdotool.kill();
        xdotool.waitForFinished();
        return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// The message boxes that came up, each closed by the user with Enter: a
// mouse button held down meanwhile stays down.
class TBoxWatcher : public QObject {
public:
    explicit TBoxWatcher(bool close) : m_close(close)
    {
        qApp->installEventFilter(this);
        if (close) {
            connect(&m_timer, &QTimer::timeout, this, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible())
                    QTest::keyClick(box, Qt::Key_Return);
            });
            m_timer.start(5);
        }
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                texts << box->text();
        }
        return false;
    }

private:
    bool m_close;
    QTimer m_timer;
};

// The control that Tab (next) or Shift+Tab reaches from the control.
QWidget *NextControl(QWidget *from, bool next)
{
    QWidget *w = from;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    } while (w != from
             && !(w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
                  && w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))));
    return w;
}

// Counts the change events of a date edit, passing each on to the window.
struct TDateEvents {
    explicit TDateEvents(TDateEdit *edit) : m_edit(edit), m_handler(edit->OnChange)
    {
        edit->OnChange = [this](QObject *sender) {
            ++count;
            m_handler(sender);
        };
    }
    ~TDateEvents() { m_edit->OnChange = m_handler; }
    int count = 0;

private:
    TDateEdit *m_edit;
    Quelmar::TNotifyEvent m_handler;
};

// Types the text as a keyboard does: Shift pressed for a capital letter and
// let go after it.
void TypeAsKeyboard(QWidget *control, const QString &text)
{
    for (const QChar c : text) {
        const bool shifted = c.isUpper();
        if (shifted)
            QTest::keyPress(control, Qt::Key_Shift);
        QTest::keyClick(control, c.toLatin1(), shifted ? Qt::ShiftModifier : Qt::NoModifier);
        if (shifted)
            QTest::keyRelease(control, Qt::Key_Shift, Qt::ShiftModifier);
    }
}

// How a user comes into a date edit before typing.
enum class TEntry {
    Tab,
    ShiftTab,
    Click
};

} // namespace

Q_DECLARE_METATYPE(TSetUp)
Q_DECLARE_METATYPE(TEntry)

class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void shortcutsWorkFromEveryControl_data();
    void shortcutsWorkFromEveryControl();
    void exportFromTheStartDateAtStartUp();
    void editsKeepTheirOtherKeys();
    void calendarFromTheKeyboard_data();
    void calendarFromTheKeyboard();
    void calendarTakesTheKeysAfterTheEditWasDisabled();
    void boxEndsTheDrag_data();
    void boxEndsTheDrag();

    void typedDate_data();
    void typedDate();
    void separatorStaysInTheEdit();
    void typedDateEscapedOrUnreadable();
    void typedDateBeforeAnUndo();

    void realShortcutFromTheStartDate();
    void realCalendarKeys();
    void realDragStoppedByABox();
    void realUndoKeys();
    void realTypedDate_data();
    void realTypedDate();
    void realUndoAfterATypedRange_data();
    void realUndoAfterATypedRange();

private:
    // Comes into the edit as the entry says, the keys from the test or the
    // X server's keyboard, and waits until it holds the focus.
    static void enter(TDateEdit *edit, TEntry entry, bool real);
};

void TestKeys::shortcutsWorkFromEveryControl_data()
{
    QTest::addColumn<TSetUp>("setUp");
    QTest::newRow("calibration") << TSetUp([](TProgram &) {});
    QTest::newRow("simulation, time and scope unlocked") << TSetUp([](TProgram &p) {
        p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB);
    });
    QTest::newRow("simulation, quality and resources unlocked") << TSetUp([](TProgram &p) {
        p.simulate(p.main->QualityLockCB, p.main->ResourcesLockCB);
    });
}

// Each shortcut of the window's actions, pressed in each control that can
// hold the focus, triggers its action, and the control keeps the focus and
// what it shows. The actions are intercepted, so that no dialog opens.
void TestKeys::shortcutsWorkFromEveryControl()
{
    QFETCH(TSetUp, setUp);
    TProgram p;
    Settle(p.main.get());
    setUp(p);

    QStringList names;
    QList<QAction *> actions;
    for (QAction *action : p.main->actions()) {
        if (action->shortcuts().isEmpty())
            continue;
        // Undo and Redo without the step they name.
        const QString name = Plain(action->text());
        names << (name.startsWith(QLatin1String("Undo ")) || name.startsWith(QLatin1String("Redo ")) ? name.left(4) : name);
        actions << action;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        // Undo and Redo as they are with steps to undo and redo.
        action->setEnabled(true);
    }
    for (const char *expected : {"Open", "Save", "Save As", "Quit", "Export Report", "Print", "Undo", "Redo",
                                 "Keep as Scenario", "Scenarios"})
        QVERIFY2(names.contains(QLatin1String(expected)), expected);

    QStringList missed;
    const QList<QWidget *> controls = FocusableControls(p.main.get());
    QVERIFY(controls.contains(p.main->HelpBtn));
    for (QWidget *control : controls) {
        control->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        for (QAction *action : actions) {
            for (const QKeySequence &shortcut : action->shortcuts()) {
                QSignalSpy triggered(action, &QAction::triggered);
                const QString shown = Shown(control);
                QTest::keySequence(control, shortcut);
                const QString row = shortcut.toString() + QStringLiteral(" in ") + control->objectName();
                if (triggered.count() != 1)
                    missed << row;
                QVERIFY2(QApplication::focusWidget() == control, qPrintable(row));
                QVERIFY2(Shown(control) == shown, qPrintable(row));
            }
        }
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
}

// The program starts with the focus in "Project start"; Ctrl+E opens the
// export dialog from there.
void TestKeys::exportFromTheStartDateAtStartUp()
{
    TProgram p;
    Settle(p.main.get());
    QTRY_COMPARE(QApplication::focusWidget(), p.main->ProjectStartDE);
    TBoxCloser boxes;
    QTest::keyClick(p.main->ProjectStartDE, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(boxes.dialogsSeen, QStringList{QStringLiteral("Export Report")});
    QVERIFY(boxes.seen.isEmpty());
}

// A key that is no shortcut of the window stays the control's: the desktop's
// keys to the end of a line work in the edits, and in a window without the
// program's actions an edit keeps every one of them.
void TestKeys::editsKeepTheirOtherKeys()
{
    const QList<QKeySequence> toTheEnd = QKeySequence::keyBindings(QKeySequence::MoveToEndOfLine);
    QVERIFY(!toTheEnd.isEmpty());
    {
        TProgram p;
        Settle(p.main.get());
        QLineEdit *edit = p.main->ResourcesHighEd;
        TProgram::click(edit);
        for (const QKeySequence &key : toTheEnd) {
            if (Quelmar::IsWindowShortcut(*p.main, QKeyEvent(QEvent::KeyPress, key[0].key(), key[0].keyboardModifiers())))
                continue;
            edit->setCursorPosition(0);
            QTest::keySequence(edit, key);
            QCOMPARE(edit->cursorPosition(), int(edit->text().size()));
        }
        // Select all and typing work as ever.
        QTest::keySequence(edit, QKeySequence::SelectAll);
        QTest::keyClicks(edit, QStringLiteral("25"));
        QCOMPARE(edit->text(), QStringLiteral("25"));
    }
    QWidget plain;
    auto *edit = new Quelmar::TEdit(&plain);
    edit->setText(QStringLiteral("30.0"));
    plain.show();
    plain.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plain));
    edit->setFocus();
    for (const QKeySequence &key : toTheEnd) {
        edit->setCursorPosition(0);
        QTest::keySequence(edit, key);
        QCOMPARE(edit->cursorPosition(), 4);
    }
}

void TestKeys::calendarFromTheKeyboard_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QKeyCombination>("open");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<Qt::Key>("close");
    QTest::addColumn<QDate>("taken"); // invalid: nothing changes

    const QKeyCombination f4(Qt::Key_F4);
    const QKeyCombination altDown(Qt::AltModifier, Qt::Key_Down);
    const QKeyCombination altKeypadDown(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Down);
    // Start-up: 1 March to 1 June 2024.
    QTest::newRow("F4, two days on, Enter") << "ProjectEndDE" << f4 << QList{Qt::Key_Right, Qt::Key_Right} << Qt::Key_Return
                                            << QDate(2024, 6, 3);
    QTest::newRow("Alt+Down, a week back, Enter") << "ProjectEndDE" << altDown << QList{Qt::Key_Up} << Qt::Key_Enter
                                                  << QDate(2024, 5, 25);
    QTest::newRow("Alt+Down on the keypad, a month back") << "ProjectEndDE" << altKeypadDown << QList{Qt::Key_PageUp}
                                                          << Qt::Key_Return << QDate(2024, 5, 1);
    QTest::newRow("the start date, a day back") << "ProjectStartDE" << f4 << QList{Qt::Key_Left} << Qt::Key_Return
                                                << QDate(2024, 2, 29);
    QTest::newRow("Escape after three days") << "ProjectEndDE" << f4
                                             << QList{Qt::Key_Left, Qt::Key_Left, Qt::Key_Left} << Qt::Key_Escape
                                             << QDate();
    QTest::newRow("Escape on the start date") << "ProjectStartDE" << altDown << QList{Qt::Key_Down} << Qt::Key_Escape
                                              << QDate();
    QTest::newRow("Enter on the day shown") << "ProjectEndDE" << f4 << QList<Qt::Key>{} << Qt::Key_Return << QDate();
}

// The calendar opens over the edit on the date shown and takes the keys: the
// arrows go through the days without moving anything, Enter takes the day and
// the date's handler runs once, Escape closes it and nothing has changed.
void TestKeys::calendarFromTheKeyboard()
{
    QFETCH(QString, edit);
    QFETCH(QKeyCombination, open);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(Qt::Key, close);
    QFETCH(QDate, taken);

    TProgram p;
    Settle(p.main.get());
    auto *dates = p.find<TDateEdit>(edit);
    TProgram::click(dates);
    const QStringList before = Picture(*p.main);
    const QDate shown = dates->date();
    const QDate start = p.main->ProjectStartDE->date();

    QTest::keyClick(dates, open.key(), open.keyboardModifiers());
    QCalendarWidget *calendar = dates->calendarWidget();
    QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
    QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(calendar->selectedDate(), shown);
    // Where the edit stands.
    const QRect beside(dates->mapToGlobal(QPoint(0, 0)) - QPoint(8, 8), dates->size() + QSize(16, 16));
    QVERIFY(calendar->window()->geometry().intersects(beside));
    for (Qt::Key key : keys)
        QTest::keyClick(QApplication::focusWidget(), key);
    // Going through the days changes nothing but the day the edit shows.
    QCOMPARE(OtherThan(Picture(*p.main), edit), OtherThan(before, edit));
    QCOMPARE(dates->Date(), Quelmar::FromQDate(shown));
    QTest::keyClick(QApplication::focusWidget(), close);
    QVERIFY(!calendar->window()->isVisible());
    QCOMPARE(QApplication::focusWidget(), dates);

    if (!taken.isValid()) {
        QCOMPARE(Picture(*p.main), before);
        return;
    }
    QCOMPARE(dates->date(), taken);
    if (edit == QLatin1String("ProjectEndDE")) {
        QCOMPARE(DateOf(p.state().DateSelectedDt), taken);
        QCOMPARE(p.state().PT_ProjectDuration, int(start.daysTo(taken)) + 1);
    } else {
        // The end date moves with the start date, the duration stays.
        QCOMPARE(p.main->ProjectEndDE->date(), QDate(2024, 5, 31));
        QCOMPARE(p.state().PT_ProjectDuration, 93);
    }
}

// Disabling a date edit takes the focus from its calendar too; opened again,
// the calendar still takes the keys. In simulation the earlier end date moves
// the scope.
void TestKeys::calendarTakesTheKeysAfterTheEditWasDisabled()
{
    TProgram p;
    Settle(p.main.get());
    TDateEdit *end = p.main->ProjectEndDE;
    TProgram::pickDate(end, QDate(2024, 5, 20));
    p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB);
    QVERIFY(end->isEnabled());
    TProgram::click(end);
    QTest::keyClick(end, Qt::Key_F4);
    QVERIFY(QTest::qWaitForWindowExposed(end->calendarWidget()->window()));
    QVERIFY(end->calendarWidget()->isAncestorOf(QApplication::focusWidget()));
    const int scope = p.state().PT_ScopePercentage;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(end->date(), QDate(2024, 5, 19));
    QCOMPARE(p.state().PT_ProjectDuration, 80);
    QVERIFY(p.state().PT_ScopePercentage < scope);
}

void TestKeys::boxEndsTheDrag_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed"); // into the low FTE edit, not left
    QTest::addColumn<int>("boxAtMove"); // a box from elsewhere comes up after this move; 0: none
    QTest::addColumn<bool>("released"); // on the bar, or lost elsewhere
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("firstMoveTaken");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The move that commits the edit fails: the slider stays where it was.
    QTest::newRow("German, the wrong separator") << german << "1.5" << 0 << true
                                                 << "'1.5' is not a valid floating point value." << false;
    QTest::newRow("German, the release lost") << german << "1.5" << 0 << false
                                              << "'1.5' is not a valid floating point value." << false;
    QTest::newRow("no number") << english << "abc" << 0 << true << "'abc' is not a valid floating point value."
                               << false;
    // The range is refused and the move goes on with the ends in effect.
    QTest::newRow("a refused range") << english << "40" << 0 << true
                                     << "Min. værdi må ikke være større end max. værdi" << true;
    QTest::newRow("a box from elsewhere") << english << QString() << 2 << true << "Elsewhere" << true;
}

// Pressed on the thumb and dragged with real mouse events: a box that comes
// up during the drag ends it. After the box the value and the thumb stay
// whatever the pointer does, with the button still held or its release lost;
// the next press drags again.
void TestKeys::boxEndsTheDrag()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(int, boxAtMove);
    QFETCH(bool, released);
    QFETCH(QString, message);
    QFETCH(bool, firstMoveTaken);

    TProgram p(Day(2024, 3, 1), locale);
    Settle(p.main.get());
    TQuelmarMainFm &fm = *p.main;
    if (!typed.isEmpty())
        TypeWithoutLeaving(fm.ResourcesLowEd, typed);
    TBoxWatcher boxes(true);
    TTrackBar *bar = fm.ResourcesTB;
    const float start = bar->Value();
    const QString total = fm.ResourcesTotalFTEEd->text();

    QPoint at(bar->width() / 2, PixelOf(bar, start));
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QList<float> values;
    for (int move = 1; move <= 8; ++move) {
        at.ry() += 4;
        QTest::mouseMove(bar, at);
        values << bar->Value();
        if (move == boxAtMove) {
            QTimer::singleShot(0, [] { Quelmar::ShowMessage(QStringLiteral("Elsewhere")); });
            QTRY_COMPARE(boxes.texts.size(), 1);
        }
    }
    if (released)
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    else
        QTest::mouseRelease(fm.BottomPanel, Qt::LeftButton);

    QCOMPARE(boxes.texts, QStringList{message});
    const int boxAt = boxAtMove == 0 ? 0 : boxAtMove - 1;
    const float afterBox = values[boxAt];
    QCOMPARE(afterBox != start, firstMoveTaken);
    for (qsizetype i = boxAt; i < values.size(); ++i)
        QCOMPARE(values[i], afterBox);
    QCOMPARE(bar->Value(), afterBox);
    if (!firstMoveTaken)
        QCOMPARE(fm.ResourcesTotalFTEEd->text(), total);
    else
        QCOMPARE(fm.ResourcesTotalFTEEd->text(), Quelmar::FormatFTE(p.state().PT_ResourcesTotalFTE));

    // The pointer moves on without a press, as after a lost release.
    at.ry() += 20;
    QTest::mouseMove(bar, at);
    QCOMPARE(bar->Value(), afterBox);
    if (boxAtMove == 0)
        return;
    // Nothing stands in the way of the next drag.
    DragThumb(bar, {4, 4});
    QVERIFY(bar->Value() > afterBox);
    QCOMPARE(boxes.texts.size(), 1);
}

// As people type dates in each locale, with the separators and without, after
// each way of coming into the edit; the start date moves the end date with
// it, the end date only itself. Offscreen every row; on the X server's
// keyboard each way of coming in once a locale.
static void AddTypedDates(bool onlySome)
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<TEntry>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");

    struct TTyped {
        QLocale locale;
        const char *name;
        QStringList end;   // 15 July 2024, with the separators and without
        QStringList start; // 5 January 2027
    };
    const QList<TTyped> locales{
        {QLocale(QLocale::English, QLocale::UnitedStates), "en_US", {"7/15/2024", "07152024"}, {"1/5/2027", "01052027"}},
        {QLocale::c(), "C", {"15 Jul 2024", "15072024"}, {"5 Jan 2027", "05012027"}},
        {QLocale(QLocale::German, QLocale::Germany), "de_DE", {"15.7.2024", "15072024"}, {"5.1.2027", "05012027"}},
    };
    const std::pair<TEntry, const char *> entries[] = {
        {TEntry::Tab, "Tab"}, {TEntry::ShiftTab, "Shift+Tab"}, {TEntry::Click, "a click"}};
    for (const TTyped &t : locales) {
        for (const auto &[entry, how] : entries) {
            for (int separators = 1; separators >= 0; --separators) {
                const bool tab = entry == TEntry::Tab;
                if (!onlySome || (tab && separators))
                    QTest::addRow("%s, end, %s, \"%s\"", t.name, how, qPrintable(t.end[1 - separators]))
                        << t.locale << "ProjectEndDE" << entry << t.end[1 - separators] << QDate(2024, 7, 15);
                if (!onlySome || (!tab && (entry == TEntry::Click) == bool(separators)))
                    QTest::addRow("%s, start, %s, \"%s\"", t.name, how, qPrintable(t.start[1 - separators]))
                        << t.locale << "ProjectStartDE" << entry << t.start[1 - separators] << QDate(2027, 1, 5);
            }
        }
    }
}

void TestKeys::typedDate_data()
{
    AddTypedDates(false);
}

void TestKeys::enter(TDateEdit *edit, TEntry entry, bool real)
{
    if (entry == TEntry::Click) {
        if (real) {
            const QPoint at = edit->mapToGlobal(edit->rect().center());
            QVERIFY(Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("click"), QStringLiteral("1")}));
        } else {
            TProgram::click(edit);
        }
    } else {
        const bool forward = entry == TEntry::Tab;
        QWidget *from = NextControl(edit, !forward);
        from->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), from);
        if (real)
            QVERIFY(Xdotool({QStringLiteral("key"), forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab")}));
        else
            QTest::keyClick(from, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QTRY_COMPARE(QApplication::focusWidget(), edit);
}

// A date typed whole after coming into the edit by Tab, Shift+Tab or a click,
// and Tab: the date typed, taken once with one change event and one step,
// and the focus on the next control.
void TestKeys::typedDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, edit);
    QFETCH(TEntry, entry);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);

    TProgram p(Day(2024, 3, 1), locale);
    Settle(p.main.get());
    auto *date = p.find<TDateEdit>(edit);
    enter(date, entry, false);
    const int steps = p.main->History().Count();
    TDateEvents events(date);
    TypeAsKeyboard(date, typed);
    QCOMPARE(date->text(), typed);
    QCOMPARE(events.count, 0);
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(date->date(), expected);
    QCOMPARE(date->Date(), Quelmar::FromQDate(expected));
    QCOMPARE(date->text(), Quelmar::DateToStr(double(date->Date())));
    QCOMPARE(events.count, 1);
    QCOMPARE(p.main->History().Count(), steps + 1);
    QCOMPARE(QApplication::focusWidget(), NextControl(date, true));
    if (edit == QLatin1String("ProjectEndDE")) {
        QCOMPARE(DateOf(p.state().DateSelectedDt), expected);
        QCOMPARE(p.state().PT_ProjectDuration, int(QDate(2024, 3, 1).daysTo(expected)) + 1);
    } else {
        QCOMPARE(p.main->ProjectEndDE->date(), expected.addDays(92)); // the duration stays
    }
}

// Once the user moved in the edit (here with Up), typing goes into the part
// selected; a separator goes on to the next part and, at the last one, stays
// there: never out of the edit. A separator right after a part typed in full
// belongs to that part. Ctrl with an arrow stays inside too.
void TestKeys::separatorStaysInTheEdit()
{
    TProgram p;
    Settle(p.main.get());
    TDateEdit *end = p.main->ProjectEndDE;
    enter(end, TEntry::Tab, false);
    QTest::keyClick(end, Qt::Key_Up); // June to July
    QCOMPARE(end->date(), QDate(2024, 7, 1));
    QCOMPARE(end->currentSectionIndex(), 0);
    QTest::keyClick(end, Qt::Key_Slash);
    QCOMPARE(QApplication::focusWidget(), end);
    QCOMPARE(end->currentSectionIndex(), 1);
    QTest::keyClick(end, Qt::Key_Slash);
    QTest::keyClick(end, Qt::Key_Slash);
    QCOMPARE(QApplication::focusWidget(), end);
    QCOMPARE(end->currentSectionIndex(), 2);
    QTest::keyClick(end, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), end);
    QCOMPARE(end->currentSectionIndex(), 2);
    QTest::keyClick(end, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(end, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(end, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), end);
    QCOMPARE(end->currentSectionIndex(), 0);
    // Typed into the parts: "12" fills the month and goes on, its "/" is the
    // month's; "5" fills the day.
    QTest::keyClicks(end, QStringLiteral("12/5/2025"));
    QCOMPARE(QApplication::focusWidget(), end);
    QTest::keyClick(end, Qt::Key_Tab);
    QCOMPARE(end->date(), QDate(2025, 12, 5));
    QCOMPARE(QApplication::focusWidget(), NextControl(end, true));
}

// Escape drops a date being typed; a text that is no date leaves the date as
// it was, with no event and no step; Backspace takes back a character; Enter
// takes the date, and typing after it writes a new one.
void TestKeys::typedDateEscapedOrUnreadable()
{
    TProgram p;
    Settle(p.main.get());
    TDateEdit *end = p.main->ProjectEndDE;
    const QStringList before = Picture(*p.main);
    TDateEvents events(end);
    enter(end, TEntry::Click, false);
    QTest::keyClicks(end, QStringLiteral("7/15/20"));
    QTest::keyClick(end, Qt::Key_Escape);
    QCOMPARE(end->text(), QStringLiteral("6/1/2024"));
    QCOMPARE(QApplication::focusWidget(), end);
    QTest::keyClicks(end, QStringLiteral("13/45/2024"));
    QTest::keyClick(end, Qt::Key_Tab);
    QCOMPARE(events.count, 0);
    QCOMPARE(Picture(*p.main), before);

    enter(end, TEntry::Click, false);
    QTest::keyClicks(end, QStringLiteral("7/16"));
    QTest::keyClick(end, Qt::Key_Backspace);
    QTest::keyClicks(end, QStringLiteral("5/2024"));
    QTest::keyClick(end, Qt::Key_Return);
    QCOMPARE(end->date(), QDate(2024, 7, 15));
    QCOMPARE(events.count, 1);
    QTest::keyClicks(end, QStringLiteral("8/1/2024"));
    QTest::keyClick(end, Qt::Key_Return);
    QCOMPARE(end->date(), QDate(2024, 8, 1));
    QCOMPARE(events.count, 2);
    QCOMPARE(QApplication::focusWidget(), end);
}

// Ctrl+Z while a date is being typed takes the date first, as leaving the
// edit would: a step of its own, which the undo takes back; the edit shows
// the date the estimate holds, and Redo gives the one typed.
void TestKeys::typedDateBeforeAnUndo()
{
    TProgram p;
    Settle(p.main.get());
    TDateEdit *start = p.main->ProjectStartDE;
    p.move(p.main->ScopeTB, 20);
    QCoreApplication::processEvents();
    const QStringList moved = Picture(*p.main);
    enter(start, TEntry::Click, false);
    QTest::keyClicks(start, QStringLiteral("1/5/2027"));
    QTest::keyClick(start, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(Picture(*p.main), moved);
    QCOMPARE(start->text(), QStringLiteral("3/1/2024"));
    QCOMPARE(p.main->History().RedoAction()->text().remove(u'&'), QStringLiteral("Redo Start 3/1/2024 \u2192 1/5/2027"));
    QVERIFY(p.main->History().Redo());
    QCOMPARE(start->date(), QDate(2027, 1, 5));
    QCOMPARE(QApplication::focusWidget(), start);
}

// Ctrl+E typed on the X server's keyboard, with the focus in "Project start"
// as the program starts.
void TestKeys::realShortcutFromTheStartDate()
{
    if (!RealInput())
        QSKIP("needs an X server and xdotool");
    TProgram p;
    Settle(p.main.get());
    QTRY_COMPARE(QApplication::focusWidget(), p.main->ProjectStartDE);
    TBoxCloser boxes;
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+e")}));
    QTRY_COMPARE(boxes.dialogsSeen, QStringList{QStringLiteral("Export Report")});
    QCOMPARE(p.main->ProjectStartDE->text(), QStringLiteral("3/1/2024"));
}

// F4, the arrows and Enter, then Alt+Down, an arrow and Escape, on the X
// server's keyboard.
void TestKeys::realCalendarKeys()
{
    if (!RealInput())
        QSKIP("needs an X server and xdotool");
    TProgram p;
    Settle(p.main.get());
    TDateEdit *end = p.main->ProjectEndDE;
    TProgram::click(end);
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("F4")}));
    QTRY_VERIFY(end->calendarWidget()->isVisible());
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down"),
                     QStringLiteral("Return")}));
    QTRY_COMPARE(end->date(), QDate(2024, 6, 10));
    QCOMPARE(p.state().PT_ProjectDuration, 102);
    QVERIFY(!end->calendarWidget()->isVisible());

    const QStringList before = Picture(*p.main);
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("alt+Down")}));
    QTRY_VERIFY(end->calendarWidget()->isVisible());
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Left"), QStringLiteral("Escape")}));
    QTRY_VERIFY(!end->calendarWidget()->isVisible());
    QCOMPARE(Picture(*p.main), before);
}

// A drag with the X server's mouse, a low end with the wrong separator typed
// before: the error box comes up, Enter closes it while the button is still
// held, the pointer goes on and the button comes up: nothing moves after the
// box.
void TestKeys::realDragStoppedByABox()
{
    if (!RealInput())
        QSKIP("needs an X server and xdotool");
    TProgram p(Day(2024, 3, 1), QLocale(QLocale::German, QLocale::Germany));
    Settle(p.main.get());
    TQuelmarMainFm &fm = *p.main;
    TypeWithoutLeaving(fm.ResourcesLowEd, QStringLiteral("1.5"));
    TTrackBar *bar = fm.ResourcesTB;
    const QPoint thumb = bar->mapToGlobal(QPoint(bar->width() / 2, PixelOf(bar, bar->Value())));
    TBoxWatcher boxes(false);
    const QString x = QString::number(thumb.x());
    const QString y = QString::number(thumb.y());
    QStringList chain = {QStringLiteral("mousemove"), x, y, QStringLiteral("sleep"), QStringLiteral("0.2"),
                         QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int i = 0; i < 3; ++i)
        chain << QStringLiteral("mousemove_relative") << QStringLiteral("--") << QStringLiteral("0")
              << QStringLiteral("4") << QStringLiteral("sleep") << QStringLiteral("0.05");
    chain << QStringLiteral("sleep") << QStringLiteral("1") << QStringLiteral("key") << QStringLiteral("Return")
          << QStringLiteral("sleep") << QStringLiteral("0.3");
    for (int i = 0; i < 6; ++i)
        chain << QStringLiteral("mousemove_relative") << QStringLiteral("--") << QStringLiteral("0")
              << QStringLiteral("4") << QStringLiteral("sleep") << QStringLiteral("0.05");
    chain << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(Xdotool(chain));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("'1.5' is not a valid floating point value.")});
    QCOMPARE(bar->Value(), 0.0f);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30,0"));
}

// Ctrl+Z, Ctrl+Shift+Z and, where the platform has it, Ctrl+Y typed on the X
// server's keyboard with the focus in "Project start": a move of the scope
// undone and done again, the date edit as it was.
void TestKeys::realUndoKeys()
{
    if (!RealInput())
        QSKIP("needs an X server and xdotool");
    TProgram p;
    Settle(p.main.get());
    QTRY_COMPARE(QApplication::focusWidget(), p.main->ProjectStartDE);
    p.move(p.main->ScopeTB, 20);
    // With the unsaved-changes mark, shown after the move's event.
    QCoreApplication::processEvents();
    const QStringList moved = Picture(*p.main);
    QStringList redoKeys{QStringLiteral("ctrl+shift+z")};
    if (QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QStringLiteral("ctrl+y");
    for (const QString &redo : redoKeys) {
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
        QTRY_COMPARE(p.state().PT_ScopePercentage, 100);
        QVERIFY(Xdotool({QStringLiteral("key"), redo}));
        QTRY_COMPARE(p.state().PT_ScopePercentage, 80);
        QCOMPARE(Picture(*p.main), moved);
    }
    QCOMPARE(QApplication::focusWidget(), p.main->ProjectStartDE);
    QCOMPARE(p.main->ProjectStartDE->text(), QStringLiteral("3/1/2024"));
}

void TestKeys::realTypedDate_data()
{
    AddTypedDates(true);
}

// The same on the X server's keyboard, typed as people type, a key at a time
// with a pause after each and a longer one before Tab, twice in a row.
void TestKeys::realTypedDate()
{
    if (!RealInput())
        QSKIP("needs an X server and xdotool");
    QFETCH(QLocale, locale);
    QFETCH(QString, edit);
    QFETCH(TEntry, entry);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    TProgram p(Day(2024, 3, 1), locale);
    Settle(p.main.get());
    auto *date = p.find<TDateEdit>(edit);
    for (int round = 0; round < 2; ++round) {
        // The second round types over the date the first one took.
        if (round == 1)
            date->SetDate(double(Day(2024, 3, 1) + (edit == QLatin1String("ProjectEndDE") ? 80 : 20)));
        enter(date, entry, true);
        TDateEvents events(date);
        for (const QChar c : typed) {
            QVERIFY(Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), QString(c)}));
            QTest::qWait(100);
        }
        QTRY_COMPARE(date->text(), typed);
        // QUELMAR_SCREENSHOTS=folder keeps the screen as the date stands typed.
        if (const QString folder = qEnvironmentVariable("QUELMAR_SCREENSHOTS"); !folder.isEmpty() && round == 0) {
            QString name = row;
            std::replace_if(
                name.begin(), name.end(), [](QChar c) { return !c.isLetterOrNumber(); }, u'_');
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
        }
        QTest::qWait(400);
        QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), NextControl(date, true));
        QVERIFY2(date->date() == expected, qPrintable(row + QStringLiteral(": ") + date->date().toString(Qt::ISODate)));
        QCOMPARE(events.count, 1);
    }
}

void TestKeys::realUndoAfterATypedRange_data()
{
    QTest::addColumn<int>("pause"); // ms between the typing and Ctrl+Z
    QTest::newRow("at once") << 0;
    QTest::newRow("0.2 s") << 200;
    QTest::newRow("1.5 s, the recovery copy written meanwhile") << 1500;
}

// Tab into the high end, "20" typed, a pause, Ctrl+Z on the X server's
// keyboard: the range is checked, a step of its own, and taken back; the
// edit shows the high end the estimate holds whatever the pause, and
// leaving it checks nothing.
void TestKeys::realUndoAfterATypedRange()
{
    if (!RealInput())
        QSKIP("needs an X server and xdotool");
    QFETCH(int, pause);
    TProgram p;
    Settle(p.main.get());
    p.move(p.main->ScopeTB, 20);
    QCoreApplication::processEvents();
    const QStringList before = Picture(*p.main);
    Quelmar::TEdit *high = p.main->ResourcesHighEd;
    p.main->ResourcesLowEd->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), p.main->ResourcesLowEd);
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_COMPARE(QApplication::focusWidget(), high);
    QVERIFY(Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("20")}));
    QTRY_COMPARE(high->text(), QStringLiteral("20"));
    QTest::qWait(pause);
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")}));
    QTRY_VERIFY(p.main->History().RedoAction()->isEnabled());
    QCOMPARE(p.main->History().RedoAction()->text().remove(u'&'),
             QStringLiteral("Redo FTE range 0.0\u201330.0 \u2192 0.0\u201320.0"));
    QCoreApplication::processEvents();
    QCOMPARE(high->text(), QStringLiteral("30.0"));
    QCOMPARE(Picture(*p.main), before);
    TBoxCloser boxes;
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_COMPARE(QApplication::focusWidget(), NextControl(high, true));
    QCOMPARE(p.state().ResourcesHiFTE, 30.0f);
    QCOMPARE(p.main->History().Count(), 2);
    QVERIFY(boxes.seen.isEmpty());
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
