/*
 * Creates the competitor page and wires it to the main window both ways: the page's signals drive
 * the form, while the form's timer and menu entries call the page.
 */
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/Main.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

TCompetitorGrid* InstallCompetitorGrid(TMainForm* form) {
    auto* grid = new TCompetitorGrid;
    CompetitorGrid = grid;
    form->SetCompetitorGrid(grid);
    // With the form as context object, Qt drops the connection when either end is destroyed, so
    // the captured pointer is not used afterwards.
    QObject::connect(grid, &TCompetitorGrid::StatusText, form,
                     [form](const QString& text) { form->SetStatusPanel(0, text); });
    QObject::connect(grid, &TCompetitorGrid::ColumnsChanged, form, [form] { form->FormResize(); });
    QObject::connect(grid, &TCompetitorGrid::TODFixRequested, form, [form] { form->TODFixButtonClick(); });
    // Enabled after its signal has a receiver.
    grid->TODFix1->setEnabled(true);
    // The grid takes the main window's Timer2 ticks itself: each tick writes rows for a time budget.
    QObject::connect(form->Timer2, &QTimer::timeout, grid, [grid] { grid->Timer2Timer(); });

    // These callbacks have no context object to disconnect them; the QPointer turns null once the
    // page is deleted, and the entries then do nothing.
    QPointer<TCompetitorGrid> page(grid);
    form->InstallEntry("ExposeButton", [page] {
        if (page)
            page->ExposeButtonClick();
    });
    form->InstallEntry("DeleteAllHiddenCompetitors1", [page] {
        if (page)
            page->DeleteAllHiddenCompetitors1Click();
    });
    form->InstallEntry("CopyPublishedtoActualStartTime1", [page] {
        if (page)
            page->CopyPublishedtoActualStartTime1Click();
    });
    return grid;
}
