#pragma once
// The reports' part of the main window: the windows they reuse (print preview, start-list options, print
// options, class selection), the competitor page's "Print" button with its pop-up menu, and the report entries
// of that menu and of File > Print. The main window keeps only the menus' skeleton; its menus are found through
// the install door by their object names and filled here. Entries of reports not built yet are present and
// disabled.

class InstallHost;

void InstallReports(InstallHost& host);

// The report entries (the selected block of the competitor grid, the options dialogs, the preview).
void StartList2Click();
void RaceResult1Click();
void RaceResultsunlimitedruns1Click();
void ResultsbyClass1Click();
