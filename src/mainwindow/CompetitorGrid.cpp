/*
 * Shows the race's competitor list in a grid and carries out the operator's work on it: insert,
 * edit, delete, hide, find, sort and move. Row r shows competitor slot r and row 0 the headings,
 * so a selection of rows translates directly into a block of the list. Changes aren't drawn at
 * once: the timer handler calls RefreshStep, which writes one row per call, those in view first
 * and then the rest. A pass begins when the pass key or a racer's digest differs from what was
 * recorded, or after RefreshSoon. While a timing screen shows, passes are held unless the operator
 * ticks the box.
 */
#include "mainwindow/CompetitorGrid.h"

#include "mainwindow/BlockEdit.h"
#include "mainwindow/CompetitorList.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/IntermediateSort.h"
#include "mainwindow/Main.h"
#include "mainwindow/Move.h"
#include "platform/Clock.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ProcessMessages.h"
#include "platform/StringGrid.h"
#include "race/Bibbo.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "race/XMLFiles.h"
#include "timerinput/TimingScreen.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TCompetitorGrid* CompetitorGrid = nullptr;

namespace {
const char* Unit = "Main";

// The move tool shows: the grid offers an empty row past the last competitor as a target.
bool MoveFormShowing() {
    return MoveForm && MoveForm->isVisible();
}

// The sort menu: submenu caption, entry captions and handler names, and the ordering of the block.
struct SortEntry {
    // Becomes the action's object name, by which SortMenuEntry finds it. The first entry's name in
    // a submenu is also the key of that submenu in sortSubmenus.
    QString Handler;
    QString Caption;
    // Takes the block's first and last slot, both included. The direction is already bound in.
    std::function<void(int first, int last)> Ordering;
};
struct SortSubmenu {
    QString Caption;
    QList<SortEntry> Entries;
};

// Makes two menu entries from one ordering: the first passes true, the second false. For run
// results and speeds, true therefore stands for best to worst or fastest to slowest.
SortSubmenu Pair(const QString& caption, const QString& up, const QString& down,
                 std::function<void(int, int, bool)> ordering, const QString& upCaption = "&Ascending",
                 const QString& downCaption = "&Descending") {
    return {caption,
            {{up, upCaption, [ordering](int f, int l) { ordering(f, l, true); }},
             {down, downCaption, [ordering](int f, int l) { ordering(f, l, false); }}}};
}

// A 64-bit digest of every field of a racer: what a row remembers of the racer it shows, so that a change made
// without a change mark is still found, without keeping a second copy of the list (whose shared texts and run
// arrays would each be copied again at the list's next change).
class Digest {
public:
    // The running hash is the seed of the next one, so the order counts: the same two texts
    // swapped between first and last name give another digest. Different digests prove a change;
    // equal ones make it very unlikely that there was one.
    template <class T> void Add(const T& value) { h = qHashMulti(h, value); }
    template <class T, std::size_t N> void Add(const OneBased<T, N>& values) {
        for (const T& v : values)
            Add(v);
    }
    // A non-template function wins over an equally good template, so a TimeType lands here. Its
    // fields are listed by hand: one that is left out can change without the digest noticing.
    void Add(const TimeType& t) {
        for (qint32 v : {t.Status, t.Course, t.Start, t.Finish, t.AssignedStart, t.SystemStart, t.Penalty})
            Add(v);
        Add(t.Int);
        Add(t.StartOfSpeed);
        Add(t.EndOfSpeed);
        Add(t.MicroStartOfSpeed);
        Add(t.MicroEndOfSpeed);
    }
    quint64 Value() const { return quint64(h); }

private:
    size_t h = 0;
};

// Digests one racer in a fixed field order. A field added to CompType has to be added here too, or
// a change to it that carries no change mark goes unseen by ShownDiffers.
quint64 RacerDigest(const CompType& c) {
    Digest d;
    // The list holds pointers, which spares copying the texts just to hash them.
    for (const QString* text : {&c.Bib,
                                &c.FirstName,
                                &c.LastName,
                                &c.AddressData.Address,
                                &c.AddressData.City,
                                &c.AddressData.State,
                                &c.AddressData.Zip,
                                &c.AddressData.Country,
                                &c.AddressData.EMail,
                                &c.Gender,
                                &c.Distance,
                                &c.Birthdate,
                                &c.Member,
                                &c.Class,
                                &c.Team,
                                &c.BVSent,
                                &c.BVCompRecord,
                                &c.BVRSent,
                                &c.BVResultRecord,
                                &c.BVID,
                                &c.BVLoginName})
        d.Add(*text);
    d.Add(c.Initial);
    d.Add(c.Custom);
    for (qint32 v : {c.Age, c.NumIntermediates, c.ChangeSeq, c.LeaderPicked, c.USSAPlace, c.USSATeamTotal,
                     c.USSATeamRank, c.BVLoginID, c.TeamScore.Score, c.TeamScore.TeamTotal, c.TeamScore.TeamRank,
                     c.TeamScore.NumUsed, c.TeamScore.USCSAPlacePoints, c.TeamScore.RankInTeam})
        d.Add(v);
    for (bool v : {c.USSACounted, c.TeamScore.Run1Counts, c.TeamScore.Run2Counts})
        d.Add(v);
    d.Add(c.ChangeStamp);
    // The number of runs goes in ahead of the runs, so that lists of different length already part
    // here.
    d.Add(qsizetype(c.Times.size()));
    for (const TimeType& t : c.Times)
        d.Add(t);
    return d.Value();
}
} // namespace

// BuildControls has to come first, because ClearGrid and SetUpCompGrid work on CompGrid. The list
// itself isn't read into the grid here; the calls at the end just leave a pass due for the first
// refresh.
TCompetitorGrid::TCompetitorGrid(QWidget* parent) : QWidget(parent) {
    setObjectName("CompetitorGrid");
    BuildControls();
    BuildSortMenu();
    SetCompetitorBlock(this);
    // A race read from its file starts on its first competitor.
    connect(&Events(), &RaceEvents::CompetitorListReplaced, this, [this] { SetCurrentRow(1); });
    ClearGrid();
    SetUpCompGrid();
}

TCompetitorGrid::~TCompetitorGrid() {
    if (CompetitorGrid == this)
        CompetitorGrid = nullptr;
}

void TCompetitorGrid::BuildControls() {
    auto button = [this](const QString& caption, const char* name) {
        auto* b = NamedButton(this, name, caption);
        // In a dialog Qt would otherwise let Enter press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    NewCompButton = button("&Insert", "NewCompButton");
    NewCompButton->setToolTip("Insert after the current competitor");
    EditComp = button("&Edit Comp", "EditComp");
    DeleteButton = button("&Delete", "DeleteButton");
    SortButton = button("&Sort", "SortButton");
    FindButton = button("&Find", "FindButton");
    MoveButton = button("&Move", "MoveButton");
    HideButton = button("Hide     ", "HideButton");
    HideHelpButton = new QToolButton(this);
    HideHelpButton->setObjectName("HideHelpButton");
    HideHelpButton->setText("?");

    TimingSuspendedPanel = new QWidget(this);
    TimingSuspendedLabel =
        new QLabel("Updates to this screen suspended while timing because updates may cause it to become slow.",
                   TimingSuspendedPanel);
    DoUpdatesCheckBox = new QCheckBox("Update Anyway", TimingSuspendedPanel);
    auto* panel = new QHBoxLayout(TimingSuspendedPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(TimingSuspendedLabel, 1);
    panel->addWidget(DoUpdatesCheckBox);
    TimingSuspendedPanel->hide();

    CompGrid = new TStringGrid(this);
    CompGrid->setObjectName("CompGrid");
    // One heading row above the data makes the grid's row number equal to the one-based competitor
    // slot, which the code below relies on throughout.
    CompGrid->SetFixedRows(1);
    CompGrid->SetFixedCols(0);
    CompGrid->SetDefaultRowHeight(20);
    CompGrid->SetRowSelect(true);
    CompGrid->SetRangeSelect(true);
    CompGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Scrolled by pixels, the columns can be brought into view whole, the last one up to the vertical scroll
    // bar, whatever the font makes of their widths.
    CompGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    CompPopUpMenu = new QMenu(this);
    CompPopUpMenu->setObjectName("CompPopUpMenu");
    CompPopUpMenu->addAction("&Edit", this, [this] { EditCompClick(); });
    TODFix1 = CompPopUpMenu->addAction("T&OD Fix", this, [this] { emit TODFixRequested(); });
    TODFix1->setEnabled(false);
    CompPopUpMenu->addSeparator();
    CompPopUpMenu->addAction("&Insert   [Ins]", this, [this] { NewCompButtonClick(); });
    CompPopUpMenu->addAction("&Delete  [Del]", this, [this] { DeleteButtonClick(); });
    connect(CompGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu acts on the row under the pointer, unless a block is selected.
        int col = -1, row = -1;
        // For a scrolling widget Qt gives the position in viewport coordinates, so it is mapped to
        // the grid for the cell lookup and to the screen for the popup. A hit on row 0 leaves the
        // current row alone, as headings are no competitor.
        if (CompGrid->SelectedRowCount() <= 1 &&
            CompGrid->MouseToCell(CompGrid->viewport()->mapTo(CompGrid, pos), col, row) && row >= 1)
            CompGrid->SetRow(row);
        CompPopUpMenu->popup(CompGrid->viewport()->mapToGlobal(pos));
    });

    auto* buttons = new QHBoxLayout;
    // The list type is written out because the buttons are of two classes and the compiler
    // couldn't deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{NewCompButton, EditComp, DeleteButton, SortButton, FindButton,
                                                      MoveButton, HideButton, HideHelpButton})
        buttons->addWidget(w);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(TimingSuspendedPanel);
    layout->addWidget(CompGrid, 1);

    connect(NewCompButton, &QPushButton::clicked, this, [this] { NewCompButtonClick(); });
    connect(EditComp, &QPushButton::clicked, this, [this] { EditCompClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(SortButton, &QPushButton::clicked, this, [this] { SortButtonClick(); });
    connect(FindButton, &QPushButton::clicked, this, [this] { FindButtonClick(); });
    connect(MoveButton, &QPushButton::clicked, this, [this] { MoveButtonClick(); });
    connect(HideButton, &QPushButton::clicked, this, [this] { HideButtonClick(); });
    connect(HideHelpButton, &QToolButton::clicked, this, [this] { HideHelpButtonClick(); });
    CompGrid->OnClick = [this] { CompGridClick(); };
    CompGrid->OnDblClick = [this] { EditCompClick(); };
    CompGrid->OnKeyDown = [this](QKeyEvent* key) { return CompGridKeyDown(key->key()); };
    CompGrid->OnMouseMove = [this](const TGridMouse& m) { CompGridMouseMove(m); };
    CompGrid->OnMouseUp = [this](const TGridMouse& m) { CompGridMouseUp(m); };
    CompGrid->OnClickCell = [this](int col, int row) { CompGridClickCell(col, row); };
    MoveButton->setEnabled(false);
}

// Builds the menu from top to bottom, so the order of the calls is the order on screen. Sort
// entries are collected in sortEntries for lookup by name, and submenus in sortSubmenus, where
// ApplyHeader finds them to rename, hide or disable them.
void TCompetitorGrid::BuildSortMenu() {
    SortMenu = new QMenu(this);
    SortMenu->setObjectName("SortMenu");
    connect(SortMenu, &QMenu::aboutToShow, this, [this] { SortMenuPopup(); });
    // These two bind a custom field number or a run and return an ordering with the three
    // arguments that Pair expects.
    auto custom = [](int field) { return [field](int f, int l, bool a) { SortByCustom(field, f, l, a); }; };
    auto result = [](int run) { return [run](int f, int l, bool a) { SortByResult(run, f, l, a); }; };
    const QList<SortSubmenu> first = {
        Pair("&Bib", "Ascending1Click", "Descending1Click", SortByBib),
        Pair("&Class", "Ascending5Click", "Descending5Click", SortByClass),
        Pair("&Team", "Ascending9Click", "Descending9Click", SortByTeam),
        Pair("Team Rank", "Ascending10Click", "Descending10Click", SortByTeamRank),
        Pair("&Name", "Ascending2Click", "Descending2Click", SortByName),
        Pair("Member #", "Ascending21Click", "Descening1Click", SortByMemberNumber),
        Pair("&Gender", "Ascending19Click", "Descending18Click", SortByGender),
        Pair("&Distance", "Ascending20Click", "Descending19Click", SortByDistance),
        Pair("&Age", "Ascending4Click", "Descending4Click", SortByAge),
        Pair("City", "Ascending11Click", "Descending11Click", SortByCity),
        Pair("Custom1", "Ascending3Click", "Descending3Click", custom(1)),
        Pair("Custom2", "Ascending6Click", "Descending6Click", custom(2)),
        Pair("Custom3", "Ascending8Click", "Descending8Click", custom(3)),
        Pair("Custom4", "Ascending13Click", "Descending12Click", custom(4)),
        Pair("Custom5", "Ascending14Click", "Descending13Click", custom(5)),
        Pair("Custom6", "Ascending15Click", "Descending14Click", custom(6)),
    };
    const QList<SortSubmenu> second = {
        Pair("Number of Runs", "Ascending22Click", "Descending20Click", SortByNumberOfRuns),
        Pair("Assigned Start Run1", "Ascending16Click", "Descending15Click",
             [](int f, int l, bool a) { SortByAssignedStart(1, f, l, a); }),
        Pair("Run1", "Ascending12Click", "WorsttoBest1Click", result(1), "&Best to Worst", "&Worst to Best"),
        Pair("Run2", "BesttoWorst1Click", "WorsttoBest2Click", result(2), "&Best to Worst", "&Worst to Best"),
        Pair("Final Result", "Ascending7Click", "Descending7Click", result(FinalRun), "&Best to Worst",
             "&Worst to Best"),
    };
    auto addSubmenusTo = [this](QMenu* parent, const QList<SortSubmenu>& submenus) {
        for (const SortSubmenu& s : submenus) {
            QMenu* menu = parent->addMenu(s.Caption);
            // ApplyHeader looks submenus up by these exact strings, so a first handler name
            // changed in the lists above must be changed there as well.
            sortSubmenus.insert(s.Entries.first().Handler, menu);
            for (const SortEntry& e : s.Entries) {
                QAction* a = menu->addAction(e.Caption);
                a->setObjectName(e.Handler);
                // The submenu lists are locals of this function, so the lambda has to hold its own
                // copy of the ordering.
                auto ordering = e.Ordering;
                connect(a, &QAction::triggered, this, [this, ordering] { SortBlock(ordering); });
                sortEntries << a;
            }
        }
    };
    auto addSubmenus = [this, &addSubmenusTo](const QList<SortSubmenu>& submenus) {
        addSubmenusTo(SortMenu, submenus);
    };
    addSubmenus(first);
    SortMenu->addSeparator();
    addSubmenus(second);

    Intermediate1 = SortMenu->addAction("&Intermediate");
    Intermediate1->setObjectName("Intermediate1Click");
    connect(Intermediate1, &QAction::triggered, this, [this] {
        Guarded(Unit, __LINE__, [&] {
            QString code;
            // This sort first asks which intermediate to use. When the dialog is cancelled,
            // neither the order nor the grid is touched.
            if (IntermediateSortForm && IntermediateSortForm->Execute()) {
                code = IntermediateSortForm->SortSelection;
                SortByIntermediate(StartOfBlock(), EndOfBlock(), code);
                RefreshSoon();
            }
        });
    });
    sortEntries << Intermediate1;

    SpeedTrap1 = SortMenu->addMenu("Speed Trap");
    const QList<SortSubmenu> speeds = {
        Pair(
            "Speed 1", "FastesttoSlowest1Click", "SlowesttoFastest1Click",
            [](int f, int l, bool a) { SortBySpeed(f, l, 1, a); }, "Fastest to Slowest", "Slowest to Fastest"),
        Pair(
            "Speed 2", "FastesttoSlowest2Click", "LowesttoFastest1Click",
            [](int f, int l, bool a) { SortBySpeed(f, l, 2, a); }, "Fastest to Slowest", "Lowest to Fastest"),
    };
    // The speed pairs go one level deeper, under SpeedTrap1, so hiding that one menu hides both.
    addSubmenusTo(SpeedTrap1, speeds);
    addSubmenus({Pair("Start Run 1", "Ascending17Click", "Descending16Click",
                      [](int f, int l, bool a) { SortByStartRun1(1, f, l, a); }),
                 Pair("Finish TOD Run 1", "Ascending18Click", "Descending17Click",
                      [](int f, int l, bool a) { SortByFinishTODRun1(1, f, l, a); })});
    QAction* bibbo = SortMenu->addAction("&Bibbo on First");
    bibbo->setObjectName("BibboonFirst1Click");
    connect(bibbo, &QAction::triggered, this, [this] {
        Guarded(Unit, __LINE__, [&] {
            // Created at its first use and kept for the following ones.
            if (!BibboForm)
                BibboForm = new TBibboForm(window());
            if (BibboForm->Execute())
                SortBibbo(StartOfBlock(), EndOfBlock());
        });
    });
    sortEntries << bibbo;
    SortMenu->addSeparator();
    QAction* reverse = SortMenu->addAction("&Reverse Current Order");
    reverse->setObjectName("ReverseCurrentOrder1Click");
    // Reverse and random have no direction, so they go to SortBlock without Pair.
    connect(reverse, &QAction::triggered, this, [this] { SortBlock(ReverseOrder); });
    QAction* random = SortMenu->addAction("Rando&m");
    random->setObjectName("Random1Click");
    connect(random, &QAction::triggered, this, [this] { SortBlock(SortRandom); });
    sortEntries << reverse << random;
}

// Finds an entry by its exact handler name, such as "Ascending1Click". Submenus aren't in the
// list, and an unknown name gives nullptr.
QAction* TCompetitorGrid::SortMenuEntry(const QString& handlerName) const {
    for (QAction* a : sortEntries)
        if (a->objectName() == handlerName)
            return a;
    return nullptr;
}

// The block is read when the entry is clicked, not when the menu is built. With rows 4 to 9
// selected, slots 4 to 9 are sorted among themselves; with a single row selected, the whole list
// is.
void TCompetitorGrid::SortBlock(const std::function<void(int first, int last)>& ordering) {
    Guarded(Unit, __LINE__, [&] {
        ordering(StartOfBlock(), EndOfBlock());
        RefreshSoon();
    });
}

// Fits the sort menu to the race header: captions for runs and custom fields, and the visibility
// of sorts whose field may be switched off. BuildSortMenu must have run before.
void TCompetitorGrid::ApplyHeader(const HeaderView& view) {
    Guarded(Unit, __LINE__, [&] {
        // An unknown key yields a null menu, which is why each use below tests the pointer.
        auto submenu = [this](const char* firstHandler) { return sortSubmenus.value(firstHandler); };
        // The plain name is put back when the header gives no caption, so the previous race's text
        // doesn't linger.
        if (QMenu* m = submenu("Ascending12Click"))
            m->setTitle(view.SortByRun1Option.isEmpty() ? QString("Run1") : view.SortByRun1Option);
        if (QMenu* m = submenu("BesttoWorst1Click"))
            m->setTitle(view.SortByRun2Option.isEmpty() ? QString("Run2") : view.SortByRun2Option);
        const char* customs[6] = {"Ascending3Click",  "Ascending6Click",  "Ascending8Click",
                                  "Ascending13Click", "Ascending14Click", "Ascending15Click"};
        const OptionalField customFields[6] = {OptionalField::Custom1, OptionalField::Custom2, OptionalField::Custom3,
                                               OptionalField::Custom4, OptionalField::Custom5, OptionalField::Custom6};
        for (int i = 0; i < 6; ++i)
            if (QMenu* m = submenu(customs[i])) {
                if (!view.SortByCustomCaption[std::size_t(i)].isEmpty())
                    m->setTitle(view.SortByCustomCaption[std::size_t(i)]);
                // A submenu is shown or hidden through the action that stands for it in its
                // parent. Calling setVisible on the menu itself would open it as a window.
                m->menuAction()->setVisible(view.Visible(customFields[i]));
            }
        const QList<QPair<const char*, OptionalField>> fields = {
            {"Ascending5Click", OptionalField::Class},     {"Ascending9Click", OptionalField::Team},
            {"Ascending21Click", OptionalField::Member},   {"Ascending19Click", OptionalField::Gender},
            {"Ascending20Click", OptionalField::Distance}, {"Ascending4Click", OptionalField::Age},
            {"Ascending11Click", OptionalField::City}};
        for (const auto& [handler, field] : fields)
            if (QMenu* m = submenu(handler))
                m->menuAction()->setVisible(view.Visible(field));
        if (QMenu* m = submenu("Ascending16Click"))
            m->menuAction()->setVisible(view.AssignedStartRun11Visible);
        // Unlike the entries above, this one is greyed out and keeps its place in the menu.
        if (QMenu* m = submenu("Ascending17Click"))
            m->menuAction()->setEnabled(view.StartRun11Enabled);
    });
}

// Runs just before the menu opens, so the number of speed traps is the one of that moment and no
// change to the race has to update the menu.
void TCompetitorGrid::SortMenuPopup() {
    SpeedTrap1->menuAction()->setVisible(Race.Intermediates.NumST >= 1);
    Intermediate1->setEnabled(IntermediateSortForm != nullptr);
}

// ---- Layout and refresh ----

void TCompetitorGrid::ClearGrid() {
    // The empty grid is two rows, the headings and one blank row.
    CompGrid->SetRowCount(2);
    CompGrid->ClearRow(1);
    // With no digests left, the size check in ShownDiffers fails even for an empty race, since it
    // expects one entry more than there are competitors.
    shown.clear();
    // Set before the call below: outside a pass a nonzero value means the grid is held, and
    // RefreshSoon would return early.
    CompDisplayed = 0;
    RefreshSoon();
}

// Writes nothing itself. It drops a pass in progress, and the next RefreshStep starts a new one.
void TCompetitorGrid::RefreshSoon() {
    // Done ahead of the hold test, so that a request made during a hold is still remembered when
    // the hold ends.
    lastPassValid = false;
    // Held at the end of the list while timing, the grid stays held: the new pass follows the hold.
    if (!passRunning && CompDisplayed != 0)
        return;
    passRunning = false;
    passPlaces.reset();
    // A last row below the first stands for an empty view.
    viewNext = viewFirst = 1;
    viewLast = 0;
    fillingPass = false;
    CompDisplayed = 0;
}

void TCompetitorGrid::SetUpCompGrid() {
    Guarded(Unit, __LINE__, [&] {
        // The generation is part of the pass key, so new columns cause the rows to be written
        // again although no competitor changed.
        ++layoutGeneration;
        RefreshSoon();
        const QVector<CompGridColumn> columns = CompGridColumns();
        SetUpCompGridWidths();
        CompGrid->SetColCount(int(columns.size()));
        for (int c = 0; c < columns.size(); ++c) {
            CompGrid->SetCell(c, 0, columns[c].Heading);
            CompGrid->SetCellComment(c, 0, columns[c].Hint);
            CompGrid->SetColWidth(c, columns[c].Width);
        }
        // Sent after the last width is set, so a receiver finds the columns complete.
        emit ColumnsChanged();
    });
}

// Gives the widths from the table and not from the grid, so widths set through ApplyColumns don't
// feed back into it. At most 16 are returned: with 20 columns the list covers columns 0 to 15.
QList<int> TCompetitorGrid::BaseColumnWidths() const {
    QList<int> widths;
    for (int c = 0; c < CompGrid->ColCount() && c <= 15; ++c)
        widths << CompGridColWidths[c];
    return widths;
}

// Goes by the shorter of the two counts, so columns without an entry keep their width. The row
// height follows the font, and StartPass uses it to work out how many rows are in view.
void TCompetitorGrid::ApplyColumns(const QList<int>& widths, bool largeText) {
    for (int c = 0; c < widths.size() && c < CompGrid->ColCount(); ++c)
        CompGrid->SetColWidth(c, widths[c]);
    QFont font = CompGrid->font();
    font.setPointSize(largeText ? 10 : 8);
    CompGrid->setFont(font);
    CompGrid->SetDefaultRowHeight(largeText ? 22 : 20);
}

void TCompetitorGrid::Timer2Timer() {
    Guarded(Unit, __LINE__, [&] {
        QElapsedTimer clock;
        clock.start();
        // Stops when RefreshStep has no more to write, or when the time budget is spent. The
        // budget isn't applied before five rows are written nor while rows in view are
        // outstanding, so even a slow machine makes progress and the visible part is finished in
        // one go.
        for (int steps = 1; RefreshStep(); ++steps)
            if (steps >= 5 && !InViewPhase() && clock.elapsed() >= RefreshBudgetMS)
                break;
    });
}

void TCompetitorGrid::RefreshNextCompRow() {
    Guarded(Unit, __LINE__, [&] { RefreshStep(); });
}

// Holds what decides, besides the racers' own fields, how the rows look. A further setting that
// affects the rows has to go in here, or changing it won't start a pass.
TCompetitorGrid::PassKey TCompetitorGrid::CurrentPassKey() const {
    return {LastChangeStamp, Race.NumComps, layoutGeneration, RaceHeader, Race.Intermediates};
}

bool TCompetitorGrid::ShownDiffers() const {
    // Digests are stored by slot and entry 0 is unused, so 120 competitors make 121 entries.
    if (shown.size() != std::size_t(Race.NumComps) + 1)
        return true;
    // Reading through a const reference picks the const access, so that a mere comparison can't
    // count as a write to shared data.
    const CompListType& comps = std::as_const(Race.Comp);
    for (int i = 1; i <= Race.NumComps; ++i)
        if (RacerDigest(comps[i]) != shown[std::size_t(i)])
            return true;
    return false;
}

// Decides in two stages. The pass key is compared at each call; digesting the whole list costs
// more and happens at most twice a second. A change without a mark can thus take about half a
// second to be noticed.
bool TCompetitorGrid::PassDue() {
    if (!lastPassValid || !(CurrentPassKey() == lastPass))
        return true;
    // A monotonic clock, so that setting the computer's time can't stall the check or make it run
    // too often.
    const qint64 now = ClockMonotonicMS();
    if (now - lastContentCheckMS < 500)
        return false;
    lastContentCheckMS = now;
    return ShownDiffers();
}

// Sets up a pass but writes no row. A fresh grid has one blank data row, so a race of 40 gives 40
// - 1 = 39 new rows and counts as filling; an eleventh competitor added to ten gives 1 and
// doesn't.
void TCompetitorGrid::StartPass() {
    passRunning = true;
    // Taken at the start, so a change made while the pass runs still differs from it afterwards
    // and leads to another pass.
    lastPass = CurrentPassKey();
    lastPassValid = true;
    lastContentCheckMS = ClockMonotonicMS();
    passPlaces.reset();
    CompDisplayed = 0;
    // More than one new row: the list is being filled, and the view stays where it is.
    fillingPass = Race.NumComps - (CompGrid->RowCount() - 1) > 1;
    // The rows in view (also those the grid will only grow into), so that what the user sees is current first.
    const int rowHeight = qMax(1, CompGrid->DefaultRowHeight());
    // One row is added for the part cut off at the bottom: 410 pixels at 20 each give 20 + 1 = 21
    // rows. With row 30 on top the view is then 30 to 50, or ends earlier with the list. The
    // height is at least 1, which rules out a division by zero.
    const int inView = CompGrid->viewport()->height() / rowHeight + 1;
    viewFirst = viewNext = qMax(1, CompGrid->TopRow());
    viewLast = qMin(Race.NumComps, viewFirst + inView - 1);
    shown.resize(std::size_t(Race.NumComps) + 1);
}

// Closes a pass and brings the row count into line with the list. RefreshStep also calls it when
// no pass is due, so the panel and the spare row follow the timing screens and the move tool even
// while the list stands still.
void TCompetitorGrid::EndOfPass() {
    passRunning = false;
    passPlaces.reset();
    viewNext = viewFirst = 1;
    viewLast = 0;
    fillingPass = false;
    // Hold at the end of the list while a timing screen shows.
    if (TimingScreens::Showing(TimingScreenKind::SingleCourse) ||
        TimingScreens::Showing(TimingScreenKind::DualCourse) || TimingScreens::Showing(TimingScreenKind::XC)) {
        // This marks the hold. With 50 competitors the next step counts to 51, finds nothing to
        // write and comes back here. If a competitor was added meanwhile, 51 is in the list and
        // that row is written, so new entries appear in spite of the hold.
        CompDisplayed = Race.NumComps;
        TimingSuspendedPanel->show();
        // With the box ticked the panel stays up, but the code goes on and clears the mark, so
        // passes continue.
        if (!DoUpdatesCheckBox->isChecked())
            return;
    } else {
        TimingSuspendedPanel->hide();
    }
    CompDisplayed = 0;
    if (MoveFormShowing()) {
        // Headings, the competitors and one empty row: ten competitors need 12 rows, and row 11 is
        // the blank one.
        if (CompGrid->RowCount() != Race.NumComps + 2) {
            CompGrid->SetRowCount(Race.NumComps + 2);
            CompGrid->ClearRow(Race.NumComps + 1);
        }
    } else if (CompGrid->RowCount() > Race.NumComps + 1) {
        // An empty race keeps its blank data row, as in ClearGrid. Rows are just taken away at
        // this point; WriteRow adds them.
        if (Race.NumComps == 0) {
            CompGrid->SetRowCount(2);
            CompGrid->ClearRow(1);
        } else {
            CompGrid->SetRowCount(Race.NumComps + 1);
        }
    }
}

// Does one unit of work and returns true if it wrote a row. False means that the pass has ended or
// that none was due, which ends the timer's loop.
bool TCompetitorGrid::RefreshStep() {
    if (CompDisplayed == 0 && !passRunning) {
        // Between passes: nothing to write while the list is as the last pass found it.
        if (!PassDue()) {
            EndOfPass();
            return false;
        }
        StartPass();
    }
    // Racers deleted since the pass began leave fewer rows in view to write.
    if (InViewPhase() && viewNext <= Race.NumComps) {
        WriteRow(viewNext++);
        return true;
    }
    // If deletions cut the visible part short, this moves past it, so the pass doesn't return to
    // that phase.
    viewNext = qMax(viewNext, viewLast + 1);
    // From here the rows outside the view follow, starting at 1. With rows 30 to 50 already
    // written, viewNext is 51: the count runs from 1 to 29, and 30 is then turned into 51.
    ++CompDisplayed;
    // The rows in view were written at the start of the pass.
    if (CompDisplayed >= viewFirst && CompDisplayed < viewNext)
        CompDisplayed = viewNext;
    if (CompDisplayed <= Race.NumComps) {
        WriteRow(CompDisplayed);
        return true;
    }
    EndOfPass();
    return false;
}

// Writes competitor r into row r and records what was shown. r must be a slot in use, from 1 to
// NumComps.
void TCompetitorGrid::WriteRow(int r) {
    if (CompGrid->RowCount() <= r) {
        // The grid grows as rows are written, so it can lag behind the list for a while. Rows
        // arriving within three seconds of loading a race don't move the current row either.
        CompGrid->SetRowCount(r + 1);
        // A competitor added to the list becomes the current row, but not the rows of a list being filled.
        if (!fillingPass && (!RaceLoadedAt.isValid() || RaceLoadedAt.msecsTo(ClockNow()) > 3000))
            CompGrid->SetRow(r);
    }
    // The places are counted again when the list changed since they were (a result timed during the pass),
    // so that a row never shows a new result with the place of the old one; held while timing, a row is
    // written outside a pass and gets places of its own.
    if (passPlaces && (placesStamp != LastChangeStamp || placesNumComps != Race.NumComps))
        passPlaces.reset();
    if (!passPlaces) {
        // Kept and reused for the following rows while the list is unchanged, instead of being
        // built anew for each row.
        passPlaces = std::make_unique<CompGridPlaces>();
        placesStamp = LastChangeStamp;
        placesNumComps = Race.NumComps;
    }
    const QStringList texts = CompGridRowTexts(r, *passPlaces);
    for (int c = 0; c < texts.size(); ++c)
        CompGrid->SetCellIfChanged(c, r, texts[c]);
    // StartPass has sized this for its own pass, but a row written during a hold can lie beyond
    // that.
    if (shown.size() <= std::size_t(r))
        shown.resize(std::size_t(r) + 1);
    // Recorded as the row is written, so ShownDiffers compares the list with what the grid really
    // shows.
    shown[std::size_t(r)] = RacerDigest(std::as_const(Race.Comp)[r]);
    ++RowsRefreshed;
}

// ---- The block ----

void TCompetitorGrid::Selection(int& top, int& bottom) const {
    // Both ends are included. The range can take in the headings or the blank row after the last
    // competitor, so callers limit it to the list themselves.
    const TGridRect rect = CompGrid->Selection();
    top = rect.Top;
    bottom = rect.Bottom;
}

// The list may already be longer than the grid, because rows are added by the refresh. The grid is
// therefore extended first: making row 12 current takes 13 rows.
void TCompetitorGrid::SetCurrentRow(int row) {
    if (row >= 1 && CompGrid->RowCount() <= row)
        CompGrid->SetRowCount(row + 1);
    CompGrid->SetRow(row);
}

// Two or more selected rows below the headings are a block; otherwise the block is the whole list,
// even with one row current. Rows 3 to 7 give 3, row 5 alone gives 1.
int TCompetitorGrid::StartOfBlock() const {
    int top = 0, bottom = 0;
    Selection(top, bottom);
    if (bottom > top && top >= 1)
        return qMin(top, qMax(1, Race.NumComps));
    return 1;
}

// Uses the same test as StartOfBlock, so the two belong together. With ten competitors, rows 8 to
// 11 end at 10, leaving out the blank row. An empty race gives 1 to 0, a range with nothing in it.
int TCompetitorGrid::EndOfBlock() const {
    int top = 0, bottom = 0;
    Selection(top, bottom);
    if (bottom > top && top >= 1)
        return qMin(bottom, Race.NumComps);
    return Race.NumComps;
}

// Shrinks the selection after rows were taken out, so that it doesn't spread to the racers who
// moved up. From 4 to 8, two removed rows leave 4 to 6, and nine leave row 4 alone. A single
// selected row stays as it is.
void TCompetitorGrid::BlockRowsRemoved(int rows) {
    int top = 0, bottom = 0;
    Selection(top, bottom);
    const int was = bottom;
    for (int k = 0; k < rows && bottom > top; ++k)
        --bottom;
    if (bottom != was)
        CompGrid->SetSelection(top, bottom);
}

// Can be 0, or lie past the last competitor on the blank row; callers have to check before using
// it as a slot.
int TCompetitorGrid::CurrentSlot() const {
    return CompGrid->Row();
}

QString TCompetitorGrid::TrimmedHeading(int col) const {
    // The tooltip and the click both recognise a sortable column by this text, so they have to
    // trim it alike.
    return TrimText(CompGrid->Cell(col, 0));
}

// ---- Grid events ----

void TCompetitorGrid::CompGridClick() {
    Guarded(Unit, __LINE__, [&] {
        // While the move tool shows, a click picks the target row; at other times it just changes
        // the current row.
        if (MoveFormShowing()) {
            MoveForm->MoveTo(CompGrid->Row());
            RefreshSoon();
        }
    });
}

// Goes through the buttons instead of their handlers, because click() does nothing on a disabled
// button and the keys thus follow the button's state.
bool TCompetitorGrid::CompGridKeyDown(int key) {
    if (key == Qt::Key_Insert) {
        NewCompButton->click();
        return true;
    }
    if (key == Qt::Key_Delete) {
        DeleteButton->click();
        return true;
    }
    return false;
}

void TCompetitorGrid::CompGridMouseMove(const TGridMouse& mouse) {
    Guarded(Unit, __LINE__, [&] {
        const int selected = CompGrid->SelectedRowCount();
        if (selected <= 1) {
            // The caption tells what the button will do: with more than one row selected,
            // EditCompetitor opens the block edit.
            EditComp->setText("&Edit Comp");
            emit StatusText("Hold the mouse down across multiple rows to select and work with a 'block' of "
                            "competitors");
        } else {
            EditComp->setText("Block &Edit");
            emit StatusText(QString(5, u' ') + QString::number(selected) + " competitors selected");
        }
        if (mouse.Row == 0 && mouse.Col >= 0) {
            const QString heading = TrimmedHeading(mouse.Col);
            // Columns that can't be sorted keep the hint given by SetUpCompGrid.
            if (HeadingSorts(heading))
                CompGrid->SetCellComment(
                    mouse.Col, 0,
                    (selected <= 1 ? "Click to sort all competitors by " : "Click to sort the current block by ") +
                        heading);
        }
    });
}

void TCompetitorGrid::CompGridMouseUp(const TGridMouse& mouse) {
    Guarded(Unit, __LINE__, [&] {
        if (mouse.Button == Qt::RightButton && CompGrid->SelectedRowCount() <= 1 && mouse.Row >= 1)
            CompGrid->SetRow(mouse.Row);
    });
}

void TCompetitorGrid::CompGridClickCell(int col, int row) {
    Guarded(Unit, __LINE__, [&] {
        // Just a click on a heading sorts; clicks on competitors are left to the other handlers.
        if (row != 0 || col < 0)
            return;
        if (HeadingClickSort(TrimmedHeading(col), StartOfBlock(), EndOfBlock()))
            RefreshSoon();
    });
}

// ---- Insert, edit ----

void TCompetitorGrid::NewCompButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        CreateEditCompForms(window());
        // mrAll saves the competitor and opens an empty editor for the next; other results end the
        // loop. The limit is tested on each round, so a long run of entries stops at MaxRacers.
        for (;;) {
            if (Race.NumComps >= MaxRacers) {
                MessageDlg("Too many competitors!", mtError, mbOK);
                return;
            }
            EditCompForm->Clear();
            const int result = EditCompForm->ShowModal();
            if (result == mrOk || result == mrAll)
                AddCompetitorFromEditor(EditCompForm->Fields());
            emit ListChanged();
            if (result != mrAll)
                return;
        }
    });
}

void TCompetitorGrid::EditCompClick() {
    Guarded(Unit, __LINE__, [&] {
        // EditCompetitor returns true when the editor was left by Next or Previous, and just then
        // does the paging loop take over.
        if (EditCompetitor())
            EditNextOrPrevious();
    });
}

// Sorts out what "edit" means for the current selection: nothing selected, an empty race, a block,
// or one competitor. The result is true only if the operator wants to page on, so the block edit
// and the messages return false.
bool TCompetitorGrid::EditCompetitor() {
    const int row = CurrentSlot();
    if (row == 0) {
        MessageDlg("A competitor must be selected", mtInformation, mbOK);
        return false;
    }
    if (Race.NumComps == 0) {
        if (MessageDlg("No competitors yet!\r\rAdd competitors now?", mtConfirmation, mbYesNo) == mrYes)
            NewCompButtonClick();
        return false;
    }
    if (CompGrid->SelectedRowCount() > 1) {
        if (BlockEditForm) {
            int top = 0, bottom = 0;
            Selection(top, bottom);
            // The selection may include the headings or the blank row, so it is cut to real slots
            // before the dialog counts and changes them.
            BlockEditForm->BlockStart = qMax(1, top);
            BlockEditForm->BlockFinish = qMin(bottom, Race.NumComps);
            BlockEditForm->ShowModal();
        }
        return false;
    }
    // The blank row, or a row whose competitor has gone before the grid caught up, holds nobody to
    // edit.
    if (row < 1 || row > Race.NumComps) {
        MessageDlg("A competitor must be selected", mtInformation, mbOK);
        return false;
    }
    return EditOne(row);
}

bool TCompetitorGrid::EditOne(int slot) {
    CreateEditCompForms(window());
    EditCompForm->Clear();
    EditCompForm->CompetitorToEditor(Race.Comp[slot]);
    // Copied before the editor opens, because the list can be reordered meanwhile and the slot may
    // then belong to someone else.
    const QString bib = Race.Comp[slot].Bib;
    // Read back from the editor and not from the racer, so that both sides of the later comparison
    // have passed through the same boxes and a mere difference in formatting doesn't count as an
    // edit.
    const EditCompFields before = EditCompForm->Fields();
    const int result = EditCompForm->ShowModal();
    const bool next = EditCompForm->WantNext, previous = EditCompForm->WantPrevious;
    // Next and Previous save as well; leaving the editor in other ways discards what was typed.
    if (result == mrOk || result == mrAll || next || previous) {
        // Timing goes on while the editor is open: only what the operator changed is written back, into the
        // competitor that has the bib now.
        int now = slot;
        if (!bib.isEmpty() && !FindCompetitor(bib, now))
            now = slot;
        // If the bib is empty or no longer found, the original slot is used. The search may have
        // altered the variable, which is why it is set back first.
        CompetitorFromEditorChanges(Race.Comp[now], before, EditCompForm->Fields());
        MarkCompetitorChanged(Race.Comp[now]);
    }
    if (result == mrAll) {
        // This competitor is saved by now. Further entries are handled there, and returning false
        // keeps the paging loop from going on.
        NewCompButtonClick();
        return false;
    }
    return next || previous;
}

void TCompetitorGrid::EditNextOrPrevious() {
    Guarded(Unit, __LINE__, [&] {
        // A loop rather than Edit calling itself, so that paging through a long list nests no handlers.
        do {
            if (!EditCompForm)
                return;
            // Row and wishes are read anew on each round, as the editor has been open in between.
            // With row 4 current, Next makes 5 current and EditCompetitor opens it; the loop ends
            // when the editor is closed without paging.
            const int row = CurrentSlot();
            if (EditCompForm->WantNext) {
                // Past the last competitor the editor opens empty for a new one.
                if (row >= Race.NumComps) {
                    NewCompButtonClick();
                    return;
                }
                SetCurrentRow(row + 1);
            } else if (EditCompForm->WantPrevious) {
                // On the first competitor the same one opens again.
                if (row > 1)
                    SetCurrentRow(row - 1);
            } else {
                return;
            }
        } while (EditCompetitor());
    });
}

// ---- Delete, hide, expose ----

void TCompetitorGrid::DeleteButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        if (TMainForm::CheckIfTiming())
            return;
        if (Race.NumComps == 0) {
            MessageDlg("Delete\r\rNo competitors in race yet!", mtWarning, mbOK);
            return;
        }
        int top = 0, bottom = 0;
        Selection(top, bottom);
        // The blank row can't be deleted. With ten competitors, rows 10 to 11 become 10 to 10, and
        // the question for a single competitor is asked.
        bottom = qMin(bottom, Race.NumComps);
        if (top < 1 || top > Race.NumComps)
            return;
        if (bottom <= top) {
            if (MessageDlg(DeleteOneQuestion(top), mtConfirmation, mbYesNo) == mrYes)
                DeleteComp(top);
        } else if (MessageDlg(DeleteBlockQuestion(top, bottom), mtConfirmation, mbYesNo) == mrYes) {
            // Takes a count and not an end: rows 4 to 8 are 5 competitors.
            DeleteComps(top, bottom - top + 1);
        }
        emit ListChanged();
    });
}

void TCompetitorGrid::HideButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        if (Race.NumComps == 0)
            return;
        int top = 0, bottom = 0;
        Selection(top, bottom);
        // Leaves out the blank row; the loop's own limit leaves out the headings. No question is
        // asked, since Expose brings the competitors back.
        bottom = qMin(bottom, Race.NumComps);
        // From the bottom up, so that Expose brings the block back in its order.
        for (int i = bottom; i >= top && i >= 1; --i)
            HideCompetitor(Race, i);
        emit ListChanged();
    });
}

void TCompetitorGrid::HideHelpButtonClick() {
    MessageDlg("Hide and Expose\r\rThe Hide option removes a competitor or a block of competitors,\rwith the ability "
               "to bring them back using the Expose option.\rOnce a competitor is hidden, they don't exist as far "
               "as the\rrest of the software is concerned.\rThe Expose option will add all hidden competitors to "
               "end the\rof the competitor list.",
               mtInformation, mbOK);
}

void TCompetitorGrid::ExposeButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        ExposeAllCompetitors(Race);
        emit ListChanged();
        // Lets pending events run for half a second, so the list has a chance to be redrawn before
        // the message covers it.
        WaitProcessingMessages(500);
        MessageDlg("All Hidden Competitors have been\radded to the bottom of the Competitor List", mtInformation, mbOK);
    });
}

void TCompetitorGrid::DeleteAllHiddenCompetitors1Click() {
    Guarded(Unit, __LINE__, [&] {
        if (MessageDlg("Delete All (" + QString::number(Race.NumHiddenComps) + ") Hidden Competitors?" + "\r\r" +
                           "NOTE: This cannot be undone",
                       mtConfirmation, mbYesNo) != mrYes)
            return;
        // Clears the whole array and not just the slots in use, so no old racer remains behind the
        // count.
        for (int i = 1; i <= MaxCompSlots; ++i)
            Race.HiddenComp[i] = CompType();
        Race.NumHiddenComps = 0;
        emit ListChanged();
    });
}

// ---- Find, sort, move ----

void TCompetitorGrid::FindButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        if (Race.NumComps == 0) {
            MessageDlg("Find\r\rNo competitors in race yet!", mtWarning, mbOK);
            return;
        }
        QString answer;
        // An empty answer is treated like Cancel, without a "not found" message.
        if (!InputQuery("Find", "Give Bib or Last Name to Find", answer) || answer.isEmpty())
            return;
        const QString upper = UpperCaseAscii(answer);
        const int slot = FindCompetitorSlot(upper);
        // Slots start at 1, so a smaller result means that neither a bib nor a name matched.
        if (slot >= 1)
            SetCurrentRow(slot);
        else
            MessageDlg(upper + "\r\r" + "Bib or Name not found", mtInformation, mbOK);
    });
}

void TCompetitorGrid::SortButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        if (Race.NumComps == 0) {
            MessageDlg("Sort\r\rNo competitors in race yet!", mtWarning, mbOK);
            return;
        }
        // Opens at the button's lower left corner. popup returns at once; the sorting happens
        // later, when an entry is triggered.
        SortMenu->popup(SortButton->mapToGlobal(QPoint(0, SortButton->height())));
    });
}

void TCompetitorGrid::MoveButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        if (!MoveForm)
            return;
        int top = 0, bottom = 0;
        // The selection is passed on as it stands; clicks in the grid choose the target while that
        // form is visible.
        Selection(top, bottom);
        MoveForm->ShowFor(top, bottom);
    });
}

void TCompetitorGrid::CopyPublishedtoActualStartTime1Click() {
    Guarded(Unit, __LINE__, [&] {
        const int first = StartOfBlock(), last = EndOfBlock();
        // Just the wording of the question. With 20 competitors and 21 rows, 1 to 20 reads "all",
        // while rows 3 to 7 read "the 5 selected". Without a block the whole list is copied.
        const QString which = first == 1 && last == CompGrid->RowCount() - 1
                                  ? QString("all")
                                  : "the " + QString::number(last - first + 1) + " selected";
        if (MessageDlg("Copy the Published Start time to the Actual Start time\rfor " + which + " competitors",
                       mtConfirmation, mbOKCancel) != mrOk)
            return;
        CopyPublishedToActual(first, last);
    });
}
