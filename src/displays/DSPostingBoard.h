#pragma once
// The posting board: every competitor in bib order, 50 a page in two columns, with run (or course) results,
// ranks and the final; the pages turn by themselves and recent finishers stand out in yellow.

#include "displays/DisplayWindow.h"
#include "displays/PublicDisplays.h"

class TDSPostingBoardForm : public TDisplayWindow {
    Q_OBJECT
public:
    explicit TDSPostingBoardForm(QWidget* parent = nullptr);
    ~TDSPostingBoardForm() override;
    PostingBoardModel& Model() { return model; }
    void LeadersTimerTimer();
    void Draw();

    QTableWidget* LeadersGrid;
    QLabel* RaceNameLabel;
    QLabel* PageLabel;
    QLabel* BVLabel;
    QLabel* DesignedLabel;

protected:
    void DisplayShown() override;
    void DisplayHidden() override { model.Hide(); }

private:
    PostingBoardModel model;
};

extern TDSPostingBoardForm* DSPostingBoardForm;
