#include "platform/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>

void AddOKCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QListWidgetItem* AddCheckItem(QListWidget* list, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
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
