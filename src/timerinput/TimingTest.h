#pragma once
// The "Setup and Test Timing" window: the timer's connection kind, model and port, the lockouts, the test grid
// of impulses and the raw data from the timer; and the scoreboard pages' controls. It lives from start-up to
// the end of the program; closing it only hides it, and its ports stay open. The ports, the recorder and the
// working copy of the timer settings are core objects (TimerLink(), TimerSettings()); the rules of its choices
// (connection kind, models, ports, lockouts, the port watch, the scoreboard types) are core functions
// (timerinput/TimerSetupRules.h). The window reads its controls, calls them and shows what they return. It is an
// install door (InstallHost): the scoreboard output builds its part of the Scoreboard page into it, and an installed
// tick joins the timer heartbeat's 100 ms tick list (after the timer's own polls, also while the window is hidden).

#include "platform/WindowInstallHost.h"
#include "race/TimingData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TStringGrid;
struct PortOutcome;

class TTimingTestForm : public QDialog, public WindowInstallHost {
    Q_OBJECT
public:
    explicit TTimingTestForm(QWidget* parent = nullptr);
    ~TTimingTestForm() override;

    // The working copy of the timer settings, read by the window; it writes through TimerSettings().
    const TimingDataType& TimingData;

    // Which port a change handler is about.
    enum class PortBox { Timer, Scoreboard };

    // ---- Operations offered to the rest of the program ----
    void Initialize();
    int ShowModal();
    void ConfigurePorts();
    void TimerPortChange(PortBox which);
    bool TimerSet() const;
    bool TIMY() const;
    bool REI2() const;
    bool CP540() const;
    // "none", then the numbers of the ports present (kept selections stay listed).
    void SetSerialPortItems(const QStringList& items);

    // ---- Handlers ----
    void FormShow();
    void TimerSerialRadioClick();
    void StartDelayExit();
    void FinishDelayExit();
    void ShowSpeedTrapDataCheckboxClick();
    void RaceTime2CheckBoxClick();
    void CommonStartInfoButtonClick();
    void DeviceManagerButtonClick();
    void MappingButtonClick();
    void PTBOptionsButtonClick();
    // The timer-printer controls show exactly for a printing timer; the test button follows the check box.
    void UpdatePrinterControls();
    void TimerPrinterCheckBoxClick();
    void TimerPrinterButtonClick();
    // The ALGE S4's baud switch (models 6 and 7).
    void S4BaudSwitch();
    void LANConnectButtonClick();
    void Timer1Timer();
    void PortManagerTimerTimer();
    void SBTypeChange();
    // A type chosen from the box: the type's baud list, then the scoreboard port's data bits and settings.
    void SBTypeChosen();
    void LANTimerTypeChange();
    void ChangeIPButtonClick();
    void LANInfoButtonClick();
    void LANUSBTimerTimer();
    void USBTimerTypeChange();
    void SetUSBTimerStuff();
    void USBTimyControlClick();
    // One line of the USB timer (not one of its own "TIMY" messages): through the USB model's parser.
    void USBTimyTimeReceived(const QString& Line);
    void TIMY3GuideButtonClick();
    void Label55Click();
    // True while the window shows (shown, or run modally through the modal seam).
    bool IsShowing() const;
    // An installed tick joins the timer heartbeat's 100 ms tick list for the life of the window.
    void InstallTick(std::function<void(qint64 nowMono)> tick) override;
    bool Showing() const override { return IsShowing(); }

    // ---- Controls ----
    QPushButton* DeviceManagerButton;
    QTabWidget* PageControl1;
    QWidget* TimerPage;
    QWidget* ScoreboardPage;
    QWidget* CustomScoreboardPage;

    QRadioButton* TimerSerialRadio;
    QRadioButton* TimerLANRadio;
    QRadioButton* TimerUSBRadio;
    QGroupBox* TimerSerialPanel;
    QGroupBox* TimerLANPanel;
    QGroupBox* TimerUSBPanel;
    QComboBox* TimerPort;
    QLabel* TimerPortDeviceLabel; // the device behind the chosen number, or "not present"
    QComboBox* TimerType;
    QLabel* TimerBaudCaption;
    QLabel* TimerParityCaption;
    QLabel* TimerBitsCaption;
    QLabel* TimerStopBitsCaption;
    QLabel* TimerBaudLabel;
    QLabel* TimerParityLabel;
    QLabel* TimerBitsLabel;
    QLabel* TimerStopBitsLabel;
    QPushButton* PTBOptionsButton;
    QCheckBox* RaceTime2CheckBox;
    QComboBox* LANTimerType;
    QLabel* LANTimerIP;
    QPushButton* ChangeIPButton;
    QPushButton* LANConnectButton;
    QLabel* LANStatusLabel;
    QPushButton* LANInfoButton;
    QComboBox* USBTimerType;
    QLabel* USBTimyStatusLabel;
    QPushButton* USBTimyControl;
    QLabel* Label55;
    QLabel* TimerPrinterLabel;
    QCheckBox* TimerPrinterCheckBox;
    QPushButton* TimerPrinterButton;
    QPushButton* TIMY3GuideButton;
    QLineEdit* StartDelay;
    QLineEdit* FinishDelay;
    QPushButton* MappingButton;
    QCheckBox* CommonStartCheckBox;
    QPushButton* CommonStartInfoButton;
    QCheckBox* ShowSpeedTrapDataCheckbox;
    TStringGrid* TimesGrid;
    TStringGrid* SpeedGrid;
    QPlainTextEdit* RawData;
    QPushButton* OKButton;

    // Scoreboard page (its behaviour belongs to the scoreboard output).
    QComboBox* SBPort;
    QComboBox* SBType;
    QComboBox* SBBaud;
    QLabel* SBParityLabel;
    QLabel* SBBitsLabel;
    QLabel* SBStopBitsLabel;
    QLineEdit* SBDelayEdit;
    QSpinBox* UpDown1;
    QCheckBox* WorldCupCheckBox;
    QCheckBox* SBOnly2ndRunCheckBox;
    QGroupBox* ALGEradio;
    QRadioButton* ALGEUsualRadio;
    QRadioButton* ALGEAlternateRadio;
    QFrame* SBNotePanel;
    QPushButton* TextOutputHelpButton;
    QCheckBox* MicrotabSBNumericOnlyCheckBox;
    QComboBox* MicrotabSBScrollSpeedCombo;
    QSpinBox* MicrotabSBBoardsWide;

    // Custom scoreboard page.
    QComboBox* CustomSBPortCombo;
    QComboBox* CustomSBBaudCombo;
    QComboBox* CustomSBBitsCombo;
    QComboBox* CustomSBStopBitsCombo;
    QComboBox* CustomSBParityCombo;
    QLineEdit* CustomSBTimeEdit;
    QLineEdit* CustomSBClearEdit;
    QLineEdit* CustomSBDisplayTimeEdit;
    QCheckBox* CustomSBWorldCupCheckBox;
    QLineEdit* CustomSBLStartEdit;
    QLineEdit* CustomSBLDataEdit;
    QLineEdit* CustomSBLAltEdit;
    QLineEdit* CustomSBLEndEdit;
    QSpinBox* UpDown3;
    QSpinBox* UpDown4;

    QTimer* Timer1;
    QTimer* PortManagerTimer;
    QTimer* LANUSBTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTimerPage();
    void BuildScoreboardPage();
    void BuildCustomScoreboardPage();
    void ApplyOutcome(const PortOutcome& out);
    void ShowPortDevice();
    void DelayExit(QLineEdit* edit);
    void AppendRawData(const QString& text);
    void ShowTestRow(int row, bool current);
    void ShowSpeedRow(int row, bool current);
    void ShowAllRows();
    void ShowSerialValues(int model);
    // The number a port box shows; 0 for "none".
    static int PortNumber(const QComboBox* box);
    static void ShowPort(QComboBox* box, int port);
    template <typename F> void Handle(int line, F&& body);

    QList<int> watchedPorts; // the ports present at the last look of the watch
    int keptAbsentTimerPort = 0;
    qsizetype rawShown = 0; // how much of the raw-data text the memo holds
    bool showingModal = false;
};

extern TTimingTestForm* TimingTestForm;
