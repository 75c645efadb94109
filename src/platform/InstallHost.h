#pragma once
// The door through which a subsystem installs itself into a window that hosts it (the main window, the timer
// set-up window). The host keeps the skeleton (menus, buttons, pages and their order, captions, shortcuts);
// a subsystem puts its handlers behind the host's entries, builds its controls into the host's pages and adds
// its periodic work to the host's tick list, all at start-up and all by object name, so the subsystem needs
// no header of the window.

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class QWidget;

class InstallHost {
public:
    virtual ~InstallHost();

    // The handler behind the host's entry of this object name: a menu entry (triggered), a button (clicked) or
    // a link label (link activated). The handler runs inside the handler boundary; the entry is usable from then
    // on. An entry nobody installs stays disabled. A name the host does not have is written to the debug log.
    virtual void InstallEntry(const QString& objectName, std::function<void()> handler) = 0;
    // The host's page of this object name, handed to build, which puts its controls into it and connects them.
    virtual void InstallPage(const QString& objectName, std::function<void(QWidget* page)> build) = 0;
    // Periodic work on the host's tick, in the order installed, with the monotonic clock's now (ms), for the life
    // of the host. The main window ticks every 100 ms (its Timer1) while it runs; the set-up window's ticks join
    // the timer heartbeat's 100 ms tick, after the timer's own polls, also while the window is hidden.
    virtual void InstallTick(std::function<void(qint64 nowMono)> tick) = 0;

    // The host window: the parent of the windows a subsystem creates at start-up.
    virtual QWidget* Window() const = 0;
    // True while the host window shows (also while it runs modally through the modal seam): controls that
    // change a port act only then.
    virtual bool Showing() const = 0;
    // The host's own object of this name (a menu to fill, a control a page follows, a timer it drives), or null.
    virtual QObject* HostObject(const QString& objectName) const = 0;
    template <typename T> T* Find(const QString& objectName) const { return qobject_cast<T*>(HostObject(objectName)); }
};

// The ticks one host keeps, run in the order they were installed. Each runs inside the handler boundary, so a
// fault in one is logged and the next still runs.
class TickList {
public:
    void Add(std::function<void(qint64 nowMono)> tick);
    void Run(qint64 nowMono, const char* unit) const;
    int Count() const { return int(ticks.size()); }

private:
    std::vector<std::function<void(qint64)>> ticks;
};
