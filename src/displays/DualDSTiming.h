#pragma once
// The dual course digital scoreboard: both courses side by side, each half with its competitor of interest,
// run and final digits and the last six finishers, framed in the course colour (DualDSTimingModel). A chosen
// picture can stand in place of both lists.

#include "displays/DisplayWindow.h"
#include "displays/DualDSTimingModel.h"

class TDualDSTimingForm : public TDisplayWindow {
    Q_OBJECT
public:
    explicit TDualDSTimingForm(QWidget* parent = nullptr);
    ~TDualDSTimingForm() override;
    DualDSTimingModel& Model() { return model; }
    void Timer1Timer();
    void LeadersTimerTimer();
    void Draw();

    struct Half {
        QLabel* BibLabel;
        QLabel* TeamLabel;
        QLabel* NameLabel;
        DigitRowLabels Result;
        DigitRowLabels Final;
        QTableWidget* LeadersGrid;
        QWidget* Colors[3];
    };
    Half Halves[2];
    QLabel* Image1;

protected:
    void DisplayShown() override;
    void DisplayHidden() override { model.Hide(); }

private:
    DualDSTimingModel model;
};

extern TDualDSTimingForm* DualDSTimingForm;
