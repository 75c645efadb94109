#pragma once
// "Set Assigned Start Times": published start times for the block, from a first start, one interval apart,
// in groups of a given size. The dialog applies the times itself once its preview is accepted. Created anew
// for each use.

#include <QDialog>

class FocusHooks;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TAssignedStartForm : public QDialog {
    Q_OBJECT
public:
    explicit TAssignedStartForm(QWidget* parent = nullptr);
    ~TAssignedStartForm() override;

    qint32 StartTime = 0;      // first start, time of day in ms
    qint32 CustomInterval = 0; // ms
    qint32 FirstComp = 1;
    qint32 LastComp = 0;
    qint32 NumComps = 0;

    int ShowModal();
    void FormShow();
    // Leaving the first-start or custom-interval box.
    void FirstStartTimeEditExit();
    void CustomTimeEditExit();
    void NumPerIntervalExit();
    void IntervalClick();
    // The interval of the chosen button, in ms.
    qint32 Interval() const;
    void BitBtn1Click();
    // A character typed into the time boxes (digits, ":" and ".") or the group size (digits); false: refused.
    static bool FirstStartTimeEditKeyPress(QChar key);
    static bool NumPerIntervalKeyPress(QChar key);

    QLabel* InfoLabel;
    QLineEdit* FirstStartTimeEdit;
    QLineEdit* NumPerInterval;
    QLineEdit* CustomTimeEdit;
    QRadioButton* Button15;
    QRadioButton* Button30;
    QRadioButton* Button45;
    QRadioButton* ButtonMinute;
    QRadioButton* ButtonCustom;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusHooks* Hooks;
};

extern TAssignedStartForm* AssignedStartForm;
