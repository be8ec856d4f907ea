// Benchmarks of the running program against the smallest window of the same
// toolkit that loads the fonts (815 × 600, one label):
//   - start-up to the first painted frame, in this process (warm) and in
//     fresh processes (cold), as a ratio;
//   - one slider event with its full propagation for each of the twelve
//     pairings, and drags of 100 steps with real mouse events;
//   - peak memory (the peak resident set) of fresh processes, as a ratio;
//   - saving an estimate to a file and opening it in another window;
//   - the recovery copy: a slider event with it armed against without, its
//     write with no and with 200 scenarios, on the calling thread and on a
//     thread of its own, and the look for copies left at start-up.
//   - what recording a step adds to a slider event, an undo and a redo, and
//     the memory of a step;
//   - keeping a scenario, and the comparison of the calibration with 50
//     scenarios as a table, as CSV and in the file.
//   - the window's side: keeping as the menu item does, with its step; the
//     Scenarios window with 50 scenarios opened to its first frame, and
//     following a slider move while it is shown.
// The cold runs start this program again with "--child program" or
// "--child label"; each child reports its start-up time and peak memory.
#include "QuelmarApplication.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarComparison.h"
#include "QuelmarDates.h"
#include "QuelmarDocument.h"
#include "QuelmarHelpUn.h"
#include "QuelmarRecovery.h"
#include "QuelmarScenarios.h"
#include "QuelmarScenariosUn.h"
#include "QuelmarTestSupport.h"
#include "QuelmarText.h"
#include "QuelmarTrackBar.h"
#include "QuelmarUndo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Quelmar::TTrackBar;
using QuelmarTest::DragThumb;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The peak resident set of this process image. Not getrusage: on Linux its
// maxrss carries the parent's peak over fork and exec.
long PeakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Shows a window and returns once its first frame has been painted.
class TFirstFrame : public QObject {
public:
    explicit TFirstFrame(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    void showAndWait()
    {
        m_window->show();
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The frame is painted once the repaint that began with the first
        // paint event has run to its end.
        QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QWidget *m_window;
    bool m_painted = false;
};

struct TProgramWindows {
    std::unique_ptr<TQuelmarMainFm> main = std::make_unique<TQuelmarMainFm>();
    std::unique_ptr<TQuelmarHelpFm> help = std::make_unique<TQuelmarHelpFm>(main->VersionAndBuildLb->text());
    TProgramWindows() { main->SetHelpWindow(help.get()); }
    ~TProgramWindows() { help.reset(); }
};

struct TLabelWindow {
    QWidget window;
    QLabel *label = new QLabel(QStringLiteral("Quelmar Basic - Project Management Estimation and Simulation Tool"), &window);
    TLabelWindow() { window.resize(815, 600); }
};

double ProgramStartMs()
{
    QElapsedTimer timer;
    timer.start();
    TProgramWindows program;
    TFirstFrame(program.main.get()).showAndWait();
    return double(timer.nsecsElapsed()) / 1e6;
}

double LabelStartMs()
{
    QElapsedTimer timer;
    timer.start();
    TLabelWindow label;
    TFirstFrame(&label.window).showAndWait();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A fresh process: the application, the windows and the first frame.
int RunChild(int argc, char **argv, const QByteArray &what)
{
    QElapsedTimer timer;
    timer.start();
    QApplication app(argc, argv);
    double ms = 0;
    if (what == "program") {
        Quelmar::InitApplication();
        TProgramWindows program;
        TFirstFrame(program.main.get()).showAndWait();
        ms = double(timer.nsecsElapsed()) / 1e6;
    } else {
        TLabelWindow label;
        TFirstFrame(&label.window).showAndWait();
        ms = double(timer.nsecsElapsed()) / 1e6;
    }
    std::printf("%.3f %ld\n", ms, PeakResidentKiB());
    return 0;
}

struct TChildResult {
    double ms = 0;
    double kib = 0;
};

TChildResult SpawnChild(const char *what)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(what)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr, "child %s failed: %s\n", what, child.readAllStandardError().constData());
        std::exit(1);
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble()};
}

void StartUpAndMemory()
{
    constexpr int kWarmRuns = 30;
    constexpr int kColdRuns = 15;
    ProgramStartMs(); // the first of each loads what every later one shares
    LabelStartMs();
    std::vector<double> program, label;
    for (int i = 0; i < kWarmRuns; ++i) {
        program.push_back(ProgramStartMs());
        label.push_back(LabelStartMs());
    }
    std::printf("start-up to first frame, in this process: program %.2f ms, one label %.2f ms, ratio %.2f (goal <= 1.3)\n",
                Median(program), Median(label), Median(program) / Median(label));

    std::vector<double> coldProgram, coldLabel, memProgram, memLabel;
    for (int i = 0; i < kColdRuns; ++i) {
        const TChildResult p = SpawnChild("program");
        const TChildResult l = SpawnChild("label");
        coldProgram.push_back(p.ms);
        coldLabel.push_back(l.ms);
        memProgram.push_back(p.kib);
        memLabel.push_back(l.kib);
    }
    std::printf("start-up to first frame, fresh process: program %.2f ms, one label %.2f ms, ratio %.2f (goal <= 1.3)\n",
                Median(coldProgram), Median(coldLabel), Median(coldProgram) / Median(coldLabel));
    std::printf("peak memory, fresh process: program %.0f KiB, one label %.0f KiB, ratio %.2f (goal <= 1.2)\n",
                Median(memProgram), Median(memLabel), Median(memProgram) / Median(memLabel));
}

enum TParameter {
    Time,
    Scope,
    Quality,
    Resources
};
const char *const kNames[] = {"time", "scope", "quality", "resources"};

TTrackBar *SliderOf(TQuelmarMainFm &fm, int p)
{
    return std::array<TTrackBar *, 4>{fm.TimeTb, fm.ScopeTB, fm.QualityTB, fm.ResourcesTB}[std::size_t(p)];
}

QAbstractButton *LockOf(TQuelmarMainFm &fm, int p)
{
    return std::array<QAbstractButton *, 4>{fm.TimeLockCB, fm.ScopeLockCB, fm.QualityLockCB, fm.ResourcesLockCB}[std::size_t(p)];
}

// The start-up state switched to simulation mode with two parameters unlocked.
std::unique_ptr<TProgramWindows> Simulating(int moved, int follows)
{
    auto program = std::make_unique<TProgramWindows>();
    TQuelmarMainFm &fm = *program->main;
    TFirstFrame(&fm).showAndWait();
    QTest::mouseClick(fm.SimulationSw, Qt::LeftButton);
    QTest::mouseClick(LockOf(fm, moved), Qt::LeftButton);
    QTest::mouseClick(LockOf(fm, follows), Qt::LeftButton);
    return program;
}

// Two neighbouring positions of the moved slider whose propagation stays
// within every limit from the start-up state, so that each event does the
// whole ordinary work.
std::pair<float, float> BackAndForth(int moved, int follows)
{
    switch (moved) {
    case Time:
        return {10, 11};
    case Scope:
        return {10, 11};
    case Quality:
        return follows == Scope ? std::pair<float, float>{50, 49} : std::pair<float, float>{55, 56};
    default:
        return {10, 11};
    }
}

void SliderEvents()
{
    constexpr int kEvents = 2000;
    std::printf("one slider event with its full propagation (median / slowest of %d events):\n", kEvents);
    for (int moved = Time; moved <= Resources; ++moved) {
        for (int follows = Time; follows <= Resources; ++follows) {
            if (follows == moved)
                continue;
            auto program = Simulating(moved, follows);
            TTrackBar *slider = SliderOf(*program->main, moved);
            const auto [a, b] = BackAndForth(moved, follows);
            std::vector<double> us;
            us.reserve(kEvents);
            for (int i = 0; i < kEvents + 100; ++i) {
                QElapsedTimer timer;
                timer.start();
                slider->UserSetValue(i % 2 ? b : a);
                if (i >= 100) // the first ones warm the caches
                    us.push_back(double(timer.nsecsElapsed()) / 1e3);
            }
            std::printf("  %-9s moved, %-9s follows: %6.1f us / %6.1f us\n", kNames[moved], kNames[follows], Median(us),
                        *std::max_element(us.begin(), us.end()));
        }
    }
}

// A drag of 100 one-pixel steps with real mouse events, down and back up, as
// the toolkit delivers them; optionally with the event loop run after each
// step, which paints what the step changed, as a screen shows it.
void Drags()
{
    constexpr int kRounds = 20;
    std::printf("drag of 100 steps (median per step over %d drags; also with the changes painted after each step):\n", kRounds);
    const std::array<std::pair<int, int>, 4> pairs{{{Time, Scope}, {Scope, Time}, {Quality, Resources}, {Resources, Time}}};
    for (const auto &[moved, follows] : pairs) {
        for (bool repaint : {false, true}) {
            auto program = Simulating(moved, follows);
            TTrackBar *slider = SliderOf(*program->main, moved);
            const std::function<void()> paint = [] { QCoreApplication::processEvents(); };
            const std::function<void()> afterEachMove = repaint ? paint : nullptr;
            std::vector<double> perStep;
            for (int round = 0; round < kRounds; ++round) {
                const int top = int(slider->PositionOfValue(moved == Quality ? 40 : 5));
                const int direction = round % 2 ? -1 : 1;
                slider->UserSetValue(float(slider->ValueAtPosition(direction > 0 ? top : top + 100)));
                const QList<int> steps(100, direction);
                QElapsedTimer timer;
                timer.start();
                DragThumb(slider, steps, afterEachMove);
                perStep.push_back(double(timer.nsecsElapsed()) / 1e3 / 100);
            }
            std::printf("  %-9s moved, %-9s follows%s: %6.1f us per step\n", kNames[moved], kNames[follows],
                        repaint ? ", painted" : "        ", Median(perStep));
        }
    }
}

// Save: the range check, reading the window, the JSON text, the check that it
// reads back the same and the atomic write. Open: reading and checking the
// file and writing it into a window that shows another estimate.
void SaveAndOpen()
{
    constexpr int kRuns = 200;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("estimate.quelmar"));
    auto saving = Simulating(Scope, Time);
    SliderOf(*saving->main, Scope)->UserSetValue(20);
    auto opening = std::make_unique<TProgramWindows>();
    TFirstFrame(opening->main.get()).showAndWait();
    // The disk's share of a save: the same bytes written atomically, alone.
    const QString bare = folder.filePath(QStringLiteral("bare.quelmar"));
    std::vector<double> save, open, write;
    for (int i = 0; i < kRuns + 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!saving->main->Document().SaveTo(file))
            std::exit(1);
        const double saveMs = double(timer.nsecsElapsed()) / 1e6;
        QFile saved(file);
        if (!saved.open(QIODevice::ReadOnly))
            std::exit(1);
        const QByteArray bytes = saved.readAll();
        timer.restart();
        QSaveFile alone(bare);
        if (!alone.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || alone.write(bytes) != bytes.size() || !alone.commit())
            std::exit(1);
        const double writeMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        if (!opening->main->Document().OpenFile(file))
            std::exit(1);
        const double openMs = double(timer.nsecsElapsed()) / 1e6;
        if (i >= 10) {
            save.push_back(saveMs);
            open.push_back(openMs);
            write.push_back(writeMs);
        }
    }
    std::printf("estimate of %lld bytes (median / slowest of %d): save %.3f ms / %.3f ms, open %.3f ms / %.3f ms\n",
                static_cast<long long>(QFileInfo(file).size()), kRuns, Median(save),
                *std::max_element(save.begin(), save.end()), Median(open), *std::max_element(open.begin(), open.end()));
    std::vector<double> own(save.size());
    std::transform(save.begin(), save.end(), write.begin(), own.begin(), std::minus<>());
    std::printf("  the same bytes written atomically alone (the disk's share) %.3f ms; save less that, run by run %.3f ms\n",
                Median(write), Median(own));
}

// The write of a recovery copy with that many scenarios: the JSON, its
// read-back check and the atomic write with its sync, all on the calling
// thread as the window's thread once did it; the disk's share as the same
// bytes written alone; and what the window's thread spends on it now, the
// copy handed to the write's own thread, against the time until that thread
// is done.
void RecoveryWrite(const Quelmar::TEstimate &estimate, int scenarioCount, int writes)
{
    Quelmar::TScenarioList scenarios;
    while (scenarios.Count() < scenarioCount)
        scenarios.Keep(scenarios.OfferedName(), estimate);
    const Quelmar::TRecoveryCopy copy{estimate, QString(), {}, QDateTime::currentDateTimeUtc(), scenarios};
    QTemporaryDir folder;
    Quelmar::TRecoveryFile file(folder.path());
    std::vector<double> write, bare, handed, done;
    for (int i = 0; i < writes + 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        file.Write(copy);
        const double writeMs = double(timer.nsecsElapsed()) / 1e6;
        QFile written(file.Path());
        if (!written.open(QIODevice::ReadOnly))
            std::exit(1);
        const QByteArray bytes = written.readAll();
        timer.restart();
        QSaveFile alone(folder.filePath(QStringLiteral("bare.quelmar")));
        if (!alone.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || alone.write(bytes) != bytes.size() || !alone.commit())
            std::exit(1);
        const double bareMs = double(timer.nsecsElapsed()) / 1e6;
        bool finished = false;
        timer.restart();
        file.WriteInBackground(copy, [&](const QString &problem) {
            if (!problem.isEmpty())
                std::exit(1);
            finished = true;
        });
        const double handedMs = double(timer.nsecsElapsed()) / 1e6;
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double doneMs = double(timer.nsecsElapsed()) / 1e6;
        if (i >= 5) {
            write.push_back(writeMs);
            bare.push_back(bareMs);
            handed.push_back(handedMs);
            done.push_back(doneMs);
        }
    }
    if (!file.Remove().isEmpty())
        std::exit(1);
    std::printf("recovery write with %d scenarios, %lld bytes (median / slowest of %d):\n", scenarioCount,
                static_cast<long long>(QFileInfo(folder.filePath(QStringLiteral("bare.quelmar"))).size()), writes);
    std::printf("  on the calling thread: JSON, read-back check, atomic write and sync %.3f ms / %.3f ms; "
                "the same bytes written alone %.3f ms / %.3f ms\n",
                Median(write), *std::max_element(write.begin(), write.end()), Median(bare),
                *std::max_element(bare.begin(), bare.end()));
    std::printf("  on its own thread: the window's thread hands it over in %.3f ms / %.3f ms, done after %.3f ms / %.3f ms\n",
                Median(handed), *std::max_element(handed.begin(), handed.end()), Median(done),
                *std::max_element(done.begin(), done.end()));
}

// A slider event of an estimate with unsaved changes: the event only marks it,
// and the check that its timer of no delay runs once the event is done starts
// the timer of the recovery copy. Against the same window with the document's
// watch taken off the controls, as an estimate without a file was before: the
// event alone, and the event with that check run at once, the painting left
// out of the time. Rounds alternate the two, and which runs first.
void RecoveryCost()
{
    constexpr int kRounds = 20;
    constexpr int kEvents = 250;
    auto armed = Simulating(Scope, Time);
    auto without = Simulating(Scope, Time);
    TQuelmarDocument &document = without->main->Document();
    for (QObject *control : without->main->findChildren<QObject *>())
        QObject::disconnect(control, nullptr, &document, nullptr);
    QObject::disconnect(qApp, nullptr, &document, nullptr);
    SliderOf(*armed->main, Scope)->UserSetValue(12);
    QCoreApplication::processEvents();
    if (!armed->main->isWindowModified())
        std::exit(1);
    // The document's timers: the check's has no delay, the copy's a second.
    QTimer *check = nullptr;
    for (QTimer *timer : armed->main->Document().findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->interval() == 0)
            check = timer;
    }
    if (!check)
        std::exit(1);
    std::vector<double> eventArmed, eventWithout, passArmed, passWithout;
    const auto run = [](TQuelmarMainFm &fm, QTimer *checkTimer, std::vector<double> &event, std::vector<double> &pass) {
        TTrackBar *slider = SliderOf(fm, Scope);
        for (int i = 0; i < kEvents; ++i) {
            QElapsedTimer timer;
            timer.start();
            slider->UserSetValue(i % 2 ? 11 : 10);
            event.push_back(double(timer.nsecsElapsed()) / 1e3);
            if (checkTimer && checkTimer->isActive()) {
                checkTimer->stop();
                QMetaObject::invokeMethod(checkTimer, "timeout", Qt::DirectConnection);
            }
            pass.push_back(double(timer.nsecsElapsed()) / 1e3);
            QCoreApplication::processEvents();
        }
    };
    // Each first in every other round.
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2)
            run(*without->main, nullptr, eventWithout, passWithout);
        run(*armed->main, check, eventArmed, passArmed);
        if (round % 2 == 0)
            run(*without->main, nullptr, eventWithout, passWithout);
    }
    std::printf("slider event with the recovery copy armed / without (median of %d; scope moved, time follows):\n", kRounds * kEvents);
    std::printf("  the event alone           %6.2f us / %6.2f us\n", Median(eventArmed), Median(eventWithout));
    std::printf("  with the check after it   %6.2f us / %6.2f us\n", Median(passArmed), Median(passWithout));

    RecoveryWrite(armed->main->Capture(), 0, 200);
    RecoveryWrite(armed->main->Capture(), 200, 50);

    // The look at start-up with no copy: a folder that does not exist.
    constexpr int kLooks = 200;
    std::vector<double> look;
    const QTemporaryDir empty;
    qputenv("XDG_DATA_HOME", QFile::encodeName(empty.filePath(QStringLiteral("data"))));
    for (int i = 0; i < kLooks; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (armed->main->Document().OfferRecovery())
            std::exit(1);
        look.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::printf("the look for copies left at start-up, none there: %.1f us (median of %d)\n", Median(look), kLooks);
}

// A slider event as the user's move, which records a step, against the same
// move by the program's setter, which records none; undo and redo of one
// step; the heap that a thousand steps take.
void UndoAndRedo()
{
    constexpr int kEvents = 2000;
    auto program = Simulating(Scope, Time);
    TQuelmarMainFm &fm = *program->main;
    TTrackBar *slider = fm.ScopeTB;
    std::vector<double> user, plain, undo, redo;
    for (int i = 0; i < kEvents + 100; ++i) {
        const float value = i % 2 ? 11 : 10;
        QElapsedTimer timer;
        timer.start();
        if (i % 4 < 2)
            slider->UserSetValue(value);
        else
            slider->SetValue(value);
        const double us = double(timer.nsecsElapsed()) / 1e3;
        if (i >= 100)
            (i % 4 < 2 ? user : plain).push_back(us);
    }
    // The recording alone: the program's setter moves the slider, and an
    // empty user action from it then finds the change and records it.
    std::vector<double> record;
    for (int i = 0; i < kEvents; ++i) {
        slider->SetValue(i % 2 ? 21 : 20);
        QElapsedTimer timer;
        timer.start();
        Quelmar::RunUserAction([] {}, slider);
        record.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    Quelmar::TStepHistory &history = fm.History();
    for (int i = 0; i < kEvents; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!history.Undo())
            std::exit(1);
        undo.push_back(double(timer.nsecsElapsed()) / 1e3);
        timer.restart();
        if (!history.Redo())
            std::exit(1);
        redo.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    // What the history adds to the start-up besides its two commands: one
    // capture of the estimate.
    std::vector<double> capture;
    for (int i = 0; i < kEvents; ++i) {
        QElapsedTimer timer;
        timer.start();
        const Quelmar::TEstimate estimate = fm.Capture();
        capture.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::printf("a capture of the estimate (median of %d): %.1f us\n", kEvents, Median(capture));
    std::printf("a slider event in simulation (median of %d): as the user's move, which records a step, %.1f us; by the "
                "program's setter %.1f us\n",
                kEvents / 2, Median(user), Median(plain));
    std::printf("  recording a step alone %.1f us\n", Median(record));
    std::printf("  undo of a step %.1f us (slowest %.1f us), redo %.1f us (slowest %.1f us)\n", Median(undo),
                *std::max_element(undo.begin(), undo.end()), Median(redo), *std::max_element(redo.begin(), redo.end()));

    // A fresh window, its history filled to the limit and beyond by moves of
    // two sliders in turn.
    auto fresh = Simulating(Scope, Time);
    const std::size_t heapBefore = mallinfo2().uordblks;
    const int steps = Quelmar::TStepHistory::kStepLimit;
    for (int i = 0; i < steps; ++i)
        fresh->main->ScopeTB->UserSetValue(float(i % 2 ? 10 + i % 50 : 70 - i % 50));
    const std::size_t heapAfter = mallinfo2().uordblks;
    std::printf("  %d steps kept, %.0f bytes of heap a step\n", fresh->main->History().Count(),
                double(heapAfter - heapBefore) / steps);
}

// Keeping a scenario as the window's menu item does: the window's estimate
// read and kept under the offered name, the names checked against those kept
// before (up to 50). Then the comparison of the calibration with 50 scenarios,
// as the Scenarios window and the CSV make it, and the file that keeps them.
void Scenarios()
{
    constexpr int kRuns = 500;
    constexpr int kMost = 50;
    auto program = Simulating(Scope, Time);
    TQuelmarMainFm &window = *program->main;
    Quelmar::TScenarioList list;
    std::vector<double> keep, listOnly;
    for (int i = 0; i < kRuns + 10; ++i) {
        if (list.Count() == kMost)
            list = {};
        SliderOf(window, Scope)->UserSetValue(float(i % 80));
        QElapsedTimer timer;
        timer.start();
        const Quelmar::TEstimate estimate = window.Capture();
        const qint64 captured = timer.nsecsElapsed();
        list.Keep(list.OfferedName(), estimate);
        if (i >= 10) {
            keep.push_back(double(timer.nsecsElapsed()) / 1e3);
            listOnly.push_back(double(timer.nsecsElapsed() - captured) / 1e3);
        }
    }
    std::printf("keep a scenario, 0 to %d kept before (median / slowest of %d): %.1f us / %.1f us, "
                "of which the name and the list %.1f us / %.1f us\n",
                kMost - 1, kRuns, Median(keep), *std::max_element(keep.begin(), keep.end()), Median(listOnly),
                *std::max_element(listOnly.begin(), listOnly.end()));
    while (list.Count() < kMost)
        list.Keep(list.OfferedName(), window.Capture());

    const Quelmar::TEstimate estimate = window.Capture();
    std::vector<double> table, csv;
    qsizetype csvBytes = 0;
    for (int i = 0; i < 110; ++i) {
        QElapsedTimer timer;
        timer.start();
        const Quelmar::TComparisonTable shown = Quelmar::ComparisonTable(estimate, list.Items());
        const double tableMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        csvBytes = Quelmar::ComparisonCsv(estimate, list.Items()).size();
        const double csvMs = double(timer.nsecsElapsed()) / 1e6;
        if (shown.columns.size() != kMost + 1)
            std::exit(1);
        if (i >= 10) {
            table.push_back(tableMs);
            csv.push_back(csvMs);
        }
    }
    std::printf("with %d scenarios (median / slowest of 100): table %.3f ms / %.3f ms, CSV of %lld bytes %.3f ms / %.3f ms\n",
                kMost, Median(table), *std::max_element(table.begin(), table.end()), static_cast<long long>(csvBytes),
                Median(csv), *std::max_element(csv.begin(), csv.end()));

    std::vector<double> json, read;
    qsizetype fileBytes = 0;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray text = Quelmar::EstimateToJson(estimate, {}, &list);
        const double jsonMs = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        Quelmar::TScenarioList back;
        Quelmar::EstimateFromJson(text, nullptr, &back);
        const double readMs = double(timer.nsecsElapsed()) / 1e6;
        fileBytes = text.size();
        if (!(back == list))
            std::exit(1);
        if (i >= 10) {
            json.push_back(jsonMs);
            read.push_back(readMs);
        }
    }
    std::printf("the file with %d scenarios, %lld bytes (median of 50): JSON written %.2f ms, read %.2f ms\n", kMost,
                static_cast<long long>(fileBytes), Median(json), Median(read));
}

// The window's side of the scenarios: a keep as the menu item's (the list
// copied, the step recorded), the Scenarios window opened with 50 scenarios
// in a fresh program each time, to its first painted frame, and its refresh
// after a slider move while it is shown.
void ScenariosWindow()
{
    constexpr int kMost = 50;
    constexpr int kOpens = 30;
    std::vector<double> keep, open, follow, alone;
    for (int run = 0; run < kOpens + 2; ++run) {
        auto program = Simulating(Scope, Time);
        TQuelmarMainFm &fm = *program->main;
        for (int i = 0; i < kMost; ++i) {
            SliderOf(fm, Scope)->UserSetValue(float(10 + i));
            QElapsedTimer timer;
            timer.start();
            fm.KeepScenario(fm.Scenarios().OfferedName());
            if (run < 10)
                keep.push_back(double(timer.nsecsElapsed()) / 1e3);
        }
        QElapsedTimer timer;
        for (int i = 0; i < 20 && run < 5; ++i) {
            timer.start();
            SliderOf(fm, Scope)->UserSetValue(float(i % 2 ? 30 : 31));
            QCoreApplication::processEvents();
            alone.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        timer.start();
        TQuelmarScenariosFm &window = fm.ShowScenariosWindow();
        bool painted = false;
        struct TPaintSeen : QObject {
            bool &seen;
            explicit TPaintSeen(bool &s) : seen(s) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                seen = seen || event->type() == QEvent::Paint;
                return false;
            }
        } paintSeen(painted);
        window.ComparisonTw->viewport()->installEventFilter(&paintSeen);
        while (!painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        const double openMs = double(timer.nsecsElapsed()) / 1e6;
        window.ComparisonTw->viewport()->removeEventFilter(&paintSeen);
        if (window.ComparisonTw->columnCount() != kMost + 1)
            std::exit(1);
        // The first two programs warm the caches.
        if (run >= 2)
            open.push_back(openMs);
        for (int i = 0; i < 20 && run < 5; ++i) {
            timer.restart();
            SliderOf(fm, Scope)->UserSetValue(float(i % 2 ? 30 : 31));
            QCoreApplication::processEvents();
            follow.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("keep a scenario as the menu item does, 0 to %d kept before, with its step (median / slowest of %zu): "
                "%.1f us / %.1f us\n",
                kMost - 1, keep.size(), Median(keep), *std::max_element(keep.begin(), keep.end()));
    std::printf("the Scenarios window with %d scenarios, made, filled and shown to its first frame (median / slowest of "
                "%d): %.1f ms / %.1f ms\n",
                kMost, kOpens, Median(open), *std::max_element(open.begin(), open.end()));
    std::printf("  a slider move with its events run, with the window shown and the table following / without the "
                "window (median of %zu): %.2f ms / %.2f ms\n",
                follow.size(), Median(follow), Median(alone));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return RunChild(argc, argv, QByteArray(argv[2]));
    QApplication app(argc, argv);
    Quelmar::InitApplication();
    // Recent files and recovery copies go to folders of the run's own.
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    // A fixed day and locale, so that every run computes the same figures.
    Quelmar::SetTodayForTesting([] { return Quelmar::TDate(Quelmar::FromQDate(QDate(2024, 3, 1))); });
    Quelmar::SetFormatSettings(Quelmar::TFormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    // "--only save-open" and the like run one part.
    const QByteArray only = argc == 3 && QByteArray(argv[1]) == "--only" ? QByteArray(argv[2]) : QByteArray();
    if (only.isEmpty() || only == "start-up")
        StartUpAndMemory();
    if (only.isEmpty() || only == "sliders")
        SliderEvents();
    if (only.isEmpty() || only == "drags")
        Drags();
    if (only.isEmpty() || only == "save-open")
        SaveAndOpen();
    if (only.isEmpty() || only == "recovery")
        RecoveryCost();
    if (only.isEmpty() || only == "undo")
        UndoAndRedo();
    if (only.isEmpty() || only == "scenarios")
        Scenarios();
    if (only.isEmpty() || only == "scenarios-window")
        ScenariosWindow();
    return 0;
}
