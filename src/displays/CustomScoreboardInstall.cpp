#include "displays/CustomScoreboardInstall.h"

#include "displays/CustomScoreboard.h"
#include "displays/RTNMDefine.h"
#include "displays/ScoreboardHelpWindows.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "race/TimingData.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimingTest.h"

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

CustomScoreboardControls CustomSBPage;

namespace {
const char* Unit = "CustomScoreboardInstall";

// Hides a control of the page with its caption (the label left of it in the page's grid).
void HideWithCaption(QGridLayout* grid, QWidget* control) {
    control->setVisible(false);
    const int index = grid ? grid->indexOf(control) : -1;
    if (index < 0)
        return;
    int row = 0, col = 0, rowSpan = 0, colSpan = 0;
    grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
    if (col > 0)
        if (QLayoutItem* caption = grid->itemAtPosition(row, 0))
            if (caption->widget() && caption->widget() != control)
                caption->widget()->setVisible(false);
}

int PortNumber(const QComboBox* box) {
    return StrToIntSafe(box->currentText());
}

// Shows a port number ("none" for 0) in a port list.
void ShowPort(QComboBox* box, int port) {
    const QSignalBlocker block(box);
    const QString text = port == 0 ? QStringLiteral("none") : QString::number(port);
    if (box->findText(text) < 0)
        box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

void SetComboText(QComboBox* box, const QString& text) {
    const QSignalBlocker block(box);
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// The line settings and the UDP target from the settings, as the window shows.
void ShowSettings(TTimingTestForm* form) {
    const TimingDataType& s = form->TimingData;
    SetComboText(form->CustomSBBaudCombo, QString::number(s.CustomSBBaud > 0 ? s.CustomSBBaud : 9600));
    SetComboText(form->CustomSBBitsCombo, s.CustomSBBits == 7 ? QStringLiteral("7") : QStringLiteral("8"));
    SetComboText(form->CustomSBStopBitsCombo, s.CustomSBStopBits == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    SetComboText(form->CustomSBParityCombo, s.CustomSBParity.isEmpty() ? QStringLiteral("None") : s.CustomSBParity);
    const QSignalBlocker a(CustomSBPage.UDPIPEdit1), b(CustomSBPage.UDPPortEdit1), c(CustomSBPage.UDPCheckBox1);
    CustomSBPage.UDPIPEdit1->setText(s.CustomSBUDPIP);
    CustomSBPage.UDPPortEdit1->setText(s.CustomSBUDPPort);
    CustomSBPage.UDPCheckBox1->setChecked(CustomScoreboard().UdpChecked());
}

// The port settings from the combos into the settings, then the port opened again; a port that cannot be
// opened is reported and the choice goes back to "none".
void ApplyCustomSBPort(TTimingTestForm* form) {
    TimerSettingsModel& settings = TimerSettings();
    settings.SetCustomSBPort(StrToIntSafe(form->CustomSBPortCombo->currentText()));
    settings.SetCustomSBBaud(StrToIntSafe(form->CustomSBBaudCombo->currentText()));
    settings.SetCustomSBParity(form->CustomSBParityCombo->currentText());
    settings.SetCustomSBBits(StrToIntSafe(form->CustomSBBitsCombo->currentText()));
    settings.SetCustomSBStopBits(StrToIntSafe(form->CustomSBStopBitsCombo->currentText()));
    if (CustomScoreboard().ApplyCustomSBPort())
        return;
    MessageBeep();
    MessageDlg("Serial Port " + QString::number(settings.Working().CustomSBPort) +
                   " for Custom Scoreboard cannot be found",
               mtError, mbOK);
    ShowPort(form->CustomSBPortCombo, 0);
    settings.SetCustomSBPort(0);
}

void CustomSBPortComboChange(TTimingTestForm* form) {
    if (!form->IsShowing())
        return;
    CustomScoreboard().CustomSBSerial.Close();
    const int port = PortNumber(form->CustomSBPortCombo);
    QString taken;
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
    ApplyCustomSBPort(form);
}

void UDPCheckBox1Click(TTimingTestForm* form) {
    QCheckBox* box = CustomSBPage.UDPCheckBox1;
    TimerSettings().SetCustomSBUDPTarget(CustomSBPage.UDPIPEdit1->text(), CustomSBPage.UDPPortEdit1->text());
    if (box->isChecked() && !CustomScoreboard().SetUdpChecked(true)) {
        MessageDlg(QStringLiteral("IP and Port number must be entered first!"), mtError, mbOK);
        const QSignalBlocker block(box);
        box->setChecked(false);
    } else if (!box->isChecked()) {
        CustomScoreboard().SetUdpChecked(false);
    }
}

class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(TTimingTestForm* form) : QObject(form), form(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form && event->type() == QEvent::Show)
            Guarded(Unit, __LINE__, [this] { ShowSettings(form); });
        return false;
    }

private:
    TTimingTestForm* form;
};

QPushButton* Button(QWidget* page, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// One entry: a click of the button runs the handler at the handler boundary.
void InstallEntry(QPushButton* button, std::function<void()> handler) {
    QObject::connect(button, &QPushButton::clicked, button, [handler] { Guarded(Unit, __LINE__, handler); });
}

} // namespace

void InstallCustomScoreboard(TTimingTestForm* form) {
    QWidget* page = form->CustomScoreboardPage;
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    CustomScoreboardOutput& board = CustomScoreboard();

    // The stored display time and world-cup choice are kept but not shown: the board follows the display time
    // of the Scoreboard page.
    HideWithCaption(grid, form->CustomSBDisplayTimeEdit);
    HideWithCaption(grid, form->CustomSBWorldCupCheckBox);
    form->UpDown3->setRange(1, 99);
    form->UpDown4->setRange(3, 999);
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
        CustomSBPage.CustomSBRadio->addButton(button, i);
        radioLayout->addWidget(button);
    }
    CustomSBPage.CustomSBRadio->button(board.LeaderBoard() ? 1 : 0)->setChecked(true);
    CustomSBPage.TestCustomSBTimeButton = Button(page, "TestCustomSBTimeButton", QStringLiteral("Send Test Data"));
    CustomSBPage.TestCustomSBClearButton = Button(page, "TestCustomSBClearButton", QStringLiteral("Send Test Data"));
    CustomSBPage.SpeedButton1 = Button(page, "SpeedButton1", QStringLiteral("Explanation && Instructions"));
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
        const int timeRow = grid->indexOf(form->CustomSBTimeEdit);
        int row = 0, col = 0, rs = 0, cs = 0;
        grid->getItemPosition(timeRow, &row, &col, &rs, &cs);
        grid->addWidget(CustomSBPage.TestCustomSBTimeButton, row, 3);
        grid->getItemPosition(grid->indexOf(form->CustomSBClearEdit), &row, &col, &rs, &cs);
        grid->addWidget(CustomSBPage.TestCustomSBClearButton, row, 3);
        const int next = grid->rowCount();
        grid->addWidget(radioBox, next, 0, 1, 2);
        grid->addWidget(CustomSBPage.SpeedButton1, next, 2);
        grid->addWidget(udp, next + 1, 0, 1, 3);
    }

    // The Scoreboard page's RTNM button, for the text outputs (types 19 and 20).
    CustomSBPage.DefineRTNMButton =
        Button(form->ScoreboardPage, "DefineRTNMButton", QStringLiteral("Define RTNM Screens"));
    if (auto* sbGrid = qobject_cast<QGridLayout*>(form->ScoreboardPage->layout()))
        sbGrid->addWidget(CustomSBPage.DefineRTNMButton, 11, 1);
    const auto showRTNM = [form] {
        CustomSBPage.DefineRTNMButton->setVisible(form->TimingData.SBIndex == 19 || form->TimingData.SBIndex == 20);
    };
    showRTNM();
    QObject::connect(form->SBType, &QComboBox::activated, form, showRTNM);

    // The leader board's one-second timer, on while the leader board is chosen.
    CustomSBPage.CustomSBTimer = new QTimer(form);
    CustomSBPage.CustomSBTimer->setObjectName(QStringLiteral("CustomSBTimer"));
    CustomSBPage.CustomSBTimer->setInterval(1000);
    QObject::connect(CustomSBPage.CustomSBTimer, &QTimer::timeout, form, [] { CustomScoreboard().LeaderBoardTick(); });
    QObject::connect(&board, &CustomScoreboardOutput::LeaderBoardChanged, form, [](bool on) {
        if (on)
            CustomSBPage.CustomSBTimer->start();
        else
            CustomSBPage.CustomSBTimer->stop();
    });

    // The entries, one line each.
    InstallEntry(CustomSBPage.TestCustomSBTimeButton, [] { CustomScoreboard().SendTestTime(); });
    InstallEntry(CustomSBPage.TestCustomSBClearButton, [] { CustomScoreboard().SendClearText(); });
    InstallEntry(CustomSBPage.SpeedButton1, [form] {
        TScoreboardHelpForm help("CustomSBInstructionsForm", "Custom Scoreboard Instructions",
                                 CustomScoreboardInstructionsText(), form);
        ShowModalForm(help);
    });
    InstallEntry(form->TextOutputHelpButton, [form] {
        TScoreboardHelpForm help("TextScoreboardFormatForm", "Scoreboard Text Formats", TextScoreboardFormatsText(),
                                 form);
        ShowModalForm(help);
    });
    InstallEntry(CustomSBPage.DefineRTNMButton, [form] {
        TRTNMDefineForm dialog(form);
        ShowModalForm(dialog);
    });
    QObject::connect(CustomSBPage.CustomSBRadio, &QButtonGroup::idClicked, form,
                     [](int id) { Guarded(Unit, __LINE__, [id] { CustomScoreboard().ChooseDisplay(id == 1); }); });
    QObject::connect(CustomSBPage.UDPCheckBox1, &QCheckBox::clicked, form,
                     [form] { Guarded(Unit, __LINE__, [form] { UDPCheckBox1Click(form); }); });
    QObject::connect(form->CustomSBPortCombo, &QComboBox::activated, form,
                     [form] { Guarded(Unit, __LINE__, [form] { CustomSBPortComboChange(form); }); });
    QObject::connect(form->CustomSBBaudCombo, &QComboBox::activated, form, [form] {
        Guarded(Unit, __LINE__, [form] {
            if (form->IsShowing())
                ApplyCustomSBPort(form);
        });
    });
    using Text = TimerSettingsModel::CustomSBText;
    QObject::connect(form->CustomSBParityCombo, &QComboBox::activated, form,
                     [form] { TimerSettings().SetCustomSBParity(form->CustomSBParityCombo->currentText()); });
    QObject::connect(form->CustomSBBitsCombo, &QComboBox::activated, form,
                     [form] { TimerSettings().SetCustomSBBits(StrToIntSafe(form->CustomSBBitsCombo->currentText())); });
    QObject::connect(form->CustomSBStopBitsCombo, &QComboBox::activated, form, [form] {
        TimerSettings().SetCustomSBStopBits(StrToIntSafe(form->CustomSBStopBitsCombo->currentText()));
    });
    const auto onEdit = [form](QLineEdit* edit, Text which) {
        QObject::connect(edit, &QLineEdit::editingFinished, form,
                         [edit, which] { TimerSettings().SetCustomSBTemplate(which, edit->text()); });
    };
    onEdit(form->CustomSBTimeEdit, Text::Time);
    onEdit(form->CustomSBClearEdit, Text::Clear);
    onEdit(form->CustomSBLStartEdit, Text::LeaderStart);
    onEdit(form->CustomSBLDataEdit, Text::LeaderData);
    onEdit(form->CustomSBLAltEdit, Text::LeaderAlt);
    onEdit(form->CustomSBLEndEdit, Text::LeaderEnd);
    QObject::connect(form->CustomSBDisplayTimeEdit, &QLineEdit::textChanged, form, [](const QString& text) {
        if (StrToIntSafe(text) >= 3)
            TimerSettings().SetCustomSBDisplayTime(StrToIntSafe(text));
    });
    QObject::connect(form->UpDown3, &QSpinBox::valueChanged, form, [](int n) { TimerSettings().SetCustomSBLNum(n); });
    QObject::connect(form->UpDown4, &QSpinBox::valueChanged, form,
                     [](int n) { TimerSettings().SetCustomSBLFreeze(n); });
    const auto udpTarget = [] {
        TimerSettings().SetCustomSBUDPTarget(CustomSBPage.UDPIPEdit1->text(), CustomSBPage.UDPPortEdit1->text());
    };
    QObject::connect(CustomSBPage.UDPIPEdit1, &QLineEdit::textChanged, form, udpTarget);
    QObject::connect(CustomSBPage.UDPPortEdit1, &QLineEdit::textChanged, form, udpTarget);
    form->installEventFilter(new ShowWatcher(form));

    // Start-up: the stored port is opened, and a stored UDP target is sent to again.
    const TimingDataType& s = TimerSettings().Working();
    if (s.CustomSBLNum < 1)
        TimerSettings().SetCustomSBLNum(5);
    if (s.CustomSBLFreeze < 3)
        TimerSettings().SetCustomSBLFreeze(10);
    if (s.CustomSBUDPChecked)
        board.SetUdpChecked(true);
    ShowSettings(form);
    ShowPort(form->CustomSBPortCombo, s.CustomSBPort);
    if (s.CustomSBPort != 0)
        ApplyCustomSBPort(form);
}

void UninstallCustomScoreboard() {
    CustomSBPage = CustomScoreboardControls();
    ResetCustomScoreboard();
}
