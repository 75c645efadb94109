#pragma once
// "Custom Report Explanation": how custom report definitions are written, shown from the custom report editor.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TCustomReportExplanationForm : public QDialog {
    Q_OBJECT
public:
    explicit TCustomReportExplanationForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
};

// The explanation's text (headings in capitals).
QString CustomReportExplanationText();
