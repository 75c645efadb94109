/*
 * Builds the text records the live-results service receives and keeps the batch of the request in
 * flight. Values typed by the user are trimmed, passed through EscapeUploadText and joined by
 * UploadField. Competitor and result records are stored in the competitor itself, while header,
 * on-course and delete records are returned to the sender. Apart from deletions, the sender
 * compares each text with the copy last acknowledged, so unchanged data has to give unchanged text
 * or it would go out again. BVID ties a competitor's records together and is therefore filled in
 * before a record names the competitor.
 */
#include "online/LiveResultsRecords.h"

#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "timerinput/TimingScreen.h"

#include <QTime>

int UploadState = UploadNothing;
// Counts the competitor or result entries of a batch. Header, deletion and on-course texts sit in
// UploadRecords[1] and leave this at 0.
int UploadRecordCount = 0;
namespace {
OneBased<QString, UploadBatchSize> records;
OneBased<int, UploadBatchSize> recordComp;

// Characters a value carries as they are; every other one is written "{" + code + "}". "%", "&", "+" and "="
// are not among them: the form decoding and the record's fields would change them on the way.
bool KeptCharacter(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    // The braces are missing here on purpose of the format: a typed "{" goes out as "{123}", so it
    // cannot be taken for the start of a character code.
    static const QString kept = QStringLiteral("!#$()*,-./:@[\\]^_~`");
    return kept.contains(c);
}

QString Trimmed(const QString& text) {
    return text.trimmed();
}

// An id once given is kept. The competitor, result and on-course records all name the competitor
// by it, and a new one would break the tie between them.
void EnsureId(CompType& comp) {
    if (comp.BVID.isEmpty())
        comp.BVID = RandomLetters();
}
} // namespace
OneBased<QString, UploadBatchSize>& UploadRecords = records;
OneBased<int, UploadBatchSize>& UploadRecordComp = recordComp;
int UploadNonce = 0;
int UploadRecordCursor = 0;

// The order of the tests matters: "~" and "#" are also in the kept list, so they have to be
// dropped before it is asked. "Ann O'Day & Co|1" becomes "Ann+O`Day+{38}+Co1". Apply it once per
// value, as a second pass would turn the "+" of a blank into "{43}".
QString EscapeUploadText(const QString& Text) {
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        if (c == u' ')
            out += u'+'; // the form decoding makes it a blank again
        else if (c == u'\'')
            out += QChar(96);
        else if (c == u'|' || c == u'~' || c == u'#')
            continue; // the record's separators never appear in a value
        else if (KeptCharacter(c))
            out += c;
        else
            out += u'{' + QString::number(c.unicode()) + u'}';
    }
    return out;
}

// Value is taken as it is, so free text must be escaped by the caller. Key "b" with value "12"
// gives "|b=12".
QString UploadField(const QString& Key, const QString& Value) {
    return u'|' + Key + u'=' + Value;
}

// ---- Header record ----

const QStringList& BVColumnItems() {
    static const QStringList items = {"Team", "Class", "Gender",  "Age",     "Gender+Age",
                                      "City", "State", "Custom1", "Custom2", "Custom3"};
    return items;
}

QString BVTeamColumnName() {
    return RaceHeader.BVTeamColumnCombo.isEmpty() ? QStringLiteral("Team") : RaceHeader.BVTeamColumnCombo;
}

QString BVClassColumnName() {
    return RaceHeader.BVClassColumnCombo.isEmpty() ? QStringLiteral("Class") : RaceHeader.BVClassColumnCombo;
}

// Custom columns go out under the caption the user gave them, other columns under their own name.
// "Gender+Age" is respelled with a blank because a literal plus would be sent as "{43}"; the blank
// is sent as "+" and decodes to "Gender Age".
QString UploadColumnCaption(const QString& Name) {
    QString caption = Name;
    if (Name == QLatin1String("Custom1"))
        caption = RaceHeader.Custom1Edit;
    else if (Name == QLatin1String("Custom2"))
        caption = RaceHeader.Custom2Edit;
    else if (Name == QLatin1String("Custom3"))
        caption = RaceHeader.Custom3Edit;
    else if (Name == QLatin1String("Gender+Age"))
        caption = QStringLiteral("Gender Age");
    return EscapeUploadText(Trimmed(caption));
}

QString UploadColumnFields() {
    return UploadField("hLC", EscapeUploadText(Trimmed(RaceHeader.Course1Edit))) +
           UploadField("hRC", EscapeUploadText(Trimmed(RaceHeader.Course2Edit))) +
           UploadField("hTmC", UploadColumnCaption(BVTeamColumnName())) +
           UploadField("hCsC", UploadColumnCaption(BVClassColumnName()));
}

QString RaceTypeName() {
    switch (RaceHeader.RaceTypeRadio) {
    case RaceTypeSingleCourse:
        return QStringLiteral("Single Course");
    case RaceTypeDualCourse:
        return QStringLiteral("Dual Course");
    case RaceTypeXC:
        return QStringLiteral("XC/MTB/Running");
    default:
        return QString();
    }
}

// Each race type has its own option list and its own chosen index. QStringList::value gives an
// empty string for an index outside the list, so -1 leads to an empty field instead of an invalid
// access.
QString FinalResultOptionName() {
    const QStringList* items = nullptr;
    int index = -1;
    switch (RaceHeader.RaceTypeRadio) {
    case RaceTypeSingleCourse:
        items = &SingleCourseOptionsItems();
        index = RaceHeader.SingleCourseOptionsRadio;
        break;
    case RaceTypeDualCourse:
        items = &DualCourseOptionsItems();
        index = RaceHeader.DualCourseOptionsRadio;
        break;
    case RaceTypeXC:
        items = &XCCourseOptionsItems();
        index = RaceHeader.XCCourseOptionsRadio;
        break;
    default:
        return QString();
    }
    // A caption writes a literal "&" as "&&" (a single one marks the shortcut key): the service gets the text shown.
    QString caption = items->value(index);
    caption.replace(QLatin1String("&&"), QLatin1String("&"));
    return caption;
}

// The column fields come first and "~" parts them from the header proper, giving
// "|hLC=...|hCsC=...~*=H|r=...~". The sender compares the whole text with Race.BVRaceSent, so a
// change to any value used here, a column caption included, makes the header due again.
QString UploadHeaderRecord(const RaceType& race) {
    Q_UNUSED(race);
    const RaceHeaderType& h = RaceHeader;
    QString record = UploadColumnFields();
    record += QStringLiteral("~*=H");
    record += UploadField("r", EscapeUploadText(Trimmed(h.BVResortEdit)));
    // Dates with "/" and times with ":" whatever the locale says: the formats are fixed, the locale untouched.
    const QTime start = QTime(0, 0).addSecs(StartTimeSeconds());
    // StartTimeSeconds is added to midnight, so 34200 reads "09:30". The blank between date and
    // time is sent as "+".
    record += UploadField("st", EscapeUploadText(h.RaceDatePicker.toString(QStringLiteral("yyyy/MM/dd")) + u' ' +
                                                 start.toString(QStringLiteral("HH:mm"))));
    record += UploadField("rn", EscapeUploadText(Trimmed(h.HeaderLine1)));
    record += UploadField("co", EscapeUploadText(Trimmed(h.RTCountryCombo)));
    record += UploadField("pr", EscapeUploadText(StateAbbreviation(Trimmed(h.RTStateCombo))));
    record += UploadField("rt", EscapeUploadText(RaceTypeName()));
    record += UploadField("fi", EscapeUploadText(Trimmed(FinalResultOptionName())));
    // Without a password the field is left out altogether, not sent empty.
    if (!h.BVPasswordEdit.isEmpty())
        record += UploadField("pw", EscapeUploadText(Trimmed(h.BVPasswordEdit)));
    record += UploadField("lg", EscapeUploadText(Trimmed(h.BVLeftLogoCombo)));
    record += UploadField("rg", EscapeUploadText(Trimmed(h.BVRightLogoCombo)));
    record += u'~';
    return record;
}

// ---- Competitor and result records ----

QString GroupFieldValue(const QString& Name, const CompType& Competitor) {
    // An age of 0 counts as unknown and gives an empty text instead of "0".
    const QString age = Competitor.Age == 0 ? QString() : QString::number(Competitor.Age);
    if (Name == QLatin1String("Team"))
        return Competitor.Team;
    if (Name == QLatin1String("Class"))
        return Competitor.Class;
    if (Name == QLatin1String("Gender"))
        return Competitor.Gender;
    if (Name == QLatin1String("Age"))
        return age;
    // With no age this leaves a trailing blank, as in "M ", which UploadCompetitorRecord trims
    // away; "M 34" is sent as "M+34".
    if (Name == QLatin1String("Gender+Age"))
        return Competitor.Gender + u' ' + age;
    if (Name == QLatin1String("City"))
        return Competitor.AddressData.City;
    if (Name == QLatin1String("State"))
        return Competitor.AddressData.State;
    if (Name == QLatin1String("Custom1"))
        return Competitor.Custom[1];
    if (Name == QLatin1String("Custom2"))
        return Competitor.Custom[2];
    if (Name == QLatin1String("Custom3"))
        return Competitor.Custom[3];
    return QString();
}

// Only stores the text; the sender later finds it by comparing BVCompRecord with BVSent. The
// fields "c" and "t" follow the chosen columns, so choosing "City" for the team column puts the
// city into "t" and changes the record of competitors with a city.
void UploadCompetitorRecord(CompType& Competitor) {
    EnsureId(Competitor);
    QString record = QStringLiteral("*=C");
    record += UploadField("I", Competitor.BVID);
    record += UploadField("b", EscapeUploadText(Trimmed(Competitor.Bib)));
    record += UploadField("n", EscapeUploadText(Trimmed(CompetitorName(Competitor))));
    record += UploadField("c", EscapeUploadText(Trimmed(GroupFieldValue(BVClassColumnName(), Competitor))));
    record += UploadField("t", EscapeUploadText(Trimmed(GroupFieldValue(BVTeamColumnName(), Competitor))));
    record += UploadField("L", QString::number(Competitor.BVLoginID));
    record += u'|';
    Competitor.BVCompRecord = record;
}

namespace {
// Get may return null for a screen, and a hidden screen does not count even if it still lists the
// bib.
bool OnCourseOfShowingScreen(const QString& bib) {
    for (const TimingScreenKind kind : {TimingScreenKind::SingleCourse, TimingScreenKind::DualCourse}) {
        const TimingScreen* screen = TimingScreens::Get(kind);
        if (screen && screen->IsShowing() && screen->BibOnCourse(bib))
            return true;
    }
    return false;
}
} // namespace

// Writes one "r" field per run in run order, then "f". With two runs on courses 1 and 2 and the
// competitor still on course, the text ends "|r=1=<time>|r=0=On Course|f=<result>".
void UploadResultRecord(CompType& Competitor) {
    EnsureId(Competitor);
    QString record = QStringLiteral("*=R");
    record += UploadField("I", Competitor.BVID);
    const int runs = TimeEntryCount(Competitor);
    for (int i = 1; i <= runs; ++i) {
        // Times counts from 0 while ResultTimeText below takes run numbers from 1, hence i - 1
        // here and i there.
        const QString course = Competitor.Times[i - 1].Course == 1 ? QStringLiteral("1") : QStringLiteral("0");
        // Only the last run can be the one in progress, so earlier runs keep their times while the
        // competitor is on course.
        const QString text = i == runs && OnCourseOfShowingScreen(Competitor.Bib)
                                 ? QStringLiteral("On Course")
                                 : ResultTimeText(Competitor, i).trimmed();
        record += UploadField("r", course + u'=' + text);
    }
    record += UploadField("f", ResultTimeText(Competitor, 9999).trimmed());
    Competitor.BVResultRecord = record;
}

// ---- On-course and delete records ----

void AddOnCourseItem(QString& Record, const QString& Bib, const QString& Course, const QString& TimeText,
                     const QString& RunText) {
    Q_UNUSED(Course);
    Q_UNUSED(RunText);
    QString time = TimeText;
    // Only the part before the first blank is tested as a time, with a point added: "45 x" is
    // tested as "45.".
    const qsizetype blank = time.indexOf(u' ');
    if (blank >= 0)
        time.truncate(blank);
    time += u'.';
    int slot = 0;
    qint32 ms = 0;
    // The time serves as a test and is not sent. As the record holds ids alone, a running clock
    // does not change it, and it is not resent at each tick.
    if (FindCompetitor(Bib.trimmed(), slot) && TimeTextToMS(time, ms, false)) {
        EnsureId(Race.Comp[slot]);
        Record += UploadField("q", Race.Comp[slot].BVID);
    }
}

// With nobody on course the result is the bare "*=OC". It differs from a list sent earlier, and
// that is how the service learns that the course has emptied.
QString UploadOnCourseRecords(RaceType& race) {
    Q_UNUSED(race);
    QString record = QStringLiteral("*=OC");
    const TimingScreen* single = TimingScreens::Get(TimingScreenKind::SingleCourse);
    const TimingScreen* dual = TimingScreens::Get(TimingScreenKind::DualCourse);
    if (single && single->IsShowing()) {
        for (const OnCourseRow& row : single->OnCourseRows()) {
            // Rows lacking a bib or a time are passed over, as they name no running competitor.
            if (row.bib.isEmpty() || row.timeText.isEmpty())
                continue;
            int slot = 0;
            const QString runText =
                FindCompetitor(row.bib.trimmed(), slot) ? QString::number(TimeEntryCount(Race.Comp[slot])) : "1";
            AddOnCourseItem(record, row.bib, QStringLiteral("1"), row.timeText, runText);
        }
    }
    if (dual && dual->IsShowing()) {
        for (const OnCourseRow& row : dual->OnCourseRows())
            if (!row.bib.isEmpty() && !row.timeText.isEmpty())
                AddOnCourseItem(record, row.bib, QString::number(row.course), row.timeText, QStringLiteral("1"));
    }
    return record;
}

// BVPendingDelete is appended unchanged, so it must already be in record form.
QString UploadDeleteRecord(const RaceType& race) {
    return QStringLiteral("*=D") + race.BVPendingDelete;
}

// Must not run while a request is in flight, because the reply is matched to the records through
// this batch.
void ClearUploadRecordQueue() {
    UploadState = UploadNothing;
    UploadRecordCount = 0;
    // Clears all slots instead of the first UploadRecordCount, since slot 1 may hold a header,
    // deletion or on-course text while the count is 0.
    for (int i = 1; i <= UploadBatchSize; ++i) {
        UploadRecords[i].clear();
        UploadRecordComp[i] = 0;
    }
}
