/*
 * Provides the text helpers that messages, settings, figures and input rely on. EscapedText,
 * QuotedText, CharacterCount and HoldsHiddenCharacter all walk grapheme clusters through
 * ForEachCluster, and the first two escape hidden clusters with AppendShown. One TFormatSettings
 * object is shared by FormatSettings and SetFormatSettings, and the overloads without a separator
 * read it on each call. FormatFixed splits a float's bits into an exact mantissa and power of two,
 * then does all rounding on 128-bit integers. StrToFloat validates the text itself and hands only
 * a rebuilt ASCII form to std::from_chars.
 */
#include "QuelmarText.h"

#include "QuelmarErrors.h"

#include <QDir>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace Quelmar {

namespace {

// The whole part of any finite float fits in 128 bits, and so does the fraction scaled by up to
// 10^8.
__extension__ typedef unsigned __int128 UInt128;

TFormatSettings &GlobalFormatSettings()
{
    // This is built on the first call from the C locale, so the separator is "." until
    // SetFormatSettings assigns over this same object.
    static TFormatSettings settings = TFormatSettings::fromLocale(QLocale::c());
    return settings;
}

// Digits are written backwards from the end of the buffer, and the do-while makes zero give "0".
// For 305 the buffer is filled with '5', then '0', then '3'.
QString DecimalDigits(UInt128 v)
{
    char buffer[40]; // 2^128 has 39 digits
    char *end = buffer + sizeof buffer;
    char *p = end;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    return QString::fromLatin1(p, end - p);
}

[[noreturn]] void ThrowNotAFloat(const QString &text)
{
    throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"));
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A code point that shows nothing of its own and that a terminal or the
// layout of a line may act on.
bool IsHiddenCodePoint(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

// The code point at i, or the lone surrogate there.
char32_t CodePointAt(QStringView text, qsizetype i)
{
    // A high surrogate at the end of the text, or one not followed by a low surrogate, is returned
    // as its own unit. Its category is then Other_Surrogate, which counts as hidden.
    if (i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// Calls f(cluster, hidden) for each grapheme cluster in turn while f returns
// true; hidden: the cluster begins with a hidden code point.
template <typename F>
void ForEachCluster(const QString &text, F &&f)
{
    // Each cluster runs from the previous boundary to the next, so none is empty, which
    // CodePointAt at index 0 requires.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(start, end - start);
        // Only the first code point decides whether a cluster is hidden, so a joiner inside an
        // emoji cluster is left unescaped.
        if (!f(cluster, IsHiddenCodePoint(CodePointAt(cluster, 0))))
            return;
        start = end;
    }
}

// A cluster as a message shows it: in a hidden one each hidden code point
// escaped.
void AppendShown(QString &out, QStringView cluster, bool hidden)
{
    if (!hidden) {
        out += cluster;
        return;
    }
    for (qsizetype i = 0; i < cluster.size();) {
        const char32_t c = CodePointAt(cluster, i);
        // A supplementary code point takes two UTF-16 units, while a lone surrogate is at most
        // 0xffff and takes one.
        const qsizetype units = c > 0xffff ? 2 : 1;
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (!IsHiddenCodePoint(c))
            out += cluster.mid(i, units);
        else
            out += (c <= 0xffff ? QStringLiteral("\\u") : QStringLiteral("\\U"))
                + QString::number(uint(c), 16).toUpper().rightJustified(c <= 0xffff ? 4 : 8, u'0');
        i += units;
    }
}

} // namespace

QString EscapedText(const QString &text)
{
    QString out;
    // Text without escapes is copied unit for unit, so the input size is the usual final size.
    out.reserve(text.size());
    ForEachCluster(text, [&](QStringView cluster, bool hidden) {
        AppendShown(out, cluster, hidden);
        return true;
    });
    return out;
}

QString QuotedText(const QString &text, qsizetype longest)
{
    QString out = QStringLiteral("\u201c");
    qsizetype count = 0;
    ForEachCluster(text, [&](QStringView cluster, bool hidden) {
        // The check runs before cluster longest+1 is appended, so "…" appears only when more text
        // remains. With longest 2, "abc" gives “ab…” and "ab" gives “ab”. A longest of 0 or less
        // sets no limit.
        if (longest > 0 && count == longest) {
            out += QStringLiteral("\u2026");
            return false;
        }
        AppendShown(out, cluster, hidden);
        ++count;
        return true;
    });
    return out + QStringLiteral("\u201d");
}

QString QuotedPath(const QString &path)
{
    return QuotedText(QDir::toNativeSeparators(path));
}

qsizetype CharacterCount(const QString &text)
{
    qsizetype count = 0;
    ForEachCluster(text, [&](QStringView, bool) {
        ++count;
        return true;
    });
    return count;
}

bool HoldsHiddenCharacter(const QString &text)
{
    bool found = false;
    ForEachCluster(text, [&](QStringView, bool hidden) {
        // The walk stops at the first hidden cluster, leaving found true.
        found = hidden;
        return !found;
    });
    return found;
}

TFormatSettings TFormatSettings::fromLocale(const QLocale &locale)
{
    TFormatSettings settings;
    settings.shortDateFormat = FourDigitYearPattern(locale.dateFormat(QLocale::ShortFormat));
    settings.decimalSeparator = locale.decimalPoint();
    settings.locale = locale;
    return settings;
}

const TFormatSettings &FormatSettings()
{
    return GlobalFormatSettings();
}

void SetFormatSettings(const TFormatSettings &settings)
{
    GlobalFormatSettings() = settings;
}

QString FourDigitYearPattern(const QString &pattern)
{
    QString out;
    out.reserve(pattern.size() + 2);
    bool quoted = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted; // '' toggles twice and stays a quote
            out += c;
            ++i;
        } else if (!quoted && c == QLatin1Char('y')) {
            while (i < n && pattern.at(i) == QLatin1Char('y'))
                ++i;
            out += QStringLiteral("yyyy");
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString IntToStr(std::int64_t n)
{
    return QString::number(static_cast<qlonglong>(n));
}

QString ShownPercentage(std::int64_t percentage)
{
    return IntToStr(percentage) + QLatin1Char('%');
}

QString SpokenPercentage(std::int64_t percentage)
{
    return IntToStr(percentage) + QStringLiteral(" %");
}

QString FormatFixed(float value, int decimals, const QString &decimalSeparator)
{
    // This is the IEEE 754 single-precision layout: the sign is bit 31, the exponent takes 8 bits
    // and the fraction 23.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const int exponentBits = static_cast<int>((bits >> 23) & 0xffu);
    const std::uint32_t fraction = bits & 0x7fffffu;

    // An all-ones exponent means NaN when the fraction is nonzero and infinity otherwise. The sign
    // is kept, so the result can be "-NAN".
    if (exponentBits == 0xff) {
        if (fraction != 0)
            return negative ? QStringLiteral("-NAN") : QStringLiteral("NAN");
        return negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    }

    // Clamping to 8 decimals keeps unit at most 10^8, which fits in uint32.
    decimals = std::clamp(decimals, 1, 8);
    std::uint32_t unit = 1; // of the decimals' places
    for (int i = 0; i < decimals; ++i)
        unit *= 10;

    // |value| = mantissa × 2^exponent exactly.
    const std::uint32_t mantissa = exponentBits == 0 ? fraction : (fraction | 0x800000u);
    // A normal value gets its implicit leading bit, and 150 is the bias 127 plus the 23 fraction
    // bits. For 1.0f the mantissa is 2^23 and the exponent -23.
    const int exponent = exponentBits == 0 ? -149 : exponentBits - 150;

    UInt128 whole = 0;
    std::uint32_t decimal = 0;
    if (exponent >= 0) {
        // The largest exponent is 254-150=104, and a 24-bit mantissa shifted by 104 fills at most
        // 128 bits.
        whole = static_cast<UInt128>(mantissa) << exponent; // below 2^128
    } else if (-exponent <= 100) {
        // Below 2^-76 the value rounds to zero anyway; rest × 10^8 stays
        // below 2^127.
        const int k = -exponent;
        // Example with 0.25f and one decimal: the mantissa is 2^23 and k is 25, so whole is 0.
        // Scaling gives 10·2^23, and shifting right by 25 gives decimal 2. The remainder is 2^24,
        // exactly half of one, so decimal becomes 3 and the text is "0.3". When k is above 100,
        // whole and decimal both stay 0.
        const UInt128 one = static_cast<UInt128>(1) << k;
        const UInt128 rest = static_cast<UInt128>(mantissa) & (one - 1);
        whole = static_cast<UInt128>(mantissa) >> k;
        const UInt128 scaled = rest * unit;
        decimal = static_cast<std::uint32_t>(scaled >> k);
        const UInt128 remainder = scaled & (one - 1);
        if (remainder * 2 >= one) // half away from zero
            ++decimal;
        // Rounding can carry into the whole part: 0.96 with one decimal gives 10, which becomes
        // decimal 0 and adds one to whole, printing "1.0".
        if (decimal == unit) {
            decimal = 0;
            ++whole;
        }
    }

    QString text;
    // The minus sign is written only when some printed digit is nonzero, so -0.0f and -0.01f both
    // give "0.0".
    if (negative && (whole != 0 || decimal != 0))
        text += QLatin1Char('-');
    text += DecimalDigits(whole);
    text += decimalSeparator;
    // The decimal is left-padded with zeros to the decimals count, so decimal 5 with two decimals
    // prints "05".
    text += QString::number(decimal).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

QString FormatFTE(float value, const QString &decimalSeparator)
{
    return FormatFixed(value, 1, decimalSeparator);
}

std::pair<QString, QString> DistinctFTE(float a, float b, const QString &decimalSeparator)
{
    // When the texts are still equal at 8 decimals, as for identical floats, each falls back to
    // its one-decimal text.
    for (int decimals = 1; decimals <= 8; ++decimals) {
        QString first = FormatFixed(a, decimals, decimalSeparator);
        QString second = FormatFixed(b, decimals, decimalSeparator);
        if (first == second)
            continue;
        // Zeros at the end tell nothing: down to the one decimal of every FTE text.
        for (QString *text : {&first, &second}) {
            const qsizetype point = text->indexOf(decimalSeparator);
            // Trailing zeros are removed but at least one digit stays after the separator: "14.30"
            // gives "14.3" and "2.0" stays as it is.
            while (point >= 0 && text->size() > point + decimalSeparator.size() + 1 && text->endsWith(QLatin1Char('0')))
                text->chop(1);
        }
        return {first, second};
    }
    return {FormatFTE(a, decimalSeparator), FormatFTE(b, decimalSeparator)};
}

double StrToFloat(const QString &text, const QString &decimalSeparator)
{
    const QStringView s(text);
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Only ASCII spaces count as blanks, so a tab makes the text invalid.
    const auto skipBlanks = [&] {
        while (i < n && s.at(i) == QLatin1Char(' '))
            ++i;
    };

    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(n) + 2);

    skipBlanks();
    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }

    // The mantissa: digits with at most one separator. The position of the
    // first significant digit relative to the separator gives the decimal
    // magnitude, needed to tell overflow from underflow below.
    std::string integerDigits;
    std::string fractionDigits;
    bool separatorSeen = false;
    while (i < n) {
        const QChar c = s.at(i);
        if (IsAsciiDigit(c)) {
            (separatorSeen ? fractionDigits : integerDigits) += static_cast<char>(c.unicode());
            ++i;
        } else if (!separatorSeen && !decimalSeparator.isEmpty() && s.mid(i).startsWith(decimalSeparator)) {
            separatorSeen = true;
            i += decimalSeparator.size();
        } else {
            break;
        }
    }
    // A sign or a separator on its own, such as "-" or ".", holds no digit.
    if (integerDigits.empty() && fractionDigits.empty())
        ThrowNotAFloat(text);

    std::string exponentDigits;
    bool exponentNegative = false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
            exponentNegative = s.at(i) == QLatin1Char('-');
            ++i;
        }
        while (i < n && IsAsciiDigit(s.at(i))) {
            exponentDigits += static_cast<char>(s.at(i).unicode());
            ++i;
        }
        // An exponent marker without digits, as in "1e" or "1e+", is refused.
        if (exponentDigits.empty())
            ThrowNotAFloat(text);
    }

    skipBlanks();
    // Anything left over, such as inner blanks or letters, makes the text invalid.
    if (i != n)
        ThrowNotAFloat(text);

    // The number is rebuilt with '.' so the locale's separator never reaches from_chars, and a
    // leading '+' is dropped. An empty integer part becomes "0", so ",5" with separator "," gives
    // "0.5".
    if (negative)
        ascii += '-';
    ascii += integerDigits.empty() ? std::string("0") : integerDigits;
    if (!fractionDigits.empty()) {
        ascii += '.';
        ascii += fractionDigits;
    }
    if (!exponentDigits.empty()) {
        ascii += 'e';
        if (exponentNegative)
            ascii += '-';
        ascii += exponentDigits;
    }

    double value = 0.0;
    const char *first = ascii.data();
    const char *last = first + ascii.size();
    const std::from_chars_result result = std::from_chars(first, last, value);
    // The value is accepted only when the whole rebuilt string is consumed.
    if (result.ec == std::errc() && result.ptr == last)
        return value;
    if (result.ec != std::errc::result_out_of_range || result.ptr != last)
        ThrowNotAFloat(text);

    // Out of range: either beyond the largest double (an error) or closer to
    // zero than the smallest denormal (zero with the text's sign). Decide by
    // the decimal position of the first significant digit.
    const std::string digits = integerDigits + fractionDigits;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    // When every digit is zero the value is zero, keeping the text's sign.
    if (firstSignificant == std::string::npos)
        return negative ? -0.0 : 0.0;
    // magnitude = exponent + integerDigits.size() - 1 - firstSignificant,
    // with the exponent saturated far beyond any double's range.
    long long exponentValue = 0;
    // Accumulation stops above 10^9, so long digit strings cannot overflow a long long, yet the
    // value stays far beyond any double exponent.
    for (const char d : exponentDigits) {
        exponentValue = exponentValue * 10 + (d - '0');
        if (exponentValue > 1000000000)
            break;
    }
    if (exponentNegative)
        exponentValue = -exponentValue;
    // "0.00012e-400" gives -400+1-1-4 = -404, an underflow that returns 0. "12e400" gives
    // 400+2-1-0 = 401, which is an error.
    const long long magnitude = exponentValue + static_cast<long long>(integerDigits.size()) - 1
        - static_cast<long long>(firstSignificant);
    if (magnitude >= 0)
        ThrowNotAFloat(text);
    return negative ? -0.0 : 0.0;
}

double StrToFloat(const QString &text)
{
    // The global settings are read at each call, so a later SetFormatSettings takes effect here.
    return StrToFloat(text, FormatSettings().decimalSeparator);
}

QString FormatFTE(float value)
{
    return FormatFTE(value, FormatSettings().decimalSeparator);
}

std::pair<QString, QString> DistinctFTE(float a, float b)
{
    return DistinctFTE(a, b, FormatSettings().decimalSeparator);
}

} // namespace Quelmar
