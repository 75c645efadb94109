#pragma once
// "Manage Attached Reports": the reports attached to the race on the live results, as the service listed them;
// the selected one is fetched back into the print preview or deleted from the service.

#include "online/LiveResultsExtra.h"

#include <QDialog>

class QPushButton;
class TStringGrid;

class TRTManageAttachmentsForm : public QDialog {
    Q_OBJECT
public:
    explicit TRTManageAttachmentsForm(QWidget* parent = nullptr);

    // Fills the grid from ReportList.
    void FormShow();
    // "View / Print Report": fetches the selected report and shows it in the print preview.
    void PrintButtonClick();
    // "Delete Report": deletes the selected report from the service and takes its row out.
    void DeleteButtonClick();
    int ShowModal();

    // The list of attached reports as the service returned it.
    QString ReportList;
    // The grid's rows below the heading, as the grid shows them.
    QList<AttachedReportRow> Rows;

    TStringGrid* ReportsGrid;
    QPushButton* PrintButton;
    QPushButton* DeleteButton;
    QPushButton* CloseButton;

private:
    // The selected row's index in Rows and its report id (0: no report).
    int SelectedRow(qint32& id) const;
    void ShowRows();
};

extern TRTManageAttachmentsForm* RTManageAttachmentsForm;

// "Manage Attached Reports" (the live-results page's button): asks, fetches the list, shows the window.
void BVManageReportsButtonClick();
