#pragma once
// No time lost while timing. While a timing screen shows, the race file (with the timing log) is saved within a
// second of every change: every impulse taken and every operator action marks a competitor changed or adds log
// lines, and the schedule saves once the changes have rested 200 ms, so a burst of impulses makes one save. The
// window builds the bytes; the writer thread (race/BackgroundSave.h) writes, flushes and renames them.
//
// With every save goes the record of who is on course ("<race name> on course.txt" in the race's backup folder):
// the screen's kind and, in start order, each competitor's bib, course, run and start. A screen that closes
// cleanly has nobody on course and removes the record; a record found when a screen opens therefore means the
// program ended in the middle of timing, and the screen puts those competitors back on course. A competitor
// made DNF by the operator or the maximum time left the screen's on-course list, so the next save's record no
// longer holds it and it is never put back.
//
// Any timing screen uses it in three calls: ScreenOpened when it shows (and puts back what it returns),
// ScreenClosed when it closes, and OnCourseRows of its TimingScreen, which the save reads.

#include "timerinput/TimingScreen.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// A run that was on course, as the record keeps it.
struct OnCourseRun {
    QString Bib;
    int Course = 1;
    int Run = 0;            // run entry number (1..)
    qint32 Start = 0;       // the run's start time of day
    qint32 SystemStart = 0; // the PC time of day of the start
};

namespace TimingSave {

// The record of who is on course of a race file.
QString OnCourseFileFor(const QString& raceFile);

// A timing screen of this kind is showing: the automatic save runs from now on. Returns, in start order, the runs
// the record of an unclean end holds for this kind of screen, each checked against the race (the competitor
// there, the run started at that time and not finished); the timing log gets a line for each. The record is
// then consumed: a second call returns nothing.
QList<OnCourseRun> ScreenOpened(TimingScreenKind kind);
// The screen closed (nobody on course): the race is saved and the record removed.
void ScreenClosed();
// Saves at the next step whatever happened (an action that changed a run without marking a competitor).
void ChangeMade();

// One step of the schedule: its timer runs it every 100 ms; tests call it with their own clock (monotonic ms).
void Tick(qint64 nowMono);
// Saves now if anything changed since the last save and waits until it is on disk (tests, program end).
void Flush();
// Forgets the schedule's state (program reset).
void Reset();

// The record's lines as the save writes them, from the showing screen's OnCourseRows.
QByteArray OnCourseRecordBytes(TimingScreenKind kind, const QList<OnCourseRow>& rows);

} // namespace TimingSave
