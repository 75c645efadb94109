/*
 * Lets the user edit the result of one run as text, working on the form's copy T. T has to be set
 * before ShowModal, because FormShow fills the field and the course choice from it. The status
 * buttons and delete put their value into the controls and then take the same path as OK, so
 * OKButtonClick alone checks the text, stores it in T and closes with mrOk.
 */
#include "mainwindow/EditTime.h"

#include "mainwindow/RadioList.h"
#include "mainwindow/RunEdit.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEditTimeForm* EditTimeForm = nullptr;

TEditTimeForm::TEditTimeForm(QWidget* parent) : QDialog(parent) {
    setObjectName("EditTimeForm");
    setWindowTitle("Time Edit");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    CourseRadio = new TRadioList("Course", {RaceHeader.Course1Edit, RaceHeader.Course2Edit}, 1, this);
    ElapsedLabel = new QLabel("Elapsed", this);
    ElapsedEdit = new QLineEdit(this);
    ElapsedEdit->setObjectName("ElapsedEdit");
    DNFButton = new QPushButton("DNF", this);
    DSQButton = new QPushButton("DSQ", this);
    DNSButton = new QPushButton("DNS", this);
    DeleteButton = new QPushButton("delete", this);
    OKButton = new QPushButton("OK", this);
    BitBtn2 = new QPushButton("Cancel", this);
    BitBtn3 = new QPushButton("TOD Edit", this);
    // A QPushButton in a dialog is auto-default, so one that has the focus would take the Enter
    // key. Switching this off leaves Enter in the time field to OK.
    for (QPushButton* b : {DNFButton, DSQButton, DNSButton, DeleteButton, BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    OKButton->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(CourseRadio, 0, 0, 2, 1);
    layout->addWidget(ElapsedLabel, 0, 1);
    layout->addWidget(ElapsedEdit, 1, 1);
    layout->addWidget(new QLabel("Times as m:ss.hh or msshh or DNF DSQ DNS or use ", this), 2, 0, 1, 2);
    layout->addWidget(new QLabel("speed options:", this), 3, 0, 1, 2);
    auto* speed = new QHBoxLayout;
    for (QPushButton* b : {DNFButton, DSQButton, DNSButton, DeleteButton})
        speed->addWidget(b);
    layout->addLayout(speed, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OKButton, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    layout->addLayout(buttons, 5, 0, 1, 2);

    connect(OKButton, &QPushButton::clicked, this, &TEditTimeForm::OKButtonClick);
    // Cancel and TOD Edit close without going through OKButtonClick, so text typed so far is not
    // stored in T. The caller tells them apart by the result, mrCancel or mrRetry.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { done(mrRetry); });
    connect(DNFButton, &QPushButton::clicked, this, &TEditTimeForm::DNFButtonClick);
    connect(DSQButton, &QPushButton::clicked, this, &TEditTimeForm::DSQButtonClick);
    connect(DNSButton, &QPushButton::clicked, this, &TEditTimeForm::DNSButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TEditTimeForm::DeleteButtonClick);
}

int TEditTimeForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TEditTimeForm::FormShow() {
    Guarded("EditTime", __LINE__, [&] {
        setResult(0);
        // The course matters only in a dual course race; elsewhere the elapsed field takes its place.
        const bool dual = RaceHeader.RaceTypeRadio == RaceTypeDualCourse;
        // The course names are read again on each show, since the race header may have changed
        // after the form was built.
        CourseRadio->SetItems({RaceHeader.Course1Edit, RaceHeader.Course2Edit});
        CourseRadio->setVisible(dual);
        ElapsedEdit->setText(TrimText(TimeEntryText(T)));
        CourseRadio->SetItemIndex(T.Course);
        ElapsedEdit->setFocus();
        ElapsedEdit->selectAll();
    });
}

void TEditTimeForm::OKButtonClick() {
    Guarded("EditTime", __LINE__, [&] {
        // A text that is neither a status nor a time is refused with its warning; the dialog stays open.
        if (!ResultTextAccepted(ElapsedEdit->text(), true)) {
            ElapsedEdit->setFocus();
            return;
        }
        SetEntryResultFromText(T, TrimText(ElapsedEdit->text()));
        // With no course selected the index is negative, and qMax turns it into 0, so -1 is stored
        // as course 0.
        T.Course = qMax(0, CourseRadio->ItemIndex());
        done(mrOk);
    });
}

void TEditTimeForm::DNFButtonClick() {
    ElapsedEdit->setText("DNF");
    OKButtonClick();
}

void TEditTimeForm::DSQButtonClick() {
    ElapsedEdit->setText("DSQ");
    OKButtonClick();
}

void TEditTimeForm::DNSButtonClick() {
    ElapsedEdit->setText("DNS");
    OKButtonClick();
}

// The controls are emptied as well as T, because OKButtonClick writes them back: a course still
// set to 1 would return to T right after ClearTimeEntry.
void TEditTimeForm::DeleteButtonClick() {
    ElapsedEdit->clear();
    CourseRadio->SetItemIndex(0);
    ClearTimeEntry(T);
    OKButtonClick();
}
