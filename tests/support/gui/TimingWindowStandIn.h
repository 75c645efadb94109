#pragma once
// A timing screen for window tests: a plain window registered under its kind for as long as it lives. It
// shows, hides and minimises as a real screen's window would, and may say that a bib is on course.

#include "timerinput/TimingScreen.h"

#include <QStringList>
#include <QWidget>

class TimingWindowStandIn : public QWidget, public TimingScreen {
public:
    explicit TimingWindowStandIn(TimingScreenKind kind);

    TimingScreenKind Kind() const override { return kind; }
    bool IsShowing() const override { return isVisible(); }
    void ShowScreen() override;
    bool IsMinimized() const override { return isMinimized(); }
    bool BibOnCourse(const QString& bib) const override { return onCourse.contains(bib); }

    QStringList onCourse;

private:
    TimingScreenKind kind;
};
