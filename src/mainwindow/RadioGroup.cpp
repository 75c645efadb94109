/*
 * Gives each radio button its position in the item list as its id in an exclusive button group, so
 * reading, setting and reporting the choice all work on that number. The base class supplies the
 * captioned frame.
 */
#include "mainwindow/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons(new QButtonGroup(this)), layout(new QVBoxLayout(this)) {
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    int id = 0;
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        buttons->addButton(button, id++);
        layout->addWidget(button);
    }
    buttons->setExclusive(true);
    // A change of choice toggles two buttons, the old one off and the new one on; the test passes
    // only the second.
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit Changed(id);
    });
}

int TRadioGroup::ItemIndex() const {
    return buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons->button(index))
        button->setChecked(true);
}

int TRadioGroup::Count() const {
    return int(buttons->buttons().size());
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (QAbstractButton* b : buttons->buttons())
        items.append(b->text());
    return items;
}
