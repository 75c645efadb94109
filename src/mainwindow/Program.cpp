#include "mainwindow/Program.h"

#include "displays/CustomScoreboardInstall.h"
#include "displays/DisplaysInstall.h"
#include "displays/ScoreboardInstall.h"
#include "mainwindow/About.h"
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/DiagnosticsCapture.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/EditTOD.h"
#include "mainwindow/EditTODIntermediates.h"
#include "mainwindow/EditTime.h"
#include "mainwindow/Export.h"
#include "mainwindow/Import.h"
#include "mainwindow/Improvements.h"
#include "mainwindow/IntermediateSort.h"
#include "mainwindow/ListToolsInstall.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainTimingHost.h"
#include "mainwindow/ProgramState.h"
#include "mainwindow/SoftwareUpdate.h"
#include "mainwindow/TimeOptions.h"
#include "mainwindow/UpdateCheck.h"
#include "online/Diagnostics.h"
#include "online/LiveResultsExtra.h"
#include "online/MyHTTPPostThreaded.h"
#include "online/OnlineInstall.h"
#include "online/USCSAInstall.h"
#include "online/UploadQueue.h"
#include "platform/Dialogs.h"
#include "platform/NetSettings.h"
#include "platform/SingleInstance.h"
#include "race/Bibbo.h"
#include "race/GeneralLib.h"
#include "race/Notes.h"
#include "race/RaceEvents.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/CustomReportsInstall.h"
#include "reports/EditCustomReport.h"
#include "reports/GraphicsReport.h"
#include "reports/Print.h"
#include "reports/ReportsInstall.h"
#include "reports/TeamScoringInstall.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimingTest.h"
#include "timerinput/TimingTestInstall.h"
#include "timing/TimingInstall.h"
#include "timing/XCTiming.h"

#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (MainForm) {
            int status = 0;
            char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
            MainForm->AppException(QString::fromLatin1(status == 0 && name ? name : typeid(e).name()));
            std::free(name);
        }
    } catch (...) {
        if (MainForm)
            MainForm->AppException(QStringLiteral("unknown"));
    }
    return false;
}

void SetStartValues() {
    ResetProgramState();
    LoadNetSettings();
    ClearHTTPPostBusy();
    GetInstallationRef();
    ResetSaveGuards();
    FileErrorReportingOn = true;
    XmlFromMemory = false;
    DebugLog.clear();
    DebugLogLines = 0;
    DebugLogOn = false;
}

bool TakeSingleInstance(SingleInstance& lock) {
    if (lock.TryAcquire())
        return true;
    MessageDlg(
        QStringLiteral("Gondrel Software\r\rProgram is already running. You can not start more than one instance"),
        mtError, mbOK);
    return false;
}

namespace {
// The diagnostics capture of the online windows, as the main window asks for it.
class OnlineDiagnosticsCapture : public DiagnosticsCapture {
public:
    bool CaptureOn() const override { return DiagnosticsCaptureOn(); }
    void SaveInitialDiagnostics() override { SaveOnlineInitialDiagnostics(); }
    void SendDiagnosticsAtClose() override { ::SendDiagnosticsAtClose(); }
    void ShowCaptureDiagnostics() override { ::ShowCaptureDiagnostics(); }
    void ClearDiagnostics() override { ::ClearDiagnostics(); }
};
OnlineDiagnosticsCapture onlineDiagnostics;

// The live-results page on the main window, the e-mail and diagnostics windows, and the menu entries and close
// steps they serve.
void InstallOnlineWindows() {
    InstallOnline(*MainForm);
    Diagnostics::Register(&onlineDiagnostics);
    // Every raw timer line, and what the timer's parser writes of the lines it reads, go to the capture too (it
    // keeps them only while capture is on).
    QObject::connect(&TimerLink(), &TimerConnection::RawLineCompleted, MainForm,
                     [](const QString& line) { AddToDiagnostics(line); });
    QObject::connect(&TimerLink(), &TimerConnection::DiagnosticsLine, MainForm,
                     [](const QString& line) { AddToDiagnostics(line); });
    InstallUSCSA(*MainForm);
    // The live results and the print preview meet here: a report attached in the preview waits in the live
    // results' queue, a report fetched back from the service shows in the preview, and the page's "Upload PDF"
    // is the report menu's user PDF upload.
    SetReportAttacher([](const QString& name, const QString& text) {
        return AddToUploadQueue(QLatin1Char('R'), 9, QString(), name, text);
    });
    SetAttachedReportViewer(ShowAttachedReport);
    MainForm->InstallEntry(QStringLiteral("BVUploadPDFButton"), UploadUserPDFtoBrisvane1Click);
}
} // namespace

// In the order of the program's start-up list; the windows of parts not built yet join it as they land.
void CreateStartUpForms() {
    MainForm = new TMainForm;
    InstallListTools(MainForm, InstallCompetitorGrid(MainForm));
    InstallImport(MainForm);
    InstallExport(MainForm);
    InstallReports(*MainForm);
    // The graphics report upload goes out through the live-results post.
    SetGraphicsReportPoster([](const QString& url, const QString& body, QString& reply, QString& error) {
        const bool sent = HTTPPostAndWait(url, body, reply);
        error = HTTPPostErrorText;
        return sent;
    });
    InstallTeamScoring(*MainForm);
    static struct : IntermediateSortChooser {
        bool ChooseIntermediateSplit(QString& code) override { return IntermediateSplitForCustomReport(code); }
    } intermediateSplit;
    IntermediateSortChoosers::Register(&intermediateSplit);
    MainForm->InstallEntry("PrinterSetup1", PrinterSetup1Click);
    EditCompForm = new TEditCompForm;
    AboutBox = new TAboutBox;
    InstallTimingTest(*MainForm);
    InstallScoreboards(*TimingTestForm);
    InstallCustomScoreboard(*TimingTestForm);
    InstallTimingScreens(*MainForm);
    InstallMainTimingHost(MainForm);
    InstallDisplays(MainForm,
                    [] {
                        int top = 0, bottom = 0;
                        if (CompetitorGrid)
                            CompetitorGrid->Selection(top, bottom);
                        return top;
                    },
                    {TimingScreenHost(TimingScreenKind::SingleCourse), TimingScreenHost(TimingScreenKind::DualCourse),
                     TimingScreenHost(TimingScreenKind::DualDragCourse), TimingTestForm});
    QObject::connect(MainForm, &TMainForm::DakFormToCreate, MainForm, CreateDakForm);
    QObject::connect(MainForm, &TMainForm::DakFormToFree, MainForm, FreeDakForm);
    MainForm->InstallEntry(QStringLiteral("Display1"), ToggleTODDisplay);
    MainForm->InstallEntry(QStringLiteral("Hide1"), ToggleTODDisplay);
    MainForm->InstallEntry(QStringLiteral("EditTextonDisplay1"), ShowTODEditor);
    MainForm->InstallEntry(QStringLiteral("DakButton1"), ShowDakControl);
    MainForm->InstallEntry(QStringLiteral("DakButton2"), ShowDakControl);
    MainForm->InstallEntry(QStringLiteral("ToDakButton"), ToDakButtonClick);
    // The XC screen's custom-report button and custom-scoreboard radio, each from its own subsystem.
    InstallXCCustomReports(*XCTimingForm);
    InstallXCCustomScoreboard(*XCTimingForm);
    SoftwareUpdatesForm = new TSoftwareUpdatesForm;
    SoftwareUpdateForm = new TSoftwareUpdateForm;
    BibboForm = new TBibboForm;
    EditTODIntermediatesForm = new TEditTODIntermediatesForm;
    EditTimeForm = new TEditTimeForm;
    TimeOptionsForm = new TTimeOptionsForm;
    TODHelpForm = new TTODHelpForm;
    NotesForm = new TNotesForm;
    EditTODForm = new TEditTODForm;
    InstallOnlineWindows();
    MainForm->UpdateWindowEntries();
}

namespace {
template <typename T> void Free(T*& form) {
    delete form;
    form = nullptr;
}
} // namespace

void DestroyStartUpForms() {
    Free(EditTODForm);
    Free(NotesForm);
    Free(TODHelpForm);
    Free(TimeOptionsForm);
    Free(EditTimeForm);
    Free(EditTODIntermediatesForm);
    Free(BibboForm);
    Free(SoftwareUpdateForm);
    Free(SoftwareUpdatesForm);
    UninstallDisplays();
    UninstallMainTimingHost();
    UninstallTimingScreens();
    UninstallScoreboards();
    UninstallCustomScoreboard();
    UninstallTimingTest();
    Diagnostics::Unregister(&onlineDiagnostics);
    UninstallUSCSA();
    UninstallOnline();
    Free(AboutBox);
    Free(EditCompForm);
    Free(MainForm);
    CompetitorGrid = nullptr; // it lived on the main window's page
}

int StartProgram(SingleInstance& lock) {
    SetStartValues();
    if (!TakeSingleInstance(lock))
        return 0;
    // The program's title "Gondrel Quorvale!" is in the main window's caption. It is not made Qt's application
    // display name: the window system would append that to every caption ("... Gondrel Test.xml — Gondrel
    // Quorvale!"), so no window would show the caption it sets.
    CreateStartUpForms();
    // An unwritable default folder asks the program to end once its message has been seen (the main window's
    // start-up finds it out, so the request goes with the window).
    QObject::connect(&Events(), &RaceEvents::ProgramEndRequested, MainForm,
                     [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    if (!MainForm->FormShow())
        return 0;
    MainForm->show();
    return -1;
}
