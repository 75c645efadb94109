/*
 * Builds the small window that asks for the name of an uploaded PDF and runs it modally. The first
 * instance made registers itself in PDFSaveNameForm; a later one leaves that pointer alone.
 */
#include "reports/PDFSaveName.h"

#include "platform/DialogParts.h"
#include "platform/ShowModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPDFSaveNameForm* PDFSaveNameForm = nullptr;

TPDFSaveNameForm::TPDFSaveNameForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PDFSaveNameForm"));
    setWindowTitle(QStringLiteral("PDF File Name"));
    auto* layout = new QVBoxLayout(this);
    FNameLabel = new QLabel(this);
    FNameLabel->setObjectName(QStringLiteral("FNameLabel"));
    layout->addWidget(FNameLabel);
    layout->addWidget(new QLabel(QStringLiteral("Name of PDF on Brisvane  (maximum of 20 characters)"), this));
    FNameEdit = new QLineEdit(this);
    FNameEdit->setObjectName(QStringLiteral("FNameEdit"));
    // The limit also cuts text set by code: a proposed name of 26 characters keeps its first 20.
    FNameEdit->setMaxLength(20);
    layout->addWidget(FNameEdit);
    AddOKCancelRow(this, layout, OKButton, CancelButton);
    if (!PDFSaveNameForm)
        PDFSaveNameForm = this;
}

TPDFSaveNameForm::~TPDFSaveNameForm() {
    // Only the registered instance clears the pointer, so destroying a second window does not
    // unregister the first.
    if (PDFSaveNameForm == this)
        PDFSaveNameForm = nullptr;
}

int TPDFSaveNameForm::ShowModal() {
    return ShowModalForm(*this);
}
