#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for a scenario's name. OK is refused (disabled) while the name typed
// has a problem, which the dialog shows below the name as text that a screen
// reader reads.
class TQuelmarScenarioNameDlg : public QDialog {
    Q_OBJECT

public:
    // problem: why a name cannot be taken, empty when it can.
    TQuelmarScenarioNameDlg(QWidget *parent, const QString &title, const QString &offered,
                            std::function<QString(const QString &)> problem);

    QString Name() const;

    QLineEdit *NameEd;
    QLabel *ProblemLb;
    QDialogButtonBox *ButtonBox;

private:
    void CheckName();

    std::function<QString(const QString &)> m_problem;
};

// The name the user gave through the dialog, over the window; none when the
// user cancelled.
std::optional<QString> AskScenarioName(QWidget &window, const QString &title, const QString &offered,
                                       std::function<QString(const QString &)> problem);
