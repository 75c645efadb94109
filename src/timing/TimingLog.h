#pragma once
// "Timing Log": the log of every timing event, 55 lines a page, with find, print and the text file opened in
// the default editor. It follows the log as lines are added; a page filled while automatic printing is on is
// printed after the impulse that filled it has been handled, never inside the poll.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Prints one page of lines as one job with a title. The program prints on the default printer; tests install
// a recorder. An empty function restores the printer.
using LogPagePrinter = std::function<void(const QStringList& lines, const QString& title)>;
LogPagePrinter SetLogPagePrinter(LogPagePrinter printer);

class TTimingLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TTimingLogForm(QWidget* parent = nullptr);
    ~TTimingLogForm() override;

    // Shows the window modeless (its last page).
    void ShowLog();
    void NewDisplayPage(int page);
    void UpdatePageControls();
    void PreviousPageButtonClick();
    void NextPageButtonClick();
    void PrintButtonClick();
    void FindButtonClick();
    void OpenInNotepadButtonClick();
    // A line was added (the log's hook): shown on the last page, copied to the serial port, page print queued.
    void LineAdded(const QString& line, bool printPage);
    void LogCleared();
    // Prints page p as the automatic print does.
    void AutoPrintPage(int page);

    int CurrentPage = 0;
    QPlainTextEdit* Memo;
    QLabel* PageLabel;
    QPushButton* PreviousPageButton;
    QPushButton* NextPageButton;
    QPushButton* PrintButton;
    QPushButton* FindButton;
    QPushButton* OpenInNotepadButton;
    QPushButton* BitBtn1;
    QLabel* PleaseWaitPanel;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TTimingLogForm* TimingLogForm;
