// The workdays overview at the bottom of the window.
#include "QuelmarBasicMainUn.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"

#include <cmath>
#include <limits>

using namespace Quelmar;

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// Totals that do not fit the 32-bit field stand at its ends; NaN gives 0.
std::int32_t SaturatedTotal(double workdays)
{
    if (std::isnan(workdays))
        return 0;
    if (workdays >= double(kInt32Max))
        return std::int32_t(kInt32Max);
    if (workdays <= double(kInt32Min))
        return std::int32_t(kInt32Min);
    return Low32(Round(workdays));
}

} // namespace

void TQuelmarMainFm::CalculateAndShowWorkdays()
{
    // Short projects count their weekdays, one per full-time person; longer
    // ones the share of calendar days that the efficiency factor gives.
    const std::int32_t days = S.PT_ProjectDuration;
    const double fte = S.PT_ResourcesTotalFTE;
    if (days >= 1 && days <= 6)
        S.TotalWorkdays = SaturatedTotal(double(days) * fte);
    else if (days >= 7 && days <= 13)
        S.TotalWorkdays = SaturatedTotal(double(days - 2) * fte);
    else if (days >= 14 && days <= 20)
        S.TotalWorkdays = SaturatedTotal(double(days - 4) * fte);
    else
        S.TotalWorkdays = SaturatedTotal(double(days) * fte * double(S.EfficiencyFactor));
    TotalWorkdaysEd->setText(IntToStr(S.TotalWorkdays));

    // The scale lives in the label's text; it only ever grows.
    S.TotalWorkdaysHigh = Low32(Round(StrToFloat(TotalWorkdaysHighLb->text())));
    if (S.TotalWorkdays >= S.TotalWorkdaysHigh) {
        S.TotalWorkdaysHigh = GrownWorkdaysScale(S.TotalWorkdays);
        TotalWorkdaysHighLb->setText(IntToStr(S.TotalWorkdaysHigh));
    }

    const double max = TotalWorkdaysTB->Max();
    const double min = TotalWorkdaysTB->Min();
    const double high = S.TotalWorkdaysHigh;
    const double share = (high - double(S.TotalWorkdays)) / high;
    const std::int64_t fromRight = Round(share * (max - min));
    TotalWorkdaysTB->SetValue(ToSingle(max - double(fromRight)));
}
