#pragma once
// Small pieces the timing screens' windows build alike: their buttons, labels and grids, the writing of a grid
// row, and the operator's look-up of a competitor and the Daktronics freeze question that the single course and
// the two dual screens share.

#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;
class TStringGrid;

// A button that never takes the focus (the start line keeps it) and is no default button.
QPushButton* TimingButton(QWidget* parent, const QString& name, const QString& caption);
QLabel* TimingLabel(QWidget* parent, const QString& name, const QString& text, bool wordWrap);
// A grid without row numbers and horizontal scroll bar; rows and fixed rows as given.
TStringGrid* TimingGrid(QWidget* parent, const QString& name, int rows, int fixedRows);
// Writes the cells of a row that changed.
void WriteGridRow(TStringGrid* grid, int row, const QStringList& cells);

// A timing screen stays open while anybody is on course: the operator is told so.
void ShowStillOnCourse();
// "Lookup / Edit": asks for a bib or the start of a name and opens the competitor in the competitor grid. False
// when nothing was asked (no competitors yet) or the question was cancelled.
bool FindAndEditCompetitor();
// "Dak Finish Freeze": asks the seconds the Daktronics board stays on a finisher; 0 when cancelled or not a number.
int AskDakFreezeTime(int current);
QString DakFreezeCaption(int seconds);
