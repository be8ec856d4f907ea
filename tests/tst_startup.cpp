// The program as it starts: the main window, its start-up values, its hints,
// the keyboard focus and the help window.
#include "QuelmarTestSupport.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace QuelmarTest;
using Quelmar::TCheckBox;
using Quelmar::TDateEdit;
using Quelmar::TEdit;
using Quelmar::TTrackBar;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void startValues_data();
    void startValues();
    void commaLocaleTexts();
    void windowAndControls();
    void hints_data();
    void hints();
    void focusStartsOnStartDate();
    void tabOrderVisitsEnabledInputs_data();
    void tabOrderVisitsEnabledInputs();
    void editExitRunsOnFocusMoveNotOnDeactivation();
    void helpWindowShowsOnceAndKeepsContent();
    void helpMemoStaysOnBottomEdge();
    void mainWindowKeepsItsDesignedSize_data();
    void mainWindowKeepsItsDesignedSize();
};

void TestStartup::startValues_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("endOfScale");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("workdays");
    QTest::addColumn<float>("bar");

    // clang-format off
    QTest::newRow("1 March 2024") << QDate(2024, 3, 1) << QDate(2024, 6, 1) << "93" << "1674" << 84.0f;
    // November 30 plus three months has no 30 February, so the end of scale falls back to 29
    // February 2024; counting both ends, 30 November (1) + December 31 + January 31 + February 29
    // gives 92 days.
    QTest::newRow("30 November 2023, cut to leap day") << QDate(2023, 11, 30) << QDate(2024, 2, 29) << "92" << "1656" << 83.0f;
    QTest::newRow("31 December 2023") << QDate(2023, 12, 31) << QDate(2024, 3, 31) << "92" << "1656" << 83.0f;
    // clang-format on
}

void TestStartup::startValues()
{
    QFETCH(QDate, today);
    QFETCH(QDate, endOfScale);
    QFETCH(QString, duration);
    QFETCH(QString, workdays);
    QFETCH(float, bar);

    // The day is handed to the program as it starts, so every start value checked below depends on
    // it; DateOf turns the program's dates back into QDate for the comparisons.
    TProgram program(Quelmar::FromQDate(today));
    TQuelmarMainFm &fm = *program.main;
    QCOMPARE(DateOf(fm.ProjectStartDE->Value()), today);
    QCOMPARE(DateOf(fm.State().EndOfScaleDt), endOfScale);
    QCOMPARE(fm.EndOfScaleEd->text(), endOfScale.toString(QStringLiteral("M/d/yyyy")));
    QCOMPARE(DateOf(fm.ProjectEndDE->Value()), endOfScale);
    // Duration counts both ends: 1 March to 1 June 2024 is 31 + 30 + 31 + 1 = 93 days.
    QCOMPARE(fm.DurationEd->text(), duration);
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("100%"));
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("40%"));
    QCOMPARE(fm.QualityQualityEd->text(), QStringLiteral("Very good"));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("0.0"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));
    // In these rows the workdays are 18 per day of duration: 93 × 18 = 1674 and 92 × 18 = 1656.
    QCOMPARE(fm.TotalWorkdaysEd->text(), workdays);
    // The bar value agrees with the workdays as a percentage of the 2000 shown at its high end,
    // rounded: 1674 / 2000 = 83.7 gives 84, and 1656 / 2000 = 82.8 gives 83.
    QCOMPARE(fm.TotalWorkdaysTB->Value(), bar);
    QCOMPARE(fm.TotalWorkdaysHighLb->text(), QStringLiteral("2000"));
    // The quality slider stands at 60 while the quality text shows 40%; the two add up to 100, and
    // the snapshot below keeps the same pair.
    QCOMPARE(fm.QualityTB->Value(), 60.0f);

    // Besides the visible fields, the state must hold the calibrated snapshot of the same start
    // values, which the Reset button's hint names as the values it goes back to.
    const auto &s = fm.State();
    // The program starts in calibration mode with no locks set and no simulation begun.
    QVERIFY(s.Calibrating);
    QVERIFY(!s.Simulating);
    QVERIFY(!s.FormIsCreating && !s.UserMovingTimeSlider && !s.SimulationStarted && !s.LocksAreChanging);
    QCOMPARE(s.NumberOfLocks, 0);
    QCOMPARE(s.EfficiencyFactor, 0.6f);
    QCOMPARE(s.PT_CalibrationFactorReal, 0.0);
    // The snapshot holds the start values.
    QCOMPARE(s.CalibratedProjectDuration, s.PT_ProjectDuration);
    QCOMPARE(s.CalibratedScopePercentage, 100);
    QCOMPARE(s.CalibratedQualityPercentage, 40);
    QCOMPARE(s.CalibratedQualityDescription, QStringLiteral("Very good"));
    QCOMPARE(s.CalibratedResourcesInFTE, 30.0f);
    QCOMPARE(s.CalibratedResourcesMiddleFTE, 15.0f);
    QCOMPARE(s.CalibratedQualityPosition, 60.0f);
}

void TestStartup::commaLocaleTexts()
{
    // The second argument gives the program a German locale, so numbers use a decimal comma and
    // dates the day.month.year order.
    TProgram program(Day(2024, 3, 1), QLocale(QLocale::German, QLocale::Germany));
    TQuelmarMainFm &fm = *program.main;
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("0,0"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15,0"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30,0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30,0"));
    // Same 1 March 2024 start as the first startValues row, so end of scale and project end are
    // both 1 June 2024, only written in the German form.
    QCOMPARE(fm.EndOfScaleEd->text(), QStringLiteral("01.06.2024"));
    QCOMPARE(fm.ProjectEndDE->text(), QStringLiteral("01.06.2024"));
}

void TestStartup::windowAndControls()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    QCOMPARE(fm.windowTitle(), QStringLiteral("Quelmar Basic - Project Management Estimation and Simulation Tool"));
    QCOMPARE(fm.size(), QSize(815, 600));
    // The version label exists with its text but starts hidden.
    QVERIFY(fm.VersionAndBuildLb->isHidden());
    QCOMPARE(fm.VersionAndBuildLb->text(), QStringLiteral("version 0.44-20210522-1820"));
    // Only the calibration label is enabled, matching the start in calibration mode; Reset stays
    // disabled here and joins the Tab cycle only once simulation is on.
    QVERIFY(fm.CalibrationLb->isEnabled());
    QVERIFY(!fm.SimulationLb->isEnabled());
    QVERIFY(!fm.SimulationSw->IsChecked());
    QVERIFY(!fm.ResetBtn->isEnabled());
    QCOMPARE(fm.UserInfoLb->text(), QStringLiteral("Calibrate sliders according to estimates and other parameters"));
    // All four lock boxes start unchecked and disabled; the tab-order test shows them becoming
    // reachable after the simulation switch is flipped.
    for (TCheckBox *lock : {fm.TimeLockCB, fm.ScopeLockCB, fm.QualityLockCB, fm.ResourcesLockCB}) {
        QVERIFY(!lock->IsChecked());
        QVERIFY(!lock->isEnabled());
        QCOMPARE(lock->text(), QStringLiteral("Lock"));
    }
    // These are the inputs open to the user in calibration; QVERIFY2 reports the failing widget by
    // its object name.
    const QList<QWidget *> enabled = {fm.TimeTb, fm.ScopeTB, fm.QualityTB, fm.ResourcesTB, fm.ProjectStartDE,
                                      fm.ProjectEndDE, fm.ResourcesLowEd, fm.ResourcesHighEd, fm.HelpBtn, fm.SimulationSw};
    for (QWidget *w : enabled)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // findChildren searches the whole widget tree, so it also finds the text fields inside the
    // date edits; those are skipped by their QDateEdit parent because they stay enabled with their
    // date edit, while every other line edit must be disabled.
    for (QLineEdit *e : fm.findChildren<QLineEdit *>()) {
        if (e != fm.ResourcesLowEd && e != fm.ResourcesHighEd && !qobject_cast<QDateEdit *>(e->parent()))
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
    }
    QVERIFY(!fm.TotalWorkdaysTB->isEnabled());
    // Every control is a child of the window under its own name.
    for (const char *name : {"TimePanel", "TopPanel", "ScopePanel", "QualityPanel", "ResourcesPanel", "BottomPanel",
                             "SwitchPanel", "ButtonPanel", "ImageViewer1", "ImageViewer2", "QualityExtremelyHighLb",
                             "TotalWorkdaysTextLb", "TotalWorkdaysLowLb", "Quality100PctLb"})
        QVERIFY2(fm.findChild<QWidget *>(QLatin1String(name)), name);
    QCOMPARE(fm.TimeTb->Orientation(), Qt::Vertical);
    QCOMPARE(fm.TotalWorkdaysTB->Orientation(), Qt::Horizontal);
    // The time slider's value starts at 0, its top end; in the time tests 100 is the start day and
    // values near 0 reach the end of scale.
    QCOMPARE(fm.TimeTb->property("value").toFloat(), 0.0f);
    QCOMPARE(fm.HelpBtn->text(), QStringLiteral("?"));
    // The sliders take the focus by Tab only; the workdays bar never.
    for (TTrackBar *slider : {fm.TimeTb, fm.ScopeTB, fm.QualityTB, fm.ResourcesTB})
        QCOMPARE(slider->focusPolicy(), Qt::TabFocus);
    QCOMPARE(fm.TotalWorkdaysTB->focusPolicy(), Qt::NoFocus);
}

// Each row pairs an object name with the exact tooltip text expected on that control.
void TestStartup::hints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("TimeTb") << "TimeTb" << "Move slider up or down to set the time plan based on estimates";
    QTest::newRow("ProjectStartDE") << "ProjectStartDE" << "Enter the start date according to time plan and estimates";
    QTest::newRow("ProjectEndDE") << "ProjectEndDE" << "Enter the end date according to time plan and estimates";
    QTest::newRow("TimeLockCB") << "TimeLockCB" << "Unlock to use Time in simulation (input or output)";
    QTest::newRow("ScopeTB") << "ScopeTB" << "Move slider up or down to set the scope based on estimates";
    QTest::newRow("ScopeLockCB") << "ScopeLockCB" << "Unlock to use Scope in simulation (input or output)";
    QTest::newRow("QualityTB") << "QualityTB" << "Move slider up or down to set the percentage of time used on quality activities";
    QTest::newRow("QualityLockCB") << "QualityLockCB" << "Unlock to use Quality in simulation (input or output)";
    QTest::newRow("ResourcesTB") << "ResourcesTB" << "Move slider up or down to set the number of resources working on scope and quality";
    QTest::newRow("ResourcesLockCB") << "ResourcesLockCB" << "Unlock to use Resources in simulation (input or output)";
    QTest::newRow("SimulationSw") << "SimulationSw" << "Switches between calibration and simulation";
    QTest::newRow("ResetBtn") << "ResetBtn" << "Reset all values back to calibrated start-values";
    QTest::newRow("HelpBtn") << "HelpBtn" << "Shows the more detailed help text";
    // A label gets no tooltip, so its toolTip() must be the empty string.
    QTest::newRow("a label has none") << "DurationLb" << "";
    // clang-format on
}

void TestStartup::hints()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    TProgram program;
    // The row's name string selects the control through program.find, so one test body covers
    // every row.
    QCOMPARE(program.find<QWidget>(control)->toolTip(), hint);
}

void TestStartup::focusStartsOnStartDate()
{
    TProgram program;
    // QTRY_COMPARE keeps processing events until the comparison holds or times out, so a focus
    // that is set through queued events after start-up is still seen.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(program.main->ProjectStartDE));
}

// Each row lists the lock boxes to click after switching to simulation, and the focus cycle
// expected afterwards in Tab order.
void TestStartup::tabOrderVisitsEnabledInputs_data()
{
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QStringList>("cycle");

    // Within each parameter's panel the slider comes after the panel's edits.
    QTest::newRow("calibration") << QStringList{}
                                 << QStringList{"ProjectStartDE", "ProjectEndDE", "TimeTb", "ScopeTB",
                                                "ResourcesLowEd", "ResourcesHighEd", "ResourcesTB",
                                                "SimulationSw", "HelpBtn", "QualityTB"};
    // With time and scope unlocked, their sliders and the end date are in the cycle while the
    // start date, the resources edits and the other two sliders are not; all four lock boxes and
    // Reset are.
    QTest::newRow("simulation, time and scope unlocked")
        << QStringList{"TimeLockCB", "ScopeLockCB"}
        << QStringList{"ProjectEndDE", "TimeTb", "TimeLockCB", "ScopeTB", "ScopeLockCB", "ResourcesLockCB",
                       "SimulationSw", "ResetBtn", "HelpBtn", "QualityLockCB"};
    // With quality and resources unlocked, only the high resources edit stays in the cycle, not
    // the low one, next to their two sliders and all four locks.
    QTest::newRow("simulation, quality and resources unlocked")
        << QStringList{"QualityLockCB", "ResourcesLockCB"}
        << QStringList{"TimeLockCB", "ScopeLockCB", "ResourcesHighEd", "ResourcesTB", "ResourcesLockCB",
                       "SimulationSw", "ResetBtn", "HelpBtn", "QualityTB", "QualityLockCB"};
}

// Tab walks the whole cycle once, from wherever the focus stands.
void TestStartup::tabOrderVisitsEnabledInputs()
{
    QFETCH(QStringList, unlocked);
    QFETCH(QStringList, cycle);

    TProgram program;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(program.main->ProjectStartDE));
    if (!unlocked.isEmpty()) {
        program.flipSwitch();
        for (const QString &lock : unlocked)
            TProgram::click(program.find<QWidget>(lock));
    }
    // The walk starts wherever the focus stands after setup: in calibration that is the start date
    // at index 0, and in the simulation rows the start date is not in the cycle, so the check
    // below also shows that the clicks moved the focus onto a member of it.
    const qsizetype from = cycle.indexOf(QApplication::focusWidget()->objectName());
    QVERIFY(from >= 0);
    // Pressing Tab cycle.size() times wraps around once, so the last step must bring the focus
    // back to where it began: with from = 0 and ten entries, the tenth Tab expects cycle[10 % 10]
    // = cycle[0].
    for (qsizetype i = 1; i <= cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), cycle[(from + i) % cycle.size()]);
    }
}

void TestStartup::editExitRunsOnFocusMoveNotOnDeactivation()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;

    // Leaving with Tab runs the exit event: the typed high end is taken.
    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("25"));
    // The exit handler formats the typed 25 to one decimal, and the state takes it as the new high
    // end.
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("25.0"));
    QCOMPARE(fm.State().ResourcesHiFTE, 25.0f);

    // Another window becoming active moves no focus and runs no exit event.
    TProgram::click(fm.ResourcesHighEd);
    // selectAll makes the typed 20 replace the 25.0 instead of being appended to it.
    fm.ResourcesHighEd->selectAll();
    QTest::keyClicks(fm.ResourcesHighEd, QStringLiteral("20"));
    program.help->show();
    program.help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program.help.get()));
    // The text stays the raw "20" and the state keeps 25, so the exit handler did not run when the
    // help window took the activation.
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("20"));
    QCOMPARE(fm.State().ResourcesHiFTE, 25.0f);

    // Coming back puts the focus on the start date, and the edit's exit runs then.
    fm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fm));
    // Activating the main window again moves the focus to the start date and away from the edit;
    // only then is "20" formatted to "20.0" and stored.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fm.ProjectStartDE));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("20.0"));
    QCOMPARE(fm.State().ResourcesHiFTE, 20.0f);
}

void TestStartup::helpWindowShowsOnceAndKeepsContent()
{
    TProgram program;
    TQuelmarHelpFm &help = *program.help;
    // The help window exists from the program's start but stays hidden until asked for.
    QVERIFY(help.isHidden());
    QCOMPARE(help.windowTitle(), QStringLiteral("Quelmar Help"));
    QCOMPARE(help.size(), QSize(640, 760));
    QCOMPARE(help.VersionAndBuildMe->toPlainText(), QStringLiteral(" version 0.44-20210522-1820"));
    const QStringList lines = help.Memo1->toPlainText().split(QLatin1Char('\n'));
    // Splitting on newlines gives 43 lines, so index 42 below is the last one.
    QCOMPARE(lines.size(), 43);
    QCOMPARE(lines.at(2), QStringLiteral("Quelmar enables you to quickly simulate certain decisions in your project based on a very small set of input data."));
    QCOMPARE(lines.at(20), QStringLiteral("  and people working on quality (typically testers)."));
    QCOMPARE(lines.at(42), QStringLiteral("for suggestions, review and beta testing."));
    QVERIFY(!help.ImageViewer1->pixmap().isNull());
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so these sizes hold on
    // high-DPI screens too.
    QCOMPARE(help.ImageViewer2->pixmap().deviceIndependentSize().toSize(), QSize(48, 48));
    QCOMPARE(help.ImageViewer1->pixmap().deviceIndependentSize().toSize(), QSize(116, 31));

    TProgram::click(program.main->HelpBtn);
    QVERIFY(QTest::qWaitForWindowActive(&help));
    // The help window opens modeless: no modal widget is active while it shows.
    QVERIFY(!QApplication::activeModalWidget());
    // A second click keeps the same window visible rather than opening another; counting top-level
    // TQuelmarHelpFm widgets below requires exactly one.
    TProgram::click(program.main->HelpBtn);
    QVERIFY(help.isVisible());
    int helpWindows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<TQuelmarHelpFm *>(w) ? 1 : 0;
    QCOMPARE(helpWindows, 1);

    // Typed text and the place survive closing and showing again.
    help.Memo1->setFocus();
    // Ctrl+End puts the cursor at the end of the text, so the note is appended after the last
    // line.
    QTest::keyClick(help.Memo1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(help.Memo1, QStringLiteral("my note"));
    help.move(help.pos() + QPoint(30, 20));
    const QPoint place = help.pos();
    // Closing only hides the window: the same object is shown again below with its moved position,
    // the typed note and its version text intact.
    help.close();
    QVERIFY(help.isHidden());
    QVERIFY(program.main->isVisible());
    TProgram::click(program.main->HelpBtn);
    QVERIFY(help.isVisible());
    QCOMPARE(help.pos(), place);
    QVERIFY(help.Memo1->toPlainText().endsWith(QStringLiteral("my note")));
    QCOMPARE(help.VersionAndBuildMe->toPlainText(), QStringLiteral(" version 0.44-20210522-1820"));
}

void TestStartup::helpMemoStaysOnBottomEdge()
{
    TProgram program;
    TQuelmarHelpFm &help = *program.help;
    help.ShowAndActivate();
    help.resize(900, 1000);
    // QTRY_COMPARE waits until the resize has been processed; the memo then spans the full 900
    // width and keeps its 712 height with its bottom on the window's bottom edge, so its top is
    // 1000 − 712 = 288.
    QTRY_COMPARE(help.Memo1->geometry(), QRect(0, 1000 - 712, 900, 712));
    // The version memo and the small image keep their fixed places at the top, unaffected by the
    // larger window.
    QCOMPARE(help.VersionAndBuildMe->geometry(), QRect(192, 0, 449, 50));
    QCOMPARE(help.ImageViewer2->geometry(), QRect(0, 0, 50, 50));
}

// Each row pairs a requested size with the size the window ends up with: each side is raised to at
// least the designed 815 × 600 and otherwise kept.
void TestStartup::mainWindowKeepsItsDesignedSize_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    // Both sides below the minimum: 515 × 400 becomes 815 × 600; the next rows raise only the
    // width (700 to 815) or only the height (500 to 600).
    QTest::newRow("narrower and lower") << QSize(515, 400) << QSize(815, 600);
    QTest::newRow("narrower, higher") << QSize(700, 700) << QSize(815, 700);
    QTest::newRow("wider, lower") << QSize(900, 500) << QSize(900, 600);
    QTest::newRow("larger") << QSize(1200, 900) << QSize(1200, 900);
}

void TestStartup::mainWindowKeepsItsDesignedSize()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    // The minimum is the designed size and the maximum Qt's largest widget size, so the window can
    // grow but never shrink below its design.
    QCOMPARE(fm.minimumSize(), QSize(815, 600));
    QCOMPARE(fm.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The geometries are recorded before the resize in the same list order, so index i below
    // compares each control with its own earlier place.
    const QList<QWidget *> controls = fm.findChildren<QWidget *>();
    QList<QRect> places;
    for (const QWidget *control : controls)
        places.append(control->geometry());

    fm.resize(asked);
    QCOMPARE(fm.size(), given);
    // The designed client area in window coordinates; mapTo converts each control's origin to
    // these, since most controls sit inside panels.
    const QRect designed(0, 0, 815, 600);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget *control = controls.at(i);
        // Nothing is anchored: no control moves or changes its size.
        QVERIFY2(control->geometry() == places.at(i), qPrintable(control->objectName()));
        // What the designed client area shows, the window still shows.
        const QRect inWindow(control->mapTo(&fm, QPoint(0, 0)), control->size());
        // The window is never smaller than this area, so any control that fits inside it must
        // still fit in fm.rect() after the resize.
        if (designed.contains(inWindow))
            QVERIFY2(fm.rect().contains(inWindow), qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
