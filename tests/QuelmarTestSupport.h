#pragma once

#include "QuelmarApplication.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarDates.h"
#include "QuelmarHelpUn.h"
#include "QuelmarText.h"
#include "QuelmarTrackBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace QuelmarTest {

inline std::int64_t Day(int year, int month, int day)
{
    return Quelmar::FromQDate(QDate(year, month, day));
}

inline QDate DateOf(double date)
{
    return Quelmar::ToQDate(Quelmar::DayOf(date));
}

// A vertical track bar's pixel row, from its top, where the thumb's centre
// stands for a value.
inline int PixelOf(const Quelmar::TTrackBar *bar, double value)
{
    return int(std::lround(bar->PositionOfValue(value)));
}

// Drags a vertical track bar's thumb with real mouse events: presses its
// centre, moves the pointer down by each step in pixels (up when negative),
// one mouse move each, and lets go where the pointer stands. afterEachMove,
// when given, runs after every move.
inline void DragThumb(Quelmar::TTrackBar *bar, const QList<int> &steps, const std::function<void()> &afterEachMove = {})
{
    QPoint at(bar->width() / 2, PixelOf(bar, bar->Value()));
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    for (int step : steps) {
        at.ry() += step;
        QTest::mouseMove(bar, at);
        if (afterEachMove)
            afterEachMove();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}

// Drags the thumb to a value's place in steps of at most stepPixels.
inline void DragThumbTo(Quelmar::TTrackBar *bar, double to, int stepPixels = 3)
{
    QList<int> steps;
    for (int y = PixelOf(bar, bar->Value()), target = PixelOf(bar, to); y != target; y += steps.last())
        steps << std::clamp(target - y, -stepPixels, stepPixels);
    DragThumb(bar, steps);
}

// What a modal box showed before the test closed it.
struct TSeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// Closes every modal message box that comes up, with a click on its OK button,
// and keeps what it showed.
class TBoxCloser : public QObject {
public:
    TBoxCloser()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &TBoxCloser::poll);
        m_timer.start();
    }
    QList<TSeenBox> seen;
    // Runs while each box is up, before it is closed.
    std::function<void()> onBox;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append({box->windowTitle(), box->text(), box->icon()});
        if (onBox)
            onBox();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
    QTimer m_timer;
};

// The program as a user meets it: both windows built with a fixed day and
// locale, the main window shown and active.
struct TProgram {
    explicit TProgram(std::int64_t today = Day(2024, 3, 1), const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates))
    {
        Quelmar::SetTodayForTesting([today] { return Quelmar::TDate(today); });
        Quelmar::SetFormatSettings(Quelmar::TFormatSettings::fromLocale(locale));
        main = std::make_unique<TQuelmarMainFm>();
        help = std::make_unique<TQuelmarHelpFm>(main->VersionAndBuildLb->text());
        main->SetHelpWindow(help.get());
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("main window did not become active");
    }
    ~TProgram()
    {
        help.reset();
        main.reset();
        Quelmar::SetTodayForTesting({});
    }

    template <typename T>
    T *find(const QString &name) const
    {
        if (T *own = main->findChild<T *>(name))
            return own;
        return help->findChild<T *>(name);
    }
    const TQuelmarMainFm::TState &state() const { return main->State(); }

    // A user's move of a slider to a value.
    void move(Quelmar::TTrackBar *slider, float value) const { slider->UserSetValue(value); }

    // Clicks a control as a user does.
    static void click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center()); }

    // Clicks into an edit, replaces its text by typing and leaves it with Tab.
    static void typeAndTab(QLineEdit *edit, const QString &text)
    {
        click(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // Picks a date in a date edit's drop-down calendar: the user opens it,
    // goes to the day and confirms it with Enter.
    static void pickDate(Quelmar::TDateEdit *edit, const QDate &date)
    {
        click(edit);
        QTest::keyClick(edit, Qt::Key_F4);
        QCalendarWidget *calendar = edit->calendarWidget();
        calendar->setSelectedDate(date);
        QTest::keyClick(calendar->findChild<QAbstractItemView *>(), Qt::Key_Return);
    }

    // Flips the mode switch with a click.
    void flipSwitch() const { click(main->SimulationSw); }

    // Switches to simulation and unlocks the two parameters by clicking their boxes.
    void simulate(Quelmar::TCheckBox *first, Quelmar::TCheckBox *second) const
    {
        flipSwitch();
        click(first);
        click(second);
    }

    std::unique_ptr<TQuelmarMainFm> main;
    std::unique_ptr<TQuelmarHelpFm> help;
};

inline void InitTestApplication()
{
    Quelmar::InitApplication();
}

} // namespace QuelmarTest
