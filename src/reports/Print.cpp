/*
 * Previews a finished text report and prints it, saves it to a file or hands it on for sending to
 * the live results. All of this works on the shared PrintReport: a report method or
 * ShowAttachedReport fills it, ShowModal then closes its last page and copies the lines into the
 * preview. The buttons read PrintReport.Lines and not the text box, so the report must be filled
 * before the window is shown and left unchanged while it is open.
 */
#include "reports/Print.h"

#include "platform/DialogParts.h"
#include "platform/ProgramPrinter.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/ProcessMessages.h"
#include "platform/ShowModal.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "reports/GraphicsReport.h"
#include "reports/IntermediateReports.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TPrintForm* PrintForm = nullptr;

namespace {
const char* Unit = "Print";
const QString TextFilter = QStringLiteral("Text files (*.txt)");
const QString WordFilter = QStringLiteral("Word file (*.doc)");
const QString AttachCaption = QStringLiteral("Attach to \"Brisvane\"");
// Empty until SetReportAttacher is called; AttachRTButtonClick then answers with its error message
// instead of calling it.
ReportAttacher attachReport;

// The live-results service as the attach texts name it: its web address, else its host.
QString ServiceAddress() {
    // Trimming comes before the test, so a web address of blanks alone counts as missing and the
    // host is named instead.
    const QString address = Net().LiveResultsWebAddress.trimmed();
    return address.isEmpty() ? Net().LiveResultsBaseUrl.trimmed() : address;
}
} // namespace

// There is one attacher at a time; a further call replaces the earlier one.
void SetReportAttacher(ReportAttacher attacher) {
    attachReport = std::move(attacher);
}

// Without a preview window this returns before PrintReport is touched. Otherwise the report held
// there is replaced, and the print, save and attach buttons work on the attached text.
void ShowAttachedReport(const QStringList& lines) {
    if (!PrintForm)
        return;
    // The text comes whole, its pages closed: the show step adds nothing.
    PrintReport = TextReport();
    PrintReport.Lines = PreviewLinesOfAttachedReport(lines);
    PrintReport.LineCount = 0;
    PrintForm->ShowModal();
}

QPrinter& ReportPrinter() {
    return ProgramPrinter();
}

void PrinterSetup1Click() {
    Guarded(Unit, __LINE__, [] {
        // The print dialog chooses the printer and, under its properties, the paper; it works for every
        // printer, also printing to a PDF file, where the page set-up dialog needs a system printer.
        QPrintDialog dialog(&ReportPrinter(), PrintForm ? PrintForm->parentWidget() : nullptr);
        dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
        dialog.setWindowTitle(QStringLiteral("Printer Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile);
        // The result is not needed: on OK the dialog itself writes the choices into the printer,
        // and PrintButtonClick takes its printer from ReportPrinter() too.
        ShowModalForm(dialog);
    });
}

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    resize(760, 640);
    auto* layout = new QVBoxLayout(this);
    PrintPreviewEdit = new QPlainTextEdit(this);
    PrintPreviewEdit->setObjectName(QStringLiteral("PrintPreviewEdit"));
    PrintPreviewEdit->setReadOnly(true);
    // Wrapping would break a wide report line in two and throw its columns out of line, so long
    // lines run on and are reached with the horizontal scroll bar.
    PrintPreviewEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    PrintPreviewEdit->setFont(ReportFont(8));
    PrintPreviewEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrintPreviewEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(PrintPreviewEdit, 1);
    PleaseWaitPanel = new QLabel(QStringLiteral("Printing, please wait . ."), this);
    PleaseWaitPanel->setObjectName(QStringLiteral("PleaseWaitPanel"));
    PleaseWaitPanel->setAlignment(Qt::AlignCenter);
    PleaseWaitPanel->hide();
    layout->addWidget(PleaseWaitPanel);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = NamedButton(this, QString::fromLatin1(name), caption, buttons);
        // Push buttons in a QDialog are auto-default, so without this the Enter key could press
        // one of them, such as Print.
        b->setAutoDefault(false);
        return b;
    };
    PrintButton = button("PrintButton", QStringLiteral("Print"));
    SaveToFileButton = button("SaveToFileButton", QStringLiteral("Save to File"));
    AttachRTButton = button("AttachRTButton", AttachCaption);
    PrintAttachHelpButton = button("PrintAttachHelpButton", QStringLiteral("?"));
    PrintAttachHelpButton->setFixedWidth(28);
    buttons->addStretch(1);
    BitBtn2 = button("BitBtn2", QStringLiteral("Cancel"));
    layout->addLayout(buttons);
    // Only a race registered with the live results takes attached reports (set on every show).
    AttachRTButton->setEnabled(false);

    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(SaveToFileButton, &QPushButton::clicked, this, [this] { SaveToFileButtonClick(); });
    connect(AttachRTButton, &QPushButton::clicked, this, [this] { AttachRTButtonClick(); });
    connect(PrintAttachHelpButton, &QPushButton::clicked, this, [this] { PrintAttachHelpButtonClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    if (!PrintForm)
        PrintForm = this;
}

TPrintForm::~TPrintForm() {
    if (PrintForm == this)
        PrintForm = nullptr;
}

// With GraphicsOutput off, a call with Columns 3 still gives one column. The value is written to
// the shared StartListOptions and stays there after the call.
void TPrintForm::StartList(int First, int Last, int Columns) {
    // Side-by-side lists belong to the graphics report.
    StartListOptions.NumColumns = GraphicsOutput ? Columns : 1;
    ::StartList(PrintReport, StartListOptions, First, Last);
}

// The :: reaches the free function of the same name; a plain RaceResults would find this member,
// whose parameters do not fit. The other report methods do the same.
void TPrintForm::RaceResults(int First, int Last, bool ByClass) {
    ::RaceResults(PrintReport, First, Last, ByClass);
}

void TPrintForm::DualRollingDragRaceReport(int First, int Last) {
    ::DualRollingDragRaceReport(PrintReport, First, Last);
}

void TPrintForm::RaceResultsUnlimited(int First, int Last, bool ByClass) {
    ::RaceResultsUnlimited(PrintReport, First, Last, ByClass);
}

void TPrintForm::ShowText() {
    PrintPreviewEdit->setPlainText(PrintReport.Lines.join(QLatin1Char('\n')));
    QTextCursor cursor = PrintPreviewEdit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    PrintPreviewEdit->setTextCursor(cursor);
}

// The page is closed before the text is copied, so the preview shows the same lines that the
// buttons use later. The attach button follows the current race on each show, since one window
// serves many reports.
void TPrintForm::FormShow() {
    Guarded(Unit, __LINE__, [this] {
        PrintReport.ClosePage();
        ShowText();
        AttachRTButton->setEnabled(Race.RTRaceID != 0);
    });
}

int TPrintForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

// Printing to a printer makes every page a job of its own, while printing to a file draws all
// pages into one document. With the range 2 to 3 of four pages, a printer gets two jobs; a file is
// begun at page 2, gets a new page for page 3 and skips page 4. If a painter cannot begin, the
// rest is dropped, but jobs already sent stay sent. A report without pages prints nothing.
void TPrintForm::PrintPages(QPrinter& printer) {
    const QList<QStringList> pages = SplitPreviewPages(PrintReport.Lines);
    // The range is read before the reset below, which would otherwise wipe out the user's choice.
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int fromPage = printer.fromPage();
    const int toPage = printer.toPage();
    // The range is applied here, page by page; left on the printer, the print server would apply it again to
    // each one-page job and print nothing past page 1.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    const bool toFile = !printer.outputFileName().isEmpty();
    // The widest line is taken from the whole report and not from the page being drawn, so a page
    // of short lines is not given a larger type than its neighbours.
    const int lineChars = WidestLine(PrintReport.Lines);
    std::unique_ptr<QPainter> document;
    // Only a starting value: the size is worked out when the file document begins, before its
    // first page is drawn.
    double size = 10;
    for (int n = 1; n <= pages.size(); ++n) {
        const QStringList& page = pages[n - 1];
        // Skipped pages leave the loop before newPage is reached, so they put no blank sheets into
        // a file.
        if (range && (n < fromPage || n > toPage))
            continue;
        if (!toFile) {
            printer.setDocName("Gondrel - Page " + QString::number(n));
            QPainter painter;
            if (!painter.begin(&printer))
                return;
            DrawReportPage(painter, FittingPointSize(printer, SheetLinesFor(pages), lineChars), page);
            painter.end();
            continue;
        }
        // The document is begun at the first wanted page, which need not be page 1. Beginning a
        // painter already opens a sheet, so newPage is called only from the second printed page
        // on.
        if (!document) {
            printer.setDocName(QStringLiteral("Gondrel"));
            document = std::make_unique<QPainter>();
            if (!document->begin(&printer))
                return;
            size = FittingPointSize(printer, SheetLinesFor(pages), lineChars);
        } else {
            printer.newPage();
        }
        DrawReportPage(*document, size, page);
    }
    // Ending the painter completes the file. There is no document when the pages went to a printer
    // or none lay in the range.
    if (document)
        document->end();
}

void TPrintForm::PrintButtonClick() {
    Guarded(Unit, __LINE__, [this] {
        QPrinter& printer = ReportPrinter();
        // An empty report still counts as one page here, so that the dialog never gets a range
        // whose end lies before its start.
        const int pages = qMax(1, PreviewPageCount(PrintReport.Lines));
        // PrintPages leaves the printer's range at 0 to 0, so it is set anew before each dialog.
        printer.setFromTo(1, 1);
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, pages);
        if (ShowModalForm(dialog) != QDialog::Accepted)
            return;
        PleaseWaitPanel->show();
        // Printing keeps the event loop busy until it ends; handling the waiting events now lets
        // the panel be painted first.
        ProcessMessages();
        PrintPages(printer);
        PleaseWaitPanel->hide();
    });
}

void TPrintForm::SaveToFileButtonClick() {
    Guarded(Unit, __LINE__, [this] {
        // Only Retry after a wrong extension goes round again, with a fresh dialog; every other
        // outcome returns. With the text filter chosen, "start" becomes "start.txt", "START.TXT"
        // is taken as it is, and "start.doc" brings up the error.
        for (;;) {
            QFileDialog dialog(this, QStringLiteral("Save as . . ."));
            dialog.setObjectName(QStringLiteral("SaveDialog1"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // The overwrite question is asked further down, once the extension has been added. The
            // dialog would check "start" and miss an existing "start.txt".
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setNameFilters({TextFilter, WordFilter});
            if (ShowModalForm(dialog) != QDialog::Accepted)
                return;
            QString fileName = dialog.selectedFiles().value(0);
            if (fileName.isEmpty() || QFileInfo(fileName).isDir())
                return;
            // Any filter other than the Word one counts as text, which decides both the extension
            // and the bytes written.
            const bool text = dialog.selectedNameFilter() != WordFilter;
            if (QFileInfo(fileName).suffix().isEmpty())
                fileName += text ? QStringLiteral(".txt") : QStringLiteral(".doc");
            const QString wanted = text ? QStringLiteral("txt") : QStringLiteral("doc");
            if (QFileInfo(fileName).suffix().compare(wanted, Qt::CaseInsensitive) != 0) {
                if (MessageDlg(fileName + "\r\r" + "Invalid extension for type of file selected", mtError,
                               mbRetryCancel) == mrRetry)
                    continue;
                return;
            }
            if (QFileInfo::exists(fileName) &&
                MessageDlg(fileName + " already exists" + "\r\r" + "Do you want to overwrite this file ?",
                           mtConfirmation, mbYesNo) != mrYes)
                return;
            if (!EnsureWritable(fileName))
                return;
            QFile file(fileName);
            const QByteArray bytes = text ? PreviewTextFile(PrintReport.Lines) : PreviewRtfFile(PrintReport.Lines);
            // A write that takes fewer bytes than were offered is reported just like a file that
            // cannot be opened.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
                MessageDlg("Unable to write to file:\r\r" + fileName, mtError, mbOK);
                return;
            }
            return;
        }
    });
}

void TPrintForm::AttachRTButtonClick() {
    Guarded(Unit, __LINE__, [this] {
        // The button is disabled for such a race, but this method is public and can be called
        // without it.
        if (Race.RTRaceID == 0)
            return;
        QString name;
        if (!InputQuery(QStringLiteral("Name for Report"), QStringLiteral("Name (max 20 characters)"), name))
            return;
        // The prompt only states the limit, so it is enforced here: of 25 typed characters the
        // first 20 are kept.
        name = name.left(20);
        const QString text = AttachedReportText(PrintReport.Lines);
        // The attacher is called only if one is set. None set and a false result end in the same
        // message, and the preview stays open for another try.
        if (!attachReport || !attachReport(name, text)) {
            MessageDlg(AttachCaption + " - " + name + "\r\r" +
                           "The report could not be queued for sending: too many reports and messages are waiting.",
                       mtError, mbOK);
            return;
        }
        MessageDlg(AttachCaption + " - " + name + "\r\r" + "Your report has been queued for sending to " +
                       ServiceAddress() + "\r\r" + "The report will be sent once the Print Preview screen is closed.",
                   mtInformation, mbOK);
    });
}

// The service address is looked up at each click and not stored with the window.
void TPrintForm::PrintAttachHelpButtonClick() {
    MessageDlg(AttachCaption + "\r\r" + "This option sends the report to " + ServiceAddress() +
                   " so that it can be viewed there with the other results of the race.\r\r" +
                   "You can send any number of reports each with a different name\r(you'll be prompted for a name) "
                   "and they can be removed if needed\rusing the option from the 'Brisvane' page.\r\r"
                   "You have to register your race from the 'Brisvane' page\rand be online before you can use this "
                   "option.",
               mtInformation, mbOK);
}
