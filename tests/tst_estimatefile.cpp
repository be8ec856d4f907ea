// The estimate file on its own: exact values, the refusals with their
// messages, the texts in another locale, the inputs the fuzzer found, and the
// kept scenarios it holds since version 1.1.
#include "QuelmarEstimateCheck.h"
#include "QuelmarEstimateFields.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarJsonEdit.h"
#include "QuelmarRecovery.h"
#include "QuelmarScenarios.h"

#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace Quelmar;

// Tests how estimate files are read and written: number and date texts, the round trip of every
// field, the refusal messages for bad text, values, scenarios and repeated member names, the
// rewriting of texts for the opening locale, the figure check, the one-range test for resources,
// and what a writer does with a fault of its own. Helpers in the anonymous namespace build one
// sample estimate whose figures agree. They derive most bad files from its JSON by replacing or
// removing a value at a dotted path. Refusals are caught as EEstimateFileError, and most rows
// compare only the start of the message. Q_DECLARE_METATYPE lets TFormatSettings serve as a data
// column.
Q_DECLARE_METATYPE(Quelmar::TFormatSettings)

namespace {

// Infinities of both widths: the float one for the single-precision fields, the double one for the
// double-precision calibration factor.
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a float from its exact bit pattern, so rows can name NaNs with a sign or a payload, and
// denormals, which no literal writes.
float FloatBits(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

// The day number that the date-time fields hold in their whole part; rows use it wherever they
// need a date as a value.
std::int64_t Day(int year, int month, int day)
{
    return DayNumberFromCivil(year, month, day);
}

// Settings with a point as the decimal separator and a month-first short date pattern; Comma below
// gives the day-first, comma counterpart, and textsInTheOpeningLocale converts between the two.
TFormatSettings Point()
{
    return {QStringLiteral("M/d/yyyy"), QStringLiteral(".")};
}
TFormatSettings Comma()
{
    return {QStringLiteral("dd.MM.yyyy"), QStringLiteral(",")};
}

// An estimate as the window holds it after start-up on 1 March 2024.
TEstimate Sample()
{
    // The figures agree with one another, as figuresAtTheEndsOfTheirTypes requires of the unedited
    // sample. 93 days with 30 FTE at the factor 0.6 give 93 × 30 × 0.6 = 1674 workdays. 1674 of a
    // 2000 scale puts the workdays bar at 84. The quality position 60 gives the percentage 40. The
    // resources range 0 to 30 gives the middle 15 and, with the resources slider at 0, the total
    // 30.
    TEstimate e;
    TEstimationState &s = e.state;
    s.Calibrating = true;
    s.EndOfScaleDt = double(Day(2024, 6, 1));
    s.PT_ProjectDuration = 93;
    s.DateSelectedDt = s.EndOfScaleDt;
    s.CalibratedProjectDuration = 93;
    s.CalibratedDateSelectedDt = s.EndOfScaleDt;
    s.CalibratedFromDateDt = double(Day(2024, 3, 1));
    s.CalibratedToDateDt = s.EndOfScaleDt;
    s.PT_ScopePercentage = s.CalibratedScopePercentage = 100;
    s.PT_QualityPercentage = s.CalibratedQualityPercentage = 40;
    s.QualityDescription = s.CalibratedQualityDescription = QStringLiteral("Very good");
    s.CalibratedQualityPosition = 60;
    s.ResourcesHiFTE = s.CalibratedResourcesHiFTE = 30;
    s.ResourcesMiddleFTE = s.CalibratedResourcesMiddleFTE = 15;
    s.PT_ResourcesTotalFTE = s.CalibratedResourcesInFTE = 30;
    s.TotalWorkdays = 1674;
    s.TotalWorkdaysHigh = 2000;
    // 0.6 is the only factor the figure check accepts; figuresOnlyTheSolverProduces shows 0.9
    // being named.
    s.EfficiencyFactor = 0.6f;
    TEstimateControls &c = e.controls;
    c.QualityTB.value = 60;
    c.TotalWorkdaysTB = 84;
    c.ProjectStartDE.value = double(Day(2024, 3, 1));
    c.ProjectEndDE.value = s.EndOfScaleDt;
    c.ResourcesLowEd.text = QStringLiteral("0.0");
    c.ResourcesHighEd.text = QStringLiteral("30.0");
    c.EndOfScaleEd = QStringLiteral("6/1/2024");
    c.DurationEd = QStringLiteral("93");
    c.ScopePercentageEd = QStringLiteral("100%");
    c.QualityPercentageEd = QStringLiteral("40%");
    c.QualityQualityEd = QStringLiteral("Very good");
    c.ResourcesMiddleEd = QStringLiteral("15.0");
    c.ResourcesTotalFTEEd = QStringLiteral("30.0");
    c.TotalWorkdaysEd = QStringLiteral("1674");
    c.TotalWorkdaysHighLb = QStringLiteral("2000");
    c.UserInfoLb = QStringLiteral("Calibrate sliders according to estimates and other parameters");
    // The edit texts above use a point and the month-first pattern, so they match these settings.
    e.settings = Point();
    return e;
}

// The sample's file with one value replaced (or taken out, for an undefined
// value) at a dotted path.
QByteArray Changed(const QString &path, const QJsonValue &value)
{
    // Serializes the sample and hands the bytes to the three-argument helper. The qualified name
    // is needed because, inside this namespace, an unqualified call would find only this
    // two-argument overload. An undefined value removes the member, which is how rows produce the
    // "is missing" refusals.
    return ::Changed(EstimateToJson(Sample()), path, value);
}

// A date-time as the file writes it: a list of two texts, the day in ISO form and the rest of the
// day, "0" for the start of the day.
QJsonArray DateValue(const char *day, const char *rest = "0")
{
    return {QString::fromLatin1(day), QString::fromLatin1(rest)};
}

// Gives the refusal's message, or an empty text when the bytes parse; rows with an empty expected
// message rely on that. Only the estimate is asked for, so kept scenarios are skipped, as
// skipsScenarios shows.
QString Refusal(const QByteArray &json)
{
    try {
        EstimateFromJson(json);
    } catch (const EEstimateFileError &error) {
        return error.message();
    }
    return {};
}

// A kept scenario of the sample: texts and a working value of its own, none
// of which the check of the figures compares.
TEstimate ScenarioEstimate(int i)
{
    TEstimate e = Sample();
    e.controls.ResourcesHighEd.text = QStringLiteral("%1.5").arg(30 + i);
    e.controls.UserInfoLb = QStringLiteral("Kept %1: \"quoted\", \u00e9t\u00e9").arg(i);
    // The bit patterns vary with the index, so a scenario read back in the wrong place, or with
    // changed bits, fails the bit comparisons in keepsScenarios. The quoted, accented info text
    // exercises the escaping of texts in JSON.
    e.state.ResourcesProgressPart = FloatBits(0x80000001u + std::uint32_t(i));
    e.state.ResourcesQualityPart = FloatBits(0x7fa00000u + std::uint32_t(i));
    return e;
}

TScenarioList Scenarios(int count)
{
    TScenarioList list;
    for (int i = 0; i < count; ++i) {
        // The first two names are the ones that refusal rows quote; later ones carry curly quotes
        // and a comma, which must survive as part of the name.
        const QString name = i == 0 ? QStringLiteral("Less scope") : i == 1 ? QStringLiteral("More people")
                                                                            : QStringLiteral("Plan %1, \u201cB\u201d").arg(i);
        list.Keep(name, ScenarioEstimate(i));
    }
    return list;
}

// A file with scenarios, one value of one scenario replaced (or taken out) at
// a dotted path.
QByteArray ScenarioChanged(int index, const QString &path, const QJsonValue &value)
{
    // Always two scenarios, "Less scope" at index 0 and "More people" at index 1. The index counts
    // from 0, while refusal messages number scenarios from 1.
    const TScenarioList list = Scenarios(2);
    // The root is rebuilt through QJsonObject, which keeps its members sorted. Only the chosen
    // scenario object goes through the dotted-path helper, so everything else matches the file the
    // writer produced.
    QJsonObject root = QJsonDocument::fromJson(EstimateToJson(Sample(), {}, &list)).object();
    QJsonArray scenarios = root[QLatin1String(kScenariosMember)].toArray();
    scenarios[index] = QJsonDocument::fromJson(::Changed(QJsonDocument(scenarios[index].toObject()).toJson(), path, value)).object();
    root[QLatin1String(kScenariosMember)] = scenarios;
    return QJsonDocument(root).toJson();
}

QByteArray WithScenarios(const QJsonValue &scenarios)
{
    QJsonObject root = QJsonDocument::fromJson(EstimateToJson(Sample())).object();
    // Version 1.1 is set because a 1.0 file opens with no scenarios, whatever it carries; without
    // it, the scenarios member would never be read. The member may be any JSON value, so rows can
    // pass a text or an object where a list belongs.
    root[QStringLiteral("version")] = QStringLiteral("1.1");
    root[QLatin1String(kScenariosMember)] = scenarios;
    return QJsonDocument(root).toJson();
}

// Writes the bytes under a fixed name in the temporary directory and returns the path. It returns
// an empty text when the file does not open or not every byte is written, which refusesScenarios
// checks.
QString WriteBytes(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("plan.quelmar"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

// Each slot that has a _data partner runs once for every row that the partner adds with
// QTest::newRow, and the row's name is the data tag.
class TestEstimateFile : public QObject {
    Q_OBJECT

private slots:
    void exactNumbers_data();
    void exactNumbers();
    void isoDates_data();
    void isoDates();
    void keepsEveryValueExactly();
    void keepsEveryField_data();
    void keepsEveryField();
    void refusesText_data();
    void refusesText();
    void refusesValues_data();
    void refusesValues();
    void laterMinorVersionOpens();
    void textsInTheOpeningLocale_data();
    void textsInTheOpeningLocale();
    void fuzzCases_data();
    void fuzzCases();
    void figuresAtTheEndsOfTheirTypes();
    void keepsScenarios_data();
    void keepsScenarios();
    void skipsScenarios();
    void refusesScenarios_data();
    void refusesScenarios();
    void recoveryCopyKeepsScenarios();
    void noFileBeyondTheLimit();
    void namesItsWriter();
    void refusesMembersNamedTwice_data();
    void refusesMembersNamedTwice();
    void version10FileHoldsNoScenarios();
    void oneRange_data();
    void oneRange();
    void oneRangeForEveryRangeTheSliderReads();
    void figuresOnlyTheSolverProduces_data();
    void figuresOnlyTheSolverProduces();
    void writerFaultLoggedOnceInARelease();
    void writerFaultEndsADebugBuild();
};

void TestEstimateFile::exactNumbers_data()
{
    // The texts expected: whole values drop the point, the sign of zero stays, infinities and NaNs
    // are words, and a NaN other than the two plain ones carries its bits in hexadecimal.
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.6") << 0.6f << "0.6";
    QTest::newRow("whole") << 30.0f << "30";
    QTest::newRow("negative zero") << -0.0f << "-0";
    QTest::newRow("smallest denormal") << FloatBits(1) << "1e-45";
    QTest::newRow("largest") << std::numeric_limits<float>::max() << "3.4028235e+38";
    QTest::newRow("infinity") << kInfF << "inf";
    QTest::newRow("minus infinity") << -kInfF << "-inf";
    QTest::newRow("NaN of the computations") << FloatBits(0xffc00000u) << "-nan";
    QTest::newRow("quiet NaN") << FloatBits(0x7fc00000u) << "nan";
    QTest::newRow("NaN with a payload") << FloatBits(0x7fa00001u) << "nan:0x7fa00001";
}

void TestEstimateFile::exactNumbers()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(ExactNumber(value), text);
    // Written into a file and read back: the same bits.
    TEstimate e = Sample();
    e.state.ResourcesHiFTE = value;
    const TEstimate back = EstimateFromJson(EstimateToJson(e));
    // Bits are compared rather than values, since NaN never equals itself and −0 equals +0.
    // ResourcesHiFTE is simply one float field that the file holds.
    QCOMPARE(std::bit_cast<std::uint32_t>(back.state.ResourcesHiFTE), std::bit_cast<std::uint32_t>(value));
}

void TestEstimateFile::isoDates_data()
{
    QTest::addColumn<qint64>("day");
    QTest::addColumn<QString>("text");
    // Years of four digits are padded with zeros. A year beyond four digits takes a plus sign and
    // a year before year 0 a minus, with a year 0 of its own between them.
    QTest::newRow("day 0") << qint64(0) << "1899-12-30";
    QTest::newRow("2024") << qint64(Day(2024, 3, 1)) << "2024-03-01";
    QTest::newRow("first shown") << qint64(Day(100, 1, 1)) << "0100-01-01";
    QTest::newRow("last shown") << qint64(Day(9999, 12, 31)) << "9999-12-31";
    QTest::newRow("beyond 9999") << qint64(Day(10000, 2, 29)) << "+10000-02-29";
    QTest::newRow("year 0") << qint64(Day(0, 1, 1)) << "0000-01-01";
    QTest::newRow("before year 0") << qint64(Day(-1, 12, 31)) << "-0001-12-31";
}

void TestEstimateFile::isoDates()
{
    QFETCH(qint64, day);
    QFETCH(QString, text);
    QCOMPARE(IsoDate(day), text);
}

void TestEstimateFile::keepsEveryValueExactly()
{
    TEstimate e = Sample();
    TEstimationState &s = e.state;
    // Simulating is turned on together with Calibrating turned off, since a file with both modes
    // set, or neither, is refused as not opposite.
    s.Calibrating = false;
    s.Simulating = true;
    // Four locks is the most a file may hold; five is refused in refusesValues.
    s.NumberOfLocks = 4;
    // Dates far beyond the years the edits show, and date-times with a time
    // of day on both sides of day 0, day 0 itself with a negative rest.
    s.EndOfScaleDt = double(Day(250000, 7, 1));
    // The rest of the day takes the sign of the whole value, so the day is split toward zero. This
    // negative date-time keeps its day with a rest of −0.75 rather than the day before with +0.25,
    // which "a rest against the day's sign" would refuse.
    s.DateSelectedDt = double(Day(-400000, 1, 31)) - 0.75;
    s.CalibratedDateSelectedDt = -0.5;
    s.CalibratedToDateDt = -0.0;
    e.controls.ProjectStartDE.value = double(Day(2024, 3, 1)) + 0.1;
    // Just under a whole day past the last day the date edits hold, so the rest stays below 1, the
    // bound that "a whole day as the rest" enforces.
    e.controls.ProjectEndDE.value = double(Day(9999, 12, 31)) + 0.999999999;
    // The ends of 32 bits must come back as whole numbers; 3e9, which lies beyond them, is refused
    // in refusesValues.
    s.PT_ProjectDuration = std::numeric_limits<std::int32_t>::min();
    s.TotalWorkdays = std::numeric_limits<std::int32_t>::max();
    s.ResourcesLowFTE = -kInfF;
    s.ResourcesQualityPart = FloatBits(0xffc00000u);
    s.ResourcesProgressPart = FloatBits(0x80000001u);
    s.EfficiencyFactor = 0.6f;
    s.PT_CalibrationFactorReal = std::bit_cast<double>(0xfff8000000000000ull);
    e.controls.TimeTb.value = -0.0f;
    // Just below the top of the slider, a value no step of the slider reaches. The file still
    // accepts it because it lies within 0 to 100.
    e.controls.ScopeTB.value = std::nextafter(100.0f, 0.0f);
    s.CalibratedScopePosition = 99.998f;
    // Edit texts are kept exactly as typed: blanks, a number no double holds, a non-ASCII digit
    // and a line break. The low edit holds 32767 characters, the longest accepted; 32768 is
    // refused.
    e.controls.ResourcesHighEd.text = QStringLiteral("  1e309 \u0663\n");
    e.controls.ResourcesLowEd.text = QString(32767, u'9');
    e.controls.UserInfoLb = QStringLiteral("<b>\"quoted\"</b>");
    e.controls.QualityPanelVisible = false;
    // A long month pattern, and the Arabic decimal separator as a single character that is not a
    // digit, as the locale member requires.
    e.settings = {QStringLiteral("d. MMMM yyyy"), QStringLiteral("\u066b")};

    const QByteArray json = EstimateToJson(e);
    const TEstimate back = EstimateFromJson(json);
    QVERIFY(SameEstimate(back, e));
    // −0 and +0 compare equal as doubles, so the sign of zero is checked on the bits.
    QCOMPARE(std::bit_cast<std::uint64_t>(back.state.CalibratedToDateDt), std::bit_cast<std::uint64_t>(-0.0));
    QCOMPARE(back.state.DateSelectedDt, double(Day(-400000, 1, 31)) - 0.75);
    QCOMPARE(back.controls.ResourcesLowEd.text.size(), 32767);
    // The comparison sees a single changed bit.
    TEstimate other = e;
    other.state.ResourcesProgressPart = FloatBits(0x80000002u);
    QVERIFY(!SameEstimate(other, e));
    // Numbers do not depend on any locale: floats are texts with a point.
    QVERIFY(json.contains("\"EfficiencyFactor\": \"0.6\""));
    // The expected text follows QJsonDocument's indented output: four spaces for each level, with
    // the list items of a state date three levels deep.
    QVERIFY(json.contains("\"EndOfScaleDt\": [\n            \"+250000-07-01\",\n            \"0\"\n        ]"));
}

void TestEstimateFile::keepsEveryField_data()
{
    // One row for each field of the test's field list, named by its dotted path. The index picks
    // the field for WithFieldChanged; kept says whether a file holds that field.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("kept");
    int index = 0;
    for (const QuelmarTest::TEstimateField &field : QuelmarTest::EstimateFields())
        QTest::newRow(qPrintable(field.name)) << index++ << field.kept;
}

// Each field of the lists that the file keeps changes its text, reads back and
// is named by the comparison; the guard flags are in no file.
void TestEstimateFile::keepsEveryField()
{
    QFETCH(int, index);
    QFETCH(bool, kept);
    const TEstimate sample = Sample();
    TEstimate changed = QuelmarTest::WithFieldChanged(sample, index);
    // The mode is one of two: the other flag follows.
    if (changed.state.Calibrating != sample.state.Calibrating || changed.state.Simulating != sample.state.Simulating) {
        // Changing one mode flag alone would leave both set or neither, which the file refuses, so
        // both are set to the opposite of the sample's.
        changed.state.Calibrating = !sample.state.Calibrating;
        changed.state.Simulating = !sample.state.Simulating;
    }
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QByteArray json = EstimateToJson(changed);
    // A field that no file holds must leave the bytes and the reported difference exactly as they
    // are for the sample.
    if (!kept) {
        QCOMPARE(json, EstimateToJson(sample));
        QCOMPARE(EstimateDifference(sample, changed), QString());
        return;
    }
    QVERIFY(json != EstimateToJson(sample));
    QVERIFY(SameEstimate(EstimateFromJson(json), changed));
    const QString difference = EstimateDifference(sample, changed);
    // The difference names the field itself or a member inside it. When Simulating is the changed
    // field, the comparison may name Calibrating instead, which flipped with it.
    QVERIFY2(difference == name || difference.startsWith(name + u'.') || (name.endsWith(QLatin1String("Simulating")) && difference == QLatin1String("state.Calibrating")),
             qPrintable(difference));
}

void TestEstimateFile::refusesText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    const QByteArray good = EstimateToJson(Sample());
    QTest::newRow("not JSON") << QByteArray("Budget 2024;93;100;40\n") << "it is not valid JSON: illegal value at byte 1";
    // Only the wording is checked, since the byte count depends on the length of the sample's
    // text.
    QTest::newRow("cut short") << good.left(good.size() / 2) << "it is cut short: the JSON text ends after";
    QTest::newRow("a JSON list") << QByteArray("[1, 2]") << "it is not a Quelmar Basic estimate";
    // The format is checked before the version: a file that holds only a version is not recognized
    // at all.
    QTest::newRow("no format") << QByteArray("{\"version\": \"1.0\"}") << "it is not a Quelmar Basic estimate";
    QTest::newRow("another format") << Changed(QStringLiteral("format"), QStringLiteral("text/csv"))
                                    << "it is not a Quelmar Basic estimate but of the format \u201ctext/csv\u201d";
    QTest::newRow("newer major version") << Changed(QStringLiteral("version"), QStringLiteral("2.0"))
                                         << "it was saved by a newer version of Quelmar Basic (file format 2.0; this version reads 1.x)";
    QTest::newRow("older major version") << Changed(QStringLiteral("version"), QStringLiteral("0.9"))
                                         << "its file format 0.9 is not one that this version reads (1.x)";
    QTest::newRow("version without minor") << Changed(QStringLiteral("version"), QStringLiteral("1"))
                                           << "its format version \u201c1\u201d is not of the form";
    // A version that is not a text reads as none, so the message shows "(none)" rather than the
    // number.
    QTest::newRow("version as a number") << Changed(QStringLiteral("version"), 1.0) << "its format version \u201c(none)\u201d";
}

void TestEstimateFile::refusesText()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QString refusal = Refusal(json);
    QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
}

void TestEstimateFile::refusesValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("message");
    const QJsonValue missing(QJsonValue::Undefined);
    // A path names a nested member with dots, and the refusal quotes that same path, so the value
    // can be found in the file.
    QTest::newRow("missing value") << "state.PT_ScopePercentage" << missing
                                   << "the value \u201cstate.PT_ScopePercentage\u201d is missing";
    QTest::newRow("missing part") << "controls" << missing << "the value \u201ccontrols\u201d is missing";
    QTest::newRow("missing control property") << "controls.TimeLockCB.checked" << missing
                                              << "the value \u201ccontrols.TimeLockCB.checked\u201d is missing";
    QTest::newRow("whole number as a text") << "state.PT_ScopePercentage" << QJsonValue(QStringLiteral("100"))
                                            << "the value \u201cstate.PT_ScopePercentage\u201d must be a whole number";
    QTest::newRow("whole number with a fraction") << "state.NumberOfLocks" << QJsonValue(1.5)
                                                  << "the value \u201cstate.NumberOfLocks\u201d must be a whole number";
    QTest::newRow("flag as a number") << "state.Calibrating" << QJsonValue(1)
                                      << "the value \u201cstate.Calibrating\u201d must be true or false";
    // Floats are stored as texts so that their bits survive. A JSON number, a comma or a
    // hexadecimal form is refused; the hexadecimal row checks only a shorter start of the message.
    QTest::newRow("float as a JSON number") << "state.ResourcesHiFTE" << QJsonValue(30)
                                            << "the value \u201cstate.ResourcesHiFTE\u201d must be a number written as a text";
    QTest::newRow("float with a comma") << "state.ResourcesHiFTE" << QJsonValue(QStringLiteral("30,5"))
                                        << "the value \u201cstate.ResourcesHiFTE\u201d must be a number written as a text";
    QTest::newRow("float in hexadecimal") << "state.EfficiencyFactor" << QJsonValue(QStringLiteral("0x1p-1"))
                                          << "the value \u201cstate.EfficiencyFactor\u201d must be a number";
    QTest::newRow("text as a number") << "controls.DurationEd.text" << QJsonValue(93)
                                      << "the value \u201ccontrols.DurationEd.text\u201d must be a text";
    QTest::newRow("control as a list") << "controls.TimeTb" << QJsonValue(QJsonArray{0, true})
                                       << "the value \u201ccontrols.TimeTb\u201d must be an object";
    // A date must be the two-item list; a single text, an impossible day and a day not written in
    // ISO form are each refused.
    QTest::newRow("date as one text") << "state.EndOfScaleDt" << QJsonValue(QStringLiteral("2024-06-01"))
                                      << "the value \u201cstate.EndOfScaleDt\u201d must be a date with the rest of its day";
    QTest::newRow("30 February") << "state.EndOfScaleDt" << QJsonValue(DateValue("2024-02-30"))
                                 << "the value \u201cstate.EndOfScaleDt\u201d must be a date";
    QTest::newRow("day in another form") << "state.EndOfScaleDt" << QJsonValue(DateValue("1.6.2024"))
                                         << "the value \u201cstate.EndOfScaleDt\u201d must be a date";
    QTest::newRow("five locks") << "state.NumberOfLocks" << QJsonValue(5)
                                << "the value \u201cstate.NumberOfLocks\u201d is 5, outside 0 to 4";
    // 3e9 is a whole JSON number but lies beyond 32 bits, so the range is reported rather than the
    // type.
    QTest::newRow("beyond 32 bits") << "state.PT_ProjectDuration" << QJsonValue(3e9)
                                    << "the value \u201cstate.PT_ProjectDuration\u201d is 3000000000, outside -2147483648 to 2147483647";
    // Sliders run from 0 to 100. NaN fails the range too, since every comparison with NaN is
    // false.
    QTest::newRow("slider beyond its end") << "controls.TimeTb.value" << QJsonValue(QStringLiteral("100.5"))
                                           << "the value \u201ccontrols.TimeTb.value\u201d is 100.5, outside the slider's range 0 to 100";
    QTest::newRow("slider at NaN") << "controls.ScopeTB.value" << QJsonValue(QStringLiteral("nan"))
                                   << "the value \u201ccontrols.ScopeTB.value\u201d is nan, outside the slider's range";
    // Positions stored in the state's snapshot are held to the same slider range as the controls.
    QTest::newRow("snapshot slider below 0") << "state.CalibratedBudgetPosition" << QJsonValue(QStringLiteral("-1"))
                                             << "the value \u201cstate.CalibratedBudgetPosition\u201d is -1, outside the slider's range";
    // 1e39 overflows single precision and 1e-46 lies below its smallest denormal (printed 1e-45
    // above), so neither would read back. For doubles, 1e309 is refused the same way.
    QTest::newRow("float beyond single") << "state.ResourcesHiFTE" << QJsonValue(QStringLiteral("1e39"))
                                         << "the value \u201cstate.ResourcesHiFTE\u201d is 1e39, outside single precision";
    QTest::newRow("float below single") << "state.ResourcesHiFTE" << QJsonValue(QStringLiteral("1e-46"))
                                        << "the value \u201cstate.ResourcesHiFTE\u201d is 1e-46, outside single precision";
    QTest::newRow("double beyond double") << "state.PT_CalibrationFactorReal" << QJsonValue(QStringLiteral("1e309"))
                                          << "the value \u201cstate.PT_CalibrationFactorReal\u201d is 1e309, outside double precision";
    QTest::newRow("text longer than an edit holds") << "controls.ResourcesHighEd.text" << QJsonValue(QString(32768, u'1'))
                                                    << "the value \u201ccontrols.ResourcesHighEd.text\u201d is a text of 32768 characters";
    // The label of the workdays scale must hold a whole number, so "2000.0" is refused although
    // its value is the same.
    QTest::newRow("workdays scale not a number") << "controls.TotalWorkdaysHighLb.text" << QJsonValue(QStringLiteral("2000.0"))
                                                 << "the value \u201ccontrols.TotalWorkdaysHighLb.text\u201d must be a whole number";
    QTest::newRow("separator a digit") << "locale.decimalSeparator" << QJsonValue(QStringLiteral("5"))
                                       << "the value \u201clocale.decimalSeparator\u201d must be one character";
    // Control date edits hold only the years they show, while state date-times may reach ±999999
    // years. The snapshot's start date is held to the range of the edits as well.
    QTest::newRow("start date before the edits' range") << "controls.ProjectStartDE.date" << QJsonValue(DateValue("0099-12-31"))
                                                        << "the value \u201ccontrols.ProjectStartDE.date\u201d is 0099-12-31, outside the dates that the date edits hold, 0100-01-01 to 9999-12-31";
    QTest::newRow("start date beyond the edits' range") << "controls.ProjectStartDE.date" << QJsonValue(DateValue("+10000-01-01"))
                                                        << "the value \u201ccontrols.ProjectStartDE.date\u201d is +10000-01-01, outside the dates that the date edits hold";
    QTest::newRow("snapshot start beyond the edits' range") << "state.CalibratedFromDateDt" << QJsonValue(DateValue("0050-06-01"))
                                                            << "the value \u201cstate.CalibratedFromDateDt\u201d is 0050-06-01, outside the dates";
    QTest::newRow("date beyond a million years") << "state.EndOfScaleDt" << QJsonValue(DateValue("+1000000-01-01"))
                                                 << "the value \u201cstate.EndOfScaleDt\u201d is +1000000-01-01, outside the years -999999 to 999999";
    // The rest must lie below one whole day and share the day's sign: a rest of 1, and a negative
    // rest on a positive day, are both refused.
    QTest::newRow("a whole day as the rest") << "controls.ProjectEndDE.date" << QJsonValue(DateValue("2024-06-01", "1"))
                                             << "the value \u201ccontrols.ProjectEndDE.date\u201d is 1, outside the part of one day";
    QTest::newRow("a rest against the day's sign") << "controls.ProjectEndDE.date" << QJsonValue(DateValue("2024-06-01", "-0.25"))
                                                   << "the value \u201ccontrols.ProjectEndDE.date\u201d is -0.25, outside the part of one day";
    // The sample is calibrating, so also setting Simulating makes both modes true.
    QTest::newRow("both modes") << "state.Simulating" << QJsonValue(true)
                                << "\u201cstate.Calibrating\u201d and \u201cstate.Simulating\u201d must be opposites";
}

void TestEstimateFile::refusesValues()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, value);
    QFETCH(QString, message);
    const QString refusal = Refusal(Changed(path, value));
    QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
}

void TestEstimateFile::laterMinorVersionOpens()
{
    // A later minor version only adds; this version skips what it adds.
    QJsonObject root = QJsonDocument::fromJson(EstimateToJson(Sample())).object();
    root[QStringLiteral("version")] = QStringLiteral("1.7");
    // "scenarios" is not the member that kept scenarios use (refusals name that one
    // keptScenarios), so this is an unknown member that a later minor version might add, and it
    // must be skipped.
    root[QStringLiteral("scenarios")] = QJsonArray{1, 2};
    QVERIFY(SameEstimate(EstimateFromJson(QJsonDocument(root).toJson()), Sample()));
}

void TestEstimateFile::textsInTheOpeningLocale_data()
{
    QTest::addColumn<TFormatSettings>("saved");
    QTest::addColumn<TFormatSettings>("opening");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("endOfScale");
    // Numbers in typed texts are rewritten with the opening separator, keeping blanks and the
    // exponent. A text that is no number in the saving locale, such as 12.5 under a comma, stays
    // as typed. The end-of-scale text is written again in the opening pattern.
    QTest::newRow("comma to point") << Comma() << Point() << "12,5"
                                    << "12.5"
                                    << "6/1/2024";
    QTest::newRow("point to comma") << Point() << Comma() << " -1.5E2 "
                                    << " -1,5E2 "
                                    << "01.06.2024";
    QTest::newRow("no number stays as typed") << Comma() << Point() << "12.5"
                                              << "12.5"
                                              << "6/1/2024";
    QTest::newRow("whole number") << Comma() << Point() << "25"
                                  << "25"
                                  << "6/1/2024";
    QTest::newRow("same locale") << Comma() << Comma() << "12,5"
                                 << "12,5"
                                 << "01.06.2024";
}

void TestEstimateFile::textsInTheOpeningLocale()
{
    QFETCH(TFormatSettings, saved);
    QFETCH(TFormatSettings, opening);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, endOfScale);
    TEstimate e = Sample();
    e.settings = saved;
    e.controls.ResourcesLowEd.text = typed;
    // The middle edit is built in the saving locale, so its expected text in the opening locale is
    // known.
    e.controls.ResourcesMiddleEd = QStringLiteral("15") + saved.decimalSeparator + QStringLiteral("0");
    // The end of scale is written in the saving pattern, as the window would write it.
    e.controls.EndOfScaleEd = DateToStr(e.state.EndOfScaleDt, saved.shortDateFormat);
    const TEstimate opened = InLocale(EstimateFromJson(EstimateToJson(e)), opening);
    QCOMPARE(opened.controls.ResourcesLowEd.text, shown);
    QCOMPARE(opened.controls.ResourcesMiddleEd, QStringLiteral("15") + opening.decimalSeparator + QStringLiteral("0"));
    QCOMPARE(opened.controls.EndOfScaleEd, endOfScale);
    // The numbers themselves do not move.
    QCOMPARE(std::bit_cast<std::uint32_t>(opened.state.ResourcesHiFTE), std::bit_cast<std::uint32_t>(30.0f));
}

void TestEstimateFile::fuzzCases_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message"); // empty: the file opens
    // What the fuzzer (fuzz/fuzz_estimate.cpp) found on its way: each input
    // reached a path of its own.
    QTest::newRow("a blank") << QByteArray(" ") << "it is empty";
    QTest::newRow("a letter") << QByteArray("e ") << "it is not valid JSON: illegal value at byte 1";
    // Two blanks and a quote make three bytes; the next row shows the singular "byte" for one.
    QTest::newRow("a quote") << QByteArray("  \"") << "it is cut short: the JSON text ends after 3 bytes (illegal value)";
    QTest::newRow("one byte") << QByteArray("{") << "it is cut short: the JSON text ends after 1 byte";
    QTest::newRow("a name cut short") << QByteArray("{  \"") << "it is cut short: the JSON text ends after 4 bytes (unterminated string)";
    QTest::newRow("an empty object") << QByteArray("{\n}\n") << "it is not a Quelmar Basic estimate";
    QTest::newRow("a format a letter off") << QByteArray(R"({"contr": [1, {"a": null}], "format": "application/x(quelmar-estim3"})")
                                           << "it is not a Quelmar Basic estimate but of the format \u201capplication/x(quelmar-estim3\u201d";
    // A foreign format name longer than 40 characters is quoted cut to 40, with an ellipsis.
    QTest::newRow("a long format name") << QByteArray("{\"format\": \"") + QByteArray(60, 'x') + "\"}"
                                        << "it is not a Quelmar Basic estimate but of the format \u201c" + QString(40, u'x') + "\u2026\u201d";
    QTest::newRow("no version") << QByteArray(R"({"format": "application/x-quelmar-estimate", "versiYn": "1.0"})")
                                << "its format version \u201c(none)\u201d is not of the form \"1.0\"";
    // Control characters in a version are shown escaped, so the message stays on one line.
    QTest::newRow("a form feed for a version") << QByteArray(R"({"format": "application/x-quelmar-estimate", "version": "\f"})")
                                               << "its format version \u201c\\u000C\u201d is not of the form \"1.0\"";
    QTest::newRow("a line break in the version") << QByteArray(R"({"format": "application/x-quelmar-estimate", "version": "\n1.0"})")
                                                 << "its format version \u201c\\n1.0\u201d is not of the form \"1.0\"";
    // The minor number must fit in 32 bits, or the version is refused as malformed.
    QTest::newRow("a minor beyond 32 bits") << QByteArray(R"({"format": "application/x-quelmar-estimate", "version": "1.32147483648"})")
                                            << "its format version \u201c1.32147483648\u201d is not of the form \"1.0\"";
    QTest::newRow("a number for a version") << QByteArray(R"({"format": "application/x-quelmar-estimate", "version": "11e-.3"})")
                                            << "its format version \u201c11e-.3\u201d is not of the form \"1.0\"";
    QTest::newRow("version 0.0") << QByteArray(R"({"format": "application/x-quelmar-estimate", "version": "0.0"})")
                                 << "its file format 0.0 is not one that this version reads (1.x)";
    // The version is checked before the parts: a newer major version is refused as newer even
    // though the file holds no state.
    QTest::newRow("a newer version, nothing else") << QByteArray(R"({"controls": {}, "format": "application/x-quelmar-estimate", "locale": {}, "version": "2.0"})")
                                                   << "it was saved by a newer version of Quelmar Basic (file format 2.0; this version reads 1.x)";
    // The locale is reported although controls and state are missing too. In the empty-pattern
    // row, a bad date pattern is reported first, so the locale is read before the other parts.
    QTest::newRow("a misspelt part") << QByteArray(R"({"format": "application/x-quelmar-estimate", "locaAle": {"decimdDt": ["2027-03-16", "0"]}, "version": "1.0"})")
                                     << "the value \u201clocale\u201d is missing";
    QTest::newRow("no state") << QByteArray(R"({"controls": {"Dbnull": {"text": "x"}}, "format": "application/x-quelmar-estimate", "locale": {"decimalSeparator": ".", "shortDateFormat": "d MMM yyyy"}, "version": "1.0"})")
                              << "the value \u201cstate\u201d is missing";
    QTest::newRow("an empty date pattern") << QByteArray(R"({"format": "application/x-quelmar-estimate", "locale": {"decimalSeparator": ".", "shortDateFormat": ""}, "version": "1.0"})")
                                           << "the value \u201clocale.shortDateFormat\u201d must be a date pattern of 1 to 64 characters";
    QTest::newRow("a good file") << EstimateToJson(Sample()) << "";
}

void TestEstimateFile::fuzzCases()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    const QString refusal = Refusal(input);
    if (message.isEmpty())
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    else
        QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
}

// The check of an opened file's figures runs through every derivation with
// values at the ends of their types without a fault, and finds each one
// against the sample's other figures.
void TestEstimateFile::figuresAtTheEndsOfTheirTypes()
{
    // The sample must pass the check; otherwise every edit below would find a disagreement for the
    // wrong reason.
    QCOMPARE(Contradiction(Sample()), QString());
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    // Each edit puts one figure at an end of its type, or far from the rest. The check must run
    // its derivations without a fault and still report a disagreement.
    const std::pair<const char *, std::function<void(TEstimationState &)>> edits[] = {
        {"least duration", [](TEstimationState &s) { s.PT_ProjectDuration = kLeast; }},
        {"most duration", [](TEstimationState &s) { s.PT_ProjectDuration = kMost; }},
        {"farthest end of scale", [](TEstimationState &s) { s.EndOfScaleDt = double(Day(999999, 12, 31)); }},
        {"earliest end date", [](TEstimationState &s) { s.DateSelectedDt = double(Day(-999999, 1, 1)); }},
        {"NaN total", [](TEstimationState &s) { s.PT_ResourcesTotalFTE = FloatBits(0xffc00000u); }},
        {"least high end", [](TEstimationState &s) { s.ResourcesLowFTE = 50; s.ResourcesHiFTE = -std::numeric_limits<float>::max(); }},
        {"most workdays", [](TEstimationState &s) { s.TotalWorkdays = s.TotalWorkdaysHigh = kMost; }},
        {"least workdays scale", [](TEstimationState &s) { s.TotalWorkdaysHigh = kLeast; }},
        {"infinite factor", [](TEstimationState &s) { s.PT_CalibrationFactorReal = kInf; }},
        {"least calibrated scope", [](TEstimationState &s) { s.CalibratedScopePercentage = kLeast; }},
        {"least quality", [](TEstimationState &s) { s.PT_QualityPercentage = kLeast; }},
        {"most locks", [](TEstimationState &s) { s.NumberOfLocks = 4; }},
    };
    for (const auto &[name, edit] : edits) {
        // A fresh sample for each edit, so edits never combine.
        TEstimate e = Sample();
        edit(e.state);
        QVERIFY2(!Contradiction(e).isEmpty(), name);
    }
}

void TestEstimateFile::keepsScenarios_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("twenty") << 20;
}

// Every scenario comes back bit for bit, in order, with its name; without
// scenarios the file is the 1.0 file it always was.
void TestEstimateFile::keepsScenarios()
{
    QFETCH(int, count);
    const TScenarioList list = Scenarios(count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.quelmar"));
    // Written through the file writer, so the bytes on disk are checked, not only the JSON text.
    WriteEstimateFile(path, Sample(), nullptr, {}, &list);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    if (count == 0) {
        QCOMPARE(bytes, EstimateToJson(Sample()));
        // QJsonObject lists keys in sorted order. A file without scenarios holds exactly these six
        // members, as a 1.0 file does.
        QCOMPARE(root.keys(), (QStringList{"controls", "format", "locale", "state", "version", "writer"}));
        QCOMPARE(root[QStringLiteral("version")].toString(), QStringLiteral("1.0"));
    } else {
        QCOMPARE(root[QStringLiteral("version")].toString(), QStringLiteral("1.1"));
        QCOMPARE(root[QLatin1String(kScenariosMember)].toArray().size(), count);
    }

    TScenarioList back = Scenarios(3); // replaced, not added to
    QVERIFY(SameEstimate(ReadEstimateFile(path, nullptr, nullptr, &back), Sample()));
    QCOMPARE(back.Count(), count);
    QVERIFY(back == list);
    // Besides the equality of the lists, each estimate is compared field by field, so a failure
    // names the field that differs.
    for (qsizetype i = 0; i < count; ++i)
        QCOMPARE(EstimateDifference(back.At(i).estimate, list.At(i).estimate), QString());
    // Writing the list that was read back gives the same bytes, so saving right after opening
    // changes nothing in the file.
    QCOMPARE(EstimateToJson(Sample(), {}, &back), bytes);
}

// A reader not asked for scenarios skips them as it skips any member that a
// later minor version adds: the estimate of a 1.1 file reads the same, bad
// scenarios or not.
void TestEstimateFile::skipsScenarios()
{
    const TScenarioList list = Scenarios(2);
    const QByteArray json = EstimateToJson(Sample(), {}, &list);
    QJsonObject whole;
    // whole receives the parsed root, scenarios included, for a caller that wants the raw members.
    QVERIFY(SameEstimate(EstimateFromJson(json, &whole), Sample()));
    QCOMPARE(whole[QLatin1String(kScenariosMember)].toArray().size(), 2);
    // Three ways the scenarios member can be bad: a list of numbers, a text in place of the list,
    // and a scenario without a state.
    for (const QByteArray &bad : {WithScenarios(QJsonArray{1, 2}), WithScenarios(QStringLiteral("none")),
                                  ScenarioChanged(1, QStringLiteral("state"), QJsonValue::Undefined)}) {
        QVERIFY(SameEstimate(EstimateFromJson(bad), Sample()));
        TScenarioList scenarios;
        // Asking for the scenarios turns the same bad member into a refusal.
        QVERIFY_THROWS_EXCEPTION(EEstimateFileError, EstimateFromJson(bad, nullptr, &scenarios));
    }
    // A later minor version keeps the scenarios where this one does.
    QJsonObject later = QJsonDocument::fromJson(json).object();
    later[QStringLiteral("version")] = QStringLiteral("1.4");
    // The later version's unknown member is skipped, while the scenarios it shares with this
    // version are still read.
    later[QStringLiteral("baselines")] = QJsonArray{QJsonObject{}};
    TScenarioList scenarios;
    QVERIFY(SameEstimate(EstimateFromJson(QJsonDocument(later).toJson(), nullptr, &scenarios), Sample()));
    QVERIFY(scenarios == list);
}

void TestEstimateFile::refusesScenarios_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    const QString more = QStringLiteral("Scenario \u201cMore people\u201d: ");
    QTest::newRow("not a list") << WithScenarios(QJsonObject{}) << "the value \u201ckeptScenarios\u201d must be a list of scenarios";
    // Until a scenario's name is read, the scenario is numbered from 1; after that, its name is
    // quoted instead.
    QTest::newRow("a number for a scenario") << WithScenarios(QJsonArray{7}) << "Scenario 1: it must be an object of named values";
    QTest::newRow("no name") << ScenarioChanged(1, QStringLiteral("name"), QJsonValue::Undefined)
                             << "Scenario 2: the value \u201cname\u201d must be a text";
    QTest::newRow("a number for a name") << ScenarioChanged(1, QStringLiteral("name"), 2) << "Scenario 2: the value \u201cname\u201d must be a text";
    QTest::newRow("an empty name") << ScenarioChanged(1, QStringLiteral("name"), QStringLiteral("")) << "Scenario 2: its name is empty";
    QTest::newRow("a blank name") << ScenarioChanged(1, QStringLiteral("name"), QStringLiteral(" \t")) << "Scenario 2: its name is empty";
    // Names are trimmed and compared without regard to case: " less SCOPE" collides with "Less
    // scope" and is quoted trimmed.
    QTest::newRow("a name taken") << ScenarioChanged(1, QStringLiteral("name"), QStringLiteral(" less SCOPE"))
                                  << "Scenario \u201cless SCOPE\u201d: an earlier scenario has the same name";
    // A name over 100 characters is refused and quoted cut to 40, with an ellipsis.
    QTest::newRow("a name too long") << ScenarioChanged(1, QStringLiteral("name"), QString(101, u'n'))
                                     << "Scenario \u201cnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\u2026\u201d: its name is longer than 100 characters";
    QTest::newRow("a line break in the name") << ScenarioChanged(1, QStringLiteral("name"), QStringLiteral("More\npeople"))
                                              << "Scenario \u201cMore\\npeople\u201d: its name holds a line break or another invisible character";
    // The override character is shown escaped, so the quoted name cannot reorder the text of the
    // message.
    QTest::newRow("a right-to-left override in the name") << ScenarioChanged(1, QStringLiteral("name"), QStringLiteral("More\u202Epeople"))
                                                          << "Scenario \u201cMore\\u202Epeople\u201d: its name holds a line break or another invisible character";
    // The cut keeps whole characters: each emoji takes two UTF-16 units, yet the quote holds 40
    // complete emoji, none split.
    QTest::newRow("101 emoji for a name") << ScenarioChanged(1, QStringLiteral("name"), QStringLiteral("\U0001F680").repeated(101))
                                          << "Scenario \u201c" + QStringLiteral("\U0001F680").repeated(40) + "\u2026\u201d: its name is longer than 100 characters";
    QTest::newRow("a value of the wrong type") << ScenarioChanged(1, QStringLiteral("state.PT_ScopePercentage"), QStringLiteral("80"))
                                               << more + "the value \u201cstate.PT_ScopePercentage\u201d must be a whole number";
    QTest::newRow("a value missing") << ScenarioChanged(1, QStringLiteral("controls.TimeTb"), QJsonValue::Undefined)
                                     << more + "the value \u201ccontrols.TimeTb\u201d is missing";
    QTest::newRow("no locale") << ScenarioChanged(0, QStringLiteral("locale"), QJsonValue::Undefined)
                               << "Scenario \u201cLess scope\u201d: the value \u201clocale\u201d is missing";
    QTest::newRow("a slider beyond its range") << ScenarioChanged(1, QStringLiteral("controls.ScopeTB.value"), QStringLiteral("100.5"))
                                               << more + "the value \u201ccontrols.ScopeTB.value\u201d is 100.5, outside the slider's range 0 to 100";
    QTest::newRow("both modes") << ScenarioChanged(1, QStringLiteral("state.Simulating"), true)
                                << more + "\u201cstate.Calibrating\u201d and \u201cstate.Simulating\u201d must be opposites";
    // The expected message comes from an estimate equal to the changed scenario, so the row
    // follows the check's own wording rather than a copy of it.
    TEstimate contradicting = ScenarioEstimate(1);
    contradicting.state.PT_ScopePercentage = 80;
    const QString contradiction = Contradiction(contradicting);
    QVERIFY(!contradiction.isEmpty());
    QTest::newRow("a contradiction") << ScenarioChanged(1, QStringLiteral("state.PT_ScopePercentage"), 80) << more + contradiction;
}

// A bad scenario is named in the refusal; the same file read without its
// scenarios opens.
void TestEstimateFile::refusesScenarios()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Written to disk because ReadEstimateFile takes a path.
    const QString path = WriteBytes(dir, json);
    QVERIFY(!path.isEmpty());
    TScenarioList scenarios;
    QString refusal;
    try {
        ReadEstimateFile(path, nullptr, nullptr, &scenarios);
    } catch (const EEstimateFileError &error) {
        refusal = error.message();
    }
    QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
    // Without a scenario list, the same file opens with the sample, so a bad scenario does not
    // cost the user the estimate.
    QVERIFY(SameEstimate(ReadEstimateFile(path), Sample()));
}

// The changes a crash would lose include the scenarios kept since the save.
void TestEstimateFile::recoveryCopyKeepsScenarios()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.quelmar"));
    // The copy records the estimate, the file it belongs to, a time stamp and three scenarios.
    TRecoveryCopy copy{Sample(), dir.filePath(QStringLiteral("plan.quelmar")), {}, QDateTime(QDate(2024, 3, 1), QTime(14, 5)), Scenarios(3)};
    WriteRecoveryCopy(path, copy);
    const TRecoveryCopy back = ReadRecoveryCopy(path);
    QVERIFY(SameEstimate(back.estimate, Sample()));
    QVERIFY(back.scenarios == copy.scenarios);
    QCOMPARE(back.file, copy.file);
    TScenarioList opened;
    // The recovery copy is also an ordinary estimate file: the usual reader opens it, scenarios
    // included.
    QVERIFY(SameEstimate(ReadEstimateFile(path, nullptr, nullptr, &opened), Sample()));
    QVERIFY(opened == copy.scenarios);
}

// Scenarios that would make the file too large to open again are refused
// before anything is written.
void TestEstimateFile::noFileBeyondTheLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.quelmar"));
    // A small file is written first, so there is something that the refused write must leave
    // untouched.
    WriteEstimateFile(path, Sample());
    const QByteArray before = EstimateToJson(Sample());
    const TScenarioList many = Scenarios(300);
    // 300 scenarios are confirmed to exceed the limit, so the test cannot pass merely because the
    // list was too small.
    QVERIFY(EstimateToJson(Sample(), {}, &many).size() > kEstimateFileLimit);
    QVERIFY_THROWS_EXCEPTION(EEstimateFileError, WriteEstimateFile(path, Sample(), nullptr, {}, &many));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Every file names its writer, the program with the version of its build;
// a reader skips the member, whatever it says. A 1.0 file is the one this
// program always wrote, with that one line more.
void TestEstimateFile::namesItsWriter()
{
    const QByteArray json = EstimateToJson(Sample());
    QJsonObject root = QJsonDocument::fromJson(json).object();
    // The writer's text joins the program's name with the version macro of the build.
    QCOMPARE(root[QLatin1String(kWriterMember)].toString(), QStringLiteral("Quelmar Basic " QUELMAR_PROJECT_VERSION));
    QCOMPARE(WriterName(), QStringLiteral("Quelmar Basic " QUELMAR_PROJECT_VERSION));
    root.remove(QLatin1String(kWriterMember));
    const QByteArray before = QJsonDocument(root).toJson();
    // The writer member sorts last, after the version, so adding it changes the old text by a
    // comma and one line.
    QCOMPARE(json, QByteArray(before).replace("    \"version\": \"1.0\"\n", "    \"version\": \"1.0\",\n    \"writer\": \"Quelmar Basic " QUELMAR_PROJECT_VERSION "\"\n"));
    QVERIFY(SameEstimate(EstimateFromJson(before), Sample()));
    // Any writer value is skipped, even one that is not a text.
    for (const QJsonValue &writer : {QJsonValue(QStringLiteral("Quelmar Basic 7.3 (a later one)")), QJsonValue(12)})
        QVERIFY(SameEstimate(EstimateFromJson(::Changed(json, QLatin1String(kWriterMember), writer)), Sample()));
}

void TestEstimateFile::refusesMembersNamedTwice_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // empty: the file opens
    const QByteArray good = EstimateToJson(Sample());
    // qFatal stops the run when the sample's text no longer holds the pattern, so no row can
    // quietly test an unchanged file.
    const auto replaced = [&good](const char *from, const QByteArray &to) {
        const QByteArray changed = QByteArray(good).replace(from, to);
        if (changed == good)
            qFatal("no \"%s\" in the sample's file", from);
        return changed;
    };
    const QByteArray scope = "\"PT_ScopePercentage\": 100,";
    QTest::newRow("the old value left behind") << replaced(scope, scope + "\n        \"PT_ScopePercentage\": 80,")
                                               << "the value \u201cstate.PT_ScopePercentage\u201d is given twice";
    // Names are compared after their escapes are decoded, so an escaped spelling of the same name
    // counts as a repeat.
    QTest::newRow("the name written with an escape") << replaced(scope, scope + "\n        \"P\\u0054_Scope\\u0050ercentage\": 100,")
                                                     << "the value \u201cstate.PT_ScopePercentage\u201d is given twice";
    QTest::newRow("the same value twice") << replaced(scope, scope + scope) << "the value \u201cstate.PT_ScopePercentage\u201d is given twice";
    QTest::newRow("at the top") << replaced("\"version\": \"1.0\"", "\"version\": \"1.0\", \"version\": \"1.0\"")
                                << "the value \u201cversion\u201d is given twice";
    // In the sorted text, the first "checked": false belongs to QualityLockCB, as the path in the
    // message shows.
    QTest::newRow("a control's member") << replaced("\"checked\": false", "\"checked\": true, \"checked\": false")
                                        << "the value \u201ccontrols.QualityLockCB.checked\u201d is given twice";
    // Members that a later version might add are searched too, with list positions written into
    // the path.
    QTest::newRow("in a member a later version adds") << replaced("\"version\"", "\"later\": [0, {\"a\": 1, \"b\": {}, \"a\": 2}], \"version\"")
                                                      << "the value \u201clater[1].a\u201d is given twice";
    // The repeated name is quoted with its line break escaped.
    QTest::newRow("a name with a line break") << replaced("\"version\"", "\"x\\ny\": 1, \"x\\ny\": 2, \"version\"")
                                              << "the value \u201cx\\ny\u201d is given twice";
    const TScenarioList two = Scenarios(2);
    QTest::newRow("in a kept scenario") << QByteArray(EstimateToJson(Sample(), {}, &two)).replace("\"name\": \"More people\",", "\"name\": \"More people\", \"name\": \"Less\",")
                                        << "Scenario 2: the value \u201cname\u201d is given twice";
    // Names and texts that only look alike.
    QTest::newRow("one name in two objects") << replaced("\"version\"", "\"later\": {\"a\": {\"a\": 1}, \"b\": [{\"a\": 1}, {\"a\": 1}]}, \"version\"") << "";
    QTest::newRow("a name in a text") << replaced("\"version\"", "\"note\": \"\\\"version\\\": {[,\\\\\", \"version\"") << "";
    QTest::newRow("names that differ in case") << replaced("\"version\"", "\"Version\": 1, \"version\"") << "";
    // What a hostile hand may write: many names, deep lists.
    QByteArray many = "\"later\": {";
    for (int i = 0; i < 100000; ++i)
        many += "\"n" + QByteArray::number(i) + "\": " + QByteArray::number(i) + ',';
    // n0 repeats only after 100000 other names, and the message still names it.
    QTest::newRow("100000 names") << replaced("\"version\"", many + "\"n0\": 0}, \"version\"") << "the value \u201clater.n0\u201d is given twice";
    // 1000 nested lists still parse, and the repeat inside them is found; its path starts with
    // later[0].
    QTest::newRow("a deep list") << replaced("\"version\"", "\"later\": " + QByteArray(1000, '[') + "{\"a\": 1, \"a\": 1}" + QByteArray(1000, ']') + ", \"version\"")
                                 << "the value \u201clater[0]";
    // Nesting deeper than QJsonDocument reads is refused as invalid JSON by the parser's own
    // error.
    QTest::newRow("a list deeper than JSON reads") << replaced("\"version\"", "\"later\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + ", \"version\"")
                                                   << "it is not valid JSON: too deeply nested document";
}

// A hand edit that left the old value behind is refused, wherever it is: the
// parser would take the last one without a word.
void TestEstimateFile::refusesMembersNamedTwice()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    TScenarioList scenarios;
    QString refusal;
    try {
        // A scenario list is passed, so repeats inside kept scenarios are searched as well.
        EstimateFromJson(json, nullptr, &scenarios);
    } catch (const EEstimateFileError &error) {
        refusal = error.message();
    }
    if (message.isEmpty())
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    else
        QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
}

// Scenarios came with version 1.1: a 1.0 file opens with none, whatever it
// carries, good or bad.
void TestEstimateFile::version10FileHoldsNoScenarios()
{
    const TScenarioList two = Scenarios(2);
    // Three carriers: good scenarios, a scenario whose figures disagree, and a scenarios member
    // that is not a list.
    for (const QByteArray &carried : {EstimateToJson(Sample(), {}, &two), ScenarioChanged(1, QStringLiteral("state.PT_ScopePercentage"), 80),
                                      WithScenarios(QStringLiteral("none"))}) {
        const QByteArray json = ::Changed(carried, QStringLiteral("version"), QStringLiteral("1.0"));
        // Each list starts with three scenarios, so the test sees the reader clear it.
        TScenarioList scenarios = Scenarios(3);
        QVERIFY(SameEstimate(EstimateFromJson(json, nullptr, &scenarios), Sample()));
        QVERIFY(scenarios.IsEmpty());
        QTemporaryDir dir;
        scenarios = Scenarios(3);
        QVERIFY(SameEstimate(ReadEstimateFile(WriteBytes(dir, json), nullptr, nullptr, &scenarios), Sample()));
        QVERIFY(scenarios.IsEmpty());
    }
}

void TestEstimateFile::oneRange_data()
{
    QTest::addColumn<float>("middle");
    QTest::addColumn<float>("total");
    QTest::addColumn<float>("slider");
    QTest::addColumn<bool>("fromOneRange");
    // The rows fit a middle of (low + high) / 2 and a total that moves from the high end toward
    // the low end with the slider's rounded step. For 2 to 12.5 at 63, the middle is (2 + 12.5) /
    // 2 = 7.25 and the total 12.5 − 10.5 × 0.63 = 5.885. At 62.6 the step is unchanged.
    QTest::newRow("0 to 30 at the top") << 15.0f << 30.0f << 0.0f << true;
    QTest::newRow("2 to 12.5 at 63") << 7.25f << 5.885f << 63.0f << true;
    QTest::newRow("2 to 12.5 at 62.6, the same step") << 7.25f << 5.885f << 62.6f << true;
    QTest::newRow("2 to 12.5 at 62.5, the next step") << 7.25f << 5.885f << 62.5f << false; // 37.5 rounds to 38
    QTest::newRow("the middle 99") << 99.0f << 5.885f << 63.0f << false;
    QTest::newRow("the middle 7.3") << 7.3f << 5.885f << 63.0f << false;
    QTest::newRow("the total 5.88") << 7.25f << 5.88f << 63.0f << false;
    QTest::newRow("the total a unit in the last place up") << 7.25f << std::nextafter(5.885f, 6.0f) << 63.0f << false;
    // The low end 2 × 99 − 30 may lie above the high end and still count as one range.
    QTest::newRow("a low end above the high end") << 99.0f << 30.0f << 0.0f << true; // 168 to 30
    // 2 × 15.3 − 30 = 0.6 is no whole number, so no range with a whole low end gives this middle.
    QTest::newRow("no whole low end") << 15.3f << 30.0f << 0.0f << false;
    QTest::newRow("the middle step") << 7.25f << 7.25f << 50.0f << true;
    QTest::newRow("the middle step, another total") << 7.25f << 7.3f << 50.0f << false;
    // With an infinite high end, the middle and the total stay infinite. At the bottom of the
    // slider, infinity minus infinity gives the NaN that the row expects.
    QTest::newRow("an infinite high end") << kInfF << kInfF << 30.0f << true;
    QTest::newRow("an infinite high end at the bottom") << kInfF << FloatBits(0xffc00000u) << 100.0f << true;
    QTest::newRow("an infinite high end, a finite total") << kInfF << 5.0f << 30.0f << false;
    QTest::newRow("a high end of minus infinity") << -kInfF << -kInfF << 0.0f << true;
    QTest::newRow("a middle not a number") << FloatBits(0xffc00000u) << 5.0f << 30.0f << false;
    QTest::newRow("a total not a number") << 7.25f << FloatBits(0xffc00000u) << 63.0f << false;
    QTest::newRow("an infinite total") << 7.25f << kInfF << 63.0f << false;
}

void TestEstimateFile::oneRange()
{
    QFETCH(float, middle);
    QFETCH(float, total);
    QFETCH(float, slider);
    QFETCH(bool, fromOneRange);
    QCOMPARE(FromOneRange(middle, total, slider), fromOneRange);
}

// Whatever range the slider reads, at whatever value: the pair it writes
// passes. Ranges of what users type, the ends of 64 bits and of single
// precision, negative ones, and ends far apart in magnitude.
void TestEstimateFile::oneRangeForEveryRangeTheSliderReads()
{
    // A fixed seed draws the same 20000 cases on every run, so a failure repeats, and its message
    // prints the inputs' exact values.
    std::mt19937_64 random(30);
    const auto pick = [&](std::uint64_t n) { return std::uint64_t(random() % n); };
    const auto anyFloat = [&] {
        float value = 0;
        do
            value = FloatBits(std::uint32_t(random()));
        while (!std::isfinite(value));
        return value;
    };
    for (int i = 0; i < 20000; ++i) {
        float low = 0;
        // Low ends: small whole numbers, a rounded random finite float, a 24-bit whole number
        // scaled by up to 2^59 with either sign, or −2^63, the least 64-bit whole number.
        switch (pick(4)) {
        case 0:
            low = float(std::int64_t(pick(201)) - 100);
            break;
        case 1:
            low = float(Round(double(anyFloat())));
            break;
        case 2:
            low = float(Round(std::ldexp(double(pick(1u << 24)), int(pick(60))))) * (pick(2) ? 1.0f : -1.0f);
            break;
        default:
            low = -0x1p63f;
            break;
        }
        float high = 0;
        // High ends: tenths between −1000 and 1000, any finite float, a little above the low end
        // in eighths, or the float just below a power of two from 2^−125 to 2^124.
        switch (pick(4)) {
        case 0:
            high = float(double(std::int64_t(pick(20001)) - 10000) / 10.0);
            break;
        case 1:
            high = anyFloat();
            break;
        case 2:
            high = low + float(pick(1000)) / 8.0f;
            break;
        default:
            high = std::nextafter(std::ldexp(1.0f, int(pick(250)) - 125), 0.0f);
            break;
        }
        // Slider values: half steps from 0 to 100 a third of the time, otherwise a fraction of 100
        // with 24 bits.
        const float slider = pick(3) == 0 ? float(pick(201)) / 2.0f : float(pick(1u << 24)) / float(1u << 24) * 100.0f;
        // The middle and the total are produced as the slider writes them, over the slider range 0
        // to 100, so the one-range test must accept the pair.
        const float middle = ResourcesMiddle(low, high);
        const float total = ResourcesTotalFromSlider(low, high, slider, 0, 100);
        QVERIFY2(FromOneRange(middle, total, slider),
                 qPrintable(QStringLiteral("%1 to %2 at %3: %4 and %5").arg(ExactNumber(low), ExactNumber(high), ExactNumber(slider), ExactNumber(middle), ExactNumber(total))));
    }
}

void TestEstimateFile::figuresOnlyTheSolverProduces_data()
{
    QTest::addColumn<std::function<void(TEstimate &)>>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("an efficiency factor of 0.9") << std::function<void(TEstimate &)>([](TEstimate &e) {
        // Every figure after it as 0.9 makes it: 2511 workdays grow the scale to 4000.
        TEstimationState &s = e.state;
        s.EfficiencyFactor = 0.9f;
        s.TotalWorkdays = TotalWorkdaysFor(s.PT_ProjectDuration, s.PT_ResourcesTotalFTE, 0.9f);
        s.TotalWorkdaysHigh = 4000;
        e.controls.TotalWorkdaysEd = IntToStr(s.TotalWorkdays);
        e.controls.TotalWorkdaysHighLb = IntToStr(s.TotalWorkdaysHigh);
        // The edits and the bar value follow from the new workdays and scale, so only the factor
        // is left at odds.
        e.controls.TotalWorkdaysTB = SliderClamp(WorkdaysBarValue(s.TotalWorkdays, s.TotalWorkdaysHigh, 0, 100), 0, 100);
    }) << "state.EfficiencyFactor is 0.9, but the program works with 0.6 alone";
    QTest::newRow("scope 150 % in calibration") << std::function<void(TEstimate &)>([](TEstimate &e) {
        // The edit text changes with the percentage, so the check can name only the percentage.
        e.state.PT_ScopePercentage = 150;
        e.controls.ScopePercentageEd = QStringLiteral("150%");
    }) << "state.PT_ScopePercentage is 150, but the scope slider stands for 100 %";
    QTest::newRow("quality -10 % in calibration") << std::function<void(TEstimate &)>([](TEstimate &e) {
        // At position 100 the quality slider stands for 0 %; the description and edits follow,
        // leaving −10 alone at odds.
        e.controls.QualityTB.value = 100;
        e.state.PT_QualityPercentage = -10;
        e.state.QualityDescription = e.controls.QualityQualityEd = QStringLiteral("Unknown");
        e.controls.QualityPercentageEd = QStringLiteral("-10%");
    }) << "state.PT_QualityPercentage is -10, but the quality slider stands for 0 %";
    QTest::newRow("calibrated scope 150 %") << std::function<void(TEstimate &)>([](TEstimate &e) {
        e.state.CalibratedScopePercentage = 150;
    }) << "state.CalibratedScopePercentage is 150, but the calibrated scope slider stands for 100 %";
    QTest::newRow("calibrated quality -10 %") << std::function<void(TEstimate &)>([](TEstimate &e) {
        e.state.CalibratedQualityPosition = 100;
        e.state.CalibratedQualityPercentage = -10;
        e.state.CalibratedQualityDescription = QStringLiteral("Unknown");
    }) << "state.CalibratedQualityPercentage is -10, but the calibrated quality slider stands for 0 %";
    QTest::newRow("the middle alone") << std::function<void(TEstimate &)>([](TEstimate &e) {
        // With the total 30 at slider 0, the high end is 30 and the low end would be 2 × 15.3 − 30
        // = 0.6, which is not whole.
        e.state.ResourcesMiddleFTE = 15.3f;
        e.controls.ResourcesMiddleEd = QStringLiteral("15.3");
    }) << "state.ResourcesMiddleFTE is 15.3 and state.PT_ResourcesTotalFTE 30, but no range with a whole low end gives that middle and, with the resources slider at 0, that total";
    // Calibrated with 2 to 12.5 FTE at 63: 5.885 FTE, the middle 7.25.
    const auto calibrated = [](TEstimationState &s) {
        s.CalibratedResourcesLowFTE = 2;
        s.CalibratedResourcesHiFTE = 12.5f;
        s.CalibratedBudgetPosition = 63;
        s.CalibratedResourcesInFTE = 5.885f;
    };
    QTest::newRow("the calibrated middle alone") << std::function<void(TEstimate &)>([calibrated](TEstimate &e) {
        calibrated(e.state);
        // 50 is far from the 7.25 that this range gives.
        e.state.CalibratedResourcesMiddleFTE = 50;
    }) << "state.CalibratedResourcesMiddleFTE is 50 and state.CalibratedResourcesInFTE 5.885, but no range with a whole low end gives that middle and, with the calibrated resources slider at 63, that total";
    QTest::newRow("the calibrated total alone") << std::function<void(TEstimate &)>([calibrated](TEstimate &e) {
        calibrated(e.state);
        e.state.CalibratedResourcesMiddleFTE = 7.25f;
        // 5.88 is 0.005 off the 5.885 that this range gives at 63.
        e.state.CalibratedResourcesInFTE = 5.88f;
    }) << "state.CalibratedResourcesMiddleFTE is 7.25 and state.CalibratedResourcesInFTE 5.88, but no range with a whole low end gives that middle and, with the calibrated resources slider at 63, that total";
}

// What only the solver of a simulation produces, or nothing does, refused in
// calibration and in its snapshot.
void TestEstimateFile::figuresOnlyTheSolverProduces()
{
    QFETCH(std::function<void(TEstimate &)>, edit);
    QFETCH(QString, message);
    TEstimate e = Sample();
    edit(e);
    // The whole message is compared, not only its start.
    QCOMPARE(Contradiction(e), message);
    QCOMPARE(Refusal(EstimateToJson(e)), QString()); // the parser alone takes it
}

namespace {

// Counts the program's reports of a fault of its own.
int g_faultsLogged = 0;
// The handler that was installed before CountFaults; it takes every other message and is put back
// when the test ends.
QtMessageHandler g_nextHandler = nullptr;
// Counts critical messages that report a fault of the program's own, without passing them on, so
// they are not printed; every other message goes to the previous handler.
void CountFaults(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg && message.contains(QLatin1String("found a fault of its own")))
        ++g_faultsLogged;
    else
        g_nextHandler(type, context, message);
}

// The sample with scope 80 while the scope slider stands for 100 %, the disagreement named in the
// messages the writer tests expect.
TEstimate Contradicting()
{
    TEstimate e = Sample();
    e.state.PT_ScopePercentage = 80;
    return e;
}

} // namespace

// A release writes a file whose figures disagree all the same (work is never
// refused a save) and logs the fault once a run; an estimate recovered as it
// was stored may disagree without a word.
void TestEstimateFile::writerFaultLoggedOnceInARelease()
{
    const bool fatal = ProgramFaultsAreFatal();
    // Faults are made non-fatal for this test. The earlier setting is restored before any check,
    // because a failing QCOMPARE returns early and would otherwise leave the setting and the
    // handler changed.
    SetProgramFaultsFatal(false);
    g_faultsLogged = 0;
    g_nextHandler = qInstallMessageHandler(CountFaults);
    QTemporaryDir dir;
    const QString recovered = dir.filePath(QStringLiteral("recovered.quelmar"));
    // A copy written as recovered skips the figure check, so nothing is logged for it.
    WriteEstimateFile(recovered, Contradicting(), nullptr, {}, nullptr, TFigureCheck::AsRecovered);
    const int afterRecovered = g_faultsLogged;
    const QString path = dir.filePath(QStringLiteral("plan.quelmar"));
    WriteEstimateFile(path, Contradicting());
    TScenarioList withBadOne = Scenarios(1);
    withBadOne.Keep(QStringLiteral("Bad"), Contradicting());
    // A contradicting scenario in an otherwise good file is a further faulty write; one report
    // after both later writes shows that a run reports the fault once.
    WriteEstimateFile(dir.filePath(QStringLiteral("scenarios.quelmar")), Sample(), nullptr, {}, &withBadOne);
    qInstallMessageHandler(g_nextHandler);
    SetProgramFaultsFatal(fatal);
    QCOMPARE(afterRecovered, 0);
    QCOMPARE(g_faultsLogged, 1);
    // Both files hold exactly what the serializer gives, so the disagreeing estimate was written
    // as it is, not altered or refused.
    for (const QString &written : {recovered, path}) {
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), EstimateToJson(Contradicting()));
    }
    QString disagreement;
    // The reader opens the file and reports the disagreement through its last argument instead of
    // refusing.
    QVERIFY(SameEstimate(ReadEstimateFile(path, nullptr, nullptr, nullptr, &disagreement), Contradicting()));
    QCOMPARE(disagreement, QStringLiteral("state.PT_ScopePercentage is 80, but the scope slider stands for 100 %"));
}

// A debug or sanitized build (the test command's) ends at such a write, so
// that no test passes over it; the file is written first.
void TestEstimateFile::writerFaultEndsADebugBuild()
{
    // ProgramFaultsAreFatal tells a debug or sanitized build from a release.
    if (!ProgramFaultsAreFatal())
        QSKIP("a release logs the fault and goes on");
    // In the child run, the variable holds the path: the child writes the faulty file, which
    // should end the process, so reaching QFAIL means it went on.
    if (const QString path = qEnvironmentVariable("QUELMAR_WRITE_A_FAULT"); !path.isEmpty()) {
        WriteEstimateFile(path, Contradicting());
        QFAIL("the program went on");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.quelmar"));
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELMAR_WRITE_A_FAULT"), path);
    // Turns off QtTest's stack dump on a crash, keeping the child's output to the program's own
    // messages.
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The child runs this same test binary with only this test function.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("writerFaultEndsADebugBuild")});
    QVERIFY(child.waitForFinished(60000));
    const QString said = QString::fromUtf8(child.readAll());
    // An aborted process counts as a crash exit. The message must name the file and the
    // disagreement, and the file must exist, because it is written before the fault ends the run.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(said.contains(QStringLiteral("Quelmar Basic " QUELMAR_PROJECT_VERSION " found a fault of its own: the file \u201c%1\u201d it wrote will not open: state.PT_ScopePercentage is 80, but the scope slider stands for 100 %").arg(path)),
             qPrintable(said));
    QVERIFY(QFileInfo::exists(path));
}

// Creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(TestEstimateFile)
#include "tst_estimatefile.moc"
