/*
 * Writes the comparison table as CSV for a command-line run. The estimate is either captured from
 * a newly built TQuelmarMainFm or read from the estimate file together with its scenarios. Every
 * failure is returned as a one-line reason instead of an exception.
 */
#include "QuelmarTableExport.h"

#include "QuelmarBasicMainUn.h"
#include "QuelmarComparison.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QFileInfo>

namespace Quelmar {

bool TableFromCommandLine(const QString &path, const QString &estimateFile, QString *reason)
{
    TEstimate estimate;
    TScenarioList scenarios;
    if (estimateFile.isEmpty()) {
        estimate = TQuelmarMainFm().Capture();
    } else {
        try {
            estimate = ReadEstimateFile(estimateFile, nullptr, nullptr, &scenarios);
        } catch (const EEstimateFileError &error) {
            *reason = QStringLiteral("%1 cannot be opened: %2").arg(QuotedPath(estimateFile), error.message());
            return false;
        }
    }
    const auto refuse = [&](const QString &why) {
        *reason = QStringLiteral("the table cannot be written to %1: %2").arg(QuotedPath(path), why);
        return false;
    };
    // Canonical paths resolve links and relative forms. An output file that does not exist yet has
    // an empty canonical path, so it never matches the estimate file just read.
    if (!estimateFile.isEmpty() && QFileInfo(path).canonicalFilePath() == QFileInfo(estimateFile).canonicalFilePath())
        return refuse(QStringLiteral("that is the estimate's own file"));
    if (const QString why = WriteComparisonCsv(path, estimate, scenarios.Items()); !why.isEmpty())
        return refuse(why);
    return true;
}

} // namespace Quelmar
