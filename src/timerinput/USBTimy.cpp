/*
 * Runs the USB timer's console: it creates the control, listens to its signals and drives it from
 * the buttons. Received lines go into a short memo and on to the set-up window, while opening and
 * closing are reported to the heartbeat object and the set-up window's status label. The
 * constructor ends with FormCreate, which connects the signals before it initialises the control.
 * If that fails the control is dropped, so the button handlers that use it test for it first.
 * Whether Open is enabled also decides whether the automatic re-opening may act.
 */
#include "timerinput/USBTimy.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimingTest.h"
#include "timerinput/TimyUSB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

TUSBTimyForm* USBTimyForm = nullptr;

namespace {
const char* Unit = "USBTimy";
// Limit for the raw and input memos. Their captions spell the number out, so both have to change
// together.
constexpr int RecentLines = 30;
} // namespace

QString USBControlNotAvailableText() {
    return QStringLiteral("The USB TIMY's control is not available on this system. Use the timer through its "
                          "serial port: serial models 15 and 21.");
}

TUSBTimyForm::TUSBTimyForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("USBTimyForm"));
    setWindowTitle(QStringLiteral("USB Timy Control - courtesy of ALGE"));
    auto* layout = new QHBoxLayout(this);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    ComboBox1 = new QComboBox(this);
    buttons->addWidget(ComboBox1);
    // Makes a button and stacks it in the left column, so the order of the calls is the order on
    // the screen.
    const auto button = [this, buttons](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        buttons->addWidget(b);
        return b;
    };
    Open = button(QStringLiteral("Open"));
    Close = button(QStringLiteral("Close"));
    CommandEdit = new QLineEdit(QStringLiteral("NSF?"), this);
    buttons->addWidget(CommandEdit);
    WithCR = new QCheckBox(QStringLiteral("With CR"), this);
    WithCR->setToolTip(QStringLiteral("Send Command with Carrage Return"));
    buttons->addWidget(WithCR);
    SendCommand = button(QStringLiteral("Send Command"));
    TimyLog = button(QStringLiteral("Timy Log ON"));
    TimyLog->setToolTip(QStringLiteral("Toggles Timy Logfile"));
    FlashFileEdit = new QLineEdit(QStringLiteral("Timy.bin"), this);
    buttons->addWidget(FlashFileEdit);
    Search = button(QStringLiteral("Search"));
    Flash = button(QStringLiteral("Flash"));
    ProgressBar1 = new QProgressBar(this);
    // A percent scale, matching the position ProgressEvent works out. The bar stays hidden until
    // an update reports progress.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    buttons->addWidget(ProgressBar1);
    FlashState = button(QStringLiteral("Flash State"));
    ConnectionState = button(QStringLiteral("Connection State"));
    buttons->addStretch();

    auto* memos = new QGridLayout;
    layout->addLayout(memos, 1);
    const auto memo = [this](const QString& name) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(name);
        m->setReadOnly(true);
        return m;
    };
    Messages = memo(QStringLiteral("Messages"));
    RawChunk = memo(QStringLiteral("RawChunk"));
    USBInput = memo(QStringLiteral("USBInput"));
    ErrorMemo = memo(QStringLiteral("ErrorMemo"));
    memos->addWidget(new QLabel(QStringLiteral("Messages:"), this), 0, 0);
    memos->addWidget(Messages, 1, 0, 1, 2);
    memos->addWidget(new QLabel(QStringLiteral("Raw Chunk:"), this), 2, 0);
    memos->addWidget(new QLabel(QStringLiteral("30 most recent lines"), this), 2, 1);
    memos->addWidget(RawChunk, 3, 0, 1, 2);
    memos->addWidget(new QLabel(QStringLiteral("OnUSBInput:"), this), 4, 0);
    memos->addWidget(new QLabel(QStringLiteral("30 most recent lines"), this), 4, 1);
    memos->addWidget(USBInput, 5, 0, 1, 2);
    memos->addWidget(new QLabel(QStringLiteral("Errors:"), this), 6, 0);
    memos->addWidget(ErrorMemo, 7, 0, 1, 2);
    memos->addWidget(new QLabel(QStringLiteral("If this isn't working, and you haven't already, you have to install "
                                               "the driver from ALGE:"),
                                this),
                     8, 0, 1, 2);
    Label8 = new QLabel(QStringLiteral("<a href=\"#\">click here for Timy USB Driver</a>"), this);
    memos->addWidget(Label8, 9, 0);
    memos->addWidget(new QLabel(QStringLiteral("(bottom left link on ALGE web page)"), this), 9, 1);

    // An exception thrown in a handler ends in Guarded instead of passing through Qt's event loop,
    // which does not support that.
    const auto wire = [this](QPushButton* b, void (TUSBTimyForm::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { Guarded(Unit, __LINE__, [this, handler] { (this->*handler)(); }); });
    };
    wire(Open, &TUSBTimyForm::OpenClick);
    wire(Close, &TUSBTimyForm::CloseClick);
    wire(SendCommand, &TUSBTimyForm::SendCommandClick);
    wire(TimyLog, &TUSBTimyForm::TimyLogClick);
    wire(Search, &TUSBTimyForm::SearchClick);
    wire(Flash, &TUSBTimyForm::FlashClick);
    wire(FlashState, &TUSBTimyForm::FlashStateClick);
    wire(ConnectionState, &TUSBTimyForm::ConnectionStateClick);
    connect(Label8, &QLabel::linkActivated, this, [this] { Guarded(Unit, __LINE__, [this] { Label8Click(); }); });
    // Has to come before FormCreate: this call enables Open without looking at the devices, and
    // the device list filled there then decides whether Open may stay enabled.
    ConnectionButtons(false);
    FormCreate();
}

// Clears the global only when it points to this window, so that destroying another instance leaves
// it alone.
TUSBTimyForm::~TUSBTimyForm() {
    if (USBTimyForm == this)
        USBTimyForm = nullptr;
}

// Starts from the closed state, registers the re-open callback, then creates and initialises the
// control. Each failure is thrown, so a missing control, a refused Init and an exception from the
// control itself all end in the one branch that shows the notice.
void TUSBTimyForm::FormCreate() {
    // The set-up window's one-second read opens the timer again while the USB kind is chosen and it is closed.
    Heartbeat().SetUSBTimerOpen(false);
    Heartbeat().SetUSBTimerOpener(this, [this] {
        // Open is disabled by an empty device list and when a connection comes up, so the repeated
        // request is ignored in both cases.
        if (ComboBox1->count() >= 1 && Open->isEnabled())
            OpenClick();
    });
    const bool ok = Guarded(Unit, __LINE__, [this] {
        // The unique_ptr owns the control, so no QObject owner is passed.
        control = CreateTimyUSB(nullptr);
        if (!control)
            throw std::runtime_error("no USB control");
        // Connected before Init, so that signals sent during the initialisation are not lost.
        ConnectEvents();
        if (!control->Init())
            throw std::runtime_error("the USB control did not initialise");
        AddMessage(QStringLiteral("Init done"));
        RefreshDeviceList();
    });
    if (!ok) {
        // Dropped before the list is refreshed: without a control the refresh counts zero devices,
        // empties the list and disables Open.
        control.reset();
        AddMessage(USBControlNotAvailableText());
        RefreshDeviceList();
    }
}

void TUSBTimyForm::ConnectEvents() {
    TTimyUSB* c = control.get();
    // Wraps a handler in Guarded. It takes whatever arguments the signal brings, so the one
    // wrapper serves signals with none, one or two.
    const auto guarded = [this](auto body) {
        return [this, body](auto&&... args) { Guarded(Unit, __LINE__, [&] { body(args...); }); };
    };
    connect(c, &TTimyUSB::OnUSBInput, this, guarded([this](const QString& data) { USBInputEvent(data); }));
    // The signal carries no data, so the chunk is fetched from the control while the signal is
    // being handled.
    connect(c, &TTimyUSB::OnUSBInputRaw, this,
            guarded([this] { AddRecentLine(RawChunk, control ? control->RawChunk() : QString()); }));
    // Counts as connected only when the firmware is up to date or its state is undefined.
    // Otherwise the message appears, but the buttons, the heartbeat flag and the status label stay
    // as they were.
    connect(c, &TTimyUSB::OnConnectionOpen, this, guarded([this] {
                AddMessage(QStringLiteral("Connection opend") + control->FlashStateAsString());
                if (control->FlashStateIsUpdated() || control->FlashStateIsUndefined()) {
                    ConnectionButtons(true);
                    Heartbeat().SetUSBTimerOpen(true);
                    if (TimingTestForm)
                        TimingTestForm->USBTimyStatusLabel->setText(QStringLiteral("ALGE Timy Status : connected"));
                }
            }));
    // Uses the same flash-state test as opening, so the two events change the buttons and the
    // heartbeat flag under the same condition.
    connect(c, &TTimyUSB::OnConnectionClosed, this, guarded([this] {
                AddMessage(QStringLiteral("Connection closed"));
                if (control->FlashStateIsUpdated() || control->FlashStateIsUndefined()) {
                    ConnectionButtons(false);
                    Heartbeat().SetUSBTimerOpen(false);
                    if (TimingTestForm)
                        TimingTestForm->USBTimyStatusLabel->setText(QStringLiteral("ALGE Timy Status : not connected"));
                }
            }));
    connect(c, &TTimyUSB::OnPnPConnect, this, guarded([this] {
                AddMessage(QStringLiteral("OnPnPConnect"));
                RefreshDeviceList();
            }));
    connect(c, &TTimyUSB::OnPnPRemove, this, guarded([this] {
                AddMessage(QStringLiteral("OnPnPRemove"));
                RefreshDeviceList();
            }));
    connect(c, &TTimyUSB::OnMessage, this, guarded([this](const QString& text) { AddMessage(text); }));
    // The numeric error code is dropped and only the text is shown.
    connect(c, &TTimyUSB::OnError, this,
            guarded([this](int, const QString& text) { ErrorMemo->appendPlainText(text); }));
    connect(c, &TTimyUSB::OnProgress, this, guarded([this](int n, int max) { ProgressEvent(n, max); }));
    // Only hides the bar. The buttons that FlashClick disabled get their state back from the
    // connection events.
    connect(c, &TTimyUSB::OnUpdateCompleted, this, guarded([this] {
                AddMessage(QStringLiteral("Update Complete"));
                ProgressBar1->setVisible(false);
            }));
    connect(c, &TTimyUSB::OnSendComplete, this, guarded([this] { AddMessage(QStringLiteral("Send Complete")); }));
}

int TUSBTimyForm::ShowModal() {
    return ShowModalForm(*this);
}

void TUSBTimyForm::AddMessage(const QString& text) {
    Messages->appendPlainText(text);
}

// Makes room before adding. With 29 lines the count is not above 29, and the new line makes 30;
// with 30 lines the first is removed, leaving 29, and the new one makes 30 again. One block goes
// per call, so the limit holds for texts of a single line.
void TUSBTimyForm::AddRecentLine(QPlainTextEdit* memo, const QString& line) {
    QTextDocument* doc = memo->document();
    if (!memo->toPlainText().isEmpty() && doc->blockCount() > RecentLines - 1) {
        QTextCursor first(doc->firstBlock());
        first.select(QTextCursor::BlockUnderCursor);
        // Stretches the selection over the end of the block. Without it the text would go but an
        // empty first line would remain.
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
    memo->appendPlainText(line);
}

// Open is the opposite of the other three. Passing false enables it even when no device is listed,
// so a caller that cannot be sure of a device has to refresh the list afterwards.
void TUSBTimyForm::ConnectionButtons(bool open) {
    Close->setEnabled(open);
    SendCommand->setEnabled(open);
    Flash->setEnabled(open);
    Open->setEnabled(!open);
}

void TUSBTimyForm::USBInputEvent(const QString& data) {
    // Shown first, so the memo has the line even when there is no set-up window to take it.
    AddRecentLine(USBInput, data);
    // The timer's own messages are only shown; every other line is a timer line.
    if (!data.startsWith(QStringLiteral("TIMY")) && TimingTestForm)
        TimingTestForm->USBTimyTimeReceived(data);
}

void TUSBTimyForm::ProgressEvent(int numBytes, int maxNumBytes) {
    ProgressBar1->setVisible(true);
    if (maxNumBytes > 0) {
        // Multiplied in 64 bits: 30,000,000 bytes times 100 is 3,000,000,000, more than an int
        // holds. 50,000 of 200,000 bytes gives 25.
        const int position = int(qint64(numBytes) * 100 / maxNumBytes);
        if (position != ProgressBar1->value()) {
            ProgressBar1->setValue(position);
            // Paints at once without waiting for the event loop, and only when the whole
            // percentage has changed, so small blocks cost no redraw.
            ProgressBar1->repaint();
        }
    }
}

void TUSBTimyForm::RefreshDeviceList() {
    ComboBox1->clear();
    const int count = control ? control->NumDevices() : 0;
    // The names count from 1 and the combo from 0: Timy1 is index 0, and OpenClick passes that
    // index to the control unchanged.
    for (int n = 1; n <= count; ++n)
        ComboBox1->addItem(QStringLiteral("Timy%1").arg(n));
    if (count == 0) {
        ComboBox1->setCurrentIndex(-1);
        Open->setEnabled(false);
    } else {
        ComboBox1->setCurrentIndex(0);
        Open->setEnabled(true);
    }
}

void TUSBTimyForm::OpenClick() {
    if (!control)
        return;
    // An empty combo has index -1, which is raised to 0. A result other than 0 ends the attempt
    // without a message. Success does not set the heartbeat flag here; that waits for
    // OnConnectionOpen.
    if (control->OpenConnection(std::max(0, ComboBox1->currentIndex())) != 0)
        return;
    AddMessage(QStringLiteral("ALGEUSB Version: ") + control->Version());
    AddMessage(QStringLiteral("Driver API Version: ") + control->DriverInfoAPIVersionAsString());
    AddMessage(QStringLiteral("Driver Version: ") + control->DriverInfoDriverVersionAsString() +
               QStringLiteral(" Build:") + control->DriverInfoDriverBuildNumberAsString() + QStringLiteral(" Flags:") +
               control->DriverInfoFlagsAsString());
    // OnConnectionOpen leaves the buttons alone when the firmware is out of date, so these lines
    // are what make Flash reachable in that case.
    SendCommand->setEnabled(true);
    Flash->setEnabled(true);
}

void TUSBTimyForm::CloseClick() {
    if (control && control->CloseConnection() == 0)
        AddMessage(QStringLiteral("Close done"));
    // Closed by the user: not re-opened by the set-up window until it switches its timer on again.
    if (TimingTestForm)
        TimingTestForm->LANUSBTimer->stop();
}

void TUSBTimyForm::SendCommandClick() {
    if (!control || !control->ConnectionStateDeviceIsConnected())
        return;
    // The control takes single-byte text, so the entry is converted to code page 1252 first.
    QByteArray command = ToCp1252(CommandEdit->text());
    if (WithCR->isChecked())
        command += "\\r";
    control->SendCommand(command);
}

void TUSBTimyForm::TimyLogClick() {
    if (!control)
        return;
    if (TimyLog->text() == QStringLiteral("Timy Log ON")) {
        control->LogSwitchOff();
        TimyLog->setText(QStringLiteral("Timy Log OFF"));
    } else {
        control->LogSwitchOn();
        TimyLog->setText(QStringLiteral("Timy Log ON"));
    }
}

void TUSBTimyForm::SearchClick() {
    QString fileName;
    // A cancelled dialog leaves the earlier file name in place.
    if (OpenFileDialog(QStringLiteral("Open"), QString(), QStringLiteral("*.bin"), fileName))
        FlashFileEdit->setText(fileName);
}

// Checks the device and then the file, each with its own message, and locks the buttons only when
// both are there, so an early return leaves them usable. A result of 0 means that the update was
// accepted, not that it is finished; the end is reported by OnUpdateCompleted.
void TUSBTimyForm::FlashClick() {
    if (!control || !control->ConnectionStateDeviceIsConnected()) {
        AddMessage(QStringLiteral("No device open!"));
        return;
    }
    const QString file = FlashFileEdit->text();
    if (!QFileInfo::exists(file)) {
        AddMessage(QStringLiteral("Flash File not found!"));
        return;
    }
    Flash->setEnabled(false);
    Close->setEnabled(false);
    SendCommand->setEnabled(false);
    ProgressBar1->setValue(0);
    if (control->FlashUpdate(file) == 0)
        AddMessage(QStringLiteral("Flash ok"));
}

void TUSBTimyForm::FlashStateClick() {
    if (control)
        AddMessage(control->FlashStateAsString());
}

void TUSBTimyForm::ConnectionStateClick() {
    if (control)
        AddMessage(control->ConnectionStateAsString());
}

void TUSBTimyForm::Label8Click() {
    MessageDlg(USBControlNotAvailableText(), mtInformation, mbOK);
}
