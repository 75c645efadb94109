/*
 * Runs a small dialog that sends the printer timers two commands: clear the memory and set the
 * clock. ShowModal first calls FormShow, which puts the current time into the hour and minute
 * fields, and then runs the dialog. The command buttons call ClearTimerMemory and SetTimerClock
 * directly and leave the dialog open, so both can be used in one visit; OK closes it with mrOk.
 */
#include "timerinput/PTBOptions.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "timerinput/TimerPrinting.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPTBOptionsForm* PTBOptionsForm = nullptr;

namespace {
const char* Unit = "PTBOptions";
}

TPTBOptionsForm::TPTBOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PTBOptionsForm"));
    setWindowTitle(QStringLiteral("PTB605 / CP705"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    SpeedButton1 = new QPushButton(QStringLiteral("&Clear Memory"), this);
    layout->addWidget(SpeedButton1);
    layout->addWidget(new QLabel(QStringLiteral("Set Time to Synchronize"), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Hour"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Minute"), this), 0, 1);
    // Digits only, wrapping up-downs.
    HourEdit = new QSpinBox(this);
    // The range keeps the value a valid hour; with wrapping, one step up from 23 gives 0.
    HourEdit->setRange(0, 23);
    HourEdit->setWrapping(true);
    MinuteEdit = new QSpinBox(this);
    MinuteEdit->setRange(0, 59);
    MinuteEdit->setWrapping(true);
    grid->addWidget(HourEdit, 1, 0);
    grid->addWidget(MinuteEdit, 1, 1);
    layout->addLayout(grid);
    SpeedButton2 = new QPushButton(QStringLiteral("&Send"), this);
    layout->addWidget(SpeedButton2);
    auto* note = new QLabel(QStringLiteral("Send the time you want to synchronize to, then when an input is received "
                                           "the timer will start from that time."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    layout->addWidget(OKButton);
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SpeedButton2Click(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// Clears the global only when it points at this form, so destroying one dialog leaves a pointer to
// another alone.
TPTBOptionsForm::~TPTBOptionsForm() {
    if (PTBOptionsForm == this)
        PTBOptionsForm = nullptr;
}

int TPTBOptionsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

// Runs on every ShowModal and replaces what the fields held before. Seconds are dropped: at
// 14:07:52 the fields read 14 and 7.
void TPTBOptionsForm::FormShow() {
    const QTime now = ClockNow().time();
    HourEdit->setValue(now.hour());
    MinuteEdit->setValue(now.minute());
}

void TPTBOptionsForm::SpeedButton1Click() {
    ClearTimerMemory();
}

// The date is read at the click but the time comes from the fields, so a dialog left open past
// midnight sends the new day.
void TPTBOptionsForm::SpeedButton2Click() {
    SetTimerClock(ClockNow().date(), HourEdit->value(), MinuteEdit->value());
}
