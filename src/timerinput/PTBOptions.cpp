#include "timerinput/PTBOptions.h"

#include "platform/Clock.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "timerinput/TimerPrinting.h"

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
    AddSyncTimeRow(this, layout, HourEdit, MinuteEdit);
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

TPTBOptionsForm::~TPTBOptionsForm() {
    if (PTBOptionsForm == this)
        PTBOptionsForm = nullptr;
}

int TPTBOptionsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TPTBOptionsForm::FormShow() {
    SetHourMinute(HourEdit, MinuteEdit, ClockNow().time());
}

void TPTBOptionsForm::SpeedButton1Click() {
    ClearTimerMemory();
}

void TPTBOptionsForm::SpeedButton2Click() {
    SetTimerClock(ClockNow().date(), HourEdit->value(), MinuteEdit->value());
}
