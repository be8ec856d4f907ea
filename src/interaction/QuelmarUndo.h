#pragma once

#include "QuelmarUserAction.h"

#include <QObject>
#include <QPointer>
#include <QUndoCommand>

#include <memory>
#include <utility>

class QAction;
class QUndoStack;
class QWidget;

namespace Quelmar {

// One step of a window's history, as the user sees it: done when it is
// recorded, so the stack's first redo finds it done.
class TStep : public QUndoCommand {
public:
    // A step of an open session (a drag, keys on one control) takes in the
    // next step of the same session; session 0 takes in none.
    TStep(const QString &name, int session) : QUndoCommand(name), m_session(session) {}

    int id() const override { return m_session != 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override;
    void undo() override { apply(false); }
    void redo() override;

protected:
    // The window as it was before the step (false) or after it (true).
    virtual void apply(bool after) = 0;
    // Takes in a later step of the same session: this step now ends where
    // that one ends.
    virtual void takeIn(const TStep &later) = 0;

private:
    int m_session;
    bool m_done = true;
};

// The undo and redo of a window's steps: the Undo and Redo commands with the
// platform's keys (Ctrl+Shift+Z besides, where the platform lacks it), named
// after the step they take back or do again and disabled when there is none,
// and the stack, made with the first step. A window's part records the steps
// once each user action has ended.
class TStepHistory : public QObject, private TUserActionObserver {
    Q_OBJECT

public:
    // At least this many steps are kept.
    static constexpr int kStepLimit = 1000;

    explicit TStepHistory(QWidget &window);
    ~TStepHistory() override;

    QAction *UndoAction() const { return m_undo; }
    QAction *RedoAction() const { return m_redo; }
    // None before the first step.
    const QUndoStack *Stack() const { return m_stack; }
    int Count() const;
    int Index() const;

    // What a user asks for; false where nothing was undone or redone.
    bool Undo();
    bool Redo();

    // The session that a step from the origin belongs to: a drag of a
    // slider from press to release, the keys on one control while it keeps
    // the focus. 0 for a step of its own.
    int SessionFor(QObject *origin);
    // Records a step that is done.
    void Push(std::unique_ptr<TStep> step);
    // The step done last, where none has been undone since; else none.
    TStep *LastStep() const;
    // The next step recorded takes this name rather than one made from what
    // changed: a command that names its own step.
    void NameNextStep(const QString &name) { m_nextName = name; }
    // A new history, as when a file is opened.
    void Clear();
    // The estimate as it is now is the saved one.
    void SetClean();

protected:
    // Before an undo or redo: settles what the user began (a typed range is
    // checked); false stops it.
    virtual bool settle() = 0;
    // Once a user action has ended, also one of this history's own commands.
    virtual void actionEnded(QObject *origin) = 0;
    // The name given to the next step, once; empty for none.
    QString takeStepName() { return std::exchange(m_nextName, QString()); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UserActionEnded(QObject *origin) override { actionEnded(origin); }
    QUndoStack &stack();
    void showState();
    void closeSession();
    bool step(bool back);

    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QUndoStack *m_stack = nullptr;
    // The open session: its control, its number, whether a drag.
    QPointer<QObject> m_sessionOrigin;
    int m_session = 0;
    int m_lastSession = 0;
    bool m_sessionDrag = false;
    QString m_nextName;
};

} // namespace Quelmar
