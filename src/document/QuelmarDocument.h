#pragma once

#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class QSettings;
class QTimer;
class TQuelmarMainFm;

namespace Quelmar {
class TRecoveryFile;
}

// The estimate of the main window as a document: the file menu button with
// its shortcuts, the file dialogs, the recent files, the window title with the
// modified marker, the question about unsaved changes, files dropped on the
// window, files changed by someone else and the recovery copy of unsaved
// changes. Nothing of it runs while the user does not use it: the menu, the
// dialogs, the settings and the recovery copy are made when first needed.
class TQuelmarDocument : public QObject {
    Q_OBJECT

public:
    explicit TQuelmarDocument(TQuelmarMainFm &window);
    ~TQuelmarDocument() override;

    static constexpr int kRecentFiles = 8;

    // How soon a change is kept in the recovery copy, at most.
    static constexpr int kRecoveryDelayMs = 1000;

    // The file the estimate belongs to, or empty.
    QString FilePath() const { return m_path; }
    // The estimate or its scenarios changed since it was opened or saved, or
    // since start-up for an estimate without a file; a recovered estimate
    // until it is saved.
    bool IsModified() const;

    // Opens a file in the window; a bad file leaves the estimate as it was and
    // shows what is wrong. No question about unsaved changes.
    bool OpenFile(const QString &path);
    // What the user asks for: each asks about unsaved changes first where it
    // replaces or ends the estimate.
    bool Open(const QString &path);
    bool ChooseAndOpen();
    bool OpenRecent(const QString &path);
    // Save asks before it writes over a file that someone else changed since
    // this window opened or saved it; SaveTo writes without a question.
    bool Save();
    bool SaveAs();
    bool SaveTo(const QString &path);
    // Offers the recovery copies that windows no longer running left, newest
    // first, until one is recovered; the program calls it once it shows.
    bool OfferRecovery();

    QStringList RecentFiles() const;
    QPushButton *MenuButton() const { return m_button; }
    // The menu of the button, built on first use.
    QMenu *Menu();
    // Items of other parts of the window, below the file's own.
    void AddMenuItems(const QList<QAction *> &items) { m_moreItems += items; }
    // The program changed the estimate where no control tells (an undo):
    // the unsaved changes are looked at again.
    void ChangedByProgram() { scheduleModifiedCheck(); }
    // What the recovery copy's timer does when it runs out, at once, if it
    // is running: tests take it for the wait.
    void RecoveryTimerRunsOut();

signals:
    // The window holds another estimate, opened from a file.
    void EstimateReplaced();
    // The estimate as it is now has been saved.
    void EstimateSaved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // False when the user cancels, or a save that was asked for fails.
    bool maybeKeepChanges();
    QString chooseFile(bool saving);
    void fillRecentMenu();
    QSettings &settings() const;
    void rememberRecent(const QString &path);
    void forgetRecent(const QString &path);
    // The estimate now belongs to the file, which holds saved and the
    // scenarios that the window holds.
    void belongTo(const QString &path, const Quelmar::TEstimate &saved, const Quelmar::TFileStamp &stamp);
    void watchForChanges();
    void scheduleModifiedCheck();
    void showTitle(bool modified);
    // What was read, in this locale, through the path of opening a file.
    void show(const Quelmar::TEstimate &estimate, const Quelmar::TScenarioList &scenarios);
    void showProblem(const QString &text);
    static QString droppedEstimate(const QEvent *event);
    // The recovery copy: the timer is started by a change and writes it.
    void armRecovery();
    void keepRecoveryCopy();
    // A copy that could not be written: said once, tried again.
    void recoveryProblem(const QString &problem);
    void dropRecoveryCopy();

    TQuelmarMainFm &m_window;
    QString m_caption;
    QString m_path;
    // As last opened or saved, or at start-up; none after a recovery.
    std::optional<Quelmar::TEstimate> m_saved;
    std::shared_ptr<const Quelmar::TScenarioList> m_savedScenarios;
    Quelmar::TFileStamp m_stamp; // the file as last opened or saved here
    QTimer *m_check = nullptr;   // the check after a change
    mutable std::unique_ptr<QSettings> m_settings;

    // Recovered as stored although a figure disagreed: what is written from
    // it may disagree too, and is no fault of the program.
    Quelmar::TFigureCheck m_figures = Quelmar::TFigureCheck::Derived;
    std::unique_ptr<Quelmar::TRecoveryFile> m_recovery;
    std::optional<Quelmar::TEstimate> m_kept; // what the recovery copy holds
    std::shared_ptr<const Quelmar::TScenarioList> m_keptScenarios;
    QTimer *m_recoveryTimer = nullptr;
    bool m_recoveryProblemShown = false;

    QPushButton *m_button = nullptr;
    QMenu *m_menu = nullptr;
    QMenu *m_recentMenu = nullptr;
    QAction *m_open = nullptr;
    QAction *m_save = nullptr;
    QAction *m_saveAs = nullptr;
    QAction *m_quit = nullptr;
    QList<QAction *> m_moreItems;
};
