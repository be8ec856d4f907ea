/*
 * Turns an estimate into JSON text and back, compares two estimates, and reads and writes estimate
 * files. VisitEstimate walks the locale, the state and the controls once, in the order of the
 * field lists, and calls the same named members on whichever visitor it gets. TWriter builds the
 * JSON object, TReader checks each member's type and range and stores it, and TFingerprint
 * collects every value's bytes. EstimateFromJson checks the format, the version and any member
 * named twice before reading, and ReadEstimateFile adds size limits and the contradiction check.
 * WriteEstimateFile reads its own output back and compares it before writing; every refusal is an
 * EEstimateFileError thrown through Fail.
 */
#include "QuelmarEstimateFile.h"

#include "QuelmarDates.h"
#include "QuelmarEstimateCheck.h"
#include "QuelmarSaveFile.h"
#include "QuelmarScenarios.h"
#include "QuelmarVersion.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace Quelmar {

namespace {

// A QLineEdit holds at most this many characters.
constexpr qsizetype kEditTextLimit = 32767;
// Dates that the program can reach from a start date in the date edits' range
// lie within a few hundred thousand years of it.
constexpr std::int64_t kFarthestYear = 999999;

// The inclusive years that a date's year must fall within. Only the reader uses it; the writer and
// the fingerprint ignore it.
struct TDateRange {
    std::int64_t firstYear;
    std::int64_t lastYear;
};
// Start dates must lie in the date edits' years, while every other date may lie anywhere within
// kFarthestYear of year 0.
constexpr TDateRange kEditDates{kFirstEditYear, kLastEditYear};
constexpr TDateRange kAnyDate{-kFarthestYear, kFarthestYear};

// Chooses the check that the reader applies to a text; the writer and the fingerprint ignore it.
enum class TTextKind {
    Any,         // a label's or a string field's text
    Edit,        // what a single-line edit holds
    WholeNumber, // the workdays scale, read back as a number
    Separator,   // one character that no number contains otherwise
    Pattern,     // a short date pattern
};

// A slider's value, or a snapshot of one: within Min 0 and Max 100.
constexpr float kSliderMin = 0.0f;
// The reader refuses a slider value outside these bounds, and its test is written as a negation so
// that a NaN is refused too.
constexpr float kSliderMax = 100.0f;

// Every refusal in this file ends here. Callers catch EEstimateFileError to put a scenario's label
// before the message or to reword a failed read-back.
[[noreturn]] void Fail(const QString &message)
{
    throw EEstimateFileError(message);
}

// The whole text, quoted, for names of members and paths.
QString Quoted(const QString &text)
{
    return QuotedText(text);
}

// A text of the file as a message shows it: a long text cut.
QString Excerpt(const QString &text)
{
    // Cut to 40 characters, so that a long text in the file cannot swamp the message.
    return QuotedText(text, 40);
}

// One field of the state, as its kind keeps it.
template <typename V, typename T>
void StateField(V &v, const char *name, T &value, TStateKind kind)
{
    using Type = std::remove_const_t<T>;
    // Guard fields are neither written, read nor compared, so a read estimate keeps the value that
    // a freshly made TEstimate holds.
    if constexpr (std::is_same_v<Type, bool>) {
        if (kind != TStateKind::Guard)
            v.boolean(name, value);
    } else if constexpr (std::is_same_v<Type, std::int32_t>) {
        // The number of locks counts four lock boxes, so it is held to 0 to 4; every other integer
        // may take the whole 32-bit range.
        if (kind == TStateKind::LockCount)
            v.integer(name, value, 0, 4);
        else
            v.integer(name, value);
    } else if constexpr (std::is_same_v<Type, float>) {
        // Only slider positions get the 0 to 100 check; other singles may be any value that single
        // precision holds.
        v.single(name, value, kind == TStateKind::Position);
    } else if constexpr (std::is_same_v<Type, double>) {
        // A double is either a plain real number or a date-time; start dates are held to the
        // edits' years.
        if (kind == TStateKind::Real)
            v.real(name, value);
        else
            v.date(name, value, kind == TStateKind::StartDate ? kEditDates : kAnyDate);
    } else {
        // Any other field type fails to compile, so a new type in the field lists needs its own
        // branch here.
        static_assert(std::is_same_v<Type, QString>);
        // Strings of the state are edits' texts, held to what a single-line edit can hold.
        v.text(name, value, TTextKind::Edit);
    }
}

// One control's object, with the members its kind keeps.
template <typename V, typename T>
void ControlField(V &v, T &field, TControlKind kind)
{
    using Type = std::remove_const_t<T>;
    // A slider control keeps its value, checked against the slider's range, and whether it is
    // enabled.
    if constexpr (std::is_same_v<Type, TSliderControl>) {
        v.single("value", field.value, true);
        v.boolean("enabled", field.enabled);
    } else if constexpr (std::is_same_v<Type, float>) {
        // A control kept as a bare float is read like a slider's value, with the same range check.
        v.single("value", field, true);
    } else if constexpr (std::is_same_v<Type, TDateControl>) {
        // The control's date uses the same year range as the matching state field: the edits'
        // years for the start date.
        v.date("date", field.value, kind == TControlKind::StartDate ? kEditDates : kAnyDate);
        v.boolean("enabled", field.enabled);
    } else if constexpr (std::is_same_v<Type, bool>) {
        // A boolean control is a lock box's "checked" or another control's "visible".
        v.boolean(kind == TControlKind::Lock ? "checked" : "visible", field);
    } else if constexpr (std::is_same_v<Type, TRangeControl>) {
        // A range edit keeps its typed text as it stands, not the number it may stand for.
        v.text("text", field.text, TTextKind::Edit);
        v.boolean("enabled", field.enabled);
    } else {
        static_assert(std::is_same_v<Type, QString>);
        // The workdays scale's label must read back as a whole number, a line label may hold any
        // text, and the rest are edits.
        v.text("text", field,
               kind == TControlKind::WholeNumber ? TTextKind::WholeNumber
                   : kind == TControlKind::Line  ? TTextKind::Any
                                                 : TTextKind::Edit);
    }
}

// The file's members from the field lists, once for the writer, the reader and
// the comparison. E is TEstimate or const TEstimate; the visitor gets each
// member under its name.
template <typename E, typename V>
void VisitEstimate(E &e, V &v)
{
    // The members are visited in the same order for every estimate, which lets EstimateDifference
    // pair the fingerprints of two estimates by position.
    v.object("locale", [&] {
        v.text("decimalSeparator", e.settings.decimalSeparator, TTextKind::Separator);
        v.text("shortDateFormat", e.settings.shortDateFormat, TTextKind::Pattern);
    });
    v.object("state", [&] {
        // Each state field sits directly in "state", under its own name.
        ForEachStateField(e.state, [&](const char *name, auto &value, TStateKind kind) { StateField(v, name, value, kind); });
    });
    v.object("controls", [&] {
        ForEachControlField(e.controls, [&](const char *name, auto &field, TControlKind kind) {
            // Each control gets an object of its own, so paths read like "controls.TimeTb.value".
            v.object(name, [&] { ControlField(v, field, kind); });
        });
    });
}

// ---- Exact numbers and dates ----

template <typename F>
struct TBits;
// For each width: the unsigned type of the same size, the quiet NaN with no payload and no sign,
// the sign bit, and the hex digits of the whole pattern.
template <>
struct TBits<float> {
    using Type = std::uint32_t;
    static constexpr Type kDefaultNaN = 0x7fc00000u;
    static constexpr Type kSign = 0x80000000u;
    static constexpr int kHexDigits = 8;
};
template <>
struct TBits<double> {
    using Type = std::uint64_t;
    static constexpr Type kDefaultNaN = 0x7ff8000000000000ull;
    static constexpr Type kSign = 0x8000000000000000ull;
    static constexpr int kHexDigits = 16;
};

// std::to_chars without a format writes the shortest text that reads back as the same value, so a
// number survives the round trip bit for bit.
template <typename F>
QString ExactNumberOf(F value)
{
    using B = TBits<F>;
    // A plain "nan" or "-nan" carries no payload, so any NaN other than the default one, of either
    // sign, is written as its whole bit pattern: for a float, "nan:0x" and eight hex digits.
    if (std::isnan(value)) {
        const typename B::Type bits = std::bit_cast<typename B::Type>(value);
        if ((bits & ~B::kSign) == B::kDefaultNaN)
            return bits & B::kSign ? QStringLiteral("-nan") : QStringLiteral("nan");
        return QStringLiteral("nan:0x%1").arg(static_cast<qulonglong>(bits), B::kHexDigits, 16, QLatin1Char('0'));
    }
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Far more room than the shortest form of any float or double takes.
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Separates text that is not a number from a number that the type cannot hold, which the reader
// reports with different messages.
enum class TParsed { Ok,
                     NotANumber,
                     OutOfRange };

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The forms that ExactNumberOf writes and nothing else: an optional minus,
// digits with an optional fraction and exponent, or the named values.
template <typename F>
TParsed ParseExactNumber(const QString &text, F &out)
{
    using B = TBits<F>;
    // toLatin1 replaces characters it cannot hold, so comparing the way back refuses any text
    // outside Latin-1 before parsing starts.
    const QByteArray ascii = text.toLatin1();
    if (text.size() > 64 || QString::fromLatin1(ascii) != text)
        return TParsed::NotANumber;
    const std::string s = ascii.toStdString();
    // Only the exact forms that ExactNumberOf writes are accepted; "Inf" or "+inf" is not a number
    // here.
    if (s == "inf" || s == "-inf") {
        out = s[0] == '-' ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return TParsed::Ok;
    }
    if (s == "nan" || s == "-nan") {
        // Gives back exactly the bits that the writer named: the default quiet NaN, with the sign
        // bit for "-nan".
        out = std::bit_cast<F>(static_cast<typename B::Type>(B::kDefaultNaN | (s[0] == '-' ? B::kSign : 0)));
        return TParsed::Ok;
    }
    if (s.rfind("nan:0x", 0) == 0) {
        const std::string hex = s.substr(6);
        typename B::Type bits = 0;
        const std::from_chars_result r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        // The hex part must be the full width and must end the text; "nan:0x7fc" is refused.
        if (hex.size() != std::size_t(B::kHexDigits) || r.ec != std::errc() || r.ptr != hex.data() + hex.size())
            return TParsed::NotANumber;
        out = std::bit_cast<F>(bits);
        // The bits must really make a NaN; a pattern that makes zero or an ordinary number is
        // refused.
        return std::isnan(out) ? TParsed::Ok : TParsed::NotANumber;
    }
    // Checking the grammar first admits only an optional minus, digits, an optional dot with
    // digits on both sides and an optional exponent, so "1.", ".5", "+1" and padded texts are
    // refused.
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && s[i] == '-')
        ++i;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < n && IsDigit(s[i]))
            ++i;
        return i > from;
    };
    // Whether the mantissa holds a digit from 1 to 9. It tells a true zero such as "0.0e5" from a
    // tiny value such as "1e-400" that turns into zero.
    bool nonzero = false;
    const std::size_t mantissaStart = i;
    if (!digits())
        return TParsed::NotANumber;
    if (i < n && s[i] == '.') {
        ++i;
        if (!digits())
            return TParsed::NotANumber;
    }
    for (std::size_t k = mantissaStart; k < i; ++k)
        nonzero = nonzero || (s[k] >= '1' && s[k] <= '9');
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!digits())
            return TParsed::NotANumber;
    }
    if (i != n)
        return TParsed::NotANumber;
    F value = 0;
    const std::from_chars_result r = std::from_chars(s.data(), s.data() + n, value);
    // A value beyond what the type holds is reported as out of range, not as a malformed text.
    if (r.ec == std::errc::result_out_of_range)
        return TParsed::OutOfRange;
    if (r.ec != std::errc() || r.ptr != s.data() + n)
        return TParsed::NotANumber;
    // Beyond the largest value, or so close to zero that nothing of it is left.
    if (std::isinf(value) || (value == 0 && nonzero))
        return TParsed::OutOfRange;
    out = value;
    return TParsed::Ok;
}

// At least four digits, a minus before years below 0 and a plus beyond 9999: 33 gives "0033", -44
// gives "-0044" and 12345 gives "+12345".
QString PaddedYear(std::int64_t year)
{
    // The magnitude is negated as an unsigned number, so even the most negative 64-bit year gives
    // its digits without overflow.
    const std::uint64_t magnitude = year < 0 ? 0 - static_cast<std::uint64_t>(year) : static_cast<std::uint64_t>(year);
    QString digits = QString::number(static_cast<qulonglong>(magnitude));
    if (digits.size() < 4)
        digits.prepend(QString(4 - digits.size(), QLatin1Char('0')));
    if (year < 0)
        return QLatin1Char('-') + digits;
    return year > 9999 ? QLatin1Char('+') + digits : digits;
}

// "YYYY-MM-DD", with "+" and more digits beyond 9999 and "-" before year 0.
bool ParseIsoDate(const QString &text, std::int64_t &dayNumber)
{
    // The same guards as for numbers: Latin-1 only, and short enough that a year of up to seven
    // digits fits.
    const QByteArray ascii = text.toLatin1();
    if (text.size() > 20 || QString::fromLatin1(ascii) != text)
        return false;
    const std::string s = ascii.toStdString();
    std::size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        ++i;
    }
    const std::size_t yearStart = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    const std::size_t yearDigits = i - yearStart;
    // The year takes four to seven digits, and exactly "-MM-DD" must follow: "+12345-01-02" passes
    // with five year digits.
    if (yearDigits < 4 || yearDigits > 7 || s.size() != i + 6 || s[i] != '-' || s[i + 3] != '-'
        || !IsDigit(s[i + 1]) || !IsDigit(s[i + 2]) || !IsDigit(s[i + 4]) || !IsDigit(s[i + 5]))
        return false;
    std::int64_t year = 0;
    for (std::size_t k = yearStart; k < yearStart + yearDigits; ++k)
        year = year * 10 + (s[k] - '0');
    if (negative)
        year = -year;
    const int month = (s[i + 1] - '0') * 10 + (s[i + 2] - '0');
    const int day = (s[i + 4] - '0') * 10 + (s[i + 5] - '0');
    // A range check on month and day before conversion; whether the day exists in its month is
    // left to the round trip below.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // Converting to a day number and back must give the same year, month and day, or the date does
    // not exist.
    const std::int64_t number = DayNumberFromCivil(year, month, day);
    const TCivilDate back = CivilFromDayNumber(number);
    if (back.year != year || back.month != month || back.day != day)
        return false; // 30 February and the like
    dayNumber = number;
    return true;
}

// The year of a day number, for the reader's range check.
std::int64_t YearOf(std::int64_t dayNumber)
{
    return CivilFromDayNumber(dayNumber).year;
}

// A date-time splits into its whole day and the rest, which keeps the value's
// sign (day 0 keeps the whole value, so that -0.5 and -0.0 come back too).
bool SplitDate(TDate value, std::int64_t &day, double &rest)
{
    constexpr double kDayLimit = 1e12; // far beyond kFarthestYear, well inside 64 bits
    if (!std::isfinite(value) || std::fabs(value) >= kDayLimit)
        return false;
    // trunc cuts toward zero, so -1.25 gives day -1 with rest -0.25, and 0.5 gives day 0 with rest
    // 0.5.
    const double whole = std::trunc(value);
    day = static_cast<std::int64_t>(whole);
    rest = day == 0 ? value : value - whole;
    return true;
}

// ---- The writer ----

class TWriter {
public:
    // Filled only by finish; until then the members build up in m_current.
    QJsonObject root;

    // Swaps in an empty object so that body's members land in it, then swaps back and stores the
    // result under name; nesting works to any depth.
    void object(const char *name, const std::function<void()> &body)
    {
        QJsonObject outer;
        std::swap(outer, m_current);
        body();
        std::swap(outer, m_current);
        put(name, outer);
    }
    void boolean(const char *name, bool value) { put(name, value); }
    // The bounds are there only so the visitor's calls match the reader's; the writer does not
    // check them.
    void integer(const char *name, std::int32_t value, std::int32_t = 0, std::int32_t = 0) { put(name, value); }
    // Numbers are written as texts, not JSON numbers: a JSON number cannot hold NaN or infinity.
    void single(const char *name, float value, bool = false) { put(name, ExactNumberOf(value)); }
    void real(const char *name, double value) { put(name, ExactNumberOf(value)); }
    void text(const char *name, const QString &value, TTextKind) { put(name, value); }
    // A date-time is written as a pair: the ISO day and the exact rest of the day. For -1.25 that
    // is the ISO text of day -1 and "-0.25".
    void date(const char *name, TDate value, const TDateRange &)
    {
        std::int64_t day = 0;
        double rest = 0;
        if (!SplitDate(value, day, rest))
            Fail(QStringLiteral("%1 is not a date that can be saved").arg(Quoted(QString::fromLatin1(name))));
        put(name, QJsonArray{IsoDate(day), ExactNumberOf(rest)});
    }

    // The members written so far, as a scenario's object holds them.
    const QJsonObject &members() const { return m_current; }

    // The format, the version and the writer's name go into the root object beside the visited
    // members; the major version is fixed, and the caller picks the minor one.
    void finish(int minorVersion)
    {
        root = m_current;
        root.insert(QStringLiteral("format"), QString::fromLatin1(kEstimateFormat));
        root.insert(QStringLiteral("version"), QStringLiteral("%1.%2").arg(kEstimateMajorVersion).arg(minorVersion));
        root.insert(QLatin1String(kWriterMember), WriterName());
    }

private:
    void put(const char *name, const QJsonValue &value) { m_current.insert(QString::fromLatin1(name), value); }
    QJsonObject m_current;
};

// ---- The reader ----

class TReader {
public:
    // Reading starts at the root object, with an empty path.
    explicit TReader(const QJsonObject &root) : m_current(root) {}

    // A missing member or one that is not an object is refused; the name joins the path while body
    // runs, so messages name the full path.
    void object(const char *name, const std::function<void()> &body)
    {
        const QJsonValue value = member(name);
        if (!value.isObject())
            wrongType(name, QStringLiteral("an object of named values"));
        QJsonObject outer = value.toObject();
        std::swap(outer, m_current);
        m_path.append(QString::fromLatin1(name));
        body();
        m_path.removeLast();
        std::swap(outer, m_current);
    }

    // Only JSON true or false is accepted; a number or a text is refused.
    void boolean(const char *name, bool &out)
    {
        const QJsonValue value = member(name);
        if (!value.isBool())
            wrongType(name, QStringLiteral("true or false"));
        out = value.toBool();
    }

    // JSON numbers arrive as doubles: 2.5 is refused as not whole, and 5 for the number of locks
    // is refused as outside 0 to 4.
    void integer(const char *name, std::int32_t &out, std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                 std::int32_t max = std::numeric_limits<std::int32_t>::max())
    {
        const QJsonValue value = member(name);
        const double d = value.toDouble();
        if (!value.isDouble() || std::trunc(d) != d)
            wrongType(name, QStringLiteral("a whole number"));
        if (d < double(min) || d > double(max))
            outside(name, QString::number(d, 'g', 17), QStringLiteral("%1 to %2").arg(min).arg(max));
        out = static_cast<std::int32_t>(d);
    }

    // The exact number text is read first; slider values must then lie within 0 to 100.
    void single(const char *name, float &out, bool slider = false)
    {
        number(name, out);
        if (slider && !(out >= kSliderMin && out <= kSliderMax))
            outside(name, ExactNumberOf(out), QStringLiteral("the slider's range 0 to 100"));
    }

    void real(const char *name, double &out) { number(name, out); }

    // Every text must be a JSON string; its kind then decides what else it must satisfy.
    void text(const char *name, QString &out, TTextKind kind)
    {
        const QJsonValue value = member(name);
        if (!value.isString())
            wrongType(name, QStringLiteral("a text"));
        const QString text = value.toString();
        switch (kind) {
        case TTextKind::Any:
            break;
        case TTextKind::Edit:
            if (text.size() > kEditTextLimit)
                outside(name, QStringLiteral("a text of %1 characters").arg(text.size()),
                        QStringLiteral("the %1 characters that an edit holds").arg(kEditTextLimit));
            break;
        // The text must equal IntToStr of its own value, so only the form that IntToStr writes
        // passes, and values beyond 32 bits are refused.
        case TTextKind::WholeNumber: {
            bool ok = false;
            const std::int32_t number = text.toInt(&ok);
            if (!ok || IntToStr(number) != text)
                wrongType(name, QStringLiteral("a whole number in digits"));
            break;
        }
        case TTextKind::Separator: {
            static const QString kInNumbers = QStringLiteral("0123456789+-eE ");
            if (text.size() != 1 || kInNumbers.contains(text))
                wrongType(name, QStringLiteral("one character that is no digit, sign, exponent or blank"));
            break;
        }
        // A short date pattern may not be empty and may hold at most 64 characters.
        case TTextKind::Pattern:
            if (text.isEmpty() || text.size() > 64)
                wrongType(name, QStringLiteral("a date pattern of 1 to 64 characters"));
            break;
        }
        out = text;
    }

    // The array is taken before its type is checked, but the checks are joined, so anything other
    // than a pair of strings is refused with the same message.
    void date(const char *name, TDate &out, const TDateRange &range)
    {
        const QJsonValue value = member(name);
        const QJsonArray pair = value.toArray();
        std::int64_t day = 0;
        double rest = 0;
        const QString restText = pair.at(1).toString();
        if (!value.isArray() || pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString()
            || !ParseIsoDate(pair.at(0).toString(), day) || ParseExactNumber(restText, rest) != TParsed::Ok)
            wrongType(name, QStringLiteral("a date with the rest of its day: [\"YYYY-MM-DD\", \"0\"]"));
        // The day's year must lie within the range that the field allows.
        const std::int64_t year = YearOf(day);
        if (year < range.firstYear || year > range.lastYear)
            outside(name, pair.at(0).toString(),
                    range.firstYear == kFirstEditYear
                        ? QStringLiteral("the dates that the date edits hold, %1 to %2")
                              .arg(IsoDate(DayNumberFromCivil(kFirstEditYear, 1, 1)),
                                   IsoDate(DayNumberFromCivil(kLastEditYear, 12, 31)))
                        : QStringLiteral("the years %1 to %2").arg(range.firstYear).arg(range.lastYear));
        // The rest is less than a day and leaves the day as it is.
        const bool restFits = std::fabs(rest) < 1.0 && (day <= 0 || !std::signbit(rest)) && (day >= 0 || rest <= 0);
        // Day 0 takes the rest alone, so a rest of "-0" keeps its sign; 0 + -0.0 would give +0.0.
        const TDate value2 = day == 0 ? rest : double(day) + rest;
        std::int64_t dayBack = 0;
        double restBack = 0;
        // Putting the two together and splitting again must give back the same day. Day 5 with
        // rest -0.25 is refused, because 4.75 lies on day 4.
        if (!restFits || !SplitDate(value2, dayBack, restBack) || dayBack != day)
            outside(name, restText, QStringLiteral("the part of one day that follows the date"));
        out = value2;
    }

    // Runs after every member is read, for a rule that joins two fields.
    void finish(const TEstimate &e)
    {
        if (e.state.Calibrating == e.state.Simulating)
            Fail(QStringLiteral("%1 and %2 must be opposites: the estimate is in calibration or in simulation")
                     .arg(Quoted(QStringLiteral("state.Calibrating")), Quoted(QStringLiteral("state.Simulating"))));
    }

private:
    // Joins the open objects' names with the member's own, giving paths such as
    // "state.Calibrating".
    QString path(const char *name) const
    {
        QStringList parts = m_path;
        parts.append(QString::fromLatin1(name));
        return parts.join(QLatin1Char('.'));
    }

    // Only absence is refused here; each caller checks the type it needs.
    QJsonValue member(const char *name) const
    {
        const QJsonValue value = m_current.value(QString::fromLatin1(name));
        if (value.isUndefined())
            Fail(QStringLiteral("the value %1 is missing").arg(Quoted(path(name))));
        return value;
    }

    // Reads a single or a double from its exact text, with the path-named message for each way it
    // can fail.
    template <typename F>
    void number(const char *name, F &out)
    {
        const QJsonValue value = member(name);
        if (!value.isString())
            wrongType(name, QStringLiteral("a number written as a text, such as \"0.6\""));
        switch (ParseExactNumber(value.toString(), out)) {
        case TParsed::Ok:
            return;
        case TParsed::NotANumber:
            // wrongType and outside never return, so the cases need no break.
            wrongType(name, QStringLiteral("a number written as a text, such as \"0.6\""));
        case TParsed::OutOfRange:
            outside(name, value.toString(),
                    std::is_same_v<F, float> ? QStringLiteral("single precision") : QStringLiteral("double precision"));
        }
    }

    // Marked [[noreturn]] so that callers may end a branch on it.
    [[noreturn]] void wrongType(const char *name, const QString &wanted) const
    {
        Fail(QStringLiteral("the value %1 must be %2").arg(Quoted(path(name)), wanted));
    }

    [[noreturn]] void outside(const char *name, const QString &value, const QString &range) const
    {
        Fail(QStringLiteral("the value %1 is %2, outside %3").arg(Quoted(path(name)), value, range));
    }

    QJsonObject m_current;
    QStringList m_path;
};

// ---- The comparison: every value's bits and every text as a row of bytes ----

class TFingerprint {
public:
    // Each member's path and bytes, in the order of the lists.
    QList<std::pair<QString, QByteArray>> members;

    // The fingerprint only tracks the path; objects add no bytes of their own.
    void object(const char *name, const std::function<void()> &body)
    {
        m_path.append(QString::fromLatin1(name));
        body();
        m_path.removeLast();
    }
    void boolean(const char *name, bool value) { raw(name, value); }
    void integer(const char *name, std::int32_t value, std::int32_t = 0, std::int32_t = 0) { raw(name, value); }
    // Floats are compared by their bits, so 0.0 and -0.0 differ, two NaNs with the same bits are
    // equal, and NaNs with different payloads differ, unlike with ==.
    void single(const char *name, float value, bool = false) { raw(name, std::bit_cast<std::uint32_t>(value)); }
    void real(const char *name, double value) { raw(name, std::bit_cast<std::uint64_t>(value)); }
    // A date is compared as the double it is, not as the pair that the writer makes of it.
    void date(const char *name, TDate value, const TDateRange &) { raw(name, std::bit_cast<std::uint64_t>(value)); }
    void text(const char *name, const QString &value, TTextKind)
    {
        // Not utf16(): it reallocates a literal's text in a const call, which a
        // recovery copy written on another thread would race with.
        members.append({path(name), QByteArray(reinterpret_cast<const char *>(value.constData()), value.size() * qsizetype(sizeof(char16_t)))});
    }

private:
    QString path(const char *name) const { return (m_path + QStringList{QString::fromLatin1(name)}).join(u'.'); }
    template <typename T>
    void raw(const char *name, T value)
    {
        // The value's bytes in the machine's own order; fingerprints are only compared within one
        // run.
        members.append({path(name), QByteArray(reinterpret_cast<const char *>(&value), qsizetype(sizeof value))});
    }

    QStringList m_path;
};

// Reserving 128 entries only spares regrowth; the count does not limit the members.
QList<std::pair<QString, QByteArray>> Fingerprint(const TEstimate &e)
{
    TFingerprint print;
    print.members.reserve(128);
    VisitEstimate(e, print);
    return print.members;
}

// SHA-256 of the bytes, for file stamps.
QByteArray HashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The size and time of a file, read before its bytes: a write in between
// shows as a change at the next look, never as none.
TFileStamp StampWithoutHash(const QFileInfo &info)
{
    // A missing file keeps the default size and time.
    TFileStamp stamp;
    if (info.exists()) {
        stamp.size = info.size();
        stamp.modified = info.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

QString VersionText(const QJsonValue &version)
{
    // The version as the message shows it, or "(none)" when it is not a text.
    return version.isString() ? Excerpt(version.toString()) : Quoted(QStringLiteral("(none)"));
}

// A scenario as a message names it: by its name, or by its place when the
// name is of no use.
QString ScenarioLabel(qsizetype index, const QString &name)
{
    // The index starts at 0, so the first scenario without a usable name is "Scenario 1".
    return name.trimmed().isEmpty() ? QStringLiteral("Scenario %1").arg(index + 1)
                                    : QStringLiteral("Scenario ") + Excerpt(name.trimmed());
}

QJsonArray ScenariosToJson(const TScenarioList &scenarios)
{
    QJsonArray array;
    // Each scenario is an object with the estimate's own members plus "name".
    for (const TScenario &scenario : scenarios.Items()) {
        TWriter writer;
        VisitEstimate(scenario.estimate, writer);
        QJsonObject object = writer.members();
        object.insert(QStringLiteral("name"), scenario.name);
        array.append(object);
    }
    return array;
}

// The scenarios of the file's object; each is read as the estimate is, and
// a refusal names it.
TScenarioList ScenariosFromJson(const QJsonObject &root)
{
    using TNameFault = TScenarioList::TNameFault;
    TScenarioList scenarios;
    // A file without the member simply holds no scenarios.
    const QJsonValue member = root.value(QLatin1String(kScenariosMember));
    if (member.isUndefined())
        return scenarios;
    if (!member.isArray())
        Fail(QStringLiteral("the value %1 must be a list of scenarios").arg(Quoted(QLatin1String(kScenariosMember))));
    const QJsonArray array = member.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue value = array.at(i);
        // The name is looked up before the object check, but a value that is not an object is
        // refused first.
        const QJsonValue nameValue = value.toObject().value(QStringLiteral("name"));
        if (!value.isObject())
            Fail(QStringLiteral("%1: it must be an object of named values").arg(ScenarioLabel(i, {})));
        if (!nameValue.isString())
            Fail(QStringLiteral("%1: the value %2 must be a text").arg(ScenarioLabel(i, {}), Quoted(QStringLiteral("name"))));
        const QString name = nameValue.toString();
        const QString label = ScenarioLabel(i, name);
        // The list's own naming rules apply; Taken compares against the scenarios already kept.
        switch (scenarios.NameFault(name)) {
        case TNameFault::None:
            break;
        case TNameFault::Empty:
            Fail(QStringLiteral("%1: its name is empty").arg(label));
        case TNameFault::TooLong:
            Fail(QStringLiteral("%1: its name is longer than %2 characters").arg(label).arg(kScenarioNameLimit));
        case TNameFault::HiddenCharacter:
            Fail(QStringLiteral("%1: its name holds a line break or another invisible character").arg(label));
        case TNameFault::Taken:
            Fail(QStringLiteral("%1: an earlier scenario has the same name").arg(label));
        }
        TEstimate estimate;
        // A refusal inside one scenario is thrown again with the scenario's label in front.
        try {
            TReader reader(value.toObject());
            VisitEstimate(estimate, reader);
            reader.finish(estimate);
        } catch (const EEstimateFileError &error) {
            Fail(QStringLiteral("%1: %2").arg(label, error.message()));
        }
        // Kept only once fully read, so later names are checked against this one.
        scenarios.Keep(name, estimate);
    }
    return scenarios;
}

// The first figure of the estimate or of a kept scenario that contradicts the
// others; empty when none does.
QString FirstContradiction(const TEstimate &estimate, const TScenarioList &scenarios)
{
    // The estimate is checked first and then the scenarios in order; the first contradiction found
    // is the one returned.
    if (QString contradiction = Contradiction(estimate); !contradiction.isEmpty())
        return contradiction;
    for (qsizetype i = 0; i < scenarios.Count(); ++i) {
        if (const QString contradiction = Contradiction(scenarios.At(i).estimate); !contradiction.isEmpty())
            return QStringLiteral("%1: %2").arg(ScenarioLabel(i, scenarios.At(i).name), contradiction);
    }
    return {};
}

// ---- Members named twice ----

// Past the string that starts at i (its opening quote); a valid text ends it.
qsizetype PastString(const QByteArray &json, qsizetype i)
{
    // Skips the character after each backslash, so an escaped quote does not end the string; the
    // place returned is past the closing quote.
    for (++i; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\')
            ++i;
    }
    return i + 1;
}

// The string that starts at i as the parser reads it: escapes resolved, the
// rest UTF-8. next gets the place past it.
QString StringAt(const QByteArray &json, qsizetype i, qsizetype &next)
{
    QString text;
    qsizetype run = ++i;
    const auto takeRun = [&] { text += QString::fromUtf8(json.constData() + run, i - run); };
    while (i < json.size() && json[i] != '"') {
        if (json[i] != '\\') {
            ++i;
            continue;
        }
        takeRun();
        const char escaped = i + 1 < json.size() ? json[i + 1] : '\\';
        if (escaped == 'u' && i + 5 < json.size()) {
            bool ok = false;
            // The JSON text is valid, so four hex digits follow, and ok is not needed.
            text += QChar(char16_t(json.mid(i + 2, 4).toUShort(&ok, 16)));
            i += 6;
        } else {
            static const QByteArray kFrom = "bfnrt";
            static const char kTo[] = "\b\f\n\r\t";
            const qsizetype named = kFrom.indexOf(escaped);
            text += QLatin1Char(named < 0 ? escaped : kTo[named]);
            i += 2;
        }
        run = i;
    }
    takeRun();
    // The caller passes its own position as next, so its scan continues past the name.
    next = i + 1;
    return text;
}

// The first member that an object of the JSON text names twice, which the
// parser would take silently, the last one winning: as the message names it,
// empty when there is none. The text is valid JSON. One pass with the open
// objects and lists on a stack of their own: linear in the text, whatever its
// depth; each level keeps its own name, and a path is made only for the
// message.
QString RepeatedMember(const QByteArray &json)
{
    // One open object or list, with what its place in its parent is and, for an object, the names
    // seen so far.
    struct TLevel {
        QString name;          // in the level above: a member's name, or empty
        qsizetype item = -1;   // in the level above: a list's item, or -1
        qsizetype items = -1;  // a list's items so far; -1 for an object
        bool nameNext = false; // an object's next string names a member
        QSet<QString> names;   // an object's members so far
    };
    QList<TLevel> open;
    QString lastName;
    // The member's path; one in a kept scenario is named as the scenario's
    // other refusals are.
    const auto message = [&](const QString &name) {
        qsizetype first = 1;
        QString scenario;
        // Level 0 is the root, level 1 the scenarios list and level 2 one of its items. A name
        // repeated in the third scenario's state reads "Scenario 3: the value state.X is given
        // twice".
        if (open.size() >= 3 && open[1].name == QLatin1String(kScenariosMember) && open[2].item >= 0) {
            scenario = QStringLiteral("Scenario %1: ").arg(open[2].item + 1);
            first = 3;
        }
        QString member;
        for (qsizetype l = first; l < open.size(); ++l) {
            if (open[l].item >= 0)
                member += QStringLiteral("[%1]").arg(open[l].item);
            else
                member += (member.isEmpty() ? QString() : QStringLiteral(".")) + open[l].name;
        }
        member += (member.isEmpty() ? QString() : QStringLiteral(".")) + name;
        return scenario + QStringLiteral("the value %1 is given twice").arg(Excerpt(member));
    };
    // Strings are skipped whole, so braces, brackets and commas inside them do not count.
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        // A new level records where it sits: its index in a list, or the member name read last in
        // an object.
        if (c == '{' || c == '[') {
            TLevel level;
            if (!open.isEmpty() && open.last().items >= 0)
                level.item = open.last().items;
            else if (!open.isEmpty())
                level.name = lastName;
            level.items = c == '[' ? 0 : -1;
            level.nameNext = c == '{';
            open.append(std::move(level));
            ++i;
        } else if (c == '}' || c == ']') {
            if (!open.isEmpty())
                open.removeLast();
            ++i;
        } else if (c == ',') {
            if (!open.isEmpty() && open.last().items >= 0)
                ++open.last().items;
            else if (!open.isEmpty())
                open.last().nameNext = true;
            ++i;
        } else if (c == '"' && !open.isEmpty() && open.last().nameNext) {
            TLevel &object = open.last();
            lastName = StringAt(json, i, i);
            object.nameNext = false;
            if (object.names.contains(lastName))
                return message(lastName);
            object.names.insert(lastName);
        } else if (c == '"') {
            i = PastString(json, i);
        } else {
            ++i;
        }
    }
    return {};
}

// The default comes from the build; as an atomic it can be read and set from any thread.
std::atomic<bool> g_faultsFatal{
#ifdef QUELMAR_FAULTS_FATAL
    true
#else
    false
#endif
};
// Only the first fault is logged, until SetProgramFaultsFatal clears this again.
std::atomic<bool> g_faultLogged{false};

} // namespace

// The year is padded as PaddedYear writes it, and month and day take two digits each.
QString IsoDate(std::int64_t dayNumber)
{
    const TCivilDate civil = CivilFromDayNumber(dayNumber);
    return QStringLiteral("%1-%2-%3")
        .arg(PaddedYear(civil.year))
        .arg(civil.month, 2, 10, QLatin1Char('0'))
        .arg(civil.day, 2, 10, QLatin1Char('0'));
}

QString WriterName()
{
    return QStringLiteral("Quelmar Basic " QUELMAR_VERSION);
}

// When faults are fatal, qFatal ends the program; otherwise the first fault is logged and the
// caller carries on.
void ProgramFault(const QString &what)
{
    const QByteArray text = QStringLiteral("Quelmar Basic %1 found a fault of its own: %2").arg(QStringLiteral(QUELMAR_VERSION), what).toUtf8();
    if (g_faultsFatal)
        qFatal("%s", text.constData());
    if (!g_faultLogged.exchange(true))
        qCritical("%s", text.constData());
}

bool ProgramFaultsAreFatal()
{
    return g_faultsFatal;
}

void SetProgramFaultsFatal(bool fatal)
{
    // Clearing the flag lets the next fault be logged again.
    g_faultsFatal = fatal;
    g_faultLogged = false;
}

QString ExactNumber(float value)
{
    return ExactNumberOf(value);
}

QString ExactNumber(double value)
{
    return ExactNumberOf(value);
}

// Size and time first, then the hash of at most one byte beyond the limit; a path that is not a
// plain file, or that cannot be opened, gets no hash.
TFileStamp FileStampOf(const QString &path)
{
    TFileStamp stamp = StampWithoutHash(QFileInfo(path));
    // Only a plain file is read: a pipe would wait for a writer.
    if (QFile file(path); QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
        stamp.hash = HashOf(file.read(kEstimateFileLimit + 1));
    return stamp;
}

// Without scenarios the minor version is 0. The members of more are inserted after the writer's
// own, replacing any with the same name.
QByteArray EstimateToJson(const TEstimate &estimate, const QJsonObject &more, const TScenarioList *scenarios)
{
    TWriter writer;
    VisitEstimate(estimate, writer);
    const bool withScenarios = scenarios && !scenarios->IsEmpty();
    writer.finish(withScenarios ? kScenariosMinorVersion : 0);
    for (auto member = more.begin(); member != more.end(); ++member)
        writer.root.insert(member.key(), member.value());
    if (withScenarios)
        writer.root.insert(QLatin1String(kScenariosMember), ScenariosToJson(*scenarios));
    return QJsonDocument(writer.root).toJson(QJsonDocument::Indented);
}

// The checks run in order: empty text, parse errors, format, version, repeated names, the members,
// then the scenarios.
TEstimate EstimateFromJson(const QByteArray &json, QJsonObject *whole, TScenarioList *scenarios)
{
    if (json.trimmed().isEmpty())
        Fail(QStringLiteral("it is empty"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // An error at or past the end means the text stops before JSON can close.
        if (error.offset >= json.size())
            Fail(QStringLiteral("it is cut short: the JSON text ends after %1 (%2)")
                     .arg(json.size() == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(json.size()),
                          error.errorString()));
        Fail(QStringLiteral("it is not valid JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset));
    }
    // For a document that is not an object this gives an empty object, and the check below refuses
    // it.
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(QStringLiteral("format"));
    if (!document.isObject() || format.toString() != QLatin1String(kEstimateFormat)) {
        Fail(format.isString() ? QStringLiteral("it is not a Quelmar Basic estimate but of the format %1").arg(Excerpt(format.toString()))
                               : QStringLiteral("it is not a Quelmar Basic estimate"));
    }
    // "major.minor", both in digits.
    const QJsonValue version = root.value(QStringLiteral("version"));
    const QStringList parts = version.toString().split(QLatin1Char('.'));
    bool majorOk = false;
    bool minorOk = false;
    const int major = parts.value(0).toInt(&majorOk);
    const int minor = parts.value(1).toInt(&minorOk);
    // Each part holds one to six digits, so toInt cannot overflow.
    const auto allDigits = [](const QString &part) {
        return !part.isEmpty() && part.size() <= 6
            && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!version.isString() || parts.size() != 2 || !allDigits(parts[0]) || !allDigits(parts[1]) || !majorOk || !minorOk)
        Fail(QStringLiteral("its format version %1 is not of the form \"1.0\"").arg(VersionText(version)));
    // Only the program's own major version is read, with any minor version of it.
    if (major > kEstimateMajorVersion)
        Fail(QStringLiteral("it was saved by a newer version of Quelmar Basic (file format %1; this version reads %2.x)")
                 .arg(version.toString())
                 .arg(kEstimateMajorVersion));
    if (major < kEstimateMajorVersion)
        Fail(QStringLiteral("its file format %1 is not one that this version reads (%2.x)").arg(version.toString()).arg(kEstimateMajorVersion));
    // A hand edit that left the old value behind: which one is meant, no
    // reader can tell.
    if (const QString repeated = RepeatedMember(json); !repeated.isEmpty())
        Fail(repeated);

    TEstimate estimate;
    TReader reader(root);
    VisitEstimate(estimate, reader);
    reader.finish(estimate);
    // A 1.0 file holds no scenarios, whatever it carries.
    if (scenarios)
        *scenarios = minor >= kScenariosMinorVersion ? ScenariosFromJson(root) : TScenarioList();
    if (whole)
        *whole = root;
    return estimate;
}

// Bit-for-bit equality of every member, in the fingerprint's terms.
bool SameEstimate(const TEstimate &a, const TEstimate &b)
{
    return Fingerprint(a) == Fingerprint(b);
}

// Both fingerprints come from the same field lists and have the same members in the same order, so
// pairing them by position is in range.
QString EstimateDifference(const TEstimate &a, const TEstimate &b)
{
    const auto first = Fingerprint(a);
    const auto second = Fingerprint(b);
    for (qsizetype i = 0; i < first.size(); ++i) {
        // The first member whose bytes differ gives its path; empty when they all match.
        if (first[i].second != second[i].second)
            return first[i].first;
    }
    return {};
}

// Changes the settings and rewrites the edits' texts that the old settings formatted.
TEstimate InLocale(const TEstimate &estimate, const TFormatSettings &settings)
{
    TEstimate out = estimate;
    out.settings = settings;
    const TFormatSettings &was = estimate.settings;
    if (was.decimalSeparator != settings.decimalSeparator) {
        // A number holds the separator once at most.
        const auto number = [&](QString &text) {
            try {
                StrToFloat(text, was.decimalSeparator);
            } catch (const EConvertError &) {
                return;
            }
            text.replace(was.decimalSeparator, settings.decimalSeparator);
        };
        TEstimateControls &c = out.controls;
        // Only the four resource edits hold numbers with a decimal separator.
        for (QString *text : {&c.ResourcesLowEd.text, &c.ResourcesHighEd.text, &c.ResourcesMiddleEd, &c.ResourcesTotalFTEEd})
            number(*text);
    }
    // The end-of-scale text is rewritten only while it still matches the date in the old pattern,
    // so a text the user typed stays as it is.
    if (was.shortDateFormat != settings.shortDateFormat
        && out.controls.EndOfScaleEd == DateToStr(out.state.EndOfScaleDt, was.shortDateFormat))
        out.controls.EndOfScaleEd = DateToStr(out.state.EndOfScaleDt, settings.shortDateFormat);
    return out;
}

TEstimate ReadEstimateFile(const QString &path, TFileStamp *stamp, QJsonObject *whole, TScenarioList *scenarios,
                           QString *disagreement)
{
    // The file's information is taken before the bytes are read, so the stamp's size and time come
    // from before the read.
    const QFileInfo info(path);
    // A folder, a device, a pipe or a socket is refused before anything is opened.
    if (info.isDir())
        Fail(QStringLiteral("it is a folder, not a file"));
    // A pipe would wait for a writer: nothing but a plain file is opened.
    if (info.exists() && !info.isFile())
        Fail(QStringLiteral("it is not a plain file but a device, a pipe or a socket"));
    if (info.size() > kEstimateFileLimit)
        Fail(QStringLiteral("it is larger than 1 MiB; an estimate takes a few kilobytes"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("it cannot be read: %1").arg(file.errorString()));
    // Read to one byte beyond the limit: a special file reports no size.
    const QByteArray bytes = file.read(kEstimateFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        Fail(QStringLiteral("it cannot be read: %1").arg(file.errorString()));
    // A special file may report no size, so the limit is checked again on the bytes actually read.
    if (bytes.size() > kEstimateFileLimit)
        Fail(QStringLiteral("it is larger than 1 MiB; an estimate takes a few kilobytes"));
    if (bytes.isEmpty())
        Fail(QStringLiteral("it is empty"));
    // Without a list from the caller, no scenarios are read and only the estimate is checked for
    // contradictions.
    TScenarioList kept;
    const TEstimate estimate = EstimateFromJson(bytes, whole, scenarios ? &kept : nullptr);
    const QString contradiction = FirstContradiction(estimate, kept);
    // Without a place for the disagreement, a contradiction refuses the file; with one, the
    // estimate is returned and the caller gets the text.
    if (!contradiction.isEmpty() && !disagreement)
        Fail(contradiction);
    if (disagreement)
        *disagreement = contradiction;
    if (scenarios)
        *scenarios = kept;
    // The hash is taken from the bytes that were read, not from a second look at the file.
    if (stamp) {
        *stamp = StampWithoutHash(info);
        stamp->hash = HashOf(bytes);
    }
    return estimate;
}

void WriteEstimateFile(const QString &path, const TEstimate &estimate, TFileStamp *stamp, const QJsonObject &more,
                       const TScenarioList *scenarios, TFigureCheck figures, TFileAccess access)
{
    // The scenarios are written when the list is given and not empty.
    const QByteArray json = EstimateToJson(estimate, more, scenarios);
    // The same limit that reading uses, so a written file is never too large to open.
    if (json.size() > kEstimateFileLimit)
        Fail(QStringLiteral("the estimate with its scenarios would take more than 1 MiB, more than a file may hold"));
    // Never write a file that would not open as the same estimate.
    try {
        TScenarioList back;
        // The JSON is read exactly as opening would read it; the estimate must compare bit for
        // bit, and the scenarios must be equal. Any refusal by the reader becomes "cannot keep".
        if (!SameEstimate(EstimateFromJson(json, nullptr, &back), estimate) || !(back == (scenarios ? *scenarios : TScenarioList())))
            Fail(QStringLiteral("the estimate does not read back as it is"));
    } catch (const EEstimateFileError &error) {
        Fail(QStringLiteral("the estimate holds a value that the file cannot keep (%1)").arg(error.message()));
    }
    // Opening runs the same check: a file this program writes opens again.
    // Work is never refused a save, a fault of the program or not.
    const QString contradiction = figures == TFigureCheck::Derived ? FirstContradiction(estimate, scenarios ? *scenarios : TScenarioList()) : QString();
    // WriteFileAtomically returns an empty text on success and a reason otherwise.
    if (const QString reason = WriteFileAtomically(path, json, access); !reason.isEmpty())
        Fail(reason);
    // A contradiction is reported as a program fault, not as a failed save.
    if (!contradiction.isEmpty())
        ProgramFault(QStringLiteral("the file %1 it wrote will not open: %2").arg(Quoted(path), contradiction));
    // A write by someone else after the commit shows in the hash.
    if (stamp) {
        *stamp = StampWithoutHash(QFileInfo(path));
        stamp->hash = HashOf(json);
    }
}

} // namespace Quelmar
