/*
 * Keeps a replaceable set of radio buttons whose group ids are their positions in the item list.
 * SetItems rebuilds the buttons and restores the choice through SetItemIndex.
 */
#include "mainwindow/RadioList.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioList::TRadioList(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), buttons(new QButtonGroup(this)), grid(new QGridLayout(this)),
      columns(qMax(1, columns)) {
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setSpacing(2);
    buttons->setExclusive(true);
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit Changed(id);
    });
    SetItems(items);
}

void TRadioList::SetItems(const QStringList& items) {
    // Read first, because the id goes with the deleted buttons; a shorter list may leave none
    // chosen.
    const int chosen = ItemIndex();
    for (QAbstractButton* b : buttons->buttons()) {
        buttons->removeButton(b);
        delete b;
    }
    // Rounds up, then fills column by column: 5 items in 2 columns give 3 rows, so index 3 starts
    // the second column.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons->addButton(button, i);
        grid->addWidget(button, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    SetItemIndex(chosen);
}

QStringList TRadioList::Items() const {
    QStringList items;
    for (int i = 0; i < buttons->buttons().size(); ++i)
        items << buttons->button(i)->text();
    return items;
}

int TRadioList::ItemIndex() const {
    return buttons->checkedId();
}

void TRadioList::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted while
    // clearing.
    buttons->setExclusive(false);
    for (QAbstractButton* b : buttons->buttons())
        b->setChecked(false);
    buttons->setExclusive(true);
}
