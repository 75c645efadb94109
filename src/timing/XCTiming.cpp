/*
 * Builds the cross-country timing window and connects it to an XCTimingModel that holds the
 * queues, done lists and leaders. Buttons, function keys and typed bibs become calls on the model,
 * and DrawAll then copies the model's state into the grids and enables the buttons that fit it.
 * One timer polls the model five times a second and a slower one refreshes the leaders. The
 * controls are built once, before the model is attached, while each real opening goes through
 * FormShow, which resets the inputs and starts the timers. Closing stops the timers before it
 * closes the model.
 */
#include "timing/XCTiming.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingHost.h"
#include "timing/TimingLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// The constructor does not set this pointer. The destructor clears it, and then only if it still
// points to the form being destroyed.
TXCTimingForm* XCTimingForm = nullptr;

namespace {
// Passed to Guarded and CloseTimingWindow together with a line number, to tell which place in
// which unit was running.
const char* const Unit = "XCTiming";

// Row 0 is the fixed heading row, so callers count it in rows: 2 means the heading and one blank
// data row. With the horizontal scroll bar off, columns wider than the grid cannot be scrolled to
// with a bar.
TStringGrid* Grid(QWidget* parent, const QString& name, int cols, int rows) {
    auto* g = new TStringGrid(parent);
    g->setObjectName(name);
    g->SetColCount(cols);
    g->SetRowCount(rows);
    g->SetFixedRows(1);
    g->verticalHeader()->hide();
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// Queue rows and done lists: the grid keeps one blank row when empty; cells are written only when they change.
void DrawRows(TStringGrid* grid, const QStringList& headings, int rows, const std::function<QStringList(int)>& cells) {
    // One row is added for the heading. An empty queue gives max(0, 1) + 1 = 2 rows, and three
    // entries give 4.
    const int want = qMax(rows, 1) + 1;
    if (grid->RowCount() != want)
        grid->SetRowCount(want);
    // The headings are written on every draw because the caller may pass different ones, as the
    // queue grids do by asking the model each time.
    for (int c = 0; c < headings.size() && c < grid->ColCount(); ++c)
        grid->SetCellIfChanged(c, 0, headings[c]);
    for (int r = 1; r < want; ++r) {
        // Row numbers given to cells start at 1, matching the grid. The blank row of an empty list
        // lies beyond rows, so cells is not called for it and need not handle an entry that does
        // not exist.
        const QStringList row = r <= rows ? cells(r) : QStringList();
        // A row may supply fewer cells than the grid has columns. The rest are written as empty
        // text, so nothing stays behind from an entry that stood there before.
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetCellIfChanged(c, r, c < row.size() ? row[c] : QString());
    }
}

// The order must match the headings Bib, Elapsed, Name, Class and Notes that DrawAll gives the
// finish done list and the leaders.
QStringList RowCells(const XCRow& r) {
    return {r.Bib, r.Result, r.Name, r.Class, r.Notes};
}
} // namespace

// Wraps the body of an event handler in Guarded. The template is defined in this source file, so
// it can be used by the code below but not instantiated from another source file.
template <typename F> void TXCTimingForm::Handle(int line, F&& body) {
    Guarded(Unit, line, std::forward<F>(body));
}

// BuildControls must come before SetModel, because a Changed signal from the model leads to
// DrawAll, which uses every grid. The timers are created stopped; FormShow starts them.
TXCTimingForm::TXCTimingForm(QWidget* parent)
    : QWidget(parent, Qt::Window), WindowInstallHost(this, "XCTiming"), TimingFormView(this) {
    setObjectName(QStringLiteral("XCTimingForm"));
    setWindowTitle(QStringLiteral("Cross Country Timing"));
    BuildControls();
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setInterval(2000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    SetModel(new XCTimingModel);
    resize(1150, 700);
}

// The model is deleted here, in the destructor body, while the child widgets still exist. Qt
// deletes those, and the timers, later in the base class destructor.
TXCTimingForm::~TXCTimingForm() {
    if (XCTimingForm == this)
        XCTimingForm = nullptr;
    delete model;
}

// Stops the 200 ms poll alone. Timer2 goes on refreshing the leaders during a pause.
void TXCTimingForm::PausePoll() {
    Timer1->stop();
}

void TXCTimingForm::ResumePoll() {
    // A resume that arrives after the window has closed must not start the poll again. The next
    // opening starts it in FormShow.
    if (isVisible())
        Timer1->start();
}

// Takes ownership of the replacement and deletes the model held before, so pointers to the old one
// are invalid afterwards. Passing the current model would delete it and then use it, and null is
// not accepted because the new model is used at once.
void TXCTimingForm::SetModel(XCTimingModel* replacement) {
    delete model;
    model = replacement;
    model->SetView(this);
    // During a poll the model may report several changes. They are not drawn one by one, since
    // Timer1Timer draws once when the poll returns; a change at any other time is drawn at once.
    connect(model, &XCTimingModel::Changed, this, [this] {
        if (!inTick)
            DrawAll();
    });
    connect(model, &XCTimingModel::Warning, this, [](const QString& text) { MessageDlg(text, mtWarning, mbOK); });
}

// Gives a button its action, run through Handle, and a redraw afterwards, so the actions need not
// call DrawAll themselves. The line reported is the one in this function, the same for every
// button connected here.
void TXCTimingForm::ButtonAction(QPushButton* button, std::function<void()> action) {
    connect(button, &QPushButton::clicked, this, [this, action] {
        Handle(__LINE__, action);
        DrawAll();
    });
}

// Creates all controls first and wires them at the end. The wiring reads the model member when an
// event arrives instead of keeping a pointer, so SetModel can replace the model without connecting
// anything again.
void TXCTimingForm::BuildControls() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 0);
    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);

    // Builds either the start or the finish column from the same layout. The flag picks the name
    // prefix and captions, so the start side gets StartQueueGrid and StartBibEdit and the finish
    // side FinishQueueGrid and FinishBibEdit. The local pointers are then stored in the members of
    // that side.
    const auto group = [&](const QString& name, const QString& title, bool start) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(name);
        auto* v = new QVBoxLayout(box);
        const QString p = start ? QStringLiteral("Start") : QStringLiteral("Finish");
        QPushButton* practice =
            TimingButton(box, QStringLiteral("Practice") + p + QStringLiteral("Button"),
                         start ? QStringLiteral("Practice Start [F11]") : QStringLiteral("Practice Finish [F12]"));
        practice->setStyleSheet(QStringLiteral("color: red"));
        v->addWidget(practice);
        TStringGrid* queue = Grid(box, p + QStringLiteral("QueueGrid"), start ? 5 : 6, 2);
        v->addWidget(queue, 2);
        auto* bibRow = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Bib"), box);
        label->setObjectName(p + QStringLiteral("BibLabel"));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(p + QStringLiteral("BibEdit"));
        // The filter lets the form see focus entering and leaving the bib box, and the function
        // keys pressed while the operator types in it.
        edit->installEventFilter(this);
        bibRow->addWidget(label);
        bibRow->addWidget(edit, 1);
        v->addLayout(bibRow);
        auto* buttons = new QGridLayout;
        QPushButton* removeTop = TimingButton(box, p + QStringLiteral("RemoveTop"), QStringLiteral("Remove Top"));
        QPushButton* removeBottom =
            TimingButton(box, p + QStringLiteral("RemoveBottom"), QStringLiteral("Remove Bottom"));
        QPushButton* undo =
            TimingButton(box, start ? QStringLiteral("UndoStartButton") : QStringLiteral("UndoFinishButton"),
                         QStringLiteral("Undo Assignment"));
        QPushButton* dup = TimingButton(box, p + QStringLiteral("DupButton"), QStringLiteral("Dup"));
        QPushButton* dupPlus = TimingButton(box, p + QStringLiteral("DupPlusButton"), QStringLiteral("Dup +0.1"));
        QPushButton* ins = TimingButton(box, p + QStringLiteral("InsertBottomButton"), QStringLiteral("Ins Bottom"));
        QPushButton* falseButton =
            TimingButton(box, start ? QStringLiteral("FalseStartButton") : QStringLiteral("FalseFinishButton"),
                         start ? QStringLiteral("False Start") : QStringLiteral("False Finish"));
        buttons->addWidget(removeTop, 0, 0);
        buttons->addWidget(removeBottom, 0, 1);
        buttons->addWidget(undo, 0, 2);
        buttons->addWidget(dup, 1, 0);
        buttons->addWidget(dupPlus, 1, 1);
        buttons->addWidget(ins, 1, 2);
        // Row 2, column 0, one row high and three columns wide: the button fills the whole width
        // below the two rows of three.
        buttons->addWidget(falseButton, 2, 0, 1, 3);
        v->addLayout(buttons);
        TStringGrid* done = Grid(box, p + QStringLiteral("DoneGrid"), 5, 2);
        v->addWidget(done, 3);
        body->addWidget(box, 3);
        if (start) {
            PracticeStartButton = practice;
            StartQueueGrid = queue;
            StartBibLabel = label;
            StartBibEdit = edit;
            StartRemoveTop = removeTop;
            StartRemoveBottom = removeBottom;
            UndoStartButton = undo;
            StartDupButton = dup;
            StartDupPlusButton = dupPlus;
            StartInsertBottomButton = ins;
            FalseStartButton = falseButton;
            StartDoneGrid = done;
        } else {
            PracticeFinishButton = practice;
            FinishQueueGrid = queue;
            FinishBibLabel = label;
            FinishBibEdit = edit;
            FinishRemoveTop = removeTop;
            FinishRemoveBottom = removeBottom;
            UndoFinishButton = undo;
            FinishDupButton = dup;
            FinishDupPlusButton = dupPlus;
            FinishInsertBottomButton = ins;
            FalseFinishButton = falseButton;
            FinishDoneGrid = done;
            CanoeSlalomPanel = new QGroupBox(box);
            CanoeSlalomPanel->setObjectName(QStringLiteral("CanoeSlalomPanel"));
            auto* c = new QHBoxLayout(CanoeSlalomPanel);
            CanoeSlalomBibLabel = new QLabel(QStringLiteral("Bib:"), CanoeSlalomPanel);
            CanoeSlalomBibLabel->setObjectName(QStringLiteral("CanoeSlalomBibLabel"));
            CanoeSlalomPenaltyLabel = new QLabel(QStringLiteral("Penalty:"), CanoeSlalomPanel);
            CanoeSlalomPenaltyLabel->setObjectName(QStringLiteral("CanoeSlalomPenaltyLabel"));
            CanoeSlalomPlus2Button =
                TimingButton(CanoeSlalomPanel, QStringLiteral("CanoeSlalomPlus2Button"), "+2 [F2]");
            CanoeSlalomPlus50Button =
                TimingButton(CanoeSlalomPanel, QStringLiteral("CanoeSlalomPlus50Button"), "+50 [F5]");
            CanoeSlalomMinus2Button = TimingButton(CanoeSlalomPanel, QStringLiteral("CanoeSlalomMinus2Button"), "-2");
            CanoeSlalomMinus50Button =
                TimingButton(CanoeSlalomPanel, QStringLiteral("CanoeSlalomMinus50Button"), "-50");
            c->addWidget(CanoeSlalomBibLabel);
            c->addWidget(CanoeSlalomPenaltyLabel);
            for (QPushButton* b :
                 {CanoeSlalomPlus2Button, CanoeSlalomPlus50Button, CanoeSlalomMinus2Button, CanoeSlalomMinus50Button})
                c->addWidget(b);
            // Position 3 puts the panel between the bib row and the buttons: the practice button
            // is item 0, the queue 1, the bib row 2 and the button grid was 3. Adding a widget
            // higher up in the column means changing this number.
            v->insertWidget(3, CanoeSlalomPanel);
            // Stays hidden until FormShow reads the race header. While it is hidden, F2 and F5 do
            // nothing here and DrawAll skips its labels.
            CanoeSlalomPanel->hide();
        }
    };
    group(QStringLiteral("StartGroup"), QStringLiteral("Start"), true);
    group(QStringLiteral("FinishGroup"), QStringLiteral("Finish"), false);

    auto* side = new QVBoxLayout;
    LoadAllButton = TimingButton(this, QStringLiteral("LoadAllButton"), QStringLiteral("Load Start...."));
    TimingLobButton = TimingButton(this, QStringLiteral("TimingLobButton"), QStringLiteral("Timing &Log"));
    CustomReportButton = TimingButton(this, QStringLiteral("CustomReportButton"), QStringLiteral("Custom Report"));
    CustomReportPopup = new QMenu(this);
    CustomReportPopup->setObjectName(QStringLiteral("CustomReportPopup"));
    NotesButton = TimingButton(this, QStringLiteral("NotesButton"), QStringLiteral("Notes"));
    CloseButton = TimingButton(this, QStringLiteral("CloseButton"), QStringLiteral("&Close"));
    SBCountCheckBox = new QCheckBox(
        QStringLiteral("Display running time on scoreboard for competitors approaching intermediate/finish"), this);
    SBCountCheckBox->setObjectName(QStringLiteral("SBCountCheckBox"));
    SBStopOnIntermediateCheckBox =
        new QCheckBox(QStringLiteral("Elapsed to scoreboard at intermediates (as well as finish)"), this);
    SBStopOnIntermediateCheckBox->setObjectName(QStringLiteral("SBStopOnIntermediateCheckBox"));
    for (QCheckBox* b : {SBCountCheckBox, SBStopOnIntermediateCheckBox}) {
        b->setStyleSheet(QStringLiteral("QCheckBox { max-width: 220px; }"));
        b->installEventFilter(this);
    }
    auto* sbBox = new QGroupBox(QStringLiteral("Custom Scoreboard: "), this);
    sbBox->setObjectName(QStringLiteral("CustomSBRadio"));
    auto* sbl = new QVBoxLayout(sbBox);
    CustomSBCompetitor = new QRadioButton(QStringLiteral("Competitor"), sbBox);
    CustomSBCompetitor->setObjectName(QStringLiteral("CustomSBCompetitor"));
    CustomSBLeaders = new QRadioButton(QStringLiteral("Leader Board"), sbBox);
    CustomSBLeaders->setObjectName(QStringLiteral("CustomSBLeaders"));
    CustomSBCompetitor->setChecked(true);
    sbl->addWidget(CustomSBCompetitor);
    sbl->addWidget(CustomSBLeaders);
    for (QWidget* w : {static_cast<QWidget*>(LoadAllButton), static_cast<QWidget*>(TimingLobButton),
                       static_cast<QWidget*>(CustomReportButton), static_cast<QWidget*>(NotesButton),
                       static_cast<QWidget*>(SBCountCheckBox), static_cast<QWidget*>(SBStopOnIntermediateCheckBox),
                       static_cast<QWidget*>(sbBox)})
        side->addWidget(w);
    auto* tips = new QLabel(QStringLiteral("Key the bib of each competitor as it starts and as it crosses the "
                                           "finish line; bibs and times are paired in the order they come."),
                            this);
    tips->setWordWrap(true);
    tips->setMaximumWidth(220);
    side->addWidget(tips);
    side->addStretch(1);
    side->addWidget(CloseButton);
    body->addLayout(side, 1);

    auto* leaders = new QGroupBox(QStringLiteral("Leaders"), this);
    leaders->setObjectName(QStringLiteral("LeadersGroup"));
    auto* lv = new QVBoxLayout(leaders);
    ClassCombo = new QComboBox(leaders);
    ClassCombo->setObjectName(QStringLiteral("ClassCombo"));
    ClassCombo->setEditable(false);
    // The extra row is the heading above the XCLeaderRows places.
    LeadersGrid = Grid(leaders, QStringLiteral("LeadersGrid"), 5, XCLeaderRows + 1);
    LeadersGrid->SetRowTexts(0, {"Bib", "Elapsed", "   Name", " Class", " Notes"});
    lv->addWidget(ClassCombo);
    lv->addWidget(LeadersGrid, 1);
    body->addWidget(leaders, 3);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    StatusPanel3 = new QLabel(this);
    StatusPanel2->setObjectName(QStringLiteral("CompCountsPanel"));
    StatusBar->addWidget(StatusPanel1, 1);
    StatusBar->addWidget(StatusPanel2, 4);
    StatusBar->addPermanentWidget(StatusPanel3);
    top->addWidget(StatusBar);

    // ---- Wiring ----
    ButtonAction(PracticeStartButton, [this] { model->PracticeStart(); });
    ButtonAction(PracticeFinishButton, [this] { model->PracticeFinish(); });
    ButtonAction(StartRemoveTop, [this] { model->RemoveStartQueueRow(true); });
    ButtonAction(StartRemoveBottom, [this] { model->RemoveStartQueueRow(false); });
    ButtonAction(FinishRemoveTop, [this] { model->RemoveFinishQueueRow(true); });
    ButtonAction(FinishRemoveBottom, [this] { model->RemoveFinishQueueRow(false); });
    ButtonAction(UndoStartButton, [this] { model->UndoStart(); });
    ButtonAction(UndoFinishButton, [this] { model->UndoFinish(); });
    ButtonAction(FalseStartButton, [this] { model->FalseStart(); });
    ButtonAction(FalseFinishButton, [this] { model->FalseFinish(); });
    ButtonAction(StartDupButton, [this] { model->StartDup(false); });
    ButtonAction(StartDupPlusButton, [this] { model->StartDup(true); });
    ButtonAction(FinishDupButton, [this] { model->FinishDup(false); });
    ButtonAction(FinishDupPlusButton, [this] { model->FinishDup(true); });
    ButtonAction(StartInsertBottomButton, [this] { StartInsertBottomButtonClick(); });
    ButtonAction(FinishInsertBottomButton, [this] { FinishInsertBottomButtonClick(); });
    ButtonAction(LoadAllButton, [this] { LoadAllButtonClick(); });
    // Makes the action for one penalty button. The seconds are copied into the returned lambda
    // because the parameter is gone by the time the button is clicked. Focus then goes to the
    // finish bib box, so the operator can key the next bib without using the mouse.
    const auto penalty = [this](int s) {
        return [this, s] {
            model->AdjustPenalty(s);
            FinishBibEdit->setFocus();
        };
    };
    ButtonAction(CanoeSlalomPlus2Button, penalty(2));
    ButtonAction(CanoeSlalomPlus50Button, penalty(50));
    ButtonAction(CanoeSlalomMinus2Button, penalty(-2));
    ButtonAction(CanoeSlalomMinus50Button, penalty(-50));
    ButtonAction(TimingLobButton, [] {
        if (TimingLogForm)
            TimingLogForm->ShowLog();
    });
    ButtonAction(NotesButton, [] { TimingHostRegistry::Get().ShowNotes(); });
    // Connected without ButtonAction: closeEvent does its own guarding, and a redraw after closing
    // has no use.
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Return and leaving the box both enter the bib. The second of the two finds the box already
    // emptied and does nothing, so pressing Return and then Tab enters the bib once.
    connect(StartBibEdit, &QLineEdit::returnPressed, this, [this] { StartBibEditExit(); });
    connect(FinishBibEdit, &QLineEdit::returnPressed, this, [this] { FinishBibEditExit(); });
    connect(SBCountCheckBox, &QCheckBox::toggled, this, [this](bool on) { model->SetSBCount(on); });
    connect(SBStopOnIntermediateCheckBox, &QCheckBox::toggled, this,
            [this](bool on) { model->SetSBStopOnIntermediate(on); });
    // The activated signal comes from a choice by the user, not from filling the list in code.
    // FormShow can therefore refill the combo without reaching SetClassChoice.
    connect(ClassCombo, &QComboBox::activated, this, [this] {
        Handle(__LINE__, [this] { model->SetClassChoice(ClassCombo->currentText()); });
        DrawAll();
    });
    // Opens the competitor editor on a double click. The column is where that grid keeps the bib:
    // 1 in the queues, 0 in the done lists and the leaders. A queue in another state than Bibs has
    // no bib there to look up, so the click is ignored.
    const auto dbl = [this](TStringGrid* grid, int column, bool queue) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid, column, queue] {
            if (queue &&
                (grid == StartQueueGrid ? model->StartQueue() : model->FinishQueue()).State != XCQueueState::Bibs)
                return;
            EditCompetitorFromGrid(grid, column);
        });
    };
    dbl(StartQueueGrid, 1, true);
    dbl(FinishQueueGrid, 1, true);
    dbl(StartDoneGrid, 0, false);
    dbl(FinishDoneGrid, 0, false);
    dbl(LeadersGrid, 0, false);
    // Key presses go to the widget with the focus, so these widgets are filtered too. Without
    // this, F2, F5, F11 and F12 would stop working for the form after a click in a grid or the
    // class list.
    for (QWidget* w : {static_cast<QWidget*>(StartQueueGrid), static_cast<QWidget*>(FinishQueueGrid),
                       static_cast<QWidget*>(StartDoneGrid), static_cast<QWidget*>(FinishDoneGrid),
                       static_cast<QWidget*>(LeadersGrid), static_cast<QWidget*>(ClassCombo)})
        w->installEventFilter(this);
}

// Shows which bib box is in use: its label is bold and enabled, the other plain and greyed. Both
// fonts are made from the start label's current font, and bold is set explicitly in each because
// that label may be either at the time.
void TXCTimingForm::SetActiveBibLabel(bool start) {
    QFont bold = StartBibLabel->font();
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    StartBibLabel->setEnabled(start);
    StartBibLabel->setFont(start ? bold : plain);
    FinishBibLabel->setEnabled(!start);
    FinishBibLabel->setFont(start ? plain : bold);
}

bool TXCTimingForm::eventFilter(QObject* watched, QEvent* event) {
    // A key that KeyDown used is swallowed here, so the focused widget does not act on it as well.
    // Focus events below are passed on, since the edit box needs them for its own cursor and
    // selection.
    if (event->type() == QEvent::KeyPress && KeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == StartBibEdit && event->type() == QEvent::FocusIn)
        SetActiveBibLabel(true);
    if (watched == FinishBibEdit && event->type() == QEvent::FocusIn)
        SetActiveBibLabel(false);
    if (watched == StartBibEdit && event->type() == QEvent::FocusOut)
        StartBibEditExit();
    if (watched == FinishBibEdit && event->type() == QEvent::FocusOut)
        FinishBibEditExit();
    return QWidget::eventFilter(watched, event);
}

// The shared keys: F2 and F5 add penalty seconds in a canoe-slalom race, F11 and F12 are the practice buttons.
bool TXCTimingForm::KeyDown(QKeyEvent* event) {
    bool used = false;
    // The body sets used through a reference, so the result is known once Handle returns. A key
    // that does not apply, such as F11 outside practice mode, leaves it false and goes on to the
    // focused widget.
    Handle(__LINE__, [&] {
        switch (event->key()) {
        case Qt::Key_F2:
        case Qt::Key_F5:
            // isHidden tells whether the panel itself was hidden, whatever the state of the window
            // around it, so it serves here as the sign of a canoe-slalom race.
            if (!CanoeSlalomPanel->isHidden()) {
                model->AdjustPenalty(event->key() == Qt::Key_F2 ? 2 : 50);
                used = true;
            }
            break;
        case Qt::Key_F11:
            if (model->PracticeMode()) {
                model->PracticeStart();
                used = true;
            }
            break;
        case Qt::Key_F12:
            if (model->PracticeMode()) {
                model->PracticeFinish();
                used = true;
            }
            break;
        default:
            break;
        }
    });
    if (used)
        DrawAll();
    return used;
}

void TXCTimingForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored. Running FormShow then would erase a half-typed bib and reset the class choice
    // in the middle of timing.
    if (!event->spontaneous())
        FormShow();
}

// Prepares the window for a new timing session. The model is shown first because the practice mode
// and the class list are read from it afterwards, and the timers start near the end, when the
// model has its settings and the leaders are filled.
void TXCTimingForm::FormShow() {
    Handle(__LINE__, [this] {
        model->Show();
        if (model->PracticeMode())
            MessageDlg(QStringLiteral("PRACTICE MODE\r\rNo timer is set up: starts and finishes are made with the "
                                      "red buttons or the F11 and F12 keys, and times are whole seconds.\r\r"
                                      "Practice times must never be used as real times!"),
                       mtInformation, mbOK);
        PracticeStartButton->setVisible(model->PracticeMode());
        PracticeFinishButton->setVisible(model->PracticeMode());
        ClassCombo->clear();
        ClassCombo->addItems(model->ClassItems());
        ClassCombo->setCurrentIndex(0);
        // Setting the index in code does not raise activated, so the model is told separately to
        // go back to its own default choice.
        model->ResetClassChoice();
        // Text left from an earlier session must not be entered as a bib when the box loses focus.
        StartBibEdit->clear();
        FinishBibEdit->clear();
        // The timers that want a DC1 before they send.
        XCTimingModel::SendTimerOpenCode();
        CanoeSlalomPanel->setVisible(RaceHeader.CanoeSlalomCheckBox);
        // The check boxes keep their ticks between openings, and toggled is raised only by a
        // change. The model is therefore given both current values here.
        model->SetSBCount(SBCountCheckBox->isChecked());
        model->SetSBStopOnIntermediate(SBStopOnIntermediateCheckBox->isChecked());
        model->FillLeaders();
        Timer1->start();
        Timer2->start();
        DrawAll();
        // Comes last, so that the operator can key the first bib at once. The focus event also
        // makes the start label the active one, through eventFilter.
        StartBibEdit->setFocus();
    });
}

void TXCTimingForm::closeEvent(QCloseEvent* event) {
    CloseTimingWindow(event, Unit, __LINE__, [this] {
        // An empty question means that the model has nothing to ask. If the operator answers
        // anything but Yes, the function returns before the timers are stopped, so timing goes on
        // undisturbed.
        const QString question = model->CloseQuestion();
        if (!question.isEmpty() && MessageDlg(question, mtConfirmation, mbYesNo) != mrYes)
            return false;
        // Both timers stop before the model closes, so no later tick polls a closed model.
        Timer1->stop();
        Timer2->stop();
        model->Close();
        return true;
    });
}

// The 200 ms step: updates the clock panel, lets the model poll, then draws once for everything
// that the poll changed.
void TXCTimingForm::Timer1Timer() {
    Handle(__LINE__, [this] {
        const QString clock = StatusClockText();
        if (StatusPanel3->text() != clock)
            StatusPanel3->setText(clock);
        // Holds back the drawing that Changed would cause while PollTick runs. The flag must be
        // cleared again before the model can next change, or changes outside a poll would wait for
        // a tick to be seen.
        inTick = true;
        model->PollTick();
        inTick = false;
        DrawAll();
    });
}

void TXCTimingForm::Timer2Timer() {
    Handle(__LINE__, [this] {
        model->LeadersTick();
        DrawAll();
    });
}

void TXCTimingForm::StartBibEditExit() {
    Handle(__LINE__, [this] {
        const QString text = StartBibEdit->text().trimmed();
        if (text.isEmpty())
            return;
        // The box is emptied before the model is called. The model may raise a warning dialog,
        // which takes the focus from the box and runs this function again; with the text still
        // there the same bib would be entered twice.
        StartBibEdit->clear();
        model->StartBibEntered(text);
    });
}

void TXCTimingForm::FinishBibEditExit() {
    Handle(__LINE__, [this] {
        const QString text = FinishBibEdit->text().trimmed();
        if (text.isEmpty())
            return;
        // Cleared first for the same reason as the start box. Neither function draws: the Changed
        // signal does that, or the next poll tick while Timer1 runs.
        FinishBibEdit->clear();
        model->FinishBibEntered(text);
    });
}

// Cancel, or an answer of nothing but spaces, leaves the queue as it is. The guarding and the
// redraw come from ButtonAction, and DrawAll enables the button only while the queue holds bibs.
void TXCTimingForm::StartInsertBottomButtonClick() {
    QString bib;
    if (InputQuery(QStringLiteral("Insert bib at bottom of queue"), QStringLiteral("Give bib that is next to start:"),
                   bib) &&
        !bib.trimmed().isEmpty())
        model->StartInsertBottom(bib);
}

void TXCTimingForm::FinishInsertBottomButtonClick() {
    QString bib;
    if (InputQuery(QStringLiteral("Insert bib at bottom of queue"), QStringLiteral("Give bib that is next to finish:"),
                   bib) &&
        !bib.trimmed().isEmpty())
        model->FinishInsertBottom(bib);
}

// Adds to the start queue in bulk, so it goes ahead only on OK; Cancel changes nothing.
void TXCTimingForm::LoadAllButtonClick() {
    if (MessageDlg(QStringLiteral("This will load all competitors without a start time\rinto the Start Column in "
                                  "the current order from the\rCompetitors Screen.\r\rContinue?"),
                   mtConfirmation, mbOKCancel) == mrOk)
        model->LoadAllStarts();
}

// Opens the competitor whose bib stands in the given column of the current row, then brings the
// lists up to date with what was edited.
void TXCTimingForm::EditCompetitorFromGrid(TStringGrid* grid, int column) {
    Handle(__LINE__, [&] {
        const int row = grid->Row();
        // Row 0 is the heading, and a lower number means no current row.
        if (row < 1)
            return;
        const QString bib = grid->Cell(column, row).trimmed();
        int slot = 0;
        // Covers the blank filler rows and a bib that is no longer in the race. All early returns
        // come before PausePoll, so a pause is not left without its resume.
        if (bib.isEmpty() || !FindCompetitor(bib, slot))
            return;
        model->PausePoll();
        const int result = TimingHostRegistry::Get().EditCompetitor(slot);
        if (result == 12)
            TimingHostRegistry::Get().NewCompetitors();
        // The competitor is looked up again by bib, since the slot found before the editor opened
        // may no longer be the right one. If the bib is gone, nobody is marked. The mark is also
        // what makes the automatic save notice the edit.
        int now = slot;
        if (FindCompetitor(bib, now))
            MarkCompetitorChanged(Race.Comp[now]);
        model->ResumePoll();
        // Rebuilds the list the edit was started from. The queue grids have no branch here because
        // DrawAll asks the model for their cells anyway.
        if (grid == FinishDoneGrid)
            model->RefreshFinishDoneGrid();
        else if (grid == StartDoneGrid)
            model->RefreshStartDoneGrid();
        else if (grid == LeadersGrid)
            model->FillLeaders();
    });
    DrawAll();
}

// Brings every grid, button and label in line with the model. It runs after each action and
// several times a second, so cells and labels are compared first and written only when their text
// differs.
void TXCTimingForm::DrawAll() {
    const XCTimingModel& m = *model;
    DrawRows(StartQueueGrid, m.StartQueueHeadings(), m.StartQueue().Count(),
             [&m](int r) { return m.StartQueueCells(r); });
    DrawRows(FinishQueueGrid, m.FinishQueueHeadings(), m.FinishQueue().Count(),
             [&m](int r) { return m.FinishQueueCells(r); });
    // The done lists and leaders have a fixed number of rows, unlike the queues. Grid row r shows
    // entry r - 1, and rows past the end of the list are drawn blank: with two entries, rows 1 and
    // 2 are filled and row 3 is empty.
    DrawRows(StartDoneGrid, {"Bib", "Start Time", "   Name", " Class", " Notes"}, XCDoneRows, [&m](int r) {
        if (r > m.StartDone().size())
            return QStringList();
        const XCStartDone& d = m.StartDone()[r - 1];
        // Four cells for five columns; DrawRows leaves Notes blank.
        return QStringList{d.Bib, d.StartText, d.Name, d.Class};
    });
    DrawRows(FinishDoneGrid, {"Bib", "Elapsed", "   Name", " Class", " Notes"}, XCDoneRows,
             [&m](int r) { return r <= m.FinishDone().size() ? RowCells(m.FinishDone()[r - 1]) : QStringList(); });
    DrawRows(LeadersGrid, {"Bib", "Elapsed", "   Name", " Class", " Notes"}, XCLeaderRows,
             [&m](int r) { return r <= m.Leaders().size() ? RowCells(m.Leaders()[r - 1]) : QStringList(); });
    UndoStartButton->setEnabled(m.UndoStartEnabled());
    UndoFinishButton->setEnabled(m.UndoFinishEnabled());
    FalseStartButton->setEnabled(m.FalseStartEnabled());
    FalseFinishButton->setEnabled(m.FalseFinishEnabled());
    StartRemoveTop->setEnabled(!m.StartQueue().Empty());
    StartRemoveBottom->setEnabled(!m.StartQueue().Empty());
    FinishRemoveTop->setEnabled(!m.FinishQueue().Empty());
    FinishRemoveBottom->setEnabled(!m.FinishQueue().Empty());
    // A last time of 0 stands for no time to duplicate yet, so both Dup buttons of that side stay
    // off.
    StartDupButton->setEnabled(m.LastStartTime() != 0);
    StartDupPlusButton->setEnabled(m.LastStartTime() != 0);
    FinishDupButton->setEnabled(m.LastFinishTime() != 0);
    FinishDupPlusButton->setEnabled(m.LastFinishTime() != 0);
    // Inserting a bib makes sense only in a queue of waiting bibs. An empty queue or one in
    // another state keeps the button off.
    StartInsertBottomButton->setEnabled(m.StartQueue().State == XCQueueState::Bibs);
    FinishInsertBottomButton->setEnabled(m.FinishQueue().State == XCQueueState::Bibs);
    if (!CanoeSlalomPanel->isHidden()) {
        if (CanoeSlalomBibLabel->text() != m.CanoeBibLabel())
            CanoeSlalomBibLabel->setText(m.CanoeBibLabel());
        if (CanoeSlalomPenaltyLabel->text() != m.CanoePenaltyLabel())
            CanoeSlalomPenaltyLabel->setText(m.CanoePenaltyLabel());
    }
}
