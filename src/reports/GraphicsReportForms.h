#pragma once
// The windows of a graphics report: "Report Options" (logos, zebra striping, the upload and its title), the
// "Report Progress" window shown while the report is made, and the preview that prints the pages and saves them
// as PDF.

#include "reports/GraphicsReport.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

// The folder of the report logos and the folder of the report PDFs.
QString GraphicsFolder();
QString ReportsFolder();

class TPrintGraphicsNewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintGraphicsNewForm(QWidget* parent = nullptr);
    ~TPrintGraphicsNewForm() override;

    int ShowModal();
    void FormShow();
    void LoadButtonClick(int n);
    // A ticked box whose logo file cannot be found is cleared again with a warning.
    void DisplayCheckBoxClick(int n);
    void LoadDefaultsClick();
    void SaveAsDefaultClick();
    void GraphicsHelpButtonClick();
    void GenerateReportButtonClick();
    // Lays the report out, uploads it when the race is registered and the upload is asked for, and shows the
    // preview. False when nothing could be shown.
    bool GenerateReport();

    // The file name label n shows, empty for "N/A".
    QString LogoName(int n) const;
    GraphicsReportOptions Options() const;

    QCheckBox* DisplayCheckBox[4] = {};
    QPushButton* LoadButton[4] = {};
    QLabel* FNameLabel[4] = {};
    QPushButton* GraphicsHelpButton;
    QPushButton* SpeedButton1;
    QPushButton* SaveButton;
    QCheckBox* ZebraStripingCheckBox;
    QLabel* LiveResultsHeading;
    QLabel* NotRegisteredLabel;
    QCheckBox* BVUploadCheckBox;
    QLineEdit* BVNameEdit;
    QPushButton* GenerateReportButton;
    QPushButton* BitBtn2;

private:
    void SetLogo(int n, const QString& name);
};

class TGraphicsReportProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphicsReportProgressForm(QWidget* parent = nullptr);
    ~TGraphicsReportProgressForm() override;
    void FormShow();
    void GeneratingDone();
    void UploadingDone();

    QWidget* ProgressPanel;
    QLabel* GeneratingReportLabel; // "Generating Report" (hidden for an upload of a PDF of the user's own)
    QLabel* GeneratingReportDone;
    QLabel* UploadingLabel;
    QLabel* UploadingDoneMark;
};

// The preview of a laid-out report: print, save as PDF.
class TGraphicsReportPreviewForm : public QDialog {
    Q_OBJECT
public:
    TGraphicsReportPreviewForm(std::shared_ptr<GraphicsReportLayout> layout, const QString& pdfName,
                               QWidget* parent = nullptr);
    void PrintButtonClick();
    void SavePdfButtonClick();

    QPrintPreviewWidget* Preview;
    QPushButton* PrintButton;
    QPushButton* SavePdfButton;
    QPushButton* CloseButton;

private:
    void Paint(QPrinter* printer);
    std::shared_ptr<GraphicsReportLayout> layout;
    QString pdfName;
};

extern TPrintGraphicsNewForm* PrintGraphicsNewForm;
extern TGraphicsReportProgressForm* GraphicsReportProgressForm;
