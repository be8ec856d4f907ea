#include "QuelmarRecovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace Quelmar {

namespace {

const QString kMember = QStringLiteral("recovery");

[[noreturn]] void Fail(const QString &message)
{
    throw EEstimateFileError(message);
}

QString Quoted(const QString &text)
{
    return QuotedText(text);
}

std::unique_ptr<QLockFile> LockOf(const QString &copyPath)
{
    auto lock = std::make_unique<QLockFile>(copyPath + QStringLiteral(".lock"));
    // Only a process that no longer runs, or a restart since, gives a lock
    // up; no age does: a window may keep its changes unsaved for days.
    lock->setStaleLockTime(0);
    return lock;
}

qint64 WholeNumber(const QJsonObject &object, const QString &name, const QString &path)
{
    const QJsonValue value = object.value(name);
    const double number = value.toDouble();
    if (!value.isDouble() || number != double(value.toInteger()))
        Fail(QStringLiteral("the value %1 must be a whole number").arg(Quoted(path + name)));
    return value.toInteger();
}

// A name taken on the disk: by a file, or by a link that points nowhere.
bool Occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The copies that could not be removed or set aside: left alone until the
// program starts again, rather than offered again and again. The thread of
// the windows alone uses them.
QSet<QString> &Skipped()
{
    static QSet<QString> paths;
    return paths;
}

// The copy, never through a link: it would write into the file it points to,
// outside the folder.
void WriteCopyTo(const QString &path, const TRecoveryCopy &copy, TFigureCheck figures)
{
    if (QFileInfo(path).isSymLink())
        Fail(QStringLiteral("the recovery copy %1 has been replaced by a symbolic link, which is never written through")
                 .arg(QuotedPath(path)));
    WriteRecoveryCopy(path, copy, figures);
}

} // namespace

QString RecoveryFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

void WriteRecoveryCopy(const QString &path, const TRecoveryCopy &copy, TFigureCheck figures)
{
    QJsonObject recovery{{QStringLiteral("file"), copy.file},
                         {QStringLiteral("written"), copy.written.toUTC().toString(Qt::ISODateWithMs)}};
    if (copy.fileStamp.size >= 0) {
        recovery.insert(QStringLiteral("fileStamp"),
                        QJsonObject{{QStringLiteral("size"), copy.fileStamp.size},
                                    {QStringLiteral("modified"), copy.fileStamp.modified},
                                    {QStringLiteral("sha256"), QString::fromLatin1(copy.fileStamp.hash.toHex())}});
    }
    WriteEstimateFile(path, copy.estimate, nullptr, {{kMember, recovery}}, &copy.scenarios, figures, TFileAccess::OwnerOnly);
}

TRecoveryCopy ReadRecoveryCopy(const QString &path, QString *disagreement)
{
    if (QFileInfo(path).isSymLink())
        Fail(QStringLiteral("it is a symbolic link, and a link in the recovery folder is never followed"));
    TRecoveryCopy copy;
    QJsonObject whole;
    copy.estimate = ReadEstimateFile(path, nullptr, &whole, &copy.scenarios, disagreement);
    const QJsonValue member = whole.value(kMember);
    if (!member.isObject())
        Fail(QStringLiteral("it is no recovery copy: the value %1 is missing").arg(Quoted(kMember)));
    const QJsonObject recovery = member.toObject();
    const QJsonValue file = recovery.value(QStringLiteral("file"));
    if (!file.isString() || (!file.toString().isEmpty() && !QFileInfo(file.toString()).isAbsolute()))
        Fail(QStringLiteral("the value %1 must be the full path of a file, or empty").arg(Quoted(QStringLiteral("recovery.file"))));
    copy.file = file.toString();
    copy.written = QDateTime::fromString(recovery.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    if (!copy.written.isValid())
        Fail(QStringLiteral("the value %1 must be a date and time such as \"2024-03-01T14:05:00.000Z\"")
                 .arg(Quoted(QStringLiteral("recovery.written"))));
    if (const QJsonValue stamp = recovery.value(QStringLiteral("fileStamp")); !stamp.isUndefined()) {
        const QString at = QStringLiteral("recovery.fileStamp.");
        const QJsonObject object = stamp.toObject();
        copy.fileStamp.size = WholeNumber(object, QStringLiteral("size"), at);
        copy.fileStamp.modified = WholeNumber(object, QStringLiteral("modified"), at);
        const QString hash = object.value(QStringLiteral("sha256")).toString();
        copy.fileStamp.hash = QByteArray::fromHex(hash.toLatin1());
        if (!stamp.isObject() || copy.fileStamp.size < 0 || hash.size() != 64
            || copy.fileStamp.hash.toHex() != hash.toLatin1())
            Fail(QStringLiteral("the value %1 must hold the file's size, time and hash").arg(Quoted(at.chopped(1))));
    }
    return copy;
}

TRecoveryFile::TRecoveryFile(const QString &folder)
    : m_path(folder.isEmpty() ? QString()
                              : folder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".quelmar")),
      m_lock(LockOf(m_path))
{
}

TRecoveryFile::TRecoveryFile(const QString &path, std::unique_ptr<QLockFile> lock) : m_path(path), m_lock(std::move(lock)) {}

TRecoveryFile::~TRecoveryFile()
{
    waitForWrite();
}

// The folder, for its owner alone, and the lock, before the first write.
void TRecoveryFile::prepare()
{
    if (m_path.isEmpty())
        Fail(QStringLiteral("there is no folder for the program's data (the home folder is not known)"));
    if (m_lock->isLocked())
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    errno = 0;
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()) || !(QFileInfo(folder).isDir() || QDir().mkdir(folder, ownerOnly)))
        Fail(QStringLiteral("the folder %1 cannot be made: %2")
                 .arg(QuotedPath(folder), errno ? qt_error_string(errno) : QStringLiteral("unknown error")));
    // A folder that an earlier version made with the umask's permissions is
    // closed too; where that is not allowed, the copies are still their
    // owner's alone.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFileInfo(folder).permissions() & others)
        QFile::setPermissions(folder, ownerOnly);
    if (!m_lock->tryLock(0)) {
        Fail(m_lock->error() == QLockFile::PermissionError
                 ? QStringLiteral("the folder %1 cannot be written: Permission denied").arg(QuotedPath(folder))
                 : QStringLiteral("the lock file %1 cannot be made").arg(QuotedPath(m_lock->fileName())));
    }
}

void TRecoveryFile::Write(const TRecoveryCopy &copy, TFigureCheck figures)
{
    prepare();
    waitForWrite();
    WriteCopyTo(m_path, copy, figures);
}

void TRecoveryFile::WriteInBackground(const TRecoveryCopy &copy, std::function<void(const QString &)> done,
                                      TFigureCheck figures)
{
    prepare();
    waitForWrite();
    if (!m_receiver)
        m_receiver = std::make_unique<QObject>();
    // The copy and everything it holds are the thread's own: Qt's texts and
    // lists share their data between threads safely, and the thread changes
    // nothing that this one reads.
    m_writer = std::thread([this, path = m_path, copy, figures, done = std::move(done), receiver = m_receiver.get()] {
        QString problem;
        try {
            WriteCopyTo(path, copy, figures);
        } catch (const EEstimateFileError &error) {
            problem = error.message();
        } catch (const std::exception &error) {
            problem = QString::fromLocal8Bit(error.what());
        }
        // Runs on the receiver's thread; dropped if the receiver goes first,
        // which it does only after this thread has ended.
        QMetaObject::invokeMethod(
            receiver,
            [this, done, problem] {
                waitForWrite();
                done(problem);
            },
            Qt::QueuedConnection);
    });
}

void TRecoveryFile::waitForWrite()
{
    if (!m_writer.joinable())
        return;
    m_writer.join();
    // Its word that it is done is of no use any more.
    QCoreApplication::removePostedEvents(m_receiver.get());
}

QString TRecoveryFile::Remove()
{
    waitForWrite();
    QString problem;
    if (QFile file(m_path); !m_path.isEmpty() && !file.remove() && Occupied(m_path)) {
        problem = file.errorString();
        Skipped().insert(m_path);
    }
    m_lock->unlock();
    return problem;
}

QString TRecoveryFile::SetAside(QString *problem)
{
    QString aside = m_path + QStringLiteral(".damaged");
    for (int n = 2; Occupied(aside); ++n)
        aside = m_path + QStringLiteral(".damaged-%1").arg(n);
    // The name itself, also of a link: QFile::rename follows it to look.
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) != 0) {
        *problem = qt_error_string(errno);
        Skipped().insert(m_path);
        aside.clear();
    }
    m_lock->unlock();
    return aside;
}

std::unique_ptr<TRecoveryFile> TRecoveryFile::TakeLeftCopy(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    // Newest first.
    const QFileInfoList copies =
        QDir(folder).entryInfoList({QStringLiteral("*.quelmar")}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &copy : copies) {
        if (Skipped().contains(copy.absoluteFilePath()))
            continue;
        std::unique_ptr<QLockFile> lock = LockOf(copy.absoluteFilePath());
        if (!lock->tryLock(0))
            continue;
        // Its window may have removed it since the listing, on a save.
        if (!Occupied(copy.absoluteFilePath())) {
            lock->unlock();
            continue;
        }
        return std::unique_ptr<TRecoveryFile>(new TRecoveryFile(copy.absoluteFilePath(), std::move(lock)));
    }
    return {};
}

} // namespace Quelmar
