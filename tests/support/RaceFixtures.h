#pragma once
// Small races for tests: racers with bibs 1..n, and the bibs in list order.

#include <QStringList>

// Adds racers with bibs "1".."n" and last names "Name1".."Namen".
void AddRacers(int n);
// The bibs of slots 1..NumComps, in list order.
QStringList Bibs();
