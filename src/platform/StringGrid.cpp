/*
 * Presents a QTableWidget as a grid addressed by (column, row), where row 0 sits in the horizontal
 * header whenever there is at least one fixed row. Offset() is then 1 and grid row r is model row
 * r - 1; without fixed rows the two numberings agree. Cell writers go through Item(), which
 * creates and styles a missing cell, while readers go through ItemAt(), which creates nothing.
 * Mouse events arrive by two paths, the overrides for the table's viewport and eventFilter for the
 * header's, and MouseFrom gives the hooks of both the same coordinates and cell numbers.
 */
#include "platform/StringGrid.h"

#include "platform/DisplayText.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {
// A cell shows its text on one line: a line break or another control character in it is drawn as a blank. The
// cell keeps its text as set.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return OneLineText(QStyledItemDelegate::displayText(value, locale));
    }
};
} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    // A view does not take ownership of its delegate, so the grid is made the parent and deletes
    // it.
    setItemDelegate(new OneLineDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(4);
    // The header's viewport is a separate widget whose mouse events do not reach the overrides
    // below, so eventFilter picks them up. Tracking makes moves arrive with no button held.
    horizontalHeader()->viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Texts that do not fit are cut at the cell's edge, as a string grid shows them.
    setTextElideMode(Qt::ElideNone);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    SetRowSelect(true);
    SetDefaultRowHeight(20);
    // Heading clicks come from the header's own signal. Without fixed rows, row 0 is an ordinary
    // table cell and mouseReleaseEvent reports its clicks.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (OnClickCell && fixedRows >= 1)
            OnClickCell(col, 0);
    });
}

// Averages the width of the ten digits and divides by the 5 pixels the widths are given for.
// Digits 7 pixels wide give 1.4, so a width of 50 becomes 70 pixels and ColWidth turns 70 back
// into 50. The scale does not fall below 1.0, however small the font.
double TStringGrid::WidthScale() const {
    const double digit = fontMetrics().horizontalAdvance(QStringLiteral("0123456789")) / 10.0;
    return std::max(1.0, digit / 5.0);
}

int TStringGrid::ColWidth(int col) const {
    return qRound(columnWidth(col) / WidthScale());
}

void TStringGrid::SetColWidth(int col, int width) {
    if (col < 0)
        return;
    // New slots hold -1, meaning that no width was set; changeEvent leaves such columns alone.
    if (givenWidths.size() <= col)
        givenWidths.resize(col + 1, -1);
    givenWidths[col] = width;
    setColumnWidth(col, qRound(width * WidthScale()));
}

// Starts from the widths as given, not from the current pixel widths, so repeated font changes add
// up no rounding error. A column the user has dragged goes back to its given width, if it has one.
void TStringGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        for (int col = 0; col < givenWidths.size() && col < columnCount(); ++col)
            if (givenWidths[col] >= 0)
                setColumnWidth(col, qRound(givenWidths[col] * WidthScale()));
}

void TStringGrid::SetColCount(int count) {
    setColumnCount(qMax(0, count));
    RestyleAll();
}

// The count includes the heading row, so with a header 10 rows mean 9 model rows. Of the new
// cells, only fixed ones and those in a column with its own alignment get an item here; the rest
// have none until they are written.
void TStringGrid::SetRowCount(int count) {
    int old = RowCount();
    setRowCount(qMax(0, count - Offset()));
    if (count > old)
        for (int row = qMax(old, Offset()); row < count; ++row)
            for (int col = 0; col < ColCount(); ++col)
                if (IsFixed(col, row) || colAlignment.contains(col))
                    StyleItem(Item(col, row), col, row);
}

void TStringGrid::SetFixedRows(int count) {
    if (count == fixedRows)
        return;
    // Keep the visible texts where they are: move row 0 between the header and the table.
    QStringList heading;
    // Row 0 has to be read before fixedRows changes, because Offset(), and so the place where
    // Cell() looks for it, depends on fixedRows.
    for (int col = 0; col < ColCount(); ++col)
        heading << Cell(col, 0);
    bool hadHeader = fixedRows >= 1;
    fixedRows = qMax(0, count);
    bool hasHeader = fixedRows >= 1;
    // Only a change between none and some fixed rows moves row 0; going from 1 to 2 just restyles.
    // Removing or inserting model row 0 balances the change of Offset(), so the other rows keep
    // their grid numbers.
    if (hadHeader != hasHeader) {
        if (hasHeader) {
            removeRow(0);
        } else {
            insertRow(0);
            setHorizontalHeaderLabels(QStringList());
            for (int col = 0; col < ColCount(); ++col)
                setHorizontalHeaderItem(col, new QTableWidgetItem(QString()));
        }
        horizontalHeader()->setVisible(hasHeader);
        for (int col = 0; col < ColCount(); ++col)
            SetCell(col, 0, heading.value(col));
    }
    RestyleAll();
}

void TStringGrid::SetFixedCols(int count) {
    fixedCols = qMax(0, count);
    RestyleAll();
}

// Gives the cell for writing, null only outside the grid. The table owns the item. A new table
// cell is styled before it is inserted, so the styling itself raises no change signal.
QTableWidgetItem* TStringGrid::Item(int col, int row) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return nullptr;
    if (row == 0 && Offset() == 1) {
        QTableWidgetItem* item = horizontalHeaderItem(col);
        if (!item) {
            item = new QTableWidgetItem();
            setHorizontalHeaderItem(col, item);
        }
        return item;
    }
    QTableWidgetItem* it = item(row - Offset(), col);
    if (!it) {
        it = new QTableWidgetItem();
        StyleItem(it, col, row);
        setItem(row - Offset(), col, it);
    }
    return it;
}

// Null can also mean a cell inside the grid that has no item yet; Cell() and CellComment() report
// that as an empty string.
const QTableWidgetItem* TStringGrid::ItemAt(int col, int row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return nullptr;
    if (row == 0 && Offset() == 1)
        return horizontalHeaderItem(col);
    return item(row - Offset(), col);
}

// Safe to repeat on the same item, but not neutral: it puts the button colours back on a fixed
// cell, and a column's alignment replaces one set for a single cell.
void TStringGrid::StyleItem(QTableWidgetItem* item, int col, int row) const {
    if (!item || (row == 0 && Offset() == 1))
        return;
    if (IsFixed(col, row)) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
        item->setForeground(palette().buttonText());
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    auto align = colAlignment.constFind(col);
    if (align != colAlignment.constEnd())
        item->setTextAlignment(*align);
}

// Creates missing items only where a heading must be drawn, so a large grid is not filled with
// empty cells.
void TStringGrid::RestyleAll() {
    for (int row = Offset(); row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col) {
            QTableWidgetItem* it = item(row - Offset(), col);
            if (it)
                StyleItem(it, col, row);
            else if (IsFixed(col, row))
                StyleItem(Item(col, row), col, row);
        }
}

QString TStringGrid::Cell(int col, int row) const {
    const QTableWidgetItem* it = ItemAt(col, row);
    return it ? it->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
    if (QTableWidgetItem* it = Item(col, row))
        it->setText(text);
}

bool TStringGrid::SetCellIfChanged(int col, int row, const QString& text) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return false;
    const QTableWidgetItem* it = ItemAt(col, row);
    // A cell without an item counts as empty, so writing empty text to it returns false and
    // creates nothing.
    if (it ? it->text() == text : text.isEmpty())
        return false;
    SetCell(col, row, text);
    return true;
}

QStringList TStringGrid::Rows(int row) const {
    QStringList texts;
    for (int col = 0; col < ColCount(); ++col)
        texts << Cell(col, row);
    return texts;
}

void TStringGrid::SetRowTexts(int row, const QStringList& texts) {
    // value() gives an empty string past the end of the list, so two texts in a grid of four
    // columns empty columns 2 and 3.
    for (int col = 0; col < ColCount(); ++col)
        SetCell(col, row, texts.value(col));
}

// Cells without an item are skipped so that clearing creates none. Only the text goes; colours,
// fonts and comments stay.
void TStringGrid::ClearRow(int row) {
    for (int col = 0; col < ColCount(); ++col)
        if (ItemAt(col, row))
            SetCell(col, row, QString());
}

void TStringGrid::ClearCells() {
    for (int row = 0; row < RowCount(); ++row)
        ClearRow(row);
}

int TStringGrid::DefaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
}

void TStringGrid::SetCellColor(int col, int row, const QColor& color) {
    if (QTableWidgetItem* it = Item(col, row))
        it->setBackground(color);
}

void TStringGrid::SetCellFontColor(int col, int row, const QColor& color) {
    if (QTableWidgetItem* it = Item(col, row))
        it->setForeground(color);
}

void TStringGrid::SetCellBold(int col, int row, bool bold) {
    if (QTableWidgetItem* it = Item(col, row)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void TStringGrid::SetCellAlignment(int col, int row, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = Item(col, row))
        it->setTextAlignment(alignment);
}

void TStringGrid::SetColAlignment(int col, Qt::Alignment alignment) {
    // The stored entry is what StyleItem applies to cells created later; the loop covers the rows
    // present now. A heading row in the header is left out and takes its alignment from
    // SetCellAlignment.
    colAlignment[col] = alignment;
    for (int row = Offset(); row < RowCount(); ++row)
        SetCellAlignment(col, row, alignment);
}

QString TStringGrid::CellComment(int col, int row) const {
    const QTableWidgetItem* it = ItemAt(col, row);
    return it ? it->toolTip() : QString();
}

void TStringGrid::SetCellComment(int col, int row, const QString& text) {
    if (QTableWidgetItem* it = Item(col, row))
        it->setToolTip(text);
}

void TStringGrid::SetRowSelect(bool on) {
    rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TStringGrid::SetRangeSelect(bool on) {
    rangeSelect = on;
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
}

void TStringGrid::SetRow(int row) {
    if (row < Offset() || row >= RowCount())
        return;
    // Keeps the current column unless it is a fixed one, then takes the first column after the
    // fixed ones, or 0 when there is none.
    int col = qMax(currentColumn(), fixedCols);
    if (col >= ColCount())
        col = 0;
    setCurrentCell(row - Offset(), col,
                   QItemSelectionModel::ClearAndSelect |
                       (rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    // A cell that was never written has no item, so the scrolling then goes by model index.
    if (QTableWidgetItem* it = item(row - Offset(), col))
        scrollToItem(it);
    else
        scrollTo(model()->index(row - Offset(), col));
}

// Joins the selected ranges into one bounding rectangle and shifts it to grid rows: with a header,
// model rows 2 to 4 come back as 3 to 5. With no current row either, Top and Bottom are -1, which
// SelectedRowCount turns into 0.
TGridRect TStringGrid::Selection() const {
    TGridRect rect;
    QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty()) {
        rect.Top = ranges.first().topRow();
        rect.Bottom = ranges.first().bottomRow();
        rect.Left = ranges.first().leftColumn();
        rect.Right = ranges.first().rightColumn();
        for (const QTableWidgetSelectionRange& r : ranges) {
            rect.Top = qMin(rect.Top, r.topRow());
            rect.Bottom = qMax(rect.Bottom, r.bottomRow());
            rect.Left = qMin(rect.Left, r.leftColumn());
            rect.Right = qMax(rect.Right, r.rightColumn());
        }
        rect.Top += Offset();
        rect.Bottom += Offset();
        return rect;
    }
    int row = currentRow() < 0 ? -1 : currentRow() + Offset();
    int col = qMax(currentColumn(), 0);
    rect.Top = rect.Bottom = row;
    rect.Left = rect.Right = col;
    return rect;
}

// Rows are clamped first, so a range wholly in the heading or past the end changes nothing. SetRow
// must come before the block is selected, because it reduces the selection to one row; the select
// call then leaves the current row at top.
void TStringGrid::SetSelection(int top, int bottom) {
    top = qMax(top, Offset());
    bottom = qMin(bottom, RowCount() - 1);
    if (bottom < top)
        return;
    SetRow(top);
    QItemSelection selection(model()->index(top - Offset(), 0), model()->index(bottom - Offset(), ColCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

int TStringGrid::SelectedRowCount() const {
    TGridRect rect = Selection();
    return rect.Top < 0 ? 0 : rect.Bottom - rect.Top + 1;
}

int TStringGrid::TopRow() const {
    // rowAt gives -1 when no row lies at the top edge, as in an empty table; the first row below
    // the header is reported then.
    int row = rowAt(0);
    return row < 0 ? Offset() : row + Offset();
}

bool TStringGrid::MouseToCell(const QPoint& gridPos, int& col, int& row) const {
    col = row = -1;
    QWidget* header = horizontalHeader();
    // The header lies outside the table's viewport and is tested first. To the right of its last
    // column logicalIndexAt gives -1, so the result is false and both numbers stay -1.
    if (header->isVisible()) {
        QPoint inHeader = header->mapFrom(this, gridPos);
        if (header->rect().contains(inHeader)) {
            col = horizontalHeader()->logicalIndexAt(inHeader.x());
            row = col >= 0 ? 0 : -1;
            return col >= 0;
        }
    }
    QPoint inView = viewport()->mapFrom(this, gridPos);
    if (!viewport()->rect().contains(inView))
        return false;
    int r = rowAt(inView.y());
    int c = columnAt(inView.x());
    if (r < 0 || c < 0)
        return false;
    row = r + Offset();
    col = c;
    return true;
}

TGridMouse TStringGrid::MouseFrom(const QMouseEvent* event, const QPoint& gridPos) const {
    TGridMouse mouse;
    mouse.Button = event->button();
    mouse.Buttons = event->buttons();
    mouse.Modifiers = event->modifiers();
    mouse.Pos = gridPos;
    MouseToCell(gridPos, mouse.Col, mouse.Row);
    return mouse;
}

// Calls the hooks and still passes the event to the base class, so dragging column borders and
// clicking headings keep working.
bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseMove && OnMouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            OnMouseMove(MouseFrom(me, horizontalHeader()->viewport()->mapTo(this, me->position().toPoint())));
        } else if (event->type() == QEvent::MouseButtonPress && OnMouseDown) {
            auto* me = static_cast<QMouseEvent*>(event);
            OnMouseDown(MouseFrom(me, horizontalHeader()->viewport()->mapTo(this, me->position().toPoint())));
        } else if (event->type() == QEvent::MouseButtonRelease && OnMouseUp) {
            auto* me = static_cast<QMouseEvent*>(event);
            OnMouseUp(MouseFrom(me, horizontalHeader()->viewport()->mapTo(this, me->position().toPoint())));
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    // The hook comes first; when it returns true, the table's own key handling, such as moving the
    // current cell, does not run.
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(MouseFrom(event, viewport()->mapTo(this, event->position().toPoint())));
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    QPoint gridPos = viewport()->mapTo(this, event->position().toPoint());
    // Kept for mouseReleaseEvent, which reports a click only when the button comes up over the
    // same cell.
    MouseToCell(gridPos, pressCol, pressRow);
    // Only the left button moves the selection, as in a classic string grid.
    if (event->button() == Qt::LeftButton)
        QTableWidget::mousePressEvent(event);
    // Called after the table has handled a left press, so the hook sees the new selection.
    if (OnMouseDown)
        OnMouseDown(MouseFrom(event, gridPos));
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    QPoint gridPos = viewport()->mapTo(this, event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        QTableWidget::mouseReleaseEvent(event);
    TGridMouse mouse = MouseFrom(event, gridPos);
    if (OnMouseUp)
        OnMouseUp(mouse);
    // Without the Row test, a press and a release both outside the cells would match as -1 and -1.
    // A press on (2, 3) released on (2, 4) is no click. OnClick runs before OnClickCell.
    if (event->button() == Qt::LeftButton && mouse.Row >= 0 && mouse.Col == pressCol && mouse.Row == pressRow) {
        if (OnClick)
            OnClick();
        if (OnClickCell)
            OnClickCell(mouse.Col, mouse.Row);
    }
    pressCol = pressRow = -1;
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
}
