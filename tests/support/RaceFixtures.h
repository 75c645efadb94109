#pragma once
// Small races for tests: racers with bibs 1..n, and the bibs in list order.

#include <QStringList>

// Adds racers with bibs "1".."n" and last names "Name1".."Namen".
void AddRacers(int n);
// Adds (or finds) the racer with this bib and gives it the names; returns its slot.
int AddNamedRacer(const QString& bib, const QString& first, const QString& last);
// The bibs of slots 1..NumComps, in list order.
QStringList Bibs();

// A small timed two-run race for the reports: seven racers in classes U16 and U18 with two teams, finished runs,
// a DNF, a DNS, a racer without runs and two equal combined times (bibs 1 and 7). The race header is a single
// course race on 2/14/2026 with header lines 1 and 3 set.
void AddTimedRace();

// One racer per text "bib|class|team|gender|run1|run2...": a run is seconds, "DNF", "DNS", "DSQ" or empty (no
// run); runs start at 10:00:00. The racer's last name is "Name" + bib.
void AddRacerLines(const QStringList& lines);
