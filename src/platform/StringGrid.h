#pragma once
// A string grid in the manner the windows use one: cells addressed as (column, row) from 0,
// fixed heading rows and columns, per-cell colours, alignment and comments (shown as tool tips),
// whole-row and range selection, column widths.
// Row 0 of a grid with fixed rows lives in the table's horizontal header, so it stays in view
// while the rows scroll; further fixed rows and fixed columns are drawn as headings inside the table.

#include <QColor>
#include <QHash>
#include <QTableWidget>
#include <functional>

class QKeyEvent;
class QMouseEvent;

// A rectangle of cells, inclusive.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A mouse event over the grid: the cell under the pointer (-1 when none) and the position
// in the grid's own coordinates.
struct TGridMouse {
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    QPoint Pos;
    int Col = -1;
    int Row = -1;
};

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount() + Offset(); }
    void SetRowCount(int count);
    int FixedRows() const { return fixedRows; }
    void SetFixedRows(int count);
    int FixedCols() const { return fixedCols; }
    void SetFixedCols(int count);

    // The text of a cell; empty outside the grid.
    QString Cell(int col, int row) const;
    // Writes a cell; ignored outside the grid.
    void SetCell(int col, int row, const QString& text);
    // Writes a cell only when it exists and its text differs; true when it was written.
    bool SetCellIfChanged(int col, int row, const QString& text);
    // All texts of a row / column, empty strings past the grid.
    QStringList Rows(int row) const;
    void SetRowTexts(int row, const QStringList& texts);
    void ClearRow(int row);
    // Empties every cell, keeps the counts.
    void ClearCells();

    // Column widths are given for a small desktop font (digits 5 pixels wide) and grow with the grid's own
    // font, so that the texts the widths were chosen for still fit; they are read back in the same units.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    void SetCellColor(int col, int row, const QColor& color);
    void SetCellFontColor(int col, int row, const QColor& color);
    void SetCellBold(int col, int row, bool bold);
    void SetCellAlignment(int col, int row, Qt::Alignment alignment);
    // Alignment for every present and future cell of a column.
    void SetColAlignment(int col, Qt::Alignment alignment);

    // A cell's comment, shown as a tool tip when the mouse rests on it.
    QString CellComment(int col, int row) const;
    void SetCellComment(int col, int row, const QString& text);

    // Whole-row selection (the default) and range selection of consecutive rows.
    void SetRowSelect(bool on);
    void SetRangeSelect(bool on);
    // The current row (-1 when there is none) and column.
    int Row() const { return currentRow() < 0 ? -1 : currentRow() + Offset(); }
    int Col() const { return currentColumn(); }
    // Makes a row current: selected alone and scrolled into view.
    void SetRow(int row);
    // The selected cells: the current cell when nothing more is selected.
    TGridRect Selection() const;
    // Selects rows top..bottom (whole rows), the current row becomes top.
    void SetSelection(int top, int bottom);
    int SelectedRowCount() const;
    // The first scrollable row in view.
    int TopRow() const;
    // The cell under a point given in the grid's own coordinates (the heading row included);
    // false and -1 when there is none.
    bool MouseToCell(const QPoint& gridPos, int& col, int& row) const;

    // Event hooks, in the manner of the windows' handlers. A key hook returns true when it handled the key.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    std::function<void(const TGridMouse&)> OnMouseMove;
    std::function<void(const TGridMouse&)> OnMouseDown;
    std::function<void(const TGridMouse&)> OnMouseUp;
    // A left click that selected a cell (not on the heading row).
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // A left click on a cell, heading rows included, with its column and row.
    std::function<void(int col, int row)> OnClickCell;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    double WidthScale() const;
    QVector<int> givenWidths; // the widths as set, per column, before scaling
    // Rows of the table model lie below the heading row when row 0 is in the header.
    int Offset() const { return fixedRows >= 1 ? 1 : 0; }
    QTableWidgetItem* Item(int col, int row);
    const QTableWidgetItem* ItemAt(int col, int row) const;
    void StyleItem(QTableWidgetItem* item, int col, int row) const;
    void RestyleAll();
    bool IsFixed(int col, int row) const { return row < fixedRows || col < fixedCols; }
    TGridMouse MouseFrom(const QMouseEvent* event, const QPoint& gridPos) const;

    int fixedRows = 1;
    int fixedCols = 0;
    bool rowSelect = true;
    bool rangeSelect = false;
    QHash<int, Qt::Alignment> colAlignment;
    int pressCol = -1;
    int pressRow = -1;
};
