/*
 * Shows the time of day in eight one-character labels with three lines of text, both on a
 * full-size window and in an editor's quarter-size preview. ClockLabels does the layout for both,
 * so they keep the same proportions. The display reads Defaults.DSTODText again on each one-second
 * tick, so texts accepted in the editor reach it without a call between the two windows.
 */
#include "displays/DSTOD.h"

#include "displays/PublicDisplays.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/Lib.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TDSTODForm* DSTODForm = nullptr;
TDSTODEditForm* DSTODEditForm = nullptr;

namespace {
const char* Unit = "DSTOD";
const QColor Blue(0, 0, 160);

// NowMS must give milliseconds since midnight, 0 to 86399999; outside that range QTime is invalid.
QString ClockNowDigits() {
    return ClockDigitsText(QTime::fromMSecsSinceStartOfDay(NowMS()));
}
} // namespace

// Positions and font sizes are written for a 1920 by 1080 area and multiplied by scale, with
// fractions cut off: at 0.25 the colon size 373 becomes 93. Must run before the other methods,
// which use the labels without checking them.
void ClockLabels::Build(QWidget* parent, double scale) {
    const auto px = [scale](int n) { return int(n * scale); };
    TopLabel = DisplayLabel(parent, QStringLiteral("TopLabel"), px(160), Qt::white, Qt::AlignCenter);
    TopLabel->setGeometry(0, px(20), px(1920), px(200));
    // Six digits of 240 and two colons of 140 take 1720 pixels, so the clock runs from 60 to 1780
    // at full scale.
    int left = px(60);
    for (int i = 0; i < 8; ++i) {
        const bool colon = i == 2 || i == 5;
        const int width = colon ? px(140) : px(240);
        Digits[i] = DisplayLabel(parent, QStringLiteral("R1") + QString::number(i + 1), colon ? px(373) : px(427),
                                 Qt::yellow, Qt::AlignCenter);
        Digits[i]->setGeometry(left, px(240), width, px(500));
        left += width;
    }
    BottomLabel1 = DisplayLabel(parent, QStringLiteral("BottomLabel1"), px(107), Qt::white, Qt::AlignCenter);
    BottomLabel1->setGeometry(0, px(760), px(1920), px(140));
    BottomLabel2 = DisplayLabel(parent, QStringLiteral("BottomLabel2"), px(107), Qt::white, Qt::AlignCenter);
    BottomLabel2->setGeometry(0, px(900), px(1920), px(140));
    ShowClockDigits(QStringLiteral("  :  :  "));
}

// Character i goes to label i, so the text must have its colons at positions 2 and 5, where Build
// made the narrow labels. A shorter text blanks the labels beyond its end, since mid() then
// returns an empty string.
void ClockLabels::ShowClockDigits(const QString& text) {
    for (int i = 0; i < 8; ++i)
        SetLabelText(Digits[i], text.mid(i, 1));
}

void ClockLabels::ShowTexts(const QString& top, const QString& bottom1, const QString& bottom2) {
    // A label here shows "&" as typed (it takes no accelerator), so "Smith & Sons" needs no doubling.
    SetLabelText(TopLabel, top);
    SetLabelText(BottomLabel1, bottom1);
    SetLabelText(BottomLabel2, bottom2);
}

// An empty label is read as a space, so that later characters keep their positions.
QString ClockLabels::DigitsText() const {
    QString text;
    for (QLabel* d : Digits)
        text += d->text().isEmpty() ? QStringLiteral(" ") : d->text();
    return text;
}

TDSTODForm::TDSTODForm(QWidget* parent) : TDisplayWindow(QStringLiteral("DSTODForm"), parent) {
    setWindowTitle(QStringLiteral("Tarnwick Timing"));
    resize(1920, 1080);
    QPalette p = palette();
    p.setColor(QPalette::Window, Blue);
    setPalette(p);
    Clock.Build(this, 1.0);
    AddTimer(1000, [this] { Timer1Timer(); });
}

TDSTODForm::~TDSTODForm() {
    if (DSTODForm == this)
        DSTODForm = nullptr;
}

// Also called by DisplayShown, so a newly shown window has the right time and texts without
// waiting a second for the timer.
void TDSTODForm::Timer1Timer() {
    Guarded(Unit, __LINE__, [this] {
        Clock.ShowClockDigits(ClockNowDigits());
        Clock.ShowTexts(Defaults.DSTODText[1], Defaults.DSTODText[2], Defaults.DSTODText[3]);
    });
}

TDSTODEditForm::TDSTODEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DSTODEditForm"));
    setWindowTitle(QStringLiteral("Digital Scoreboard - Time - Edit Text"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    form->addRow(QStringLiteral("Text above the Time"), Edit1);
    form->addRow(QStringLiteral("1st line of text below the Time"), Edit2);
    form->addRow(QStringLiteral("2nd line of text below the Time"), Edit3);
    layout->addLayout(form);
    auto* preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("Preview"));
    // The 1920 by 1080 display times the 0.25 given to Build below; change both together.
    preview->setFixedSize(480, 270);
    // A plain child widget does not paint its palette's window colour unless this is set.
    preview->setAutoFillBackground(true);
    QPalette p = preview->palette();
    p.setColor(QPalette::Window, Blue);
    preview->setPalette(p);
    Preview.Build(preview, 0.25);
    layout->addWidget(preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtn2"));
    // A button with the reset role triggers neither accepted nor rejected, so the dialog stays
    // open and the button needs its own connection.
    auto* clear = buttons->addButton(QStringLiteral("Clear"), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("ClearButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { Guarded(Unit, __LINE__, [this] { BitBtn1Click(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
    // textChanged also fires when code sets the text, so loading and clearing the edits refresh
    // the preview as typing does.
    const auto preview3 = [this] { Preview.ShowTexts(Edit1->text(), Edit2->text(), Edit3->text()); };
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::textChanged, this, preview3);
    timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ClearButtonClick();
}

void TDSTODEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    timer->start();
}

void TDSTODEditForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    timer->stop();
}

// Runs at each showing and reloads the stored texts, which drops whatever was typed before an
// earlier Cancel.
void TDSTODEditForm::FormShow() {
    Edit1->setText(Defaults.DSTODText[1]);
    Edit2->setText(Defaults.DSTODText[2]);
    Edit3->setText(Defaults.DSTODText[3]);
    Timer1Timer();
}

// The texts are stored and saved before accept() closes the dialog; if saving throws, the dialog
// stays open.
void TDSTODEditForm::BitBtn1Click() {
    Defaults.DSTODText[1] = Edit1->text();
    Defaults.DSTODText[2] = Edit2->text();
    Defaults.DSTODText[3] = Edit3->text();
    SaveDefaults();
    accept();
}

// Empties just the edits; the stored texts stay until OK is pressed.
void TDSTODEditForm::ClearButtonClick() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

void TDSTODEditForm::Timer1Timer() {
    Preview.ShowClockDigits(ClockNowDigits());
}
