// Where the calibration stood, marked beside the four parameter sliders in
// simulation mode and read by assistive technologies as "calibrated at ...".
#include "QuelmarBasicMainUn.h"

#include "QuelmarText.h"
#include "QuelmarWindowTexts.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Quelmar;

namespace {

// The value that stands for the same quantity once the quantities at the
// slider's ends have moved: the end of scale pushed out, the resources range
// widened. The bottom end (Max) stands for `least`, the top end for `most`.
// With the ends unchanged it is the value itself.
std::optional<float> SameQuantity(const TTrackBar *slider, float value, double calibratedLeast,
                                  double calibratedMost, double least, double most)
{
    if (calibratedLeast == least && calibratedMost == most)
        return value;
    const double max = slider->Max();
    const double span = max - double(slider->Min());
    const double quantity = calibratedLeast + (calibratedMost - calibratedLeast) * (max - double(value)) / span;
    const double placed = max - (quantity - least) / (most - least) * span;
    if (!std::isfinite(placed))
        return std::nullopt;
    return float(std::clamp(placed, double(slider->Min()), max));
}

} // namespace

void TQuelmarMainFm::SetMarkTexts()
{
    TimeTb->MarkText = [this] {
        return Texts::CalibratedAt(Texts::DaysEnding(S.CalibratedProjectDuration, S.CalibratedDateSelectedDt));
    };
    ScopeTB->MarkText = [this] { return Texts::CalibratedAt(SpokenPercentage(S.CalibratedScopePercentage)); };
    QualityTB->MarkText = [this] { return Texts::CalibratedAt(SpokenPercentage(S.CalibratedQualityPercentage)); };
    ResourcesTB->MarkText = [this] { return Texts::CalibratedAt(Texts::FTE(S.CalibratedResourcesInFTE)); };
}

void TQuelmarMainFm::ShowCalibrationMarks()
{
    if (!S.Simulating) {
        for (TTrackBar *slider : {TimeTb, ScopeTB, QualityTB, ResourcesTB})
            slider->SetMark(std::nullopt);
        return;
    }
    TimeTb->SetMark(SameQuantity(TimeTb, S.CalibratedTimePosition, S.CalibratedFromDateDt, S.CalibratedToDateDt,
                                 TDate(StartDate()), S.EndOfScaleDt));
    ScopeTB->SetMark(S.CalibratedScopePosition);
    QualityTB->SetMark(S.CalibratedQualityPosition);
    ResourcesTB->SetMark(SameQuantity(ResourcesTB, S.CalibratedBudgetPosition, S.CalibratedResourcesLowFTE,
                                      S.CalibratedResourcesHiFTE, S.ResourcesLowFTE, S.ResourcesHiFTE));
}
