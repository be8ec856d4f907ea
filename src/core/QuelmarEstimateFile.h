#pragma once

#include "QuelmarErrors.h"
#include "QuelmarEstimationState.h"
#include "QuelmarSaveFile.h"
#include "QuelmarText.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <type_traits>

namespace Quelmar {

class TScenarioList;

// The file's identity: a later minor version only adds members, which this
// version skips; a later major version is refused. A file without kept
// scenarios is written as 1.0, as before they were kept; one with them as 1.1.
inline constexpr char kEstimateFormat[] = "application/x-quelmar-estimate";
inline constexpr int kEstimateMajorVersion = 1;
inline constexpr int kEstimateMinorVersion = 1;
inline constexpr int kScenariosMinorVersion = 1;
// The member of a 1.1 file that holds the kept scenarios.
inline constexpr char kScenariosMember[] = "keptScenarios";
// The member that names the program and version that wrote the file
// ("Quelmar Basic 0.44"); a reader skips it, as any member beyond the
// estimate.
inline constexpr char kWriterMember[] = "writer";
inline constexpr qint64 kEstimateFileLimit = 1024 * 1024;

// The years that the date edits show; the start date always lies within.
inline constexpr std::int64_t kFirstEditYear = 100;
inline constexpr std::int64_t kLastEditYear = 9999;

// What the window shows beyond the estimation state: the controls whose value,
// text, checked, enabled or visible state changes while the program runs.
struct TSliderControl {
    float value = 0;
    bool enabled = true;
};
struct TDateControl {
    TDate value = 0; // the date-time, with the time of day the edit holds
    bool enabled = true;
};
struct TRangeControl {
    QString text;
    bool enabled = true;
};

// What a field of the controls holds, which fixes its type and how the file
// writes and checks it.
enum class TControlKind {
    Slider,      // TSliderControl: the value, 0 to 100, and the enabled state
    Bar,         // float: a bar's value, 0 to 100
    StartDate,   // TDateControl within the years the date edits show
    EndDate,     // TDateControl: any day the program reaches
    Lock,        // bool: checked
    Panel,       // bool: visible (a panel starts visible)
    RangeEdit,   // TRangeControl: the text as typed and the enabled state
    Shown,       // QString: a read-only edit's text
    WholeNumber, // QString: a label that shows a whole number
    Line,        // QString: a label's text of any length
};

template <TControlKind K>
struct TControlType {
    static_assert(K == TControlKind::Shown || K == TControlKind::WholeNumber || K == TControlKind::Line);
    using Type = QString;
};
template <>
struct TControlType<TControlKind::Slider> {
    using Type = TSliderControl;
};
template <>
struct TControlType<TControlKind::Bar> {
    using Type = float;
};
template <>
struct TControlType<TControlKind::StartDate> {
    using Type = TDateControl;
};
template <>
struct TControlType<TControlKind::EndDate> {
    using Type = TDateControl;
};
template <>
struct TControlType<TControlKind::Lock> {
    using Type = bool;
};
template <>
struct TControlType<TControlKind::Panel> {
    using Type = bool;
};
template <>
struct TControlType<TControlKind::RangeEdit> {
    using Type = TRangeControl;
};

// The one list of what the file keeps of the controls, in order: the field,
// and the control of the main window it is read from, which names it in the
// file. The struct, the file, the window's capture and restore and every
// comparison are made from it.
// clang-format off
#define QUELMAR_ESTIMATE_CONTROLS(X) \
    X(Slider, TimeTb, TimeTb) \
    X(Slider, ScopeTB, ScopeTB) \
    X(Slider, QualityTB, QualityTB) \
    X(Slider, ResourcesTB, ResourcesTB) \
    X(Bar, TotalWorkdaysTB, TotalWorkdaysTB) \
    X(StartDate, ProjectStartDE, ProjectStartDE) \
    X(EndDate, ProjectEndDE, ProjectEndDE) \
    X(Lock, TimeLockCB, TimeLockCB) \
    X(Lock, ScopeLockCB, ScopeLockCB) \
    X(Lock, QualityLockCB, QualityLockCB) \
    X(Lock, ResourcesLockCB, ResourcesLockCB) \
    X(Panel, QualityPanelVisible, QualityPanel) \
    X(RangeEdit, ResourcesLowEd, ResourcesLowEd) \
    X(RangeEdit, ResourcesHighEd, ResourcesHighEd) \
    X(Shown, EndOfScaleEd, EndOfScaleEd) \
    X(Shown, DurationEd, DurationEd) \
    X(Shown, ScopePercentageEd, ScopePercentageEd) \
    X(Shown, QualityPercentageEd, QualityPercentageEd) \
    X(Shown, QualityQualityEd, QualityQualityEd) \
    X(Shown, ResourcesMiddleEd, ResourcesMiddleEd) \
    X(Shown, ResourcesTotalFTEEd, ResourcesTotalFTEEd) \
    X(Shown, TotalWorkdaysEd, TotalWorkdaysEd) \
    X(WholeNumber, TotalWorkdaysHighLb, TotalWorkdaysHighLb) \
    X(Line, UserInfoLb, UserInfoLb)
// clang-format on

// A field's value before anything is read into it.
template <TControlKind K>
typename TControlType<K>::Type InitialControl()
{
    if constexpr (K == TControlKind::Panel)
        return true;
    else
        return {};
}

struct TEstimateControls {
#define QUELMAR_CONTROL_MEMBER(kind, member, control) \
    TControlType<TControlKind::kind>::Type member = InitialControl<TControlKind::kind>();
    QUELMAR_ESTIMATE_CONTROLS(QUELMAR_CONTROL_MEMBER)
#undef QUELMAR_CONTROL_MEMBER
};

// Calls f(name, field, kind) for every field in the order of the list, with the
// name of its control; C is TEstimateControls or const TEstimateControls.
template <typename C, typename F>
void ForEachControlField(C &controls, F &&f)
{
    static_assert(std::is_same_v<std::remove_const_t<C>, TEstimateControls>);
#define QUELMAR_CONTROL_VISIT(kind, member, control) f(#control, controls.member, TControlKind::kind);
    QUELMAR_ESTIMATE_CONTROLS(QUELMAR_CONTROL_VISIT)
#undef QUELMAR_CONTROL_VISIT
}

// One estimate as a file keeps it. The guard flags of the state are not kept:
// they are False between two events. The texts are those of the locale named
// in settings.
struct TEstimate {
    TEstimationState state;
    TEstimateControls controls;
    TFormatSettings settings;
};

// A file that cannot be read as an estimate; the message says what is wrong.
class EEstimateFileError : public EQuelmarError {
public:
    using EQuelmarError::EQuelmarError;
};

// A file as it stood when it was read or written: the size and the time of
// the last change that the file system tells, and a hash of the bytes, which
// tells a change apart where both stay (a write within the same millisecond,
// a time set back). No file: a size of -1.
struct TFileStamp {
    qint64 size = -1;
    qint64 modified = 0; // milliseconds since 1970, UTC
    QByteArray hash;

    bool operator==(const TFileStamp &) const = default;
};

// The stamp of the file as it stands now; a file that cannot be read has no
// hash.
TFileStamp FileStampOf(const QString &path);

// This program and its version, as the files it writes name their writer.
QString WriterName();

// The estimate as the JSON text of the file, with its writer. more: members of
// the file beyond the estimate, beside "state" and "controls", which a reader
// of estimates skips. scenarios: the kept scenarios, each written as the
// estimate is, under kScenariosMember; none (null or empty) writes a 1.0 file.
QByteArray EstimateToJson(const TEstimate &estimate, const QJsonObject &more = {},
                          const TScenarioList *scenarios = nullptr);
// The estimate of a file's JSON text; raises EEstimateFileError with what is
// wrong: not JSON or cut short, another format, a newer major version, a
// member named twice in one object, a value missing, of the wrong type or
// outside what the window can show. whole, when given, gets the file's object,
// with the members beyond the estimate. scenarios, when given, gets the kept
// scenarios (none for a 1.0 file, whatever it carries), each read by the
// estimate's rules, a refusal naming the scenario; without it they are skipped
// as any member beyond the estimate is.
TEstimate EstimateFromJson(const QByteArray &json, QJsonObject *whole = nullptr, TScenarioList *scenarios = nullptr);

// Every value, bit for bit, and every text the same.
bool SameEstimate(const TEstimate &a, const TEstimate &b);
// The first field, as the file names it ("state.PT_ScopePercentage",
// "controls.TimeTb.value"), whose bits or text differ; empty when none does.
QString EstimateDifference(const TEstimate &a, const TEstimate &b);

// The estimate with the texts that show numbers and dates written in another
// locale: a range edit's text that is a number there gets the new decimal
// separator (any other text stays as typed), and the FTE texts and the end of
// scale the new format.
TEstimate InLocale(const TEstimate &estimate, const TFormatSettings &settings);

// Reads a file: refuses a folder, a device, pipe or socket, an unreadable or
// empty file and one larger than kEstimateFileLimit, then parses it and
// refuses an estimate whose figures contradict each other (Contradiction).
// Raises EEstimateFileError. stamp, when given, gets the file's stamp with the
// hash of the bytes read, whole the file's object, scenarios the kept
// scenarios, each held to the same rules. disagreement, when given, takes
// the first contradiction instead of a refusal (empty when there is none).
TEstimate ReadEstimateFile(const QString &path, TFileStamp *stamp = nullptr, QJsonObject *whole = nullptr,
                           TScenarioList *scenarios = nullptr, QString *disagreement = nullptr);

// Whether the figures of an estimate being written agree as the program
// derives them: those it derived itself must; an estimate recovered as it was
// stored, although a figure disagreed, may go on disagreeing.
enum class TFigureCheck { Derived,
                          AsRecovered };

// Writes the file atomically: the old file stays as it was unless the whole new
// one has been written. Raises EEstimateFileError with the system's reason.
// stamp, when given, gets the new file's stamp; more and scenarios as for
// EstimateToJson; access as for WriteFileAtomically. Derived figures that
// contradict each other are a fault of the program (ProgramFault), and the
// file is written all the same.
void WriteEstimateFile(const QString &path, const TEstimate &estimate, TFileStamp *stamp = nullptr,
                       const QJsonObject &more = {}, const TScenarioList *scenarios = nullptr,
                       TFigureCheck figures = TFigureCheck::Derived, TFileAccess access = TFileAccess::AsUsual);

// A fault that the program finds in its own work, such as a file it writes
// whose figures disagree: a debug or sanitized build ends at once, so that
// every test fails; a release logs it once a run and goes on.
void ProgramFault(const QString &what);
// Whether ProgramFault ends the program; a test of the release's way turns it
// off, which lets the next fault be logged again.
bool ProgramFaultsAreFatal();
void SetProgramFaultsFatal(bool fatal);

// A date as the file writes it: ISO 8601, years beyond 0000 to 9999 with a sign.
QString IsoDate(std::int64_t dayNumber);
// A float or double as the file writes it: the shortest decimal that reads
// back to the same bits, "inf", "-inf", "nan", "-nan" (other NaNs with their
// bits, "nan:0x7fa00000").
QString ExactNumber(float value);
QString ExactNumber(double value);

} // namespace Quelmar
