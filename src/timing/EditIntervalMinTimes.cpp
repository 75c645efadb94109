/*
 * Lets the user edit a race's minimum intermediate times and speed trap limits in a two-page
 * dialog. Edit is the way through: FromSettings copies the settings into the edits, the dialog
 * runs modally, and ToSettings copies the edits back if OK was chosen. The settings belong to the
 * caller and are not written before that. The constructor must have built the edits first, since
 * both copying methods index them from 1 to 6 and from 1 to 3.
 */
#include "timing/EditIntervalMinTimes.h"

#include "platform/ShowModal.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

TEditIntervalMinTimesForm* EditIntervalMinTimesForm = nullptr;

namespace {
// The maximum length and the validator together limit typing to an empty text or up to three
// digits, so 0 to 999. Signs, points and letters cannot be typed. The validator is a child of the
// edit and is deleted with it.
QLineEdit* DigitsEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    e->setFixedWidth(50);
    return e;
}
} // namespace

TEditIntervalMinTimesForm::TEditIntervalMinTimesForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditIntervalMinTimesForm"));
    setWindowTitle(QStringLiteral("Intermediate / Speed Trap Timing Setting"));
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);

    auto* intPage = new QWidget;
    auto* ig = new QGridLayout(intPage);
    ig->addWidget(new QLabel(QStringLiteral("Enter in seconds. To clear and have no minimum intermediate time enter 0 "
                                            "(zero)"),
                             intPage),
                  0, 0, 1, 3);
    // Intermediate n sits in grid row n, which is why the help text has row 0 and the note row 7.
    for (int n = 1; n <= 6; ++n) {
        IntLabel[n] = new QLabel(QStringLiteral("Intermediate %1").arg(n), intPage);
        IntEdit[n] = DigitsEdit(intPage, QStringLiteral("Edit%1").arg(n));
        ig->addWidget(IntLabel[n], n, 0);
        ig->addWidget(IntEdit[n], n, 1);
        ig->addWidget(new QLabel(QStringLiteral("Seconds"), intPage), n, 2);
    }
    auto* note = new QPlainTextEdit(intPage);
    note->setReadOnly(true);
    note->setPlainText(QStringLiteral(
        "Impulses from course workers (or a photocell) that arrive before the minimum intermediate time are "
        "ignored. A competitor who is faster than the minimum will not get that intermediate."));
    note->setMaximumHeight(70);
    ig->addWidget(note, 7, 0, 1, 3);
    PageControl->addTab(intPage, QStringLiteral("Intermediates"));

    auto* stPage = new QWidget;
    auto* sg = new QGridLayout(stPage);
    SpeedUnitsLabel = new QLabel(stPage);
    sg->addWidget(SpeedUnitsLabel, 0, 1, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("Minimum Speed"), stPage), 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("Maximum Speed"), stPage), 1, 2);
    for (int k = 1; k <= 3; ++k) {
        SpeedLabel[k] = new QLabel(QStringLiteral("Speed %1").arg(k), stPage);
        MinTimeEdit[k] = DigitsEdit(stPage, QStringLiteral("EditS%11").arg(k));
        // This edit is hidden and gets no place in the grid, yet it must exist: it carries
        // STMinTime from FromSettings to ToSettings, so OK has a value to write back.
        MinTimeEdit[k]->setVisible(false);
        MinSpeedEdit[k] = DigitsEdit(stPage, QStringLiteral("EditS%12").arg(k));
        MaxSpeedEdit[k] = DigitsEdit(stPage, QStringLiteral("EditS%13").arg(k));
        sg->addWidget(SpeedLabel[k], k + 1, 0);
        sg->addWidget(MinSpeedEdit[k], k + 1, 1);
        sg->addWidget(MaxSpeedEdit[k], k + 1, 2);
    }
    PageControl->addTab(stPage, QStringLiteral("Speed Traps"));
    PageControl->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TEditIntervalMinTimesForm::FromSettings(const IntermediatesDataType& s) {
    for (int n = 1; n <= 6; ++n) {
        IntEdit[n]->setText(QString::number(s.IntermediateMinTime[n]));
        // The first row stays enabled even with no intermediates. With NumIntermediates 3, rows 1
        // to 3 are enabled and 4 to 6 greyed; the greyed ones still hold their values for
        // ToSettings.
        const bool on = n == 1 || s.NumIntermediates >= n;
        IntEdit[n]->setEnabled(on);
        IntLabel[n]->setEnabled(on);
    }
    for (int k = 1; k <= 3; ++k) {
        MinTimeEdit[k]->setText(QString::number(s.STMinTime[k]));
        MinSpeedEdit[k]->setText(QString::number(s.STMinSpeed[k]));
        MaxSpeedEdit[k]->setText(QString::number(s.STMaxSpeed[k]));
        const bool on = k == 1 || s.NumST >= k;
        for (QWidget* w : {static_cast<QWidget*>(MinTimeEdit[k]), static_cast<QWidget*>(MinSpeedEdit[k]),
                           static_cast<QWidget*>(MaxSpeedEdit[k]), static_cast<QWidget*>(SpeedLabel[k])})
            w->setEnabled(on);
    }
    SpeedUnitsLabel->setText(s.STSpeedUnits != 0 ? QStringLiteral("KM per hour") : QStringLiteral("Miles per hour"));
}

void TEditIntervalMinTimesForm::ToSettings(IntermediatesDataType& s) const {
    for (int n = 1; n <= 6; ++n)
        s.IntermediateMinTime[n] = StrToIntSafe(IntEdit[n]->text());
    for (int k = 1; k <= 3; ++k) {
        s.STMinTime[k] = StrToIntSafe(MinTimeEdit[k]->text());
        s.STMinSpeed[k] = StrToIntSafe(MinSpeedEdit[k]->text());
        s.STMaxSpeed[k] = StrToIntSafe(MaxSpeedEdit[k]->text());
    }
}

bool TEditIntervalMinTimesForm::Edit(IntermediatesDataType& settings) {
    // Filling on each call matters because the form can be reused: it replaces what was typed
    // before an earlier Cancel.
    FromSettings(settings);
    if (ShowModalForm(*this) != QDialog::Accepted)
        return false;
    ToSettings(settings);
    return true;
}
