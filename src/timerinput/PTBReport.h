#pragma once
// "Report to Timer - Preview": a start list or the results of a block of competitors as 24-character lines,
// editable before they are printed on the timer's printer, in as many copies as asked for.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TPTBReportForm : public QDialog {
    Q_OBJECT
public:
    explicit TPTBReportForm(QWidget* parent = nullptr);
    ~TPTBReportForm() override;

    void PTBStartList(int First, int Last);
    void PTBResults(int First, int Last);
    int ShowModal();
    void FormShow();
    // OK: every line of the preview, CopiesEdit times.
    void OKButtonClick();

    QPlainTextEdit* PTBMemo;
    QSpinBox* CopiesEdit;
    QLabel* LinesLabel;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

extern TPTBReportForm* PTBReportForm;

// The main window's "Reports to Timer" entries: the dialog for list slots First..Last, shown and freed.
void ShowPTBStartList(QWidget* parent, int First, int Last);
void ShowPTBResults(QWidget* parent, int First, int Last);
