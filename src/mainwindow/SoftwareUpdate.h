#pragma once
// The window that offers a newer version: the list of changes, the current version, a note and
// the question "Download and Install?" with Yes and No.

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TSoftwareUpdateForm : public QDialog {
    Q_OBJECT
public:
    explicit TSoftwareUpdateForm(QWidget* parent = nullptr);

    // CurrentLabel := "Current Version: 6.05 rev 5" (also run on every show).
    void FormShow();
    // Shows the window modally (through ShowModalForm); mrYes, or mrNo however else it closes.
    int ShowModalForUpdate();

    QPlainTextEdit* Memo1;
    QLabel* CurrentLabel;
    QLabel* NoteLabel;
    QLabel* Image1;
    QLabel* Label2;
    QPushButton* YesButton;
    QPushButton* NoButton;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TSoftwareUpdateForm* SoftwareUpdateForm;

// The start-up update check with the update window (created when it does not exist yet). addLogo
// receives each logo name the reply offers (for both logo boxes of the live-results page). Returns
// true when the user chose to download the update: nothing is queued here, so the caller ends the
// program itself (stops its start-up and does not show the main window or start the event loop).
bool RunSoftwareUpdateCheck(const std::function<void(const QString&)>& addLogo);
