#pragma once
// Random keys of the live-results service: the competitor ids and the race's second key.

#include <QString>

struct RaceType;

// Five letters, each drawn uniformly from "A".."Z" and "a".."z".
QString RandomLetters();
// When the race's second key is empty, makes it 15 letters (three RandomLetters); a key already set stays.
void EnsureRaceIdTwo(RaceType& race);
