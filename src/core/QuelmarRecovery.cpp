#include "QuelmarRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>

namespace Quelmar {

namespace {

const QString kMember = QStringLiteral("recovery");

[[noreturn]] void Fail(const QString &message)
{
    throw EEstimateFileError(message);
}

QString Quoted(const QString &text)
{
    return QStringLiteral("\u201c") + text + QStringLiteral("\u201d");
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
    WriteEstimateFile(path, copy.estimate, nullptr, {{kMember, recovery}}, &copy.scenarios, figures);
}

TRecoveryCopy ReadRecoveryCopy(const QString &path, QString *disagreement)
{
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

TRecoveryFile::~TRecoveryFile() = default;

void TRecoveryFile::Write(const TRecoveryCopy &copy, TFigureCheck figures)
{
    if (m_path.isEmpty())
        Fail(QStringLiteral("there is no folder for the program's data (the home folder is not known)"));
    if (!m_lock->isLocked()) {
        const QString folder = QFileInfo(m_path).absolutePath();
        errno = 0;
        if (!QDir().mkpath(folder))
            Fail(QStringLiteral("the folder %1 cannot be made: %2")
                     .arg(Quoted(QDir::toNativeSeparators(folder)), errno ? qt_error_string(errno) : QStringLiteral("unknown error")));
        if (!m_lock->tryLock(0)) {
            Fail(m_lock->error() == QLockFile::PermissionError
                     ? QStringLiteral("the folder %1 cannot be written: Permission denied").arg(Quoted(QDir::toNativeSeparators(folder)))
                     : QStringLiteral("the lock file %1 cannot be made").arg(Quoted(QDir::toNativeSeparators(m_lock->fileName()))));
        }
    }
    WriteRecoveryCopy(m_path, copy, figures);
}

void TRecoveryFile::Remove()
{
    QFile::remove(m_path);
    m_lock->unlock();
}

QString TRecoveryFile::SetAside()
{
    QString aside = m_path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_path + QStringLiteral(".damaged-%1").arg(n);
    QFile::rename(m_path, aside);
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
        std::unique_ptr<QLockFile> lock = LockOf(copy.absoluteFilePath());
        if (!lock->tryLock(0))
            continue;
        // Its window may have removed it since the listing, on a save.
        if (!copy.exists()) {
            lock->unlock();
            continue;
        }
        return std::unique_ptr<TRecoveryFile>(new TRecoveryFile(copy.absoluteFilePath(), std::move(lock)));
    }
    return {};
}

} // namespace Quelmar
