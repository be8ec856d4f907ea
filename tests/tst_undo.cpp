// Undo and redo: every kind of step done, undone and redone, the window
// compared field by field and control by control each time; what adds no
// step; the saved point; the keys from every control; the menu's items.
#include "QuelmarDocument.h"
#include "QuelmarTestSupport.h"
#include "QuelmarUndo.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace QuelmarTest;
using Quelmar::TStepHistory;

namespace {

using TDo = std::function<void(TProgram &)>;

QString Plain(QString text)
{
    return text.remove(u'&');
}

QString UndoName(const TProgram &p)
{
    return Plain(p.main->History().UndoAction()->text());
}

// Focuses a control as Tab does.
void TabTo(QWidget *control)
{
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);
}

void Keys(QWidget *control, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(control, key);
}

// What ran while the user paused between typing and Ctrl+Z.
enum class TPause {
    None,
    EventLoop,   // the timer of the unsaved-changes mark
    RecoveryCopy // and the recovery copy's, a second later
};

} // namespace

Q_DECLARE_METATYPE(TDo)
Q_DECLARE_METATYPE(TPause)

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void stepKinds_data();
    void stepKinds();
    void nothingChangedAddsNoStep_data();
    void nothingChangedAddsNoStep();
    void keysMergeWhileTheFocusStays();
    void typedRange_data();
    void typedRange();
    void tabThroughAPreciseEnd();
    void savedPointClearsAndSetsTheMark();
    void openingStartsAnEmptyHistory();
    void keysFromEveryControl();
    void menuItemsReadTheirStep();
    void keepsAThousandSteps();
};

void TestUndo::stepKinds_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TDo>("setUp");
    QTest::addColumn<TDo>("step");
    QTest::addColumn<QString>("name");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const TDo none = [](TProgram &) {};
    const TDo scopeAt60 = [](TProgram &p) {
        DragThumbTo(p.main->ScopeTB, 40);
        QCOMPARE(p.state().PT_ScopePercentage, 60);
        p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB);
    };
    // clang-format off
    QTest::newRow("a drag, calibration") << english << none << TDo([](TProgram &p) {
        DragThumbTo(p.main->ScopeTB, 20);
    }) << "Scope 100 % \u2192 80 %";
    QTest::newRow("a drag in simulation, the time follows") << english << scopeAt60 << TDo([](TProgram &p) {
        DragThumbTo(p.main->ScopeTB, 20);
    }) << "Scope 60 % \u2192 80 %";
    QTest::newRow("keys on the time slider") << english << none << TDo([](TProgram &p) {
        TabTo(p.main->TimeTb);
        Keys(p.main->TimeTb, Qt::Key_Down, 3);
    }) << "Time 93 days \u2192 90 days";
    QTest::newRow("Page Down on quality, German") << german << none << TDo([](TProgram &p) {
        TabTo(p.main->QualityTB);
        Keys(p.main->QualityTB, Qt::Key_PageDown, 2);
    }) << "Quality 40 % \u2192 20 %";
    QTest::newRow("a value from assistive technology") << german << none << TDo([](TProgram &p) {
        p.main->ResourcesTB->UserSetQuantity(20);
    }) << "Resources 30,0 FTE \u2192 20,1 FTE";
    QTest::newRow("a range edit left") << english << none << TDo([](TProgram &p) {
        TProgram::typeAndTab(p.main->ResourcesHighEd, QStringLiteral("40"));
    }) << "FTE range 0.0\u201330.0 \u2192 0.0\u201340.0";
    QTest::newRow("a range edit left, German") << german << none << TDo([](TProgram &p) {
        TProgram::typeAndTab(p.main->ResourcesLowEd, QStringLiteral("2,5"));
    }) << "FTE range 0,0\u201330,0 \u2192 2,5\u201330,0";
    QTest::newRow("a date picked") << english << none << TDo([](TProgram &p) {
        TProgram::pickDate(p.main->ProjectEndDE, QDate(2024, 6, 3));
    }) << "End 6/1/2024 \u2192 6/3/2024";
    QTest::newRow("a date typed") << german << none << TDo([](TProgram &p) {
        TabTo(p.main->ProjectStartDE);
        Keys(p.main->ProjectStartDE, Qt::Key_Up, 2);
    }) << "Start 01.03.2024 \u2192 03.03.2024";
    QTest::newRow("the switch") << english << none << TDo([](TProgram &p) {
        p.flipSwitch();
    }) << "Switch to Simulation";
    QTest::newRow("the switch back") << english << scopeAt60 << TDo([](TProgram &p) {
        p.flipSwitch();
    }) << "Switch to Calibration";
    QTest::newRow("a lock") << english << TDo([](TProgram &p) { p.flipSwitch(); }) << TDo([](TProgram &p) {
        TProgram::click(p.main->TimeLockCB);
    }) << "Unlock Time";
    QTest::newRow("a lock again") << english << scopeAt60 << TDo([](TProgram &p) {
        TProgram::click(p.main->ScopeLockCB);
    }) << "Lock Scope";
    QTest::newRow("Reset") << english << TDo([=](TProgram &p) {
        scopeAt60(p);
        DragThumbTo(p.main->ScopeTB, 20);
    }) << TDo([](TProgram &p) {
        TProgram::click(p.main->ResetBtn);
    }) << "Reset";
    // clang-format on
}

// Each step is one entry; undone, the window is as it was before to every
// bit and control, with the focus where it was; redone, as it was after.
void TestUndo::stepKinds()
{
    QFETCH(QLocale, locale);
    QFETCH(TDo, setUp);
    QFETCH(TDo, step);
    QFETCH(QString, name);
    TProgram p(Day(2024, 3, 1), locale);
    setUp(p);
    // The unsaved-changes mark that the set-up earns is shown after its event.
    QCoreApplication::processEvents();
    TStepHistory &history = p.main->History();
    const int steps = history.Count();
    const QStringList before = Picture(*p.main);
    const Quelmar::TEstimate estimateBefore = p.main->Capture();
    step(p);
    QCoreApplication::processEvents();
    QCOMPARE(history.Count(), steps + 1);
    QCOMPARE(UndoName(p), QStringLiteral("Undo ") + name);
    QVERIFY(!history.RedoAction()->isEnabled());
    const QStringList after = Picture(*p.main);
    const Quelmar::TEstimate estimateAfter = p.main->Capture();
    QWidget *focus = QApplication::focusWidget();

    QVERIFY(history.Undo());
    QCoreApplication::processEvents();
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), estimateBefore));
    QString difference = FirstDifference(before, Picture(*p.main));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(Plain(history.RedoAction()->text()), QStringLiteral("Redo ") + name);

    QVERIFY(history.Redo());
    QCoreApplication::processEvents();
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), estimateAfter));
    difference = FirstDifference(after, Picture(*p.main));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(history.Count(), steps + 1);
    QCOMPARE(UndoName(p), QStringLiteral("Undo ") + name);
}

void TestUndo::nothingChangedAddsNoStep_data()
{
    QTest::addColumn<TDo>("action");
    QTest::addColumn<QString>("box");
    // clang-format off
    QTest::newRow("a refused range") << TDo([](TProgram &p) {
        TProgram::typeAndTab(p.main->ResourcesLowEd, QStringLiteral("40"));
    }) << "Min. værdi må ikke være større end max. værdi";
    QTest::newRow("no number") << TDo([](TProgram &p) {
        TProgram::typeAndTab(p.main->ResourcesHighEd, QStringLiteral("abc"));
    }) << "'abc' is not a valid floating point value.";
    QTest::newRow("a slider moved onto no number") << TDo([](TProgram &p) {
        p.main->ResourcesHighEd->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(p.main->ResourcesHighEd, QStringLiteral("x"));
        p.move(p.main->ScopeTB, 10);
    }) << "'30.0x' is not a valid floating point value.";
    QTest::newRow("Help") << TDo([](TProgram &p) { TProgram::click(p.main->HelpBtn); }) << QString();
    QTest::newRow("the same value again") << TDo([](TProgram &p) {
        p.move(p.main->ScopeTB, p.main->ScopeTB->Value());
    }) << QString();
    // clang-format on
}

// An action that changes nothing but the text typed adds no step: the Undo
// item still names the step before it, and a redo of that step gives the
// text as the action left it.
void TestUndo::nothingChangedAddsNoStep()
{
    QFETCH(TDo, action);
    QFETCH(QString, box);
    TProgram p;
    p.move(p.main->QualityTB, 30);
    QCOMPARE(p.main->History().Count(), 1);
    const QString name = UndoName(p);
    TBoxCloser boxes;
    action(p);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.seen.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(boxes.seen.first().text, box);
    QCOMPARE(p.main->History().Count(), 1);
    QCOMPARE(UndoName(p), name);
    // What it left of the texts comes back with a redo of the step before,
    // once the user has left the edit (a text that is no number stays there).
    p.main->setFocus(Qt::OtherFocusReason);
    const Quelmar::TEstimate now = p.main->Capture();
    QVERIFY(p.main->History().Undo());
    QVERIFY(p.main->History().Redo());
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), now));
}

// The keys on one slider are one step while it keeps the focus; once it
// lost it, and after a drag of it, a new one begins.
void TestUndo::keysMergeWhileTheFocusStays()
{
    TProgram p;
    TStepHistory &history = p.main->History();
    TabTo(p.main->ScopeTB);
    Keys(p.main->ScopeTB, Qt::Key_Down, 4);
    QCOMPARE(history.Count(), 1);
    QCOMPARE(UndoName(p), QStringLiteral("Undo Scope 100 % \u2192 96 %"));
    DragThumbTo(p.main->ScopeTB, 30);
    QCOMPARE(history.Count(), 2);
    Keys(p.main->ScopeTB, Qt::Key_Down, 2);
    QCOMPARE(history.Count(), 3);
    TabTo(p.main->QualityTB);
    TabTo(p.main->ScopeTB);
    Keys(p.main->ScopeTB, Qt::Key_Up, 1);
    QCOMPARE(history.Count(), 4);
    // After an undo the keys begin a new step.
    QVERIFY(history.Undo());
    Keys(p.main->ScopeTB, Qt::Key_Up, 2);
    QCOMPARE(history.Count(), 4);
    QCOMPARE(UndoName(p), QStringLiteral("Undo Scope 68 % \u2192 70 %"));
}

void TestUndo::typedRange_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box"); // empty: the range is taken
    QTest::addColumn<TPause>("pause");

    const std::pair<TPause, const char *> pauses[] = {
        {TPause::None, "at once"},
        {TPause::EventLoop, "after the event loop ran"},
        {TPause::RecoveryCopy, "after the recovery copy was written"},
    };
    for (const auto &[pause, when] : pauses) {
        QTest::addRow("taken, %s", when) << "ResourcesHighEd"
                                         << "45"
                                         << "" << pause;
        QTest::addRow("refused, %s", when) << "ResourcesLowEd"
                                           << "99"
                                           << "Min. værdi må ikke være større end max. værdi" << pause;
        QTest::addRow("no number, %s", when) << "ResourcesHighEd"
                                             << "abc"
                                             << "'abc' is not a valid floating point value." << pause;
    }
}

// A range typed and not left is checked by Ctrl+Z, as leaving it would: a
// step of its own, which the undo then takes back, whatever ran while the
// user paused (the timers of the unsaved-changes mark and of the recovery
// copy). Afterwards every control shows what the estimate holds: the edit
// the end that came back, and leaving it checks nothing. A refused range, or
// one that is no number, stops the undo with its box, as it stops a save.
void TestUndo::typedRange()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(TPause, pause);
    TProgram p;
    TStepHistory &history = p.main->History();
    auto *range = p.main->findChild<Quelmar::TEdit *>(edit);
    p.move(p.main->ScopeTB, 20);
    QCoreApplication::processEvents();
    const QStringList before = Picture(*p.main);
    range->setFocus(Qt::TabFocusReason);
    range->selectAll();
    QTest::keyClicks(range, typed);
    if (pause != TPause::None)
        QCoreApplication::processEvents(); // the unsaved-changes mark, which arms the recovery copy
    if (pause == TPause::RecoveryCopy)
        p.main->Document().RecoveryTimerRunsOut();
    const QStringList typedIn = Picture(*p.main);
    TBoxCloser boxes;
    QTest::keyClick(range, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), range);
    if (!box.isEmpty()) {
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().text, box);
        QCOMPARE(history.Count(), 1);
        QCOMPARE(history.Index(), 1);
        // A refused range shows the ends in effect; a text that is no number
        // stays, its check still to come.
        const QStringList now = Picture(*p.main);
        if (typed == QLatin1String("abc")) {
            QCOMPARE(now, typedIn);
            QVERIFY(range->HasPendingExit());
        } else {
            QCOMPARE(now, before);
        }
        return;
    }
    QCOMPARE(history.Count(), 2);
    QCOMPARE(history.Index(), 1);
    QCOMPARE(Plain(history.RedoAction()->text()), QStringLiteral("Redo FTE range 0.0\u201330.0 \u2192 0.0\u201345.0"));
    QString difference = FirstDifference(before, Picture(*p.main));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(range->text(), Quelmar::FormatFTE(p.state().ResourcesHiFTE));
    QVERIFY(!range->HasPendingExit());
    // Leaving the edit now checks nothing; the redo gives the range typed.
    TabTo(p.main->ResourcesTB);
    QCOMPARE(history.Count(), 2);
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(history.Redo());
    QCOMPARE(p.state().ResourcesHiFTE, 45.0f);
    QCOMPARE(range->text(), QStringLiteral("45.0"));
}

// A Tab through a high end that is more precise than its text (14.25,
// shown "14.3") takes the text: the step names the change with the digits
// that show it.
void TestUndo::tabThroughAPreciseEnd()
{
    TProgram p;
    TProgram::typeAndTab(p.main->ResourcesHighEd, QStringLiteral("14.25"));
    QCOMPARE(p.main->ResourcesHighEd->text(), QStringLiteral("14.3"));
    QCOMPARE(p.state().ResourcesHiFTE, 14.25f);
    const int steps = p.main->History().Count();
    TabTo(p.main->ResourcesHighEd);
    TabTo(p.main->ResourcesTB);
    QCOMPARE(p.state().ResourcesHiFTE, 14.3f);
    QCOMPARE(p.main->History().Count(), steps + 1);
    QCOMPARE(UndoName(p), QStringLiteral("Undo FTE range 0.0\u201314.25 \u2192 0.0\u201314.3"));
}

// The saved estimate is the clean point: undone or redone back to it, the
// title loses its mark; away from it, the mark comes back.
void TestUndo::savedPointClearsAndSetsTheMark()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("plan.quelmar"));
    TProgram p;
    TStepHistory &history = p.main->History();
    const auto marked = [&] {
        QCoreApplication::processEvents();
        return p.main->isWindowModified();
    };
    p.move(p.main->ScopeTB, 20);
    p.flipSwitch();
    QVERIFY(p.main->Document().SaveTo(file));
    QVERIFY(!marked());
    TProgram::click(p.main->TimeLockCB);
    TProgram::click(p.main->ScopeLockCB);
    QVERIFY(marked());
    QCOMPARE(history.Count(), 4);

    QVERIFY(history.Undo());
    QVERIFY(marked());
    QVERIFY(history.Undo());
    QVERIFY(!marked());
    QVERIFY(history.Undo());
    QVERIFY(marked());
    QVERIFY(history.Redo());
    QVERIFY(!marked());
    QVERIFY(history.Redo());
    QVERIFY(marked());
    QVERIFY(history.Stack()->index() != history.Stack()->cleanIndex());

    // A range that saving checks is a step of its own before the saved point.
    p.flipSwitch();
    QCOMPARE(history.Count(), 4);
    p.main->ResourcesHighEd->setFocus(Qt::MouseFocusReason);
    p.main->ResourcesHighEd->selectAll();
    QTest::keyClicks(p.main->ResourcesHighEd, QStringLiteral("50"));
    QVERIFY(p.main->Document().Save());
    QCOMPARE(history.Count(), 5);
    QCOMPARE(history.Stack()->cleanIndex(), 5);
    QVERIFY(!marked());
    QVERIFY(history.Undo());
    QVERIFY(marked());
    QCOMPARE(p.main->ResourcesHighEd->text(), QStringLiteral("30.0"));
}

// A file opened, by the menu or on the command line, starts a history of
// its own.
void TestUndo::openingStartsAnEmptyHistory()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("plan.quelmar"));
    TProgram p;
    TStepHistory &history = p.main->History();
    p.move(p.main->ScopeTB, 20);
    QVERIFY(p.main->Document().SaveTo(file));
    p.move(p.main->QualityTB, 20);
    QVERIFY(history.Undo());
    QVERIFY(p.main->Document().OpenFile(file));
    QCOMPARE(history.Count(), 0);
    QVERIFY(!history.UndoAction()->isEnabled());
    QVERIFY(!history.RedoAction()->isEnabled());
    QCOMPARE(UndoName(p), QStringLiteral("Undo"));
    p.move(p.main->QualityTB, 75);
    QCOMPARE(history.Count(), 1);
    QVERIFY(history.Undo());
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), Quelmar::ReadEstimateFile(file)));
}

// Ctrl+Z, and the platform's Redo keys with Ctrl+Shift+Z among them, from
// every control that can hold the focus, in both modes.
void TestUndo::keysFromEveryControl()
{
    const QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo)
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    for (bool simulation : {false, true}) {
        TProgram p;
        TStepHistory &history = p.main->History();
        if (simulation)
            p.simulate(p.main->TimeLockCB, p.main->ScopeLockCB);
        const QList<QWidget *> controls = [&] {
            QList<QWidget *> list;
            for (QWidget *w : p.main->findChildren<QWidget *>()) {
                if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
                    && w->focusPolicy() != Qt::NoFocus && w->isEnabled() && w->isVisible())
                    list << w;
            }
            return list;
        }();
        QVERIFY(controls.contains(p.main->HelpBtn));
        for (QWidget *control : controls) {
            for (const QKeySequence &redo : redoKeys) {
                const QString row = control->objectName() + QStringLiteral(" with ") + redo.toString();
                p.move(p.main->ScopeTB, float(10 + history.Count() % 80));
                const Quelmar::TEstimate after = p.main->Capture();
                const int index = history.Index();
                control->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
                QVERIFY2(history.Index() == index - 1, qPrintable(row));
                QVERIFY2(QApplication::focusWidget() == control, qPrintable(row));
                QTest::keySequence(control, redo);
                QVERIFY2(history.Index() == index, qPrintable(row));
                QVERIFY2(Quelmar::SameEstimate(p.main->Capture(), after), qPrintable(row));
            }
        }
    }
}

// The items name their step, for the eye and for assistive technologies, and
// are off while there is nothing to undo or redo.
void TestUndo::menuItemsReadTheirStep()
{
    TProgram p;
    QMenu *menu = p.main->Document().Menu();
    TStepHistory &history = p.main->History();
    QVERIFY(menu->actions().contains(history.UndoAction()));
    QVERIFY(menu->actions().contains(history.RedoAction()));
    const auto read = [&](QAction *action) {
        menu->popup(p.main->mapToGlobal(QPoint(0, 0)));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        QString name;
        for (int i = 0; iface && i < iface->childCount(); ++i) {
            QAccessibleInterface *item = iface->child(i);
            if (item->text(QAccessible::Name).startsWith(Plain(action->text()).section(u' ', 0, 0)))
                name = item->text(QAccessible::Name) + (item->state().disabled ? QStringLiteral(" (off)") : QString());
        }
        menu->hide();
        return name;
    };
    QCOMPARE(read(history.UndoAction()), QStringLiteral("Undo (off)"));
    QCOMPARE(read(history.RedoAction()), QStringLiteral("Redo (off)"));
    DragThumbTo(p.main->ScopeTB, 40);
    QCOMPARE(read(history.UndoAction()), QStringLiteral("Undo Scope 100 % \u2192 60 %"));
    QVERIFY(history.Undo());
    QCOMPARE(read(history.UndoAction()), QStringLiteral("Undo (off)"));
    QCOMPARE(read(history.RedoAction()), QStringLiteral("Redo Scope 100 % \u2192 60 %"));
}

// The last thousand steps are kept; undone, the thousandth step back is the
// estimate as it was then.
void TestUndo::keepsAThousandSteps()
{
    TProgram p;
    TStepHistory &history = p.main->History();
    QList<Quelmar::TEstimate> before;
    for (int i = 0; i < TStepHistory::kStepLimit + 20; ++i) {
        before << p.main->Capture();
        p.move(i % 2 ? p.main->ScopeTB : p.main->QualityTB, float(1 + i % 97));
    }
    QCOMPARE(history.Count(), TStepHistory::kStepLimit);
    while (history.UndoAction()->isEnabled())
        QVERIFY(history.Undo());
    QVERIFY(Quelmar::SameEstimate(p.main->Capture(), before[20]));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
