#pragma once
// The explanation windows of the scoreboard pages: "Custom Scoreboard Instructions" (the custom scoreboard's
// templates) and "Scoreboard Text Formats" (the two text outputs). Each is a read-only text with an OK button.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TScoreboardHelpForm : public QDialog {
    Q_OBJECT
public:
    TScoreboardHelpForm(const QString& objectName, const QString& title, const QString& text,
                        QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
};

QString CustomScoreboardInstructionsText();
QString TextScoreboardFormatsText();
