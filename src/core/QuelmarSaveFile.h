#pragma once

#include <QByteArray>
#include <QString>

namespace Quelmar {

// Writes the bytes to the file atomically (QSaveFile): a new file beside it,
// renamed over it once it is whole, so the old file stays as it was when
// anything fails. Empty when written, else the system's reason.
[[nodiscard]] QString WriteFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace Quelmar
