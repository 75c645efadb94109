#pragma once
// The result grid's click menu ("Time Options"): entries that set puOption and close the window.
// puOption: 0 none, 1 Time Edit, 2 TOD Edit, 3 DNF, 4 DSQ, 5 DNS, 6 Delete, 7 Insert Above.

#include <QDialog>

class QPushButton;

class TTimeOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TTimeOptionsForm(QWidget* parent = nullptr);

    int puOption = 0;

    int ShowModal();
    // The entries in their order: Time Edit, TOD Edit, DNF, DSQ, DNS, Delete, Insert Above, Cancel.
    QList<QPushButton*> Entries;
    // Chooses an entry by its number (0 = Cancel) and closes the window.
    void Choose(int option);
};

extern TTimeOptionsForm* TimeOptionsForm;
