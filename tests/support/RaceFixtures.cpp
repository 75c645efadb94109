#include "support/RaceFixtures.h"

#include "race/GeneralLib.h"

void AddRacers(int n) {
    for (int i = 1; i <= n; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        Race.Comp[slot].LastName = "Name" + QString::number(i);
    }
}

QStringList Bibs() {
    QStringList bibs;
    for (int i = 1; i <= Race.NumComps; ++i)
        bibs << Race.Comp[i].Bib;
    return bibs;
}
