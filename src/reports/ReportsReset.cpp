/*
 * Returns the shared report state to its start values with fresh objects and the units' own reset
 * routines, and registers no sort chooser.
 */
#include "reports/ReportsReset.h"

#include "reports/GraphicsReport.h"
#include "reports/IntermediateSortChooser.h"
#include "reports/PrintPreview.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"
#include "reports/TeamScoring.h"

void ResetReports() {
    PrintReport = TextReport();
    PrintIncludeRadio = 2;
    StartListOptions = StartListOptionsType();
    ResetTeamScoring();
    ResetGraphicsReport();
    IntermediateSortChoosers::Register(nullptr);
}
