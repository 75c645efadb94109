#pragma once
// The Options dialog: the data folder, the seconds between automatic saves, the minutes between
// backups and the number of backups kept. Created on demand, shown modally and freed.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QLabel* Label2; // the data folder shown
    QToolButton* ChangeButton;
    QLineEdit* SecondsPerSaveEdit;
    QComboBox* ComboBox2; // backup every ... minutes
    QComboBox* ComboBox3; // number of backups to keep
    QToolButton* SpeedButton1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel

    // Fills the controls from the settings, then shows the dialog modally; the modal result.
    int ShowModal();
    void FormShow();
    void ChangeButtonClick();
    void SpeedButton1Click();
    // OK: takes the settings (and a changed data folder, once confirmed) and closes the dialog.
    void BitBtn1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TOptionsForm* OptionsForm;

// Edit > Options: creates the dialog, shows it modally and frees it; the modal result.
int ShowOptionsDialog(QWidget* parent);
