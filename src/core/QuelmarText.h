#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <utility>

namespace Quelmar {

// The locale settings the program uses, read once at start-up.
struct TFormatSettings {
    QString shortDateFormat;  // Qt date pattern, always with a four-digit year
    QString decimalSeparator; // one character in every locale Qt knows
    QLocale locale = {};      // the rest, for what the window does not show (a time of day)

    static TFormatSettings fromLocale(const QLocale &locale);
};

const TFormatSettings &FormatSettings();
void SetFormatSettings(const TFormatSettings &settings);

// A short date pattern with its year widened to four digits ("M/d/yy" gives
// "M/d/yyyy"): a two-digit year in a planning tool is ambiguous.
QString FourDigitYearPattern(const QString &pattern);

// Decimal digits with a leading "-" when negative, no grouping.
QString IntToStr(std::int64_t n);

// A percentage as the window and the report show it: "80%".
QString ShownPercentage(std::int64_t percentage);
// A percentage as assistive technologies read it: "80 %".
QString SpokenPercentage(std::int64_t percentage);

// Fixed-point text with one decimal, rounded half away from zero on the exact
// binary value, the given decimal separator, no grouping; "INF", "-INF",
// "NAN", "-NAN" for the values that have no digits.
QString FormatFTE(float value, const QString &decimalSeparator);
// The same with 1 to 8 decimals.
QString FormatFixed(float value, int decimals, const QString &decimalSeparator);
// Two FTE figures written so that they differ where they do: with the one
// decimal of every FTE text, or with as many more as the first decimal where
// they differ needs (up to eight, zeros at the end cut down to one decimal):
// 14.25 and 14.3 give "14.25" and "14.3".
std::pair<QString, QString> DistinctFTE(float a, float b, const QString &decimalSeparator);

// The whole text as a decimal number: optional leading blanks, an optional
// sign, digits with at most one decimal separator (the given one, no other),
// at least one digit, an optional exponent, optional trailing blanks. Any
// other text, or a number beyond the range of a double, raises EConvertError
// with the message "'<text>' is not a valid floating point value".
double StrToFloat(const QString &text, const QString &decimalSeparator);

// A text from a file, or a name, as a message shows it: in one line, with
// nothing that a terminal or the layout of the line acts on. Each character
// that begins a grapheme cluster and shows nothing of its own, a control
// character (C0, DEL, C1), a format character (a bidirectional override, a
// zero-width space), a line or paragraph separator or a lone surrogate, is
// written as an escape: "\n", "\r", "\t", "\u001B", "\U000E0001". A joiner
// within a cluster (in an emoji sequence, in Persian) is a part of what shows
// and stays.
QString EscapedText(const QString &text);
// The same between typographic quotes; longer than longest characters
// (grapheme clusters, as a user counts them; 0 for no limit) it is cut there
// and ends in "…": "“More\npeople”".
QString QuotedText(const QString &text, qsizetype longest = 0);
// A file's path as a message names it: with the system's separators, quoted.
QString QuotedPath(const QString &path);
// The characters of a text as a user counts them: grapheme clusters.
qsizetype CharacterCount(const QString &text);
// A character that EscapedText would escape.
bool HoldsHiddenCharacter(const QString &text);

// The same with the program's locale settings.
double StrToFloat(const QString &text);
QString FormatFTE(float value);
std::pair<QString, QString> DistinctFTE(float a, float b);
QString DateToStr(double date);

} // namespace Quelmar
