/*
 * Lets the user edit the screen descriptions in a two-column grid, number and text. The
 * constructor builds the grid and fills it from Defaults through FormShow; edits stay in the grid
 * until OK copies them all back and saves the settings. Leaving the dialog any other way changes
 * nothing in Defaults.
 */
#include "displays/RTNMDefine.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/StringGrid.h"
#include "race/Defaults.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* Unit = "RTNMDefine";
constexpr int RTNMScreens = 30;
} // namespace

TRTNMDefineForm::TRTNMDefineForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RTNMDefineForm"));
    setWindowTitle(QStringLiteral("Define RTNM Screens"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("This is a list of descriptions of the screens for the RTNM that may be "
                                            "selected from the timing screen."),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    Grid = new TStringGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetColCount(2);
    Grid->SetRowCount(RTNMScreens);
    Grid->SetColWidth(0, 47);
    Grid->SetColWidth(1, 220);
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(Grid, 1);
    OKButton = AddOKRow(this, layout);
    // The texts are stored before the dialog closes, so a caller that sees mrOk finds them in
    // Defaults.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Guarded(Unit, __LINE__, [this] { OKButtonClick(); });
        done(mrOk);
    });
    FormShow();
    resize(340, 600);
}

void TRTNMDefineForm::FormShow() {
    // Descriptions count from 1 and grid rows from 0, so screen 1 is row 0 and screen 30 row 29.
    // OKButtonClick has to use the same shift.
    for (int n = 1; n <= RTNMScreens; ++n) {
        Grid->SetCell(0, n - 1, QString::number(n));
        Grid->SetCell(1, n - 1, Defaults.RTNM[n]);
        // The numbers are headings, not texts to edit.
        if (QTableWidgetItem* item = Grid->item(n - 1, 0))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
}

void TRTNMDefineForm::OKButtonClick() {
    // Every row is written back, so a cleared cell erases its description.
    for (int n = 1; n <= RTNMScreens; ++n)
        Defaults.RTNM[n] = Grid->Cell(1, n - 1);
    SaveDefaults();
}
