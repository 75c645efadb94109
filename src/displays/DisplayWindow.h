#pragma once
// What every public display window shares: it opens on the second screen when there is one (else near the
// main window), goes full screen and back with F11 or a double click, runs its timers only while it shows,
// and writes a label, cell or colour only when it changes.

#include "displays/DSTimingModel.h"

#include <QLabel>
#include <QList>
#include <QTableWidget>
#include <QWidget>

class QTimer;

class TDisplayWindow : public QWidget {
    Q_OBJECT
public:
    explicit TDisplayWindow(const QString& name, QWidget* parent = nullptr);
    // A timer that runs only while the window shows.
    QTimer* AddTimer(int intervalMs, std::function<void()> tick);
    // Shows the window where a display belongs (and raises it when it shows already).
    void ShowDisplay();
    void ToggleFullScreen();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The window just showed (its model starts again).
    virtual void DisplayShown() {}
    virtual void DisplayHidden() {}

private:
    QList<QTimer*> timers;
};

// Written only when different.
void SetLabelText(QLabel* label, const QString& text);
void SetShown(QWidget* widget, bool visible);
void SetCellText(QTableWidget* grid, int row, int col, const QString& text);
void SetCellColour(QTableWidget* grid, int row, int col, const QColor& colour);
QString CellText(const QTableWidget* grid, int row, int col);
// 0xBBGGRR as a colour.
QColor ColourFromBGR(quint32 bgr);
// A grid for a display: no border, no headers, no scroll bars, no editing, white text on the background.
QTableWidget* DisplayGrid(QWidget* parent, const QString& name, int cols, int rows, const QColor& background,
                          int fontPixels);
QLabel* DisplayLabel(QWidget* parent, const QString& name, int fontPixels, const QColor& colour,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A row of eight large characters with its place label and the status label that stands in their stead.
struct DigitRowLabels {
    QLabel* Chars[8] = {};
    QLabel* Place = nullptr;
    QLabel* Status = nullptr;
    void Build(QWidget* parent, const QString& prefix, const QString& placeName, const QString& statusName, int left,
               int top, int charWidth, int fontPixels, const QColor& colour);
    void Apply(const DSTimeRow& row);
    QString Text() const;
};
