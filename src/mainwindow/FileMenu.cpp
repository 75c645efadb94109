// The race files of the File menu: new, open, the recent races, save, save as, copy and exit, and the rules that
// keep a race whose file could not be read from being written over that file.

#include "mainwindow/FileMenu.h"

#include "mainwindow/HeaderPage.h"

#include "mainwindow/Main.h"
#include "online/UploadQueue.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"

#include <QAction>
#include <QDateEdit>
#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

namespace {
const char* const UnitName = "Main";
const QString ProductWord = QStringLiteral("Gondrel");

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}
} // namespace

QString FolderOf(const QString& path) {
    if (path.isEmpty())
        return QString();
    return QFileInfo(path).absolutePath();
}

bool RaceFileLoadFailed() {
    return LastLoadFailed && !RaceHeader.FileNameLabel.isEmpty() &&
           QFileInfo(RaceHeader.FileNameLabel) == QFileInfo(LastFailedRaceFile);
}

namespace {
// The race file in use was read whole but cannot be saved where it is (read-only): the race in memory is that
// file's race, kept from saves over it as a failed load is.
bool RaceFileInUseIsReadOnly() {
    return !ReadOnlyRaceFile.isEmpty() && !RaceHeader.FileNameLabel.isEmpty() &&
           QFileInfo(RaceHeader.FileNameLabel) == QFileInfo(ReadOnlyRaceFile);
}
} // namespace

QString RaceFileFilter() {
    return QStringLiteral("Gondrel Race  (Gondrel *.xml) (*.xml);;All Files  (*.*) (*)");
}

QString NewRaceFileName(const QString& chosenPath) {
    const QString name = NameOf(chosenPath);
    if (name.left(ProductWord.size()).compare(ProductWord, Qt::CaseInsensitive) == 0)
        return name;
    return ProductWord + QStringLiteral(" ") + name;
}

// ---------------------------------------------------------------------------------------------------------
// File menu

bool TMainForm::SaveRaceInItsFolder() {
    return SaveRaceFile(FolderOf(RaceHeader.FileNameLabel));
}

bool TMainForm::SaveBeforeReplacing() {
    if (RaceHeader.FileNameLabel.isEmpty())
        return true;
    if (RaceFileLoadFailed())
        return OfferSaveAsForUnreadableRace();
    return SaveRaceInItsFolder();
}

// A race whose file could not be read is never saved over that file, so whatever it holds now (what was read
// of a cut-short file, or what was typed since) would be lost without a word when the race is closed or
// replaced. The user may keep it under a new name first.
bool TMainForm::OfferSaveAsForUnreadableRace() {
    if (!RaceFileLoadFailed())
        return true;
    if (Race.NumComps == 0 && Race.NumHiddenComps == 0 && Race.Comp[MaxCompSlots].Bib.isEmpty())
        return true;
    // A read-only file was read whole: the reason is that it cannot be written, not that it could not be read.
    const QString why = RaceFileInUseIsReadOnly()
                            ? ReadOnlyRaceFileMessage(RaceHeader.FileNameLabel)
                            : "The race file '" + RaceHeader.FileNameLabel +
                                  "' could not be read when it was opened, so this race is not saved over it.";
    const int answer =
        MessageDlg(why + "\r\r" + "Save this race under a new name first?", mtConfirmation, mbYesNoCancel);
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    SaveAs1Click();
    return !RaceFileLoadFailed();
}

void TMainForm::OpenRaceFile(const QString& fileName) {
    ClearRace(Race);
    // A file that failed to open is not one of the races used last.
    if (!LoadRaceFile(fileName))
        return;
    AddRecentRace(Defaults, fileName);
    BuildRecentRaceMenu();
}

namespace {
// A name typed without an extension gets ".xml", as the race dialogs' default extension.
QString WithRaceExtension(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".xml");
}
} // namespace

void TMainForm::New1Click() {
    if (CheckIfTiming())
        return;
    QString finalPath;
    for (;;) {
        QString chosen;
        // Always offered in the default folder (which Save As may have moved), as File > Open does.
        if (!SaveFileDialog(QStringLiteral("New Gondrel Race"), DefaultFolder, RaceFileFilter(), chosen))
            return;
        chosen = WithRaceExtension(chosen);
        // The name the race will finally have, with the product word in front, is the one that must be new:
        // otherwise the empty race would be written over an existing race file of that name.
        finalPath = FolderOf(chosen) + "/" + NewRaceFileName(chosen);
        QString existing;
        if (QFileInfo::exists(chosen))
            existing = chosen;
        else if (QFileInfo::exists(finalPath))
            existing = finalPath;
        if (existing.isEmpty())
            break;
        if (MessageDlg("File '" + existing + "' already exists" + "\r\r" +
                           "You need to give a unique name for the race",
                       mtWarning, mbOKCancel) != mrOk)
            return;
    }
    // A race that could not be written is kept rather than emptied.
    if (!SaveBeforeReplacing())
        return;
    ClearRace(Race);
    RaceHeader.FileNameLabel = finalPath;
    RaceHeader.RaceDatePicker = ClockNow().date();
    HeaderToControls();
    SaveRaceFile(FolderOf(finalPath));
    AddRecentRace(Defaults, finalPath);
    BuildRecentRaceMenu();
    PageControl1->setVisible(true);
    PageControl1->setCurrentWidget(HeaderPage);
    OpenDialogFolder = FolderOf(finalPath);
    SetCaption();
    HeaderPage->RaceDatePicker->setFocus();
}

void TMainForm::Open1Click(bool fromMenu) {
    if (CheckIfTiming())
        return;
    QString chosen;
    if (!OpenFileDialog(QStringLiteral("Open Gondrel Race File"), DefaultFolder,
                        QStringLiteral("Gondrel Race File (*.xml)"), chosen))
        return;
    // A file that is not a race file is found out while the open race is still in the window.
    if (!CheckRaceFileBeforeOpen(chosen))
        return;
    if (fromMenu && !SaveBeforeReplacing())
        return;
    OpenRaceFile(chosen);
}

void TMainForm::Reopen1Click(QAction* item) {
    if (!item)
        return;
    const int n = StrToIntSafe(item->text().mid(1, 1));
    if (n < 1 || n > 5)
        return;
    const QString entry = Defaults.RecentRace[n + 1];
    if (entry.isEmpty())
        return;
    if (CheckIfTiming())
        return;
    if (!QFileInfo::exists(entry)) {
        MessageDlg(entry + "\r\r" + "File not found!", mtWarning, mbOK);
        return;
    }
    if (!CheckRaceFileBeforeOpen(entry))
        return;
    if (!SaveBeforeReplacing())
        return;
    OpenRaceFile(entry);
}

void TMainForm::RebuildRecentRaceMenu(const QStringList& captions) {
    for (QAction* a : recentItems) {
        FileRace1->removeAction(a);
        a->deleteLater();
    }
    recentItems.clear();
    delete recentLeadSeparator;
    // The races used last stand after "P&rinter Setup" behind a separator of their own, before the fixed separator
    // and "E&xit".
    if (!captions.isEmpty()) {
        recentLeadSeparator = new QAction(FileRace1);
        recentLeadSeparator->setSeparator(true);
        FileRace1->insertAction(RecentSeparator, recentLeadSeparator);
    }
    for (const QString& caption : captions) {
        // The path may hold "&": doubled so that only the number is the access key.
        QString shown = caption;
        const int blanks = int(shown.indexOf(QStringLiteral("  ")));
        if (blanks > 0)
            shown = shown.left(blanks + 2) + shown.mid(blanks + 2).replace(QStringLiteral("&"), QStringLiteral("&&"));
        auto* action = new QAction(shown, FileRace1);
        action->setObjectName(QStringLiteral("RecentRace%1").arg(recentItems.size() + 1));
        FileRace1->insertAction(RecentSeparator, action);
        connect(action, &QAction::triggered, this,
                [this, action] { Guarded(UnitName, __LINE__, [this, action] { Reopen1Click(action); }); });
        recentItems.append(action);
    }
}

void TMainForm::Save2Click() {
    if (!SaveRaceFile(FolderOf(RaceHeader.FileNameLabel))) {
        // Refused without a message of its own: the file is read-only, or it could not be read whole when it was
        // opened, so the race here is not all of that file's race. Writing it there would lose the rest; Save As
        // keeps both.
        if (!RaceFileLoadFailed())
            return;
        const QString why =
            RaceFileInUseIsReadOnly()
                ? ReadOnlyRaceFileMessage(RaceHeader.FileNameLabel)
                : "The race was not saved to " + RaceHeader.FileNameLabel + "\r\r" +
                      "That file could not be read whole when it was opened, so the race here is only what" + "\r" +
                      "could be read of it, and saving it there would replace the rest of that file's race.";
        if (MessageDlg(why + "\r\r" + "Save this race under a different name now (Save As)?", mtWarning, mbYesNo) ==
            mrYes)
            SaveAs1Click();
        return;
    }
    MessageDlg("Race Saved as : " + RaceHeader.FileNameLabel + "\r\r" +
                   "Note: To reduce the risk of losing data the current" + "\r" +
                   "Race is automatically saved every minute and when " + "\r" + "exiting the software",
               mtInformation, mbOK);
}

void TMainForm::SaveAs1Click() {
    int keepRegistration = mrYes;
    if (Race.RTRaceID != 0) {
        keepRegistration = MessageDlg(
            QStringLiteral("Should the New Race keep the Brisvane Registration?\r\rIn other words if you are using "
                           "'save as' to move the race to a different\rcomputer choose 'Yes', and if you are using "
                           "'save as' to make a\rdifferent race, choose 'No'"),
            mtConfirmation, mbYesNoCancel);
        if (keepRegistration != mrYes && keepRegistration != mrNo)
            return;
    }
    QString chosen;
    for (;;) {
        chosen.clear();
        if (!SaveFileDialog(QStringLiteral("Save As . ."), DataFolder, RaceFileFilter(), chosen))
            return;
        chosen = WithRaceExtension(chosen);
        if (!QFileInfo::exists(chosen))
            break;
        if (MessageDlg("File '" + chosen + "' already exists" + "\r\r" + "Do you want to replace it ?", mtWarning,
                       mbYesNo) == mrYes)
            break;
    }
    DefaultFolder = FolderOf(chosen);
    RaceHeader.FileNameLabel = chosen;
    SaveRaceFile(DefaultFolder);
    AddRecentRace(Defaults, chosen);
    BuildRecentRaceMenu();
    SetCaption();
    SaveDefaults();
    if (keepRegistration == mrNo) {
        ResetUploadIds(Race);
        SaveRaceFile(DefaultFolder);
    }
}

void TMainForm::Tospecify1Click() {
    const QString name = NameOf(RaceHeader.FileNameLabel);
    QString chosen;
    QString target;
    for (;;) {
        chosen = name;
        if (!SaveFileDialog(QStringLiteral("Save File To (Race)"),
                            SaveDialogFolder.isEmpty() ? DataFolder : SaveDialogFolder, RaceFileFilter(), chosen))
            return;
        // Only the folder of the choice counts: the copy keeps the race's own file name.
        target = FolderOf(chosen) + "/" + name;
        if (!QFileInfo::exists(target) || QFileInfo(target) == QFileInfo(RaceHeader.FileNameLabel))
            break;
        if (MessageDlg("File '" + target + "' already exists" + "\r\r" + "Do you want to replace it ?", mtWarning,
                       mbYesNo) == mrYes)
            break;
    }
    SaveDialogFolder = FolderOf(chosen);
    SaveRaceInItsFolder();
    SaveRaceFile(FolderOf(chosen));
}

void TMainForm::Exit1Click() {
    SaveRaceInItsFolder();
    close();
}
