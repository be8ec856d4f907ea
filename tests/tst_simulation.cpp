// Simulation: the mode switch, the locks, the triangle and the propagation of
// a slider move to the other unlocked parameter, the limits and Reset.
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarTestSupport.h"

#include <QtTest>

#include <cmath>

using namespace QuelmarTest;
using Quelmar::TCheckBox;
using Quelmar::TTrackBar;

namespace {
// Pairs "ControlName=expected text" or "SliderName=expected value".
using TExpectations = QStringList;
} // namespace

// Runs the simulation-mode tests through QtTest. Each test gets a fresh program started on 1 March
// 2024. Tests drive it through helper actions (flip the mode switch, click locks, move sliders,
// type, pick dates) and then compare control texts, slider values and the program state with
// expected figures.
class TestSimulation : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so the application object exists before any program window is
    // built.
    void initTestCase() { InitTestApplication(); }
    // Runs before every test and every data row, so each one starts from the same calibration and
    // no lock, slider or date leaks from the row before.
    void init()
    {
        // The start day fixes every expected date and duration below; for example, the 93-day
        // default ends on 6/1/2024.
        program = std::make_unique<TProgram>(Day(2024, 3, 1));
        // fm is a non-owning pointer into program and must be refreshed whenever program is
        // replaced, as figuresFromMidDecember does.
        fm = program->main.get();
    }
    // Destroys the program and its windows after each test; fm then dangles until the next init
    // sets it again.
    void cleanup() { program.reset(); }

    void switchIntoSimulationAndBack();
    void qualityPanelHiddenOnlyAtExactlyZero_data();
    void qualityPanelHiddenOnlyAtExactlyZero();
    void locks_data();
    void locks();
    void propagation_data();
    void propagation();
    void resourcesJumpPushesTheScaleTwice();
    void resourcesDraggedUnitByUnit();
    void realDragOfTheScopeThumb();
    void infiniteAndNaNResultsFlowThrough_data();
    void infiniteAndNaNResultsFlowThrough();
    void resetAtOnceChangesNothing();
    void resetRestoresTheCalibration_data();
    void resetRestoresTheCalibration();
    void resetThenSimulatesFromTheCalibration();
    void dragWithABadLowEditShowsTheError();
    void usersEndDateMovesTheTriangle_data();
    void usersEndDateMovesTheTriangle();
    void figuresFromMidDecember();
    void solvedValueOnItsLimitStaysInside_data();
    void solvedValueOnItsLimitStaysInside();
    void endDateBeforeTheStartChangesNothing_data();
    void endDateBeforeTheStartChangesNothing();
    void resetBringsBackTheMiddleOfTheRange();
    void timeSliderDatesHoldNoHours_data();
    void timeSliderDatesHoldNoHours();

private:
    // A time slider value that selects that duration, other than the one the
    // program positions the slider at for it.
    float otherValueSelecting(std::int32_t duration) const
    {
        // Reads the scale from the live state, so the scan below matches the slider's current
        // mapping, including a scale that simulation has pushed out.
        const std::int64_t start = fm->ProjectStartDE->Date();
        const double scale = fm->State().EndOfScaleDt;
        // The value the program itself would choose for the duration; the scan below looks for a
        // different one so that a test can tell whether the program moved the slider back.
        const float positioned = Quelmar::TimeSliderValueForDuration(start, scale, duration, 0, 100);
        // Steps of 1/16 are exact in binary floating point, so the running sum never drifts and
        // the value 100 itself is reached. That gives 1601 candidates.
        for (float value = 0; value <= 100; value += 0.0625f) {
            // Maps the candidate to an end date and back to a duration; the first candidate that
            // differs from the positioned value but yields the same whole duration wins.
            if (value != positioned && Quelmar::DurationFromDates(Quelmar::EndDateFromTimeSlider(start, scale, value, 0, 100), start) == duration)
                return value;
        }
        // No other value selects this duration, so the positioned value is returned.
        return positioned;
    }
    // Locks follow the naming pattern parameter plus LockCB, such as TimeLockCB. A wrong name
    // gives whatever find returns for a missing control.
    TCheckBox *lock(const QString &parameter) const { return program->find<TCheckBox>(parameter + QStringLiteral("LockCB")); }
    // Enters simulation, where all four locks start checked, then clicks each named lock once. A
    // name given twice is clicked twice and ends up locked again.
    void unlock(const QStringList &parameters) const
    {
        // Must come first: outside simulation the locks are disabled and the clicks would not
        // count.
        program->flipSwitch();
        for (const QString &p : parameters)
            TProgram::click(lock(p));
    }
    void verify(const TExpectations &expectations) const;
    QStringList texts() const;

    std::unique_ptr<TProgram> program;
    TQuelmarMainFm *fm = nullptr;
};

// Checks each "Name=expected" pair against the control of that name, choosing the comparison by
// the control's type.
void TestSimulation::verify(const TExpectations &expectations) const
{
    for (const QString &pair : expectations) {
        // Everything before the first '=' is the object name.
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        // Section 1 with no end field takes everything after the first '=', so an expected text
        // may itself contain '='.
        const QString expected = pair.section(QLatin1Char('='), 1);
        QWidget *control = program->find<QWidget>(name);
        QVERIFY2(control, qPrintable(name));
        // The name is appended to both sides so that a failing comparison shows which control
        // differed. QString::number prints 33.0 as "33", which is why the slider expectations are
        // written without decimals.
        if (auto *slider = qobject_cast<TTrackBar *>(control))
            QCOMPARE(QString::number(slider->Value()) + QLatin1String(" ") + name, expected + QLatin1String(" ") + name);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            QCOMPARE(edit->text() + QLatin1String(" ") + name, expected + QLatin1String(" ") + name);
        else if (auto *date = qobject_cast<QDateEdit *>(control))
            QCOMPARE(date->date().toString(QStringLiteral("M/d/yyyy")), expected);
        else
            QFAIL(qPrintable(QStringLiteral("no text to compare for ") + name));
    }
}

// Builds a fingerprint of every line edit text, every slider value and the high-workdays label.
// Tests compare two fingerprints to show that an action changed nothing, or that Reset brought
// everything back.
QStringList TestSimulation::texts() const
{
    QStringList all;
    // findChildren walks the same widget tree in the same order each time, so two fingerprints of
    // an unchanged window compare equal entry by entry.
    for (QLineEdit *edit : fm->findChildren<QLineEdit *>())
        all << edit->objectName() + QLatin1Char('=') + edit->text();
    for (TTrackBar *slider : fm->findChildren<TTrackBar *>())
        all << slider->objectName() + QLatin1Char('=') + QString::number(slider->Value());
    all << fm->TotalWorkdaysHighLb->text();
    return all;
}

// Enters simulation, checks the controls, locks, texts and snapshot figures, then leaves and
// checks that calibration mode is back.
void TestSimulation::switchIntoSimulationAndBack()
{
    program->flipSwitch();
    const auto &s = program->state();
    QVERIFY(s.Simulating && !s.Calibrating);
    QVERIFY(!fm->CalibrationLb->isEnabled());
    QVERIFY(fm->SimulationLb->isEnabled());
    QVERIFY(fm->ResetBtn->isEnabled());
    // In simulation with all four locks set, every input is disabled, including the start date and
    // both resource range edits.
    for (QWidget *input : {static_cast<QWidget *>(fm->TimeTb), static_cast<QWidget *>(fm->ProjectEndDE),
                           static_cast<QWidget *>(fm->ProjectStartDE), static_cast<QWidget *>(fm->ResourcesLowEd),
                           static_cast<QWidget *>(fm->ResourcesHighEd), static_cast<QWidget *>(fm->ScopeTB),
                           static_cast<QWidget *>(fm->QualityTB), static_cast<QWidget *>(fm->ResourcesTB)})
        QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
    for (const QString &p : {QStringLiteral("Time"), QStringLiteral("Scope"), QStringLiteral("Quality"), QStringLiteral("Resources")}) {
        QVERIFY(lock(p)->IsChecked());
        QVERIFY(lock(p)->isEnabled());
    }
    QCOMPARE(s.NumberOfLocks, 4);
    QCOMPARE(fm->UserInfoLb->text(), QStringLiteral("Unlock exactly two sliders to simulate"));
    // The factor snapshot taken on entry: 93 days times the 18 FTE progress part over 100 % scope,
    // that is 16.74.
    QCOMPARE(s.PT_CalibrationFactorReal, 93.0 * 18.0 / 100.0);
    // The 12 FTE quality part and the 18 FTE progress part add up to the 30 FTE total.
    QCOMPARE(s.ResourcesQualityPart, 12.0f);
    QCOMPARE(s.ResourcesProgressPart, 18.0f);
    QVERIFY(fm->QualityPanel->isVisible());
    QCOMPARE(fm->TimeTb->toolTip(), QStringLiteral("Simulate changes to time plan by moving slider up or down"));
    QCOMPARE(fm->ScopeTB->toolTip(), QStringLiteral("Simulate changes to scope by moving slider up or down"));
    QCOMPARE(fm->QualityTB->toolTip(), QStringLiteral("Simulate changes to quality percentage by moving slider up or down"));
    QCOMPARE(fm->ResourcesTB->toolTip(), QStringLiteral("Simulate changes to resource plan by moving slider up or down"));
    QVERIFY(!s.LocksAreChanging && !s.SimulationStarted);

    // Leaving simulation clears and disables all four locks and enables the calibration inputs
    // again.
    program->flipSwitch();
    QVERIFY(s.Calibrating && !s.Simulating);
    QVERIFY(fm->CalibrationLb->isEnabled());
    QVERIFY(!fm->SimulationLb->isEnabled());
    QVERIFY(!fm->ResetBtn->isEnabled());
    QCOMPARE(s.NumberOfLocks, 0);
    for (const QString &p : {QStringLiteral("Time"), QStringLiteral("Scope"), QStringLiteral("Quality"), QStringLiteral("Resources")}) {
        QVERIFY(!lock(p)->IsChecked());
        QVERIFY(!lock(p)->isEnabled());
    }
    for (QWidget *input : {static_cast<QWidget *>(fm->TimeTb), static_cast<QWidget *>(fm->ProjectStartDE),
                           static_cast<QWidget *>(fm->ResourcesLowEd), static_cast<QWidget *>(fm->ResourcesHighEd)})
        QVERIFY(input->isEnabled());
    QCOMPARE(fm->UserInfoLb->text(), QStringLiteral("Calibrate sliders according to estimates and other parameters"));
    QCOMPARE(fm->TimeTb->toolTip(), QStringLiteral("Move slider up or down to set the time plan based on estimates"));

    // Every entry takes a new snapshot and a new factor.
    program->move(fm->TimeTb, 50);
    // Re-entering after a calibration move of the time slider to 50 takes a new snapshot: 47 days,
    // so the factor becomes 47 × 18 / 100 = 8.46.
    program->flipSwitch();
    QCOMPARE(s.CalibratedProjectDuration, 47);
    QCOMPARE(s.PT_CalibrationFactorReal, 47.0 * 18.0 / 100.0);
}

// The quality slider runs inverted: the value 100 is 0 % quality, and the start value 60 is 40 %.
void TestSimulation::qualityPanelHiddenOnlyAtExactlyZero_data()
{
    QTest::addColumn<float>("quality");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("bottom end") << 100.0f << true;
    // 99.998 still shows as 0 %, but the panel stays visible, so hiding depends on the exact
    // slider value and not on the rounded percentage.
    QTest::newRow("a fraction above it, also 0%") << 99.998f << false;
    QTest::newRow("start value") << 60.0f << false;
}

// The panel's visibility is decided when simulation starts, and leaving simulation shows it again
// whatever the quality is.
void TestSimulation::qualityPanelHiddenOnlyAtExactlyZero()
{
    QFETCH(float, quality);
    QFETCH(bool, hidden);
    program->move(fm->QualityTB, quality);
    program->flipSwitch();
    QCOMPARE(fm->QualityPanel->isHidden(), hidden);
    program->flipSwitch();
    QVERIFY(!fm->QualityPanel->isHidden());
}

// Each row lists the lock clicks made after entering simulation, which of the six inputs must end
// up enabled, and the expected info text.
void TestSimulation::locks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("info");

    const QString exactlyTwo = QStringLiteral("Unlock exactly two sliders to simulate");
    const QString simulate = QStringLiteral("Simulate by moving sliders up and down");
    QTest::newRow("four locks") << QStringList{} << QStringList{} << exactlyTwo;
    QTest::newRow("three locks") << QStringList{"Time"} << QStringList{} << exactlyTwo;
    // Only with exactly two unlocked parameters are their controls enabled, and the info text asks
    // the user to move the sliders.
    QTest::newRow("time and scope") << QStringList{"Time", "Scope"}
                                    << QStringList{"TimeTb", "ProjectEndDE", "ScopeTB"} << simulate;
    QTest::newRow("quality and resources") << QStringList{"Quality", "Resources"}
                                           << QStringList{"QualityTB", "ResourcesTB", "ResourcesHighEd"} << simulate;
    // The high resource edit follows the Resources lock alone: it stays enabled even when three
    // parameters are unlocked and the sliders are not.
    QTest::newRow("one lock, resources unlocked: high edit stays")
        << QStringList{"Quality", "Resources", "Time"} << QStringList{"ResourcesHighEd"} << exactlyTwo;
    // Clicking Resources a second time relocks it, leaving three locks and nothing enabled.
    QTest::newRow("resources locked again") << QStringList{"Quality", "Resources", "Resources"} << QStringList{} << exactlyTwo;
    QTest::newRow("no lock") << QStringList{"Time", "Scope", "Quality", "Resources"} << QStringList{} << exactlyTwo;
}

// Applies the clicks and checks which controls are enabled, the info text and the lock count. It
// also checks that no figure moved.
void TestSimulation::locks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, enabled);
    QFETCH(QString, info);

    program->flipSwitch();
    // Taken after entering simulation, so the entry itself is not what is being compared.
    const QStringList before = texts();
    for (const QString &p : clicks)
        TProgram::click(lock(p));
    // Any of these six controls not named in the row's list must be disabled.
    for (const char *name : {"TimeTb", "ProjectEndDE", "ScopeTB", "QualityTB", "ResourcesTB", "ResourcesHighEd"}) {
        QWidget *control = program->find<QWidget>(QLatin1String(name));
        QCOMPARE(control->isEnabled(), enabled.contains(QLatin1String(name)));
    }
    // The start date and the low resource edit stay disabled in every lock combination.
    QVERIFY(!fm->ProjectStartDE->isEnabled());
    QVERIFY(!fm->ResourcesLowEd->isEnabled());
    QCOMPARE(fm->UserInfoLb->text(), info);
    int checked = 0;
    for (const QString &p : {QStringLiteral("Time"), QStringLiteral("Scope"), QStringLiteral("Quality"), QStringLiteral("Resources")})
        checked += lock(p)->IsChecked() ? 1 : 0;
    // NumberOfLocks has to agree with the checked boxes after any sequence of clicks, including a
    // repeated click.
    QCOMPARE(program->state().NumberOfLocks, checked);
    // Locks move no value.
    QCOMPARE(texts(), before);
}

// Each row unlocks two parameters, moves one of their sliders to a value and lists the controls
// the moved and following parameters must show. The limit rows expect the follower to be clamped
// and the moved slider pulled back.
void TestSimulation::propagation_data()
{
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<float>("value");
    QTest::addColumn<TExpectations>("expected");

    // From the start: 93 days, scope 100 %, quality 40 %, 30 FTE in 0 to 30, factor 16.74.
    QTest::newRow("time moves scope")
        << QStringList{"Time", "Scope"} << "TimeTb" << 33.0f
        << TExpectations{"DurationEd=62", "ScopePercentageEd=67%", "ScopeTB=33", "TimeTb=33"};
    QTest::newRow("time moves quality")
        << QStringList{"Time", "Quality"} << "TimeTb" << 33.0f
        << TExpectations{"QualityPercentageEd=10%", "QualityQualityEd=Bad", "QualityTB=90"};
    QTest::newRow("time moves resources, widening the high end")
        << QStringList{"Time", "Resources"} << "TimeTb" << 33.0f
        << TExpectations{"ResourcesTotalFTEEd=45.0", "ResourcesHighEd=45.0", "ResourcesMiddleEd=15.0", "ResourcesTB=0"};
    // Moving the scope slider to 20 means 80 % scope; the time follows to 74 days, an end date of
    // 5/13/2024.
    QTest::newRow("scope moves time")
        << QStringList{"Time", "Scope"} << "ScopeTB" << 20.0f
        << TExpectations{"ScopePercentageEd=80%", "DurationEd=74", "ProjectEndDE=5/13/2024", "TimeTb=21"};
    QTest::newRow("scope moves quality")
        << QStringList{"Scope", "Quality"} << "ScopeTB" << 20.0f
        << TExpectations{"QualityPercentageEd=52%", "QualityQualityEd=Very good", "QualityTB=48"};
    QTest::newRow("scope moves resources")
        << QStringList{"Scope", "Resources"} << "ScopeTB" << 20.0f
        << TExpectations{"ResourcesTotalFTEEd=24.0", "ResourcesTB=20", "ResourcesHighEd=30.0"};
    QTest::newRow("quality moves time")
        << QStringList{"Time", "Quality"} << "QualityTB" << 70.0f
        << TExpectations{"QualityPercentageEd=30%", "DurationEd=80", "ProjectEndDE=5/19/2024", "TimeTb=14"};
    QTest::newRow("quality moves scope")
        << QStringList{"Scope", "Quality"} << "QualityTB" << 55.0f
        << TExpectations{"ScopePercentageEd=92%", "ScopeTB=8"};
    QTest::newRow("quality moves resources")
        << QStringList{"Quality", "Resources"} << "QualityTB" << 70.0f
        << TExpectations{"ResourcesTotalFTEEd=25.7", "ResourcesTB=14"};
    // The solved duration of 103 days exceeds the 93-day scale, so the end of the scale moves out
    // to 7/1/2024.
    QTest::newRow("resources move time past the scale")
        << QStringList{"Time", "Resources"} << "ResourcesTB" << 10.0f
        << TExpectations{"ResourcesTotalFTEEd=27.0", "DurationEd=103", "EndOfScaleEd=7/1/2024", "TimeTb=17"};
    QTest::newRow("resources move scope")
        << QStringList{"Scope", "Resources"} << "ResourcesTB" << 50.0f
        << TExpectations{"ScopePercentageEd=50%", "ScopeTB=50"};
    QTest::newRow("resources move quality")
        << QStringList{"Quality", "Resources"} << "ResourcesTB" << 20.0f
        << TExpectations{"ResourcesTotalFTEEd=24.0", "QualityPercentageEd=25%", "QualityQualityEd=Acceptable", "QualityTB=75"};

    // The limits: the follower is held and the moved parameter gives way.
    QTest::newRow("scope limit holds the quality at 40%")
        << QStringList{"Scope", "Quality"} << "QualityTB" << 61.0f
        << TExpectations{"ScopePercentageEd=100%", "QualityPercentageEd=40%", "QualityQualityEd=Very good", "QualityTB=60", "ScopeTB=0"};
    // The follower stops at 0 % quality, and the time the user asked for is solved back to 56 days
    // and slider value 40 instead of 50.
    QTest::newRow("quality limit solves the duration back, with the band of 0")
        << QStringList{"Time", "Quality"} << "TimeTb" << 50.0f
        << TExpectations{"QualityPercentageEd=0%", "QualityQualityEd=Very bad", "DurationEd=56", "TimeTb=40", "QualityTB=100"};
    // Scope cannot reach 0 %: the row expects 1 % with a one-day duration, and both sliders at 99.
    QTest::newRow("duration limit at scope 0")
        << QStringList{"Time", "Scope"} << "ScopeTB" << 100.0f
        << TExpectations{"ScopePercentageEd=1%", "DurationEd=1", "ProjectEndDE=3/1/2024", "TimeTb=99", "ScopeTB=99"};
    QTest::newRow("quality limit solves the resources back")
        << QStringList{"Quality", "Resources"} << "ResourcesTB" << 50.0f
        << TExpectations{"QualityPercentageEd=0%", "QualityQualityEd=Very bad", "ResourcesTotalFTEEd=18.0", "ResourcesTB=40", "QualityTB=100"};
    QTest::newRow("scope limit from more resources")
        << QStringList{"Scope", "Resources"} << "ResourcesTB" << 0.0f
        << TExpectations{"ScopePercentageEd=100%", "ScopeTB=0", "ResourcesTotalFTEEd=30.0"};
}

// Unlocks, moves the chosen slider, checks the expected texts, and then checks that the move has
// finished and the calibration snapshot is untouched.
void TestSimulation::propagation()
{
    QFETCH(QStringList, unlocked);
    QFETCH(QString, slider);
    QFETCH(float, value);
    QFETCH(TExpectations, expected);

    // After two unlocks the info text must invite simulation; otherwise the moved slider would be
    // disabled and the move would prove nothing.
    unlock(unlocked);
    QCOMPARE(fm->UserInfoLb->text(), QStringLiteral("Simulate by moving sliders up and down"));
    auto *moved = program->find<TTrackBar>(slider);
    QVERIFY(moved->isEnabled());
    program->move(moved, value);
    verify(expected);
    const auto &s = program->state();
    // Both flags are expected to be cleared once a move is processed, so a later move does not
    // find a move still in progress.
    QVERIFY(!s.SimulationStarted && !s.UserMovingTimeSlider);
    // The snapshot stays as it was taken.
    QCOMPARE(s.CalibratedProjectDuration, 93);
    QCOMPARE(s.CalibratedScopePercentage, 100);
    QCOMPARE(s.CalibratedResourcesHiFTE, 30.0f);
}

// Unlike the step-by-step drag in the next test, a single jump of the resources slider to 30 ends
// at 29, 21.3 FTE and 131 days. The expected outcome depends on the path the slider takes.
void TestSimulation::resourcesJumpPushesTheScaleTwice()
{
    unlock({QStringLiteral("Time"), QStringLiteral("Resources")});
    program->move(fm->ResourcesTB, 30);
    verify({"ResourcesTotalFTEEd=21.3", "ResourcesTB=29", "DurationEd=131", "TimeTb=14", "EndOfScaleEd=7/31/2024"});
}

// Thirty moves of one unit each reach 30 exactly, with 21.0 FTE and 133 days, different figures
// from the single jump.
void TestSimulation::resourcesDraggedUnitByUnit()
{
    unlock({QStringLiteral("Time"), QStringLiteral("Resources")});
    for (int step = 1; step <= 30; ++step)
        program->move(fm->ResourcesTB, float(step));
    verify({"ResourcesTotalFTEEd=21.0", "ResourcesTB=30", "DurationEd=133"});
}

// Drives the scope slider through real mouse events instead of the program helper, so the press,
// move and release handling of the track bar is exercised.
void TestSimulation::realDragOfTheScopeThumb()
{
    unlock({QStringLiteral("Time"), QStringLiteral("Scope")});
    TTrackBar *scope = fm->ScopeTB;
    const int x = scope->width() / 2;
    // Presses on the thumb, which sits at the pixel of value 0.
    const QPoint from(x, int(scope->PositionOfValue(0)));
    QTest::mousePress(scope, Qt::LeftButton, {}, from);
    // Moves one pixel at a time, so each intermediate position is delivered as its own move event.
    for (int dy = 1; dy <= 48; ++dy)
        QTest::mouseMove(scope, from + QPoint(0, dy));
    QTest::mouseRelease(scope, Qt::LeftButton, {}, from + QPoint(0, 48));
    // 48 pixels of 240 are 20 units: scope 80 %.
    verify({"ScopeTB=20", "ScopePercentageEd=80%", "DurationEd=74", "TimeTb=21"});
    QVERIFY(!program->state().SimulationStarted);
}

// Each row first calibrates a slider to an extreme, so the snapshot on entering simulation holds
// an infinite, zero or NaN-producing figure. The row then checks the texts the next move leaves.
void TestSimulation::infiniteAndNaNResultsFlowThrough_data()
{
    QTest::addColumn<QString>("calibrate");
    QTest::addColumn<float>("calibratedValue");
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<float>("value");
    QTest::addColumn<TExpectations>("expected");

    // With the scope at 0 % the factor's divisor is zero. The expected result is the shortest
    // duration and scope pinned at 0 %.
    QTest::newRow("scope 0% at the switch: infinite factor")
        << "ScopeTB" << 100.0f << QStringList{"Time", "Scope"} << "ScopeTB" << 50.0f
        << TExpectations{"ScopePercentageEd=0%", "DurationEd=1", "TimeTb=99", "ScopeTB=100"};
    // Quality 100 % leaves no progress part, and the total FTE text shows "-NAN" instead of an
    // error.
    QTest::newRow("quality 100%: no progress part, NaN total")
        << "QualityTB" << 0.0f << QStringList{"Time", "Resources"} << "TimeTb" << 50.0f
        << TExpectations{"ResourcesTotalFTEEd=-NAN", "ResourcesTB=0", "ResourcesHighEd=30.0", "TotalWorkdaysEd=0"};
    QTest::newRow("0 FTE at the switch: factor 0, NaN scope")
        << "ResourcesTB" << 100.0f << QStringList{"Time", "Scope"} << "TimeTb" << 50.0f
        << TExpectations{"ScopePercentageEd=0%", "ScopeTB=100", "DurationEd=47"};
    QTest::newRow("quality 100%, time from an infinite quotient")
        << "QualityTB" << 0.0f << QStringList{"Time", "Scope"} << "ScopeTB" << 50.0f
        << TExpectations{"DurationEd=1", "ScopePercentageEd=0%"};
}

// Checks that degenerate factors are shown through the usual controls and that the move still
// finishes with the simulation flag cleared.
void TestSimulation::infiniteAndNaNResultsFlowThrough()
{
    QFETCH(QString, calibrate);
    QFETCH(float, calibratedValue);
    QFETCH(QStringList, unlocked);
    QFETCH(QString, slider);
    QFETCH(float, value);
    QFETCH(TExpectations, expected);

    // This move happens in calibration, before unlock switches to simulation, so it shapes the
    // snapshot.
    program->move(program->find<TTrackBar>(calibrate), calibratedValue);
    unlock(unlocked);
    program->move(program->find<TTrackBar>(slider), value);
    verify(expected);
    QVERIFY(!program->state().SimulationStarted);
}

// Reset straight after entering simulation must leave every text as it was and keep the program in
// simulation.
void TestSimulation::resetAtOnceChangesNothing()
{
    const QStringList before = texts();
    program->flipSwitch();
    TProgram::click(fm->ResetBtn);
    QCOMPARE(texts(), before);
    QVERIFY(program->state().Simulating);
    QCOMPARE(fm->UserInfoLb->text(), QStringLiteral("Unlock exactly two sliders to simulate"));
}

// Each row calibrates an end date, a low resource end and a resources value, simulates one move,
// and then restores either by leaving simulation or with the Reset button.
void TestSimulation::resetRestoresTheCalibration_data()
{
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<QString>("lowEnd");
    QTest::addColumn<float>("resources");
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("switchBack");

    // The same setup runs once with each way of restoring, so both paths are held to the same
    // result.
    QTest::newRow("typed end date, switched back")
        << QDate(2024, 4, 30) << "0" << 0.0f << QStringList{"Time", "Scope"} << "ScopeTB" << 20.0f << true;
    QTest::newRow("typed end date, Reset button")
        << QDate(2024, 4, 30) << "0" << 0.0f << QStringList{"Time", "Scope"} << "ScopeTB" << 20.0f << false;
    // A low end of 10 with the time slider at 0 makes the simulation move the resource range,
    // which Reset must undo.
    QTest::newRow("widened low end, switched back")
        << QDate(2024, 3, 28) << "10" << 50.0f << QStringList{"Time", "Resources"} << "TimeTb" << 0.0f << true;
    QTest::newRow("widened low end, Reset button")
        << QDate(2024, 3, 28) << "10" << 50.0f << QStringList{"Time", "Resources"} << "TimeTb" << 0.0f << false;
    QTest::newRow("quality limit")
        << QDate(2024, 6, 1) << "0" << 0.0f << QStringList{"Time", "Quality"} << "TimeTb" << 50.0f << true;
}

// Checks that leaving simulation and pressing Reset both restore every calibrated figure and text.
// Only the mode differs between the two paths.
void TestSimulation::resetRestoresTheCalibration()
{
    QFETCH(QDate, endDate);
    QFETCH(QString, lowEnd);
    QFETCH(float, resources);
    QFETCH(QStringList, unlocked);
    QFETCH(QString, slider);
    QFETCH(float, value);
    QFETCH(bool, switchBack);

    // Typing and tabbing commits the low end before the resources slider is read against the new
    // range.
    TProgram::typeAndTab(fm->ResourcesLowEd, lowEnd);
    program->move(fm->ResourcesTB, resources);
    TProgram::pickDate(fm->ProjectEndDE, endDate);
    const QStringList calibrated = texts();
    const QDate calibratedEnd = fm->ProjectEndDE->date();
    // A copy by value, unlike r below: it keeps the calibrated figures while the live state
    // changes.
    const auto s = program->state();

    unlock(unlocked);
    program->move(program->find<TTrackBar>(slider), value);
    QVERIFY(texts() != calibrated);

    if (switchBack)
        program->flipSwitch();
    else
        TProgram::click(fm->ResetBtn);

    // A reference into the live state, read after the restore.
    const auto &r = program->state();
    QCOMPARE(fm->ProjectEndDE->date(), calibratedEnd);
    QCOMPARE(r.PT_ProjectDuration, s.PT_ProjectDuration);
    QCOMPARE(r.DateSelectedDt, s.DateSelectedDt);
    QCOMPARE(r.EndOfScaleDt, s.EndOfScaleDt);
    QCOMPARE(r.PT_ScopePercentage, s.PT_ScopePercentage);
    QCOMPARE(r.PT_QualityPercentage, s.PT_QualityPercentage);
    QCOMPARE(r.QualityDescription, s.QualityDescription);
    QCOMPARE(r.ResourcesLowFTE, s.ResourcesLowFTE);
    QCOMPARE(r.ResourcesHiFTE, s.ResourcesHiFTE);
    QCOMPARE(r.ResourcesMiddleFTE, s.ResourcesMiddleFTE);
    QCOMPARE(r.PT_ResourcesTotalFTE, s.PT_ResourcesTotalFTE);
    QVERIFY(!r.SimulationStarted && !r.UserMovingTimeSlider);
    // Every text comes back, the low edit as the ends in effect show it.
    QStringList expected = calibrated;
    // The calibrated text is what the user typed, for example "0", which can differ from how the
    // program formats that value. The expected entry is therefore rebuilt from the value in
    // effect.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^ResourcesLowEd=.*")),
                              QStringLiteral("ResourcesLowEd=") + Quelmar::FormatFTE(s.ResourcesLowFTE));
    QCOMPARE(texts(), expected);
    // After the restore the workdays equal duration × total FTE × 0.6, rounded; for 93 days and 30
    // FTE that is 1674.
    QCOMPARE(r.TotalWorkdays, std::int32_t(Quelmar::Round(double(r.PT_ProjectDuration) * double(r.PT_ResourcesTotalFTE) * double(0.6f))));
    QCOMPARE(fm->TotalWorkdaysEd->text(), QString::number(r.TotalWorkdays));
    // Leaving simulation ends it; Reset keeps the program simulating.
    QCOMPARE(r.Simulating, !switchBack);
}

// Calibrates a 10 to 30 FTE range, simulates a move that widens it, and then checks that Reset
// restores the range and that the next move starts from the calibration.
void TestSimulation::resetThenSimulatesFromTheCalibration()
{
    // Calibrated with 10 to 30 FTE, 20 FTE and 28 days.
    TProgram::typeAndTab(fm->ResourcesLowEd, QStringLiteral("10"));
    program->move(fm->ResourcesTB, 50);
    program->move(fm->TimeTb, 70);
    verify({"DurationEd=28", "ResourcesTotalFTEEd=20.0"});
    unlock({QStringLiteral("Time"), QStringLiteral("Resources")});
    program->move(fm->TimeTb, 0);
    verify({"DurationEd=93", "ResourcesTotalFTEEd=6.0", "ResourcesLowEd=6.0", "ResourcesTB=100"});
    // Reset brings back the low end of 10.0 that the simulated move widened to 6.0.
    TProgram::click(fm->ResetBtn);
    verify({"DurationEd=28", "ResourcesTotalFTEEd=20.0", "ResourcesLowEd=10.0", "ResourcesMiddleEd=20.0",
            "ResourcesTB=50", "TimeTb=70"});
    // The locks stay and the next move starts from the calibrated state.
    QVERIFY(!fm->TimeLockCB->IsChecked() && !fm->ResourcesLockCB->IsChecked());
    // A one-unit move after Reset yields 29 days and 19.3 FTE with the low end still at 10.0. So
    // this move works from the restored calibration and not from the simulated figures.
    program->move(fm->TimeTb, 69);
    verify({"DurationEd=29", "ResourcesTotalFTEEd=19.3", "ResourcesLowEd=10.0"});
}

// An invalid low end must raise an error box again when a drag reads the range, and the figures
// must not change.
void TestSimulation::dragWithABadLowEditShowsTheError()
{
    // Closes each message box as it appears and records its title and text; seen counts the boxes
    // shown so far.
    TBoxCloser closer;
    TProgram::typeAndTab(fm->ResourcesLowEd, QStringLiteral("abc"));
    QTRY_COMPARE(closer.seen.size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(fm));
    // The switch takes the focus from the high end, where Tab put it: its
    // check meets the text once more.
    unlock({QStringLiteral("Time"), QStringLiteral("Resources")});
    // This second box comes from the focus change described above, not from a slider.
    QCOMPARE(closer.seen.size(), 2);
    QVERIFY(QTest::qWaitForWindowActive(fm));
    TTrackBar *resources = fm->ResourcesTB;
    const QPoint from(resources->width() / 2, int(resources->PositionOfValue(0)));
    QTest::mousePress(resources, Qt::LeftButton, {}, from);
    for (int dy = 1; dy <= 10; ++dy)
        QTest::mouseMove(resources, from + QPoint(0, dy));
    QTest::mouseRelease(resources, Qt::LeftButton, {}, from + QPoint(0, 10));
    // The drag itself raises exactly one more box.
    QCOMPARE(closer.seen.size(), 3);
    QCOMPARE(closer.seen[2].title, QStringLiteral("Error"));
    QCOMPARE(closer.seen[2].text, QStringLiteral("'abc' is not a valid floating point value."));
    // After the error the resources and time keep their simulated starting figures of 30 FTE and
    // 93 days.
    verify({"ResourcesTotalFTEEd=30.0", "DurationEd=93"});
    QVERIFY(!program->state().SimulationStarted);
}

// An end date that the user picks in simulation mode is a move of Time: the
// other unlocked parameter follows, within its limit.
void TestSimulation::usersEndDateMovesTheTriangle_data()
{
    // Each row picks an end date after unlocking Time and one partner, and lists the texts that
    // must follow.
    QTest::addColumn<QStringList>("unlocked");
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<TExpectations>("expected");

    QTest::newRow("scope follows")
        << QStringList{"Time", "Scope"} << QDate(2024, 4, 30)
        << TExpectations{"DurationEd=61", "ScopePercentageEd=66%", "ScopeTB=34", "TimeTb=35", "TotalWorkdaysEd=1098"};
    // A date past 6/1 would need more than 100 % scope. The end date is solved back to 93 days,
    // and the scale is extended to 7/1/2024.
    QTest::newRow("scope limit: the duration is solved back")
        << QStringList{"Time", "Scope"} << QDate(2024, 6, 11)
        << TExpectations{"DurationEd=93", "ProjectEndDE=6/1/2024", "ScopePercentageEd=100%", "ScopeTB=0",
                         "EndOfScaleEd=7/1/2024", "TimeTb=25", "TotalWorkdaysEd=1674"};
    QTest::newRow("quality follows")
        << QStringList{"Time", "Quality"} << QDate(2024, 4, 30)
        << TExpectations{"DurationEd=61", "QualityPercentageEd=9%", "QualityQualityEd=Very bad", "QualityTB=91", "TimeTb=35"};
    QTest::newRow("quality limit: the duration is solved back")
        << QStringList{"Time", "Quality"} << QDate(2024, 3, 20)
        << TExpectations{"DurationEd=56", "ProjectEndDE=4/25/2024", "QualityPercentageEd=0%", "QualityQualityEd=Very bad",
                         "QualityTB=100", "TimeTb=40", "TotalWorkdaysEd=1008"};
    QTest::newRow("resources follow and widen the range")
        << QStringList{"Time", "Resources"} << QDate(2024, 4, 30)
        << TExpectations{"DurationEd=61", "ResourcesTotalFTEEd=45.7", "ResourcesHighEd=45.7", "ResourcesTB=0", "TimeTb=35"};
    QTest::newRow("resources follow within the range")
        << QStringList{"Time", "Resources"} << QDate(2024, 7, 16)
        << TExpectations{"DurationEd=138", "ResourcesTotalFTEEd=20.2", "ResourcesHighEd=30.0", "ResourcesTB=33",
                         "EndOfScaleEd=7/1/2024", "TimeTb=0"};
    // A date before the 3/1 start leaves every figure and slider at its calibrated value.
    QTest::newRow("a date before the start changes nothing")
        << QStringList{"Time", "Scope"} << QDate(2024, 2, 20)
        << TExpectations{"DurationEd=93", "ScopePercentageEd=100%", "ScopeTB=0", "TimeTb=0", "TotalWorkdaysEd=1674"};
}

// Picks the date and checks the follower, then checks that Reset returns every slider and figure
// to the calibration without another round of propagation.
void TestSimulation::usersEndDateMovesTheTriangle()
{
    QFETCH(QStringList, unlocked);
    QFETCH(QDate, picked);
    QFETCH(TExpectations, expected);

    unlock(unlocked);
    TProgram::pickDate(fm->ProjectEndDE, picked);
    verify(expected);
    const auto &s = program->state();
    QVERIFY(!s.SimulationStarted && !s.UserMovingTimeSlider);
    QCOMPARE(s.CalibratedProjectDuration, 93);
    // Reset sets the end date back without moving the triangle again.
    TProgram::click(fm->ResetBtn);
    verify({"DurationEd=93", "ProjectEndDE=6/1/2024", "ScopePercentageEd=100%", "QualityPercentageEd=40%",
            "ResourcesTotalFTEEd=30.0", "TimeTb=0", "ScopeTB=0", "QualityTB=60", "ResourcesTB=0"});
}

// The figures of a project estimated on 16 December 2026: 91 days to
// 16 March 2027, 100 % scope, 40 % quality, 30 FTE, 1638 workdays.
void TestSimulation::figuresFromMidDecember()
{
    // Replaces the default program with one started on 16 December 2026; the old program is
    // destroyed here.
    program = std::make_unique<TProgram>(Day(2026, 12, 16));
    // Must follow the replacement, or fm would point into the destroyed program.
    fm = program->main.get();
    verify({"ProjectEndDE=3/16/2027", "EndOfScaleEd=3/16/2027", "DurationEd=91", "TotalWorkdaysEd=1638"});

    // Calibration: the workdays follow a new end date.
    program->move(fm->TimeTb, 50);
    verify({"DurationEd=46", "TotalWorkdaysEd=828"});
    TProgram::pickDate(fm->ProjectEndDE, QDate(2027, 1, 20));
    verify({"DurationEd=36", "TotalWorkdaysEd=648"});
    // 17 days count their 13 weekdays per person.
    TProgram::pickDate(fm->ProjectEndDE, QDate(2027, 1, 1));
    verify({"DurationEd=17", "TotalWorkdaysEd=390"});
    program->move(fm->ResourcesTB, 80);
    // With 6 FTE the same 13 weekdays give 13 × 6 = 78 workdays.
    verify({"ResourcesTotalFTEEd=6.0", "TotalWorkdaysEd=78"});
    program->move(fm->ResourcesTB, 0);

    // A new start date keeps the time slider on the dates.
    TProgram::pickDate(fm->ProjectEndDE, QDate(2027, 3, 16));
    verify({"DurationEd=91", "TimeTb=0"});
    TProgram::pickDate(fm->ProjectStartDE, QDate(2026, 12, 1));
    verify({"ProjectEndDE=3/1/2027", "EndOfScaleEd=3/1/2027", "DurationEd=91", "TimeTb=0"});
    TProgram::pickDate(fm->ProjectStartDE, QDate(2026, 12, 16));
    verify({"ProjectEndDE=3/16/2027", "EndOfScaleEd=3/16/2027", "TimeTb=0"});

    // Simulation with Time and Scope unlocked: a user's end date moves the scope.
    unlock({QStringLiteral("Time"), QStringLiteral("Scope")});
    // In simulation the same end date as in calibration (36 days) also moves the scope, to 40 %.
    TProgram::pickDate(fm->ProjectEndDE, QDate(2027, 1, 20));
    verify({"DurationEd=36", "ScopePercentageEd=40%", "ScopeTB=60", "TotalWorkdaysEd=648", "TimeTb=61"});
    // A date past the 100 % scope limit is solved back to 91 days and 3/16/2027, and the scale
    // moves out to 4/15/2027.
    TProgram::pickDate(fm->ProjectEndDE, QDate(2027, 6, 30));
    verify({"ScopePercentageEd=100%", "ProjectEndDE=3/16/2027", "DurationEd=91", "TotalWorkdaysEd=1638",
            "EndOfScaleEd=4/15/2027", "TimeTb=25", "ScopeTB=0"});
}

void TestSimulation::solvedValueOnItsLimitStaysInside_data()
{
    // The partner whose limit is reached, the duration set first, and the duration that puts the
    // partner exactly on its limit.
    QTest::addColumn<QString>("partner");
    QTest::addColumn<std::int32_t>("before");  // a duration first, away from the limit
    QTest::addColumn<std::int32_t>("onLimit"); // the duration that solves the partner onto its limit

    // 100 × 93 / 93 days: the scope of exactly 100 %.
    QTest::newRow("scope solved to exactly 100 %") << "Scope" << 83 << 93;
    // 30 FTE − 1674 / 56 days of progress leave 0.36 %: a quality of exactly 0 %.
    QTest::newRow("quality solved to exactly 0 %") << "Quality" << 66 << 56;
}

// A solved value on its limit is inside it: the time the user moved is not
// solved again from the limit, and its slider stays where the user put it.
void TestSimulation::solvedValueOnItsLimitStaysInside()
{
    // The slider value is chosen by otherValueSelecting, never the one the program would position
    // itself, so any repositioning of the slider would show in the final bitwise comparison.
    QFETCH(QString, partner);
    QFETCH(std::int32_t, before);
    QFETCH(std::int32_t, onLimit);

    unlock({QStringLiteral("Time"), partner});
    // The first move ensures that the second one is a real change away from a value already inside
    // the limits.
    program->move(fm->TimeTb, otherValueSelecting(before));
    QCOMPARE(program->state().PT_ProjectDuration, before);
    const float value = otherValueSelecting(onLimit);
    program->move(fm->TimeTb, value);

    const auto &s = program->state();
    QCOMPARE(s.PT_ProjectDuration, onLimit);
    QCOMPARE(partner == QLatin1String("Scope") ? s.PT_ScopePercentage : s.PT_QualityPercentage,
             partner == QLatin1String("Scope") ? 100 : 0);
    // Compares the bit patterns, so even a rounding-level change or a sign of zero would count as
    // the program moving the slider.
    QCOMPARE(Bits(fm->TimeTb->Value()), Bits(value));
}

void TestSimulation::endDateBeforeTheStartChangesNothing_data()
{
    // Each row unlocks Time with one partner and moves the partner's slider, so the time was last
    // solved from that partner before the bad date is picked.
    QTest::addColumn<QString>("partner");
    QTest::addColumn<float>("moved"); // the partner's slider, before the date

    QTest::newRow("resources solved the time") << "Resources" << 40.0f;
    QTest::newRow("scope solved the time") << "Scope" << 30.0f;
    QTest::newRow("quality solved the time") << "Quality" << 75.0f;
}

// In simulation an end date before the start is ignored: it stays shown, and
// every figure, slider and text stays as it was, to the bit.
void TestSimulation::endDateBeforeTheStartChangesNothing()
{
    QFETCH(QString, partner);
    QFETCH(float, moved);

    unlock({QStringLiteral("Time"), partner});
    // Only the time slider's name ends in "Tb"; the other parameter names take "TB". No row uses
    // Time as the partner.
    program->move(program->find<TTrackBar>(partner + (partner == QLatin1String("Time") ? "Tb" : "TB")), moved);
    // A full capture of the controls, compared field by field with the capture taken after the
    // date is picked.
    const Quelmar::TEstimate before = fm->Capture();
    const QStringList state = StateText(program->state());

    TProgram::pickDate(fm->ProjectEndDE, QDate(2024, 2, 20));
    QCOMPARE(fm->ProjectEndDE->date(), QDate(2024, 2, 20));
    Quelmar::TEstimate after = fm->Capture();
    // The picked date stays shown and is the one expected difference, so it is copied over before
    // comparing.
    after.controls.ProjectEndDE = before.controls.ProjectEndDE;
    // EstimateDifference returns an empty string when the two captures agree.
    QCOMPARE(Quelmar::EstimateDifference(before, after), QString());
    QCOMPARE(StateText(program->state()), state);
}

// The middle of the range that a reading of the slider after a widened range
// moved comes back with Reset, as the calibration took it.
void TestSimulation::resetBringsBackTheMiddleOfTheRange()
{
    // Sets up a 10 to 30 FTE range with 20 FTE in the middle and 28 days before entering
    // simulation.
    TProgram::typeAndTab(fm->ResourcesLowEd, QStringLiteral("10"));
    program->move(fm->ResourcesTB, 50);
    program->move(fm->TimeTb, 70);
    unlock({QStringLiteral("Time"), QStringLiteral("Resources")});
    // The middle is taken into the snapshot on entering simulation.
    const float calibrated = program->state().CalibratedResourcesMiddleFTE;
    QCOMPARE(calibrated, 20.0f);
    program->move(fm->TimeTb, 0); // widens the low end to 6.0
    // Reading the resources slider against the widened range moves the middle away from 20.
    program->move(fm->ResourcesTB, 30);
    QVERIFY(program->state().ResourcesMiddleFTE != calibrated);
    QVERIFY(fm->ResourcesMiddleEd->text() != QLatin1String("20.0"));

    TProgram::click(fm->ResetBtn);
    // Bitwise equality rules out a middle that is only close to 20 and would still print as
    // "20.0".
    QCOMPARE(Bits(program->state().ResourcesMiddleFTE), Bits(calibrated));
    QCOMPARE(fm->ResourcesMiddleEd->text(), QStringLiteral("20.0"));
}

void TestSimulation::timeSliderDatesHoldNoHours_data()
{
    // An empty list keeps the program in calibration. Otherwise the named parameters are unlocked
    // in simulation.
    QTest::addColumn<QStringList>("unlocked"); // none: calibration
    QTest::addColumn<float>("resources");      // the resources slider first, in simulation pushing the scale out

    QTest::newRow("calibration") << QStringList{} << 0.0f;
    QTest::newRow("simulation, scope follows") << QStringList{"Time", "Scope"} << 0.0f;
    QTest::newRow("simulation, the scale pushed out") << QStringList{"Time", "Resources"} << 40.0f;
}

// Wherever the time slider stands, the end date it sets is a whole day: the
// edit and the state hold no hidden hours.
void TestSimulation::timeSliderDatesHoldNoHours()
{
    QFETCH(QStringList, unlocked);
    QFETCH(float, resources);

    // unlock always enters simulation, so the calibration row must skip it.
    if (!unlocked.isEmpty())
        unlock(unlocked);
    // In the Resources row, a value of 40 pushes the end of the scale past the calibrated one
    // before the time slider is tested. In the other rows the value 0 is where the slider starts.
    program->move(fm->ResourcesTB, resources);
    // Fractional slider values land between days, which is where a fractional day could slip into
    // the selected date.
    for (const float value : {99.9f, 87.5f, 67.0f, 50.3f, 33.0f, 12.25f, 1.0f}) {
        program->move(fm->TimeTb, value);
        const auto &s = program->state();
        // Prints the date with six decimals, so a failure shows the hidden fraction.
        const QString where = QStringLiteral("at %1: %2").arg(double(value)).arg(s.DateSelectedDt, 0, 'f', 6);
        // A whole-day date has no fraction, so truncating it leaves it unchanged.
        QVERIFY2(s.DateSelectedDt == std::trunc(s.DateSelectedDt), qPrintable(where));
        QVERIFY2(fm->ProjectEndDE->Value() == s.DateSelectedDt, qPrintable(where));
    }
}

// Defines main for this test class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestSimulation)
#include "tst_simulation.moc"
