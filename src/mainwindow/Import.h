#pragma once
// The "Import" window: the user picks a comma- or tab-separated file, says how it is laid out and what each
// column is used for, sees the first records in a preview and imports them into the open race. Created for
// one import (File > Import), shown modally and freed when it closes. The work itself is in ImportLib.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class QToolButton;
class TMainForm;
class TRadioGroup;
class TStringGrid;

class TImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportForm(QWidget* parent = nullptr);

    // The file choice and first reading, then the window shown modally; returns its modal result.
    int ShowModal();
    void FormShow();

    // Reads the whole data file to size the column table and the preview's columns.
    void ReadImportFile();
    // Mode 1 fills the preview's data rows, mode 2 imports; false only when the user cancels the import at
    // the question about the missing "Bib" column.
    bool RunImport(int mode);
    void StoreImportOptions();

    // Handlers.
    void SeparatorRadioGroupClick();
    void LinesToIgnoreChange();
    void SpeedButton1Click();
    void USCSADownloadHelpButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    void OKButtonClick();
    void Timer1Timer();
    // A use was chosen in row (1-based) of the column table.
    void FieldDefineChange(int row);

    // The column table, row n (1-based): "Column " + n and its use.
    int FieldDefineRowCount() const;
    QString FieldDefineKey(int row) const;
    QString FieldDefineUse(int row) const;
    // Chooses a use for row n as the user does from its drop-down list.
    void ChooseFieldDefineUse(int row, const QString& use);
    QStringList FieldDefinePickItems(int row) const;

    // The data file in use.
    QString FileName;
    int NumColumns = 0;
    bool CloseWanted = false;

    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QGroupBox* GroupBox2;
    TRadioGroup* SeparatorRadioGroup;
    TRadioGroup* DuplicatesRadio;
    QLabel* Label1;
    QLineEdit* LinesToIgnore;
    QSpinBox* UpDown1;
    QLabel* Label4;
    QTableWidget* FieldDefine;
    QToolButton* SpeedButton1;
    QToolButton* USCSADownloadHelpButton;
    QToolButton* LoadButton;
    QToolButton* SaveButton;
    QGroupBox* GroupBox1;
    TStringGrid* Preview;
    QPushButton* OKButton;
    QPushButton* BitBtn2;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddFieldDefineRow(int n, const QString& use);
    void RequestClose();
    // The uses of the preview's columns (row 1, trimmed).
    QStringList PreviewUses() const;
    // The records of the data file after the lines to ignore; false (with the message shown and the window
    // closing) when the file is not delimited text.
    bool ReadRecords(QStringList& records);
    bool filling = false;
};

// Sets the main window's "&Import" entry to open the window.
void InstallImport(TMainForm* form);
