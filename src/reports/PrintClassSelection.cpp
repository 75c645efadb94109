/*
 * Builds and runs the dialog in which the user ticks the classes a report should print. ShowModal
 * calls FormShow first, which refills the list from the selected block, and then runs the dialog.
 * The ticks stay in the list widget after it closes, and PrintClass reads them from there. The
 * list is the only store of the choice, so PrintClass has to be asked before the next showing
 * replaces it. The number to print per class likewise stays in its combo box.
 */
#include "reports/PrintClassSelection.h"

#include "platform/DialogParts.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/GeneralLibResults.h"
#include "reports/StartList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TPrintClassSelectionForm* PrintClassSelectionForm = nullptr;

namespace {
const char* Unit = "PrintClassSelection";
}

TPrintClassSelectionForm::TPrintClassSelectionForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintClassSelectionForm"));
    setWindowTitle(QStringLiteral("Classes to Print"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Checked Classes will be Printed"), this));
    ClassSelection = new QListWidget(this);
    ClassSelection->setObjectName(QStringLiteral("ClassSelection"));
    layout->addWidget(ClassSelection, 1);
    auto* checks = new QHBoxLayout;
    SpeedButton1 = NamedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Check All"), checks);
    SpeedButton2 = NamedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Uncheck All"), checks);
    layout->addLayout(checks);
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Number to print from each Class"), this));
    NumToPrintCombo = new QComboBox(this);
    NumToPrintCombo->setObjectName(QStringLiteral("NumToPrintCombo"));
    QStringList counts{QStringLiteral("All")};
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100})
        counts << QString::number(n);
    NumToPrintCombo->addItems(counts);
    number->addWidget(NumToPrintCombo);
    layout->addLayout(number);
    AddOKCancelRow(this, layout, OKButton, CancelButton);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    // The first dialog built becomes the global one; a second leaves the pointer alone, and the
    // destructor clears it only when it points to the dialog being destroyed.
    if (!PrintClassSelectionForm)
        PrintClassSelectionForm = this;
}

TPrintClassSelectionForm::~TPrintClassSelectionForm() {
    if (PrintClassSelectionForm == this)
        PrintClassSelectionForm = nullptr;
}

void TPrintClassSelectionForm::FormShow() {
    Guarded(Unit, __LINE__, [this] {
        ClassSelection->clear();
        // Each class comes in unchecked, so OK without a tick makes PrintClass answer false for
        // all of them. Clearing first drops the names and ticks of the previous showing.
        for (const QString& name : BlockClasses(StartOfBlock(), EndOfBlock())) {
            AddCheckItem(ClassSelection, name, false);
        }
    });
}

int TPrintClassSelectionForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TPrintClassSelectionForm::SpeedButton1Click() {
    for (int i = 0; i < ClassSelection->count(); ++i)
        ClassSelection->item(i)->setCheckState(Qt::Checked);
}

void TPrintClassSelectionForm::SpeedButton2Click() {
    for (int i = 0; i < ClassSelection->count(); ++i)
        ClassSelection->item(i)->setCheckState(Qt::Unchecked);
}

bool TPrintClassSelectionForm::PrintClass(const QString& Class) const {
    // Names are compared exactly, case and blanks included, and the first matching row decides. A
    // class outside the list counts as unchecked.
    for (int i = 0; i < ClassSelection->count(); ++i)
        if (ClassSelection->item(i)->text() == Class)
            return ClassSelection->item(i)->checkState() == Qt::Checked;
    return false;
}
