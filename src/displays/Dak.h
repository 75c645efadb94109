#pragma once
// "Dak Control": the window of the Daktronics board (DakBoard): two serial ports, three UDP targets, the
// display type, the custom frame and text, the series of pages and the memo of what went out. It lives from
// start-up until the main window closes; its DakTimer sends once a second whether or not it shows.
// "Send to Dak" (TDakCompSelectForm) chooses which list the main window sends.

#include "displays/DakBoard.h"

#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTimer;

class TDakForm : public QWidget {
    Q_OBJECT
public:
    explicit TDakForm(QWidget* parent = nullptr);
    ~TDakForm() override;

    DakBoard& Board() { return board; }
    // The port boxes' items: "none" and the ports present.
    void SetPortItems(const QStringList& ports);
    void DakPortBox1Change();
    void DakPortBox2Change();
    void UDPCheckBoxClick(int target);
    void SetCustomTextButtonClick();
    void SetCustomFrameButtonClick();
    void DisplayTypeRadioClick(int index);
    void SeriesGridClick(int row);
    void DakTimerTimer();
    void Draw();

    QComboBox* DakPortBox1;
    QComboBox* DakPortBox2;
    QLineEdit* UDPIPEdit[3];
    QLineEdit* UDPPortEdit[3];
    QCheckBox* UDPCheckBox[3];
    QPlainTextEdit* Memo1;
    QButtonGroup* DisplayTypeRadio;
    QSpinBox* SecondsPerPageEdit;
    QLabel* SeriesFrameLabel;
    QTableWidget* SeriesGrid;
    QTimer* DakTimer;

private:
    DakBoard board;
    bool drawing = false;
};

class TDakCompSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TDakCompSelectForm(QWidget* parent = nullptr);
    // The chosen item, -1 when none.
    int ItemIndex() const;
    QButtonGroup* RadioGroup1;
};

extern TDakForm* DakForm;
