#pragma once
// The live-results records: what the service is told about the race (header), each competitor (who, and what
// results), the competitors on course and the deletions; and the batch of the request in flight.
//
// A field is "|" + key + "=" + value. User texts go through EscapeUploadText, which keeps the record's own marks
// ("|", "~", "=") and the form encoding's ("%", "+", "&") out of the values: the service reads back what was typed.

#include "platform/OneBased.h"
#include "race/GeneralLib.h"

#include <QString>

// ---- Values and fields ----
QString EscapeUploadText(const QString& Text);
QString UploadField(const QString& Key, const QString& Value);

// ---- Header record ----
QString UploadColumnCaption(const QString& Name);
QString UploadColumnFields();
QString RaceTypeName();
QString FinalResultOptionName();
QString UploadHeaderRecord(const RaceType& race);
// The names chosen for the service's "Team" and "Class" columns ("Team" and "Class" until one is chosen).
QString BVTeamColumnName();
QString BVClassColumnName();
const QStringList& BVColumnItems();

// ---- Competitor and result records ----
QString GroupFieldValue(const QString& Name, const CompType& Competitor);
// Build the record and store it in BVCompRecord / BVResultRecord (a competitor without an id gets one first).
void UploadCompetitorRecord(CompType& Competitor);
void UploadResultRecord(CompType& Competitor);

// ---- On-course and delete records ----
// Adds the competitor's id ("|q=") when the bib is a competitor and the time text reads as a time.
void AddOnCourseItem(QString& Record, const QString& Bib, const QString& Course, const QString& TimeText,
                     const QString& RunText);
// From the single course or dual course screen that shows (through the timing-screen registry).
QString UploadOnCourseRecords(RaceType& race);
QString UploadDeleteRecord(const RaceType& race);

// ---- The batch of the request in flight ----
constexpr int UploadBatchSize = 1000;
enum UploadStates {
    UploadNothing = 0,
    UploadHeader = 1,
    UploadDeletes = 2,
    UploadCompetitors = 3,
    UploadResults = 4,
    UploadOnCourse = 5
};
extern int UploadState;
extern int UploadRecordCount;
extern OneBased<QString, UploadBatchSize>& UploadRecords;
extern OneBased<int, UploadBatchSize>& UploadRecordComp;
extern int UploadNonce;
// The competitor slot whose records BVTimer2 rebuilt last.
extern int UploadRecordCursor;

void ClearUploadRecordQueue();
