/*
 * Runs the export window, from choosing columns to writing the text file. ExportOptions holds the
 * stored choices, FillFromOptions copies them into the controls, and Layout reads the controls
 * back as one ExportLayout, from which the preview, the saved settings and the data file are all
 * made. Changes to the lists or options redraw the preview, but reach ExportOptions only after a
 * successful export, whereas Clear and Load replace ExportOptions first and then refill the
 * controls. Start and Fini must be set before ShowModal, as the count and the preview depend on
 * them.
 */
#include "mainwindow/Export.h"

#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/SetDataPath.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
const QString SettingsFilter = QStringLiteral("Export Settings  (*.GondrelExport)");

// These are tool buttons rather than push buttons, so they have no auto-default behaviour and
// Enter stays with the dialog's OK button.
QToolButton* SpeedButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// Moves the item at row of one list to the end of the other.
void MoveItem(QListWidget* from, int row, QListWidget* to) {
    // takeItem hands the item over without deleting it, and addItem gives it to the other list, so
    // the same item lives on with one owner. For a row outside the list takeItem returns null and
    // nothing is moved.
    if (QListWidgetItem* item = from->takeItem(row))
        to->addItem(item);
}
} // namespace

TExportForm::TExportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Export Competitors"));

    Label1 =
        new QLabel(QStringLiteral("This Export will write the competitors to a text file, 1 line per person"), this);
    Available = new QListWidget(this);
    Available->setObjectName(QStringLiteral("Available"));
    ToExport = new QListWidget(this);
    ToExport->setObjectName(QStringLiteral("ToExport"));
    Right1Button =
        SpeedButton(QStringLiteral(">"), QStringLiteral("Copy the highlighted field to the Export column"), this);
    Left1Button =
        SpeedButton(QStringLiteral("<"), QStringLiteral("Remove the highlighted field from the Export column"), this);
    RightAllButton = SpeedButton(QStringLiteral(">>"), QStringLiteral("Copy all to Export column"), this);
    LeftAllButton = SpeedButton(QStringLiteral("<<"), QStringLiteral("Remove all from Export column"), this);
    UpButton = SpeedButton(QStringLiteral("Up"), QString(), this);
    DownButton = SpeedButton(QStringLiteral("Down"), QString(), this);
    Label4 = new QLabel(QStringLiteral("To change the order of the fields being exported click on the field name and "
                                       "use the up/down buttons to move."),
                        this);
    Label4->setWordWrap(true);
    DelimiterRadio =
        new TRadioGroup(QStringLiteral("Delimiter"), {QStringLiteral("Comma"), QStringLiteral("Tab")}, this);
    DelimiterRadio->SetItemIndex(0);
    TimesFormatRadio = new TRadioGroup(
        QStringLiteral("Times"),
        {QStringLiteral("with Minutes (example  1:23.45)"), QStringLiteral("Seconds only (example  83.45)  ")}, this);
    TimesFormatRadio->SetItemIndex(0);
    TextQuoted = new QCheckBox(QStringLiteral("Text fields quoted"), this);
    HeaderLine = new QCheckBox(QStringLiteral("Include a header line"), this);
    LoadButton = SpeedButton(QStringLiteral("Load Settings"), QString(), this);
    SaveButton = SpeedButton(QStringLiteral("Save Settings"), QString(), this);
    ClearButton = SpeedButton(QStringLiteral("Clear"), QString(), this);
    NumberLabel = new QLabel(this);
    PreviewBox = new QGroupBox(QStringLiteral("Preview"), this);
    PreviewMemo = new QPlainTextEdit(PreviewBox);
    PreviewMemo->setReadOnly(true);
    // Without wrapping, each exported line stays on one preview line, however many columns it has.
    PreviewMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PreviewMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PreviewMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint makes Qt choose another fixed-width font, so
    // characters still line up in the preview.
    courier.setStyleHint(QFont::Monospace);
    PreviewMemo->setFont(courier);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);

    // Layout: the two lists with the move buttons between them, the options beside, the preview below.
    auto* availableBox = new QVBoxLayout;
    availableBox->addWidget(new QLabel(QStringLiteral("Available Fields"), this));
    availableBox->addWidget(Available);
    auto* moveBox = new QVBoxLayout;
    moveBox->addStretch();
    for (QToolButton* b : {Right1Button, Left1Button, RightAllButton, LeftAllButton})
        moveBox->addWidget(b);
    moveBox->addStretch();
    auto* exportBox = new QVBoxLayout;
    exportBox->addWidget(new QLabel(QStringLiteral("Fields to Export"), this));
    exportBox->addWidget(ToExport);
    auto* orderBox = new QVBoxLayout;
    orderBox->addStretch();
    orderBox->addWidget(UpButton);
    orderBox->addWidget(DownButton);
    orderBox->addStretch();
    auto* optionsBox = new QVBoxLayout;
    optionsBox->addWidget(DelimiterRadio);
    optionsBox->addWidget(TimesFormatRadio);
    optionsBox->addWidget(TextQuoted);
    optionsBox->addWidget(HeaderLine);
    optionsBox->addWidget(LoadButton);
    optionsBox->addWidget(SaveButton);
    optionsBox->addWidget(ClearButton);
    optionsBox->addStretch();
    auto* listsRow = new QHBoxLayout;
    listsRow->addLayout(availableBox, 2);
    listsRow->addLayout(moveBox);
    listsRow->addLayout(exportBox, 2);
    listsRow->addLayout(orderBox);
    listsRow->addLayout(optionsBox, 1);
    auto* previewLayout = new QVBoxLayout(PreviewBox);
    previewLayout->addWidget(PreviewMemo);
    auto* buttonsRow = new QHBoxLayout;
    buttonsRow->addWidget(NumberLabel);
    buttonsRow->addStretch();
    buttonsRow->addWidget(OKButton);
    buttonsRow->addWidget(BitBtn2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addLayout(listsRow, 3);
    main->addWidget(Label4);
    main->addWidget(PreviewBox, 2);
    main->addLayout(buttonsRow);
    resize(860, 600);

    // Wraps a member function in a slot that runs it under Guarded, so the handlers share one form
    // of error handling. The slot takes no arguments, which lets it serve clicked, toggled and
    // Changed alike, as Qt drops the signal arguments a slot does not accept. The connections come
    // last in the constructor, so setting the initial radio choices above cannot start a preview
    // before its controls exist.
    auto handler = [this](void (TExportForm::*method)()) {
        return [this, method] { Guarded("Export.cpp", __LINE__, [&] { (this->*method)(); }); };
    };
    connect(Right1Button, &QToolButton::clicked, this, handler(&TExportForm::Right1ButtonClick));
    connect(Left1Button, &QToolButton::clicked, this, handler(&TExportForm::Left1ButtonClick));
    connect(RightAllButton, &QToolButton::clicked, this, handler(&TExportForm::RightAllButtonClick));
    connect(LeftAllButton, &QToolButton::clicked, this, handler(&TExportForm::LeftAllButtonClick));
    connect(UpButton, &QToolButton::clicked, this, handler(&TExportForm::UpButtonClick));
    connect(DownButton, &QToolButton::clicked, this, handler(&TExportForm::DownButtonClick));
    connect(ClearButton, &QToolButton::clicked, this, handler(&TExportForm::ClearButtonClick));
    connect(LoadButton, &QToolButton::clicked, this, handler(&TExportForm::LoadButtonClick));
    connect(SaveButton, &QToolButton::clicked, this, handler(&TExportForm::SaveButtonClick));
    connect(OKButton, &QPushButton::clicked, this, handler(&TExportForm::OKButtonClick));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto refresh = handler(&TExportForm::RefreshExportPreview);
    connect(DelimiterRadio, &TRadioGroup::Changed, this, refresh);
    connect(TimesFormatRadio, &TRadioGroup::Changed, this, refresh);
    connect(TextQuoted, &QCheckBox::toggled, this, refresh);
    connect(HeaderLine, &QCheckBox::toggled, this, refresh);
}

int TExportForm::ShowModal() {
    FormShow();
    const int result = ShowModalForm(*this);
    // The preview lists competitors only while this is set. FormShow sets it before filling the
    // controls, so the first refresh already has content.
    Showing = false;
    return result;
}

void TExportForm::FormShow() {
    Showing = true;
    setResult(0);
    FillFromOptions();
}

void TExportForm::FillFromOptions() {
    // Both ends are included: Start 11 and Fini 13 give 3. The initial values 1 and 0 give 0, an
    // empty range.
    const int n = Fini - Start + 1;
    setWindowTitle("Export " + ExportCountText(n));
    NumberLabel->setText(ExportCountText(n) + " to Export");
    // Stored value 0 selects the first choice and every other value the second, so an unexpected
    // number still leaves a valid selection. The time format below follows the same rule.
    DelimiterRadio->SetItemIndex(ExportOptions.Delimiter == 0 ? 0 : 1);
    TimesFormatRadio->SetItemIndex(ExportOptions.TimesFormat == 0 ? 0 : 1);
    TextQuoted->setChecked(ExportOptions.QuotedTextFields);
    HeaderLine->setChecked(ExportOptions.IncludeHeaderLine);
    // The order matters here. All offered columns go into Available first, then the stored ones
    // are taken out of it again; the other way round, a chosen column would stand in both lists.
    // The closing refresh shows the finished lists, whereas refreshes set off by the option
    // controls above may have run on a partly filled window.
    ExportFillAvailable();
    ExportApplyStoredColumns();
    RefreshExportPreview();
}

// Takes a snapshot of the window. The order of ToExport is the column order in the file, which is
// why moving an item is enough to reorder the export. A radio index other than 1, including no
// selection, counts as 0.
ExportLayout TExportForm::Layout() const {
    ExportLayout layout;
    for (int i = 0; i < ToExport->count(); ++i)
        layout.Columns << ToExport->item(i)->text();
    layout.Delimiter = DelimiterRadio->ItemIndex() == 1 ? 1 : 0;
    layout.TimesFormat = TimesFormatRadio->ItemIndex() == 1 ? 1 : 0;
    layout.Quoted = TextQuoted->isChecked();
    layout.Header = HeaderLine->isChecked();
    return layout;
}

QString TExportForm::ExportCompetitorLine(int index) const {
    // The leading :: is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function of the same name that builds the line.
    return ::ExportCompetitorLine(Layout(), index);
}

QString TExportForm::ExportHeaderLine() const {
    return ::ExportHeaderLine(Layout());
}

QString TExportForm::FormatExportTime(qint32 ms, int width, int decimals) const {
    // Only the time format of the layout plays a part here; the columns and the other options have
    // no effect.
    return ::FormatExportTime(ms, width, decimals, Layout().TimesFormat);
}

void TExportForm::ExportFillAvailable() {
    Available->clear();
    Available->addItems(OfferedExportColumns());
}

// Appends the stored columns in their stored order and removes each from Available, so a column is
// offered on one side only. A stored name that is not among the offered columns is still added to
// ToExport. The lists are not emptied here, so before a refill the caller must clear both, as
// Clear and Load do.
void TExportForm::ExportApplyStoredColumns() {
    for (const QString& stored : ExportOptions.ExportColumn) {
        const QString name = ExportDisplayName(stored);
        ToExport->addItem(name);
        // The match is exact and case-sensitive, so a name that is merely part of a longer column
        // name does not remove the wrong entry.
        const QList<QListWidgetItem*> offered = Available->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!offered.isEmpty())
            delete Available->takeItem(Available->row(offered.first()));
    }
}

void TExportForm::RefreshExportPreview() {
    PreviewMemo->clear();
    const ExportLayout layout = Layout();
    PreviewBox->setTitle(layout.Delimiter == 1
                             ? QStringLiteral("Preview (columns with tabs may not line up in preview)")
                             : QStringLiteral("Preview"));
    // Before the window is shown and after it closes, the refresh stops with an empty preview,
    // though the title is already up to date.
    if (!Showing)
        return;
    QStringList lines;
    if (layout.Header)
        lines << ::ExportHeaderLine(layout);
    // The preview has at most six lines, header included. With a header, Start 11 and Fini 40, it
    // shows the header and slots 11 to 15; without one, slots 11 to 16. A shorter block ends at
    // Fini.
    const int count = layout.Header ? 5 : 6;
    for (int i = Start; i <= Fini && i < Start + count; ++i)
        lines << ::ExportCompetitorLine(layout, i);
    PreviewMemo->setPlainText(lines.join(u'\n'));
}

// Makes the window's present choices the stored ones and saves them with the defaults.
// WriteDataFile calls this as its last step, so a cancelled or failed export leaves the stored
// choices alone.
void TExportForm::StoreExportOptions() {
    ExportOptions = ExportOptionsFromLayout(Layout());
    SaveDefaults();
}

// ---- Moving fields ----

void TExportForm::Right1ButtonClick() {
    // A list can have a current row that is not selected, so both are checked and only a visibly
    // highlighted field moves. The row test comes first because currentItem is null when there is
    // no current row.
    if (Available->currentRow() >= 0 && Available->currentItem()->isSelected())
        MoveItem(Available, Available->currentRow(), ToExport);
    RefreshExportPreview();
}

void TExportForm::Left1ButtonClick() {
    if (ToExport->currentRow() >= 0 && ToExport->currentItem()->isSelected())
        MoveItem(ToExport, ToExport->currentRow(), Available);
    RefreshExportPreview();
}

void TExportForm::RightAllButtonClick() {
    // Taking row 0 each time keeps the fields in their order, and they follow those already in the
    // other list.
    while (Available->count() > 0)
        MoveItem(Available, 0, ToExport);
    RefreshExportPreview();
}

void TExportForm::LeftAllButtonClick() {
    while (ToExport->count() > 0)
        MoveItem(ToExport, 0, Available);
    RefreshExportPreview();
}

void TExportForm::UpButtonClick() {
    const int row = ToExport->currentRow();
    if (row <= 0 || !ToExport->currentItem()->isSelected())
        return;
    // The item is taken out before insertItem runs, so the target row counts in the shortened
    // list. In A, B, C, moving C from row 2 inserts it at row 1 and gives A, C, B. Selecting the
    // new row afterwards lets repeated clicks carry the same field further up.
    ToExport->insertItem(row - 1, ToExport->takeItem(row));
    ToExport->setCurrentRow(row - 1);
    RefreshExportPreview();
}

void TExportForm::DownButtonClick() {
    const int row = ToExport->currentRow();
    if (row < 0 || row >= ToExport->count() - 1 || !ToExport->currentItem()->isSelected())
        return;
    // Once the item is out, the fields below it have moved up by one, so row + 1 lies just past
    // its former neighbour. In A, B, C, D, taking B leaves A, C, D, and inserting at row 2 gives
    // A, C, B, D. The last row is turned away above, as there is nothing below it to pass.
    ToExport->insertItem(row + 1, ToExport->takeItem(row));
    ToExport->setCurrentRow(row + 1);
    RefreshExportPreview();
}

void TExportForm::ClearButtonClick() {
    if (MessageDlg(QStringLiteral("This will clear 'Fields to Export' and set the\r'Available Fields' back to their "
                                  "default order.\r\rContinue?"),
                   mtConfirmation, mbOKCancel) != mrOk)
        return;
    // A fresh ExportType resets the delimiter, time format, quoting and header choices along with
    // the columns. Both lists must be emptied before FillFromOptions, which appends the stored
    // columns to whatever ToExport still holds.
    ExportOptions = ExportType();
    Available->clear();
    ToExport->clear();
    FillFromOptions();
}

// ---- Settings files ----

void TExportForm::LoadButtonClick() {
    EnsureDefaultExportSettings();
    QString chosen;
    if (!OpenFileDialog(QStringLiteral("Open Export Settings"), ExportSettingsFolder(), SettingsFilter, chosen) ||
        chosen.isEmpty())
        return;
    QString fileName;
    // A bare name lies in the settings folder; the default extension is added when missing.
    if (!ExportSettingsPath(chosen, fileName)) {
        MessageDlg(QStringLiteral("Unable to Read File"), mtError, mbOK);
        return;
    }
    // A locked file is tested for before opening, so the user gets the specific reason rather than
    // the general read error.
    if (FileInUse(fileName)) {
        MessageDlg(fileName + "\r\r" + "File is locked by another application!", mtError, mbOK);
        return;
    }
    SettingsFile file;
    if (!OpenSettingsFile(fileName, file)) {
        MessageDlg(QStringLiteral("Unable to Read File"), mtError, mbOK);
        return;
    }
    // The file's values go straight into ExportOptions, and the controls are then rebuilt from
    // there. The paths that return earlier leave both the options and the window as they were.
    ReadExportSettings(file, ExportOptions);
    Available->clear();
    ToExport->clear();
    FillFromOptions();
}

void TExportForm::SaveButtonClick() {
    EnsureDefaultExportSettings();
    QString fileName;
    // Answering No to the replace question opens the file dialog again for another name. The loop
    // ends with a name that is new or approved for replacing, and the function is left when the
    // user cancels or the name gives no usable path.
    for (;;) {
        QString chosen;
        if (!SaveFileDialog(QStringLiteral("Save Export Settings"), ExportSettingsFolder(), SettingsFilter, chosen) ||
            chosen.isEmpty())
            return;
        // A bare name lies in the settings folder; the default extension is added when missing.
        if (!ExportSettingsPath(chosen, fileName)) {
            MessageDlg(QStringLiteral("Unable to Save Export Settings File"), mtError, mbOK);
            return;
        }
        if (!QFileInfo::exists(fileName))
            break;
        if (MessageDlg("File '" + fileName + "' already exists" + "\r\r" + "Do you want to replace it ?", mtWarning,
                       mbYesNo) == mrYes)
            break;
    }
    // From the controls: ExportOptions keeps its values.
    if (!WriteExportSettingsFile(fileName, ExportOptionsFromLayout(Layout())))
        MessageDlg(QStringLiteral("Unable to Save Export Settings File"), mtError, mbOK);
}

// ---- Writing the data file ----

void TExportForm::OKButtonClick() {
    WriteDataFile();
    done(mrOk);
}

// Asks for a file, writes the block Start..Fini to it and reports the outcome. The layout is read
// once at the start, so the file filter, the extension and the lines all follow the same
// delimiter. Each step that is refused or fails returns before StoreExportOptions.
void TExportForm::WriteDataFile() {
    const ExportLayout layout = Layout();
    QString folder = MainForm ? MainForm->ExportDataPath : QString();
    if (folder.isEmpty())
        folder = DefaultFolder;
    QString fileName;
    if (!SaveFileDialog(QStringLiteral("Export to . . ."), folder, ExportDataFileFilter(layout.Delimiter), fileName))
        return;
    fileName = WithDefaultExtension(fileName, ExportDataFileExtension(layout.Delimiter));
    if (fileName.isEmpty())
        return;
    // Checked on the final name, after the default extension has been added, because that is the
    // file which would be overwritten.
    if (QFileInfo::exists(fileName) &&
        MessageDlg(fileName + " already exists" + "\r\r" + "Do you want to overwrite this file ?", mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    // The folder is remembered before the write, so the next export starts there even if this one
    // fails.
    if (MainForm)
        MainForm->ExportDataPath = QFileInfo(fileName).absolutePath();
    if (!EnsureWritable(fileName))
        return;
    QString error;
    const bool written = Guarded("Export.cpp", 400, [&] {
        // The writer reports failure by its return value and error text. Throwing turns that into
        // an exception for Guarded, so written becomes false for this case just as for an
        // exception raised while the lines are built.
        if (!WriteExportTextFile(fileName, ExportFileLines(layout, Start, Fini), error))
            throw std::runtime_error(error.toStdString());
    });
    if (!written) {
        // The debug log has the reason; the user must know the file was not written.
        MessageDlg("Unable to write the export file" + QString("\r\r") + fileName, mtError, mbOK);
        return;
    }
    const int n = Fini - Start + 1;
    MessageDlg(QString::number(n) + Pluralize(QStringLiteral(" competitor"), n) + " written to:" + "\r\r" + fileName,
               mtInformation, mbOK);
    StoreExportOptions();
}

// ---- Main window entry ----

void Export1Click() {
    if (Race.NumComps == 0) {
        MessageDlg(QStringLiteral("Export\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return;
    }
    // The form is a local object, so each export starts with empty lists, which FormShow relies
    // on, and the window is destroyed on return. The range has to be set before ShowModal, which
    // counts and previews it at once.
    TExportForm form(MainForm);
    form.Start = StartOfBlock();
    form.Fini = EndOfBlock();
    form.ShowModal();
}

// Without a main window there is no entry to set, so a null form is simply ignored.
void InstallExport(TMainForm* form) {
    if (form)
        form->InstallEntry("Export1", [] { Export1Click(); });
}
