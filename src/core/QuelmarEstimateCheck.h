#pragma once

#include "QuelmarEstimateFile.h"

#include <QString>

namespace Quelmar {

// The first figure of an estimate that disagrees with the others as the
// program derives them, in the estimate's own locale: "state.X is 200, but
// the scope slider stands for 45 %". Empty when they all agree; every file
// the program writes agrees. Figures that depend on what happened before
// rather than on the estimate's values alone are compared only as far as the
// values tell: the texts typed into the range edits not at all, the middle
// and the total in calibration only against one another at the slider's
// value (the range may have been typed since the slider read them), the
// workdays scale only against its bounds, and the solver's working values not
// at all.
QString Contradiction(const TEstimate &estimate);

// The resources slider reads the middle and the total together, from the low
// end that its edit's text rounds to and the high end; a typed range changes
// neither. Whether one range with a whole low end (a 64-bit integer as a
// single) gives both, the total at the slider's value, bit for bit. The high
// end is any single but a NaN: one the user typed (an infinity for a number
// beyond single precision) or the start's. Middles and totals of tens of
// millions of FTE beside the middle step are let pass unchecked, and at the
// middle step a total one unit in the last place from the middle (the
// rounding of ends far apart in magnitude parts them so).
bool FromOneRange(float middle, float total, float slider);

} // namespace Quelmar
