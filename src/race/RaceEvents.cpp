/*
 * Builds the program's one notifier on the first call to Events.
 */
#include "race/RaceEvents.h"

RaceEvents& Events() {
    static RaceEvents events;
    return events;
}
