#pragma once
// The time-of-day dialog with intermediates: the time-of-day dialog plus intermediates 1..10 with their
// splits (single and dual course races) or lap times (XC/MTB/running races), and speed traps 1..3 with
// their speeds. It takes the place of the plain dialog when the competitor has intermediates or the race
// has speed traps.

#include "mainwindow/EditTOD.h"
#include "platform/OneBased.h"

class TEditTODIntermediatesForm : public TEditTODForm {
    Q_OBJECT
public:
    explicit TEditTODIntermediatesForm(QWidget* parent = nullptr);

    int NumIntermediates = 0;
    int NumSpeedTraps = 0;

    OneBased<QLineEdit*, 10> IntEdit;       // Int1Edit..Int10Edit
    OneBased<QLabel*, 10> IntLabel;         // Int1Label..Int10Label
    OneBased<QLabel*, 11> Run1IntLabel;     // Run1Int1Label..Run1Int11Label
    OneBased<QLineEdit*, 3> SpeedStartEdit; // Speed1StartEdit..Speed3StartEdit
    OneBased<QLineEdit*, 3> SpeedEndEdit;   // Speed1EndEdit..Speed3EndEdit
    OneBased<QLabel*, 3> Run1SpeedLabel;    // Run1Speed1Label..Run1Speed3Label
    OneBased<QLabel*, 3> SpeedRowLabel;     // Label23..Label25: "1", "2", "3"
    QLabel* Label7;
    QLabel* Label22;
    QLabel* Label26;
    QLabel* Label27;

    bool IntEditExit(int n);
    // Trap n's start (end false) or end field left: read, normalised and stored into T at once.
    bool SpeedEditExit(int n, bool end);
    void ComputeDisplays();

protected:
    void ShowMore() override;
    QLineEdit* FirstRefusedMore() override;
    void OKMore() override;
    void TimesChanged() override { ComputeDisplays(); }

private:
    bool RollingDrag() const;
};

extern TEditTODIntermediatesForm* EditTODIntermediatesForm;
