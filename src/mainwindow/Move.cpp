/*
 * Carries a pending block move from the request to the click that names its target. ShowFor stores
 * the block's bounds before it shows the window, and MoveTo later reads them, runs the move and
 * closes. The show and hide events report through one signal, so the list buttons come back
 * whether Cancel or MoveTo closes the window.
 */
#include "mainwindow/Move.h"

#include "mainwindow/ListToolsLib.h"
#include "platform/DialogParts.h"
#include "platform/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TMoveForm* MoveForm = nullptr;

namespace {
const char* Unit = "Move.cpp";
}

TMoveForm::TMoveForm(QWidget* parent) : QDialog(parent) {
    setObjectName("MoveForm");
    setWindowTitle("Move");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(false);
    Label1 = new QLabel("You are now in 'Move' mode.", this);
    Label2 = new QLabel("The competitor(s) will be moved to the position BEFORE the next competitor you select", this);
    Label2->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CancelButton = NamedButton(this, "CancelButton", "Cancel", buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
}

TMoveForm::~TMoveForm() {
    // Only the form the global points to clears it, so destroying another instance leaves the
    // pointer intact.
    if (MoveForm == this)
        MoveForm = nullptr;
}

void TMoveForm::ShowFor(int first, int last) {
    FirstComp = first;
    LastComp = last;
    show();
    raise();
}

void TMoveForm::MoveTo(int Target) {
    Guarded(Unit, __LINE__, [&] { MoveBlock(FirstComp, LastComp, Target); });
    close();
}

void TMoveForm::showEvent(QShowEvent* event) {
    emit ListButtonsEnabled(false);
    QDialog::showEvent(event);
}

void TMoveForm::hideEvent(QHideEvent* event) {
    emit ListButtonsEnabled(true);
    QDialog::hideEvent(event);
}
