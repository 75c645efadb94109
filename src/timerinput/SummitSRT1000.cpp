/*
 * Lets the user pick a device count and a port, runs InitializeKeyPads with them and shows each
 * step in the button's caption. FormShow takes the port from the set-up window, and a port chosen
 * here goes back to that window and into the timer settings, so the places agree. A successful run
 * enables OK and disables the way to another timer; a failed one leaves both buttons as they were,
 * so it can be tried again. Choosing another timer instead sets model and port to none and closes
 * the dialog.
 */
#include "timerinput/SummitSRT1000.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/Version.h"
#include "race/Lib.h"
#include "timerinput/KeyPadDriver.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimingTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSummitSRT1000Form* SummitSRT1000Form = nullptr;

namespace {
const char* Unit = "SummitSRT1000";

QStringList OneToNine() {
    QStringList items;
    for (int n = 1; n <= 9; ++n)
        items << QString::number(n);
    return items;
}
} // namespace

TSummitSRT1000Form::TSummitSRT1000Form(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SummitSRT1000Form"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>Initialize Summit Systems SRT1000 Timer(s)</b>"), this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Number of Devices (Timers)"), this), 0, 0);
    NumDevicesCombo = new QComboBox(this);
    NumDevicesCombo->addItems(OneToNine());
    grid->addWidget(NumDevicesCombo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Serial Port"), this), 1, 0);
    ComPortCombo = new QComboBox(this);
    ComPortCombo->addItems(OneToNine());
    grid->addWidget(ComPortCombo, 1, 1);
    layout->addLayout(grid);
    ResetCheckBox = new QCheckBox(QStringLiteral("Reset Timers"), this);
    ResetCheckBox->setChecked(true);
    layout->addWidget(ResetCheckBox);
    SpeedButton1 = new QPushButton(QStringLiteral("Initialize SRT 1000 Timer(s)"), this);
    layout->addWidget(SpeedButton1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    // OK stays disabled until SpeedButton1Click has succeeded, so the dialog's buttons offer two
    // ways on: running key pads, or the choice of no or another timer.
    OKButton->setEnabled(false);
    layout->addWidget(OKButton);
    layout->addWidget(new QLabel(QStringLiteral("or"), this), 0, Qt::AlignHCenter);
    DifferentTimerButton = new QPushButton(QStringLiteral("No Timer or Different Timer"), this);
    layout->addWidget(DifferentTimerButton);
    auto* note = new QLabel(QStringLiteral("'Reset Timers' will clear the timer(s) and sync them to 0. Use the option "
                                           "on the 'Setup and Test' screen to sync to any other time."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // Both boxes send their events through eventFilter first, which is where their keys are
    // dropped.
    for (QComboBox* box : {NumDevicesCombo, ComPortCombo})
        box->installEventFilter(this);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // FormShow can preset the port without writing it back to the settings.
    connect(ComPortCombo, &QComboBox::activated, this,
            [this] { Guarded(Unit, __LINE__, [this] { ComPortComboChange(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SpeedButton1Click(); }); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(DifferentTimerButton, &QPushButton::clicked, this, [this] {
        Guarded(Unit, __LINE__, [this] { DifferentTimerButtonClick(); });
        // The dialog closes after the handler, so the settings are already at none and the message
        // has been answered when ShowModal returns.
        done(mrOk);
    });
}

TSummitSRT1000Form::~TSummitSRT1000Form() {
    if (SummitSRT1000Form == this)
        SummitSRT1000Form = nullptr;
}

// Returning true ends the handling of a key event, so neither typing nor the arrow keys can change
// the device count or port by accident. Mouse events and the rest go on as usual.
bool TSummitSRT1000Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return true;
    return QDialog::eventFilter(watched, event);
}

int TSummitSRT1000Form::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TSummitSRT1000Form::FormShow() {
    Guarded(Unit, __LINE__, [this] {
        setWindowTitle(QStringLiteral("Gondrel, Version ") + GondrelVersion);
        if (TimingTestForm) {
            const QString port = TimingTestForm->TimerPort->currentText();
            // A port above the nine listed ones, say 12, is added so that it can be selected. A
            // text that does not convert to a positive number is not added, and the box then keeps
            // its selection.
            if (ComPortCombo->findText(port) < 0 && StrToIntSafe(port) > 0)
                ComPortCombo->addItem(port);
            if (ComPortCombo->findText(port) >= 0)
                ComPortCombo->setCurrentIndex(ComPortCombo->findText(port));
        }
    });
}

void TSummitSRT1000Form::ComPortComboChange() {
    const QString port = ComPortCombo->currentText();
    if (TimingTestForm) {
        QComboBox* box = TimingTestForm->TimerPort;
        // With the signals of the set-up window's box blocked, nothing connected to it reacts to
        // this change; the setting is therefore written directly at the end.
        const QSignalBlocker block(box);
        if (box->findText(port) < 0)
            box->addItem(port);
        box->setCurrentIndex(box->findText(port));
    }
    TimerSettings().SetTimerPort(StrToIntSafe(port));
}

void TSummitSRT1000Form::SpeedButton1Click() {
    // The set-up window's port wins when that window exists; ComPortComboChange and FormShow keep
    // the two boxes alike. The box of this dialog counts when it stands alone.
    const int port = TimingTestForm ? StrToIntSafe(TimingTestForm->TimerPort->currentText())
                                    : StrToIntSafe(ComPortCombo->currentText());
    // Each step shows on the button; the driver's calls are short, and the button is repainted at once.
    const int failedStep = InitializeKeyPads(StrToIntSafe(NumDevicesCombo->currentText()), port,
                                             ResetCheckBox->isChecked(), [this](int step) {
                                                 SpeedButton1->setText(QStringLiteral("Step %1").arg(step));
                                                 SpeedButton1->repaint();
                                             });
    if (failedStep != 0) {
        // The key pads do not run: the dialog says so and leaves the way to another timer open.
        SpeedButton1->setText(QStringLiteral("Initialize SRT 1000 Timer(s)"));
        MessageDlg(QStringLiteral("The SRT1000 Timer(s) could not be initialized (step %1 failed).").arg(failedStep) +
                       QStringLiteral("\r\r") + QStringLiteral("No key-pad driver answered on this computer."),
                   mtError, mbOK);
        return;
    }
    // From here the state is final for this dialog: no method turns the caption, the OK button or
    // the other button back.
    SpeedButton1->setText(QStringLiteral("Running"));
    OKButton->setEnabled(true);
    DifferentTimerButton->setEnabled(false);
}

void TSummitSRT1000Form::DifferentTimerButtonClick() {
    if (TimingTestForm) {
        for (QComboBox* box : {TimingTestForm->TimerPort, TimingTestForm->TimerType}) {
            const QSignalBlocker block(box);
            // findText gives -1 when the list has no such entry, and the maximum turns that into
            // 0, the first entry, instead of clearing the selection.
            box->setCurrentIndex(std::max(0, box->findText(QStringLiteral("none"))));
        }
    }
    TimerSettings().SetTimerModel(0);
    TimerSettings().SetTimerPort(0);
    MessageDlg(QStringLiteral("The Timer and Serial Port have been set to 'none'\rTo set to a different timer use the "
                              "menu and go to Timer | Setup and Test"),
               mtInformation, mbOK);
}
