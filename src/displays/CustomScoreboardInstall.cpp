/*
 * Connects the set-up window's custom scoreboard page with the scoreboard output and the timer
 * settings. Building the page finds the existing controls, adds the radio, test, help, UDP and
 * RTNM controls, wires the handlers, and then restores the stored port and UDP target. Port and
 * UDP handlers put the operator's entries into the settings before they call the board, because
 * the board reads its values from there. Setup and CustomSBPage hold the pointers these handlers
 * use, so they must be filled before a handler runs. The XC screen's choice goes through the
 * set-up radio when it exists, and uninstalling empties the shared state again.
 */
#include "displays/CustomScoreboardInstall.h"

#include "displays/CustomScoreboard.h"
#include "displays/RTNMDefine.h"
#include "displays/ScoreboardHelpWindows.h"
#include "platform/DebugLog.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "race/TimingData.h"
#include "timerinput/TimerSettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

// The controls added while the page is built. It is empty before that, which the XC screen's
// handler tests through CustomSBRadio.
CustomScoreboardControls CustomSBPage;

namespace {
const char* Unit = "CustomScoreboardInstall";

// The set-up window's controls the custom scoreboard works with, found by name through its install door.
struct SetupControls {
    // Asked by the port and baud handlers whether the window is showing; they do nothing while it
    // is not.
    InstallHost* host = nullptr;
    // Context of most connections, so those end with the window; also the parent of the timer and
    // the dialogs.
    QWidget* window = nullptr;
    QWidget* page = nullptr;           // "Custom Scoreboard"
    QWidget* scoreboardPage = nullptr; // "Scoreboard"
    // This list and SBPort are only read, to refuse a port that is already taken.
    QComboBox* TimerPort = nullptr;
    QComboBox* SBPort = nullptr;
    QComboBox* SBType = nullptr;
    QComboBox* CustomSBPortCombo = nullptr;
    QComboBox* CustomSBBaudCombo = nullptr;
    QComboBox* CustomSBBitsCombo = nullptr;
    QComboBox* CustomSBStopBitsCombo = nullptr;
    QComboBox* CustomSBParityCombo = nullptr;
    QLineEdit* CustomSBTimeEdit = nullptr;
    QLineEdit* CustomSBClearEdit = nullptr;
    // Hidden when the page is built, but a change of its text is still stored.
    QLineEdit* CustomSBDisplayTimeEdit = nullptr;
    QCheckBox* CustomSBWorldCupCheckBox = nullptr;
    QLineEdit* CustomSBLStartEdit = nullptr;
    QLineEdit* CustomSBLDataEdit = nullptr;
    QLineEdit* CustomSBLAltEdit = nullptr;
    QLineEdit* CustomSBLEndEdit = nullptr;
    // Competitors on one leader board page, 1 to 99.
    QSpinBox* UpDown3 = nullptr;
    // Seconds from one leader board page to the next, 3 to 999.
    QSpinBox* UpDown4 = nullptr;
};
// Handlers keep a pointer to this one object, so a rebuilt page only has to fill it again.
SetupControls Setup;

// A missing page gives nullptr instead of a call through a null pointer, so FindSetupControls can
// look up everything first and test it in one place. A control with the right name but another
// class is not found either.
template <typename T> T* OnPage(QWidget* page, const char* name) {
    return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// True when the window has every control of the page.
bool FindSetupControls(InstallHost& host, QWidget* page) {
    // Setup is filled even when the result is false, so its pointers may be used only after true.
    SetupControls& s = Setup;
    s.host = &host;
    s.window = host.Window();
    s.page = page;
    s.scoreboardPage = host.Find<QWidget>(QStringLiteral("ScoreboardPage"));
    s.TimerPort = host.Find<QComboBox>(QStringLiteral("TimerPort"));
    s.SBPort = OnPage<QComboBox>(s.scoreboardPage, "SBPort");
    s.SBType = OnPage<QComboBox>(s.scoreboardPage, "SBType");
    s.CustomSBPortCombo = OnPage<QComboBox>(page, "CustomSBPortCombo");
    s.CustomSBBaudCombo = OnPage<QComboBox>(page, "CustomSBBaudCombo");
    s.CustomSBBitsCombo = OnPage<QComboBox>(page, "CustomSBBitsCombo");
    s.CustomSBStopBitsCombo = OnPage<QComboBox>(page, "CustomSBStopBitsCombo");
    s.CustomSBParityCombo = OnPage<QComboBox>(page, "CustomSBParityCombo");
    s.CustomSBTimeEdit = OnPage<QLineEdit>(page, "CustomSBTimeEdit");
    s.CustomSBClearEdit = OnPage<QLineEdit>(page, "CustomSBClearEdit");
    s.CustomSBDisplayTimeEdit = OnPage<QLineEdit>(page, "CustomSBDisplayTimeEdit");
    s.CustomSBWorldCupCheckBox = OnPage<QCheckBox>(page, "CustomSBWorldCupCheckBox");
    s.CustomSBLStartEdit = OnPage<QLineEdit>(page, "CustomSBLStartEdit");
    s.CustomSBLDataEdit = OnPage<QLineEdit>(page, "CustomSBLDataEdit");
    s.CustomSBLAltEdit = OnPage<QLineEdit>(page, "CustomSBLAltEdit");
    s.CustomSBLEndEdit = OnPage<QLineEdit>(page, "CustomSBLEndEdit");
    s.UpDown3 = OnPage<QSpinBox>(page, "UpDown3");
    s.UpDown4 = OnPage<QSpinBox>(page, "UpDown4");
    for (QObject* found : std::initializer_list<QObject*>{s.window,
                                                          s.scoreboardPage,
                                                          s.TimerPort,
                                                          s.SBPort,
                                                          s.SBType,
                                                          s.CustomSBPortCombo,
                                                          s.CustomSBBaudCombo,
                                                          s.CustomSBBitsCombo,
                                                          s.CustomSBStopBitsCombo,
                                                          s.CustomSBParityCombo,
                                                          s.CustomSBTimeEdit,
                                                          s.CustomSBClearEdit,
                                                          s.CustomSBDisplayTimeEdit,
                                                          s.CustomSBWorldCupCheckBox,
                                                          s.CustomSBLStartEdit,
                                                          s.CustomSBLDataEdit,
                                                          s.CustomSBLAltEdit,
                                                          s.CustomSBLEndEdit,
                                                          s.UpDown3,
                                                          s.UpDown4})
        if (!found)
            return false;
    return true;
}

// Hides a control of the page with its caption (the label left of it in the page's grid).
void HideWithCaption(QGridLayout* grid, QWidget* control) {
    control->setVisible(false);
    // indexOf gives -1 for a widget that is not in this grid; the control is then hidden without
    // looking for a caption.
    const int index = grid ? grid->indexOf(control) : -1;
    if (index < 0)
        return;
    int row = 0, col = 0, rowSpan = 0, colSpan = 0;
    grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
    // A control in column 0 has no room for a caption to its left. Otherwise the item in column 0
    // of the same row is taken, which may be empty or a layout without a widget.
    if (col > 0)
        if (QLayoutItem* caption = grid->itemAtPosition(row, 0))
            if (caption->widget() && caption->widget() != control)
                caption->widget()->setVisible(false);
}

// The handlers count on "none" reading as 0, the number that ShowPort shows as "none".
int PortNumber(const QComboBox* box) {
    return StrToIntSafe(box->currentText());
}

// Shows a port number ("none" for 0) in a port list.
void ShowPort(QComboBox* box, int port) {
    // Keeps listeners of the list from taking a change made by the program for a new choice.
    const QSignalBlocker block(box);
    const QString text = port == 0 ? QStringLiteral("none") : QString::number(port);
    // A stored port that the list does not offer is added, so the window still shows what is set.
    if (box->findText(text) < 0)
        box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

// A text that the list lacks leaves the present selection as it is.
void SetComboText(QComboBox* box, const QString& text) {
    const QSignalBlocker block(box);
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// The line settings and the UDP target from the settings, as the window shows.
void ShowSettings() {
    // Runs once at the end of the build and again each time the window is shown, so changes made
    // elsewhere in the settings appear.
    SetupControls* form = &Setup;
    const TimingDataType& s = TimerSettings().Working();
    SetComboText(form->CustomSBBaudCombo, QString::number(s.CustomSBBaud > 0 ? s.CustomSBBaud : 9600));
    SetComboText(form->CustomSBBitsCombo, s.CustomSBBits == 7 ? QStringLiteral("7") : QStringLiteral("8"));
    SetComboText(form->CustomSBStopBitsCombo, s.CustomSBStopBits == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    SetComboText(form->CustomSBParityCombo, s.CustomSBParity.isEmpty() ? QStringLiteral("None") : s.CustomSBParity);
    // Without the blockers, setting the address would run the textChanged handler while the port
    // field still holds its old text, and that old port would overwrite the stored one before the
    // next line reads it.
    const QSignalBlocker a(CustomSBPage.UDPIPEdit1), b(CustomSBPage.UDPPortEdit1), c(CustomSBPage.UDPCheckBox1);
    CustomSBPage.UDPIPEdit1->setText(s.CustomSBUDPIP);
    CustomSBPage.UDPPortEdit1->setText(s.CustomSBUDPPort);
    // Shows the board's real state, not the stored flag, so a target that was refused appears
    // unchecked.
    CustomSBPage.UDPCheckBox1->setChecked(CustomScoreboard().UdpChecked());
}

// The port settings from the combos into the settings, then the port opened again; a port that cannot be
// opened is reported and the choice goes back to "none".
void ApplyCustomSBPort() {
    // All five values are stored before the board is called, since it takes the port and line
    // settings from the settings and not from the combos.
    SetupControls* form = &Setup;
    TimerSettingsModel& settings = TimerSettings();
    settings.SetCustomSBPort(StrToIntSafe(form->CustomSBPortCombo->currentText()));
    settings.SetCustomSBBaud(StrToIntSafe(form->CustomSBBaudCombo->currentText()));
    settings.SetCustomSBParity(form->CustomSBParityCombo->currentText());
    settings.SetCustomSBBits(StrToIntSafe(form->CustomSBBitsCombo->currentText()));
    settings.SetCustomSBStopBits(StrToIntSafe(form->CustomSBStopBitsCombo->currentText()));
    if (CustomScoreboard().ApplyCustomSBPort())
        return;
    MessageBeep();
    // The message reads the port number from the settings, so it must come before the port is set
    // to 0 below.
    MessageDlg("Serial Port " + QString::number(settings.Working().CustomSBPort) +
                   " for Custom Scoreboard cannot be found",
               mtError, mbOK);
    ShowPort(form->CustomSBPortCombo, 0);
    settings.SetCustomSBPort(0);
}

void CustomSBPortComboChange() {
    SetupControls* form = &Setup;
    if (!form->host->Showing())
        return;
    // Closed before the checks, so a refused choice leaves the output without a port instead of on
    // the earlier one.
    CustomScoreboard().CustomSBSerial.Close();
    const int port = PortNumber(form->CustomSBPortCombo);
    QString taken;
    // Port 0 is left out of the comparisons because several outputs may be set to "none" at once.
    // If the timer shows 3 and 3 is chosen here, the warning appears, the list returns to "none"
    // and 0 is stored.
    if (port != 0 && port == PortNumber(form->TimerPort))
        taken = QStringLiteral("Sorry, that serial port is already\rassigned to the Timer");
    else if (port != 0 && port == PortNumber(form->SBPort))
        taken = QStringLiteral("Sorry, that serial port is already\rassigned to the other Scoreboard output");
    else if (port != 0 && port == Defaults.SerialPortForLog)
        taken = QStringLiteral("Sorry, that serial port is already\rassigned to the Timing Log output");
    if (!taken.isEmpty()) {
        MessageDlg(taken, mtWarning, mbOK);
        ShowPort(form->CustomSBPortCombo, 0);
        TimerSettings().SetCustomSBPort(0);
        return;
    }
    ApplyCustomSBPort();
}

void UDPCheckBox1Click() {
    QCheckBox* box = CustomSBPage.UDPCheckBox1;
    // Stored first, because SetUdpChecked takes address and port from the settings.
    TimerSettings().SetCustomSBUDPTarget(CustomSBPage.UDPIPEdit1->text(), CustomSBPage.UDPPortEdit1->text());
    // The board is asked to start only when the box is checked. If it refuses, it has already
    // stored the unchecked state, and only the box has to be put back.
    if (box->isChecked() && !CustomScoreboard().SetUdpChecked(true)) {
        MessageDlg(QStringLiteral("IP and Port number must be entered first!"), mtError, mbOK);
        const QSignalBlocker block(box);
        box->setChecked(false);
    } else if (!box->isChecked()) {
        CustomScoreboard().SetUdpChecked(false);
    }
}

// Refreshes the page whenever its window is shown. It is a child of the window, which therefore
// deletes it.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QWidget* window) : QObject(window), window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Show)
            Guarded(Unit, __LINE__, [] { ShowSettings(); });
        // False lets the window handle the event itself; true would swallow it.
        return false;
    }

private:
    QWidget* window;
};

// One entry: a click of the button runs the handler at the handler boundary.
void InstallEntry(QPushButton* button, std::function<void()> handler) {
    // The handler is copied into the connection, so it may outlive the call that installs it but
    // must not capture that call's locals by reference.
    QObject::connect(button, &QPushButton::clicked, button, [handler] { Guarded(Unit, __LINE__, handler); });
}

} // namespace

namespace {
// The order matters: controls are found, new ones made and placed, handlers connected, and only
// then are the stored values shown and the port opened. ApplyCustomSBPort reads the combos back
// into the settings, so they must show the stored values by then.
void BuildCustomScoreboardPage(InstallHost& setupHost, QWidget* page) {
    // With a control missing nothing is added or connected. CustomSBPage is left untouched, and
    // the XC screen then reaches the board directly if no radio was made earlier.
    if (!FindSetupControls(setupHost, page)) {
        WriteDebugLog(QString::fromLatin1(Unit), __LINE__,
                      QStringLiteral("The custom scoreboard page lacks a control"));
        return;
    }
    SetupControls* form = &Setup;
    QWidget* window = Setup.window;
    // Null when the page has another kind of layout; the new controls are then made but not
    // placed.
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    CustomScoreboardOutput& board = CustomScoreboard();

    // The stored display time and world-cup choice are kept but not shown: the board follows the display time
    // of the Scoreboard page.
    HideWithCaption(grid, form->CustomSBDisplayTimeEdit);
    HideWithCaption(grid, form->CustomSBWorldCupCheckBox);
    // The ranges are set before valueChanged is connected, so a value moved into range here is not
    // written to the settings by the handlers below.
    form->UpDown3->setRange(1, 99);
    form->UpDown4->setRange(3, 999);
    // Only listed values can be chosen, so no free text gets into the line settings from here.
    for (QComboBox* box :
         {form->CustomSBBaudCombo, form->CustomSBBitsCombo, form->CustomSBStopBitsCombo, form->CustomSBParityCombo})
        box->setEditable(false);

    auto* radioBox = new QGroupBox(page);
    radioBox->setObjectName(QStringLiteral("CustomSBRadio"));
    auto* radioLayout = new QVBoxLayout(radioBox);
    CustomSBPage.CustomSBRadio = new QButtonGroup(radioBox);
    const QStringList choices{"Display Competitor", "Display Leader Board Data"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(choices[i], radioBox);
        button->setObjectName(QStringLiteral("CustomSBRadio%1").arg(i));
        // The id carries the meaning: 1 is the leader board. The XC screen picks from buttons() by
        // position, so the buttons must be added in this same order.
        CustomSBPage.CustomSBRadio->addButton(button, i);
        radioLayout->addWidget(button);
    }
    CustomSBPage.CustomSBRadio->button(board.LeaderBoard() ? 1 : 0)->setChecked(true);
    CustomSBPage.TestCustomSBTimeButton = NamedButton(page, "TestCustomSBTimeButton", QStringLiteral("Send Test Data"));
    CustomSBPage.TestCustomSBClearButton =
        NamedButton(page, "TestCustomSBClearButton", QStringLiteral("Send Test Data"));
    // In a button text "&&" shows a single "&"; one alone would mark a shortcut key.
    CustomSBPage.SpeedButton1 = NamedButton(page, "SpeedButton1", QStringLiteral("Explanation && Instructions"));
    auto* udp = new QGroupBox(QStringLiteral("UDP Output"), page);
    udp->setObjectName(QStringLiteral("UDPPanel"));
    auto* udpLayout = new QGridLayout(udp);
    CustomSBPage.UDPIPEdit1 = new QLineEdit(udp);
    CustomSBPage.UDPIPEdit1->setObjectName(QStringLiteral("UDPIPEdit1"));
    CustomSBPage.UDPPortEdit1 = new QLineEdit(udp);
    CustomSBPage.UDPPortEdit1->setObjectName(QStringLiteral("UDPPortEdit1"));
    CustomSBPage.UDPCheckBox1 = new QCheckBox(QStringLiteral("Send via UDP"), udp);
    CustomSBPage.UDPCheckBox1->setObjectName(QStringLiteral("UDPCheckBox1"));
    udpLayout->addWidget(new QLabel(QStringLiteral("IP:"), udp), 0, 0);
    udpLayout->addWidget(CustomSBPage.UDPIPEdit1, 0, 1);
    udpLayout->addWidget(new QLabel(QStringLiteral("Port #"), udp), 1, 0);
    udpLayout->addWidget(CustomSBPage.UDPPortEdit1, 1, 1);
    udpLayout->addWidget(CustomSBPage.UDPCheckBox1, 2, 0, 1, 2);
    udpLayout->addWidget(new QLabel(QStringLiteral("NOTE : set IP and Port and click on check box to create the "
                                                   "connection"),
                                    udp),
                         3, 0, 1, 2);
    if (grid) {
        // This is the item's index in the grid, not its row; getItemPosition turns it into the
        // row, so the test button lands beside its template.
        const int timeRow = grid->indexOf(form->CustomSBTimeEdit);
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(timeRow, &row, &col, &rs, &cs);
        grid->addWidget(CustomSBPage.TestCustomSBTimeButton, row, 3);
        grid->getItemPosition(grid->indexOf(form->CustomSBClearEdit), &row, &col, &rs, &cs);
        grid->addWidget(CustomSBPage.TestCustomSBClearButton, row, 3);
        // Taken before anything is added below, so the radio and help button share the first new
        // row and the UDP box gets the one after it.
        const int next = grid->rowCount();
        grid->addWidget(radioBox, next, 0, 1, 2);
        grid->addWidget(CustomSBPage.SpeedButton1, next, 2);
        grid->addWidget(udp, next + 1, 0, 1, 3);
    }

    // The Scoreboard page's RTNM button, for the text outputs (types 19 and 20).
    CustomSBPage.DefineRTNMButton =
        NamedButton(form->scoreboardPage, "DefineRTNMButton", QStringLiteral("Define RTNM Screens"));
    if (auto* sbGrid = qobject_cast<QGridLayout*>(form->scoreboardPage->layout()))
        sbGrid->addWidget(CustomSBPage.DefineRTNMButton, 11, 1);
    // Looks at the stored type, not at the list, so SBIndex must be up to date when this runs.
    // Slots of one signal run in the order they were connected.
    const auto showRTNM = [] {
        const int type = TimerSettings().Working().SBIndex;
        CustomSBPage.DefineRTNMButton->setVisible(type == 19 || type == 20);
    };
    // Sets the first state, since activated comes only from a choice by the user.
    showRTNM();
    QObject::connect(form->SBType, &QComboBox::activated, window, showRTNM);

    // The leader board's one-second timer, on while the leader board is chosen.
    CustomSBPage.CustomSBTimer = new QTimer(window);
    CustomSBPage.CustomSBTimer->setObjectName(QStringLiteral("CustomSBTimer"));
    CustomSBPage.CustomSBTimer->setInterval(1000);
    // LeaderTick is 0 at the first timeout, so with a freeze time of 10 the pages go out 1, 11 and
    // 21 seconds after the choice.
    QObject::connect(CustomSBPage.CustomSBTimer, &QTimer::timeout, window,
                     [] { CustomScoreboard().LeaderBoardTick(); });
    // Tied to this board object: once ResetCustomScoreboard destroys it, a new board drives the
    // timer only after the page is built again. Choosing the leader board again restarts the
    // running second.
    QObject::connect(&board, &CustomScoreboardOutput::LeaderBoardChanged, window, [](bool on) {
        if (on)
            CustomSBPage.CustomSBTimer->start();
        else
            CustomSBPage.CustomSBTimer->stop();
    });

    // The entries, one line each.
    InstallEntry(CustomSBPage.TestCustomSBTimeButton, [] { CustomScoreboard().SendTestTime(); });
    InstallEntry(CustomSBPage.TestCustomSBClearButton, [] { CustomScoreboard().SendClearText(); });
    // The window pointer is captured by value because the click comes long after this function has
    // returned.
    InstallEntry(CustomSBPage.SpeedButton1, [window] {
        TScoreboardHelpForm help("CustomSBInstructionsForm", "Custom Scoreboard Instructions",
                                 CustomScoreboardInstructionsText(), window);
        ShowModalForm(help);
    });
    setupHost.InstallEntry(QStringLiteral("TextOutputHelpButton"), [window] {
        TScoreboardHelpForm help("TextScoreboardFormatForm", "Scoreboard Text Formats", TextScoreboardFormatsText(),
                                 window);
        ShowModalForm(help);
    });
    InstallEntry(CustomSBPage.DefineRTNMButton, [window] {
        TRTNMDefineForm dialog(window);
        ShowModalForm(dialog);
    });
    // idClicked comes from a click, including one made by click(), but not from setChecked, so
    // showing the first choice above does not start a display.
    QObject::connect(CustomSBPage.CustomSBRadio, &QButtonGroup::idClicked, window,
                     [](int id) { Guarded(Unit, __LINE__, [id] { CustomScoreboard().ChooseDisplay(id == 1); }); });
    // clicked, unlike toggled, is not sent by setChecked, so ShowSettings cannot start or stop the
    // UDP output.
    QObject::connect(CustomSBPage.UDPCheckBox1, &QCheckBox::clicked, window,
                     [] { Guarded(Unit, __LINE__, [] { UDPCheckBox1Click(); }); });
    QObject::connect(form->CustomSBPortCombo, &QComboBox::activated, window,
                     [] { Guarded(Unit, __LINE__, [] { CustomSBPortComboChange(); }); });
    // Of the four line settings only the baud rate opens the port again at once. Parity, data bits
    // and stop bits are just stored below and reach the port the next time it is applied.
    QObject::connect(form->CustomSBBaudCombo, &QComboBox::activated, window, [] {
        Guarded(Unit, __LINE__, [] {
            if (Setup.host->Showing())
                ApplyCustomSBPort();
        });
    });
    using Text = TimerSettingsModel::CustomSBText;
    QObject::connect(form->CustomSBParityCombo, &QComboBox::activated, window,
                     [form] { TimerSettings().SetCustomSBParity(form->CustomSBParityCombo->currentText()); });
    QObject::connect(form->CustomSBBitsCombo, &QComboBox::activated, window,
                     [form] { TimerSettings().SetCustomSBBits(StrToIntSafe(form->CustomSBBitsCombo->currentText())); });
    QObject::connect(form->CustomSBStopBitsCombo, &QComboBox::activated, window, [form] {
        TimerSettings().SetCustomSBStopBits(StrToIntSafe(form->CustomSBStopBitsCombo->currentText()));
    });
    // Stored when editing ends, on Enter or when the field loses focus, so a half-typed template
    // is not sent to the board.
    const auto onEdit = [window](QLineEdit* edit, Text which) {
        QObject::connect(edit, &QLineEdit::editingFinished, window,
                         [edit, which] { TimerSettings().SetCustomSBTemplate(which, edit->text()); });
    };
    onEdit(form->CustomSBTimeEdit, Text::Time);
    onEdit(form->CustomSBClearEdit, Text::Clear);
    onEdit(form->CustomSBLStartEdit, Text::LeaderStart);
    onEdit(form->CustomSBLDataEdit, Text::LeaderData);
    onEdit(form->CustomSBLAltEdit, Text::LeaderAlt);
    onEdit(form->CustomSBLEndEdit, Text::LeaderEnd);
    QObject::connect(form->CustomSBDisplayTimeEdit, &QLineEdit::textChanged, window, [](const QString& text) {
        // Values below 3 are ignored. If "12" comes in one character at a time, the "1" is skipped
        // and 12 is stored.
        if (StrToIntSafe(text) >= 3)
            TimerSettings().SetCustomSBDisplayTime(StrToIntSafe(text));
    });
    QObject::connect(form->UpDown3, &QSpinBox::valueChanged, window, [](int n) { TimerSettings().SetCustomSBLNum(n); });
    QObject::connect(form->UpDown4, &QSpinBox::valueChanged, window,
                     [](int n) { TimerSettings().SetCustomSBLFreeze(n); });
    // Every change goes into the settings, but the UDP sink keeps its present target until the box
    // is checked again.
    const auto udpTarget = [] {
        TimerSettings().SetCustomSBUDPTarget(CustomSBPage.UDPIPEdit1->text(), CustomSBPage.UDPPortEdit1->text());
    };
    QObject::connect(CustomSBPage.UDPIPEdit1, &QLineEdit::textChanged, window, udpTarget);
    QObject::connect(CustomSBPage.UDPPortEdit1, &QLineEdit::textChanged, window, udpTarget);
    window->installEventFilter(new ShowWatcher(window));

    // Start-up: the stored port is opened, and a stored UDP target is sent to again.
    const TimingDataType& s = TimerSettings().Working();
    // Brings missing or too small values to usable defaults, in line with the lower limits of the
    // two spin boxes: 0 per page becomes 5, and a freeze time of 2 becomes 10, not 3.
    if (s.CustomSBLNum < 1)
        TimerSettings().SetCustomSBLNum(5);
    if (s.CustomSBLFreeze < 3)
        TimerSettings().SetCustomSBLFreeze(10);
    // Comes before ShowSettings, which shows the board's UDP state. If the stored address or port
    // is no longer usable, the call also clears the stored flag.
    if (s.CustomSBUDPChecked)
        board.SetUdpChecked(true);
    ShowSettings();
    // Must come before ApplyCustomSBPort, which takes the port from this list; otherwise the
    // list's earlier entry would replace the stored port.
    ShowPort(form->CustomSBPortCombo, s.CustomSBPort);
    if (s.CustomSBPort != 0)
        ApplyCustomSBPort();
}
} // namespace

// The host is captured by reference and its address is kept in Setup, so it must live as long as
// the page's handlers can run.
void InstallCustomScoreboard(InstallHost& setupHost) {
    setupHost.InstallPage(QStringLiteral("CustomScoreboardPage"),
                          [&setupHost](QWidget* page) { BuildCustomScoreboardPage(setupHost, page); });
}

void InstallXCCustomScoreboard(InstallHost& xcHost) {
    // The XC screen's choice of display: the set-up window's radio follows it (which tells the board); without
    // that radio the board is told directly.
    xcHost.InstallPage(QStringLiteral("CustomSBRadio"), [](QWidget* page) {
        auto* competitor = page->findChild<QRadioButton*>(QStringLiteral("CustomSBCompetitor"));
        if (!competitor)
            return;
        // Of two exclusive buttons this one toggles with either choice, so a single connection
        // covers both: on is index 0, off is index 1.
        QObject::connect(competitor, &QRadioButton::toggled, page, [](bool on) {
            Guarded(Unit, __LINE__, [on] {
                const int index = on ? 0 : 1;
                // Empty while the set-up page has not been built or after it was uninstalled.
                const QList<QAbstractButton*> buttons =
                    CustomSBPage.CustomSBRadio ? CustomSBPage.CustomSBRadio->buttons() : QList<QAbstractButton*>();
                // A real click, so idClicked runs and calls ChooseDisplay; setChecked would move
                // the radio without telling the board.
                if (index < buttons.size())
                    buttons[index]->click();
                else
                    CustomScoreboard().ChooseDisplay(index == 1);
            });
        });
    });
}

// Only forgets the controls, which belong to their windows. Connected handlers stay as long as the
// window lives, and many read Setup or CustomSBPage, so they must not run again before a new
// build.
void UninstallCustomScoreboard() {
    CustomSBPage = CustomScoreboardControls();
    Setup = SetupControls();
    ResetCustomScoreboard();
}
