/*
 * A dialog that asks for a scenario's name. It shows a label, an edit holding the offered name, a
 * line for the problem, and OK and Cancel. Each change of the text runs the problem callback. The
 * result sets the problem line and the edit's description, enables OK only when the result is
 * empty, and announces a new problem once the dialog is visible. AskScenarioName runs the dialog
 * modally and gives the trimmed name, or none on cancel.
 */
#include "QuelmarScenarioName.h"

#include "QuelmarAccessible.h"
#include "QuelmarUserAction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TQuelmarScenarioNameDlg::TQuelmarScenarioNameDlg(QWidget *parent, const QString &title, const QString &offered,
                                                 std::function<QString(const QString &)> problem)
    : QDialog(parent), m_problem(std::move(problem))
{
    setObjectName(QStringLiteral("TQuelmarScenarioNameDlg"));
    setWindowTitle(title);
    auto *label = new QLabel(QStringLiteral("&Name:"), this);
    label->setObjectName(QStringLiteral("NameLb"));
    NameEd = new QLineEdit(offered, this);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    NameEd->setMinimumWidth(260);
    // With all of it selected, typing replaces the offered name.
    NameEd->selectAll();
    label->setBuddy(NameEd);
    ProblemLb = new QLabel(this);
    ProblemLb->setObjectName(QStringLiteral("ProblemLb"));
    ProblemLb->setWordWrap(true);
    ButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonBox->setObjectName(QStringLiteral("ButtonBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(NameEd);
    layout->addWidget(ProblemLb);
    layout->addWidget(ButtonBox);
    connect(ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(NameEd, &QLineEdit::textChanged, this, &TQuelmarScenarioNameDlg::CheckName);
    // Runs once before the dialog is shown, so OK starts disabled when the offered name already
    // has a problem; nothing is announced yet because the dialog is not visible.
    CheckName();
}

QString TQuelmarScenarioNameDlg::Name() const
{
    // The callback sees the text as typed; the name returned has its outer spaces removed.
    return NameEd->text().trimmed();
}

void TQuelmarScenarioNameDlg::CheckName()
{
    const QString problem = m_problem(NameEd->text());
    // Compared before the label changes, so typing that keeps the same problem is not announced
    // again.
    const bool changed = problem != ProblemLb->text();
    ProblemLb->setText(problem);
    // Read with the edit, and said as it comes up.
    NameEd->setAccessibleDescription(problem);
    ButtonBox->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
    if (changed && !problem.isEmpty() && isVisible())
        Quelmar::Announce(NameEd, problem);
}

std::optional<QString> AskScenarioName(QWidget &window, const QString &title, const QString &offered,
                                       std::function<QString(const QString &)> problem)
{
    TQuelmarScenarioNameDlg dialog(&window, title, offered, std::move(problem));
    if (Quelmar::RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Read before the dialog, a local, is destroyed on return.
    return dialog.Name();
}
