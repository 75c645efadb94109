/*
 * Holds the current report definition and resets a given one to its starting layout.
 */
#include "race/CustomReportDef.h"

CustomReportType CustomReportDef;

void InitCustomReportDef(CustomReportType& def) {
    def = CustomReportType();
    def.ToP.Lines.NumLines = 3;
    def.NClass.Lines.NumLines = 3;
    def.Header.NumLines = 3;
    def.Comp.NumLines = 1;
    def.OtherLinesPerPage = 64;
}
