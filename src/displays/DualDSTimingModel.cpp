/*
 * Works out what the two halves of the dual scoreboard show, without touching a widget. Tick picks
 * one competitor per course, first from the queue, then the one longest on course, then the next
 * starter; LeadersTick rebuilds the finisher rows. AddToQueue and RemoveFromQueue work only
 * between Show and Hide. Queues and counters are kept by course while Halves is kept by screen
 * side, with HalfOf translating, so swapping sides does not disturb a queue.
 */
#include "displays/DualDSTimingModel.h"

#include "displays/DualCourseLists.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "timerinput/TimerSettings.h"

namespace {
const char* Unit = "DualDSTiming";
DualDSTimingModel* current = nullptr;

// Place 3 gives (3); 0 or less means no place and gives an empty text.
QString RankText(int place) {
    return place > 0 ? u'(' + QString::number(place) + u')' : QString();
}
} // namespace

DualDSTimingModel::DualDSTimingModel() {
    for (DualDSHalf& half : Halves) {
        SetDSTimeRow(half.Result, QString(), 0);
        HideDSTimeRow(half.Final);
    }
}

DualDSTimingModel::~DualDSTimingModel() {
    // Another model may have been registered since, and that one must stay.
    if (current == this)
        current = nullptr;
}

int DualDSTimingModel::DisplayTicks() const {
    // Counted in calls of Tick: a stored value of 5 gives 50.
    return TimerSettings().Saved().SBDT * 10;
}

void DualDSTimingModel::Show() {
    Showing = true;
    for (int c = 0; c < 2; ++c) {
        Queue[c].clear();
        Counter[c] = 0;
    }
}

void DualDSTimingModel::Hide() {
    Showing = false;
}

void DualDSTimingModel::AddToQueue(int course, const QString& bib) {
    // Bibs for a hidden board, an unknown course or a full queue are dropped without notice.
    // Duplicates are accepted.
    if (!Showing || course < 1 || course > 2 || Queue[course - 1].size() >= DSQueueSize)
        return;
    Queue[course - 1] << bib;
    // Only a bib that becomes the head starts the count; later ones must not restart the time of
    // the one showing.
    if (Queue[course - 1].size() == 1)
        Counter[course - 1] = DisplayTicks();
}

void DualDSTimingModel::RemoveFromQueue(int course, const QString& bib) {
    if (!Showing || course < 1 || course > 2 || Queue[course - 1].isEmpty())
        return;
    const int at = Queue[course - 1].indexOf(bib);
    if (at < 0)
        return;
    Queue[course - 1].removeAt(at);
    // When the head goes, the next bib needs a full count, because Tick draws a head only while
    // the counter equals DisplayTicks.
    if (at == 0)
        Counter[course - 1] = DisplayTicks();
}

void DualDSTimingModel::SwapSides() {
    DualDSHalf& l = Halves[0];
    DualDSHalf& r = Halves[1];
    std::swap(l.BibText, r.BibText);
    std::swap(l.NameText, r.NameText);
    std::swap(l.TeamText, r.TeamText);
    std::swap(l.Result.Digits, r.Result.Digits);
    std::swap(l.Result.Status, r.Result.Status);
    std::swap(l.Leaders, r.Leaders);
    emit Changed();
}

void DualDSTimingModel::ShowCompetitor(int course, int half, int slot, const QString& timeText, bool result,
                                       const DualCourseLists* screen) {
    const CompType& comp = Race.Comp[slot];
    DualDSHalf& h = Halves[half];
    h.BibText = comp.Bib;
    h.NameText = ShortCompetitorName(comp, 12);
    h.TeamText = comp.Team;
    const int k = RunEntryCount(comp, course);
    // A next starter who already has runs on this course is still shown without times: both rows
    // are hidden.
    const bool nextStarter = screen && screen->NextStarterBib(course) == comp.Bib;
    if (k > 0 && !nextStarter) {
        // A queued competitor gets the run result with its rank, a running one the caller's text
        // and place 0.
        if (result)
            SetDSTimeRow(h.Result, CourseRunResultText(comp, course, k), CourseRunRank(comp, slot, course, k));
        else
            SetDSTimeRow(h.Result, timeText, 0);
        const QString final = ResultTimeText(comp, FinalRun).trimmed();
        if (!final.isEmpty()) {
            h.Final.Visible = true;
            h.Final.Digits = PadLeft(final, 8);
            const int place = CompetitorRank(comp, slot, FinalRun);
            h.Final.Place = RankText(place);
            h.Final.PlaceVisible = place > 0;
        } else {
            HideDSTimeRow(h.Final);
            h.Final.Place.clear();
        }
    } else {
        HideDSTimeRow(h.Result);
        HideDSTimeRow(h.Final);
        h.Final.Place.clear();
    }
}

void DualDSTimingModel::Tick(const DualCourseLists* screen) {
    Guarded(Unit, __LINE__, [&] {
        const bool swapped = screen && screen->SwapLeftRight();
        for (int course = 1; course <= 2; ++course) {
            const int half = HalfOf(course, swapped);
            // The frame colour follows the course even while the board is hidden.
            if (screen)
                Halves[half].FrameColour = screen->CourseColour(course);
            if (!Showing)
                continue;
            QStringList& queue = Queue[course - 1];
            int& counter = Counter[course - 1];
            int slot = 0;
            if (!queue.isEmpty()) {
                // Drawn once, at the full count, then left standing. With 50 ticks the first call
                // draws the bib and the fiftieth brings the counter to 0 and removes it; the next
                // head is drawn one call later. A bib that is not found uses up its time but
                // changes nothing.
                if (counter > 0 && counter == DisplayTicks() && FindCompetitor(queue.first(), slot))
                    ShowCompetitor(course, half, slot, QString(), true, screen);
                if (--counter < 1) {
                    queue.removeFirst();
                    counter = DisplayTicks();
                }
            } else if (screen && !screen->OldestOnCourseBib(course).isEmpty()) {
                if (FindCompetitor(screen->OldestOnCourseBib(course), slot)) {
                    const CompType& comp = Race.Comp[slot];
                    const int k = RunEntryCount(comp, course);
                    qint64 seconds = 0;
                    // CourseRunEntryIndex counts from 1, so the entry is read at index - 1 and a
                    // value below 1 means there is none.
                    if (k >= 1 && CourseRunEntryIndex(comp, course, k) >= 1) {
                        const TimeType& run = comp.Times[CourseRunEntryIndex(comp, course, k) - 1];
                        if (run.Status == 3 && run.Start != 0) {
                            // The clock starts again at midnight. A start at 86390000 seen at 5000
                            // gives -86385000; adding the 86400000 milliseconds of a day gives
                            // 15000, thus 15 seconds.
                            qint64 since = qint64(NowMS()) - run.SystemStart;
                            if (since < 0)
                                since += 86400000;
                            seconds = since / 1000;
                        }
                    }
                    QString text;
                    if (seconds >= 60)
                        text = MSToTimeText(qint32(seconds * 1000), 5, 0) + u'.';
                    else if (seconds >= 1)
                        text = SecondsTimeText(qint32(seconds * 1000), 8, 2).chopped(2);
                    ShowCompetitor(course, half, slot, text, false, screen);
                }
            } else if (screen && FindCompetitor(screen->NextStarterBib(course), slot)) {
                const CompType& comp = Race.Comp[slot];
                // The name cell must agree with the competitor found by bib; otherwise the half
                // keeps what it last showed.
                if (screen->NextStarterName(course).left(21).trimmed() == CompetitorName(comp))
                    ShowCompetitor(course, half, slot, QString(), false, screen);
            }
        }
        emit Changed();
    });
}

void DualDSTimingModel::LeadersTick(const DualCourseLists* screen) {
    if (!Showing)
        return;
    Guarded(Unit, __LINE__, [&] {
        const bool swapped = screen && screen->SwapLeftRight();
        for (int course = 1; course <= 2; ++course) {
            DualDSHalf& h = Halves[HalfOf(course, swapped)];
            const QStringList finished = screen ? screen->FinishedBibs(course) : QStringList();
            for (int i = 1; i <= DualDSLeaderRows; ++i) {
                int slot = 0;
                // Starts as six empty cells, so a row without a finisher, or with an unknown bib,
                // wipes what stood there before.
                QStringList cells(6);
                if (i <= finished.size() && FindCompetitor(finished[i - 1].trimmed(), slot)) {
                    const CompType& comp = Race.Comp[slot];
                    cells[0] = comp.Bib;
                    cells[1] = u' ' + ShortCompetitorName(comp, 12);
                    const int k = RunEntryCount(comp, course);
                    if (k > 0) {
                        cells[2] = MSToTimeText(CourseRunResultTime(comp, course, k), 12, 2);
                        cells[3] = RankText(CourseRunRank(comp, slot, course, k));
                        cells[4] = MSToTimeText(ResultTime(comp, FinalRun), 12, 2);
                        cells[5] = RankText(CompetitorRank(comp, slot, FinalRun));
                    }
                }
                h.Leaders[i - 1] = cells;
            }
        }
        emit Changed();
    });
}

DualDSTimingModel* TheDualDSTiming() {
    return current;
}

void SetDualDSTiming(DualDSTimingModel* model) {
    current = model;
}
