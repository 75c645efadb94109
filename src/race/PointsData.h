#pragma once
// The team-scoring points table: the points text of places 1..200, as the points window's grid holds it.
// The race file writes and reads these texts unchanged; the team scoring reads them as numbers.

#include <QString>
#include <QStringList>
#include <functional>

constexpr int PointsPlaces = 200;

// The text of place 1..200 (a bad place throws std::out_of_range).
QString PointsText(int place);
void SetPointsText(int place, const QString& text);
// The points of a place as a number (0 for a text that is no number).
qint32 PointsValue(int place);

// The default table: a curve from 1000 down to 1 for places 1..100; places 101..200 are left as they are.
void SetDefaultPoints();
// Every place "0".
void SetAllPointsZero();
// Place 1 gets start, place 2 start - 1, and so on down to 1; every later place "0".
void SetPointsFromAValue(int start);

// Every cell as the decimal text of its number ("0" for a text that is no number), as leaving the grid does.
void NormalizePointsTexts();

// Grows by one with every change of the table (a reader that keeps what it computed from the table compares it).
qint64 PointsGeneration();

// The points file: "<?xml version='1.0' ?>", "<GondrelPoints>", "  <Pn>text</Pn>" for n = 1..200 and
// "</GondrelPoints>".
QStringList PointsFileLines();
// Takes the points of the file's lines: after the line of the root tag "GondrelPoints", every "Pn" line with n
// 1..200 sets place n to its text unchanged, up to "/GondrelPoints". Lines holding a "?" or no "<" are passed
// over. False (and the table as it was) when the root tag never appears.
bool ReadPointsFileLines(const QStringList& lines);

// After a routine here or a file reader changed the table: emits Events().PointsChanged.
void NotifyPointsChanged();
