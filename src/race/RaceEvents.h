#pragma once
// The change notices of the race data, as signals of one notifier object.
//
// A core routine that changes something a window shows emits the notice; every window that follows it connects
// with itself as the context object, so a window that is destroyed is disconnected by Qt and any number of windows
// may follow one notice. Connections are direct: the window has done its part when the emit returns, in the order
// the windows connected.

#include "race/GeneralLib.h"
#include "race/TimingData.h"
#include "race/UndoLists.h"

#include <QObject>
#include <QString>
#include <QStringList>

class RaceEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // ---- Race header ----
    // A core routine changed the header model (reset, file read, a handler's side effects): the header
    // controls are refreshed from it.
    void HeaderChanged();
    // The race type or an option changed: the main window adjusts itself to the header.
    void HeaderOptionsChanged();
    // The team-scoring method changed: its option panels and menu entries are shown.
    void TeamScoringMethodChanged();
    // The collegiate association box was applied: its send button follows it and, when on, the member list is
    // loaded.
    void USCSAEventChanged(bool on);
    // The collegiate member list's date text ("List Downloaded: ...") to show, and a download starting or ending.
    void USCSAListDateShown(const QString& text);
    void USCSAListDownloading(bool on);
    // The race's live-results registration may have changed: the live-results controls follow it.
    void LiveResultsChanged();

    // ---- The race and its file ----
    // The intermediate settings are to be shown on the intermediates page.
    void IntermediatesToShow(const IntermediatesDataType& settings);
    // The race's notes are to be shown in the notes window (when it is showing).
    void NotesToShow(const NotesType& notes);
    // A race file is about to be written (every attempt, before its checks): the main window restarts the
    // automatic-save clock.
    void RaceFileSaving();
    // The race is about to be put into its file: a window that holds edits of the race not yet in it (the
    // notes window) copies them in now.
    void RaceFileWriting();
    // A race file was read: the caption shows its name.
    void RaceFileRead();
    // The competitor list was replaced by a file's: the grid goes to its first competitor.
    void CompetitorListReplaced();
    // The race file could not be opened (locked): the open dialog is shown, without saving the race first.
    void OpenRaceRequested();
    // The timer set-up window's raw-data text: emptied, and one line of an older file's RawData block.
    void TimerRawDataCleared();
    void TimerRawDataLineRead(const QString& line);

    // ---- Settings ----
    // The timer settings were read from the settings file: the timer set-up window takes its working copy.
    void TimingDataLoaded(const TimingDataType& data);
    // The list of races used last changed: the File menu shows these captions.
    void RecentRacesChanged(const QStringList& captions);
    // The program cannot go on (no writable data folder); the user has been told.
    void ProgramEndRequested();

    // ---- Timing log, points, undo ----
    // A line was added to the timing log. printPage: the page it completes is to be printed.
    void TimingLogLineAdded(const QString& line, bool printPage);
    // The timing log was emptied: the showing window empties its text and shows page 1 again.
    void TimingLogCleared();
    // A routine or a file reader changed the points table.
    void PointsChanged();
    // One undo button of the timing screens is to be shown or hidden (only when that changes).
    void UndoButtonVisibleChanged(UndoButton button, bool visible);
};

// The one notifier of the program.
RaceEvents& Events();
