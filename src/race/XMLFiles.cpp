#include "race/XMLFiles.h"

#include "race/RandomIds.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Version.h"
#include "race/HeaderHandlers.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/PointsData.h"
#include "race/TimingLogData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cxxabi.h>
#include <initializer_list>
#include <limits>
#include <memory>
#include <typeinfo>

XmlFileType XmlFile;
bool XmlFromMemory = false;
QStringList XmlLines;
qint32 XmlLineCount = 0;
qint32 XmlLineIndex = 0;
bool LoadingRaceFile = false;
QDateTime RaceLoadedAt;

// ---- Line reader ----

namespace {

// Windows-1252 text to characters. Outside 0x80..0x9F the code page is Latin-1, which Qt converts quickly;
// the few bytes in that range are mapped through the code page table.
QString DecodeCp1252(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    QChar* d = text.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        if (d[i].unicode() >= 0x80 && d[i].unicode() <= 0x9F)
            d[i] = FromCp1252(QByteArray(1, char(d[i].unicode()))).front();
    return text;
}

} // namespace

bool XmlFileType::OpenRead(const QString& fileName) {
    Close();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return false;
    Text = DecodeCp1252(bytes);
    IsOpen = true;
    return true;
}

void XmlFileType::Close() {
    Text.clear();
    Pos = 0;
    IsOpen = false;
}

bool XmlFileType::Eof() const {
    return !IsOpen || Pos >= Text.size();
}

QStringView XmlFileType::ReadLine() {
    if (Eof())
        return QStringView();
    // A line ends at LF, CR LF or a lone CR.
    const char16_t* d = reinterpret_cast<const char16_t*>(Text.constData());
    const qsizetype n = Text.size();
    qsizetype end = Pos;
    while (end < n && d[end] != u'\n' && d[end] != u'\r')
        ++end;
    const QStringView line(d + Pos, end - Pos);
    if (end + 1 < n && d[end] == u'\r' && d[end + 1] == u'\n')
        ++end;
    Pos = end + 1;
    return line;
}

namespace {

// Trims blanks and control characters (everything up to the blank) at both ends.
QStringView TrimLine(QStringView s) {
    qsizetype first = 0;
    qsizetype last = s.size() - 1;
    while (first <= last && s[first].unicode() <= 32)
        ++first;
    while (last >= first && s[last].unicode() <= 32)
        --last;
    return s.mid(first, last - first + 1);
}

// The value as a number by the rule of StrToInt64Safe; plain digits (the common case) are converted here.
qint64 ValueNumber(QStringView value) {
    const qsizetype n = value.size();
    if (n == 0)
        return 0;
    const bool negative = value[0] == u'-';
    qsizetype i = negative ? 1 : 0;
    if (i == n || n - i > 18)
        return StrToInt64Safe(value.toString());
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = value[i].unicode();
        if (c < u'0' || c > u'9')
            return c <= 32 || (negative && i == 1) ? StrToInt64Safe(value.toString()) : 0;
        v = v * 10 + (c - u'0');
    }
    return negative ? -v : v;
}

// The settings files' rule (see XmlLineRule). Their values are capped at 999 characters, and a line without
// a ">" after its first character gives no tag.
void SplitSettingsLineView(QStringView line, QStringView& tag, QStringView& value) {
    if (line.contains(u'?') || !line.contains(u'<'))
        return;
    const QStringView s = TrimLine(line);
    const qsizetype close = s.indexOf(u'>');
    if (close >= 1)
        tag = s.mid(1, close - 1);
    const QStringView rest = s.mid(close + 1, 999);
    const qsizetype open = rest.lastIndexOf(u'<');
    if (open >= 0)
        value = rest.left(open);
}

// The split itself, over views of the line: tag, value (empty without a value) and number.
void SplitXmlLineView(QStringView line, QStringView& tag, QStringView& value, qint64& number,
                      XmlLineRule rule = XmlLineRule::RaceFile) {
    tag = QStringView();
    value = QStringView();
    number = 0;
    if (rule == XmlLineRule::SettingsFile) {
        SplitSettingsLineView(line, tag, value);
        number = StrToIntSafe(value.toString());
        return;
    }
    const QStringView s = TrimLine(line);
    const char16_t* d = s.utf16();
    const qsizetype n = s.size();
    // A line without "<" gives no tag, nor does the declaration, recognised by its opening "<?" only, so that
    // a value holding "?" still reads.
    qsizetype open = 0;
    while (open < n && d[open] != u'<')
        ++open;
    if (open == n || (n >= 2 && d[0] == u'<' && d[1] == u'?'))
        return;
    // The tag runs from the second character to the first ">".
    qsizetype close = 0;
    while (close < n && d[close] != u'>')
        ++close;
    if (close == n) {
        tag = s.mid(1);
        return;
    }
    tag = s.mid(1, close - 1);
    // The value runs from there to the last "<".
    qsizetype last = n - 1;
    while (last > close && d[last] != u'<')
        --last;
    if (last > close) {
        value = QStringView(d + close + 1, last - close - 1);
        number = ValueNumber(value);
    }
}

} // namespace

void SplitXmlLine(QStringView line, QString& Tag, QString& Value, qint64& Number, XmlLineRule Rule) {
    QStringView tag, value;
    SplitXmlLineView(line, tag, value, Number, Rule);
    Tag = tag.toString();
    Value = value.toString();
}

void ReadNextTag(QString& Tag, QString& Value, qint64& Number) {
    QStringView line;
    if (XmlFromMemory) {
        if (XmlLineIndex >= 0 && XmlLineIndex < XmlLineCount && XmlLineIndex < XmlLines.size())
            line = XmlLines[XmlLineIndex];
        ++XmlLineIndex;
    } else {
        line = XmlFile.ReadLine();
    }
    SplitXmlLine(line, Tag, Value, Number);
}

bool XmlEof() {
    if (XmlFromMemory)
        return XmlLineIndex >= XmlLineCount;
    return XmlFile.Eof();
}

void SetXmlLinesFromMemory(const QStringList& lines) {
    XmlLines = lines;
    XmlLineCount = qint32(lines.size());
    XmlLineIndex = 0;
    XmlFromMemory = true;
}

// ---- Writing elements ----

namespace {

// One element stays one line: a line break inside a value would split the record on reading.
QString SingleLine(const QString& value) {
    const QChar* d = value.constData();
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n && d[i] != u'\r' && d[i] != u'\n')
        ++i;
    if (i == n)
        return value;
    QString s = value;
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Where the writers put the lines: a list of lines, or the bytes of the file itself (Windows-1252, each line
// ended with CR LF), which saves a text per line on the race file's hundreds of thousands of lines.
class XmlOutput {
public:
    explicit XmlOutput(QStringList& lines) : Lines(&lines) {}
    explicit XmlOutput(QByteArray& bytes) : Bytes(&bytes) {}

    // One line: 2 x level blanks, then the pieces.
    void Line(int level, std::initializer_list<QStringView> pieces) {
        const qsizetype blanks = 2 * qsizetype(level);
        qsizetype size = blanks;
        for (QStringView piece : pieces)
            size += piece.size();
        if (Bytes) {
            const qsizetype start = Bytes->size();
            Bytes->resize(start + size + 2);
            char* d = std::fill_n(Bytes->data() + start, blanks, ' ');
            for (QStringView piece : pieces)
                d = PutCp1252(piece, d);
            d[0] = '\r';
            d[1] = '\n';
        } else {
            QString line(size, Qt::Uninitialized);
            QChar* d = std::fill_n(line.data(), blanks, QChar(u' '));
            for (QStringView piece : pieces)
                d = std::copy(piece.begin(), piece.end(), d);
            Lines->append(std::move(line));
        }
    }

private:
    QStringList* Lines = nullptr;
    QByteArray* Bytes = nullptr;
};

// The forms of a line: the text, "<Tag>", "</Tag>", "<Tag>value</Tag>".

void XmlLine(XmlOutput& out, int level, QStringView text) {
    out.Line(level, {text});
}

void OpenTag(XmlOutput& out, int level, QStringView tag) {
    out.Line(level, {u"<", tag, u">"});
}

void CloseTag(XmlOutput& out, int level, QStringView tag) {
    out.Line(level, {u"</", tag, u">"});
}

void ElementLine(XmlOutput& out, int level, QStringView tag, QStringView value) {
    out.Line(level, {u"<", tag, u">", value, u"</", tag, u">"});
}

void Element(XmlOutput& out, int level, QStringView tag, const QString& value) {
    ElementLine(out, level, tag, SingleLine(value));
}

// "<Tag>n</Tag>" without a temporary text for the number (the race file is mostly numbers).
void Number(XmlOutput& out, int level, QStringView tag, qint64 n) {
    char digits[24];
    const qsizetype length = std::to_chars(digits, digits + sizeof digits, n).ptr - digits;
    char16_t wide[24];
    std::copy_n(digits, length, wide);
    ElementLine(out, level, tag, QStringView(wide, length));
}

void WriteNumber(QStringList& lines, int Level, const QString& Tag, qint64 n) {
    XmlOutput out(lines);
    Number(out, Level, Tag, n);
}

} // namespace

void WriteXmlLine(QStringList& lines, int Level, const QString& Text) {
    XmlOutput out(lines);
    XmlLine(out, Level, Text);
}

void WriteOpenTag(QStringList& lines, int Level, const QString& Tag) {
    XmlOutput out(lines);
    OpenTag(out, Level, Tag);
}

void WriteCloseTag(QStringList& lines, int Level, const QString& Tag) {
    XmlOutput out(lines);
    CloseTag(out, Level, Tag);
}

void WriteElement(QStringList& lines, int Level, const QString& Tag, const QString& Value) {
    XmlOutput out(lines);
    Element(out, Level, Tag, Value);
}

// ---- Hooks ----

std::function<void()> RaceFileSaveClockHook;
std::function<void(NotesType& notes)> NotesFromWindowHook;
std::function<void()> SetCaptionHook;
std::function<void()> SelectFirstCompetitorRowHook;
std::function<void()> OpenRaceDialogHook;
std::function<void(const QString& line)> AddTimerRawDataHook;

bool LastLoadFailed = false;
QString LastFailedRaceFile;

namespace {

const QString XmlDeclaration = QStringLiteral("<?xml version='1.0' ?>");
const QDate DayZero(1899, 12, 30);

template <typename F> void Call(const F& hook) {
    if (hook)
        hook();
}

QString FileNamePart(const QString& path) {
    return QFileInfo(path).fileName();
}

QString WithTrailingSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool SamePath(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString ClassNameOf(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    QString text = QString::fromUtf8(status == 0 && name ? name.get() : typeid(e).name());
    const QString message = QString::fromUtf8(e.what());
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    return text;
}

void MarkLoadFailed(const QString& fileName) {
    LastLoadFailed = true;
    LastFailedRaceFile = fileName;
}

// Numbers that go into 32-bit fields: a value beyond them leaves the element out.
bool Fits32(qint64 n) {
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

// The number after a tag's name ("Int7" -> 7) by the rule of StrToIntSafe, or 0 when the rest is not a number.
int TagNumber(QStringView tag, int nameLength) {
    const QStringView rest = tag.mid(nameLength);
    if (rest.size() > 9)
        return StrToIntSafe(rest.toString());
    return int(ValueNumber(rest));
}

// The single character after a tag's name as a number 1..max ("StartOfSpeed2" -> 2), or 0.
int TagDigit(QStringView tag, int nameLength, int max) {
    if (tag.size() != nameLength + 1)
        return 0;
    const int n = tag.at(nameLength).unicode() - '0';
    return n >= 1 && n <= max ? n : 0;
}

// ---- Notes pages on one line ----
// A page's line breaks are stored as "|". So that a "|" typed into a note comes back as "|" rather than as a
// line break, it is stored as "&#124;", and "&" as "&amp;" so that the two cannot be confused.

QString NotesPageToLine(const QString& page) {
    QString s;
    s.reserve(page.size() + 16);
    for (int i = 0; i < page.size(); ++i) {
        const QChar c = page.at(i);
        if (c == u'\r') {
            s += u'|';
            if (i + 1 < page.size() && page.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            s += u'|';
        } else if (c == u'|') {
            s += QLatin1String("&#124;");
        } else if (c == u'&') {
            s += QLatin1String("&amp;");
        } else {
            s += c;
        }
    }
    return s;
}

QString NotesLineToPage(const QString& line) {
    QString s;
    s.reserve(line.size() + 16);
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'|') {
            s += QLatin1String("\r\n");
        } else if (c == u'&' && QStringView(line).mid(i).startsWith(QLatin1String("&#124;"))) {
            s += u'|';
            i += 5;
        } else if (c == u'&' && QStringView(line).mid(i).startsWith(QLatin1String("&amp;"))) {
            s += u'&';
            i += 4;
        } else {
            s += c;
        }
    }
    return s;
}

// ---- Writer ----

// Tag names with a number after them ("Int1" .. "Int10"), made once.
struct NumberedTags {
    NumberedTags(const char* name, int count) {
        for (int n = 1; n <= count; ++n)
            tags.append(QString::fromLatin1(name) + QString::number(n));
    }
    const QString& operator[](int n) const { return tags.at(n - 1); }
    QStringList tags;
};

const NumberedTags IntTags("Int", 10);
const NumberedTags StartOfSpeedTags("StartOfSpeed", 3);
const NumberedTags EndOfSpeedTags("EndOfSpeed", 3);
const NumberedTags MicroStartOfSpeedTags("MicroStartOfSpeed", 3);
const NumberedTags MicroEndOfSpeedTags("MicroEndOfSpeed", 3);
const NumberedTags PointTags("P", 200);

// ---- The header's elements ----
// Every element of the Header block in file order. A plain element is one field of the header (or of the race
// record) written and read the same way as every other of its kind; the special ones are written and read by
// hand below (HeaderSpecial). The points and intermediates blocks follow the elements.

enum class HeaderSpecial {
    None,
    SoftwareVersion,    // written only
    DateI,              // the race date as a day number
    LegacyDate,         // older files' Date, read only
    RaceType,           // read: the header's dependent settings follow it
    XCNumIntermediates, // an item of its list, or -1
    TeamScoringMethod,  // stored as the index of the method's text
    TeamTotal,          // read: its change handler runs
    RTRaceID,           // read: a registered race is sent
    RTTime,             // the start time as seconds
};

struct HeaderElementDef {
    QStringView Tag;
    HeaderSpecial Special = HeaderSpecial::None;
    QString RaceHeaderType::*Text = nullptr;
    bool RaceHeaderType::*Flag = nullptr;    // "Y" or "N"
    int RaceHeaderType::*Index = nullptr;    // a radio group's item index
    const QStringList& (*Items)() = nullptr; // Index: its items; a stored index from -1 to the last is taken
    QString RaceType::*RaceText = nullptr;
    bool RaceType::*RaceFlag = nullptr;
    void (*Clicked)() = nullptr; // Flag: the box's handler, run when reading changes the box
    bool OmitEmpty = false;      // RaceText: not written when empty
    bool ReadOnly = false;       // an older tag read into the field of another
};

constexpr HeaderElementDef HeaderText(QStringView tag, QString RaceHeaderType::*field) {
    return {.Tag = tag, .Text = field};
}
constexpr HeaderElementDef HeaderFlag(QStringView tag, bool RaceHeaderType::*field, void (*clicked)() = nullptr) {
    return {.Tag = tag, .Flag = field, .Clicked = clicked};
}
constexpr HeaderElementDef HeaderIndex(QStringView tag, int RaceHeaderType::*field, const QStringList& (*items)()) {
    return {.Tag = tag, .Index = field, .Items = items};
}
constexpr HeaderElementDef RaceText(QStringView tag, QString RaceType::*field, bool omitEmpty = false,
                                    bool readOnly = false) {
    return {.Tag = tag, .RaceText = field, .OmitEmpty = omitEmpty, .ReadOnly = readOnly};
}
constexpr HeaderElementDef RaceFlag(QStringView tag, bool RaceType::*field) {
    return {.Tag = tag, .RaceFlag = field};
}
constexpr HeaderElementDef Special(QStringView tag, HeaderSpecial special, bool readOnly = false) {
    return {.Tag = tag, .Special = special, .ReadOnly = readOnly};
}

void TeamScoringClicked() {
    TeamScoringCheckBoxChanged();
}

const QList<HeaderElementDef>& HeaderElements() {
    using H = RaceHeaderType;
    using S = HeaderSpecial;
    static const QList<HeaderElementDef> elements{
        Special(u"SoftwareVersion", S::SoftwareVersion),
        Special(u"DateI", S::DateI),
        Special(u"Date", S::LegacyDate, true),
        Special(u"RaceType", S::RaceType),
        HeaderFlag(u"CanoeSL", &H::CanoeSlalomCheckBox),
        HeaderFlag(u"RollingDR", &H::RollingDragRaceCheckBox),
        HeaderFlag(u"USCSA", &H::USCSACheckBox, [] { USCSACheckBoxChanged(HandlerMode::Loading); }),
        HeaderText(u"Course1Name", &H::Course1Edit),
        HeaderText(u"Course2Name", &H::Course2Edit),
        HeaderIndex(u"SingleOption", &H::SingleCourseOptionsRadio, &SingleCourseOptionsItems),
        HeaderIndex(u"DualOption", &H::DualCourseOptionsRadio, &DualCourseOptionsItems),
        HeaderIndex(u"XCOption", &H::XCCourseOptionsRadio, &XCCourseOptionsItems),
        HeaderIndex(u"RankByClass", &H::RankByClassRadio, &RankByClassItems),
        HeaderText(u"Header1", &H::HeaderLine1),
        HeaderText(u"Header2", &H::HeaderLine2),
        HeaderText(u"Header3", &H::HeaderLine3),
        HeaderFlag(u"ClassUsed", &H::ClassUsed),
        HeaderFlag(u"TeamUsed", &H::TeamUsed),
        HeaderFlag(u"GenderUsed", &H::GenderUsed),
        HeaderFlag(u"DistanceUsed", &H::DistanceUsed),
        HeaderFlag(u"MemberUsed", &H::MemberUsed),
        HeaderFlag(u"BirthdateUsed", &H::BirthdateUsed),
        HeaderFlag(u"AddressUsed", &H::AddressUsed),
        HeaderFlag(u"CityUsed", &H::CityUsed),
        HeaderFlag(u"StateUsed", &H::StateUsed),
        HeaderFlag(u"ZipUsed", &H::ZipUsed),
        HeaderFlag(u"CountryUsed", &H::CountryUsed),
        HeaderFlag(u"EMailUsed", &H::EMailUsed),
        HeaderFlag(u"AgeUsed", &H::AgeUsed),
        HeaderFlag(u"Custom1Used", &H::Custom1Used),
        HeaderFlag(u"Custom2Used", &H::Custom2Used),
        HeaderFlag(u"Custom3Used", &H::Custom3Used),
        HeaderFlag(u"Custom4Used", &H::Custom4Used),
        HeaderFlag(u"Custom5Used", &H::Custom5Used),
        HeaderFlag(u"Custom6Used", &H::Custom6Used),
        HeaderText(u"Custom1", &H::Custom1Edit),
        HeaderText(u"Custom2", &H::Custom2Edit),
        HeaderText(u"Custom3", &H::Custom3Edit),
        HeaderText(u"Custom4", &H::Custom4Edit),
        HeaderText(u"Custom5", &H::Custom5Edit),
        HeaderText(u"Custom6", &H::Custom6Edit),
        Special(u"XCNumIntermediates", S::XCNumIntermediates),
        HeaderIndex(u"NameFormat", &H::NameFormatRadio, &NameFormatItems),
        HeaderIndex(u"RanksByRun", &H::RanksByRunRadio, &RanksByRunItems),
        HeaderFlag(u"TeamScoring", &H::TeamScoringCheckBox, &TeamScoringClicked),
        Special(u"TeamScoringMethod", S::TeamScoringMethod),
        Special(u"TeamTotal", S::TeamTotal),
        HeaderText(u"TeamBest", &H::TeamScoreNumCompsCombo),
        HeaderFlag(u"TeamInclude1", &H::TeamScoreIncludeCheckBox, &TeamScoringClicked),
        HeaderText(u"TeamInclude1Num", &H::TeamScoreAtLeastCompsCombo),
        HeaderText(u"TeamInclude1Option", &H::TeamScoreClassOptionCombo),
        HeaderText(u"TeamInclude1Match", &H::TeamScoreMatchEdit),
        HeaderFlag(u"TeamInclude2", &H::TeamScoreInclude2CheckBox, &TeamScoringClicked),
        HeaderText(u"TeamInclude2Num", &H::TeamScoreAtLeastComps2Combo),
        HeaderText(u"TeamInclude2Option", &H::TeamScoreClassOption2Combo),
        HeaderText(u"TeamInclude2Match", &H::TeamScoreMatch2Edit),
        RaceText(u"USCSARaceCode", &RaceType::USCSARaceCode, true),
        RaceText(u"USCSARaceType", &RaceType::USCSARaceType, true),
        RaceFlag(u"RTSendRace", &RaceType::RTSendRace),
        Special(u"RTRaceID", S::RTRaceID),
        HeaderFlag(u"RTSuspendSending", &H::BVSuspendSending),
        RaceText(u"RTRaceIDtwo", &RaceType::RTRaceIDtwo),
        RaceText(u"BVRaceIDtwo", &RaceType::RTRaceIDtwo, false, true),
        RaceText(u"BVRaceSent", &RaceType::BVRaceSent),
        HeaderText(u"RTCountry", &H::RTCountryCombo),
        HeaderText(u"RTState", &H::RTStateCombo),
        HeaderText(u"RTResort", &H::BVResortEdit),
        Special(u"RTTime", S::RTTime),
        HeaderText(u"RTLLogo", &H::BVLeftLogoCombo),
        HeaderText(u"RTRLogo", &H::BVRightLogoCombo),
        HeaderText(u"RTTeamColumn", &H::BVTeamColumnCombo),
        HeaderText(u"RTClassColumn", &H::BVClassColumnCombo),
    };
    return elements;
}

// The header's elements by tag, for the reader.
const QHash<QStringView, const HeaderElementDef*>& HeaderElementsByTag() {
    static const QHash<QStringView, const HeaderElementDef*> byTag = [] {
        QHash<QStringView, const HeaderElementDef*> t;
        for (const HeaderElementDef& e : HeaderElements())
            t.insert(e.Tag, &e);
        return t;
    }();
    return byTag;
}

void WriteHeaderElement(XmlOutput& out, const HeaderElementDef& e) {
    const RaceHeaderType& h = RaceHeader;
    if (e.ReadOnly)
        return;
    if (e.Text) {
        Element(out, 1, e.Tag, h.*e.Text);
    } else if (e.Flag) {
        Element(out, 1, e.Tag, BoolToYN(h.*e.Flag));
    } else if (e.Index) {
        Number(out, 1, e.Tag, h.*e.Index);
    } else if (e.RaceText) {
        if (!e.OmitEmpty || !(Race.*e.RaceText).isEmpty())
            Element(out, 1, e.Tag, Race.*e.RaceText);
    } else if (e.RaceFlag) {
        Element(out, 1, e.Tag, BoolToYN(Race.*e.RaceFlag));
    } else {
        switch (e.Special) {
        case HeaderSpecial::SoftwareVersion:
            Element(out, 1, e.Tag, GondrelVersion);
            break;
        case HeaderSpecial::DateI:
            Number(out, 1, e.Tag, h.RaceDatePicker.isValid() ? DayZero.daysTo(h.RaceDatePicker) : 0);
            break;
        case HeaderSpecial::RaceType:
            Number(out, 1, e.Tag, h.RaceTypeRadio);
            break;
        case HeaderSpecial::XCNumIntermediates: {
            const int xcItems = int(IntermediatesComboItems().size());
            Number(out, 1, e.Tag,
                   h.IntermediatesComboBox >= 0 && h.IntermediatesComboBox < xcItems ? h.IntermediatesComboBox : -1);
            break;
        }
        case HeaderSpecial::TeamScoringMethod:
            Number(out, 1, e.Tag, TeamScoringMethodIndex());
            break;
        case HeaderSpecial::TeamTotal:
            Element(out, 1, e.Tag, h.TeamScoreTotalAverageCombo);
            break;
        case HeaderSpecial::RTRaceID:
            Number(out, 1, e.Tag, Race.RTRaceID);
            break;
        case HeaderSpecial::RTTime:
            Number(out, 1, e.Tag, StartTimeSeconds());
            break;
        case HeaderSpecial::None:
        case HeaderSpecial::LegacyDate:
            break;
        }
    }
}

void WriteHeader(XmlOutput& out) {
    OpenTag(out, 0, QStringLiteral("Header"));
    for (const HeaderElementDef& e : HeaderElements())
        WriteHeaderElement(out, e);

    OpenTag(out, 1, QStringLiteral("GondrelPoints"));
    for (int i = 1; i <= PointsPlaces; ++i)
        Element(out, 2, PointTags[i], PointsText(i));
    CloseTag(out, 1, QStringLiteral("GondrelPoints"));

    const IntermediatesDataType& in = Race.Intermediates;
    OpenTag(out, 1, QStringLiteral("Intermediates"));
    if (in.NumIntermediates > 0)
        Number(out, 2, QStringLiteral("NumIntermediates"), in.NumIntermediates);
    for (int n = 1; n <= 10; ++n)
        if (in.IntermediateMinTime[n] != 0)
            Number(out, 2, QStringLiteral("IntermediateMinTime%1").arg(n), in.IntermediateMinTime[n]);
    if (in.NumST > 0)
        Number(out, 2, QStringLiteral("NumST"), in.NumST);
    if (in.STDistanceUnits > 0)
        Number(out, 2, QStringLiteral("STDistanceUnits"), in.STDistanceUnits);
    if (in.STSpeedUnits > 0)
        Number(out, 2, QStringLiteral("STSpeedUnits"), in.STSpeedUnits);
    for (int n = 1; n <= 3; ++n) {
        if (in.STLength[n] > 0)
            Number(out, 2, QStringLiteral("STLength%1").arg(n), in.STLength[n]);
        if (!in.STDescription[n].isEmpty())
            Element(out, 2, QStringLiteral("STDescription%1").arg(n), in.STDescription[n]);
        if (in.STMinTime[n] != 0)
            Number(out, 2, QStringLiteral("STMinTime%1").arg(n), in.STMinTime[n]);
        if (in.STMinSpeed[n] != 0)
            Number(out, 2, QStringLiteral("STMinSpeed%1").arg(n), in.STMinSpeed[n]);
        if (in.STMaxSpeed[n] != 0)
            Number(out, 2, QStringLiteral("STMaxSpeed%1").arg(n), in.STMaxSpeed[n]);
    }
    CloseTag(out, 1, QStringLiteral("Intermediates"));
    CloseTag(out, 0, QStringLiteral("Header"));
}

// ---- A competitor's elements ----
// Every element of a Comp block in file order. Texts and numbers are plain; the bib, the initial, the
// live-results id, the runs and the hidden mark are written and read by hand.

enum class CompValue {
    Text,       // written when not empty
    TextAlways, // written even when empty
    Number,     // written when not 0; read when it fits 32 bits
    Bib,        // a text read trimmed
    Initial,    // one character, written when set
    BVID,       // a text; an older placeholder "{...}" is replaced on reading
    Runs,       // one Time block per run
    Hidden,     // "Y" for a competitor of the hidden list
};

struct CompElementDef {
    QStringView Tag;
    CompValue Kind;
    QString& (*Text)(CompType&) = nullptr;
    const QString& (*TextOf)(const CompType&) = nullptr;
    qint32& (*Number)(CompType&) = nullptr;
    qint32 (*NumberOf)(const CompType&) = nullptr;
};

// Where a field lives in the record, for the table's accessors.
template <QString CompType::*M> struct CompField {
    template <typename C> static auto& Of(C& c) { return c.*M; }
};
template <QString AddressType::*M> struct AddressField {
    template <typename C> static auto& Of(C& c) { return c.AddressData.*M; }
};
template <int N> struct CustomField {
    template <typename C> static auto& Of(C& c) { return c.Custom[N]; }
};
template <qint32 CompType::*M> struct CompNumberField {
    static qint32& Of(CompType& c) { return c.*M; }
    static qint32 Value(const CompType& c) { return c.*M; }
};

template <typename F> CompElementDef CompText(QStringView tag, CompValue kind = CompValue::Text) {
    return {tag, kind, &F::template Of<CompType>, &F::template Of<const CompType>};
}
template <typename F> CompElementDef CompNumber(QStringView tag) {
    return {tag, CompValue::Number, nullptr, nullptr, &F::Of, &F::Value};
}

const QList<CompElementDef>& CompElements() {
    using C = CompType;
    using A = AddressType;
    static const QList<CompElementDef> elements{
        CompText<CompField<&C::Bib>>(u"Bib", CompValue::Bib),
        CompText<CompField<&C::LastName>>(u"LastName"),
        CompText<CompField<&C::FirstName>>(u"FirstName"),
        {u"Initial", CompValue::Initial},
        CompText<AddressField<&A::Address>>(u"Address"),
        CompText<AddressField<&A::Zip>>(u"Zip"),
        CompText<AddressField<&A::City>>(u"City"),
        CompText<AddressField<&A::State>>(u"State"),
        CompText<AddressField<&A::Country>>(u"Country"),
        CompText<AddressField<&A::EMail>>(u"EMail"),
        CompNumber<CompNumberField<&C::Age>>(u"Age"),
        CompText<CompField<&C::Class>>(u"Class"),
        CompText<CompField<&C::Team>>(u"Team"),
        CompText<CompField<&C::Gender>>(u"Gender"),
        CompText<CompField<&C::Distance>>(u"Distance"),
        CompText<CompField<&C::Member>>(u"Member"),
        CompText<CompField<&C::Birthdate>>(u"Birthdate"),
        CompText<CustomField<1>>(u"Custom1"),
        CompText<CustomField<2>>(u"Custom2"),
        CompText<CustomField<3>>(u"Custom3"),
        CompText<CustomField<4>>(u"Custom4"),
        CompText<CustomField<5>>(u"Custom5"),
        CompText<CustomField<6>>(u"Custom6"),
        CompNumber<CompNumberField<&C::NumIntermediates>>(u"NumIntermediates"),
        CompText<CompField<&C::BVSent>>(u"BVSent", CompValue::TextAlways),
        CompText<CompField<&C::BVRSent>>(u"BVRSent", CompValue::TextAlways),
        CompText<CompField<&C::BVID>>(u"BVID", CompValue::BVID),
        CompText<CompField<&C::BVLoginName>>(u"BVLoginName"),
        CompNumber<CompNumberField<&C::BVLoginID>>(u"BVLoginID"),
        {u"Time", CompValue::Runs},
        {u"Hidden", CompValue::Hidden},
    };
    return elements;
}

// The competitor's elements by tag, for the reader.
const QHash<QStringView, const CompElementDef*>& CompElementsByTag() {
    static const QHash<QStringView, const CompElementDef*> byTag = [] {
        QHash<QStringView, const CompElementDef*> t;
        for (const CompElementDef& e : CompElements())
            t.insert(e.Tag, &e);
        return t;
    }();
    return byTag;
}

void WriteRun(XmlOutput& out, const TimeType& t) {
    OpenTag(out, 1, QStringLiteral("Time"));
    Number(out, 2, QStringLiteral("Course"), t.Course);
    Element(out, 2, QStringLiteral("Result"), TrimText(TimeEntryText(t)));
    Number(out, 2, QStringLiteral("Status"), t.Status);
    if (t.AssignedStart != 0)
        Number(out, 2, QStringLiteral("AssignedStart"), t.AssignedStart);
    if (t.Start != 0)
        Number(out, 2, QStringLiteral("Start"), t.Start);
    if (t.Finish != 0)
        Number(out, 2, QStringLiteral("Finish"), t.Finish);
    Number(out, 2, QStringLiteral("SystemStart"), t.SystemStart);
    for (int n = 1; n <= 10; ++n)
        if (t.Int[n] != 0)
            Number(out, 2, IntTags[n], t.Int[n]);
    for (int n = 1; n <= 3; ++n) {
        if (t.StartOfSpeed[n] != 0)
            Number(out, 2, StartOfSpeedTags[n], t.StartOfSpeed[n]);
        if (t.EndOfSpeed[n] != 0)
            Number(out, 2, EndOfSpeedTags[n], t.EndOfSpeed[n]);
        if (t.MicroStartOfSpeed[n] != 0)
            Number(out, 2, MicroStartOfSpeedTags[n], t.MicroStartOfSpeed[n]);
        if (t.MicroEndOfSpeed[n] != 0)
            Number(out, 2, MicroEndOfSpeedTags[n], t.MicroEndOfSpeed[n]);
    }
    if (t.Penalty != 0)
        Number(out, 2, QStringLiteral("Penalty"), t.Penalty);
    CloseTag(out, 1, QStringLiteral("Time"));
}

void WriteCompetitor(XmlOutput& out, const CompType& comp, bool hidden) {
    OpenTag(out, 0, QStringLiteral("Comp"));
    for (const CompElementDef& e : CompElements()) {
        switch (e.Kind) {
        case CompValue::Text:
        case CompValue::Bib:
            if (const QString& text = e.TextOf(comp); !text.isEmpty())
                Element(out, 1, e.Tag, text);
            break;
        case CompValue::TextAlways:
        case CompValue::BVID:
            Element(out, 1, e.Tag, e.TextOf(comp));
            break;
        case CompValue::Number:
            if (const qint32 n = e.NumberOf(comp); n != 0)
                Number(out, 1, e.Tag, n);
            break;
        case CompValue::Initial:
            if (!comp.Initial.isNull())
                Element(out, 1, e.Tag, QString(comp.Initial));
            break;
        case CompValue::Runs:
            for (const TimeType& run : comp.Times)
                if (!TimeEntryIsEmpty(run))
                    WriteRun(out, run);
            break;
        case CompValue::Hidden:
            if (hidden)
                Element(out, 1, e.Tag, QStringLiteral("Y"));
            break;
        }
    }
    CloseTag(out, 0, QStringLiteral("Comp"));
}

void WriteRaceFile(XmlOutput& out) {
    XmlLine(out, 0, XmlDeclaration);
    OpenTag(out, 0, QStringLiteral("GondrelRace"));
    WriteHeader(out);
    for (int i = 1; i <= Race.NumComps; ++i)
        WriteCompetitor(out, Race.Comp[i], false);
    for (int i = 1; i <= Race.NumHiddenComps; ++i)
        WriteCompetitor(out, Race.HiddenComp[i], true);
    OpenTag(out, 0, QStringLiteral("TimingLog"));
    for (int i = 1; i <= TimingLogCount && i <= TimingLogLines.size(); ++i)
        Element(out, 1, QStringLiteral("L"), TrimText(TimingLogLines[i - 1]));
    CloseTag(out, 0, QStringLiteral("TimingLog"));
    OpenTag(out, 0, QStringLiteral("Notes"));
    Number(out, 1, QStringLiteral("CurrentPage"), Race.Notes.CurrentPage);
    for (int n = 1; n <= 5; ++n)
        if (!Race.Notes.Page[n].isEmpty())
            Element(out, 1, QStringLiteral("Page%1").arg(n), NotesPageToLine(Race.Notes.Page[n]));
    CloseTag(out, 0, QStringLiteral("Notes"));
    CloseTag(out, 0, QStringLiteral("GondrelRace"));
}

} // namespace

void WriteCompetitorXml(QStringList& lines, const CompType& comp, bool Hidden) {
    XmlOutput out(lines);
    WriteCompetitor(out, comp, Hidden);
}

QStringList RaceFileLines() {
    QStringList lines;
    lines.reserve(1000 + 40 * (Race.NumComps + Race.NumHiddenComps) + TimingLogCount);
    XmlOutput out(lines);
    WriteRaceFile(out);
    return lines;
}

QByteArray RaceFileBytes() {
    QByteArray bytes;
    bytes.reserve(16384 + 1024 * (Race.NumComps + Race.NumHiddenComps) + 64 * TimingLogCount);
    XmlOutput out(bytes);
    WriteRaceFile(out);
    return bytes;
}

QString DefaultRaceFile() {
    return DataFolder + u'/' + DefaultRaceFileName;
}

bool SaveRaceFile(const QString& Folder) {
    Call(RaceFileSaveClockHook);
    const QString folder = WithTrailingSlash(Folder.isEmpty() ? DataFolder : Folder);
    const QString fileName = FileNamePart(RaceHeader.FileNameLabel);
    if (fileName.isEmpty()) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("SaveRaceFile: no race file name"));
        return false;
    }
    const QString target = folder + fileName;
    if (LastLoadFailed && SamePath(target, LastFailedRaceFile) && QFileInfo::exists(target)) {
        // The race in memory is not what that file holds: writing it would replace the file's race.
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__,
                      QStringLiteral("SaveRaceFile: not written over a file that failed to load: ") + target);
        return false;
    }
    if (!EnsureWritable(target)) {
        SaveDefaults();
        return false;
    }
    bool saved = false;
    bool threw = false;
    try {
        if (RaceHeader.FileNameLabel != target) {
            RaceHeader.FileNameLabel = target;
            NotifyRaceHeaderChanged();
        }
        if (NotesFromWindowHook)
            NotesFromWindowHook(Race.Notes);
        saved = SafeSaveBytes(RaceFileBytes(), target, SaveKindRaceFile);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
        saved = false;
        threw = true;
    }
    if (!saved && !threw && SafeSaveLastError.startsWith(QLatin1String("IsWriting Set!")))
        return false; // a save already running further up has been reported to the file-error endpoint
    if (!saved) {
        MessageDlg(QStringLiteral("Unable to Save Race File\r\r- File may be open by another application\r- Media "
                                  "(such as Memory Stick) may have been removed\r\rOr, you may need to use "
                                  "'Save As' and save under a different name."),
                   mtError, mbOK);
        return false;
    }
    // This race is now what the file holds.
    if (LastLoadFailed && SamePath(target, LastFailedRaceFile))
        LastLoadFailed = false;
    AddRecentRace(Defaults, target);
    SaveDefaults();
    return true;
}

// ---- Reader ----

namespace {

class RaceFileReader {
public:
    explicit RaceFileReader(const QString& fileName) : fileName(fileName) {}
    void Read();

    bool rootSeen = false;
    bool complete = false; // "/GondrelRace" reached, every block closed
    int droppedComps = 0;  // competitors that found their list full

private:
    // The next line of the file, split as ReadNextTag splits it (views into the file's text, which stays
    // open for the whole read; a value is copied only where the race keeps it).
    bool Next() {
        if (XmlFile.Eof())
            return false;
        SplitXmlLineView(XmlFile.ReadLine(), tag, value, number);
        return true;
    }
    QString Text() const { return value.toString(); }
    // Reads the lines of a block up to its closing tag; false when the file ended first.
    template <typename F> bool Block(const QString& closing, F&& element) {
        while (Next()) {
            if (tag == closing)
                return true;
            element();
        }
        return false;
    }
    bool YN() const { return value == QLatin1String("Y"); }
    bool Int32(qint32& target) const {
        if (!Fits32(number))
            return false;
        target = qint32(number);
        return true;
    }
    // A radio group's item index: -1 (none) up to the last item; anything else is left out.
    void Index(int& target, int count) const {
        if (number >= -1 && number < count)
            target = int(number);
    }
    void SetBox(bool& box, bool on, const std::function<void()>& clicked) {
        if (box == on)
            return;
        box = on;
        clicked();
    }

    bool ReadHeader();
    void HeaderElement();
    bool ReadPoints();
    bool ReadIntermediates();
    bool ReadComp();
    bool ReadRun(TimeType& run);
    void CommitComp(CompType& comp, bool hidden);
    bool ReadTimingLog();
    bool ReadNotes();
    bool ReadRawData();

    QString fileName;
    QStringView tag;
    QStringView value;
    qint64 number = 0;
};

void RaceFileReader::Read() {
    bool closed = true;
    while (Next()) {
        if (!rootSeen) {
            if (tag == QLatin1String("GondrelRace"))
                rootSeen = true;
            continue;
        }
        if (tag == QLatin1String("/GondrelRace")) {
            complete = closed;
            return;
        }
        bool ok = true;
        if (tag == QLatin1String("Header"))
            ok = ReadHeader();
        else if (tag == QLatin1String("Comp"))
            ok = ReadComp();
        else if (tag == QLatin1String("TimingLog"))
            ok = ReadTimingLog();
        else if (tag == QLatin1String("Notes"))
            ok = ReadNotes();
        else if (tag == QLatin1String("RawData"))
            ok = ReadRawData();
        closed = closed && ok;
    }
}

bool RaceFileReader::ReadHeader() {
    return Block(QStringLiteral("/Header"), [this] { HeaderElement(); });
}

void RaceFileReader::HeaderElement() {
    RaceHeaderType& h = RaceHeader;
    const QStringView t = tag;
    if (t == QLatin1String("GondrelPoints")) {
        if (!ReadPoints())
            throw std::runtime_error("file ends inside GondrelPoints");
        return;
    }
    if (t == QLatin1String("Intermediates")) {
        if (!ReadIntermediates())
            throw std::runtime_error("file ends inside Intermediates");
        return;
    }
    const auto found = HeaderElementsByTag().constFind(t);
    if (found == HeaderElementsByTag().constEnd())
        return;
    const HeaderElementDef& e = **found;
    if (e.Text) {
        h.*e.Text = Text();
    } else if (e.Flag) {
        if (e.Clicked)
            SetBox(h.*e.Flag, YN(), e.Clicked);
        else
            h.*e.Flag = YN();
    } else if (e.Index) {
        Index(h.*e.Index, int(e.Items().size()));
    } else if (e.RaceText) {
        Race.*e.RaceText = Text();
    } else if (e.RaceFlag) {
        Race.*e.RaceFlag = YN();
    } else {
        switch (e.Special) {
        case HeaderSpecial::DateI:
            if (Fits32(number))
                h.RaceDatePicker = DayZero.addDays(number);
            break;
        case HeaderSpecial::LegacyDate:
            FixLegacyRaceDate(Text());
            break;
        case HeaderSpecial::RaceType:
            if (number >= 0 && number < RaceTypeItems().size()) {
                h.RaceTypeRadio = int(number);
                Call(SetStuffBasedOnHeaderHook);
            }
            break;
        case HeaderSpecial::XCNumIntermediates:
            if (number >= 0 && number <= 10 && number < IntermediatesComboItems().size())
                h.IntermediatesComboBox = int(number);
            break;
        case HeaderSpecial::TeamScoringMethod:
            if (number >= 0 && number < TeamScoringMethodItems().size()) {
                h.TeamScoringMethodCombo = TeamScoringMethodItems().at(int(number));
                TeamScoringMethodChanged(HandlerMode::Loading);
            }
            break;
        case HeaderSpecial::TeamTotal:
            h.TeamScoreTotalAverageCombo = Text();
            TeamScoreTotalAverageChanged();
            break;
        case HeaderSpecial::RTRaceID:
            if (number > 0 && Fits32(number)) {
                Race.RTRaceID = qint32(number);
                Race.RTSendRace = true;
                h.BVSendDataCheckbox = true;
            }
            break;
        case HeaderSpecial::RTTime:
            if (Fits32(number))
                SetStartTimeSeconds(int(number));
            break;
        case HeaderSpecial::None:
        case HeaderSpecial::SoftwareVersion:
            break;
        }
    }
}

bool RaceFileReader::ReadPoints() {
    const bool closed = Block(QStringLiteral("/GondrelPoints"), [this] {
        if (tag.size() < 2 || tag.at(0) != u'P')
            return;
        const int place = TagNumber(tag, 1);
        if (place >= 1 && place <= PointsPlaces)
            SetPointsText(place, Text());
    });
    NotifyPointsChanged();
    return closed;
}

bool RaceFileReader::ReadIntermediates() {
    IntermediatesDataType& in = Race.Intermediates;
    const bool closed = Block(QStringLiteral("/Intermediates"), [this, &in] {
        const QStringView t = tag;
        // A description is text: a value that happens to be a long number is still taken.
        if (const int n = TagDigit(t, 13, 3); n > 0 && t.startsWith(QLatin1String("STDescription"))) {
            in.STDescription[n] = Text();
            return;
        }
        qint32 n32 = 0;
        if (!Int32(n32))
            return;
        if (t == QLatin1String("NumIntermediates")) {
            if (n32 >= 0 && n32 <= 6)
                in.NumIntermediates = n32;
        } else if (t.startsWith(QLatin1String("IntermediateMinTime"))) {
            const int n = TagNumber(t, 19);
            if (n >= 1 && n <= 6)
                in.IntermediateMinTime[n] = n32;
        } else if (t == QLatin1String("NumST")) {
            if (n32 >= 0 && n32 <= 3)
                in.NumST = n32;
        } else if (t == QLatin1String("STDistanceUnits")) {
            if (n32 >= 0 && n32 <= 1)
                in.STDistanceUnits = n32;
        } else if (t == QLatin1String("STSpeedUnits")) {
            if (n32 >= 0 && n32 <= 1)
                in.STSpeedUnits = n32;
        } else if (int n = TagDigit(t, 8, 3); n > 0 && t.startsWith(QLatin1String("STLength"))) {
            in.STLength[n] = n32;
        } else if (int n = TagDigit(t, 9, 3); n > 0 && t.startsWith(QLatin1String("STMinTime"))) {
            in.STMinTime[n] = n32;
        } else if (int n = TagDigit(t, 10, 3); n > 0 && t.startsWith(QLatin1String("STMinSpeed"))) {
            in.STMinSpeed[n] = n32;
        } else if (int n = TagDigit(t, 10, 3); n > 0 && t.startsWith(QLatin1String("STMaxSpeed"))) {
            in.STMaxSpeed[n] = n32;
        }
    });
    if (closed)
        ShowIntermediateSettings(Race.Intermediates);
    return closed;
}

bool RaceFileReader::ReadComp() {
    CompType comp;
    bool hidden = false;
    bool closed = false;
    while (Next()) {
        if (tag == QLatin1String("/Comp")) {
            closed = true;
            break;
        }
        const auto it = CompElementsByTag().constFind(tag);
        if (it == CompElementsByTag().constEnd())
            continue;
        const CompElementDef& e = **it;
        qint32 n32 = 0;
        switch (e.Kind) {
        case CompValue::Text:
        case CompValue::TextAlways:
            e.Text(comp) = Text();
            break;
        case CompValue::Bib:
            e.Text(comp) = TrimText(Text());
            break;
        case CompValue::Number:
            if (Int32(n32))
                e.Number(comp) = n32;
            break;
        case CompValue::Initial:
            comp.Initial = value.isEmpty() ? QChar() : value.front();
            break;
        case CompValue::BVID:
            e.Text(comp) = value.contains(u'{') ? RandomLetters() : Text();
            break;
        case CompValue::Runs: {
            const int entry = AddTimeEntry(comp);
            if (!ReadRun(comp.Times[entry - 1])) {
                CommitComp(comp, hidden);
                return false;
            }
            break;
        }
        case CompValue::Hidden:
            hidden = YN();
            break;
        }
    }
    // A competitor cut off by the end of the file is kept as far as it was read.
    CommitComp(comp, hidden);
    return closed;
}

void RaceFileReader::CommitComp(CompType& comp, bool hidden) {
    // A hidden competitor goes straight to the end of the hidden list, which is where passing through the
    // main list and hiding it would put it; so a full main list never turns it away.
    if (hidden && Race.NumHiddenComps < MaxCompSlots) {
        MarkCompetitorChanged(comp);
        Race.NumHiddenComps += 1;
        Race.HiddenComp[Race.NumHiddenComps] = std::move(comp);
        return;
    }
    if (Race.NumComps < MaxRacers) {
        MarkCompetitorChanged(comp);
        Race.NumComps += 1;
        Race.Comp[Race.NumComps] = std::move(comp);
        return;
    }
    droppedComps += 1;
    WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("competitor list full, left out: ") + comp.Bib);
}

bool RaceFileReader::ReadRun(TimeType& run) {
    return Block(QStringLiteral("/Time"), [this, &run] {
        const QStringView t = tag;
        if (t == QLatin1String("Course")) {
            if (number == 0 || number == 1)
                run.Course = qint32(number);
            return;
        }
        if (t.startsWith(QLatin1String("MicroStartOfSpeed"))) {
            if (const int n = TagDigit(t, 17, 3))
                run.MicroStartOfSpeed[n] = number;
            return;
        }
        if (t.startsWith(QLatin1String("MicroEndOfSpeed"))) {
            if (const int n = TagDigit(t, 15, 3))
                run.MicroEndOfSpeed[n] = number;
            return;
        }
        qint32 n32 = 0;
        if (!Int32(n32))
            return;
        if (t == QLatin1String("Status")) {
            run.Status = n32;
        } else if (t == QLatin1String("AssignedStart")) {
            run.AssignedStart = n32;
        } else if (t == QLatin1String("Start")) {
            run.Start = n32;
        } else if (t == QLatin1String("Finish")) {
            run.Finish = n32;
        } else if (t == QLatin1String("SystemStart")) {
            run.SystemStart = n32;
        } else if (t == QLatin1String("Penalty")) {
            run.Penalty = n32;
        } else if (t.startsWith(QLatin1String("StartOfSpeed"))) {
            if (const int n = TagDigit(t, 12, 3)) {
                run.StartOfSpeed[n] = n32;
                run.MicroStartOfSpeed[n] = qint64(n32) * 1000;
            }
        } else if (t.startsWith(QLatin1String("EndOfSpeed"))) {
            if (const int n = TagDigit(t, 10, 3)) {
                run.EndOfSpeed[n] = n32;
                run.MicroEndOfSpeed[n] = qint64(n32) * 1000;
            }
        } else if (t.startsWith(QLatin1String("Int")) && t.size() > 3) {
            const int n = TagNumber(t, 3);
            if (n >= 1 && n <= 10)
                run.Int[n] = n32;
        }
    });
}

bool RaceFileReader::ReadTimingLog() {
    ClearLog();
    return Block(QStringLiteral("/TimingLog"), [this] {
        if (tag == QLatin1String("L"))
            AddToLog(Text(), false);
    });
}

bool RaceFileReader::ReadNotes() {
    return Block(QStringLiteral("/Notes"), [this] {
        if (tag == QLatin1String("CurrentPage")) {
            qint32 n32 = 0;
            if (Int32(n32))
                Race.Notes.CurrentPage = n32;
        } else if (tag.startsWith(QLatin1String("Page"))) {
            if (const int n = TagDigit(tag, 4, 5))
                Race.Notes.Page[n] = NotesLineToPage(Text());
        }
    });
}

bool RaceFileReader::ReadRawData() {
    Call(ClearTimerRawDataHook);
    return Block(QStringLiteral("/RawData"), [this] {
        if (tag == QLatin1String("L") && AddTimerRawDataHook)
            AddTimerRawDataHook(Text());
    });
}

} // namespace

bool LoadRaceFile(const QString& FileName) {
    LastLoadFailed = false;
    LastFailedRaceFile.clear();
    RaceHeaderType& h = RaceHeader;

    if (FileNamePart(FileName) == QLatin1String("Defaults.xml")) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("Cannot open the defaults file as a Gondrel race!"),
                   mtError, mbOK);
        h.FileNameLabel = DefaultRaceFile();
        // The race is empty and not that file's race.
        MarkLoadFailed(h.FileNameLabel);
        NotifyRaceHeaderChanged();
        return false;
    }
    h.FileNameLabel = FileName;
    if (!QFileInfo::exists(FileName)) {
        if (SamePath(FileName, DefaultRaceFile())) {
            // A first start: the race stays empty and the first save creates the file.
            NotifyRaceHeaderChanged();
            return false;
        }
        MessageDlg(
            QStringLiteral("The last file used cannot be found! (or it's the first time using the software)\r\r") +
                FileName + QStringLiteral("\r\r") +
                QStringLiteral("The software will use the default file: 'Gondrel Test.xml'"),
            mtWarning, mbOK);
        return LoadRaceFile(DefaultRaceFile());
    }
    if (FileInUse(FileName)) {
        MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("Race File is locked by another application!"),
                   mtError, mbOK);
        MarkLoadFailed(FileName);
        NotifyRaceHeaderChanged();
        Call(OpenRaceDialogHook);
        return false;
    }
    XmlFromMemory = false;
    if (!XmlFile.OpenRead(FileName)) {
        MessageDlg(QStringLiteral("Unable to Read Race File\r\r") + FileName, mtError, mbOK);
        MarkLoadFailed(FileName);
        NotifyRaceHeaderChanged();
        return false;
    }

    RaceFileReader reader(FileName);
    bool failed = false;
    {
        // However the load ends, the file is closed and the loading mode ends.
        struct LoadingScope {
            LoadingScope() { LoadingRaceFile = true; }
            ~LoadingScope() {
                LoadingRaceFile = false;
                XmlFile.Close();
            }
        } loading;
        h.SingleCourseOptionsRadio = SingleFinalCombinedFirst2;
        h.DualCourseOptionsRadio = DualFinalCombinedFirstEach;
        h.XCCourseOptionsRadio = XCFinalNone;
        h.BVSendDataCheckbox = false;
        try {
            reader.Read();
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
            failed = true;
        }
        // The window takes the header while LoadingRaceFile still holds, so its handlers run in loading mode.
        NotifyRaceHeaderChanged();
        Call(SetCaptionHook);
        Call(HideAndShowBVHook);
    }
    RaceLoadedAt = ClockNow();

    bool whole = true;
    if (!reader.rootSeen) {
        MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("No Gondrel data found in this file!"), mtError,
                   mbOK);
        whole = false;
    } else if (failed || !reader.complete) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("This race file could not be read to its end: it may have been cut short.\r"
                                      "The race has been opened as far as it could be read. The file will not be "
                                      "saved over,\rso use 'Save As' to keep this race under another name."),
                   mtError, mbOK);
        whole = false;
    } else if (reader.droppedComps > 0) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("%1 competitor(s) could not be read because the competitor list is full "
                                      "(at most %2).\rThe file will not be saved over, so use 'Save As' to keep "
                                      "this race under another name.")
                           .arg(reader.droppedComps)
                           .arg(MaxRacers),
                   mtWarning, mbOK);
        whole = false;
    }
    if (!whole)
        MarkLoadFailed(FileName);

    if (ShowNotesHook)
        ShowNotesHook(Race.Notes);
    Call(SelectFirstCompetitorRowHook);
    return whole;
}

// ---- Legacy date ----

namespace {
QString TestShortDateFormat;
QChar TestDateSeparator;
} // namespace

QString SystemShortDateFormat() {
    if (!TestShortDateFormat.isEmpty())
        return TestShortDateFormat;
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QChar SystemDateSeparator() {
    if (!TestShortDateFormat.isEmpty())
        return TestDateSeparator;
    // The first character of the short format that is no part of a day, month or year field.
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != u'\'')
            return c;
    return u'/';
}

void SetDateFormatForTest(const QString& shortDateFormat, QChar separator) {
    TestShortDateFormat = shortDateFormat;
    TestDateSeparator = separator;
}

void FixLegacyRaceDate(const QString& Text) {
    RaceHeaderType& h = RaceHeader;
    if (SystemShortDateFormat() != QLatin1String("M/d/yyyy")) {
        h.RaceDatePicker = ClockNow().date();
        MessageDlg(
            QStringLiteral("Date: ") + Text + QStringLiteral("\r\r") +
                QStringLiteral("The Date in the race you are opening has an older date format") + QStringLiteral("\r") +
                QStringLiteral("and doesn't match the regional settings for your computer.") + QStringLiteral("\r") +
                QStringLiteral("The date in the header has been set to today. Please correct") + QStringLiteral("\r") +
                QStringLiteral("as needed."),
            mtWarning, mbOK);
        return;
    }
    const QChar sep = SystemDateSeparator();
    QString text = Text;
    QChar fileSep;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c != u' ' && !(c >= u'0' && c <= u'9')) {
            fileSep = c;
            break;
        }
    }
    if (!fileSep.isNull() && fileSep != sep)
        text.replace(fileSep, sep);
    // The short format "M/d/yyyy": month, day and year, a two-digit year in the century window of 1950..2049.
    const QStringList parts = TrimText(text).split(sep);
    bool okM = false, okD = false, okY = false;
    const int month = parts.size() == 3 ? parts[0].trimmed().toInt(&okM) : 0;
    const int day = parts.size() == 3 ? parts[1].trimmed().toInt(&okD) : 0;
    int year = parts.size() == 3 ? parts[2].trimmed().toInt(&okY) : 0;
    if (okY && parts[2].trimmed().size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!okM || !okD || !okY || !date.isValid()) {
        // Not a date: the race keeps the date it has and the rest of the file is read.
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("legacy date is no date: ") + Text);
        return;
    }
    h.RaceDatePicker = date;
}

// ---- Registration ----

void RegisterRaceFileHooks() {
    LoadRaceFileHook = [](const QString& fileName) { return LoadRaceFile(fileName); };
    SaveRaceFileHook = [](const QString& folder) { return SaveRaceFile(folder); };
}

// ---- Custom-report files ----

void WriteReportSection(QStringList& lines, const QString& Prefix, const CustomReportLinesType& Section) {
    WriteNumber(lines, 0, Prefix + QLatin1String("NumLines"), Section.NumLines);
    for (int n = 1; n <= CustomReportMaxLines; ++n)
        if (!TrimText(Section.Line[n]).isEmpty())
            WriteElement(lines, 0, Prefix + QLatin1String("Line") + QString::number(n), Section.Line[n]);
}

QStringList CustomReportLines(const CustomReportType& def) {
    QStringList lines;
    lines.append(XmlDeclaration);
    WriteOpenTag(lines, 0, QStringLiteral("GondrelReport"));
    WriteNumber(lines, 0, QStringLiteral("ToPTopOfFirst"), def.ToP.TopOfFirst);
    WriteReportSection(lines, QStringLiteral("ToP"), def.ToP.Lines);
    WriteNumber(lines, 0, QStringLiteral("NClassInsertClassTeam"), def.NClass.InsertClassTeam);
    WriteReportSection(lines, QStringLiteral("NClass"), def.NClass.Lines);
    WriteReportSection(lines, QStringLiteral("Header"), def.Header);
    WriteReportSection(lines, QStringLiteral("Comp"), def.Comp);
    WriteNumber(lines, 0, QStringLiteral("OtherLinesPerPage"), def.OtherLinesPerPage);
    WriteElement(lines, 0, QStringLiteral("FinalResultOnly"), BoolToYN(def.FinalResultOnly));
    WriteElement(lines, 0, QStringLiteral("SortWanted"), BoolToTF(def.Sort.SortWanted));
    for (int n = 1; n <= 3; ++n)
        WriteElement(lines, 0, QStringLiteral("Sort%1").arg(n), def.Sort.Sort[n]);
    for (int n = 1; n <= 3; ++n)
        WriteElement(lines, 0, QStringLiteral("ISelection%1").arg(n), def.Sort.ISelection[n]);
    WriteCloseTag(lines, 0, QStringLiteral("GondrelReport"));
    return lines;
}

bool SaveCustomReport(const QString& Folder, const QString& ReportName) {
    // The report name becomes a file name in the data folder: it may not lead out of that folder.
    if (ReportName.contains(u'/') || ReportName.contains(u'\\') || ReportName.contains(QLatin1String(".."))) {
        MessageDlg(QStringLiteral("Unable to Save Custom Report\r\r") + QStringLiteral("The report name \"") +
                       ReportName +
                       QStringLiteral("\" may not contain \"/\", \"\\\" or \"..\".\rPlease choose another name."),
                   mtError, mbOK);
        return false;
    }
    const QString target =
        WithTrailingSlash(Folder.isEmpty() ? DataFolder : Folder) + ReportName + CustomReportExtension;
    if (!EnsureWritable(target))
        return false;
    if (!SafeSaveStrings(CustomReportLines(CustomReportDef), target, SaveKindNotSpecified)) {
        MessageDlg(QStringLiteral("Unable to Save Custom Report\r\r") + QFileInfo(target).absoluteFilePath(), mtError,
                   mbOK);
        return false;
    }
    return true;
}

namespace {

void ReadReportLines(CustomReportLinesType& section, const QString& suffix, const QString& value, qint64 number) {
    if (suffix == QLatin1String("NumLines")) {
        // The editor and the renderer rely on 0..5 lines.
        if (number >= 0 && number <= CustomReportMaxLines)
            section.NumLines = qint32(number);
    } else if (suffix.startsWith(QLatin1String("Line"))) {
        if (const int n = TagDigit(suffix, 4, CustomReportMaxLines))
            section.Line[n] = value;
    }
}

} // namespace

bool LoadCustomReport(const QString& FileName) {
    InitCustomReportDef(CustomReportDef);
    if (!QFileInfo::exists(FileName)) {
        MessageDlg(QStringLiteral("Custom Report Not Found\r\r") + FileName, mtError, mbOK);
        return false;
    }
    XmlFromMemory = false;
    if (!XmlFile.OpenRead(FileName)) {
        MessageDlg(QStringLiteral("Unable to Read Custom Report\r\r") + FileName, mtError, mbOK);
        return false;
    }
    CustomReportType& def = CustomReportDef;
    try {
        QString tag, value;
        qint64 number = 0;
        bool inReport = false;
        while (!XmlEof()) {
            ReadNextTag(tag, value, number);
            if (tag == QLatin1String("GondrelReport")) {
                InitCustomReportDef(def);
                inReport = true;
                continue;
            }
            if (!inReport)
                continue;
            if (tag == QLatin1String("/GondrelReport")) {
                inReport = false;
            } else if (tag == QLatin1String("ToPTopOfFirst")) {
                if (Fits32(number))
                    def.ToP.TopOfFirst = qint32(number);
            } else if (tag == QLatin1String("NClassInsertClassTeam")) {
                if (Fits32(number))
                    def.NClass.InsertClassTeam = qint32(number);
            } else if (tag == QLatin1String("NClassInsertClass")) {
                def.NClass.InsertClassTeam = value == QLatin1String("Y") ? 1 : 0;
            } else if (tag == QLatin1String("OtherLinesPerPage")) {
                if (Fits32(number))
                    def.OtherLinesPerPage = qint32(number);
            } else if (tag == QLatin1String("FinalResultOnly")) {
                def.FinalResultOnly = value == QLatin1String("Y");
            } else if (tag == QLatin1String("SortWanted")) {
                def.Sort.SortWanted = value == QLatin1String("T");
            } else if (const int n = TagDigit(tag, 4, 3); n > 0 && tag.startsWith(QLatin1String("Sort"))) {
                def.Sort.Sort[n] = value;
            } else if (const int n = TagDigit(tag, 10, 3); n > 0 && tag.startsWith(QLatin1String("ISelection"))) {
                def.Sort.ISelection[n] = value;
            } else if (tag.startsWith(QLatin1String("ToP"))) {
                ReadReportLines(def.ToP.Lines, tag.mid(3), value, number);
            } else if (tag.startsWith(QLatin1String("NClass"))) {
                ReadReportLines(def.NClass.Lines, tag.mid(6), value, number);
            } else if (tag.startsWith(QLatin1String("Header"))) {
                ReadReportLines(def.Header, tag.mid(6), value, number);
            } else if (tag.startsWith(QLatin1String("Comp"))) {
                ReadReportLines(def.Comp, tag.mid(4), value, number);
            }
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
    }
    XmlFile.Close();
    return true;
}

// ---- Looking at a file before it replaces the open race ----

bool CheckRaceFileBeforeOpen(const QString& FileName) {
    if (QFileInfo(FileName).fileName() == QLatin1String("Defaults.xml")) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("Cannot open the defaults file as a Gondrel race!"),
                   mtError, mbOK);
        return false;
    }
    if (!QFileInfo::exists(FileName)) {
        MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("File not found!"), mtWarning, mbOK);
        return false;
    }
    // The lines are read by the rules of the race-file reader, which takes the race from the "GondrelRace"
    // element on; a file without one holds no race.
    XmlFileType file;
    if (!file.OpenRead(FileName)) {
        MessageDlg(QStringLiteral("Unable to Read Race File\r\r") + FileName, mtError, mbOK);
        return false;
    }
    QString tag;
    QString value;
    qint64 number = 0;
    while (!file.Eof()) {
        SplitXmlLine(file.ReadLine(), tag, value, number);
        if (tag == QLatin1String("GondrelRace"))
            return true;
    }
    MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("No Gondrel data found in this file!"), mtError,
               mbOK);
    return false;
}
