// The keys and the mouse where another control or a box stands in the way:
// every shortcut of the window from every control that can hold the focus,
// the date edits' calendar opened and worked from the keyboard, and a drag
// of a slider that a box interrupted. Run offscreen and on an X server, where
// the desktop's own key bindings apply (Ctrl+E moves to the end of a line)
// and where real input from xdotool drives the program.
#include "QuelmarTestSupport.h"
#include "QuelmarUserAction.h"
#include "QuelmarWindowShortcuts.h"

#include <QAction>
#include <QProcess>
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

} // namespace

Q_DECLARE_METATYPE(TSetUp)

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

    void realShortcutFromTheStartDate();
    void realCalendarKeys();
    void realDragStoppedByABox();
    void realUndoKeys();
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

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
