#include "QuelmarDocument.h"

#include "QuelmarAccessible.h"
#include "QuelmarBasicMainUn.h"
#include "QuelmarEdit.h"
#include "QuelmarMenuButton.h"
#include "QuelmarRecovery.h"
#include "QuelmarUserAction.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

using namespace Quelmar;

namespace {

const QString kSuffix = QStringLiteral("quelmar");
const QString kRecentKey = QStringLiteral("RecentFiles");

// A message that ends as a sentence.
QString Sentence(const QString &text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

QString Shown(const QString &path)
{
    return QuotedPath(path);
}

QMessageBox::StandardButton Ask(QWidget *window, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, window);
    box.setDefaultButton(byDefault);
    return QMessageBox::StandardButton(RunModal(box));
}

QAction *NewAction(QWidget *window, const QString &text, QKeySequence::StandardKey key, const QKeySequence &fallback)
{
    auto *action = new QAction(text, window);
    action->setShortcuts(key);
    // Platforms without a standard key for it get the common one.
    if (action->shortcuts().isEmpty())
        action->setShortcut(fallback);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace

TQuelmarDocument::TQuelmarDocument(TQuelmarMainFm &window) : QObject(&window), m_window(window)
{
    m_caption = window.windowTitle();

    // Right of "?" in the top panel, as large and level with it, clear of
    // every other control.
    m_button = new TMenuButton(window.TopPanel, [this] { return Menu(); });
    m_button->setObjectName(QStringLiteral("FileMenuBtn"));
    m_button->setText(QStringLiteral("&File"));
    m_button->setGeometry(616, 22, 49, 25);
    // A click takes the focus as the other buttons do, so that a range typed
    // into an edit is checked first; Tab passes it by.
    m_button->setFocusPolicy(Qt::ClickFocus);

    m_open = NewAction(&window, QStringLiteral("&Open\u2026"), QKeySequence::Open, QKeySequence());
    m_save = NewAction(&window, QStringLiteral("&Save"), QKeySequence::Save, QKeySequence());
    m_saveAs = NewAction(&window, QStringLiteral("Save &As\u2026"), QKeySequence::SaveAs,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_quit = NewAction(&window, QStringLiteral("&Quit"), QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(m_open, &QAction::triggered, this, [this] { RunUserAction([this] { ChooseAndOpen(); }); });
    connect(m_save, &QAction::triggered, this, [this] { RunUserAction([this] { Save(); }); });
    connect(m_saveAs, &QAction::triggered, this, [this] { RunUserAction([this] { SaveAs(); }); });
    connect(m_quit, &QAction::triggered, &window, &QWidget::close);

    // A file dropped anywhere on the window, also on an edit that would take
    // its name as text.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (TEdit *edit : window.findChildren<TEdit *>())
        edit->installEventFilter(this);

    // The estimate as the program starts: an estimate without a file that is
    // still (or again) this one has nothing to keep.
    m_saved = window.Capture();
    m_savedScenarios = window.SharedScenarios();
    watchForChanges();
}

// The window ends cleanly: its copy goes with it.
TQuelmarDocument::~TQuelmarDocument()
{
    dropRecoveryCopy();
}

QMenu *TQuelmarDocument::Menu()
{
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(m_button);
    FitMenuForKeys(m_menu);
    m_menu->addAction(m_open);
    m_recentMenu = m_menu->addMenu(QStringLiteral("Open &Recent"));
    m_menu->addSeparator();
    m_menu->addAction(m_save);
    m_menu->addAction(m_saveAs);
    if (!m_moreItems.isEmpty()) {
        m_menu->addSeparator();
        m_menu->addActions(m_moreItems);
    }
    connect(m_menu, &QMenu::aboutToShow, this, [this] { m_recentMenu->menuAction()->setEnabled(!RecentFiles().isEmpty()); });
    connect(m_recentMenu, &QMenu::aboutToShow, this, &TQuelmarDocument::fillRecentMenu);
    return m_menu;
}

bool TQuelmarDocument::IsModified() const
{
    if (!m_saved || !SameEstimate(m_window.Capture(), *m_saved))
        return true;
    return !TQuelmarMainFm::SameScenarios(m_window.SharedScenarios(), m_savedScenarios);
}

bool TQuelmarDocument::OpenFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    TEstimate estimate;
    TFileStamp stamp;
    TScenarioList scenarios;
    try {
        estimate = ReadEstimateFile(absolute, &stamp, nullptr, &scenarios);
    } catch (const EEstimateFileError &error) {
        showProblem(Sentence(QStringLiteral("%1 cannot be opened: %2").arg(Shown(absolute), error.message())));
        return false;
    }
    show(estimate, scenarios);
    m_figures = TFigureCheck::Derived;
    belongTo(absolute, m_window.Capture(), stamp);
    emit EstimateReplaced();
    return true;
}

void TQuelmarDocument::show(const TEstimate &estimate, const TScenarioList &scenarios)
{
    m_window.Restore(InLocale(estimate, FormatSettings()));
    m_window.SetScenarios(std::make_shared<const TScenarioList>(InLocale(scenarios, FormatSettings())));
}

bool TQuelmarDocument::Open(const QString &path)
{
    return maybeKeepChanges() && OpenFile(path);
}

bool TQuelmarDocument::ChooseAndOpen()
{
    if (!maybeKeepChanges())
        return false;
    const QString path = chooseFile(false);
    return !path.isEmpty() && OpenFile(path);
}

bool TQuelmarDocument::OpenRecent(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        forgetRecent(path);
        showProblem(QStringLiteral("%1 no longer exists. It has been removed from the recent files.").arg(Shown(path)));
        return false;
    }
    return Open(path);
}

bool TQuelmarDocument::Save()
{
    if (m_path.isEmpty())
        return SaveAs();
    if (!m_window.CheckTypedRange())
        return false;
    // Someone else's changes are not written over without a word; a file
    // that is gone is written anew.
    if (const TFileStamp now = FileStampOf(m_path); now.size >= 0 && now != m_stamp) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                        QStringLiteral("The file %1 has been changed by someone else since it was opened or saved "
                                       "here.\nOverwrite it with this estimate?")
                            .arg(Shown(QFileInfo(m_path).fileName())),
                        QMessageBox::Cancel, &m_window);
        QPushButton *overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
        QPushButton *saveAs = box.addButton(QStringLiteral("Save &As\u2026"), QMessageBox::AcceptRole);
        box.setDefaultButton(saveAs);
        RunModal(box);
        if (box.clickedButton() == saveAs)
            return SaveAs();
        if (box.clickedButton() != overwrite)
            return false;
    }
    return SaveTo(m_path);
}

bool TQuelmarDocument::SaveAs()
{
    // A refused range is not worth choosing a file for.
    if (!m_window.CheckTypedRange())
        return false;
    const QString path = chooseFile(true);
    return !path.isEmpty() && SaveTo(path);
}

bool TQuelmarDocument::SaveTo(const QString &path)
{
    if (!m_window.CheckTypedRange())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const TEstimate estimate = m_window.Capture();
    TFileStamp stamp;
    try {
        WriteEstimateFile(absolute, estimate, &stamp, {}, &m_window.Scenarios(), m_figures);
    } catch (const EEstimateFileError &error) {
        showProblem(Sentence(QStringLiteral("The estimate cannot be saved as %1: %2").arg(Shown(absolute), error.message())));
        return false;
    }
    belongTo(absolute, estimate, stamp);
    emit EstimateSaved();
    return true;
}

bool TQuelmarDocument::OfferRecovery()
{
    while (std::unique_ptr<TRecoveryFile> left = TRecoveryFile::TakeLeftCopy(RecoveryFolder())) {
        TRecoveryCopy copy;
        // Figures that disagree are no reason to lose the changes: a fault of
        // the program, or a check that a later version made stricter.
        QString disagreement;
        try {
            copy = ReadRecoveryCopy(left->Path(), &disagreement);
        } catch (const EEstimateFileError &error) {
            // Never opened half: set aside where no start offers it again.
            const QString path = left->Path();
            QString why;
            const QString aside = left->SetAside(&why);
            showProblem(Sentence(QStringLiteral("%1 cannot be opened: %2").arg(Shown(path), error.message()))
                        + (aside.isEmpty() ? QStringLiteral(" It cannot be set aside either (%1) and stays where it is "
                                                            "until the program starts again.")
                                                 .arg(why)
                                           : QStringLiteral(" It has been set aside as %1.").arg(Shown(QFileInfo(aside).fileName()))));
            continue;
        }
        const QString when = QLocale().toString(copy.written.toLocalTime(), QLocale::ShortFormat);
        QString text = copy.file.isEmpty()
            ? QStringLiteral("Recover the changes that were not saved on %1?").arg(when)
            : QStringLiteral("Recover the changes to %1 that were not saved on %2?").arg(Shown(QFileInfo(copy.file).fileName()), when);
        if (!disagreement.isEmpty())
            text += QStringLiteral(" They come back as they were stored, although one figure in them disagrees with the "
                                   "others: %1.")
                        .arg(disagreement);
        // Recover or Discard: no Escape, no closing without an answer.
        QMessageBox box(disagreement.isEmpty() ? QMessageBox::Question : QMessageBox::Warning,
                        QApplication::applicationName(), text, QMessageBox::Discard, &m_window);
        QPushButton *recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
        box.setDefaultButton(recover);
        RunModal(box);
        if (box.clickedButton() != recover) {
            if (const QString why = left->Remove(); !why.isEmpty())
                showProblem(Sentence(QStringLiteral("The recovery copy %1 cannot be removed: %2").arg(Shown(left->Path()), why))
                            + QStringLiteral(" It stays where it is until the program starts again."));
            continue;
        }
        // Through the same path as opening a file; changed until it is saved.
        show(copy.estimate, copy.scenarios);
        m_figures = disagreement.isEmpty() ? TFigureCheck::Derived : TFigureCheck::AsRecovered;
        m_path = copy.file;
        m_stamp = copy.fileStamp;
        m_saved.reset();
        m_recovery = std::move(left);
        m_kept = m_window.Capture();
        m_keptScenarios = m_window.SharedScenarios();
        showTitle(true);
        emit EstimateReplaced();
        return true;
    }
    return false;
}

// Made on first use; kept, so that each save or open does not read the file
// again (Qt writes the changes back once the event in hand is done).
QSettings &TQuelmarDocument::settings() const
{
    if (!m_settings)
        m_settings = std::make_unique<QSettings>(QStringLiteral("Quelmar"), QStringLiteral("QuelmarBasic"));
    return *m_settings;
}

QStringList TQuelmarDocument::RecentFiles() const
{
    return settings().value(kRecentKey).toStringList().mid(0, kRecentFiles);
}

bool TQuelmarDocument::maybeKeepChanges()
{
    if (!IsModified())
        return true;
    const QString estimate = m_path.isEmpty() ? QStringLiteral("The estimate")
                                              : QStringLiteral("The estimate %1").arg(Shown(QFileInfo(m_path).fileName()));
    const auto answer = Ask(&m_window, QMessageBox::Warning, estimate + QStringLiteral(" has changes that are not saved.\nSave them?"),
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return Save();
    return answer == QMessageBox::Discard;
}

QString TQuelmarDocument::chooseFile(bool saving)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !m_path.isEmpty() ? QFileInfo(m_path).absolutePath()
        : QFileInfo(documents).isDir()       ? documents
                                             : QDir::homePath();
    QFileDialog dialog(&m_window, saving ? QStringLiteral("Save Estimate As") : QStringLiteral("Open Estimate"), folder,
                       QStringLiteral("Quelmar estimates (*.%1)").arg(kSuffix));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kSuffix);
    if (saving && !m_path.isEmpty())
        dialog.selectFile(m_path);
    const bool chosen = RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

void TQuelmarDocument::fillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = RecentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(action, &QAction::triggered, this, [this, path] { RunUserAction([&] { OpenRecent(path); }); });
    }
}

void TQuelmarDocument::rememberRecent(const QString &path)
{
    const QStringList old = settings().value(kRecentKey).toStringList();
    QStringList files = old;
    files.removeAll(path);
    files.prepend(path);
    files = files.mid(0, kRecentFiles);
    // Saving the same file again writes no settings.
    if (files != old)
        settings().setValue(kRecentKey, files);
}

void TQuelmarDocument::forgetRecent(const QString &path)
{
    QStringList files = settings().value(kRecentKey).toStringList();
    files.removeAll(path);
    settings().setValue(kRecentKey, files);
}

void TQuelmarDocument::belongTo(const QString &path, const TEstimate &saved, const TFileStamp &stamp)
{
    m_path = path;
    m_saved = saved;
    m_savedScenarios = m_window.SharedScenarios();
    m_stamp = stamp;
    showTitle(false);
    rememberRecent(path);
    dropRecoveryCopy();
}

// The file's name, or for a changed estimate without a file "Untitled", in
// front of the caption; the caption alone at start-up, as ever.
void TQuelmarDocument::showTitle(bool modified)
{
    QString title = m_caption;
    if (!m_path.isEmpty())
        title = QFileInfo(m_path).fileName() + QStringLiteral("[*] - ") + m_caption;
    else if (modified)
        title = QStringLiteral("Untitled[*] - ") + m_caption;
    if (m_window.windowTitle() != title)
        m_window.setWindowTitle(title);
    // Setting it again would tell the platform and assistive technologies.
    if (m_window.isWindowModified() != modified)
        m_window.setWindowModified(modified);
}

// Every change that a user's action makes shows on a control, or runs on a
// focus change (the range edits' exits) or on Reset; the comparison with the
// saved estimate runs once after the action.
void TQuelmarDocument::watchForChanges()
{
    const auto changed = [this] { scheduleModifiedCheck(); };
    TQuelmarMainFm &w = m_window;
    for (TTrackBar *slider : {w.TimeTb, w.ScopeTB, w.QualityTB, w.ResourcesTB})
        connect(slider, &TTrackBar::valueChanged, this, changed);
    for (TDateEdit *date : {w.ProjectStartDE, w.ProjectEndDE})
        connect(date, &QDateEdit::dateChanged, this, changed);
    for (TEdit *edit : w.findChildren<TEdit *>())
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             w.TimeLockCB, w.ScopeLockCB, w.QualityLockCB, w.ResourcesLockCB, w.SimulationSw, w.ResetBtn})
        connect(button, &QAbstractButton::clicked, this, changed);
    connect(qApp, &QApplication::focusChanged, this, changed);
}

// A change only marks the estimate: a timer of no delay runs the check once
// the event is done. Unlike a posted call it wakes no one up, which would
// cost the event a system call.
void TQuelmarDocument::scheduleModifiedCheck()
{
    if (!m_check) {
        m_check = new QTimer(this);
        m_check->setSingleShot(true);
        m_check->setInterval(0);
        connect(m_check, &QTimer::timeout, this, [this] {
            const bool modified = IsModified();
            showTitle(modified);
            if (modified)
                armRecovery();
            else
                dropRecoveryCopy();
        });
    }
    if (!m_check->isActive())
        m_check->start();
}

// The change only starts the timer; a drag goes on while it runs, and the
// copy is written once for all its steps.
void TQuelmarDocument::armRecovery()
{
    if (!m_recoveryTimer) {
        m_recoveryTimer = new QTimer(this);
        m_recoveryTimer->setSingleShot(true);
        m_recoveryTimer->setInterval(kRecoveryDelayMs);
        connect(m_recoveryTimer, &QTimer::timeout, this, [this] { RunUserAction([this] { keepRecoveryCopy(); }); });
    }
    if (!m_recoveryTimer->isActive())
        m_recoveryTimer->start();
}

void TQuelmarDocument::RecoveryTimerRunsOut()
{
    if (!m_recoveryTimer || !m_recoveryTimer->isActive())
        return;
    m_recoveryTimer->stop();
    RunUserAction([this] { keepRecoveryCopy(); });
}

void TQuelmarDocument::keepRecoveryCopy()
{
    // A window that was closed, or is never shown (a report from the command
    // line), keeps nothing.
    if (!m_window.isVisible() || !IsModified()) {
        dropRecoveryCopy();
        return;
    }
    // One write at a time, in the order of the changes: the next try comes
    // once the write in hand is done.
    if (m_recovery && m_recovery->IsWriting()) {
        m_recoveryTimer->start();
        return;
    }
    const TEstimate estimate = m_window.Capture();
    const auto scenarios = m_window.SharedScenarios();
    if (m_kept && SameEstimate(*m_kept, estimate) && TQuelmarMainFm::SameScenarios(scenarios, m_keptScenarios))
        return;
    if (!m_recovery)
        m_recovery = std::make_unique<TRecoveryFile>(RecoveryFolder());
    // Serialised, checked and written with its sync off this thread: with
    // many scenarios that takes longer than a frame.
    try {
        m_recovery->WriteInBackground(
            {estimate, m_path, m_stamp, QDateTime::currentDateTimeUtc(), *scenarios},
            [this](const QString &problem) {
                if (!problem.isEmpty())
                    RunUserAction([&] { recoveryProblem(problem); });
            },
            m_figures);
        m_kept = estimate;
        m_keptScenarios = scenarios;
    } catch (const EEstimateFileError &error) {
        recoveryProblem(error.message());
    }
}

void TQuelmarDocument::recoveryProblem(const QString &problem)
{
    // Written again at the next change.
    m_kept.reset();
    m_keptScenarios.reset();
    if (m_recoveryProblemShown)
        return;
    // Not in the middle of a drag or over another box: the next try says it.
    if (QApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        m_recoveryTimer->start();
        return;
    }
    m_recoveryProblemShown = true;
    showProblem(Sentence(QStringLiteral("Unsaved changes cannot be kept for recovery after a crash: %1").arg(problem))
                + QStringLiteral(" The program goes on; save the estimate to keep them."));
}

void TQuelmarDocument::dropRecoveryCopy()
{
    if (m_recoveryTimer)
        m_recoveryTimer->stop();
    m_kept.reset();
    m_keptScenarios.reset();
    if (m_recovery) {
        // It is not offered again in this run; a start offers it as left.
        if (const QString why = m_recovery->Remove(); !why.isEmpty())
            qWarning("The recovery copy %s cannot be removed: %s", qPrintable(Shown(m_recovery->Path())), qPrintable(why));
        m_recovery.reset();
    }
}

void TQuelmarDocument::showProblem(const QString &text)
{
    Ask(&m_window, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

QString TQuelmarDocument::droppedEstimate(const QEvent *event)
{
    const QMimeData *data = static_cast<const QDropEvent *>(event)->mimeData();
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    const QString path = data->urls().constFirst().toLocalFile();
    return QFileInfo(path).suffix().compare(kSuffix, Qt::CaseInsensitive) == 0 ? path : QString();
}

bool TQuelmarDocument::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        if (watched != &m_window)
            return false;
        if (bool keep = false; !RunUserAction([&] { keep = maybeKeepChanges(); }) || !keep) {
            event->ignore();
            return true;
        }
        // Saved, discarded or nothing to keep: a clean close.
        dropRecoveryCopy();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (droppedEstimate(event).isEmpty())
            return false;
        static_cast<QDropEvent *>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        const QString path = droppedEstimate(event);
        if (path.isEmpty())
            return false;
        static_cast<QDropEvent *>(event)->acceptProposedAction();
        // The drag ends first: the questions and messages of opening wait for it.
        QMetaObject::invokeMethod(
            this, [this, path] { RunUserAction([&] { Open(path); }); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}
