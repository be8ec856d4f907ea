// The time parameter in calibration mode: the time slider, the start and end
// dates, the end of scale and the duration follow each other.
#include "QuelmarTestSupport.h"

#include <QtTest>

using namespace QuelmarTest;

// Started on 1 March 2024: end of scale 1 June 2024, 92 days later.
class TestTime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }
    // init runs before every test and cleanup after it, so each test gets a fresh program started
    // on 1 March 2024.
    void init()
    {
        program = std::make_unique<TProgram>(Day(2024, 3, 1));
        fm = program->main.get();
    }
    void cleanup() { program.reset(); }

    void sliderSelectsEndDate_data();
    void sliderSelectsEndDate();
    void endDateMovesSlider_data();
    void endDateMovesSlider();
    void mappingsAreNotExactInverses();
    void startDateMovesEndDateAndScale_data();
    void startDateMovesEndDateAndScale();

private:
    std::unique_ptr<TProgram> program;
    // Borrowed from program->main; it dangles once cleanup resets program, so it is used only
    // between init and cleanup.
    TQuelmarMainFm *fm = nullptr;
};

void TestTime::sliderSelectsEndDate_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("workdays");

    // The slider's value 100 is the start day; the row names count the steps as 100 minus the
    // value, rounded half to even: 100 − 33.6 = 66.4 gives 66, 100 − 37.5 = 62.5 gives 62, 100 −
    // 36.5 = 63.5 gives 64.
    QTest::newRow("bottom end: the start day") << 100.0f << QDate(2024, 3, 1) << 1 << "30";
    // The end dates fit a day offset of the steps times 92 / 100, rounded down: 50 steps give 46
    // days, and 1 March plus 46 days is 16 April, a duration of 47 counting both ends.
    QTest::newRow("value 50") << 50.0f << QDate(2024, 4, 16) << 47 << "846";
    QTest::newRow("value 33.6 counts as 66 steps") << 33.6f << QDate(2024, 4, 30) << 61 << "1098";
    QTest::newRow("37.5 rounds to the even 62 steps") << 37.5f << QDate(2024, 4, 27) << 58 << "1044";
    QTest::newRow("36.5 rounds to the even 64 steps") << 36.5f << QDate(2024, 4, 28) << 59 << "1062";
    QTest::newRow("near the top") << 0.4f << QDate(2024, 6, 1) << 93 << "1674";
    QTest::newRow("days 7 to 13 lose two") << 93.0f << QDate(2024, 3, 7) << 7 << "150";
}

void TestTime::sliderSelectsEndDate()
{
    QFETCH(float, value);
    QFETCH(QDate, end);
    QFETCH(int, duration);
    QFETCH(QString, workdays);

    // program->move sets the slider value; the flag check below shows the moving state is cleared
    // again afterwards.
    program->move(fm->TimeTb, value);
    QCOMPARE(fm->TimeTb->Value(), value); // the end date is not fed back into the slider
    QCOMPARE(fm->ProjectEndDE->date(), end);
    QCOMPARE(DateOf(fm->State().DateSelectedDt), end);
    QCOMPARE(fm->State().PT_ProjectDuration, duration);
    QCOMPARE(fm->DurationEd->text(), QString::number(duration));
    QCOMPARE(fm->TotalWorkdaysEd->text(), workdays);
    // Moving the slider within the scale leaves the end of scale at 1 June 2024.
    QCOMPARE(fm->EndOfScaleEd->text(), QStringLiteral("6/1/2024"));
    QVERIFY(!fm->State().UserMovingTimeSlider);
}

void TestTime::endDateMovesSlider_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<int>("duration");
    QTest::addColumn<float>("slider");
    QTest::addColumn<QString>("endOfScale");
    QTest::addColumn<QString>("workdays");

    // clang-format off
    QTest::newRow("the start day itself") << QDate(2024, 3, 1) << 1 << 99.0f << "6/1/2024" << "30";
    QTest::newRow("30 April") << QDate(2024, 4, 30) << 61 << 35.0f << "6/1/2024" << "1098";
    // 11 June lies past the 1 June end of scale, so the scale moves out by 30 days to 1 July.
    QTest::newRow("10 days beyond the scale pushes it 30 days") << QDate(2024, 6, 11) << 103 << 17.0f << "7/1/2024" << "1854";
    // 16 July lies 15 days past even the moved end, yet the scale moves only once, to 1 July, and
    // the slider sits at its top value 0.
    QTest::newRow("45 days beyond pushes once, thumb at the top") << QDate(2024, 7, 16) << 138 << 0.0f << "7/1/2024" << "2484";
    QTest::newRow("17 days count their weekdays") << QDate(2024, 3, 17) << 17 << 82.0f << "6/1/2024" << "390";
    // Ignored: nothing follows, the overview included.
    QTest::newRow("before the start") << QDate(2024, 2, 20) << 93 << 0.0f << "6/1/2024" << "1674";
    // clang-format on
}

void TestTime::endDateMovesSlider()
{
    QFETCH(QDate, picked);
    QFETCH(int, duration);
    QFETCH(float, slider);
    QFETCH(QString, endOfScale);
    QFETCH(QString, workdays);

    TProgram::pickDate(fm->ProjectEndDE, picked);
    QCOMPARE(fm->State().PT_ProjectDuration, duration);
    QCOMPARE(fm->DurationEd->text(), QString::number(duration));
    QCOMPARE(fm->TimeTb->Value(), slider);
    QCOMPARE(fm->EndOfScaleEd->text(), endOfScale);
    // The overview follows the new duration at once.
    QCOMPARE(fm->TotalWorkdaysEd->text(), workdays);
    QCOMPARE(fm->State().TotalWorkdays, workdays.toInt());
    QVERIFY(!fm->State().SimulationStarted);
}

void TestTime::mappingsAreNotExactInverses()
{
    TProgram::pickDate(fm->ProjectEndDE, QDate(2024, 4, 30));
    // Picking 30 April puts the slider at 35; moving it away and back to 35 then gives 29 April,
    // since 65 steps × 92 / 100 = 59.8 is cut down to 59 days after 1 March.
    QCOMPARE(fm->TimeTb->Value(), 35.0f);
    program->move(fm->TimeTb, 40);
    program->move(fm->TimeTb, 35);
    QCOMPARE(fm->ProjectEndDE->date(), QDate(2024, 4, 29));
    QCOMPARE(fm->DurationEd->text(), QStringLiteral("60"));

    // An end date before the start changes nothing but the edit's own text.
    TProgram::pickDate(fm->ProjectEndDE, QDate(2024, 2, 20));
    QCOMPARE(fm->ProjectEndDE->date(), QDate(2024, 2, 20));
    // The state keeps 29 April from the slider move, so the edit and the selected date now
    // disagree.
    QCOMPARE(DateOf(fm->State().DateSelectedDt), QDate(2024, 4, 29));
    QCOMPARE(fm->DurationEd->text(), QStringLiteral("60"));
    QCOMPARE(fm->TimeTb->Value(), 35.0f);
}

void TestTime::startDateMovesEndDateAndScale_data()
{
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("newStart");
    QTest::addColumn<QDate>("newEnd");
    QTest::addColumn<QString>("endOfScale");
    QTest::addColumn<int>("duration");
    QTest::addColumn<float>("slider");

    // The slider stands for the dates against the end of scale that moved
    // with them.
    QTest::newRow("the scale keeps its distance")
        << QDate(2024, 4, 30) << QDate(2024, 3, 11) << QDate(2024, 5, 10) << "6/11/2024" << 61 << 35.0f;
    QTest::newRow("an end beyond the scale keeps its distance after the end")
        << QDate(2024, 7, 16) << QDate(2024, 3, 11) << QDate(2024, 7, 26) << "8/10/2024" << 138 << 10.0f;
    // The start moves 15 days earlier and the 1 June end and scale both move to 17 May, so the end
    // still sits on the scale's end and the slider stays at 0.
    QTest::newRow("an earlier start keeps the slider at the top")
        << QDate(2024, 6, 1) << QDate(2024, 2, 15) << QDate(2024, 5, 17) << "5/17/2024" << 93 << 0.0f;
    // A start 31 days later moves 16 April to 17 May and 1 June to 2 July, keeping duration 47 and
    // slider 50.
    QTest::newRow("a later start keeps the slider in the middle")
        << QDate(2024, 4, 16) << QDate(2024, 4, 1) << QDate(2024, 5, 17) << "7/2/2024" << 47 << 50.0f;
}

void TestTime::startDateMovesEndDateAndScale()
{
    QFETCH(QDate, end);
    QFETCH(QDate, newStart);
    QFETCH(QDate, newEnd);
    QFETCH(QString, endOfScale);
    QFETCH(int, duration);
    QFETCH(float, slider);

    // The end date is picked first, so the start change is measured against a known end and end of
    // scale.
    TProgram::pickDate(fm->ProjectEndDE, end);
    TProgram::pickDate(fm->ProjectStartDE, newStart);
    QCOMPARE(fm->ProjectEndDE->date(), newEnd);
    QCOMPARE(fm->EndOfScaleEd->text(), endOfScale);
    QCOMPARE(fm->State().PT_ProjectDuration, duration);
    QCOMPARE(fm->DurationEd->text(), QString::number(duration));
    QCOMPARE(fm->TimeTb->Value(), slider);
    QVERIFY(!fm->State().SimulationStarted);
}

QTEST_MAIN(TestTime)
#include "tst_time.moc"
