// Long random sessions through the real controls, with the program's
// invariants checked after every event. A failing seed reports the shortest
// event list that still breaks the same invariant.
//
// The round trips save a random session at a random point, open the file in a
// fresh program and play the rest of the session into it: after every event
// the two programs show the same state and the same controls. On the way to
// that point the session is saved to files of their own, which open again.
//
// QUELMAR_SEED=<n>[,<n>...] runs those seeds instead of the fixed ones, and
// QUELMAR_EVENTS=<n> sets the number of events of each session.
#include "QuelmarDocument.h"
#include "QuelmarRandomSession.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace QuelmarTest;
using namespace QuelmarTest::Random;

namespace {

// The fixed seeds cover both locales (an even seed runs with the decimal comma)
// and start-up days near the first (seed 3) and the last (seed 10) year that
// the date edits show.
constexpr std::uint64_t kSeeds[] = {1, 2, 3, 10};
constexpr int kEvents = 5000;
constexpr int kShrinkSeconds = 150; // with the sessions, within QtTest's 300 s per test function
// Both locales and a start-up day near either end of the date edits' years.
constexpr std::uint64_t kRoundTripSeeds[] = {3, 8, 10};
constexpr int kRoundTripEvents = 300;
constexpr int kSaveOnTheWayEvery = 10;

template <std::size_t N>
QList<std::uint64_t> SeedsToRun(const std::uint64_t (&fixed)[N])
{
    const QString chosen = qEnvironmentVariable("QUELMAR_SEED");
    QList<std::uint64_t> seeds;
    if (chosen.isEmpty()) {
        for (std::uint64_t seed : fixed)
            seeds << seed;
        return seeds;
    }
    for (const QString &seed : chosen.split(u',', Qt::SkipEmptyParts))
        seeds << seed.trimmed().toULongLong();
    return seeds;
}

int EventsToRun(int fixed)
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("QUELMAR_EVENTS", &ok);
    return ok && events > 0 ? events : fixed;
}

// What a user could see of the program beyond the main window's estimate:
// which window is active and which control of the main window has the focus.
QString Surroundings(TSession &session)
{
    const QWidget *active = QApplication::activeWindow();
    const QString window = active == session.program().main.get() ? QStringLiteral("main")
        : active == session.program().help.get()                  ? QStringLiteral("help")
        : active == &session.otherWindow()                        ? QStringLiteral("other")
                                                                  : QStringLiteral("none");
    const QWidget *focus = session.program().main->focusWidget();
    return QStringLiteral("active %1, focus %2").arg(window, focus ? focus->objectName() : QStringLiteral("none"));
}

QStringList Seen(TSession &session)
{
    return Picture(*session.program().main) << Surroundings(session);
}

// A fresh program as the saved one stood around its window: the same control
// with the focus, the same window active.
void TakeSurroundings(TSession &session, const QString &surroundings)
{
    TProgram &p = session.program();
    const QString focus = surroundings.section(QStringLiteral("focus "), 1);
    if (QWidget *control = p.main->findChild<QWidget *>(focus))
        control->setFocus(Qt::OtherFocusReason);
    else if (p.main->focusWidget())
        p.main->focusWidget()->clearFocus();
    QWidget *active = surroundings.startsWith(QLatin1String("active help")) ? static_cast<QWidget *>(p.help.get())
        : surroundings.startsWith(QLatin1String("active other"))            ? &session.otherWindow()
                                                                            : nullptr;
    if (active) {
        active->show();
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));
    }
}

} // namespace

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void shrinkKeepsOnlyWhatFails();
    void sessions_data();
    void sessions();
    void roundTrips_data();
    void roundTrips();
};

void TestRandom::shrinkKeepsOnlyWhatFails()
{
    QList<int> items;
    for (int i = 0; i < 300; ++i)
        items << i;
    const std::function<bool(const QList<int> &)> fails = [](const QList<int> &list) {
        return list.contains(17) && list.contains(250) && list.indexOf(17) < list.indexOf(250);
    };
    QCOMPARE(Shrink(items, fails, QDeadlineTimer(QDeadlineTimer::Forever)), (QList<int>{17, 250}));
}

void TestRandom::sessions_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    for (std::uint64_t seed : SeedsToRun(kSeeds)) {
        const TSessionConfig config = TSessionConfig::fromSeed(seed);
        QTest::newRow(qPrintable(config.describe())) << seed;
    }
}

void TestRandom::sessions()
{
    QFETCH(std::uint64_t, seed);
    const TSessionConfig config = TSessionConfig::fromSeed(seed);
    const int count = EventsToRun(kEvents);
    QList<TEvent> played;
    const TFailure failure = RunRandom(config, count, played);
    if (!failure)
        return;

    const QList<TEvent> shortest = ShortestFailing(config, played, failure, QDeadlineTimer(kShrinkSeconds * 1000));
    const TFailure again = Replay(config, shortest);
    QString report = QStringLiteral("%1, event %2 of %3: %4\nShortest list that fails (%5 events), last: %6\n")
                         .arg(config.describe())
                         .arg(failure.index + 1)
                         .arg(count)
                         .arg(failure.message)
                         .arg(shortest.size())
                         .arg(again.message);
    for (qsizetype i = 0; i < shortest.size(); ++i)
        report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(shortest[i].describe());
    report += QStringLiteral("The last events of the session before it failed:\n");
    for (qsizetype i = std::max<qsizetype>(0, failure.index - 11); i <= failure.index; ++i)
        report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(played[i].describe());
    QFAIL(qPrintable(report));
}

void TestRandom::roundTrips_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    for (std::uint64_t seed : SeedsToRun(kRoundTripSeeds))
        QTest::newRow(qPrintable(TSessionConfig::fromSeed(seed).describe())) << seed;
}

void TestRandom::roundTrips()
{
    QFETCH(std::uint64_t, seed);
    const TSessionConfig config = TSessionConfig::fromSeed(seed);
    const int count = EventsToRun(kRoundTripEvents);
    TRng pick(seed ^ 0x5a7eull);
    const int saveFrom = pick.between(count / 10, count / 2);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("session.quelmar"));

    // The first program: the session with its invariants, saved at a point
    // where no range edit holds the focus or a text not yet checked (saving
    // checks it, which a fresh program cannot repeat), and what it shows
    // after each event from there on.
    int savedAt = -1;
    int savedOnTheWay = 0;
    QStringList atSave;
    QList<TEvent> rest;
    QList<QStringList> seen;
    {
        TSession a(config);
        TRng rng(seed);
        for (int i = 0; i < count; ++i) {
            const TEvent e = a.generate(rng);
            a.play(e);
            if (const QString broken = a.check(); !broken.isEmpty())
                QFAIL(qPrintable(QStringLiteral("event %1 (%2): %3").arg(i + 1).arg(e.describe(), broken)));
            if (savedAt >= 0) {
                rest << e;
                seen << Seen(a);
                continue;
            }
            TQuelmarMainFm &fm = *a.program().main;
            const QWidget *focus = fm.focusWidget();
            const bool rangeUnchecked = fm.ResourcesLowEd->HasPendingExit() || fm.ResourcesHighEd->HasPendingExit();
            // A user saves from the active main window.
            const bool fromWindow = QApplication::activeWindow() == &fm;
            if (i >= saveFrom && fromWindow && !rangeUnchecked && focus != fm.ResourcesLowEd
                && focus != fm.ResourcesHighEd) {
                QVERIFY(fm.Document().SaveTo(file));
                savedAt = i;
                atSave = Seen(a);
            } else if (i % kSaveOnTheWayEvery == 0 && !rangeUnchecked) {
                const QString before = folder.filePath(QStringLiteral("event-%1.quelmar").arg(i + 1));
                QVERIFY(fm.Document().SaveTo(before));
                try {
                    QVERIFY(Quelmar::SameEstimate(Quelmar::ReadEstimateFile(before), fm.Capture()));
                } catch (const Quelmar::EEstimateFileError &error) {
                    QFAIL(qPrintable(QStringLiteral("saved after event %1, it does not open: %2").arg(i + 1).arg(error.message())));
                }
                ++savedOnTheWay;
            }
        }
    }
    QVERIFY2(savedAt >= 0, "no point to save at");

    // The second program opens the file and takes the same events.
    TSession b(config);
    QVERIFY(b.program().main->Document().OpenFile(file));
    TakeSurroundings(b, atSave.last());
    QString difference = FirstDifference(atSave, Seen(b));
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("saved after event %1, opened: %2").arg(savedAt + 1).arg(difference)));
    for (qsizetype k = 0; k < rest.size(); ++k) {
        b.play(rest[k]);
        difference = FirstDifference(seen[k], Seen(b));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("saved after event %1, event %2 (%3): %4").arg(savedAt + 1).arg(savedAt + 2 + k).arg(rest[k].describe(), difference)));
    }
    qInfo("saved after event %d of %d, %lld events compared; saved and opened %d times on the way", savedAt + 1, count,
          static_cast<long long>(rest.size()), savedOnTheWay);
}

QTEST_MAIN(TestRandom)
#include "tst_random.moc"
