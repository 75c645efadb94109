/*
 * Builds the Bibbo window in code, shows it modally and hands over the user's choice. OK copies
 * the controls into the global BibboChoice and then closes with mrOk, so the values are in place
 * when Execute returns true. Cancel closes without touching BibboChoice, though the controls keep
 * what was picked.
 */
#include "race/Bibbo.h"

#include "platform/Dialogs.h"
#include "platform/ShowModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TBibboForm* BibboForm = nullptr;

TBibboForm::TBibboForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Bibbo on First"));

    Label1 = new QLabel(QStringLiteral("Number to reverse from first run:"), this);
    ComboBox1 = new QComboBox(this);
    // The list holds 15, 30, an empty entry and then 1 to 50, 53 entries in all, so index 0
    // selects 15 and the number 1 stands at index 3.
    QStringList items{QStringLiteral("15"), QStringLiteral("30"), QString()};
    for (int n = 1; n <= 50; ++n)
        items << QString::number(n);
    ComboBox1->addItems(items);
    ComboBox1->setCurrentIndex(0);
    ComboBox1->installEventFilter(this);

    ExpandCheckBox = new QCheckBox(QStringLiteral("Expand number for ties"), this);
    ExpandCheckBox->setChecked(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(OKButton, &QPushButton::clicked, this, &TBibboForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TBibboForm::CancelButtonClick);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(Label1);
    numberRow->addWidget(ComboBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numberRow);
    layout->addWidget(ExpandCheckBox);
    layout->addLayout(buttons);

    adjustSize();
    // adjustSize has given the window its size by now, so taking its own centre from the screen's
    // puts it in the middle; without a primary screen it is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

BibboChoiceType TBibboForm::Choice() const {
    BibboChoiceType choice;
    choice.NumberText = ComboBox1->currentText();
    choice.ExpandForTies = ExpandCheckBox->isChecked();
    return choice;
}

bool TBibboForm::Execute() {
    return ShowModalForm(*this) == mrOk;
}

void TBibboForm::OKButtonClick() {
    BibboChoice = Choice();
    done(mrOk);
}

void TBibboForm::CancelButtonClick() {
    done(mrCancel);
}

bool TBibboForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBox1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}
