#pragma once
// The print preview "Print Preview": the report being built (PrintReport) shown page by page in a fixed-pitch
// text box, printed page by page through the print dialog's page range, saved as text (".txt") or rich text
// (".doc"), or attached to the race on the live results (queued there, sent by the live-results send cycle).

#include "reports/PrintPreview.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QFileDialog;

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    // The report routines of the menus: they rebuild PrintReport; the caller then shows the window.
    void StartList(int First, int Last, int Columns);
    void RaceResults(int First, int Last, bool ByClass);
    void RaceResultsUnlimited(int First, int Last, bool ByClass);
    void DualRollingDragRaceReport(int First, int Last);

    // Closes the report's last page and shows the text (the show step); ShowModal runs it and the modal seam.
    void FormShow();
    int ShowModal();
    void PrintButtonClick();
    void SaveToFileButtonClick();
    // Asks a name (at most 20 characters) and queues the report, as "^^^"-joined lines, for the live results.
    void AttachRTButtonClick();
    void PrintAttachHelpButtonClick();
    // Prints the pages of the preview on the printer in its page range (all pages, or FromPage..ToPage).
    // A file printer (PDF) gets one document with every page; a real printer one job per page, titled
    // "Gondrel - Page " + the page number.
    void PrintPages(QPrinter& printer);

    QPlainTextEdit* PrintPreviewEdit;
    QLabel* PleaseWaitPanel;
    QPushButton* PrintButton;
    QPushButton* SaveToFileButton;
    QPushButton* AttachRTButton;
    QPushButton* PrintAttachHelpButton;
    QPushButton* BitBtn2;

private:
    void ShowText();
};

extern TPrintForm* PrintForm;

// Queues an attached report (its name and its "^^^"-joined text) for the live results; false when it was refused.
// Installed at start-up by the program (the live-results queue); without one the attach says it failed.
using ReportAttacher = std::function<bool(const QString& name, const QString& text)>;
void SetReportAttacher(ReportAttacher attacher);

// Shows a report fetched back from the live results (its lines as attached) in the print preview, modally.
void ShowAttachedReport(const QStringList& lines);

// The program's printer: File > Printer Setup chooses it and its paper; the print preview prints on it.
QPrinter& ReportPrinter();
// File > "P&rinter Setup": the printer and its paper, chosen in the print dialog of the report printer.
void PrinterSetup1Click();
