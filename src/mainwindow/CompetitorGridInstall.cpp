#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/Main.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QPushButton>

#include <QPointer>

TCompetitorGrid* InstallCompetitorGrid(TMainForm* form) {
    auto* grid = new TCompetitorGrid;
    CompetitorGrid = grid;
    form->SetCompetitorGrid(grid);
    QObject::connect(grid, &TCompetitorGrid::StatusText, form,
                     [form](const QString& text) { form->SetStatusPanel(0, text); });
    QObject::connect(grid, &TCompetitorGrid::ColumnsChanged, form, [form] { form->FormResize(); });
    QObject::connect(grid, &TCompetitorGrid::TODFixRequested, form, [form] { form->TODFixButtonClick(); });
    grid->TODFix1->setEnabled(true);

    QPointer<TCompetitorGrid> page(grid);
    form->InstallEntry(form->ExposeButton, [page] {
        if (page)
            page->ExposeButtonClick();
    });
    form->InstallEntry(form->DeleteAllHiddenCompetitors1, [page] {
        if (page)
            page->DeleteAllHiddenCompetitors1Click();
    });
    form->InstallEntry(form->CopyPublishedtoActualStartTime1, [page] {
        if (page)
            page->CopyPublishedtoActualStartTime1Click();
    });
    return grid;
}
