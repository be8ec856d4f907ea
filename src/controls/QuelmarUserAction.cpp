#include "QuelmarUserAction.h"

#include "QuelmarErrors.h"
#include "QuelmarFocusExit.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

namespace Quelmar {

bool RunUserAction(QWidget *source, const std::function<void()> &action)
{
    Q_UNUSED(source);
    try {
        action();
        return true;
    } catch (const EQuelmarError &error) {
        ShowErrorDialog(error.message());
    } catch (const std::exception &error) {
        ShowErrorDialog(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

QString ErrorDialogText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ShowErrorDialog(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), ErrorDialogText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool IsHintSuppressed(const QWidget *widget, const QEvent *event)
{
    return event->type() == QEvent::ToolTip && !widget->isEnabled();
}

void RequestFocus(QWidget *target)
{
    if (!target || !target->isEnabled() || !target->isVisible() || target->focusPolicy() == Qt::NoFocus)
        return;
    // Qt clears the focus widget when the window goes inactive, so the edit
    // that held it would never hear that the focus moved on.
    if (QWidget *previous = target->window()->focusWidget(); previous && previous != target) {
        if (auto *exit = dynamic_cast<TFocusExit *>(previous))
            exit->RaisePendingExit();
    }
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace Quelmar
