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
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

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

// A track bar's step timer on a clock of the test's own: a step waits until
// the test moves the clock past it, so a held press takes no real time and
// the same number of steps on every machine.
class TTestStepTimer : public Quelmar::TStepTimer {
public:
    // Puts a new one into the bar and returns it; the bar owns it.
    static TTestStepTimer &InstallIn(Quelmar::TTrackBar *bar)
    {
        auto timer = std::make_unique<TTestStepTimer>();
        TTestStepTimer &installed = *timer;
        bar->SetStepTimer(std::move(timer));
        return installed;
    }

    void Start(int ms) override
    {
        m_due = m_now + ms;
        started << ms;
    }
    void Stop() override { m_due.reset(); }

    // Moves the clock on by ms and takes each step that falls due on the way,
    // with the event loop run after each as it runs between two timer events.
    void Advance(int ms)
    {
        const long long until = m_now + ms;
        while (m_due && *m_due <= until) {
            m_now = *m_due;
            m_due.reset();
            Step();
            QCoreApplication::processEvents();
        }
        m_now = until;
    }
    // How long the next step still waits, if one does.
    std::optional<long long> Waiting() const
    {
        if (!m_due)
            return std::nullopt;
        return *m_due - m_now;
    }

    QList<int> started; // the waits asked for, in order

private:
    long long m_now = 0;
    std::optional<long long> m_due;
};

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

// A message that names a file or quotes a text from one: one line, and
// nothing in it that a terminal or the layout of the line acts on.
inline bool OneCleanLine(const QString &text)
{
    static const QRegularExpression hidden(QStringLiteral("[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}]"));
    return !text.contains(hidden);
}

// A file dragged onto a control and dropped there; whether it was taken.
inline bool Drop(QWidget *target, const QString &dropped)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    data.setText(dropped);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
    return event.isAccepted();
}

// What a modal box showed before the test closed it.
struct TSeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// Closes every modal message box that comes up, with a click on its OK button
// or the one of the chosen answer, and keeps what it showed. A file dialog
// gets the chosen file typed in and confirmed, or is cancelled without one.
// answerText names an answer by its button's text ("&" left out) instead.
class TBoxCloser : public QObject {
public:
    TBoxCloser()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &TBoxCloser::poll);
        m_timer.start();
    }
    QList<TSeenBox> seen;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    QString answerText;
    // The files for the dialogs in turn; then fileToChoose for every other.
    QStringList filesToChoose;
    QString fileToChoose;
    QStringList dialogsSeen; // the file dialogs' titles
    // Runs while each box is up, before it is closed.
    std::function<void()> onBox;

private:
    void poll()
    {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            dialogsSeen.append(dialog->windowTitle());
            const QString file = filesToChoose.isEmpty() ? fileToChoose : filesToChoose.takeFirst();
            if (file.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(file);
            // A file a save dialog was opened with stays selected in its
            // list until the folder has loaded, and would be taken instead.
            if (dialog->acceptMode() == QFileDialog::AcceptSave)
                dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"))->clearSelection();
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append({box->windowTitle(), box->text(), box->icon()});
        if (onBox)
            onBox();
        QAbstractButton *button = box->button(answer);
        for (QAbstractButton *named : box->buttons()) {
            if (!answerText.isEmpty() && named->text().remove(u'&') == answerText)
                button = named;
        }
        QTest::mouseClick(button ? button : box->button(QMessageBox::Ok), Qt::LeftButton);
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

    // Picks a date in a date edit's drop-down calendar: the user opens it with
    // F4, goes to the day with the keys (Page Up and Page Down a month at a
    // time, the arrows a day) and takes it with Enter. A day more than two
    // years away is chosen as the calendar's month and year buttons would.
    static void pickDate(Quelmar::TDateEdit *edit, const QDate &date)
    {
        click(edit);
        // The key comes once the event loop has run, a box that the click
        // raised has handed the window back among it.
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_F4);
        QCalendarWidget *calendar = edit->calendarWidget();
        QVERIFY(QTest::qWaitForWindowExposed(calendar->window()));
        QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        const QDate from = calendar->selectedDate();
        const int months = (date.year() - from.year()) * 12 + date.month() - from.month();
        if (std::abs(months) > 24)
            calendar->setSelectedDate(date);
        for (int i = 0; i < std::abs(months) && std::abs(months) <= 24; ++i)
            press(months > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        for (int i = 0; i < 31 && calendar->selectedDate() != date; ++i)
            press(calendar->selectedDate() < date ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(calendar->selectedDate(), date);
        press(Qt::Key_Return);
        QVERIFY(!calendar->window()->isVisible());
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

// The offscreen platform has no window system to raise a window or grab the
// keyboard for it, and says so for every popup that asks; the tests open the
// date edits' calendars hundreds of times.
inline QtMessageHandler quietOffscreenNext = nullptr;
inline void QuietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    quietOffscreenNext(type, context, message);
}

inline void InitTestApplication()
{
    Quelmar::InitApplication();
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        quietOffscreenNext = qInstallMessageHandler(QuietOffscreen);
    // The recent files go to a settings file of the tests, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

inline QString Bits(float v)
{
    return QString::number(std::bit_cast<std::uint32_t>(v), 16);
}
inline QString Bits(double v)
{
    return QString::number(std::bit_cast<std::uint64_t>(v), 16);
}

// Every field of the estimation state, from the state's own list of them, one
// a line: floats and dates by their bits.
inline QStringList StateText(const TQuelmarMainFm::TState &s)
{
    QStringList lines;
    Quelmar::ForEachStateField(s, [&](const char *name, const auto &value, Quelmar::TStateKind) {
        using Type = std::remove_cvref_t<decltype(value)>;
        QString shown;
        if constexpr (std::is_floating_point_v<Type>)
            shown = Bits(value);
        else if constexpr (std::is_same_v<Type, QString>)
            shown = QLatin1Char('"') + value + QLatin1Char('"');
        else
            shown = QString::number(value);
        lines << QLatin1String(name) + QLatin1Char(' ') + shown;
    });
    return lines;
}

// The estimation state and everything the main window shows of it: each named
// control's value, date, text, checked, enabled and visible state and hint,
// and the title with its modified marker.
inline QStringList Picture(const TQuelmarMainFm &w)
{
    QStringList lines = StateText(w.State());
    for (const QWidget *c : w.findChildren<QWidget *>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString line = QStringLiteral("%1: enabled %2 hidden %3 hint \"%4\"")
                           .arg(c->objectName())
                           .arg(c->isEnabled())
                           .arg(c->isHidden())
                           .arg(c->toolTip());
        if (const auto *bar = qobject_cast<const Quelmar::TTrackBar *>(c))
            line += QStringLiteral(" value ") + Bits(bar->Value());
        if (const auto *date = qobject_cast<const Quelmar::TDateEdit *>(c))
            line += QStringLiteral(" date %1 shown \"%2\"").arg(Bits(date->Value()), date->text());
        else if (const auto *edit = qobject_cast<const QLineEdit *>(c))
            line += QStringLiteral(" text \"%1\"").arg(edit->text());
        if (const auto *label = qobject_cast<const QLabel *>(c))
            line += QStringLiteral(" text \"%1\"").arg(label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(c))
            line += QStringLiteral(" text \"%1\" checked %2").arg(button->text()).arg(button->isChecked());
        lines << line;
    }
    lines << QStringLiteral("title \"%1\" modified %2").arg(w.windowTitle()).arg(w.isWindowModified());
    return lines;
}

// The first line where two pictures differ, or an empty text.
inline QString FirstDifference(const QStringList &expected, const QStringList &actual)
{
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        if (expected.value(i) != actual.value(i))
            return QStringLiteral("expected: %1\n  actual: %2").arg(expected.value(i), actual.value(i));
    }
    return {};
}

} // namespace QuelmarTest
