/*
 * Runs the import dialog, from choosing a data file to adding its records to the race. ShowModal
 * calls FormShow, which asks for the file; ReadImportFile then sizes the column table and the
 * preview, and RunImport(1) fills the preview with data. OK stores the settings and calls
 * RunImport(2), which takes the column uses from row 1 of the preview, so that row must stay in
 * step with the drop-down lists. While filling is set, changes made by code do not run the click
 * handlers. A file that cannot be used sets CloseWanted, and Timer1 then closes the window.
 */
#include "mainwindow/Import.h"

#include "mainwindow/ImportLib.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/Defaults.h"
#include "race/Lib.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// Handed to Guarded together with __LINE__, so that a failure can be traced to the handler it came
// from.
const char* const Unit = "Import.cpp";
const int PreviewDataRows = 5; // rows 2..6

const QString LockedText = QStringLiteral("File is locked by another application!");
// Qt applies the last bracketed pattern: "(*)" lists files without an extension too, which "*.*" would hide.
const QString DataFileFilter = QStringLiteral("CSV files (*.csv);;Text files (*.txt);;Any File (*.*) (*)");
const QString SettingsFilter = QStringLiteral("Import Settings  (*.GondrelImport)");

QLabel* BoldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* WrappedLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QToolButton* SpeedButton(const QString& name, const QString& caption) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(caption);
    return button;
}
} // namespace

// Most controls are made without a parent; the layouts hand them to the form, which then deletes
// them. The signals are connected at the very end, so the starting values set here run no handler.
TImportForm::TImportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import"));

    Label5 = BoldLabel(QStringLiteral("Step 1"));
    Label6 = WrappedLabel(QStringLiteral("Set the items below to define the format of the file. View the general "
                                         "layout in the preview at the bottom of the screen."));
    Label7 = BoldLabel(QStringLiteral("Step 2"));
    Label8 = WrappedLabel(QStringLiteral("Define what each column in the file is used for by clicking on a cell in "
                                         "the 'Used for' column and selecting from the dropdown. A '--' means the "
                                         "column will be ignored"));

    GroupBox2 = new QGroupBox(QStringLiteral("Define delimiter and columns"));
    // The item order matters: the index is stored as ImportOptions.Delimiter and passed to
    // ImportSeparator, with 0 for comma and 1 for tab.
    SeparatorRadioGroup =
        new TRadioGroup(QString(), {QStringLiteral("Comma Separated"), QStringLiteral("Tab Separated")});
    SeparatorRadioGroup->setObjectName(QStringLiteral("SeparatorRadioGroup"));
    SeparatorRadioGroup->SetItemIndex(0);
    // The index is stored as ImportOptions.Overwrite and passed to ImportRecords, so the three
    // items must keep their places 0 to 2.
    DuplicatesRadio =
        new TRadioGroup(QString(), {QStringLiteral("Don't overwrite when find a duplicate by bib"),
                                    QStringLiteral("Update (only change imported fields)"), QStringLiteral("Replace")});
    DuplicatesRadio->setObjectName(QStringLiteral("DuplicatesRadio"));
    DuplicatesRadio->SetItemIndex(0);
    Label1 = new QLabel(QStringLiteral("Lines to ignore"));
    LinesToIgnore = new QLineEdit(QStringLiteral("0"));
    LinesToIgnore->setObjectName(QStringLiteral("LinesToIgnore"));
    // The number can only be changed through the arrows of UpDown1, whose handler copies its value
    // here. Reading the file uses this text, not the spin box.
    LinesToIgnore->setReadOnly(true);
    LinesToIgnore->setMaximumWidth(50);
    UpDown1 = new QSpinBox;
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // FormShow and LoadButtonClick clamp the stored number to this same range before setting it.
    UpDown1->setRange(0, 100);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->setFixedWidth(18); // only its arrows show: the number is in LinesToIgnore
    Label4 = WrappedLabel(QStringLiteral("Often there are lines at the top of a file before the data begins. If so, "
                                         "use this to ignore as many lines as needed. Make sure the first line of "
                                         "real data shows up in the preview below!"));

    FieldDefine = new QTableWidget(0, 2);
    FieldDefine->setObjectName(QStringLiteral("FieldDefine"));
    FieldDefine->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Used for:")});
    FieldDefine->verticalHeader()->setVisible(false);
    FieldDefine->horizontalHeader()->setStretchLastSection(true);
    FieldDefine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No typing into the table: a use is chosen from the drop-down list of its cell.
    FieldDefine->installEventFilter(this);

    SpeedButton1 = SpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("Clear All Columns"));
    USCSADownloadHelpButton =
        SpeedButton(QStringLiteral("USCSADownloadHelpButton"), QStringLiteral("About Importing Times"));
    LoadButton = SpeedButton(QStringLiteral("LoadButton"), QStringLiteral("Load Settings"));
    SaveButton = SpeedButton(QStringLiteral("SaveButton"), QStringLiteral("Save Settings"));

    GroupBox1 = new QGroupBox(QStringLiteral("Preview"));
    Preview = new TStringGrid;
    Preview->setObjectName(QStringLiteral("Preview"));
    // Two heading rows come before the data: row 0 has the column captions, row 1 what each column
    // is used for.
    Preview->SetRowCount(2 + PreviewDataRows);
    Preview->SetFixedRows(2);
    Preview->SetColCount(0);
    Preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);

    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is not started here; RequestClose does that when the window has to close.
    Timer1->setInterval(10);

    // Layout.
    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(Label1);
    linesRow->addWidget(LinesToIgnore);
    linesRow->addWidget(UpDown1);
    linesRow->addStretch();
    auto* formatBox = new QVBoxLayout;
    formatBox->addWidget(SeparatorRadioGroup);
    formatBox->addWidget(DuplicatesRadio);
    formatBox->addLayout(linesRow);
    formatBox->addWidget(Label4);
    auto* columnsBox = new QVBoxLayout;
    columnsBox->addWidget(FieldDefine);
    auto* columnButtons = new QHBoxLayout;
    columnButtons->addWidget(SpeedButton1);
    columnButtons->addWidget(USCSADownloadHelpButton);
    columnButtons->addWidget(LoadButton);
    columnButtons->addWidget(SaveButton);
    columnsBox->addLayout(columnButtons);
    auto* group2 = new QGridLayout(GroupBox2);
    group2->addWidget(Label5, 0, 0);
    group2->addWidget(Label6, 1, 0);
    group2->addLayout(formatBox, 2, 0);
    group2->addWidget(Label7, 0, 1);
    group2->addWidget(Label8, 1, 1);
    group2->addLayout(columnsBox, 2, 1);
    auto* group1 = new QVBoxLayout(GroupBox1);
    group1->addWidget(Preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox2, 3);
    layout->addWidget(GroupBox1, 2);
    layout->addLayout(buttons);
    resize(820, 640);

    connect(SeparatorRadioGroup, &TRadioGroup::Changed, this, [this] {
        // FormShow and LoadButtonClick set the separator under filling and read the file
        // themselves afterwards. Without this test the file would be read once more in between,
        // with only part of the settings in place.
        if (!filling)
            Guarded(Unit, __LINE__, [this] { SeparatorRadioGroupClick(); });
    });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        if (filling)
            return;
        // The text has to be renewed before LinesToIgnoreChange runs, because ReadRecords takes
        // the number of lines from it.
        LinesToIgnore->setText(QString::number(value));
        Guarded(Unit, __LINE__, [this] { LinesToIgnoreChange(); });
    });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SpeedButton1Click(); }); });
    connect(USCSADownloadHelpButton, &QToolButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { USCSADownloadHelpButtonClick(); }); });
    connect(LoadButton, &QToolButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { LoadButtonClick(); }); });
    connect(SaveButton, &QToolButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SaveButtonClick(); }); });
    // OKButtonClick is not wrapped here: it guards its own work, since it still has to close the
    // window after a failure.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded(Unit, __LINE__, [this] { Timer1Timer(); }); });
}

// FormShow runs before the window is shown modally, so it cannot end the dialog itself. It calls
// RequestClose instead, and the timer closes the window once events are being handled.
int TImportForm::ShowModal() {
    Guarded(Unit, __LINE__, [this] { FormShow(); });
    return ShowModalForm(*this);
}

bool TImportForm::eventFilter(QObject* watched, QEvent* event) {
    // Every key press in the column table is discarded, also in its drop-down lists.
    if (event->type() == QEvent::KeyPress) {
        const QWidget* widget = qobject_cast<QWidget*>(watched);
        // isAncestorOf is false for the widget itself, so the table needs its own test beside the
        // one for the lists inside it.
        if (widget && (widget == FieldDefine || FieldDefine->isAncestorOf(widget)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The flag takes effect at once, so callers can skip the preview, while the window closes with
// mrCancel at the next timer tick. Calling it twice does no harm: the timer just starts over.
void TImportForm::RequestClose() {
    CloseWanted = true;
    Timer1->start();
}

void TImportForm::FormShow() {
    QString chosen;
    const QString folder = MainForm ? MainForm->ImportDataPath : QString();
    if (!OpenFileDialog(QStringLiteral("Import from..."), folder, DataFileFilter, chosen) || chosen.isEmpty()) {
        RequestClose();
        return;
    }
    if (FileInUse(chosen)) {
        MessageDlg(chosen + "\r\r" + LockedText, mtWarning, mbOK);
        RequestClose();
        return;
    }
    // Set only after the file has passed the checks above. The other handlers take an empty
    // FileName to mean that there is nothing to read yet.
    FileName = chosen;
    if (MainForm)
        MainForm->ImportDataPath = QFileInfo(chosen).absolutePath();
    {
        // The stored settings go into the controls without running their handlers; the file is
        // read once, below, when all of them are in place.
        BusyGuard fillingGuard(filling);
        // Any stored delimiter other than 0 is shown as tab separated.
        SeparatorRadioGroup->SetItemIndex(ImportOptions.Delimiter == 0 ? 0 : 1);
        const int lines = qBound(0, ImportOptions.LinesToIgnore, 100);
        UpDown1->setValue(lines);
        LinesToIgnore->setText(QString::number(ImportOptions.LinesToIgnore));
        DuplicatesRadio->SetItemIndex(qBound(0, ImportOptions.Overwrite, 2));
    }
    // A failure while reading is logged and closes the window, as an empty file does.
    if (!Guarded(Unit, __LINE__, [this] { ReadImportFile(); }))
        RequestClose();
    // ReadImportFile may have asked for closing without failing, for instance for an empty file;
    // there is then nothing to preview.
    if (!CloseWanted)
        Guarded(Unit, __LINE__, [this] { RunImport(1); });
}

// Reads the file afresh on each call, so the preview and the import each see it as it is at that
// moment. False means that the user has been told and closing was requested. An unreadable file
// throws instead, which ends the work of the Guarded call around it.
bool TImportForm::ReadRecords(QStringList& records) {
    records.clear();
    QString text;
    const ImportFileStatus status = ReadImportDataFile(FileName, text);
    if (status == ImportFileStatus::Unreadable)
        throw std::runtime_error("the import file cannot be read");
    if (status == ImportFileStatus::NotText) {
        // A picture or a spreadsheet picked by mistake: nothing of it is shown or imported.
        MessageDlg(ImportNotTextMessage(FileName), mtError, mbOK);
        RequestClose();
        return false;
    }
    records =
        ImportRecordLines(text, StrToIntSafe(LinesToIgnore->text()), ImportSeparator(SeparatorRadioGroup->ItemIndex()));
    return true;
}

// n is the column number counted from 1 and must be the number of the row being added. The change
// handler keeps n for good, so rows may only be removed from the end or all together; taking one
// out of the middle would make later lists change the wrong preview column.
void TImportForm::AddFieldDefineRow(int n, const QString& use) {
    const int row = FieldDefine->rowCount();
    FieldDefine->insertRow(row);
    auto* key = new QTableWidgetItem(QStringLiteral("Column ") + QString::number(n));
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    FieldDefine->setItem(row, 0, key);
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("FieldDefineUse") + QString::number(n));
    QStringList items = FieldDefineGetPickList();
    if (!items.contains(use))
        items.append(use); // a use from a settings file or another race type stays shown as stored
    combo->addItems(items);
    // The use is in the list by now, so the index is valid. It is set before the signal is
    // connected, so building a row does not count as a change by the user.
    combo->setCurrentIndex(int(items.indexOf(use)));
    combo->installEventFilter(this);
    FieldDefine->setCellWidget(row, 1, combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] {
        if (!filling)
            Guarded(Unit, __LINE__, [this, n] { FieldDefineChange(n); });
    });
}

// Fits the table and the preview headings to the columns found with the current separator and
// ignored lines. It leaves the data rows alone, so callers follow it with RunImport(1).
void TImportForm::ReadImportFile() {
    QStringList records;
    if (!ReadRecords(records))
        return;
    NumColumns = ImportColumnCount(records, ImportSeparator(SeparatorRadioGroup->ItemIndex()));
    if (NumColumns == 0) {
        MessageDlg(QStringLiteral("File is empty or doesn't contain any data"), mtError, mbOK);
        RequestClose();
        return;
    }
    BusyGuard fillingGuard(filling);
    // Rows that still fit keep the use chosen in them; only the missing ones are built from
    // ImportOptions. With 5 rows and a file of 7 columns, columns 1 to 5 stay as they are and 6
    // and 7 get their stored use.
    while (FieldDefine->rowCount() > NumColumns)
        FieldDefine->removeRow(FieldDefine->rowCount() - 1);
    for (int n = FieldDefine->rowCount() + 1; n <= NumColumns; ++n)
        AddFieldDefineRow(n, ImportColumnUse(ImportOptions, n));
    Preview->SetColCount(NumColumns);
    for (int n = 1; n <= NumColumns; ++n) {
        Preview->SetCell(n - 1, 0, QStringLiteral("  Column ") + QString::number(n));
        // The leading blanks are only for looks; PreviewUses and FieldDefineChange trim them off
        // again.
        Preview->SetCell(n - 1, 1, QStringLiteral("   ") + FieldDefineUse(n));
    }
}

// These texts, not the drop-down lists, decide what is imported and stored. The list has one entry
// for each preview column, in file order.
QStringList TImportForm::PreviewUses() const {
    QStringList uses;
    for (int col = 0; col < Preview->ColCount(); ++col)
        uses << TrimText(Preview->Cell(col, 1));
    return uses;
}

// Mode 1 fills the preview; any other mode imports. False is returned only for an import that did
// not complete, which makes OKButtonClick keep the window open. A file that is not text returns
// true, as RequestClose has already dealt with it.
bool TImportForm::RunImport(int mode) {
    QStringList records;
    if (!ReadRecords(records))
        return true;
    const QChar separator = ImportSeparator(SeparatorRadioGroup->ItemIndex());
    if (mode == 1) {
        // Cleared first because the new data may have fewer rows or fields: with 3 records, rows 2
        // to 4 are filled and rows 5 and 6 must not keep old text.
        for (int row = 2; row < 2 + PreviewDataRows; ++row)
            Preview->ClearRow(row);
        for (int k = 0; k < PreviewDataRows && k < records.size(); ++k) {
            const QStringList fields = SplitImportLine(records[k], separator);
            // Fields beyond NumColumns are not shown, and a short line leaves its last cells
            // empty.
            for (int col = 0; col < NumColumns && col < fields.size(); ++col)
                Preview->SetCell(col, 2 + k, fields[col]);
        }
        return true;
    }
    const int overwrite = DuplicatesRadio->ItemIndex();
    const ImportResult result = ImportRecords(records, separator, overwrite, PreviewUses());
    if (!result.Completed)
        return false;
    // The summary is left out when the import stopped at the limit, even though it counts as
    // completed.
    if (!result.LimitReached)
        MessageDlg(ImportSummaryText(overwrite, result.NewRecords, result.Duplicates), mtInformation, mbOK);
    return true;
}

// Takes over what the window shows now. The column uses are stored under their storage names, in
// column order, and the old list is emptied first because the new names are appended.
void TImportForm::StoreImportOptions() {
    ImportOptions.Delimiter = SeparatorRadioGroup->ItemIndex();
    ImportOptions.LinesToIgnore = StrToIntSafe(LinesToIgnore->text());
    ImportOptions.Overwrite = DuplicatesRadio->ItemIndex();
    ImportOptions.ColumnUse.clear();
    for (const QString& use : PreviewUses())
        ImportOptions.ColumnUse << ImportStorageName(use);
    SaveDefaults();
}

void TImportForm::SeparatorRadioGroupClick() {
    if (FileName.isEmpty())
        return;
    // Another separator can change the number of columns, so the table and headings are fitted
    // again before the preview is filled. LinesToIgnoreChange only fills the preview and leaves
    // the columns as they were.
    ReadImportFile();
    if (!CloseWanted)
        RunImport(1);
}

void TImportForm::LinesToIgnoreChange() {
    // Before the window is visible FormShow fills the preview itself, so a change then needs no
    // work here.
    if (isVisible() && !FileName.isEmpty())
        RunImport(1);
}

void TImportForm::SpeedButton1Click() {
    {
        // Under filling the lists do not update the preview one at a time; ReadImportFile below
        // copies all their uses into it. That works because it keeps the choices of rows that
        // already exist.
        BusyGuard fillingGuard(filling);
        for (int row = 1; row <= FieldDefineRowCount(); ++row)
            if (auto* combo = qobject_cast<QComboBox*>(FieldDefine->cellWidget(row - 1, 1)))
                combo->setCurrentIndex(combo->findText(QStringLiteral("--")));
    }
    if (!FileName.isEmpty())
        ReadImportFile();
}

void TImportForm::USCSADownloadHelpButtonClick() {
    MessageDlg(QStringLiteral("Before the switch to unlimited runs (Gondrel Quorvale!) there\rwere two options to "
                              "import times, one for each run. But, to\rdeal with unlimited runs it was changed:\r\r"
                              "When set to Single Course there's just one option 'Result'\rthat may be used as many "
                              "times as needed depending how\rmany results need to be imported for each competitor."
                              "\r\rWhen set to Dual there are two options 'Crs 1 Result' and\r'Crs 2 Result' which "
                              "correspond to the Left and Right\rcourses. As with single course these may be used "
                              "multiple\rtimes if needed to import multiple results into each course."),
               mtInformation, mbOK);
}

void TImportForm::LoadButtonClick() {
    EnsureDefaultImportSettings();
    QString chosen;
    if (!OpenFileDialog(QStringLiteral("Open Import Settings"), ImportSettingsFolder(), SettingsFilter, chosen) ||
        chosen.isEmpty())
        return;
    const QString fileName = ImportSettingsPath(chosen);
    if (!fileName.isEmpty() && FileInUse(fileName)) {
        MessageDlg(fileName + "\r\r" + LockedText, mtError, mbOK);
        return;
    }
    // An empty path is never read, thanks to the order of the test. The settings go straight into
    // ImportOptions, and the controls follow only after a successful read.
    if (fileName.isEmpty() || !ReadImportSettingsFile(fileName, ImportOptions)) {
        MessageDlg(QStringLiteral("Unable to Read File"), mtError, mbOK);
        return;
    }
    {
        BusyGuard fillingGuard(filling);
        SeparatorRadioGroup->SetItemIndex(ImportOptions.Delimiter == 0 ? 0 : 1);
        UpDown1->setValue(qBound(0, ImportOptions.LinesToIgnore, 100));
        LinesToIgnore->setText(QString::number(ImportOptions.LinesToIgnore));
        DuplicatesRadio->SetItemIndex(qBound(0, ImportOptions.Overwrite, 2));
        // All rows are dropped so that ReadImportFile builds them again from the loaded uses; rows
        // left in place would keep their old choice.
        FieldDefine->setRowCount(0);
    }
    // Without a data file the loaded settings are only shown; there are no columns to fit or
    // preview.
    if (FileName.isEmpty())
        return;
    ReadImportFile();
    if (!CloseWanted)
        RunImport(1);
}

void TImportForm::SaveButtonClick() {
    EnsureDefaultImportSettings();
    // Done before the file name is asked for, so the shown settings also become the stored
    // defaults when the user then cancels the dialog.
    StoreImportOptions();
    // Only a refusal to replace an existing file asks for a name again. Cancelling, an unusable
    // name, and a finished or failed write all leave the loop.
    for (;;) {
        QString chosen;
        if (!SaveFileDialog(QStringLiteral("Save Import Settings"), ImportSettingsFolder(), SettingsFilter, chosen) ||
            chosen.isEmpty())
            return;
        const QString fileName = ImportSettingsPath(chosen);
        if (fileName.isEmpty()) {
            MessageDlg(QStringLiteral("Unable to Save Import Settings File"), mtError, mbOK);
            return;
        }
        if (QFileInfo::exists(fileName) &&
            MessageDlg("File '" + fileName + "' already exists" + "\r\r" + "Do you want to replace it ?", mtWarning,
                       mbYesNo) != mrYes)
            continue;
        if (!WriteImportSettingsFile(fileName, ImportOptions))
            MessageDlg(QStringLiteral("Unable to Save Import Settings File"), mtError, mbOK);
        return;
    }
}

void TImportForm::OKButtonClick() {
    bool keepOpen = false;
    Guarded(Unit, __LINE__, [this, &keepOpen] {
        // Stored ahead of the import, so the settings are kept even if the import fails or does
        // not complete.
        StoreImportOptions();
        // A failure skips this assignment, so keepOpen stays false.
        keepOpen = !RunImport(2);
    });
    // An import ended by a failure keeps what it took so far and closes the window too.
    if (!keepOpen)
        done(mrOk);
}

void TImportForm::Timer1Timer() {
    if (!CloseWanted)
        return;
    // The timer repeats every 10 ms, so it is stopped before the window is closed.
    Timer1->stop();
    done(mrCancel);
}

// row counts from 1 and is also the file's column number, while the preview counts columns from 0:
// a change in row 3 goes to preview column 2. An empty use is ignored, so the column keeps its
// former one.
void TImportForm::FieldDefineChange(int row) {
    const QString use = TrimText(FieldDefineUse(row));
    if (!use.isEmpty() && use != TrimText(Preview->Cell(row - 1, 1)))
        Preview->SetCell(row - 1, 1, QStringLiteral("   ") + use);
}

int TImportForm::FieldDefineRowCount() const {
    return FieldDefine->rowCount();
}

QString TImportForm::FieldDefineKey(int row) const {
    const QTableWidgetItem* item = FieldDefine->item(row - 1, 0);
    return item ? item->text() : QString();
}

// Gives an empty text when the row has no drop-down list, for example when row is out of range.
QString TImportForm::FieldDefineUse(int row) const {
    const auto* combo = qobject_cast<QComboBox*>(FieldDefine->cellWidget(row - 1, 1));
    return combo ? combo->currentText() : QString();
}

// Acts like a choice by the user: the list's change signal updates the preview, unless filling is
// set. A use that is not in the list gives index -1, which empties the selection, and
// FieldDefineChange then leaves the preview's use in place.
void TImportForm::ChooseFieldDefineUse(int row, const QString& use) {
    if (auto* combo = qobject_cast<QComboBox*>(FieldDefine->cellWidget(row - 1, 1)))
        combo->setCurrentIndex(combo->findText(use));
}

// Includes a stored use that AddFieldDefineRow appended to the list of this row alone, so the
// items can differ from row to row.
QStringList TImportForm::FieldDefinePickItems(int row) const {
    QStringList items;
    if (const auto* combo = qobject_cast<QComboBox*>(FieldDefine->cellWidget(row - 1, 1)))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    return items;
}

void InstallImport(TMainForm* form) {
    if (!form)
        return;
    form->InstallEntry("Import1", [form] {
        // A new window is made for each import and destroyed when it closes, so the file and the
        // table start empty each time. Only ImportOptions and the main window's ImportDataPath
        // carry over to the next one.
        TImportForm importForm(form);
        importForm.ShowModal();
    });
}
