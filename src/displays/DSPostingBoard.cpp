/*
 * Builds a 1920 by 1080 window around one table and copies a PostingBoardModel onto it. A 500 ms
 * timer ticks the model with the current course state and then calls Draw, while showing and
 * hiding the window are passed on to the model. The table holds two halves of nine columns,
 * starting at columns 0 and 11, with two narrow columns between them and the headings in row 0.
 */
#include "displays/DSPostingBoard.h"

#include "displays/DisplaySources.h"
#include "platform/Guard.h"

#include <QHeaderView>

TDSPostingBoardForm* DSPostingBoardForm = nullptr;

namespace {
const char* Unit = "DSPostingBoard";
const QColor Blue(0, 0, 160);
} // namespace

TDSPostingBoardForm::TDSPostingBoardForm(QWidget* parent)
    : TDisplayWindow(QStringLiteral("DSPostingBoardForm"), parent) {
    setWindowTitle(QStringLiteral("Posting Board"));
    resize(1920, 1080);
    QPalette p = palette();
    p.setColor(QPalette::Window, Blue);
    setPalette(p);
    RaceNameLabel = DisplayLabel(this, QStringLiteral("RaceNameLabel"), 40, Qt::white);
    RaceNameLabel->setGeometry(20, 5, 1300, 50);
    PageLabel = DisplayLabel(this, QStringLiteral("PageLabel"), 32, Qt::white);
    PageLabel->setGeometry(1340, 5, 250, 50);
    BVLabel = DisplayLabel(this, QStringLiteral("BVLabel"), 24, Qt::white);
    BVLabel->setText(QStringLiteral("Presented by:"));
    BVLabel->setGeometry(1600, 10, 300, 40);
    DesignedLabel = DisplayLabel(this, QStringLiteral("DesignedLabel"), 24, Qt::white);
    DesignedLabel->setText(QStringLiteral("Designed by:"));
    DesignedLabel->setGeometry(1600, 10, 300, 40);
    // Shares its rectangle with BVLabel, so just one of the two may be visible; Draw switches them
    // by model.SecondCredit.
    DesignedLabel->hide();
    LeadersGrid = DisplayGrid(this, QStringLiteral("LeadersGrid"), PostingColumns, PostingRows + 1, Blue, 24);
    LeadersGrid->setGeometry(0, 60, 1920, 1020);
    LeadersGrid->verticalHeader()->setDefaultSectionSize(36);
    // The widths add up to 1840 of the grid's 1920 pixels: 920 for the left half, 10 for the
    // divider and 910 for the right half.
    const int widths[PostingColumns] = {50, 285, 70,  125, 40,  125, 40,  135, 50,  6,
                                        4,  50,  285, 70,  125, 40,  125, 40,  125, 50};
    for (int c = 0; c < PostingColumns; ++c) {
        LeadersGrid->setColumnWidth(c, widths[c]);
        // Folds the right half onto the left, so column 12 counts as 1 and is left-aligned like
        // column 1. The divider columns stay 9 and 10 and match none of the tests.
        const int inHalf = c >= 11 ? c - 11 : c;
        const bool left = inHalf == 1 || inHalf == 2;
        for (int r = 0; r <= PostingRows; ++r) {
            auto* item = new QTableWidgetItem;
            item->setForeground(Qt::white);
            item->setTextAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            if (c == 10)
                item->setBackground(Qt::white);
            if (c < 9 || c > 10) {
                if (inHalf == 4 || inHalf == 6 || inHalf == 8) {
                    QFont f = LeadersGrid->font();
                    f.setPixelSize(25);
                    item->setFont(f);
                }
            }
            // Every cell needs its own item, because Draw reads the item of a row's first cell
            // without a null check.
            LeadersGrid->setItem(r, c, item);
        }
    }
    AddTimer(500, [this] { LeadersTimerTimer(); });
    Draw();
}

TDSPostingBoardForm::~TDSPostingBoardForm() {
    if (DSPostingBoardForm == this)
        DSPostingBoardForm = nullptr;
}

void TDSPostingBoardForm::DisplayShown() {
    model.Show();
}

void TDSPostingBoardForm::LeadersTimerTimer() {
    Guarded(Unit, __LINE__, [this] {
        model.Tick(ShowingSingleCourse(), ShowingDualCourse());
        Draw();
    });
}

void TDSPostingBoardForm::Draw() {
    SetLabelText(RaceNameLabel, model.RaceName);
    SetLabelText(PageLabel, model.PageLabel);
    SetShown(BVLabel, !model.SecondCredit);
    SetShown(DesignedLabel, model.SecondCredit);
    for (int c = 0; c < PostingColumns; ++c)
        SetCellText(LeadersGrid, 0, c, model.Headings[c]);
    for (int r = 1; r <= PostingRows; ++r) {
        for (int half = 0; half < 2; ++half) {
            const int first = half == 0 ? 0 : 11;
            const QColor colour = ColourFromBGR(model.Colours[r][half]);
            // The first cell tells whether the row's colour must change.
            const bool recolour = LeadersGrid->item(r, first)->foreground().color() != colour;
            // The nine cells of a half are coloured together, which is why its first cell can
            // stand for them all. Colouring a single cell elsewhere would break that shortcut.
            for (int c = first; c < first + 9; ++c) {
                SetCellText(LeadersGrid, r, c, model.Cells[r][c]);
                if (recolour)
                    LeadersGrid->item(r, c)->setForeground(colour);
            }
        }
    }
}
