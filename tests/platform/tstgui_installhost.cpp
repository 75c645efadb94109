// The install door of a window: entries, pages and objects by object name among the window's own objects (not
// those of a dialog it parents), handlers and ticks inside the handler boundary, ticks in the order installed.

#include "platform/DebugLog.h"
#include "platform/WindowInstallHost.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace {
// A window with one entry of each kind, a page, and a dialog of its own holding a button of the same name.
class HostWindow : public QWidget, public WindowInstallHost {
public:
    HostWindow() : WindowInstallHost(this, "HostWindow") {
        menu = new QMenu(this);
        action = menu->addAction("Entry");
        action->setObjectName("Entry1");
        action->setEnabled(false);
        button = new QPushButton("Button", this);
        button->setObjectName("Button1");
        label = new QLabel("<a href=\"x\">link</a>", this);
        label->setObjectName("Link1");
        page = new QWidget(this);
        page->setObjectName("Page1");
        dialog = new QDialog(this);
        auto* inner = new QPushButton("Inner", dialog);
        inner->setObjectName("InnerButton");
    }
    QMenu* menu;
    QAction* action;
    QPushButton* button;
    QLabel* label;
    QWidget* page;
    QDialog* dialog;
    QList<QObject*> usable;

protected:
    void EntryBecameUsable(QObject* entry) override { usable << entry; }
};
} // namespace

class TestInstallHost : public QObject {
    Q_OBJECT
private slots:
    void entriesByNameRunInsideTheBoundary();
    void objectsAndPagesAreTheWindowsOwn();
    void ticksRunInOrderAndSurviveAFault();
};

void TestInstallHost::entriesByNameRunInsideTheBoundary() {
    TestEnv env;
    HostWindow w;
    QStringList runs;
    w.InstallEntry("Entry1", [&] { runs << "entry"; });
    w.InstallEntry("Button1", [&] { runs << "button"; });
    w.InstallEntry("Link1", [&] {
        runs << "link";
        throw std::out_of_range("slot 0");
    });
    QCOMPARE(w.usable, (QList<QObject*>{w.action, w.button, w.label}));
    QVERIFY(WindowInstallHost::EntryInstalled(w.action));
    QVERIFY(!WindowInstallHost::EntryInstalled(w.page));
    w.action->setEnabled(true);
    w.action->trigger();
    w.button->click();
    DebugLogOn = true;
    emit w.label->linkActivated("x");
    QCOMPARE(runs, (QStringList{"entry", "button", "link"}));
    QVERIFY(DebugLog.contains("std::out_of_range: slot 0"));
    // A name the window does not have, or an object that is no entry, installs nothing and says so.
    w.InstallEntry("NoSuchEntry", [&] { runs << "never"; });
    w.InstallEntry("Page1", [&] { runs << "never"; });
    QVERIFY(DebugLog.contains("No entry NoSuchEntry to install"));
    QVERIFY(DebugLog.contains("No entry Page1 to install"));
    QVERIFY(!WindowInstallHost::EntryInstalled(w.page));
    QCOMPARE(w.usable.size(), 3);
    DebugLogOn = false;
}

void TestInstallHost::objectsAndPagesAreTheWindowsOwn() {
    TestEnv env;
    HostWindow w;
    // The menu's entries are the window's; the controls of a dialog it parents are not.
    QCOMPARE(w.Find<QAction>("Entry1"), w.action);
    QCOMPARE(w.Find<QPushButton>("Button1"), w.button);
    QCOMPARE(w.Find<QLabel>("Button1"), nullptr);
    QCOMPARE(w.HostObject("InnerButton"), nullptr);
    QCOMPARE(w.HostObject(""), nullptr);
    QCOMPARE(w.Window(), &w);

    QWidget* built = nullptr;
    w.InstallPage("Page1", [&](QWidget* page) {
        built = page;
        new QVBoxLayout(page);
        page->layout()->addWidget(new QPushButton("Added", page));
    });
    QCOMPARE(built, w.page);
    QCOMPARE(w.page->findChildren<QPushButton*>().size(), 1);
    int calls = 0;
    w.InstallPage("NoSuchPage", [&](QWidget*) { ++calls; });
    QCOMPARE(calls, 0);
}

void TestInstallHost::ticksRunInOrderAndSurviveAFault() {
    TestEnv env;
    HostWindow w;
    QStringList seen;
    w.InstallTick([&](qint64 now) { seen << "a" + QString::number(now); });
    w.InstallTick([&](qint64) { throw std::runtime_error("tick fault"); });
    w.InstallTick([&](qint64 now) { seen << "b" + QString::number(now); });
    w.InstallTick({}); // an empty tick is not kept
    QCOMPARE(w.TickCount(), 3);
    DebugLogOn = true;
    w.RunTicks(100);
    w.RunTicks(200);
    DebugLogOn = false;
    QCOMPARE(seen, (QStringList{"a100", "b100", "a200", "b200"}));
    QVERIFY(DebugLog.contains("tick fault"));
}

QTEST_MAIN(TestInstallHost)
#include "tstgui_installhost.moc"
