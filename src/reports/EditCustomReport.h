#pragma once
// "Edit Custom Report": one custom report definition in four sections of definition lines (top of page, class
// or team header, result header, competitor lines), its sort keys and page length. It saves the definition as a
// ".GondrelReport" file in the races folder, previews the report in its own memo and prints it through the
// print preview. The report menus create it for one use: to design a new report, edit a stored one, or print a
// stored one without showing it.

#include "reports/IntermediateSortChooser.h"
#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TEditCustomReportForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditCustomReportForm(QWidget* parent = nullptr);
    ~TEditCustomReportForm() override;

    // Controls <-> CustomReportDef.
    void CopyFromScreen();
    void CopyToScreen();

    // False when nothing was written (no report name, or the file could not be written).
    bool SaveButtonClick();
    void BitBtn1Click();
    void PreviewButtonClick();
    void PrintButtonClick();
    void HelpButtonClick();
    // The sort key of list 1..3 was chosen.
    void SortComboChosen(int key);
    // Sorts, then lays the report out into the memo (ToPrint false) or the print preview, which is then shown.
    void CustomReportOutput(bool ToPrint);

    QLineEdit* ReportNameEdit;
    QPushButton* HelpButton;
    QPushButton* SaveButton;
    QPushButton* PrintButton;
    QPlainTextEdit* ReportMemo;
    QPushButton* PreviewButton;
    QListWidget* ListBox1;
    QTabWidget* PageControl1;
    QComboBox* NumToPLinesCombo;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    // The twenty definition edits: ToP1Edit, Edit1..Edit4 (top of page), Edit5..Edit9 (class or team header),
    // Edit10..Edit14 (result header), Edit15..Edit19 (competitor lines).
    QLineEdit* LineEdit[4][5];
    QButtonGroup* TopOfPageRadio;
    QButtonGroup* ClassTeamRadio;
    QCheckBox* FinalResultOnlyCheckBox;
    QCheckBox* SortCheckBox;
    QComboBox* SortCombo[3];
    QLabel* IntermediateLabel[3];
    QComboBox* LinesPerPageCombo;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TEditCustomReportForm* EditCustomReportForm;

// The report menus' actions.
void DesignNewCustomReport();
void CustomReportPrintClick(const QString& caption);
void CustomReportEditClick(const QString& caption);
