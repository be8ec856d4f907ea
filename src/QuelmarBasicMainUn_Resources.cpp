// The resources parameter: the total FTE within the range typed by the user.
#include "QuelmarBasicMainUn.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"
#include "QuelmarUserAction.h"

using namespace Quelmar;

void TQuelmarMainFm::CalculateResourcesFromResourceSlider()
{
    // The low edit's text is the low end's own copy; the mapping uses it whole.
    S.ResourcesLowFTE = float(Round(StrToFloat(ResourcesLowEd->text())));
    ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
    const double low = S.ResourcesLowFTE;
    const double high = S.ResourcesHiFTE;
    S.ResourcesMiddleFTE = ToSingle(low + (high - low) / 2.0);
    ResourcesMiddleEd->setText(FormatFTE(S.ResourcesMiddleFTE));
    const std::int64_t stepsFromBottom = Round(double(ResourcesTB->Max()) - double(ResourcesTB->Value()));
    const std::int64_t scale = Round(double(ResourcesTB->Max()) - double(ResourcesTB->Min()));
    S.PT_ResourcesTotalFTE = ToSingle((high - low) * double(stepsFromBottom) / double(scale) + low);
    ResourcesTotalFTEEd->setText(FormatFTE(S.PT_ResourcesTotalFTE));
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateResourceSliderFromFTE()
{
    ResourcesTB->SetValue(ResourceSliderValueForFTE(S.PT_ResourcesTotalFTE));
}

float TQuelmarMainFm::ResourceSliderValueForFTE(float TotalFTE) const
{
    const double max = ResourcesTB->Max();
    const double min = ResourcesTB->Min();
    const double high = S.ResourcesHiFTE;
    const double fromTop = (high - double(TotalFTE)) / (high - double(S.ResourcesLowFTE)) * (max - min);
    // Equal ends give NaN or an infinity, which the track bar puts at Min.
    return float(Round(fromTop));
}

void TQuelmarMainFm::ResourcesHighEdExit(QObject *)
{
    TakeTypedRange(ResourcesHighEd);
}

void TQuelmarMainFm::ResourcesLowEdExit(QObject *)
{
    TakeTypedRange(ResourcesLowEd);
}

void TQuelmarMainFm::TakeTypedRange(Quelmar::TEdit *left)
{
    // Both texts are read before anything changes: a text that is not a number
    // leaves both ends as they were.
    const float high = ToSingle(StrToFloat(ResourcesHighEd->text()));
    const float low = ToSingle(StrToFloat(ResourcesLowEd->text()));
    if (Round(high) < Round(low)) {
        ShowMessage(left == ResourcesHighEd ? QStringLiteral("Max. værdi må ikke være mindre end min. værdi")
                                            : QStringLiteral("Min. værdi må ikke være større end max. værdi"));
        ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
        ResourcesLowEd->setText(FormatFTE(S.ResourcesLowFTE));
        m_rangeRefused = true;
        return;
    }
    S.ResourcesHiFTE = high;
    S.ResourcesLowFTE = low;
    left->setText(FormatFTE(left == ResourcesHighEd ? S.ResourcesHiFTE : S.ResourcesLowFTE));
}
