/*
 * Fills menus with one item per report file of DataFolder and ties each item to the print or edit
 * action for that name. CustomReportNames supplies the names to two paths: the popup behind the XC
 * button, cleared and refilled at each click, and the report menus' submenu, whose two lists
 * PopulateList refills in place. Each item's handler runs inside Guarded and gets the name the
 * item was built with.
 */
#include "reports/CustomReportsInstall.h"

#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/EditCustomReport.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {
const char* Unit = "Main";

const QString NoneFound = QStringLiteral("none found (use 'New')");

// Every item but "none found" goes; then one item per report file, "none found" shown only without any.
void PopulateList(QMenu* list, const QStringList& names, void (*handler)(const QString&)) {
    // actions() returns its own list, so taking items off the menu does not shift the indices of
    // the loop. Index 0 is skipped because ListMenu put the "none found" entry there.
    const QList<QAction*> items = list->actions();
    for (int i = 1; i < items.size(); ++i) {
        list->removeAction(items[i]);
        // removeAction only detaches the item, which the menu would otherwise own until its own
        // end. The deletion waits for the event loop, so an item whose signal is still running is
        // not destroyed under it.
        items[i]->deleteLater();
    }
    if (!items.isEmpty())
        items.front()->setVisible(names.isEmpty());
    for (const QString& name : names) {
        QAction* item = list->addAction(name);
        QObject::connect(item, &QAction::triggered, list,
                         [handler, name] { Guarded(Unit, __LINE__, [&] { handler(name); }); });
    }
}

QMenu* ListMenu(QMenu* parent, const char* objectName, const QString& caption) {
    auto* list = new QMenu(caption, parent);
    list->setObjectName(QString::fromLatin1(objectName));
    QAction* none = list->addAction(NoneFound);
    none->setEnabled(false);
    parent->addMenu(list);
    return list;
}

} // namespace

QStringList CustomReportNames() {
    QStringList names;
    // An empty path would make QDir read the working directory and list whatever reports lie
    // there.
    if (DataFolder.isEmpty())
        return names;
    const QStringList files =
        QDir(DataFolder).entryList({"*" + CustomReportExtension}, QDir::Files | QDir::Hidden | QDir::System);
    // The filter ignores case by default, and cutting by length works for either spelling of the
    // extension.
    for (const QString& file : files)
        names << file.chopped(CustomReportExtension.size());
    names.sort();
    return names;
}

void InstallXCCustomReports(InstallHost& xcHost) {
    // The click handler outlives this call, so it holds QPointers, which turn null when the
    // screen's widgets are destroyed.
    QPointer<QMenu> popup = xcHost.Find<QMenu>(QStringLiteral("CustomReportPopup"));
    QPointer<QPushButton> button = xcHost.Find<QPushButton>(QStringLiteral("CustomReportButton"));
    xcHost.InstallEntry(QStringLiteral("CustomReportButton"), [popup, button] {
        if (!popup || !button)
            return;
        popup->clear();
        QMenu* print = popup->addMenu(QStringLiteral("&Print"));
        QAction* fresh = popup->addAction(QStringLiteral("New"));
        QMenu* edit = popup->addMenu(QStringLiteral("Edit"));
        QObject::connect(fresh, &QAction::triggered, popup, [] { Guarded(Unit, __LINE__, DesignNewCustomReport); });
        const QStringList names = CustomReportNames();
        if (names.isEmpty()) {
            print->addAction(NoneFound)->setEnabled(false);
            edit->addAction(NoneFound)->setEnabled(false);
        }
        for (const QString& name : names) {
            QObject::connect(print->addAction(name), &QAction::triggered, popup,
                             [name] { Guarded(Unit, __LINE__, [&] { CustomReportPrintClick(name); }); });
            QObject::connect(edit->addAction(name), &QAction::triggered, popup,
                             [name] { Guarded(Unit, __LINE__, [&] { CustomReportEditClick(name); }); });
        }
        popup->popup(button->mapToGlobal(QPoint(button->width(), 0)));
    });
}

QMenu* AddCustomReportMenu(QMenu* menu, QAction* before, const CustomReportMenuNames& names) {
    auto* sub = new QMenu(QStringLiteral("Custom Report"), menu);
    sub->setObjectName(QString::fromLatin1(names.Menu));
    QMenu* print = ListMenu(sub, names.Print, QStringLiteral("Print"));
    QAction* design = sub->addAction(QStringLiteral("New"));
    design->setObjectName(QString::fromLatin1(names.New));
    QMenu* edit = ListMenu(sub, names.Edit, QStringLiteral("Edit"));
    QObject::connect(design, &QAction::triggered, sub, [] { Guarded(Unit, __LINE__, DesignNewCustomReport); });
    // The lists follow the races folder: they are rebuilt whenever the report menu opens.
    const auto populate = [print, edit] {
        Guarded(Unit, __LINE__, [&] {
            const QStringList reports = CustomReportNames();
            PopulateList(print, reports, CustomReportPrintClick);
            PopulateList(edit, reports, CustomReportEditClick);
        });
    };
    // sub is the context of both connections, and print and edit are its children, so the raw
    // pointers in populate go out of use together with the submenu.
    QObject::connect(menu, &QMenu::aboutToShow, sub, populate);
    QObject::connect(sub, &QMenu::aboutToShow, sub, populate);
    menu->insertMenu(before, sub);
    populate();
    return sub;
}
