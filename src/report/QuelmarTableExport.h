#pragma once

#include <QString>

namespace Quelmar {

// The comparison table of an estimate file's calibration and kept scenarios,
// or of the estimate as start-up leaves it when `estimateFile` is empty, as
// CSV, written without showing a window and over nothing but a table this
// program wrote or an empty file. False with a reason of one line when it
// cannot; an existing file is then left as it was.
bool TableFromCommandLine(const QString &path, const QString &estimateFile, QString *reason);

} // namespace Quelmar
