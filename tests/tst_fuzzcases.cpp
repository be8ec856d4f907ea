// The inputs that the fuzz target (fuzz/fuzz_numbers.cpp) found interesting:
// the edges of the number grammar, of the double range and of the one-decimal
// FTE text.
#include "QuelmarErrors.h"
#include "QuelmarText.h"

#include <QtTest>

#include <bit>
#include <cfloat>
#include <cstdint>

using namespace Quelmar;

namespace {
const QString kDot = QStringLiteral(".");
const QString kComma = QStringLiteral(",");
const QString kArabic = QString(QChar(0x066B)); // the Arabic decimal separator
} // namespace

// A data-driven Qt test: each _data slot fills a table of named rows, and QtTest runs the slot of
// the same name once per row, fetching the columns by name and type.
class TestFuzzCases : public QObject {
    Q_OBJECT

private slots:
    void strToFloat_data();
    void strToFloat();
    void formatFTE_data();
    void formatFTE();
};

void TestFuzzCases::strToFloat_data()
{
    // The columns are the input text, the separator it is read with, whether StrToFloat must
    // accept the text, and the double it must give.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");

    const auto ok = [](const char *name, const QString &text, const QString &separator, double value) {
        QTest::newRow(name) << text << separator << true << value;
    };
    // The value of a refused row is never compared, because the throw skips the comparison in
    // strToFloat.
    const auto refused = [](const char *name, const QString &text, const QString &separator) {
        QTest::newRow(name) << text << separator << false << 0.0;
    };

    // The exponent: zeros, digits far beyond 64 bits, a zero mantissa.
    ok("leading zeros in the exponent", QStringLiteral("1e00100"), kDot, 1e100);
    // A zero mantissa must give 0.0 even when the exponent's digits overflow any 64-bit integer,
    // so an exponent cannot be refused for its length alone.
    ok("zero mantissa, exponent beyond 64 bits",
       QStringLiteral("0e+00777777777777777777777777700000000000000000000000000000000"), kDot, 0.0);
    ok("zero mantissa, huge negative exponent", QStringLiteral("0e-43333333255555555555555555555555"), kDot, 0.0);
    // This row and the next are a pair: 1e2000000000 must be refused as an overflow, while its
    // negative twin underflows to 0.0 and is accepted; the leading zeros do not count.
    refused("exponent of two billion", QStringLiteral("1e00000002000000000"), kDot);
    ok("exponent of minus two billion", QStringLiteral("1e-00000002000000000"), kDot, 0.0);
    // The 31-digit mantissa is about 3.3e30, and 3.3e30 times 1e308 is about 3.3e338, which is
    // beyond DBL_MAX, so the text is refused.
    refused("digits beyond the exponent's reach", QStringLiteral("3333333333333266666666666666661.1e308"), kDot);
    // The double range: largest, just beyond, the denormals and below.
    ok("largest double", QStringLiteral("1.7976931348623157e308"), kDot, DBL_MAX);
    // This text rounds past DBL_MAX, so it must be refused and not brought down to the largest
    // double.
    refused("just beyond the largest double", QStringLiteral("1.7976931348623159e308"), kDot);
    refused("overflow behind leading zeros", QStringLiteral("00009e340"), kDot);
    refused("four hundred nines", QString(400, u'9'), kDot);
    // Casting the integer 1 to a double gives the exact bit pattern of the smallest positive
    // denormal.
    ok("smallest denormal", QStringLiteral("4.9406564584124654e-324"), kDot, std::bit_cast<double>(std::uint64_t(1)));
    // This row and the next straddle half the smallest denormal: the text just above must round up
    // to it, and the text just below must round down to zero.
    ok("just above half the smallest denormal", QStringLiteral("2.4703282292062328e-324"), kDot,
       std::bit_cast<double>(std::uint64_t(1)));
    ok("just below half the smallest denormal", QStringLiteral("2.4703282292062327e-324"), kDot, 0.0);
    ok("far below the denormals", QStringLiteral("0.0000000000000000000000000000000001e-300"), kDot, 0.0);
    // Because 0.0 == -0.0, strToFloat compares bit patterns, so a lost sign fails the row.
    ok("negative underflow keeps the sign", QStringLiteral("-1e-400"), kDot, -0.0);
    ok("negative zero", QStringLiteral("-0"), kDot, -0.0);
    // 3.5e38 is above FLT_MAX, which is about 3.4e38, so this row shows the result is not narrowed
    // to a float.
    ok("beyond single precision is still a double", QStringLiteral("3.5e38"), kDot, 3.5e38);
    // A 5 after 350 zeros is 5e-351, and times 1e350 that is 0.5; the value must not vanish before
    // the exponent is applied.
    ok("a long fraction", QStringLiteral("0.") + QString(350, u'0') + QStringLiteral("5e350"), kDot, 0.5);
    // The grammar.
    ok("blanks, sign, no integer digits, capital E", QStringLiteral(" -.5E3 "), kDot, -500.0);
    ok("separator last", QStringLiteral("5."), kDot, 5.0);
    ok("separator first", QStringLiteral(".5"), kDot, 0.5);
    ok("trailing blanks", QStringLiteral("9   "), kArabic, 9.0);
    refused("empty", QString(), kDot);
    refused("blanks only", QStringLiteral("   "), kArabic);
    refused("separator only", QStringLiteral("."), kDot);
    refused("sign only", QStringLiteral("+"), kComma);
    refused("exponent without digits", QStringLiteral("0E"), kDot);
    refused("exponent sign without digits", QStringLiteral("0e+"), kArabic);
    refused("exponent without mantissa", QStringLiteral("e5"), kDot);
    // Blanks are allowed only at the ends, and the next row shows that only the space counts as a
    // blank.
    refused("blank inside", QStringLiteral("9   2"), kArabic);
    refused("a tab is no blank", QStringLiteral("\t5"), kDot);
    refused("NUL after the digits", QStringLiteral("0") + QChar(u'\0'), kDot);
    refused("replacement character", QStringLiteral("1") + QChar(0xFFFD), kDot);
    refused("Arabic-Indic digit", QString(QChar(0x0663)), kArabic);
    refused("infinity", QStringLiteral("inf"), kDot);
    refused("not a number", QStringLiteral("NAN"), kDot);
    refused("hexadecimal", QStringLiteral("0x1A"), kDot);
    refused("two separators", QStringLiteral("1..5"), kDot);
    refused("percent sign", QStringLiteral("6 %"), kComma);
    // Only the locale's separator.
    ok("comma locale", QStringLiteral("1,5"), kComma, 1.5);
    refused("full stop in the comma locale", QStringLiteral("1.5"), kComma);
    refused("comma in the full stop locale", QStringLiteral("1,5"), kDot);
    ok("Arabic separator", QString(QChar(0x066B)) + QStringLiteral("5"), kArabic, 0.5);
    refused("full stop with the Arabic separator", QStringLiteral("1.5"), kArabic);
}

void TestFuzzCases::strToFloat()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, accepted);
    QFETCH(double, value);

    // A return must come from an accepted row and match its value bit for bit; an EConvertError
    // must come from a refused row and quote the input text in its message.
    try {
        const double got = StrToFloat(text, separator);
        // If a refused row is read anyway, the failure message shows the value that was read.
        QVERIFY2(accepted, qPrintable(QStringLiteral("read as %1").arg(got)));
        QCOMPARE(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(value));
    } catch (const EConvertError &error) {
        QVERIFY2(!accepted, qPrintable(error.message()));
        QCOMPARE(error.message(), QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"));
    }
}

void TestFuzzCases::formatFTE_data()
{
    // The input is given as raw float bits, so denormals, sign bits and NaN payloads reach
    // FormatFTE exactly.
    QTest::addColumn<std::uint32_t>("bits");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("0.35 is stored below the tie") << 0x3eb33333u << kDot << "0.3";
    QTest::newRow("an exact tie goes away from zero") << 0x41740000u << kDot << "15.3";
    // A negative value that rounds to zero is written as 0.0 without its sign, while -0.05 is
    // written as -0.1.
    QTest::newRow("-0.04 is written without its sign") << 0xbd23d70au << kDot << "0.0";
    QTest::newRow("-0.05 is stored beyond the tie") << 0xbd4ccccdu << kDot << "-0.1";
    QTest::newRow("negative zero") << 0x80000000u << kDot << "0.0";
    QTest::newRow("negative denormal") << 0x80030000u << kComma << "0,0";
    QTest::newRow("smallest denormal") << 0x00000001u << kDot << "0.0";
    QTest::newRow("carry into the units") << 0x411fffffu << kDot << "10.0";
    QTest::newRow("carry into a new digit") << 0x42c7fffbu << kArabic << QStringLiteral("100") + kArabic + QStringLiteral("0");
    QTest::newRow("negative carry") << 0xc72fc7ffu << kComma << "-45000,0";
    QTest::newRow("fraction just below a tenth") << 0x46002066u << kDot << "8200.1";
    // Large values are written with all their integer digits and one decimal, not in exponent
    // form.
    QTest::newRow("above 2^53") << 0x5a00001cu << kDot << "9007229319512064.0";
    QTest::newRow("twenty-one digits") << 0x60ffffffu << kDot << "147573943793583390720.0";
    QTest::newRow("largest single") << 0x7f7fffffu << kDot << "340282346638528859811704183484516925440.0";
    QTest::newRow("large negative") << 0xff2e262eu << kDot << "-231483911538041453311986088922849476608.0";
    // Infinities and NaN are written in capitals without the separator, with a minus sign when the
    // sign bit is set.
    QTest::newRow("infinity") << 0x7f800000u << kComma << "INF";
    QTest::newRow("negative infinity") << 0xff800000u << kDot << "-INF";
    QTest::newRow("NaN") << 0x7fc00000u << kDot << "NAN";
    QTest::newRow("NaN with the sign bit") << 0xffc00000u << kDot << "-NAN";
    QTest::newRow("signalling NaN") << 0x7f800001u << kDot << "NAN";
}

void TestFuzzCases::formatFTE()
{
    QFETCH(std::uint32_t, bits);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // std::bit_cast requires the source and target to have the same size, so the 32 bits become
    // the float unchanged.
    QCOMPARE(FormatFTE(std::bit_cast<float>(bits), separator), text);
}

// The test runs without creating an application object; the moc include supplies the meta-object
// code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_APPLESS_MAIN(TestFuzzCases)
#include "tst_fuzzcases.moc"
