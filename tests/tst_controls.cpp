// The project's own controls: what raises their events, that handlers run
// nested and synchronously, and where an error stops.
#include "QuelmarButton.h"
#include "QuelmarCheckBox.h"
#include "QuelmarDateEdit.h"
#include "QuelmarEdit.h"
#include "QuelmarErrors.h"
#include "QuelmarSwitch.h"
#include "QuelmarTestSupport.h"
#include "QuelmarTrackBar.h"

#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Quelmar;
using namespace QuelmarTest;

// Qt Test runs these private slots in the order they are declared. Each slot ending in _data fills
// the rows for the test slot of the same name, which then runs once per row. The _data slots have
// no matching test of their own.
class TestControls : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test.
    void initTestCase()
    {
        InitTestApplication();
        // Sets the format settings from a fixed English (United States) locale, so the tests that
        // read or show numbers do not depend on the machine's locale.
        SetFormatSettings(TFormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    }

    void trackBarSetValue_data();
    void trackBarSetValue();
    void trackBarHandlerSeesNewValueAndNests();
    void trackBarDragSetsFractionalValues();
    void trackBarPressBesideThumbSteps_data();
    void trackBarPressBesideThumbSteps();
    void trackBarReleaseEndsTheSteps();
    void trackBarTakesTheFocusByTabOnly();
    void trackBarKeysMoveAsTheUserSees_data();
    void trackBarKeysMoveAsTheUserSees();
    void trackBarFocusFrameStandsOut_data();
    void trackBarFocusFrameStandsOut();
    void checkBoxEventsOnRealChangeOnly();
    void dateEditChangesByWholeDays();
    void dateEditUserPickRaisesChange();
    void switchClickAndDrag();
    void buttonClick();
    void errorInNestedHandlerEndsOuterAndShowsDialog();
    void errorDialogText_data();
    void errorDialogText();
    void showMessageHasNoIconAndAppTitle();
    void disabledControlShowsNoHint();

private:
    // A shown, active top-level window holding a trackbar and an edit. Both are children of the
    // window and are deleted with it. The bar is tall and narrow, so it runs vertically. The edit
    // gives the focus somewhere to come from when a test tabs into the bar.
    struct TWindow {
        QWidget window;
        TTrackBar *bar = new TTrackBar(&window);
        TEdit *edit = new TEdit(&window);
        TWindow()
        {
            window.resize(200, 300);
            bar->setGeometry(10, 10, 19, 252);
            edit->setGeometry(40, 10, 100, 22);
            window.show();
            window.activateWindow();
            // If this check fails, only the constructor returns early; the failure is still
            // recorded against the test that is running.
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
    };
};

// The rows show that a value is clamped into 0..100 before it is compared with the current value.
// For example, 150 set at 100 is clamped to 100, finds no change and raises no event. NaN and huge
// negative values count as a change and land on Min.
void TestControls::trackBarSetValue_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("set");
    QTest::addColumn<float>("stored");
    QTest::addColumn<int>("events");

    QTest::newRow("150 stores 100") << 0.0f << 150.0f << 100.0f << 1;
    QTest::newRow("150 again raises none") << 100.0f << 150.0f << 100.0f << 0;
    QTest::newRow("-5 at 0 raises none") << 0.0f << -5.0f << 0.0f << 0;
    QTest::newRow("same value raises none") << 42.5f << 42.5f << 42.5f << 0;
    QTest::newRow("fraction is kept") << 0.0f << 33.6f << 33.6f << 1;
    QTest::newRow("NaN lands on Min") << 10.0f << std::numeric_limits<float>::quiet_NaN() << 0.0f << 1;
    QTest::newRow("-2^63 lands on Min") << 10.0f << -9.2233720e18f << 0.0f << 1;
}

// The start value is set before the handler and the spy are attached, so only the second SetValue
// is counted. The OnChange handler and the valueChanged signal must each fire exactly events
// times.
void TestControls::trackBarSetValue()
{
    QFETCH(float, start);
    QFETCH(float, set);
    QFETCH(float, stored);
    QFETCH(int, events);

    TTrackBar bar;
    bar.SetValue(start);
    int raised = 0;
    bar.OnChange = [&](QObject *sender) {
        QCOMPARE(sender, &bar);
        ++raised;
    };
    QSignalSpy notify(&bar, &TTrackBar::valueChanged);
    bar.SetValue(set);
    QCOMPARE(bar.Value(), stored);
    QCOMPARE(raised, events);
    QCOMPARE(notify.count(), events);
}

// Handlers run synchronously inside SetValue. Trace: outer is set to 2, which sets inner to 7 and
// then outer to 3 while still inside its own handler. In that nested call, inner is already 7, so
// no "inner" entry is added. At 3 the condition fails, so the recursion stops after five entries.
void TestControls::trackBarHandlerSeesNewValueAndNests()
{
    TTrackBar outer;
    TTrackBar inner;
    QStringList order;
    inner.OnChange = [&](QObject *) { order << QStringLiteral("inner %1").arg(inner.Value()); };
    outer.OnChange = [&](QObject *) {
        order << QStringLiteral("outer %1").arg(outer.Value());
        inner.SetValue(7);
        order << QStringLiteral("outer after inner");
        // Setting its own value from inside its handler raises it again.
        if (outer.Value() < 3)
            outer.SetValue(outer.Value() + 1);
    };
    outer.SetValue(2);
    const QStringList expected = {QStringLiteral("outer 2"), QStringLiteral("inner 7"), QStringLiteral("outer after inner"),
                                  QStringLiteral("outer 3"), QStringLiteral("outer after inner")};
    QCOMPARE(order, expected);
}

// Twenty-five drags of one pixel each must give one event per pixel. The first step must equal
// 100/240, so one pixel is worth 100/240 of a value. After 25 pixels the value is 25 × 100/240 ≈
// 10.42, which is not a whole number.
void TestControls::trackBarDragSetsFractionalValues()
{
    TWindow w;
    QList<float> values;
    w.bar->OnChange = [&](QObject *) { values << w.bar->Value(); };
    const int top = PixelOf(w.bar, 0);
    DragThumb(w.bar, QList<int>(25, 1));
    QCOMPARE(values.size(), 25);
    QCOMPARE(values.last(), float(w.bar->ValueAtPosition(top + 25)));
    QVERIFY(std::abs(values.first() - 100.0f / 240.0f) < 1e-5f);
    QVERIFY(values.last() != std::round(values.last()));
    // Dragging far beyond the end stops at Max.
    DragThumb(w.bar, {5000});
    QCOMPARE(w.bar->Value(), 100.0f);
}

// In the plain row, ten steps take the value from 0 to the pointer's 10. The first step waits 10
// ms, the second 500 ms, and the remaining eight wait 20 ms each. With Shift there is a single 10
// ms wait, after which the thumb jumps to 10.
void TestControls::trackBarPressBesideThumbSteps_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<float>("afterFirstStep");
    QTest::addColumn<QList<int>>("waits");
    QTest::newRow("steps of 1") << false << 1.0f << (QList<int>{10, 500} + QList<int>(8, 20));
    QTest::newRow("Shift jumps to the pointer") << true << 10.0f << QList<int>{10};
}

// The steps of a held press on the test's clock: the first 10 ms after the
// press, the second half a second later, then one every 20 ms, until the thumb
// is under the pointer.
void TestControls::trackBarPressBesideThumbSteps()
{
    QFETCH(bool, shift);
    QFETCH(float, afterFirstStep);
    QFETCH(QList<int>, waits);
    TWindow w;
    // Installs a test clock in place of the bar's step timer, so each step happens only when
    // Advance reaches it.
    TTestStepTimer &clock = TTestStepTimer::InstallIn(w.bar);
    int events = 0;
    w.bar->OnChange = [&](QObject *) { ++events; };
    // The pointer at value 10: ten steps below the thumb.
    const QPoint pointer(9, int(w.bar->PositionOfValue(10)));
    const float target = float(w.bar->ValueAtPosition(pointer.y()));
    QCOMPARE(target, 10.0f);
    QTest::mousePress(w.bar, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::KeyboardModifiers(), pointer);
    // At 9 ms the first step is still 1 ms away.
    clock.Advance(9);
    QCOMPARE(w.bar->Value(), 0.0f);
    clock.Advance(1);
    QCOMPARE(w.bar->Value(), afterFirstStep);
    // 499 ms after the first step, the half-second wait has 1 ms left, so the value must not have
    // moved yet.
    clock.Advance(499);
    QCOMPARE(w.bar->Value(), afterFirstStep);
    // Enough time for the second step plus all eight 20-ms steps, with plenty to spare. The bar
    // must stop at the pointer and leave no wait pending.
    clock.Advance(1 + 100 * 20);
    QCOMPARE(w.bar->Value(), target); // never beyond the pointer
    QVERIFY(!clock.Waiting());
    QTest::mouseRelease(w.bar, Qt::LeftButton, {}, pointer);
    QCOMPARE(events, shift ? 1 : 10);
    // started holds the length of every wait the bar asked the clock for, in order.
    QCOMPARE(clock.started, waits);
}

// A release ends the press, whatever step was waiting; the program's own
// timer takes the steps of a held press in real time.
void TestControls::trackBarReleaseEndsTheSteps()
{
    TWindow w;
    const QPoint pointer(9, int(w.bar->PositionOfValue(10)));
    TTestStepTimer &clock = TTestStepTimer::InstallIn(w.bar);
    // mouseClick presses and releases at once. After the release no wait may be pending, and
    // advancing the clock may move nothing.
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, pointer);
    QVERIFY(!clock.Waiting());
    clock.Advance(1000);
    QCOMPARE(w.bar->Value(), 0.0f);

    TWindow real;
    // This window has no test clock installed. Shift makes a single step, and QTRY_COMPARE polls
    // until the real timer has taken it.
    QTest::mousePress(real.bar, Qt::LeftButton, Qt::ShiftModifier, pointer);
    QTRY_COMPARE(real.bar->Value(), 10.0f);
    QTest::mouseRelease(real.bar, Qt::LeftButton, {}, pointer);
}

void TestControls::trackBarTakesTheFocusByTabOnly()
{
    TWindow w;
    int exits = 0;
    w.edit->OnExit = [&](QObject *) { ++exits; };
    TProgram::click(w.edit);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.edit));
    // A press on the track or on the thumb leaves the focus in the edit.
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(9, int(w.bar->PositionOfValue(0))));
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(9, 200));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.edit));
    QCOMPARE(exits, 0);
    // Tab takes it there, and the edit's exit runs.
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.bar));
    QCOMPARE(exits, 1);
    // A bar that only shows a figure is passed over.
    w.bar->setFocusPolicy(Qt::NoFocus);
    TProgram::click(w.edit);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.edit));
}

// On the vertical rows, Up/Right lower the value by 1 and Down/Left raise it. Page keys move by
// 10. Home goes to 100 and End to 0. The horizontal rows run the other way for Home and End and
// for the page keys. Steps are added to the value without rounding, so 33.6 becomes 32.6, and the
// result is clamped, so 4 minus 10 stops at 0.
void TestControls::trackBarKeysMoveAsTheUserSees_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<float>("moved");

    // On a vertical bar Min is at the top: up lowers the value.
    QTest::newRow("up") << false << 50.0f << int(Qt::Key_Up) << 49.0f;
    QTest::newRow("down") << false << 50.0f << int(Qt::Key_Down) << 51.0f;
    QTest::newRow("right as up") << false << 50.0f << int(Qt::Key_Right) << 49.0f;
    QTest::newRow("left as down") << false << 50.0f << int(Qt::Key_Left) << 51.0f;
    QTest::newRow("page up") << false << 50.0f << int(Qt::Key_PageUp) << 40.0f;
    QTest::newRow("page down") << false << 50.0f << int(Qt::Key_PageDown) << 60.0f;
    QTest::newRow("home to the bottom") << false << 50.0f << int(Qt::Key_Home) << 100.0f;
    QTest::newRow("end to the top") << false << 50.0f << int(Qt::Key_End) << 0.0f;
    QTest::newRow("a fraction keeps its fraction") << false << 33.6f << int(Qt::Key_Up) << 32.6f;
    QTest::newRow("page up stops at the top") << false << 4.0f << int(Qt::Key_PageUp) << 0.0f;
    QTest::newRow("up at the top") << false << 0.0f << int(Qt::Key_Up) << 0.0f;
    QTest::newRow("down at the bottom") << false << 100.0f << int(Qt::Key_Down) << 100.0f;
    QTest::newRow("horizontal: right") << true << 50.0f << int(Qt::Key_Right) << 51.0f;
    QTest::newRow("horizontal: up") << true << 50.0f << int(Qt::Key_Up) << 51.0f;
    QTest::newRow("horizontal: page down") << true << 50.0f << int(Qt::Key_PageDown) << 40.0f;
    QTest::newRow("horizontal: home to the left") << true << 50.0f << int(Qt::Key_Home) << 0.0f;
    QTest::newRow("horizontal: end to the right") << true << 50.0f << int(Qt::Key_End) << 100.0f;
}

// Each key press is a user's move: the change event once per real change, and
// an error of the handler stops at the key, where the error dialog shows it.
void TestControls::trackBarKeysMoveAsTheUserSees()
{
    QFETCH(bool, horizontal);
    QFETCH(float, start);
    QFETCH(int, key);
    QFETCH(float, moved);

    TWindow w;
    w.bar->SetHorizontal(horizontal);
    w.bar->SetValue(start);
    TProgram::click(w.edit);
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.bar));
    int events = 0;
    // Each real change makes the handler raise a parse error. The box closer counts the error
    // dialogs it closes.
    w.bar->OnChange = [&](QObject *) {
        ++events;
        StrToFloat(QStringLiteral("abc"), QStringLiteral("."));
    };
    TBoxCloser closer;
    QTest::keyClick(w.bar, Qt::Key(key));
    QCOMPARE(w.bar->Value(), moved);
    // A key that leaves the value unchanged raises no event, and therefore no error and no dialog.
    const int changes = moved == start ? 0 : 1;
    QCOMPARE(events, changes);
    QCOMPARE(closer.seen.size(), changes);
    // Once the dialog has closed, the focus has to return to the bar; QTRY waits for the window to
    // be handed back.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.bar));
}

// The frame takes the highlight colour unless the highlight is too close to the window colour, in
// which case it takes the text colour.
void TestControls::trackBarFocusFrameStandsOut_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlight");
    QTest::addColumn<QColor>("frame");

    QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black) << QColor(0x30, 0x8c, 0xc6)
                           << QColor(0x30, 0x8c, 0xc6);
    QTest::newRow("dark") << QColor(0x30, 0x30, 0x30) << QColor(Qt::white) << QColor(0x2a, 0x82, 0xda)
                          << QColor(0x2a, 0x82, 0xda);
    // A highlight too close to the window's colour gives way to the text colour.
    QTest::newRow("dark, dark highlight") << QColor(0x30, 0x30, 0x30) << QColor(Qt::white)
                                          << QColor(0x20, 0x30, 0x50) << QColor(Qt::white);
    QTest::newRow("light, pale highlight") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black)
                                           << QColor(0xc0, 0xd8, 0xf0) << QColor(Qt::black);
}

void TestControls::trackBarFocusFrameStandsOut()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    QFETCH(QColor, frame);

    TWindow w;
    QPalette palette = w.window.palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, highlight);
    // The palette is set on the window. The bar takes it over from its parent, which is why the
    // bar's own palette is passed below.
    w.window.setPalette(palette);
    QCOMPARE(TTrackBar::FocusFrameColor(w.bar->palette()), frame);

    // A point one pixel in from the bar's left edge, at half its height, where the focus frame is
    // drawn.
    const QPoint side(1, w.bar->height() / 2);
    TProgram::click(w.edit);
    const QImage unfocused = w.bar->grab().toImage();
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.bar));
    const QImage focused = w.bar->grab().toImage();
    QCOMPARE(focused.pixelColor(side), frame);
    QVERIFY(unfocused.pixelColor(side) != frame);
    TProgram::click(w.edit);
    // After the focus leaves, the bar must paint exactly as it did before it had the focus.
    QCOMPARE(w.bar->grab().toImage(), unfocused);
}

void TestControls::checkBoxEventsOnRealChangeOnly()
{
    QWidget window;
    auto *box = new TCheckBox(&window);
    window.show();
    int events = 0;
    box->OnChange = [&](QObject *) { ++events; };
    // The box starts unchecked, so setting false is no change.
    box->SetIsChecked(false);
    QCOMPARE(events, 0);
    box->setEnabled(false);
    // A programmatic change raises the event even while the box is disabled; only user clicks are
    // ignored.
    box->SetIsChecked(true); // also while disabled
    QCOMPARE(events, 1);
    box->SetIsChecked(true);
    QCOMPARE(events, 1);
    TProgram::click(box); // a disabled box ignores clicks
    QVERIFY(box->IsChecked());
    QCOMPARE(events, 1);
    box->setEnabled(true);
    TProgram::click(box);
    QVERIFY(!box->IsChecked());
    QCOMPARE(events, 2);
}

// Values are day numbers whose fractional part is the time of day. Date() is the whole-day part.
// SetDate raises a change only when the day differs, and it keeps the stored fraction: 43300
// becomes 43300.25, nine days after the load date.
void TestControls::dateEditChangesByWholeDays()
{
    TDateEdit edit;
    edit.SetValueAtLoad(43291.25); // 10 July 2018, 06:00
    int events = 0;
    edit.OnChange = [&](QObject *) { ++events; };
    QCOMPARE(edit.Date(), 43291);
    edit.SetDate(43291.9); // the same day
    QCOMPARE(events, 0);
    QCOMPARE(edit.Value(), 43291.25);
    edit.SetDate(43300);
    QCOMPARE(events, 1);
    QCOMPARE(edit.Value(), 43300.25); // the time of day stays
    QCOMPARE(edit.date(), QDate(2018, 7, 19));
}

// Only a pick that lands on a different day from the one the edit holds raises OnChange.
void TestControls::dateEditUserPickRaisesChange()
{
    QWidget window;
    auto *edit = new TDateEdit(&window);
    edit->setGeometry(10, 10, 120, 22);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->SetValueAtLoad(double(Day(2024, 3, 1)));
    QList<std::int64_t> seen;
    edit->OnChange = [&](QObject *) { seen << edit->Date(); };
    // A click into the text moves no date.
    TProgram::click(edit);
    QVERIFY(seen.isEmpty());
    TProgram::pickDate(edit, QDate(2024, 4, 30));
    QCOMPARE(seen, QList<std::int64_t>{Day(2024, 4, 30)});
    // Picking the day it already shows raises nothing.
    TProgram::pickDate(edit, QDate(2024, 4, 30));
    QCOMPARE(seen.size(), 1);
    // A date beyond the years the edit shows stands at their end; the day
    // shown there, picked, is taken.
    edit->SetDate(double(Day(9999, 12, 31) + 400));
    QCOMPARE(edit->date(), QDate(9999, 12, 31));
    seen.clear();
    TProgram::pickDate(edit, QDate(9999, 12, 31));
    QCOMPARE(seen, QList<std::int64_t>{Day(9999, 12, 31)});
}

void TestControls::switchClickAndDrag()
{
    QWidget window;
    // With the switch 44 pixels wide, x = 10 lies in its left half and x = 34 in its right.
    auto *sw = new TSwitch(&window);
    sw->setGeometry(10, 10, 44, 26);
    window.show();
    int events = 0;
    sw->OnSwitch = [&](QObject *) { ++events; };
    // A press at x = 10 must raise nothing until the release; the release alone flips the switch
    // to checked.
    QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(10, 13));
    QCOMPARE(events, 0); // not before the release
    QTest::mouseRelease(sw, Qt::LeftButton, {}, QPoint(10, 13));
    QVERIFY(sw->IsChecked());
    QCOMPARE(events, 1);
    // Dragging the thumb and letting go on the side where it started: nothing.
    QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(34, 13));
    // The drag ends at x = 27, still right of the middle at 22, so the switch keeps its state and
    // raises no event.
    QTest::mouseMove(sw, QPoint(27, 13));
    QTest::mouseRelease(sw, Qt::LeftButton, {}, QPoint(27, 13));
    QVERIFY(sw->IsChecked());
    QCOMPARE(events, 1);
    // Dragged across to the other side it flips, once.
    QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(34, 13));
    QTest::mouseMove(sw, QPoint(8, 13));
    QTest::mouseRelease(sw, Qt::LeftButton, {}, QPoint(8, 13));
    QVERIFY(!sw->IsChecked());
    QCOMPARE(events, 2);
}

// A click on a disabled button must not reach OnClick.
void TestControls::buttonClick()
{
    QWidget window;
    auto *button = new TButton(&window);
    button->setGeometry(10, 10, 60, 25);
    window.show();
    int clicks = 0;
    button->OnClick = [&](QObject *sender) {
        QCOMPARE(sender, button);
        ++clicks;
    };
    TProgram::click(button);
    QCOMPARE(clicks, 1);
    button->setEnabled(false);
    TProgram::click(button);
    QCOMPARE(clicks, 1);
}

// The error thrown in the inner handler unwinds both handlers. UserSetValue reports it by
// returning false, the error dialog shows it, and the outer bar keeps the value it had already
// taken.
void TestControls::errorInNestedHandlerEndsOuterAndShowsDialog()
{
    TWindow w;
    TTrackBar inner(&w.window);
    bool outerFinished = false;
    bool innerAfterError = false;
    inner.OnChange = [&](QObject *) {
        StrToFloat(QStringLiteral("abc"), QStringLiteral("."));
        innerAfterError = true;
    };
    w.bar->OnChange = [&](QObject *) {
        inner.SetValue(5);
        outerFinished = true;
    };
    TBoxCloser closer;
    QVERIFY(!w.bar->UserSetValue(20));
    QCOMPARE(w.bar->Value(), 20.0f); // what changed before the error stays changed
    QVERIFY(!innerAfterError);
    QVERIFY(!outerFinished);
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(closer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(closer.seen[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    QCOMPARE(closer.seen[0].icon, QMessageBox::Critical);

    // The same through a drag of the thumb: one dialog, and the drag ends.
    const TNotifyEvent failing = inner.OnChange;
    inner.OnChange = nullptr;
    inner.SetValue(0);
    inner.OnChange = failing;
    // Two drag moves, yet only one more dialog is expected: the first error ends the drag.
    DragThumb(w.bar, {10, 10});
    QCOMPARE(closer.seen.size(), 2);
}

// The rows fit this rule: a full stop is added when the last character's code is above '.'.
// Letters, digits and '/' are above it; the quote and the hyphen are below it, and '.' itself is
// equal, so these get nothing. Empty text stays empty.
void TestControls::errorDialogText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("ends in a letter") << "Division by zero" << "Division by zero.";
    QTest::newRow("ends in a full stop") << "Done." << "Done.";
    QTest::newRow("ends in a digit") << "value 7" << "value 7.";
    QTest::newRow("ends in a quote, below the full stop") << "'abc'" << "'abc'";
    QTest::newRow("ends in a hyphen, below the full stop") << "a -" << "a -";
    QTest::newRow("ends in a slash, above the full stop") << "a/" << "a/.";
    QTest::newRow("empty") << "" << "";
    // clang-format on
}

void TestControls::errorDialogText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDialogText(message), shown);
}

void TestControls::showMessageHasNoIconAndAppTitle()
{
    TBoxCloser closer;
    // The text is shown as given. Neither "%s" nor "%1" is replaced.
    ShowMessage(QStringLiteral("Hello %s %1"));
    QCOMPARE(closer.seen.size(), 1);
    // The title is the application's name, and the box has no icon, unlike the error dialog.
    QCOMPARE(closer.seen[0].title, QStringLiteral("QuelmarBasic"));
    QCOMPARE(closer.seen[0].text, QStringLiteral("Hello %s %1"));
    QCOMPARE(closer.seen[0].icon, QMessageBox::NoIcon);
}

void TestControls::disabledControlShowsNoHint()
{
    QWidget window;
    auto *box = new TCheckBox(&window);
    box->setGeometry(10, 10, 80, 20);
    box->setToolTip(QStringLiteral("a hint"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setEnabled(false);
    // sendEvent delivers the help event synchronously, so a disabled box showing no tooltip can be
    // checked at once.
    QHelpEvent disabledHelp(QEvent::ToolTip, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &disabledHelp);
    QVERIFY(!QToolTip::isVisible());
    box->setEnabled(true);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &help);
    // The tooltip may appear after the event has been handled, so this waits for it.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("a hint"));
    // Hides the tooltip so it cannot carry over into later tests.
    QToolTip::hideText();
}

// QTEST_MAIN generates main. The moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
