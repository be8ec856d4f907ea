// The resources parameter: the total FTE within the range typed by the user.
#include "QuelmarBasicMainUn.h"

#include "QuelmarErrors.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"
#include "QuelmarUserAction.h"

using namespace Quelmar;

void TQuelmarMainFm::CalculateResourcesFromResourceSlider()
{
    // The low edit's text is the low end's own copy; the mapping uses it whole.
    double low = 0;
    try {
        low = StrToFloat(ResourcesLowEd->text());
    } catch (const EConvertError &) {
        // A move that cannot read it changes nothing, the thumb included: it
        // stays where the total it shows was read.
        ResourcesTB->SetValueAtLoad(ResourcesTB->PreviousValue());
        throw;
    }
    S.ResourcesLowFTE = float(Round(low));
    ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
    S.ResourcesMiddleFTE = ResourcesMiddle(S.ResourcesLowFTE, S.ResourcesHiFTE);
    ResourcesMiddleEd->setText(FormatFTE(S.ResourcesMiddleFTE));
    S.PT_ResourcesTotalFTE = ResourcesTotalFromSlider(S.ResourcesLowFTE, S.ResourcesHiFTE, ResourcesTB->Value(),
                                                      ResourcesTB->Min(), ResourcesTB->Max());
    ResourcesTotalFTEEd->setText(FormatFTE(S.PT_ResourcesTotalFTE));
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateResourceSliderFromFTE()
{
    ResourcesTB->SetValue(ResourceSliderValueForFTE(S.PT_ResourcesTotalFTE));
}

float TQuelmarMainFm::ResourceSliderValueForFTE(float TotalFTE) const
{
    return Quelmar::ResourceSliderValueForFTE(TotalFTE, S.ResourcesLowFTE, S.ResourcesHiFTE, ResourcesTB->Min(),
                                              ResourcesTB->Max());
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
    if (RangeRefused(high, low)) {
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
