// Whole sessions as a user works: the mouse on the switch, the lock boxes, the
// buttons and the slider thumbs and tracks, dates picked in the calendar, range
// texts typed and left, the window left and activated again, boxes answered.
// Each session checks what the user reads on the screen.
#include "QuelmarTestSupport.h"
#include "QuelmarTrackBar.h"

#include <QtTest>

using namespace QuelmarTest;
using Quelmar::TCheckBox;
using Quelmar::TTrackBar;

namespace {

// Presses the track beside the thumb at the value's place and holds the button
// until the thumb has arrived under the pointer: with Shift in one jump,
// otherwise in steps of 1.
void PressTrack(TTrackBar *bar, float value, bool shift)
{
    const QPoint at(bar->width() / 2, PixelOf(bar, value));
    QTest::mousePress(bar, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::KeyboardModifiers(), at);
    QTRY_COMPARE_WITH_TIMEOUT(bar->Value(), float(bar->ValueAtPosition(at.y())), 5000);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}

// Another program takes the activation, and later the user comes back.
struct TOtherProgram {
    QWidget window;
    void activate()
    {
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

void ReturnTo(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The user closed a box and goes on once the window is active again.
void AfterBox(QWidget *window)
{
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Types over the text of the edit that holds the focus and leaves it with Tab.
void TypeAndTab(QLineEdit *edit, const QString &text)
{
    QCOMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

class TestSessions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void calibrateRealProject();
    void simulateEachPairingWithDrag_data();
    void simulateEachPairingWithDrag();
    void stepsAndJumpsOnTheTrack();
    void durationLimit();
    void scopeLimit();
    void qualityLimit();
    void resetAndSwitchBackRestoreCalibration();
    void switchBackAndForth();
    void commaLocaleSession();
    void badRangeAndBadNumber();
    void leavingTheWindowDefersTheRangeCheck();
    void startDateOntoAnIgnoredEndDate();
};

// A project of 4 March to 28 June 2024 at 80 % scope, 25 % quality and 8.3 FTE
// from a range of 4 to 12.5, calibrated from the start-up state of 1 March.
void TestSessions::calibrateRealProject()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;

    // The start date moves the end date with it: the duration stays 93 days.
    TProgram::pickDate(fm.ProjectStartDE, QDate(2024, 3, 4));
    QCOMPARE(fm.ProjectStartDE->text(), QStringLiteral("3/4/2024"));
    QCOMPARE(fm.ProjectEndDE->text(), QStringLiteral("6/4/2024"));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));
    QCOMPARE(fm.EndOfScaleEd->text(), QStringLiteral("6/4/2024"));

    // The end date beyond the end of scale pushes the scale out by 30 days.
    TProgram::pickDate(fm.ProjectEndDE, QDate(2024, 6, 28));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("117"));
    QCOMPARE(fm.EndOfScaleEd->text(), QStringLiteral("7/4/2024"));
    QCOMPARE(fm.TimeTb->Value(), 5.0f); // 100 - 11700 div 123
    // 117 days × 30 FTE × 0.6 reach the scale of 2000, which grows to 4000.
    QCOMPARE(fm.TotalWorkdaysEd->text(), QStringLiteral("2106"));
    QCOMPARE(fm.TotalWorkdaysHighLb->text(), QStringLiteral("4000"));

    DragThumbTo(fm.ScopeTB, 20);
    QCOMPARE(fm.ScopeTB->Value(), 20.0f);
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("80%"));
    QCOMPARE(fm.TotalWorkdaysEd->text(), QStringLiteral("2106"));
    QCOMPARE(fm.TotalWorkdaysHighLb->text(), QStringLiteral("4000"));
    QCOMPARE(fm.TotalWorkdaysTB->Value(), 53.0f);

    PressTrack(fm.QualityTB, 75, true);
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("25%"));
    QCOMPARE(fm.QualityQualityEd->text(), QStringLiteral("Acceptable"));

    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("4"));
    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("12.5"));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("4.0"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("12.5"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0")); // until the slider moves
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));

    DragThumbTo(fm.ResourcesTB, 50);
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("8.3")); // 8.25, half away from zero
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("8.3"));
    QCOMPARE(fm.TotalWorkdaysEd->text(), QStringLiteral("579"));
    QCOMPARE(fm.TotalWorkdaysHighLb->text(), QStringLiteral("4000")); // never shrinks
    QCOMPARE(fm.TotalWorkdaysTB->Value(), 14.0f);
    QVERIFY(closer.seen.isEmpty());

    program.flipSwitch();
    QVERIFY(fm.SimulationLb->isEnabled());
    QVERIFY(!fm.CalibrationLb->isEnabled());
    QVERIFY(fm.ResetBtn->isEnabled());
    QCOMPARE(fm.UserInfoLb->text(), QStringLiteral("Unlock exactly two sliders to simulate"));
    QCOMPARE(fm.ScopeTB->toolTip(), QStringLiteral("Simulate changes to scope by moving slider up or down"));
    QCOMPARE(fm.State().PT_CalibrationFactorReal, 117 * 6.1875 / 80);
    for (QWidget *input : std::initializer_list<QWidget *>{fm.TimeTb, fm.ScopeTB, fm.QualityTB, fm.ResourcesTB,
                                                           fm.ProjectStartDE, fm.ProjectEndDE, fm.ResourcesLowEd,
                                                           fm.ResourcesHighEd})
        QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
    // Nothing the user reads has changed.
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("117"));
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("80%"));
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("25%"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("8.3"));
}

// From the start-up state of 1 March 2024 (93 days, 100 %, 40 %, 30 FTE in
// 0 to 30): switch, unlock two parameters with clicks, drag the first slider.
void TestSessions::simulateEachPairingWithDrag_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("follows");
    QTest::addColumn<float>("to");
    QTest::addColumn<QString>("movedText");
    QTest::addColumn<QString>("followsText");
    QTest::addColumn<float>("followsSlider");

    // clang-format off
    QTest::newRow("time, scope follows") << "Time" << "Scope" << 33.333332f << "62" << "67%" << 33.0f;
    QTest::newRow("time, quality follows") << "Time" << "Quality" << 33.333332f << "62" << "10%" << 90.0f;
    QTest::newRow("time, resources follow") << "Time" << "Resources" << 33.333332f << "62" << "45.0" << 0.0f;
    QTest::newRow("scope, quality follows") << "Scope" << "Quality" << 20.0f << "80%" << "52%" << 48.0f;
    QTest::newRow("scope, resources follow") << "Scope" << "Resources" << 20.0f << "80%" << "24.0" << 20.0f;
    QTest::newRow("quality, resources follow") << "Quality" << "Resources" << 40.0f << "60%" << "45.0" << 0.0f;
    // clang-format on
}

void TestSessions::simulateEachPairingWithDrag()
{
    QFETCH(QString, moved);
    QFETCH(QString, follows);
    QFETCH(float, to);
    QFETCH(QString, movedText);
    QFETCH(QString, followsText);
    QFETCH(float, followsSlider);

    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    const auto sliderOf = [&](const QString &p) { return p == QLatin1String("Time") ? fm.TimeTb : program.find<TTrackBar>(p + QStringLiteral("TB")); };
    const auto lockOf = [&](const QString &p) { return program.find<TCheckBox>(p + QStringLiteral("LockCB")); };
    const auto textOf = [&](const QString &p) -> QString {
        if (p == QLatin1String("Time"))
            return fm.DurationEd->text();
        if (p == QLatin1String("Resources"))
            return fm.ResourcesTotalFTEEd->text();
        return program.find<QLineEdit>(p + QStringLiteral("PercentageEd"))->text();
    };

    program.simulate(lockOf(moved), lockOf(follows));
    QCOMPARE(fm.UserInfoLb->text(), QStringLiteral("Simulate by moving sliders up and down"));
    QVERIFY(sliderOf(moved)->isEnabled());
    QVERIFY(sliderOf(follows)->isEnabled());
    QCOMPARE(fm.ProjectEndDE->isEnabled(), moved == QLatin1String("Time"));
    QCOMPARE(fm.ResourcesHighEd->isEnabled(), follows == QLatin1String("Resources"));

    DragThumbTo(sliderOf(moved), to);
    QCOMPARE(sliderOf(moved)->Value(), to);
    QCOMPARE(textOf(moved), movedText);
    QCOMPARE(textOf(follows), followsText);
    QCOMPARE(sliderOf(follows)->Value(), followsSlider);

    if (follows == QLatin1String("Quality")) {
        QCOMPARE(fm.QualityQualityEd->text(), moved == QLatin1String("Time") ? QStringLiteral("Bad") : QStringLiteral("Very good"));
    } else if (follows == QLatin1String("Resources")) {
        // A total beyond the range takes the high end with it; the middle
        // waits for the next reading of the resources slider.
        QCOMPARE(fm.ResourcesHighEd->text(), followsText == QLatin1String("45.0") ? QStringLiteral("45.0") : QStringLiteral("30.0"));
        QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0"));
    }
    // The locked parameters keep what the user reads.
    if (moved != QLatin1String("Time") && follows != QLatin1String("Time"))
        QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));
    if (moved != QLatin1String("Scope") && follows != QLatin1String("Scope"))
        QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("100%"));
    if (moved != QLatin1String("Quality") && follows != QLatin1String("Quality"))
        QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("40%"));
    if (follows != QLatin1String("Resources"))
        QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));
}

// Presses on the track: steps of 1 toward the pointer, or with Shift one jump;
// each is one simulation step.
void TestSessions::stepsAndJumpsOnTheTrack()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    program.simulate(fm.TimeLockCB, fm.ScopeLockCB);

    PressTrack(fm.ScopeTB, 5, false);
    QCOMPARE(fm.ScopeTB->Value(), 5.0f);
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("95%"));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("88")); // 95 × 16.74 / 18 = 88.35
    QCOMPARE(fm.TimeTb->Value(), 6.0f);                    // 100 - 8800 div 93

    PressTrack(fm.TimeTb, 50, true);
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("47"));
    QCOMPARE(fm.ProjectEndDE->date(), QDate(2024, 4, 16));
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("51%")); // 18 × 47 / 16.74 = 50.54
    QCOMPARE(fm.ScopeTB->Value(), 49.0f);
}

// Time and Scope unlocked, the scope thumb dragged to the bottom: the duration
// stops at 1 day, ending on the start date, and the scope gives way to 1 %.
void TestSessions::durationLimit()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    program.simulate(fm.TimeLockCB, fm.ScopeLockCB);
    DragThumbTo(fm.ScopeTB, 100, 10);
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("1"));
    QCOMPARE(fm.ProjectEndDE->date(), QDate(2024, 3, 1));
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("1%"));
    QCOMPARE(fm.ScopeTB->Value(), 99.0f);
    QCOMPARE(fm.TimeTb->Value(), 99.0f);
    QCOMPARE(fm.TotalWorkdaysEd->text(), QStringLiteral("30")); // one weekday of 30 people
}

// Scope and Quality unlocked: less quality would need more than all of the
// scope, so the scope stops at 100 % and the quality slider springs
// back to 40 %.
void TestSessions::scopeLimit()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    program.simulate(fm.ScopeLockCB, fm.QualityLockCB);
    DragThumbTo(fm.QualityTB, 62.5, 1);
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("100%"));
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("40%"));
    QCOMPARE(fm.QualityQualityEd->text(), QStringLiteral("Very good"));
    QCOMPARE(fm.QualityTB->Value(), 60.0f);
    QCOMPARE(fm.ScopeTB->Value(), 0.0f);
    // More quality is allowed and frees scope.
    PressTrack(fm.QualityTB, 50, true);
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("50%"));
    QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("83%")); // 15 × 93 / 16.74 = 83.3
}

// Time and Quality unlocked, the time thumb dragged to the middle: the quality
// stops at 0 %, "Very bad", and the duration gives way to 56 days.
void TestSessions::qualityLimit()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    program.simulate(fm.TimeLockCB, fm.QualityLockCB);
    DragThumbTo(fm.TimeTb, 50, 6);
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("0%"));
    QCOMPARE(fm.QualityQualityEd->text(), QStringLiteral("Very bad"));
    QCOMPARE(fm.QualityTB->Value(), 100.0f);
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("56"));
    QCOMPARE(fm.ProjectEndDE->date(), QDate(2024, 4, 25));
    QCOMPARE(fm.TimeTb->Value(), 40.0f);
}

// Calibrated with the range 10 to 30, 20 FTE and 28 days; simulated until the
// low end widens; Reset and the switch back bring every calibrated figure back.
void TestSessions::resetAndSwitchBackRestoreCalibration()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("10"));
    PressTrack(fm.ResourcesTB, 50, true);
    PressTrack(fm.TimeTb, 70, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("20.0"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("20.0"));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("28"));
    QCOMPARE(fm.TotalWorkdaysEd->text(), QStringLiteral("336"));

    program.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
    DragThumbTo(fm.TimeTb, 0, 12);
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("6.0")); // 6.0215, below the low end
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("6.0"));
    QCOMPARE(fm.ResourcesTB->Value(), 100.0f);

    const auto expectCalibrated = [&] {
        QCOMPARE(fm.DurationEd->text(), QStringLiteral("28"));
        QCOMPARE(fm.ProjectEndDE->date(), QDate(2024, 3, 28));
        QCOMPARE(fm.TimeTb->Value(), 70.0f);
        QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("10.0"));
        QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));
        QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("20.0"));
        QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("20.0"));
        QCOMPARE(fm.ResourcesTB->Value(), 50.0f);
        QCOMPARE(fm.ScopePercentageEd->text(), QStringLiteral("100%"));
        QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("40%"));
        QCOMPARE(fm.TotalWorkdaysEd->text(), QStringLiteral("336"));
        QCOMPARE(fm.EndOfScaleEd->text(), QStringLiteral("6/1/2024"));
    };
    TProgram::click(fm.ResetBtn);
    expectCalibrated();
    // The locks stay, and the next move simulates from the calibrated state.
    QVERIFY(!fm.TimeLockCB->IsChecked() && !fm.ResourcesLockCB->IsChecked());
    QVERIFY(fm.ScopeLockCB->IsChecked() && fm.QualityLockCB->IsChecked());
    QCOMPARE(fm.UserInfoLb->text(), QStringLiteral("Simulate by moving sliders up and down"));
    PressTrack(fm.TimeTb, 60, true);
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("37"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("15.1")); // 100 / 37 × 3.36 / 60 × 100
    QCOMPARE(fm.ResourcesTB->Value(), 74.0f);

    program.flipSwitch();
    expectCalibrated();
    QCOMPARE(fm.UserInfoLb->text(), QStringLiteral("Calibrate sliders according to estimates and other parameters"));
    QCOMPARE(fm.TimeTb->toolTip(), QStringLiteral("Move slider up or down to set the time plan based on estimates"));
    for (TCheckBox *lock : {fm.TimeLockCB, fm.ScopeLockCB, fm.QualityLockCB, fm.ResourcesLockCB}) {
        QVERIFY(!lock->IsChecked());
        QVERIFY(!lock->isEnabled());
    }
    QVERIFY(!fm.ResetBtn->isEnabled());
    QVERIFY(fm.ProjectStartDE->isEnabled() && fm.ResourcesLowEd->isEnabled());
}

// Every entry into simulation takes the calibration as it then stands; the
// Quality panel hides only for a quality slider exactly at its bottom.
void TestSessions::switchBackAndForth()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;

    program.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
    PressTrack(fm.TimeTb, 50, true);
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("47"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("59.4")); // 30 × 93 / 47
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("59.4"));
    program.flipSwitch();
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));

    // Calibrated again with 15 FTE: the same move now needs half as many.
    PressTrack(fm.ResourcesTB, 50, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("15.0"));
    program.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
    PressTrack(fm.TimeTb, 50, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("29.7")); // 15 × 93 / 47
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));
    QCOMPARE(fm.ResourcesTB->Value(), 1.0f);
    program.flipSwitch();
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("15.0"));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));

    // Quality at its very bottom hides the Quality panel in simulation mode.
    PressTrack(fm.QualityTB, 100, true);
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("0%"));
    program.flipSwitch();
    QVERIFY(!fm.QualityPanel->isVisible());
    program.flipSwitch();
    QVERIFY(fm.QualityPanel->isVisible());
    // A hair above the bottom, as an assistive tool can set it: still 0 %,
    // and the panel stays.
    fm.QualityTB->UserSetValue(99.998f);
    QCOMPARE(fm.QualityPercentageEd->text(), QStringLiteral("0%"));
    program.flipSwitch();
    QVERIFY(fm.QualityPanel->isVisible());
    program.flipSwitch();
    QCOMPARE(fm.UserInfoLb->text(), QStringLiteral("Calibrate sliders according to estimates and other parameters"));
}

// In a locale with the decimal comma: dates and FTE texts as that locale
// writes them, a comma accepted and a full stop refused.
void TestSessions::commaLocaleSession()
{
    TProgram program(Day(2024, 3, 1), QLocale(QLocale::German, QLocale::Germany));
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;
    QCOMPARE(fm.ProjectStartDE->text(), QStringLiteral("01.03.2024"));
    QCOMPARE(fm.EndOfScaleEd->text(), QStringLiteral("01.06.2024"));

    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("12,5"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("12,5"));
    PressTrack(fm.ResourcesTB, 50, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("6,3")); // 6.25 half away from zero
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("6,3"));

    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("1.5"));
    QCOMPARE(closer.seen.size(), 1);
    AfterBox(&fm);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(closer.seen[0].text, QStringLiteral("'1.5' is not a valid floating point value."));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("1.5"));
    // Back from the high end, where Tab took the focus: its check meets the
    // point once more.
    TProgram::click(fm.ResourcesLowEd);
    QCOMPARE(closer.seen.size(), 2);
    AfterBox(&fm);
    QCOMPARE(closer.seen[1].text, QStringLiteral("'1.5' is not a valid floating point value."));
    TypeAndTab(fm.ResourcesLowEd, QStringLiteral("1,5"));
    QCOMPARE(closer.seen.size(), 2);
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("1,5"));
    PressTrack(fm.ResourcesTB, 100, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("2,0")); // the low end read back as 1.5, rounded to even

    TProgram::pickDate(fm.ProjectEndDE, QDate(2024, 6, 11));
    QCOMPARE(fm.ProjectEndDE->text(), QStringLiteral("11.06.2024"));
    QCOMPARE(fm.EndOfScaleEd->text(), QStringLiteral("01.07.2024"));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("103"));

    program.simulate(fm.TimeLockCB, fm.ResourcesLockCB);
    PressTrack(fm.TimeTb, 50, true);
    // 103 days at 2 FTE calibrated; 62 days need 2 × 103 / 62 FTE.
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("62"));
    QCOMPARE(fm.ProjectEndDE->text(), QStringLiteral("01.05.2024"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("3,3"));
    // The press on the resources track took the range in the high edit that
    // held the focus, then read the low end back rounded to 2: the slider
    // stands (12.5 - 3.3) / (12.5 - 2) of the way from the top.
    QCOMPARE(fm.ResourcesTB->Value(), 87.0f);
}

// A range whose high end lies below the low end is refused and changes
// nothing; a text that is not a number reaches the error dialog, and again at
// every move of the slider until the text is mended.
void TestSessions::badRangeAndBadNumber()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;

    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("6"));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("6.0"));
    TProgram::click(fm.ResourcesHighEd);
    fm.ResourcesHighEd->selectAll();
    QTest::keyClicks(fm.ResourcesHighEd, QStringLiteral("5"));
    TProgram::click(fm.ProjectEndDE); // left with a click elsewhere
    QCOMPARE(closer.seen.size(), 1);
    AfterBox(&fm);
    QCOMPARE(closer.seen[0].title, QStringLiteral("QuelmarBasic"));
    QCOMPARE(closer.seen[0].text, QStringLiteral("Max. værdi må ikke være mindre end min. værdi"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("6.0"));
    PressTrack(fm.ResourcesTB, 50, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("18.0")); // 6 to 30, not 6 to 5
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("18.0"));

    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("7"));
    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("7.4")); // both round to 7: accepted
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("7.4"));
    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("8"));
    QCOMPARE(closer.seen.size(), 2);
    AfterBox(&fm);
    QCOMPARE(closer.seen[1].text, QStringLiteral("Min. værdi må ikke være større end max. værdi"));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("7.0"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("7.4"));

    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("abc"));
    QCOMPARE(closer.seen.size(), 3);
    AfterBox(&fm);
    QCOMPARE(closer.seen[2].title, QStringLiteral("Error"));
    QCOMPARE(closer.seen[2].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(closer.seen[2].icon, QMessageBox::Critical);
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("abc"));
    // Each move of the slider meets the text again and changes nothing: the
    // high end, where Tab took the focus, is checked first.
    const float stands = fm.ResourcesTB->Value();
    DragThumbTo(fm.ResourcesTB, 60, 12);
    QCOMPARE(closer.seen.size(), 4);
    AfterBox(&fm);
    QCOMPARE(closer.seen[3].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("18.0"));
    const QPoint bottom(fm.ResourcesTB->width() / 2, PixelOf(fm.ResourcesTB, 0));
    QTest::mousePress(fm.ResourcesTB, Qt::LeftButton, Qt::ShiftModifier, bottom);
    QTRY_COMPARE(closer.seen.size(), 5);
    QTest::mouseRelease(fm.ResourcesTB, Qt::LeftButton, {}, bottom);
    AfterBox(&fm);
    QCOMPARE(fm.ResourcesTB->Value(), stands);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("18.0"));

    // Leaving the high end for the low end meets it once more.
    TProgram::click(fm.ResourcesLowEd);
    QCOMPARE(closer.seen.size(), 6);
    AfterBox(&fm);
    TypeAndTab(fm.ResourcesLowEd, QStringLiteral("2"));
    QCOMPARE(closer.seen.size(), 6);
    PressTrack(fm.ResourcesTB, 0, true); // the slider stands where the checks stopped it
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("7.4"));
    PressTrack(fm.ResourcesTB, 50, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("4.7")); // 2 + (7.4 - 2) / 2
    const auto &s = fm.State();
    QVERIFY(!s.SimulationStarted && !s.UserMovingTimeSlider && !s.FormIsCreating && !s.LocksAreChanging);
}

// Typing into a range edit and going to another program is no exit; coming
// back puts the focus on the start date, and the range check runs then.
void TestSessions::leavingTheWindowDefersTheRangeCheck()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;
    TOtherProgram other;

    TProgram::click(fm.ResourcesHighEd);
    fm.ResourcesHighEd->selectAll();
    QTest::keyClicks(fm.ResourcesHighEd, QStringLiteral("25"));
    other.activate();
    QCOMPARE(fm.State().ResourcesHiFTE, 30.0f);
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("25"));

    ReturnTo(&fm);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fm.ProjectStartDE));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("25.0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0")); // until the slider moves
    PressTrack(fm.ResourcesTB, 40, true);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("15.0"));

    // A refused range found on the way back shows its box once.
    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("20"));
    TProgram::click(fm.ResourcesHighEd);
    fm.ResourcesHighEd->selectAll();
    QTest::keyClicks(fm.ResourcesHighEd, QStringLiteral("10"));
    other.activate();
    ReturnTo(&fm);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("Max. værdi må ikke være mindre end min. værdi"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("25.0"));
    QTRY_VERIFY(fm.isActiveWindow());
}

// An end date before the start date is ignored and stays shown. A new start
// date whose 93 days end exactly on that shown date takes it as the end date,
// though its day does not change, and the switch back keeps it.
void TestSessions::startDateOntoAnIgnoredEndDate()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TProgram::pickDate(fm.ProjectEndDE, QDate(2024, 2, 20));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));
    TProgram::pickDate(fm.ProjectStartDE, QDate(2023, 11, 20));
    QCOMPARE(fm.ProjectEndDE->text(), QStringLiteral("2/20/2024"));
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));

    QCOMPARE(Quelmar::DayOf(program.state().DateSelectedDt), Day(2024, 2, 20));
    program.flipSwitch();
    program.flipSwitch();
    QCOMPARE(fm.DurationEd->text(), QStringLiteral("93"));
    QCOMPARE(fm.ProjectEndDE->text(), QStringLiteral("2/20/2024"));
}

QTEST_MAIN(TestSessions)
#include "tst_sessions.moc"
