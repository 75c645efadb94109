/*
 * Connects the list tools to the main window and the competitor grid. InstallListTools makes the
 * lasting forms that do not exist yet, lets the move form switch the list buttons on and off, and
 * installs the menu entries. The bib and start time entries make a dialog for a single use, hand
 * it the grid's block and clear its global afterwards. Manual time entry instead shows the lasting
 * form beside the grid.
 */
#include "mainwindow/ListToolsInstall.h"

#include "mainwindow/AssignBibs.h"
#include "mainwindow/AssignedStarts.h"
#include "mainwindow/BlockEdit.h"
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/IntermediateSort.h"
#include "mainwindow/Main.h"
#include "mainwindow/Move.h"
#include "mainwindow/TimeEntry.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/StringGrid.h"

#include <QPointer>
#include <QPushButton>
#include <memory>

namespace {
const char* Unit = "Main";
}

void ReassignBibs1Click(TCompetitorGrid* grid) {
    Guarded(Unit, __LINE__, [&] {
        if (Race.NumComps == 0) {
            MessageDlg("No competitors yet!", mtWarning, mbOK);
            // Leaves only the lambda; the line after Guarded still runs and clears the global.
            return;
        }
        std::unique_ptr<TAssignBibsForm> dialog(new TAssignBibsForm(grid ? grid->window() : nullptr));
        // The global only borrows the dialog, which the unique_ptr frees at the end of the lambda.
        AssignBibsForm = dialog.get();
        AssignBibsForm->Start = grid->StartOfBlock();
        AssignBibsForm->Fini = grid->EndOfBlock();
        // The bibs are assigned after OK but while the dialog still exists, since AssignBibs is a
        // method of the form and works from its members.
        if (AssignBibsForm->ShowModal() == mrOk)
            AssignBibsForm->AssignBibs();
    });
    AssignBibsForm = nullptr;
}

void PublishedStartTimes1Click(TCompetitorGrid* grid) {
    Guarded(Unit, __LINE__, [&] {
        std::unique_ptr<TAssignedStartForm> dialog(new TAssignedStartForm(grid ? grid->window() : nullptr));
        AssignedStartForm = dialog.get();
        AssignedStartForm->FirstComp = grid->StartOfBlock();
        AssignedStartForm->LastComp = grid->EndOfBlock();
        // Both ends belong to the block, hence the 1: competitors 5 to 9 give 9 - 5 + 1 = 5.
        AssignedStartForm->NumComps = AssignedStartForm->LastComp - AssignedStartForm->FirstComp + 1;
        AssignedStartForm->ShowModal();
    });
    AssignedStartForm = nullptr;
}

void ManualTimeEntry1Click(TMainForm* form, TCompetitorGrid* grid) {
    Guarded(Unit, __LINE__, [&] {
        if (!TimeEntryForm)
            return;
        const QRect frame = form->frameGeometry();
        // Puts the form's right edge 12 pixels inside the grid's width, measured from the window's
        // left edge. With the window at 100, a grid 900 wide and a form 300 wide, left is 100 +
        // 900 - 300 - 12 = 688.
        const int left = frame.left() + grid->CompGrid->width() - TimeEntryForm->width() - 12;
        TimeEntryForm->ShowBeside(QPoint(left, frame.top() + 125));
    });
}

void InstallListTools(TMainForm* form, TCompetitorGrid* grid) {
    // Each form is made only while its global is null, and the main window, as its parent, frees
    // it.
    if (!BlockEditForm)
        BlockEditForm = new TBlockEditForm(form);
    if (!TimeEntryForm)
        TimeEntryForm = new TTimeEntryForm(form);
    if (!MoveForm)
        MoveForm = new TMoveForm(form);
    if (!IntermediateSortForm)
        IntermediateSortForm = new TIntermediateSortForm(form);

    grid->MoveButton->setEnabled(true);
    // A QPointer turns null when its widget is destroyed, so the handlers below can outlive the
    // page or the window and then do nothing.
    QPointer<TCompetitorGrid> page(grid);
    QPointer<TMainForm> window(form);
    // The move form's signal switches these buttons together, so the list commands can be locked
    // and released as one. With grid as the context object, the connection ends when the grid is
    // destroyed.
    QObject::connect(MoveForm, &TMoveForm::ListButtonsEnabled, grid, [page, window](bool enabled) {
        if (page)
            for (QPushButton* b : {page->NewCompButton, page->EditComp, page->DeleteButton, page->FindButton,
                                   page->SortButton, page->MoveButton})
                b->setEnabled(enabled);
        if (window) {
            window->OtherButton->setEnabled(enabled);
            // The competitor page's print button belongs to the report menus; it is found by its name.
            for (QPushButton* b : window->findChildren<QPushButton*>("PrintButton"))
                b->setEnabled(enabled);
        }
    });

    form->InstallEntry("ReassignBibs1", [page] {
        if (page)
            ReassignBibs1Click(page);
    });
    form->InstallEntry("PublishedStartTimes1", [page] {
        if (page)
            PublishedStartTimes1Click(page);
    });
    form->InstallEntry("ManualTimeEntry1", [window, page] {
        if (window && page)
            ManualTimeEntry1Click(window, page);
    });
}
