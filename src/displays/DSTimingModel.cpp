/*
 * Decides what a course scoreboard shows and turns it into finished texts, driven by two periodic
 * ticks that do nothing until Show has been called. Tick settles on one competitor, queue first,
 * then course, then start, and hands the slot to ShowCompetitor, which fills the name texts and
 * the three time rows. LeadersTick keeps a sorted list of slots, rebuilt when the results key
 * differs from the kept one, and turns its pages. Both ticks finish by emitting Changed.
 */
#include "displays/DSTimingModel.h"

#include "displays/DisplaySources.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/Sort.h"
#include "timerinput/TimerSettings.h"
#include "timing/SingleCourseModel.h"

#include <algorithm>

namespace {
const char* Unit = "DSTiming";
DSTimingModel* current = nullptr;

QString DisplayName(const CompType& comp) {
    const QString name = CompetitorName(comp);
    return IsForerunnerBib(comp.Bib) ? name.left(21) : name;
}
} // namespace

void HideDSTimeRow(DSTimeRow& row) {
    row.Visible = false;
    row.StatusVisible = false;
    row.Status.clear();
    row.PlaceVisible = false;
}

void SetDSTimeRow(DSTimeRow& row, const QString& text, int place) {
    QString t = text.trimmed();
    if (t == QStringLiteral("DNS"))
        t.clear();
    // The two blanks stand where hundredths would be: "12." becomes "   12.  ", so its point falls
    // in the same column as in "   12.34".
    if (t.endsWith(u'.'))
        t += QStringLiteral("  ");
    t = PadLeft(t, 8);
    // Digits need a point. "DNF" has none and goes to the status label, while an all-blank text,
    // such as a cleared "DNS", stays on the digits side and blanks them.
    if (!t.trimmed().isEmpty() && !t.contains(u'.')) {
        row.Visible = false;
        row.StatusVisible = true;
        row.Status = t.trimmed();
    } else {
        row.Visible = true;
        row.StatusVisible = false;
        row.Digits = t;
    }
    row.PlaceVisible = place != 0;
    row.Place = place != 0 ? u'(' + QString::number(place) + u')' : QString();
}

// The closing point makes SetDSTimeRow treat the text as digits and not as a status.
QString DSRunningText(qint64 seconds) {
    if (seconds < 1)
        return QString();
    if (seconds < 60)
        return SecondsTimeText(qint32(seconds * 1000), 5, 0) + u'.';
    return MSToTimeText(qint32(seconds * 1000), 5, 0) + u'.';
}

DSTimingModel::DSTimingModel() = default;

DSTimingModel::~DSTimingModel() {
    if (current == this)
        current = nullptr;
}

int DSTimingModel::DisplayTicks() const {
    return TimerSettings().Saved().SBDT * 10;
}

void DSTimingModel::Show() {
    Showing = true;
    Queue.clear();
    QueueItemCounter = 0;
    // Page 0 makes the next LeadersTick begin on page 1, and the key of -1 marks the kept leader
    // list as out of date.
    LeaderCounter = 0;
    LeaderPage = 0;
    leadersKey = -1;
}

void DSTimingModel::Hide() {
    Showing = false;
}

// A bib that arrives while ten are waiting is dropped. The countdown is set here only for the
// first in the queue; later ones get theirs when they move up.
void DSTimingModel::AddToQueue(const QString& bib) {
    if (!Showing || Queue.size() >= DSQueueSize)
        return;
    Queue << bib;
    if (Queue.size() == 1)
        QueueItemCounter = DisplayTicks();
}

void DSTimingModel::RemoveFromQueue(const QString& bib) {
    if (!Showing || Queue.isEmpty())
        return;
    const int at = Queue.indexOf(bib);
    if (at < 0)
        return;
    Queue.removeAt(at);
    // Taking out the first bib gives the next one a full display time; taking out a later one
    // leaves the countdown alone.
    if (at == 0)
        QueueItemCounter = DisplayTicks();
}

// With n time entries, the rows hold run n - 1, run n and the final. When result is true the
// middle row gets the stored time and rank of run n; when false it gets timeText without a place,
// which is how a running time reaches the board.
void DSTimingModel::ShowCompetitor(int slot, const QString& name, const QString& timeText, bool result,
                                   const SingleCourseModel* screen) {
    const CompType& comp = Race.Comp[slot];
    NameText = comp.Bib + QStringLiteral("  ") + name;
    TeamText = comp.Team;
    ClassText = comp.Class;
    const int n = TimeEntryCount(comp);
    const bool nextStarter = screen && comp.Bib == screen->StartBibKeep();
    if (n > 0 && !IsForerunnerBib(comp.Bib) && !nextStarter) {
        if (n >= 2)
            SetDSTimeRow(Rows[0], ResultTimeText(comp, n - 1), CompetitorRank(comp, slot, n - 1));
        else
            HideDSTimeRow(Rows[0]);
        if (result)
            SetDSTimeRow(Rows[1], ResultTimeText(comp, n), CompetitorRank(comp, slot, n));
        else
            SetDSTimeRow(Rows[1], timeText, 0);
        if (ResultTime(comp, FinalRun) != 0)
            SetDSTimeRow(Rows[2], ResultTimeText(comp, FinalRun), CompetitorRank(comp, slot, FinalRun));
        else
            HideDSTimeRow(Rows[2]);
    } else {
        // All three rows are hidden so that digits of the previous competitor do not stay beside
        // the new name.
        for (DSTimeRow& row : Rows)
            HideDSTimeRow(row);
    }
}

void DSTimingModel::Tick(const SingleCourseModel* screen) {
    if (!Showing)
        return;
    Guarded(Unit, __LINE__, [&] {
        int slot = 0;
        if (!Queue.isEmpty()) {
            // A full countdown marks the first tick of a bib, so the competitor is filled in once
            // and then left up. With 3 saved seconds the counter runs from 30 to 0, and the bib
            // leaves on the thirtieth tick.
            if (QueueItemCounter == DisplayTicks() && FindCompetitor(Queue.first(), slot))
                ShowCompetitor(slot, DisplayName(Race.Comp[slot]), QString(), true, screen);
            if (--QueueItemCounter <= 0) {
                Queue.removeFirst();
                QueueItemCounter = DisplayTicks();
            }
        } else if (screen && screen->BottomOccupied()) {
            const QString bib = screen->OnCourse(OnCourseSlots).Bib;
            if (FindCompetitor(bib, slot)) {
                const CompType& comp = Race.Comp[slot];
                const qint64 seconds = TimeEntryCount(comp) > 0 ? screen->RunningSeconds(OnCourseSlots) : 0;
                ShowCompetitor(slot, DisplayName(comp), DSRunningText(seconds), false, screen);
            }
        } else if (screen && FindCompetitor(screen->StartBibKeep(), slot)) {
            const CompType& comp = Race.Comp[slot];
            // The starter is shown only while the name cell of the start row, cut to 21
            // characters, equals the competitor's name; forerunners pass without this test.
            const QString nameCell = screen->RowCells(SingleCourseList::Start, comp.Bib).value(4).left(21).trimmed();
            if (IsForerunnerBib(comp.Bib) || nameCell == CompetitorName(comp))
                ShowCompetitor(slot, DisplayName(comp), QString(), false, screen);
        }
        emit Changed();
    });
}

void DSTimingModel::LeadersTick() {
    if (!Showing)
        return;
    Guarded(Unit, __LINE__, [&] {
        if (leadersKey != RaceResultsKey()) {
            const int count = Race.NumComps;
            leadersRun = 1;
            // One final result anywhere switches the whole list to the final run.
            for (int i = 1; i <= count; ++i)
                if (ResultTime(Race.Comp[i], FinalRun) != 0) {
                    leadersRun = FinalRun;
                    break;
                }
            // The race's own order stays: the slots are sorted by their keys, equal keys in slot order.
            QVector<QPair<qint32, int>> order;
            order.reserve(count);
            ranked = 0;
            for (int i = 1; i <= count; ++i) {
                order.append({ResultKey(Race.Comp[i], leadersRun), i});
                if (ResultTime(Race.Comp[i], leadersRun) != 0)
                    ++ranked;
            }
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            leaderSlots.clear();
            // Taking the first entries as leaders relies on ResultKey sorting slots without a
            // result behind the others.
            for (int k = 0; k < ranked; ++k)
                leaderSlots << order[k].second;
            leaderRanks = CompetitorRanks(leadersRun);
            leadersKey = RaceResultsKey();
        }
        const int run = leadersRun;
        // 23 results make (23 - 1) / 10 + 1 = 3 pages and 20 make 2; an empty list still counts as
        // one page.
        const int pages = ranked == 0 ? 1 : (ranked - 1) / DSLeaderRows + 1;
        if (LeaderPage == 0 || pages == 1) {
            LeaderPage = 1;
            LeaderCounter = 30;
        }
        if (LeaderCounter <= 0) {
            LeaderPage = LeaderPage < pages ? LeaderPage + 1 : 1;
            LeaderCounter = 30;
            // The last page loses two ticks for each empty row: 23 results on 3 pages give 30 - 7
            // * 2 = 16 ticks, or 8 seconds instead of 15.
            if (LeaderPage == pages && pages > 1)
                LeaderCounter -= (pages * DSLeaderRows - ranked) * 2;
        }
        PageLabel = DisplayPageLabel(LeaderPage, pages);
        for (int i = 1; i <= DSLeaderRows; ++i) {
            const int k = (LeaderPage - 1) * DSLeaderRows + i;
            DSLeaderRow& row = Leaders[i - 1];
            if (k <= ranked) {
                // Slots count from 1, while leaderRanks holds the rank of slot 1 at index 0.
                const int slot = leaderSlots[k - 1];
                const CompType& comp = Race.Comp[slot];
                row.Cells = {QString::number(leaderRanks.value(slot - 1)), comp.Bib, u' ' + CompetitorName(comp),
                             ResultTimeText(comp, run).trimmed()};
                row.Colour = ResultAgeColour(ResultAgeHalfSeconds(comp));
            } else {
                row.Cells = QStringList(4);
            }
        }
        --LeaderCounter;
        emit Changed();
    });
}

DSTimingModel* TheDSTiming() {
    return current;
}

void SetDSTiming(DSTimingModel* model) {
    current = model;
}
