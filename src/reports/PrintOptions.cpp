/*
 * Asks how results are to be printed: sorted or not, and which competitors to include. The
 * constructor turns on the sort box and the All Competitors button, and the dialog object keeps
 * later settings from one showing to the next. On OK, ShowModal copies the include choice to the
 * shared PrintIncludeRadio; the sort choice stays in its check box.
 */
#include "reports/PrintOptions.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "reports/RaceResults.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPrintOptionsForm* PrintOptionsForm = nullptr;

TPrintOptionsForm::TPrintOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintOptionsForm"));
    setWindowTitle(QStringLiteral("Print Options"));
    auto* layout = new QVBoxLayout(this);
    SortCheckBox = new QCheckBox(this);
    SortCheckBox->setObjectName(QStringLiteral("SortCheckBox"));
    SortCheckBox->setChecked(true);
    layout->addWidget(SortCheckBox);
    auto* group = new QGroupBox(QStringLiteral("Include: "), this);
    group->setObjectName(QStringLiteral("PrintIncludeRadio"));
    auto* groupLayout = new QVBoxLayout(group);
    const char* items[] = {"Only competitors with a final result", "Only competitors with any result",
                           "All Competitors"};
    for (int i = 0; i < 3; ++i) {
        IncludeButtons[i] = new QRadioButton(QString::fromLatin1(items[i]), group);
        IncludeButtons[i]->setObjectName(QStringLiteral("PrintIncludeRadio%1").arg(i));
        groupLayout->addWidget(IncludeButtons[i]);
    }
    IncludeButtons[2]->setChecked(true);
    layout->addWidget(group);
    AddOKCancelRow(this, layout, OKButton, CancelButton);
    if (!PrintOptionsForm)
        PrintOptionsForm = this;
}

TPrintOptionsForm::~TPrintOptionsForm() {
    if (PrintOptionsForm == this)
        PrintOptionsForm = nullptr;
}

// The position of the checked button is the choice: 0 final result, 1 any result, 2 all. With no
// button checked the answer is 2 as well.
int TPrintOptionsForm::IncludeChoice() const {
    for (int i = 0; i < 3; ++i)
        if (IncludeButtons[i]->isChecked())
            return i;
    return 2;
}

void TPrintOptionsForm::SetIncludeChoice(int choice) {
    // A value out of range is clamped: -1 selects button 0 and 7 selects button 2.
    IncludeButtons[qBound(0, choice, 2)]->setChecked(true);
}

int TPrintOptionsForm::ShowModal(const QString& sortCaption) {
    SortCheckBox->setText(sortCaption);
    const int result = ShowModalForm(*this);
    // Cancel leaves PrintIncludeRadio as it was, though the buttons keep what was clicked.
    if (result == mrOk)
        PrintIncludeRadio = IncludeChoice();
    return result;
}
