#pragma once
// "Define RTNM Screens": the descriptions of the 30 text-output screens that the timing screen offers, kept in
// the settings file.

#include <QDialog>

class QPushButton;
class TStringGrid;

class TRTNMDefineForm : public QDialog {
    Q_OBJECT
public:
    explicit TRTNMDefineForm(QWidget* parent = nullptr);

    // The grid from the settings.
    void FormShow();
    // The descriptions back into the settings, which are saved.
    void OKButtonClick();

    TStringGrid* Grid;
    QPushButton* OKButton;
};
