/*
 * Draws the dual scoreboard from DualDSTimingModel and drives that model with two timers.
 * Timer1Timer advances the competitor part, LeadersTimerTimer the finisher lists, and both then
 * call Draw, which copies the model's state into the labels, digit rows and grids. The model is a
 * member of the form and is registered through SetDualDSTiming, so callers of TheDualDSTiming
 * reach it without knowing the window. Showing and hiding the window open and close the model's
 * queues.
 */
#include "displays/DualDSTiming.h"

#include "displays/DSTiming.h"
#include "displays/DisplaySources.h"
#include "displays/DualCourseLists.h"
#include "platform/Guard.h"
#include "race/Defaults.h"

#include <QHeaderView>

TDualDSTimingForm* DualDSTimingForm = nullptr;

namespace {
const char* Unit = "DualDSTiming";
}

TDualDSTimingForm::TDualDSTimingForm(QWidget* parent) : TDisplayWindow(QStringLiteral("DualDSTimingForm"), parent) {
    setWindowTitle(QStringLiteral("Timing"));
    resize(1920, 1080);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    for (int h = 0; h < 2; ++h) {
        const QString side = h == 0 ? QStringLiteral("Left") : QStringLiteral("Right");
        // The layout is fixed for a window 1920 pixels wide: the right half repeats the left one's
        // positions, shifted by 960.
        const int left = h * 960;
        Half& half = Halves[h];
        half.BibLabel = DisplayLabel(this, side + "BibLabel", 90, Qt::white);
        half.BibLabel->setGeometry(left + 30, 20, 250, 110);
        half.TeamLabel = DisplayLabel(this, side + "TeamLabel", 60, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
        half.TeamLabel->setGeometry(left + 300, 30, 620, 90);
        half.NameLabel = DisplayLabel(this, side + "NameLabel", 80, Qt::white);
        half.NameLabel->setGeometry(left + 30, 130, 900, 100);
        half.Result.Build(this, side + "R", side + "RRank", side + "ST1", left + 40, 240, 80, 110, Qt::yellow);
        half.Final.Build(this, side + "F", side + "FRank", side + "ST2", left + 40, 390, 80, 110, Qt::white);
        half.LeadersGrid = DisplayGrid(this, side + "LeadersGrid", 6, 7, Qt::black, 44);
        half.LeadersGrid->setGeometry(left + 20, 600, 925, 470);
        half.LeadersGrid->verticalHeader()->setDefaultSectionSize(66);
        // The widths add up to 925, the width of the grid, so a change to one has to be balanced
        // in another.
        const int widths[6] = {90, 295, 175, 95, 175, 95};
        const char* headings[6] = {"Bib", " Name", "Time ", "  Pl", "Final ", "  Pl"};
        for (int c = 0; c < 6; ++c) {
            half.LeadersGrid->setColumnWidth(c, widths[c]);
            SetCellText(half.LeadersGrid, 0, c, QString::fromLatin1(headings[c]));
            half.LeadersGrid->item(0, c)->setBackground(QColor(0, 0, 160));
        }
        for (int c = 0; c < 3; ++c) {
            half.Colors[c] = new QWidget(this);
            half.Colors[c]->setObjectName(side + "Color" + QString::number(c + 1));
            half.Colors[c]->setAutoFillBackground(true);
        }
        half.Colors[0]->setGeometry(left + 5, 5, 950, 9);
        half.Colors[1]->setGeometry(left + 5, 580, 950, 9);
        // The upright bars face each other at the middle: the left one starts at 950, the right
        // one at 965.
        half.Colors[2]->setGeometry(left + (h == 0 ? 950 : 5), 5, 9, 1070);
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Centred over both lists: 24 + 1872 + 24 = 1920.
    Image1->setGeometry(24, 620, 1872, 431);
    Image1->hide();
    AddTimer(100, [this] { Timer1Timer(); });
    AddTimer(500, [this] { LeadersTimerTimer(); });
    SetDualDSTiming(&model);
    Draw();
}

TDualDSTimingForm::~TDualDSTimingForm() {
    // The registered pointer leads into this object, so it is cleared before the model member is
    // destroyed.
    SetDualDSTiming(nullptr);
    if (DualDSTimingForm == this)
        DualDSTimingForm = nullptr;
}

void TDualDSTimingForm::DisplayShown() {
    Guarded(Unit, __LINE__, [this] {
        if (DualCourseLists* dual = ShowingDualCourse())
            setWindowTitle(dual->Caption() + QStringLiteral(" - Digital Scoreboard"));
        // Empties the queues, so a competitor left from an earlier showing does not appear now.
        model.Show();
        QPixmap picture;
        const bool image = LoadDisplayPicture(DefaultsControls.DualGraphicEdit, picture);
        if (image)
            Image1->setPixmap(picture);
        for (Half& h : Halves)
            h.LeadersGrid->setVisible(!image);
        Image1->setVisible(image);
    });
}

void TDualDSTimingForm::Timer1Timer() {
    Guarded(Unit, __LINE__, [this] {
        model.Tick(ShowingDualCourse());
        Draw();
    });
}

void TDualDSTimingForm::LeadersTimerTimer() {
    Guarded(Unit, __LINE__, [this] {
        model.LeadersTick(ShowingDualCourse());
        Draw();
    });
}

void TDualDSTimingForm::Draw() {
    for (int i = 0; i < 2; ++i) {
        const DualDSHalf& m = model.Halves[i];
        Half& h = Halves[i];
        SetLabelText(h.BibLabel, m.BibText);
        SetLabelText(h.NameLabel, m.NameText);
        SetLabelText(h.TeamLabel, m.TeamText);
        h.Result.Apply(m.Result);
        h.Final.Apply(m.Final);
        // Model row r goes to grid row r + 1, below the heading. value gives an empty text for a
        // cell the model has not filled, as before the first LeadersTick.
        for (int r = 0; r < DualDSLeaderRows; ++r)
            for (int c = 0; c < 6; ++c)
                SetCellText(h.LeadersGrid, r + 1, c, m.Leaders[r].value(c));
        // The three panels are coloured together, so checking the first is enough; without the
        // check their palettes would be set anew on every tick.
        if (h.Colors[0]->palette().color(QPalette::Window) != m.FrameColour)
            for (QWidget* panel : h.Colors) {
                QPalette p = panel->palette();
                p.setColor(QPalette::Window, m.FrameColour);
                panel->setPalette(p);
            }
    }
}
