#pragma once
// Small pieces the timing screens' windows build alike: their view of the model, their buttons, labels and grids,
// the writing of a grid row, the status clock, the close, and the operator's look-up of a competitor and the Daktronics
// freeze question that the single course and the two dual screens share.

#include "timerinput/TimingScreen.h"
#include "timing/CompMenu.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCloseEvent;
class QLabel;
class QPushButton;
class QWidget;
class TStringGrid;

// What a timing screen's window answers of its model (the rest of TimingScreen is the model's): it shows while
// it is visible, and it comes up restored when minimized, raised and active.
class TimingFormView : public TimingScreenView {
public:
    explicit TimingFormView(QWidget* form) : form(form) {}
    bool IsShowing() const override;
    void ShowScreen() override;
    bool IsMinimized() const override;

private:
    QWidget* form;
};

// A button that never takes the focus (the start line keeps it) and is no default button.
QPushButton* TimingButton(QWidget* parent, const QString& name, const QString& caption);
QLabel* TimingLabel(QWidget* parent, const QString& name, const QString& text, bool wordWrap);
// A grid without row numbers and horizontal scroll bar; rows and fixed rows as given.
TStringGrid* TimingGrid(QWidget* parent, const QString& name, int rows, int fixedRows);
// Writes the cells of a row that changed.
void WriteGridRow(TStringGrid* grid, int row, const QStringList& cells);

// The status bar's clock: the PC time of day as "h:mm:ss ap" and six blanks.
QString StatusClockText();

// The competitor click menu prepared as the model says, shown top pixels below the window's top edge, and the
// code chosen; caller is the screen whose poll pauses while it shows. The menu is made once, owned by the first
// window that shows it.
CompMenuCode ShowCompMenu(QWidget* window, const CompMenuState& m, int top, TimingScreen* caller);
// A timing screen's close: mayClose runs under the handler boundary (a failure is logged under unit and line) and
// says whether the window closes; after a failure it closes.
void CloseTimingWindow(QCloseEvent* event, const char* unit, int line, const std::function<bool()>& mayClose);
// A timing screen stays open while anybody is on course: the operator is told so.
void ShowStillOnCourse();
// "Lookup / Edit": asks for a bib or the start of a name and opens the competitor in the competitor grid. False
// when nothing was asked (no competitors yet) or the question was cancelled.
bool FindAndEditCompetitor();
// "Dak Finish Freeze": asks the seconds the Daktronics board stays on a finisher; 0 when cancelled or not a number.
int AskDakFreezeTime(int current);
QString DakFreezeCaption(int seconds);
