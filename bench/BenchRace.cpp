/*
 * Rebuilds the shared race under a fixed random seed, giving each racer two runs with drawn
 * statuses and times.
 */
#include "BenchRace.h"

#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"

void FillBenchRace() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1; // combined of 2 runs
    SetRandomSeed(2026);
    const QStringList classes{"J1", "J2", "J3", "Masters", "Open"};
    for (int i = 1; i <= BenchRacers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        comp.Class = classes[i % classes.size()];
        for (int run = 1; run <= 2; ++run) {
            TimeType entry;
            // The status is drawn before the time; swapping the two draws would change the whole
            // race.
            const int roll = RandomInt(100);
            // Rolls below 3 give DNS, 3 to 7 DNF, the rest finished.
            entry.Status = roll < 3 ? StatusDNS : roll < 8 ? StatusDNF : StatusFinished;
            entry.Start = 36000000 + i * 30000;
            entry.Finish = entry.Start + 55000 + RandomInt(40000);
            comp.Times.append(entry);
        }
    }
    Race.NumComps = BenchRacers;
}
