// Any byte string as an estimate file: either the estimate or the refusal with
// a message, never a crash or undefined behaviour. What opens must save as
// itself: written again and read back it gives the same bits and the same
// text, and every float and double of it reads back through the C library's
// strtof and strtod (an oracle that shares no code with the file's writer).
// The check that opening runs on its figures answers for any values, the same
// for the estimate read back. Kept scenarios, where they open, save as
// themselves too, and never change the estimate that a reader skipping them
// gets.
#include "QuelmarEstimateCheck.h"
#include "QuelmarEstimateFile.h"
#include "QuelmarScenarios.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Quelmar;

namespace {

[[noreturn]] void Fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

template <typename F>
void CheckOracle(F value, const char *name)
{
    if (std::isnan(value) || std::isinf(value))
        return;
    const QByteArray text = ExactNumber(value).toLatin1();
    const F back = sizeof(F) == sizeof(float) ? F(std::strtof(text.constData(), nullptr))
                                              : F(std::strtod(text.constData(), nullptr));
    if (std::memcmp(&back, &value, sizeof value) != 0)
        Fail(name, QString::fromLatin1(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    TEstimate estimate;
    try {
        estimate = EstimateFromJson(json);
    } catch (const EEstimateFileError &error) {
        if (error.message().isEmpty())
            Fail("refused without a reason", QString::fromLatin1(json.left(80)));
        return 0;
    }
    const QByteArray saved = EstimateToJson(estimate);
    const TEstimate back = EstimateFromJson(saved);
    if (!SameEstimate(back, estimate))
        Fail("read back differently", QString::fromUtf8(saved));
    if (EstimateToJson(back) != saved)
        Fail("saved differently the second time", QString::fromUtf8(saved));
    const QString contradiction = Contradiction(estimate);
    if (Contradiction(back) != contradiction)
        Fail("checked differently when read back", contradiction);
    const TEstimationState &s = estimate.state;
    for (const float value : {s.CalibratedTimePosition, s.ResourcesLowFTE, s.ResourcesHiFTE, s.ResourcesMiddleFTE,
                              s.PT_ResourcesTotalFTE, s.EfficiencyFactor, estimate.controls.TimeTb.value})
        CheckOracle(value, "float");
    CheckOracle(s.PT_CalibrationFactorReal, "double");
    CheckOracle(estimate.controls.ProjectStartDE.value, "date");
    // The texts in the other locale: any text, any separator.
    const TFormatSettings other{QStringLiteral("yyyy-MM-dd"),
                                estimate.settings.decimalSeparator == QLatin1String(".") ? QStringLiteral(",")
                                                                                         : QStringLiteral(".")};
    InLocale(estimate, other);

    TScenarioList scenarios;
    try {
        if (!SameEstimate(EstimateFromJson(json, nullptr, &scenarios), estimate))
            Fail("read differently with the scenarios", QString::fromLatin1(json.left(80)));
    } catch (const EEstimateFileError &error) {
        if (error.message().isEmpty())
            Fail("scenarios refused without a reason", QString::fromLatin1(json.left(80)));
        return 0;
    }
    const QByteArray withScenarios = EstimateToJson(estimate, {}, &scenarios);
    TScenarioList scenariosBack;
    if (!SameEstimate(EstimateFromJson(withScenarios, nullptr, &scenariosBack), estimate) || !(scenariosBack == scenarios))
        Fail("scenarios read back differently", QString::fromUtf8(withScenarios.left(200)));
    for (const TScenario &scenario : scenarios.Items()) {
        Contradiction(scenario.estimate);
        InLocale(scenario.estimate, other);
    }
    return 0;
}
