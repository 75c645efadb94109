/*
 * Turns a delimited text file into competitors of the open race, and stores the column layout in
 * settings files. ReadImportDataFile decodes the bytes, ImportRecordLines cuts the text into
 * records, and ImportRecords splits each record and picks a new or existing competitor slot for
 * it. ApplyImportColumns then hands each field to ApplyImportField, which acts on the use text
 * chosen for that column. Those use texts are the link between the parts: FieldDefineGetPickList
 * offers them, the settings functions store them, and ApplyImportField compares them literally, so
 * a changed wording must be changed in all of these places. The functions work directly on the
 * global Race and RaceHeader.
 */
#include "mainwindow/ImportLib.h"

#include "mainwindow/ExportLib.h"
#include "mainwindow/ListOperation.h"
#include "online/USCSALib.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

// Delimiter 0 is the comma; every other value gives a tab.
QChar ImportSeparator(int delimiter) {
    return delimiter == 0 ? QChar(',') : QChar('\t');
}

namespace {
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The character after the line end at pos (CR LF counts as one line end).
qsizetype AfterLineEnd(const QString& text, qsizetype pos) {
    // Callers may pass the end of the text; the result is then one past it, which ends their "pos
    // < n" loops.
    if (pos < text.size() && text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        return pos + 2;
    return pos + 1;
}

// Control bytes a text file may hold: tab, line feed, vertical tab, form feed, carriage return and the old
// end-of-file mark (Ctrl+Z).
bool TextControlByte(uchar b) {
    return b == 0x09 || b == 0x0A || b == 0x0B || b == 0x0C || b == 0x0D || b == 0x1A;
}
} // namespace

// Takes one field per pass off the front of rest until only blanks remain, so the empty field
// after a trailing separator is not returned: "7,Ann," gives two fields. Quotes are removed and a
// separator inside them is kept: 7,"Lee, Ann" gives 7 and Lee, Ann. Blanks around a field stay in
// it; trimming is left to the code that uses the field.
QStringList SplitImportLine(const QString& line, QChar separator) {
    QStringList fields;
    QString rest = line;
    while (fields.size() < MaxImportFields && !TrimText(rest).isEmpty()) {
        QString field;
        bool inQuotes = false;
        bool fieldStart = true; // nothing but blanks so far
        qsizetype i = 0;
        for (; i < rest.size(); ++i) {
            const QChar c = rest[i];
            if (inQuotes) {
                if (c != u'"') {
                    // Inside quotes a separator or line end is ordinary text; a doubled quote
                    // stands for one quote character and does not end the quoted part.
                    field += c;
                } else if (i + 1 < rest.size() && rest[i + 1] == u'"') {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (c == separator) {
                break;
            } else if (c == u'"') {
                // Only a quote that comes first in the field, leading blanks aside, opens a quoted
                // part. A later one is dropped from the text, so 5"x becomes 5x and the next
                // separator still ends the field.
                inQuotes = fieldStart;
                fieldStart = false;
            } else {
                field += c;
                if (!IsBlank(c))
                    fieldStart = false;
            }
        }
        fields.append(field);
        // i stands on the separator or at the end of rest; in the second case mid() gives an empty
        // string and the outer loop stops. What remains is cut to MaxImportLineRest characters
        // after each field.
        rest = rest.mid(i + 1).left(MaxImportLineRest);
    }
    return fields;
}

// On any status but Ok the text is left empty. Files holding control bytes that text does not use,
// a zero byte for example, are refused before decoding.
ImportFileStatus ReadImportDataFile(const QString& fileName, QString& text) {
    text.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ImportFileStatus::Unreadable;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a read error, so the error state has to be checked
    // or a partial file would be imported as a whole one.
    if (file.error() != QFile::NoError)
        return ImportFileStatus::Unreadable;
    // The cast to uchar matters: where char is signed, bytes from 0x80 up are negative and would
    // count as control bytes, refusing accented text.
    for (const char b : bytes)
        if (uchar(b) < 0x20 && !TextControlByte(uchar(b)))
            return ImportFileStatus::NotText;
    // The decoder drops a leading byte-order mark.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    // Without a byte-order mark, one invalid UTF-8 sequence makes the whole file count as code
    // page 1252; a lone 0xE9 before a comma is then read as é. With the mark, the UTF-8 result
    // stands even if it has errors.
    text = !utf8.hasError() || bytes.startsWith("\xEF\xBB\xBF") ? decoded : FromCp1252(bytes);
    return ImportFileStatus::Ok;
}

QString ImportNotTextMessage(const QString& fileName) {
    return fileName + QStringLiteral("\r\rThis file is not a comma or tab separated text file and cannot be "
                                     "imported.\r\rA spreadsheet can be saved as a CSV file and that file imported.");
}

QStringList ImportRecordLines(const QString& text, int linesToIgnore, QChar separator) {
    const qsizetype n = text.size();
    qsizetype pos = 0;
    // Ignored lines are physical lines: blank ones count, and quotes are not looked at. If there
    // are fewer lines than asked for, pos reaches the end and no records result.
    for (int skipped = 0; skipped < linesToIgnore && pos < n; ++skipped) {
        while (pos < n && text[pos] != u'\r' && text[pos] != u'\n')
            ++pos;
        pos = AfterLineEnd(text, pos);
    }
    QStringList records;
    // Each pass finds the end of one record. A line end inside quotes does not end it, so a record
    // can span several lines of the file.
    while (pos < n) {
        // The same quote rules as SplitImportLine: only a quote at the start of a field opens a quoted part.
        bool inQuotes = false;
        bool fieldStart = true;
        qsizetype end = pos;
        for (; end < n; ++end) {
            const QChar c = text[end];
            if (inQuotes) {
                if (c == u'"') {
                    // Steps over the second quote of a pair so that it is not taken for the
                    // closing one.
                    if (end + 1 < n && text[end + 1] == u'"')
                        ++end;
                    else
                        inQuotes = false;
                }
            } else if (c == u'\r' || c == u'\n') {
                break;
            } else if (c == separator) {
                fieldStart = true;
            } else if (c == u'"') {
                inQuotes = fieldStart;
                fieldStart = false;
            } else if (!IsBlank(c)) {
                fieldStart = false;
            }
        }
        // The scan has run to the end of the text by now. Without going back to the first line,
        // one stray quote would swallow all later records.
        if (inQuotes) {
            // A quote that is never closed opens nothing: the record is its first line alone.
            end = pos;
            while (end < n && text[end] != u'\r' && text[end] != u'\n')
                ++end;
        }
        const QString record = text.mid(pos, end - pos);
        if (!TrimText(record).isEmpty())
            records.append(record);
        pos = AfterLineEnd(text, end);
    }
    return records;
}

// The widest record decides, since records may differ in length; no records give 0.
int ImportColumnCount(const QStringList& records, QChar separator) {
    int count = 0;
    for (const QString& line : records)
        count = qMax(count, int(SplitImportLine(line, separator).size()));
    return count;
}

// Blank and unreadable text both give 0, the value ApplyImportField treats as "no start time".
qint32 ParseImportTime(const QString& field) {
    QString text = TrimText(field);
    if (text.isEmpty())
        return 0;
    qint32 ms = 0;
    return TimeTextToMS(text, ms, false) ? ms : 0;
}

// ---- Column uses ----

QStringList FieldDefineGetPickList() {
    // Only fields switched on in the open race are offered, so the list differs from race to race.
    // The custom and course entries carry the race's own headings in parentheses; ApplyImportField
    // looks only at the part before them.
    const RaceHeaderType& h = RaceHeader;
    QStringList uses{"--", "Bib"};
    if (h.ClassUsed)
        uses << "Class";
    if (h.TeamUsed)
        uses << "Team";
    if (h.GenderUsed)
        uses << "Gender";
    if (h.DistanceUsed)
        uses << "Distance";
    if (h.MemberUsed)
        uses << "Member#";
    uses << "First"
         << "Last"
         << "Initial"
         << "First Last"
         << "Last First";
    const std::pair<bool, const char*> address[] = {{h.AddressUsed, "Address"}, {h.CityUsed, "City"},
                                                    {h.StateUsed, "State"},     {h.ZipUsed, "Zip"},
                                                    {h.CountryUsed, "Country"}, {h.EMailUsed, "EMail"}};
    for (const auto& [used, name] : address)
        if (used)
            uses << QString::fromLatin1(name);
    if (h.BirthdateUsed)
        uses << "Birthdate";
    if (h.AgeUsed)
        uses << "Age";
    for (int k = 1; k <= 6; ++k)
        if (h.CustomUsed(k))
            uses << QStringLiteral("Custom %1 (").arg(k) + h.CustomEdit(k) + ")";
    if (h.RaceTypeRadio == RaceTypeSingleCourse)
        uses << "Result";
    else
        uses << "Crs 1 Result (" + h.Course1Edit + ")"
             << "Crs 2 Result (" + h.Course2Edit + ")";
    uses << "Assigned Start"
         << "Start TOD"
         << "Finish TOD";
    for (int k = 1; k <= 10; ++k)
        uses << QStringLiteral("Intermediate %1 TOD").arg(k);
    return uses;
}

// Cuts a custom use to its first 8 characters, "Custom 3 (Club)" to "Custom 3", so that a stored
// layout does not depend on one race's heading. ImportUseFromStorage puts the current heading
// back.
QString ImportStorageName(const QString& use) {
    const QString trimmed = TrimText(use);
    return trimmed.startsWith(QLatin1String("Custom")) ? trimmed.left(8) : trimmed;
}

QString ImportUseFromStorage(const QString& stored) {
    if (stored.size() == 8 && stored.startsWith(QLatin1String("Custom "))) {
        // digitValue() is -1 for a character that is no digit, so the range test rejects that too
        // and the text is returned as stored.
        const int k = stored.at(7).digitValue();
        if (k >= 1 && k <= 6)
            return stored + " (" + RaceHeader.CustomEdit(k) + ")";
    }
    return stored;
}

// The column is 1-based while ColumnUse is 0-based; columns beyond the stored ones get "--", which
// imports nothing.
QString ImportColumnUse(const ImportType& options, int column) {
    if (column >= 1 && column <= options.ColumnUse.size())
        return ImportUseFromStorage(options.ColumnUse[column - 1]);
    return QStringLiteral("--");
}

namespace {
// The first run, appended when the competitor has none.
TimeType& FirstRun(CompType& comp) {
    if (comp.Times.isEmpty())
        AddTimeEntry(comp);
    return comp.Times[0];
}

void AddResultRun(CompType& comp, const QString& field, int course) {
    if (TrimText(field).isEmpty())
        return;
    // The entry number is 1-based, hence the - 1 below. Each filled result field gets an entry of
    // its own, so a record with both course results yields two; a blank field adds none.
    const int entry = AddTimeEntry(comp);
    TimeType& run = comp.Times[entry - 1];
    run.Course = course;
    SetEntryResultFromText(run, field);
}

// The split of a "First Last" / "Last First" field at its first blank.
void SplitName(const QString& field, QString& before, QString& after, bool& hadBlank) {
    // "Mary Ann Smith" splits into "Mary" and "Ann Smith". Without a blank, after is not touched
    // and the caller must check hadBlank.
    const qsizetype blank = field.indexOf(QChar(' '));
    hadBlank = blank >= 0;
    if (hadBlank) {
        before = field.left(blank);
        after = field.mid(blank + 1).left(99);
    } else {
        before = field;
    }
}
} // namespace

// Sets the one part of comp that the use names. Class and Team are trimmed; other text is stored
// as it comes from the record. An empty field clears text such as City but leaves Gender, Initial
// and the results as they were.
void ApplyImportField(CompType& comp, const QString& useText, const QString& field) {
    const QString use = TrimText(useText);
    if (use == QLatin1String("Class")) {
        comp.Class = TrimText(field);
    } else if (use == QLatin1String("Team")) {
        comp.Team = TrimText(field);
    } else if (use == QLatin1String("Gender")) {
        if (!field.isEmpty()) {
            // Only the first character counts, in either case. Any other letter, or a leading
            // blank, leaves the gender unchanged.
            const QChar c = field.at(0).toUpper();
            if (c == 'M')
                comp.Gender = QStringLiteral("M");
            else if (c == 'F' || c == 'L' || c == 'W')
                comp.Gender = QStringLiteral("F");
        }
    } else if (use == QLatin1String("Distance")) {
        comp.Distance = field;
    } else if (use == QLatin1String("Member#")) {
        if (!RaceHeader.USCSACheckBox) {
            comp.Member = field;
        } else {
            // The stored value is the ID from the USCSA list, not the text of the file. When the
            // lookup gives no positive index, the old member number stays.
            const qint32 member = FindUSCSAMember(field);
            if (member > 0)
                comp.Member = USCSAList[member].ID;
        }
    } else if (use == QLatin1String("First")) {
        comp.FirstName = field;
    } else if (use == QLatin1String("Last")) {
        comp.LastName = field;
    } else if (use == QLatin1String("Initial")) {
        if (!field.isEmpty())
            comp.Initial = field.at(0);
    } else if (use == QLatin1String("First Last") || use == QLatin1String("Last First")) {
        QString before, after;
        bool hadBlank = false;
        SplitName(field, before, after, hadBlank);
        const bool firstLast = use == QLatin1String("First Last");
        // For "Last First" the two references swap, so the code below serves both orders. A field
        // without a blank fills only the first of them and leaves the other name alone.
        QString& first = firstLast ? comp.FirstName : comp.LastName;
        QString& second = firstLast ? comp.LastName : comp.FirstName;
        first = before;
        if (hadBlank)
            second = after;
    } else if (use == QLatin1String("Address")) {
        comp.AddressData.Address = field;
    } else if (use == QLatin1String("City")) {
        comp.AddressData.City = field;
    } else if (use == QLatin1String("State")) {
        comp.AddressData.State = field;
    } else if (use == QLatin1String("Zip")) {
        comp.AddressData.Zip = field;
    } else if (use == QLatin1String("Country")) {
        comp.AddressData.Country = field;
    } else if (use == QLatin1String("EMail")) {
        comp.AddressData.EMail = field;
    } else if (use == QLatin1String("Birthdate")) {
        comp.Birthdate = field;
    } else if (use == QLatin1String("Age")) {
        comp.Age = StrToIntSafe(field);
    } else if (use.startsWith(QLatin1String("Custom ")) && use.size() >= 8 && use.at(7).digitValue() >= 1 &&
               use.at(7).digitValue() <= 6) {
        // Custom is indexed by the digit itself, 1 to 6: "Custom 4 (Shirt)" has its 4 at position
        // 7.
        comp.Custom[use.at(7).digitValue()] = field;
    } else if (use == QLatin1String("Result") || use.startsWith(QLatin1String("Crs 1 Result"))) {
        AddResultRun(comp, field, 0);
    } else if (use.startsWith(QLatin1String("Crs 2 Result"))) {
        AddResultRun(comp, field, 1);
    } else if (use == QLatin1String("Assigned Start")) {
        // Assigned start, start, finish and intermediate times all go to the first run, so their
        // columns fill one run together, in whatever order they come.
        FirstRun(comp).AssignedStart = ParseImportTime(field);
    } else if (use == QLatin1String("Start TOD") || use == QLatin1String("Finish TOD")) {
        TimeType& run = FirstRun(comp);
        (use == QLatin1String("Start TOD") ? run.Start : run.Finish) = ParseImportTime(field);
        // Tested after either column, because start and finish may come in any order; the run
        // becomes finished only once both are there and the finish is later.
        if (run.Start != 0 && run.Finish > run.Start)
            run.Status = StatusFinished;
    } else if (use.startsWith(QLatin1String("Intermediate ")) && use.endsWith(QLatin1String(" TOD"))) {
        bool ok = false;
        // 13 is the length of "Intermediate " and 17 adds the 4 of " TOD". "Intermediate 10 TOD"
        // has 19 characters, so 2 are taken from position 13: "10".
        const int k = use.mid(13, use.size() - 17).toInt(&ok);
        if (ok && k >= 1 && k <= 10)
            FirstRun(comp).Int[k] = ParseImportTime(field);
    }
    // "--", "Bib" (taken before the columns are applied) and unknown uses change nothing.
}

void ApplyImportColumns(CompType& comp, const QStringList& uses, const QStringList& fields) {
    // Goes by the uses, not the fields: a record that is too short supplies empty text for its
    // missing columns, and surplus fields are ignored.
    for (qsizetype k = 0; k < uses.size(); ++k)
        ApplyImportField(comp, uses[k], k < fields.size() ? fields[k] : QString());
    // Has to follow the loop, since the match needs last name, first name and team, which may
    // stand in any columns. A member number that is already set is kept.
    if (RaceHeader.USCSACheckBox && comp.Member.isEmpty())
        MatchUSCSAMember(comp.LastName, comp.FirstName, comp.Team, comp.Member);
    MarkCompetitorChanged(comp);
}

// Searches from the right, so the last of several "Bib" columns wins. The result is 1-based, and 0
// means there is none.
int ImportBibColumn(const QStringList& uses) {
    for (qsizetype k = uses.size() - 1; k >= 0; --k)
        if (TrimText(uses[k]) == QLatin1String("Bib"))
            return int(k + 1);
    return 0;
}

// Returns with Completed false only if the user cancels at the question, before anything is
// changed. Reaching a limit leaves Completed true and sets LimitReached; the records imported up
// to then stay in the race.
ImportResult ImportRecords(const QStringList& records, QChar separator, int overwrite, const QStringList& uses) {
    ImportResult result;
    const int bibColumn = ImportBibColumn(uses);
    if (bibColumn == 0 &&
        MessageDlg(QStringLiteral("A column for 'Bib' was not defined.\r\rA new entry will be created for all "
                                  "entries in the import file"),
                   mtInformation, mbOKCancel) == mrCancel)
        return result;
    result.Completed = true;
    TListOperation operation;
    for (const QString& line : records) {
        const QStringList fields = SplitImportLine(line, separator);
        QString bib;
        // A record that ends before the bib column keeps an empty bib.
        if (bibColumn > 0 && bibColumn <= fields.size())
            bib = TrimText(fields[bibColumn - 1]);
        int slot = 0;
        // Without a bib column nothing is looked up and every record becomes a new entry. Because
        // the lookup runs against the race as it grows, a bib repeated within the file can meet
        // the entry made from its earlier record.
        if (bibColumn > 0 && FindCompetitor(bib, slot)) {
            ++result.Duplicates;
            if (overwrite == ImportDontOverwrite)
                continue;
            CompType& comp = Race.Comp[slot];
            // Replacing clears the old data first, and the bib must be set again because
            // ApplyImportField ignores the "Bib" column. Updating skips this, so data without a
            // column in the file survives.
            if (overwrite == ImportReplace) {
                BlankCompetitor(comp);
                comp.Bib = bib;
            }
            ApplyImportColumns(comp, uses, fields);
            continue;
        }
        // A forerunner's bib takes a forerunner slot, as everywhere else, so the lookup finds it next time.
        const bool forerunner = bibColumn > 0 && IsForerunnerBib(bib);
        if (forerunner)
            slot = FreeForerunnerSlot();
        // The two kinds have separate limits: a forerunner needs a free slot, where 0 means none,
        // while others are limited by NumComps. The check comes before anything is counted or
        // written.
        if (forerunner ? slot == 0 : Race.NumComps >= MaxRacers) {
            const QString limit =
                forerunner ? QStringLiteral("Maximum number of forerunners exceeded (%1)").arg(MaxForerunners)
                           : QStringLiteral("Can't have more than ") + QString::number(MaxRacers) +
                                 QStringLiteral("Competitors!");
            MessageDlg(QStringLiteral("Import not completed\r\r") + limit, mtError, mbOK);
            result.LimitReached = true;
            return result;
        }
        ++result.NewRecords;
        // Raising NumComps first makes the new last slot the competitor's index, so slots count
        // from 1. Forerunners do not raise it.
        if (!forerunner)
            slot = ++Race.NumComps;
        CompType& comp = Race.Comp[slot];
        BlankCompetitor(comp);
        if (bibColumn > 0)
            comp.Bib = bib;
        ApplyImportColumns(comp, uses, fields);
    }
    return result;
}

// The two lines are parted by a carriage return. When duplicates are skipped, the first line says
// "competitor" instead of "new competitor", and the second says they were not imported.
QString ImportSummaryText(int overwrite, int newRecords, int duplicates) {
    const QString n = QString::number(newRecords);
    const QString d = QString::number(duplicates) + Pluralize(QStringLiteral(" duplicate"), duplicates);
    if (overwrite == ImportDontOverwrite)
        return n + Pluralize(QStringLiteral(" competitor"), newRecords) + " imported\r" + d + " not imported";
    const QString news = n + Pluralize(QStringLiteral(" new competitor"), newRecords) + " imported\r";
    return news + d + (overwrite == ImportUpdate ? " updated" : " replaced");
}

// ---- Settings files ----

QString ImportSettingsFolder() {
    return DataFolder + QStringLiteral("/Import Settings");
}

// A blank choice gives an empty path. A bare name such as "club" is placed in the settings folder
// and gets the default extension; "club.v2" already has a suffix and keeps it.
QString ImportSettingsPath(const QString& chosen) {
    if (TrimText(chosen).isEmpty())
        return QString();
    QString path = QFileInfo(chosen).isAbsolute() ? chosen : ImportSettingsFolder() + "/" + chosen;
    // The dialogs' default extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += "." + ImportSettingsExtension;
    return path;
}

ImportType DefaultImportSettings() {
    ImportType options;
    // The course headings in parentheses are only examples: ApplyImportField matches "Crs 1
    // Result" and "Crs 2 Result" by their beginning.
    options.ColumnUse = {"Bib", "Class", "Team", "First Last", "Crs 1 Result (Red)", "Crs 2 Result (Blue)", "--"};
    return options;
}

QStringList ImportSettingsLines(const ImportType& options) {
    QStringList lines{QStringLiteral("<?xml version='1.0' ?>"), QStringLiteral("<ImportOptions>")};
    lines << ImportOptionLines(options, OptionsFile::Settings, QStringLiteral("  "));
    lines << QStringLiteral("</ImportOptions>");
    return lines;
}

bool WriteImportSettingsFile(const QString& fileName, const ImportType& options) {
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing settings file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Cp1252Lines(ImportSettingsLines(options));
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ReadImportSettingsFile(const QString& fileName, ImportType& options) {
    SettingsFile file;
    if (!OpenSettingsFile(fileName, file))
        return false;
    // Reset only after the file has opened, so the caller's options survive a failed open, and
    // nothing of them mixes with what is read.
    options = ImportType();
    QString tag, value;
    qint32 number = 0;
    // Skips everything up to the opening tag. If that tag never comes, the second loop has nothing
    // to read, and the result is true with default options.
    while (!file.Eof()) {
        ReadSettingsLine(file, tag, value, number);
        if (tag == QLatin1String("ImportOptions"))
            break;
    }
    while (!file.Eof()) {
        ReadSettingsLine(file, tag, value, number);
        if (tag == QLatin1String("/ImportOptions"))
            break;
        ReadImportOption(options, OptionsFile::Settings, tag, value, number);
    }
    return true;
}

void EnsureDefaultImportSettings() {
    const QString folder = ImportSettingsFolder();
    // The folder itself is the sign that this was done before: a default file the user has deleted
    // is not written again while the folder exists.
    if (QDir(folder).exists())
        return;
    // The folder must be there before the write, as QSaveFile does not create directories.
    if (!QDir().mkpath(folder))
        return;
    WriteImportSettingsFile(folder + "/" + DefaultImportSettingsName, DefaultImportSettings());
}
