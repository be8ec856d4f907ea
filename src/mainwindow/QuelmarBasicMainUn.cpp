#include "QuelmarBasicMainUn.h"

#include "QuelmarAccessible.h"

#include "QuelmarDesktop.h"
#include "QuelmarDocument.h"
#include "QuelmarGuard.h"
#include "QuelmarHelpUn.h"
#include "QuelmarMappings.h"
#include "QuelmarNumbers.h"
#include "QuelmarScenariosUn.h"
#include "QuelmarText.h"
#include "QuelmarUndo.h"
#include "QuelmarVersion.h"
#include "QuelmarWindowTexts.h"

#include <QEvent>

using namespace Quelmar;

TQuelmarMainFm::TQuelmarMainFm(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    m_parameters = ParameterTable();
    // Before start-up: the help window copies this text.
    VersionAndBuildLb->setText(QStringLiteral("version " QUELMAR_VERSION "-" QUELMAR_BUILD_STAMP));
    bindEvents();
    SetMarkTexts();
    FitForDesktop(*this); // names for assistive technologies, sharp pictures
    SetSliderReadings();
    FormCreate(this);
    m_document = new TQuelmarDocument(*this);
    AddUndoItems();
    AddScenarioItems();
    AddReportItems();
}

TQuelmarMainFm::~TQuelmarMainFm()
{
    // Its handlers read this window.
    delete m_scenariosWindow;
    unbindEvents();
    // No step is read from a window half gone.
    delete m_history;
}

void TQuelmarMainFm::bindEvents()
{
    // The marks follow once the outermost handler is done, also when an error
    // ended it.
    struct TMarksFollow {
        TQuelmarMainFm &w;
        explicit TMarksFollow(TQuelmarMainFm &window) : w(window) { ++w.m_handlersRunning; }
        ~TMarksFollow()
        {
            if (--w.m_handlersRunning == 0)
                w.ShowCalibrationMarks();
        }
    };
    const auto bind = [this](void (TQuelmarMainFm::*handler)(QObject *)) {
        return [this, handler](QObject *sender) {
            const TMarksFollow follow(*this);
            (this->*handler)(sender);
        };
    };
    TimeTb->OnChange = bind(&TQuelmarMainFm::TimeTbChange);
    ScopeTB->OnChange = bind(&TQuelmarMainFm::ScopeTBChange);
    QualityTB->OnChange = bind(&TQuelmarMainFm::QualityTBChange);
    ResourcesTB->OnChange = bind(&TQuelmarMainFm::ResourcesTBChange);
    ProjectStartDE->OnChange = bind(&TQuelmarMainFm::ProjectStartDEChange);
    ProjectStartDE->OnExit = bind(&TQuelmarMainFm::ProjectStartDEExit);
    ProjectEndDE->OnChange = bind(&TQuelmarMainFm::ProjectEndDEChange);
    ResourcesLowEd->OnExit = bind(&TQuelmarMainFm::ResourcesLowEdExit);
    ResourcesHighEd->OnExit = bind(&TQuelmarMainFm::ResourcesHighEdExit);
    // A screen reader's user hears what the switch, a lock and Reset did when
    // they acted on it; the switch sets the locks without a word.
    const auto spoken = [this](auto handler, QString (TQuelmarMainFm::*said)() const) {
        return [this, handler, said](QObject *sender) {
            handler(sender);
            if (const auto *control = qobject_cast<QWidget *>(sender); control && control->hasFocus())
                Announce(this, (this->*said)());
        };
    };
    for (TCheckBox *lock : LockBoxes())
        lock->OnChange = spoken(bind(&TQuelmarMainFm::LockCBChange), &TQuelmarMainFm::InformationSaid);
    SimulationSw->OnSwitch = spoken(bind(&TQuelmarMainFm::SimulationSwSwitch), &TQuelmarMainFm::ModeSaid);
    ResetBtn->OnClick = spoken(bind(&TQuelmarMainFm::ResetBtnClick), &TQuelmarMainFm::ResetSaid);
    HelpBtn->OnClick = bind(&TQuelmarMainFm::HelpBtnClick);
}

// Qt moves the focus while it takes the window down, and a date typed but not
// yet confirmed is taken then: no handler may run on a window half gone, and
// a screen reader that asks for a slider's description then reads no mark.
void TQuelmarMainFm::unbindEvents()
{
    for (TTrackBar *slider : findChildren<TTrackBar *>()) {
        slider->OnChange = nullptr;
        slider->MarkText = nullptr;
        slider->Followed = nullptr;
    }
    for (TDateEdit *date : findChildren<TDateEdit *>())
        date->OnChange = date->OnExit = nullptr;
    for (TEdit *edit : findChildren<TEdit *>())
        edit->OnExit = nullptr;
    for (TCheckBox *lock : LockBoxes())
        lock->OnChange = nullptr;
    SimulationSw->OnSwitch = nullptr;
    ResetBtn->OnClick = HelpBtn->OnClick = nullptr;
}

std::array<TCheckBox *, 4> TQuelmarMainFm::LockBoxes() const
{
    return {TimeLockCB, ScopeLockCB, QualityLockCB, ResourcesLockCB};
}

std::array<QWidget *, 8> TQuelmarMainFm::ModeInputs() const
{
    return {TimeTb, ProjectEndDE, ProjectStartDE, ResourcesLowEd, ResourcesHighEd, ScopeTB, QualityTB, ResourcesTB};
}

void TQuelmarMainFm::FormCreate(QObject *)
{
    const TGuardFlag creating(S.FormIsCreating);
    S.LocksAreChanging = false;
    VersionAndBuildLb->setVisible(false);
    ProjectStartDE->SetDate(Today());
    S.Calibrating = true;
    S.Simulating = false;
    S.SimulationStarted = false;
    for (QWidget *input : ModeInputs())
        input->setEnabled(true);
    ResourcesMiddleEd->setEnabled(false);
    for (TCheckBox *lock : LockBoxes())
        lock->SetIsChecked(false);
    for (TCheckBox *lock : LockBoxes())
        lock->setEnabled(false);
    S.NumberOfLocks = 0;
    S.EndOfScaleDt = IncMonth(TDate(StartDate()), 3);
    ShowEndOfScale();
    S.UserMovingTimeSlider = false;
    CalculateDatesFromTimeSlider();
    S.EfficiencyFactor = kEfficiencyFactor;
    S.ResourcesHiFTE = 30;
    ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
    S.ResourcesLowFTE = 0;
    ResourcesLowEd->setText(FormatFTE(S.ResourcesLowFTE));
    S.ResourcesMiddleFTE = ToSingle(double(S.ResourcesLowFTE) + (double(S.ResourcesHiFTE) - double(S.ResourcesLowFTE)) / 2);
    ResourcesMiddleEd->setText(FormatFTE(S.ResourcesMiddleFTE));
    CalculateResourcesFromResourceSlider();
    CalculatePercentageFromScopeSlider();
    CalculatePercentageFromQualitySlider();
    SaveCalibratedValues();
    UserInfoLb->setText(Texts::CalibrateInfo());
    SetHintTextForSliders();
}

void TQuelmarMainFm::FormActivate(QObject *)
{
    RequestFocus(ProjectStartDE);
}

void TQuelmarMainFm::HelpBtnClick(QObject *)
{
    if (m_help)
        m_help->ShowAndActivate();
}

void TQuelmarMainFm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        DropBoxReturn(this);
        return;
    }
    // A box closing is part of the action that raised it: the focus stays where
    // that action put it.
    if (!TakeBoxReturn(this))
        RunUserAction([this] { FormActivate(this); });
}

void TQuelmarMainFm::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        PlaceOnScreen(*this);
    }
    QWidget::showEvent(event);
}

std::int64_t TQuelmarMainFm::StartDate() const
{
    return ProjectStartDE->Date();
}

void TQuelmarMainFm::ShowDuration()
{
    DurationEd->setText(IntToStr(S.PT_ProjectDuration));
}

void TQuelmarMainFm::ShowEndOfScale()
{
    EndOfScaleEd->setText(DateToStr(S.EndOfScaleDt));
}

void TQuelmarMainFm::ShowScopePercentage()
{
    ScopePercentageEd->setText(ShownPercentage(S.PT_ScopePercentage));
}

void TQuelmarMainFm::ShowQualityPercentage()
{
    QualityPercentageEd->setText(ShownPercentage(S.PT_QualityPercentage));
}
