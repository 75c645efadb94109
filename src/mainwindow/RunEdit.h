#pragma once
// What the result-time dialogs compute, kept apart from their controls: the status list's items,
// inserting and deleting runs in the editor's working copy, and the elapsed, split and lap texts.

#include "race/GeneralLib.h"

#include <QString>
#include <QStringList>

// The "Status" list: "DNS", "TIME", "DNF", "DSQ". -1 = no item (status 0, none).
int StatusToStatusItem(qint32 status);
qint32 StatusItemToStatus(int item);

// Entry r (1-based) of the working copy: a zero-filled run inserted before it, or the entry removed
// (the entries after it move up). An r outside the list is ignored.
void InsertTimeEntry(TimeArrayType& times, int r);
void DeleteTimeEntry(TimeArrayType& times, int r);

// A time of day as the dialogs show it: h:mm:ss.fff trimmed, empty for 0.
QString TimeFieldText(qint32 ms);
// Finish - start cut to whole hundredths, as h:mm:ss.hh trimmed; empty unless the start is before the finish.
QString ElapsedFieldText(qint32 start, qint32 finish);

// The interval between two typed times: empty unless both texts are accepted (warnings shown) and b is later.
QString IntervalText(const QString& a, const QString& b);

// The eleven displays of the intermediates dialog from its field texts.
// Single and dual course races ("Elapsed from Start"): display n (1..6) is start -> intermediate n.
// XC/MTB/running races ("Lap Time"): the laps between start, the intermediates in use and the finish.
QStringList IntermediateDisplays(bool xc, int numIntermediates, const QString& start, const QStringList& ints,
                                 const QString& finish);

// A typed result the time edit dialog can store: empty, a status code (DNF, DNS, DSQ and their letters,
// NONE) or a time that TimeTextToMS accepts; otherwise its warning is shown (when showMessages) and false.
bool ResultTextAccepted(const QString& text, bool showMessages);

// Penalty seconds as typed: a negative number or no number is 0; held to what fits in milliseconds.
qint32 PenaltySecondsFromText(const QString& text);
