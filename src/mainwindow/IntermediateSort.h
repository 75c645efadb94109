#pragma once
// "Intermediate Sort": the run and the two timing points of a split to sort by, returned as a four-character
// code (SortSelection) for SortByIntermediate. Created at start-up and reused; the custom report editor hides
// the Cancel button while it uses the dialog to choose a sort key.

#include <QDialog>

class QPushButton;
class TRadioGroup;

class TIntermediateSortForm : public QDialog {
    Q_OBJECT
public:
    explicit TIntermediateSortForm(QWidget* parent = nullptr);
    ~TIntermediateSortForm() override;

    QString SortSelection;

    // Shows the dialog modally (or through a test's handler); true when it closed with "Sort".
    bool Execute();
    void FromRadioClick();
    void ToRadioClick();
    void SortButtonClick();

    TRadioGroup* RunRadio;
    TRadioGroup* FromRadio;
    TRadioGroup* ToRadio;
    TRadioGroup* OrderRadio;
    QPushButton* SortButton;
    QPushButton* CancelButton;

private:
    bool adjusting = false;
};

extern TIntermediateSortForm* IntermediateSortForm;

// The split of an "Intermediate" sort key of the custom report editor: the dialog without its Cancel button;
// true and the code when a split was chosen.
bool IntermediateSplitForCustomReport(QString& code);
