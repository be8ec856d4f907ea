// The workdays overview: the total, its bar and the scale that only grows.
#include "QuelmarTestSupport.h"

#include <QtTest>

using namespace QuelmarTest;

class TestWorkdays : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }
    void init()
    {
        program = std::make_unique<TProgram>(Day(2024, 3, 1));
        fm = program->main.get();
    }
    void cleanup() { program.reset(); }

    void totalAndBar_data();
    void totalAndBar();
    void scaleNeverShrinks();
    void totalsBeyondThirtyTwoBits();
    void shortProjectsSaturateToo();

private:
    // The duration through the end date, the total through the high end with
    // the resources slider at its top; a scope move refreshes the overview.
    void setDurationAndTotal(int days, const QString &highEnd)
    {
        TProgram::typeAndTab(fm->ResourcesHighEd, highEnd);
        program->move(fm->ResourcesTB, 0.4f);
        TProgram::pickDate(fm->ProjectEndDE, QDate(2024, 3, 1).addDays(days - 1));
        program->move(fm->ScopeTB, fm->ScopeTB->Value() == 1.0f ? 2.0f : 1.0f);
        QCOMPARE(fm->State().PT_ProjectDuration, days);
    }

    std::unique_ptr<TProgram> program;
    TQuelmarMainFm *fm = nullptr;
};

void TestWorkdays::totalAndBar_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("fte");
    QTest::addColumn<QString>("total");
    QTest::addColumn<float>("bar");
    QTest::addColumn<QString>("scale");

    // clang-format off
    // Up to 20 days: the weekdays, once per full-time person.
    QTest::newRow("6 days count whole") << 6 << "30" << "180" << 9.0f << "2000";
    QTest::newRow("7 days lose two; 92.5 rounds to the even 92") << 7 << "30" << "150" << 8.0f << "2000";
    QTest::newRow("13 days lose two") << 13 << "30" << "330" << 16.0f << "2000";
    QTest::newRow("14 days lose four") << 14 << "30" << "300" << 15.0f << "2000";
    QTest::newRow("17 days with 30 FTE") << 17 << "30" << "390" << 20.0f << "2000";
    QTest::newRow("17 days with 6 FTE") << 17 << "6" << "78" << 4.0f << "2000";
    QTest::newRow("20 days with 3 FTE") << 20 << "3" << "48" << 2.0f << "2000";
    QTest::newRow("a day with 2.5 FTE rounds to the even 2") << 1 << "2.5" << "2" << 0.0f << "2000";
    QTest::newRow("21 days with 30 FTE") << 21 << "30" << "378" << 19.0f << "2000";
    QTest::newRow("93 days with 10 FTE") << 93 << "10" << "558" << 28.0f << "2000";
    QTest::newRow("total 30: 98.5 rounds to the even 98") << 50 << "1" << "30" << 2.0f << "2000";
    QTest::newRow("total 1990: 0.5 rounds to the even 0") << 100 << "33.16666" << "1990" << 100.0f << "2000";
    QTest::newRow("no resources") << 93 << "0" << "0" << 0.0f << "2000";
    QTest::newRow("120 days reach the scale") << 120 << "30" << "2160" << 54.0f << "4000";
    QTest::newRow("a total equal to the scale grows it") << 101 << "33" << "2000" << 50.0f << "4000";
    QTest::newRow("12345 grows the scale to 20000") << 100 << "205.75" << "12345" << 62.0f << "20000";
    QTest::newRow("9999991 counts as eight digits") << 1000 << "16666.65" << "9999991" << 100.0f << "10000000";
    QTest::newRow("9999990 counts as seven digits") << 1000 << "16666.649" << "9999989" << 53.0f << "19000000";
    // clang-format on
}

void TestWorkdays::totalAndBar()
{
    QFETCH(int, days);
    QFETCH(QString, fte);
    QFETCH(QString, total);
    QFETCH(float, bar);
    QFETCH(QString, scale);

    setDurationAndTotal(days, fte);
    QCOMPARE(fm->TotalWorkdaysEd->text(), total);
    QCOMPARE(fm->TotalWorkdaysHighLb->text(), scale);
    QCOMPARE(fm->TotalWorkdaysTB->Value(), bar);
    QCOMPARE(fm->TotalWorkdaysLowLb->text(), QStringLiteral("0"));
}

void TestWorkdays::scaleNeverShrinks()
{
    setDurationAndTotal(120, QStringLiteral("30"));
    QCOMPARE(fm->TotalWorkdaysHighLb->text(), QStringLiteral("4000"));
    program->move(fm->TimeTb, 24); // back to 93 days on the longer scale
    QCOMPARE(fm->TotalWorkdaysEd->text(), QStringLiteral("1674"));
    QCOMPARE(fm->TotalWorkdaysHighLb->text(), QStringLiteral("4000"));
    QCOMPARE(fm->TotalWorkdaysTB->Value(), 42.0f);
    // Neither a mode switch nor a reset sets the scale back.
    program->flipSwitch();
    TProgram::click(fm->ResetBtn);
    program->flipSwitch();
    QCOMPARE(fm->TotalWorkdaysHighLb->text(), QStringLiteral("4000"));
}

void TestWorkdays::totalsBeyondThirtyTwoBits()
{
    // 93 days of a billion people: the total stands at the field's largest value.
    setDurationAndTotal(93, QStringLiteral("1e9"));
    QCOMPARE(fm->TotalWorkdaysEd->text(), QStringLiteral("2147483647"));
    QCOMPARE(fm->TotalWorkdaysHighLb->text(), QStringLiteral("2147483647"));
    QCOMPARE(fm->TotalWorkdaysTB->Value(), 100.0f);
    // A negative total of that size stands at the other end.
    TProgram::typeAndTab(fm->ResourcesLowEd, QStringLiteral("-1e12"));
    program->move(fm->ResourcesTB, 100);
    QCOMPARE(fm->TotalWorkdaysEd->text(), QStringLiteral("-2147483648"));
    QCOMPARE(fm->TotalWorkdaysTB->Value(), 0.0f);
}

void TestWorkdays::shortProjectsSaturateToo()
{
    // Six days of a quintillion people: the field's largest value.
    setDurationAndTotal(6, QStringLiteral("1e18"));
    QCOMPARE(fm->TotalWorkdaysEd->text(), QStringLiteral("2147483647"));
    QCOMPARE(fm->TotalWorkdaysHighLb->text(), QStringLiteral("2147483647"));
}

QTEST_MAIN(TestWorkdays)
#include "tst_workdays.moc"
