#pragma once
// The install door as a window offers it: entries, pages and objects are found by object name among the
// window's own objects (its menus included, the other windows it parents left out), and the ticks are kept in
// a list that the window runs from its own timer.

#include "platform/InstallHost.h"

class WindowInstallHost : public InstallHost {
public:
    // unit: the window's unit name for the debug log of a failed handler or tick.
    WindowInstallHost(QWidget* window, const char* unit);

    void InstallEntry(const QString& objectName, std::function<void()> handler) override;
    void InstallPage(const QString& objectName, std::function<void(QWidget* page)> build) override;
    void InstallTick(std::function<void(qint64 nowMono)> tick) override;
    QObject* HostObject(const QString& objectName) const override;
    QWidget* Window() const override { return window; }
    // The window is visible.
    bool Showing() const override;

    // True once a subsystem has put its handler behind the entry.
    static bool EntryInstalled(const QObject* entry);
    // Runs the installed ticks (the window's own timer calls it).
    void RunTicks(qint64 nowMono) const;
    int TickCount() const { return ticks.Count(); }

protected:
    // The handler behind this entry (of the window). False when the object is no entry.
    bool InstallEntryOn(QObject* entry, std::function<void()> handler);
    // Called after a handler was put behind an entry (the main window enables its served entries here).
    virtual void EntryBecameUsable(QObject* entry);

private:
    QWidget* window;
    const char* unit;
    TickList ticks;
};
