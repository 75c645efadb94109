/*
 * Shows a start list or a result list as editable text and prints it line by line on the timer's
 * printer. Both public functions go through ShowReport, which creates the dialog, fills the memo,
 * runs it modally and destroys it. The memo must be filled before ShowModal, because FormShow
 * counts its lines. On OK the text goes to the printer-timer box when one is connected, otherwise
 * through SendToPrinter.
 */
#include "timerinput/PTBReport.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/RaceHeader.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/TimerPrinting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QVBoxLayout>
#include <memory>

TPTBReportForm* PTBReportForm = nullptr;

namespace {
const char* Unit = "PTBReport";
}

TPTBReportForm::TPTBReportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PTBReportForm"));
    setWindowTitle(QStringLiteral("Report to Timer - Preview"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    PTBMemo = new QPlainTextEdit(this);
    PTBMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, one row on the screen is one printed line, and the fixed-width font keeps
    // the columns aligned as on paper.
    PTBMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    PTBMemo->setFont(fixed);
    PTBMemo->setMinimumSize(260, 320);
    layout->addWidget(PTBMemo, 1);
    auto* copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("Copies"), this));
    CopiesEdit = new QSpinBox(this);
    CopiesEdit->setRange(1, 10);
    copies->addWidget(CopiesEdit);
    LinesLabel = new QLabel(this);
    copies->addWidget(LinesLabel, 1);
    layout->addLayout(copies);
    layout->addWidget(new QLabel(QStringLiteral("This can edit this before printing if needed!"), this));
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // Printing finishes before the dialog closes, since OKButtonClick reads the memo and the copy
    // count. Cancel closes without printing.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Guarded(Unit, __LINE__, [this] { OKButtonClick(); });
        done(mrOk);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TPTBReportForm::~TPTBReportForm() {
    if (PTBReportForm == this)
        PTBReportForm = nullptr;
}

void TPTBReportForm::PTBStartList(int First, int Last) {
    PTBMemo->setPlainText(PTBStartListLines(RaceHeader.FileNameLabel, First, Last).join(u'\n'));
}

void TPTBReportForm::PTBResults(int First, int Last) {
    PTBMemo->setPlainText(PTBResultLines(RaceHeader.FileNameLabel, First, Last).join(u'\n'));
}

int TPTBReportForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

// Each showing starts again at one copy. A text block is one line here, so the label gives the
// length of the list as it was filled in.
void TPTBReportForm::FormShow() {
    CopiesEdit->setValue(1);
    LinesLabel->setText(QString::number(PTBMemo->document()->blockCount()) + QStringLiteral(" lines per copy"));
}

// Prints the text as it stands now, with the operator's edits. The copies are the outer loop, so
// lines A and B in two copies come out as A, B, A, B. An empty memo still splits into one empty
// line per copy. For the box, MakePTBLine pads or cuts each line to 24 characters.
void TPTBReportForm::OKButtonClick() {
    const QStringList lines = PTBMemo->toPlainText().split(u'\n');
    for (int copy = 1; copy <= CopiesEdit->value(); ++copy)
        for (const QString& line : lines) {
            // The box prints whether or not timer printing is switched on.
            if (PTBConnected)
                PTBLibrary().PTB_WriteToPrinter(PTBHandle, MakePTBLine(line));
            else
                SendToPrinter(line);
        }
}

namespace {
void ShowReport(QWidget* parent, bool results, int First, int Last) {
    Guarded(Unit, __LINE__, [=] {
        // The form is freed when this block ends, also when an exception leaves it. Having a
        // parent does no harm: a QObject takes itself off its parent's list when it is destroyed.
        std::unique_ptr<TPTBReportForm> form(new TPTBReportForm(parent));
        PTBReportForm = form.get();
        if (results)
            form->PTBResults(First, Last);
        else
            form->PTBStartList(First, Last);
        form->ShowModal();
    });
    PTBReportForm = nullptr;
}
} // namespace

void ShowPTBStartList(QWidget* parent, int First, int Last) {
    ShowReport(parent, false, First, Last);
}

void ShowPTBResults(QWidget* parent, int First, int Last) {
    ShowReport(parent, true, First, Last);
}
