// The display windows on Qt's offscreen platform, following a race timed on the single course screen: the
// digital scoreboard's labels, colours and paging, the announcer's copies of the lists, the posting board's pages,
// the clock's digits at a set time, the editor saving its texts into "Defaults.xml", the Daktronics window's
// controls, the single course screen's display menu, and hidden windows that do no work. With GONDREL_SCREENSHOTS
// set, each window is saved as a picture there.

#include "displays/DSPostingBoard.h"
#include "displays/DSTOD.h"
#include "displays/DSTiming.h"
#include "displays/Dak.h"
#include "displays/DisplaysInstall.h"
#include "displays/DualCourseAnnouncer.h"
#include "displays/DualCourseLists.h"
#include "displays/DualDSTiming.h"
#include "displays/ScoreboardTimingOutputs.h"
#include "displays/SingleCourseAnnouncer.h"
#include "platform/StringGrid.h"
#include "platform/WindowInstallHost.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "timing/SingleCourse.h"
#include "timing/SingleCourseFixture.h"
#include "timing/TimingLog.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {
// Times of day here are milliseconds since midnight: 10 * 3,600,000 = 36,000,000. init() sets the
// clock to this value, so a start written as TenAM - 75000 is a racer who has been out for 75 s.
constexpr qint32 TenAM = 36000000;

// The dual course screen as the registry holds it: showing, with the lists the displays read.
class DualScreen : public QObject, public TimingScreen, public DualCourseLists {
public:
    // The object lives on a test's stack, so it takes itself out of the registry again in its
    // destructor, before its storage goes and before cleanup() takes the displays down.
    DualScreen() { TimingScreens::Register(this); }
    ~DualScreen() override { TimingScreens::Unregister(this); }
    TimingScreenKind Kind() const override { return TimingScreenKind::DualCourse; }
    bool IsShowing() const override { return true; }
    void ShowScreen() override {}
    QString Caption() const override { return QStringLiteral("Dual Course Timing"); }
    bool SwapLeftRight() const override { return swapped; }
    QString NextStarterBib(int) const override { return QString(); }
    QString NextStarterName(int) const override { return QString(); }
    // Courses count from 1 in this interface and from 0 in onCourse, so course 2 reads
    // onCourse[1]. Passing 0 would read before the array.
    QString OldestOnCourseBib(int course) const override { return onCourse[course - 1]; }
    bool BibOnCourse(int course, const QString& bib) const override { return onCourse[course - 1] == bib; }
    QStringList FinishedBibs(int) const override { return {}; }
    QColor CourseColour(int course) const override { return course == 1 ? Qt::red : Qt::blue; }
    QColor CourseTextColour(int) const override { return Qt::white; }
    // A heading row and one racer row. The Name column holds the list's own number instead of a
    // name, so a test can tell which list a copied grid was filled from.
    QList<QStringList> ListRows(int course, int list) const override {
        return {{"Bib", "Name"}, {onCourse[course - 1], QString::number(list)}};
    }
    QList<int> ColumnWidths() const override { return {40, 120}; }
    // Tests flip this directly; the displays see it through SwapLeftRight().
    bool swapped = false;
    QString onCourse[2];
};
const char* const PracticeText = "Never use practice times as real times!";
} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so every test starts from an
// empty race, fresh windows and a clock at 10:00. The tests feed starts and finishes into the
// model, call the windows' timer methods themselves and read the labels and grids, so results
// depend on the set clock and not on how fast the machine is.
class TestDisplayWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void digitalScoreboardFollowsTheRace();
    void pictureInsteadOfTheLeaders();
    void announcerCopiesTheScreensLists();
    void postingBoardPagesAndHighlight();
    void clockDigitsAndTheEditor();
    void displayMenuShowsAndHides();
    void hiddenWindowsDoNoWork();
    void dakWindowControls();
    void dualWindowsFollowTheDualScreen();
    void screenshots();

private:
    // These helpers are plain private methods, not slots; under "private slots" Qt Test would try
    // to treat those without arguments as tests.
    void AddRacers(int n);
    void ShowScreen(DialogScript& script);
    void Start(const QString& bib);
    void Ticks(int tenths);
    std::unique_ptr<TestEnv> env;
    // Made in init() and deleted in cleanup(). Tests move time only through it, so elapsed times
    // come out exact to the millisecond.
    SetClock* clock = nullptr;
    RecordingModel* model = nullptr;
    QWidget* host = nullptr;
    // Built around SingleCourseForm and passed to InstallDisplays() by address, so it has to
    // outlive the installed displays and go before the form it was given.
    std::unique_ptr<WindowInstallHost> singleCourseHost;
};

// The order matters. The temporary folder comes first because DefaultFolder and DataFolder point
// into it, then the global race, log and defaults are emptied of what the previous test left, and
// the forms and their install hosts exist before InstallDisplays() receives them.
void TestDisplayWindows::init() {
    env = std::make_unique<TestEnv>();
    DefaultFolder = env->MakeFolder("data");
    DataFolder = DefaultFolder;
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    DefaultsControls = DefaultsControlsType();
    ResetRecorder();
    TimingScreens::Clear();
    RaceHeader.RaceTypeRadio = 0;
    // The expected labels depend on this format: racer 1 reads "Ben Lake1", first name before last
    // name.
    RaceHeader.NameFormatRadio = NameFormatFirstLast;
    RaceHeader.HeaderLine1 = "Winter Cup";
    // The display time in seconds. The steps in digitalScoreboardFollowsTheRace() are counted out
    // for exactly 10, so another value moves the moment the second finisher appears.
    Defaults.TimingData.SBDT = 10;
    clock = new SetClock(TenAM);
    RegisterScoreboardOutputs();
    host = new QWidget;
    TimingLogForm = new TTimingLogForm;
    SingleCourseForm = new TSingleCourseForm;
    model = new RecordingModel;
    model->timerSet = false;
    SingleCourseForm->SetModel(model);
    singleCourseHost = std::make_unique<WindowInstallHost>(SingleCourseForm, "SingleCourse");
    InstallDisplays(host, [] { return 0; }, {singleCourseHost.get()});
}

// Takes things down in the reverse of init(): the displays go first, while the host and the single
// course form they were installed with still exist, then the forms, then the clock. The
// environment goes last because the folders set in init() belong to it.
void TestDisplayWindows::cleanup() {
    UninstallDisplays();
    singleCourseHost.reset();
    delete SingleCourseForm;
    delete TimingLogForm;
    delete host;
    TimingScreens::Clear();
    TimingOutputs::ResetTimingOutputs();
    delete clock;
    env.reset();
}

// Racer i gets bib i and attributes that follow from i, which the tests count on. Racer 1 is Ben
// Lake1, North, U16; racer 2 is Cara Lake2, South, U16; racer 3 is the first U18. The name index
// is i % 6, so "Anna" first turns up at racer 6.
void TestDisplayWindows::AddRacers(int n) {
    for (int i = 1; i <= n; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        Race.Comp[slot].FirstName = QStringList{"Anna", "Ben", "Cara", "Dan", "Eva", "Finn"}[i % 6];
        Race.Comp[slot].LastName = "Lake" + QString::number(i);
        Race.Comp[slot].Team = i % 2 ? "North" : "South";
        Race.Comp[slot].Class = i % 3 ? "U16" : "U18";
    }
}

// The answer is queued before show() because the practice warning comes up while the screen is
// opening.
void TestDisplayWindows::ShowScreen(DialogScript& script) {
    script.Answer(mrOk, PracticeText);
    SingleCourseForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(SingleCourseForm));
}

// The bib has to be on the start line before the start impulse arrives, since StartReceived() is
// given only times and no bib.
void TestDisplayWindows::Start(const QString& bib) {
    model->PutOnStartLine(bib);
    model->StartReceived(0, clock->tod, clock->tod);
}

// The display windows' timers, driven by hand on the set clock.
void TestDisplayWindows::Ticks(int tenths) {
    // One pass stands for 100 ms, with the leaders refreshed on passes 0, 5, 10 and so on. The
    // drawing comes before the clock moves: Ticks(1) draws both at the current time and leaves the
    // clock 100 ms later.
    for (int i = 0; i < tenths; ++i) {
        DSTimingForm->Timer1Timer();
        if (i % 5 == 0)
            DSTimingForm->LeadersTimerTimer();
        clock->Advance(100);
    }
}

void TestDisplayWindows::digitalScoreboardFollowsTheRace() {
    DialogScript script;
    AddRacers(4);
    ShowScreen(script);
    DSTimingForm->ShowDisplay();
    QVERIFY(DSTimingForm->isVisible());
    Start("1");
    clock->Advance(1000);
    Start("2");
    clock->Advance(44000);
    Ticks(1);
    // Nobody finished yet: the competitor on course longest with its running time, no place.
    QCOMPARE(DSTimingForm->NameLabel->text(), QStringLiteral("1  Ben Lake1"));
    // Bib 1 started at 10:00:00 and the clock stood at 10:00:45.0 when this tick drew. A running
    // time shows whole seconds, with blanks where the hundredths will go.
    QCOMPARE(DSTimingForm->Rows[1].Text(), QStringLiteral("   45.  "));
    QVERIFY(!DSTimingForm->Rows[1].Place->isVisibleTo(DSTimingForm));
    // The tick above moved the clock on to 45.1 s, which is why the result below is 45.10 and not
    // 45.00.
    model->FinishReceived(0, clock->tod);
    Ticks(30);
    const qint32 secondFinish = clock->tod;
    // The 30 ticks bring the clock to 48.1 s, so bib 2, which started at 1.0 s, finishes in 47.10
    // and takes second place. Bib 1's result has been up for only 3 s of its 10.
    model->FinishReceived(0, clock->tod);
    Ticks(1);
    // The first finisher stays its 10 s, with its result and place; the second waits.
    QCOMPARE(DSTimingForm->NameLabel->text(), QStringLiteral("1  Ben Lake1"));
    QCOMPARE(DSTimingForm->Rows[1].Text(), QStringLiteral("   45.10"));
    QCOMPARE(DSTimingForm->Rows[1].Place->text(), QStringLiteral("(1)"));
    QCOMPARE(DSTimingForm->TeamLabel->text(), QStringLiteral("North"));
    QCOMPARE(DSTimingForm->ClassLabel->text(), QStringLiteral("U16"));
    // Draws run from 48.2 s to 55.1 s. The last of them falls exactly 10 s after bib 1's finish at
    // 45.1 s, and that is the draw that brings up bib 2; with 69 ticks bib 1 would still have its
    // time.
    Ticks(70);
    QCOMPARE(DSTimingForm->NameLabel->text(), QStringLiteral("2  Cara Lake2"));
    QCOMPARE(DSTimingForm->Rows[1].Place->text(), QStringLiteral("(2)"));
    // Leaders: both, fastest first, in yellow while new.
    QTableWidget* grid = DSTimingForm->LeadersGrid;
    QCOMPARE(CellText(grid, 1, 1), QStringLiteral("1"));
    QCOMPARE(CellText(grid, 2, 1), QStringLiteral("2"));
    QCOMPARE(CellText(grid, 2, 2), QStringLiteral(" Cara Lake2"));
    QCOMPARE(grid->item(1, 3)->foreground().color(), QColor(Qt::yellow));
    QCOMPARE(DSTimingForm->PageLabel->text(), QStringLiteral(" Page 1 / 1"));
    // A DNF on the current run: "DNF" in the status label, the digits hidden.
    model->SetDNF("1");
    // Bib 2's result has only just come up, so the single tick below relies on Show() starting the
    // board afresh before bib 1 is queued again.
    DSTimingForm->Model().Show();
    DSTimingForm->Model().AddToQueue("1");
    Ticks(1);
    QVERIFY(DSTimingForm->Rows[1].Status->isVisibleTo(DSTimingForm));
    QCOMPARE(DSTimingForm->Rows[1].Status->text(), QStringLiteral("DNF"));
    QVERIFY(!DSTimingForm->Rows[1].Chars[0]->isVisibleTo(DSTimingForm));
    // 70 s after its finish the leader (bib 2, now that bib 1 is DNF) fades: 0xAAFFFF as blue, green, red.
    clock->Advance(secondFinish + 70000 - clock->tod);
    // One tick is enough for the leader list too, because pass 0 of Ticks() also runs the leaders'
    // timer.
    Ticks(1);
    QCOMPARE(CellText(grid, 1, 1), QStringLiteral("2"));
    QCOMPARE(grid->item(1, 3)->foreground().color(), QColor(0xFF, 0xFF, 0xAA));
    DSTimingForm->close();
    QVERIFY(!DSTimingForm->Model().Showing);
    QVERIFY(!model->BusyWorking());
    SingleCourseForm->hide();
}

void TestDisplayWindows::pictureInsteadOfTheLeaders() {
    DialogScript script;
    ModalScript modal;
    const QString good = env->Home() + "/logo.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(good));
    const QString bad = env->Home() + "/broken.png";
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text under a .png name: the file exists and opens, but cannot be decoded as an image.
    file.write("not a picture");
    // Closing flushes the buffered bytes, so the form finds them on disk when it tries the file.
    file.close();
    // The broken picture is refused and the setting stays; the good one is taken.
    script.AnswerFile(bad).Answer(mrOk, "cannot be read").AnswerFile(good).Answer(mrOk, "closed and reopened");
    // This only queues the handler; it runs when the form opens during entry->trigger() below. The
    // first click uses up the broken file and its refusal, leaving the edit empty, and the second
    // uses up the good file and its notice.
    modal.Then<TDSDisplayImageForm>([](TDSDisplayImageForm& form) {
        form.SpeedButton1Click();
        QCOMPARE(form.GraphicEdit->text(), QString());
        form.SpeedButton1Click();
        form.accept();
    });
    QAction* entry = SingleCourseForm->DigitalScoreboardPopup->findChild<QAction*>("DigitalScoreboardExtra");
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QCOMPARE(DefaultsControls.GraphicEdit, good);
    DSTimingForm->ShowDisplay();
    QVERIFY(DSTimingForm->Image1->isVisibleTo(DSTimingForm));
    QVERIFY(!DSTimingForm->LeadersGrid->isVisibleTo(DSTimingForm));
    DSTimingForm->close();
    // A picture that went bad meanwhile leaves the leader list in place.
    QVERIFY(QFile::remove(good));
    // QFile::copy() does not overwrite, so the good file has to be removed first. The stored path
    // stays the same and only the content behind it changes.
    QVERIFY(QFile::copy(bad, good));
    DSTimingForm->ShowDisplay();
    QVERIFY(DSTimingForm->LeadersGrid->isVisibleTo(DSTimingForm));
    QVERIFY(!DSTimingForm->Image1->isVisibleTo(DSTimingForm));
    DSTimingForm->close();
}

void TestDisplayWindows::announcerCopiesTheScreensLists() {
    DialogScript script;
    AddRacers(5);
    ShowScreen(script);
    SingleCourseAnnouncerForm->ShowDisplay();
    Start("1");
    clock->Advance(3000);
    Start("2");
    clock->Advance(30000);
    model->FinishReceived(0, clock->tod);
    // The screen's own grids must be drawn before the announcer's timer runs, because the
    // announcer copies their cells.
    SingleCourseForm->DrawAll();
    SingleCourseAnnouncerForm->Timer1Timer();
    // The two accessors take their indexes in opposite order: CellText() wants row then column,
    // Cell() wants column then row. With rowOffset 1 the comparison begins below the heading row.
    const auto same = [](QTableWidget* copy, TStringGrid* source, int rows, int rowOffset) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < SingleCourseColumns; ++c)
                QCOMPARE(CellText(copy, r + rowOffset, c), source->Cell(c, r + rowOffset));
    };
    same(SingleCourseAnnouncerForm->OnCourseGrid, SingleCourseForm->OnCourseGrid, 13, 0);
    same(SingleCourseAnnouncerForm->StartGrid, SingleCourseForm->StartGrid, 1, 1);
    same(SingleCourseAnnouncerForm->FinishedGrid, SingleCourseForm->FinishedGrid, 1, 1);
    // Bib 2, the only racer still out, sits in row 11, so comparing just the top rows of this grid
    // would miss it. That is why 13 rows are checked above.
    QCOMPARE(CellText(SingleCourseAnnouncerForm->OnCourseGrid, 11, 0), QStringLiteral("2"));
    QCOMPARE(CellText(SingleCourseAnnouncerForm->FinishedGrid, 1, 0), QStringLiteral("1"));
    QCOMPARE(CellText(SingleCourseAnnouncerForm->StartGrid, 0, 0), QStringLiteral("Bib"));
    SingleCourseAnnouncerForm->close();
    model->FinishReceived(0, clock->tod);
    QVERIFY(!model->BusyWorking());
    SingleCourseForm->hide();
}

void TestDisplayWindows::postingBoardPagesAndHighlight() {
    AddRacers(60);
    DSPostingBoardForm->ShowDisplay();
    CompType& comp = Race.Comp[3];
    const int run = AddTimeEntry(comp);
    // AddTimeEntry() returns a run number counted from 1, hence run - 1 as the index. Status 1
    // goes with a completed run here; the dual course tests use 3 for a racer still on course.
    comp.Times[run - 1].Status = 1;
    comp.Times[run - 1].Start = TenAM - 20000;
    comp.Times[run - 1].SystemStart = TenAM - 20000;
    // The finish equals the current clock time, so the run is brand new: 20.00 from the start
    // 20,000 ms earlier, and racer 3 is highlighted in yellow while racer 4 stays white.
    comp.Times[run - 1].Finish = TenAM;
    DSPostingBoardForm->LeadersTimerTimer();
    QTableWidget* grid = DSPostingBoardForm->LeadersGrid;
    QCOMPARE(DSPostingBoardForm->RaceNameLabel->text(), QStringLiteral("Winter Cup"));
    QCOMPARE(DSPostingBoardForm->PageLabel->text(), QStringLiteral(" Page 1 / 2"));
    QCOMPARE(CellText(grid, 0, 3), QStringLiteral("Run 1"));
    QCOMPARE(CellText(grid, 3, 0), QStringLiteral("3"));
    QCOMPARE(CellText(grid, 3, 3), QStringLiteral("20.00"));
    QCOMPARE(CellText(grid, 3, 4), QStringLiteral("1"));
    QCOMPARE(grid->item(3, 1)->foreground().color(), QColor(Qt::yellow));
    QCOMPARE(grid->item(4, 1)->foreground().color(), QColor(Qt::white));
    // A page holds 50 racers in two blocks of 25 rows, the second block starting at column 11, so
    // its first row is racer 26. Sixty racers therefore need two pages.
    QCOMPARE(CellText(grid, 1, 11), QStringLiteral("26"));
    // The set clock does not move during these calls, so the page turn comes from the number of
    // timer calls. Sixty are enough to reach page 2 without returning to page 1.
    for (int i = 0; i < 60; ++i)
        DSPostingBoardForm->LeadersTimerTimer();
    QCOMPARE(DSPostingBoardForm->PageLabel->text(), QStringLiteral(" Page 2 / 2"));
    QCOMPARE(CellText(grid, 1, 0), QStringLiteral("51"));
    // Page 2 has racers 51 to 60 in rows 1 to 10, so row 11 must have been cleared of racer 11
    // from page 1.
    QCOMPARE(CellText(grid, 11, 0), QString());
    DSPostingBoardForm->close();
}

void TestDisplayWindows::clockDigitsAndTheEditor() {
    // 75,600,000 + 300,000 + 3,000 ms is 21:05:03. The clock shows 12-hour time with a blank for
    // the missing tens digit, giving " 9:05:03".
    clock->Set(21 * 3600000 + 5 * 60000 + 3000);
    Defaults.DSTODText[1] = "Smith & Sons";
    DSTODForm->ShowDisplay();
    QCOMPARE(DSTODForm->Clock.DigitsText(), QStringLiteral(" 9:05:03"));
    // One ampersand shows as typed.
    QCOMPARE(DSTODForm->Clock.TopLabel->text(), QStringLiteral("Smith & Sons"));
    // The editor opens with the stored texts, previews a change and saves the texts on OK.
    ModalScript modal;
    // The handler runs inside ShowTODEditor(). The preview is checked before OK is clicked, so it
    // has to follow the edits themselves and not the saved settings.
    modal.Then<TDSTODEditForm>([](TDSTODEditForm& form) {
        QCOMPARE(form.Edit1->text(), QStringLiteral("Smith & Sons"));
        form.Edit2->setText("Giant Slalom");
        form.Edit3->setText("Run 2 at 1 pm");
        QCOMPARE(form.Preview.BottomLabel1->text(), QStringLiteral("Giant Slalom"));
        QCOMPARE(form.Preview.DigitsText(), QStringLiteral(" 9:05:03"));
        form.BitBtn1Click();
    });
    ShowTODEditor();
    QCOMPARE(Defaults.DSTODText[2], QStringLiteral("Giant Slalom"));
    QFile file(DefaultFolder + "/Defaults.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    QVERIFY(xml.contains("<DSTOD2Text>Giant Slalom</DSTOD2Text>"));
    QVERIFY(xml.contains("<DSTOD3Text>Run 2 at 1 pm</DSTOD3Text>"));
    clock->Advance(1000);
    // The clock window was open during the edit; its next timer call shows both the new second and
    // the new text.
    DSTODForm->Timer1Timer();
    QCOMPARE(DSTODForm->Clock.DigitsText(), QStringLiteral(" 9:05:04"));
    QCOMPARE(DSTODForm->Clock.BottomLabel2->text(), QStringLiteral("Run 2 at 1 pm"));
    // Cancel keeps the stored texts.
    modal.Then<TDSTODEditForm>([](TDSTODEditForm& form) {
        form.Edit1->setText("changed");
        form.reject();
    });
    ShowTODEditor();
    QCOMPARE(Defaults.DSTODText[1], QStringLiteral("Smith & Sons"));
    DSTODForm->close();
}

void TestDisplayWindows::displayMenuShowsAndHides() {
    QMenu* popup = SingleCourseForm->DigitalScoreboardPopup;
    // Each name is the common start of the menu entries' object names: "TimeOfDay" gives
    // "TimeOfDayDisplay" and "TimeOfDayHide". Renaming an action breaks the lookup here.
    const struct {
        const char* name;
        QWidget* window;
    } displays[] = {{"AnnouncerScreen", SingleCourseAnnouncerForm},
                    {"DigitalScoreboard", DSTimingForm},
                    {"PostingBoard", DSPostingBoardForm},
                    {"TimeOfDay", DSTODForm}};
    for (const auto& d : displays) {
        QAction* display = popup->findChild<QAction*>(QString::fromLatin1(d.name) + "Display");
        QAction* hide = popup->findChild<QAction*>(QString::fromLatin1(d.name) + "Hide");
        QVERIFY(display && hide);
        // The popup is not opened in this test, so the signal that refreshes which entries are
        // enabled is sent by hand, once before showing and once after.
        emit popup->aboutToShow();
        QVERIFY2(display->isEnabled() && !hide->isEnabled(), d.name);
        display->trigger();
        QVERIFY(d.window->isVisible());
        emit popup->aboutToShow();
        QVERIFY2(!display->isEnabled() && hide->isEnabled(), d.name);
        hide->trigger();
        QVERIFY(!d.window->isVisible());
    }
    // "Team instead of Class" toggles the posting board's third column.
    QAction* team = popup->findChild<QAction*>("PostingBoardExtra");
    team->trigger();
    QVERIFY(DSPostingBoardForm->Model().TeamInsteadOfClass);
    team->trigger();
    QVERIFY(!DSPostingBoardForm->Model().TeamInsteadOfClass);
}

void TestDisplayWindows::hiddenWindowsDoNoWork() {
    for (TDisplayWindow* w :
         std::initializer_list<TDisplayWindow*>{DSTimingForm, DualDSTimingForm, DSPostingBoardForm,
                                                SingleCourseAnnouncerForm, DualCourseAnnouncerForm, DSTODForm}) {
        // The search covers every timer below the window, so a timer added later is checked as
        // well: it must be stopped until ShowDisplay() and stopped again after close().
        for (QTimer* t : w->findChildren<QTimer*>())
            QVERIFY2(!t->isActive(), qPrintable(w->objectName()));
        w->ShowDisplay();
        for (QTimer* t : w->findChildren<QTimer*>())
            QVERIFY2(t->isActive(), qPrintable(w->objectName()));
        w->close();
        for (QTimer* t : w->findChildren<QTimer*>())
            QVERIFY2(!t->isActive(), qPrintable(w->objectName()));
    }
    // Hidden, the digital scoreboard takes no finishers.
    TimingOutputs::DigitalScoreboards().DSAddToQueue("1");
    QVERIFY(DSTimingForm->Model().Queue.isEmpty());
}

void TestDisplayWindows::dakWindowControls() {
    DialogScript script;
    CreateDakForm(0, 0);
    QVERIFY(DakForm);
    QCOMPARE(DakForm->windowTitle(), QStringLiteral("Dak Control"));
    QVERIFY(DakForm->DakTimer->isActive());
    // Picking "Series" by clicking leaves "Time (1)" chosen.
    DakForm->DisplayTypeRadio->button(DakSeries)->click();
    QVERIFY(DakForm->DisplayTypeRadio->button(DakTime)->isChecked());
    // A UDP box without address and port is refused.
    script.Answer(mrOk, "IP and Port number must be entered first!");
    DakForm->UDPCheckBox[0]->click();
    QVERIFY(!DakForm->UDPCheckBox[0]->isChecked());
    // The custom frame takes 1..9 only.
    script.AnswerText("12").AnswerText("4");
    DakForm->SetCustomFrameButtonClick();
    // "12" is out of range, so the frame keeps its starting value of 1; the second answer, "4", is
    // accepted.
    QCOMPARE(DakForm->Board().CustomFrame, 1);
    DakForm->SetCustomFrameButtonClick();
    QCOMPARE(DakForm->Board().CustomFrame, 4);
    script.AnswerText("Welcome");
    DakForm->SetCustomTextButtonClick();
    // value(5) gives an empty string when the memo has fewer lines, so a missing line fails the
    // comparison instead of indexing past the end.
    QCOMPARE(DakForm->Memo1->toPlainText().split('\n').value(5), QStringLiteral("  Custom(4)>Welcome"));
    DakForm->DakTimerTimer();
    QCOMPARE(DakForm->Memo1->toPlainText().split('\n').value(4), QStringLiteral("Serial Port to Dak not Active"));
    // The series grid shows the pages the timing screens add.
    TimingOutputs::Dak().DakClearSeries();
    TimingOutputs::Dak().DakAddToSeries("first");
    TimingOutputs::Dak().DakAddToSeries("second");
    QCOMPARE(DakForm->SeriesGrid->rowCount(), 2);
    // Grid rows count from 0 but the page numbers shown count from 1, padded to three characters.
    QCOMPARE(DakForm->SeriesGrid->item(1, 0)->text(), QStringLiteral("  2"));
    QCOMPARE(DakForm->SeriesGrid->item(1, 1)->text(), QStringLiteral("second"));
    // The close hands the ports back into the settings.
    DakForm->DakPortBox2->setCurrentText("3");
    // The chosen port reaches Defaults only through this call, which also resets DakForm to null.
    // The first port was left alone and stays 0.
    FreeDakForm();
    QVERIFY(!DakForm);
    QCOMPARE(Defaults.DakPort2Num, 3);
    QCOMPARE(Defaults.DakPortNum, 0);
}

void TestDisplayWindows::dualWindowsFollowTheDualScreen() {
    AddRacers(3);
    DualScreen dual;
    // Racer 2 has been 75 s on course 2.
    CompType& two = Race.Comp[2];
    const int run = AddTimeEntry(two);
    // Time entries count courses from 0, so 1 means course 2, the same racer that onCourse[1]
    // names below.
    two.Times[run - 1].Course = 1;
    two.Times[run - 1].Status = 3;
    two.Times[run - 1].Start = TenAM - 75000;
    two.Times[run - 1].SystemStart = TenAM - 75000;
    dual.onCourse[1] = "2";
    DualDSTimingForm->ShowDisplay();
    QCOMPARE(DualDSTimingForm->windowTitle(), QStringLiteral("Dual Course Timing - Digital Scoreboard"));
    DualDSTimingForm->Timer1Timer();
    TDualDSTimingForm::Half& right = DualDSTimingForm->Halves[1];
    QCOMPARE(right.BibLabel->text(), QStringLiteral("2"));
    // 75 s on course reads as 1:15, again with blanks for the hundredths. The place stays hidden
    // because there is no result yet.
    QCOMPARE(right.Result.Text(), QStringLiteral(" 1:15.  "));
    QVERIFY(!right.Result.Place->isVisibleTo(DualDSTimingForm));
    QCOMPARE(right.Colors[0]->palette().color(QPalette::Window), QColor(Qt::blue));
    // Swapped, course 2 shows in the left half.
    dual.swapped = true;
    SwapDualDigitalScoreboardSides();
    // The swap is checked after a timer call, so that the left half has been redrawn with course
    // 2's racer.
    DualDSTimingForm->Timer1Timer();
    QCOMPARE(DualDSTimingForm->Halves[0].BibLabel->text(), QStringLiteral("2"));
    QCOMPARE(DualDSTimingForm->Halves[0].Colors[0]->palette().color(QPalette::Window), QColor(Qt::blue));
    DualDSTimingForm->close();
    // The announcer copies the six lists.
    DualCourseAnnouncerForm->ShowDisplay();
    // The sides are still swapped, yet Grids and Boxes keep their index by course: [1][1] is
    // course 2's second list. The "3" below is the list number from ListRows(), so index 2 holds
    // list 3.
    QCOMPARE(CellText(DualCourseAnnouncerForm->Grids[1][1], 1, 0), QStringLiteral("2"));
    QCOMPARE(CellText(DualCourseAnnouncerForm->Grids[0][2], 1, 1), QStringLiteral("3"));
    QCOMPARE(DualCourseAnnouncerForm->Boxes[0][0]->palette().color(QPalette::Window), QColor(Qt::red));
    DualCourseAnnouncerForm->close();
}

void TestDisplayWindows::screenshots() {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GONDREL_SCREENSHOTS names the folder for the screenshots");
    DialogScript script;
    AddRacers(36);
    ShowScreen(script);
    for (int i = 1; i <= 14; ++i) {
        Start(QString::number(i));
        // The gaps differ from racer to racer but are the same in every run: 12,517 ms after the
        // first start, 11,734 ms after the second.
        clock->Advance(9300 + (i * 3217) % 4000);
    }
    for (int i = 0; i < 6; ++i) {
        model->FinishReceived(0, clock->tod);
        clock->Advance(4100 + (i * 1913) % 3000);
    }
    model->RefreshLeaders();
    Defaults.DSTODText[1] = "Winter Cup & Sprint";
    Defaults.DSTODText[2] = "Giant Slalom";
    Defaults.DSTODText[3] = "Second run at 1:00 pm";
    DSTimingForm->ShowDisplay();
    // The finishes came in while the scoreboard was hidden, and a hidden scoreboard takes no
    // finishers, so one is queued by hand to give the picture a result.
    DSTimingForm->Model().AddToQueue(model->FinishedBib(1));
    Ticks(12);
    QVERIFY(DSTimingForm->grab().save(folder + "/digital-scoreboard.png"));
    DSPostingBoardForm->ShowDisplay();
    DSPostingBoardForm->LeadersTimerTimer();
    QVERIFY(DSPostingBoardForm->grab().save(folder + "/posting-board.png"));
    SingleCourseForm->DrawAll();
    SingleCourseAnnouncerForm->resize(1280, 900);
    SingleCourseAnnouncerForm->ShowDisplay();
    SingleCourseAnnouncerForm->Timer1Timer();
    QVERIFY(SingleCourseAnnouncerForm->grab().save(folder + "/announcer.png"));
    DSTODForm->ShowDisplay();
    QVERIFY(DSTODForm->grab().save(folder + "/time-of-day.png"));
    CreateDakForm(0, 0);
    DakForm->Board().AddToSeries("Leaders page one");
    DakForm->Board().AddToSeries("Leaders page two");
    DakForm->show();
    DakForm->DakTimerTimer();
    QVERIFY(DakForm->grab().save(folder + "/dak-control.png"));
    TDakCompSelectForm select;
    select.RadioGroup1->button(1)->setChecked(true);
    // Shown without a modal loop, so the test carries on at once and can take the picture.
    select.show();
    QVERIFY(select.grab().save(folder + "/send-to-dak.png"));
    select.close();
    DSTODEditForm->show();
    QVERIFY(DSTODEditForm->grab().save(folder + "/time-of-day-editor.png"));
    DSTODEditForm->hide();
    // The dual course board and announcer on a dual course screen with one racer on each course.
    DualScreen dual;
    for (int course = 1; course <= 2; ++course) {
        // Racers 21 and 22 have not been started above, so their new entries do not mix with the
        // single course race. They have been out for 21 s and 42 s.
        CompType& comp = Race.Comp[20 + course];
        const int run = AddTimeEntry(comp);
        comp.Times[run - 1].Course = course - 1;
        comp.Times[run - 1].Status = 3;
        comp.Times[run - 1].Start = clock->tod - 21000 * course;
        comp.Times[run - 1].SystemStart = clock->tod - 21000 * course;
        dual.onCourse[course - 1] = comp.Bib;
    }
    DualDSTimingForm->ShowDisplay();
    DualDSTimingForm->Timer1Timer();
    QVERIFY(DualDSTimingForm->grab().save(folder + "/dual-digital-scoreboard.png"));
    DualCourseAnnouncerForm->ShowDisplay();
    QVERIFY(DualCourseAnnouncerForm->grab().save(folder + "/dual-announcer.png"));
    for (QWidget* w : std::initializer_list<QWidget*>{DSTimingForm, DSPostingBoardForm, SingleCourseAnnouncerForm,
                                                      DSTODForm, DakForm, DualDSTimingForm, DualCourseAnnouncerForm})
        w->close();
    QVERIFY(!model->BusyWorking());
    for (int i = 0; i < 4; ++i)
        model->FinishReceived(0, clock->tod + i * 1000);
    SingleCourseForm->hide();
}

// The windows need a QApplication, which QTEST_MAIN creates when widgets are in use;
// QTEST_GUILESS_MAIN would not do. The .moc include after it is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_MAIN(TestDisplayWindows)
#include "tstgui_displays.moc"
