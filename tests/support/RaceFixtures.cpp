/*
 * Fills the global Race with small lists of racers and timed runs. Functions that add racers get a
 * slot from FindOrAddCompetitor and write the fields straight into Race.Comp there, so a bib
 * already present has its fields overwritten. Timed runs share one start and hold milliseconds,
 * which makes a result Finish minus Start. Race is not cleared here, so racers already in it
 * remain.
 */
#include "support/RaceFixtures.h"

#include "race/GeneralLib.h"
#include "race/RaceHeader.h"

void AddRacers(int n) {
    for (int i = 1; i <= n; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        Race.Comp[slot].LastName = "Name" + QString::number(i);
    }
}

int AddNamedRacer(const QString& bib, const QString& first, const QString& last) {
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    Race.Comp[slot].FirstName = first;
    Race.Comp[slot].LastName = last;
    return slot;
}

QStringList Bibs() {
    QStringList bibs;
    for (int i = 1; i <= Race.NumComps; ++i)
        bibs << Race.Comp[i].Bib;
    return bibs;
}

namespace {
// Runs as results in ms from a 10:00:00 start; -2 is a DNF, -3 a DNS.
void AddTimedRacer(const QString& bib, const QString& first, const QString& last, const QString& cls,
                   const QString& team, const QList<int>& runs) {
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    CompType& comp = Race.Comp[slot];
    comp.FirstName = first;
    comp.LastName = last;
    comp.Class = cls;
    comp.Team = team;
    for (int result : runs) {
        // AddTimeEntry counts from 1 and Times is indexed from 0: an answer of 1 means Times[0].
        TimeType& run = comp.Times[AddTimeEntry(comp) - 1];
        run.Start = 36000000;
        if (result == -2) {
            run.Status = StatusDNF;
        } else if (result == -3) {
            run.Status = StatusDNS;
        } else {
            run.Status = StatusFinished;
            // A result of 65120 gives 36000000 + 65120 = 36065120, or 10:01:05.120. The DNF and
            // DNS branches leave Finish untouched.
            run.Finish = run.Start + result;
        }
    }
}
} // namespace

void AddTimedRace() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    RaceHeader.RaceDatePicker = QDate(2026, 2, 14);
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Slalom");
    RaceHeader.HeaderLine2 = QString();
    RaceHeader.HeaderLine3 = QStringLiteral("Pine Ridge");
    // Bibs 1 and 7 tie on purpose-built sums: 65120 + 64500 and 64620 + 65000 are both 129620.
    // Changing one of these four runs alone breaks the tie.
    AddTimedRacer("1", "Anna", "Ames", "U16", "North", {65120, 64500});
    AddTimedRacer("2", "Ben", "Bell", "U16", "South", {63400, 66020});
    AddTimedRacer("3", "Cara", "Cole", "U18", "North", {67770, -2});
    AddTimedRacer("4", "Dale", "Dunn", "U18", "South", {62950, 63110});
    AddTimedRacer("5", "Ella", "Egan", "U16", "North", {-3});
    AddTimedRacer("6", "Finn", "Fox", "U18", "South", {});
    AddTimedRacer("7", "Gus", "Gray", "U16", "North", {64620, 65000});
}

void AddRacerLines(const QStringList& lines) {
    for (const QString& line : lines) {
        const QStringList f = line.split('|');
        int slot = 0;
        // value() answers an empty string past the end of the list, so a short text such as "7"
        // still makes a racer, with empty class, team and gender and no runs.
        FindOrAddCompetitor(f.value(0), slot);
        CompType& c = Race.Comp[slot];
        c.LastName = "Name" + f.value(0);
        c.Class = f.value(1);
        c.Team = f.value(2);
        c.Gender = f.value(3);
        for (int k = 4; k < f.size(); ++k) {
            const QString r = f[k];
            // An empty field adds no entry, so later runs move up: in "8|U16|North|F||61.5" the
            // 61.5 becomes the first run added, not the second.
            if (r.isEmpty())
                continue;
            TimeType& run = c.Times[AddTimeEntry(c) - 1];
            run.Start = 36000000;
            if (r == "DNF") {
                run.Status = StatusDNF;
            } else if (r == "DNS") {
                run.Status = StatusDNS;
            } else if (r == "DSQ") {
                run.Status = StatusDSQ;
                // Unlike DNF and DNS, a disqualified run has a finish, fixed at 50 seconds after
                // the start.
                run.Finish = run.Start + 50000;
            } else {
                run.Status = StatusFinished;
                // Rounding matters because many decimals have no exact double, and truncation
                // could lose a millisecond. "64.5" gives 64500 and a Finish of 36064500; text that
                // is no number converts to 0.
                run.Finish = run.Start + qRound(r.toDouble() * 1000);
            }
        }
    }
}
