/*
 * Builds the public display windows, hooks them to the timing screens' menus and takes them down
 * again. InstallDisplays keeps the main window, the slot callback and the hosts in file-level
 * variables that the dialogs, menu lookups and Daktronics functions read later, so it has to run
 * before them. Menu clicks and the main window's entries end at the same global form pointers,
 * which are null once UninstallDisplays has run. The Daktronics window has its own pair,
 * CreateDakForm and FreeDakForm.
 */
#include "displays/DisplaysInstall.h"

#include "displays/DSPostingBoard.h"
#include "displays/DSTOD.h"
#include "displays/DSTiming.h"
#include "displays/Dak.h"
#include "displays/DisplayOutputs.h"
#include "displays/DualCourseAnnouncer.h"
#include "displays/DualCourseLists.h"
#include "displays/DualDSTiming.h"
#include "displays/SingleCourseAnnouncer.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "timerinput/TimingScreen.h"
#include "timing/SingleCourseModel.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

namespace {
const char* Unit = "DisplaysInstall";
QWidget* mainWindowOf = nullptr;
std::function<int()> currentSlotOf;
DisplayHosts hostsOf;

// The timer set-up window's port list, or null.
QComboBox* TimerPortList() {
    return hostsOf.timerSetup ? hostsOf.timerSetup->Find<QComboBox>(QStringLiteral("TimerPort")) : nullptr;
}

QMenu* DisplayMenuOf(InstallHost* host) {
    return host ? host->Find<QMenu>(QStringLiteral("DigitalScoreboardPopup")) : nullptr;
}

// Goes by the window's live visibility, not a stored flag, so a window the user closed by its
// frame is shown by the next call. Null is ignored.
void Toggle(TDisplayWindow* window) {
    if (!window)
        return;
    if (window->isVisible())
        window->close();
    else
        window->ShowDisplay();
}

// One display's Display / Hide pair (and its extra item) on the single course screen's menu.
void InstallDisplayMenu(QMenu* popup, const QString& name, TDisplayWindow* window, std::function<void()> extra) {
    // The object names share one stem: PostingBoard gives the submenu PostingBoard and the actions
    // PostingBoardDisplay, PostingBoardHide and PostingBoardExtra. Renaming one on the screen
    // drops that entry without a message.
    QMenu* sub = popup->findChild<QMenu*>(name);
    if (!sub || !window)
        return;
    QAction* display = sub->findChild<QAction*>(name + QStringLiteral("Display"));
    QAction* hide = sub->findChild<QAction*>(name + QStringLiteral("Hide"));
    QAction* more = sub->findChild<QAction*>(name + QStringLiteral("Extra"));
    const auto follow = [display, hide, window] {
        if (display)
            display->setEnabled(!window->isVisible());
        if (hide)
            hide->setEnabled(window->isVisible());
    };
    // The window is the context object of these connections, so Qt drops them when
    // UninstallDisplays deletes it, and the menu keeps no handler with a dead pointer. Refreshing
    // on aboutToShow catches windows that were closed in another way.
    QObject::connect(popup, &QMenu::aboutToShow, window, follow);
    QObject::connect(sub, &QMenu::aboutToShow, window, follow);
    if (display)
        QObject::connect(display, &QAction::triggered, window,
                         [window] { Guarded(Unit, __LINE__, [window] { window->ShowDisplay(); }); });
    if (hide)
        QObject::connect(hide, &QAction::triggered, window,
                         [window] { Guarded(Unit, __LINE__, [window] { window->close(); }); });
    if (more && extra) {
        more->setEnabled(true);
        QObject::connect(more, &QAction::triggered, window, [extra] { Guarded(Unit, __LINE__, extra); });
    }
    follow();
}

// The same on the dual course screen's menu, whose entries are found by their captions.
void InstallDualDisplayMenu(QMenu* popup, const QString& title, TDisplayWindow* window,
                            QList<std::function<void(QAction*)>> extras) {
    QMenu* sub = nullptr;
    // There is no break, so of two submenus with the same title the last one found wins. The title
    // must match in full.
    for (QMenu* m : popup->findChildren<QMenu*>())
        if (m->title() == title)
            sub = m;
    if (!sub || !window)
        return;
    // From here entries are taken by position: 0 is Display, 1 is Hide, and extras[i] belongs to
    // entry i + 2. A separator counts as an action too, so inserting one among them shifts the
    // handlers.
    const QList<QAction*> actions = sub->actions();
    if (actions.size() < 2)
        return;
    QAction* display = actions[0];
    QAction* hide = actions[1];
    const auto follow = [display, hide, window] {
        display->setEnabled(!window->isVisible());
        hide->setEnabled(window->isVisible());
    };
    QObject::connect(popup, &QMenu::aboutToShow, window, follow);
    QObject::connect(sub, &QMenu::aboutToShow, window, follow);
    QObject::connect(display, &QAction::triggered, window,
                     [window] { Guarded(Unit, __LINE__, [window] { window->ShowDisplay(); }); });
    QObject::connect(hide, &QAction::triggered, window,
                     [window] { Guarded(Unit, __LINE__, [window] { window->close(); }); });
    // Stops at the shorter list: with three entries and two handlers, extras[0] goes to entry 2
    // and extras[1] is left out.
    for (int i = 0; i < extras.size() && i + 2 < actions.size(); ++i) {
        QAction* action = actions[i + 2];
        const auto handler = extras[i];
        if (!handler)
            continue;
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, window,
                         [handler, action] { Guarded(Unit, __LINE__, [&] { handler(action); }); });
    }
    follow();
}

void ShowImageDialog() {
    TDSDisplayImageForm dialog(
        mainWindowOf, QStringLiteral("Single Course Digital Scoreboard Display Image"),
        QStringLiteral("If an image is selected below it will display instead of the Rankings section of the Digital "
                       "Scoreboard screen."),
        QStringLiteral("The image will be stretched/shrunk to fit the space, but the ideal dimensions are 938 pixels "
                       "wide by 636 pixels high."),
        DefaultsControls.GraphicEdit);
    ShowModalForm(dialog);
}
} // namespace

void InstallDisplays(QWidget* mainWindow, std::function<int()> currentSlot, const DisplayHosts& hosts) {
    mainWindowOf = mainWindow;
    currentSlotOf = std::move(currentSlot);
    hostsOf = hosts;
    RegisterDisplayOutputs();
    // A form that exists already is kept, so a repeated call builds just the missing ones. The
    // menu connections further down have no such test and are added at each call.
    if (!DSTimingForm)
        DSTimingForm = new TDSTimingForm(mainWindow);
    if (!DualDSTimingForm)
        DualDSTimingForm = new TDualDSTimingForm(mainWindow);
    if (!DSPostingBoardForm)
        DSPostingBoardForm = new TDSPostingBoardForm(mainWindow);
    if (!SingleCourseAnnouncerForm)
        SingleCourseAnnouncerForm = new TSingleCourseAnnouncerForm(mainWindow);
    if (!DualCourseAnnouncerForm)
        DualCourseAnnouncerForm = new TDualCourseAnnouncerForm(mainWindow);
    if (!DSTODForm)
        DSTODForm = new TDSTODForm(mainWindow);
    if (!DSTODEditForm)
        DSTODEditForm = new TDSTODEditForm(mainWindow);
    // A host that is null or has no such popup skips its block; the windows still exist and can be
    // reached through ToggleDisplay.
    if (QMenu* popup = DisplayMenuOf(hosts.singleCourse)) {
        InstallDisplayMenu(popup, QStringLiteral("AnnouncerScreen"), SingleCourseAnnouncerForm, {});
        InstallDisplayMenu(popup, QStringLiteral("DigitalScoreboard"), DSTimingForm, ShowImageDialog);
        InstallDisplayMenu(popup, QStringLiteral("PostingBoard"), DSPostingBoardForm,
                           [] { SetPostingBoardTeamInsteadOfClass(!DSPostingBoardForm->Model().TeamInsteadOfClass); });
        InstallDisplayMenu(popup, QStringLiteral("TimeOfDay"), DSTODForm, ShowTODEditor);
        if (QAction* team = popup->findChild<QAction*>(QStringLiteral("PostingBoardExtra")))
            team->setCheckable(true);
        if (auto* dak = hosts.singleCourse->Find<QPushButton>(QStringLiteral("DakControlButton")))
            dak->setEnabled(true);
    }
    // The posting board's "Team instead of Class" on either dual screen's menu.
    const auto postingTeam = [](QAction* team) {
        // The model's flag decides the new state, not the menu mark. Qt has already flipped a
        // checkable action before triggered arrives, so setChecked brings it back in step.
        // SetPostingBoardTeamInsteadOfClass marks the single course entry, hence the separate
        // marking here.
        const bool on = !DSPostingBoardForm->Model().TeamInsteadOfClass;
        SetPostingBoardTeamInsteadOfClass(on);
        team->setCheckable(true);
        team->setChecked(on);
    };
    if (QMenu* popup = DisplayMenuOf(hosts.dualCourse)) {
        InstallDualDisplayMenu(popup, QStringLiteral("Digital Scoreboard"), DualDSTimingForm,
                               {[](QAction*) { ShowDualImageDialog(); },
                                [](QAction* swap) {
                                    // The entry toggles its own mark; the board's halves follow it.
                                    DualDisplaysSwapped() = swap->isChecked();
                                    SwapDualDigitalScoreboardSides();
                                }});
        InstallDualDisplayMenu(popup, QStringLiteral("Announcer Screen"), DualCourseAnnouncerForm, {});
        InstallDualDisplayMenu(popup, QStringLiteral("Posting Board"), DSPostingBoardForm, {postingTeam});
        InstallDualDisplayMenu(popup, QStringLiteral("Time of Day (with optional text)"), DSTODForm, {});
    }
    if (QMenu* popup = DisplayMenuOf(hosts.dualDragCourse)) {
        // The drag race screen's swap entry reaches the board through its output interface.
        InstallDualDisplayMenu(popup, QStringLiteral("Digital Scoreboard"), DualDSTimingForm, {});
        InstallDualDisplayMenu(popup, QStringLiteral("Announcer Screen"), DualCourseAnnouncerForm, {});
        InstallDualDisplayMenu(popup, QStringLiteral("Posting Board"), DSPostingBoardForm, {postingTeam});
        InstallDualDisplayMenu(popup, QStringLiteral("Time of Day (with optional text)"), DSTODForm, {});
    }
}

void UninstallDisplays() {
    // Goes first, so that the timing outputs are detached before the windows behind them are
    // deleted.
    UnregisterDisplayOutputs();
    // Deleting null does nothing, so a second call gets through.
    delete DSTODEditForm;
    DSTODEditForm = nullptr;
    delete DSTODForm;
    DSTODForm = nullptr;
    delete SingleCourseAnnouncerForm;
    SingleCourseAnnouncerForm = nullptr;
    delete DualCourseAnnouncerForm;
    DualCourseAnnouncerForm = nullptr;
    delete DSPostingBoardForm;
    DSPostingBoardForm = nullptr;
    delete DSTimingForm;
    DSTimingForm = nullptr;
    delete DualDSTimingForm;
    DualDSTimingForm = nullptr;
    // Not a plain delete, because FreeDakForm first stores the chosen ports in Defaults.
    FreeDakForm();
    mainWindowOf = nullptr;
    currentSlotOf = nullptr;
    hostsOf = {};
}

namespace {
// Reads the globals at each call, as they change on install and uninstall. The result can be null,
// which Toggle and DisplayShowing accept.
TDisplayWindow* WindowOf(DisplayKind kind) {
    switch (kind) {
    case DisplayKind::Announcer:
        return SingleCourseAnnouncerForm;
    case DisplayKind::DualAnnouncer:
        return DualCourseAnnouncerForm;
    case DisplayKind::DigitalScoreboard:
        return DSTimingForm;
    case DisplayKind::DualDigitalScoreboard:
        return DualDSTimingForm;
    case DisplayKind::PostingBoard:
        return DSPostingBoardForm;
    case DisplayKind::TimeOfDay:
        return DSTODForm;
    }
    return nullptr;
}
} // namespace

bool DisplayShowing(DisplayKind kind) {
    TDisplayWindow* w = WindowOf(kind);
    return w && w->isVisible();
}

void ToggleDisplay(DisplayKind kind) {
    Toggle(WindowOf(kind));
}

void SwapDualDigitalScoreboardSides() {
    if (DualDSTimingForm) {
        DualDSTimingForm->Model().SwapSides();
        DualDSTimingForm->Draw();
    }
}

void ShowDualImageDialog() {
    TDSDisplayImageForm dialog(
        mainWindowOf, QStringLiteral("Dual Course Digital Scoreboard Display Image"),
        QStringLiteral("If an image is selected below it will display instead across BOTH of the Rankings section of "
                       "the Digital Scoreboard screen."),
        QStringLiteral("The image will be stretched/shrunk to fit the space, but the ideal dimensions are 1872 pixels "
                       "wide by 431 pixels high."),
        DefaultsControls.DualGraphicEdit);
    ShowModalForm(dialog);
}

void SetPostingBoardTeamInsteadOfClass(bool on) {
    // Model and menu mark are updated independently, so either the window or the single course
    // screen may be missing.
    if (DSPostingBoardForm)
        DSPostingBoardForm->Model().TeamInsteadOfClass = on;
    if (QMenu* popup = DisplayMenuOf(hostsOf.singleCourse))
        if (QAction* team = popup->findChild<QAction*>("PostingBoardExtra")) {
            team->setCheckable(true);
            // setChecked emits toggled but not triggered, so the menu handler that called this is
            // not entered again.
            team->setChecked(on);
        }
}

void ToggleTODDisplay() {
    Toggle(DSTODForm);
}

void ShowTODEditor() {
    if (DSTODEditForm)
        ShowModalForm(*DSTODEditForm);
}

void ShowDakControl() {
    if (!DakForm)
        return;
    // show does nothing on a window that is already visible; raise brings one hidden behind others
    // to the front.
    DakForm->show();
    DakForm->raise();
}

namespace {
// The Daktronics port boxes list the ports the timer set-up window lists.
void CopyPortItems() {
    QComboBox* timerPort = TimerPortList();
    if (!DakForm || !timerPort)
        return;
    QStringList ports;
    for (int i = 0; i < timerPort->count(); ++i)
        if (timerPort->itemText(i) != QStringLiteral("none"))
            ports << timerPort->itemText(i);
    // When the list is empty or holds none alone, the boxes keep their present items.
    if (!ports.isEmpty())
        DakForm->SetPortItems(ports);
}
} // namespace

void CreateDakForm(int port1, int port2) {
    if (!DakForm) {
        DakForm = new TDakForm(mainWindowOf);
        // When the set-up window's port watch replaces its lists, the Daktronics boxes follow once it is done.
        if (QComboBox* timerPort = TimerPortList()) {
            // Tells that a copy is already scheduled. It lives on the heap because the handlers
            // use it after this function returns, and it is freed when the form is destroyed.
            auto* pending = new bool(false);
            QObject::connect(DakForm, &QObject::destroyed, [pending] { delete pending; });
            const auto follow = [pending] {
                // Folds a burst of signals into one copy: if nine row changes come in a row, the
                // first schedules the copy and the other eight return here.
                if (*pending)
                    return;
                *pending = true;
                // The zero timer fires when control is back in the event loop, after the code
                // changing the list has finished. With DakForm as context it does not fire once
                // the form is gone, so the freed flag is not touched. The flag is cleared before
                // the copy, so a later change schedules another.
                QTimer::singleShot(0, DakForm, [pending] {
                    *pending = false;
                    CopyPortItems();
                });
            };
            QAbstractItemModel* items = timerPort->model();
            QObject::connect(items, &QAbstractItemModel::rowsInserted, DakForm, follow);
            QObject::connect(items, &QAbstractItemModel::rowsRemoved, DakForm, follow);
        }
    }
    // Has to come before the selections: a combo box that is not editable takes a text through
    // setCurrentText only if it is among its items.
    CopyPortItems();
    // Zero leaves the box's selection as it is; 3 selects the item 3.
    if (port1 != 0)
        DakForm->DakPortBox1->setCurrentText(QString::number(port1));
    if (port2 != 0)
        DakForm->DakPortBox2->setCurrentText(QString::number(port2));
}

void FreeDakForm() {
    if (!DakForm)
        return;
    // Read before the delete, since the boxes go with the form.
    Defaults.DakPortNum = StrToIntSafe(DakForm->DakPortBox1->currentText());
    Defaults.DakPort2Num = StrToIntSafe(DakForm->DakPortBox2->currentText());
    delete DakForm;
    DakForm = nullptr;
}

void ToDakButtonClick() {
    TDakCompSelectForm dialog(mainWindowOf);
    if (ShowModalForm(dialog) != mrOk)
        return;
    switch (dialog.ItemIndex()) {
    case 0: {
        const int slot = currentSlotOf ? currentSlotOf() : 0;
        // The order matters: with no competitors every slot is out of range, so this case is told
        // apart first, and the range test must pass before Race.Comp is indexed. Slots run from 1
        // to NumComps, so with 40 competitors 0 and 41 are refused; 0 is also what a missing
        // callback gives.
        if (Race.NumComps == 0) {
            MessageDlg(QStringLiteral("No competitors yet!"), mtConfirmation, mbOK);
        } else if (slot < 1 || slot > Race.NumComps) {
            MessageDlg(QStringLiteral("A competitor must be selected"), mtInformation, mbOK);
        } else if (Race.Comp[slot].Bib.trimmed().isEmpty()) {
            MessageDlg(QStringLiteral("Competitor has to have a bib to send to Dak!"), mtConfirmation, mbOK);
        } else {
            DakReceiver().CompToDak(Race.Comp[slot].Bib, 0);
        }
        break;
    }
    case 1:
        DakStartList(StartOfBlock(), EndOfBlock());
        break;
    case 2:
    case 3:
        // Both leader choices share this path and differ in the radio button. It is checked before
        // LeadersToDak, so slots connected directly to it have run by then; a missing button does
        // not stop the sending.
        if (InstallHost* screen = hostsOf.singleCourse) {
            if (auto* radio = screen->Find<QRadioButton>(dialog.ItemIndex() == 2 ? QStringLiteral("Run1ToDakRadio")
                                                                                 : QStringLiteral("TotalToDakRadio")))
                radio->setChecked(true);
            if (auto* model = dynamic_cast<SingleCourseModel*>(TimingScreens::Get(TimingScreenKind::SingleCourse)))
                model->LeadersToDak();
        }
        break;
    default:
        break;
    }
}
