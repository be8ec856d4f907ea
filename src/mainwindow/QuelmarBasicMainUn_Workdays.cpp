// The workdays overview at the bottom of the window.
#include "QuelmarBasicMainUn.h"

#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"

using namespace Quelmar;

void TQuelmarMainFm::CalculateAndShowWorkdays()
{
    S.TotalWorkdays = TotalWorkdaysFor(S.PT_ProjectDuration, S.PT_ResourcesTotalFTE, S.EfficiencyFactor);
    TotalWorkdaysEd->setText(IntToStr(S.TotalWorkdays));

    // The scale lives in the label's text; it only ever grows.
    S.TotalWorkdaysHigh = Low32(Round(StrToFloat(TotalWorkdaysHighLb->text())));
    if (S.TotalWorkdays >= S.TotalWorkdaysHigh) {
        S.TotalWorkdaysHigh = GrownWorkdaysScale(S.TotalWorkdays);
        TotalWorkdaysHighLb->setText(IntToStr(S.TotalWorkdaysHigh));
    }

    TotalWorkdaysTB->SetValue(
        WorkdaysBarValue(S.TotalWorkdays, S.TotalWorkdaysHigh, TotalWorkdaysTB->Min(), TotalWorkdaysTB->Max()));
}
