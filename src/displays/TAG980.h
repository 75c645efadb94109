#pragma once
// "TAG HL 980 Options": the display option and the brightness of the HL 980 boards (scoreboard types 16, 26).

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

class TTAG980Form : public QDialog {
    Q_OBJECT
public:
    // The combos store their choice into the settings at once.
    explicit TTAG980Form(QWidget* parent = nullptr);

    QComboBox* OutputCombo;
    QComboBox* IntensityCombo;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
};
