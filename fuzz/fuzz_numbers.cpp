// Any byte string into StrToFloat gives either a number or the conversion
// error, and FormatFTE of any float gives its one-decimal text. Each result is
// checked against an oracle that shares no code with the program: a plain
// grammar walk with strtod for parsing, glibc's exact decimal expansion for
// formatting.
#include "QuelmarErrors.h"
#include "QuelmarText.h"

#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char *what, const QString &text, const std::string &detail)
{
    std::fprintf(stderr, "%s: text '%s' %s\n", what, text.toUtf8().constData(), detail.c_str());
    std::abort();
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The accepted texts, walked by hand: blanks, a sign, digits with at most one
// separator and at least one digit, an exponent with digits, blanks. Returns
// the number rewritten for strtod, or nothing when the text is refused.
bool Grammar(const QString &text, QChar separator, std::string &ascii)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto at = [&](qsizetype k) { return k < n ? text.at(k) : QChar(); };
    const auto digit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };
    while (at(i) == u' ')
        ++i;
    if (at(i) == u'+' || at(i) == u'-')
        ascii += char(text.at(i++).unicode());
    int digits = 0;
    while (digit(i)) {
        ascii += char(text.at(i++).unicode());
        ++digits;
    }
    if (i < n && text.at(i) == separator) {
        ascii += '.';
        ++i;
        while (digit(i)) {
            ascii += char(text.at(i++).unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (at(i) == u'e' || at(i) == u'E') {
        ascii += 'e';
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ascii += char(text.at(i++).unicode());
        if (!digit(i))
            return false;
        while (digit(i))
            ascii += char(text.at(i++).unicode());
    }
    while (at(i) == u' ')
        ++i;
    return i == n;
}

void CheckStrToFloat(const QString &text, const QString &separator)
{
    std::string ascii;
    const bool wellFormed = Grammar(text, separator.at(0), ascii);
    bool fits = false;
    double expected = 0.0;
    if (wellFormed) {
        errno = 0;
        expected = std::strtod(ascii.c_str(), nullptr);
        fits = !(std::isinf(expected) && errno == ERANGE);
    }
    try {
        const double got = Quelmar::StrToFloat(text, separator);
        if (!fits)
            Fail("accepted", text, "should be refused");
        if (!SameBits(got, expected))
            Fail("value", text, std::to_string(got) + " instead of " + std::to_string(expected));
    } catch (const Quelmar::EConvertError &error) {
        if (fits)
            Fail("refused", text, "should be accepted");
        const QString message = QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value");
        if (error.message() != message)
            Fail("message", text, error.message().toStdString());
    }
}

// "%.1f" with ties away from zero, from the exact decimal expansion.
QString ExpectedFTE(float value, const QString &separator)
{
    if (std::isnan(value))
        return QString::fromLatin1(std::signbit(value) ? "-NAN" : "NAN");
    if (std::isinf(value))
        return QString::fromLatin1(value < 0 ? "-INF" : "INF");
    char exact[256]; // a float's expansion has at most 39 + 150 digits
    std::snprintf(exact, sizeof exact, "%.160f", std::fabs(double(value)));
    std::string digits(exact);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    int tenth = digits[point + 1] - '0';
    if (digits[point + 2] >= '5') {
        if (++tenth == 10) {
            tenth = 0;
            int k = int(whole.size()) - 1;
            while (k >= 0 && whole[std::size_t(k)] == '9')
                whole[std::size_t(k--)] = '0';
            if (k < 0)
                whole.insert(whole.begin(), '1');
            else
                ++whole[std::size_t(k)];
        }
    }
    const bool zero = whole.find_first_not_of('0') == std::string::npos && tenth == 0;
    QString text = QString::fromLatin1((std::signbit(value) && !zero) ? "-" : "");
    return text + QString::fromStdString(whole) + separator + QChar(u'0' + tenth);
}

void CheckFormatFTE(float value, const QString &separator)
{
    const QString got = Quelmar::FormatFTE(value, separator);
    const QString expected = ExpectedFTE(value, separator);
    if (got != expected)
        Fail("FormatFTE", got, "instead of " + expected.toStdString());
    // A finite value's text reads back to within half a tenth.
    if (std::isfinite(value)) {
        const double back = Quelmar::StrToFloat(got, separator);
        if (!(std::fabs(back - double(value)) <= 0.05 * (1 + 1e-9)))
            Fail("FormatFTE read back", got, std::to_string(back));
    }
}

const QString kSeparators[] = {QStringLiteral("."), QStringLiteral(","), QString(QChar(0x066B))};

} // namespace

// The first byte picks what to do; the rest is a UTF-8 text or a float's bits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString &separator = kSeparators[(data[0] >> 2) % 3];
    if ((data[0] & 3) != 3) {
        CheckStrToFloat(QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)), separator);
        return 0;
    }
    if (size < 5)
        return 0;
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + 1, sizeof bits);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    CheckFormatFTE(value, separator);
    return 0;
}
