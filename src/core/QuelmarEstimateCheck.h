#pragma once

#include "QuelmarEstimateFile.h"

#include <QString>

namespace Quelmar {

// The first figure of an estimate that disagrees with the others as the
// program derives them, in the estimate's own locale: "state.X is 200, but
// the scope slider stands for 45 %". Empty when they all agree. Figures that
// depend on what happened before rather than on the estimate's values alone
// are not compared: the texts typed into the range edits, the total and the
// middle against a range that may have been typed since the slider last read
// it, the workdays scale beyond its bounds, and the solver's working values.
QString Contradiction(const TEstimate &estimate);

} // namespace Quelmar
