/*
 * Lets the operator pick the serial port that receives a copy of the timing log, and opens it at
 * once. Each showing refills the list from the current port settings and selects the stored
 * choice. Picking an entry stores the number in Defaults, closes the old port, checks the new one
 * and opens it on the shared LogSerialCopy object. The dialog holds no state of its own beyond the
 * list, so the open port outlives its closing.
 */
#include "timing/TimingLogToSerial.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/SerialLink.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingLogText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TLogSerialOutputForm* LogSerialOutputForm = nullptr;

namespace {
const char* const Unit = "TimingLogToSerial";
}

TLogSerialOutputForm::TLogSerialOutputForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LogSerialOutputForm"));
    setWindowTitle(QStringLiteral("Timing Log to Serial Port"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Serial Port"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->installEventFilter(this);
    layout->addWidget(ComboBox1);
    auto* bold = new QLabel(QStringLiteral("Data will be sent at 9600 N81"), this);
    bold->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(bold);
    for (const char* t : {"If a serial port is selected here the data going to the timing log will also be sent out "
                          "via the serial port.",
                          "If a port in the range 1..9 is not listed here it is already selected for a Timer or "
                          "Scoreboard."}) {
        auto* l = new QLabel(QString::fromLatin1(t), this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    // OK only closes the dialog. A choice has already taken effect when it was picked, so there is
    // nothing left to apply here.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The activated signal comes from the user's picks alone, also when the same entry is picked
    // again, so picking a port a second time tries to open it again. Filling the list in code does
    // not trigger it.
    connect(ComboBox1, &QComboBox::activated, this, [this] { Guarded(Unit, __LINE__, [this] { ComboBox1Change(); }); });
}

void TLogSerialOutputForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filled at each showing and not in the constructor, because the ports taken by the timer and
    // the scoreboard may have changed since the last time.
    Guarded(Unit, __LINE__, [this] { FormShow(); });
}

// Keys never change the port: it is chosen with the mouse from the list.
bool TLogSerialOutputForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBox1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TLogSerialOutputForm::FormShow() {
    // The list leaves out the ports in Working(), while ComboBox1Change checks against Saved().
    // When the two differ, a listed port can still be refused.
    const TimingDataType& working = TimerSettings().Working();
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("none"));
    for (int n = 1; n <= 9; ++n)
        if (n != working.Port && n != working.SBPort)
            ComboBox1->addItem(QString::number(n));
    const int stored = Defaults.SerialPortForLog;
    // The box is not editable, so a text missing from the list selects nothing new. With 3 stored
    // and the timer on 3, the list runs none, 1, 2, 4 to 9 and stays on "none", while Defaults
    // keeps the 3.
    ComboBox1->setCurrentText(stored == 0 ? QStringLiteral("none") : QString::number(stored));
    ComboBox1->blockSignals(false);
}

void TLogSerialOutputForm::ComboBox1Change() {
    const int n = StrToIntSafe(ComboBox1->currentText());
    // Stored before the checks; the branches that refuse a port in use or one that fails to open
    // set it back to 0.
    Defaults.SerialPortForLog = n;
    SerialLink& port = LogSerialCopy().Port();
    // The old port closes before the new number is checked, so a refused choice leaves no port
    // open and CopyLine drops its lines until another one opens.
    if (port.Active())
        port.Close();
    if (n <= 0) {
        MessageDlg(QStringLiteral("Invalid serial port selected"), mtWarning, mbOK);
        return;
    }
    if (n == TimerSettings().Saved().Port || n == TimerSettings().Saved().SBPort) {
        MessageDlg(QStringLiteral("Sorry, that serial port is already\rassigned to another function"), mtWarning, mbOK);
        Defaults.SerialPortForLog = 0;
        return;
    }
    port.PortNum = n;
    port.DeviceName.clear();
    // A port number with no device behind it cannot be found (the number stays chosen); a device that refuses
    // to open is an error and the choice is dropped.
    if (!port.Device().isEmpty() && !port.Open()) {
        MessageDlg(QStringLiteral("Error opening Serial Port ") + QString::number(n) + QStringLiteral(": ") +
                       port.LastError(),
                   mtError, mbOK);
        Defaults.SerialPortForLog = 0;
        return;
    }
    // A successful open also gets here and passes silently, because the port is then active.
    if (!port.Active())
        MessageDlg(QStringLiteral("Serial Port ") + QString::number(n) + QStringLiteral(" cannot be found"), mtError,
                   mbOK);
}
