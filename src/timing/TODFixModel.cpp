/*
 * Holds a copy of the timing log as texts and times, and works out from it the markers, hints and
 * page position for one run. Open fills the two lists in step, so one line index serves both, and
 * the other methods rely on that. Competitor and run are looked up again on each use from Bib and
 * RunNum, and a failed lookup yields empty results. Hint tells what a line would do to the run;
 * Take is the method that writes it.
 */
#include "timing/TODFixModel.h"

#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"

#include <algorithm>

namespace {
QString RunCourseName(const TimeType& run) {
    return EntryCourseName(run);
}
} // namespace

// Built on the first call and kept for the rest of the program. Open refills this same object, so
// references to it stay valid from one fix to the next.
TODFixModel& TODFix() {
    static TODFixModel fix;
    return fix;
}

qint32 TODFixModel::LineTime(const QString& line) {
    // The first letters are left out so that both "Start" and "start" match.
    if (!(line.contains(QStringLiteral("tart ")) || line.contains(QStringLiteral("inish ")) ||
          line.contains(QStringLiteral("ntermediate "))))
        return 0;
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return 0;
    // Takes the word around the first colon: in "Start 10:15:30.25 Bib 7" the colon is at 8 and
    // the space before it at 5, so the word begins at 6. Without a space before it, lastIndexOf
    // gives -1 and the word begins at 0.
    const qsizetype from = line.lastIndexOf(u' ', colon) + 1;
    qsizetype to = line.indexOf(u' ', colon);
    // No space follows when the time ends the line.
    if (to < 0)
        to = line.size();
    QString word = line.mid(from, to - from);
    qint32 ms = 0;
    // A word that is not a time shows in the list and gives nothing to take; no warning in the middle of reading.
    if (!TimeTextToMS(word, ms, false))
        return 0;
    return ms;
}

bool TODFixModel::Open(int who) {
    LinesInLog = TimingLogCount;
    LogLineText.clear();
    LogLineTime.clear();
    for (int i = 0; i < LinesInLog && i < TimingLogLines.size(); ++i) {
        const QString text = TimingLogLines[i].trimmed();
        LogLineText << text;
        LogLineTime << LineTime(text);
    }
    // Set to what was really copied, as the count and the list may differ in length. An index
    // below LinesInLog is therefore valid in both lists.
    LinesInLog = LogLineText.size();
    Who = who;
    RunNum = 0;
    LogStart = 0;
    // Slots count from 1, and an empty bib means a free slot. Clearing Bib makes Comp() return
    // null, so the previous competitor cannot stay in use.
    if (who < 1 || who > MaxCompSlots || Race.Comp[who].Bib.isEmpty()) {
        Bib.clear();
        return false;
    }
    Bib = Race.Comp[who].Bib;
    return true;
}

// The pointer is to a slot in Race.Comp, not to a fixed person, so callers fetch it anew rather
// than keep it.
CompType* TODFixModel::Comp() const {
    int index = 0;
    if (!Bib.isEmpty() && FindCompetitor(Bib, index))
        return &Race.Comp[index];
    return nullptr;
}

// Null when the competitor is gone or RunNum lies outside the runs; the text methods answer that
// with an empty string.
const TimeType* TODFixModel::Run() const {
    const CompType* comp = Comp();
    if (!comp || RunNum < 0 || RunNum >= comp->Times.size())
        return nullptr;
    return &comp->Times[RunNum];
}

int TODFixModel::RunCount() const {
    const CompType* comp = Comp();
    return comp ? TimeEntryCount(*comp) : 0;
}

// The number is not checked here; Run() and Take test it against the runs that exist.
void TODFixModel::SetRun(int runNum) {
    RunNum = runNum;
    LogStart = 0;
    ScrollToRunStart();
}

QString TODFixModel::CompLabel() const {
    const CompType* comp = Comp();
    return comp ? QStringLiteral("Bib: ") + comp->Bib + QStringLiteral("   ") + CompetitorName(*comp) : QString();
}

QString TODFixModel::RunLabel() const {
    const CompType* comp = Comp();
    const TimeType* run = Run();
    if (!comp || !run)
        return QString();
    if (RaceHeader.RaceTypeRadio == RaceTypeSingleCourse)
        return QStringLiteral("Run ") + QString::number(RunNum + 1);
    return QStringLiteral("Run ") + QString::number(EntryRunNumber(*comp, RunNum)) + u' ' + RunCourseName(*run);
}

// Items follow the order of Times, so an item's index can be passed to SetRun. With fewer than two
// runs there is nothing to choose and the list is empty.
QStringList TODFixModel::RunItems() const {
    QStringList items;
    const CompType* comp = Comp();
    if (!comp || TimeEntryCount(*comp) < 2)
        return items;
    for (int e = 0; e < comp->Times.size(); ++e) {
        QString item;
        if (RaceHeader.RaceTypeRadio == RaceTypeSingleCourse)
            item = QStringLiteral("Run ") + QString::number(e + 1);
        else
            item = QStringLiteral("Run ") + QString::number(EntryRunNumber(*comp, e)) + u' ' +
                   PadRight(RunCourseName(comp->Times[e]), 6);
        // ResultTimeText is given run numbers from 1, hence e + 1.
        items << item + ResultTimeText(*comp, e + 1);
    }
    return items;
}

QString TODFixModel::StartText() const {
    const TimeType* run = Run();
    // A time of 0 stands for none and shows as blank.
    return run && run->Start != 0 ? MSToTimeText(run->Start, 12, 3) : QString();
}

QString TODFixModel::FinishText() const {
    const TimeType* run = Run();
    return run && run->Finish != 0 ? MSToTimeText(run->Finish, 12, 3) : QString();
}

QString TODFixModel::ElapsedText() const {
    const CompType* comp = Comp();
    return comp && Run() ? Spaces(6) + ResultTimeText(*comp, RunNum + 1) : QString();
}

QString TODFixModel::Marker(int line) const {
    if (line < 0 || line >= LinesInLog || Bib.isEmpty())
        return QString();
    // The added spaces let a bib at the very end of the line match as a whole word: for bib 7,
    // "Bib 7" is found but "Bib 71" is not.
    const QString text = u' ' + LogLineText[line].toUpper() + u' ';
    if (!text.contains(QStringLiteral("BIB ") + Bib.toUpper() + u' '))
        return QString();
    const TimeType* run = Run();
    const qint32 t = LogLineTime[line];
    // Without the test for 0, a line with no time would be marked as the start of a run that has
    // none.
    if (run && t != 0 && t == run->Start)
        return QStringLiteral("   Start->>");
    if (run && t != 0 && t == run->Finish)
        return QStringLiteral("  Finish->>");
    return QStringLiteral("   =====>>");
}

TODLineHint TODFixModel::Hint(int line) const {
    TODLineHint hint;
    const TimeType* run = Run();
    if (!run || line < 0 || line >= LinesInLog || LogLineTime[line] == 0)
        return hint;
    const QString& text = LogLineText[line];
    const qint32 t = LogLineTime[line];
    const bool dual = RaceHeader.RaceTypeRadio == RaceTypeDualCourse;
    // The space in front lets the course name match as the first word too. The result matters in
    // dual-course races alone.
    const bool courseMissing = !(u' ' + text).contains(u' ' + RunCourseName(*run) + u' ');
    // Heights follow the number of texts: 29 for one, then 18 more for each further line, giving
    // 47 and 65.
    const auto set = [&hint](const QString& a, const QString& b, const QString& c, int height, TODHintColour colour) {
        hint.Lines = {a, b, c};
        hint.Height = height;
        hint.Colour = colour;
    };
    if (text.contains(QStringLiteral("Start "))) {
        // The current start is tested first, then the course, then the order of times. A missing
        // finish is 0 and so never later than t, which leads to the "does not match" text.
        if (t == run->Start)
            set(QStringLiteral("This is the current Start Time"), {}, {}, 29, TODHintColour::Aqua);
        else if (run->Finish > t && dual && courseMissing)
            set(QStringLiteral("Doesn't match the Course Color!"),
                QStringLiteral("Click to use this Start Time anyway"), {}, 47, TODHintColour::LightGreen);
        else if (run->Finish > t)
            set(QStringLiteral("This Start creates a valid elapsed of"), MSToTimeText(run->Finish - t, 27, 2),
                QStringLiteral("Click on line to use this Start Time..."), 65, TODHintColour::Aqua);
        else
            set(QStringLiteral("This does not match the Finish Time"),
                QStringLiteral("Click to use this Start Time anyway"), {}, 47, TODHintColour::ButtonFace);
    } else if (text.contains(QStringLiteral("Finish "))) {
        // Here a missing start needs its own test, since 0 would count as earlier than t. With a
        // start of 36000000 and t of 36090000 the elapsed is 90000 ms, a minute and a half.
        // Intermediate lines reach neither branch and get no hint.
        if (t == run->Finish)
            set(QStringLiteral("This is the current Finish"), {}, {}, 29, TODHintColour::Aqua);
        else if (run->Start != 0 && run->Start < t && dual && courseMissing)
            set(QStringLiteral("Doesn't match the Course Color!"),
                QStringLiteral("Click to use this Finish Time anyway"), {}, 47, TODHintColour::LightGreen);
        else if (run->Start != 0 && run->Start < t)
            set(QStringLiteral("This Finish creates a valid elapsed of"), MSToTimeText(t - run->Start, 27, 2),
                QStringLiteral("Click on line to use this Finish..."), 65, TODHintColour::Aqua);
        else
            set(QStringLiteral("This does not match the Start Time"),
                QStringLiteral("Click to use this Finish Time anyway"), {}, 47, TODHintColour::ButtonFace);
    }
    return hint;
}

void TODFixModel::ScrollToTime(qint32 time) {
    for (int i = 0; i < LinesInLog; ++i) {
        if (LogLineTime[i] == time) {
            LogStart = std::max(0, std::min(i - 5, LinesInLog - TODFixRows));
            return;
        }
    }
}

void TODFixModel::ScrollToRunStart() {
    const TimeType* run = Run();
    // A start of 0 would match the first line without a time.
    if (run && run->Start != 0)
        ScrollToTime(run->Start);
}

void TODFixModel::MoveBy(int lines) {
    // The max must be applied last: a log of 12 lines has an upper limit of -8, which it brings
    // back to 0.
    LogStart = std::max(0, std::min(LogStart + lines, LinesInLog - TODFixRows));
}

double TODFixModel::PositionShare() const {
    // Also keeps a log of exactly twenty lines from dividing by zero.
    if (LinesInLog <= TODFixRows)
        return 0.0;
    return double(LogStart) / double(LinesInLog - TODFixRows);
}

// Checks the line and run itself, since a click may land on any row. Times that Hint calls
// mismatched are taken as well; the order of start and finish is not tested.
bool TODFixModel::Take(int line) {
    if (line < 0 || line >= LinesInLog || LogLineTime[line] == 0)
        return false;
    CompType* comp = Comp();
    if (!comp || RunNum < 0 || RunNum >= comp->Times.size())
        return false;
    TimeType& run = comp->Times[RunNum];
    const QString& text = LogLineText[line];
    const qint32 t = LogLineTime[line];
    // A disqualification stays one: the time changes, the status does not.
    const bool dsq = run.Status == StatusDSQ;
    if (text.contains(QStringLiteral("Start "))) {
        run.Start = t;
        // With a finish present the run counts as finished. Without one, a DNS becomes DNF,
        // because a start now exists; other statuses stay.
        if (!dsq && run.Finish != 0)
            run.Status = StatusFinished;
        else if (!dsq && run.Status == StatusDNS)
            run.Status = StatusDNF;
    } else if (text.contains(QStringLiteral("Finish "))) {
        run.Finish = t;
        // A finish without a start is stored, but the status waits until a start is taken.
        if (run.Start != 0 && !dsq)
            run.Status = StatusFinished;
    } else {
        return false; // intermediates change nothing
    }
    // Reached only after a time was written; the refusals above return before it.
    MarkCompetitorChanged(*comp);
    return true;
}
