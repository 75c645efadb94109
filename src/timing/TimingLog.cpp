/*
 * Shows the timing log a page at a time and prints, searches and exports it. The form also listens
 * to the race events from its construction on, so while hidden it still passes new lines to the
 * serial copy and prints pages when asked. Display goes through NewDisplayPage, which keeps the
 * text, the current page and the buttons in step. Both kinds of printing, automatic and from the
 * dialog, end in PrintPage, which uses a replacement printer function if one has been set and a
 * real printer otherwise.
 */
#include "timing/TimingLog.h"

#include "platform/ProgramPrinter.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/WebPage.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "timing/TimingHost.h"
#include "timing/TimingLogText.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

TTimingLogForm* TimingLogForm = nullptr;

namespace {
const char* const Unit = "TimingLog";

// One job on the printer the dialog chose, or on the default printer.
void PrintOnPrinter(const QStringList& lines, const QString& title, QPrinter* chosen) {
    // Owns the default printer when one is needed; it must live until the end of the function
    // because chosen then points to it.
    std::unique_ptr<QPrinter> fallback;
    // A printer that names no device and no file (no printer was chosen and the system has none) prints nowhere.
    if (chosen && chosen->printerName().isEmpty() && chosen->outputFileName().isEmpty())
        chosen = nullptr;
    if (!chosen) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // With no printer at all the page is dropped with a log entry and no message box, since
        // this can run unattended during timing.
        if (info.isNull()) {
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__, QStringLiteral("No printer for ") + title);
            return;
        }
        fallback = std::make_unique<QPrinter>(info);
        chosen = fallback.get();
    }
    QPrinter& printer = *chosen;
    printer.setDocName(title);
    // Copies are made by the caller's loop. Leaving the dialog's count here would multiply them: 3
    // copies would come out as 9.
    printer.setCopyCount(1);
    QTextDocument doc;
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    doc.setDefaultFont(font);
    doc.setPlainText(lines.join(u'\n'));
    doc.print(&printer);
}

// Kept in a function so that it is built on first use; it starts empty, which means real printing.
LogPagePrinter& Printer() {
    static LogPagePrinter printer;
    return printer;
}

void PrintPage(const QStringList& lines, const QString& title, QPrinter* chosen = nullptr) {
    // A replacement gets the lines and the title only; the chosen printer plays no part then.
    if (Printer())
        Printer()(lines, title);
    else
        PrintOnPrinter(lines, title, chosen);
}
} // namespace

// Returns the earlier function so that the caller can put it back; an empty one restores real
// printing.
LogPagePrinter SetLogPagePrinter(LogPagePrinter printer) {
    LogPagePrinter previous = Printer();
    Printer() = std::move(printer);
    return previous;
}

TTimingLogForm::TTimingLogForm(QWidget* parent) : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TimingLogForm"));
    setWindowTitle(QStringLiteral("Timing Log"));
    setModal(false);
    resize(720, 760);
    auto* layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    Memo->setFont(mono);
    layout->addWidget(Memo, 1);
    auto* row = new QHBoxLayout;
    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    // Each handler runs inside Guarded, so that a failure in it is logged instead of escaping into
    // Qt's event loop.
    const auto button = [this, row](const QString& name, const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [handler] { Guarded(Unit, __LINE__, handler); });
        return b;
    };
    PreviousPageButton = button(QStringLiteral("PreviousPageButton"), QStringLiteral("Prev. Page"),
                                [this] { PreviousPageButtonClick(); });
    row->addWidget(PageLabel);
    NextPageButton =
        button(QStringLiteral("NextPageButton"), QStringLiteral("Next Page"), [this] { NextPageButtonClick(); });
    row->addStretch();
    PrintButton = button(QStringLiteral("PrintButton"), QStringLiteral("&Print"), [this] { PrintButtonClick(); });
    FindButton = button(QStringLiteral("FindButton"), QStringLiteral("&Find"), [this] { FindButtonClick(); });
    OpenInNotepadButton = button(QStringLiteral("OpenInNotepadButton"), QStringLiteral("Open in Notepad"),
                                 [this] { OpenInNotepadButtonClick(); });
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("&Close"), [this] { close(); });
    layout->addLayout(row);
    // Shown over the page while a print asked for from the dialog runs.
    PleaseWaitPanel = new QLabel(QStringLiteral("Printing, please wait . ."), this);
    PleaseWaitPanel->setObjectName(QStringLiteral("PleaseWaitPanel"));
    PleaseWaitPanel->setAlignment(Qt::AlignCenter);
    PleaseWaitPanel->setFrameShape(QFrame::Panel);
    PleaseWaitPanel->setAutoFillBackground(true);
    PleaseWaitPanel->resize(240, 60);
    PleaseWaitPanel->hide();
    connect(&Events(), &RaceEvents::TimingLogLineAdded, this,
            [this](const QString& line, bool printPage) { LineAdded(line, printPage); });
    connect(&Events(), &RaceEvents::TimingLogCleared, this, [this] { LogCleared(); });
    // Reads the label and both page buttons, so it can run only after they exist.
    UpdatePageControls();
}

TTimingLogForm::~TTimingLogForm() {
    // The parent window may delete the form too, so the global is cleared here; the test leaves it
    // alone if it points to another form.
    if (TimingLogForm == this)
        TimingLogForm = nullptr;
}

void TTimingLogForm::ShowLog() {
    show();
    raise();
    // Needed although showEvent loads the last page as well: a window that is already visible gets
    // no show event.
    NewDisplayPage(NumPagesInLog());
}

void TTimingLogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimizing, and must
    // not move the operator off the page being read.
    if (!event->spontaneous())
        Guarded(Unit, __LINE__, [this] { NewDisplayPage(NumPagesInLog()); });
}

// The page is not checked here. The two page buttons stay within the log because
// UpdatePageControls disables them at its ends.
void TTimingLogForm::NewDisplayPage(int page) {
    CurrentPage = page;
    Memo->setPlainText(LogPageLines(page).join(u'\n'));
    UpdatePageControls();
}

void TTimingLogForm::UpdatePageControls() {
    // The count is fetched each time because the log grows: on page 3 of 3 only the previous
    // button works, and once page 4 begins the next button does too.
    const int pages = NumPagesInLog();
    PageLabel->setText(QStringLiteral("Page %1 of %2").arg(CurrentPage).arg(pages));
    PreviousPageButton->setEnabled(CurrentPage > 1);
    NextPageButton->setEnabled(pages > CurrentPage);
}

void TTimingLogForm::PreviousPageButtonClick() {
    NewDisplayPage(CurrentPage - 1);
}

void TTimingLogForm::NextPageButtonClick() {
    NewDisplayPage(CurrentPage + 1);
}

void TTimingLogForm::LineAdded(const QString& line, bool printPage) {
    Guarded(Unit, __LINE__, [&] {
        if (isVisible()) {
            // The line shows when the window shows the last page and the line stays on it.
            if (CurrentPage == NumPagesInLog())
                Memo->appendPlainText(line);
            // Runs even when the line was not shown, because it may have started a new page.
            UpdatePageControls();
        }
        // Outside the visibility test, so the serial copy goes on while the window is hidden.
        LogSerialCopy().CopyLine(line);
        if (printPage) {
            // Printed after the handler that added the line has returned, so a slow printer never holds an
            // impulse back.
            const int page = TimingLogCount / TimingLogLinesPerPage;
            // The page is worked out before the delay and captured by value, since more lines may
            // arrive before the timer fires. With exactly two full pages in the log the division
            // gives 2. Passing this as the context drops the call if the form is destroyed first.
            QTimer::singleShot(0, this, [this, page] { Guarded(Unit, __LINE__, [&] { AutoPrintPage(page); }); });
        }
    });
}

// A hidden window needs only the empty text, as its next showing loads the last page anyway.
void TTimingLogForm::LogCleared() {
    Memo->clear();
    if (isVisible())
        NewDisplayPage(1);
}

void TTimingLogForm::AutoPrintPage(int page) {
    // Only the file name goes on the page, without its folder.
    const QString raceFile = QFileInfo(RaceHeader.FileNameLabel).fileName();
    // On the printer chosen in File > Printer Setup (the system's default until one is chosen).
    PrintPage(AutoPrintPageLines(page, raceFile, ClockNow()),
              QStringLiteral("Gondrel Software Page ") + QString::number(page), &ProgramPrinter());
}

void TTimingLogForm::PrintButtonClick() {
    const QString caption = TimingHostRegistry::Get().MainCaption();
    // Counted once, before the dialog opens, so lines that arrive while it is open do not change
    // the page limits it offers or the pages printed.
    const int pages = NumPagesInLog();
    QPrinter printer;
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setMinMax(1, pages);
    dialog.setFromTo(1, pages);
    if (ShowModalForm(dialog) != QDialog::Accepted)
        return;
    // Centred on the current window size: at 720 by 760 the 240 by 60 panel goes to 240, 350.
    PleaseWaitPanel->move((width() - PleaseWaitPanel->width()) / 2, (height() - PleaseWaitPanel->height()) / 2);
    PleaseWaitPanel->raise();
    PleaseWaitPanel->show();
    // The panel goes again on every way out of the print.
    const auto hidePanel = qScopeGuard([this] { PleaseWaitPanel->hide(); });
    PleaseWaitPanel->repaint(); // drawn now, without handling other events before the print
    if (printer.collateCopies() &&
        MessageDlg(QStringLiteral("Collate not available here!\r\rContinue ?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    // Has to be read before the loop, because PrintOnPrinter sets the same printer's copy count to
    // 1.
    const int copies = printer.copyCount();
    if (copies < 1)
        return;
    // The from and to values count only when the operator chose a page range; otherwise the whole
    // log is printed.
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int from = range ? printer.fromPage() : 1;
    const int to = range ? printer.toPage() : pages;
    // Each page of each copy is a print job of its own. Pages 2 to 3 in two copies come out as 2,
    // 3, 2, 3, and a range reaching past the end stops at the last page.
    for (int copy = 1; copy <= copies; ++copy)
        for (int p = 1; p <= pages; ++p)
            if (p >= from && p <= to)
                PrintPage(PrintPageLines(p, caption, ClockNow()),
                          caption + QStringLiteral(" Page ") + QString::number(p), &printer);
}

void TTimingLogForm::FindButtonClick() {
    QString bib;
    if (!InputQuery(QStringLiteral("Find"), QStringLiteral("Bib to find :"), bib))
        return;
    bool found = false;
    const QString text = FindBibText(bib, found);
    MessageDlg(text, mtInformation, mbOK);
}

void TTimingLogForm::OpenInNotepadButtonClick() {
    if (MyDocumentsPath.isEmpty()) {
        MessageDlg(QStringLiteral("Unable to determine 'My Documents' path"), mtError, mbOK);
        return;
    }
    const QString fileName = MyDocumentsPath + QStringLiteral("/TarnwickTimingLog.txt");
    // The same file is used each time, and Truncate discards the previous export.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        WriteDebugLog(QString::fromLatin1(Unit), __LINE__, QStringLiteral("Cannot write ") + fileName);
        return;
    }
    QStringList lines = LogFileLines(TimingHostRegistry::Get().MainCaption(), ClockNow());
    QByteArray bytes;
    // The file is opened without the Text flag, so no line ends are translated and the carriage
    // return has to be written here.
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    file.write(bytes);
    // Closed before it is handed over, so that the program opening it finds the complete text on
    // disk.
    file.close();
    OpenWebPage(QUrl::fromLocalFile(fileName).toString());
}
