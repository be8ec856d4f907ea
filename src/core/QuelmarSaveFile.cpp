#include "QuelmarSaveFile.h"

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

} // namespace Quelmar
