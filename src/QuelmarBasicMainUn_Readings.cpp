// What the sliders and the workdays bar stand for in the user's units, for
// assistive technologies: the quantity shown, the quantities at the ends, the
// program's own mapping back to a slider value, and a short text.
#include "QuelmarBasicMainUn.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"

using namespace Quelmar;

namespace {

// The quantities come within the slider's ends; the mappings take whole units.
std::int32_t Whole(double quantity)
{
    return Low32(Round(quantity));
}

QString Percent(std::int32_t percentage)
{
    return IntToStr(percentage) + QStringLiteral(" %");
}

} // namespace

void TQuelmarMainFm::SetSliderReadings()
{
    TimeTb->Reading = {
        [this] { return double(S.PT_ProjectDuration); },
        // The bottom end is the start day alone, the top end the end of scale.
        [] { return 1.0; },
        [this] { return double(DaysBetween(S.EndOfScaleDt, TDate(StartDate()))) + 1.0; },
        [this](double days) { return TimeSliderValueForDuration(Whole(days)); },
        [this] {
            const QString days = S.PT_ProjectDuration == 1 ? QStringLiteral("1 day")
                                                           : IntToStr(S.PT_ProjectDuration) + QStringLiteral(" days");
            return days + QStringLiteral(", ends ") + DateToStr(S.DateSelectedDt);
        },
    };
    ScopeTB->Reading = {
        [this] { return double(S.PT_ScopePercentage); },
        [] { return 0.0; },
        [] { return 100.0; },
        [this](double percentage) { return SliderValueForPercentage(ScopeTB, Whole(percentage)); },
        [this] { return Percent(S.PT_ScopePercentage); },
    };
    QualityTB->Reading = {
        [this] { return double(S.PT_QualityPercentage); },
        [] { return 0.0; },
        [] { return 100.0; },
        [this](double percentage) { return SliderValueForPercentage(QualityTB, Whole(percentage)); },
        [this] { return Percent(S.PT_QualityPercentage); },
    };
    ResourcesTB->Reading = {
        [this] { return double(S.PT_ResourcesTotalFTE); },
        [this] { return double(S.ResourcesLowFTE); },
        [this] { return double(S.ResourcesHiFTE); },
        [this](double fte) { return ResourceSliderValueForFTE(ToSingle(fte)); },
        [this] { return FormatFTE(S.PT_ResourcesTotalFTE) + QStringLiteral(" FTE"); },
    };
    TotalWorkdaysTB->Reading = {
        [this] { return double(S.TotalWorkdays); },
        [] { return 0.0; },
        [this] { return double(S.TotalWorkdaysHigh); },
        {},
        [this] {
            return QStringLiteral("%1 of %2 workdays").arg(IntToStr(S.TotalWorkdays), IntToStr(S.TotalWorkdaysHigh));
        },
    };
}
