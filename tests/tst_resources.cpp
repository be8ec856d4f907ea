// The resources slider, the range edits and their checks.
#include "QuelmarEstimateCheck.h"
#include "QuelmarTestSupport.h"

#include <QtTest>

#include <limits>

using namespace QuelmarTest;

namespace {

// Both range texts in place first, then the one edit is left with Tab.
void leaveRangeEdit(TQuelmarMainFm &fm, const QString &high, const QString &low, bool leaveHigh)
{
    // setText moves no focus, so no edit is left and checked while the two texts go in; only the
    // Tab below, out of the edit clicked, leaves one.
    fm.ResourcesHighEd->setText(high);
    fm.ResourcesLowEd->setText(low);
    // The cast gives both arms of the conditional the type QLineEdit *; leaveHigh picks whose exit
    // is checked, and so which message a refused range brings.
    QLineEdit *left = leaveHigh ? static_cast<QLineEdit *>(fm.ResourcesHighEd) : fm.ResourcesLowEd;
    TProgram::click(left);
    QTest::keyClick(left, Qt::Key_Tab);
}

} // namespace

// Each test builds its own TProgram, so every test starts from the same ends and texts: high 30,
// low 0, total 30.0 and middle 15.0, as the comparisons below expect.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void totalFromSlider_data();
    void totalFromSlider();
    void lowEndIsRoundedAtTheNextMove_data();
    void lowEndIsRoundedAtTheNextMove();
    void highEndWaitsForTheSlider();
    void rangeCheck_data();
    void rangeCheck();
    void notANumber_data();
    void notANumber();
    void badLowTextFailsEverySliderMove();
    void failedMoveLeavesTheThumb_data();
    void failedMoveLeavesTheThumb();
    void commaLocale();
};

void TestResources::totalFromSlider_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("total");
    // The rows read as: step = 100 − value, rounded half to even, and total = low + step / 100 ×
    // (high − low); for 33.4, 66.6 rounds to 67 and 67 × 0.3 gives 20.1, while 99.5 and 98.5 round
    // to 100 and 98.
    QTest::newRow("bottom") << 100.0f << "0.0";
    QTest::newRow("middle") << 50.0f << "15.0";
    QTest::newRow("33.4 is step 67") << 33.4f << "20.1";
    QTest::newRow("0.5 is step 100, ties to even") << 0.5f << "30.0";
    QTest::newRow("1.5 is step 98, ties to even") << 1.5f << "29.4";
}

void TestResources::totalFromSlider()
{
    QFETCH(float, value);
    QFETCH(QString, total);
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    program.move(fm.ResourcesTB, value);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), total);
    // A move rewrites only the total; the middle and both range texts stay as they were.
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("0.0"));
}

void TestResources::lowEndIsRoundedAtTheNextMove_data()
{
    // Middle is (30 + rounded low) / 2, e.g. (30 + 4) / 2 = 17 for 3.5; bottom is the total at
    // value 100, step 0, which is the rounded low end itself.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("typedValue");
    QTest::addColumn<float>("rounded");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("bottom");
    // clang-format off
    QTest::newRow("2.5 goes to the even 2") << "2.5" << 2.5f << 2.0f << "16.0" << "2.0";
    QTest::newRow("3.5 goes to the even 4") << "3.5" << 3.5f << 4.0f << "17.0" << "4.0";
    QTest::newRow("negative ends are accepted") << "-4.0" << -4.0f << -4.0f << "13.0" << "-4.0";
    // clang-format on
}

void TestResources::lowEndIsRoundedAtTheNextMove()
{
    QFETCH(QString, typed);
    QFETCH(float, typedValue);
    QFETCH(float, rounded);
    QFETCH(QString, middle);
    QFETCH(QString, bottom);
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TProgram::typeAndTab(fm.ResourcesLowEd, typed);
    QCOMPARE(fm.ResourcesLowEd->text(), typed);
    // Leaving the edit stores the low end unrounded; only the slider's next move rounds it, half
    // to even.
    QCOMPARE(program.state().ResourcesLowFTE, typedValue);
    program.move(fm.ResourcesTB, 100);
    QCOMPARE(program.state().ResourcesLowFTE, rounded);
    QCOMPARE(fm.ResourcesMiddleEd->text(), middle);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), bottom);
    QCOMPARE(fm.ResourcesLowEd->text(), typed); // the mapping never rewrites it
}

void TestResources::highEndWaitsForTheSlider()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    // The high edit, once left, is rewritten as "25.0", yet the middle and total keep the 0 to 30
    // range until the slider moves.
    TProgram::typeAndTab(fm.ResourcesHighEd, QStringLiteral("25"));
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("25.0"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));
    // 0.25 gives 99.75, rounded to step 100, so the total is the new high end 25.0 and the middle
    // is (25 + 0) / 2 = 12.5.
    program.move(fm.ResourcesTB, 0.25f);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("25.0"));
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("12.5"));
}

void TestResources::rangeCheck_data()
{
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<bool>("leaveHigh");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("highShown");
    QTest::addColumn<QString>("lowShown");
    QTest::addColumn<float>("highEnd");
    QTest::addColumn<float>("lowEnd");

    // Leaving the high edit brings the max message; leaving the low edit brings the min message.
    const QString maxMsg = QStringLiteral("Max. værdi må ikke være mindre end min. værdi");
    const QString minMsg = QStringLiteral("Min. værdi må ikke være større end max. værdi");
    // A refused range keeps the ends in effect and shows them again.
    // clang-format off
    QTest::newRow("high 5 below low 6, leaving high") << "5" << "6" << true << maxMsg << "30.0" << "0.0" << 30.0f << 0.0f;
    QTest::newRow("low 7 above high 6, leaving low") << "6" << "7" << false << minMsg << "30.0" << "0.0" << 30.0f << 0.0f;
    // Both ends are compared rounded: 5.4 and 5.6 become 5 and 6, so high is below low and
    // refused; 5.6 and 5.9 both become 6 and pass, though each end is stored unrounded.
    QTest::newRow("5.4 under 5.6 rounds to 5 under 6") << "5.4" << "5.6" << true << maxMsg << "30.0" << "0.0" << 30.0f << 0.0f;
    // Accepted ranges take both ends, the low one unrounded.
    QTest::newRow("5.6 under 5.9 rounds level") << "5.6" << "5.9" << true << "" << "5.6" << "5.9" << 5.6f << 5.9f;
    // Only the edit that was left is rewritten: leaving low turns "8" into "8.0" and "1e39" into
    // "INF", while the high edit keeps "8" and "30" as set.
    QTest::newRow("equal ends") << "8" << "8" << false << "" << "8" << "8.0" << 8.0f << 8.0f;
    // 1e39 exceeds the largest float, so the low end held is infinity.
    QTest::newRow("an infinite low end is accepted") << "30" << "1e39" << false << "" << "30" << "INF" << 30.0f << std::numeric_limits<float>::infinity();
    // This row expects the max message even though 1e19 is above the low end 0.
    QTest::newRow("a high end beyond 2^63 is refused") << "1e19" << "0" << true << maxMsg << "30.0" << "0.0" << 30.0f << 0.0f;
    // clang-format on
}

void TestResources::rangeCheck()
{
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(bool, leaveHigh);
    QFETCH(QString, message);
    QFETCH(QString, highShown);
    QFETCH(QString, lowShown);
    QFETCH(float, highEnd);
    QFETCH(float, lowEnd);

    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    // It is made before the edit is left, so the box the exit raises is in seen.
    TBoxCloser closer;
    leaveRangeEdit(fm, high, low, leaveHigh);
    // An empty message marks an accepted range, which raises no box at all.
    if (message.isEmpty()) {
        QVERIFY(closer.seen.isEmpty());
    } else {
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen[0].text, message);
        QCOMPARE(closer.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(closer.seen[0].title, QStringLiteral("QuelmarBasic"));
    }
    QCOMPARE(fm.ResourcesHighEd->text(), highShown);
    QCOMPARE(fm.ResourcesLowEd->text(), lowShown);
    QCOMPARE(program.state().ResourcesHiFTE, highEnd);
    QCOMPARE(program.state().ResourcesLowFTE, lowEnd);
    // The middle, the total and the slider wait for the next move.
    QCOMPARE(fm.ResourcesMiddleEd->text(), QStringLiteral("15.0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));
}

void TestResources::notANumber_data()
{
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<bool>("leaveHigh");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letters in the low edit") << "30.0" << "abc" << false << "'abc' is not a valid floating point value.";
    QTest::newRow("empty low edit") << "30.0" << "" << false << "'' is not a valid floating point value.";
    QTest::newRow("grouped digits") << "1,000" << "0.0" << true << "'1,000' is not a valid floating point value.";
    // Leaving the low edit still reads the high one: its bad text is the one reported, and the
    // good low 7 is not taken either.
    QTest::newRow("bad high with a good low changes neither") << "x" << "7" << false << "'x' is not a valid floating point value.";
    // clang-format on
}

void TestResources::notANumber()
{
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(bool, leaveHigh);
    QFETCH(QString, shown);
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;
    leaveRangeEdit(fm, high, low, leaveHigh);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);
    QCOMPARE(closer.seen[0].text, shown);
    // Both ends keep their defaults, and, unlike a refused range, the texts are not put back.
    QCOMPARE(program.state().ResourcesHiFTE, 30.0f);
    QCOMPARE(program.state().ResourcesLowFTE, 0.0f);
    QCOMPARE(fm.ResourcesHighEd->text(), high);
    QCOMPARE(fm.ResourcesLowEd->text(), low);
}

void TestResources::badLowTextFailsEverySliderMove()
{
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    fm.ResourcesLowEd->setText(QStringLiteral("abc"));
    TBoxCloser closer;
    // UserSetValue returns false for each move, and each move raises its own box, two in all.
    for (float value : {10.0f, 20.0f}) {
        QVERIFY(!fm.ResourcesTB->UserSetValue(value));
        QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("30.0"));
    }
    QCOMPARE(closer.seen.size(), 2);
    QCOMPARE(closer.seen[1].text, QStringLiteral("'abc' is not a valid floating point value."));
    // A bad high text is replaced at the next move.
    fm.ResourcesLowEd->setText(QStringLiteral("0.0"));
    fm.ResourcesHighEd->setText(QStringLiteral("zzz"));
    program.move(fm.ResourcesTB, 50);
    // The total at 50 is 15.0 from the held ends, the high text is reset to "30.0", and no third
    // box comes.
    QCOMPARE(fm.ResourcesHighEd->text(), QStringLiteral("30.0"));
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("15.0"));
    QCOMPARE(closer.seen.size(), 2);
}

void TestResources::failedMoveLeavesTheThumb_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("set by an assistive tool") << "set";
    QTest::newRow("dragged") << "drag";
    QTest::newRow("a key") << "key";
}

// A move the slider cannot read changes nothing, the thumb included: it
// stays where the total it shows was read, so that the two never part.
void TestResources::failedMoveLeavesTheThumb()
{
    QFETCH(QString, way);
    TProgram program;
    TQuelmarMainFm &fm = *program.main;
    // 37.3 gives 62.7, which rounds to step 63, so the total reads 63 × 0.3 = 18.9, the figure
    // checked after the failed move.
    program.move(fm.ResourcesTB, 37.3f);
    fm.ResourcesLowEd->setText(QStringLiteral("abc"));
    TBoxCloser closer;
    if (way == QLatin1String("set")) {
        QVERIFY(!fm.ResourcesTB->UserSetValue(60));
    } else if (way == QLatin1String("drag")) {
        DragThumb(fm.ResourcesTB, {5, 5, 5});
    } else {
        fm.ResourcesTB->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fm.ResourcesTB, Qt::Key_PageDown);
    }
    // QTRY_COMPARE polls until the box is seen, since the drag and the key may raise it only once
    // events are processed.
    QTRY_COMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(fm.ResourcesTB->Value(), 37.3f);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("18.9"));
    // An empty result means the captured estimate finds no contradiction between the thumb and the
    // total shown.
    QCOMPARE(Quelmar::Contradiction(fm.Capture()), QString());
}

void TestResources::commaLocale()
{
    // In this locale the decimal separator is a comma, so the point in "1.5" makes the text no
    // number.
    TProgram program(Day(2024, 3, 1), QLocale(QLocale::German, QLocale::Germany));
    TQuelmarMainFm &fm = *program.main;
    TBoxCloser closer;
    TProgram::typeAndTab(fm.ResourcesLowEd, QStringLiteral("1.5"));
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].text, QStringLiteral("'1.5' is not a valid floating point value."));
    QVERIFY(QTest::qWaitForWindowActive(program.main.get()));
    // Tab took the focus on to the high end: leaving it for the low end checks
    // the range again and meets the point once more. The user types once the
    // box has handed the window back.
    TProgram::click(fm.ResourcesLowEd);
    QCOMPARE(closer.seen.size(), 2);
    QCOMPARE(closer.seen[1].text, QStringLiteral("'1.5' is not a valid floating point value."));
    QVERIFY(QTest::qWaitForWindowActive(program.main.get()));
    // After the second box, the focus is back in the low edit, so the keys below go there.
    QCOMPARE(fm.focusWidget(), fm.ResourcesLowEd);
    fm.ResourcesLowEd->selectAll();
    // Typed with the comma, the low end is accepted without a further box and held as 1.5, with
    // its text kept as typed.
    QTest::keyClicks(fm.ResourcesLowEd, QStringLiteral("1,5"));
    QTest::keyClick(fm.ResourcesLowEd, Qt::Key_Tab);
    QCOMPARE(closer.seen.size(), 2);
    QCOMPARE(fm.ResourcesLowEd->text(), QStringLiteral("1,5"));
    QCOMPARE(program.state().ResourcesLowFTE, 1.5f);
    program.move(fm.ResourcesTB, 33.4f);
    QCOMPARE(fm.ResourcesTotalFTEEd->text(), QStringLiteral("20,8")); // 2 + 28 × 0.67
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
