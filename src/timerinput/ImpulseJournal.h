#pragma once
// The impulse journal: every impulse the recorder takes is appended to a text file and flushed to disk before
// the impulse goes on to a timing screen or the test grid, so that a crash or a power cut loses no time even
// between two saves of the race file. One file per race, named after the race file and kept in the race's
// backup folder: "<race name> impulses.txt". It is plain text, one line per impulse, fields split by a tab:
//   sequence, channel, the logical inputs of both mappings ("1/2", or "E" + bib for a net time), the time of
//   day (or the net time, "DNF"), the PC time of day, the bib, and the timer's line as received.
// Nothing reads it back: it is the timekeeper's record of what the timer sent.

#include <QString>
#include <QtGlobal>

namespace ImpulseJournal {

// The journal file of a race file.
QString FileFor(const QString& raceFile);
// The timer's text that the next impulses come from; the transports set it before they hand the impulses on.
void SetRawLine(const QString& text);
// Appends the impulse to the journal of the open race (RaceHeader.FileNameLabel) and flushes it to disk; without
// a race file name nothing is written. False when the line could not be written (the debug log says why; the
// impulse goes on all the same).
bool Append(int input1, int input2, int channel, qint32 timeMs, const QString& bib);
// Closes the open journal (program reset; the next Append opens the file of the race then open).
void Close();

} // namespace ImpulseJournal
