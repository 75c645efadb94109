#pragma once
// Move mode: a small tool window that, while it shows, moves the grid's selected block before the next
// competitor clicked in the grid. Created at start-up and reused; it performs at most one move per showing.

#include <QDialog>

class QLabel;
class QPushButton;

class TMoveForm : public QDialog {
    Q_OBJECT
public:
    explicit TMoveForm(QWidget* parent = nullptr);
    ~TMoveForm() override;

    qint32 FirstComp = 0;
    qint32 LastComp = 0;

    // Shows the window modeless for the block first..last.
    void ShowFor(int first, int last);
    // Moves the block before the target slot; the window closes in every case.
    void MoveTo(int Target);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* CancelButton;

signals:
    // The main window's list buttons are to be disabled while the window shows, and enabled again after.
    void ListButtonsEnabled(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

extern TMoveForm* MoveForm;
