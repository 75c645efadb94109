#pragma once
// "Export Competitors": picks the columns, their order, the delimiter, quoting, header line and time format,
// shows a preview and writes the competitors Start..Fini to a delimited text file. The choices are kept in
// ExportOptions and can be saved to and loaded from ".GondrelExport" files in the "Export Settings" folder.
// The lines themselves are built by ExportLib (core).

#include "mainwindow/ExportLib.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TMainForm;
class TRadioGroup;

class TExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportForm(QWidget* parent = nullptr);

    // First and last competitor slot to export; set before the window is shown.
    int Start = 1;
    int Fini = 0;

    int ShowModal();
    void FormShow();

    // The window's choices: Fields to Export under their display names, and the four option controls.
    ExportLayout Layout() const;
    QString ExportCompetitorLine(int index) const;
    QString ExportHeaderLine() const;
    QString FormatExportTime(qint32 ms, int width, int decimals) const;
    void ExportFillAvailable();
    void ExportApplyStoredColumns();
    void RefreshExportPreview();
    void StoreExportOptions();

    // ---- Handlers ----
    void Right1ButtonClick();
    void Left1ButtonClick();
    void RightAllButtonClick();
    void LeftAllButtonClick();
    void UpButtonClick();
    void DownButtonClick();
    void ClearButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    void OKButtonClick();

    QLabel* Label1;
    QListWidget* Available;
    QListWidget* ToExport;
    QToolButton* Right1Button;
    QToolButton* Left1Button;
    QToolButton* RightAllButton;
    QToolButton* LeftAllButton;
    QToolButton* UpButton;
    QToolButton* DownButton;
    QLabel* Label4;
    TRadioGroup* DelimiterRadio;
    TRadioGroup* TimesFormatRadio;
    QCheckBox* TextQuoted;
    QCheckBox* HeaderLine;
    QToolButton* LoadButton;
    QToolButton* SaveButton;
    QToolButton* ClearButton;
    QLabel* NumberLabel;
    QGroupBox* PreviewBox;
    QPlainTextEdit* PreviewMemo;
    QPushButton* OKButton;
    QPushButton* BitBtn2;

private:
    // Writes the data file (the OK steps after the dialog); false when nothing was written.
    void WriteDataFile();
    // Fills the controls from ExportOptions and the lists from the race, as when the window is shown.
    void FillFromOptions();
    bool Showing = false;
};

// File (Race) > "&Export": warns when the race has no competitors, otherwise exports the grid's block.
void Export1Click();
// Sets the main window's "&Export" entry to open this window.
void InstallExport(TMainForm* form);
