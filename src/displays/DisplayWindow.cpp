/*
 * Provides the common window behaviour of the displays and the helpers that build and update their
 * labels and grids. Showing the window calls the DisplayShown hook and then starts the timers
 * added through AddTimer; hiding it stops them and then calls DisplayHidden. The timers' ticks can
 * write through the Set functions, which compare with what is there first, so an unchanged value
 * causes no repaint. DigitRowLabels puts the same helpers together into a row of large characters,
 * built once and then updated from a DSTimeRow.
 */
#include "displays/DisplayWindow.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

// Qt::Window makes this a window of its own even with a parent, which still owns and deletes it.
TDisplayWindow::TDisplayWindow(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setAutoFillBackground(true);
}

// The timer is not started here: one added while the window already shows stays idle until the
// next show event. The window owns it.
QTimer* TDisplayWindow::AddTimer(int intervalMs, std::function<void()> tick) {
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, std::move(tick));
    timers << timer;
    return timer;
}

void TDisplayWindow::ShowDisplay() {
    if (isVisible()) {
        raise();
        return;
    }
    // The position is set before show() so that the window opens in place. With one screen and no
    // parent, the placing is left to the window system.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1) {
        move(screens[1]->geometry().topLeft());
    } else if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        move(main->pos() + QPoint(30, 30));
    }
    show();
}

void TDisplayWindow::ToggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TDisplayWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs before the timers start, so a model that restarts here is ready for the first tick.
    // Starting a timer that already runs only restarts its interval.
    DisplayShown();
    for (QTimer* t : timers)
        t->start();
}

void TDisplayWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden display does no work at all.
    for (QTimer* t : timers)
        t->stop();
    DisplayHidden();
}

// Escape only ever leaves full screen; in a normal window it goes on to QWidget like any other
// key.
void TDisplayWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11 || (event->key() == Qt::Key_Escape && isFullScreen())) {
        ToggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDisplayWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    ToggleFullScreen();
    QWidget::mouseDoubleClickEvent(event);
}

void SetLabelText(QLabel* label, const QString& text) {
    if (label && label->text() != text)
        label->setText(text);
}

// Asks isVisibleTo and not isVisible, which is false for every child of a hidden window. With
// isVisible, hiding a label before the window shows would be skipped and the label would appear
// with it.
void SetShown(QWidget* widget, bool visible) {
    if (widget && widget->isVisibleTo(widget->parentWidget()) != visible)
        widget->setVisible(visible);
}

void SetCellText(QTableWidget* grid, int row, int col, const QString& text) {
    QTableWidgetItem* item = grid->item(row, col);
    // A missing item counts as empty text, so blank cells cost no item.
    if (!item) {
        if (text.isEmpty())
            return;
        item = new QTableWidgetItem;
        // Sets the colour explicitly, because an item without a foreground reports black, and
        // SetCellColour compares against what the item reports.
        item->setForeground(grid->palette().color(QPalette::Text));
        grid->setItem(row, col, item);
    }
    if (item->text() != text)
        item->setText(text);
}

void SetCellColour(QTableWidget* grid, int row, int col, const QColor& colour) {
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, col, item);
    }
    if (item->foreground().color() != colour)
        item->setForeground(colour);
}

QString CellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// Red sits in the lowest byte: 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
QColor ColourFromBGR(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QTableWidget* DisplayGrid(QWidget* parent, const QString& name, int cols, int rows, const QColor& background,
                          int fontPixels) {
    auto* grid = new QTableWidget(rows, cols, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setShowGrid(false);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The palette's Text colour is also what SetCellText gives new items, so changing it here
    // changes the cells written later.
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, Qt::white);
    grid->setPalette(p);
    QFont f = grid->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPixelSize(fontPixels);
    grid->setFont(f);
    // Row height follows the font: 40 pixels give rows of 60.
    grid->verticalHeader()->setDefaultSectionSize(fontPixels * 3 / 2);
    return grid;
}

QLabel* DisplayLabel(QWidget* parent, const QString& name, int fontPixels, const QColor& colour,
                     Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont f = label->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(fontPixels);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setAlignment(alignment);
    return label;
}

// Call once before Apply or Text, which use the labels unchecked. With left 10 and charWidth 50
// the characters start at 10, 60 and so on to 360, and the place at 410, 150 wide. Place and
// status stay hidden until Apply shows them.
void DigitRowLabels::Build(QWidget* parent, const QString& prefix, const QString& placeName, const QString& statusName,
                           int left, int top, int charWidth, int fontPixels, const QColor& colour) {
    for (int i = 0; i < 8; ++i) {
        Chars[i] = DisplayLabel(parent, prefix + QString::number(i + 1), fontPixels, colour, Qt::AlignCenter);
        Chars[i]->setGeometry(left + i * charWidth, top, charWidth, fontPixels * 5 / 4);
    }
    Place = DisplayLabel(parent, placeName, fontPixels * 2 / 3, colour, Qt::AlignRight | Qt::AlignVCenter);
    Place->setGeometry(left + 8 * charWidth, top, charWidth * 3, fontPixels * 5 / 4);
    Place->hide();
    // The status stands where the digits would, from the third character on.
    Status = DisplayLabel(parent, statusName, fontPixels, colour);
    Status->setGeometry(left + 2 * charWidth + 150, top, charWidth * 6, fontPixels * 5 / 4);
    Status->hide();
}

// Digits shorter than eight characters blank the remaining labels, as mid() past the end is empty.
// A hidden row keeps its old digits, while status and place are written even when hidden.
void DigitRowLabels::Apply(const DSTimeRow& row) {
    for (int i = 0; i < 8; ++i) {
        SetShown(Chars[i], row.Visible);
        if (row.Visible)
            SetLabelText(Chars[i], row.Digits.mid(i, 1));
    }
    SetShown(Status, row.StatusVisible);
    SetLabelText(Status, row.Status);
    SetShown(Place, row.PlaceVisible);
    SetLabelText(Place, row.Place);
}

// A shown but empty character reads as a blank, which keeps the positions; hidden ones add
// nothing, so a hidden row gives an empty text.
QString DigitRowLabels::Text() const {
    QString text;
    for (QLabel* c : Chars)
        text += c->isVisibleTo(c->parentWidget()) ? (c->text().isEmpty() ? QStringLiteral(" ") : c->text()) : QString();
    return text;
}
