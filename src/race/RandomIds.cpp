#include "race/RandomIds.h"

#include "platform/Clock.h"
#include "race/GeneralLib.h"

QString RandomLetters() {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QString text;
    for (int i = 0; i < 5; ++i)
        text += letters.at(RandomInt(int(letters.size())));
    return text;
}

void EnsureRaceIdTwo(RaceType& race) {
    if (!race.RTRaceIDtwo.isEmpty())
        return;
    // One piece after the other: the operands of "+" may be evaluated in any order, which would make the key
    // of a seeded random source differ between compilers.
    QString key = RandomLetters();
    key += RandomLetters();
    key += RandomLetters();
    race.RTRaceIDtwo = key;
}
