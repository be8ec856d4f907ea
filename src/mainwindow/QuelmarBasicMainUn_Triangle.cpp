// The project triangle: progress part × duration = factor × scope. Each
// operation solves one parameter from the other three and the factor.
#include "QuelmarBasicMainUn.h"

#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"

using namespace Quelmar;

// Calls the library split with the total FTE and the quality percentage, and keeps its progress
// part and its quality part; the time and scope solves below use the progress part.
void TQuelmarMainFm::SplitResources()
{
    const TResourceParts parts = Quelmar::SplitResources(S.PT_ResourcesTotalFTE, S.PT_QualityPercentage);
    S.ResourcesQualityPart = parts.quality;
    S.ResourcesProgressPart = parts.progress;
}

void TQuelmarMainFm::CalculateTimeFromTriangle()
{
    SplitResources();
    // With scope 100, factor 2.5 and progress part 5 this gives 100 × 2.5 / 5 = 50 days.
    const double days = double(S.PT_ScopePercentage) * S.PT_CalibrationFactorReal / double(S.ResourcesProgressPart);
    S.PT_ProjectDuration = Low32(Round(days));
    ShowDuration();
    // The end date is derived from the new duration, so the date edit shows the same day.
    S.DateSelectedDt = EndDateForDuration(StartDate(), S.PT_ProjectDuration);
    ProjectEndDE->SetDate(S.DateSelectedDt);
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateScopeFromTriangle()
{
    SplitResources();
    // The same triangle solved the other way: progress part 5, 50 days and factor 2.5 give 5 × 50
    // / 2.5 = 100 %.
    const double scope = double(S.ResourcesProgressPart) * double(S.PT_ProjectDuration) / S.PT_CalibrationFactorReal;
    S.PT_ScopePercentage = Low32(Round(scope));
    ShowScopePercentage();
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateQualityFromTriangle()
{
    const double total = S.PT_ResourcesTotalFTE;
    // Unlike the time and scope solves, this does not split the total. It solves the progress part
    // from the triangle and gives the rest of the total to quality. A progress part above the
    // total makes quality negative, which the Quality limit check in the table catches.
    S.ResourcesProgressPart =
        ToSingle(double(S.PT_ScopePercentage) / double(S.PT_ProjectDuration) * S.PT_CalibrationFactorReal);
    S.ResourcesQualityPart = ToSingle(total - double(S.ResourcesProgressPart));
    // With progress part 5 and total 10, the quality part is 5 and quality is 5 / 10 × 100 = 50 %.
    const double quality = double(S.ResourcesQualityPart) / total * 100.0;
    S.PT_QualityPercentage = Low32(Round(quality));
    S.QualityDescription = ReturnQualityText(S.PT_QualityPercentage);
    ShowQualityPercentage();
    QualityQualityEd->setText(S.QualityDescription);
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateResourcesFromTriangle()
{
    S.ResourcesProgressPart =
        ToSingle(double(S.PT_ScopePercentage) / double(S.PT_ProjectDuration) * S.PT_CalibrationFactorReal);
    // Resources take the total whose progress share fits the triangle: progress part 5 at 100 − 50
    // = 50 % gives 5 / 50 × 100 = 10 FTE.
    S.ResourcesProgressPercentage = float(Sub32(100, S.PT_QualityPercentage));
    S.PT_ResourcesTotalFTE =
        ToSingle(double(S.ResourcesProgressPart) / double(S.ResourcesProgressPercentage) * 100.0);
    ResourcesTotalFTEEd->setText(FormatFTE(S.PT_ResourcesTotalFTE));
    // A total outside the range widens it; the middle waits for the next
    // reading of the slider.
    if (double(S.PT_ResourcesTotalFTE) > double(S.ResourcesHiFTE)) {
        S.ResourcesHiFTE = S.PT_ResourcesTotalFTE;
        ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
    } else if (double(S.PT_ResourcesTotalFTE) < double(S.ResourcesLowFTE)) {
        S.ResourcesLowFTE = S.PT_ResourcesTotalFTE;
        ResourcesLowEd->setText(FormatFTE(S.ResourcesLowFTE));
    }
    CalculateAndShowWorkdays();
}
