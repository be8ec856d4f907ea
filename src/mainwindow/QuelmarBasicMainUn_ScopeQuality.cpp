// The scope and quality parameters and the quality bands.
#include "QuelmarBasicMainUn.h"

#include "QuelmarMappings.h"
#include "QuelmarText.h"

using namespace Quelmar;

void TQuelmarMainFm::CalculatePercentageFromScopeSlider()
{
    // The percentage is derived from the thumb's value and the slider's top end. This is the
    // scope's fromSlider step in the parameter table, run before any propagation.
    S.PT_ScopePercentage = ScopePercentageFromSlider(ScopeTB->Value(), ScopeTB->Max());
    ShowScopePercentage();
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculatePercentageFromQualitySlider()
{
    S.PT_QualityPercentage = QualityPercentageFromSlider(QualityTB->Value(), QualityTB->Max());
    // The description is derived from the percentage just read, the same step QualityToLimit
    // repeats after it sets quality to 0.
    S.QualityDescription = ReturnQualityText(S.PT_QualityPercentage);
    QualityQualityEd->setText(S.QualityDescription);
    ShowQualityPercentage();
    CalculateAndShowWorkdays();
}

void TQuelmarMainFm::CalculateScopeSliderFromPercentage()
{
    // This is the scope's position step, run after a solve or a limit to move the thumb to the
    // solved percentage.
    ScopeTB->SetValue(SliderValueForPercentage(ScopeTB, S.PT_ScopePercentage));
}

void TQuelmarMainFm::CalculateQualitySliderFromPercentage()
{
    QualityTB->SetValue(SliderValueForPercentage(QualityTB, S.PT_QualityPercentage));
}

float TQuelmarMainFm::SliderValueForPercentage(const TTrackBar *Slider, std::int32_t Percentage)
{
    // Maps through the given slider's own ends, so scope and quality share it; the slider readings
    // also use it to map a wanted percentage back.
    return Quelmar::SliderValueForPercentage(Percentage, Slider->Min(), Slider->Max());
}

QString TQuelmarMainFm::ReturnQualityText(std::int32_t QualityPercentage)
{
    return QualityText(QualityPercentage);
}
