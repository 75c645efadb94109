#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/Main.h"
#include "platform/StringGrid.h"

TCompetitorGrid* InstallCompetitorGrid(TMainForm* form) {
    auto* grid = new TCompetitorGrid;
    CompetitorGrid = grid;
    form->SetCompetitorGrid(grid);
    QObject::connect(grid, &TCompetitorGrid::StatusText, form,
                     [form](const QString& text) { form->SetStatusPanel(0, text); });
    QObject::connect(grid, &TCompetitorGrid::ColumnsChanged, form, [form] { form->FormResize(); });
    QObject::connect(grid, &TCompetitorGrid::TODFixRequested, form, [form] { form->TODFixButtonClick(); });
    grid->TODFix1->setEnabled(true);

    GridHooks.ClearGrid = [grid] { grid->ClearGrid(); };
    GridHooks.SetUpCompGrid = [grid] { grid->SetUpCompGrid(); };
    GridHooks.RefreshNextCompRow = [grid] { grid->RefreshNextCompRow(); };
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
