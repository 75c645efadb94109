#include "race/RaceReset.h"

#include "race/CustomReportDef.h"
#include "race/CustomReportLanguage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/ImportExportTypes.h"
#include "race/PointsData.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/Sort.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "race/XMLFiles.h"

#include <memory>

void ResetRace() {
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
    for (int i = 1; i <= MaxCompSlots; ++i)
        SortKeys[i] = 0;
    BibboChoice = BibboChoiceType();

    // Settings and folders.
    Defaults = DefaultsType();
    DefaultsControls = DefaultsControlsType();
    ImportOptions = ImportType();
    ExportOptions = ExportType();
    DataFolder.clear();
    DefaultFolder.clear();
    MyDocumentsPath.clear();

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
    for (UndoListType* list : {&SingleFalseStartUndo, &SingleFalseFinishUndo, &LeftFalseStartUndo, &LeftFalseFinishUndo,
                               &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListClear(*list);
}
