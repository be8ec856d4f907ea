#pragma once

#include <QString>

#include <stdexcept>

namespace Quelmar {

// Errors end the running handler and every handler around it; the place where
// Qt delivered the user's action catches them and shows the error dialog.
class EQuelmarError : public std::runtime_error {
public:
    explicit EQuelmarError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A text that is not a number.
class EConvertError : public EQuelmarError {
public:
    using EQuelmarError::EQuelmarError;
};

// Integer division by zero.
class EDivByZero : public EQuelmarError {
public:
    EDivByZero() : EQuelmarError(QStringLiteral("Division by zero")) {}
};

} // namespace Quelmar
