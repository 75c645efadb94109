#include "mainwindow/ProgramState.h"

#include "displays/CustomScoreboard.h"
#include "displays/Scoreboard.h"
#include "mainwindow/CompetitorList.h"
#include "mainwindow/DiagnosticsCapture.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/ZipCodes.h"
#include "online/Diagnostics.h"
#include "online/LiveResultsSender.h"
#include "online/MyHTTPPostThreaded.h"
#include "online/USCSALib.h"
#include "online/UploadQueue.h"
#include "platform/DebugLog.h"
#include "platform/NetSettings.h"
#include "race/CustomReportDef.h"
#include "race/CustomReportLanguage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/ImportExportTypes.h"
#include "race/PointsData.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/Sort.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "race/XMLFiles.h"
#include "reports/GraphicsReport.h"
#include "reports/TeamScoring.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerSetupWindow.h"
#include "timerinput/TimingScreen.h"
#include "timing/TimingHost.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <memory>

void ResetProgramState() {
    // A save still being written belongs to the state that goes away: it ends first.
    TimingSave::Reset();
    // The registries first: nothing below reaches a window that is going away.
    TimingScreens::Clear();
    TimingOutputsRegistry::Set(nullptr);
    TimingHostRegistry::Set(nullptr);
    TimerSetup::Register(nullptr);
    Diagnostics::Register(nullptr);
    SetCompetitorBlock(nullptr);

    // The race record is large: a fresh one is built on the heap and moved in.
    {
        std::unique_ptr<RaceType> fresh(new RaceType);
        Race = std::move(*fresh);
    }
    ChangeSequence = 0;
    LastChangeStamp = 0;
    RaceHeader = RaceHeaderType();
    CustomReportDef = CustomReportType();
    ResetCustomReportLanguage();
    ResetGraphicsReport();
    for (int i = 1; i <= MaxCompSlots; ++i)
        SortKeys[i] = 0;
    BibboChoice = BibboChoiceType();

    // Settings and folders.
    Defaults = DefaultsType();
    DefaultsControls = DefaultsControlsType();
    ImportOptions = ImportType();
    ExportOptions = ExportType();
    ResetNetSettings();
    DataFolder.clear();
    DefaultFolder.clear();
    MyDocumentsPath.clear();
    ZipCodeFolder.clear();
    InstallationRef = 0;

    // Files: saving, backups, reading.
    ResetSaveGuards();
    SafeSaveLastError.clear();
    FileErrorReportingOn = false;
    FileMenuOriginalSize = 15;
    LastBackupStamp = 0;
    BackupTime = QDateTime();
    XmlFile.Close();
    XmlFromMemory = false;
    XmlLines.clear();
    XmlLineCount = 0;
    XmlLineIndex = 0;
    LoadingRaceFile = false;
    RaceLoadedAt = QDateTime();
    LastLoadFailed = false;
    LastFailedRaceFile.clear();
    ReadOnlyRaceFile.clear();

    // The timing log, the points table as the points window starts it, the undo lists.
    ClearLog();
    for (int place = 1; place <= PointsPlaces; ++place)
        SetPointsText(place, QString());
    SetDefaultPoints();
    ResetTeamScoring();
    for (UndoListType* list : {&SingleFalseStartUndo, &SingleFalseFinishUndo, &LeftFalseStartUndo, &LeftFalseFinishUndo,
                               &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListClear(*list);

    // The timer connection (ports closed, raw data emptied) and the recorder with its impulse queue.
    ResetTimerLink();
    ResetRecorder();
    Heartbeat().Reset();
    // The scoreboards: fresh boards, the production routes.
    ResetScoreboards();
    ResetCustomScoreboard();
    // The timing log's copy to a serial port is opened only by a choice in its dialog.
    LogSerialCopy().Port().Close();

    // The competitor grid's column widths are laid out again for the race type.
    for (int c = 0; c <= 15; ++c)
        CompGridColWidths[c] = 0;

    // Live results and the collegiate member list.
    ClearUploadQueue();
    ClearHTTPPostBusy();
    HTTPPostErrorText.clear();
    ResetLiveResultsSender();
    DiagnosticsBuffer.clear();
    USCSACount = 0;

    DebugLog.clear();
    DebugLogLines = 0;
    DebugLogOn = false;
}
