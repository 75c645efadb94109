/*
 * Builds the two report menus and the competitor page's print button, and runs what the user picks
 * there. InstallReports creates the forms first and then fills the menus; the click handlers read
 * those forms through global pointers and give up when one they check is null. Text reports call
 * PrintForm directly and end in ShowPreview, while graphics reports hold GraphicsOutput on for the
 * whole run and end in GenerateReport. Sorting, when the user ticks it, reorders the block itself
 * before the rows are made, so the new order outlasts the report. The click handlers connected
 * here run inside Guarded.
 */
#include "reports/ReportsInstall.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "platform/NetSettings.h"
#include "platform/ProcessMessages.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "reports/CustomReportsInstall.h"
#include "reports/GraphicsReportForms.h"
#include "reports/IntermediateReports.h"
#include "reports/PDFSaveName.h"
#include "reports/Print.h"
#include "reports/PrintClassSelection.h"
#include "reports/PrintOptions.h"
#include "reports/RaceResults.h"
#include "reports/StartListOptions.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

namespace {
const char* Unit = "Main";

// The box layout under root that holds the widget, or null.
QBoxLayout* LayoutHolding(QLayout* root, QWidget* widget) {
    // The recursion below passes item->layout(), which is null for widgets and spacers, so null
    // ends the search of that branch.
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        // When the widget sits directly in a layout of another kind, such as a grid, the cast
        // gives null and the caller gets no strip to insert into.
        if (item->widget() == widget)
            return qobject_cast<QBoxLayout*>(root);
        if (QBoxLayout* inner = LayoutHolding(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

// Adds one action to the menu ahead of before, or at the end when before is null. Successive calls
// with the same before land in call order, since each new action goes directly in front of it. An
// action without a handler is disabled, which also serves for the section headings; the caller may
// enable it again after connecting it itself.
QAction* Entry(QMenu* menu, QAction* before, const char* name, const QString& caption, void (*handler)() = nullptr) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, action);
    if (handler)
        QObject::connect(action, &QAction::triggered, menu, [handler] { Guarded(Unit, __LINE__, handler); });
    else
        action->setEnabled(false);
    return action;
}

void ShowPreview() {
    if (PrintForm)
        PrintForm->ShowModal();
}

// True only when the form exists and was accepted, so a caller may use PrintOptionsForm without
// its own null check after a true result.
bool AskOptions(const QString& caption) {
    return PrintOptionsForm && PrintOptionsForm->ShowModal(caption) == mrOk;
}

// Entries given timer go in front of that existing action in the order written here, and those
// given nullptr go after everything already in the menu. If the action is not found, timer is null
// and all entries are simply appended. The object names are what other code can find the actions
// by, so they have to stay unique within the menu.
void FillPrintMenu(QMenu* menu) {
    QAction* timer = menu->findChild<QAction*>(QStringLiteral("ReportsToTimerMenuItem"));
    Entry(menu, timer, "GraphicsReports1", QStringLiteral("__________ \"Graphics\" Reports __________"));
    Entry(menu, timer, "StartList4", QStringLiteral("&Start List"), StartList4Click);
    auto* condensed = new QMenu(QStringLiteral("&Condensed Start List"), menu);
    condensed->setObjectName(QStringLiteral("CondensedStartList1"));
    Entry(condensed, nullptr, "N2Columns1", QStringLiteral("2 Columns"), N2Columns1Click);
    Entry(condensed, nullptr, "N3Columns1", QStringLiteral("3 Columns"), N3Columns1Click);
    Entry(condensed, nullptr, "N4Columns1", QStringLiteral("4 Columns"), N4Columns1Click);
    menu->insertMenu(timer, condensed);
    Entry(menu, timer, "RaceResults2results1", QStringLiteral("&Race Results (first 2 results)"),
          RaceResults2results1Click);
    Entry(menu, timer, "ResultsbyClass3", QStringLiteral("Race Results (unlimited runs)"), ResultsbyClass3Click);
    auto* intermediates = new QMenu(QStringLiteral("&Intermediate Reports"), menu);
    intermediates->setObjectName(QStringLiteral("IntermediateReports1"));
    // kind is the number handed to IntermediateReportClick. ask is set for the odd kinds, whose
    // captions name no speed trap; only for these may the user be asked to add speed trap data.
    const struct {
        const char* name;
        const char* caption;
        int kind;
        bool ask;
    } kinds[] = {{"N0Intermediates1SpeedTrap1", "0 Intermediates, 1 Speed Trap", 0, false},
                 {"N1Intermediate1", "1 Intermediate", 1, true},
                 {"N1Intermediate1SpeedTrap1", "1 Intermediate, 1 Speed Trap", 2, false},
                 {"N2Intermediates1", "2 Intermediates", 3, true},
                 {"N2Intermediates1SpeedTrap1", "2 Intermediates, 1 Speed Trap", 4, false},
                 {"N3Intermediates1", "3 Intermediates", 5, true},
                 {"N3Intermediates1SpeedTrap1", "3 Intermediates, 1 Speed Trap", 6, false},
                 {"N4Intermediates1", "4 Intermediates", 7, true}};
    for (const auto& k : kinds) {
        QAction* entry = Entry(intermediates, nullptr, k.name, QString::fromLatin1(k.caption));
        // Entry disables an action made without a handler. A plain function pointer cannot carry
        // kind and ask, so the action is connected below by a lambda and has to be enabled by
        // hand.
        entry->setEnabled(true);
        // Copied by value because the table is local and gone by the time the action is triggered.
        const int kind = k.kind;
        const bool ask = k.ask;
        QObject::connect(entry, &QAction::triggered, menu,
                         [kind, ask] { Guarded(Unit, __LINE__, [&] { IntermediateReportClick(kind, ask); }); });
    }
    Entry(intermediates, nullptr, "Other1", QStringLiteral("Other..."), Other1Click);
    menu->insertMenu(timer, intermediates);
    QAction* drag = Entry(menu, timer, "DualrollingDragRaceReport1",
                          QStringLiteral("Dual \"rolling\" Drag Race Report"), DualrollingDragRaceReport1Click);
    Entry(menu, timer, "N15", QStringLiteral("__________ Original \"Text\" Reports __________"));
    AddCustomReportMenu(menu, timer, {"CustomReport1", "CustomReportPrint", "DesignNew1", "CustomReportEdit"});
    Entry(menu, timer, "StartList2", QStringLiteral("Start List"), StartList2Click);
    Entry(menu, timer, "RaceResult1", QStringLiteral("Race Results (2 results)"), RaceResult1Click);
    Entry(menu, timer, "RaceResultsunlimitedruns1", QStringLiteral("Race Results (unlimited runs)"),
          RaceResultsunlimitedruns1Click);
    Entry(menu, timer, "ResultsbyClass1", QStringLiteral("Results by Class"), ResultsbyClass1Click);
    Entry(menu, nullptr, "TeamResults1", QStringLiteral("Team Results"));
    Entry(menu, nullptr, "MNTeamResults1", QStringLiteral("MN Team Results"))->setVisible(false);
    QAction* userPdf = Entry(menu, nullptr, "UploadUserPDFtoBrisvane1", QStringLiteral("Upload User PDF to Brisvane"),
                             UploadUserPDFtoBrisvane1Click);
    // Disabled until the menu is first opened; from then on the aboutToShow handler sets the state
    // at each opening, so a change of race needs no other notice. The competitor page's button
    // pops up this same menu and gets the same update.
    userPdf->setEnabled(false);
    // The drag race report is offered only for a dual "rolling" drag race.
    // The user PDF goes up only for a race registered with the live results.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [drag, userPdf] {
        drag->setVisible(RaceHeader.RollingDragRaceCheckBox);
        userPdf->setEnabled(Race.RTRaceID != 0);
    });
}

// The second menu offers text reports only and shares their handlers with the print menu. Its
// object names differ from those of the print menu, so that a search by name finds the right
// action.
void FillFilePrintMenu(QMenu* menu) {
    QAction* timer = menu->findChild<QAction*>(QStringLiteral("ReportsToTimerMenuItem2"));
    AddCustomReportMenu(menu, timer, {"CustomReport2", "CustomReportPrint2", "New2", "CustomReportEdit2"});
    Entry(menu, timer, "StartList3", QStringLiteral("&Start List"), StartList2Click);
    Entry(menu, timer, "RaceResults1", QStringLiteral("&Race Results (2 Runs)"), RaceResult1Click);
    Entry(menu, timer, "RaceResultsunlimitedruns2", QStringLiteral("Race Results (unlimited runs)"),
          RaceResultsunlimitedruns1Click);
    Entry(menu, timer, "ResultsbyClass2", QStringLiteral("Results by &Class"), ResultsbyClass1Click);
    Entry(menu, nullptr, "TeamResults2", QStringLiteral("Team Results"));
}

// The competitor page's "Print" button, beside its "Other..." button; it pops up the print menu under itself.
void AddPrintButton(InstallHost& host, QMenu* printMenu) {
    auto* other = host.Find<QPushButton>(QStringLiteral("OtherButton"));
    if (!other || !other->parentWidget())
        return;
    QWidget* page = other->parentWidget();
    auto* button = NamedButton(page, QStringLiteral("PrintButton"), QStringLiteral("&Print"));
    // Inserting at the index of the other button puts the new one directly before it and moves the
    // other one place on.
    if (QBoxLayout* strip = LayoutHolding(page->layout(), other))
        strip->insertWidget(strip->indexOf(other), button);
    QObject::connect(button, &QPushButton::clicked, button, [button, printMenu] {
        // The point (0, height) is the button's lower left corner; popup needs it in screen
        // coordinates.
        Guarded(Unit, __LINE__, [&] { printMenu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    });
}
} // namespace

// One graphics report: the options window, then the report's own questions (ask, false ends), the progress
// window while the rows are made (build), the layout, upload and preview.
void RunGraphicsReport(const QString& title, const std::function<bool()>& ask, const std::function<void()>& build) {
    if (!PrintGraphicsNewForm || !PrintForm)
        return;
    // The destructor lowers the flag on each way out, cancelled dialogs and exceptions included.
    // Without that, a text report started later would run with GraphicsOutput still on.
    struct Mode {
        Mode() { GraphicsOutput = true; }
        ~Mode() { GraphicsOutput = false; }
    } mode;
    ReportTitle = title;
    if (PrintGraphicsNewForm->ShowModal() != mrOk)
        return;
    // An empty ask means that the report has no questions of its own. The questions come before
    // the progress window, so a cancel leaves nothing to hide.
    if (ask && !ask())
        return;
    if (GraphicsReportProgressForm)
        GraphicsReportProgressForm->FormShow();
    // build has to come before GenerateReport, which works on the rows made here.
    build();
    PrintGraphicsNewForm->GenerateReport();
    if (GraphicsReportProgressForm)
        GraphicsReportProgressForm->hide();
}

// Both lambdas take columns by value: the first hands it to the options form before that is shown,
// the second to the report.
void GraphicsStartList(const QString& title, int columns) {
    RunGraphicsReport(
        title,
        [columns] {
            if (!StartListOptionsForm)
                return false;
            StartListOptionsForm->NumColumns = columns;
            return StartListOptionsForm->ShowModal() == mrOk;
        },
        [columns] { PrintForm->StartList(StartOfBlock(), EndOfBlock(), columns); });
}

void StartList4Click() {
    GraphicsStartList(QStringLiteral("Start List"), 1);
}
void N2Columns1Click() {
    GraphicsStartList(QStringLiteral("Condensed Start List"), 2);
}
void N3Columns1Click() {
    GraphicsStartList(QStringLiteral("Condensed Start List"), 3);
}
void N4Columns1Click() {
    GraphicsStartList(QStringLiteral("Condensed Start List"), 4);
}

// Asks first about racers with more than two results, then for the options, and sorts last, so
// that a cancel at either dialog leaves the list order untouched.
void RaceResults2results1Click() {
    RunGraphicsReport(
        QStringLiteral("Race Results"),
        [] {
            // The count runs over the whole list, not just the block that is printed, so a racer
            // outside the block can also bring up the question.
            const int count = CountMoreThanTwoResults();
            if (count > 0 && MessageDlg(MoreThanTwoResultsQuestion(count), mtWarning, mbOKCancel) != mrOk)
                return false;
            if (!AskOptions(QStringLiteral("Sort by Final Result before printing")))
                return false;
            if (PrintOptionsForm->SortCheckBox->isChecked())
                SortForRaceResults(StartOfBlock(), EndOfBlock());
            return true;
        },
        [] { PrintForm->RaceResults(StartOfBlock(), EndOfBlock(), false); });
}

// Prints the unlimited report without class grouping, whatever the name suggests. Every run entry
// gets its line there, so there is no question about more than two results, and one sort by the
// final result is enough.
void ResultsbyClass3Click() {
    RunGraphicsReport(
        QStringLiteral("Race Results"),
        [] {
            if (!AskOptions(QStringLiteral("Sort by Final Result before printing")))
                return false;
            if (PrintOptionsForm->SortCheckBox->isChecked())
                SortByResult(FinalRun, StartOfBlock(), EndOfBlock(), true);
            return true;
        },
        [] { PrintForm->RaceResultsUnlimited(StartOfBlock(), EndOfBlock(), false); });
}

// Follows the steps of RunGraphicsReport but without the progress window, and asks about speed
// trap data only after the options window was accepted.
void IntermediateReportClick(int kind, bool askSpeeds) {
    if (!PrintGraphicsNewForm)
        return;
    struct Mode {
        Mode() { GraphicsOutput = true; }
        ~Mode() { GraphicsOutput = false; }
    } mode;
    ReportTitle = QStringLiteral("Intermediate Report");
    if (PrintGraphicsNewForm->ShowModal() != mrOk)
        return;
    // The tests run from left to right, so the dialog appears only for a kind that allows the
    // question and a race with at least one speed trap. In all other cases speeds is false.
    const bool speeds = askSpeeds && Race.Intermediates.NumST > 0 &&
                        MessageDlg(QStringLiteral("Add speed trap data?"), mtConfirmation, mbYesNo) == mrYes;
    GraphicsIntermediateReports(kind, StartOfBlock(), EndOfBlock(), speeds);
    PrintGraphicsNewForm->GenerateReport();
}

void Other1Click() {
    MessageDlg("More layouts of the intermediate report can be made. Please ask for the layout you need at " +
                   (Net().MakerWebAddress.isEmpty() ? Net().MakerSiteName : Net().MakerWebAddress) + ".",
               mtInformation, mbOK);
}

void DualrollingDragRaceReport1Click() {
    RunGraphicsReport(QStringLiteral("Dual Rolling Drag Race Report"), nullptr,
                      [] { PrintForm->DualRollingDragRaceReport(StartOfBlock(), EndOfBlock()); });
}

// Sends a PDF chosen by the user under a name of at most 20 characters. Each cancelled dialog ends
// it before anything is sent.
void UploadUserPDFtoBrisvane1Click() {
    // The menu entry's state dates from the last opening of the menu, so the race is tested again
    // here.
    if (Race.RTRaceID == 0)
        return;
    QString file;
    if (!OpenFileDialog(QStringLiteral("Select PDF"), QString(), QStringLiteral("PDF File (*.pdf)"), file) ||
        file.isEmpty())
        return;
    if (!PDFSaveNameForm)
        return;
    // The name proposed is the file's without its extension (the last four characters), cut to 20.
    const QString fileName = QFileInfo(file).fileName();
    PDFSaveNameForm->FNameLabel->setText(fileName);
    // For example, "results.pdf" has 11 characters, so the first 7 are kept and "results" is
    // proposed. A file name of fewer than 4 characters would give a negative length, which left()
    // takes as the whole string; qMax turns it into 0 and the proposal is empty.
    PDFSaveNameForm->FNameEdit->setText(fileName.left(qMax(0, int(fileName.size()) - 4)).left(20));
    if (PDFSaveNameForm->ShowModal() != mrOk)
        return;
    // Cut again, because the user may have typed a longer name than the one proposed.
    const QString name = PDFSaveNameForm->FNameEdit->text().left(20);
    if (GraphicsReportProgressForm) {
        // Nothing is generated here: only the upload line shows.
        GraphicsReportProgressForm->FormShow();
        GraphicsReportProgressForm->GeneratingReportLabel->hide();
        GraphicsReportProgressForm->UploadingLabel->show();
        // Lets the window paint its changed labels before the upload call is entered.
        ProcessMessages();
    }
    QString message;
    const bool sent = UploadPdfFile(Race.RTRaceID, name, file, GraphicsReportPosterFunction(), &message);
    if (GraphicsReportProgressForm) {
        GraphicsReportProgressForm->UploadingDone();
        // Keeps the window up for a moment after the upload, with messages still handled, before
        // it is hidden.
        WaitProcessingMessages(750);
        GraphicsReportProgressForm->hide();
    }
    // message is filled in by UploadPdfFile and shown only after a failure, once the progress
    // window is out of the way.
    if (!sent)
        MessageDlg(message, mtWarning, mbOK);
}

// The text counterpart of the one-column start list: GraphicsOutput is not raised, and the result
// goes to the preview.
void StartList2Click() {
    if (!StartListOptionsForm || !PrintForm)
        return;
    StartListOptionsForm->NumColumns = 1;
    if (StartListOptionsForm->ShowModal() != mrOk)
        return;
    PrintForm->StartList(StartOfBlock(), EndOfBlock(), 1);
    ShowPreview();
}

void RaceResult1Click() {
    if (!PrintForm)
        return;
    const int count = CountMoreThanTwoResults();
    if (count > 0 && MessageDlg(MoreThanTwoResultsQuestion(count), mtWarning, mbOKCancel) != mrOk)
        return;
    if (!AskOptions(QStringLiteral("Sort by Final Result before printing")))
        return;
    // Read once, after the dialogs, so that the sort and the report cover the same slots.
    const int first = StartOfBlock();
    const int last = EndOfBlock();
    if (PrintOptionsForm->SortCheckBox->isChecked())
        SortForRaceResults(first, last);
    PrintForm->RaceResults(first, last, false);
    ShowPreview();
}

void RaceResultsunlimitedruns1Click() {
    if (!PrintForm || !AskOptions(QStringLiteral("Sort by Final Result before printing")))
        return;
    const int first = StartOfBlock();
    const int last = EndOfBlock();
    if (PrintOptionsForm->SortCheckBox->isChecked())
        SortByResult(FinalRun, first, last, true);
    PrintForm->RaceResultsUnlimited(first, last, false);
    ShowPreview();
}

// Needs each class to be one unbroken stretch of the block before anything is sorted or printed by
// class.
void ResultsbyClass1Click() {
    if (!PrintForm)
        return;
    const int first = StartOfBlock();
    const int last = EndOfBlock();
    // SortForResultsByClass works on stretches of equal class. With the classes A, B, A in slots 1
    // to 3 it would see three stretches of one racer each, and the two racers of A would never be
    // compared. Declining the class sort therefore ends the report.
    if (!ClassesAreGrouped(Race.Comp, first, last)) {
        if (MessageDlg(QStringLiteral("Competitors are not currently sorted by Class!\r\rSort now?"), mtConfirmation,
                       mbYesNo) != mrYes)
            return;
        SortByClass(first, last, true);
    }
    if (!AskOptions(QStringLiteral("Sort by Final Result within each class")))
        return;
    // Reorders racers only inside their class, so the grouping made sure of above is kept.
    if (PrintOptionsForm->SortCheckBox->isChecked())
        SortForResultsByClass(first, last);
    PrintForm->RaceResults(first, last, true);
    ShowPreview();
}

// Creates each form only while its global pointer is null, and does so before the menus that use
// the forms are filled. Filling a menu adds its entries anew at each call, so this is meant to run
// once per window. A menu the host does not have is skipped.
void InstallReports(InstallHost& host) {
    QWidget* mainWindow = host.Window();
    if (!PrintForm)
        new TPrintForm(mainWindow);
    if (!StartListOptionsForm)
        new TStartListOptionsForm(mainWindow);
    if (!PrintOptionsForm)
        new TPrintOptionsForm(mainWindow);
    if (!PrintClassSelectionForm)
        new TPrintClassSelectionForm(mainWindow);
    if (!PrintGraphicsNewForm)
        new TPrintGraphicsNewForm(mainWindow);
    if (!GraphicsReportProgressForm)
        new TGraphicsReportProgressForm(mainWindow);
    if (!PDFSaveNameForm)
        new TPDFSaveNameForm(mainWindow);
    if (auto* menu = host.Find<QMenu>(QStringLiteral("PrintMenu"))) {
        FillPrintMenu(menu);
        // The button pops up this very menu, so it is added only when the menu was found.
        AddPrintButton(host, menu);
    }
    if (auto* menu = host.Find<QMenu>(QStringLiteral("Print1")))
        FillFilePrintMenu(menu);
}
