#include "race/Defaults.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/ImportExportTypes.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>

DefaultsType Defaults;
DefaultsControlsType DefaultsControls;
namespace {
// Deliberate seam: the settings tests read "Defaults.xml" without opening a race; production opens the race
// through LoadRaceFile.
std::function<bool(const QString&)>& RaceFileOpenerForTest() {
    static std::function<bool(const QString&)> opener;
    return opener;
}
} // namespace

void SetRaceFileOpenerForTest(std::function<bool(const QString& fileName)> opener) {
    RaceFileOpenerForTest() = std::move(opener);
}

namespace {
const char* const Unit = "XMLFiles.cpp";

const QString Indent2 = QStringLiteral("  ");
const QString Indent4 = QStringLiteral("    ");
const QString Indent6 = QStringLiteral("      ");

QString Line(const QString& indent, const QString& tag, const QString& value) {
    return indent + "<" + tag + ">" + value + "</" + tag + ">";
}
QString Line(const QString& indent, const QString& tag, qint64 value) {
    return Line(indent, tag, QString::number(value));
}

QString DefaultsFileName() {
    QString folder = DefaultFolder;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder + QStringLiteral("/Defaults.xml");
}

// A file name without a folder part is looked for in the data folder.
QString InDataFolder(const QString& name) {
    if (name.contains('/') || name.contains('\\'))
        return name;
    return DataFolder + "/" + name;
}

// A number from the file goes into its field only when it fits; otherwise the field keeps its value.
template <typename T> void TakeNumber(T& field, qint64 number, const QString& tag) {
    if (number < qint64(std::numeric_limits<T>::min()) || number > qint64(std::numeric_limits<T>::max())) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__,
                      QStringLiteral("Defaults.xml: ") + tag + " " + QString::number(number) + " does not fit");
        return;
    }
    field = T(number);
}

void WriteTimingData(QStringList& lines) {
    const TimingDataType& t = Defaults.TimingData;
    lines << Indent2 + "<TimingData>";
    lines << Line(Indent4, "Port", t.Port) << Line(Indent4, "Index", t.Index);
    lines << Indent4 + "<Mapping>";
    for (int s = 1; s <= 2; ++s)
        for (int c = 1; c <= 16; ++c)
            lines << Line(Indent6, "M" + QString::number(s) + QString::number(c), t.Map[s][c]);
    lines << Indent4 + "</Mapping>";
    for (int n = 1; n <= 3; ++n) {
        const QString k = QString::number(n);
        const std::pair<const char*, qint32> traps[] = {{"STStart", t.STStart[n]},   {"STEnd", t.STEnd[n]},
                                                        {"DSTLSt", t.DSTLSt[n]},     {"DSTRSt", t.DSTRSt[n]},
                                                        {"DSTLFini", t.DSTLFini[n]}, {"DSTRFini", t.DSTRFini[n]}};
        for (const auto& [tag, value] : traps)
            if (value != 0)
                lines << Line(Indent4, QString::fromLatin1(tag) + k, value);
    }
    lines << Line(Indent4, "SBPort", t.SBPort) << Line(Indent4, "SBIndex", t.SBIndex);
    lines << Line(Indent4, "SBWC", BoolToTF(t.SBWC));
    lines << Indent4 + "<Delay>";
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 4; ++i)
            lines << Line(Indent6, "D" + QString::number(s) + QString::number(i), t.Delay[s][i]);
    lines << Indent4 + "</Delay>";
    lines << Line(Indent4, "SBBaud", t.SBBaud) << Line(Indent4, "SBDT", t.SBDT);
    lines << Line(Indent4, "SBOnly2nd", BoolToYN(t.SBOnly2nd));
    lines << Line(Indent4, "SBAlgeFormat", t.SBAlgeFormat);
    if (t.TAG980output != 0)
        lines << Line(Indent4, "TAG980output", t.TAG980output);
    if (t.TAG980intensity != 0)
        lines << Line(Indent4, "TAG980intensity", t.TAG980intensity);
    lines << Line(Indent4, "CustomSBPort", t.CustomSBPort) << Line(Indent4, "CustomSBBaud", t.CustomSBBaud)
          << Line(Indent4, "CustomSBBits", t.CustomSBBits) << Line(Indent4, "CustomSBStopBits", t.CustomSBStopBits)
          << Line(Indent4, "CustomSBParity", t.CustomSBParity)
          << Line(Indent4, "CustomSBDisplayTime", t.CustomSBDisplayTime);
    lines << Line(Indent4, "CustomSBWorldCupFormat", BoolToTF(t.CustomSBWorldCupFormat));
    lines << Line(Indent4, "CustomSBTime", t.CustomSBTime) << Line(Indent4, "CustomSBClear", t.CustomSBClear);
    const std::pair<const char*, QString> leader[] = {{"CustomSBLStart", t.CustomSBLStart},
                                                      {"CustomSBLData", t.CustomSBLData},
                                                      {"CustomSBLAlt", t.CustomSBLAlt},
                                                      {"CustomSBLEnd", t.CustomSBLEnd}};
    for (const auto& [tag, value] : leader)
        if (!value.isEmpty())
            lines << Line(Indent4, QString::fromLatin1(tag), value);
    lines << Line(Indent4, "CustomSBLNum", t.CustomSBLNum) << Line(Indent4, "CustomSBLFreeze", t.CustomSBLFreeze);
    if (!t.CustomSBUDPIP.isEmpty())
        lines << Line(Indent4, "CustomSBUDPIP", t.CustomSBUDPIP);
    if (!t.CustomSBUDPPort.isEmpty())
        lines << Line(Indent4, "CustomSBUDPPort", t.CustomSBUDPPort);
    lines << Line(Indent4, "CustomSBUDPChecked", BoolToYN(t.CustomSBUDPChecked));
    if (t.SerialLAN != 0)
        lines << Line(Indent4, "SerialLAN", t.SerialLAN);
    if (t.LANTimerIndex != 0)
        lines << Line(Indent4, "LANTimerIndex", t.LANTimerIndex);
    if (!t.LANTimerIP.isEmpty())
        lines << Line(Indent4, "LANTimerIP", t.LANTimerIP);
    if (t.LANTimerPort != 0)
        lines << Line(Indent4, "LANTimerPort", t.LANTimerPort);
    if (t.USBTimerIndex != 0)
        lines << Line(Indent4, "USBTimerIndex", t.USBTimerIndex);
    if (t.RaceTime2CaptureStarts)
        lines << Indent4 + "<RaceTime2CaptureStarts>Y</RaceTime2CaptureStarts>";
    if (!DefaultsControls.TimerPrinterCheckBox)
        lines << Indent4 + "<TimerPrintingOff>Y</TimerPrintingOff>";
    if (DefaultsControls.MicrotabSBNumericOnlyCheckBox)
        lines << Indent4 + "<MicrotabNumeric>Y</MicrotabNumeric>";
    lines << Line(Indent4, "MicrotabHundreds", DefaultsControls.MicrotabSBScrollSpeedCombo);
    lines << Line(Indent4, "MicrotabWidth", DefaultsControls.MicrotabSBBoardsWide);
    lines << Indent2 + "</TimingData>";
}

void ReadMapping(TimingDataType& t) {
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/Mapping")
            return;
        if (tag.size() <= 2)
            continue;
        const int set = StrToIntSafe(tag.mid(1, 1));
        const int channel = StrToIntSafe(tag.mid(2));
        if (set < 1 || set > 2 || channel < 1 || channel > 16)
            continue;
        TakeNumber(t.Map[set][channel], number, tag);
    }
}

void ReadDelay(TimingDataType& t) {
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/Delay")
            return;
        if (tag.size() != 3)
            continue;
        const int set = StrToIntSafe(tag.mid(1, 1));
        const int input = StrToIntSafe(tag.mid(2, 1));
        if (set < 1 || set > 2 || input < 1 || input > 8)
            continue;
        TakeNumber(t.Delay[set][input], number, tag);
    }
}

// Speed-trap elements: the name and the trap number 1..3 at its end.
bool ReadTrap(TimingDataType& t, const QString& tag, qint64 number) {
    if (tag.isEmpty())
        return false;
    const int n = tag.right(1).toInt();
    if (n < 1 || n > 3)
        return false;
    const QString name = tag.left(tag.size() - 1);
    STMappingType* field = nullptr;
    if (name == "STStart")
        field = &t.STStart;
    else if (name == "STEnd")
        field = &t.STEnd;
    else if (name == "DSTLSt")
        field = &t.DSTLSt;
    else if (name == "DSTRSt")
        field = &t.DSTRSt;
    else if (name == "DSTLFini")
        field = &t.DSTLFini;
    else if (name == "DSTRFini")
        field = &t.DSTRFini;
    if (!field)
        return false;
    TakeNumber((*field)[n], number, tag);
    return true;
}

void ReadTimingData() {
    TimingDataType& t = Defaults.TimingData;
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/TimingData")
            return;
        if (tag == "Port")
            TakeNumber(t.Port, number, tag);
        else if (tag == "Index")
            TakeNumber(t.Index, number, tag);
        else if (tag == "Mapping")
            ReadMapping(t);
        else if (tag == "Delay")
            ReadDelay(t);
        else if (tag == "SBPort")
            TakeNumber(t.SBPort, number, tag);
        else if (tag == "SBIndex")
            TakeNumber(t.SBIndex, number, tag);
        else if (tag == "SBWC")
            t.SBWC = value == "T";
        else if (tag == "SBBaud")
            TakeNumber(t.SBBaud, number, tag);
        else if (tag == "SBDT")
            TakeNumber(t.SBDT, number, tag);
        else if (tag == "SBOnly2nd")
            t.SBOnly2nd = value == "Y";
        else if (tag == "SBAlgeFormat")
            TakeNumber(t.SBAlgeFormat, number, tag);
        else if (tag == "TAG980output")
            TakeNumber(t.TAG980output, number, tag);
        else if (tag == "TAG980intensity")
            TakeNumber(t.TAG980intensity, number, tag);
        else if (tag == "CustomSBPort")
            TakeNumber(t.CustomSBPort, number, tag);
        else if (tag == "CustomSBBaud")
            TakeNumber(t.CustomSBBaud, number, tag);
        else if (tag == "CustomSBBits")
            TakeNumber(t.CustomSBBits, number, tag);
        else if (tag == "CustomSBStopBits")
            TakeNumber(t.CustomSBStopBits, number, tag);
        else if (tag == "CustomSBParity")
            t.CustomSBParity = value;
        else if (tag == "CustomSBDisplayTime")
            TakeNumber(t.CustomSBDisplayTime, number, tag);
        else if (tag == "CustomSBWorldCupFormat")
            t.CustomSBWorldCupFormat = value == "T";
        else if (tag == "CustomSBTime")
            t.CustomSBTime = value;
        else if (tag == "CustomSBClear")
            t.CustomSBClear = value;
        else if (tag == "CustomSBLStart")
            t.CustomSBLStart = value;
        else if (tag == "CustomSBLData")
            t.CustomSBLData = value;
        else if (tag == "CustomSBLAlt")
            t.CustomSBLAlt = value;
        else if (tag == "CustomSBLEnd")
            t.CustomSBLEnd = value;
        else if (tag == "CustomSBLNum")
            TakeNumber(t.CustomSBLNum, number, tag);
        else if (tag == "CustomSBLFreeze")
            TakeNumber(t.CustomSBLFreeze, number, tag);
        else if (tag == "CustomSBUDPIP")
            t.CustomSBUDPIP = value;
        else if (tag == "CustomSBUDPPort")
            t.CustomSBUDPPort = value;
        else if (tag == "CustomSBUDPChecked")
            t.CustomSBUDPChecked = value == "Y";
        else if (tag == "SerialLAN")
            TakeNumber(t.SerialLAN, number, tag);
        else if (tag == "LANTimerIndex")
            TakeNumber(t.LANTimerIndex, number, tag);
        else if (tag == "USBTimerIndex")
            TakeNumber(t.USBTimerIndex, number, tag);
        else if (tag == "LANTimerIP")
            t.LANTimerIP = value;
        else if (tag == "LANTimerPort")
            TakeNumber(t.LANTimerPort, number, tag);
        else if (tag == "RaceTime2CaptureStarts")
            t.RaceTime2CaptureStarts = true; // its presence is what counts
        else if (tag == "TimerPrintingOff")
            DefaultsControls.TimerPrinterCheckBox = false; // its presence is what counts
        else if (tag == "MicrotabNumeric")
            DefaultsControls.MicrotabSBNumericOnlyCheckBox = value == "Y";
        else if (tag == "MicrotabHundreds")
            DefaultsControls.MicrotabSBScrollSpeedCombo = value;
        else if (tag == "MicrotabWidth")
            DefaultsControls.MicrotabSBBoardsWide = value;
        else
            ReadTrap(t, tag, number);
    }
}

void ReadImportOptions() {
    ImportOptions = ImportType();
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/ImportOptions")
            return;
        ReadImportOption(ImportOptions, OptionsFile::Defaults, tag, value, number);
    }
}

void ReadExportOptions() {
    // The time format is not stored: it lasts for the program run.
    const qint32 timesFormat = ExportOptions.TimesFormat;
    ExportOptions = ExportType();
    ExportOptions.TimesFormat = timesFormat;
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/ExportOptions")
            return;
        ReadExportOption(ExportOptions, OptionsFile::Defaults, tag, value, number);
    }
}

// Numbered elements such as "RTNM12" or "Graphic2Name": the number between prefix and suffix, 0 when not one.
int NumberIn(const QString& tag, const QString& prefix, const QString& suffix, int high) {
    if (!tag.startsWith(prefix) || !tag.endsWith(suffix) || tag.size() <= prefix.size() + suffix.size())
        return 0;
    const QString digits = tag.mid(prefix.size(), tag.size() - prefix.size() - suffix.size());
    if (!IsDigits(digits))
        return 0;
    const int n = StrToIntSafe(digits);
    return n >= 1 && n <= high ? n : 0;
}

void ReadRootElements() {
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/GondrelDefaults")
            return;
        int n = 0;
        if (tag == "CurrentRace")
            RaceHeader.FileNameLabel = InDataFolder(value);
        else if (tag == "RecentRace")
            AddRecentRace(Defaults.RecentRace, InDataFolder(value));
        else if (tag == "DakPortNum")
            TakeNumber(Defaults.DakPortNum, number, tag);
        else if (tag == "DakPort2Num")
            TakeNumber(Defaults.DakPort2Num, number, tag);
        else if (tag == "SerialPortForLog")
            TakeNumber(Defaults.SerialPortForLog, number, tag);
        else if (tag == "AutoAssignTimingBib")
            RaceHeader.AutoAssignBibButton = value == "Y";
        else if (tag == "AutoPrintLog")
            RaceHeader.AutoPrintCheckBox = value == "Y";
        else if (tag == "SecondsPerSave") {
            if (number > 0)
                TakeNumber(Defaults.SecondsPerSave, number, tag);
        } else if (tag == "MinutesPerBackup")
            TakeNumber(Defaults.MinutesPerBackup, number, tag);
        else if (tag == "BackupsToKeep")
            TakeNumber(Defaults.BackupsToKeep, number, tag);
        else if (tag == "USCSAName")
            Defaults.USCSAName = value;
        else if (tag == "USCSAEmail")
            Defaults.USCSAEmail = value;
        else if (tag == "USCSAPhone")
            Defaults.USCSAPhone = value;
        else if (tag == "TimingData")
            ReadTimingData();
        else if (tag == "ImportOptions")
            ReadImportOptions();
        else if (tag == "ExportOptions")
            ReadExportOptions();
        else if ((n = NumberIn(tag, "RTNM", "", 30)) > 0)
            Defaults.RTNM[n] = value;
        else if (tag == "CaptureDiagnostics")
            DefaultsControls.CaptureCheckBox = value == "Y";
        else if ((n = NumberIn(tag, "Graphic", "Name", 3)) > 0)
            Defaults.GraphicName[n] = value;
        else if ((n = NumberIn(tag, "Graphic", "Checked", 3)) > 0)
            Defaults.GraphicChecked[n] = value == "Y";
        else if ((n = NumberIn(tag, "DSTOD", "Text", 3)) > 0)
            Defaults.DSTODText[n] = value;
        else if (tag == "EmailTo")
            Defaults.EmailTo = value;
        else if (tag == "EmailFromName")
            Defaults.EmailFromName = value;
        else if (tag == "EmailFromEmail")
            Defaults.EmailFromEmail = value;
        else if (tag == "DSReplacementGraphic")
            DefaultsControls.GraphicEdit = value;
        else if (tag == "DualDSReplacementGraphic")
            DefaultsControls.DualGraphicEdit = value;
        else if (tag == "BVPassword")
            RaceHeader.BVPasswordEdit = DecodeScrambled(1, value);
    }
}

// The settings' start values before a file is applied.
void StartValues() {
    InitDefaults(Defaults);
    Defaults.RTNM[1] = QStringLiteral("Race 1");
    Defaults.RTNM[2] = QStringLiteral("Race 2");
    Defaults.RTNM[3] = QStringLiteral("Custom Text");
    DefaultsControls = DefaultsControlsType();
    RaceHeader.BVPasswordEdit.clear();
}

// Keeps an unreadable settings file for inspection instead of deleting it.
void SetAsideUnreadable(const QString& fileName) {
    const QString bad = fileName + QStringLiteral(".bad");
    if (std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(bad).constData()) != 0)
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("cannot keep ") + fileName + " as " + bad);
}
} // namespace

void InitDefaults(DefaultsType& record) {
    record = DefaultsType();
    record.SecondsPerSave = 60;
    record.MinutesPerBackup = 5;
    record.BackupsToKeep = 10;
    InitTimerSettings(record.TimingData);
}

void WriteRTNMList(QStringList& lines) {
    for (int n = 1; n <= 30; ++n)
        if (!Defaults.RTNM[n].isEmpty())
            lines << Line(Indent2, "RTNM" + QString::number(n), Defaults.RTNM[n]);
}

QStringList DefaultsFileLines() {
    QStringList lines;
    lines << QStringLiteral("<?xml version='1.0' ?>") << QStringLiteral("<GondrelDefaults>");
    lines << Line(Indent2, "CurrentRace", RaceHeader.FileNameLabel);
    if (Defaults.DakPortNum != 0)
        lines << Line(Indent2, "DakPortNum", Defaults.DakPortNum);
    if (Defaults.DakPort2Num != 0)
        lines << Line(Indent2, "DakPort2Num", Defaults.DakPort2Num);
    if (Defaults.SerialPortForLog != 0)
        lines << Line(Indent2, "SerialPortForLog", Defaults.SerialPortForLog);
    lines << Line(Indent2, "AutoAssignTimingBib", BoolToYN(RaceHeader.AutoAssignBibButton));
    lines << Line(Indent2, "AutoPrintLog", BoolToYN(RaceHeader.AutoPrintCheckBox));
    lines << Line(Indent2, "SecondsPerSave", Defaults.SecondsPerSave)
          << Line(Indent2, "MinutesPerBackup", Defaults.MinutesPerBackup)
          << Line(Indent2, "BackupsToKeep", Defaults.BackupsToKeep);
    if (!Defaults.USCSAName.isEmpty())
        lines << Line(Indent2, "USCSAName", Defaults.USCSAName);
    if (!Defaults.USCSAEmail.isEmpty())
        lines << Line(Indent2, "USCSAEmail", Defaults.USCSAEmail);
    if (!Defaults.USCSAPhone.isEmpty())
        lines << Line(Indent2, "USCSAPhone", Defaults.USCSAPhone);
    // Oldest first: reading puts each at the top, so the list comes back in its order.
    for (int i = 6; i >= 1; --i)
        if (!Defaults.RecentRace[i].isEmpty())
            lines << Line(Indent2, "RecentRace", Defaults.RecentRace[i]);
    WriteTimingData(lines);

    lines << Indent2 + "<ImportOptions>";
    lines << ImportOptionLines(ImportOptions, OptionsFile::Defaults, Indent4);
    lines << Indent2 + "</ImportOptions>";

    lines << Indent2 + "<ExportOptions>";
    lines << ExportOptionLines(ExportOptions, OptionsFile::Defaults, Indent4);
    lines << Indent2 + "</ExportOptions>";

    WriteRTNMList(lines);
    if (DefaultsControls.CaptureCheckBox)
        lines << Indent2 + "<CaptureDiagnostics>Y</CaptureDiagnostics>";
    for (int n = 1; n <= 3; ++n)
        if (!Defaults.GraphicName[n].isEmpty())
            lines << Line(Indent2, "Graphic" + QString::number(n) + "Name", Defaults.GraphicName[n]);
    for (int n = 1; n <= 3; ++n)
        if (Defaults.GraphicChecked[n])
            lines << Line(Indent2, "Graphic" + QString::number(n) + "Checked", QStringLiteral("Y"));
    for (int n = 1; n <= 3; ++n)
        if (!Defaults.DSTODText[n].isEmpty())
            lines << Line(Indent2, "DSTOD" + QString::number(n) + "Text", Defaults.DSTODText[n]);
    if (!Defaults.EmailTo.isEmpty())
        lines << Line(Indent2, "EmailTo", Defaults.EmailTo);
    if (!Defaults.EmailFromName.isEmpty())
        lines << Line(Indent2, "EmailFromName", Defaults.EmailFromName);
    if (!Defaults.EmailFromEmail.isEmpty())
        lines << Line(Indent2, "EmailFromEmail", Defaults.EmailFromEmail);
    lines << Line(Indent2, "DSReplacementGraphic", DefaultsControls.GraphicEdit);
    lines << Line(Indent2, "DualDSReplacementGraphic", DefaultsControls.DualGraphicEdit);
    // The password is kept scrambled, never as typed.
    if (!RaceHeader.BVPasswordEdit.isEmpty())
        lines << Line(Indent2, "BVPassword", EncodeScrambled(1, RaceHeader.BVPasswordEdit));
    lines << QStringLiteral("</GondrelDefaults>");
    return lines;
}

bool SaveDefaults() {
    const QString target = DefaultsFileName();
    if (!EnsureWritable(target))
        return false;
    bool saved = false;
    const bool ran = Guarded(Unit, __LINE__, [&] {
        // The file holds the live-results password: readable by its owner only.
        saved = SafeSaveStrings(DefaultsFileLines(), target, SaveKindRaceFile,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    if (!ran || !saved) {
        MessageDlg(QStringLiteral("Unable to Save Defaults File"), mtError, mbOK);
        return false;
    }
    return true;
}

void ApplyDefaultsLines(const QStringList& lines) {
    SetXmlLinesFromMemory(lines);
    XmlFromMemory = true;
    Guarded(Unit, __LINE__, [] {
        QString tag, value;
        qint64 number = 0;
        bool inRoot = false;
        while (!XmlEof()) {
            ReadNextTag(tag, value, number);
            if (!inRoot) {
                inRoot = tag == "GondrelDefaults";
                if (!inRoot)
                    continue;
            }
            ReadRootElements();
            break;
        }
    });
    XmlFromMemory = false;
}

void LoadDefaults() {
    XmlLineCount = 0;
    XmlLineIndex = 0;
    const QString fileName = DefaultsFileName();
    bool exists = QFileInfo::exists(fileName);
    QStringList lines;
    if (exists && !ReadCp1252File(fileName, lines)) {
        MessageDlg(QStringLiteral("Unable to Read Defaults File\r\rPlease restart the software\r"
                                  "A new defaults file will be created."),
                   mtError, mbOK);
        // The unreadable file is kept beside the new one; the initial settings apply.
        SetAsideUnreadable(fileName);
        exists = false;
        lines.clear();
    }

    Guarded(Unit, __LINE__, [&] {
        StartValues();
        if (!exists) {
            RaceHeader.FileNameLabel = DataFolder + QStringLiteral("/Gondrel Test.xml");
            SaveDefaults();
        } else if (FileInUse(fileName)) {
            MessageDlg(fileName + QStringLiteral("\r\rDefaults File is locked by another application!"), mtError, mbOK);
            return;
        } else {
            ApplyDefaultsLines(lines);
        }
        XmlFromMemory = false;
        emit Events().TimingDataLoaded(Defaults.TimingData);
        if (RaceFileOpenerForTest())
            RaceFileOpenerForTest()(RaceHeader.FileNameLabel);
        else
            LoadRaceFile(RaceHeader.FileNameLabel);
        BuildRecentRaceMenu();
    });
    XmlFromMemory = false;
}
