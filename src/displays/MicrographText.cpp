/*
 * Lays out a dialog with two text lines for each of two boards and wires its three buttons. It
 * sends nothing itself: OK and Cancel only close it with a result, and the texts stay in the
 * public edits for the code that opened it. The widgets are children of the dialog and are deleted
 * with it.
 */
#include "displays/MicrographText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TMicrographTextForm::TMicrographTextForm(QWidget* parent) : QDialog(parent) {
    setObjectName("MicrographTextForm");
    setWindowTitle(QStringLiteral("Send Text to Micrograph"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Fill in the text you want sent to the display board. Send blank to "
                                              "erase."),
                               this),
                    0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("(each line can disply between about 12 and 18 characters)"), this), 1, 0,
                    1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Board 0"), this), 2, 0);
    // Edit1 and Edit2 are the lines of board 0, Edit3 and Edit4 those of board 1.
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    grid->addWidget(Edit1, 2, 1, 1, 2);
    grid->addWidget(Edit2, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Board 1"), this), 4, 0);
    Edit3 = new QLineEdit(this);
    Edit4 = new QLineEdit(this);
    grid->addWidget(Edit3, 4, 1, 1, 2);
    grid->addWidget(Edit4, 5, 1, 1, 2);
    SpeedButton1 = new QPushButton(QStringLiteral("Clear All"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    grid->addWidget(SpeedButton1, 6, 0);
    grid->addWidget(OKButton, 6, 1);
    grid->addWidget(CancelButton, 6, 2);
    connect(SpeedButton1, &QPushButton::clicked, this, &TMicrographTextForm::SpeedButton1Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Empties the edits but leaves the dialog open, so Cancel can still follow.
void TMicrographTextForm::SpeedButton1Click() {
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->clear();
}
