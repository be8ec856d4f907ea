/*
 * Keeps the user's named scenarios in order and holds every name to one rule: trimmed, not empty,
 * within kScenarioNameLimit, free of hidden characters, and unique by a trimmed, case-folded key.
 * Each way a name comes in (the constructor, Keep, Insert, Rename) passes it through NameProblem
 * and raises EScenarioError with that text. Each index goes through CheckIndex before the list is
 * touched.
 */
#include "QuelmarScenarios.h"

#include <QSet>

#include <algorithm>

namespace Quelmar {

namespace {

// Trimming before case folding makes "  Plan " and "plan" one key, so the second is refused as
// Taken.
QString Key(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace

TScenarioList::TScenarioList(const QList<TScenario> &items)
{
    for (const TScenario &scenario : items)
        Keep(scenario.name, scenario.estimate);
}

// end is exclusive. Insert passes Count() + 1 so that an append at Count() is allowed. The message
// counts from 1: i = 5 among 3 items reads "There is no scenario 6 among 3."
void TScenarioList::CheckIndex(qsizetype i, qsizetype end) const
{
    if (i < 0 || i >= end)
        throw EScenarioError(QStringLiteral("There is no scenario %1 among %2.").arg(i + 1).arg(m_items.size()));
}

const TScenario &TScenarioList::At(qsizetype i) const
{
    CheckIndex(i, m_items.size());
    return m_items[i];
}

QString TScenarioList::OfferedName() const
{
    QSet<QString> taken;
    for (const TScenario &scenario : m_items)
        taken.insert(Key(scenario.name));
    // Count() + 1 names cannot all be taken by Count() scenarios.
    for (qsizetype n = 1;; ++n) {
        const QString name = QStringLiteral("Scenario %1").arg(n);
        if (!taken.contains(Key(name)))
            return name;
    }
}

TScenarioList::TNameFault TScenarioList::NameFault(const QString &name, qsizetype except) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return TNameFault::Empty;
    // The length is measured on the trimmed text, so spaces around the name do not count toward
    // the limit.
    if (CharacterCount(trimmed) > kScenarioNameLimit)
        return TNameFault::TooLong;
    if (HoldsHiddenCharacter(trimmed))
        return TNameFault::HiddenCharacter;
    const QString key = Key(trimmed);
    // except lets a rename keep its own name or change only its case: "plan" renamed to "Plan" at
    // its own index passes.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i != except && Key(m_items[i].name) == key)
            return TNameFault::Taken;
    }
    return TNameFault::None;
}

QString TScenarioList::NameProblem(const QString &name, qsizetype except) const
{
    switch (NameFault(name, except)) {
    case TNameFault::None:
        return {};
    case TNameFault::Empty:
        return QStringLiteral("A scenario needs a name.");
    case TNameFault::TooLong:
        return QStringLiteral("A scenario's name can be %1 characters long at most.").arg(kScenarioNameLimit);
    case TNameFault::HiddenCharacter:
        return QStringLiteral("A scenario's name cannot hold a line break, a tab or another invisible character.");
    case TNameFault::Taken:
        return QStringLiteral("There is a scenario of that name already.");
    }
    return {};
}

qsizetype TScenarioList::Keep(const QString &name, const TEstimate &estimate)
{
    // Appends through Insert, so the name check and the trimming live in one place.
    Insert(m_items.size(), {name, estimate});
    return m_items.size() - 1;
}

void TScenarioList::Insert(qsizetype index, const TScenario &scenario)
{
    CheckIndex(index, m_items.size() + 1);
    if (const QString problem = NameProblem(scenario.name); !problem.isEmpty())
        throw EScenarioError(problem);
    m_items.insert(index, {scenario.name.trimmed(), scenario.estimate});
}

void TScenarioList::Rename(qsizetype i, const QString &name)
{
    CheckIndex(i, m_items.size());
    if (const QString problem = NameProblem(name, i); !problem.isEmpty())
        throw EScenarioError(problem);
    m_items[i].name = name.trimmed();
}

TScenario TScenarioList::Remove(qsizetype i)
{
    CheckIndex(i, m_items.size());
    // The scenario taken out is returned whole, so Insert can later put it back at the same index.
    return m_items.takeAt(i);
}

void TScenarioList::Move(qsizetype from, qsizetype to)
{
    CheckIndex(from, m_items.size());
    CheckIndex(to, m_items.size());
    // Both indices must name existing items. The items between them shift: move(0, 2) on A, B, C
    // gives B, C, A.
    m_items.move(from, to);
}

bool TScenarioList::operator==(const TScenarioList &other) const
{
    // The four-iterator std::equal is false when the sizes differ. Names are compared exactly
    // here, case included, unlike the uniqueness key.
    return std::equal(m_items.begin(), m_items.end(), other.m_items.begin(), other.m_items.end(),
                      [](const TScenario &a, const TScenario &b) {
                          return a.name == b.name && SameEstimate(a.estimate, b.estimate);
                      });
}

TScenarioList InLocale(const TScenarioList &scenarios, const TFormatSettings &settings)
{
    QList<TScenario> items = scenarios.Items();
    for (TScenario &scenario : items)
        scenario.estimate = InLocale(scenario.estimate, settings);
    // The constructor runs every name through the checks again.
    return TScenarioList(items);
}

} // namespace Quelmar
