// The lock boxes: exactly two unlocked parameters can be simulated.
#include "QuelmarBasicMainUn.h"

#include "QuelmarWindowTexts.h"

// Does nothing while LocksAreChanging is set, so setting all four boxes at once runs no evaluation
// per box. Otherwise it recounts the checked boxes, turns off every parameter slider and the end
// date, and turns back on only the unlocked ones, and only in simulation mode with exactly two
// locks.
void TQuelmarMainFm::CheckLocksEnableSimulation()
{
    if (S.LocksAreChanging)
        return;
    S.NumberOfLocks = 0;
    for (const Quelmar::TCheckBox *lock : LockBoxes()) {
        if (lock->IsChecked())
            ++S.NumberOfLocks;
    }
    TimeTb->setEnabled(false);
    ProjectEndDE->setEnabled(false);
    ScopeTB->setEnabled(false);
    ResourcesTB->setEnabled(false);
    QualityTB->setEnabled(false);
    if (S.Simulating && ResourcesLockCB->IsChecked())
        ResourcesHighEd->setEnabled(ResourcesTB->isEnabled());
    if (!S.Simulating)
        return;
    // Example: Time and Quality locked gives two, so the scope and resources sliders and the high
    // edit come back on, while the time slider and end date stay off.
    if (S.NumberOfLocks == 2) {
        TimeTb->setEnabled(!TimeLockCB->IsChecked());
        ProjectEndDE->setEnabled(TimeTb->isEnabled());
        ScopeTB->setEnabled(!ScopeLockCB->IsChecked());
        QualityTB->setEnabled(!QualityLockCB->IsChecked());
        ResourcesTB->setEnabled(!ResourcesLockCB->IsChecked());
        ResourcesHighEd->setEnabled(ResourcesTB->isEnabled());
        UserInfoLb->setText(Quelmar::Texts::SimulateInfo());
    } else {
        UserInfoLb->setText(Quelmar::Texts::UnlockInfo());
    }
}

void TQuelmarMainFm::LockCBChange(QObject *)
{
    CheckLocksEnableSimulation();
}
