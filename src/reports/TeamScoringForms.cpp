/*
 * Builds and runs the four modal dialogs of team scoring. The points window is a view of the table
 * in race/PointsData.h: a cell edit, a button or a loaded file works on that table, and
 * PointsChanged brings the result back into the grid through ShowPoints. The REDOZU window
 * displays what GetREDOZUPoints returns, and the last two collect choices that the caller reads
 * with LeftOut or Options once ShowModal has returned. Three of the forms put themselves in a
 * global pointer when the first instance is built and clear it when that instance goes; the
 * Michigan form has no such pointer.
 */
#include "reports/TeamScoringForms.h"

#include "platform/CodePage.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Lib.h"
#include "race/PointsData.h"
#include "race/RaceEvents.h"
#include "race/SetDataPath.h"
#include "reports/TeamScoring.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

TPointsSystemForm* PointsSystemForm = nullptr;
TREDOZUPointsForm* REDOZUPointsForm = nullptr;
TTeamScoringForm* TeamScoringForm = nullptr;

namespace {
const char* const Unit = "PointsSystem";

// The button is both sender and context, so the connection ends with it. The handler is copied
// into the lambda because the callers pass temporaries.
template <typename F> void OnClick(QPushButton* b, F handler) {
    QObject::connect(b, &QPushButton::clicked, b, [handler] { Guarded(Unit, __LINE__, handler); });
}
} // namespace

// ---- Points System ----

TPointsSystemForm::TPointsSystemForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PointsSystemForm"));
    setWindowTitle(QStringLiteral("Points System"));
    auto* layout = new QHBoxLayout(this);
    TeamPointsGrid = new QTableWidget(PointsPlaces, 2, this);
    TeamPointsGrid->setObjectName(QStringLiteral("TeamPointsGrid"));
    TeamPointsGrid->horizontalHeader()->hide();
    TeamPointsGrid->verticalHeader()->hide();
    // Column 0 holds the place as an ordinal and is enabled but not editable. Column 1 gets an
    // empty item in every row now, because ShowPoints calls text() on those items without a null
    // check.
    for (int r = 0; r < PointsPlaces; ++r) {
        auto* place = new QTableWidgetItem(OrdinalSuffix(QString::number(r + 1)));
        place->setFlags(Qt::ItemIsEnabled);
        TeamPointsGrid->setItem(r, 0, place);
        TeamPointsGrid->setItem(r, 1, new QTableWidgetItem);
    }
    layout->addWidget(TeamPointsGrid);
    auto* side = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("The default is a range from 1000 down to 1 following a tangential curve"));
    note->setWordWrap(true);
    side->addWidget(note);
    DefaultPointsButton = NamedButton(this, "DefaultPointsButton", QStringLiteral("Set Default Points"), side);
    ZeroButton = NamedButton(this, "ZeroButton", QStringLiteral("Set all to 0 (zero)"), side);
    SetFromAValueButton = NamedButton(this, "SetFromAValueButton", QStringLiteral("Set From A Value"), side);
    SpeedButton1 = NamedButton(this, "SpeedButton1", QStringLiteral("Save Points System"), side);
    SpeedButton3 = NamedButton(this, "SpeedButton3", QStringLiteral("Load Points System"), side);
    side->addStretch(1);
    OKButton = NamedButton(this, "OKButton", QStringLiteral("OK"), side);
    layout->addLayout(side);
    OnClick(DefaultPointsButton, [this] { DefaultPointsButtonClick(); });
    OnClick(ZeroButton, [this] { ZeroButtonClick(); });
    OnClick(SetFromAValueButton, [this] { SetFromAValueButtonClick(); });
    OnClick(SpeedButton1, [this] { SpeedButton1Click(); });
    OnClick(SpeedButton3, [this] { SpeedButton3Click(); });
    // OK normalizes the texts before it closes the window. ShowModal does so again on return,
    // which covers a window closed in another way.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        TeamPointsGridExit();
        done(mrOk);
    });
    // An edit goes into the table at once; the table's changes come back into the grid.
    connect(TeamPointsGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // ShowPoints fills cells with setText, which raises itemChanged too; the flag keeps those
        // writes from being taken for user edits. Rows count from 0 and places from 1, so an edit
        // in row 4 sets the points of place 5.
        if (showing || item->column() != 1)
            return;
        SetPointsText(item->row() + 1, item->text());
    });
    connect(&Events(), &RaceEvents::PointsChanged, this, [this] { ShowPoints(); });
    resize(420, 520);
    // Only the first instance takes the global pointer, and the destructor clears it only while it
    // points to that same form, so a second instance cannot unhook the first.
    if (!PointsSystemForm)
        PointsSystemForm = this;
}

TPointsSystemForm::~TPointsSystemForm() {
    if (PointsSystemForm == this)
        PointsSystemForm = nullptr;
}

int TPointsSystemForm::ShowModal() {
    // The constructor leaves the points column empty, so the grid has to be filled before the
    // window appears.
    ShowPoints();
    const int result = ShowModalForm(*this);
    TeamPointsGridExit();
    return result;
}

void TPointsSystemForm::ShowPoints() {
    BusyGuard busy(showing);
    // Only cells whose text differs are written. When the user's own edit leads here, a cell that
    // already shows the table's text is left alone.
    for (int r = 0; r < PointsPlaces; ++r)
        if (TeamPointsGrid->item(r, 1)->text() != PointsText(r + 1))
            TeamPointsGrid->item(r, 1)->setText(PointsText(r + 1));
}

void TPointsSystemForm::DefaultPointsButtonClick() {
    SetDefaultPoints();
}

void TPointsSystemForm::ZeroButtonClick() {
    SetAllPointsZero();
}

void TPointsSystemForm::SetFromAValue(int Start) {
    SetPointsFromAValue(Start);
}

void TPointsSystemForm::SetFromAValueButtonClick() {
    QString value = QStringLiteral("100");
    if (!InputQuery(QStringLiteral("Set Points From a Particular Value"),
                    QStringLiteral("Starting Points (decrements by 1)"), value))
        return;
    // An entry that reads as less than 1, such as "0", is refused before the table is touched.
    // Cancel leaves the table as it was too.
    const qint32 start = StrToIntSafe(TrimText(value));
    if (start < 1) {
        MessageDlg(QStringLiteral("Must be a number greater than 0"), mtWarning, mbOK);
        return;
    }
    SetFromAValue(start);
}

void TPointsSystemForm::TeamPointsGridExit() {
    NormalizePointsTexts();
}

void TPointsSystemForm::SpeedButton1Click() {
    // Normalizing comes before PointsFileLines, so that the file is made from the numbers and not
    // from the text as it was typed.
    TeamPointsGridExit();
    QString fileName;
    if (!SaveFileDialog(QStringLiteral("Save Points System to File"), folder,
                        QStringLiteral("Points System  (Points *.xml) (*.xml);;All Files  (*.*) (*)"), fileName))
        return;
    // A bare name gets its suffix before the check for an existing file, so the question is about
    // the file that will be written: "Club" becomes "Club.xml", while "Club.txt" stays as it is.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xml");
    if (QFileInfo::exists(fileName) &&
        MessageDlg(fileName + "\r\r" + "File already exists" + "\r\r" + "Replace?", mtConfirmation, mbOKCancel) != mrOk)
        return;
    if (!EnsureWritable(fileName))
        return;
    // The folder is remembered once the target has passed EnsureWritable, even if the save itself
    // then fails.
    folder = QFileInfo(fileName).absolutePath();
    if (!SafeSaveStrings(PointsFileLines(), fileName, SaveKindNotSpecified)) {
        MessageDlg("The Points System could not be saved as:\r\r" + fileName, mtError, mbOK);
        return;
    }
    MessageDlg("Points System Saved as:\r\r" + fileName, mtInformation, mbOK);
}

void TPointsSystemForm::SpeedButton3Click() {
    QString fileName;
    if (!OpenFileDialog(QStringLiteral("Load Points System from File"), folder,
                        QStringLiteral("Points System  (*.xml) (*.xml);;All Files  (*.*) (*)"), fileName))
        return;
    folder = QFileInfo(fileName).absolutePath();
    QFile file(fileName);
    QStringList lines;
    // A file that cannot be opened leaves the list empty and still goes to ReadPointsFileLines,
    // whose result decides which message appears.
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = FromCp1252(file.readAll());
        // Splitting at the line feed and dropping one carriage return accepts both kinds of line
        // ending: "a\r\nb\r\n" gives "a", "b" and a last empty line.
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            lines << line;
        }
    }
    if (!ReadPointsFileLines(lines)) {
        MessageDlg(fileName + "\r\r" + "File does not contain Points System data", mtError, mbOK);
        return;
    }
    MessageDlg(QStringLiteral("Loaded"), mtInformation, mbOK);
}

// ---- REDOZU Points Distribution ----

TREDOZUPointsForm::TREDOZUPointsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("REDOZUPointsForm"));
    setWindowTitle(QStringLiteral("REDOZU Points Distribution"));
    auto* layout = new QVBoxLayout(this);
    // Row 0 and column 0 hold the headings, which leaves 1 to 50 for the data: a cell's row is the
    // place and its column the number of starters, with no offset.
    PointsGrid = new QTableWidget(51, 51, this);
    PointsGrid->setObjectName(QStringLiteral("PointsGrid"));
    PointsGrid->horizontalHeader()->hide();
    PointsGrid->verticalHeader()->hide();
    PointsGrid->horizontalHeader()->setDefaultSectionSize(28);
    PointsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(PointsGrid, 1);
    NoteLabel = new QLabel(
        QStringLiteral("Across the top is the number of competitors who started in the class, down the left is the "
                       "place within the class and where they intersect shows the points awarded. The highlighted "
                       "cell above shows that a person placing 6th in a class with 15 starters would be awarded 4 "
                       "points."),
        this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    layout->addWidget(NoteLabel);
    connect(PointsGrid, &QTableWidget::cellClicked, this, [this] { PointsGridClick(); });
    resize(900, 600);
    if (!REDOZUPointsForm)
        REDOZUPointsForm = this;
}

TREDOZUPointsForm::~TREDOZUPointsForm() {
    if (REDOZUPointsForm == this)
        REDOZUPointsForm = nullptr;
}

int TREDOZUPointsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TREDOZUPointsForm::FormShow() {
    PointsGrid->clearContents();
    // Takes the column before the row, the reverse of setItem: set(15, 6, text) fills row 6,
    // column 15.
    auto set = [this](int col, int row, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        PointsGrid->setItem(row, col, item);
    };
    for (int n = 1; n <= 50; ++n) {
        set(n, 0, QString::number(n));
        set(0, n, QString::number(n));
    }
    // A combination worth 0 points gets no item and stays blank, since clearContents has already
    // removed the old ones.
    for (int starters = 1; starters <= 50; ++starters)
        for (int place = 1; place <= 50; ++place)
            if (const int points = GetREDOZUPoints(starters, place))
                set(starters, place, QString::number(points));
    PointsGridClick();
}

// Runs after each click as well as on opening, so the highlight returns whichever cell was
// clicked. setCurrentCell does not raise cellClicked, so this does not set itself off again.
void TREDOZUPointsForm::PointsGridClick() {
    // The example of the note stays highlighted: 15 starters, 6th place.
    PointsGrid->setCurrentCell(6, 15);
}

// ---- MI Team Selection ----

TMITeamSelectionForm::TMITeamSelectionForm(const QStringList& teams, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MITeamSelectionForm"));
    setWindowTitle(QStringLiteral("MI Team Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    CheckBoxPanel = new QWidget(scroll);
    CheckBoxPanel->setObjectName(QStringLiteral("CheckBoxPanel"));
    auto* boxes = new QVBoxLayout(CheckBoxPanel);
    // Box names count from 1 and the list from 0, so teams[0] becomes "CB1". Boxes keeps the order
    // of the teams, while the panel owns the widgets.
    for (int n = 1; n <= teams.size(); ++n) {
        auto* box = new QCheckBox(teams[n - 1], CheckBoxPanel);
        box->setObjectName("CB" + QString::number(n));
        box->setChecked(true);
        box->setMinimumSize(200, 17);
        boxes->addWidget(box);
        Boxes << box;
    }
    boxes->addStretch(1);
    scroll->setWidget(CheckBoxPanel);
    layout->addWidget(scroll, 1);
    auto* row = new QHBoxLayout;
    CheckAllButton = NamedButton(this, "CheckAllButton", QStringLiteral("Check All"), row);
    ClearButton = NamedButton(this, "ClearButton", QStringLiteral("Clear All"), row);
    row->addStretch(1);
    OKButton = NamedButton(this, "OKButton", QStringLiteral("OK"), row);
    OKButton->setDefault(true);
    layout->addLayout(row);
    OnClick(CheckAllButton, [this] { CheckAllButtonClick(); });
    OnClick(ClearButton, [this] { ClearButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    resize(300, 420);
}

// The result only tells how the window was closed. The ticks can be read with LeftOut either way,
// as long as the form exists.
int TMITeamSelectionForm::ShowModal() {
    return ShowModalForm(*this);
}

void TMITeamSelectionForm::CheckAllButtonClick() {
    for (QCheckBox* box : Boxes)
        box->setChecked(true);
}

void TMITeamSelectionForm::ClearButtonClick() {
    for (QCheckBox* box : Boxes)
        box->setChecked(false);
}

// The set holds the box texts, which are the strings given to the constructor, so they match the
// caller's team names exactly. It is empty when every box is checked.
QSet<QString> TMITeamSelectionForm::LeftOut() const {
    QSet<QString> out;
    for (const QCheckBox* box : Boxes)
        if (!box->isChecked())
            out.insert(box->text());
    return out;
}

// ---- U.S. Ski & Snowboard Team Scoring ----

TTeamScoringForm::TTeamScoringForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TeamScoringForm"));
    setWindowTitle(QStringLiteral("U.S. Ski & Snowboard Team Scoring"));
    auto* layout = new QVBoxLayout(this);
    // Builds one group box and writes its buttons into the caller's array, which must have room
    // for all the items: 3 in BasedOn, 2 in Format. Radio buttons with the same parent exclude
    // each other, so a box per group keeps the two choices independent. The first button is
    // checked so that each group has an answer from the start.
    auto group = [&](const char* name, const QString& caption, const QStringList& items, QRadioButton** buttons) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        auto* inner = new QVBoxLayout(box);
        for (int i = 0; i < items.size(); ++i) {
            buttons[i] = new QRadioButton(items[i], box);
            buttons[i]->setObjectName(QString::fromLatin1(name) + QString::number(i));
            inner->addWidget(buttons[i]);
        }
        buttons[0]->setChecked(true);
        layout->addWidget(box);
    };
    group("BasedOnRadioGroup", QStringLiteral("Based on"),
          {QStringLiteral("3 Competitors"), QStringLiteral("4 Competitors"), QStringLiteral("5 Competitors")}, BasedOn);
    group("FormatRadioGroup", QStringLiteral("Format"),
          {QStringLiteral("Participation-based"), QStringLiteral("Performance-based (Championship)")}, Format);
    AddOKCancelRow(this, layout, OKButton, CancelButton);
    if (!TeamScoringForm)
        TeamScoringForm = this;
}

TTeamScoringForm::~TTeamScoringForm() {
    if (TeamScoringForm == this)
        TeamScoringForm = nullptr;
}

// Nothing is reset here, so a form shown again still has the buttons as they were left, even after
// a Cancel.
int TTeamScoringForm::ShowModal() {
    return ShowModalForm(*this);
}

// The results are item indexes and not numbers of competitors: "4 Competitors" gives BasedOnItem
// 1, and the championship format gives FormatItem 1.
USSAOptions TTeamScoringForm::Options() const {
    USSAOptions o;
    for (int i = 0; i < 3; ++i)
        if (BasedOn[i]->isChecked())
            o.BasedOnItem = i;
    o.FormatItem = Format[1]->isChecked() ? 1 : 0;
    return o;
}
