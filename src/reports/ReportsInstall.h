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
// The graphics report entries: the "Report Options" window, the report's own questions, the report laid out on
// A4 pages, uploaded when asked for and previewed.
void StartList4Click();
void N2Columns1Click();
void N3Columns1Click();
void N4Columns1Click();
void RaceResults2results1Click();
void ResultsbyClass3Click();
// The intermediates report of the kind (0..7), asking whether to add speed-trap data when askSpeeds; no
// progress window.
void IntermediateReportClick(int kind, bool askSpeeds);
void Other1Click();
void DualrollingDragRaceReport1Click();
// "Upload User PDF to Brisvane": a PDF the user chose, under a name of at most 20 characters, to the live
// results of the registered race.
void UploadUserPDFtoBrisvane1Click();
