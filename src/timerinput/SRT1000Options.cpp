#include "timerinput/SRT1000Options.h"

#include "platform/Clock.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "timerinput/KeyPadDriver.h"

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
    AddSyncTimeRow(this, layout, HourEdit, MinuteEdit);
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
    if (SRT1000OptionsForm == this)
        SRT1000OptionsForm = nullptr;
}

int TSRT1000OptionsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TSRT1000OptionsForm::FormShow() {
    SetHourMinute(HourEdit, MinuteEdit, ClockNow().time());
}

void TSRT1000OptionsForm::SendButtonClick() {
    SyncTimers(1, HourEdit->text() + u':' + MinuteEdit->text() + QStringLiteral(":00"));
}

void TSRT1000OptionsForm::SyncToComputerButtonClick() {
    SyncTimers(0, QString());
}
