#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/Main.h"
#include "platform/StringGrid.h"

#include <QTimer>

TCompetitorGrid* InstallCompetitorGrid(TMainForm* form) {
    auto* grid = new TCompetitorGrid;
    CompetitorGrid = grid;
    form->SetCompetitorGrid(grid);
    grid->TimingScreenShowing = [form] {
        return form->TimingScreenShowing(TimingScreenKind::SingleCourse) ||
               form->TimingScreenShowing(TimingScreenKind::DualCourse) ||
               form->TimingScreenShowing(TimingScreenKind::XC);
    };
    grid->CheckIfTiming = [form] { return form->CheckIfTiming(); };
    grid->SetStatusText = [form](const QString& text) { form->SetStatusPanel(0, text); };
    grid->FormResize = [form] { form->FormResize(); };
    grid->TODFixClick = [form] { form->TODFixButtonClick(); };
    IntermediatesHelpHook = [form] { form->IntermediatesHelpButtonClick(); };

    GridHooks.ClearGrid = [grid] { grid->ClearGrid(); };
    GridHooks.SetUpCompGrid = [grid] { grid->SetUpCompGrid(); };
    // The grid takes the main window's Timer2 ticks itself: each tick writes rows for a time budget.
    QObject::connect(form->Timer2, &QTimer::timeout, grid, [grid] { grid->Timer2Timer(); });
    GridHooks.Selection = [grid](int& top, int& bottom) { grid->Selection(top, bottom); };
    GridHooks.SetCurrentRow = [grid](int row) { grid->SetCurrentRow(row); };
    GridHooks.BaseColumnWidths = [grid] { return grid->BaseColumnWidths(); };
    GridHooks.ApplyColumns = [grid](const QList<int>& widths, bool largeText) {
        grid->ApplyColumns(widths, largeText);
    };
    GridHooks.ApplyHeader = [grid](const HeaderView& view) { grid->ApplyHeader(view); };
    GridHooks.FocusGrid = [grid] { grid->CompGrid->setFocus(); };

    MainHooks.ExposeButtonClick = [grid] { grid->ExposeButtonClick(); };
    MainHooks.DeleteAllHiddenCompetitors1Click = [grid] { grid->DeleteAllHiddenCompetitors1Click(); };
    MainHooks.CopyPublishedtoActualStartTime1Click = [grid] { grid->CopyPublishedtoActualStartTime1Click(); };
    form->UpdateWindowEntries();
    return grid;
}
