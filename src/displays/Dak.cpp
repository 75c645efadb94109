/*
 * Builds the control window around a board object that it owns, and the small dialog that picks a
 * list to send. User input goes from a widget to a handler and on to the board, which keeps the
 * state and does the sending. The board answers with its Changed signal, and Draw copies its state
 * back into the widgets, so the widgets follow the board and not the other way round. A one-second
 * timer drives the board's sending. The board is registered for other code in the constructor and
 * withdrawn in the destructor.
 */
#include "displays/Dak.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/Lib.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TDakForm* DakForm = nullptr;

namespace {
const char* Unit = "Dak";

// Typing into a port box is blocked: a port is only chosen from the list.
class NoTyping : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key. Up, Down and Tab go through, so the keyboard can still step
    // through the list and leave the box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Tab;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The port boxes are filled before their change signals are connected, so building the window
// opens no port. Keep that order when adding widgets whose signals act on the board.
TDakForm::TDakForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DakForm"));
    setWindowTitle(QStringLiteral("Dak Control"));
    auto* layout = new QGridLayout(this);
    auto* ports = new QGroupBox(this);
    auto* portsLayout = new QGridLayout(ports);
    auto* noTyping = new NoTyping(this);
    DakPortBox1 = new QComboBox(ports);
    DakPortBox1->setObjectName(QStringLiteral("DakPortBox1"));
    DakPortBox2 = new QComboBox(ports);
    DakPortBox2->setObjectName(QStringLiteral("DakPortBox2"));
    for (QComboBox* box : {DakPortBox1, DakPortBox2}) {
        box->installEventFilter(noTyping);
        box->addItem(QStringLiteral("none"));
        // These numbers serve until SetPortItems replaces them with the ports present.
        for (int n = 1; n <= 10; ++n)
            box->addItem(QString::number(n));
    }
    portsLayout->addWidget(new QLabel(QStringLiteral("Serial Port"), ports), 0, 0);
    portsLayout->addWidget(DakPortBox1, 0, 1);
    portsLayout->addWidget(new QLabel(QStringLiteral("Second Port"), ports), 1, 0);
    portsLayout->addWidget(DakPortBox2, 1, 1);
    portsLayout->addWidget(
        new QLabel(QStringLiteral("NOTE : set IP and Port and click on check box to create connection"), ports), 2, 0,
        1, 4);
    // The arrays count from 0, while the object names and the board's targets count from 1, hence
    // n + 1.
    for (int n = 0; n < 3; ++n) {
        UDPIPEdit[n] = new QLineEdit(ports);
        UDPIPEdit[n]->setObjectName(QStringLiteral("UDPIPEdit%1").arg(n + 1));
        UDPPortEdit[n] = new QLineEdit(ports);
        UDPPortEdit[n]->setObjectName(QStringLiteral("UDPPortEdit%1").arg(n + 1));
        UDPCheckBox[n] = new QCheckBox(QStringLiteral("Send via UDP"), ports);
        UDPCheckBox[n]->setObjectName(QStringLiteral("UDPCheckBox%1").arg(n + 1));
        portsLayout->addWidget(UDPIPEdit[n], 3 + n, 0);
        portsLayout->addWidget(UDPPortEdit[n], 3 + n, 1);
        portsLayout->addWidget(UDPCheckBox[n], 3 + n, 2);
        if (n > 0)
            portsLayout->addWidget(new QLabel(QStringLiteral("Same data as above  (these values aren't saved)"), ports),
                                   3 + n, 3);
        // The clicked signal is not emitted by setChecked, so UDPCheckBoxClick can untick the box
        // without being called again.
        connect(UDPCheckBox[n], &QCheckBox::clicked, this,
                [this, n] { Guarded(Unit, __LINE__, [this, n] { UDPCheckBoxClick(n + 1); }); });
    }
    layout->addWidget(ports, 0, 0);

    auto* display = new QGroupBox(QStringLiteral("Display (frame)"), this);
    display->setToolTip(QStringLiteral("Click to change"));
    auto* displayLayout = new QVBoxLayout(display);
    DisplayTypeRadio = new QButtonGroup(this);
    const char* types[6] = {"Blank (1)", "Time (1)", "Test (2)", "Single Page", "Series", "Custom"};
    // The button ids 0 to 5 must equal the board's DisplayType values, because Draw finds the
    // button to check by that value.
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(types[i]), display);
        radio->setObjectName(QStringLiteral("DisplayType%1").arg(i));
        DisplayTypeRadio->addButton(radio, i);
        displayLayout->addWidget(radio);
    }
    // As with the check boxes, idClicked does not fire when Draw checks a button, so drawing never
    // chooses a type.
    connect(DisplayTypeRadio, &QButtonGroup::idClicked, this,
            [this](int id) { Guarded(Unit, __LINE__, [this, id] { DisplayTypeRadioClick(id); }); });
    auto* frameButton =
        NamedButton(display, QStringLiteral("SetCustomFrameButton"), QStringLiteral("Set Custom Frame"), displayLayout);
    auto* textButton =
        NamedButton(display, QStringLiteral("SetCustomTextButton"), QStringLiteral("Set Custom Text"), displayLayout);
    connect(frameButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SetCustomFrameButtonClick(); }); });
    connect(textButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SetCustomTextButtonClick(); }); });
    layout->addWidget(display, 0, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without wrapping and in a fixed-width font, the sent text stays under the memo's ruler
    // lines, so the column of a character can be read off.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    layout->addWidget(Memo1, 1, 0, 1, 2);

    auto* series = new QGroupBox(QStringLiteral("Series of pages"), this);
    auto* seriesLayout = new QGridLayout(series);
    seriesLayout->addWidget(new QLabel(QStringLiteral("Seconds per page"), series), 0, 0);
    SecondsPerPageEdit = new QSpinBox(series);
    SecondsPerPageEdit->setObjectName(QStringLiteral("SecondsPerPageEdit"));
    SecondsPerPageEdit->setRange(1, 99);
    // The 10 is set before valueChanged is connected, so it does not reach the board, which keeps
    // its own starting value until the user changes the box.
    SecondsPerPageEdit->setValue(10);
    seriesLayout->addWidget(SecondsPerPageEdit, 0, 1);
    SeriesFrameLabel = new QLabel(series);
    SeriesFrameLabel->setObjectName(QStringLiteral("SeriesFrameLabel"));
    seriesLayout->addWidget(SeriesFrameLabel, 0, 2);
    SeriesGrid = new QTableWidget(1, 2, series);
    SeriesGrid->setObjectName(QStringLiteral("SeriesGrid"));
    SeriesGrid->setHorizontalHeaderLabels({QStringLiteral("Page #"), QStringLiteral("      Page Text")});
    SeriesGrid->verticalHeader()->hide();
    SeriesGrid->setColumnWidth(0, 60);
    // A start list page alone runs to 150 characters, so the text column is made far wider than
    // the window and scrolls.
    SeriesGrid->setColumnWidth(1, 4000);
    SeriesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SeriesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    seriesLayout->addWidget(SeriesGrid, 1, 0, 1, 3);
    connect(SecondsPerPageEdit, &QSpinBox::valueChanged, this, [this](int v) { board.SecondsPerPage = v; });
    // Grid rows count from 0, the board's series rows from 1.
    connect(SeriesGrid, &QTableWidget::cellClicked, this,
            [this](int row, int) { Guarded(Unit, __LINE__, [this, row] { SeriesGridClick(row + 1); }); });
    layout->addWidget(series, 2, 0, 1, 2);
    auto* hide = NamedButton(this, QStringLiteral("HideButton"), QStringLiteral("&Hide"));
    connect(hide, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(hide, 3, 1, Qt::AlignRight);

    connect(DakPortBox1, &QComboBox::currentTextChanged, this,
            [this] { Guarded(Unit, __LINE__, [this] { DakPortBox1Change(); }); });
    connect(DakPortBox2, &QComboBox::currentTextChanged, this,
            [this] { Guarded(Unit, __LINE__, [this] { DakPortBox2Change(); }); });
    // Every change the board reports, from a timer tick or from a sender elsewhere, reaches the
    // widgets through this one connection.
    connect(&board, &DakBoard::Changed, this, [this] { Draw(); });
    DakTimer = new QTimer(this);
    DakTimer->setInterval(1000);
    connect(DakTimer, &QTimer::timeout, this, [this] { DakTimerTimer(); });
    DakTimer->start();
    // From here on TheDakBoard returns this board. The Draw below is needed because the board
    // prepared its custom line in its own constructor, before the signal was connected.
    SetDakBoard(&board);
    resize(900, 600);
    Draw();
}

// The registered pointer is cleared while the board member still exists, so later callers of
// TheDakBoard get null and not a destroyed object.
TDakForm::~TDakForm() {
    SetDakBoard(nullptr);
    if (DakForm == this)
        DakForm = nullptr;
}

// Refills both boxes without touching the links. A box that shows 7 while only 1 and 3 are present
// ends up with none, 1, 3 and 7, and 7 is still selected.
void TDakForm::SetPortItems(const QStringList& ports) {
    for (QComboBox* box : {DakPortBox1, DakPortBox2}) {
        const QString current = box->currentText();
        // Clearing and refilling would otherwise emit currentTextChanged, and the handlers would
        // close and reopen a port in use.
        const QSignalBlocker block(box);
        box->clear();
        box->addItem(QStringLiteral("none"));
        box->addItems(ports);
        // A chosen port that is not listed now stays chosen (and open): the box keeps it.
        if (box->findText(current) < 0)
            box->addItem(current);
        box->setCurrentIndex(box->findText(current));
    }
}

// SetPort closes the link before anything else, so each change of the box releases the earlier
// port even when the new one fails to open.
void TDakForm::DakPortBox1Change() {
    board.SetPort(1, StrToIntSafe(DakPortBox1->currentText()));
}

void TDakForm::DakPortBox2Change() {
    board.SetPort(2, StrToIntSafe(DakPortBox2->currentText()));
}

// The target counts from 1. Unticking succeeds whatever the edits hold; ticking with an empty
// address or a port outside 1 to 65535 is refused, and the box goes back to unticked so that it
// matches the board.
void TDakForm::UDPCheckBoxClick(int target) {
    QCheckBox* box = UDPCheckBox[target - 1];
    if (!board.SetUdpTarget(target, UDPIPEdit[target - 1]->text(), UDPPortEdit[target - 1]->text(), box->isChecked())) {
        box->setChecked(false);
        MessageDlg(QStringLiteral("IP and Port number must be entered first!"), mtError, mbOK);
    }
}

// Cancelling leaves the old text. SetCustom only rebuilds the memo line; the text itself goes out
// on the next timer tick while the display type is custom.
void TDakForm::SetCustomTextButtonClick() {
    QString text = board.CustomText;
    if (InputQuery(QStringLiteral("Custom Text"), QStringLiteral("Enter Custom Text"), text)) {
        board.CustomText = text;
        board.SetCustom();
    }
}

void TDakForm::SetCustomFrameButtonClick() {
    QString text = QString::number(board.CustomFrame);
    if (!InputQuery(QStringLiteral("Custom Frame"), QStringLiteral("Enter Custom Frame Number (1..9)"), text))
        return;
    const QString trimmed = text.trimmed();
    const int frame = StrToIntSafe(trimmed);
    // Both tests must pass: the text has to be all digits and the number within 1 to 9. Other
    // input, such as "12" or "3a", is dropped without a message and the old frame stays.
    if (IsDigits(trimmed) && frame >= 1 && frame <= 9) {
        board.CustomFrame = frame;
        board.SetCustom();
    }
}

void TDakForm::DisplayTypeRadioClick(int index) {
    // Single page and series are chosen by their senders only.
    board.ChooseDisplayType(index);
    // A refused type emits no Changed, so this call is what moves the check mark back to the type
    // the board really has.
    Draw();
}

// The row counts from 1. The board sends that page at once, and a running series continues from
// there.
void TDakForm::SeriesGridClick(int row) {
    board.ShowSeriesRow(row);
}

void TDakForm::DakTimerTimer() {
    Guarded(Unit, __LINE__, [this] { board.Tick(); });
}

// Safe to call at any time from the board's signal: the flag turns a nested call into a no-op.
// Each widget is written only when its content differs, which keeps the memo's scroll position and
// selection while nothing new was sent.
void TDakForm::Draw() {
    if (drawing)
        return;
    drawing = true;
    // The lookup gives null for a type without a button, in which case the current check mark
    // stays.
    if (QAbstractButton* b = DisplayTypeRadio->button(board.DisplayType); b && !b->isChecked())
        b->setChecked(true);
    const QString memo = board.MemoLines().join(u'\n');
    if (Memo1->toPlainText() != memo)
        Memo1->setPlainText(memo);
    if (SeriesFrameLabel->text() != board.SeriesFrameLabel)
        SeriesFrameLabel->setText(board.SeriesFrameLabel);
    // An empty series still keeps one row, whose cells are then written blank.
    const int rows = std::max<int>(1, board.SeriesPages.size());
    if (SeriesGrid->rowCount() != rows)
        SeriesGrid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QString number = r < board.SeriesPages.size() ? QStringLiteral("  ") + QString::number(r + 1) : QString();
        // Past the end of the list value() gives an empty string, so the spare row needs no case
        // of its own.
        const QString text = board.SeriesPages.value(r);
        for (int c = 0; c < 2; ++c) {
            const QString cell = c == 0 ? number : text;
            QTableWidgetItem* item = SeriesGrid->item(r, c);
            // A cell has no item until one is set; the grid then owns it, and later draws reuse
            // it.
            if (!item)
                SeriesGrid->setItem(r, c, item = new QTableWidgetItem);
            if (item->text() != cell)
                item->setText(cell);
        }
    }
    // The selection follows the page being sent, whose number counts from 1. Page 0 means no page
    // has been sent yet. Selecting a row does not emit cellClicked, so this does not send the page
    // again.
    if (board.DisplayType == DakSeries && board.CurrentSeriesPage >= 1 &&
        SeriesGrid->currentRow() != board.CurrentSeriesPage - 1)
        SeriesGrid->selectRow(board.CurrentSeriesPage - 1);
    drawing = false;
}

// Offers four lists as radio buttons, each with a help button that describes its layout. No option
// is checked at first and OK does not insist on one, so the caller has to handle an index of -1.
TDakCompSelectForm::TDakCompSelectForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DakCompSelectForm"));
    setWindowTitle(QStringLiteral("Send to Dak"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Select Option (frame)"), this);
    auto* groupLayout = new QGridLayout(group);
    RadioGroup1 = new QButtonGroup(this);
    const char* items[4] = {"Competitor (3)", "Start List (4)", "Results 1st Run (5)", "Results Combined or Best (6)"};
    const char* helpNames[4] = {"CompetitorHelpButton", "StartListHelpButton", "Run1HelpButton", "SpeedButton1"};
    // Positions count from 1 and start at 11 because SendToDak puts the time and two blanks, ten
    // characters, before the text. The competitor's field widths are those CompToDakText writes,
    // so a change there has to be made here too.
    const QString competitorHelp = QStringLiteral(
        "This sends the following:\r\rField,  Length, Position\r\rBib, 4, 11\rCustom1, 6, 15\rFirst, 15, 21\rLast, "
        "15, 36 \rFull Name, 20, 51\rClass, 10, 71\rHometown, 20, 81\rResult1, 7, 101\rResult1 Rank, 3, "
        "108\rResult2, 7, 111\rResult2 Rank, 3, 118\rCombined or Best, 7, 121\rComb/Best Rank, 3, 128");
    const QString startHelp = QStringLiteral(
        "This sends 5 competitors at a time with 30 characters per person:\r\rField,  Length, Start Pos1, 2, 3, 4, "
        "5\r\rBib, 4, 11, 41, 71, 101, 131\rClass, 6, 14, 44, 74, 104, 134\rFull Name, 20, 21, 51, 81, 111, 141");
    const QString resultsHelp = QStringLiteral(
        "This sends 5 competitors at a time with 40 characters per person:\r\rField,  Length, Start Pos1, 2, 3, 4, "
        "5\r\rBib, 4, 11, 51, 91, 131, 171\rClass, 6, 14, 54, 94, 134, 174\rFull Name, 20, 21, 61, 101, 141, "
        "181\rResult, 7, 41, 81, 121, 161, 201\rRank, 3, 48, 88, 128, 168, 208");
    // Both result lists share one layout and so one help text.
    const QString helps[4] = {competitorHelp, startHelp, resultsHelp, resultsHelp};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(items[i]), group);
        RadioGroup1->addButton(radio, i);
        groupLayout->addWidget(radio, i, 0);
        auto* help = NamedButton(group, QString::fromLatin1(helpNames[i]), QStringLiteral("?"));
        groupLayout->addWidget(help, i, 1);
        // The lambda keeps its own copy, since the helps array is gone once the constructor
        // returns.
        const QString text = helps[i];
        connect(help, &QPushButton::clicked, this, [text] { MessageDlg(text, mtInformation, mbOK); });
    }
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TDakCompSelectForm::ItemIndex() const {
    return RadioGroup1->checkedId();
}
