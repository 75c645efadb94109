/*
 * Builds a small dialog with two free text edits for a minimum and a maximum time, with help texts
 * around them. Nothing is checked or converted here: the caller fills both edits before showing
 * the dialog and reads their text after OK.
 */
#include "timing/SetMinimumTime.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TSetMinimumTimeForm::TSetMinimumTimeForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetMinimumTimeForm"));
    setWindowTitle(QStringLiteral("Minimum / Maximum Time"));
    auto* layout = new QVBoxLayout(this);
    // Adds a wrapped label at the end of the layout, so the order of these calls and of the
    // addWidget lines is the order on screen.
    const auto text = [this, layout](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        layout->addWidget(l);
    };
    text(QStringLiteral("Give a minimum time before a finish is accepted for a competitor. Give as seconds (sss) or "
                        "minutes and seconds (m:ss), or 0 for none. "));
    MinimumTimeEdit = new QLineEdit(this);
    MinimumTimeEdit->setObjectName(QStringLiteral("MinimumTimeEdit"));
    layout->addWidget(MinimumTimeEdit);
    text(QStringLiteral("leave blank for no minimum"));
    text(QStringLiteral("Give a maximum time before the competitor is automatically set to DNF. This should only be "
                        "used for an automated timing scenario."));
    MaximumTimeEdit = new QLineEdit(this);
    MaximumTimeEdit->setObjectName(QStringLiteral("MaximumTimeEdit"));
    layout->addWidget(MaximumTimeEdit);
    text(QStringLiteral("leave blank for no maximum"));
    auto* warning = new QLabel(QStringLiteral("Be quite sure nobody will get a legitimate time outside these "
                                              "boundaries !"),
                               this);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    layout->addWidget(warning);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // OK closes with whatever text stands in the edits, blank included; turning it into times is
    // left to the caller.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
