#pragma once
// What the rest of the program asks of a timing screen, whichever window it is.
//
// Each timing screen implements TimingScreen and registers itself when it is created; the timer input,
// the main window, the editor, the displays and the live results ask the registry, never a form. Tests
// register a stand-in. One screen of each kind is registered at a time.
#include <QList>
#include <QString>
#include <QtGlobal>

// One row of a screen's on-course list as the live results read it: the bib, the course (1 or 2) and the text of
// the row's running-time cell (empty while it shows none).
struct OnCourseRow {
    QString bib;
    int course = 1;
    QString timeText;
};

enum class TimingScreenKind { SingleCourse, DualCourse, XC, Differential, DualDragCourse };
constexpr int TimingScreenCount = 5;

class TimingScreen {
public:
    virtual ~TimingScreen();

    virtual TimingScreenKind Kind() const = 0;
    // The screen is on the desktop (shown, perhaps minimised).
    virtual bool IsShowing() const = 0;
    // Bring the screen up (show it, or restore it when minimised).
    virtual void ShowScreen() = 0;
    virtual bool IsMinimized() const { return false; }

    // A bib that is on course must not be renumbered, and its running run not edited.
    virtual bool BibOnCourse(const QString& bib) const { return false; }

    // The competitors on course, on course longest first (the single course screen: its on-course rows from the
    // last up; the dual course screen: row by row from the last up, the left course's row before the right one's).
    virtual QList<OnCourseRow> OnCourseRows() const { return {}; }

    // A click menu over the screen pauses its poll; impulses wait in the queue meanwhile.
    virtual void PausePoll() {}
    virtual void ResumePoll() {}

    // Speed-trap impulses are handed straight to the screen (trap 1..3).
    virtual void SpeedTrapStartReceived(int trap, qint32 timeMs) {}
    virtual void SpeedTrapEndReceived(int trap, qint32 timeMs) {}
    virtual void LeftSpeedTrapStartReceived(int trap, qint64 microTime) {}
    virtual void LeftSpeedTrapEndReceived(int trap, qint64 microTime) {}
    virtual void RightSpeedTrapStartReceived(int trap, qint64 microTime) {}
    virtual void RightSpeedTrapEndReceived(int trap, qint64 microTime) {}
};

// The window of a timing screen as its model sees it. The model (src/timing/SingleCourseModel.h is the one to
// copy) is the TimingScreen the registry holds and answers every data question itself; it asks its window only
// these: whether it shows, to come up, and to pause or resume the poll timer around a click menu.
class TimingScreenView {
public:
    virtual ~TimingScreenView();
    virtual bool IsShowing() const = 0;
    virtual void ShowScreen() = 0;
    virtual bool IsMinimized() const { return false; }
    virtual void PausePoll() {}
    virtual void ResumePoll() {}
};

namespace TimingScreens {
// Registers a screen; a screen registered earlier for the same kind is replaced.
void Register(TimingScreen* screen);
// Removes the screen if it is the one registered for its kind.
void Unregister(TimingScreen* screen);
TimingScreen* Get(TimingScreenKind kind);
bool Showing(TimingScreenKind kind);
bool AnyShowing();
// The first screen that shows, in the order of TimingScreenKind, or nullptr.
TimingScreen* ShowingScreen();
// Forgets every registration (program reset and test set-up).
void Clear();
} // namespace TimingScreens
