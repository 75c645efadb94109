#pragma once
// "Assign Bibs": bibs for the block from a first bib, with a check list of the bibs to use. Unticking a bib
// (or all odd or even ones) lets the next free bib take its place; bibs of competitors outside the block are
// marked " *" and skipped. Created anew for each use.

#include "mainwindow/ListToolsLib.h"

#include <QDialog>

class FocusHooks;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TAssignBibsForm : public QDialog {
    Q_OBJECT
public:
    explicit TAssignBibsForm(QWidget* parent = nullptr);
    ~TAssignBibsForm() override;

    qint32 Start = 1;
    qint32 Fini = 0;

    int ShowModal();
    void FormShow();
    // Empties the list and builds it from the first bib.
    void RefreshBibList();
    void AvailableBibsClickCheck(int item);
    void UncheckOddLabelClick();
    void UncheckEvenLabelClick();
    // False when the first bib was refused (the box then holds "1" and keeps the focus).
    bool FirstBibEditExit();
    void OKButtonClick();
    // The ticked bibs go to the block.
    void AssignBibs();

    // The list as the model holds it.
    const BibListModel& Bibs() const { return model; }

    QLineEdit* FirstBibEdit;
    QListWidget* AvailableBibs;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* UncheckOddLabel;
    QPushButton* UncheckEvenLabel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void ShowList();
    BibListModel model;
    FocusHooks* Hooks;
    bool showing = false;
};

extern TAssignBibsForm* AssignBibsForm;
