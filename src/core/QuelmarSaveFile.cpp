#include "QuelmarSaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Quelmar {

QString WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: a write that a full disk cuts short shows in its count, and
    // the next one gives the system's reason. Qt's buffered flush reports the
    // short write as success and the commit would replace the old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += count;
    }
    if (!file.commit())
        return file.errorString();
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
