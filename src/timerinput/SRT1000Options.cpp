/*
 * Builds a small dialog that sets the clocks of the key pads, either to a typed hour and minute or
 * to the computer's time. ShowModal fills the two boxes with the current time before the dialog
 * appears, so the user starts from a near value. Both sync buttons end in SyncTimers of the
 * key-pad driver and leave the dialog open; OK closes it and sends nothing.
 */
#include "timerinput/SRT1000Options.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "timerinput/KeyPadDriver.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

TSRT1000OptionsForm* SRT1000OptionsForm = nullptr;

namespace {
const char* Unit = "SRT1000Options";
}

TSRT1000OptionsForm::TSRT1000OptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SRT1000OptionsForm"));
    setWindowTitle(QStringLiteral("SRT 1000 Options"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Set Time to Synchronize"), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Hour"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Minute"), this), 0, 1);
    HourEdit = new QSpinBox(this);
    HourEdit->setRange(0, 23);
    // Wrapping lets a step up from 23 land on 0; the minutes do the same from 59, without carrying
    // into the hour.
    HourEdit->setWrapping(true);
    MinuteEdit = new QSpinBox(this);
    MinuteEdit->setRange(0, 59);
    MinuteEdit->setWrapping(true);
    grid->addWidget(HourEdit, 1, 0);
    grid->addWidget(MinuteEdit, 1, 1);
    layout->addLayout(grid);
    SendButton = new QPushButton(QStringLiteral("&Send"), this);
    layout->addWidget(SendButton);
    layout->addWidget(new QLabel(QStringLiteral("---------------------------- or ----------------------------"), this));
    SyncToComputerButton = new QPushButton(QStringLiteral("Sync to Computer Time"), this);
    layout->addWidget(SyncToComputerButton);
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    layout->addWidget(OKButton);
    connect(SendButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SendButtonClick(); }); });
    connect(SyncToComputerButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SyncToComputerButtonClick(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TSRT1000OptionsForm::~TSRT1000OptionsForm() {
    // The global is cleared only when it points at this very dialog, so destroying another
    // instance does not lose the one in use.
    if (SRT1000OptionsForm == this)
        SRT1000OptionsForm = nullptr;
}

int TSRT1000OptionsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TSRT1000OptionsForm::FormShow() {
    const QTime now = ClockNow().time();
    HourEdit->setValue(now.hour());
    MinuteEdit->setValue(now.minute());
}

void TSRT1000OptionsForm::SendButtonClick() {
    // The boxes give their numbers without padding: hour 9 and minute 5 make 9:5:00. The seconds
    // are always zero, so the click stands for the start of that minute.
    SyncTimers(1, HourEdit->text() + u':' + MinuteEdit->text() + QStringLiteral(":00"));
}

void TSRT1000OptionsForm::SyncToComputerButtonClick() {
    SyncTimers(0, QString());
}
