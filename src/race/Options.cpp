/*
 * Lets the user edit the data folder, the automatic save interval and the backup settings in a
 * modal dialog. ShowOptionsDialog creates the form, and ShowModal fills the controls from Defaults
 * and DataFolder before showing it. Edits stay in the controls until OK, where BitBtn1Click checks
 * and stores them; Cancel closes without storing. A newly chosen folder waits in Label2 and is
 * confirmed only at OK, when the settings file is also copied to it.
 */
#include "race/Options.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TOptionsForm* OptionsForm = nullptr;

namespace {
const char* const Unit = "Options.cpp";

// A word-wrapped label for the long explanations; the parent widget owns it, so callers need not
// keep the pointer.
QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("OptionsForm");
    setWindowTitle("Options");
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);

    // Page 1: the data folder.
    auto* folderPage = new QWidget(PageControl1);
    auto* folderLayout = new QVBoxLayout(folderPage);
    folderLayout->addWidget(Text("Default Folder for Data Files (races):", folderPage));
    auto* folderRow = new QHBoxLayout;
    Label2 = new QLabel(folderPage);
    Label2->setObjectName("Label2");
    ChangeButton = new QToolButton(folderPage);
    ChangeButton->setObjectName("ChangeButton");
    ChangeButton->setText("Change");
    folderRow->addWidget(Label2, 1);
    folderRow->addWidget(ChangeButton);
    folderLayout->addLayout(folderRow);
    folderLayout->addStretch();
    PageControl1->addTab(folderPage, "Default Folder");

    // Page 2: automatic save and backups.
    auto* savePage = new QWidget(PageControl1);
    auto* saveLayout = new QGridLayout(savePage);
    // The next free grid row. Only the last widget of a line advances it, so a caption and its
    // field share one row.
    int row = 0;
    saveLayout->addWidget(Text("To reduce the risk of losing data the software automatically saves the race based on "
                               "the setting below. ",
                               savePage),
                          row++, 0, 1, 4);
    saveLayout->addWidget(
        Text("It can be set as low as 1 second, but be very careful when below 10 seconds.", savePage), row++, 0, 1, 4);
    saveLayout->addWidget(Text("Seconds between saves : ", savePage), row, 0);
    SecondsPerSaveEdit = new QLineEdit(savePage);
    SecondsPerSaveEdit->setObjectName("SecondsPerSaveEdit");
    saveLayout->addWidget(SecondsPerSaveEdit, row++, 1);
    saveLayout->addWidget(Text("Notes:", savePage), row++, 0, 1, 4);
    saveLayout->addWidget(
        Text("The auto save feature cannot be turned off but can be set as high as 3600 seconds (1 hour)", savePage),
        row++, 0, 1, 4);
    saveLayout->addWidget(Text("The race data is automatically saved whenever the software is closed", savePage), row++,
                          0, 1, 4);
    saveLayout->addWidget(Text("Backup every", savePage), row, 0);
    ComboBox2 = new QComboBox(savePage);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->addItems(
        {"never", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "25", "30", "35", "40", "45", "60"});
    // Only a choice from the list: every key is swallowed.
    ComboBox2->installEventFilter(this);
    saveLayout->addWidget(ComboBox2, row, 1);
    saveLayout->addWidget(Text("minutes", savePage), row, 2);
    SpeedButton1 = new QToolButton(savePage);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("About Backups");
    saveLayout->addWidget(SpeedButton1, row++, 3);
    saveLayout->addWidget(Text("(it only backs up if the data has changed)", savePage), row++, 0, 1, 4);
    saveLayout->addWidget(Text("Number of Backups to keep", savePage), row, 0);
    ComboBox3 = new QComboBox(savePage);
    ComboBox3->setObjectName("ComboBox3");
    // Unlike the minutes list, this box accepts a typed number. NoInsert keeps that number out of
    // the list, and OK reads it from the current text.
    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->addItems({"5", "10", "20", "50", "Unlimited"});
    saveLayout->addWidget(ComboBox3, row++, 1);
    saveLayout->setRowStretch(row, 1);
    PageControl1->addTab(savePage, "Save / Backup Time");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = NamedButton(this, "BitBtn1", "OK", buttons);
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, "BitBtn2", "Cancel", buttons);
    layout->addLayout(buttons);

    connect(ChangeButton, &QToolButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { ChangeButtonClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SpeedButton1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded(Unit, __LINE__, [this] { BitBtn1Click(); }); });
    // Closes without touching Defaults or DataFolder, so whatever was changed in the controls is
    // dropped with the form.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Returning true ends the handling of the event, so the minutes box never sees a key and its value
// changes only by other input such as the mouse. All other events go on to the base class.
bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBox2 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TOptionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Also when the dialog is shown by other means than ShowModal; filling it twice changes nothing.
    if (!event->spontaneous())
        Guarded(Unit, __LINE__, [this] { FormShow(); });
}

int TOptionsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

// Loads the current settings into the controls and returns to the first page. It must stay
// repeatable, since ShowModal calls it and the show event then calls it again.
void TOptionsForm::FormShow() {
    PageControl1->setCurrentIndex(0);
    Label2->setText(DataFolder);
    SecondsPerSaveEdit->setText(QString::number(Defaults.SecondsPerSave));
    // 0 minutes means no backups and is shown as "never", the first entry. OK turns that word back
    // into 0, because StrToIntSafe gives 0 for text that is no number.
    if (Defaults.MinutesPerBackup == 0) {
        ComboBox2->setCurrentIndex(0);
    } else {
        const int at = ComboBox2->findText(QString::number(Defaults.MinutesPerBackup));
        // A value the list does not offer is still shown as it stands.
        if (at >= 0) {
            ComboBox2->setCurrentIndex(at);
        } else {
            // A stored 12, for example, is not among the 19 entries, so it is appended and
            // selected as index 19. The second fill then finds it with findText and adds no
            // duplicate.
            ComboBox2->addItem(QString::number(Defaults.MinutesPerBackup));
            ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
        }
    }
    // Two stored values have a special display: 0 appears as "10", so pressing OK then stores 10,
    // and 999 stands for "Unlimited". BitBtn1Click makes the reverse change for 999, so both
    // places must use the same number and word.
    if (Defaults.BackupsToKeep == 0)
        ComboBox3->setCurrentText("10");
    else if (Defaults.BackupsToKeep == 999)
        ComboBox3->setCurrentText("Unlimited");
    else
        ComboBox3->setCurrentText(QString::number(Defaults.BackupsToKeep));
}

// Changes only the label. The picker starts from the folder shown, which may be an earlier choice
// not yet confirmed; a cancelled or empty choice leaves the label as it was.
void TOptionsForm::ChangeButtonClick() {
    QString folder = Label2->text();
    if (SelectFolderDialog("Default Folder for Data Files (races):", folder) && !folder.isEmpty()) {
        // Trailing slashes are cut so that the comparison with DataFolder and the joined
        // "/Defaults.xml" path work on a uniform form: "/races//" becomes "/races". The size test
        // keeps the root folder "/" from becoming empty.
        while (folder.size() > 1 && folder.endsWith('/'))
            folder.chop(1);
        Label2->setText(folder);
    }
}

void TOptionsForm::SpeedButton1Click() {
    QString text = "Automatic Backups:\r\rThis option will periodically make a backup of the current race file.\r\r"
                   "Backups are created in a sub folder of the Default Folder called\r'Backups'. A sequence number is "
                   "added to the file name as backups\rare created.\r\rBackups are only made if the data has changed "
                   "since the last backup.\rYou may select how many backups will be kept for each file.\r\rIf a backup "
                   "is needed simply open it from the Backups folder. To work\rout which file to use it may be useful "
                   "to look at the date and time\rthe file was created, or the file size.";
    // Backups of a race outside the data folder go to a folder of their own inside 'Backups' (BackupFolderFor),
    // so the user is told where to look.
    text += "\r\rA race kept outside the Default Folder has its backups in a folder of\rits own inside 'Backups', "
            "named after the race's folder and a short\rcode (such as 'Races-1a2b3c4d'), so that races of the same "
            "name in\rdifferent folders keep their backups apart.";
    // The exact backup folder can be named only when the race in use has a file name.
    if (!RaceHeader.FileNameLabel.isEmpty())
        text += "\r\rBackups of the race in use are in:\r" + BackupFolderFor(RaceHeader.FileNameLabel);
    MessageDlg(text, mtInformation, mbOK);
}

void TOptionsForm::BitBtn1Click() {
    // Text that is no number gives 0 and so fails the range test, just as an empty field does.
    const int seconds = StrToIntSafe(SecondsPerSaveEdit->text());
    if (seconds >= 1 && seconds <= 3600) {
        Defaults.SecondsPerSave = seconds;
    } else {
        // A refused value keeps the former interval. The method does not stop here: the backup
        // settings and the folder are still handled, and the dialog closes.
        MessageDlg("Save time must be in the range of 1 to 3600 seconds!", mtError, mbOK);
        SecondsPerSaveEdit->setText(QString::number(Defaults.SecondsPerSave));
    }
    Defaults.MinutesPerBackup = StrToIntSafe(ComboBox2->currentText());
    // "Unlimited" is stored as 999. Other text that is no number becomes 0, which FormShow
    // displays as "10".
    Defaults.BackupsToKeep = ComboBox3->currentText() == "Unlimited" ? 999 : StrToIntSafe(ComboBox3->currentText());

    const QString folder = Label2->text();
    // The question appears only when the folder differs from the one in use. Declining it keeps
    // the old folder, while the settings stored above remain changed.
    if (folder != DataFolder && MessageDlg("Change the data folder from:\r\r" + DataFolder + "\r\r" + "to:" + "\r\r" +
                                               folder + "\r\r" + "Are you sure?",
                                           mtConfirmation, mbOKCancel) == mrOk) {
        GetMyDocumentsPath();
        // Built from the old folder, so this must come before DataFolder is reassigned below.
        const QString settings = DataFolder + "/Defaults.xml";
        if (QFile::exists(settings)) {
            // Creates the new folder with any missing parents; without it the target file could
            // not be created there.
            QDir().mkpath(folder);
            const QString copied = folder + "/Defaults.xml";
            // The copy holds the live-results password as the original does: readable by its owner only,
            // from before the first byte reaches it.
            QFile target(copied);
            // Opening for append creates a missing file but leaves the content of an existing one
            // in place. The file then exists when its permissions are set, ahead of the copy.
            if (target.open(QIODevice::WriteOnly | QIODevice::Append))
                target.close();
            QFile::setPermissions(copied, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // The message appears only when the whole file was copied. The folder is switched
            // below in either case, also when there was no settings file to copy.
            if (CopyFileChecked(settings, copied)) {
                MessageDlg("Defaults file has been copied to the new data location\r\rChange will take effect once "
                           "software is restarted",
                           mtInformation, mbOK);
            }
        }
        // From here on the running program uses the new folder, and the next line records it in
        // collapsed form for later.
        DataFolder = folder;
        WriteDataFolder(CollapseMyDocuments(folder));
    }
    done(mrOk);
}

int ShowOptionsDialog(QWidget* parent) {
    // OptionsForm is set only while the dialog is open. ShowModal returns after the dialog has
    // closed, so the result is taken first, then the form is deleted and the global pointer
    // cleared to leave no dangling address.
    OptionsForm = new TOptionsForm(parent);
    const int result = OptionsForm->ShowModal();
    delete OptionsForm;
    OptionsForm = nullptr;
    return result;
}
