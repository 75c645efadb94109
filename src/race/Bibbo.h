#pragma once
// "Bibbo on First": the small window that chooses how many of the best starters of run 1 start run 2 in
// reverse order, and whether that number grows over ties. It is created once and keeps its choices for the
// rest of the program run; confirming it writes them into BibboChoice, which SortBibbo reads.

#include "race/Sort.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TBibboForm : public QDialog {
    Q_OBJECT
public:
    explicit TBibboForm(QWidget* parent = nullptr);

    // The choices as the controls show them.
    BibboChoiceType Choice() const;
    // Shown modally (through ShowModalForm, so a test can answer it); true when the user confirmed with OK.
    bool Execute();

    void OKButtonClick();
    void CancelButtonClick();

    QLabel* Label1;
    QComboBox* ComboBox1;
    QCheckBox* ExpandCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    // The number can only be picked from the list: every key sent to the combo box is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TBibboForm* BibboForm;
