#pragma once
// "Minimum / Maximum Time": two edits and OK / Cancel; the single course screen reads the edits.

#include <QDialog>

class QLineEdit;

class TSetMinimumTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetMinimumTimeForm(QWidget* parent = nullptr);
    QLineEdit* MinimumTimeEdit;
    QLineEdit* MaximumTimeEdit;
};
