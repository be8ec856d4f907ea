#pragma once

#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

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
// own: it opens as an estimate too. Raises EEstimateFileError. figures as for
// WriteEstimateFile; disagreement, when given, takes the first figure that
// contradicts the others instead of a refusal: a copy is never lost for that
// alone.
void WriteRecoveryCopy(const QString &path, const TRecoveryCopy &copy, TFigureCheck figures = TFigureCheck::Derived);
TRecoveryCopy ReadRecoveryCopy(const QString &path, QString *disagreement = nullptr);

// One window's recovery copy in the folder ("<id>.quelmar"), with the lock
// file that tells that its window still runs ("<id>.quelmar.lock"): a copy
// whose lock no running program holds was left by a crash, a killed process
// or a power loss.
class TRecoveryFile {
public:
    // A name of its own; nothing is on the disk before the first write.
    explicit TRecoveryFile(const QString &folder);
    // Leaves the copy where it is and lets the lock go.
    ~TRecoveryFile();
    TRecoveryFile(const TRecoveryFile &) = delete;
    TRecoveryFile &operator=(const TRecoveryFile &) = delete;

    QString Path() const { return m_path; }
    // Writes the copy atomically; the lock is taken before the first write.
    // Raises EEstimateFileError.
    void Write(const TRecoveryCopy &copy, TFigureCheck figures = TFigureCheck::Derived);
    // Removes the copy, then the lock.
    void Remove();
    // Renames a copy that cannot be read to "<id>.quelmar.damaged", where no
    // one offers it again, then lets the lock go. Returns the new name.
    QString SetAside();

    // The newest copy in the folder whose window no longer runs, its lock now
    // held by this process; null when there is none.
    static std::unique_ptr<TRecoveryFile> TakeLeftCopy(const QString &folder);

private:
    TRecoveryFile(const QString &path, std::unique_ptr<QLockFile> lock);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Quelmar
