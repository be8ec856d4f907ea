#include "QuelmarSaveFile.h"

#include "QuelmarText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Quelmar {

namespace {

// QSaveFile names the file as it stands in a reason ("Existing file ... is not
// writable"): quoted there as every name in a message.
QString ReasonOf(const QSaveFile &file, const QString &path)
{
    return file.errorString().replace(path, QuotedPath(path));
}

} // namespace

QString WriteFileAtomically(const QString &path, const QByteArray &bytes, TFileAccess access)
{
    QSaveFile file(path);
    // Unbuffered: a write that a full disk cuts short shows in its count, and
    // the next one gives the system's reason. Qt's buffered flush reports the
    // short write as success and the commit would replace the old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ReasonOf(file, path);
    // The new file has the umask's permissions, or those of the file it
    // replaces; the rename gives them to the path.
    if (access == TFileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = ReasonOf(file, path);
        file.cancelWriting();
        return reason;
    }
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = ReasonOf(file, path);
            file.cancelWriting();
            return reason;
        }
        written += count;
    }
    if (!file.commit())
        return ReasonOf(file, path);
    return {};
}

QString WhyNotReplaced(const QString &path, qsizetype startSize,
                       const std::function<bool(const QByteArray &start)> &ofItsKind, const QString &kind,
                       const QString &writing)
{
    const QFileInfo target(path);
    if (!target.exists())
        return {};
    if (target.isDir())
        return QStringLiteral("that is a folder");
    if (!target.isFile())
        return QStringLiteral("that is not a regular file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("that file cannot be read to see whether it is %1").arg(kind);
    const QByteArray start = file.read(startSize);
    if ((start.isEmpty() && file.atEnd()) || ofItsKind(start))
        return {};
    return QStringLiteral("that file is not %1, and %2 replaces only %1").arg(kind, writing);
}

} // namespace Quelmar
