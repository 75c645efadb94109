#pragma once
// "Tarnwick Timing": the time-of-day display, a large 12-hour clock with a line of text above and two below
// (the three texts kept in "Defaults.xml"), and "Digital Scoreboard - Time - Edit Text", their editor with a
// small preview.

#include "displays/DisplayWindow.h"

#include <QDialog>

class QLineEdit;

// The clock's eight digit labels and its three text labels, on the display and in the editor's preview.
struct ClockLabels {
    QLabel* Digits[8] = {};
    QLabel* TopLabel = nullptr;
    QLabel* BottomLabel1 = nullptr;
    QLabel* BottomLabel2 = nullptr;
    void Build(QWidget* parent, double scale);
    void ShowClockDigits(const QString& text);
    void ShowTexts(const QString& top, const QString& bottom1, const QString& bottom2);
    QString DigitsText() const;
};

class TDSTODForm : public TDisplayWindow {
    Q_OBJECT
public:
    explicit TDSTODForm(QWidget* parent = nullptr);
    ~TDSTODForm() override;
    void Timer1Timer();
    ClockLabels Clock;

protected:
    void DisplayShown() override { Timer1Timer(); }
};

class TDSTODEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TDSTODEditForm(QWidget* parent = nullptr);
    void FormShow();
    void BitBtn1Click();
    void ClearButtonClick();
    void Timer1Timer();
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    ClockLabels Preview;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer;
};

extern TDSTODForm* DSTODForm;
extern TDSTODEditForm* DSTODEditForm;
