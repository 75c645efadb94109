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
    // Shows the window modally; mrYes or mrNo. With ModalAnswerForTest set, the window is shown
    // modeless, the hook answers (and may look at the window), and it is hidden again.
    int ShowModalForUpdate();
    static std::function<int(TSoftwareUpdateForm&)> ModalAnswerForTest;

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
// true when the user chose to download the update: the program then ends (a quit is already queued
// for the event loop; the caller should stop its start-up and not show the main window).
bool RunSoftwareUpdateCheck(const std::function<void(const QString&)>& addLogo);
