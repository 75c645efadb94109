/*
 * Runs a window for two lanes side by side, with bib entry, times, the next competitors and a grid
 * of finished pairs. Edits and buttons pass their input to the model, and DrawAll copies the
 * model's state back into the widgets when the model reports a change. Showing the window prepares
 * the model and starts two timers, one that polls the model and one for its Dak tick; closing
 * stops both before the model is closed. The lane constants serve as array indexes 0 and 1, while
 * ActiveCourse counts the lanes from 1.
 */
#include "timing/DifferentialShort.h"

#include "platform/Guard.h"
#include "platform/StringGrid.h"
#include "race/Lib.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingHost.h"
#include "timing/TimingLog.h"
#include "timing/TimingOutputs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TDifferentialShortForm* DifferentialShortForm = nullptr;

namespace {
const char* const Unit = "DifferentialShort";

QLabel* Label(QWidget* parent, const QString& name, const QString& text = QString()) {
    return TimingLabel(parent, name, text, false);
}

// Leaves an unchanged label alone, so that frequent redraws cause no needless layout or painting.
void SetText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

QString LaneWord(int lane) {
    return lane == DiffLeft ? QStringLiteral("Left") : QStringLiteral("Right");
}
} // namespace

// The order matters: the controls come first because DrawAll, which the model's Changed signal
// runs, touches every one of them. The handlers wired in BuildControls use the model only when
// they run, so it may be installed last. The timers are only set up here; FormShow starts them.
TDifferentialShortForm::TDifferentialShortForm(QWidget* parent) : QWidget(parent, Qt::Window), TimingFormView(this) {
    setObjectName(QStringLiteral("DifferentialShortForm"));
    setWindowTitle(QStringLiteral("Differential"));
    BuildControls();
    DifferentialTimer = new QTimer(this);
    DifferentialTimer->setInterval(100);
    connect(DifferentialTimer, &QTimer::timeout, this, [this] { DifferentialTimerTimer(); });
    DakTimer = new QTimer(this);
    // About three ticks a second, slower than the poll, which runs ten times a second.
    DakTimer->setInterval(333);
    connect(DakTimer, &QTimer::timeout, this, [this] { Guarded(Unit, __LINE__, [this] { model->DakTick(); }); });
    SetModel(new DifferentialShortModel);
    resize(900, 600);
}

TDifferentialShortForm::~TDifferentialShortForm() {
    if (DifferentialShortForm == this)
        DifferentialShortForm = nullptr;
    delete model;
}

// Takes ownership of the replacement and deletes the present model, so nobody may keep a pointer
// to the old one. Deleting it also ends its Changed connection, and the new model is wired afresh.
// The replacement is used at once, so it must not be null, nor the model already installed.
// Nothing is drawn here; that waits for the next change or show.
void TDifferentialShortForm::SetModel(DifferentialShortModel* replacement) {
    delete model;
    model = replacement;
    model->SetView(this);
    connect(model, &DifferentialShortModel::Changed, this, [this] { DrawAll(); });
}

void TDifferentialShortForm::BuildControls() {
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    // One pass builds a whole lane: left in grid column 0, right in column 2, with column 1 kept
    // for the captions both share. The lane word starts most object names, as in LeftBibEdit.
    for (int lane : {DiffLeft, DiffRight}) {
        DiffLaneControls& c = Lane[lane];
        const QString n = LaneWord(lane);
        const int col = lane == DiffLeft ? 0 : 2;
        c.LaneLabel = Label(this, n + QStringLiteral("Label"), n);
        // One larger bold font, taken from the label's own, is shared by the lane name, the bib
        // and the time.
        QFont f = c.LaneLabel->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 6);
        c.LaneLabel->setFont(f);
        c.BibEdit = new QLineEdit(this);
        c.BibEdit->setObjectName(n + QStringLiteral("BibEdit"));
        c.BibLabel = Label(this, n + QStringLiteral("BibLabel"));
        c.BibLabel->setFont(f);
        c.CompLabel = Label(this, n + QStringLiteral("CompLabel"));
        c.TimeLabel = Label(this, n + QStringLiteral("TimeLabel"));
        c.TimeLabel->setFont(f);
        c.DNFButton = TimingButton(this, n + QStringLiteral("DNFButton"), QStringLiteral("DNF"));
        c.FalseFinishButton =
            TimingButton(this, n + QStringLiteral("FalseFinishButton"), QStringLiteral("False Finish"));
        c.Next1BibEdit = new QLineEdit(this);
        c.Next1BibEdit->setObjectName(n + QStringLiteral("Next1BibEdit"));
        c.CompNext1Label = Label(this, n + QStringLiteral("CompNext1Label"));
        c.Next2BibEdit = new QLineEdit(this);
        c.Next2BibEdit->setObjectName(n + QStringLiteral("Next2BibEdit"));
        c.CompNext2Label = Label(this, n + QStringLiteral("CompNext2Label"));
        c.DakLabel = Label(this, QStringLiteral("Dak") + n + QStringLiteral("Label"));
        // The order of this list sets the grid rows: BibEdit is in row 1, BibLabel in 2,
        // Next1BibEdit in 7 and Next2BibEdit in 9. The shared captions in the middle column are
        // placed by these same numbers, so a widget added here means moving them too.
        int row = 0;
        for (QWidget* w : {static_cast<QWidget*>(c.LaneLabel), static_cast<QWidget*>(c.BibEdit),
                           static_cast<QWidget*>(c.BibLabel), static_cast<QWidget*>(c.CompLabel),
                           static_cast<QWidget*>(c.TimeLabel), static_cast<QWidget*>(c.DNFButton),
                           static_cast<QWidget*>(c.FalseFinishButton), static_cast<QWidget*>(c.Next1BibEdit),
                           static_cast<QWidget*>(c.CompNext1Label), static_cast<QWidget*>(c.Next2BibEdit),
                           static_cast<QWidget*>(c.CompNext2Label), static_cast<QWidget*>(c.DakLabel)})
            g->addWidget(w, row++, col);
        // Focus changes and the Enter and arrow keys of these fields are handled in eventFilter.
        for (QLineEdit* e : {c.BibEdit, c.Next1BibEdit, c.Next2BibEdit})
            e->installEventFilter(this);
        connect(c.DNFButton, &QPushButton::clicked, this, [this, lane] {
            Guarded(Unit, __LINE__, [this, lane] { model->DNF(lane); });
            // The click may have taken the focus to the button; this returns it to the bib field
            // of the active lane, so that typing can go on.
            FocusBack();
        });
        connect(c.FalseFinishButton, &QPushButton::clicked, this,
                [this, lane] { Guarded(Unit, __LINE__, [this, lane] { model->FalseFinish(lane); }); });
        // textEdited fires for the user's typing and not for setText, so the texts DrawAll writes
        // do not come back as input. What is typed is handed over as a typed bib only; ConfirmBib
        // follows on Enter or when the field is left.
        connect(c.BibEdit, &QLineEdit::textEdited, this, [this, lane](const QString& t) {
            model->SetTypedBib(lane, t.toUpper());
            PressEnterLabel->show();
        });
        // Redrawn at each keystroke, so that the name under the field follows the bib and the
        // field shows the text as the model holds it.
        connect(c.Next1BibEdit, &QLineEdit::textEdited, this, [this, lane](const QString& t) {
            model->SetNextBib(lane, 1, t.toUpper());
            DrawAll();
        });
        connect(c.Next2BibEdit, &QLineEdit::textEdited, this, [this, lane](const QString& t) {
            model->SetNextBib(lane, 2, t.toUpper());
            DrawAll();
        });
        // The word serves twice: as the button's caption and as the Dak text the lane gets when it
        // is clicked.
        const auto dak = [this, lane](const QString& name, const QString& word) {
            QPushButton* b =
                TimingButton(this, QStringLiteral("Dak") + LaneWord(lane) + name + QStringLiteral("Button"), word);
            connect(b, &QPushButton::clicked, this, [this, lane, word] {
                model->SetDakLabel(lane, word);
                DrawAll();
            });
            return b;
        };
        auto* dakRow = new QHBoxLayout;
        dakRow->addWidget(dak(QStringLiteral("Wins"), QStringLiteral("Wins")));
        dakRow->addWidget(dak(QStringLiteral("Advances"), QStringLiteral("Advances")));
        // The loop above has left row at 12, just below the lane's last widget.
        g->addLayout(dakRow, row, col);
    }
    ReadyLabel = Label(this, QStringLiteral("ReadyLabel"), QStringLiteral("Ready"));
    Next1Label = Label(this, QStringLiteral("Next1Label"), QStringLiteral("Next"));
    Next2Label = Label(this, QStringLiteral("Next2Label"), QStringLiteral("Then"));
    PressEnterLabel =
        Label(this, QStringLiteral("PressEnterLabel"), QStringLiteral("Press [Enter] or [Tab] when finished"));
    // Appears while a bib is being typed and goes again on Enter or when the field is left.
    PressEnterLabel->hide();
    g->addWidget(ReadyLabel, 2, 1, Qt::AlignCenter);
    g->addWidget(PressEnterLabel, 1, 1, Qt::AlignCenter);
    g->addWidget(Next1Label, 7, 1, Qt::AlignCenter);
    g->addWidget(Next2Label, 9, 1, Qt::AlignCenter);

    FinishedGrid = new TStringGrid(this);
    FinishedGrid->setObjectName(QStringLiteral("FinishedGrid"));
    FinishedGrid->SetColCount(10);
    FinishedGrid->SetRowCount(2);
    FinishedGrid->SetFixedRows(1);
    FinishedGrid->verticalHeader()->hide();
    // Five columns for each lane: a lead column, then bib, name, class and time. The right half
    // repeats the left except for its lead column, which is 60 wide instead of 40 and so parts the
    // two halves.
    const int widths[10] = {40, 40, 130, 60, 100, 60, 40, 130, 60, 100};
    for (int c = 0; c < 10; ++c)
        FinishedGrid->SetColWidth(c, widths[c]);
    v->addWidget(FinishedGrid, 1);

    auto* bottom = new QHBoxLayout;
    DakSendCheckBox = new QCheckBox(QStringLiteral("Send to Dak Frame 5"), this);
    DakSendCheckBox->setObjectName(QStringLiteral("DakSendCheckBox"));
    connect(DakSendCheckBox, &QCheckBox::toggled, this, [this](bool on) { model->SetDakSend(on); });
    DisplayTimeCombo = new QComboBox(this);
    DisplayTimeCombo->setObjectName(QStringLiteral("DisplayTimeCombo"));
    // Single steps up to 10, then steps of five up to 30. Index and seconds part ways after 10, as
    // index 11 is 15 seconds, so the handler reads the text and not the index.
    for (int s = 0; s <= 10; ++s)
        DisplayTimeCombo->addItem(QString::number(s));
    for (int s : {15, 20, 25, 30})
        DisplayTimeCombo->addItem(QString::number(s));
    // Selects 3 seconds. Done before the signal is connected, because the model is not installed
    // yet while the controls are built.
    DisplayTimeCombo->setCurrentIndex(3);
    connect(DisplayTimeCombo, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { model->SetDisplaySeconds(StrToIntSafe(t)); });
    ClearBoardsButton = TimingButton(this, QStringLiteral("ClearBoards"), QStringLiteral("Clear Microgate Board"));
    connect(ClearBoardsButton, &QPushButton::clicked, this, [this] {
        // With any other scoreboard setting the click does nothing.
        if (TimerSettings().Working().SBIndex == 18) {
            TimingOutputs::Scoreboards().MicrogateReset2(QStringLiteral("B"));
            TimingOutputs::Scoreboards().MicrogateReset2(QStringLiteral("C"));
        }
    });
    DakClearTimeButton = TimingButton(this, QStringLiteral("DakClearTimeButton"), QStringLiteral("Clear Dak Time"));
    connect(DakClearTimeButton, &QPushButton::clicked, this, [this] { model->ClearDakTime(); });
    DakControlButton = TimingButton(this, QStringLiteral("DakControlButton"), QStringLiteral("Dak Control"));
    connect(DakControlButton, &QPushButton::clicked, this, [] { TimingHostRegistry::Get().ShowDakControl(); });
    TimingLogButton = TimingButton(this, QStringLiteral("TimingLogButton"), QStringLiteral("Timing Log"));
    connect(TimingLogButton, &QPushButton::clicked, this, [this] {
        // The log window may not exist; the focus goes back to the bib field either way.
        if (TimingLogForm)
            TimingLogForm->ShowLog();
        FocusBack();
    });
    NotesButton = TimingButton(this, QStringLiteral("NotesButton"), QStringLiteral("Notes"));
    connect(NotesButton, &QPushButton::clicked, this, [] { TimingHostRegistry::Get().ShowNotes(); });
    CloseButton = TimingButton(this, QStringLiteral("CloseButton"), QStringLiteral("Close"));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(DakSendCheckBox);
    bottom->addWidget(DakClearTimeButton);
    bottom->addWidget(DakControlButton);
    bottom->addWidget(new QLabel(QStringLiteral("Display time"), this));
    bottom->addWidget(DisplayTimeCombo);
    bottom->addWidget(ClearBoardsButton);
    bottom->addWidget(TimingLogButton);
    bottom->addWidget(NotesButton);
    bottom->addWidget(CloseButton);
    v->addLayout(bottom);
    auto* inputs = new QLabel(QStringLiteral("Inputs used are Left Finish & Right Finish"), this);
    v->addWidget(inputs);
    StatusBar = new QStatusBar(this);
    StatusPanel1 = new QLabel(this);
    StatusBar->addPermanentWidget(StatusPanel1);
    v->addWidget(StatusBar);
}

// Keyboard handling for the six bib fields. Up climbs from the bib to the next pair and the one
// after, as far as these are visible, and Down goes back. Returning true swallows a key, while
// focus events are passed on so that the fields still handle them themselves.
bool TDifferentialShortForm::eventFilter(QObject* watched, QEvent* event) {
    for (int lane : {DiffLeft, DiffRight}) {
        DiffLaneControls& c = Lane[lane];
        if (watched == c.BibEdit) {
            // Remembers the lane for FocusBack, counted from 1.
            if (event->type() == QEvent::FocusIn)
                ActiveCourse = lane + 1;
            // Leaving the field confirms the bib just as Enter does. Enter also moves the focus
            // away, which leads here as well, so ConfirmBib can run twice for one entry and has to
            // bear the repeat.
            if (event->type() == QEvent::FocusOut) {
                PressEnterLabel->hide();
                Guarded(Unit, __LINE__, [this, lane] { model->ConfirmBib(lane); });
            }
            if (event->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(event);
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    PressEnterLabel->hide();
                    Guarded(Unit, __LINE__, [this, lane] { model->ConfirmBib(lane); });
                    Lane[1 - lane].BibEdit->setFocus();
                    // The other lane counted from 1: from the left lane, 0, this gives 2, and from
                    // the right lane, 1, it gives 1.
                    ActiveCourse = 2 - lane;
                    return true;
                }
                if (k->key() == Qt::Key_Up && model->Next1Visible()) {
                    c.Next1BibEdit->setFocus();
                    return true;
                }
            }
        }
        if ((watched == c.Next1BibEdit || watched == c.Next2BibEdit) && event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Enter crosses to the other lane only from the first of the two fields; in the second
            // it falls through to the default handling.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched == c.Next1BibEdit) {
                Lane[1 - lane].Next1BibEdit->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_Up && watched == c.Next1BibEdit && model->Next2Visible()) {
                c.Next2BibEdit->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_Down) {
                (watched == c.Next2BibEdit ? c.Next1BibEdit : c.BibEdit)->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDifferentialShortForm::FocusBack() {
    // Any value other than 2 leads to the left lane.
    Lane[ActiveCourse == 2 ? DiffRight : DiffLeft].BibEdit->setFocus();
}

void TDifferentialShortForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They must not run FormShow, which would prepare the model again in the middle of
    // timing.
    if (!event->spontaneous())
        FormShow();
}

void TDifferentialShortForm::FormShow() {
    Guarded(Unit, __LINE__, [this] {
        const QString caption = TimingHostRegistry::Get().MainCaption();
        // Without a caption from the host the window keeps the title set in the constructor.
        if (!caption.isEmpty())
            setWindowTitle(caption);
        // Comes first, because the lane colours and the drawing below read the model. The timers
        // start only after the open code has been sent, so polling does not begin before it.
        model->Show();
        const bool leftRed = model->LeftIsRed();
        Lane[DiffLeft].LaneLabel->setStyleSheet(leftRed ? "color: red" : "color: blue");
        Lane[DiffRight].LaneLabel->setStyleSheet(leftRed ? "color: blue" : "color: red");
        // The timers that want a DC1 before they send.
        DifferentialShortModel::SendTimerOpenCode();
        DifferentialTimer->start();
        DakTimer->start();
        DrawAll();
        Lane[DiffLeft].BibEdit->setFocus();
    });
}

void TDifferentialShortForm::closeEvent(QCloseEvent* event) {
    // Stopped before the model closes, so that no tick reaches a closed model. FormShow starts
    // both again if the window is shown once more.
    DakTimer->stop();
    DifferentialTimer->stop();
    model->Close();
    event->accept();
}

// Updates the clock in the status bar and lets the model poll. It does not draw the lanes; that
// follows from the model's Changed signal.
void TDifferentialShortForm::DifferentialTimerTimer() {
    Guarded(Unit, __LINE__, [this] {
        SetText(StatusPanel1, StatusClockText());
        model->PollTick();
    });
}

void TDifferentialShortForm::DrawAll() {
    const DifferentialShortModel& m = *model;
    for (int lane : {DiffLeft, DiffRight}) {
        const DiffLane& l = m.Lane(lane);
        DiffLaneControls& c = Lane[lane];
        // Written only when different: setText puts the cursor at the end and drops the selection
        // even for the same text, which would disturb someone typing during a redraw.
        if (c.BibEdit->text() != l.BibEdit)
            c.BibEdit->setText(l.BibEdit);
        if (c.Next1BibEdit->text() != l.Next1)
            c.Next1BibEdit->setText(l.Next1);
        if (c.Next2BibEdit->text() != l.Next2)
            c.Next2BibEdit->setText(l.Next2);
        SetText(c.BibLabel, l.BibLabel);
        SetText(c.CompLabel, l.CompLabel);
        SetText(c.TimeLabel, l.TimeLabel);
        SetText(c.DakLabel, l.DakLabel);
        SetText(c.CompNext1Label, m.NextName(l.Next1));
        SetText(c.CompNext2Label, m.NextName(l.Next2));
        c.DNFButton->setEnabled(l.DNFEnabled);
        // One button serves both directions, and its caption follows the model's undo flag.
        c.DNFButton->setText(l.DNFUndo ? QStringLiteral("Undo DNF") : QStringLiteral("DNF"));
        c.FalseFinishButton->setEnabled(l.FalseFinishEnabled);
        c.Next1BibEdit->setVisible(m.Next1Visible());
        c.CompNext1Label->setVisible(m.Next1Visible());
        c.Next2BibEdit->setVisible(m.Next2Visible());
        c.CompNext2Label->setVisible(m.Next2Visible());
    }
    Next1Label->setVisible(m.Next1Visible());
    Next2Label->setVisible(m.Next2Visible());
    ReadyLabel->setVisible(m.ReadyVisible());
    // Headings, a blank row, then the pairs in rows 2, 4, .. newest first.
    const int want = m.Pairs().isEmpty() ? 2 : 2 * int(m.Pairs().size()) + 1;
    // Three pairs need 2 * 3 + 1 = 7 rows: the headings in row 0, the pairs in rows 2, 4 and 6,
    // and a blank row above each. With no pairs, 2 rows remain.
    if (FinishedGrid->RowCount() != want)
        FinishedGrid->SetRowCount(want);
    const QStringList heads{QString(), "Bib", "Name", "Class", "Time", QString(), "Bib", "Name", "Class", "Time"};
    for (int c = 0; c < 10; ++c)
        FinishedGrid->SetCellIfChanged(c, 0, heads[c]);
    for (int r = 1; r < want; ++r) {
        // Row 2 gives pair 0 and row 4 gives pair 1. Odd rows give -1 and are written as blanks.
        const int p = r % 2 == 0 ? r / 2 - 1 : -1;
        for (int c = 0; c < 10; ++c) {
            QString text;
            if (p >= 0 && p < m.Pairs().size()) {
                const QStringList& cells = c < 5 ? m.Pairs()[p].Left : m.Pairs()[p].Right;
                // Columns 1 to 4 read cells 0 to 3 of the left list, and columns 6 to 9 read cells
                // 0 to 3 of the right. The lead columns 0 and 5 come out as -1 and stay empty. A
                // list that is too short gives an empty text, because value checks the range.
                const int i = c < 5 ? c - 1 : c - 6;
                text = i >= 0 ? cells.value(i) : QString();
            }
            FinishedGrid->SetCellIfChanged(c, r, text);
        }
    }
}
