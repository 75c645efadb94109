/*
 * Keeps the program-wide settings in memory and moves them to and from Defaults.xml. Saving turns
 * the global records into text lines; loading sets start values first and then lets each
 * recognised element overwrite its field, so a field of Defaults whose element is absent keeps its
 * start value. The timing block runs from one table whose entries both write and read, while root
 * elements are written in DefaultsFileLines and read in ReadRootElements, which must be changed
 * together. The readers share one position in the XML lines: a block reader consumes up to its end
 * tag, then its caller goes on from there.
 */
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
#include <functional>
#include <limits>

// Shared by writer and reader: DefaultsFileLines builds the file from this record, and
// LoadDefaults resets it and fills it again from the file.
DefaultsType Defaults;
DefaultsControlsType DefaultsControls;
namespace {
// Deliberate seam: the settings tests read "Defaults.xml" without opening a race; production opens the race
// through LoadRaceFile.
std::function<bool(const QString&)>& RaceFileOpenerForTest() {
    // A static inside the function is constructed on first use, so the setter may be called before
    // or after any other initialisation. It starts empty, which LoadDefaults takes as "open the
    // race normally".
    static std::function<bool(const QString&)> opener;
    return opener;
}
} // namespace

// Replaces the opener for later LoadDefaults calls. Passing an empty function brings LoadRaceFile
// back, since LoadDefaults tests the opener before calling it.
void SetRaceFileOpenerForTest(std::function<bool(const QString& fileName)> opener) {
    RaceFileOpenerForTest() = std::move(opener);
}

namespace {
const char* const Unit = "XMLFiles.cpp";

// The indent follows the nesting: two spaces for children of the root, four inside a block such as
// TimingData, six inside Mapping and Delay.
const QString Indent2 = QStringLiteral("  ");
const QString Indent4 = QStringLiteral("    ");
const QString Indent6 = QStringLiteral("      ");

// Puts one element on one line, so Line(Indent2, "DakPortNum", "3") gives "
// <DakPortNum>3</DakPortNum>".
QString Line(const QString& indent, const QString& tag, const QString& value) {
    return indent + "<" + tag + ">" + value + "</" + tag + ">";
}
QString Line(const QString& indent, const QString& tag, qint64 value) {
    return Line(indent, tag, QString::number(value));
}

QString DefaultsFileName() {
    QString folder = DefaultFolder;
    // Drops trailing slashes before the file name is joined on, so "/data//" leads to
    // "/data/Defaults.xml". The size test keeps a folder that is just "/" from being emptied.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder + QStringLiteral("/Defaults.xml");
}

// A file name without a folder part is looked for in the data folder.
QString InDataFolder(const QString& name) {
    // Either kind of slash counts as a folder part, so a path written with backslashes is also
    // left as it stands. "Cup.xml" becomes DataFolder + "/Cup.xml".
    if (name.contains('/') || name.contains('\\'))
        return name;
    return DataFolder + "/" + name;
}

// A number from the file goes into its field only when it fits; otherwise the field keeps its value.
template <typename T> void TakeNumber(T& field, qint64 number, const QString& tag) {
    // The comparison is made in 64 bits, before the cast, because the cast would otherwise turn an
    // oversized number into a different, plausible one. For a qint16 field, 40000 is above 32767:
    // it is logged and the field stays as it was.
    if (number < qint64(std::numeric_limits<T>::min()) || number > qint64(std::numeric_limits<T>::max())) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__,
                      QStringLiteral("Defaults.xml: ") + tag + " " + QString::number(number) + " does not fit");
        return;
    }
    field = T(number);
}

// ---- The timing block: one table of its elements, in the order the file holds them ----

// One element (or one group of elements) of the timing block: how it is written, and how an element read
// from the file is taken (false: the tag is not this entry's).
struct TimingElement {
    // Appends zero or more lines for this entry; an entry may leave itself out or write a whole
    // block.
    std::function<void(const TimingDataType&, QStringList&)> write;
    // True means the element has been dealt with and the search through the table stops. An entry
    // that opens a block also reads on to the block's end tag before it returns.
    std::function<bool(TimingDataType&, const QString& tag, const QString& value, qint64 number)> read;
};

// WhenEmpty leaves out a number that is 0 or a text that is empty. On loading, such a field then
// stays at the value StartValues gave it.
enum class Omit { Never, WhenEmpty };

// Makes the entry for a numeric field of any width. The lambdas capture the name and the member
// pointer by value because they live on in the static table after this call has returned; the
// record itself is passed in at each use.
template <typename T> TimingElement Number(const char* tag, T TimingDataType::*field, Omit omit = Omit::Never) {
    const QString name = QString::fromLatin1(tag);
    return {[=](const TimingDataType& t, QStringList& lines) {
                if (omit == Omit::Never || t.*field != 0)
                    lines << Line(Indent4, name, qint64(t.*field));
            },
            [=](TimingDataType& t, const QString& read, const QString&, qint64 number) {
                if (read != name)
                    return false;
                // A number that does not fit still counts as taken: the tag belongs to this entry,
                // and no later entry needs to be asked.
                TakeNumber(t.*field, number, read);
                return true;
            }};
}

// The text counterpart of Number. The value is stored exactly as ReadNextTag delivers it, with no
// conversion or range check.
TimingElement Text(const char* tag, QString TimingDataType::*field, Omit omit = Omit::Never) {
    const QString name = QString::fromLatin1(tag);
    return {[=](const TimingDataType& t, QStringList& lines) {
                if (omit == Omit::Never || !(t.*field).isEmpty())
                    lines << Line(Indent4, name, t.*field);
            },
            [=](TimingDataType& t, const QString& read, const QString& value, qint64) {
                if (read != name)
                    return false;
                t.*field = value;
                return true;
            }};
}

// A flag written "T"/"F" or "Y"/"N"; read as set exactly for the yes letter.
TimingElement Flag(const char* tag, bool TimingDataType::*field, char yes) {
    // The letter pair is picked by the yes letter: 'T' writes T or F, and any other yes letter
    // writes Y or N. The same letter decides the reading, so a flag made with 'T' reads "Y" as not
    // set.
    const QString name = QString::fromLatin1(tag);
    return {[=](const TimingDataType& t, QStringList& lines) {
                lines << Line(Indent4, name, yes == 'T' ? BoolToTF(t.*field) : BoolToYN(t.*field));
            },
            [=](TimingDataType& t, const QString& read, const QString& value, qint64) {
                if (read != name)
                    return false;
                t.*field = value == QString(QChar::fromLatin1(yes));
                return true;
            }};
}

// A setting of the set-up window kept beside the timing record (DefaultsControls).
TimingElement Control(std::function<void(QStringList&)> write,
                      std::function<bool(const QString& tag, const QString& value)> read) {
    // Adapts two functions that work on global state to the table's signature; the timing record
    // and the parsed number are dropped.
    return {[=](const TimingDataType&, QStringList& lines) { write(lines); },
            [=](TimingDataType&, const QString& tag, const QString& value, qint64) { return read(tag, value); }};
}

// "<Mapping>" with M11..M216, and "<Delay>" with D11..D24 (read up to input 8).
void ReadMapping(TimingDataType& t);
void ReadDelay(TimingDataType& t);

// One table entry for the whole block of 2 sets by 16 channels. All 32 values are written, zeros
// included. When reading, the opening tag hands control to ReadMapping, so the loop in
// ReadTimingData next sees what follows the block.
TimingElement MappingBlock() {
    return {[](const TimingDataType& t, QStringList& lines) {
                lines << Indent4 + "<Mapping>";
                for (int s = 1; s <= 2; ++s)
                    for (int c = 1; c <= 16; ++c)
                        lines << Line(Indent6, "M" + QString::number(s) + QString::number(c), t.Map[s][c]);
                lines << Indent4 + "</Mapping>";
            },
            [](TimingDataType& t, const QString& tag, const QString&, qint64) {
                if (tag != "Mapping")
                    return false;
                ReadMapping(t);
                return true;
            }};
}

// Works like MappingBlock, with 2 sets of 4 inputs written as eight elements.
TimingElement DelayBlock() {
    return {[](const TimingDataType& t, QStringList& lines) {
                lines << Indent4 + "<Delay>";
                for (int s = 1; s <= 2; ++s)
                    for (int i = 1; i <= 4; ++i)
                        lines << Line(Indent6, "D" + QString::number(s) + QString::number(i), t.Delay[s][i]);
                lines << Indent4 + "</Delay>";
            },
            [](TimingDataType& t, const QString& tag, const QString&, qint64) {
                if (tag != "Delay")
                    return false;
                ReadDelay(t);
                return true;
            }};
}

// The speed-trap eyes: the name and the trap number 1..3 at its end, written trap by trap, a channel 0 not.
TimingElement SpeedTraps() {
    // The table pairs each tag stem with its member, so writing and reading share the same names.
    // Being static, it can be used by the lambdas below without a capture, and it outlives this
    // call.
    static const std::pair<const char*, STMappingType TimingDataType::*> traps[] = {
        {"STStart", &TimingDataType::STStart},   {"STEnd", &TimingDataType::STEnd},
        {"DSTLSt", &TimingDataType::DSTLSt},     {"DSTRSt", &TimingDataType::DSTRSt},
        {"DSTLFini", &TimingDataType::DSTLFini}, {"DSTRFini", &TimingDataType::DSTRFini}};
    return {[](const TimingDataType& t, QStringList& lines) {
                for (int n = 1; n <= 3; ++n)
                    for (const auto& [tag, field] : traps)
                        if ((t.*field)[n] != 0)
                            lines << Line(Indent4, QString::fromLatin1(tag) + QString::number(n), (t.*field)[n]);
            },
            [](TimingDataType& t, const QString& tag, const QString&, qint64 number) {
                if (tag.isEmpty())
                    return false;
                // The last character gives the trap: "DSTLFini3" splits into the stem "DSTLFini"
                // and trap 3. toInt yields 0 for a letter, so a tag such as "SBPort" is turned
                // down here and goes on to the later entries.
                const int n = tag.right(1).toInt();
                if (n < 1 || n > 3)
                    return false;
                const QString name = tag.left(tag.size() - 1);
                for (const auto& [trapTag, field] : traps) {
                    if (name == QLatin1String(trapTag)) {
                        TakeNumber((t.*field)[n], number, tag);
                        return true;
                    }
                }
                // A tag that ends in 1 to 3 but has an unknown stem is left for the entries that
                // follow.
                return false;
            }};
}

const QList<TimingElement>& TimingElements() {
    using T = TimingDataType;
    // Built once, at the first call, and used by both WriteTimingData and ReadTimingData. The
    // order here sets the order in the file; reading goes by tag, so elements may arrive in any
    // order. A new timing field needs just one entry here to be both saved and loaded.
    static const QList<TimingElement> elements{
        Number("Port", &T::Port),
        Number("Index", &T::Index),
        MappingBlock(),
        SpeedTraps(),
        Number("SBPort", &T::SBPort),
        Number("SBIndex", &T::SBIndex),
        Flag("SBWC", &T::SBWC, 'T'),
        DelayBlock(),
        Number("SBBaud", &T::SBBaud),
        Number("SBDT", &T::SBDT),
        Flag("SBOnly2nd", &T::SBOnly2nd, 'Y'),
        Number("SBAlgeFormat", &T::SBAlgeFormat),
        Number("TAG980output", &T::TAG980output, Omit::WhenEmpty),
        Number("TAG980intensity", &T::TAG980intensity, Omit::WhenEmpty),
        Number("CustomSBPort", &T::CustomSBPort),
        Number("CustomSBBaud", &T::CustomSBBaud),
        Number("CustomSBBits", &T::CustomSBBits),
        Number("CustomSBStopBits", &T::CustomSBStopBits),
        Text("CustomSBParity", &T::CustomSBParity),
        Number("CustomSBDisplayTime", &T::CustomSBDisplayTime),
        Flag("CustomSBWorldCupFormat", &T::CustomSBWorldCupFormat, 'T'),
        Text("CustomSBTime", &T::CustomSBTime),
        Text("CustomSBClear", &T::CustomSBClear),
        Text("CustomSBLStart", &T::CustomSBLStart, Omit::WhenEmpty),
        Text("CustomSBLData", &T::CustomSBLData, Omit::WhenEmpty),
        Text("CustomSBLAlt", &T::CustomSBLAlt, Omit::WhenEmpty),
        Text("CustomSBLEnd", &T::CustomSBLEnd, Omit::WhenEmpty),
        Number("CustomSBLNum", &T::CustomSBLNum),
        Number("CustomSBLFreeze", &T::CustomSBLFreeze),
        Text("CustomSBUDPIP", &T::CustomSBUDPIP, Omit::WhenEmpty),
        Text("CustomSBUDPPort", &T::CustomSBUDPPort, Omit::WhenEmpty),
        Flag("CustomSBUDPChecked", &T::CustomSBUDPChecked, 'Y'),
        Number("SerialLAN", &T::SerialLAN, Omit::WhenEmpty),
        Number("LANTimerIndex", &T::LANTimerIndex, Omit::WhenEmpty),
        Text("LANTimerIP", &T::LANTimerIP, Omit::WhenEmpty),
        Number("LANTimerPort", &T::LANTimerPort, Omit::WhenEmpty),
        Number("USBTimerIndex", &T::USBTimerIndex, Omit::WhenEmpty),
        // Its presence is what counts.
        {[](const T& t, QStringList& lines) {
             // Written only when the option is on. With no element in the file, the field keeps
             // its start value.
             if (t.RaceTime2CaptureStarts)
                 lines << Indent4 + "<RaceTime2CaptureStarts>Y</RaceTime2CaptureStarts>";
         },
         [](T& t, const QString& tag, const QString&, qint64) {
             if (tag != "RaceTime2CaptureStarts")
                 return false;
             t.RaceTime2CaptureStarts = true;
             return true;
         }},
        Control(
            [](QStringList& lines) {
                // The sense is reversed: the element stands for printing switched off, so it is
                // written when the box is not ticked.
                if (!DefaultsControls.TimerPrinterCheckBox)
                    lines << Indent4 + "<TimerPrintingOff>Y</TimerPrintingOff>";
            },
            [](const QString& tag, const QString&) {
                if (tag != "TimerPrintingOff")
                    return false;
                DefaultsControls.TimerPrinterCheckBox = false; // its presence is what counts
                return true;
            }),
        Control(
            [](QStringList& lines) {
                if (DefaultsControls.MicrotabSBNumericOnlyCheckBox)
                    lines << Indent4 + "<MicrotabNumeric>Y</MicrotabNumeric>";
            },
            [](const QString& tag, const QString& value) {
                if (tag != "MicrotabNumeric")
                    return false;
                DefaultsControls.MicrotabSBNumericOnlyCheckBox = value == "Y";
                return true;
            }),
        Control(
            [](QStringList& lines) {
                // The tag and the field are named differently here; the tag is what links a saved
                // file to this setting. The text goes out and comes back unchanged, even when it
                // is empty.
                lines << Line(Indent4, "MicrotabHundreds", DefaultsControls.MicrotabSBScrollSpeedCombo);
            },
            [](const QString& tag, const QString& value) {
                if (tag != "MicrotabHundreds")
                    return false;
                DefaultsControls.MicrotabSBScrollSpeedCombo = value;
                return true;
            }),
        Control(
            [](QStringList& lines) { lines << Line(Indent4, "MicrotabWidth", DefaultsControls.MicrotabSBBoardsWide); },
            [](const QString& tag, const QString& value) {
                if (tag != "MicrotabWidth")
                    return false;
                DefaultsControls.MicrotabSBBoardsWide = value;
                return true;
            }),
    };
    return elements;
}

// Writes the block from the table, each entry adding its own lines between the two tags.
void WriteTimingData(QStringList& lines) {
    lines << Indent2 + "<TimingData>";
    for (const TimingElement& element : TimingElements())
        element.write(Defaults.TimingData, lines);
    lines << Indent2 + "</TimingData>";
}

// Reads the elements of one Mapping block into the record, starting just after the opening tag. It
// stops at the end tag or when the lines run out, so a truncated file cannot keep it looping.
void ReadMapping(TimingDataType& t) {
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/Mapping")
            return;
        // A usable tag has a letter, a set digit and at least one channel digit; anything shorter
        // is passed over before it is taken apart.
        if (tag.size() <= 2)
            continue;
        // The set is exactly one digit and the rest is the channel, which keeps the tags
        // unambiguous: "M111" is set 1, channel 11, and "M21" is set 2, channel 1.
        const int set = StrToIntSafe(tag.mid(1, 1));
        const int channel = StrToIntSafe(tag.mid(2));
        // Guards the array access below: set and channel come from the file and are used as
        // indexes.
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
        // Set and input are one digit each, so a tag has exactly three characters: "D13" is set 1,
        // input 3.
        if (tag.size() != 3)
            continue;
        const int set = StrToIntSafe(tag.mid(1, 1));
        const int input = StrToIntSafe(tag.mid(2, 1));
        if (set < 1 || set > 2 || input < 1 || input > 8)
            continue;
        TakeNumber(t.Delay[set][input], number, tag);
    }
}

// Offers each element inside the block to the table entries in turn until one takes it. A tag that
// no entry knows is skipped without a message.
void ReadTimingData() {
    TimingDataType& t = Defaults.TimingData;
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/TimingData")
            return;
        for (const TimingElement& element : TimingElements())
            if (element.read(t, tag, value, number))
                break;
    }
}

// Starts from a fresh ImportType, so options that the block does not mention return to their
// initial values instead of keeping those from before the load. Without an ImportOptions block
// this is not called and the options stay as they are.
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
    // The whole record is replaced here, which is why the time format had to be copied beforehand
    // and is put back on the next line.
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
    // The length test demands at least one character between prefix and suffix. It also keeps the
    // two from overlapping and the length passed to mid from going negative.
    if (!tag.startsWith(prefix) || !tag.endsWith(suffix) || tag.size() <= prefix.size() + suffix.size())
        return 0;
    const QString digits = tag.mid(prefix.size(), tag.size() - prefix.size() - suffix.size());
    if (!IsDigits(digits))
        return 0;
    const int n = StrToIntSafe(digits);
    // "RTNM12" with high 30 gives 12, while "RTNM31" gives 0. Callers use the result directly as
    // an array index, so 0 has to mean "not this element".
    return n >= 1 && n <= high ? n : 0;
}

// Applies the elements directly below the root, up to its end tag or the end of the lines. Nested
// blocks go to their own readers, which leave the position after the block. Unknown tags are
// ignored, and yes/no values count as set only for a capital "Y".
void ReadRootElements() {
    QString tag, value;
    qint64 number = 0;
    while (!XmlEof()) {
        ReadNextTag(tag, value, number);
        if (tag == "/GondrelDefaults")
            return;
        // Receives the number of a numbered element within the conditions below, so that the
        // matching branch can use it as its index.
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
            // Zero and negative values are ignored, so the interval keeps its start value of 60.
            // The backup settings below have no such test and do accept 0.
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
    // InitDefaults replaces the whole record, so it must run before the three preset texts are put
    // in. Import and export options are not touched here; their readers reset them.
    InitDefaults(Defaults);
    Defaults.RTNM[1] = QStringLiteral("Race 1");
    Defaults.RTNM[2] = QStringLiteral("Race 2");
    Defaults.RTNM[3] = QStringLiteral("Custom Text");
    DefaultsControls = DefaultsControlsType();
    // An empty password is not written to the file. Without this line, loading such a file would
    // leave an earlier password in place.
    RaceHeader.BVPasswordEdit.clear();
}

// Keeps an unreadable settings file for inspection instead of deleting it.
void SetAsideUnreadable(const QString& fileName) {
    const QString bad = fileName + QStringLiteral(".bad");
    // Renames the file to the same name with ".bad" added. A failure is only logged, and loading
    // carries on with the start values.
    if (std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(bad).constData()) != 0)
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("cannot keep ") + fileName + " as " + bad);
}
} // namespace

// Gives a record its initial state: everything is reset first, then the values that differ from a
// plain DefaultsType are set, and the timer settings come last. The caller's record is overwritten
// completely.
void InitDefaults(DefaultsType& record) {
    record = DefaultsType();
    record.SecondsPerSave = 60;
    record.MinutesPerBackup = 5;
    record.BackupsToKeep = 10;
    InitTimerSettings(record.TimingData);
}

// The number in the tag is the array index, so gaps survive a save and load: with only entries 1
// and 12 filled, two lines are written and both texts return to their places.
void WriteRTNMList(QStringList& lines) {
    for (int n = 1; n <= 30; ++n)
        if (!Defaults.RTNM[n].isEmpty())
            lines << Line(Indent2, "RTNM" + QString::number(n), Defaults.RTNM[n]);
}

// Builds the complete file text from the current globals without touching the disk. Port numbers
// of 0 and many empty texts are left out, which works because StartValues runs before a file is
// applied. An element added here needs its branch in ReadRootElements.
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
    // These three are written even when 0. If a 0 were left out, the next load would bring back 5
    // minutes or 10 backups instead of the user's 0.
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
    // OptionsFile::Defaults is passed here and in ReadImportOptions alike, so that the lines are
    // written and read under the same file kind.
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

// Returns true once the file has been written. A target that EnsureWritable turns down ends the
// call without a dialog from here; any later failure shows one. LoadDefaults also calls it to
// create the first file.
bool SaveDefaults() {
    const QString target = DefaultsFileName();
    if (!EnsureWritable(target))
        return false;
    // Stays false if the guarded block ends before the assignment. The lines are built inside the
    // block too, so a failure while collecting them is reported just like a failed write.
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

// Applies settings from lines already in memory, on top of whatever values are current;
// LoadDefaults calls StartValues first for that reason.
void ApplyDefaultsLines(const QStringList& lines) {
    SetXmlLinesFromMemory(lines);
    // Switches the shared XML reader to the lines just handed over. It is switched back after the
    // guarded block, not inside it, so that leaving the block early does not skip the reset.
    XmlFromMemory = true;
    Guarded(Unit, __LINE__, [] {
        QString tag, value;
        qint64 number = 0;
        bool inRoot = false;
        while (!XmlEof()) {
            ReadNextTag(tag, value, number);
            // Everything before the opening GondrelDefaults tag, such as the XML declaration, is
            // passed over. Lines without that tag change no settings.
            if (!inRoot) {
                inRoot = tag == "GondrelDefaults";
                if (!inRoot)
                    continue;
            }
            ReadRootElements();
            // ReadRootElements has consumed the root up to its end tag, so anything after it is
            // not looked at.
            break;
        }
    });
    XmlFromMemory = false;
}

// Brings the settings into force in a fixed order: read the file into memory, set the start
// values, apply the lines or create a new file, then announce the timing data and open the current
// race. The race comes late because its name is itself one of the settings.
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
        // From here on an unreadable file is treated like an absent one: the branch below writes a
        // new file, and lines that may have been read in part are dropped.
        exists = false;
        lines.clear();
    }

    Guarded(Unit, __LINE__, [&] {
        StartValues();
        if (!exists) {
            // Set before saving because DefaultsFileLines writes this label as CurrentRace, and
            // the race opened further down is taken from it as well.
            RaceHeader.FileNameLabel = DataFolder + QStringLiteral("/Gondrel Test.xml");
            SaveDefaults();
        } else if (FileInUse(fileName)) {
            MessageDlg(fileName + QStringLiteral("\r\rDefaults File is locked by another application!"), mtError, mbOK);
            // Leaves the guarded block, not LoadDefaults itself. The start values stay in force,
            // while the signal, the opening of the race and the recent race menu are all skipped.
            return;
        } else {
            ApplyDefaultsLines(lines);
        }
        XmlFromMemory = false;
        // Sent for a newly created file as well as a loaded one, and before the race is opened, so
        // receivers get the timing data first.
        emit Events().TimingDataLoaded(Defaults.TimingData);
        if (RaceFileOpenerForTest())
            RaceFileOpenerForTest()(RaceHeader.FileNameLabel);
        else
            LoadRaceFile(RaceHeader.FileNameLabel);
        // Comes last, once the RecentRace elements have been read and the race has been opened.
        BuildRecentRaceMenu();
    });
    XmlFromMemory = false;
}
