#pragma once

#include "ui_QuelmarHelpUn.h"

#include <QWidget>

// The help window: the help text and, at its top, the program's version. It
// is created once, hidden; closing it, with its close box or Escape, only
// hides it.
class TQuelmarHelpFm : public QWidget, public Ui::TQuelmarHelpFm {
    Q_OBJECT

public:
    // The version text is the main window's (its hidden version label).
    explicit TQuelmarHelpFm(const QString &versionText, QWidget *parent = nullptr);

    void FormCreate(QObject *Sender);

    // Shows the window (centred the first time, afterwards where the user left
    // it) and brings it to the front, active.
    void ShowAndActivate();

    static QString HelpText();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_versionText;
    bool m_placed = false;
};
