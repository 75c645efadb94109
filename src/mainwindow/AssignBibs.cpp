/*
 * Lets the user pick which bibs a block of competitors gets. BibListModel holds the list and its
 * rules; the form passes edits and ticks to the model and then redraws the whole list from it, so
 * the model decides what is shown. The caller sets Start and Fini before ShowModal and calls
 * AssignBibs as a step of its own, since OK merely checks the first bib and closes the dialog.
 */
#include "mainwindow/AssignBibs.h"

#include "mainwindow/FocusHooks.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Lib.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TAssignBibsForm* AssignBibsForm = nullptr;

namespace {
const char* Unit = "AssignBibs.cpp";
}

TAssignBibsForm::TAssignBibsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AssignBibsForm");
    setWindowTitle("Assign Bibs");
    Hooks = new FocusHooks(this);
    FirstBibEdit = new QLineEdit("1", this);
    FirstBibEdit->setObjectName("FirstBibEdit");
    // Four characters at most, so a typed bib cannot exceed 9999.
    FirstBibEdit->setMaxLength(4);
    AvailableBibs = new QListWidget(this);
    AvailableBibs->setObjectName("AvailableBibs");
    Label4 = new QLabel("Last Bib needed", this);
    Label4->setObjectName("Label4");
    Label5 = new QLabel("* means bib in use outside selected range", this);
    Label5->setObjectName("Label5");
    // Hidden until ShowList finds that the model has marked a bib.
    Label5->hide();
    UncheckOddLabel = NamedButton(this, "UncheckOddLabel", "Uncheck all Odd bibs");
    UncheckOddLabel->setFlat(true);
    // Without this, Enter could press the button, as push buttons in a QDialog are auto-default
    // unless told otherwise.
    UncheckOddLabel->setAutoDefault(false);
    UncheckEvenLabel = NamedButton(this, "UncheckEvenLabel", "Uncheck all Even bibs");
    UncheckEvenLabel->setFlat(true);
    UncheckEvenLabel->setAutoDefault(false);
    OKButton = NamedButton(this, "OKButton", "OK");
    CancelButton = NamedButton(this, "CancelButton", "Cancel");
    CancelButton->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("First Bib", this), 0, 0);
    layout->addWidget(FirstBibEdit, 0, 1);
    layout->addWidget(new QLabel("Available Bibs", this), 1, 0);
    layout->addWidget(new QLabel("Un-check any missing bibs", this), 1, 1);
    layout->addWidget(AvailableBibs, 2, 0, 1, 2);
    layout->addWidget(Label4, 3, 0, 1, 2);
    layout->addWidget(Label5, 4, 0, 1, 2);
    layout->addWidget(UncheckOddLabel, 5, 0);
    layout->addWidget(UncheckEvenLabel, 5, 1);
    layout->addWidget(OKButton, 6, 0);
    layout->addWidget(CancelButton, 6, 1);

    connect(FirstBibEdit, &QLineEdit::textChanged, this, [this] {
        // Until FormShow has run, Start and Fini may not be set yet, so earlier changes of the
        // text build no list.
        if (showing)
            RefreshBibList();
    });
    Hooks->OnExit(FirstBibEdit, [this] { FirstBibEditExit(); });
    connect(AvailableBibs, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = AvailableBibs->row(item);
        // itemChanged reports any change of an item, not just its tick. Comparing with the model
        // lets through real changes of the tick; a row the model does not have is ignored.
        if (row >= 0 && row < model.Items.size() && (item->checkState() == Qt::Checked) != model.Items[row].Checked)
            AvailableBibsClickCheck(row);
    });
    connect(UncheckOddLabel, &QPushButton::clicked, this, [this] { UncheckOddLabelClick(); });
    connect(UncheckEvenLabel, &QPushButton::clicked, this, [this] { UncheckEvenLabelClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The global pointer may already refer to a newer form, as one is created for each use; it is
// cleared only when it is this one.
TAssignBibsForm::~TAssignBibsForm() {
    if (AssignBibsForm == this)
        AssignBibsForm = nullptr;
}

int TAssignBibsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TAssignBibsForm::FormShow() {
    // Drops the result of an earlier run, so an old OK cannot be taken for a new one.
    setResult(0);
    showing = true;
    RefreshBibList();
}

void TAssignBibsForm::ShowList() {
    // Filling the list would otherwise send itemChanged for the items being built and lead back
    // into the click handler.
    const QSignalBlocker block(AvailableBibs);
    AvailableBibs->clear();
    for (const BibItem& b : model.Items) {
        auto* item = new QListWidgetItem(b.Text, AvailableBibs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(b.Checked ? Qt::Checked : Qt::Unchecked);
    }
    Label4->setText(model.LastBibText());
    Label5->setVisible(model.MarkShown);
}

void TAssignBibsForm::RefreshBibList() {
    Guarded(Unit, __LINE__, [&] {
        // Start and Fini are copied on each refresh, so a block changed by the caller counts from
        // the next refresh on.
        model.Start = Start;
        model.Fini = Fini;
        model.Refresh(FirstBibEdit->text());
        ShowList();
    });
}

void TAssignBibsForm::AvailableBibsClickCheck(int item) {
    Guarded(Unit, __LINE__, [&] {
        if (item < 0 || item >= model.Items.size())
            return;
        const QListWidgetItem* w = AvailableBibs->item(item);
        // After a click the item already carries its new tick, and the model follows it. With no
        // item at that row the model's own tick is turned over instead.
        model.SetChecked(item, w ? w->checkState() == Qt::Checked : !model.Items[item].Checked);
        ShowList();
    });
}

void TAssignBibsForm::UncheckOddLabelClick() {
    Guarded(Unit, __LINE__, [&] {
        model.UncheckParity(true);
        ShowList();
    });
}

void TAssignBibsForm::UncheckEvenLabelClick() {
    Guarded(Unit, __LINE__, [&] {
        model.UncheckParity(false);
        ShowList();
    });
}

// Both the focus hook and OK use this check. Putting \"1\" into the box changes its text, which
// also rebuilds the list through textChanged.
bool TAssignBibsForm::FirstBibEditExit() {
    if (BibItemNumber(TrimText(FirstBibEdit->text())) >= 1)
        return true;
    MessageDlg("Invalid numeric value, must be 1 or higher", mtWarning, mbOK);
    FirstBibEdit->setText("1");
    FirstBibEdit->setFocus();
    return false;
}

void TAssignBibsForm::OKButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        // Enter can press OK while the cursor is still in the box, so the box is checked here as
        // well; a refusal keeps the dialog open.
        if (!FirstBibEditExit())
            return;
        accept();
    });
}

// Works on the ticks the model holds, so it must run while this form still exists.
void TAssignBibsForm::AssignBibs() {
    Guarded(Unit, __LINE__, [&] { model.AssignBibs(); });
}
