#include "reports/ReportsReset.h"

#include "reports/PrintPreview.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"

void ResetReports() {
    PrintReport = TextReport();
    PrintIncludeRadio = 2;
    StartListOptions = StartListOptionsType();
}
