// The lock boxes: exactly two unlocked parameters can be simulated.
#include "QuelmarBasicMainUn.h"

void TQuelmarMainFm::CheckLocksEnableSimulation(QObject *)
{
    // Skipped while a batch of boxes is being set, so the recount happens once all four are in
    // place.
    if (S.LocksAreChanging)
        return;
    S.NumberOfLocks = 0;
    for (const Quelmar::TCheckBox *lock : {TimeLockCB, ScopeLockCB, QualityLockCB, ResourcesLockCB}) {
        if (lock->IsChecked())
            ++S.NumberOfLocks;
    }
    // All five inputs start disabled; only simulation with exactly two locks reopens the unlocked
    // ones.
    TimeTb->setEnabled(false);
    ProjectEndDE->setEnabled(false);
    ScopeTB->setEnabled(false);
    ResourcesTB->setEnabled(false);
    QualityTB->setEnabled(false);
    // The resource slider was just disabled, so in simulation with resources locked this disables
    // the high edit.
    if (S.Simulating && ResourcesLockCB->IsChecked())
        ResourcesHighEd->setEnabled(ResourcesTB->isEnabled());
    if (!S.Simulating)
        return;
    // Example: with time and scope locked, the quality and resources sliders and the high edit
    // open, while the end date stays closed with the time slider.
    if (S.NumberOfLocks == 2) {
        TimeTb->setEnabled(!TimeLockCB->IsChecked());
        ProjectEndDE->setEnabled(TimeTb->isEnabled());
        ScopeTB->setEnabled(!ScopeLockCB->IsChecked());
        QualityTB->setEnabled(!QualityLockCB->IsChecked());
        ResourcesTB->setEnabled(!ResourcesLockCB->IsChecked());
        ResourcesHighEd->setEnabled(ResourcesTB->isEnabled());
        UserInfoLb->setText(QStringLiteral("Simulate by moving sliders up and down"));
    } else {
        UserInfoLb->setText(QStringLiteral("Unlock exactly two sliders to simulate"));
    }
}

void TQuelmarMainFm::TimeLockCBChange(QObject *Sender)
{
    CheckLocksEnableSimulation(Sender);
}

void TQuelmarMainFm::ScopeLockCBChange(QObject *Sender)
{
    CheckLocksEnableSimulation(Sender);
}

void TQuelmarMainFm::QualityLockCBChange(QObject *Sender)
{
    CheckLocksEnableSimulation(Sender);
}

void TQuelmarMainFm::ResourcesLockCBChange(QObject *Sender)
{
    CheckLocksEnableSimulation(Sender);
}
