// What the sliders and the workdays bar stand for in the user's units, for
// assistive technologies: the quantity shown, the quantities at the ends, the
// program's own mapping back to a slider value, and a short text.
#include "QuelmarBasicMainUn.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"
#include "QuelmarWindowTexts.h"

using namespace Quelmar;

namespace {

// The quantities come within the slider's ends; the mappings take whole units.
std::int32_t Whole(double quantity)
{
    return Low32(Round(quantity));
}

} // namespace

void TQuelmarMainFm::SetSliderReadings()
{
    TimeTb->Reading = {
        [this] { return double(S.PT_ProjectDuration); },
        // The bottom end is the start day alone, the top end the end of scale.
        [] { return 1.0; },
        [this] { return double(DaysBetween(S.EndOfScaleDt, TDate(StartDate()))) + 1.0; },
        [this](double days) { return TimeSliderValueSelectingDuration(Whole(days)); },
        [this] { return Texts::DaysEnding(S.PT_ProjectDuration, S.DateSelectedDt); },
        // Several positions may select the same day where the scale is short.
        [this](float value) { return double(DurationForTimeSliderValue(value)); },
    };
    // Scope and Quality read alike, each from its own percentage.
    const auto percentage = [](TTrackBar *bar, const std::int32_t &shown) {
        return TTrackBar::TReading{
            [&shown] { return double(shown); },
            [] { return 0.0; },
            [] { return 100.0; },
            [bar](double wanted) { return SliderValueForPercentage(bar, Whole(wanted)); },
            [&shown] { return SpokenPercentage(shown); },
            {},
        };
    };
    ScopeTB->Reading = percentage(ScopeTB, S.PT_ScopePercentage);
    QualityTB->Reading = percentage(QualityTB, S.PT_QualityPercentage);
    ResourcesTB->Reading = {
        [this] { return double(S.PT_ResourcesTotalFTE); },
        [this] { return double(S.ResourcesLowFTE); },
        [this] { return double(S.ResourcesHiFTE); },
        [this](double fte) { return ResourceSliderValueForFTE(ToSingle(fte)); },
        [this] { return Texts::FTE(S.PT_ResourcesTotalFTE); },
        {},
    };
    // In simulation, what the other unlocked parameters did after a move.
    static constexpr std::array<const char *, 4> kNames{"Time", "Scope", "Quality", "Resources"};
    for (std::size_t moved = 0; moved < m_parameters.size(); ++moved) {
        m_parameters[moved].slider->Followed = [this, moved] {
            QStringList followed;
            for (std::size_t other = 0; other < m_parameters.size(); ++other) {
                const TParameterOps &p = m_parameters[other];
                if (other != moved && !S.Calibrating && !p.lock->IsChecked() && p.slider->Reading.text)
                    followed << QLatin1String(kNames[other]) + QStringLiteral(": ") + p.slider->Reading.text();
            }
            return followed.join(QStringLiteral("; "));
        };
    }
    TotalWorkdaysTB->Reading = {
        [this] { return double(S.TotalWorkdays); },
        [] { return 0.0; },
        [this] { return double(S.TotalWorkdaysHigh); },
        {},
        [this] {
            return QStringLiteral("%1 of %2 workdays").arg(IntToStr(S.TotalWorkdays), IntToStr(S.TotalWorkdaysHigh));
        },
        {},
    };
}

QString TQuelmarMainFm::InformationSaid() const
{
    return UserInfoLb->text();
}

QString TQuelmarMainFm::ModeSaid() const
{
    const QString mode = S.Simulating ? QStringLiteral("Simulation mode. ") : QStringLiteral("Calibration mode. ");
    return mode + UserInfoLb->text();
}

QString TQuelmarMainFm::ResetSaid() const
{
    return QStringLiteral("Calibration back: Time %1; Scope %2; Quality %3; Resources %4")
        .arg(TimeTb->Reading.text(), ScopeTB->Reading.text(), QualityTB->Reading.text(), ResourcesTB->Reading.text());
}
