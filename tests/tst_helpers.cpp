// Number, date and text helpers shared by the whole program, the list of kept
// scenarios and their comparison with the calibration.

#include "QuelmarComparison.h"
#include "QuelmarDates.h"
#include "QuelmarErrors.h"
#include "QuelmarGuard.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarSaveFile.h"
#include "QuelmarScenarios.h"
#include "QuelmarText.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

using namespace Quelmar;

namespace {

// The lowest 64-bit integer is the result the rows below expect from Round, Trunc and
// Trunc(Log10(x)) for input that has no 64-bit integer value, such as NaN, an infinity or a
// magnitude of 2^63 or more. It is also the correct result for exactly -2^63, so the two cases
// cannot be told apart by the value alone.
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();
constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
// NaN is both an input in the data tables and, in msecs_data's "back" column, the mark that a
// row's round trip is not checked.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();

// Comparing bit patterns tells -0.0 from 0.0 and catches a difference in the last bit. Plain ==
// cannot do the first, and QCOMPARE's fuzzy float comparison cannot do the second. std::bit_cast
// needs types of equal size, hence the 32-bit and 64-bit overloads.
quint32 bitsOf(float f) { return std::bit_cast<quint32>(f); }
quint64 bitsOf(double d) { return std::bit_cast<quint64>(d); }

// Gives the program's day number for a Gregorian date by going through QDate. For example,
// day(2024, 3, 1) is 45352 and day(1899, 12, 30) is 0, as civilAnchors checks.
qint64 day(int y, int m, int d) { return FromQDate(QDate(y, m, d)); }

QString notTheSame(double actual, double expected)
{
    // Seventeen significant digits are enough to print any two distinct doubles differently, so a
    // failure that comes from the last bit still shows two different numbers.
    return QStringLiteral("%1 instead of %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17);
}

// Dates must match to the last bit, not within QCOMPARE's fuzz.
#define COMPARE_EXACTLY(actual, expected) QVERIFY2((actual) == (expected), qPrintable(notTheSame(double(actual), double(expected))))

QString notAFloat(const QString &text)
{
    // Builds, character for character, the message that EConvertError must carry when StrToFloat
    // refuses a text. The text is joined in as it is, not passed through arg(), so a text such as
    // "%s%d%1" shows unchanged.
    return QLatin1Char('\'') + text + QStringLiteral("' is not a valid floating point value");
}

// The program's format settings for one test, the C locale's again after it.
class TLocaleForTest {
public:
    // The constructor sets the global format settings from the given locale. The destructor puts
    // back the C locale's settings even when a failed QCOMPARE returns early from the test slot,
    // so later tests start from the settings globalSettings expects.
    explicit TLocaleForTest(const QLocale &locale) { SetFormatSettings(TFormatSettings::fromLocale(locale)); }
    ~TLocaleForTest() { SetFormatSettings(TFormatSettings::fromLocale(QLocale::c())); }
    // Copying is deleted, because a copy's destructor would reset the settings while the original
    // is still meant to hold them.
    TLocaleForTest(const TLocaleForTest &) = delete;
    TLocaleForTest &operator=(const TLocaleForTest &) = delete;
};

// The two locales used by most locale-dependent rows: en_US writes dates as M/d/yyyy with a point
// in decimals, and de_DE writes dd.MM.yyyy with a comma.
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);

// An estimate told apart from others by one figure.
TEstimate Numbered(std::int32_t n)
{
    // Only the scope percentage is set, so a later check can read that field back to learn which
    // kept estimate ended up at a given index. For example, list.At(1) holding 3 after a Keep of
    // Numbered(3).
    TEstimate e;
    e.state.PT_ScopePercentage = n;
    return e;
}

// Collects the scenario names in list order. Most scenario tests compare this list to check both
// the order and the exact case and trimming of each stored name.
QStringList NamesOf(const TScenarioList &list)
{
    QStringList names;
    for (const TScenario &scenario : list.Items())
        names << scenario.name;
    return names;
}

// A simulation calibrated at 93 days from 1 March 2024, 100 % scope, 40 %
// quality, 30 FTE, with Time and Resources unlocked, moved to 75 days and
// 37.25 FTE; the second scenario trades scope for quality, its total a shade
// under the calibration's.
TEstimate Calibrated()
{
    // TotalWorkdays 1674 agrees with TotalWorkdaysFor(93, 30, 0.6), which the totalWorkdays rows
    // check as 93 × 30 × 0.6. A value computed from the rest of the state would therefore match
    // the figure stored here.
    TEstimate e;
    TEstimationState &s = e.state;
    // With Simulating set, the comparison takes its calibration column from the Calibrated*
    // fields. comparisonInCalibration turns this off and sets Calibrating instead to check the
    // other path.
    s.Simulating = true;
    s.CalibratedFromDateDt = double(day(2024, 3, 1));
    s.CalibratedDateSelectedDt = double(day(2024, 6, 1));
    s.CalibratedProjectDuration = 93;
    s.CalibratedScopePercentage = 100;
    s.CalibratedQualityPercentage = 40;
    s.CalibratedQualityDescription = QStringLiteral("Very good");
    s.CalibratedResourcesLowFTE = 0;
    s.CalibratedResourcesInFTE = 30;
    s.CalibratedResourcesHiFTE = 30;
    s.EfficiencyFactor = 0.6f;
    s.DateSelectedDt = s.CalibratedDateSelectedDt;
    s.PT_ProjectDuration = 93;
    s.PT_ScopePercentage = 100;
    s.PT_QualityPercentage = 40;
    s.QualityDescription = s.CalibratedQualityDescription;
    s.PT_ResourcesTotalFTE = s.ResourcesHiFTE = 30;
    s.TotalWorkdays = 1674;
    // The start is 06:00 on 1 March 2024, a quarter day past midnight. The expected table and CSV
    // still show only 2024-03-01, which checks that the time of day is dropped.
    e.controls.ProjectStartDE.value = double(day(2024, 3, 1)) + 0.25;
    // Scope and Quality are locked, so the expected "Unlocked" cell for this estimate reads "Time
    // and Resources".
    e.controls.ScopeLockCB = e.controls.QualityLockCB = true;
    return e;
}

QList<TScenario> ComparedScenarios()
{
    // "More people" ends on 15 May instead of 1 June, 17 days earlier, with a duration of 75 days
    // instead of 93 (-18) and more staff. Every other figure is left as it was calibrated.
    TEstimate more = Calibrated();
    more.state.DateSelectedDt = double(day(2024, 5, 15));
    more.state.PT_ProjectDuration = 75;
    // 37.25f is exact in float and is shown as 37.3, since FTE figures round half away from zero.
    // Its expected difference against 30.0 is therefore 7.3, not 7.25.
    more.state.PT_ResourcesTotalFTE = 37.25f;
    more.state.ResourcesHiFTE = 40;
    more.state.TotalWorkdays = 1676;
    TEstimate lean = Calibrated();
    lean.state.PT_ScopePercentage = 80;
    lean.state.PT_QualityPercentage = 45;
    lean.state.QualityDescription = QStringLiteral("Good");
    // 29.96f is shown as 30.0, so the expected difference is 0.0 FTE. The differences are taken
    // between the figures as shown, not between the raw floats.
    lean.state.PT_ResourcesTotalFTE = 29.96f;
    lean.state.TotalWorkdays = 1672;
    // Unlocking the opposite pair makes this scenario's "Unlocked" cell read "Scope and Quality",
    // distinct from the other scenario's.
    lean.controls.ScopeLockCB = lean.controls.QualityLockCB = false;
    lean.controls.TimeLockCB = lean.controls.ResourcesLockCB = true;
    // The second name holds a comma and double quotes. This forces the CSV field to be quoted with
    // its quotes doubled, as the header of kComparedCsv shows.
    return {{QStringLiteral("More people"), more}, {QStringLiteral("Less scope, \"lean\""), lean}};
}

// The same table in every locale, to the byte.
const QByteArray kComparedCsv =
    "Parameter,Unit,Calibration,More people,More people difference,"
    "\"Less scope, \"\"lean\"\"\",\"Less scope, \"\"lean\"\" difference\"\r\n"
    "Start date,date,2024-03-01,2024-03-01,0,2024-03-01,0\r\n"
    "End date,date,2024-06-01,2024-05-15,-17,2024-06-01,0\r\n"
    "Duration,days,93,75,-18,93,0\r\n"
    "Scope,%,100,100,0,80,-20\r\n"
    "Quality,%,40,40,0,45,5\r\n"
    "Quality description,,Very good,Very good,,Good,\r\n"
    "Resources low,FTE,0.0,0.0,0.0,0.0,0.0\r\n"
    "Resources total,FTE,30.0,37.3,7.3,30.0,0.0\r\n"
    "Resources high,FTE,30.0,40.0,10.0,30.0,0.0\r\n"
    "Approx. total workdays,workdays,1674,1676,2,1672,-2\r\n"
    "Unlocked,,,Time and Resources,,Scope and Quality,\r\n";

} // namespace

// Each private slot is a test function that QtTest runs in the order it is declared. A slot named
// x_data fills a table of named rows, and QtTest runs x once per row, with QFETCH reading the
// column of that name.
class TestHelpers : public QObject {
    Q_OBJECT

private slots:
    void guardFlag();
    void round_data();
    void round();
    void trunc_data();
    void trunc();
    void integerDivision_data();
    void integerDivision();
    void toSingle_data();
    void toSingle();
    void log10_data();
    void log10();
    void power_data();
    void power();
    void workdaysScaleGrowth_data();
    void workdaysScaleGrowth();
    void totalWorkdays_data();
    void totalWorkdays();

    // The date tests work on the program's day numbers, doubles whose whole part counts days from
    // 30 December 1899 and whose fraction is the time of day.
    void msecs_data();
    void msecs();
    void daysBetween_data();
    void daysBetween();
    void incHour_data();
    void incHour();
    void incMonth_data();
    void incMonth();
    void civilAnchors_data();
    void civilAnchors();
    void civilAgreesWithQDate();
    void qdateConversion_data();
    void qdateConversion();
    void today();
    void dateToStr_data();
    void dateToStr();
    void readTypedDate_data();
    void readTypedDate();

    // The text tests depend on the global format settings. Tests that change them either use
    // TLocaleForTest or set the C locale back themselves.
    void fourDigitYearPattern_data();
    void fourDigitYearPattern();
    void settingsFromLocale_data();
    void settingsFromLocale();
    void globalSettings();
    void intToStr_data();
    void intToStr();
    void percentages_data();
    void percentages();
    void formatFTE_data();
    void formatFTE();
    void distinctFTE_data();
    void distinctFTE();
    void strToFloatAccepts_data();
    void strToFloatAccepts();
    void strToFloatRejects_data();
    void strToFloatRejects();
    void quotedText_data();
    void quotedText();
    void writeFileAtomically_data();
    void writeFileAtomically();

    // The scenario tests cover the kept list's naming rules, the comparison table built from it,
    // and its CSV form.
    void keepAndOfferNames();
    void scenarioNames_data();
    void scenarioNames();
    void editScenarios();
    void comparisonTable_data();
    void comparisonTable();
    void comparisonOfOne();
    void comparisonInCalibration();
    void differencesAgreeWithTheFigures_data();
    void differencesAgreeWithTheFigures();
    void csvField_data();
    void csvField();
    void csvName_data();
    void csvName();
    void comparisonCsv_data();
    void comparisonCsv();
    void csvReplaces_data();
    void csvReplaces();
};

// ---- numbers ---------------------------------------------------------------

void TestHelpers::round_data()
{
    // The column names must match the names given to QFETCH in round(), and the values must be
    // streamed in column order with exactly these types.
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("zero") << 0.0 << qint64(0);
    // Halves go to the even neighbour: 0.5 becomes 0, 1.5 becomes 2, 2.5 becomes 2 and 98.5
    // becomes 98. Negative halves are mirrored, so -2.5 becomes -2.
    QTest::newRow("half to even zero") << 0.5 << qint64(0);
    QTest::newRow("1.5 up to 2") << 1.5 << qint64(2);
    QTest::newRow("2.5 down to 2") << 2.5 << qint64(2);
    QTest::newRow("3.5 up to 4") << 3.5 << qint64(4);
    QTest::newRow("99.5 up to 100") << 99.5 << qint64(100);
    QTest::newRow("98.5 down to 98") << 98.5 << qint64(98);
    QTest::newRow("-0.5 to zero") << -0.5 << qint64(0);
    QTest::newRow("-1.5 to -2") << -1.5 << qint64(-2);
    QTest::newRow("-2.5 to -2") << -2.5 << qint64(-2);
    // 0.49999999999999994 is the largest double below one half. Computing floor(x + 0.5) would
    // give 1 here, because the sum rounds up to 1.0 in double arithmetic. The expected 0 rules
    // that method out.
    QTest::newRow("just below half") << 0.49999999999999994 << qint64(0);
    QTest::newRow("just above half") << 0.5000000000000001 << qint64(1);
    QTest::newRow("2.6") << 2.6 << qint64(3);
    QTest::newRow("-2.6") << -2.6 << qint64(-3);
    // This is 2^52 + 1. Above 2^52 every double is a whole number, so the result must be the input
    // itself. Adding 0.5 first would round to the even neighbour 2^52 + 2.
    QTest::newRow("odd beyond 2^52") << 4503599627370497.0 << qint64(4503599627370497);
    // This is 2^63 - 1024, the largest double below 2^63. It still fits in qint64, so it must come
    // back exactly.
    QTest::newRow("largest double below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784);
    // Exactly -2^63 converts to kMin64 as a genuine result, so this row passes whether the value
    // is treated as in range or as out of range.
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << kMin64;
    // As a double the literal rounds to 2^63, one past qint64's largest value, so the expected
    // result is the out-of-range kMin64.
    QTest::newRow("2^63 does not fit") << 9223372036854775807.0 << kMin64;
    // This is the next double below -2^63, 2048 lower, and it is the first negative value out of
    // range.
    QTest::newRow("below -2^63") << -9223372036854777856.0 << kMin64;
    QTest::newRow("1e300") << 1e300 << kMin64;
    QTest::newRow("NaN") << kNaN << kMin64;
    QTest::newRow("+inf") << kInf << kMin64;
    QTest::newRow("-inf") << -kInf << kMin64;
}

void TestHelpers::round()
{
    QFETCH(double, x);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(Round(x)), expected);
}

void TestHelpers::trunc_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("expected");

    // Truncation goes toward zero on both sides: 2.9 becomes 2 and -2.9 becomes -2, not -3 as
    // floor would give.
    QTest::newRow("2.9") << 2.9 << qint64(2);
    QTest::newRow("-2.9") << -2.9 << qint64(-2);
    // The largest double below 1 must truncate to 0 and must not be rounded up to 1 first.
    QTest::newRow("just below one") << 0.9999999999999999 << qint64(0);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("largest double below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784);
    QTest::newRow("-2^63 fits") << -9223372036854775808.0 << kMin64;
    QTest::newRow("2^63 does not fit") << 9223372036854775808.0 << kMin64;
    // -1e19 lies below -2^63, which is about -9.22e18, so it takes the out-of-range result.
    QTest::newRow("-1e19") << -1e19 << kMin64;
    QTest::newRow("NaN") << kNaN << kMin64;
    QTest::newRow("+inf") << kInf << kMin64;
    QTest::newRow("-inf") << -kInf << kMin64;
}

void TestHelpers::trunc()
{
    QFETCH(double, x);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(Trunc(x)), expected);
}

void TestHelpers::integerDivision_data()
{
    // "wide" picks Div64. Otherwise both operands pass through Low32 and then Div32, so 32-bit
    // rows are written in qint64 columns as well. "throws" marks rows where EDivByZero is expected
    // and "expected" is not used.
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("throws");

    // -2^31, the one 32-bit dividend whose quotient by -1, 2^31, does not fit in 32 bits.
    const qint64 min32 = std::numeric_limits<qint32>::min();
    QTest::newRow("32: 7 / 2") << qint64(7) << qint64(2) << false << qint64(3) << false;
    // Quotients go toward zero, so -7 / 2 is -3, where floor division would give -4.
    QTest::newRow("32: -7 / 2 toward zero") << qint64(-7) << qint64(2) << false << qint64(-3) << false;
    QTest::newRow("32: 7 / -2 toward zero") << qint64(7) << qint64(-2) << false << qint64(-3) << false;
    QTest::newRow("32: 4320 / 1000") << qint64(4320) << qint64(1000) << false << qint64(4) << false;
    // The true quotient 2^31 cannot be held in 32 bits, so the expected result wraps back to
    // -2^31. In plain C++ this division would be undefined behaviour.
    QTest::newRow("32: min / -1 wraps") << min32 << qint64(-1) << false << min32 << false;
    QTest::newRow("32: 5 / -1") << qint64(5) << qint64(-1) << false << qint64(-5) << false;
    QTest::newRow("32: by zero") << qint64(1) << qint64(0) << false << qint64(0) << true;
    // Zero divided by zero is also a division error, not a NaN or a zero.
    QTest::newRow("32: zero by zero") << qint64(0) << qint64(0) << false << qint64(0) << true;
    QTest::newRow("64: -9 / 4") << qint64(-9) << qint64(4) << true << qint64(-2) << false;
    QTest::newRow("64: min / -1 wraps") << kMin64 << qint64(-1) << true << kMin64 << false;
    // -kMax64, which is -(2^63 - 1), fits in qint64, unlike kMin64 / -1 just above it.
    QTest::newRow("64: max / -1") << kMax64 << qint64(-1) << true << -kMax64 << false;
    QTest::newRow("64: by zero") << kMin64 << qint64(0) << true << qint64(0) << true;
}

void TestHelpers::integerDivision()
{
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(bool, wide);
    QFETCH(qint64, expected);
    QFETCH(bool, throws);

    try {
        // The ternary takes the 64-bit or the 32-bit path, and both results are widened to qint64
        // so that one QCOMPARE covers both.
        const qint64 q = wide ? qint64(Div64(a, b)) : qint64(Div32(Low32(a), Low32(b)));
        // This line is reached only when no exception was thrown, so a row that expects a division
        // error fails here.
        QVERIFY2(!throws, "expected a division error");
        QCOMPARE(q, expected);
    } catch (const EDivByZero &e) {
        QVERIFY2(throws, "unexpected division error");
        QCOMPARE(e.message(), QStringLiteral("Division by zero"));
    }
}

void TestHelpers::toSingle_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<float>("expected");

    // FLT_MAX is exact in double, so this row and its neighbours start from the float limit
    // exactly.
    const double fltMax = FLT_MAX;
    // Doubles at or beyond this midpoint must round to infinity under round-to-nearest, and
    // anything below it must round to FLT_MAX.
    const double edge = 0x1.ffffffp127; // halfway between FLT_MAX and 2^128
    QTest::newRow("0.1 to nearest") << 0.1 << 0.1f;
    // 1 + 2^-24 lies exactly halfway between float 1 and the next float, 1 + 2^-23. The tie goes
    // to the even mantissa, which is 1.
    QTest::newRow("tie to even stays 1") << 1.0 + 0x1p-24 << 1.0f;
    // 1 + 3·2^-24 lies halfway between 1 + 2^-23 (odd mantissa) and 1 + 2^-22 (even mantissa), so
    // this tie rounds up.
    QTest::newRow("tie to even goes up") << 1.0 + 0x3p-24 << 1.0f + 0x1p-22f;
    QTest::newRow("FLT_MAX") << fltMax << FLT_MAX;
    // Values above FLT_MAX but below the midpoint must still give FLT_MAX. The conversion
    // overflows only from the edge on, in both signs.
    QTest::newRow("just above FLT_MAX") << std::nextafter(fltMax, kInf) << FLT_MAX;
    QTest::newRow("just below the edge") << std::nextafter(edge, 0.0) << FLT_MAX;
    QTest::newRow("the edge") << edge << kInfF;
    QTest::newRow("minus the edge") << -edge << -kInfF;
    QTest::newRow("minus just below the edge") << -std::nextafter(edge, 0.0) << -FLT_MAX;
    QTest::newRow("1e300") << 1e300 << kInfF;
    QTest::newRow("-DBL_MAX") << -DBL_MAX << -kInfF;
    QTest::newRow("infinity") << kInf << kInfF;
    // 1e-50 is below half of the smallest float denormal, about 1.4e-45, so it becomes zero. Its
    // negative counterpart must keep the sign bit, which the bitwise check in toSingle() verifies.
    QTest::newRow("too small becomes zero") << 1e-50 << 0.0f;
    QTest::newRow("negative tiny keeps sign") << -1e-50 << -0.0f;
    // The sign of a NaN must carry over. The payload bits are not compared, only isnan and the
    // sign bit.
    QTest::newRow("negative NaN") << -kNaN << -std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("positive NaN") << kNaN << std::numeric_limits<float>::quiet_NaN();
}

void TestHelpers::toSingle()
{
    QFETCH(double, x);
    QFETCH(float, expected);
    const float got = ToSingle(x);
    // NaN never equals itself, so a NaN row is checked by kind and sign instead of by its bits.
    if (std::isnan(expected)) {
        QVERIFY(std::isnan(got));
        QCOMPARE(std::signbit(got), std::signbit(expected));
    } else {
        // The bitwise comparison separates -0.0f from 0.0f and fails on a one-ulp difference that
        // QCOMPARE's fuzzy float comparison would accept.
        QCOMPARE(bitsOf(got), bitsOf(expected));
    }
}

void TestHelpers::log10_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<qint64>("truncated");

    // Every power of ten up to 10^10 is exact in float, because 5^10 is below 2^24. Repeated
    // multiplication therefore produces each power exactly.
    float power = 1.0f;
    for (int k = 0; k <= 10; ++k) {
        // At exact powers of ten, Trunc(Log10(x)) must give k itself. A logarithm even slightly
        // below k would truncate to k - 1.
        QTest::addRow("10^%d", k) << power << qint64(k);
        power *= 10.0f;
    }
    QTest::newRow("999") << 999.0f << qint64(2);
    QTest::newRow("2000") << 2000.0f << qint64(3);
    QTest::newRow("9999") << 9999.0f << qint64(3);
    // The true logarithms of 9999990 and 9999991 are about 6.99999957 and 6.99999996. The rows
    // expect 6 for the first and 7 for the second, as a logarithm held to float precision gives,
    // since the nearest float to the second is 7. The workdaysScaleGrowth rows for the same totals
    // follow from this.
    QTest::newRow("9999990 has seven digits") << 9999990.0f << qint64(6);
    QTest::newRow("9999991 counts as eight") << 9999991.0f << qint64(7);
    QTest::newRow("9999999 counts as eight") << 9999999.0f << qint64(7);
    QTest::newRow("0.5") << 0.5f << qint64(0);
    QTest::newRow("0.01") << 0.01f << qint64(-2);
    // Zero and negative numbers have no logarithm. Whatever Log10 returns for them must truncate
    // to kMin64, as NaN and the infinities do in the trunc rows.
    QTest::newRow("zero") << 0.0f << kMin64;
    QTest::newRow("negative") << -1.0f << kMin64;
}

void TestHelpers::log10()
{
    QFETCH(float, x);
    QFETCH(qint64, truncated);
    QCOMPARE(qint64(Trunc(Log10(x))), truncated);
}

void TestHelpers::power_data()
{
    QTest::addColumn<float>("base");
    QTest::addColumn<float>("exponent");
    QTest::addColumn<float>("expected");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    float tenPower = 1.0f;
    for (int k = 0; k <= 10; ++k) {
        // Each power 10^k up to 10^10 is exact in float, so Power must return exactly that value,
        // bit for bit.
        QTest::addRow("10^%d exact", k) << 10.0f << float(k) << tenPower;
        tenPower *= 10.0f;
    }
    // Any base, even NaN, raised to 0 is 1, as in C's pow.
    QTest::newRow("anything^0") << nan << 0.0f << 1.0f;
    QTest::newRow("0^0") << 0.0f << 0.0f << 1.0f;
    QTest::newRow("0^3") << 0.0f << 3.0f << 0.0f;
    QTest::newRow("0^0.5") << 0.0f << 0.5f << 0.0f;
    // Zero raised to a negative exponent gives positive infinity, for whole and fractional
    // exponents alike.
    QTest::newRow("0^-1") << 0.0f << -1.0f << kInfF;
    QTest::newRow("0^-0.5") << 0.0f << -0.5f << kInfF;
    QTest::newRow("10^-1") << 10.0f << -1.0f << 0.1f;
    QTest::newRow("2^-3") << 2.0f << -3.0f << 0.125f;
    // A negative base with a whole exponent keeps the sign rule: an odd exponent gives a negative
    // result and an even one a positive result.
    QTest::newRow("-2^3") << -2.0f << 3.0f << -8.0f;
    QTest::newRow("-2^4") << -2.0f << 4.0f << 16.0f;
    // 3486784401 is above 2^24, so the float literal rounds to its nearest float. Power must land
    // on that same float.
    QTest::newRow("3^20") << 3.0f << 20.0f << 3486784401.0f;
    QTest::newRow("10^39 overflows") << 10.0f << 39.0f << kInfF;
    QTest::newRow("10^-50 underflows") << 10.0f << -50.0f << 0.0f;
    // 2147483520 is the largest float below 2^31. One to that power, or to 1e10, stays exactly 1.
    QTest::newRow("1^2147483520") << 1.0f << 2147483520.0f << 1.0f;
    QTest::newRow("4^0.5") << 4.0f << 0.5f << 2.0f;
    // The square root of two, rounded to float, must match bit for bit.
    QTest::newRow("2^0.5") << 2.0f << 0.5f << float(std::numbers::sqrt2);
    QTest::newRow("1^1e10") << 1.0f << 1e10f << 1.0f;
    // A negative base with a fractional exponent has no real result and gives NaN, even though
    // (-2)^3 is -8.
    QTest::newRow("-8^(1/3) is NaN") << -8.0f << (1.0f / 3.0f) << nan;
}

void TestHelpers::power()
{
    QFETCH(float, base);
    QFETCH(float, exponent);
    QFETCH(float, expected);
    const float got = Power(base, exponent);
    // NaN rows only require some NaN, without a particular sign or payload.
    if (std::isnan(expected))
        QVERIFY(std::isnan(got));
    else
        QCOMPARE(bitsOf(got), bitsOf(expected));
}

void TestHelpers::workdaysScaleGrowth_data()
{
    // The rows fit this rule: the total is doubled and cut down to a multiple of 10^d, where d is
    // Trunc(Log10(total)). For example, 3999 doubles to 7998 and is cut to 7000 with d = 3, and
    // 12345 doubles to 24690 and is cut to 20000 with d = 4.
    QTest::addColumn<qint32>("total");
    QTest::addColumn<qint32>("scale");

    QTest::newRow("2000 equal to the start scale") << 2000 << 4000;
    QTest::newRow("2160") << 2160 << 4000;
    QTest::newRow("3999") << 3999 << 7000;
    QTest::newRow("9999") << 9999 << 19000;
    QTest::newRow("10000") << 10000 << 20000;
    QTest::newRow("12345") << 12345 << 20000;
    QTest::newRow("19999") << 19999 << 30000;
    // With d = 6, 2 × 9999990 = 19999980 is cut to 19000000.
    QTest::newRow("9999990") << 9999990 << 19000000;
    // Because Log10 lets 9999991 reach d = 7, its double 19999982 is cut to the multiple of 10^7,
    // which is 10000000.
    QTest::newRow("9999991 seen as eight digits") << 9999991 << 10000000;
    QTest::newRow("9999999 seen as eight digits") << 9999999 << 10000000;
    QTest::newRow("1000000000") << 1000000000 << 2000000000;
    // Twice the total no longer fits 32 bits; the scale is worked out in 64.
    QTest::newRow("1073741824") << 1073741824 << 2000000000;
    QTest::newRow("1499999999 just below the cap") << 1499999999 << 2000000000;
    // 3000000000 is above 2147483647, so the result is capped at qint32's maximum.
    QTest::newRow("1500000000 grows to 3000000000, capped") << 1500000000 << 2147483647;
    QTest::newRow("2147483647 the largest total") << 2147483647 << 2147483647;
}

void TestHelpers::workdaysScaleGrowth()
{
    QFETCH(qint32, total);
    QFETCH(qint32, scale);
    QCOMPARE(GrownWorkdaysScale(total), scale);
}

void TestHelpers::totalWorkdays_data()
{
    QTest::addColumn<qint32>("days");
    QTest::addColumn<float>("fte");
    QTest::addColumn<float>("factor");
    QTest::addColumn<qint32>("workdays");

    // Up to 6 days every day counts, up to 13 all but 2, up to 20 all but 4;
    // from 21 on the efficiency factor gives the share.
    QTest::newRow("1 day") << 1 << 3.0f << 0.6f << 3;
    // Up to 6 days every day counts in full: 6 days × 3 FTE = 18.
    QTest::newRow("6 days") << 6 << 3.0f << 0.6f << 18;
    // 7 days leaves 5 that count: 5 × 3 = 15.
    QTest::newRow("7 days, 2 off") << 7 << 3.0f << 0.6f << 15;
    // 13 days leaves 11 that count: 11 × 3 = 33. At 14 days, 4 are off: 10 × 3 = 30.
    QTest::newRow("13 days") << 13 << 3.0f << 0.6f << 33;
    QTest::newRow("14 days, 4 off") << 14 << 3.0f << 0.6f << 30;
    QTest::newRow("20 days") << 20 << 3.0f << 0.6f << 48;
    // From 21 days the factor applies: 21 × 3 × 0.6 = 37.8, which rounds to 38.
    QTest::newRow("21 days, the factor") << 21 << 3.0f << 0.6f << 38; // 37.8
    // 93 × 30 × 0.6 = 1674, the figure Calibrated() stores as TotalWorkdays.
    QTest::newRow("93 days, 30 FTE: the start-up's") << 93 << 30.0f << 0.6f << 1674;
    QTest::newRow("0 days, the factor") << 0 << 3.0f << 0.6f << 0;
    // Negative day counts take the factor branch: -10 × 3 × 0.5 = -15.
    QTest::newRow("negative days, the factor") << -10 << 3.0f << 0.5f << -15;
    // Half a workday rounds to the even one.
    QTest::newRow("2.5 rounds down") << 5 << 0.5f << 0.6f << 2;
    QTest::newRow("3.5 rounds up") << 1 << 3.5f << 0.6f << 4;
    // 0.7f is slightly below 0.7 (about 0.69999999), so 5 × 0.7f falls just short of 3.5 and
    // rounds to 3, not to the even 4.
    QTest::newRow("a hair below 3.5") << 7 << 0.7f << 0.6f << 3; // 5 × 0.7f
    // Products beyond qint32 saturate at its limits instead of wrapping. A NaN FTE gives 0, and an
    // infinite FTE gives the maximum.
    QTest::newRow("beyond 32 bits") << 2147483647 << 1e9f << 0.6f << 2147483647;
    QTest::newRow("below 32 bits") << -2147483647 - 1 << 1e9f << 0.6f << -2147483647 - 1;
    QTest::newRow("no number") << 30 << std::numeric_limits<float>::quiet_NaN() << 0.6f << 0;
    QTest::newRow("infinite") << 30 << std::numeric_limits<float>::infinity() << 0.6f << 2147483647;
}

void TestHelpers::totalWorkdays()
{
    QFETCH(qint32, days);
    QFETCH(float, fte);
    QFETCH(float, factor);
    QFETCH(qint32, workdays);
    QCOMPARE(TotalWorkdaysFor(days, fte, factor), workdays);
}

// ---- dates -----------------------------------------------------------------

void TestHelpers::msecs_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<qint64>("ms");
    // "back" is the day value MSecsToDateTime must give for "ms", compared bit for bit. NaN skips
    // that check.
    QTest::addColumn<double>("back"); // MSecsToDateTime(ms), NaN when not checked

    QTest::newRow("day 0") << 0.0 << qint64(0) << 0.0;
    // Day 1 at noon is 36 hours after day 0, which is 36 × 3600000 = 129600000 ms.
    QTest::newRow("day 1 noon") << 1.5 << qint64(129600000) << 1.5;
    QTest::newRow("1 March 2024") << 45352.0 << qint64(45352) * 86400000 << 45352.0;
    // A negative day value has its whole part as the day and its fraction as the time forward from
    // that day's midnight. So -1.25 is day -1 at 06:00, and -24 h + 6 h = -18 h = -64800000 ms,
    // not -30 hours.
    QTest::newRow("before day 0: time counts forward")
        << -1.25 << qint64(-64800000) << -1.25;
    QTest::newRow("two days before day 0") << -2.0 << qint64(-172800000) << -2.0;
    // 0.6 ms past the start of day 1 rounds to 1 ms, giving 86400001.
    QTest::newRow("time rounded to the ms") << 1.0 + 0.6 / 86400000.0 << qint64(86400001) << kNaN;
    // 0.99999999999 days is about 86399999.999 ms, which rounds to the start of day 1.
    QTest::newRow("end of day rounds to next") << 0.99999999999 << qint64(86400000) << kNaN;
    QTest::newRow("1e300 saturates") << 1e300 << kMax64 << kNaN;
    QTest::newRow("-1e300 saturates") << -1e300 << kMin64 << kNaN;
    QTest::newRow("+inf saturates") << kInf << kMax64 << kNaN;
    QTest::newRow("-inf saturates") << -kInf << kMin64 << kNaN;
    // kMax64 / 86400000 is about 106751991167.3, so day 106751991167 at midnight is the last whole
    // day whose millisecond count fits in qint64. Its fraction .75 pushes it past that and it
    // saturates.
    QTest::newRow("last whole day that fits") << 106751991167.0 << qint64(106751991167) * 86400000
                                              << 106751991167.0;
    QTest::newRow("last day plus time saturates") << 106751991167.75 << kMax64 << kNaN;
}

void TestHelpers::msecs()
{
    QFETCH(double, date);
    QFETCH(qint64, ms);
    QFETCH(double, back);
    QCOMPARE(qint64(DateTimeToMSecs(date)), ms);
    if (!std::isnan(back))
        COMPARE_EXACTLY(MSecsToDateTime(ms), back);
    // Every millisecond count converts without overflow.
    QVERIFY(std::isfinite(MSecsToDateTime(ms)));
}

void TestHelpers::daysBetween_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<qint64>("days");

    const double start = double(day(2024, 3, 1));
    QTest::newRow("same day") << start << start << qint64(0);
    QTest::newRow("next day") << start + 1 << start << qint64(1);
    QTest::newRow("order does not matter") << start << start + 92 << qint64(92);
    // February 2024 is a leap month, so 1 February to 1 March spans 29 days.
    QTest::newRow("leap February") << double(day(2024, 3, 1)) << double(day(2024, 2, 1)) << qint64(29);
    // Only whole days count: 1.999 days gives 1, and 0.9999 of a day gives 0.
    QTest::newRow("part of a day is cut") << start + 1.999 << start << qint64(1);
    QTest::newRow("23h59 is no day") << start + 0.9999 << start << qint64(0);
    // From day -2 to day 1 is 3 days. This passes the point where the day and fraction encoding
    // changes sign.
    QTest::newRow("across day 0") << -2.0 << 1.0 << qint64(3);
    // -1.25 is 06:00 of day -1, only 18 hours before day 0, so no whole day lies between them.
    QTest::newRow("18 hours before day 0") << -1.25 << 0.0 << qint64(0);
    // Both values saturate to the extreme millisecond counts. Their span of about 2^64 ms, divided
    // by 86400000, gives 213503982334 days, so the subtraction must not overflow 64 bits.
    QTest::newRow("whole range without overflow") << 1e300 << -1e300 << qint64(213503982334);
}

void TestHelpers::daysBetween()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(qint64, days);
    QCOMPARE(qint64(DaysBetween(a, b)), days);
    // Each row is checked with its arguments in both orders, so the count is the same whichever
    // date comes first.
    QCOMPARE(qint64(DaysBetween(b, a)), days);
}

void TestHelpers::incHour_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<qint64>("hours");
    QTest::addColumn<double>("expected");

    const double start = double(day(2024, 3, 1));
    QTest::newRow("one day") << start << qint64(24) << start + 1;
    QTest::newRow("one day back") << start << qint64(-24) << start - 1;
    // 720 hours is 30 days, so 1 March becomes 31 March.
    QTest::newRow("thirty days") << start << qint64(720) << double(day(2024, 3, 31));
    QTest::newRow("half a day") << start << qint64(12) << start + 0.5;
    QTest::newRow("zero") << start << qint64(0) << start;
    QTest::newRow("into the days before day 0") << 0.0 << qint64(-48) << -2.0;
    // Day 0 minus 18 hours is 06:00 of day -1, which is encoded as -1.25 under the rule in
    // msecs_data.
    QTest::newRow("6 hours before day 0") << 0.0 << qint64(-18) << -1.25;
    // Day -1 at midnight plus 6 hours is 06:00 of the same day, which is also -1.25. Moving
    // forward in time makes the value more negative here.
    QTest::newRow("within a day before day 0") << -1.0 << qint64(6) << -1.25;
    // Hour counts too large for milliseconds saturate to the day values of the extreme millisecond
    // counts.
    QTest::newRow("huge count saturates") << start << kMax64 << MSecsToDateTime(kMax64);
    QTest::newRow("huge negative count saturates") << start << kMin64 << MSecsToDateTime(kMin64);
}

void TestHelpers::incHour()
{
    QFETCH(double, date);
    QFETCH(qint64, hours);
    QFETCH(double, expected);
    COMPARE_EXACTLY(IncHour(date, hours), expected);
}

void TestHelpers::incMonth_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("expected");

    // The day of month is clipped to the target month's length, so 31 January plus one month
    // becomes the last day of February.
    QTest::newRow("31 Jan 2024 +1 is leap Feb end") << double(day(2024, 1, 31)) << 1 << double(day(2024, 2, 29));
    QTest::newRow("31 Jan 2023 +1 is Feb end") << double(day(2023, 1, 31)) << 1 << double(day(2023, 2, 28));
    // 1900 is divisible by 100 but not by 400, so it has no leap day. 2000 is divisible by 400 and
    // has one.
    QTest::newRow("31 Jan 1900 +1, no leap day") << double(day(1900, 1, 31)) << 1 << double(day(1900, 2, 28));
    QTest::newRow("31 Jan 2000 +1, leap day") << double(day(2000, 1, 31)) << 1 << double(day(2000, 2, 29));
    QTest::newRow("30 Nov 2023 +3") << double(day(2023, 11, 30)) << 3 << double(day(2024, 2, 29));
    // Adding months to 31 December rolls into the next year, and March has 31 days, so no clipping
    // happens.
    QTest::newRow("31 Dec 2023 +3") << double(day(2023, 12, 31)) << 3 << double(day(2024, 3, 31));
    QTest::newRow("31 Aug +1 is 30 Sep") << double(day(2024, 8, 31)) << 1 << double(day(2024, 9, 30));
    QTest::newRow("1 Mar 2024 +3") << double(day(2024, 3, 1)) << 3 << double(day(2024, 6, 1));
    QTest::newRow("zero months") << double(day(2024, 1, 31)) << 0 << double(day(2024, 1, 31));
    QTest::newRow("31 Mar -1") << double(day(2024, 3, 31)) << -1 << double(day(2024, 2, 29));
    // Minus 13 months crosses a year backwards: January 2024 becomes December 2022.
    QTest::newRow("15 Jan -13") << double(day(2024, 1, 15)) << -13 << double(day(2022, 12, 15));
    // 29 February plus 12 months becomes 28 February 2025, which is not a leap year. Plus 48
    // months reaches leap year 2028 and keeps the 29th.
    QTest::newRow("29 Feb +12") << double(day(2024, 2, 29)) << 12 << double(day(2025, 2, 28));
    QTest::newRow("29 Feb +48") << double(day(2024, 2, 29)) << 48 << double(day(2028, 2, 29));
    QTest::newRow("time of day kept") << double(day(2024, 3, 1)) + 0.25 << 1 << double(day(2024, 4, 1)) + 0.25;
    // -1.25 is 29 December 1899 at 06:00. One month later it is 29 January 1900, a positive day,
    // so the same 06:00 is written as day + 0.25.
    QTest::newRow("before day 0 to after") << -1.25 << 1 << double(day(1900, 1, 29)) + 0.25;
    // Noon on 30 January 1900, two months back, is noon on 30 November 1899, a negative day. The
    // time counts forward there, so noon is written as day - 0.5.
    QTest::newRow("after day 0 to before") << double(day(1900, 1, 30)) + 0.5 << -2 << double(day(1899, 11, 30)) - 0.5;
    // 24288 months is 2024 years, which leads back to 1 March of year 0. That is -693899, one day
    // after the 29 February of year 0 anchored in civilAnchors.
    QTest::newRow("many months back") << double(day(2024, 3, 1)) << -24288 << -693899.0; // 1 March of year 0
    QTest::newRow("NaN stays") << kNaN << 1 << kNaN;
}

void TestHelpers::incMonth()
{
    QFETCH(double, date);
    QFETCH(int, months);
    QFETCH(double, expected);
    const double got = IncMonth(date, months);
    if (std::isnan(expected))
        QVERIFY(std::isnan(got));
    else
        COMPARE_EXACTLY(got, expected);
}

void TestHelpers::civilAnchors_data()
{
    QTest::addColumn<qint64>("dayNumber");
    QTest::addColumn<qint64>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("dayOfMonth");

    // Day 0 is 30 December 1899, so day 2 is 1 January 1900. The calendar is the proleptic
    // Gregorian one, with a year 0.
    QTest::newRow("day 0") << qint64(0) << qint64(1899) << 12 << 30;
    QTest::newRow("day 2") << qint64(2) << qint64(1900) << 1 << 1;
    QTest::newRow("day -1") << qint64(-1) << qint64(1899) << 12 << 29;
    QTest::newRow("10 July 2018") << qint64(43291) << qint64(2018) << 7 << 10;
    QTest::newRow("1 March 2024") << qint64(45352) << qint64(2024) << 3 << 1;
    QTest::newRow("29 Feb 2024") << qint64(45351) << qint64(2024) << 2 << 29;
    QTest::newRow("1 Jan of year 1") << qint64(-693593) << qint64(1) << 1 << 1;
    QTest::newRow("31 Dec of year 0") << qint64(-693594) << qint64(0) << 12 << 31;
    // Year 0 is divisible by 400, so it is a leap year with a 29 February.
    QTest::newRow("29 Feb of year 0") << qint64(-693900) << qint64(0) << 2 << 29;
    QTest::newRow("1 Jan 10000") << qint64(2958466) << qint64(10000) << 1 << 1;
}

void TestHelpers::civilAnchors()
{
    QFETCH(qint64, dayNumber);
    QFETCH(qint64, year);
    QFETCH(int, month);
    QFETCH(int, dayOfMonth);

    const TCivilDate civil = CivilFromDayNumber(dayNumber);
    QCOMPARE(qint64(civil.year), year);
    QCOMPARE(civil.month, month);
    QCOMPARE(civil.day, dayOfMonth);
    // Each anchor must also convert back from its civil date to the same day number.
    QCOMPARE(qint64(DayNumberFromCivil(year, month, dayOfMonth)), dayNumber);
}

void TestHelpers::civilAgreesWithQDate()
{
    // Qt counts years without a year 0; the civil date has one.
    for (qint64 d = -1000000; d <= 3000000; d += 7) {
        // ToQDate is checked against the independent CivilFromDayNumber every seventh day, over
        // about 11000 years on either side of the epoch.
        const QDate q = ToQDate(d);
        const TCivilDate civil = CivilFromDayNumber(d);
        // Qt numbers the year before 1 AD as -1, while the civil date calls it 0, so negative Qt
        // years move up by one before comparing.
        const qint64 qYear = q.year() < 0 ? q.year() + 1 : q.year();
        if (civil.year != qYear || civil.month != q.month() || civil.day != q.day())
            QFAIL(qPrintable(QStringLiteral("day %1").arg(d)));
        if (DayNumberFromCivil(civil.year, civil.month, civil.day) != d)
            QFAIL(qPrintable(QStringLiteral("round trip of day %1").arg(d)));
    }
    // The extremes convert both ways without overflow.
    for (const qint64 d : {kMin64, kMin64 + 1, kMax64 - 1, kMax64}) {
        // Day numbers at the 64-bit extremes must survive the round trip through a civil date
        // without overflowing.
        const TCivilDate civil = CivilFromDayNumber(d);
        QCOMPARE(qint64(DayNumberFromCivil(civil.year, civil.month, civil.day)), d);
    }
    // The first or last day of a year at the 64-bit extremes would lie far beyond the range, so
    // the result is expected to clamp to kMax64 or kMin64.
    QCOMPARE(qint64(DayNumberFromCivil(kMax64, 12, 31)), kMax64);
    QCOMPARE(qint64(DayNumberFromCivil(kMin64, 1, 1)), kMin64);
}

void TestHelpers::qdateConversion_data()
{
    QTest::addColumn<qint64>("dayNumber");
    QTest::addColumn<QDate>("date");

    QTest::newRow("day 0") << qint64(0) << QDate(1899, 12, 30);
    QTest::newRow("10 July 2018") << qint64(43291) << QDate(2018, 7, 10);
    QTest::newRow("1 March 2024") << qint64(45352) << QDate(2024, 3, 1);
    // 1 January 1800 is 36522 days before day 0.
    QTest::newRow("before day 0") << qint64(-36522) << QDate(1800, 1, 1);
    // A day number beyond the dates QDate can hold gives an invalid QDate, and an invalid QDate
    // gives kInvalidInteger in the other direction.
    QTest::newRow("beyond Qt's range") << kMax64 << QDate();
}

void TestHelpers::qdateConversion()
{
    QFETCH(qint64, dayNumber);
    QFETCH(QDate, date);
    QCOMPARE(ToQDate(dayNumber), date);
    if (date.isValid())
        QCOMPARE(qint64(FromQDate(date)), dayNumber);
    else
        QCOMPARE(qint64(FromQDate(date)), kInvalidInteger);
}

void TestHelpers::today()
{
    // SetTodayForTesting replaces the clock with a function. An empty function puts the real date
    // back.
    SetTodayForTesting([] { return 45352.0; });
    QCOMPARE(Today(), 45352.0);
    SetTodayForTesting({});
    // The real date is read before and after Today(), so the check still passes if midnight passes
    // between the calls.
    const double before = double(FromQDate(QDate::currentDate()));
    const double now = Today();
    const double after = double(FromQDate(QDate::currentDate()));
    QVERIFY(now == before || now == after);
}

void TestHelpers::dateToStr_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const double march1 = double(day(2024, 3, 1));
    QTest::newRow("US") << march1 << QStringLiteral("M/d/yyyy") << QStringLiteral("3/1/2024");
    QTest::newRow("German") << march1 << QStringLiteral("dd.MM.yyyy") << QStringLiteral("01.03.2024");
    QTest::newRow("ISO") << double(day(2018, 7, 10)) << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2018-07-10");
    // Even a pattern with two year letters writes the whole year.
    QTest::newRow("two-digit year letters still write the year")
        << march1 << QStringLiteral("d/M/yy") << QStringLiteral("1/3/2024");
    QTest::newRow("time of day ignored") << march1 + 0.99 << QStringLiteral("M/d/yyyy") << QStringLiteral("3/1/2024");
    // -1.25 belongs to day -1, so the date written is 29 December 1899 and the 06:00 part is
    // ignored.
    QTest::newRow("before day 0 keeps its day") << -1.25 << QStringLiteral("M/d/yyyy") << QStringLiteral("12/29/1899");
    QTest::newRow("year 12345") << double(DayNumberFromCivil(12345, 6, 7)) << QStringLiteral("M/d/yyyy")
                                << QStringLiteral("6/7/12345");
    // A negative year is written with its sign and padded to four digits.
    QTest::newRow("year -5") << double(DayNumberFromCivil(-5, 6, 7)) << QStringLiteral("dd.MM.yyyy")
                             << QStringLiteral("07.06.-0005");
    QTest::newRow("year 5 padded") << double(DayNumberFromCivil(5, 1, 2)) << QStringLiteral("yyyy-MM-dd")
                                   << QStringLiteral("0005-01-02");
    QTest::newRow("names") << march1 << QStringLiteral("ddd d MMM yyyy") << QStringLiteral("Fri 1 Mar 2024");
    // Day 0, 30 December 1899, was a Saturday, so day -1 is a Friday.
    QTest::newRow("long names") << 0.0 << QStringLiteral("dddd, MMMM d") << QStringLiteral("Saturday, December 30");
    QTest::newRow("weekday before day 0") << -1.0 << QStringLiteral("ddd") << QStringLiteral("Fri");
    // Text between single quotes is copied literally, a doubled quote writes one quote, and an
    // unterminated quote runs to the end of the pattern.
    QTest::newRow("quoted letters") << march1 << QStringLiteral("'d' d 'of' M") << QStringLiteral("d 1 of 3");
    QTest::newRow("doubled quote outside") << march1 << QStringLiteral("d''M") << QStringLiteral("1'3");
    QTest::newRow("doubled quote inside") << march1 << QStringLiteral("'it''s' d") << QStringLiteral("it's 1");
    QTest::newRow("unterminated quote") << march1 << QStringLiteral("d 'M yyyy") << QStringLiteral("1 M yyyy");
    // Letters other than the date letters, including time letters and format signs, are copied
    // unchanged.
    QTest::newRow("other letters literal") << march1 << QStringLiteral("d/M/yyyy h:mm %s") << QStringLiteral("1/3/2024 h:mm %s");
    QTest::newRow("empty pattern") << march1 << QString() << QString();
}

void TestHelpers::dateToStr()
{
    QFETCH(double, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(DateToStr(date, pattern), expected);
}

void TestHelpers::readTypedDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected"); // invalid: no date

    const QLocale us = kUnitedStates;
    const QLocale c = QLocale::c();
    const QLocale german = kGermany;
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QDate january5(2027, 1, 5);
    // As people type them, with the separators or without.
    QTest::newRow("en_US") << us << "1/5/2027" << january5;
    QTest::newRow("en_US, leading zeros") << us << "01/05/2027" << january5;
    QTest::newRow("en_US, digits alone") << us << "01052027" << january5;
    QTest::newRow("en_US, two-digit year") << us << "1/5/27" << january5;
    QTest::newRow("en_US, six digits") << us << "010527" << january5;
    // With no year typed, the year of the shown date, 18 December 2026, is used.
    QTest::newRow("en_US, no year") << us << "1/5" << QDate(2026, 1, 5);
    QTest::newRow("en_US, four digits") << us << "0105" << QDate(2026, 1, 5);
    QTest::newRow("en_US, other separators and blanks") << us << " 1 - 5 . 2027 " << january5;
    QTest::newRow("en_US, a month's name") << us << "Jan 5 2027" << january5;
    QTest::newRow("en_US, a leap day") << us << "2/29/2028" << QDate(2028, 2, 29);
    QTest::newRow("en_US, no leap day") << us << "2/29/2027" << QDate();
    QTest::newRow("en_US, month 13") << us << "13/5/2027" << QDate();
    QTest::newRow("en_US, day 0") << us << "1/0/2027" << QDate();
    // Too many or too few parts, seven digits run together, a three-digit day or a five-digit year
    // all give no date, which is written as an invalid QDate.
    QTest::newRow("en_US, four parts") << us << "1/5/2027/3" << QDate();
    QTest::newRow("en_US, one number") << us << "5" << QDate();
    QTest::newRow("en_US, seven digits") << us << "0105202" << QDate();
    QTest::newRow("en_US, a three-digit day") << us << "1/005/2027" << QDate();
    QTest::newRow("en_US, a five-digit year") << us << "1/5/20270" << QDate();
    QTest::newRow("en_US, two names") << us << "Jan Feb 2027" << QDate();
    QTest::newRow("en_US, nothing") << us << "" << QDate();
    QTest::newRow("en_US, a separator alone") << us << "/" << QDate();
    // A three-digit year is taken as it stands, so 105 is the year 105 and is not widened.
    QTest::newRow("en_US, a three-digit year") << us << "1/5/105" << QDate(105, 1, 5);
    // Two digits of a year: the nearest year so ending, 2026 being shown.
    QTest::newRow("en_US, 76 is 2076") << us << "1/5/76" << QDate(2076, 1, 5);
    QTest::newRow("en_US, 77 is 1977") << us << "1/5/77" << QDate(1977, 1, 5);
    // 7 is 19 years back to 2007 but 81 years forward to 2107.
    QTest::newRow("en_US, 7 is 2007") << us << "1/5/7" << QDate(2007, 1, 5);
    // Arabic-Indic digits are read as their values, giving 1/5/2027.
    QTest::newRow("en_US, Arabic-Indic digits") << us << "\u0661/\u0665/\u0662\u0660\u0662\u0667" << january5;
    QTest::newRow("C") << c << "5 Jan 2027" << january5;
    QTest::newRow("C, in full and small letters") << c << "5 january 2027" << january5;
    QTest::newRow("C, the month's number") << c << "5 1 2027" << january5;
    QTest::newRow("C, digits alone") << c << "05012027" << january5;
    QTest::newRow("C, without blanks") << c << "5Jan2027" << january5;
    // A month name matches by a prefix of three letters or more. "Ju" is too short, and it fits
    // both June and July.
    QTest::newRow("C, three letters or more") << c << "5 Sept 2027" << QDate(2027, 9, 5);
    QTest::newRow("C, two letters") << c << "5 Ju 2027" << QDate();
    QTest::newRow("C, no month") << c << "5 Jxx 2027" << QDate();
    QTest::newRow("de_DE") << german << "5.1.2027" << january5;
    QTest::newRow("de_DE, zeros") << german << "05.01.2027" << january5;
    QTest::newRow("de_DE, digits alone") << german << "05012027" << january5;
    QTest::newRow("de_DE, no year") << german << "5.1." << QDate(2026, 1, 5);
    QTest::newRow("de_DE, the month's German name") << german << "5. M\u00e4rz 2027" << QDate(2027, 3, 5);
    QTest::newRow("de_DE, abbreviated with a point") << german << "5. Okt. 2027" << QDate(2027, 10, 5);
    // In the German order the day comes first, so 1.5.2027 is 1 May.
    QTest::newRow("de_DE, the day first") << german << "1.5.2027" << QDate(2027, 5, 1);
    // The Swedish pattern puts the year first.
    QTest::newRow("sv_SE, the year first") << swedish << "2027-01-05" << january5;
    QTest::newRow("sv_SE, digits alone") << swedish << "20270105" << january5;
    QTest::newRow("sv_SE, no year") << swedish << "1-5" << QDate(2026, 1, 5);
}

// A date typed whole into a date edit, read in the order of the locale's
// pattern (the one the program shows, its year widened to four digits),
// 18 December 2026 being shown.
void TestHelpers::readTypedDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    // The pattern is the one the program shows for the locale, with its year widened to four
    // digits. The typed parts are read in its order.
    const QString pattern = TFormatSettings::fromLocale(locale).shortDateFormat;
    // Both the locale and the C locale are passed in. The shown date of 18 December 2026 fills in
    // a missing year and is the reference for two-digit years.
    QCOMPARE(ReadTypedDate(typed, pattern, {locale, QLocale::c()}, QDate(2026, 12, 18)), expected);
}

// ---- text ------------------------------------------------------------------

void TestHelpers::fourDigitYearPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Any unquoted run of y letters, from one to five, becomes exactly four.
    QTest::newRow("US") << QStringLiteral("M/d/yy") << QStringLiteral("M/d/yyyy");
    QTest::newRow("German") << QStringLiteral("dd.MM.yy") << QStringLiteral("dd.MM.yyyy");
    QTest::newRow("already four") << QStringLiteral("yyyy-MM-dd") << QStringLiteral("yyyy-MM-dd");
    QTest::newRow("one y") << QStringLiteral("d/M/y") << QStringLiteral("d/M/yyyy");
    QTest::newRow("five y") << QStringLiteral("yyyyy") << QStringLiteral("yyyy");
    QTest::newRow("year first") << QStringLiteral("yy/MM/dd") << QStringLiteral("yyyy/MM/dd");
    // Letters inside quotes are left alone, and so is the doubled quote.
    QTest::newRow("quoted y untouched") << QStringLiteral("'yy' yy") << QStringLiteral("'yy' yyyy");
    QTest::newRow("doubled quote") << QStringLiteral("d''yy") << QStringLiteral("d''yyyy");
    QTest::newRow("empty") << QString() << QString();
}

void TestHelpers::fourDigitYearPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FourDigitYearPattern(pattern), expected);
}

void TestHelpers::settingsFromLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("fteText");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("3/1/2024")
                           << QStringLiteral("15.3");
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("01.03.2024")
                           << QStringLiteral("15,3");
}

void TestHelpers::settingsFromLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, dateText);
    QFETCH(QString, fteText);

    const TFormatSettings settings = TFormatSettings::fromLocale(locale);
    // Settings made from any locale write four-digit years.
    QVERIFY(settings.shortDateFormat.contains(QStringLiteral("yyyy")));
    QCOMPARE(DateToStr(double(day(2024, 3, 1)), settings.shortDateFormat), dateText);
    // 15.25f is exact in float and rounds half away from zero to 15.3. It is written with the
    // locale's separator.
    QCOMPARE(FormatFTE(15.25f, settings.decimalSeparator), fteText);
}

void TestHelpers::globalSettings()
{
    // Before any test changes them, the global settings are the C locale's.
    const TFormatSettings c = TFormatSettings::fromLocale(QLocale::c());
    QCOMPARE(FormatSettings().shortDateFormat, c.shortDateFormat);
    QCOMPARE(FormatSettings().decimalSeparator, QStringLiteral("."));

    SetFormatSettings(TFormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(DateToStr(double(day(2024, 3, 1))), QStringLiteral("01.03.2024"));
    QCOMPARE(FormatFTE(30.0f), QStringLiteral("30,0"));
    QCOMPARE(StrToFloat(QStringLiteral("1,5")), 1.5);
    // Under German settings StrToFloat takes only the comma, so the point form is refused with
    // EConvertError.
    QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(QStringLiteral("1.5")));

    // Setting the C locale back restores the settings that the later tests rely on.
    SetFormatSettings(c);
    QCOMPARE(FormatFTE(30.0f), QStringLiteral("30.0"));
    QCOMPARE(StrToFloat(QStringLiteral("1.5")), 1.5);
}

void TestHelpers::intToStr_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << qint64(0) << QStringLiteral("0");
    // IntToStr never groups digits.
    QTest::newRow("no grouping") << qint64(1234567) << QStringLiteral("1234567");
    QTest::newRow("negative") << qint64(-54) << QStringLiteral("-54");
    QTest::newRow("maximum") << kMax64 << QStringLiteral("9223372036854775807");
    // The most negative value is written in full, even though negating it would not fit in qint64.
    QTest::newRow("minimum") << kMin64 << QStringLiteral("-9223372036854775808");
}

void TestHelpers::intToStr()
{
    QFETCH(qint64, n);
    QFETCH(QString, expected);
    QCOMPARE(IntToStr(n), expected);
}

void TestHelpers::percentages_data()
{
    QTest::addColumn<qint64>("percentage");
    QTest::addColumn<QString>("shown");  // the window and the report
    QTest::addColumn<QString>("spoken"); // assistive technologies

    // The shown form has no space before the percent sign. The spoken form has one.
    QTest::newRow("zero") << qint64(0) << "0%"
                          << "0 %";
    QTest::newRow("80") << qint64(80) << "80%"
                        << "80 %";
    QTest::newRow("a fall") << qint64(-40) << "-40%"
                            << "-40 %";
    // The value lies below the 32-bit range and must not be truncated to 32 bits.
    QTest::newRow("below 32 bits") << qint64(-2147483648LL) - 100 << "-2147483748%"
                                   << "-2147483748 %";
}

void TestHelpers::percentages()
{
    QFETCH(qint64, percentage);
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(ShownPercentage(percentage), shown);
    QCOMPARE(SpokenPercentage(percentage), spoken);
}

void TestHelpers::formatFTE_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    const QString dot = QStringLiteral(".");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("30") << 30.0f << dot << QStringLiteral("30.0");
    QTest::newRow("comma") << 30.0f << QStringLiteral(",") << QStringLiteral("30,0");
    // Exact halves such as 15.25f and 0.25f round away from zero.
    QTest::newRow("15.25 half away up") << 15.25f << dot << QStringLiteral("15.3");
    QTest::newRow("0.25 half away up") << 0.25f << dot << QStringLiteral("0.3");
    QTest::newRow("0.75") << 0.75f << dot << QStringLiteral("0.8");
    QTest::newRow("-1.25 half away down") << -1.25f << dot << QStringLiteral("-1.3");
    // The decision rests on the float's exact value. 0.35f is about 0.34999999 and becomes 0.3,
    // while 0.15f is about 0.15000001 and becomes 0.2.
    QTest::newRow("0.35 is below the half") << 0.35f << dot << QStringLiteral("0.3");
    QTest::newRow("0.45 is below the half") << 0.45f << dot << QStringLiteral("0.4");
    QTest::newRow("0.15 is above the half") << 0.15f << dot << QStringLiteral("0.2");
    QTest::newRow("0.05 is above the half") << 0.05f << dot << QStringLiteral("0.1");
    QTest::newRow("-0.05") << -0.05f << dot << QStringLiteral("-0.1");
    // 9.95f is about 9.9499998 and 20.05f is about 20.0499992, so both round down.
    QTest::newRow("9.95 is below the half") << 9.95f << dot << QStringLiteral("9.9");
    QTest::newRow("20.05 is below the half") << 20.05f << dot << QStringLiteral("20.0");
    QTest::newRow("20.1") << 20.1f << dot << QStringLiteral("20.1");
    QTest::newRow("2.5 exact") << 2.5f << dot << QStringLiteral("2.5");
    // Rounding can carry into the units: 9.96 becomes 10.0, and -99.97 becomes -100.0.
    QTest::newRow("carry into the units") << 9.96f << dot << QStringLiteral("10.0");
    QTest::newRow("negative carry") << -99.97f << dot << QStringLiteral("-100.0");
    QTest::newRow("zero") << 0.0f << dot << QStringLiteral("0.0");
    // Zeros of either sign, and small negatives that round to zero, are written without a minus
    // sign.
    QTest::newRow("negative zero") << -0.0f << dot << QStringLiteral("0.0");
    QTest::newRow("small negative rounds to zero") << -0.04f << dot << QStringLiteral("0.0");
    QTest::newRow("denormal") << std::numeric_limits<float>::denorm_min() << dot << QStringLiteral("0.0");
    QTest::newRow("negative denormal") << -std::numeric_limits<float>::denorm_min() << dot << QStringLiteral("0.0");
    QTest::newRow("2^24 + 2") << 16777218.0f << dot << QStringLiteral("16777218.0");
    QTest::newRow("1e10") << 1e10f << dot << QStringLiteral("10000000000.0");
    // Large values are written with every integer digit, never in exponent form, up to FLT_MAX
    // with 39 digits.
    QTest::newRow("-9.223372e18") << -9223372036854775808.0f << dot << QStringLiteral("-9223372036854775808.0");
    QTest::newRow("FLT_MAX")
        << FLT_MAX << dot << QStringLiteral("340282346638528859811704183484516925440.0");
    QTest::newRow("-FLT_MAX")
        << -FLT_MAX << QStringLiteral(",") << QStringLiteral("-340282346638528859811704183484516925440,0");
    // Infinities and NaNs are written in capitals and keep their sign.
    QTest::newRow("inf") << kInfF << dot << QStringLiteral("INF");
    QTest::newRow("-inf") << -kInfF << dot << QStringLiteral("-INF");
    QTest::newRow("NaN") << nan << dot << QStringLiteral("NAN");
    QTest::newRow("negative NaN") << -nan << dot << QStringLiteral("-NAN");
}

void TestHelpers::formatFTE()
{
    QFETCH(float, value);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(FormatFTE(value, separator), expected);
}

// Each figure gets the fewest decimals, at least one, that make the two texts differ when the
// values differ. Equal values keep one decimal.
void TestHelpers::distinctFTE_data()
{
    QTest::addColumn<float>("before");
    QTest::addColumn<float>("after");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("shownAfter");

    const QString dot = QStringLiteral(".");
    QTest::newRow("one decimal tells them apart") << 30.0f << 20.0f << dot << "30.0"
                                                  << "20.0";
    QTest::newRow("the same") << 2.0f << 2.0f << dot << "2.0"
                              << "2.0";
    // With one decimal, 14.25 and 14.3 would both read 14.3, so the first is given two.
    QTest::newRow("a solved end and its text") << 14.25f << 14.3f << dot << "14.25"
                                               << "14.3";
    QTest::newRow("the other way") << 14.3f << 14.25f << QStringLiteral(",") << "14,3"
                                   << "14,25";
    QTest::newRow("six decimals") << 0.123456f << 0.123457f << dot << "0.123456"
                                  << "0.123457";
    // The next float above 100 is 100 + 2^-17, about 100.0000076, and five decimals are the first
    // to show the difference.
    QTest::newRow("a float's last bit") << 100.0f << std::nextafter(100.0f, 200.0f) << dot << "100.0"
                                        << "100.00001";
    QTest::newRow("negative") << -1.25f << -1.3f << dot << "-1.25"
                              << "-1.3";
    // Even six decimals are not enough to tell these apart, and the row name puts a limit at
    // eight, so both stay at 0.0.
    QTest::newRow("beyond eight decimals") << 1e-10f << 2e-10f << dot << "0.0"
                                           << "0.0";
    QTest::newRow("an infinity") << kInfF << 30.0f << dot << "INF"
                                 << "30.0";
}

// The figures of an undo step's name with the digits that show their change.
void TestHelpers::distinctFTE()
{
    QFETCH(float, before);
    QFETCH(float, after);
    QFETCH(QString, separator);
    QFETCH(QString, shownBefore);
    QFETCH(QString, shownAfter);
    // DistinctFTE returns the two texts as a pair, unpacked here in the order of its arguments.
    const auto [first, second] = DistinctFTE(before, after, separator);
    QCOMPARE(first, shownBefore);
    QCOMPARE(second, shownAfter);
}

void TestHelpers::strToFloatAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<double>("expected");

    const QString dot = QStringLiteral(".");
    const QString comma = QStringLiteral(",");
    QTest::newRow("1.5") << QStringLiteral("1.5") << dot << 1.5;
    QTest::newRow("blanks around") << QStringLiteral("  1.5   ") << dot << 1.5;
    // A leading plus sign and an exponent marked by e or E, with an optional sign, are accepted.
    QTest::newRow("plus and exponent") << QStringLiteral("+1e3") << dot << 1000.0;
    QTest::newRow("capital E, signed exponent") << QStringLiteral("1E+2") << dot << 100.0;
    QTest::newRow("negative exponent") << QStringLiteral(" -2.5e-1 ") << dot << -0.25;
    // Either side of the separator may be empty, but not both.
    QTest::newRow("no integer digits") << QStringLiteral(".5") << dot << 0.5;
    QTest::newRow("no fraction digits") << QStringLiteral("5.") << dot << 5.0;
    QTest::newRow("comma separator") << QStringLiteral("1,5") << comma << 1.5;
    QTest::newRow("comma and exponent") << QStringLiteral("-1,5E1") << comma << -15.0;
    QTest::newRow("leading zeros") << QStringLiteral("007") << dot << 7.0;
    QTest::newRow("0.1 correctly rounded") << QStringLiteral("0.1") << dot << 0.1;
    // Text with more digits than a double holds rounds to the nearest double.
    QTest::newRow("many digits") << QStringLiteral("123456789012345678901234567890") << dot << 1.2345678901234568e29;
    QTest::newRow("largest double") << QStringLiteral("1.7976931348623157e308") << dot << DBL_MAX;
    QTest::newRow("exponent and digits balance") << QStringLiteral("0.0001e4") << dot << 1.0;
    QTest::newRow("negative zero") << QStringLiteral("-0") << dot << -0.0;
    // Zero stays zero even with an exponent too large to hold.
    QTest::newRow("zero with a huge exponent") << QStringLiteral("0e99999999999999999999") << dot << 0.0;
    // Values too small for a double underflow to zero and keep their sign, whether written with an
    // exponent or with 400 zeros. Overflow, in contrast, is refused.
    QTest::newRow("underflow to zero") << QStringLiteral("1e-400") << dot << 0.0;
    QTest::newRow("negative underflow") << QStringLiteral("-1e-400") << dot << -0.0;
    QTest::newRow("underflow by digits") << QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")
                                         << dot << 0.0;
    QTest::newRow("huge negative exponent") << QStringLiteral("5e-99999999999999999999") << dot << 0.0;
    // The smallest denormal and other denormals come back exactly, so results below DBL_MIN are
    // not flushed to zero.
    QTest::newRow("smallest denormal") << QStringLiteral("4.9406564584124654e-324") << dot
                                       << std::numeric_limits<double>::denorm_min();
    QTest::newRow("denormal") << QStringLiteral("1e-310") << dot << 1e-310;
    // A whole number needs no separator, whichever separator is in effect.
    QTest::newRow("workdays scale text") << QStringLiteral("2000") << comma << 2000.0;
}

void TestHelpers::strToFloatAccepts()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(double, expected);
    try {
        const double value = StrToFloat(text, separator);
        // Bits are compared so that "-0" must give -0.0 and each value must be correctly rounded
        // to the last bit.
        QVERIFY2(bitsOf(value) == bitsOf(expected), qPrintable(QStringLiteral("%1").arg(value, 0, 'g', 17)));
    } catch (const EConvertError &e) {
        // An unexpected refusal fails the row and shows the error's message.
        QFAIL(qPrintable(e.message()));
    }
}

void TestHelpers::strToFloatRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");

    const QString dot = QStringLiteral(".");
    const QString comma = QStringLiteral(",");
    QTest::newRow("empty") << QString() << dot;
    QTest::newRow("blanks only") << QStringLiteral("   ") << dot;
    QTest::newRow("letters") << QStringLiteral("abc") << dot;
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << dot;
    QTest::newRow("exponent sign without digits") << QStringLiteral("1e+") << dot;
    QTest::newRow("exponent only") << QStringLiteral("e5") << dot;
    QTest::newRow("separator only") << QStringLiteral(".") << dot;
    QTest::newRow("sign only") << QStringLiteral("-") << dot;
    QTest::newRow("two signs") << QStringLiteral("+-1") << dot;
    QTest::newRow("blank after sign") << QStringLiteral("- 1") << dot;
    QTest::newRow("dot when comma is the separator") << QStringLiteral("1.5") << comma;
    QTest::newRow("comma when dot is the separator") << QStringLiteral("1,5") << dot;
    QTest::newRow("two separators") << QStringLiteral("1.2.3") << dot;
    // Digit grouping is refused in any form.
    QTest::newRow("grouping with a blank") << QStringLiteral("1 000") << dot;
    QTest::newRow("grouping with a dot") << QStringLiteral("1.000,5") << comma;
    QTest::newRow("fractional exponent") << QStringLiteral("1e2.5") << dot;
    QTest::newRow("overflow") << QStringLiteral("1e400") << dot;
    QTest::newRow("negative overflow") << QStringLiteral("-1e400") << dot;
    // This lies past the midpoint between DBL_MAX and 2^1024, so it would round to infinity and is
    // refused as overflow.
    QTest::newRow("just beyond the largest double") << QStringLiteral("1.7976931348623159e308") << dot;
    // A one followed by 309 zeros is 1e309, above DBL_MAX.
    QTest::newRow("overflow by digits") << QStringLiteral("1") + QString(309, QLatin1Char('0')) << dot;
    QTest::newRow("huge exponent") << QStringLiteral("1e99999999999999999999") << dot;
    QTest::newRow("inf") << QStringLiteral("inf") << dot;
    QTest::newRow("nan") << QStringLiteral("nan") << dot;
    QTest::newRow("hex") << QStringLiteral("0x10") << dot;
    // Only spaces may surround the number. Tabs, line breaks and no-break spaces are refused.
    QTest::newRow("tab") << QStringLiteral("\t1") << dot;
    QTest::newRow("trailing newline") << QStringLiteral("1\n") << dot;
    QTest::newRow("no-break space") << QStringLiteral("\u00a01") << dot;
    // Only ASCII digits are accepted.
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0661") << dot;
    QTest::newRow("fullwidth digit") << QStringLiteral("\uff11") << dot;
    QTest::newRow("format characters kept verbatim") << QStringLiteral("%s%d%1") << dot;
}

void TestHelpers::strToFloatRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    try {
        const double value = StrToFloat(text, separator);
        // A row that is accepted fails and shows the value it was read as.
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const EConvertError &e) {
        // The message must quote the text exactly as given, even when the text is empty or holds
        // format signs.
        QCOMPARE(e.message(), notAFloat(text));
    }
}

void TestHelpers::quotedText_data()
{
    QTest::addColumn<QString>("text");
    // The limit counts characters as a user sees them. A cut text ends with an ellipsis inside the
    // quotes.
    QTest::addColumn<int>("longest"); // 0: no limit
    QTest::addColumn<QString>("quoted");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString england = QStringLiteral("\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    // clang-format off
    QTest::newRow("plain") << "Plan B" << 0 << "\u201cPlan B\u201d";
    QTest::newRow("empty") << "" << 0 << "\u201c\u201d";
    // fromUtf16 with an explicit length keeps the NUL as a character instead of ending the string
    // there.
    QTest::newRow("a NUL") << QString::fromUtf16(u"a\0b", 3) << 0 << "\u201ca\\u0000b\u201d";
    QTest::newRow("a line break") << "two\nlines" << 0 << "\u201ctwo\\nlines\u201d";
    QTest::newRow("CR LF and a tab") << "a\r\n\tb" << 0 << "\u201ca\\r\\n\\tb\u201d";
    QTest::newRow("a terminal's title and a cleared screen") << "\x1b]0;Owned\a\x1b[2J" << 0
                                                              << "\u201c\\u001B]0;Owned\\u0007\\u001B[2J\u201d";
    QTest::newRow("DEL") << "a\x7f" << 0 << "\u201ca\\u007F\u201d";
    QTest::newRow("C1: next line, CSI") << "a\u0085b\u009b2J" << 0 << "\u201ca\\u0085b\\u009B2J\u201d";
    QTest::newRow("line and paragraph separators") << "a\u2028b\u2029c" << 0 << "\u201ca\\u2028b\\u2029c\u201d";
    QTest::newRow("a right-to-left override") << "plan\u202Etxt.exe" << 0 << "\u201cplan\\u202Etxt.exe\u201d";
    QTest::newRow("an isolate and a mark") << "\u2067a\u2069\u200F" << 0 << "\u201c\\u2067a\\u2069\\u200F\u201d";
    QTest::newRow("zero-width space, byte order mark, soft hyphen") << "a\u200Bb\uFEFFc\u00ADd" << 0
                                                                      << "\u201ca\\u200Bb\\uFEFFc\\u00ADd\u201d";
    // A hidden character beyond the BMP is written as \U with eight hex digits.
    QTest::newRow("a tag beyond the BMP, alone") << "a\U000E0001" << 0 << "\u201ca\\U000E0001\u201d";
    // A lone surrogate cannot be shown and is escaped like a control character.
    QTest::newRow("a lone surrogate") << QString(QChar(0xd800)) + "x" << 0 << "\u201c\\uD800x\u201d";
    // The joiners inside an emoji sequence and the tag characters of a flag are kept when they
    // belong to one visible character.
    QTest::newRow("an emoji with joiners") << family << 0 << "\u201c" + family + "\u201d";
    QTest::newRow("a flag of tags") << england << 0 << "\u201c" + england + "\u201d";
    QTest::newRow("a non-joiner in a word") << "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645" << 0
                                            << "\u201c\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645\u201d";
    // A combining accent after its letter is visible and is kept.
    QTest::newRow("a combining accent") << "Cafe\u0301" << 0 << "\u201cCafe\u0301\u201d";
    // A text of 41 characters with a limit of 40 keeps 40 and adds an ellipsis. Exactly 40 is kept
    // whole with no ellipsis.
    QTest::newRow("cut") << QString(41, u'x') << 40 << "\u201c" + QString(40, u'x') + "\u2026\u201d";
    QTest::newRow("as long as the limit") << QString(40, u'x') << 40 << "\u201c" + QString(40, u'x') + "\u201d";
    // Each family emoji counts as one character though it takes 8 UTF-16 units. The cut falls
    // between two of them.
    QTest::newRow("cut between emoji, never within one") << family.repeated(41) << 40 << "\u201c" + family.repeated(40) + "\u2026\u201d";
    // An escape counts as one character. The 39 letters and the first \n fill the limit, and the
    // second line break is replaced by the ellipsis.
    QTest::newRow("an escape counts as one") << QString(39, u'x') + "\n\n" << 40 << "\u201c" + QString(39, u'x') + "\\n\u2026\u201d";
    // clang-format on
}

// A text from a file or a name in a message: one line, nothing that a
// terminal or the layout of the line acts on, what shows as it is.
void TestHelpers::quotedText()
{
    QFETCH(QString, text);
    QFETCH(int, longest);
    QFETCH(QString, quoted);
    QCOMPARE(QuotedText(text, longest), quoted);
    // Without a limit, QuotedText is exactly EscapedText inside the curly quotes.
    if (longest == 0)
        QCOMPARE(QStringLiteral("\u201c") + EscapedText(text) + QStringLiteral("\u201d"), quoted);
    // In these rows a backslash appears in the quoted form only through an escape, so its presence
    // shows whether the text holds a hidden character.
    QCOMPARE(HoldsHiddenCharacter(text), quoted.contains(u'\\'));
}

// A guard is up for its scope and down after it, whatever it was before: a
// nested scope on the same flag lowers it for the rest of the outer one, and
// an error lowers it on its way out.
void TestHelpers::guardFlag()
{
    bool flag = false;
    {
        // The guard raises the flag on construction.
        const TGuardFlag outer(flag);
        QVERIFY(flag);
        {
            const TGuardFlag inner(flag);
            QVERIFY(flag);
        }
        // The inner guard's destructor lowers the flag even though the outer guard still holds it,
        // because a guard does not restore the value it found.
        QVERIFY(!flag);
    }
    QVERIFY(!flag);

    try {
        const TGuardFlag failing(flag);
        // While the exception unwinds, the guard's destructor runs before the catch block is
        // entered, so the flag is already down there.
        throw EConvertError(QStringLiteral("'x' is not a valid floating point value"));
    } catch (const EConvertError &) {
        QVERIFY(!flag);
    }
}

// The macro defines main with a QCoreApplication and runs every private slot declared in the
// class. Slots defined below it are still run.
QTEST_GUILESS_MAIN(TestHelpers)

// ---- files -----------------------------------------------------------------

void TestHelpers::writeFileAtomically_data()
{
    QTest::addColumn<QString>("name"); // in a fresh folder that holds "old" (a file) and "folder"
    QTest::addColumn<bool>("written");

    QTest::newRow("a new file") << "new" << true;
    QTest::newRow("over a file") << "old" << true;
    QTest::newRow("in a folder that is not there") << "gone/new" << false;
    QTest::newRow("over a folder") << "folder" << false;
}

// The bytes land whole, or nothing changes and the reason is given.
void TestHelpers::writeFileAtomically()
{
    QFETCH(QString, name);
    QFETCH(bool, written);
    // A fresh temporary folder for each row, removed when the test slot returns.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile old(dir.filePath(QStringLiteral("old")));
    // "old bytes" is 9 bytes. Writing the whole content is checked along with the open.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old bytes") == 9);
    old.close();
    // 100003 bytes, large enough that a partial write would show in the comparison.
    const QByteArray bytes = QByteArray(100000, 'x') + "end";

    const QString path = dir.filePath(name);
    // An empty reason means the file was written. Otherwise the reason says why not.
    const QString reason = WriteFileAtomically(path, bytes);
    QCOMPARE(reason.isEmpty(), written);
    if (written) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }
    QFile back(dir.filePath(QStringLiteral("old")));
    QVERIFY(back.open(QIODevice::ReadOnly));
    // The file "old" changes only when it was the target. Every other row must leave its 9 bytes
    // as they were.
    QCOMPARE(back.readAll(), name == QLatin1String("old") ? bytes : QByteArray("old bytes"));
    // No new file is left beside the others.
    QStringList expected{QStringLiteral("folder"), QStringLiteral("old")};
    // entryList sorts by name, so a new file named "new" falls between "folder" and "old".
    if (name == QLatin1String("new"))
        expected.insert(1, name);
    // Hidden entries are listed too, so a leftover temporary file starting with a dot would also
    // fail the comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name), expected);
}

// ---- scenarios -------------------------------------------------------------

// The offered name is the first "Scenario N" not taken, whatever its case.
void TestHelpers::keepAndOfferNames()
{
    TScenarioList list;
    // With no scenarios kept, the first name offered is "Scenario 1".
    QCOMPARE(list.OfferedName(), QStringLiteral("Scenario 1"));
    // Keep returns the index of the kept scenario, which is the end of the list.
    QCOMPARE(list.Keep(list.OfferedName(), Numbered(1)), 0);
    QCOMPARE(list.OfferedName(), QStringLiteral("Scenario 2"));
    // The name is stored trimmed but with its case as typed, so it is kept as "scenario 3".
    QCOMPARE(list.Keep(QStringLiteral("  scenario 3\t"), Numbered(3)), 1);
    // "Scenario 2" is still the first free name, so it is offered although a higher number is
    // already taken.
    QCOMPARE(list.OfferedName(), QStringLiteral("Scenario 2"));
    QCOMPARE(list.Keep(QStringLiteral("Scenario 2"), Numbered(2)), 2);
    // Numbers 1 to 3 are now all taken, whatever their case, so 4 is offered.
    QCOMPARE(list.OfferedName(), QStringLiteral("Scenario 4"));
    QCOMPARE(NamesOf(list), (QStringList{"Scenario 1", "scenario 3", "Scenario 2"}));
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list.At(1).estimate.state.PT_ScopePercentage, 3);
    // Names clash regardless of case. The refused Keep adds nothing, as the count shows.
    QVERIFY_THROWS_EXCEPTION(EScenarioError, list.Keep(QStringLiteral("SCENARIO 2"), Numbered(4)));
    QCOMPARE(list.Count(), 3);
}

void TestHelpers::scenarioNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qsizetype>("except"); // the scenario being renamed, -1 for a new one
    QTest::addColumn<QString>("problem");  // empty: the name is taken

    const QString taken = QStringLiteral("There is a scenario of that name already.");
    const QString empty = QStringLiteral("A scenario needs a name.");
    const QString hidden = QStringLiteral("A scenario's name cannot hold a line break, a tab or another invisible character.");
    const QString tooLong = QStringLiteral("A scenario's name can be 100 characters long at most.");
    const QString emoji = QStringLiteral("\U0001F680");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The list holds "More people" and "Less scope".
    QTest::newRow("a new name") << "Fewer weeks" << qsizetype(-1) << "";
    QTest::newRow("empty") << "" << qsizetype(-1) << empty;
    QTest::newRow("blanks") << " \t  " << qsizetype(-1) << empty;
    QTest::newRow("taken") << "More people" << qsizetype(-1) << taken;
    QTest::newRow("taken in another case") << "MORE people" << qsizetype(-1) << taken;
    QTest::newRow("taken with blanks around") << "  Less scope " << qsizetype(-1) << taken;
    QTest::newRow("a longer name") << "More people!" << qsizetype(-1) << "";
    QTest::newRow("its own on a rename") << "more PEOPLE" << qsizetype(0) << "";
    QTest::newRow("another's on a rename") << "Less scope" << qsizetype(0) << taken;
    // kScenarioNameLimit is the most characters a name may have, after trimming, as the next row
    // with surrounding blanks shows.
    QTest::newRow("the longest") << QString(kScenarioNameLimit, u'x') << qsizetype(-1) << "";
    QTest::newRow("the longest with blanks around") << QStringLiteral("  ") + QString(kScenarioNameLimit, u'x') + QStringLiteral(" ")
                                                    << qsizetype(-1) << "";
    QTest::newRow("too long") << QString(kScenarioNameLimit + 1, u'x') << qsizetype(-1) << tooLong;
    // Characters as a user counts them: an emoji is one, of two UTF-16 units or of eight.
    QTest::newRow("51 emoji") << emoji.repeated(51) << qsizetype(-1) << "";
    QTest::newRow("100 emoji") << emoji.repeated(100) << qsizetype(-1) << "";
    QTest::newRow("101 emoji") << emoji.repeated(101) << qsizetype(-1) << tooLong;
    // Each joined family counts as one character, and so does each letter with its combining
    // accent.
    QTest::newRow("100 emoji of joined people") << family.repeated(100) << qsizetype(-1) << "";
    QTest::newRow("100 letters with accents") << QStringLiteral("e\u0301").repeated(100) << qsizetype(-1) << "";
    QTest::newRow("a line break") << "More\npeople" << qsizetype(-1) << hidden;
    QTest::newRow("a tab inside") << "More\tpeople" << qsizetype(-1) << hidden;
    QTest::newRow("a next line (C1)") << "More\u0085people" << qsizetype(-1) << hidden;
    QTest::newRow("a line separator") << "More\u2028people" << qsizetype(-1) << hidden;
    QTest::newRow("a paragraph separator") << "More\u2029people" << qsizetype(-1) << hidden;
    QTest::newRow("a right-to-left override") << "More \u202Eelpoep" << qsizetype(-1) << hidden;
    QTest::newRow("a zero-width space") << "More\u200Bpeople" << qsizetype(-1) << hidden;
    // A zero-width joiner outside an emoji sequence is hidden. Inside one, as in "Team" plus a
    // family, it is allowed.
    QTest::newRow("a zero-width joiner alone") << "\u200DMore people" << qsizetype(-1) << hidden;
    QTest::newRow("a byte order mark") << "More\uFEFFpeople" << qsizetype(-1) << hidden;
    QTest::newRow("joiners within an emoji") << "Team " + family << qsizetype(-1) << "";
    // A zero-width non-joiner inside a word, as Persian spelling uses it, is allowed.
    QTest::newRow("a non-joiner within a word") << "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645" << qsizetype(-1) << "";
    QTest::newRow("letters of any script") << "Plan \u00e9t\u00e9 \u65e5\u672c" << qsizetype(-1) << "";
}

void TestHelpers::scenarioNames()
{
    QFETCH(QString, name);
    QFETCH(qsizetype, except);
    QFETCH(QString, problem);
    TScenarioList list;
    list.Keep(QStringLiteral("More people"), Numbered(1));
    list.Keep(QStringLiteral("Less scope"), Numbered(2));
    // NameProblem gives the message that would refuse the name, or an empty text. The scenario at
    // index "except" is left out of the clash check.
    QCOMPARE(list.NameProblem(name, except), problem);
    // What the problem refuses, Keep and Rename refuse with it; the list stays.
    const TScenarioList before = list;
    try {
        if (except < 0)
            list.Keep(name, Numbered(3));
        else
            list.Rename(except, name);
        QVERIFY(problem.isEmpty());
        // A kept name goes to index 2, after the two existing ones, and a renamed one stays at its
        // index. Either way it is stored trimmed.
        QCOMPARE(NamesOf(list).value(except < 0 ? 2 : except), name.trimmed());
    } catch (const EScenarioError &error) {
        QCOMPARE(error.message(), problem);
        // After a refusal the list equals its copy, name for name and estimate for estimate.
        QVERIFY(list == before);
    }
}

// Rename, remove, move and put back; an index outside the list is refused.
void TestHelpers::editScenarios()
{
    TScenarioList list;
    for (int i = 1; i <= 4; ++i)
        list.Keep(QStringLiteral("S%1").arg(i), Numbered(i));
    const TScenarioList start = list;

    // Move takes the scenario out of the first index and puts it at the second. So S1 moves from 0
    // to 2, giving S2, S3, S1, S4.
    list.Move(0, 2);
    QCOMPARE(NamesOf(list), (QStringList{"S2", "S3", "S1", "S4"}));
    list.Move(3, 0);
    QCOMPARE(NamesOf(list), (QStringList{"S4", "S2", "S3", "S1"}));
    // The estimate moves with its name: S4, now first, still carries 4.
    QCOMPARE(list.At(0).estimate.state.PT_ScopePercentage, 4);

    list.Rename(1, QStringLiteral(" Two "));
    QCOMPARE(list.At(1).name, QStringLiteral("Two"));
    // Renaming a scenario to its own name in another case is allowed and stores the new case.
    list.Rename(1, QStringLiteral("two")); // a change of case only
    QCOMPARE(list.At(1).name, QStringLiteral("two"));

    // Remove returns the scenario it took out, which is what Insert takes to put it back.
    const TScenario removed = list.Remove(2);
    QCOMPARE(removed.name, QStringLiteral("S3"));
    QCOMPARE(NamesOf(list), (QStringList{"S4", "two", "S1"}));
    // Its name is free again until it is put back.
    QVERIFY(list.NameProblem(QStringLiteral("S3")).isEmpty());
    list.Insert(2, removed);
    QCOMPARE(NamesOf(list), (QStringList{"S4", "two", "S3", "S1"}));
    // Inserting a scenario whose name is already taken is refused, even by the same scenario.
    QVERIFY_THROWS_EXCEPTION(EScenarioError, list.Insert(0, removed));
    // Inserting at Count(), here 4, appends.
    list.Insert(4, {QStringLiteral("S5"), Numbered(5)});
    QCOMPARE(list.Count(), 5);

    // With 5 scenarios, indexes run from 0 to 4. -1 and 5 are refused as the source and 5 as the
    // target, and 7 is refused for Insert below.
    for (const auto &[from, to] : {std::pair<qsizetype, qsizetype>{-1, 0}, {0, 5}, {5, 0}})
        QVERIFY_THROWS_EXCEPTION(EScenarioError, list.Move(from, to));
    QVERIFY_THROWS_EXCEPTION(EScenarioError, list.At(5));
    QVERIFY_THROWS_EXCEPTION(EScenarioError, list.Remove(-1));
    QVERIFY_THROWS_EXCEPTION(EScenarioError, list.Rename(5, QStringLiteral("S6")));
    QVERIFY_THROWS_EXCEPTION(EScenarioError, list.Insert(7, {QStringLiteral("S7"), Numbered(7)}));

    // Undone in reverse, the list is the one it was, bit for bit.
    list.Remove(4);
    list.Remove(2);
    list.Rename(1, QStringLiteral("S2"));
    list.Insert(2, {QStringLiteral("S3"), Numbered(3)});
    list.Move(0, 3);
    list.Move(2, 0);
    QVERIFY(list == start);
    // One bit of one estimate, or the case of a name, tells two lists apart.
    TScenarioList other = start;
    TEstimate changed = start.At(3).estimate;
    // Setting -0.0f changes only the sign bit of this field. The list is expected to count that as
    // a difference.
    changed.state.ResourcesLowFTE = -0.0f;
    other.Remove(3);
    other.Insert(3, {QStringLiteral("S4"), changed});
    QVERIFY(!(other == start));
    other = start;
    other.Rename(0, QStringLiteral("s1"));
    QVERIFY(!(other == start));
    // An empty list differs from a list that holds scenarios.
    QVERIFY(!(TScenarioList() == start));
}

void TestHelpers::comparisonTable_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("column"); // 0 the calibration, 1 and 2 the scenarios
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("difference");

    // Each call adds two rows, one per locale, with the locale named first so that every row name
    // is unique.
    const auto both = [](const char *row, int column, const char *us, const char *usDifference, const char *german,
                         const char *germanDifference) {
        const QString name = QStringLiteral("%1, column %2").arg(QLatin1String(row)).arg(column);
        QTest::newRow(qPrintable(QStringLiteral("en_US: ") + name)) << kUnitedStates << row << column << us << usDifference;
        QTest::newRow(qPrintable(QStringLiteral("de_DE: ") + name)) << kGermany << row << column << german << germanDifference;
    };
    // The calibration column carries no differences, so its difference cell is empty.
    both("Start date", 0, "3/1/2024", "", "01.03.2024", "");
    both("End date", 0, "6/1/2024", "", "01.06.2024", "");
    // 15 May is 17 days before 1 June.
    both("End date", 1, "5/15/2024", "-17 days", "15.05.2024", "-17 days");
    // A zero difference is still written, without a sign. Positive differences carry a plus.
    both("End date", 2, "6/1/2024", "0 days", "01.06.2024", "0 days");
    both("Duration", 1, "75 days", "-18 days", "75 days", "-18 days");
    both("Scope", 2, "80%", "-20%", "80%", "-20%");
    both("Quality", 2, "45%", "+5%", "45%", "+5%");
    // A description has no difference, and neither has the "Unlocked" row.
    both("Quality description", 2, "Good", "", "Good", "");
    both("Resources total", 0, "30.0 FTE", "", "30,0 FTE", "");
    // 37.25 is shown as 37.3, and the difference is taken from the figures as shown: 37.3 - 30.0 =
    // +7.3.
    both("Resources total", 1, "37.3 FTE", "+7.3 FTE", "37,3 FTE", "+7,3 FTE");
    // 29.96 is shown as 30.0, so the difference is 0.0 FTE.
    both("Resources total", 2, "30.0 FTE", "0.0 FTE", "30,0 FTE", "0,0 FTE");
    both("Resources high", 1, "40.0 FTE", "+10.0 FTE", "40,0 FTE", "+10,0 FTE");
    // 1676 - 1674 = +2 and 1672 - 1674 = -2.
    both("Approx. total workdays", 1, "1676 workdays", "+2 workdays", "1676 workdays", "+2 workdays");
    both("Approx. total workdays", 2, "1672 workdays", "-2 workdays", "1672 workdays", "-2 workdays");
    both("Unlocked", 0, "", "", "", "");
    both("Unlocked", 1, "Time and Resources", "", "Time and Resources", "");
    both("Unlocked", 2, "Scope and Quality", "", "Scope and Quality", "");
}

void TestHelpers::comparisonTable()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, difference);
    // The locale holds for this one row. The guard's destructor puts the C settings back.
    const TLocaleForTest inLocale(locale);
    const TComparisonTable table = ComparisonTable(Calibrated(), ComparedScenarios());
    // The calibration column comes first, then the scenarios in list order under their own names.
    QCOMPARE(table.columns, (QStringList{"Calibration", "More people", "Less scope, \"lean\""}));
    QCOMPARE(table.rows, (QStringList{"Start date", "End date", "Duration", "Scope", "Quality", "Quality description", "Resources low", "Resources total", "Resources high", "Approx. total workdays", "Unlocked"}));
    // Every row has one cell per column, so the lookup below cannot go out of range.
    QCOMPARE(table.cells.size(), table.rows.size());
    for (const QList<TComparisonCell> &cells : table.cells)
        QCOMPARE(cells.size(), table.columns.size());
    // Cells are indexed by row first, then by column.
    const TComparisonCell &cell = table.cells[table.rows.indexOf(row)][column];
    QCOMPARE(cell.value, value);
    QCOMPARE(cell.difference, difference);
}

// One day or workday more or less reads in the singular.
void TestHelpers::comparisonOfOne()
{
    const TEstimate calibrated = Calibrated();
    const TComparisonTable before = ComparisonTable(calibrated, {});
    const qsizetype durationRow = before.rows.indexOf(QStringLiteral("Duration"));
    const qsizetype workdaysRow = before.rows.indexOf(QStringLiteral("Approx. total workdays"));
    // The figures are read from the table's own text, the number before the unit, so the test
    // depends only on what the table shows.
    const int duration = before.cells[durationRow][0].value.section(u' ', 0, 0).toInt();
    const int workdays = before.cells[workdaysRow][0].value.section(u' ', 0, 0).toInt();
    TScenario more{QStringLiteral("More"), calibrated}, less{QStringLiteral("Less"), calibrated};
    more.estimate.state.PT_ProjectDuration = duration + 1;
    more.estimate.state.TotalWorkdays = workdays + 1;
    less.estimate.state.PT_ProjectDuration = duration - 1;
    less.estimate.state.TotalWorkdays = workdays - 1;
    const TComparisonTable table = ComparisonTable(calibrated, {more, less});
    QCOMPARE(table.cells[durationRow][1].difference, QStringLiteral("+1 day"));
    QCOMPARE(table.cells[durationRow][2].difference, QStringLiteral("-1 day"));
    QCOMPARE(table.cells[workdaysRow][1].difference, QStringLiteral("+1 workday"));
    QCOMPARE(table.cells[workdaysRow][2].difference, QStringLiteral("-1 workday"));
    // A value of one more than the stored total keeps the plural. Only the difference of exactly
    // one is written in the singular.
    QCOMPARE(table.cells[workdaysRow][1].value, QStringLiteral("%1 workdays").arg(workdays + 1));
}

// In calibration mode the values being set are the calibration, as in the
// report; without scenarios the table is that one column.
void TestHelpers::comparisonInCalibration()
{
    TEstimate e = Calibrated();
    e.state.Simulating = false;
    // In calibration mode the calibration column shows the values currently being set, here 60
    // days and 1080 workdays, instead of the Calibrated* fields.
    e.state.Calibrating = true;
    e.state.PT_ProjectDuration = 60;
    e.state.TotalWorkdays = 1080;
    const TComparisonTable table = ComparisonTable(e, {});
    QCOMPARE(table.columns, QStringList{"Calibration"});
    QCOMPARE(table.cells[table.rows.indexOf(QStringLiteral("Duration"))][0].value, QStringLiteral("60 days"));
    QCOMPARE(table.cells[table.rows.indexOf(QStringLiteral("Approx. total workdays"))][0].value, QStringLiteral("1080 workdays"));
    // Nothing is unlocked in this mode, so the cell is empty.
    QCOMPARE(table.cells[table.rows.indexOf(QStringLiteral("Unlocked"))][0].value, QString());
    // Splitting at the line feed leaves each line ending in its carriage return. Index 3 is the
    // Duration line, after the header, Start date and End date.
    QCOMPARE(ComparisonCsv(e, {}).split('\n').value(3), QByteArray("Duration,days,60\r"));
}

void TestHelpers::differencesAgreeWithTheFigures_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<float>("calibrated");
    QTest::addColumn<float>("current");
    QTest::addColumn<QString>("shownCalibrated");
    QTest::addColumn<QString>("shownCurrent");
    QTest::addColumn<QString>("difference");

    // Both 14.25 and 14.3 are shown as 14.3, so the difference shown is 0.0 although the values
    // differ.
    QTest::newRow("14.25 against 14.3, both 14.3") << kUnitedStates << 14.25f << 14.3f << "14.3"
                                                   << "14.3"
                                                   << "0.0";
    // 14.35f is about 14.3500004, so it shows as 14.4, and the difference is +0.1.
    QTest::newRow("14.25 against 14.35") << kUnitedStates << 14.25f << 14.35f << "14.3"
                                         << "14.4"
                                         << "+0.1";
    QTest::newRow("a hundredth shown as a tenth") << kUnitedStates << 30.0f << 30.04f << "30.0"
                                                  << "30.0"
                                                  << "0.0";
    // -0.05f and 0.05f lie just beyond the half, so they show as -0.1 and 0.1, and the difference
    // is +0.2.
    QTest::newRow("across zero") << kUnitedStates << -0.05f << 0.05f << "-0.1"
                                 << "0.1"
                                 << "+0.2";
    QTest::newRow("down across zero") << kGermany << 0.05f << -0.05f << "0,1"
                                      << "-0,1"
                                      << "-0,2";
    QTest::newRow("down") << kGermany << 37.25f << 30.0f << "37,3"
                          << "30,0"
                          << "-7,3";
    QTest::newRow("below one") << kUnitedStates << 0.3f << 0.25f << "0.3"
                               << "0.3"
                               << "0.0";
    // 99.96 shows as 100.0, and 1000.0 - 100.0 = +900.0.
    QTest::newRow("a borrow through the zeros") << kUnitedStates << 99.96f << 1000.0f << "100.0"
                                                << "1000.0"
                                                << "+900.0";
    // The difference, twice FLT_MAX written in full, is larger than any float. It must therefore
    // be worked out on the decimal figures, not in float.
    QTest::newRow("the largest floats") << kUnitedStates << -FLT_MAX << FLT_MAX
                                        << "-340282346638528859811704183484516925440.0"
                                        << "340282346638528859811704183484516925440.0"
                                        << "+680564693277057719623408366969033850880.0";
    // A difference with an infinity is an infinity with its sign.
    QTest::newRow("an infinity") << kUnitedStates << 30.0f << kInfF << "30.0"
                                 << "INF"
                                 << "+INF";
}

// Each FTE difference, in the Scenarios window, the report and the CSV, is
// the difference of the two figures as they are shown beside it.
void TestHelpers::differencesAgreeWithTheFigures()
{
    QFETCH(QLocale, locale);
    QFETCH(float, calibrated);
    QFETCH(float, current);
    QFETCH(QString, shownCalibrated);
    QFETCH(QString, shownCurrent);
    QFETCH(QString, difference);
    const TLocaleForTest inLocale(locale);
    TEstimate estimate = Calibrated();
    // Only the calibrated high resources and the scenario's high resources differ from
    // Calibrated(). The row under test is therefore "Resources high".
    estimate.state.CalibratedResourcesHiFTE = calibrated;
    TScenario scenario{QStringLiteral("Scenario"), Calibrated()};
    scenario.estimate.state.ResourcesHiFTE = current;

    const TComparisonTable table = ComparisonTable(estimate, {scenario});
    const qsizetype high = table.rows.indexOf(QStringLiteral("Resources high"));
    QCOMPARE(table.cells[high][0].value, shownCalibrated + QStringLiteral(" FTE"));
    QCOMPARE(table.cells[high][1].value, shownCurrent + QStringLiteral(" FTE"));
    QCOMPARE(table.cells[high][1].difference, difference + QStringLiteral(" FTE"));
    // ComparedRows, given the calibration and the scenario's figures, must give the same
    // difference text that the table shows.
    const TComparedRow row = ComparedRows(CalibrationOf(estimate), CurrentFigures(scenario.estimate))[high];
    QCOMPARE(row.difference, difference + QStringLiteral(" FTE"));

    // The CSV: the same digits with a point, the difference without its plus.
    const auto point = [](QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); };
    QString csvDifference = point(difference);
    if (csvDifference.startsWith(QLatin1Char('+')))
        csvDifference.remove(0, 1);
    // The expected CSV line is rebuilt from the shown figures, so it has to agree with the table
    // in every row.
    const QString line = QStringLiteral("Resources high,FTE,%1,%2,%3\r\n").arg(point(shownCalibrated), point(shownCurrent), csvDifference);
    QVERIFY2(QString::fromUtf8(ComparisonCsv(estimate, {scenario})).contains(line), qPrintable(line));
}

void TestHelpers::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // A field is quoted only when it holds a comma, a double quote, a carriage return or a line
    // feed. Semicolons, blanks and non-ASCII letters stay as they are.
    QTest::newRow("plain") << "More people"
                           << "More people";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks around stay") << " a b "
                                        << " a b ";
    QTest::newRow("a semicolon") << "a;b"
                                 << "a;b";
    QTest::newRow("a comma") << "a,b"
                             << "\"a,b\"";
    // A quote inside the field is doubled, and the whole field is quoted.
    QTest::newRow("a quote") << "the \"lean\" one"
                             << "\"the \"\"lean\"\" one\"";
    QTest::newRow("only a quote") << "\""
                                  << "\"\"\"\"";
    QTest::newRow("a line feed") << "a\nb"
                                 << "\"a\nb\"";
    QTest::newRow("a carriage return") << "a\rb"
                                       << "\"a\rb\"";
    QTest::newRow("not ASCII") << "\u00e9t\u00e9"
                               << "\u00e9t\u00e9";
}

void TestHelpers::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvField(text), field);
}

void TestHelpers::csvName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    // A name starting with =, +, - or @ gets an apostrophe in front. The result is then quoted
    // like any field if it holds a comma.
    QTest::newRow("a plain name") << "Plan B"
                                  << "Plan B";
    QTest::newRow("a formula") << "=1+2"
                               << "'=1+2";
    QTest::newRow("a formula with a comma") << "=SUM(1,2)"
                                            << "\"'=SUM(1,2)\"";
    QTest::newRow("a plus") << "+5 people"
                            << "'+5 people";
    QTest::newRow("a minus") << "-10% scope"
                             << "'-10% scope";
    QTest::newRow("an at") << "@home"
                           << "'@home";
    // A formula sign later in the name is left alone.
    QTest::newRow("an equals sign inside") << "A=B"
                                           << "A=B";
}

// A name from someone else's file never runs as a spreadsheet's formula.
void TestHelpers::csvName()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    QCOMPARE(CsvName(name), field);
    QList<TScenario> named = ComparedScenarios().mid(0, 1);
    named[0].name = name;
    // The header is the first line, up to its carriage return. It is where the scenario's name
    // appears, in its own column and in its difference column.
    const QByteArray header = ComparisonCsv(Calibrated(), named).split('\r').constFirst();
    // A name is never the header's first field, so a comma followed by a formula sign would mark a
    // field that starts with one.
    QVERIFY2(!header.contains(",=") && !header.contains(",+") && !header.contains(",-") && !header.contains(",@"),
             header.constData());
}

void TestHelpers::comparisonCsv_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << kUnitedStates;
    QTest::newRow("de_DE") << kGermany;
    // The French locale also writes decimals with a comma, and the CSV must still match byte for
    // byte.
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
}

// Numbers with a point, dates in ISO 8601, whatever the locale; UTF-8 without
// a byte order mark.
void TestHelpers::comparisonCsv()
{
    QFETCH(QLocale, locale);
    const TLocaleForTest inLocale(locale);
    // Whatever locale is in effect, the CSV must equal the fixed table exactly.
    QCOMPARE(ComparisonCsv(Calibrated(), ComparedScenarios()), kComparedCsv);
    QList<TScenario> named = ComparedScenarios().mid(0, 1);
    named[0].name = QStringLiteral("\u00c9t\u00e9");
    // The name is written as UTF-8 bytes directly after "Calibration,". The CSV starts with
    // "Parameter", with no byte order mark before it.
    QVERIFY(ComparisonCsv(Calibrated(), named).startsWith("Parameter,Unit,Calibration,\xc3\x89t\xc3\xa9,\xc3\x89t\xc3\xa9 difference\r\n"));
}

void TestHelpers::csvReplaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // of the file there before
    QTest::addColumn<QString>("reason");   // empty: the table is written

    const QString notATable = QStringLiteral("that file is not a comparison table, and a table replaces only a comparison table");
    // A null QByteArray means that no file is created. QByteArray("") is empty but not null, so it
    // makes an empty file.
    QTest::newRow("nothing there") << "new.csv" << QByteArray() << "";
    QTest::newRow("an empty file") << "empty.csv" << QByteArray("") << "";
    // An earlier table, or its header line alone, may be replaced.
    QTest::newRow("an earlier table") << "old.csv" << kComparedCsv << "";
    QTest::newRow("the header alone") << "header.csv" << QByteArray("Parameter,Unit,Calibration\r\n") << "";
    QTest::newRow("someone's table") << "budget.csv" << QByteArray("Parameter,Value\r\nStaff,4\r\n") << notATable;
    // The header must match the expected one field by field. "Calibrations" is longer than
    // "Calibration", and the match fails.
    QTest::newRow("a longer first field") << "more.csv" << QByteArray("Parameter,Unit,Calibrations\r\n") << notATable;
    QTest::newRow("an estimate") << "plan.quelmar" << QByteArray("{\n    \"controls\": {") << notATable;
    // A file holding a line feed is not empty, so it counts as something other than a table.
    QTest::newRow("a blank line") << "blank.csv" << QByteArray("\n") << notATable;
    // The folder is made in the test function itself, so no bytes are given.
    QTest::newRow("a folder") << "folder" << QByteArray() << "that is a folder";
}

// A table takes the place of nothing but a table or an empty file; what it
// refuses stays as it was.
void TestHelpers::csvReplaces()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(name);
    // isNull, not isEmpty, decides whether a file is created, so the empty-file row still gets
    // one.
    if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // The check alone and the write must give the same reason. A refused write must leave the file
    // as it was.
    QCOMPARE(WhyNotReplacedByCsv(path), reason);
    QCOMPARE(WriteComparisonCsv(path, Calibrated(), ComparedScenarios()), reason);
    // A folder cannot be read as a file, so the row ends after the reasons are checked.
    if (name == QLatin1String("folder"))
        return;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A written file holds exactly the table, and a refused one keeps its earlier bytes.
    QCOMPARE(file.readAll(), reason.isEmpty() ? kComparedCsv : bytes);
}

#include "tst_helpers.moc"
