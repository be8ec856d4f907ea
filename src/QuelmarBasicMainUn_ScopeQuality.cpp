// The scope and quality parameters and the quality bands.
#include "QuelmarBasicMainUn.h"

#include "QuelmarNumbers.h"
#include "QuelmarText.h"

using namespace Quelmar;

// The top of the slider is 100 %: percentage = 100 - value*100/max, using integer division. For
// example, value 250 of max 1000 gives 100 - 25 = 75.
void TQuelmarMainFm::CalculatePercentageFromScopeSlider()
{
    const std::int64_t value = Round(ScopeTB->Value());
    const std::int64_t max = Round(ScopeTB->Max());
    S.PT_ScopePercentage = Low32(Sub64(100, Div64(Mul64(value, 100), max)));
    ShowScopePercentage();
    CalculateAndShowWorkdays();
}

// For example, value 33.4 with max 100 gives 3340 hundredths / 100 = 33, so 67 %. The description
// is then refreshed from the new percentage.
void TQuelmarMainFm::CalculatePercentageFromQualitySlider()
{
    // Rounded to hundredths, then cut to a whole number.
    const std::int32_t hundredths = Low32(Round(double(QualityTB->Value()) * 100.0));
    const std::int64_t max = Round(QualityTB->Max());
    S.PT_QualityPercentage = Low32(Sub64(100, Div64(hundredths, max)));
    S.QualityDescription = ReturnQualityText(S.PT_QualityPercentage);
    QualityQualityEd->setText(S.QualityDescription);
    ShowQualityPercentage();
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateScopeSliderFromPercentage()
{
    ScopeTB->SetValue(SliderValueForPercentage(ScopeTB, S.PT_ScopePercentage));
}

void TQuelmarMainFm::CalculateQualitySliderFromPercentage()
{
    QualityTB->SetValue(SliderValueForPercentage(QualityTB, S.PT_QualityPercentage));
}

// Reverses the percentage mapping, measured down from the span. With Min 0 and Max 200, 75 % gives
// 75*200/100 = 150, so the result is 200 - 150 = 50.
float TQuelmarMainFm::SliderValueForPercentage(const TTrackBar *Slider, std::int32_t Percentage)
{
    const double max1 = Slider->Max();
    const double min1 = Slider->Min();
    const double max2 = Slider->Max();
    const double min2 = Slider->Min();
    const std::int64_t span = Round(max2 - min2);
    const std::int64_t fromTop = Div64(Mul64(Percentage, span), 100);
    return ToSingle((max1 - min1) - double(fromTop));
}

// The bands are inclusive upper bounds checked in order, so 45 falls in 40–59, "Very good".
// Negative values and anything above 100 give "Unknown".
QString TQuelmarMainFm::ReturnQualityText(std::int32_t QualityPercentage)
{
    struct Band {
        std::int32_t upTo;
        const char *text;
    };
    static constexpr Band kBands[] = {
        {9, "Very bad"},
        {19, "Bad"},
        {29, "Acceptable"},
        {39, "Good"},
        {59, "Very good"},
        {79, "Excellent"},
        {100, "Extremely high"},
    };
    if (QualityPercentage < 0)
        return QStringLiteral("Unknown");
    for (const Band &band : kBands) {
        if (QualityPercentage <= band.upTo)
            return QString::fromLatin1(band.text);
    }
    return QStringLiteral("Unknown");
}
