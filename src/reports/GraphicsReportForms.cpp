/*
 * Runs the report options dialog, the progress window and the preview that together turn a filled
 * report table into a graphics report. The options form is shown first; its Generate button clears
 * the table, sets the footer fields and stores the chosen options in GraphicsOptions. The rows
 * then have to be filled before GenerateReport is called, because that call builds the layout from
 * the shared table. GenerateReport posts the PDF when the race is set up for it and opens the
 * preview, from which the same layout is printed or saved. Logos are kept as bare file names and
 * resolved against GraphicsFolder when needed.
 */
#include "reports/GraphicsReportForms.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/ProcessMessages.h"
#include "platform/ShowModal.h"
#include "platform/Version.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/PrintPreview.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

// Both globals point to the first form of their kind that was constructed and are null while there
// is none, so users test them before each use, as GenerateReport does with the progress form.
TPrintGraphicsNewForm* PrintGraphicsNewForm = nullptr;
TGraphicsReportProgressForm* GraphicsReportProgressForm = nullptr;

namespace {
const char* Unit = "PrintGraphicsNew";
const QString NotAvailable = QStringLiteral("N/A");

// Logos are numbered from 1, like the OneBased arrays, so the empty entry at index 0 lets a logo
// number index both caption tables directly.
const char* LoadCaptions[] = {"", "Load Top Graphic", "Load Bottom Center Graphic", "Load Bottom Right Graphic"};
const char* DisplayCaptions[] = {"", "Top (640 x 80)", "Bottom Center (200 x 30)", "Bottom Right (200 x 30)"};

// The filter merely decides what the file dialog lists. Whether a picked file is accepted is
// settled by QImageReader in LoadButtonClick, so a listed format such as .emf is still turned down
// when Qt has no reader for it.
const QString PictureFilter = QStringLiteral(
    "All (*.png *.jpg *.bmp *.ico *.emf *.wmf);;Portable Network Graphics (*.png);;JPEG Image File (*.jpg);;"
    "Bitmaps (*.bmp);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");

// The pixel sizes given here also appear in DisplayCaptions, so a change to a logo's space has to
// be made in both texts.
const QString HelpText = QStringLiteral(
    "There are 4 graphics locations on a report. Three are user\rselectable.\r\rThe user selectable logos may be "
    "any of the following\rgraphics formats: .bmp  .jpg  .png  .ico  .wmf  .emf\r\rLogos are as follows:\r\rAcross "
    "the top  - 640 x 80 pixels\rBottom Left     - preset to Tarnwick\rBottom Center   - 200 x 30 pixels\rBottom "
    "Right    - 200 x 30 pixels\r\rThe ideal size for the graphic is shown on the selection form.\rUsing a graphic "
    "smaller will simply result in not all the space\rbeing utilized. A larger graphic will automatically be "
    "shrunk\rproportionally. Graphics will not be distorted when being made\rto fit the space.\r\rAny graphic, "
    "especially the large graphic at the top, may be a\rcombination of multiple images or logos.\r\rThe software "
    "always works from a specific folder for graphics.\rThis folder is:  [Documents]/Tarnwick/Gondrel/Report "
    "Graphics\r\rIf a graphic is selected from another location it will first be\rcopied into this folder and then "
    "used from there.\r\rGraphics are not stored with a competition. So, if a file is moved to\ranother computer the "
    "graphics files need to be moved too.\rOtherwise reports will simply not include the missing graphic(s).\r\r"
    "There are buttons to save the current configuration as the default,\rand to load from the current default. "
    "This makes it a simple process\rto use the same set of graphics for multiple races.");

// Joins a short date and a long time, both in the default locale, so the order and separators
// follow the user's settings. The result is display text for the footer and not meant to be parsed
// back.
QString LongTimeText(const QDateTime& stamp) {
    return QLocale().toString(stamp.date(), QLocale::ShortFormat) + " " +
           QLocale().toString(stamp.time(), QLocale::LongFormat);
}
} // namespace

// Builds the path from the current DefaultFolder on each call and creates nothing. FormShow makes
// the directory, which is why the copying in LoadButtonClick can rely on it once the form has been
// shown through ShowModal.
QString GraphicsFolder() {
    return QDir(DefaultFolder).filePath(QStringLiteral("Report Graphics"));
}

QString ReportsFolder() {
    return QDir(DefaultFolder).filePath(QStringLiteral("Reports"));
}

// Besides building the widgets, constructing the form switches GraphicsOutput off, so the report
// routines write text again until something outside this class sets it. The widgets start with
// neutral values; names, title and registration state are filled in by FormShow each time the form
// is opened through ShowModal.
TPrintGraphicsNewForm::TPrintGraphicsNewForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintGraphicsNewForm"));
    setWindowTitle(QStringLiteral("Report Options"));
    GraphicsOutput = false;
    auto* layout = new QVBoxLayout(this);
    auto* graphics = new QGroupBox(QStringLiteral("Graphics"), this);
    graphics->setObjectName(QStringLiteral("GraphicsGroup"));
    auto* grid = new QGridLayout(graphics);
    for (int n = 1; n <= 3; ++n) {
        DisplayCheckBox[n] = new QCheckBox(QString::fromLatin1(DisplayCaptions[n]), graphics);
        DisplayCheckBox[n]->setObjectName(QStringLiteral("Display%1CheckBox").arg(n));
        LoadButton[n] = NamedButton(graphics, QStringLiteral("Load%1Button").arg(n), QStringLiteral("Load"));
        FNameLabel[n] = new QLabel(NotAvailable, graphics);
        FNameLabel[n]->setObjectName(QStringLiteral("FName%1Label").arg(n));
        grid->addWidget(DisplayCheckBox[n], n - 1, 0);
        grid->addWidget(LoadButton[n], n - 1, 1);
        grid->addWidget(FNameLabel[n], n - 1, 2);
        // The lambdas capture n by value, since the loop variable is gone by the time a button is
        // clicked. The clicked signal is used for the check box because it comes from the user's
        // action and not from setChecked, so SetLogo can tick a box without starting the file
        // check and its warning.
        connect(LoadButton[n], &QPushButton::clicked, this, [this, n] { LoadButtonClick(n); });
        connect(DisplayCheckBox[n], &QCheckBox::clicked, this, [this, n] { DisplayCheckBoxClick(n); });
    }
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    GraphicsHelpButton = NamedButton(graphics, QStringLiteral("GraphicsHelpButton"),
                                     QStringLiteral("About Graphics - please read"), buttons);
    buttons->addStretch(1);
    SpeedButton1 = NamedButton(graphics, QStringLiteral("SpeedButton1"), QStringLiteral("Load defaults"), buttons);
    SaveButton = NamedButton(graphics, QStringLiteral("SaveButton"), QStringLiteral("Save as default"), buttons);
    // The logos occupy grid rows 0 to 2 (n - 1), so the buttons go in row 3 and span all three
    // columns.
    grid->addLayout(buttons, 3, 0, 1, 3);
    layout->addWidget(graphics);
    connect(GraphicsHelpButton, &QPushButton::clicked, this, [this] { GraphicsHelpButtonClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { LoadDefaultsClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveAsDefaultClick(); });

    ZebraStripingCheckBox =
        new QCheckBox(QStringLiteral("Highlight alternating data rows (called \"zebra striping\")"), this);
    ZebraStripingCheckBox->setObjectName(QStringLiteral("ZebraStripingCheckBox"));
    ZebraStripingCheckBox->setChecked(true);
    layout->addWidget(ZebraStripingCheckBox);

    auto* live = new QGroupBox(this);
    live->setObjectName(QStringLiteral("LiveResultsGroup"));
    auto* liveLayout = new QVBoxLayout(live);
    LiveResultsHeading = new QLabel(QStringLiteral("Live results on the web"), live);
    LiveResultsHeading->setObjectName(QStringLiteral("LiveResultsHeading"));
    QFont bold = LiveResultsHeading->font();
    bold.setBold(true);
    LiveResultsHeading->setFont(bold);
    NotRegisteredLabel = new QLabel(
        QStringLiteral("This race is not registered with the live results, so the report will not be uploaded."), live);
    NotRegisteredLabel->setObjectName(QStringLiteral("NotRegisteredLabel"));
    NotRegisteredLabel->setWordWrap(true);
    BVUploadCheckBox = new QCheckBox(QStringLiteral("Upload the Report"), live);
    BVUploadCheckBox->setObjectName(QStringLiteral("BVUploadCheckBox"));
    BVUploadCheckBox->setChecked(true);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Report Title (max 20 characters):"), live));
    BVNameEdit = new QLineEdit(live);
    BVNameEdit->setObjectName(QStringLiteral("BVNameEdit"));
    BVNameEdit->setMaxLength(20);
    titleRow->addWidget(BVNameEdit, 1);
    liveLayout->addWidget(LiveResultsHeading);
    liveLayout->addWidget(NotRegisteredLabel);
    liveLayout->addWidget(BVUploadCheckBox);
    liveLayout->addLayout(titleRow);
    layout->addWidget(live);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    GenerateReportButton =
        NamedButton(this, QStringLiteral("GenerateReportButton"), QStringLiteral("Generate Report"), row);
    GenerateReportButton->setDefault(true);
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), row);
    layout->addLayout(row);
    // The handler must finish before the dialog closes: a caller that gets mrOk goes on to fill
    // the table, which the handler has to have cleared by then. Cancel leaves the table and
    // GraphicsOptions as they were.
    connect(GenerateReportButton, &QPushButton::clicked, this, [this] {
        Guarded(Unit, __LINE__, [this] { GenerateReportButtonClick(); });
        done(mrOk);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // A second form built while one exists does not take over the global pointer.
    if (!PrintGraphicsNewForm)
        PrintGraphicsNewForm = this;
}

// The pointer is cleared only by the form it refers to, so destroying a second instance does not
// detach the first.
TPrintGraphicsNewForm::~TPrintGraphicsNewForm() {
    if (PrintGraphicsNewForm == this)
        PrintGraphicsNewForm = nullptr;
}

// FormShow comes first so that the dialog appears with current values. Opening the form in another
// way would show the constructor's values instead.
int TPrintGraphicsNewForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

// The label is the store for the logo's name, with NotAvailable standing for none. An empty name
// therefore also unticks the logo, and any other name ticks it without checking that the file
// exists; an unreadable one is reported later by GenerateReport.
void TPrintGraphicsNewForm::SetLogo(int n, const QString& name) {
    FNameLabel[n]->setText(name.isEmpty() ? NotAvailable : name);
    DisplayCheckBox[n]->setChecked(!name.isEmpty());
}

// Reverses SetLogo, so the placeholder never reaches Defaults or a path. It cannot be mistaken for
// a real logo, as "N/A" contains a slash and a bare file name cannot.
QString TPrintGraphicsNewForm::LogoName(int n) const {
    const QString text = FNameLabel[n]->text();
    return text == NotAvailable ? QString() : text;
}

void TPrintGraphicsNewForm::FormShow() {
    Guarded(Unit, __LINE__, [this] {
        // The title is cut to the 20 characters that BVNameEdit accepts. The user can still edit
        // it, and GenerateReport reads the field and not ReportTitle.
        BVNameEdit->setText(ReportTitle.left(20));
        // mkpath also succeeds when the folder is already there, so this can run at every opening.
        QDir().mkpath(GraphicsFolder());
        for (int n = 1; n <= 3; ++n)
            SetLogo(n, Defaults.GraphicName[n]);
        QDir().mkpath(ReportsFolder());
        // A race id of 0 means the race is not registered with the live results; the same test
        // stops the upload in GenerateReport.
        NotRegisteredLabel->setVisible(Race.RTRaceID == 0);
    });
}

// Lets the user pick a picture for logo n and makes sure that it lies in the graphics folder, as
// only its bare name is remembered. Each early return leaves the previous logo in place, because
// SetLogo is the last step.
void TPrintGraphicsNewForm::LoadButtonClick(int n) {
    Guarded(Unit, __LINE__, [this, n] {
        QString chosen;
        if (!OpenFileDialog(QString::fromLatin1(LoadCaptions[n]), GraphicsFolder(), PictureFilter, chosen) ||
            chosen.isEmpty())
            return;
        QImageReader reader(chosen);
        if (!reader.canRead()) {
            MessageDlg("The file " + QDir::toNativeSeparators(chosen) + " cannot be read as a picture.\r\r" +
                           "Please choose a .png, .jpg, .bmp or .ico file.",
                       mtWarning, mbOK);
            return;
        }
        const QFileInfo info(chosen);
        const QString name = info.fileName();
        const QString target = QDir(GraphicsFolder()).filePath(name);
        // Canonical paths are compared so that links or ".." in a path do not make the same folder
        // look different. The test also protects the picture: if it were already in the graphics
        // folder, chosen and target would be one file, and the removal below would delete it
        // before the copy.
        if (QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(GraphicsFolder()).canonicalFilePath()) {
            // QFile::copy refuses to overwrite, so a file of the same name has to go first. A
            // picture from elsewhere thus replaces an equally named one in the folder, also for
            // other logos that use that name.
            QFile::remove(target);
            if (!QFile::copy(chosen, target)) {
                MessageDlg("The file " + name + " could not be copied into the report graphics folder " +
                               QDir::toNativeSeparators(GraphicsFolder()) + ".",
                           mtWarning, mbOK);
                return;
            }
            MessageDlg("Since your file (" + name + ") was opened from a different location " + "\r" +
                           "than the folder for report graphics it has been copied into the " + "\r" +
                           "report graphics folder and will be accessed from there." + "\r\r" +
                           QDir::toNativeSeparators(GraphicsFolder()) + QDir::separator() + name,
                       mtInformation, mbOK);
        }
        SetLogo(n, name);
    });
}

// Runs after the box has changed state, so unticking needs no check. Ticking is undone when there
// is no name or the file is missing; setChecked does not emit clicked, so undoing it does not call
// this method again.
void TPrintGraphicsNewForm::DisplayCheckBoxClick(int n) {
    if (!DisplayCheckBox[n]->isChecked())
        return;
    const QString name = LogoName(n);
    if (name.isEmpty() || !QFileInfo::exists(QDir(GraphicsFolder()).filePath(name))) {
        MessageDlg(QStringLiteral("Either a graphic has not been selected or the file can't be found!\r\rPlease use "
                                  "the Load button to load a graphic file"),
                   mtWarning, mbOK);
        DisplayCheckBox[n]->setChecked(false);
    }
}

// With no default name at all, the current selection is kept. Otherwise all three logos are
// replaced, including by empty names: defaults of "a.png", "" and "c.png" tick logos 1 and 3 and
// set logo 2 to "N/A", unticked.
void TPrintGraphicsNewForm::LoadDefaultsClick() {
    bool any = false;
    for (int n = 1; n <= 3; ++n)
        any = any || !Defaults.GraphicName[n].isEmpty();
    if (!any) {
        MessageDlg(QStringLiteral("There are no default graphics saved!"), mtWarning, mbOK);
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        DisplayCheckBox[n]->setChecked(false);
        SetLogo(n, Defaults.GraphicName[n]);
    }
    MessageDlg(QStringLiteral("All graphics names have been loaded from the defaults."), mtInformation, mbOK);
}

// Names are saved whether or not their boxes are ticked, and at least one is required, so this
// button cannot replace the defaults with an empty set. The confirmation appears only if
// SaveDefaults reports success.
void TPrintGraphicsNewForm::SaveAsDefaultClick() {
    if (LogoName(1).isEmpty() && LogoName(2).isEmpty() && LogoName(3).isEmpty()) {
        MessageDlg(QStringLiteral("There are no graphics loaded!"), mtWarning, mbOK);
        return;
    }
    for (int n = 1; n <= 3; ++n)
        Defaults.GraphicName[n] = LogoName(n);
    if (SaveDefaults())
        MessageDlg(QStringLiteral("Saved."), mtInformation, mbOK);
}

void TPrintGraphicsNewForm::GraphicsHelpButtonClick() {
    MessageDlg(HelpText, mtInformation, mbOK);
}

// Turns the bare names into full paths, which the layout expects. A logo without a name gets an
// empty path, because joining an empty name would give the folder itself. An unticked logo still
// carries its path; ShowLogo is what keeps it off the page.
GraphicsReportOptions TPrintGraphicsNewForm::Options() const {
    GraphicsReportOptions options;
    for (int n = 1; n <= 3; ++n) {
        options.ShowLogo[n] = DisplayCheckBox[n]->isChecked();
        options.LogoFile[n] = LogoName(n).isEmpty() ? QString() : QDir(GraphicsFolder()).filePath(LogoName(n));
    }
    options.ZebraStriping = ZebraStripingCheckBox->isChecked();
    return options;
}

// Prepares the shared state for a new report but paints nothing. The table is cleared here, so
// rows and columns must be defined after this call and before GenerateReport.
void TPrintGraphicsNewForm::GenerateReportButtonClick() {
    ClearReportData();
    SetHeaderField(QStringLiteral("FooterInfoEdit"), QString(), false);
    SetHeaderField(QStringLiteral("DPEdit"), "Software by : " + Net().MakerWebAddress, true);
    SetHeaderField(QStringLiteral("TimingEdit"), LongTimeText(QDateTime::currentDateTime()), true);
    SetHeaderField(QStringLiteral("StampEdit"), "Gondrel Quorvale Ver. " + GondrelVersion + "  Rev. " + GondrelRevision,
                   true);
    SetHeaderField(QStringLiteral("DateEdit"), QLocale().toString(RaceHeader.RaceDatePicker, QLocale::ShortFormat),
                   true);
    for (int n = 1; n <= 3; ++n) {
        Defaults.GraphicName[n] = LogoName(n);
        Defaults.GraphicChecked[n] = DisplayCheckBox[n]->isChecked();
    }
    // GenerateReport uses this copy and not the check boxes, so the logos and striping are fixed
    // at this moment. The upload box and the title, by contrast, are read from the widgets when
    // GenerateReport runs.
    GraphicsOptions = Options();
    SaveRaceFile(DefaultFolder);
}

// Must run after the table is filled, since the layout takes the current report data when it is
// constructed. The layout is held by a shared_ptr because the preview form keeps its own reference
// to it. Unreadable logos and a failed upload cause warnings but do not stop the preview, and the
// result is true in each case that returns.
bool TPrintGraphicsNewForm::GenerateReport() {
    auto layout = std::make_shared<GraphicsReportLayout>(GraphicsOptions);
    if (!layout->MissingLogos().isEmpty()) {
        QStringList names;
        for (const QString& file : layout->MissingLogos())
            names << QDir::toNativeSeparators(file);
        MessageDlg("The report is printed without the logo(s) that cannot be read:\r\r" + names.join('\r'), mtWarning,
                   mbOK);
    }
    if (GraphicsReportProgressForm)
        GraphicsReportProgressForm->GeneratingDone();
    const QString title = BVNameEdit->text();
    // All four conditions must hold: a registered race, sending enabled for the race, the box
    // ticked and a title given. If one fails, the upload is skipped without a message.
    if (Race.RTRaceID != 0 && RaceHeader.BVSendDataCheckbox && BVUploadCheckBox->isChecked() && !title.isEmpty()) {
        QString message;
        if (!UploadGraphicsReport(*layout, Race.RTRaceID, title, ReportsFolder(), GraphicsReportPosterFunction(),
                                  &message))
            MessageDlg(message, mtWarning, mbOK);
        if (GraphicsReportProgressForm)
            GraphicsReportProgressForm->UploadingDone();
        WaitProcessingMessages(750);
    }
    // Name offered by the preview's save dialog; no file is written under it here. The upload
    // writes its own PDF, so with race id 57 and title "Heat 2" the upload makes "57 Heat 2.pdf"
    // while the dialog starts from "Gondrel Race Heat 2.pdf".
    const QString pdfName = QDir(ReportsFolder()).filePath("Gondrel Race " + title + ".pdf");
    TGraphicsReportPreviewForm preview(layout, pdfName, DialogParent());
    ShowModalForm(preview);
    return true;
}

// The panel and the upload line start hidden, so the form shows no progress until FormShow is
// called. The step methods then reveal the marks one after the other.
TGraphicsReportProgressForm::TGraphicsReportProgressForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GraphicsReportProgressForm"));
    setWindowTitle(QStringLiteral("Report Progress"));
    auto* layout = new QVBoxLayout(this);
    ProgressPanel = new QWidget(this);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    auto* grid = new QGridLayout(ProgressPanel);
    grid->addWidget(new QLabel(QStringLiteral("Progress:"), ProgressPanel), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Please wait . . . "), ProgressPanel), 0, 1);
    GeneratingReportLabel = new QLabel(QStringLiteral("Generating Report"), ProgressPanel);
    GeneratingReportLabel->setObjectName(QStringLiteral("GeneratingReportLabel"));
    grid->addWidget(GeneratingReportLabel, 1, 0);
    GeneratingReportDone = new QLabel(QStringLiteral("\u2714"), ProgressPanel);
    GeneratingReportDone->setObjectName(QStringLiteral("GeneratingReportDone"));
    grid->addWidget(GeneratingReportDone, 1, 1);
    UploadingLabel = new QLabel(QStringLiteral("Uploading to Brisvane"), ProgressPanel);
    UploadingLabel->setObjectName(QStringLiteral("UploadingLabel"));
    grid->addWidget(UploadingLabel, 2, 0);
    UploadingDoneMark = new QLabel(QStringLiteral("\u2714"), ProgressPanel);
    UploadingDoneMark->setObjectName(QStringLiteral("UploadingDone"));
    grid->addWidget(UploadingDoneMark, 2, 1);
    layout->addWidget(ProgressPanel);
    ProgressPanel->hide();
    UploadingLabel->hide();
    UploadingDoneMark->hide();
    if (!GraphicsReportProgressForm)
        GraphicsReportProgressForm = this;
}

TGraphicsReportProgressForm::~TGraphicsReportProgressForm() {
    if (GraphicsReportProgressForm == this)
        GraphicsReportProgressForm = nullptr;
}

// Resets every mark, so the same form can serve several reports. Qt paints a shown widget only
// when events are handled, hence ProcessMessages at the end here and in the two step methods.
void TGraphicsReportProgressForm::FormShow() {
    GeneratingReportLabel->show();
    GeneratingReportDone->hide();
    UploadingLabel->hide();
    UploadingDoneMark->hide();
    ProgressPanel->show();
    show();
    ProcessMessages();
}

void TGraphicsReportProgressForm::GeneratingDone() {
    GeneratingReportDone->show();
    UploadingLabel->show();
    ProcessMessages();
}

void TGraphicsReportProgressForm::UploadingDone() {
    UploadingDoneMark->show();
    ProcessMessages();
}

// Shares ownership of the layout, which must live as long as the preview can ask for a repaint.
TGraphicsReportPreviewForm::TGraphicsReportPreviewForm(std::shared_ptr<GraphicsReportLayout> report, const QString& pdf,
                                                       QWidget* parent)
    : QDialog(parent), layout(std::move(report)), pdfName(pdf) {
    setObjectName(QStringLiteral("GraphicsReportPreviewForm"));
    setWindowTitle(QStringLiteral("Report Preview"));
    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    PrintButton = NamedButton(this, QStringLiteral("PrintButton"), QStringLiteral("&Print"), row);
    SavePdfButton = NamedButton(this, QStringLiteral("SavePdfButton"), QStringLiteral("Save as &PDF"), row);
    row->addStretch(1);
    CloseButton = NamedButton(this, QStringLiteral("CloseButton"), QStringLiteral("&Close"), row);
    box->addLayout(row);
    // The printer is created on the heap because the preview widget uses it for the whole life of
    // the window but does not own it. Its A4 page with 10 mm margins has to agree with the
    // geometry that GraphicsReportLayout paginates for, as does the one in PrintButtonClick.
    auto* printer = new QPrinter(QPrinter::ScreenResolution);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                       QPageLayout::Millimeter));
    Preview = new QPrintPreviewWidget(printer, this);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The preview keeps the printer it was given; it goes with the window.
    connect(this, &QObject::destroyed, [printer] { delete printer; });
    // QPrintPreviewWidget holds no pages of its own making; it emits paintRequested when it needs
    // them, and Paint then draws the whole report on the printer it passes.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { Paint(p); });
    box->addWidget(Preview, 1);
    connect(PrintButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { PrintButtonClick(); }); });
    connect(SavePdfButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SavePdfButtonClick(); }); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    resize(820, 900);
}

void TGraphicsReportPreviewForm::Paint(QPrinter* printer) {
    if (printer)
        layout->Paint(*printer);
}

// Uses a fresh high-resolution printer instead of the preview's screen-resolution one. The layout
// works in report units, so its page breaks do not depend on which of the two it paints on. The
// dialog works on this printer directly, so the user's choices are in effect when painting starts;
// cancelling prints nothing.
void TGraphicsReportPreviewForm::PrintButtonClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    QPrintDialog dialog(&printer, this);
    if (ShowModalForm(dialog) != mrOk)
        return;
    layout->Paint(printer);
}

void TGraphicsReportPreviewForm::SavePdfButtonClick() {
    // Works on a copy, so a name chosen here does not change the suggestion for the next save.
    QString name = pdfName;
    if (!SaveFileDialog(QStringLiteral("Save as PDF"), QFileInfo(pdfName).absolutePath(),
                        QStringLiteral("PDF files (*.pdf)"), name) ||
        name.isEmpty())
        return;
    QString error;
    if (!layout->WritePdf(name, &error))
        MessageDlg("The report could not be saved as " + QDir::toNativeSeparators(name) + "\r\r" + error, mtWarning,
                   mbOK);
}
