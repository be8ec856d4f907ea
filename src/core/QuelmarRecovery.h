#pragma once

#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

class QLockFile;
class QObject;

namespace Quelmar {

// What a recovery copy keeps: the estimate of a window with unsaved changes
// and its kept scenarios, the file it belongs to (empty for none) with its
// stamp as that window last opened or saved it, and when the copy was written.
struct TRecoveryCopy {
    TEstimate estimate;
    QString file;
    TFileStamp fileStamp;
    QDateTime written;
    TScenarioList scenarios;
};

// The folder of the recovery copies, under the user's application data.
QString RecoveryFolder();

// The copy as an estimate file with a member "recovery" beside the estimate's
// own: it opens as an estimate too, and is readable by its owner alone. A
// symbolic link is never read as a copy. Raises EEstimateFileError. figures as
// for WriteEstimateFile; disagreement, when given, takes the first figure that
// contradicts the others instead of a refusal: a copy is never lost for that
// alone.
void WriteRecoveryCopy(const QString &path, const TRecoveryCopy &copy, TFigureCheck figures = TFigureCheck::Derived);
TRecoveryCopy ReadRecoveryCopy(const QString &path, QString *disagreement = nullptr);

// One window's recovery copy in the folder ("<id>.quelmar"), with the lock
// file that tells that its window still runs ("<id>.quelmar.lock"): a copy
// whose lock no running program holds was left by a crash, a killed process
// or a power loss. The folder is made for its owner alone (0700) and each copy
// is readable by its owner alone (0600): an estimate may be confidential. No
// copy is written through a symbolic link, and a copy that cannot be removed
// or set aside is not taken again while the program runs.
class TRecoveryFile {
public:
    // A name of its own; nothing is on the disk before the first write.
    explicit TRecoveryFile(const QString &folder);
    // Waits for a write in hand, leaves the copy where it is and lets the
    // lock go.
    ~TRecoveryFile();
    TRecoveryFile(const TRecoveryFile &) = delete;
    TRecoveryFile &operator=(const TRecoveryFile &) = delete;

    QString Path() const { return m_path; }
    // Writes the copy atomically; the lock is taken before the first write.
    // Raises EEstimateFileError.
    void Write(const TRecoveryCopy &copy, TFigureCheck figures = TFigureCheck::Derived);
    // The same with the serialising, the check and the write with its sync on
    // a thread of their own: the folder and the lock are made here first
    // (raising as Write does), after the write in hand; the copy is the
    // thread's own. done runs on this object's thread once the copy is
    // written, with the reason where it could not be, empty where it was;
    // not once a later write, Remove or the end of this object came first.
    void WriteInBackground(const TRecoveryCopy &copy, std::function<void(const QString &problem)> done,
                           TFigureCheck figures = TFigureCheck::Derived);
    bool IsWriting() const { return m_writer.joinable(); }
    // Removes the copy, once a write in hand is done, then the lock. Empty,
    // or why the copy stays.
    [[nodiscard]] QString Remove();
    // Renames a copy that cannot be read to "<id>.quelmar.damaged" (a link
    // itself, not what it points to), where no one offers it again, then lets
    // the lock go. Returns the new name; empty, with the reason in problem,
    // where it cannot be renamed.
    QString SetAside(QString *problem);

    // The newest copy in the folder whose window no longer runs, its lock now
    // held by this process; null when there is none.
    static std::unique_ptr<TRecoveryFile> TakeLeftCopy(const QString &folder);

private:
    TRecoveryFile(const QString &path, std::unique_ptr<QLockFile> lock);
    void prepare();
    void waitForWrite();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    // The write on its thread, and where it says that it is done.
    std::thread m_writer;
    std::unique_ptr<QObject> m_receiver;
};

} // namespace Quelmar
