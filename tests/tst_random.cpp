// Long random sessions through the real controls, with the program's
// invariants checked after every event. A failing seed reports the shortest
// event list that still breaks the same invariant.
//
// QUELMAR_SEED=<n>[,<n>...] runs those seeds instead of the fixed ones, and
// QUELMAR_EVENTS=<n> sets the number of events of each session.
#include "QuelmarRandomSession.h"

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

QList<std::uint64_t> SeedsToRun()
{
    const QString chosen = qEnvironmentVariable("QUELMAR_SEED");
    QList<std::uint64_t> seeds;
    if (chosen.isEmpty()) {
        for (std::uint64_t seed : kSeeds)
            seeds << seed;
        return seeds;
    }
    for (const QString &seed : chosen.split(u',', Qt::SkipEmptyParts))
        seeds << seed.trimmed().toULongLong();
    return seeds;
}

int EventsToRun()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("QUELMAR_EVENTS", &ok);
    return ok && events > 0 ? events : kEvents;
}

} // namespace

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitTestApplication(); }

    void shrinkKeepsOnlyWhatFails();
    void sessions_data();
    void sessions();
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
    for (std::uint64_t seed : SeedsToRun()) {
        const TSessionConfig config = TSessionConfig::fromSeed(seed);
        QTest::newRow(qPrintable(config.describe())) << seed;
    }
}

void TestRandom::sessions()
{
    QFETCH(std::uint64_t, seed);
    const TSessionConfig config = TSessionConfig::fromSeed(seed);
    const int count = EventsToRun();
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

QTEST_MAIN(TestRandom)
#include "tst_random.moc"
