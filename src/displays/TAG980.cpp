/*
 * Lets the user choose the options of the TAG HL 980 boards. The combos are loaded from the
 * working settings when the dialog is built, and a choice by the user goes straight back through
 * the settings' setters. OK therefore has nothing to save, and closing the dialog in another way
 * does not undo a choice.
 */
#include "displays/TAG980.h"

#include "timerinput/TimerSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTAG980Form::TTAG980Form(QWidget* parent) : QDialog(parent) {
    const TimingDataType& timing = TimerSettings().Working();
    setObjectName("TAG980Form");
    setWindowTitle(QStringLiteral("TAG HL 980 Options"));
    auto* layout = new QVBoxLayout(this);
    OutputCombo = new QComboBox(this);
    OutputCombo->addItem(QStringLiteral("One Display - Times only"));
    OutputCombo->setVisible(false);
    layout->addWidget(OutputCombo);
    layout->addWidget(new QLabel(QStringLiteral("Brightness"), this));
    IntensityCombo = new QComboBox(this);
    // The index is what gets stored, not the digit in the caption: \"3 Brightest\" is 0 and \"1
    // Low\" is 2.
    IntensityCombo->addItems({QStringLiteral("3 Brightest"), QStringLiteral("2 Medium"), QStringLiteral("1 Low")});
    layout->addWidget(IntensityCombo);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("A single display is board 1.\nA dual display uses board 1 for the left side "
                                       "and board 2 for the right side."));
    layout->addWidget(Memo1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(OKButton);
    // With its single entry the clamp gives index 0 for every stored value.
    OutputCombo->setCurrentIndex(std::clamp(timing.TAG980output, 0, OutputCombo->count() - 1));
    // Keeps a stored value outside the list from leaving the combo without a selection: 5 becomes
    // 2, -1 becomes 0.
    IntensityCombo->setCurrentIndex(std::clamp(timing.TAG980intensity, 0, 2));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so setting a
    // combo in code does not write to the settings.
    connect(OutputCombo, &QComboBox::activated, this, [](int i) { TimerSettings().SetTAG980Output(i); });
    connect(IntensityCombo, &QComboBox::activated, this, [](int i) { TimerSettings().SetTAG980Intensity(i); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
