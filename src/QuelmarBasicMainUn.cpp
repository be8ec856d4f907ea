/*
 * Builds the main window and gives it its starting state. The constructor publishes the window
 * through the global pointer, creates the widgets and binds each control's callback to a member
 * handler. FormCreate then fills the calibration-mode defaults: all locks unchecked and disabled,
 * a time scale ending three months after the start date, and a resources range of 0 to 30 FTE. It
 * ends by saving these values as the calibrated snapshot. The document is attached only after
 * that. Activation, first show and a few helpers that write state fields into their edits complete
 * the file.
 */
#include "QuelmarBasicMainUn.h"

#include "QuelmarApplication.h"
#include "QuelmarDesktop.h"
#include "QuelmarDocument.h"
#include "QuelmarHelpUn.h"
#include "QuelmarNumbers.h"
#include "QuelmarText.h"

#include <QEvent>

using namespace Quelmar;

// Set by the constructor. Cleared by the destructor only while it still points at the window being
// destroyed.
TQuelmarMainFm *QuelmarMainFm = nullptr;

TQuelmarMainFm::TQuelmarMainFm(QWidget *parent) : QWidget(parent)
{
    QuelmarMainFm = this;
    setupUi(this);
    bindEvents();
    FitForDesktop(*this); // names for assistive technologies, sharp pictures
    FormCreate(this);
    // Built after FormCreate, so the document is given a window whose controls and state are
    // already filled.
    m_document = new TQuelmarDocument(*this);
}

TQuelmarMainFm::~TQuelmarMainFm()
{
    if (QuelmarMainFm == this)
        QuelmarMainFm = nullptr;
}

void TQuelmarMainFm::bindEvents()
{
    // Turns a handler's member pointer into a callable that captures this and forwards the sender,
    // the form every control callback takes.
    const auto bind = [this](void (TQuelmarMainFm::*handler)(QObject *)) {
        return [this, handler](QObject *sender) { (this->*handler)(sender); };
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
    TimeLockCB->OnChange = bind(&TQuelmarMainFm::TimeLockCBChange);
    ScopeLockCB->OnChange = bind(&TQuelmarMainFm::ScopeLockCBChange);
    QualityLockCB->OnChange = bind(&TQuelmarMainFm::QualityLockCBChange);
    ResourcesLockCB->OnChange = bind(&TQuelmarMainFm::ResourcesLockCBChange);
    SimulationSw->OnSwitch = bind(&TQuelmarMainFm::SimulationSwSwitch);
    ResetBtn->OnClick = bind(&TQuelmarMainFm::ResetBtnClick);
    HelpBtn->OnClick = bind(&TQuelmarMainFm::HelpBtnClick);
}

void TQuelmarMainFm::FormCreate(QObject *Sender)
{
    // Stays set through every step below and is cleared only as the last one.
    S.FormIsCreating = true;
    S.LocksAreChanging = false;
    VersionAndBuildLb->setVisible(false);
    ProjectStartDE->SetDate(Today());
    S.Calibrating = true;
    S.Simulating = false;
    S.SimulationStarted = false;
    // Calibration mode: the sliders, the end date and the high edit are open. The middle edit is
    // computed, never typed.
    for (QWidget *control : {static_cast<QWidget *>(TimeTb), static_cast<QWidget *>(ProjectEndDE),
                             static_cast<QWidget *>(ScopeTB), static_cast<QWidget *>(QualityTB),
                             static_cast<QWidget *>(ResourcesTB), static_cast<QWidget *>(ResourcesHighEd)})
        control->setEnabled(true);
    ResourcesMiddleEd->setEnabled(false);
    ResourcesLowEd->setEnabled(true);
    for (TCheckBox *lock : {TimeLockCB, ScopeLockCB, QualityLockCB, ResourcesLockCB})
        lock->SetIsChecked(false);
    // Unchecked first, then disabled: the locks stay out of reach until simulation.
    for (TCheckBox *lock : {TimeLockCB, ScopeLockCB, QualityLockCB, ResourcesLockCB})
        lock->setEnabled(false);
    S.NumberOfLocks = 0;
    S.EndOfScaleDt = IncMonth(TDate(StartDate()), 3);
    ShowEndOfScale();
    S.UserMovingTimeSlider = false;
    CalculateDatesFromTimeSlider(Sender);
    S.EfficiencyFactor = 0.6f;
    S.ResourcesHiFTE = 30;
    ResourcesHighEd->setText(FormatFTE(S.ResourcesHiFTE));
    S.ResourcesLowFTE = 0;
    ResourcesLowEd->setText(FormatFTE(S.ResourcesLowFTE));
    // The midpoint is taken in double and narrowed. With 0 and 30 it is 15, which FormatFTE shows
    // with one decimal.
    S.ResourcesMiddleFTE = ToSingle(double(S.ResourcesLowFTE) + (double(S.ResourcesHiFTE) - double(S.ResourcesLowFTE)) / 2);
    ResourcesMiddleEd->setText(FormatFTE(S.ResourcesMiddleFTE));
    CalculateResourcesFromResourceSlider(Sender);
    CalculatePercentageFromScopeSlider(Sender);
    CalculatePercentageFromQualitySlider(Sender);
    // Runs after every derivation above, so the snapshot holds the values just computed.
    SaveCalibratedValues(Sender);
    UserInfoLb->setText(QStringLiteral("Calibrate sliders according to estimates and other parameters"));
    SetHintTextForSliders(Sender);
    S.FormIsCreating = false;
}

void TQuelmarMainFm::FormActivate(QObject *)
{
    RequestFocus(ProjectStartDE);
}

void TQuelmarMainFm::HelpBtnClick(QObject *)
{
    QuelmarHelpFm->ShowAndActivate();
}

void TQuelmarMainFm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Each activation, not only the first, puts the focus back on the start date, run as a user
    // action.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunUserAction(this, [this] { FormActivate(this); });
}

void TQuelmarMainFm::showEvent(QShowEvent *event)
{
    // Centred on the first show only; later shows keep the position the window has.
    if (!m_placed) {
        m_placed = true;
        CentreOnScreen(this);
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
    // A percentage of 80 shows as "80%".
    ScopePercentageEd->setText(IntToStr(S.PT_ScopePercentage) + QLatin1Char('%'));
}

void TQuelmarMainFm::ShowQualityPercentage()
{
    QualityPercentageEd->setText(IntToStr(S.PT_QualityPercentage) + QLatin1Char('%'));
}
