#pragma once
// The "Custom Report" submenus of the report menus: Print and Edit list the report files of the races folder
// (rebuilt each time the submenu opens), New designs a report. One call per menu, from the reports' install.

#include <QStringList>

class InstallHost;
class QAction;
class QMenu;

struct CustomReportMenuNames {
    const char* Menu;  // the "Custom Report" submenu
    const char* Print; // its "Print" list
    const char* New;   // its "New" entry
    const char* Edit;  // its "Edit" list
};

// Adds the submenu to menu before the entry (null: at the end).
QMenu* AddCustomReportMenu(QMenu* menu, QAction* before, const CustomReportMenuNames& names);
// The report names of the races folder's ".GondrelReport" files, sorted.
QStringList CustomReportNames();
// The XC screen's "Custom Report" button, through the screen's install door: a click fills the screen's
// "CustomReportPopup" with Print (a list of the reports), New and Edit (the list again) and shows it beside the
// button.
void InstallXCCustomReports(InstallHost& xcHost);
