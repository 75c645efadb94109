#pragma once
// "Time Of Day Fix": one competitor's start or finish repaired from the timing log. The window shows the log
// twenty lines at a time with the competitor's lines marked, tells on hover what a line's time would do, and a
// click takes that time into the run (TODFixModel holds the rules).

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;
class QTimer;
class TStringGrid;
struct TGridMouse;

class TTODFixForm : public QDialog {
    Q_OBJECT
public:
    explicit TTODFixForm(QWidget* parent = nullptr);

    // The competitor's slot; set by the caller before the window is shown.
    int Who = 0;

    void FormShow();
    void ChangeRunButtonClick();
    void MoveClick(int lines);
    void TODGridMouseMove(int row);
    void TODGridMouseDown(int row);
    bool TODGridKeyDown(int key);
    void ShowRun();
    void ShowCompTimes();
    void FillLogGrid();
    void UpdateNavButtons();
    void ShowLineHint(int row);

    QLabel* CompLabel;
    QLabel* RunLabel;
    QPushButton* ChangeRunButton;
    QLabel* StartLabel;
    QLabel* FinishLabel;
    QLabel* ElapsedLabel;
    TStringGrid* TODGrid;
    QFrame* PositionBar;
    QPushButton* Up1Button;
    QPushButton* Up10Button;
    QPushButton* Up100Button;
    QPushButton* Down1Button;
    QPushButton* Down10Button;
    QPushButton* Down100Button;
    QPushButton* OKButton;
    QFrame* Panel1;
    QLabel* PLabel1;
    QLabel* PLabel2;
    QLabel* PLabel3;
    QTimer* Timer1;
    int CurrentRow = -1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the run dialog; false when it was closed without a choice.
    bool ChooseRun();
};

extern TTODFixForm* TODFixForm;

// Shows the fix modally for the competitor in this slot (the click menus and the main window's button).
void ShowTODFixFor(int who, QWidget* parent);
