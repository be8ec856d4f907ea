#pragma once

#include "QuelmarErrors.h"
#include "QuelmarEstimateFile.h"

#include <QList>
#include <QString>

namespace Quelmar {

// An estimate kept under a name, to compare with the calibration and to bring
// back as it was.
struct TScenario {
    QString name;
    TEstimate estimate;
};

// A scenario's name: trimmed, 1 to this many characters as a user counts
// them (grapheme clusters: an emoji is one), and nothing invisible that a
// line or a terminal acts on: no line break, tab, other control character,
// line or paragraph separator, or format character of its own (a
// right-to-left override, a zero-width space; a joiner within an emoji or a
// word is part of it).
inline constexpr qsizetype kScenarioNameLimit = 100;

// A scenario list asked for something it cannot do: a name that is taken or
// empty, an index outside the list.
class EScenarioError : public EQuelmarError {
public:
    using EQuelmarError::EQuelmarError;
};

// The kept scenarios in the user's order. Names are unique, compared trimmed
// and without regard to case.
class TScenarioList {
public:
    TScenarioList() = default;
    // Raises EScenarioError when a name is not one that Keep would take.
    explicit TScenarioList(const QList<TScenario> &items);

    qsizetype Count() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    const TScenario &At(qsizetype i) const;
    const QList<TScenario> &Items() const { return m_items; }

    // "Scenario 1", "Scenario 2", ...: the first such name not taken.
    QString OfferedName() const;
    // What is wrong with a name; except: the index of a scenario whose own
    // name it may keep (a rename), -1 for none.
    enum class TNameFault { None,
                            Empty,
                            TooLong,
                            HiddenCharacter,
                            Taken };
    TNameFault NameFault(const QString &name, qsizetype except = -1) const;
    // Why the name cannot be given to a scenario, in one line for the user;
    // empty when it can.
    QString NameProblem(const QString &name, qsizetype except = -1) const;

    // Keeps the estimate under the name, trimmed, at the end; returns its
    // index. Raises EScenarioError with NameProblem's text.
    qsizetype Keep(const QString &name, const TEstimate &estimate);
    // Puts a scenario back at index (0 to Count()), as when a removal is
    // taken back.
    void Insert(qsizetype index, const TScenario &scenario);
    void Rename(qsizetype i, const QString &name);
    // Returns the scenario taken out.
    TScenario Remove(qsizetype i);
    // Moves the scenario at from so that it stands at to.
    void Move(qsizetype from, qsizetype to);

    // The same names in the same order, every estimate bit for bit.
    bool operator==(const TScenarioList &other) const;

private:
    void CheckIndex(qsizetype i, qsizetype end) const;
    QList<TScenario> m_items;
};

// The scenarios' estimates in another locale, as InLocale does for one.
TScenarioList InLocale(const TScenarioList &scenarios, const TFormatSettings &settings);

} // namespace Quelmar
