/*
 * Puts up the modal window in which a click on a timing log line gives a run its start or finish.
 * Showing the form runs FormShow, which has the model from TODFix() read the log, asks for a run
 * when there are several, then fills labels, grid and buttons. Handlers turn a grid row into a log
 * line by adding the model's LogStart, let the model decide or write, and redraw from it. Log
 * position and run number live in the model, so a change there needs a redraw here. Who must be
 * set before the form is shown.
 */
#include "timing/TODFix.h"

#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "timing/TODFixModel.h"
#include "timing/TODFixSelectRun.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TTODFixForm* TODFixForm = nullptr;

namespace {
const char* const Unit = "TODFix";

// The default branch gives ButtonFace the palette's own button colour. None would land there too,
// but ShowLineHint returns before asking for its colour.
QColor HintColour(TODHintColour c, const QPalette& palette) {
    switch (c) {
    case TODHintColour::Aqua:
        return QColor(0x00, 0xFF, 0xFF);
    case TODHintColour::LightGreen:
        return QColor(0xC0, 0xDC, 0xC0);
    default:
        return palette.color(QPalette::Button);
    }
}

QPushButton* NavButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
    // scroll the log or close the window.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The form is built on the first call and reused afterwards, so parent matters for that first call
// alone.
void ShowTODFixFor(int who, QWidget* parent) {
    if (!TODFixForm)
        TODFixForm = new TTODFixForm(parent);
    // Must come before the modal call, because showing the form runs FormShow, which opens the
    // model with Who.
    TODFixForm->Who = who;
    ShowModalForm(*TODFixForm);
}

TTODFixForm::TTODFixForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TODFixForm"));
    setWindowTitle(QStringLiteral("Time Of Day Fix"));
    // Opened from the timing screens' click menus too, which stay on top: the fix must show above them.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    CompLabel = new QLabel(this);
    CompLabel->setObjectName(QStringLiteral("CompLabel"));
    RunLabel = new QLabel(this);
    RunLabel->setObjectName(QStringLiteral("RunLabel"));
    QFont bold = font();
    bold.setBold(true);
    CompLabel->setFont(bold);
    RunLabel->setFont(bold);
    ChangeRunButton = NavButton(this, "ChangeRunButton", "Change Run");
    top->addWidget(CompLabel, 2);
    top->addWidget(RunLabel, 1);
    top->addWidget(ChangeRunButton);
    layout->addLayout(top);
    auto* times = new QGridLayout;
    StartLabel = new QLabel(this);
    FinishLabel = new QLabel(this);
    ElapsedLabel = new QLabel(this);
    StartLabel->setObjectName(QStringLiteral("StartLabel"));
    FinishLabel->setObjectName(QStringLiteral("FinishLabel"));
    ElapsedLabel->setObjectName(QStringLiteral("ElapsedLabel"));
    int col = 0;
    // Captions go in row 0 and times in row 1. The column advances in the second addWidget, so
    // both land in the same one: "Finish" and its time share column 1.
    for (auto [caption, label] :
         {std::pair{"Start", StartLabel}, std::pair{"Finish", FinishLabel}, std::pair{"Result", ElapsedLabel}}) {
        times->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, col);
        label->setFont(QFont(QStringLiteral("monospace")));
        times->addWidget(label, 1, col++);
    }
    layout->addLayout(times);
    auto* help = new QLabel(QStringLiteral("Move the mouse across the log to see how times could be applied to this "
                                           "Competitor.  JUST CLICK ON A LINE TO USE THAT TIME!   Use the navigation "
                                           "arrows to move through the log."),
                            this);
    help->setWordWrap(true);
    layout->addWidget(help);
    layout->addWidget(new QLabel(QStringLiteral("Timing Log"), this));
    auto* middle = new QHBoxLayout;
    TODGrid = new TStringGrid(this);
    TODGrid->setObjectName(QStringLiteral("TODGrid"));
    TODGrid->SetColCount(2);
    TODGrid->SetRowCount(TODFixRows);
    TODGrid->SetFixedRows(0);
    TODGrid->SetColWidth(0, 70);
    TODGrid->SetColWidth(1, 400);
    TODGrid->SetRowSelect(true);
    TODGrid->horizontalHeader()->hide();
    TODGrid->verticalHeader()->hide();
    // The grid holds a single page of the log, so there is nothing for its own scroll bars to
    // reach; paging works by changing LogStart and refilling the cells.
    TODGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TODGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TODGrid->setFont(QFont(QStringLiteral("monospace")));
    // Without tracking, Qt reports mouse moves only while a button is held, and the hover hints
    // would not appear.
    TODGrid->setMouseTracking(true);
    TODGrid->viewport()->setMouseTracking(true);
    TODGrid->SetDefaultRowHeight(18);
    // Twenty rows of 18 pixels plus 4 make 364, so a whole page stays visible without scroll bars.
    TODGrid->setMinimumSize(476, TODFixRows * 18 + 4);
    middle->addWidget(TODGrid, 1);
    auto* barTrack = new QFrame(this);
    barTrack->setFixedWidth(8);
    barTrack->setFrameShape(QFrame::Box);
    // Sits in no layout; FillLogGrid sets its geometry inside the track by hand.
    PositionBar = new QFrame(barTrack);
    PositionBar->setObjectName(QStringLiteral("PositionBar"));
    PositionBar->setAutoFillBackground(true);
    PositionBar->setStyleSheet(QStringLiteral("background-color: #406080;"));
    middle->addWidget(barTrack);
    auto* nav = new QVBoxLayout;
    Up1Button = NavButton(this, "Up1Button", "Up 1 Line");
    Up10Button = NavButton(this, "Up10Button", "Up 10 Lines");
    Up100Button = NavButton(this, "Up100Button", "Up 100 Lines");
    Down1Button = NavButton(this, "Down1Button", "Down 1 Line");
    Down10Button = NavButton(this, "Down10Button", "Down 10 Lines");
    Down100Button = NavButton(this, "Down100Button", "Down 100 Lines");
    for (QPushButton* b : {Up100Button, Up10Button, Up1Button})
        nav->addWidget(b);
    nav->addStretch();
    for (QPushButton* b : {Down1Button, Down10Button, Down100Button})
        nav->addWidget(b);
    middle->addLayout(nav);
    layout->addLayout(middle);
    OKButton = NavButton(this, "OKButton", "OK");
    layout->addWidget(OKButton, 0, Qt::AlignRight);

    // Also kept out of the layouts: it floats over the grid where ShowLineHint places it, and
    // showing or hiding it shifts nothing else.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    auto* hint = new QVBoxLayout(Panel1);
    hint->setContentsMargins(4, 2, 4, 2);
    hint->setSpacing(0);
    PLabel1 = new QLabel(Panel1);
    PLabel2 = new QLabel(Panel1);
    PLabel3 = new QLabel(Panel1);
    for (QLabel* l : {PLabel1, PLabel2, PLabel3})
        hint->addWidget(l);
    Panel1->setFixedWidth(260);
    Panel1->hide();
    // Lets FormShow close the window although it runs inside showEvent: reject() waits for the
    // event loop instead of being called in the middle of showing. The timer repeats by default,
    // hence the stop() first.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        reject();
    });

    const auto click = [this](QPushButton* b, int lines) {
        connect(b, &QPushButton::clicked, this, [this, lines] { Guarded(Unit, __LINE__, [&] { MoveClick(lines); }); });
    };
    click(Up1Button, -1);
    click(Up10Button, -10);
    click(Up100Button, -100);
    click(Down1Button, 1);
    click(Down10Button, 10);
    click(Down100Button, 100);
    connect(ChangeRunButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { ChangeRunButtonClick(); }); });
    // A clicked time is written at once by Take, so OK has nothing left to apply and just closes.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    TODGrid->OnMouseMove = [this](const TGridMouse& m) { Guarded(Unit, __LINE__, [&] { TODGridMouseMove(m.Row); }); };
    TODGrid->OnMouseDown = [this](const TGridMouse& m) { Guarded(Unit, __LINE__, [&] { TODGridMouseDown(m.Row); }); };
    // The answer tells the grid whether the key was dealt with here; it starts as false so that an
    // unfinished call does not claim the key.
    TODGrid->OnKeyDown = [this](QKeyEvent* e) {
        bool taken = false;
        Guarded(Unit, __LINE__, [&] { taken = TODGridKeyDown(e->key()); });
        return taken;
    };
    resize(780, 620);
}

void TTODFixForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Reloading then would go back to run 0 and might ask for the run again.
    if (!event->spontaneous())
        Guarded(Unit, __LINE__, [this] { FormShow(); });
}

// The index of the chosen item is used directly as the run index. SetRun is called only after a
// choice, so closing the dialog leaves the model's run as it was.
bool TTODFixForm::ChooseRun() {
    if (!TODFixSelectRunForm)
        TODFixSelectRunForm = new TTODFixSelectRunForm(this);
    TODFixSelectRunForm->Who = Who;
    ShowModalForm(*TODFixSelectRunForm);
    const int chosen = TODFixSelectRunForm->ItemIndex();
    if (chosen < 0)
        return false;
    TODFix().SetRun(chosen);
    return true;
}

void TTODFixForm::FormShow() {
    TODFixModel& fix = TODFix();
    // The form is reused, so the row from the last showing is forgotten; otherwise the first move
    // over that same row would show no hint.
    CurrentRow = -1;
    // Open has to run first: RunCount finds the competitor through the bib that Open stores.
    if (!fix.Open(Who) || fix.RunCount() < 1) {
        Timer1->start();
        return;
    }
    if (fix.RunCount() > 1 && !ChooseRun()) {
        // Closing the run dialog without a choice closes the fix as well.
        Timer1->start();
        return;
    }
    CompLabel->setText(fix.CompLabel());
    ShowRun();
}

void TTODFixForm::ShowRun() {
    TODFixModel& fix = TODFix();
    RunLabel->setText(fix.RunLabel());
    ChangeRunButton->setEnabled(fix.RunCount() > 1);
    ShowCompTimes();
    // ScrollToRunStart leaves LogStart alone when the run has no start or the log lacks it, and
    // the page then begins at the top.
    fix.LogStart = 0;
    fix.ScrollToRunStart();
    FillLogGrid();
    UpdateNavButtons();
}

void TTODFixForm::ShowCompTimes() {
    const TODFixModel& fix = TODFix();
    StartLabel->setText(fix.StartText());
    FinishLabel->setText(fix.FinishText());
    ElapsedLabel->setText(fix.ElapsedText());
}

void TTODFixForm::FillLogGrid() {
    const TODFixModel& fix = TODFix();
    for (int r = 0; r < TODFixRows; ++r) {
        const int line = fix.LogStart + r;
        // Cells keep their old text, so rows past the end are blanked; a log of 12 lines clears
        // rows 12 to 19.
        if (line >= fix.LinesInLog) {
            TODGrid->SetCellIfChanged(0, r, QString());
            TODGrid->SetCellIfChanged(1, r, QString());
            continue;
        }
        TODGrid->SetCellIfChanged(0, r, fix.Marker(line));
        TODGrid->SetCellIfChanged(1, r, fix.LogLineText[line]);
    }
    // The line the hint described may have moved to another row or changed its meaning.
    Panel1->hide();
    QWidget* track = PositionBar->parentWidget();
    // The bar grows down from the top as the log is paged: a share of 0.5 on a 360-pixel track
    // gives 180. A log that fits on one page shows no bar.
    const int height = fix.LinesInLog > TODFixRows ? int(fix.PositionShare() * track->height()) : 0;
    PositionBar->setGeometry(1, 1, track->width() - 2, height);
}

// The larger steps stay enabled as long as one line can be moved, because MoveBy stops at the
// ends: from LogStart 3, up 100 lands on 0.
void TTODFixForm::UpdateNavButtons() {
    const TODFixModel& fix = TODFix();
    for (QPushButton* b : {Up1Button, Up10Button, Up100Button})
        b->setEnabled(fix.CanMoveUp());
    for (QPushButton* b : {Down1Button, Down10Button, Down100Button})
        b->setEnabled(fix.CanMoveDown());
}

void TTODFixForm::MoveClick(int lines) {
    TODFix().MoveBy(lines);
    FillLogGrid();
    UpdateNavButtons();
}

void TTODFixForm::ChangeRunButtonClick() {
    if (ChooseRun())
        ShowRun();
}

void TTODFixForm::TODGridMouseMove(int row) {
    // Moves within the same row are dropped, so the hint is not rebuilt for each pixel.
    if (row < 0 || row >= TODFixRows || row == CurrentRow)
        return;
    CurrentRow = row;
    TODGrid->SetRow(row);
    ShowLineHint(row);
}

void TTODFixForm::ShowLineHint(int row) {
    // Hidden before the new hint is known, so a line without one does not keep its neighbour's
    // text.
    Panel1->hide();
    const TODLineHint hint = TODFix().Hint(TODFix().LogStart + row);
    if (!hint.Shown())
        return;
    PLabel1->setText(hint.Lines.value(0));
    PLabel2->setText(hint.Lines.value(1));
    PLabel3->setText(hint.Lines.value(2));
    Panel1->setFixedHeight(hint.Height);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, HintColour(hint.Colour, palette()));
    Panel1->setPalette(p);
    // Placed just under the row, 280 pixels in. The panel is a child of the form, not of the grid,
    // so the viewport position is converted to form coordinates.
    Panel1->move(
        TODGrid->viewport()->mapTo(this, QPoint(280, TODGrid->rowViewportPosition(row) + TODGrid->rowHeight(row))));
    Panel1->show();
    Panel1->raise();
}

// Blank rows need no check here, as Take refuses lines past the end of the log. Labels and markers
// are redrawn only when a time was really taken.
void TTODFixForm::TODGridMouseDown(int row) {
    if (row < 0 || row >= TODFixRows)
        return;
    CurrentRow = row;
    if (TODFix().Take(TODFix().LogStart + row)) {
        ShowCompTimes();
        FillLogGrid();
    }
}

// Up on the first row and Down on the last scroll the log by one line and are consumed even at the
// log's ends. Between those rows false is returned and the key is left to the grid.
bool TTODFixForm::TODGridKeyDown(int key) {
    TODFixModel& fix = TODFix();
    const int row = TODGrid->Row();
    if (key == Qt::Key_Up && row <= 0) {
        if (Up1Button->isEnabled())
            MoveClick(-1);
        return true;
    }
    if (key == Qt::Key_Down && row >= TODFixRows - 1) {
        if (Down1Button->isEnabled())
            MoveClick(1);
        return true;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        fix.MoveBy(key == Qt::Key_PageUp ? -19 : 19);
        FillLogGrid();
        UpdateNavButtons();
        return true;
    }
    return false;
}
