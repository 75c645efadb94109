/*
 * Builds widgets and rows that dialogs share, adding them to the caller's layout and handing back
 * the pointers the caller needs. The widgets are children of the given parent or dialog, which
 * deletes them.
 */
#include "platform/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

namespace {
// Returning true from the filter ends the event's delivery; false lets it go on to the watched
// widget.
class TypedKeysDiscarded : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Shift+Tab arrives as Key_Backtab, a key of its own, so both must be let through.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
};
} // namespace

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption, QBoxLayout* row) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (row)
        row->addWidget(button);
    return button;
}

void AddOKCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width and pushes the buttons to the right.
    buttons->addStretch(1);
    ok = NamedButton(dialog, QStringLiteral("OKButton"), QStringLiteral("OK"), buttons);
    // Makes Enter press OK when no other button has the focus.
    ok->setDefault(true);
    cancel = NamedButton(dialog, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), buttons);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QPushButton* AddOKRow(QWidget* parent, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = NamedButton(parent, QStringLiteral("OKButton"), QStringLiteral("OK"), row);
    layout->addLayout(row);
    return ok;
}

void DiscardTypedKeys(QWidget* box) {
    // The filter is a child of the box and goes with it. It sees only events sent to the box
    // itself, not those of its child widgets.
    box->installEventFilter(new TypedKeysDiscarded(box));
}

QListWidgetItem* AddCheckItem(QListWidget* list, const QString& text, bool checked) {
    // Constructing the item with the list already appends it, so no addItem call follows.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    // An item shows a check box only once it has a check state, so the unchecked case must be set
    // too.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void AddSyncTimeRow(QWidget* parent, QBoxLayout* layout, QSpinBox*& hour, QSpinBox*& minute) {
    layout->addWidget(new QLabel(QStringLiteral("Set Time to Synchronize"), parent));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Hour"), parent), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Minute"), parent), 0, 1);
    hour = new QSpinBox(parent);
    hour->setRange(0, 23);
    // Stepping up from 23 gives 0, and down from 0 gives 23.
    hour->setWrapping(true);
    minute = new QSpinBox(parent);
    minute->setRange(0, 59);
    minute->setWrapping(true);
    grid->addWidget(hour, 1, 0);
    grid->addWidget(minute, 1, 1);
    layout->addLayout(grid);
}

void SetHourMinute(QSpinBox* hour, QSpinBox* minute, const QTime& time) {
    hour->setValue(time.hour());
    minute->setValue(time.minute());
}
