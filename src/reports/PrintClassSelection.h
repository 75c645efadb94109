#pragma once
// "Classes to Print": the classes of the selected block, sorted, each with a check box, and how many to print
// from each class. Reports that print chosen classes ask PrintClass.

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

class TPrintClassSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintClassSelectionForm(QWidget* parent = nullptr);
    ~TPrintClassSelectionForm() override;

    void FormShow();
    int ShowModal();
    void SpeedButton1Click(); // Check All
    void SpeedButton2Click(); // Uncheck All
    // True when the list holds this class and it is checked.
    bool PrintClass(const QString& Class) const;

    QListWidget* ClassSelection;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QComboBox* NumToPrintCombo;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

extern TPrintClassSelectionForm* PrintClassSelectionForm;
