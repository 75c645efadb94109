/*
 * Lists the reports attached to a race and lets the user view or delete one.
 * BVManageReportsButtonClick fetches the list and stores the raw reply in ReportList before it
 * calls ShowModal, whose FormShow parses it into Rows and fills the grid. Rows and the grid must
 * stay in step, one row apart because of the heading, since both report buttons find their report
 * through SelectedRow. A deletion goes to the service first and changes Rows only once that has
 * succeeded.
 */
#include "online/RTManageAttachments.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ProcessMessages.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TRTManageAttachmentsForm* RTManageAttachmentsForm = nullptr;

namespace {
const char* const Unit = "RTManageAttachments";
}

TRTManageAttachmentsForm::TRTManageAttachmentsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RTManageAttachmentsForm"));
    setWindowTitle(QStringLiteral("Manage Attached Reports"));
    resize(380, 420);
    auto* column = new QVBoxLayout(this);
    ReportsGrid = new TStringGrid(this);
    ReportsGrid->setObjectName(QStringLiteral("ReportsGrid"));
    ReportsGrid->SetColCount(2);
    ReportsGrid->SetRowCount(2);
    ReportsGrid->SetFixedRows(1);
    ReportsGrid->SetRowSelect(true);
    column->addWidget(ReportsGrid, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = NamedButton(this, QString::fromLatin1(name), caption, buttons);
        // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
        // pressed in the grid could set off one of them.
        b->setAutoDefault(false);
        return b;
    };
    PrintButton = button("PrintButton", QStringLiteral("View / Print Report"));
    DeleteButton = button("DeleteButton", QStringLiteral("Delete Report"));
    buttons->addStretch(1);
    CloseButton = button("CloseButton", QStringLiteral("Close"));
    column->addLayout(buttons);

    connect(PrintButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { PrintButtonClick(); }); });
    connect(DeleteButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { DeleteButtonClick(); }); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    if (!RTManageAttachmentsForm)
        RTManageAttachmentsForm = this;
    // The form's own members no longer exist when this signal comes, so only the pointer is
    // compared.
    connect(this, &QObject::destroyed, [this] {
        if (RTManageAttachmentsForm == this)
            RTManageAttachmentsForm = nullptr;
    });
}

// Rewrites the whole grid from Rows, so it must follow each change to that list. Three reports
// give four grid rows: the heading in row 0 and Rows[0] to Rows[2] in rows 1 to 3.
void TRTManageAttachmentsForm::ShowRows() {
    ReportsGrid->SetRowCount(int(Rows.size()) + 1);
    ReportsGrid->SetRowTexts(0, {QString(), QStringLiteral("Report Name")});
    for (int i = 0; i < Rows.size(); ++i)
        ReportsGrid->SetRowTexts(i + 1, {Rows[i].id, Rows[i].name});
}

void TRTManageAttachmentsForm::FormShow() {
    // Column 0 holds the report's id at the service: there, but not to be seen.
    ReportsGrid->SetColWidth(0, 1);
    ReportsGrid->SetColWidth(1, 300);
    Rows = AttachedReportRows(ReportList);
    ShowRows();
    // Row 0 is the heading, so the selection starts on the first report.
    ReportsGrid->SetRow(1);
}

// FormShow reads ReportList, so the caller must have set it before this call.
int TRTManageAttachmentsForm::ShowModal() {
    Guarded(Unit, __LINE__, [this] { FormShow(); });
    return ShowModalForm(*this);
}

// Takes the heading off the grid's row number: grid row 3 gives index 2, while the heading gives
// -1 and id 0. The index is returned even when it lies outside Rows, so a caller must test id
// before using it.
int TRTManageAttachmentsForm::SelectedRow(qint32& id) const {
    const int row = ReportsGrid->Row() - 1;
    id = row >= 0 && row < Rows.size() ? StrToIntSafe(Rows[row].id) : 0;
    return row;
}

void TRTManageAttachmentsForm::PrintButtonClick() {
    qint32 id = 0;
    const int row = SelectedRow(id);
    // An id other than 0 comes only with an index inside Rows, so Rows[row] below needs no check
    // of its own.
    if (id == 0)
        return;
    const QString name = Rows[row].name;
    if (MessageDlg("'" + name + "'" + "\r\r" + "It may take a few seconds to retrieve the report." + "\r\r" +
                       "Continue?",
                   mtConfirmation, mbOKCancel) != mrOk)
        return;
    // Handles pending events, such as the repainting after the question box has closed, before the
    // fetch begins.
    ProcessMessages();
    QString reply;
    // Only a failed connection stops here; the reply of any other outcome goes on to the viewer.
    if (FetchAttachedReport(Race.RTRaceID, id, reply) == ServiceReply::NoConnect) {
        MessageDlg(ErrorConnectingToSite, mtError, mbOK);
        return;
    }
    ViewAttachedReport(AttachedReportLines(reply));
}

void TRTManageAttachmentsForm::DeleteButtonClick() {
    qint32 id = 0;
    const int row = SelectedRow(id);
    if (id == 0)
        return;
    const QString name = Rows[row].name;
    if (MessageDlg("'" + name + "'" + "\r\r" + "This report will be deleted from the Brisvane site." + "\r\r" +
                       "Continue?",
                   mtConfirmation, mbOKCancel) != mrOk)
        return;
    // Stricter than the fetch above: any outcome but Ok leaves the row in place, so the grid does
    // not drop a report whose deletion was not confirmed.
    if (DeleteAttachedReport(Race.RTRaceID, id) != ServiceReply::Ok) {
        MessageDlg(ErrorConnectingToSite, mtError, mbOK);
        return;
    }
    // row is the index in Rows, not the grid's row number; ShowRows then fills the grid anew from
    // the shortened list.
    DeleteAttachedReportRow(Rows, row);
    ShowRows();
    MessageDlg(QStringLiteral("Report successfully deleted"), mtInformation, mbOK);
}

void BVManageReportsButtonClick() {
    // Without a registered race there is no id to ask the service about.
    if (Race.RTRaceID == 0 || !RTManageAttachmentsForm)
        return;
    if (MessageDlg(QStringLiteral("The names of any reports attached to this race are first fetched from the "
                                  "Brisvane site.\r\rThis may take a few seconds.\r\rContinue?"),
                   mtConfirmation, mbOKCancel) != mrOk)
        return;
    ProcessMessages();
    QString reply;
    switch (ListAttachedReports(Race.RTRaceID, reply)) {
    case ServiceReply::Ok:
        RTManageAttachmentsForm->ReportList = reply;
        RTManageAttachmentsForm->ShowModal();
        break;
    // A reply without the mark is taken as an empty list and reported as information, not as an
    // error; the window stays closed.
    case ServiceReply::NoMark:
        MessageDlg(QStringLiteral("No Attached Reports found for this race"), mtInformation, mbOK);
        break;
    case ServiceReply::NoConnect:
        MessageDlg(ErrorConnectingToSite, mtError, mbOK);
        break;
    }
}
