/*
 * Lets the operator pick one of a competitor's runs from a list of radio buttons, where a single
 * click both selects and closes. The caller sets Who before showing the dialog, because the show
 * event runs FormShow, which builds the list from the shared fix model. A click travels through
 * the button group to ChooseItem, and the result is read from ItemIndex once the dialog has
 * closed.
 */
#include "timing/TODFixSelectRun.h"

#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "timing/TODFixModel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TTODFixSelectRunForm* TODFixSelectRunForm = nullptr;

namespace {
const char* const Unit = "TODFixSelectRun";
}

TTODFixSelectRunForm::TTODFixSelectRunForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TODFixSelectRunForm"));
    setWindowTitle(QStringLiteral("TOD Fix - Select Run"));
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Panel1);
    RunRadio = new QGroupBox(QStringLiteral(" Click to select: "), this);
    RunRadio->setObjectName(QStringLiteral("RunRadio"));
    runs = new QVBoxLayout(RunRadio);
    layout->addWidget(RunRadio, 1);
    group = new QButtonGroup(this);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { ChooseItem(id); });
}

void TTODFixSelectRunForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Guarded(Unit, __LINE__, [this] { FormShow(); });
}

void TTODFixSelectRunForm::FormShow() {
    // Reset before the early return below, so a reused dialog never reports the choice of an
    // earlier showing.
    itemIndex = -1;
    // buttons() returns its own list, so taking buttons out of the group inside the loop is
    // harmless.
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    Items.clear();
    const TODFixModel& fix = TODFix();
    if (Who < 1 || Who > MaxCompSlots || !fix.Comp() || fix.RunCount() < 2)
        return;
    Items = fix.RunItems();
    // The height grows by 22 pixels a run over a base of 66: three runs give 132.
    setFixedHeight(22 * int(Items.size()) + 66);
    if (const CompType* comp = fix.Comp())
        Panel1->setText(CompetitorName(*comp));
    for (int i = 0; i < Items.size(); ++i) {
        auto* b = new QRadioButton(Items[i], RunRadio);
        b->setObjectName(QStringLiteral("RunItem%1").arg(i));
        // The id is the index into Items, which idClicked passes to ChooseItem.
        group->addButton(b, i);
        runs->addWidget(b);
    }
}

void TTODFixSelectRunForm::ChooseItem(int i) {
    Guarded(Unit, __LINE__, [&] {
        itemIndex = i >= 0 && i < Items.size() ? i : -1;
        accept();
    });
}
