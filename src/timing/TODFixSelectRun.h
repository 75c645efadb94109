#pragma once
// "TOD Fix - Select Run": which run of the competitor the time-of-day fix repairs. A click on a run closes
// the dialog; the caller reads RunRadio's chosen item (-1 when the dialog was closed without a choice).

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QVBoxLayout;

class TTODFixSelectRunForm : public QDialog {
    Q_OBJECT
public:
    explicit TTODFixSelectRunForm(QWidget* parent = nullptr);

    // Fills the run list from the fix in progress.
    void FormShow();
    int ItemIndex() const { return itemIndex; }
    // A click on item i (as RunRadioClick does).
    void ChooseItem(int i);

    int Who = 0;
    QLabel* Panel1;
    QGroupBox* RunRadio;
    QStringList Items;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* group;
    QVBoxLayout* runs;
    int itemIndex = -1;
};

extern TTODFixSelectRunForm* TODFixSelectRunForm;
