#pragma once
// The program's settings (the global Defaults) and the settings file "Defaults.xml" in DefaultFolder:
// the race in use and the recent races, save and backup intervals, timer and scoreboard set-up, ports,
// the collegiate sender data, text-output names, report logos, time-of-day texts, e-mail fields,
// the last import and export options and the live-results password.

#include "platform/OneBased.h"
#include "race/TimingData.h"

#include <QString>
#include <QStringList>
#include <functional>

using RecentRaceListType = OneBased<QString, 6>; // [1] = the race in use

struct DefaultsType {
    RecentRaceListType RecentRace;
    TimingDataType TimingData;
    qint32 DakPortNum = 0;       // first Daktronics board's serial port, 0 = none
    qint32 DakPort2Num = 0;      // second Daktronics board's serial port
    qint32 SerialPortForLog = 0; // port the timing-log lines are copied to, 0 = none
    qint32 SecondsPerSave = 0;   // seconds between automatic saves
    qint32 MinutesPerBackup = 0; // minutes between numbered backups, 0 = never
    qint32 BackupsToKeep = 0;    // 999 = unlimited
    QString USCSAName;
    QString USCSAEmail;
    QString USCSAPhone;
    OneBased<QString, 30> RTNM;       // names of the text-output screens
    OneBased<QString, 3> GraphicName; // report logos: top, bottom centre, bottom right
    OneBased<bool, 3> GraphicChecked; // logo n is printed
    OneBased<QString, 3> DSTODText;   // the time-of-day display's three lines
    QString EmailTo;
    QString EmailFromName;
    QString EmailFromEmail;
    bool operator==(const DefaultsType&) const = default;
};

extern DefaultsType Defaults;

// Settings that live in controls of windows other than the main window; those windows read and
// write them here, and "Defaults.xml" stores them.
struct DefaultsControlsType {
    bool CaptureCheckBox = false;     // diagnostics capture on
    QString GraphicEdit;              // picture shown instead of the single course board's rankings
    QString DualGraphicEdit;          // the same for the dual course board
    bool TimerPrinterCheckBox = true; // printing on timers with a printer
    bool MicrotabSBNumericOnlyCheckBox = false;
    QString MicrotabSBScrollSpeedCombo = QStringLiteral("1"); // hundredths to pause when scrolling
    QString MicrotabSBBoardsWide = QStringLiteral("1");
    bool operator==(const DefaultsControlsType&) const = default;
};

extern DefaultsControlsType DefaultsControls;

// The settings' initial values: all zero, then 60 s per save, a backup every 5 minutes, 10 backups
// kept and the timer settings' defaults.
void InitDefaults(DefaultsType& record);

// The lines of "Defaults.xml" for the current settings.
QStringList DefaultsFileLines();
// Writes "Defaults.xml" in DefaultFolder (readable by its owner only). A failure is shown to the user
// ("Unable to Save Defaults File") and the result is false.
bool SaveDefaults();
// Part of the file: the text-output names.
void WriteRTNMList(QStringList& lines);
// Reads "Defaults.xml" (creating it with the initial values when missing), then opens the race in use.
void LoadDefaults();
// Applies the lines of a settings file to Defaults and the settings held in controls (no race opened).
void ApplyDefaultsLines(const QStringList& lines);

// Test seam: LoadDefaults ends by opening the race in use through LoadRaceFile; a test gives its own opener
// (an empty one restores LoadRaceFile).
void SetRaceFileOpenerForTest(std::function<bool(const QString& fileName)> opener);
