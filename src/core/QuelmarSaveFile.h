#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace Quelmar {

// Who may read a file that the program writes: whom the user's umask lets
// (a file replaced keeps its own permissions), or its owner alone (0600)
// whatever the umask and the file replaced allow.
enum class TFileAccess { AsUsual,
                         OwnerOnly };

// Writes the bytes to the file atomically (QSaveFile): a new file beside it,
// renamed over it once it is whole, so the old file stays as it was when
// anything fails. Empty when written, else the system's reason.
[[nodiscard]] QString WriteFileAtomically(const QString &path, const QByteArray &bytes,
                                          TFileAccess access = TFileAccess::AsUsual);

// What a file the program writes may take the place of: nothing, an empty
// file, or a file of its own kind, known by its first `startSize` bytes
// whatever its name; anything else is someone's work. Empty when the path is
// free, else the reason in one line ("that file is not a PDF, and a report
// replaces only a PDF"): kind names the file's kind, writing what is written.
QString WhyNotReplaced(const QString &path, qsizetype startSize,
                       const std::function<bool(const QByteArray &start)> &ofItsKind, const QString &kind,
                       const QString &writing);

} // namespace Quelmar
