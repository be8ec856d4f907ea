/*
 * Records a window's steps on a QUndoStack that is made with the first step, and keeps the Undo
 * and Redo actions' text and enabled state in line with that stack. A step is pushed already done,
 * so TStep::redo skips the one redo the stack makes on push. Steps from one control in one session
 * merge into one step. SessionFor hands out the session numbers, and an event filter on the
 * session's control ends the session on a press, a release or the focus leaving.
 */
#include "QuelmarUndo.h"

#include "QuelmarAccessible.h"
#include "QuelmarDateEdit.h"
#include "QuelmarTrackBar.h"

#include <QAction>
#include <QEvent>
#include <QUndoStack>
#include <QWidget>

namespace Quelmar {

bool TStep::mergeWith(const QUndoCommand *other)
{
    // Every session step has id 1, so the stack offers any two of them. Comparing the session
    // numbers keeps steps of different sessions apart.
    const auto *later = static_cast<const TStep *>(other);
    if (later->m_session != m_session)
        return false;
    takeIn(*later);
    return true;
}

void TStep::redo()
{
    // Pushed done.
    if (m_done) {
        // QUndoStack::push calls redo at once on a step that is already applied, so that first
        // call only clears the flag. Later redos apply the step.
        m_done = false;
        return;
    }
    apply(true);
}

namespace {

QAction *NewAction(QWidget &window, const QString &text, QKeySequence::StandardKey key, const QKeySequence &always)
{
    auto *action = new QAction(text, &window);
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // Ctrl+Shift+Z is added to redo only where the platform's bindings lack it, so the key is
    // never listed twice.
    if (!always.isEmpty() && !keys.contains(always))
        keys << always;
    action->setShortcuts(keys);
    // Each action is disabled until showState finds something on the stack to undo or redo.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(false);
    window.addAction(action);
    return action;
}

QString ItemText(const QString &command, const QString &step)
{
    if (step.isEmpty())
        return command;
    QString shown = step;
    // A '&' in a step name is doubled so that it shows as itself in the menu text rather than
    // marking a mnemonic.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return command + QLatin1Char(' ') + shown;
}

} // namespace

TStepHistory::TStepHistory(QWidget &window) : QObject(&window)
{
    m_undo = NewAction(window, QStringLiteral("&Undo"), QKeySequence::Undo, QKeySequence());
    m_redo = NewAction(window, QStringLiteral("&Redo"), QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // Both actions run through RunUserAction, so an error shows its dialog and the observers still
    // hear that the action ended.
    connect(m_undo, &QAction::triggered, this, [this] { RunUserAction([this] { Undo(); }, m_undo); });
    connect(m_redo, &QAction::triggered, this, [this] { RunUserAction([this] { Redo(); }, m_redo); });
    AddUserActionObserver(this);
}

TStepHistory::~TStepHistory()
{
    RemoveUserActionObserver(this);
}

int TStepHistory::Count() const
{
    return m_stack ? m_stack->count() : 0;
}

int TStepHistory::Index() const
{
    return m_stack ? m_stack->index() : 0;
}

QUndoStack &TStepHistory::stack()
{
    if (!m_stack) {
        m_stack = new QUndoStack(this);
        m_stack->setUndoLimit(kStepLimit);
        connect(m_stack, &QUndoStack::indexChanged, this, &TStepHistory::showState);
        connect(m_stack, &QUndoStack::cleanChanged, this, &TStepHistory::showState);
    }
    return *m_stack;
}

void TStepHistory::showState()
{
    m_undo->setEnabled(m_stack->canUndo());
    m_undo->setText(ItemText(QStringLiteral("&Undo"), m_stack->undoText()));
    m_redo->setEnabled(m_stack->canRedo());
    m_redo->setText(ItemText(QStringLiteral("&Redo"), m_stack->redoText()));
}

bool TStepHistory::Undo()
{
    return step(true);
}

bool TStepHistory::Redo()
{
    return step(false);
}

bool TStepHistory::step(bool back)
{
    if (!settle() || !m_stack || !(back ? m_stack->canUndo() : m_stack->canRedo()))
        return false;
    // The session is closed before the stack moves, so the next step starts a new session instead
    // of merging into one that was just undone.
    closeSession();
    const QString name = back ? m_stack->undoText() : m_stack->redoText();
    if (back)
        m_stack->undo();
    else
        m_stack->redo();
    // The focused control may not have changed: a screen reader's user hears
    // what came back.
    Announce(static_cast<QWidget *>(parent()), (back ? QStringLiteral("Undone: %1") : QStringLiteral("Redone: %1")).arg(name));
    return true;
}

int TStepHistory::SessionFor(QObject *origin)
{
    auto *slider = qobject_cast<TTrackBar *>(origin);
    const bool drag = slider && slider->IsPressed();
    auto *control = qobject_cast<QWidget *>(origin);
    // Key sessions come only from a slider or a date edit that holds the focus. Both are widgets,
    // so control is not null here.
    const bool keys = !drag && (slider || qobject_cast<TDateEdit *>(origin)) && control->hasFocus();
    if (!drag && !keys) {
        closeSession();
        return 0;
    }
    // The same control with the same kind of input continues the session. A drag that ends with
    // the release and is followed by arrow keys gets a new number, for example 3 and then 4.
    if (m_session != 0 && m_sessionOrigin == origin && m_sessionDrag == drag)
        return m_session;
    closeSession();
    // Numbers count up from 1, so no session is ever 0.
    m_session = ++m_lastSession;
    m_sessionOrigin = origin;
    m_sessionDrag = drag;
    // A press, a release or the focus leaving ends the session.
    origin->installEventFilter(this);
    return m_session;
}

void TStepHistory::closeSession()
{
    if (m_sessionOrigin)
        m_sessionOrigin->removeEventFilter(this);
    m_sessionOrigin = nullptr;
    m_session = 0;
}

bool TStepHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sessionOrigin) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::FocusOut:
            closeSession();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TStepHistory::Push(std::unique_ptr<TStep> step)
{
    // A step of its own (id -1) ends any open session, so the next step from that control cannot
    // merge into an older one.
    if (step->id() == -1)
        closeSession();
    stack().push(step.release());
}

TStep *TStepHistory::LastStep() const
{
    // After an undo the index is below the count, and the top command is not the step done last,
    // so none is returned.
    if (!m_stack || m_stack->index() == 0 || m_stack->index() != m_stack->count())
        return nullptr;
    // Every command of the stack is a step that this history pushed.
    return static_cast<TStep *>(const_cast<QUndoCommand *>(m_stack->command(m_stack->index() - 1)));
}

void TStepHistory::Clear()
{
    closeSession();
    if (m_stack)
        m_stack->clear();
}

void TStepHistory::SetClean()
{
    closeSession();
    // Without a stack the empty history is the clean one.
    if (m_stack)
        m_stack->setClean();
}

} // namespace Quelmar
