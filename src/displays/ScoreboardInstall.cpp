#include "displays/ScoreboardInstall.h"

#include "displays/Microgate.h"
#include "displays/MicrographText.h"
#include "displays/Scoreboard.h"
#include "displays/ScoreboardTimingOutputs.h"
#include "displays/TAG980.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimingTest.h"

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
#include <QVBoxLayout>

namespace {
const char* Unit = "ScoreboardInstall";

// The page's controls that the scoreboard output adds to the set-up window.
struct ScoreboardPageControls {
    QPushButton* TestSB = nullptr;
    QPushButton* StopTestButton = nullptr;
    QGroupBox* SBDisplayingPanel = nullptr;
    QLabel* SBLabel[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton* MicrotabButton = nullptr;
    QPushButton* MicrographButton = nullptr;
    QPushButton* TAG980Button = nullptr;
    QLabel* MicrotabSpeedLabel = nullptr;
    QLabel* MicrogateBoardsLabel = nullptr;
};
ScoreboardPageControls Page;

// Shows the type's own controls (also when the window shows: the type may have changed at start-up).
void ShowTypeControls(TTimingTestForm* form) {
    const int type = form->TimingData.SBIndex;
    form->ALGEradio->setVisible(type == 2);
    Page.TAG980Button->setVisible(type == 16 || type == 26);
    const bool microtab = Scoreboards().MicroTabScoreboard();
    for (QWidget* w : std::initializer_list<QWidget*>{Page.MicrotabButton, form->MicrotabSBNumericOnlyCheckBox,
                                                      form->MicrotabSBScrollSpeedCombo, Page.MicrotabSpeedLabel,
                                                      form->MicrotabSBBoardsWide, Page.MicrogateBoardsLabel})
        w->setVisible(microtab);
    Page.MicrographButton->setVisible(Scoreboards().MicroGraphScoreboard());
}

void SBTypeChanged(TTimingTestForm* form) {
    const int type = form->TimingData.SBIndex;
    if ((type == 17 || type == 18) && form->IsShowing() && form->SBBaud->findText("1200") >= 0)
        form->SBBaud->setCurrentText(QStringLiteral("1200"));
    ShowTypeControls(form);
    // 7 data bits for Electronumerics; the port is opened again when its settings change.
    SerialLink& port = TimerLink().SBSerial;
    const QSerialPort::DataBits bits = type == 12 ? QSerialPort::Data7 : QSerialPort::Data8;
    if (port.DataBits != bits) {
        port.DataBits = bits;
        port.Close();
    }
    form->TimerPortChange(TTimingTestForm::PortBox::Scoreboard);
    ShowTypeControls(form);
}

void TestSBClick(TTimingTestForm* form) {
    const int type = form->TimingData.SBIndex;
    form->TestingScoreboard = true;
    form->OKButton->setEnabled(false);
    Page.TestSB->setVisible(false);
    Page.StopTestButton->setVisible(true);
    Page.SBDisplayingPanel->setVisible(true);
    Page.SBLabel[1]->setVisible(type == 4 || type == 6 || type == 9 || type == 10 || type == 14 || type == 11);
    Scoreboards().StartTest(ClockMonotonicMS());
}

void StopTestButtonClick(TTimingTestForm* form) {
    form->TestingScoreboard = false;
    Page.TestSB->setVisible(true);
    Page.TestSB->setText(QStringLiteral("&Test Scoreboard"));
    Page.StopTestButton->setVisible(false);
    Page.SBDisplayingPanel->setVisible(false);
    form->OKButton->setEnabled(true);
    Scoreboards().StopTest();
}

void TAG980ButtonClick(TTimingTestForm* form) {
    TTAG980Form dialog(form);
    ShowModalForm(dialog);
}

void MicrotabButtonClick() {
    QString text;
    if (!InputQuery(QStringLiteral("Microgate Brisvane Display"),
                    QStringLiteral("Message to send (leave empty to clear):"), text))
        return;
    ScoreboardOutput& out = Scoreboards();
    const ScoreboardContext ctx = out.Context();
    if (ctx.Type == 17)
        out.SendToScoreboard(MicrotabScroll(text, ctx.MicrotabBoardsWide, ctx.MicrotabSpeed));
    else if (out.NumberOfBoards() == 2)
        out.SendToScoreboard(MicrotabBoardScroll("B", text, ctx.MicrotabBoardsWide, ctx.MicrotabSpeed));
    else
        out.SendToScoreboard(MicrotabBoardScroll("A", text, ctx.MicrotabBoardsWide, ctx.MicrotabSpeed));
}

void MicrographButtonClick(TTimingTestForm* form) {
    TMicrographTextForm dialog(form);
    if (ShowModalForm(dialog) != mrOk)
        return;
    int line = 1;
    for (QLineEdit* edit : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4})
        Scoreboards().SendToScoreboard(MicrographField(0, (line++ - 1) * 16, PadRight(edit->text(), 20)));
}

class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(TTimingTestForm* form) : QObject(form), form(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form && event->type() == QEvent::Show)
            Guarded(Unit, __LINE__, [this] { ShowTypeControls(form); });
        return false;
    }

private:
    TTimingTestForm* form;
};
} // namespace

void InstallScoreboards(TTimingTestForm* form) {
    // The timing screens' results and running times come here.
    RegisterScoreboardOutputs();
    auto* grid = qobject_cast<QGridLayout*>(form->ScoreboardPage->layout());
    QWidget* page = form->ScoreboardPage;

    Page.TestSB = new QPushButton(QStringLiteral("&Test Scoreboard"), page);
    Page.StopTestButton = new QPushButton(QStringLiteral("Stop &Test"), page);
    Page.StopTestButton->setVisible(false);
    Page.SBDisplayingPanel = new QGroupBox(QStringLiteral("Scoreboard should be displaying . . ."), page);
    auto* panel = new QVBoxLayout(Page.SBDisplayingPanel);
    for (int i = 0; i < 4; ++i) {
        Page.SBLabel[i] = new QLabel(Page.SBDisplayingPanel);
        Page.SBLabel[i]->setObjectName(QStringLiteral("SB%1Label").arg(i + 1));
        panel->addWidget(Page.SBLabel[i]);
    }
    Page.SBDisplayingPanel->setVisible(false);
    Page.MicrotabButton = new QPushButton(QStringLiteral("Send Message to Microtab"), page);
    Page.MicrographButton = new QPushButton(QStringLiteral("Send Message to Micrograph"), page);
    Page.TAG980Button = new QPushButton(QStringLiteral("TAG HL 980 Options"), page);
    Page.TAG980Button->setObjectName("TAG980Button");
    Page.MicrotabSpeedLabel = new QLabel(QStringLiteral("Hundredths to pause when scrolling"), page);
    Page.MicrogateBoardsLabel = new QLabel(QStringLiteral("How many boards wide?"), page);
    Page.TestSB->setObjectName("TestSB");
    Page.StopTestButton->setObjectName("StopTestButton");
    Page.SBDisplayingPanel->setObjectName("SBDisplayingPanel");
    Page.MicrotabButton->setObjectName("MicrotabButton");
    Page.MicrographButton->setObjectName("MicrographButton");
    if (grid) {
        grid->addWidget(Page.TestSB, 14, 0);
        grid->addWidget(Page.StopTestButton, 14, 1);
        grid->addWidget(Page.SBDisplayingPanel, 15, 0, 1, 4);
        grid->addWidget(Page.MicrotabSpeedLabel, 16, 1);
        grid->addWidget(Page.MicrogateBoardsLabel, 16, 2);
        grid->addWidget(Page.MicrotabButton, 17, 0);
        grid->addWidget(Page.MicrographButton, 17, 1);
        grid->addWidget(Page.TAG980Button, 17, 2);
    }

    // The Microgate display's choices: picked from their lists only, kept in the settings file.
    {
        QStringList speeds;
        for (int n = 1; n <= 10; ++n)
            speeds << QString::number(n);
        speeds << "15";
        for (int n = 20; n <= 50; n += 5)
            speeds << QString::number(n);
        speeds << "60"
               << "70"
               << "80"
               << "90";
        const QSignalBlocker block(form->MicrotabSBScrollSpeedCombo);
        form->MicrotabSBScrollSpeedCombo->clear();
        form->MicrotabSBScrollSpeedCombo->addItems(speeds);
        form->MicrotabSBScrollSpeedCombo->setEditable(false);
        form->MicrotabSBScrollSpeedCombo->setCurrentIndex(
            std::max(0, form->MicrotabSBScrollSpeedCombo->findText(DefaultsControls.MicrotabSBScrollSpeedCombo)));
    }
    {
        const QSignalBlocker block(form->MicrotabSBBoardsWide);
        form->MicrotabSBBoardsWide->setRange(1, 3);
        form->MicrotabSBBoardsWide->setValue(std::clamp(StrToIntSafe(DefaultsControls.MicrotabSBBoardsWide), 1, 3));
    }
    form->MicrotabSBNumericOnlyCheckBox->setChecked(DefaultsControls.MicrotabSBNumericOnlyCheckBox);

    Heartbeat().AddTick(form, [](qint64 nowMono) { Scoreboards().CheckScoreboard(nowMono); });
    QObject::connect(&Scoreboards(), &ScoreboardOutput::TestDisplaying, form, [](const QString& a, const QString& b) {
        Page.SBLabel[0]->setText(a);
        Page.SBLabel[1]->setText(b);
    });
    QObject::connect(form->SBType, &QComboBox::activated, form,
                     [form] { Guarded(Unit, __LINE__, [form] { SBTypeChanged(form); }); });
    QObject::connect(form->SBPort, &QComboBox::activated, form,
                     [form] { Guarded(Unit, __LINE__, [form] { ShowTypeControls(form); }); });
    QObject::connect(form->WorldCupCheckBox, &QCheckBox::toggled, form,
                     [](bool on) { TimerSettings().SetWorldCup(on); });
    QObject::connect(form->SBOnly2ndRunCheckBox, &QCheckBox::toggled, form,
                     [](bool on) { TimerSettings().SetOnly2ndRun(on); });
    QObject::connect(form->SBDelayEdit, &QLineEdit::textChanged, form, [form](const QString& text) {
        if (StrToIntSafe(text) > 0)
            TimerSettings().SetDisplayTime(StrToIntSafe(text));
    });
    QObject::connect(form->ALGEUsualRadio, &QRadioButton::toggled, form,
                     [form] { TimerSettings().SetAlgeFormat(form->ALGEAlternateRadio->isChecked() ? 1 : 0); });
    QObject::connect(form->MicrotabSBNumericOnlyCheckBox, &QCheckBox::toggled, form,
                     [](bool on) { DefaultsControls.MicrotabSBNumericOnlyCheckBox = on; });
    QObject::connect(form->MicrotabSBScrollSpeedCombo, &QComboBox::activated, form, [form] {
        DefaultsControls.MicrotabSBScrollSpeedCombo = form->MicrotabSBScrollSpeedCombo->currentText();
    });
    QObject::connect(form->MicrotabSBBoardsWide, &QSpinBox::valueChanged, form,
                     [](int n) { DefaultsControls.MicrotabSBBoardsWide = QString::number(n); });
    QObject::connect(Page.TestSB, &QPushButton::clicked, form,
                     [form] { Guarded(Unit, __LINE__, [form] { TestSBClick(form); }); });
    QObject::connect(Page.StopTestButton, &QPushButton::clicked, form,
                     [form] { Guarded(Unit, __LINE__, [form] { StopTestButtonClick(form); }); });
    QObject::connect(Page.TAG980Button, &QPushButton::clicked, form,
                     [form] { Guarded(Unit, __LINE__, [form] { TAG980ButtonClick(form); }); });
    QObject::connect(Page.MicrotabButton, &QPushButton::clicked, form,
                     [] { Guarded(Unit, __LINE__, [] { MicrotabButtonClick(); }); });
    QObject::connect(Page.MicrographButton, &QPushButton::clicked, form,
                     [form] { Guarded(Unit, __LINE__, [form] { MicrographButtonClick(form); }); });
    form->installEventFilter(new ShowWatcher(form));
    ShowTypeControls(form);
}

void UninstallScoreboards() {
    Page = ScoreboardPageControls();
    ResetScoreboards();
}
