// The scope and quality sliders, their percentages and the quality bands.
#include "QuelmarTestSupport.h"

#include <QtTest>

using namespace QuelmarTest;

// Data-driven QtTest cases: each *_data slot builds a table of named rows, and its twin slot runs
// once for every row, fetching the columns by name.
class TestScopeQuality : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void scopeFromSlider_data();
    void scopeFromSlider();
    void qualityFromSlider_data();
    void qualityFromSlider();
    void qualityBands_data();
    void qualityBands();
};

void TestScopeQuality::scopeFromSlider_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("top") << 0.0f << "100%";
    QTest::newRow("bottom") << 100.0f << "0%";
    QTest::newRow("middle") << 50.0f << "50%";
    // The scope position is rounded to a whole number, halves going to the even one, and then
    // taken from 100: 59.5 and 60.5 both become 60, giving 40%.
    QTest::newRow("59.5 rounds to the even 60") << 59.5f << "40%";
    QTest::newRow("60.5 rounds to the even 60") << 60.5f << "40%";
    QTest::newRow("0.5 rounds to 0") << 0.5f << "100%";
    QTest::newRow("99.5 rounds to 100") << 99.5f << "0%";
    QTest::newRow("60.7") << 60.7f << "39%";
}

void TestScopeQuality::scopeFromSlider()
{
    QFETCH(float, value);
    QFETCH(QString, shown);
    // Each row builds a fresh program, so no row depends on what an earlier one left behind.
    TProgram program;
    // Start from elsewhere so that every row is a real change.
    program.move(program.main->ScopeTB, 12.25f);
    program.move(program.main->ScopeTB, value);
    QCOMPARE(program.main->ScopePercentageEd->text(), shown);
    // The stored percentage, with '%' appended, must read the same as the edit, so state and
    // screen agree on the same whole number.
    QCOMPARE(QString::number(program.state().PT_ScopePercentage) + QLatin1Char('%'), shown);
}

void TestScopeQuality::qualityFromSlider_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("description");
    // Rounded to hundredths, then cut: the two sliders disagree between whole positions.
    // clang-format off
    QTest::newRow("59.5 is cut, not rounded") << 59.5f << "41%" << "Very good";
    QTest::newRow("60.4") << 60.4f << "40%" << "Very good";
    QTest::newRow("60.5") << 60.5f << "40%" << "Very good";
    QTest::newRow("60.7") << 60.7f << "40%" << "Very good";
    QTest::newRow("top") << 0.0f << "100%" << "Extremely high";
    QTest::newRow("bottom") << 100.0f << "0%" << "Very bad";
    // 99.998 rounds to 100.00 at hundredths, so the cut position is 100 and the percentage 0%;
    // cutting without that step would give 99 and 1%.
    QTest::newRow("99.998 still shows 0") << 99.998f << "0%" << "Very bad";
    QTest::newRow("70 is 30") << 70.0f << "30%" << "Good";
    QTest::newRow("81 is 19") << 81.0f << "19%" << "Bad";
    // clang-format on
}

void TestScopeQuality::qualityFromSlider()
{
    QFETCH(float, value);
    QFETCH(QString, shown);
    QFETCH(QString, description);
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    program.move(fm.QualityTB, value);
    QCOMPARE(fm.QualityPercentageEd->text(), shown);
    QCOMPARE(fm.QualityQualityEd->text(), description);
    // The description is checked in the stored state as well as on the screen.
    QCOMPARE(program.state().QualityDescription, description);
}

void TestScopeQuality::qualityBands_data()
{
    QTest::addColumn<int>("percentage");
    QTest::addColumn<QString>("description");
    // Each band is checked at both of its ends, so a shifted boundary fails a row.
    QTest::newRow("0") << 0 << "Very bad";
    QTest::newRow("9") << 9 << "Very bad";
    QTest::newRow("10") << 10 << "Bad";
    QTest::newRow("19") << 19 << "Bad";
    QTest::newRow("20") << 20 << "Acceptable";
    QTest::newRow("29") << 29 << "Acceptable";
    QTest::newRow("30") << 30 << "Good";
    QTest::newRow("39") << 39 << "Good";
    QTest::newRow("40") << 40 << "Very good";
    QTest::newRow("59") << 59 << "Very good";
    QTest::newRow("60") << 60 << "Excellent";
    QTest::newRow("79") << 79 << "Excellent";
    QTest::newRow("80") << 80 << "Extremely high";
    QTest::newRow("100") << 100 << "Extremely high";
    QTest::newRow("-1") << -1 << "Unknown";
    QTest::newRow("101") << 101 << "Unknown";
    // The most negative int tests the range check at the limit of the type.
    QTest::newRow("lowest integer") << int(0x80000000u) << "Unknown";
}

void TestScopeQuality::qualityBands()
{
    QFETCH(int, percentage);
    QFETCH(QString, description);
    // Called on the class with no program built, so the band lookup depends only on its argument.
    QCOMPARE(TQuelmarMainFm::ReturnQualityText(percentage), description);
}

// QTEST_MAIN supplies main(), which runs every private slot; the .moc include is needed because
// this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestScopeQuality)
#include "tst_scopequality.moc"
