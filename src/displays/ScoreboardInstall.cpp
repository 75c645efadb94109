/*
 * Joins the set-up window's scoreboard page to the scoreboard output. Installation registers the
 * outputs, gives the host a builder for the page and hooks the periodic scheduler to the host's
 * tick. The builder looks up the window's existing controls, adds the test, message and option
 * controls, loads the stored display choices and connects the signals last, so that loading does
 * not run the handlers. The handlers share one set of control pointers and pass changes to the
 * timer settings, the stored defaults or the scoreboard output. Which controls are visible follows
 * from the current scoreboard type.
 */
#include "displays/ScoreboardInstall.h"

#include "displays/Microgate.h"
#include "displays/MicrographText.h"
#include "displays/Scoreboard.h"
#include "displays/ScoreboardTimingOutputs.h"
#include "displays/TAG980.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "timerinput/TimerSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const char* Unit = "ScoreboardInstall";

// The page's controls: the set-up window's own (found on the page by name) and those the scoreboard output adds.
struct ScoreboardPageControls {
    // Also leads to the top-level window, which the dialogs opened from here take as their parent.
    QWidget* page = nullptr;
    QPushButton* OKButton = nullptr; // the set-up window's
    QComboBox* SBPort = nullptr;
    QComboBox* SBType = nullptr;
    QComboBox* SBBaud = nullptr;
    QLineEdit* SBDelayEdit = nullptr;
    QCheckBox* WorldCupCheckBox = nullptr;
    QCheckBox* SBOnly2ndRunCheckBox = nullptr;
    QGroupBox* ALGEradio = nullptr;
    QRadioButton* ALGEUsualRadio = nullptr;
    QRadioButton* ALGEAlternateRadio = nullptr;
    QCheckBox* MicrotabSBNumericOnlyCheckBox = nullptr;
    QComboBox* MicrotabSBScrollSpeedCombo = nullptr;
    QSpinBox* MicrotabSBBoardsWide = nullptr;

    QPushButton* TestSB = nullptr;
    QPushButton* StopTestButton = nullptr;
    QGroupBox* SBDisplayingPanel = nullptr;
    // Indexed from 0 while the object names count from 1, so SBLabel[0] is SB1Label. The first two
    // receive the expected texts of board 1 and board 2 during a test.
    QLabel* SBLabel[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton* MicrotabButton = nullptr;
    QPushButton* MicrographButton = nullptr;
    QPushButton* TAG980Button = nullptr;
    QLabel* MicrotabSpeedLabel = nullptr;
    QLabel* MicrogateBoardsLabel = nullptr;
};
// Shared by the handlers, which read it when they run instead of capturing single controls. The
// pointers do not own anything: the widgets belong to their Qt parents, and clearing this record
// deletes none of them.
ScoreboardPageControls Page;

// Searches the page's children at any depth. Both the object name and the widget type must match,
// otherwise the result is null.
template <typename T> T* OnPage(QWidget* page, const char* name) {
    return page->findChild<T*>(QString::fromLatin1(name));
}

// True when the page's window has every control the scoreboard output works with.
bool FindWindowControls(InstallHost& host, QWidget* page) {
    Page.page = page;
    // Looked up through the host because this button belongs to the window and not to the page.
    Page.OKButton = host.Find<QPushButton>("OKButton");
    Page.SBPort = OnPage<QComboBox>(page, "SBPort");
    Page.SBType = OnPage<QComboBox>(page, "SBType");
    Page.SBBaud = OnPage<QComboBox>(page, "SBBaud");
    Page.SBDelayEdit = OnPage<QLineEdit>(page, "SBDelayEdit");
    Page.WorldCupCheckBox = OnPage<QCheckBox>(page, "WorldCupCheckBox");
    Page.SBOnly2ndRunCheckBox = OnPage<QCheckBox>(page, "SBOnly2ndRunCheckBox");
    Page.ALGEradio = OnPage<QGroupBox>(page, "ALGEradio");
    Page.ALGEUsualRadio = OnPage<QRadioButton>(page, "ALGEUsualRadio");
    Page.ALGEAlternateRadio = OnPage<QRadioButton>(page, "ALGEAlternateRadio");
    Page.MicrotabSBNumericOnlyCheckBox = OnPage<QCheckBox>(page, "MicrotabSBNumericOnlyCheckBox");
    Page.MicrotabSBScrollSpeedCombo = OnPage<QComboBox>(page, "MicrotabSBScrollSpeedCombo");
    Page.MicrotabSBBoardsWide = OnPage<QSpinBox>(page, "MicrotabSBBoardsWide");
    // The list converts the different control types to QObject pointers so that one loop can test
    // them all. A single null is enough to reject the page.
    for (QObject* found : std::initializer_list<QObject*>{
             Page.OKButton, Page.SBPort, Page.SBType, Page.SBBaud, Page.SBDelayEdit, Page.WorldCupCheckBox,
             Page.SBOnly2ndRunCheckBox, Page.ALGEradio, Page.ALGEUsualRadio, Page.ALGEAlternateRadio,
             Page.MicrotabSBNumericOnlyCheckBox, Page.MicrotabSBScrollSpeedCombo, Page.MicrotabSBBoardsWide})
        if (!found)
            return false;
    return true;
}

// Callers ask again at each use, so they see the type as it is at that moment.
const TimingDataType& Working() {
    return TimerSettings().Working();
}

// Shows the type's own controls (also when the window shows: the type may have changed at start-up).
void ShowTypeControls() {
    // Needs a completely built page: the controls below are used without a null check, including
    // those the builder adds itself. That is why the builder calls this at its end.
    const int type = Working().SBIndex;
    Page.ALGEradio->setVisible(type == 2);
    Page.TAG980Button->setVisible(type == 16 || type == 26);
    const bool microtab = Scoreboards().MicroTabScoreboard();
    for (QWidget* w : std::initializer_list<QWidget*>{Page.MicrotabButton, Page.MicrotabSBNumericOnlyCheckBox,
                                                      Page.MicrotabSBScrollSpeedCombo, Page.MicrotabSpeedLabel,
                                                      Page.MicrotabSBBoardsWide, Page.MicrogateBoardsLabel})
        w->setVisible(microtab);
    Page.MicrographButton->setVisible(Scoreboards().MicroGraphScoreboard());
}

// OK is disabled for the duration of the test and comes back through the stop button's handler.
// The panel is made visible before the test starts, so it is already there for the first expected
// text.
void TestSBClick() {
    const int type = Working().SBIndex;
    Page.OKButton->setEnabled(false);
    Page.TestSB->setVisible(false);
    Page.StopTestButton->setVisible(true);
    Page.SBDisplayingPanel->setVisible(true);
    // The second line appears just for the listed types; for type 3, for example, the label stays
    // hidden even though its text is still updated.
    Page.SBLabel[1]->setVisible(type == 4 || type == 6 || type == 9 || type == 10 || type == 14 || type == 11);
    // The start time must come from the monotonic clock, the time base the scheduler's tick uses
    // for the test steps.
    Scoreboards().StartTest(ClockMonotonicMS());
}

// Reverses the changes made to the page when the test began, then ends the test itself.
void StopTestButtonClick() {
    Page.TestSB->setVisible(true);
    Page.TestSB->setText(QStringLiteral("&Test Scoreboard"));
    Page.StopTestButton->setVisible(false);
    Page.SBDisplayingPanel->setVisible(false);
    Page.OKButton->setEnabled(true);
    Scoreboards().StopTest();
}

void TAG980ButtonClick() {
    TTAG980Form dialog(Page.page->window());
    ShowModalForm(dialog);
}

void MicrotabButtonClick() {
    QString text;
    // Cancelling leaves without sending. An accepted empty text does go on, since the prompt
    // offers it as the way to clear the display.
    if (!InputQuery(QStringLiteral("Microgate Brisvane Display"),
                    QStringLiteral("Message to send (leave empty to clear):"), text))
        return;
    Scoreboards().SendMicrotabMessage(text);
}

void MicrographButtonClick() {
    TMicrographTextForm dialog(Page.page->window());
    if (ShowModalForm(dialog) != mrOk)
        return;
    // Counts from 1 and is raised after use, so the four edits go to positions 0, 16, 32 and 48.
    // Each text is passed on padded to 20 characters and sent separately.
    int line = 1;
    for (QLineEdit* edit : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4})
        Scoreboards().SendToScoreboard(MicrographField(0, (line++ - 1) * 16, PadRight(edit->text(), 20)));
}

// Refreshes the type's controls whenever the window is shown, because the type can change while
// the window is hidden. Its parent is the watched window, so Qt deletes it together with that
// window.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(QWidget* window) : QObject(window), window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Show)
            Guarded(Unit, __LINE__, [] { ShowTypeControls(); });
        // Returning false lets the event continue to the window, which must still handle its own
        // showing.
        return false;
    }

private:
    QWidget* window;
};

// The order matters: find the existing controls, create the new ones, load the stored choices,
// connect the signals, and set the visibility at the end when every control it touches exists.
void BuildScoreboardPage(InstallHost& host, QWidget* page) {
    if (!FindWindowControls(host, page)) {
        WriteDebugLog(Unit, __LINE__, QStringLiteral("The scoreboard page lacks its controls"));
        // Drops the pointers already found, so no half-filled record remains. Nothing has been
        // added to the page or connected at this point.
        Page = ScoreboardPageControls();
        return;
    }
    // Null when the page uses another kind of layout; the new controls are then still created and
    // connected, but not placed in a grid.
    auto* grid = qobject_cast<QGridLayout*>(page->layout());

    Page.TestSB = NamedButton(page, "TestSB", QStringLiteral("&Test Scoreboard"));
    Page.StopTestButton = NamedButton(page, "StopTestButton", QStringLiteral("Stop &Test"));
    Page.StopTestButton->setVisible(false);
    Page.SBDisplayingPanel = new QGroupBox(QStringLiteral("Scoreboard should be displaying . . ."), page);
    auto* panel = new QVBoxLayout(Page.SBDisplayingPanel);
    for (int i = 0; i < 4; ++i) {
        Page.SBLabel[i] = new QLabel(Page.SBDisplayingPanel);
        Page.SBLabel[i]->setObjectName(QStringLiteral("SB%1Label").arg(i + 1));
        panel->addWidget(Page.SBLabel[i]);
    }
    Page.SBDisplayingPanel->setVisible(false);
    Page.MicrotabButton = NamedButton(page, "MicrotabButton", QStringLiteral("Send Message to Microtab"));
    Page.MicrographButton = NamedButton(page, "MicrographButton", QStringLiteral("Send Message to Micrograph"));
    Page.TAG980Button = NamedButton(page, "TAG980Button", QStringLiteral("TAG HL 980 Options"));
    Page.MicrotabSpeedLabel = new QLabel(QStringLiteral("Hundredths to pause when scrolling"), page);
    Page.MicrogateBoardsLabel = new QLabel(QStringLiteral("How many boards wide?"), page);
    Page.SBDisplayingPanel->setObjectName("SBDisplayingPanel");
    if (grid) {
        grid->addWidget(Page.TestSB, 14, 0);
        grid->addWidget(Page.StopTestButton, 14, 1);
        grid->addWidget(Page.SBDisplayingPanel, 15, 0, 1, 4);
        grid->addWidget(Page.MicrotabSpeedLabel, 16, 1);
        grid->addWidget(Page.MicrogateBoardsLabel, 16, 2);
        grid->addWidget(Page.MicrotabButton, 17, 0);
        grid->addWidget(Page.MicrographButton, 17, 1);
        grid->addWidget(Page.TAG980Button, 17, 2);
    }

    // The Microgate display's choices: picked from their lists only, kept in the settings file.
    {
        QStringList speeds;
        for (int n = 1; n <= 10; ++n)
            speeds << QString::number(n);
        // The list holds 22 choices: 1 to 10, 15, 20 to 50 in fives, and 60 to 90 in tens.
        speeds << "15";
        for (int n = 20; n <= 50; n += 5)
            speeds << QString::number(n);
        speeds << "60"
               << "70"
               << "80"
               << "90";
        QComboBox* combo = Page.MicrotabSBScrollSpeedCombo;
        // Clearing and filling the list moves the current index; the blocker keeps that from
        // reaching listeners as a change.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(speeds);
        combo->setEditable(false);
        // An entry that is not in the list gives -1, which becomes index 0: a stored "12" selects
        // "1", while a stored "20" selects index 11.
        combo->setCurrentIndex(std::max(0, combo->findText(DefaultsControls.MicrotabSBScrollSpeedCombo)));
    }
    {
        const QSignalBlocker block(Page.MicrotabSBBoardsWide);
        Page.MicrotabSBBoardsWide->setRange(1, 3);
        // Values outside the range are brought to its nearest end, so a stored "5" shows as 3 and
        // "0" as 1.
        Page.MicrotabSBBoardsWide->setValue(std::clamp(StrToIntSafe(DefaultsControls.MicrotabSBBoardsWide), 1, 3));
    }
    // Set before the toggled signal is connected below, so loading does not write the setting
    // back.
    Page.MicrotabSBNumericOnlyCheckBox->setChecked(DefaultsControls.MicrotabSBNumericOnlyCheckBox);

    // The page is the connection's context object, so the connection ends when the page is
    // destroyed.
    QObject::connect(&Scoreboards(), &ScoreboardOutput::TestDisplaying, page, [](const QString& a, const QString& b) {
        Page.SBLabel[0]->setText(a);
        Page.SBLabel[1]->setText(b);
    });
    // The set-up window applies a new type to the scoreboard's port first; the page then shows the type's controls.
    for (QComboBox* box : {Page.SBType, Page.SBPort})
        QObject::connect(box, &QComboBox::activated, page, [] { Guarded(Unit, __LINE__, [] { ShowTypeControls(); }); });
    QObject::connect(Page.WorldCupCheckBox, &QCheckBox::toggled, page,
                     [](bool on) { TimerSettings().SetWorldCup(on); });
    QObject::connect(Page.SBOnly2ndRunCheckBox, &QCheckBox::toggled, page,
                     [](bool on) { TimerSettings().SetOnly2ndRun(on); });
    // Runs on each edit of the text, so typing 12 sets first 1 and then 12. While the field is
    // empty or holds 0, the last display time stays in force.
    QObject::connect(Page.SBDelayEdit, &QLineEdit::textChanged, page, [](const QString& text) {
        if (StrToIntSafe(text) > 0)
            TimerSettings().SetDisplayTime(StrToIntSafe(text));
    });
    // One connection covers both choices, provided the two buttons exclude each other: the usual
    // button then toggles whichever one is picked. Alternate is stored as 1, usual as 0.
    QObject::connect(Page.ALGEUsualRadio, &QRadioButton::toggled, page,
                     [] { TimerSettings().SetAlgeFormat(Page.ALGEAlternateRadio->isChecked() ? 1 : 0); });
    QObject::connect(Page.MicrotabSBNumericOnlyCheckBox, &QCheckBox::toggled, page,
                     [](bool on) { DefaultsControls.MicrotabSBNumericOnlyCheckBox = on; });
    // Responds to the user's choice and not to changes made by code. The entry's text is stored,
    // not its index, which is why loading searches for the text.
    QObject::connect(Page.MicrotabSBScrollSpeedCombo, &QComboBox::activated, page, [] {
        DefaultsControls.MicrotabSBScrollSpeedCombo = Page.MicrotabSBScrollSpeedCombo->currentText();
    });
    QObject::connect(Page.MicrotabSBBoardsWide, &QSpinBox::valueChanged, page,
                     [](int n) { DefaultsControls.MicrotabSBBoardsWide = QString::number(n); });
    QObject::connect(Page.TestSB, &QPushButton::clicked, page, [] { Guarded(Unit, __LINE__, [] { TestSBClick(); }); });
    QObject::connect(Page.StopTestButton, &QPushButton::clicked, page,
                     [] { Guarded(Unit, __LINE__, [] { StopTestButtonClick(); }); });
    QObject::connect(Page.TAG980Button, &QPushButton::clicked, page,
                     [] { Guarded(Unit, __LINE__, [] { TAG980ButtonClick(); }); });
    QObject::connect(Page.MicrotabButton, &QPushButton::clicked, page,
                     [] { Guarded(Unit, __LINE__, [] { MicrotabButtonClick(); }); });
    QObject::connect(Page.MicrographButton, &QPushButton::clicked, page,
                     [] { Guarded(Unit, __LINE__, [] { MicrographButtonClick(); }); });
    // Watches the top-level window, since it is the window's showing that calls for the refresh.
    page->window()->installEventFilter(new ShowWatcher(page->window()));
    // Sets the visibility at once, without waiting for the next show event.
    ShowTypeControls();
}
} // namespace

void InstallScoreboards(InstallHost& setupHost) {
    // The timing screens' results and running times come here.
    RegisterScoreboardOutputs();
    // The builder keeps a reference to the host, so the host must still exist when the page is
    // built.
    setupHost.InstallPage("ScoreboardPage", [&setupHost](QWidget* page) { BuildScoreboardPage(setupHost, page); });
    // The boards' periodic work runs on the set-up window's 100 ms tick, also while it is hidden.
    setupHost.InstallTick([](qint64 now) { Scoreboards().CheckScoreboard(now); });
}

// Forgets the controls without deleting them, then starts over with fresh boards.
void UninstallScoreboards() {
    Page = ScoreboardPageControls();
    ResetScoreboards();
}
