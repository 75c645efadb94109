/*
 * Connects team scoring to a main window it knows only by object names, and runs the team reports.
 * InstallTeamScoring creates the dialogs, puts the scoring box on its page and connects menu
 * entries and timer; a widget that is not found is skipped. A report click then goes from the
 * scoring method through any dialog to the report functions, and ends in the print preview. While
 * competitors are out of the list, a ReportBlock stands in as the registered block.
 */
#include "reports/TeamScoringInstall.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/GeneralLibResults.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "reports/Print.h"
#include "reports/TeamResults.h"
#include "reports/TeamScoring.h"
#include "reports/TeamScoringBox.h"
#include "reports/TeamScoringForms.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QTimer>

namespace {
const char* const Unit = "Main";

// The block of a team report while competitors are taken out of it and put back.
class ReportBlock : public CompetitorBlock {
public:
    // The block registered so far is saved before this one replaces it, and the destructor puts it
    // back. Blocks must therefore end in the reverse of the order they began, which a local
    // variable ensures.
    ReportBlock(int first, int last) : first(first), last(last), previous(RegisteredCompetitorBlock()) {
        SetCompetitorBlock(this);
    }
    ~ReportBlock() override { SetCompetitorBlock(previous); }
    // The list's own block (the grid's selection) follows the competitors taken out.
    void BlockRowsRemoved(int rows) override {
        // Only the earlier block is told; first and last of this one are not changed here.
        if (previous)
            previous->BlockRowsRemoved(rows);
    }
    int StartOfBlock() const override { return first; }
    int EndOfBlock() const override { return last; }
    int first;
    int last;

private:
    CompetitorBlock* previous;
};

void ShowPreview() {
    if (PrintForm)
        PrintForm->ShowModal();
}

void InstallEntry(QWidget* mainWindow, const char* name, void (*handler)()) {
    auto* action = mainWindow->findChild<QAction*>(QString::fromLatin1(name));
    if (!action)
        return;
    action->setEnabled(true);
    // The action is also the context object, so the connection goes when the action does.
    QObject::connect(action, &QAction::triggered, action, [handler] { Guarded(Unit, __LINE__, handler); });
}

void InstallTick(QWidget* mainWindow) {
    auto* timer = mainWindow->findChild<QTimer*>(QStringLiteral("TeamTimer"));
    auto* ghost = mainWindow->findChild<QLabel*>(QStringLiteral("USCSAGhostLabel"));
    if (!timer)
        return;
    QObject::connect(timer, &QTimer::timeout, timer, [ghost] {
        Guarded(Unit, __LINE__, [ghost] {
            TeamScoresTick();
            // The text is set only when it differs, so a tick without a change does not touch the
            // label.
            if (ghost && ghost->text() != USCSAGhostLabelText)
                ghost->setText(USCSAGhostLabelText);
        });
    });
}

void InstallBox(QWidget* mainWindow) {
    auto* box = mainWindow->findChild<QGroupBox*>(QStringLiteral("TeamScoringBox"));
    if (!box || !box->layout())
        return;
    auto* content = new TTeamScoringBox(box);
    box->layout()->addWidget(content);
    // The pointer is tested at each click and not at installation, so a form that has since been
    // destroyed is simply not opened.
    content->PointsSystemButtonClick = [] {
        if (PointsSystemForm)
            PointsSystemForm->ShowModal();
    };
    content->REDOZUPointsButtonClick = [] {
        if (REDOZUPointsForm)
            REDOZUPointsForm->ShowModal();
    };
}

// "MN Team Results" shows only while "MN Team Scoring #2" is the method.
void FollowMethod(QWidget* mainWindow) {
    auto* entry = mainWindow->findChild<QAction*>(QStringLiteral("MNTeamResults1"));
    if (!entry)
        return;
    auto follow = [entry] { entry->setVisible(TeamScoringMethod() == TeamMinnesota2); };
    QObject::connect(&Events(), &RaceEvents::TeamScoringMethodChanged, entry, follow);
    QObject::connect(&Events(), &RaceEvents::HeaderChanged, entry, follow);
    // Sets the visibility once now, as the signals only report later changes.
    follow();
}
} // namespace

void TeamResults1Click() {
    if (!RaceHeader.TeamScoringCheckBox) {
        MessageDlg(QStringLiteral("Fill in the Team Scoring option to enable"), mtWarning, mbOK);
        return;
    }
    if (!PrintForm)
        return;
    const int method = TeamScoringMethod();
    if (method == TeamUSSA) {
        // This method asks for its options instead of announcing a sort, and a Cancel ends the
        // report before anything is printed.
        if (!TeamScoringForm || TeamScoringForm->ShowModal() != mrOk)
            return;
        USSATeamResults(PrintReport, StartOfBlock(), EndOfBlock(), TeamScoringForm->Options());
        ShowPreview();
        return;
    }
    if (MessageDlg(QStringLiteral("Competitors will be sorted first"), mtInformation, mbOKCancel) != mrOk)
        return;
    {
        // The block follows the competitors taken out, until they are back.
        ReportBlock block(StartOfBlock(), EndOfBlock());
        std::vector<CompType> takenOut;
        if (method == TeamMichigan) {
            TMITeamSelectionForm selection(BlockTeams(block.first, block.last), PrintForm->parentWidget());
            // The result is not looked at: however the window is closed, the boxes as they stand
            // decide which teams are left out.
            selection.ShowModal();
            takenOut = TakeOutTeams(block.first, block.last, selection.LeftOut());
            block.BlockRowsRemoved(int(takenOut.size()));
        }
        // The recompute and the sort come after the teams are taken out, so both work on the
        // reduced list. The competitors return once the report is built and before the block is
        // released.
        TeamTimerTimer();
        SortForTeamResults(block.first, block.last);
        TeamResults(PrintReport, block.first, block.last);
        PutBackCompetitors(takenOut);
    }
    ShowPreview();
}

void MNTeamResults1Click() {
    if (!PrintForm)
        return;
    MNTeamResults(PrintReport, StartOfBlock(), EndOfBlock());
    ShowPreview();
}

// Run this once only: a second call would add another box and connect the handlers again, so one
// click would run a report twice.
void InstallTeamScoring(QWidget* mainWindow) {
    if (!PointsSystemForm)
        new TPointsSystemForm(mainWindow);
    if (!REDOZUPointsForm)
        new TREDOZUPointsForm(mainWindow);
    if (!TeamScoringForm)
        new TTeamScoringForm(mainWindow);
    InstallBox(mainWindow);
    InstallEntry(mainWindow, "TeamResults1", TeamResults1Click);
    InstallEntry(mainWindow, "TeamResults2", TeamResults1Click);
    InstallEntry(mainWindow, "MNTeamResults1", MNTeamResults1Click);
    FollowMethod(mainWindow);
    InstallTick(mainWindow);
}
