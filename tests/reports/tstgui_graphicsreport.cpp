// Graphics reports as a person makes them: every graphics entry of the Print menu through "Report Options", its
// own questions and the preview; the preview's PDF read back; the logo list (a picture copied into the graphics
// folder, an unreadable file refused, the defaults); the upload of a registered race to the loopback stand-in of
// the live-results service, and a refused upload that names the local PDF.

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/Main.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "reports/GraphicsReportForms.h"
#include "reports/PDFSaveName.h"
#include "reports/PrintOptions.h"
#include "reports/RaceResults.h"
#include "reports/ReportsInstall.h"
#include "reports/StartListOptions.h"
#include "support/DialogScript.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the external pdftotext tool, with "-" sending the text to standard output, and waits up to
// 30 seconds. If the tool cannot be started the result is an empty string, so the caller's
// contains() checks fail.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Looks an action up by its object name below MainForm, which must exist already. The result is
// null for an unknown name.
QAction* Action(const char* name) {
    return MainForm->findChild<QAction*>(QString::fromLatin1(name));
}

// Sends mouse press and release events to the button, so the click takes the same path as a
// person's.
void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The options window: no logos, then "Generate Report".
void Generate(TPrintGraphicsNewForm& f) {
    // The options form is shared by the tests, so boxes ticked earlier are cleared here. The slots
    // are numbered 1 to 3.
    for (int n = 1; n <= 3; ++n)
        f.DisplayCheckBox[n]->setChecked(false);
    Click(f.GenerateReportButton);
}

} // namespace

// Makes graphics reports through the real main form and follows them from the options window,
// through the report's own questions, to the preview, the saved PDF and the upload. The main form
// is built once and shared; init resets the race, header, folders and default logos before each
// test and each data row. The steps for the windows are queued in the order they will open, then
// one call or menu action runs the whole chain. Uploads go to a server on the loopback address,
// reached through a poster that each upload test installs and removes again.
class TestGraphicsReportGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everyGraphicsEntryOpensItsReport_data();
    void everyGraphicsEntryOpensItsReport();
    void previewSavesThePdf();
    void logoList();
    void uploadOfARegisteredRace_data();
    void uploadOfARegisteredRace();
    void userPdfUpload();
    void screenshots();

private:
    TestEnv env;
    // Set by InstallCompetitorGrid and not deleted here; cleanupTestCase deletes only MainForm.
    TCompetitorGrid* grid = nullptr;
};

void TestGraphicsReportGui::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed clock, together with the US locale above, gives the report a known printed date,
    // which previewSavesThePdf looks for in the PDF.
    SetClockForTest([] { return QDateTime(QDate(2026, 2, 14), QTime(15, 30, 5)); });
    // The form has to come first: the grid and the reports are both installed on it, and Action()
    // later searches it for the menu entries.
    MainForm = new TMainForm;
    grid = InstallCompetitorGrid(MainForm);
    InstallReports(*MainForm);
    MainForm->show();
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
}

void TestGraphicsReportGui::cleanupTestCase() {
    delete MainForm;
    // MainForm is a global, so it is cleared to leave no pointer to the deleted form.
    MainForm = nullptr;
}

void TestGraphicsReportGui::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    // init runs before every data row too, so the test's name would repeat. The folder name takes
    // the real time from Qt instead, since the fixed test clock would give the same name each
    // time.
    DefaultFolder = env.MakeFolder("data" + QString::number(QDateTime::currentMSecsSinceEpoch()));
    DataFolder = DefaultFolder;
    // logoList expects to find no default logos at first.
    Defaults.GraphicName.fill(QString());
    grid->ClearGrid();
}

void TestGraphicsReportGui::everyGraphicsEntryOpensItsReport_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question"); // the form the entry asks with after the options window
    QTest::addColumn<QString>("heading");  // a column heading of the report
    QTest::newRow("start list") << "StartList4"
                                << "Start List"
                                << "StartListOptionsForm"
                                << "Order";
    QTest::newRow("2 columns") << "N2Columns1"
                               << "Condensed Start List"
                               << "StartListOptionsForm"
                               << "Order";
    QTest::newRow("3 columns") << "N3Columns1"
                               << "Condensed Start List"
                               << "StartListOptionsForm"
                               << "Order";
    QTest::newRow("4 columns") << "N4Columns1"
                               << "Condensed Start List"
                               << "StartListOptionsForm"
                               << "Order";
    // The two results entries share their title and question; only the column heading, "Result" or
    // "Final Result", tells them apart.
    QTest::newRow("results") << "RaceResults2results1"
                             << "Race Results"
                             << "PrintOptionsForm"
                             << "Result";
    QTest::newRow("unlimited") << "ResultsbyClass3"
                               << "Race Results"
                               << "PrintOptionsForm"
                               << "Final Result";
}

void TestGraphicsReportGui::everyGraphicsEntryOpensItsReport() {
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(QString, heading);
    AddTimedRace();
    grid->ClearGrid();
    // The entry has to be enabled once a race is loaded, or the trigger below would do nothing.
    QVERIFY(Action(entry.toLatin1().constData())->isEnabled());
    int pages = 0;
    int rows = 0;
    ModalScript modal;
    // The options window opens with the report's title already filled in as its name. The race has
    // no registration after init, so the label saying so must show.
    modal.Then<TPrintGraphicsNewForm>([title](TPrintGraphicsNewForm& f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Report Options"));
        QCOMPARE(f.BVNameEdit->text(), title);
        QVERIFY(f.NotRegisteredLabel->isVisibleTo(&f));
        Generate(f);
    });
    // The question window differs by entry, so its step is queued only when the data row names it,
    // between the options and the preview.
    if (question == "StartListOptionsForm")
        modal.Then<TStartListOptionsForm>([](TStartListOptionsForm& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("Graphics - Start List Options"));
            Click(f.OKButton);
        });
    else if (question == "PrintOptionsForm")
        modal.Then<TPrintOptionsForm>([](TPrintOptionsForm& f) { Click(f.OKButton); });
    modal.Then<TGraphicsReportPreviewForm>([&](TGraphicsReportPreviewForm& f) {
        // The preview is generated before pageCount() is read, so that the count belongs to this
        // report.
        f.Preview->updatePreview();
        pages = f.Preview->pageCount();
        // The row count is taken while the preview is still open. Capturing the locals by
        // reference is fine, as trigger() returns only after the window has closed.
        rows = ReportData.NumRows;
        Click(f.CloseButton);
    });
    Action(entry.toLatin1().constData())->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(modal.Shown.last(), QStringLiteral("GraphicsReportPreviewForm"));
    QCOMPARE(pages, 1);
    // A low bound that suits the condensed lists as well, where one row can hold up to four
    // competitors. The division drops the remainder: 10 competitors need at least 2 rows.
    QVERIFY(rows >= Race.NumComps / 4 || entry == "N2Intermediates1");
    // The graphics mode must be switched off again when the report is done.
    QVERIFY(!GraphicsOutput);
    bool found = false;
    // The headings are in the memos H1, H2 and so on. The whole trimmed text is compared, so
    // "Final Result" does not pass for "Result".
    for (int h = 1; h <= ReportColumnCount; ++h)
        found = found || ReportMemos.value("H" + QString::number(h)).Text.trimmed() == heading;
    QVERIFY2(found, qPrintable(heading));
}

void TestGraphicsReportGui::previewSavesThePdf() {
    AddTimedRace();
    RaceHeader.HeaderLine1 = QStringLiteral("Winter Cup");
    grid->ClearGrid();
    const QString pdf = env.MakeFolder("saved") + "/results.pdf";
    DialogScript dialogs;
    // Queued ahead, because the file dialog opens while SavePdfButton is being clicked in the
    // preview step.
    dialogs.AnswerFile(pdf);
    ModalScript modal;
    modal.Then<TPrintGraphicsNewForm>(Generate)
        .Then<TPrintOptionsForm>([](TPrintOptionsForm& f) { Click(f.OKButton); })
        .Then<TGraphicsReportPreviewForm>([](TGraphicsReportPreviewForm& f) {
            Click(f.SavePdfButton);
            Click(f.CloseButton);
        });
    // Calls the menu entry's handler directly; everyGraphicsEntryOpensItsReport covers the way
    // through the action itself.
    RaceResults2results1Click();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(dialogs.Pending(), 0);
    // The save dialog proposed the report folder's "Gondrel Race <title>.pdf".
    QCOMPARE(dialogs.Seen().first().value, QDir(ReportsFolder()).filePath("Gondrel Race Race Results.pdf"));
    // Reading the text back shows that the header line, page number, footer and date are in the
    // PDF itself, not just on the screen.
    const QString text = PdfText(pdf);
    QVERIFY(text.contains("Winter Cup"));
    QVERIFY(text.contains("Page 1/1"));
    QVERIFY(text.contains("Software by :"));
    QVERIFY(text.contains("2/14/26"));
    QVERIFY(QDir(GraphicsFolder()).exists());
}

void TestGraphicsReportGui::logoList() {
    // The form is prepared without being shown, so its handlers can be called one after another
    // with no modal window open.
    PrintGraphicsNewForm->FormShow();
    TPrintGraphicsNewForm& f = *PrintGraphicsNewForm;
    const QString outside = env.MakeFolder("pictures");
    QImage logo(200, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QVERIFY(logo.save(outside + "/club.png"));
    // The name ends in .png but the contents are plain text, so the refusal has to come from
    // reading the file and not from its name.
    QFile broken(outside + "/broken.png");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    DialogScript dialogs;
    // A picture from another folder is copied into the graphics folder.
    dialogs.AnswerFile(outside + "/club.png").Answer(mrOk, "has been copied into the");
    f.LoadButtonClick(2);
    QCOMPARE(f.FNameLabel[2]->text(), QStringLiteral("club.png"));
    QVERIFY(f.DisplayCheckBox[2]->isChecked());
    QVERIFY(QFile::exists(GraphicsFolder() + "/club.png"));
    // A file that is no picture is refused where it is chosen.
    dialogs.AnswerFile(outside + "/broken.png").Answer(mrOk, "cannot be read as a picture");
    f.LoadButtonClick(3);
    // "N/A" marks a slot without a logo; the refused file must leave slot 3 that way.
    QCOMPARE(f.FNameLabel[3]->text(), QStringLiteral("N/A"));
    // Ticking a box without a logo clears it again.
    dialogs.Answer(mrOk, "Either a graphic has not been selected");
    f.DisplayCheckBox[1]->setChecked(true);
    // setChecked does not emit clicked(), so the handler is called by hand.
    f.DisplayCheckBoxClick(1);
    QVERIFY(!f.DisplayCheckBox[1]->isChecked());
    // Defaults: none saved, then saved and loaded back.
    dialogs.Answer(mrOk, "There are no default graphics saved!");
    f.LoadDefaultsClick();
    dialogs.Answer(mrOk, "Saved.");
    f.SaveAsDefaultClick();
    QCOMPARE(Defaults.GraphicName[2], QStringLiteral("club.png"));
    // A slot showing "N/A" is saved as an empty name, not as the text "N/A".
    QCOMPARE(Defaults.GraphicName[1], QString());
    // Slot 2 is emptied so that the name found afterwards can only come from the saved defaults.
    f.FNameLabel[2]->setText("N/A");
    dialogs.Answer(mrOk, "All graphics names have been loaded from the defaults.");
    f.LoadDefaultsClick();
    QCOMPARE(f.FNameLabel[2]->text(), QStringLiteral("club.png"));
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Unexpected(), 0);
    // The logo is where the report looks for it.
    QCOMPARE(f.Options().LogoFile[2], QDir(GraphicsFolder()).filePath("club.png"));
    // The form outlives this test and the next one gets a new folder, so no slot may keep a name
    // from this one.
    for (int n = 1; n <= 3; ++n)
        f.FNameLabel[n]->setText("N/A");
}

void TestGraphicsReportGui::uploadOfARegisteredRace_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("accepted") << 200;
    QTest::newRow("refused") << 503;
}

void TestGraphicsReportGui::uploadOfARegisteredRace() {
    QFETCH(int, status);
    AddTimedRace();
    grid->ClearGrid();
    // The race number turns up twice below: at the start of the PDF's file name and as RTID in the
    // request.
    Race.RTRaceID = 321;
    RaceHeader.BVSendDataCheckbox = true;
    LoopbackHttpServer server;
    Net().LiveResultsBaseUrl = server.BaseUrl();
    CannedReply reply;
    reply.status = status;
    server.SetReply("/graphicsFileUpload.php", reply);
    // Sends the request and waits up to 5 seconds for it, then hands back the error text along
    // with the result.
    SetGraphicsReportPoster([](const QString& url, const QString& body, QString& text, QString& error) {
        const bool sent = HTTPPostAndWait(url, body, text, 5000);
        error = HTTPPostErrorText;
        return sent;
    });
    DialogScript dialogs;
    // Only the refused upload brings a message, and it has to name the local PDF. When the upload
    // is accepted, any message would count as unexpected.
    if (status != 200)
        dialogs.Answer(mrOk, "321 Slalom's #1.pdf");
    ModalScript modal;
    modal
        .Then<TPrintGraphicsNewForm>([](TPrintGraphicsNewForm& f) {
            QVERIFY(!f.NotRegisteredLabel->isVisibleTo(&f));
            f.BVNameEdit->setText("Slalom's #1");
            Generate(f);
        })
        .Then<TPrintOptionsForm>([](TPrintOptionsForm& f) { Click(f.OKButton); })
        .Then<TGraphicsReportPreviewForm>([](TGraphicsReportPreviewForm& f) { Click(f.CloseButton); });
    RaceResults2results1Click();
    // Removed before the checks, because a failed QCOMPARE leaves the function at once and the
    // poster would stay installed for later tests.
    SetGraphicsReportPoster(nullptr);
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Unexpected(), 0);
    const QString pdf = QDir(ReportsFolder()).filePath("321 Slalom's #1.pdf");
    // The PDF has to be on disk in both cases, also when the server refused it.
    QVERIFY(QFile::exists(pdf));
    // One request even after a 503: a refusal is not tried again.
    QCOMPARE(server.Requests().size(), 1);
    // The file keeps the name as typed, but the request carries a reduced form: "Slalom's #1"
    // loses the apostrophe and the # and has its space sent as +, giving "Slaloms+1".
    QCOMPARE(QString::fromLatin1(server.Requests().first().body),
             QStringLiteral("&RTID=321&RName=Slaloms+1&greport=") + ConvertToHex(pdf));
}

void TestGraphicsReportGui::userPdfUpload() {
    auto* menu = MainForm->findChild<QMenu*>("PrintMenu");
    // The entry's state is worked out when the menu is about to show, so the signal is emitted
    // again after the race number changes.
    emit menu->aboutToShow();
    QVERIFY(!Action("UploadUserPDFtoBrisvane1")->isEnabled());
    Race.RTRaceID = 55;
    emit menu->aboutToShow();
    QVERIFY(Action("UploadUserPDFtoBrisvane1")->isEnabled());

    const QString pdf = env.MakeFolder("mine") + "/Course map of the downhill.pdf";
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 x");
    file.close();
    LoopbackHttpServer server;
    Net().LiveResultsBaseUrl = server.BaseUrl();
    // While the file goes up, the progress window shows the upload line alone: no report is generated.
    QStringList shown;
    // Called while the upload is waiting for its reply, the one moment when the progress window
    // can be observed. Only visible labels are recorded.
    server.SetResponder("/graphicsFileUpload.php", [&shown](const RecordedRequest&) {
        for (QLabel* label : GraphicsReportProgressForm->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text();
        return CannedReply{};
    });
    SetGraphicsReportPoster([](const QString& url, const QString& body, QString& text, QString& error) {
        const bool sent = HTTPPostAndWait(url, body, text, 5000);
        error = HTTPPostErrorText;
        return sent;
    });
    DialogScript dialogs;
    ModalScript modal;
    // Cancel in the name window sends nothing.
    dialogs.AnswerFile(pdf);
    // The poster is already installed at this point, so an empty request list is due to the cancel
    // alone.
    modal.Then<TPDFSaveNameForm>([](TPDFSaveNameForm& f) { Click(f.CancelButton); });
    Action("UploadUserPDFtoBrisvane1")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QVERIFY(server.Requests().isEmpty());
    // Each trigger asks for the file again, so a second answer is needed.
    dialogs.AnswerFile(pdf);
    modal.Then<TPDFSaveNameForm>([](TPDFSaveNameForm& f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("PDF File Name"));
        QCOMPARE(f.FNameLabel->text(), QStringLiteral("Course map of the downhill.pdf"));
        // The proposed name is the file's without ".pdf", cut to 20 characters; no more can be typed.
        QCOMPARE(f.FNameEdit->text(), QStringLiteral("Course map of the do"));
        QCOMPARE(f.FNameEdit->maxLength(), 20);
        // Outer spaces and an ampersand test the clean-up of the name: the request below carries
        // "Course+map+and+GS".
        f.FNameEdit->setText(" Course map & GS ");
        Click(f.OKButton);
    });
    Action("UploadUserPDFtoBrisvane1")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(shown, (QStringList{"Progress:", "Please wait . . . ", "Uploading to Brisvane"}));
    QVERIFY(!GraphicsReportProgressForm->isVisible());
    SetGraphicsReportPoster(nullptr);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Unexpected(), 0);
    // The cancelled first run added nothing, so the second run's request is the only one.
    QCOMPARE(server.Requests().size(), 1);
    QCOMPARE(QString::fromLatin1(server.Requests().first().body),
             QStringLiteral("&RTID=55&RName=Course+map+and+GS&greport=") + ConvertToHex(pdf));
}

void TestGraphicsReportGui::screenshots() {
    // Runs only when the environment variable names a folder for the pictures, otherwise the test
    // is skipped. The folder must exist, as save() does not create it.
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GONDREL_SCREENSHOTS not set");
    AddTimedRace();
    grid->ClearGrid();
    // Set by hand because the options form is opened directly here and not through a report entry.
    ReportTitle = QStringLiteral("Race Results");
    PrintGraphicsNewForm->FormShow();
    PrintGraphicsNewForm->show();
    // Runs the event loop for a moment so that the window is laid out and painted before it is
    // grabbed.
    QTest::qWait(100);
    QVERIFY(PrintGraphicsNewForm->grab().save(folder + "/graphics-report-options.png"));
    // Hidden again before the report below opens the options window as a modal one.
    PrintGraphicsNewForm->hide();
    ModalScript modal;
    modal.Then<TPrintGraphicsNewForm>(Generate)
        .Then<TPrintOptionsForm>([](TPrintOptionsForm& f) { Click(f.OKButton); })
        .Then<TGraphicsReportPreviewForm>([folder](TGraphicsReportPreviewForm& f) {
            f.resize(760, 900);
            // The width is fitted after the resize, so that the page fills the new window size,
            // and the wait lets it be redrawn before the grab.
            f.Preview->fitToWidth();
            QTest::qWait(200);
            QVERIFY(f.grab().save(folder + "/graphics-report-page.png"));
            Click(f.CloseButton);
        });
    RaceResults2results1Click();
}

QTEST_MAIN(TestGraphicsReportGui)
#include "tstgui_graphicsreport.moc"
