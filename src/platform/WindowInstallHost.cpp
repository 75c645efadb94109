/*
 * Attaches handlers, pages and ticks to a window whose controls are looked up by object name.
 * InstallEntry finds the control, InstallEntryOn connects the signal that fits its type and marks
 * it as installed, and a failure goes to the debug log. InstallPage runs its builder at once,
 * while ticks are collected and run at each RunTicks call.
 */
#include "platform/WindowInstallHost.h"

#include "platform/DebugLog.h"
#include "platform/Guard.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace {
const char* const InstalledProperty = "gondrelInstalled";

// The window's own object of this name: its children, its menus and their entries, but nothing inside another
// window it parents (a dialog may have controls of the same names).
QObject* FindOwn(const QObject* parent, const QString& name) {
    for (QObject* child : parent->children())
        if (child->objectName() == name)
            return child;
    // Direct children are all compared before any is searched, so a shallower match wins among
    // them. A QMenu is a window to Qt as well, hence its exemption from the skip.
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
            continue;
        if (QObject* found = FindOwn(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

WindowInstallHost::WindowInstallHost(QWidget* window, const char* unit) : window(window), unit(unit) {}

QObject* WindowInstallHost::HostObject(const QString& objectName) const {
    if (!window || objectName.isEmpty())
        return nullptr;
    return FindOwn(window, objectName);
}

void WindowInstallHost::InstallEntry(const QString& objectName, std::function<void()> handler) {
    QObject* entry = HostObject(objectName);
    if (!entry || !InstallEntryOn(entry, std::move(handler)))
        WriteDebugLog(QString::fromLatin1(unit), __LINE__, QStringLiteral("No entry ") + objectName + " to install");
}

bool WindowInstallHost::InstallEntryOn(QObject* entry, std::function<void()> handler) {
    if (!entry || !handler)
        return false;
    // The lambda holds its own copies and not this, so a later click does not use the host object.
    // The window is the connection's context, which ends the connection when the window is
    // destroyed. Nothing disconnects an earlier handler: installing twice runs both.
    auto run = [unit = unit, handler = std::move(handler)] { Guarded(unit, __LINE__, handler); };
    if (auto* action = qobject_cast<QAction*>(entry))
        QObject::connect(action, &QAction::triggered, window, run);
    else if (auto* button = qobject_cast<QAbstractButton*>(entry))
        QObject::connect(button, &QAbstractButton::clicked, window, run);
    else if (auto* label = qobject_cast<QLabel*>(entry))
        QObject::connect(label, &QLabel::linkActivated, window, run);
    else
        return false;
    // Set before the call below, so EntryInstalled() is already true for the entry inside
    // EntryBecameUsable.
    entry->setProperty(InstalledProperty, true);
    EntryBecameUsable(entry);
    return true;
}

void WindowInstallHost::EntryBecameUsable(QObject*) {}

bool WindowInstallHost::Showing() const {
    return window && window->isVisible();
}

bool WindowInstallHost::EntryInstalled(const QObject* entry) {
    return entry && entry->property(InstalledProperty).toBool();
}

void WindowInstallHost::InstallPage(const QString& objectName, std::function<void(QWidget* page)> build) {
    auto* page = qobject_cast<QWidget*>(HostObject(objectName));
    if (!page || !build) {
        WriteDebugLog(QString::fromLatin1(unit), __LINE__, QStringLiteral("No page ") + objectName + " to install");
        return;
    }
    build(page);
}

void WindowInstallHost::InstallTick(std::function<void(qint64 nowMono)> tick) {
    ticks.Add(std::move(tick));
}

void WindowInstallHost::RunTicks(qint64 nowMono) const {
    ticks.Run(nowMono, unit);
}
