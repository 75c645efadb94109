#pragma once
// Help > List of Improvements: the changes of the program's versions, newest first, in a read-only text, with OK.
// The window is made for each use, shown modally and freed again.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TSoftwareUpdatesForm : public QDialog {
    Q_OBJECT
public:
    explicit TSoftwareUpdatesForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
};

// The start-up instance; a use replaces it with a new one, and once that is freed the global stays empty.
extern TSoftwareUpdatesForm* SoftwareUpdatesForm;

// The list of changes that comes with the program.
QString ListOfImprovementsText();

// Help > List of Improvements: a new window, shown modally, then freed.
void ShowListOfImprovements(QWidget* parent);
