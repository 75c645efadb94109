/*
 * Lets the user pick a run, two timing points and an order, and turns them into a sort code. A
 * change in the From or To group is passed with the other group's choice to FromPointChosen or
 * ToPointChosen, and the result is written back to the other group. Sort stores the code in
 * SortSelection and closes with mrOk, which Execute reports as true. The one form in
 * IntermediateSortForm is reused, so its choices and its last code stay from one show to the next.
 */
#include "mainwindow/IntermediateSort.h"

#include "mainwindow/ListToolsLib.h"
#include "mainwindow/RadioGroup.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TIntermediateSortForm* IntermediateSortForm = nullptr;

namespace {
const char* Unit = "IntermediateSort.cpp";
}

TIntermediateSortForm::TIntermediateSortForm(QWidget* parent) : QDialog(parent) {
    setObjectName("IntermediateSortForm");
    setWindowTitle("Intermediate Sort");
    QStringList from = {"Start"}, to;
    // The two lists are shifted by one point: From begins with Start and To with Int 1. Index 3 is
    // therefore Int 3 in From but Int 4 in To, and equal indexes already make a valid split.
    for (int n = 1; n <= 10; ++n) {
        from << "Int " + QString::number(n);
        to << "Int " + QString::number(n);
    }
    to << "Finish";
    RunRadio = new TRadioGroup("Run", {"1st Run", "2nd Run"}, this);
    RunRadio->setObjectName("RunRadio");
    FromRadio = new TRadioGroup("From", from, this);
    FromRadio->setObjectName("FromRadio");
    ToRadio = new TRadioGroup("To", to, this);
    ToRadio->setObjectName("ToRadio");
    OrderRadio = new TRadioGroup("Order", {"Ascending", "Descending"}, this);
    OrderRadio->setObjectName("OrderRadio");
    // The first choice is the whole first run in ascending order: From index 0 is Start, and To
    // index 10 is Finish, after Int 1 to Int 10 at 0 to 9. It is set before the signals are
    // connected, so no click handler runs for it.
    RunRadio->SetItemIndex(0);
    FromRadio->SetItemIndex(0);
    ToRadio->SetItemIndex(10);
    OrderRadio->SetItemIndex(0);
    SortButton = NamedButton(this, "SortButton", "Sort");
    CancelButton = NamedButton(this, "CancelButton", "Cancel");
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter does not
    // press it.
    CancelButton->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Select run and select 'from' and 'to' to define intermediate ", this), 0, 0, 1, 4);
    layout->addWidget(RunRadio, 1, 0, Qt::AlignTop);
    layout->addWidget(FromRadio, 1, 1);
    layout->addWidget(ToRadio, 1, 2);
    layout->addWidget(OrderRadio, 1, 3, Qt::AlignTop);
    layout->addWidget(new QLabel("'From' must be less than 'To'", this), 2, 0, 1, 4);
    layout->addWidget(SortButton, 3, 2);
    layout->addWidget(CancelButton, 3, 3);

    connect(FromRadio, &TRadioGroup::Changed, this, [this] { FromRadioClick(); });
    connect(ToRadio, &TRadioGroup::Changed, this, [this] { ToRadioClick(); });
    connect(SortButton, &QPushButton::clicked, this, [this] { SortButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TIntermediateSortForm::~TIntermediateSortForm() {
    // Another instance may have taken the global's place; only the one it points to may clear it.
    if (IntermediateSortForm == this)
        IntermediateSortForm = nullptr;
}

bool TIntermediateSortForm::Execute() {
    // The result of the last show would otherwise still be there when the form is used again.
    setResult(0);
    return ShowModalForm(*this) == mrOk;
}

void TIntermediateSortForm::FromRadioClick() {
    if (adjusting)
        return;
    Guarded(Unit, __LINE__, [&] {
        int to = ToRadio->ItemIndex();
        FromPointChosen(FromRadio->ItemIndex(), to);
        // Setting To from code can raise its Changed signal. The flag makes ToRadioClick return at
        // once, so it does not move From, the point the user has just picked.
        adjusting = true;
        ToRadio->SetItemIndex(to);
        adjusting = false;
    });
}

void TIntermediateSortForm::ToRadioClick() {
    if (adjusting)
        return;
    Guarded(Unit, __LINE__, [&] {
        int from = FromRadio->ItemIndex();
        ToPointChosen(from, ToRadio->ItemIndex());
        adjusting = true;
        FromRadio->SetItemIndex(from);
        adjusting = false;
    });
}

void TIntermediateSortForm::SortButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        // The code is stored before the dialog closes, so it is ready when Execute returns.
        // Leaving the dialog another way keeps the code of an earlier use, so SortSelection counts
        // only after a true result.
        SortSelection = IntermediateSortCode(RunRadio->ItemIndex(), FromRadio->ItemIndex(), ToRadio->ItemIndex(),
                                             OrderRadio->ItemIndex());
        done(mrOk);
    });
}

bool IntermediateSplitForCustomReport(QString& code) {
    if (!IntermediateSortForm)
        return false;
    // Even without the button the dialog can be left with Esc, so the answer may still be false;
    // code is then left unchanged. The button is shown again afterwards because the same form
    // serves other callers.
    IntermediateSortForm->CancelButton->setVisible(false);
    const bool chosen = IntermediateSortForm->Execute();
    IntermediateSortForm->CancelButton->setVisible(true);
    if (chosen)
        code = IntermediateSortForm->SortSelection;
    return chosen;
}
