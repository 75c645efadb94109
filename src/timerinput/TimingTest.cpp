/*
 * Builds the timing setup window, with its timer, scoreboard and custom scoreboard tabs, and keeps
 * its controls in step with the shared timer settings, the recorder and the timer connection. The
 * constructor builds the pages and wires the signals; Initialize then loads the saved settings
 * into the controls, configures the ports and starts the 100 ms tick. A port or model choice runs
 * through TimerPortChange to ConfigurePorts, which gathers the values from the controls, and
 * ApplyOutcome shows the result. Timer data arrives by signal: the recorder's rows go to the two
 * grids and the raw text goes to the memo.
 */
#include "timerinput/TimingTest.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/PortCatalog.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "platform/WebPage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "timerinput/InputMapping.h"
#include "timerinput/LANTimer.h"
#include "timerinput/PTBOptions.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/SRT1000Options.h"
#include "timerinput/SummitSRT1000.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerParsers.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimerSetupRules.h"
#include "timerinput/Timy3Guide.h"
#include "timerinput/USBTimy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Null until a window is stored here. The destructor sets it back to null when it still points at
// the window being destroyed.
TTimingTestForm* TimingTestForm = nullptr;

namespace {
// Passed to Guarded with a source line number, so that a failure in a handler can be placed.
const char* Unit = "TimingTest";

// The parent owns the label and deletes it, so callers keep a pointer only when they need to
// change the label later.
QLabel* Caption(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// Gives ten entries, "none" and then "1" to "9". They serve until SetSerialPortItems puts a real
// port list in their place.
QStringList DefaultPortItems() {
    QStringList items{QStringLiteral("none")};
    for (int n = 1; n <= 9; ++n)
        items << QString::number(n);
    return items;
}

// Replaces a box's items; the text it showed stays shown (added when the new list lacks it).
void ReplaceItems(QComboBox* box, const QStringList& items, const QString& keep) {
    // clear() and addItems() both move the current index. The blocker keeps those passing states
    // from reaching listeners as if they were choices.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    if (!keep.isEmpty() && box->findText(keep) < 0)
        box->addItem(keep);
    // With items none, 1, 3 and a kept text of "12", the text was added at index 3 and is selected
    // here. An empty kept text gives -1 from findText, which max turns into 0, the first entry.
    box->setCurrentIndex(std::max(0, box->findText(keep)));
}
} // namespace

// Runs a handler body through Guarded together with the caller's line. The template is defined in
// this source file, so its callers have to be here as well.
template <typename F> void TTimingTestForm::Handle(int line, F&& body) {
    Guarded(Unit, line, std::forward<F>(body));
}

// Creates the controls before it connects anything or calls ShowAllRows, because the slots and
// that call use the grids, labels and memo. Timer1 and LANUSBTimer are left stopped: Initialize
// starts the first, and the choice of a connection kind or network model starts the second.
TTimingTestForm::TTimingTestForm(QWidget* parent)
    : QDialog(parent), WindowInstallHost(this, Unit), TimingData(TimerSettings().Working()) {
    setObjectName("TimingTestForm");
    setWindowTitle(QStringLiteral("Setup and Test Timing"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("<b>NOTE:</b>  If your timer isn't communicating with the software, don't "
                                           "leave this screen until it works here!"),
                            this);
    top->addWidget(note, 1);
    DeviceManagerButton = new QPushButton(QStringLiteral("Device Manager"), this);
    DeviceManagerButton->setToolTip(QStringLiteral("Open Window's Device Manager"));
    top->addWidget(DeviceManagerButton);
    layout->addLayout(top);

    PageControl1 = new QTabWidget(this);
    TimerPage = new QWidget;
    ScoreboardPage = new QWidget;
    CustomScoreboardPage = new QWidget;
    PageControl1->addTab(TimerPage, QStringLiteral("Timer"));
    PageControl1->addTab(ScoreboardPage, QStringLiteral("Scoreboard"));
    PageControl1->addTab(CustomScoreboardPage, QStringLiteral("Custom Scoreboard"));
    layout->addWidget(PageControl1, 1);
    // The timer page has to be built first: BuildScoreboardPage also installs the key filter on
    // TimerPort and TimerType, which are created by BuildTimerPage.
    BuildTimerPage();
    BuildScoreboardPage();
    BuildCustomScoreboardPage();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    OKButton = NamedButton(this, "OKButton", QStringLiteral("OK"), bottom);
    OKButton->setDefault(true);
    bottom->addStretch();
    layout->addLayout(bottom);
    // The click just closes the dialog with a result code and stores nothing. Ports, models and
    // delays are applied by their own handlers as they are changed.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(DeviceManagerButton, &QPushButton::clicked, this,
            [this] { Handle(__LINE__, [this] { DeviceManagerButtonClick(); }); });

    // Left stopped until the end of Initialize, so that no tick runs on controls and settings that
    // are still being loaded.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    PortManagerTimer = new QTimer(this);
    PortManagerTimer->setInterval(1000);
    connect(PortManagerTimer, &QTimer::timeout, this, [this] { PortManagerTimerTimer(); });
    LANUSBTimer = new QTimer(this);
    LANUSBTimer->setInterval(1000);
    connect(LANUSBTimer, &QTimer::timeout, this, [this] { Handle(__LINE__, [this] { LANUSBTimerTimer(); }); });
    // Connection progress reaches the label by this route alone, so LANConnectButtonClick sets no
    // text itself. Naming this window as the context object ends the connection along with the
    // window.
    connect(&LANTimerClient(), &LANTimerConnection::StatusChanged, this,
            [this](const QString& status) { LANStatusLabel->setText(status); });

    // FormCreate: the Timer page first, the speed grid over the test grid, no box open yet.
    PageControl1->setCurrentWidget(TimerPage);
    PTBConnected = false;

    TimerRecorder& recorder = Recorder();
    // The signals carry a row number and whether that row becomes the current one. The texts stay
    // in the recorder, and the slots fetch them from there.
    connect(&recorder, &TimerRecorder::TestRowChanged, this, &TTimingTestForm::ShowTestRow);
    connect(&recorder, &TimerRecorder::SpeedRowChanged, this, &TTimingTestForm::ShowSpeedRow);
    connect(&recorder, &TimerRecorder::RowsReset, this, &TTimingTestForm::ShowAllRows);
    connect(&TimerLink(), &TimerConnection::RawDataAppended, this, &TTimingTestForm::AppendRawData);
    // The memo and its counter have to be reset together. With the old count left in place,
    // AppendRawData would take new text for text that is already shown.
    connect(&TimerLink(), &TimerConnection::RawDataCleared, this, [this] {
        RawData->clear();
        rawShown = 0;
    });
    // The connected flag is ignored because ShowPortDevice works out the label afresh from the
    // port shown in the box.
    connect(&TimerLink(), &TimerConnection::TimerConnectionChanged, this, [this](bool) { ShowPortDevice(); });
    // Shows rows the recorder already holds, since the row signals report just the changes made
    // after they were connected.
    ShowAllRows();
    // Ticks from here on, but PortManagerTimerTimer returns at once until the window is showing.
    PortManagerTimer->start();
    // A fixed-size window that follows what its pages show.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The global is cleared only if it refers to this very window, so destroying a second instance
// leaves the pointer to the first one intact.
TTimingTestForm::~TTimingTestForm() {
    if (TimingTestForm == this)
        TimingTestForm = nullptr;
}

// Puts the serial, LAN and USB panels one below the other in the left column with two of them
// hidden, and TimerSerialRadioClick changes which one shows. Several buttons and boxes start
// hidden or disabled, because whether they apply depends on the model and port, which are not
// known yet.
void TTimingTestForm::BuildTimerPage() {
    auto* page = new QVBoxLayout(TimerPage);

    // Connection kind and its panels.
    auto* kinds = new QHBoxLayout;
    TimerSerialRadio = new QRadioButton(QStringLiteral("Serial"), TimerPage);
    TimerLANRadio = new QRadioButton(QStringLiteral("LAN"), TimerPage);
    TimerUSBRadio = new QRadioButton(QStringLiteral("USB"), TimerPage);
    // setChecked() does not emit clicked, so the panel handler does not run from here. Initialize
    // calls it directly when the saved kind is a different one.
    TimerSerialRadio->setChecked(true);
    kinds->addWidget(TimerSerialRadio);
    kinds->addWidget(TimerLANRadio);
    kinds->addWidget(TimerUSBRadio);
    kinds->addStretch();
    page->addLayout(kinds);
    // One handler serves all three buttons. It looks at which button is checked, so it needs no
    // argument.
    for (QRadioButton* radio : {TimerSerialRadio, TimerLANRadio, TimerUSBRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { Handle(__LINE__, [this] { TimerSerialRadioClick(); }); });

    auto* upper = new QHBoxLayout;
    page->addLayout(upper);
    auto* left = new QVBoxLayout;
    upper->addLayout(left, 3);

    TimerSerialPanel = new QGroupBox(TimerPage);
    auto* serial = new QGridLayout(TimerSerialPanel);
    serial->addWidget(Caption(QStringLiteral("Serial Port"), TimerSerialPanel), 0, 0);
    TimerPort = new QComboBox(TimerSerialPanel);
    TimerPort->setObjectName("TimerPort");
    TimerPort->addItems(DefaultPortItems());
    serial->addWidget(TimerPort, 0, 1);
    TimerPortDeviceLabel = new QLabel(TimerSerialPanel);
    serial->addWidget(TimerPortDeviceLabel, 0, 2, 1, 3);
    serial->addWidget(Caption(QStringLiteral("Timer"), TimerSerialPanel), 1, 0);
    TimerType = new QComboBox(TimerSerialPanel);
    // The position in this list is used as the model number: ShowSerialValues takes it as an index
    // into ExternalTimers(). The two have to keep the same order.
    TimerType->addItems(ExternalTimerNames());
    serial->addWidget(TimerType, 1, 1, 1, 4);
    TimerBaudCaption = Caption(QStringLiteral("Baud Rate"), TimerSerialPanel);
    TimerParityCaption = Caption(QStringLiteral("Parity"), TimerSerialPanel);
    TimerBitsCaption = Caption(QStringLiteral("Bits"), TimerSerialPanel);
    TimerStopBitsCaption = Caption(QStringLiteral("Stop Bits"), TimerSerialPanel);
    TimerBaudLabel = new QLabel(TimerSerialPanel);
    TimerParityLabel = new QLabel(TimerSerialPanel);
    TimerBitsLabel = new QLabel(TimerSerialPanel);
    TimerStopBitsLabel = new QLabel(TimerSerialPanel);
    int col = 1;
    // The columns run from 1 to 4: baud rate, parity, bits and stop bits, each with its caption in
    // grid row 2 and its value in row 3. The captions are kept as members because ApplyOutcome
    // greys them along with the values.
    for (auto [caption, value] : {std::pair{TimerBaudCaption, TimerBaudLabel},
                                  {TimerParityCaption, TimerParityLabel},
                                  {TimerBitsCaption, TimerBitsLabel},
                                  {TimerStopBitsCaption, TimerStopBitsLabel}}) {
        serial->addWidget(caption, 2, col);
        serial->addWidget(value, 3, col);
        ++col;
    }
    PTBOptionsButton = new QPushButton(QStringLiteral("605/520/705 &Options"), TimerSerialPanel);
    // ApplyOutcome enables the button and gives it a new text when the configured model has
    // options.
    PTBOptionsButton->setEnabled(false);
    serial->addWidget(PTBOptionsButton, 4, 1, 1, 2);
    RaceTime2CheckBox = new QCheckBox(QStringLiteral("Capture Bib Numbers"), TimerSerialPanel);
    RaceTime2CheckBox->setVisible(false);
    serial->addWidget(RaceTime2CheckBox, 4, 3, 1, 2);
    left->addWidget(TimerSerialPanel);
    // activated is emitted when the user picks an entry, even the one already shown, and not when
    // code moves the index. Picking the same port again therefore configures it again, while
    // ShowPort sets off nothing.
    connect(TimerPort, &QComboBox::activated, this, [this] { TimerPortChange(PortBox::Timer); });
    connect(TimerType, &QComboBox::activated, this, [this] { TimerPortChange(PortBox::Timer); });
    connect(RaceTime2CheckBox, &QCheckBox::clicked, this, [this] { RaceTime2CheckBoxClick(); });
    connect(PTBOptionsButton, &QPushButton::clicked, this, [this] { PTBOptionsButtonClick(); });

    TimerLANPanel = new QGroupBox(TimerPage);
    auto* lan = new QGridLayout(TimerLANPanel);
    lan->addWidget(Caption(QStringLiteral("Timer"), TimerLANPanel), 0, 0);
    LANTimerType = new QComboBox(TimerLANPanel);
    LANTimerType->addItems(LANTimerNames());
    lan->addWidget(LANTimerType, 0, 1, 1, 2);
    lan->addWidget(Caption(QStringLiteral("IP Address"), TimerLANPanel), 1, 0);
    LANTimerIP = new QLabel(TimerLANPanel);
    lan->addWidget(LANTimerIP, 1, 1);
    ChangeIPButton = new QPushButton(QStringLiteral("Change IP"), TimerLANPanel);
    lan->addWidget(ChangeIPButton, 1, 2);
    LANConnectButton = new QPushButton(QStringLiteral("Connect"), TimerLANPanel);
    lan->addWidget(LANConnectButton, 2, 0);
    LANStatusLabel = new QLabel(QStringLiteral("Not Connected"), TimerLANPanel);
    lan->addWidget(LANStatusLabel, 2, 1);
    LANInfoButton = new QPushButton(QStringLiteral("TAG Heuer CP 540"), TimerLANPanel);
    LANInfoButton->setVisible(false);
    lan->addWidget(LANInfoButton, 2, 2);
    left->addWidget(TimerLANPanel);
    // Serial is the kind checked at the start, so the LAN and USB panels begin hidden.
    TimerLANPanel->setVisible(false);
    connect(LANConnectButton, &QPushButton::clicked, this, [this] { LANConnectButtonClick(); });
    connect(ChangeIPButton, &QPushButton::clicked, this,
            [this] { Handle(__LINE__, [this] { ChangeIPButtonClick(); }); });
    connect(LANInfoButton, &QPushButton::clicked, this, [this] { Handle(__LINE__, [this] { LANInfoButtonClick(); }); });
    connect(LANTimerType, &QComboBox::activated, this, [this] { Handle(__LINE__, [this] { LANTimerTypeChange(); }); });

    TimerUSBPanel = new QGroupBox(TimerPage);
    auto* usb = new QVBoxLayout(TimerUSBPanel);
    USBTimerType = new QComboBox(TimerUSBPanel);
    USBTimerType->addItems(USBTimerNames());
    usb->addWidget(USBTimerType);
    USBTimyStatusLabel = new QLabel(QStringLiteral("ALGE Timy Status : not connected"), TimerUSBPanel);
    USBTimyStatusLabel->setVisible(false);
    usb->addWidget(USBTimyStatusLabel);
    USBTimyControl = new QPushButton(QStringLiteral("Timy Control"), TimerUSBPanel);
    USBTimyControl->setVisible(false);
    usb->addWidget(USBTimyControl);
    connect(USBTimyControl, &QPushButton::clicked, this,
            [this] { Handle(__LINE__, [this] { USBTimyControlClick(); }); });
    auto* usbNote = new QLabel(QStringLiteral("NOTE: If you connect your timer via a USB to Serial adapter don't use "
                                              "this USB option, use Serial."),
                               TimerUSBPanel);
    usbNote->setWordWrap(true);
    usbNote->setStyleSheet("color: red;");
    usb->addWidget(usbNote);
    auto* usbHelp = new QLabel(QStringLiteral("If you are having trouble getting the timer to \"talk\" to the "
                                              "software please read the document on this page:"),
                               TimerUSBPanel);
    usbHelp->setWordWrap(true);
    usbHelp->setStyleSheet("color: red;");
    usb->addWidget(usbHelp);
    Label55 = new QLabel(QStringLiteral("<a href=\"#\">Click Here</a>"), TimerUSBPanel);
    usb->addWidget(Label55);
    connect(Label55, &QLabel::linkActivated, this, [this] { Handle(__LINE__, [this] { Label55Click(); }); });
    left->addWidget(TimerUSBPanel);
    TimerUSBPanel->setVisible(false);
    connect(USBTimerType, &QComboBox::activated, this, [this] { Handle(__LINE__, [this] { USBTimerTypeChange(); }); });

    auto* printer = new QHBoxLayout;
    TimerPrinterLabel = new QLabel(QStringLiteral("Timer Printer:"), TimerPage);
    TimerPrinterCheckBox = new QCheckBox(QStringLiteral("Enable Timer Printing"), TimerPage);
    // A starting value only. UpdatePrinterControls replaces it with the setting held in
    // DefaultsControls.
    TimerPrinterCheckBox->setChecked(true);
    TimerPrinterButton = new QPushButton(QStringLiteral("Test Message To Printer"), TimerPage);
    printer->addWidget(TimerPrinterLabel);
    printer->addWidget(TimerPrinterCheckBox);
    printer->addWidget(TimerPrinterButton);
    printer->addStretch();
    left->addLayout(printer);
    // Shown for timers with a printer (UpdatePrinterControls).
    for (QWidget* w : std::initializer_list<QWidget*>{TimerPrinterLabel, TimerPrinterCheckBox, TimerPrinterButton})
        w->setVisible(false);
    connect(TimerPrinterCheckBox, &QCheckBox::clicked, this, [this] { TimerPrinterCheckBoxClick(); });
    connect(TimerPrinterButton, &QPushButton::clicked, this,
            [this] { Handle(__LINE__, [this] { TimerPrinterButtonClick(); }); });
    left->addStretch();

    // Right column: lockouts, mapping, options.
    auto* right = new QVBoxLayout;
    upper->addLayout(right, 2);
    TIMY3GuideButton = new QPushButton(QStringLiteral("Timy3 Quickstart Guide"), TimerPage);
    TIMY3GuideButton->setVisible(false);
    right->addWidget(TIMY3GuideButton);
    connect(TIMY3GuideButton, &QPushButton::clicked, this,
            [this] { Handle(__LINE__, [this] { TIMY3GuideButtonClick(); }); });
    auto* delays = new QGroupBox(QStringLiteral("Minimum time from 1 input to the next (delay)"), TimerPage);
    auto* dl = new QGridLayout(delays);
    dl->addWidget(new QLabel(QStringLiteral("minimum is 0.1, maximum is 59.9 seconds"), delays), 0, 0, 1, 3);
    StartDelay = new QLineEdit(delays);
    FinishDelay = new QLineEdit(delays);
    int row = 1;
    for (auto [caption, edit] : {std::pair{"Start", StartDelay}, {"Finish", FinishDelay}}) {
        dl->addWidget(new QLabel(QString::fromLatin1(caption), delays), row, 0);
        edit->setMaximumWidth(60);
        // Digits and "." only, at most 4 typed (the program shows "59.90" in full).
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,4}")), edit));
        dl->addWidget(edit, row, 1);
        dl->addWidget(new QLabel(QStringLiteral("seconds"), delays), row, 2);
        ++row;
    }
    right->addWidget(delays);
    // The validator limits the characters and the length, not the value: "99.9" passes it. The
    // value is checked when editing ends, where DelayExit sends it through CheckedLockoutText.
    connect(StartDelay, &QLineEdit::editingFinished, this, [this] { StartDelayExit(); });
    connect(FinishDelay, &QLineEdit::editingFinished, this, [this] { FinishDelayExit(); });

    MappingButton = new QPushButton(QStringLiteral("&Input Mapping"), TimerPage);
    // Enabled by ApplyOutcome, or when a connection kind or a network or USB model is chosen.
    MappingButton->setEnabled(false);
    right->addWidget(MappingButton);
    connect(MappingButton, &QPushButton::clicked, this, [this] { MappingButtonClick(); });
    auto* common = new QHBoxLayout;
    CommonStartCheckBox = new QCheckBox(QStringLiteral("Common Start (either start triggers both)"), TimerPage);
    CommonStartInfoButton = new QPushButton(QStringLiteral("?"), TimerPage);
    CommonStartInfoButton->setMaximumWidth(28);
    common->addWidget(CommonStartCheckBox);
    common->addWidget(CommonStartInfoButton);
    right->addLayout(common);
    connect(CommonStartInfoButton, &QPushButton::clicked, this, [this] { CommonStartInfoButtonClick(); });
    // Connected to toggled, not clicked, so a change made by code reaches the recorder as well.
    // The flag is written straight to the recorder and passes through no settings object here.
    connect(CommonStartCheckBox, &QCheckBox::toggled, this, [](bool on) { Recorder().CommonStart = on; });
    ShowSpeedTrapDataCheckbox = new QCheckBox(QStringLiteral("Show Speed Trap Data"), TimerPage);
    // FormShow decides on each showing whether the checkbox is offered.
    ShowSpeedTrapDataCheckbox->setVisible(false);
    right->addWidget(ShowSpeedTrapDataCheckbox);
    connect(ShowSpeedTrapDataCheckbox, &QCheckBox::clicked, this, [this] { ShowSpeedTrapDataCheckboxClick(); });
    right->addStretch();

    // The test view.
    auto* lower = new QHBoxLayout;
    page->addLayout(lower, 1);
    auto* used = new QVBoxLayout;
    used->addWidget(new QLabel(QStringLiteral("How the data will be used"), TimerPage));
    TimesGrid = new TStringGrid(TimerPage);
    TimesGrid->setObjectName("TimesGrid");
    SpeedGrid = new TStringGrid(TimerPage);
    SpeedGrid->setObjectName("SpeedGrid");
    // Both grids sit in the same layout column and are meant to take turns.
    // ShowSpeedTrapDataCheckboxClick shows one and hides the other.
    SpeedGrid->setVisible(false);
    for (TStringGrid* grid : {TimesGrid, SpeedGrid}) {
        grid->setMinimumSize(320, 220);
        used->addWidget(grid, 1);
    }
    lower->addLayout(used, 3);
    auto* rawBox = new QVBoxLayout;
    rawBox->addWidget(new QLabel(QStringLiteral("Raw Data from Timer"), TimerPage));
    RawData = new QPlainTextEdit(TimerPage);
    RawData->setReadOnly(true);
    RawData->setMaximumBlockCount(TimerConnection::RawDataLines); // the view keeps the last lines
    RawData->setObjectName("RawData");
    RawData->setMinimumWidth(220);
    rawBox->addWidget(RawData, 1);
    lower->addLayout(rawBox, 2);

    page->addWidget(
        new QLabel(QStringLiteral("Input 1= (L) Start,   2= (L) Finish,   3 = R Start,   4 = R Finish"), TimerPage));
    page->addWidget(new QLabel(
        QStringLiteral("If you see only numbers in brackets you probably have the wrong baud rate"), TimerPage));
}

// Lays out the scoreboard controls with neutral defaults. The baud list, parity and bits depend on
// the scoreboard type and are filled in by SBTypeChange, which Initialize calls once the saved
// type has been selected.
void TTimingTestForm::BuildScoreboardPage() {
    auto* grid = new QGridLayout(ScoreboardPage);
    grid->addWidget(Caption(QStringLiteral("Serial Port"), ScoreboardPage), 0, 0);
    SBPort = new QComboBox(ScoreboardPage);
    SBPort->addItems(DefaultPortItems());
    grid->addWidget(SBPort, 0, 1);
    grid->addWidget(Caption(QStringLiteral("Scoreboard"), ScoreboardPage), 1, 0);
    SBType = new QComboBox(ScoreboardPage);
    SBType->addItems(ScoreboardTypeNames());
    // Stays disabled until ApplyOutcome finds that the configured ports allow a scoreboard type to
    // be chosen.
    SBType->setEnabled(false);
    grid->addWidget(SBType, 1, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("Baud Rate"), ScoreboardPage), 2, 0);
    // Left empty on purpose: SBTypeChange fills it, and takes the empty text as the sign to select
    // the saved baud rate.
    SBBaud = new QComboBox(ScoreboardPage);
    grid->addWidget(SBBaud, 2, 1);
    grid->addWidget(Caption(QStringLiteral("Parity"), ScoreboardPage), 3, 0);
    SBParityLabel = new QLabel(QStringLiteral("N"), ScoreboardPage);
    grid->addWidget(SBParityLabel, 3, 1);
    grid->addWidget(Caption(QStringLiteral("Bits"), ScoreboardPage), 4, 0);
    SBBitsLabel = new QLabel(QStringLiteral("8"), ScoreboardPage);
    grid->addWidget(SBBitsLabel, 4, 1);
    grid->addWidget(Caption(QStringLiteral("Stop Bits"), ScoreboardPage), 5, 0);
    SBStopBitsLabel = new QLabel(QStringLiteral("1"), ScoreboardPage);
    grid->addWidget(SBStopBitsLabel, 5, 1);
    grid->addWidget(Caption(QStringLiteral("Seconds to Freeze on a finisher"), ScoreboardPage), 6, 0);
    // A read-only copy of the spin box next to it. ConfigurePorts takes the value from UpDown1,
    // not from this text.
    SBDelayEdit = new QLineEdit(QStringLiteral("10"), ScoreboardPage);
    SBDelayEdit->setReadOnly(true);
    SBDelayEdit->setMaximumWidth(50);
    grid->addWidget(SBDelayEdit, 6, 1);
    UpDown1 = new QSpinBox(ScoreboardPage);
    UpDown1->setRange(3, 99);
    UpDown1->setValue(10);
    grid->addWidget(UpDown1, 6, 2);
    // The link is made after setValue(10), so that first value is not copied across. The edit box
    // is created with "10" to match.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { SBDelayEdit->setText(QString::number(v)); });
    WorldCupCheckBox =
        new QCheckBox(QStringLiteral("Include 1st run time when displaying 2nd run elapsed"), ScoreboardPage);
    grid->addWidget(WorldCupCheckBox, 7, 0, 1, 4);
    SBOnly2ndRunCheckBox =
        new QCheckBox(QStringLiteral("Only send 2nd Run time instead of 2nd Run then Combined"), ScoreboardPage);
    grid->addWidget(SBOnly2ndRunCheckBox, 8, 0, 1, 4);
    ALGEradio = new QGroupBox(QStringLiteral("ALGE Scoreboard"), ScoreboardPage);
    auto* alge = new QVBoxLayout(ALGEradio);
    ALGEUsualRadio = new QRadioButton(QStringLiteral("Usual Data Format"), ALGEradio);
    ALGEAlternateRadio = new QRadioButton(QStringLiteral("Alternate Format (older display)"), ALGEradio);
    ALGEUsualRadio->setChecked(true);
    alge->addWidget(ALGEUsualRadio);
    alge->addWidget(ALGEAlternateRadio);
    grid->addWidget(ALGEradio, 9, 0, 1, 2);
    SBNotePanel = new QFrame(ScoreboardPage);
    SBNotePanel->setFrameShape(QFrame::Box);
    auto* noteLayout = new QVBoxLayout(SBNotePanel);
    noteLayout->addWidget(new QLabel(QStringLiteral("Note:"), SBNotePanel));
    auto* noteText = new QLabel(QStringLiteral("You have chosen the same port for timing and scoreboard. The baud rate "
                                               "etc. will be used as per the Timer. If the scoreboard protocol doesn't "
                                               "match the scoreboard probably won't work !"),
                                SBNotePanel);
    noteText->setWordWrap(true);
    noteLayout->addWidget(noteText);
    SBNotePanel->setVisible(false);
    grid->addWidget(SBNotePanel, 10, 0, 1, 4);
    TextOutputHelpButton = NamedButton(ScoreboardPage, "TextOutputHelpButton", QStringLiteral("Text Output Formats"));
    TextOutputHelpButton->setVisible(false);
    grid->addWidget(TextOutputHelpButton, 11, 0);
    MicrotabSBNumericOnlyCheckBox = new QCheckBox(QStringLiteral("Numeric Data Only"), ScoreboardPage);
    grid->addWidget(MicrotabSBNumericOnlyCheckBox, 12, 0);
    MicrotabSBScrollSpeedCombo = new QComboBox(ScoreboardPage);
    grid->addWidget(MicrotabSBScrollSpeedCombo, 12, 1);
    MicrotabSBBoardsWide = new QSpinBox(ScoreboardPage);
    grid->addWidget(MicrotabSBBoardsWide, 12, 2);
    grid->setRowStretch(13, 1);
    grid->setColumnStretch(3, 1);
    // The scoreboard output finds the page's controls by these names when it installs its page.
    ScoreboardPage->setObjectName("ScoreboardPage");
    for (auto [widget, name] : std::initializer_list<std::pair<QWidget*, const char*>>{
             {SBPort, "SBPort"},
             {SBType, "SBType"},
             {SBBaud, "SBBaud"},
             {SBDelayEdit, "SBDelayEdit"},
             {WorldCupCheckBox, "WorldCupCheckBox"},
             {SBOnly2ndRunCheckBox, "SBOnly2ndRunCheckBox"},
             {ALGEradio, "ALGEradio"},
             {ALGEUsualRadio, "ALGEUsualRadio"},
             {ALGEAlternateRadio, "ALGEAlternateRadio"},
             {MicrotabSBNumericOnlyCheckBox, "MicrotabSBNumericOnlyCheckBox"},
             {MicrotabSBScrollSpeedCombo, "MicrotabSBScrollSpeedCombo"},
             {MicrotabSBBoardsWide, "MicrotabSBBoardsWide"}})
        widget->setObjectName(QString::fromLatin1(name));
    // Port and baud changes go straight to configuring. A new scoreboard type takes the longer way
    // through SBTypeChosen, because its baud list has to be renewed before the ports are
    // configured.
    connect(SBPort, &QComboBox::activated, this, [this] { TimerPortChange(PortBox::Scoreboard); });
    connect(SBBaud, &QComboBox::activated, this, [this] { TimerPortChange(PortBox::Scoreboard); });
    connect(SBType, &QComboBox::activated, this, [this] { Handle(__LINE__, [this] { SBTypeChosen(); }); });
    // The port, model and scoreboard boxes change only by choosing from their lists.
    for (QComboBox* box : {TimerPort, TimerType, SBPort, SBType})
        box->installEventFilter(this);
}

// Returning true swallows the event, so key presses cannot alter these four boxes while the mouse
// still works. The filter sits on the boxes themselves, so the opened drop-down list, which is a
// separate widget, is not covered. Other events go on to QDialog.
bool TTimingTestForm::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        (watched == TimerPort || watched == TimerType || watched == SBPort || watched == SBType))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TTimingTestForm::BuildCustomScoreboardPage() {
    auto* grid = new QGridLayout(CustomScoreboardPage);
    // Both helpers below capture this counter by reference and move it on, so the order of the
    // calls is the order on the screen.
    int row = 0;
    const auto combo = [&](const QString& caption, const QStringList& items) {
        grid->addWidget(Caption(caption, CustomScoreboardPage), row, 0);
        auto* box = new QComboBox(CustomScoreboardPage);
        box->addItems(items);
        grid->addWidget(box, row++, 1);
        return box;
    };
    // Works like the combo helper, but the field spans columns 1 and 2 to leave room for long
    // texts.
    const auto edit = [&](const QString& caption) {
        grid->addWidget(Caption(caption, CustomScoreboardPage), row, 0);
        auto* e = new QLineEdit(CustomScoreboardPage);
        grid->addWidget(e, row++, 1, 1, 2);
        return e;
    };
    CustomScoreboardPage->setObjectName("CustomScoreboardPage");
    CustomSBPortCombo = combo(QStringLiteral("Serial Port"), DefaultPortItems());
    CustomSBBaudCombo = combo(QStringLiteral("Baud Rate"), {"2400", "4800", "9600"});
    // On a box that cannot be typed into, setCurrentText selects the entry with that text, here
    // the third of three.
    CustomSBBaudCombo->setCurrentText(QStringLiteral("9600"));
    CustomSBBitsCombo = combo(QStringLiteral("Bits"), {"8", "7"});
    CustomSBStopBitsCombo = combo(QStringLiteral("Stop Bits"), {"1", "2"});
    CustomSBParityCombo = combo(QStringLiteral("Parity"), {"None", "Even", "Odd"});
    CustomSBTimeEdit = edit(QStringLiteral("Elapsed / Time to Scoreboard"));
    CustomSBClearEdit = edit(QStringLiteral("Clear Scoreboard"));
    CustomSBDisplayTimeEdit = edit(QStringLiteral("Display Time"));
    CustomSBWorldCupCheckBox = new QCheckBox(QStringLiteral("World Cup Format"), CustomScoreboardPage);
    grid->addWidget(CustomSBWorldCupCheckBox, row++, 0, 1, 2);
    CustomSBLStartEdit = edit(QStringLiteral("Start of output"));
    CustomSBLDataEdit = edit(QStringLiteral("Data for each competitor"));
    CustomSBLAltEdit = edit(QStringLiteral("Alternate for each competitor"));
    CustomSBLEndEdit = edit(QStringLiteral("End of output"));
    grid->addWidget(Caption(QStringLiteral("Number competitors per page"), CustomScoreboardPage), row, 0);
    UpDown3 = new QSpinBox(CustomScoreboardPage);
    grid->addWidget(UpDown3, row++, 1);
    grid->addWidget(Caption(QStringLiteral("Seconds to Freeze each page"), CustomScoreboardPage), row, 0);
    UpDown4 = new QSpinBox(CustomScoreboardPage);
    grid->addWidget(UpDown4, row++, 1);
    // The counter now stands one past the last row used: five boxes, three edits, the checkbox,
    // four edits and two spin boxes fill rows 0 to 14, so row 15 takes up the spare height.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    // The custom scoreboard finds the page's controls by these names when it installs its page.
    for (auto [widget, name] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{CustomSBPortCombo, "CustomSBPortCombo"},
                                                                 {CustomSBBaudCombo, "CustomSBBaudCombo"},
                                                                 {CustomSBBitsCombo, "CustomSBBitsCombo"},
                                                                 {CustomSBStopBitsCombo, "CustomSBStopBitsCombo"},
                                                                 {CustomSBParityCombo, "CustomSBParityCombo"},
                                                                 {CustomSBTimeEdit, "CustomSBTimeEdit"},
                                                                 {CustomSBClearEdit, "CustomSBClearEdit"},
                                                                 {CustomSBDisplayTimeEdit, "CustomSBDisplayTimeEdit"},
                                                                 {CustomSBWorldCupCheckBox, "CustomSBWorldCupCheckBox"},
                                                                 {CustomSBLStartEdit, "CustomSBLStartEdit"},
                                                                 {CustomSBLDataEdit, "CustomSBLDataEdit"},
                                                                 {CustomSBLAltEdit, "CustomSBLAltEdit"},
                                                                 {CustomSBLEndEdit, "CustomSBLEndEdit"},
                                                                 {UpDown3, "UpDown3"},
                                                                 {UpDown4, "UpDown4"}})
        widget->setObjectName(QString::fromLatin1(name));
}

// ---------------------------------------------------------------------------------------------------------
// Queries

bool TTimingTestForm::TimerSet() const {
    // This query and the three after it pass straight through to the recorder. The window keeps no
    // copy of these answers, so there is nothing here to update when the timer model changes.
    return Recorder().TimerSet();
}

bool TTimingTestForm::TIMY() const {
    return Recorder().TIMY();
}

bool TTimingTestForm::REI2() const {
    return Recorder().REI2();
}

bool TTimingTestForm::CP540() const {
    return Recorder().CP540();
}

// Registers the callback with the heartbeat under this window. An empty std::function is dropped
// here, because calling one later would throw.
void TTimingTestForm::InstallTick(std::function<void(qint64 nowMono)> tick) {
    if (tick)
        Heartbeat().AddTick(this, std::move(tick));
}

// isVisible() alone would be too late: ShowModal runs FormShow before the window is on screen.
// showingModal covers that stretch. Handlers use this answer to tell a user's change from settings
// being loaded.
bool TTimingTestForm::IsShowing() const {
    return isVisible() || showingModal;
}

// Reads the text, not the index, because the lists can have gaps: with none, 1, 3 the port 3
// stands at index 2. Callers take 0 to mean no port.
int TTimingTestForm::PortNumber(const QComboBox* box) {
    return StrToIntSafe(box->currentText());
}

// The counterpart of PortNumber: 0 shows "none" and other numbers show their digits. A port that
// the list lacks is added, so a saved port whose device is absent can still be displayed. Signals
// are blocked and nothing is configured; a caller that wants that calls TimerPortChange or
// ConfigurePorts afterwards.
void TTimingTestForm::ShowPort(QComboBox* box, int port) {
    const QSignalBlocker block(box);
    const QString text = port == 0 ? QStringLiteral("none") : QString::number(port);
    if (box->findText(text) < 0)
        box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

void TTimingTestForm::ShowPortDevice() {
    const int port = PortNumber(TimerPort);
    // With no port selected there is no device to name, so the label is emptied and no lookup is
    // made.
    if (port == 0) {
        TimerPortDeviceLabel->clear();
        return;
    }
    const QString text = TimerPortDeviceText(port);
    // A device path can be long: the label keeps both ends of it.
    TimerPortDeviceLabel->setText(
        text.endsWith(u')') ? TimerPortDeviceLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, 260) : text);
    // The tooltip takes the device as the port list gives it, without the shortening to 260 pixels
    // that the label can get.
    TimerPortDeviceLabel->setToolTip(Ports().DeviceFor(port));
}

// Gives all three port boxes the same new list, while each keeps the port it was showing even if
// the list has lost it. watchedPorts is made from the list itself, so a port that a box merely
// kept does not count as listed.
void TTimingTestForm::SetSerialPortItems(const QStringList& items) {
    QString timerKeep = TimerPort->currentText();
    ReplaceItems(TimerPort, items, timerKeep);
    ReplaceItems(SBPort, items, SBPort->currentText());
    ReplaceItems(CustomSBPortCombo, items, CustomSBPortCombo->currentText());
    watchedPorts = ListedPortNumbers(items);
    ShowPortDevice();
}

// ---------------------------------------------------------------------------------------------------------
// Start-up

void TTimingTestForm::Initialize() {
    // Loads the saved settings into the controls and then configures the ports from those
    // controls. ConfigurePorts reads the boxes, not TimingData, so the port, type, baud and
    // scoreboard values have to be in place before it is called.
    Handle(__LINE__, [this] {
        const auto itemsOf = [](const QComboBox* box) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            return items;
        };
        // Both port lists are handed over so that the saved ports can be compared with what is
        // listed. A result other than 0 is the timer port to hold on to although it is absent;
        // ConfigurePorts passes that on for as long as the box still shows it.
        keptAbsentTimerPort = TimerSettingsAtWindowStart(itemsOf(TimerPort), itemsOf(SBPort));
        ShowPort(TimerPort, TimingData.Port);
        {
            // The blocker keeps the loading of the model silent; ConfigurePorts further down picks
            // the new index up.
            const QSignalBlocker block(TimerType);
            TimerType->setCurrentIndex(TimingData.Index);
        }
        ShowPort(SBPort, TimingData.SBPort);
        {
            const QSignalBlocker block(SBType);
            SBType->setCurrentIndex(TimingData.SBIndex);
        }

        WorldCupCheckBox->setChecked(TimingData.SBWC);
        SBOnly2ndRunCheckBox->setChecked(TimingData.SBOnly2nd);
        // 1 selects the alternate format and 0 the usual one. A value of 2 or more changes neither
        // button, so the choice made when the page was built stands.
        if (TimingData.SBAlgeFormat < 2)
            (TimingData.SBAlgeFormat == 1 ? ALGEAlternateRadio : ALGEUsualRadio)->setChecked(true);
        // The spin box holds values to its range of 3 to 99, so a stored 0 appears as 3. A changed
        // value also updates SBDelayEdit through valueChanged.
        UpDown1->setValue(TimingData.SBDT);
        // Delay[1][1] is the start lockout and Delay[1][2] the finish lockout. trimmed() removes
        // the padding around the formatted time so the text sits at the left of the narrow box.
        StartDelay->setText(MSToTimeText(TimingData.Delay[1][1], 11, 2).trimmed());
        FinishDelay->setText(MSToTimeText(TimingData.Delay[1][2], 11, 2).trimmed());

        // Done before ShowAllRows, so the redraw shows the recorder as it is after the reset.
        Recorder().Reset();
        TimesGrid->SetColCount(6);
        for (int c = 0; c < 6; ++c)
            TimesGrid->SetColWidth(c, QList<int>{35, 30, 70, 70, 65, 15}[c]);
        SpeedGrid->SetColCount(5);
        for (int c = 0; c < 5; ++c)
            SpeedGrid->SetColWidth(c, QList<int>{35, 30, 75, 75, 65}[c]);
        ShowAllRows();

        // Needs the scoreboard type selected above, and has to run before ConfigurePorts, which
        // reads the baud box and the parity label that this call fills.
        SBTypeChange();

        // 2 means USB and 1 means LAN; any other stored value falls back to serial.
        QRadioButton* kind = TimingData.SerialLAN == 2   ? TimerUSBRadio
                             : TimingData.SerialLAN == 1 ? TimerLANRadio
                                                         : TimerSerialRadio;
        // The serial button is already checked when the window is built, so the handler is needed
        // only for another kind. It is called directly because setChecked() emits no click. While
        // the window is not showing, a port change inside it stops at the box, and ConfigurePorts
        // below takes up the result.
        if (!kind->isChecked()) {
            kind->setChecked(true);
            TimerSerialRadioClick();
        }
        {
            // Stored indexes are held within the lists: a negative one selects the first model and
            // one that is too large selects the last.
            const QSignalBlocker a(LANTimerType), b(USBTimerType);
            LANTimerType->setCurrentIndex(qBound(0, TimingData.LANTimerIndex, LANTimerCount - 1));
            USBTimerType->setCurrentIndex(qBound(0, TimingData.USBTimerIndex, USBTimerCount - 1));
        }
        LANTimerIP->setText(TimingData.LANTimerIP);

        // Renewed ahead of the port set-up, so that configuring starts with a fresh parser for the
        // loaded model.
        TimerLink().RenewParser();
        ConfigurePorts();
        SetUSBTimerStuff();

        CustomSBPortCombo->setCurrentText(TimingData.CustomSBPort == 0 ? QStringLiteral("none")
                                                                       : QString::number(TimingData.CustomSBPort));
        CustomSBTimeEdit->setText(TimingData.CustomSBTime);
        CustomSBClearEdit->setText(TimingData.CustomSBClear);
        CustomSBDisplayTimeEdit->setText(QString::number(TimingData.CustomSBDisplayTime));
        CustomSBWorldCupCheckBox->setChecked(TimingData.CustomSBWorldCupFormat);
        CustomSBLStartEdit->setText(TimingData.CustomSBLStart);
        CustomSBLDataEdit->setText(TimingData.CustomSBLData);
        CustomSBLAltEdit->setText(TimingData.CustomSBLAlt);
        CustomSBLEndEdit->setText(TimingData.CustomSBLEnd);
        UpDown3->setValue(TimingData.CustomSBLNum);
        UpDown4->setValue(TimingData.CustomSBLFreeze);

        // Started last, so the first heartbeat finds the controls loaded and the ports configured.
        Timer1->start();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Ports

void TTimingTestForm::ShowSerialValues(int model) {
    // The model is used directly as an index, with no range check here. ConfigurePorts turns the
    // -1 of an empty selection into 0 before calling.
    const ExternalTimerType& row = ExternalTimers()[model];
    TimerBaudLabel->setText(QString::number(TimerBaud(row)));
    TimerParityLabel->setText(QString(row.Parity));
    TimerBitsLabel->setText(QString::number(TimerDataBits(row)));
    TimerStopBitsLabel->setText(QString::number(TimerStopBits(row)));
}

// Turns what the controls show into a PortChoices, gives it to the connection and hands the answer
// to ApplyOutcome. It is the single place in this window that does so, both at start-up and after
// a change by the user.
void TTimingTestForm::ConfigurePorts() {
    Handle(__LINE__, [this] {
        PortChoices c;
        c.TimerPort = PortNumber(TimerPort);
        // currentIndex() is -1 when nothing is selected; that counts as model 0.
        c.Model = std::max(0, TimerType->currentIndex());
        c.SBPort = PortNumber(SBPort);
        // When the baud text is empty or reads as 0, the first entry of the list is selected. With
        // an empty list there is nothing to select, and the text is read as it stands.
        if (SBBaud->currentText().trimmed().isEmpty() || StrToIntSafe(SBBaud->currentText()) == 0)
            if (SBBaud->count() > 0)
                SBBaud->setCurrentIndex(0);
        c.SBBaud = StrToIntSafe(SBBaud->currentText());
        // The parity label is more than display: its text "E" is what makes the scoreboard port
        // use even parity. SBTypeChange sets it.
        c.SBEvenParity = SBParityLabel->text() == QStringLiteral("E");
        c.SBWC = WorldCupCheckBox->isChecked();
        c.SBOnly2nd = SBOnly2ndRunCheckBox->isChecked();
        c.SBDT = UpDown1->value();
        // If port 7 was kept at start-up and the box still shows 7, this is true. Once the user
        // picks port 3 it is false, and the new port is treated like any other.
        c.KeepAbsentTimerPort = keptAbsentTimerPort != 0 && c.TimerPort == keptAbsentTimerPort;
        ShowSerialValues(c.Model);
        ApplyOutcome(TimerLink().ConfigurePorts(c));
    });
}

// Brings the page in line with what configuring achieved. Refused ports are set to "none" first,
// because the page state below is worked out from the texts in the port boxes.
void TTimingTestForm::ApplyOutcome(const PortOutcome& out) {
    if (out.TimerRefused)
        ShowPort(TimerPort, 0);
    if (out.SBRefused)
        ShowPort(SBPort, 0);
    // Once the connection no longer keeps the absent port, the mark is dropped. Picking the same
    // number again later is then an ordinary choice.
    if (!out.TimerAbsentKept)
        keptAbsentTimerPort = 0;
    // The rules for what to show and enable live in PageStateAfterConfigure. The lines after it
    // carry out the answer.
    const TimerPageState state =
        PageStateAfterConfigure(out, TimerSerialRadio->isChecked(), TimerPort->currentText(), SBPort->currentText());
    for (QWidget* w : std::initializer_list<QWidget*>{TimerType, TimerBaudLabel, TimerParityLabel, TimerBitsLabel,
                                                      TimerStopBitsLabel, TimerBaudCaption, TimerParityCaption,
                                                      TimerBitsCaption, TimerStopBitsCaption})
        w->setEnabled(state.TimerReachable);
    MappingButton->setEnabled(true);
    // Disabled first and enabled again only when there is a caption, so a model without options
    // leaves the button grey, still with its previous text.
    PTBOptionsButton->setEnabled(false);
    if (!state.OptionsCaption.isEmpty()) {
        PTBOptionsButton->setText(state.OptionsCaption);
        PTBOptionsButton->setEnabled(true);
    }
    TextOutputHelpButton->setVisible(state.TextOutputHelpShown);
    SBNotePanel->setVisible(state.SBNoteShown);
    SBType->setEnabled(state.SBTypeEnabled);
    RaceTime2CheckBox->setVisible(state.RaceTime2Shown);
    // This setChecked() does not reach RaceTime2CheckBoxClick, which listens to clicked, so
    // refreshing the page writes nothing back to the settings.
    RaceTime2CheckBox->setChecked(state.RaceTime2Checked);
    TIMY3GuideButton->setVisible(state.TIMYGuideShown);
    ShowPortDevice();
    UpdatePrinterControls();
    // The key pads are set up whenever their model is configured with a port.
    if (out.SummitModel && SummitSRT1000Form)
        SummitSRT1000Form->ShowModal();
}

// Handles a new choice in either port box, and also the timer model and the scoreboard baud rate.
// It does nothing while the window is not showing, so code that loads the controls can pass
// through here without configuring the ports halfway.
void TTimingTestForm::TimerPortChange(PortBox which) {
    if (!IsShowing())
        return;
    Handle(__LINE__, [this, which] {
        TimerConnection& link = TimerLink();
        // No re-open question while the port is being changed.
        struct Configuring {
            TimerConnection& link;
            // Raises the flag on creation and drops it on destruction, which also covers the two
            // early returns below and an exception.
            explicit Configuring(TimerConnection& l) : link(l) { link.SetConfiguring(true); }
            ~Configuring() { link.SetConfiguring(false); }
        } configuring(link);
        QComboBox* box = which == PortBox::Timer ? TimerPort : SBPort;
        // The timer model's text is passed along whichever box was changed. The answer is either
        // to go on or to set one of the boxes to "none".
        switch (BeginPortChange(which == PortBox::Timer ? SetupPortBox::Timer : SetupPortBox::Scoreboard,
                                PortNumber(box), TimerType->currentText())) {
        // The port just chosen cannot be used: the changed box goes back to "none" and the ports
        // are not configured.
        case PortChangeStep::ChosenBoxToNone:
            ShowPort(box, 0);
            return;
        // Here it is the timer box that gives way, even when the change was made in the scoreboard
        // box.
        case PortChangeStep::TimerBoxToNone:
            ShowPort(TimerPort, 0);
            return;
        case PortChangeStep::Configure:
            break;
        }
        ConfigurePorts();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Showing

int TTimingTestForm::ShowModal() {
    // Held for the whole call, so IsShowing() is already true while FormShow runs and stays true
    // until the result is returned.
    BusyGuard showing(showingModal);
    FormShow();
    // Port checks run for the length of the modal loop and are stopped once it ends.
    PortManagerTimer->start();
    const int result = ShowModalForm(*this);
    PortManagerTimer->stop();
    return result;
}

void TTimingTestForm::FormShow() {
    Handle(__LINE__, [this] {
        TimerLink().SendOpenCode(
            {TimerModel::CP520, TimerModel::PTB605, TimerModel::PrinterTimerBox, TimerModel::TAG650});
        // The checkbox keeps its state between showings, so the choice of grid is applied again
        // from it whenever speed trap data is offered.
        const bool speedTraps = SpeedTrapDataOffered();
        ShowSpeedTrapDataCheckbox->setVisible(speedTraps);
        if (speedTraps)
            ShowSpeedTrapDataCheckboxClick();
        // The memo gets what it does not hold yet; it is never filled anew.
        AppendRawData(QString());
        ShowPortDevice();
    });
}

// Copies the part of the connection's raw text that the memo lacks; the argument is ignored.
// Positions count from the start of the data, with dropped + all.size() as its end. For example,
// with 1000 characters dropped, 500 held and rawShown at 1400, mid(400) gives the last 100
// characters and rawShown becomes 1500.
void TTimingTestForm::AppendRawData(const QString&) {
    // rawShown counts every character shown since the text was last emptied, also those the text has let go.
    const QString& all = TimerLink().RawDataText;
    const qsizetype dropped = TimerLink().RawDataDropped;
    // A count beyond the end means the text has started over. With nothing dropped, 20 characters
    // held and rawShown at 300, the memo is emptied and all 20 are shown.
    if (rawShown > dropped + all.size()) {
        RawData->clear();
        rawShown = dropped;
    }
    // Characters that were let go before they could be shown are skipped. With rawShown at 900 and
    // 1000 dropped, display resumes at the oldest character still held. Without this the offset
    // for mid() would be negative.
    if (rawShown < dropped)
        rawShown = dropped;
    if (rawShown == dropped + all.size())
        return;
    QString piece = all.mid(rawShown - dropped);
    // Set from the size of the source text, not from the piece, so the change of line ends below
    // does not shift the count.
    rawShown = dropped + all.size();
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A separate cursor leaves the user's own cursor and selection in the memo alone. Inserting at
    // the end also continues an unfinished line, where appendPlainText would begin a new one.
    QTextCursor end(RawData->document());
    end.movePosition(QTextCursor::End);
    end.insertText(piece);
    RawData->verticalScrollBar()->setValue(RawData->verticalScrollBar()->maximum());
}

// Grid row 0 holds the headings, so grid row n shows the recorder's entry n - 1, and row has to
// lie between 1 and the number of entries. With three entries the grid needs four rows. It only
// grows here; ShowAllRows sets the exact count.
void TTimingTestForm::ShowTestRow(int row, bool current) {
    const QVector<QStringList>& rows = Recorder().TestRows();
    if (TimesGrid->RowCount() < int(rows.size()) + 1)
        TimesGrid->SetRowCount(int(rows.size()) + 1);
    TimesGrid->SetRowTexts(row, rows[row - 1]);
    // Makes the row current only when the recorder asks, so an update to an earlier row does not
    // move the selection.
    if (current)
        TimesGrid->SetRow(row);
}

// Works like ShowTestRow on the speed rows, with the same shift of one for the heading row.
void TTimingTestForm::ShowSpeedRow(int row, bool current) {
    const QVector<QStringList>& rows = Recorder().SpeedRows();
    if (SpeedGrid->RowCount() < int(rows.size()) + 1)
        SpeedGrid->SetRowCount(int(rows.size()) + 1);
    SpeedGrid->SetRowTexts(row, rows[row - 1]);
    if (current)
        SpeedGrid->SetRow(row);
}

// Redraws both grids from the recorder. The row counts are set exactly, which removes rows left
// over from before a reset. The column counts are set here too, because the constructor calls this
// before Initialize has run.
void TTimingTestForm::ShowAllRows() {
    const QStringList headings{"Seq #", "Input", "From Timer", "Action", "System Time"};
    TimesGrid->SetColCount(6);
    TimesGrid->SetFixedRows(1);
    TimesGrid->SetRowCount(int(Recorder().TestRows().size()) + 1);
    // The times grid has a sixth column without a title, so an empty text is added to the five
    // headings that both grids share.
    TimesGrid->SetRowTexts(0, headings + QStringList{QString()});
    for (int row = 1; row <= Recorder().TestRows().size(); ++row)
        TimesGrid->SetRowTexts(row, Recorder().TestRows()[row - 1]);
    SpeedGrid->SetColCount(5);
    SpeedGrid->SetFixedRows(1);
    SpeedGrid->SetRowCount(int(Recorder().SpeedRows().size()) + 1);
    SpeedGrid->SetRowTexts(0, headings);
    for (int row = 1; row <= Recorder().SpeedRows().size(); ++row)
        SpeedGrid->SetRowTexts(row, Recorder().SpeedRows()[row - 1]);
}

// ---------------------------------------------------------------------------------------------------------
// Handlers

void TTimingTestForm::TimerSerialRadioClick() {
    // Common to all three kinds: shows the matching panel, reports the kind to the settings code
    // and then carries out the steps its answer asks for.
    TimerSerialPanel->setVisible(TimerSerialRadio->isChecked());
    TimerLANPanel->setVisible(TimerLANRadio->isChecked());
    TimerUSBPanel->setVisible(TimerUSBRadio->isChecked());
    // Does nothing if the box already shows "none", which avoids configuring the ports again
    // without need. ShowPort is silent, so TimerPortChange has to be called explicitly.
    const auto portToNone = [this] {
        if (TimerPort->currentText() != QStringLiteral("none")) {
            ShowPort(TimerPort, 0);
            TimerPortChange(PortBox::Timer);
        }
    };
    // Serial is the fallback when neither the USB nor the LAN button is checked.
    const int kind = TimerUSBRadio->isChecked()   ? TimerConnectionKind::USB
                     : TimerLANRadio->isChecked() ? TimerConnectionKind::Network
                                                  : TimerConnectionKind::Serial;
    const TimerKindOutcome out = ChooseTimerConnectionKind(kind);
    if (kind == TimerConnectionKind::Network)
        LANInfoButton->setVisible(LANInfoShown());
    // Start and stop are separate answers, so a change of kind can also leave the reading timer as
    // it is.
    if (out.StartNetworkRead)
        LANUSBTimer->start();
    if (out.StopNetworkRead)
        LANUSBTimer->stop();
    if (out.PortToNone)
        portToNone();
    MappingButton->setEnabled(true);
    ApplyConnectionKindMapping(IsShowing());
    TIMY3GuideButton->setVisible(TIMY());
    // Comes after the kind has been chosen, because what it shows depends on that choice.
    SetUSBTimerStuff();
    UpdatePrinterControls();
}

// Puts the checked form of the text back into the box before storing, so the user sees the value
// that is used. Both delays are stored together whichever box was left.
void TTimingTestForm::DelayExit(QLineEdit* edit) {
    Handle(__LINE__, [this, edit] {
        edit->setText(CheckedLockoutText(edit->text()));
        SetStartFinishLockouts(StartDelay->text(), FinishDelay->text());
    });
}

void TTimingTestForm::StartDelayExit() {
    DelayExit(StartDelay);
}

void TTimingTestForm::FinishDelayExit() {
    DelayExit(FinishDelay);
}

// The two grids are set from the same flag with opposite sense, so after this call just one of
// them is visible.
void TTimingTestForm::ShowSpeedTrapDataCheckboxClick() {
    SpeedGrid->setVisible(ShowSpeedTrapDataCheckbox->isChecked());
    TimesGrid->setVisible(!ShowSpeedTrapDataCheckbox->isChecked());
}

// Runs on the user's clicks alone; the refresh in ApplyOutcome does not come through here.
void TTimingTestForm::RaceTime2CheckBoxClick() {
    TimerSettings().SetRaceTime2CaptureStarts(RaceTime2CheckBox->isChecked());
}

void TTimingTestForm::CommonStartInfoButtonClick() {
    MessageDlg(QStringLiteral(
                   "If this Common Start option is checked then any start input will\rresult in both left and right "
                   "starts being triggered (at the same\rtime). This is useful if both competitors are supposed to "
                   "start\rat the same time, to \"get by\" if only 1 start is available,\ror to still do a dual race "
                   "with a timer with limited inputs (such\ras the Racetime 2). Obviously, this only applies to Dual "
                   "Timing.\r\rNOTE: To avoid confusion this setting is NOT saved. So, if using\rthis you will need to "
                   "set it again every time the software is\rrestarted!"),
               mtInformation, mbOK);
}

void TTimingTestForm::DeviceManagerButtonClick() {
    // This system has no device manager to start: the ports and their devices are listed here instead.
    QString text = QStringLiteral("Serial ports on this computer:\r");
    const QList<int> present = Ports().PresentPortNumbers();
    for (int port : present)
        text += QStringLiteral("\r  ") + Ports().PortListText(port);
    // Gives the list a line of its own when no port is present, so the message does not show a
    // heading with nothing under it.
    if (present.isEmpty())
        text += QStringLiteral("\r  (none)");
    text += QStringLiteral("\r\rA port number can be kept for a device with a line such as\r  3=/dev/serial/by-id/...\r"
                           "in the file ") +
            Ports().SettingsFileName();
    MessageDlg(text, mtInformation, mbOK);
}

void TTimingTestForm::MappingButtonClick() {
    ShowInputMappingDialog(this);
}

void TTimingTestForm::PTBOptionsButtonClick() {
    Handle(__LINE__, [this] {
        // One button serves several models, and the model in the settings decides what it opens.
        // ApplyOutcome gives it the matching caption.
        switch (TimerOptionsFor(TimingData.Index)) {
        case TimerOptionsAction::PTBOptions: {
            // The pointer deletes the dialog at the end of this case. A deleted QObject leaves its
            // parent's child list, so having this window as parent does not delete it twice. The
            // global pointer is valid while the dialog is open and is set back to null before the
            // dialog goes.
            std::unique_ptr<TPTBOptionsForm> options(new TPTBOptionsForm(this));
            PTBOptionsForm = options.get();
            options->ShowModal();
            PTBOptionsForm = nullptr;
            break;
        }
        case TimerOptionsAction::SRT1000Options:
            // This dialog is created and owned elsewhere; without it the button does nothing.
            if (SRT1000OptionsForm)
                SRT1000OptionsForm->ShowModal();
            break;
        case TimerOptionsAction::S4BaudSwitch:
            S4BaudSwitch();
            break;
        case TimerOptionsAction::None:
            break;
        }
    });
}

// Sends the timer a command to change its baud rate, after the user agrees. The current rate comes
// from the label, which ShowSerialValues fills from the selected model.
void TTimingTestForm::S4BaudSwitch() {
    const QString current = TimerBaudLabel->text();
    const QString other = OtherS4Baud(current);
    // Any answer other than OK returns before a byte has been written.
    if (MessageDlg(
            QStringLiteral("Press OK to send a code to the S4 to change the Baud rate\rfrom ") + current +
                QStringLiteral(" to ") + other + QStringLiteral(".") + QStringLiteral("\r\r") +
                QStringLiteral("But before doing this make sure you can receive inputs at") + QStringLiteral("\r") +
                QStringLiteral("the current speed and have a bi-directional cable to the S4.") + QStringLiteral("\r") +
                QStringLiteral("If using a scoreboard adapter this will need to be removed") + QStringLiteral("\r") +
                QStringLiteral("for a direct connection."),
            mtConfirmation, mbOKCancel) != mrOk)
        return;
    // Goes out over the port as it is now configured, at the old speed. The port itself is not
    // switched here, which is why the message below tells the user to change the timer type next.
    TimerLink().TimerPortSink().Write(S4BaudSwitchBytes(current));
    MessageDlg(QStringLiteral("The S4 should now be at ") + other + QStringLiteral("\r\r") +
                   QStringLiteral("This can be checked by clicking the \"line test\" toggle up and") +
                   QStringLiteral("\r") + QStringLiteral("looking at the 3rd baud rate (bd3).") + QStringLiteral("\r") +
                   QStringLiteral("If it is at ") + other +
                   QStringLiteral(" then you are ready to change the timer type") + QStringLiteral("\r") +
                   QStringLiteral("and check you can recieve inputs at the new speed"),
               mtInformation, mbOK);
}

// Loads the checkbox from DefaultsControls and shows the three printer controls only for a timer
// that prints. It is called after each change of port, model or connection kind, since each of
// these can change the answer.
void TTimingTestForm::UpdatePrinterControls() {
    const bool printing = IsAPrintingTimer();
    {
        const QSignalBlocker block(TimerPrinterCheckBox);
        TimerPrinterCheckBox->setChecked(DefaultsControls.TimerPrinterCheckBox);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{TimerPrinterLabel, TimerPrinterCheckBox, TimerPrinterButton})
        w->setVisible(printing);
    // A test message can be sent only while printing is enabled.
    TimerPrinterButton->setEnabled(TimerPrinterCheckBox->isChecked());
}

// The choice has to be written to DefaultsControls, because UpdatePrinterControls reloads the box
// from there and would otherwise undo the click at its next call.
void TTimingTestForm::TimerPrinterCheckBoxClick() {
    DefaultsControls.TimerPrinterCheckBox = TimerPrinterCheckBox->isChecked();
    TimerPrinterButton->setEnabled(TimerPrinterCheckBox->isChecked());
}

void TTimingTestForm::TimerPrinterButtonClick() {
    QString text = QStringLiteral("Test Message");
    // Nothing is sent when the user cancels the question.
    if (InputQuery(QStringLiteral("Send to Timer Printer"), QStringLiteral("To send :"), text))
        SendToPrinter(text);
}

// Only starts the attempt. How it went arrives later through the StatusChanged signal and appears
// in LANStatusLabel.
void TTimingTestForm::LANConnectButtonClick() {
    Handle(__LINE__, [] { ConnectLANTimer(); });
}

// A network model chosen: its mapping sets, address and port replace the working copy's on every choice.
void TTimingTestForm::LANTimerTypeChange() {
    // The result says whether network reading should begin; the LAN button's state is passed in
    // for that decision. A selection of -1 counts as the first model.
    const bool read = ChooseLANTimerModel(std::max(0, LANTimerType->currentIndex()), TimerLANRadio->isChecked());
    LANTimerIP->setText(TimingData.LANTimerIP);
    LANInfoButton->setVisible(LANInfoShown());
    MappingButton->setEnabled(true);
    // This handler only starts the reading timer. Stopping it is left to TimerSerialRadioClick,
    // when the connection kind changes.
    if (read)
        LANUSBTimer->start();
    UpdatePrinterControls();
}

void TTimingTestForm::ChangeIPButtonClick() {
    QString answer = LANTimerIP->text();
    InputQuery(QStringLiteral("LAN Timer"), QStringLiteral("Enter IP Address of Timer"), answer);
    // An empty result means the address was accepted. Otherwise the text is shown as an error and
    // the label keeps the address it had.
    const QString error = ChangeLANTimerAddress(answer);
    if (!error.isEmpty()) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    // Takes the address from the settings and not from the typed answer, so the label shows what
    // was stored.
    LANTimerIP->setText(TimingData.LANTimerIP);
}

void TTimingTestForm::LANInfoButtonClick() {
    MessageDlg(QStringLiteral(
                   "TAG Heuer CP 540\r\rThe data from the 540 can be obtained via a LAN. Plug the Ethernet\rcable into "
                   "your LAN and there should be almost nothing left to do!\rThere is a small range of IP addresses "
                   "that can be set for the 540\r(via the Parameters menu in the 540), with the default being:\r"
                   "192.168.1.50\rIf you change the IP setting in the timer you will need to change\rthe IP listed on "
                   "this screen to match.\rOnce you see 'Connected' on this screen you should be ready to go\rbut "
                   "always check you are receiving data to be sure.\r\rNote:\r- The Ethernet option in the 540 is "
                   "always 'off' when it starts.\r  So whenever you start the timer you will need to turn it on if\r"
                   "  communicating via LAN.\r- Some routers may not use the 192.168.1.xxx range of addresses.\r  The "
                   "default range or the mask may need to be changed in the\r  settings for the router."),
               mtInformation, mbOK);
}

// Runs once a second while network reading is on. The monotonic clock is used so that setting the
// computer's time does not disturb the intervals.
void TTimingTestForm::LANUSBTimerTimer() {
    Heartbeat().NetworkRead(ClockMonotonicMS());
}

// The model is stored first, because the calls after it ask which timer is in use.
void TTimingTestForm::USBTimerTypeChange() {
    ChooseUSBTimerModel(std::max(0, USBTimerType->currentIndex()));
    SetUSBTimerStuff();
    MappingButton->setEnabled(true);
    UpdatePrinterControls();
}

// Each control asks its own question about the current timer, so this has to be called again after
// the kind or the model changes.
void TTimingTestForm::SetUSBTimerStuff() {
    USBTimyStatusLabel->setVisible(USBStatusShown());
    USBTimyControl->setVisible(USBControlShown());
    TIMY3GuideButton->setVisible(TIMY());
}

void TTimingTestForm::USBTimyControlClick() {
    // The control window is created elsewhere, and the button does nothing while there is none.
    if (USBTimyForm)
        USBTimyForm->ShowModal();
}

// Converts the text to Windows-1252 bytes and hands it to the connection as a complete line, so
// USB input is processed from there on like other whole lines.
void TTimingTestForm::USBTimyTimeReceived(const QString& Line) {
    TimerLink().ProcessWholeLine(ToCp1252(Line));
}

void TTimingTestForm::TIMY3GuideButtonClick() {
    std::unique_ptr<TTIMY3GuideForm> guide(new TTIMY3GuideForm(this));
    TIMY3GuideForm = guide.get();
    // Set before ShowModal, so the folder is known when the guide opens.
    guide->resourcesPath = DefaultFolder + QStringLiteral("/Resources/");
    guide->ShowModal();
    TIMY3GuideForm = nullptr;
}

void TTimingTestForm::Label55Click() {
    // The page address comes from the network settings; with none set the link does nothing.
    if (!Net().TimerHelpPageUrl.isEmpty())
        OpenWebPage(Net().TimerHelpPageUrl);
}

// Stores the selected scoreboard type and fits the baud list, parity, bits and help button to it.
// The ports are not configured here, so Initialize can use it while loading and SBTypeChosen can
// add further steps before configuring.
void TTimingTestForm::SBTypeChange() {
    const int type = std::max(0, SBType->currentIndex());
    TimerSettings().SetScoreboardType(type);
    // Worked out before the list is cleared. On the first call the box is empty, so a saved rate
    // of 9600 gives "9600"; later the rate on display is kept. If the new list lacks that rate,
    // its first entry is selected below.
    const QString keep = SBBaud->currentText().isEmpty() && TimingData.SBBaud != 0 ? QString::number(TimingData.SBBaud)
                                                                                   : SBBaud->currentText();
    const QStringList bauds = ScoreboardTypeBauds(type);
    {
        const QSignalBlocker block(SBBaud);
        SBBaud->clear();
        SBBaud->addItems(bauds);
        SBBaud->setCurrentIndex(std::max(0, SBBaud->findText(keep)));
    }
    // Type 0 leaves no baud rate to choose.
    SBBaud->setEnabled(type != 0);
    // ConfigurePorts reads this text back to decide on even parity.
    SBParityLabel->setText(ScoreboardTypeParity(type));
    SBBitsLabel->setText(QString::number(ScoreboardTypeDataBits(type)));
    TextOutputHelpButton->setVisible(IsTextOutputScoreboard(type));
}

// Runs when the user picks a scoreboard type. Configuring comes last because it reads the baud
// box, which the earlier steps refill and may set to 1200.
void TTimingTestForm::SBTypeChosen() {
    SBTypeChange();
    // Read from the settings after SBTypeChange has stored the choice there, so an empty selection
    // has already become 0.
    const int type = TimingData.SBIndex;
    // The Microgate boards talk at 1200 baud.
    if (ScoreboardTypeWants1200(type) && IsShowing() && SBBaud->findText("1200") >= 0)
        SBBaud->setCurrentText(QStringLiteral("1200"));
    ApplyScoreboardTypeLine(type);
    TimerPortChange(PortBox::Scoreboard);
}

// ---------------------------------------------------------------------------------------------------------
// Timers

void TTimingTestForm::Timer1Timer() {
    Handle(__LINE__, [] { Heartbeat().Tick100(ClockMonotonicMS()); });
}

// Checks once a second for ports that have come or gone. While the window is not showing it
// returns without stopping the timer.
void TTimingTestForm::PortManagerTimerTimer() {
    if (!IsShowing())
        return;
    // Stopped during the check because a port change can open a dialog, and a further tick
    // arriving in that dialog's event loop would start a second check inside the first.
    PortManagerTimer->stop();
    Handle(__LINE__, [this] {
        // Called for a port that has gone. Each box is compared separately, because the timer and
        // the scoreboard may share one port and then both have to let it go.
        const PortWatchResult watch = WatchPorts(watchedPorts, [this](int port) {
            if (PortNumber(TimerPort) == port) {
                ShowPort(TimerPort, 0);
                TimerPortChange(PortBox::Timer);
            }
            if (PortNumber(SBPort) == port) {
                ShowPort(SBPort, 0);
                TimerPortChange(PortBox::Scoreboard);
            }
            // For the custom scoreboard only the shown port changes; no configuring is started
            // from here.
            if (PortNumber(CustomSBPortCombo) == port)
                ShowPort(CustomSBPortCombo, 0);
        });
        // The lists are replaced after the lost ports have been set to "none". In the other order
        // ReplaceItems would keep a lost port by adding it to the new list again.
        if (watch.Changed)
            SetSerialPortItems(watch.Items);
    });
    // Asked again because the window may have closed during the check; ShowModal starts the timer
    // at the next showing. It stands outside the guarded body, so a check that ends early does not
    // by itself end the watching.
    if (IsShowing())
        PortManagerTimer->start();
}
