// The live results' messages, attached reports and logos in the running program: the windows open from their
// buttons (the live-results page, the dual course screen, the print preview), what they queue reaches a loopback
// stand-in of the service through the main window's send cycle, and the attached reports on the service are
// listed, viewed in the print preview and deleted.

#include "mainwindow/Main.h"
#include "online/LiveResultsExtra.h"
#include "online/LiveResultsPage.h"
#include "online/LogoHelp.h"
#include "online/RTManageAttachments.h"
#include "online/RTMessage.h"
#include "online/UploadQueue.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "platform/WebPage.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "reports/PDFSaveName.h"
#include "reports/Print.h"
#include "reports/PrintPreview.h"
#include "support/DialogScript.h"
#include "support/LiveResultsStandIn.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "timing/DualCourse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrlQuery>

namespace {
constexpr qint32 Multiplier = 104729;
const QByteArray ExtraPath = "/SoftwareGondrel2020Extra.php";

// Reads one field of a posted form, fully decoded. The '+' signs become spaces first, because
// QUrlQuery leaves them alone, while an escaped plus still decodes to a plus. A missing field and
// an empty one both give an empty string.
QString Field(const QByteArray& body, const QString& key) {
    return QUrlQuery(QString::fromLatin1(body).replace('+', ' ')).queryItemValue(key, QUrl::FullyDecoded);
}

// Copies the requests to one path in the order they came, leaving out the race records that the
// send cycle posts to other paths.
QList<RecordedRequest> RequestsTo(const LoopbackHttpServer& server, const QByteArray& path) {
    QList<RecordedRequest> found;
    for (const RecordedRequest& r : server.Requests())
        if (r.Path() == path)
            found << r;
    return found;
}
} // namespace

// Each test starts the program anew against its own server and dialog script. A test typically
// registers the race by setting RTRaceID and RTSendRace, suspends sending to look at the queue,
// then resumes it and reads what the server received. Modal windows are driven by handlers queued
// beforehand, since the call that opens such a window doesn't return until it closes.
class TestLiveResultsExtraProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsFollowTheRegistration();
    void messagesReachTheService();
    void reportAttachedFromThePrintPreview();
    void attachedReportsAreManaged();
    void logos();

private:
    // Goes through the page's check box rather than setting the field, and checks that the race
    // header follows.
    void Suspend(bool on);
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<DialogScript> script;
    RunningProgram program;
};

void TestLiveResultsExtraProgram::initTestCase() {
    env = std::make_unique<TestEnv>();
}

void TestLiveResultsExtraProgram::init() {
    server = std::make_unique<LoopbackHttpServer>();
    AnswerLiveResultsPosts(*server, Multiplier);
    // Answers with the posted X times the multiplier and a star: X=3 gives "314187*".
    server->SetResponder(ExtraPath, [](const RecordedRequest& r) {
        return CannedReply{200, QByteArray::number(Field(r.body, "X").toInt() * Multiplier) + "*"};
    });
    script = std::make_unique<DialogScript>();
    // The script has to exist by now, since the program is started with it.
    program.Start(*script);
    // A failed check inside Start() returns only from Start(), so the failure is looked for here
    // to stop init() as well.
    QVERIFY(!QTest::currentTestFailed());
    PointLiveResultsAt(*server, Multiplier);
    QVERIFY(LiveResultsPage && RTMessageForm && RTManageAttachmentsForm && LogoHelpForm && PrintForm);
    RaceHeader.HeaderLine1 = "Club Race";
    AddRacers(2);
}

void TestLiveResultsExtraProgram::cleanup() {
    // The program goes first, while the script it was started with and the server it posts to
    // still exist.
    program.Stop();
    script.reset();
    server.reset();
    SetWebPageHandler(nullptr);
    ResetNetSettings();
}

void TestLiveResultsExtraProgram::Suspend(bool on) {
    LiveResultsPage->BVSuspendSending->setChecked(on);
    QCOMPARE(RaceHeader.BVSuspendSending, on);
}

void TestLiveResultsExtraProgram::buttonsFollowTheRegistration() {
    auto pageButtons = [] {
        return QList<QPushButton*>{LiveResultsPage->BVMessageButton, LiveResultsPage->BVManageReportsButton,
                                   LiveResultsPage->BVUploadPDFButton, LiveResultsPage->BVLoadLogosButton,
                                   LiveResultsPage->RTLogoHelpButton};
    };
    for (QPushButton* b : pageButtons())
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!DualCourseForm->BVMessageButton->isEnabled());

    // The page's buttons change as soon as HideAndShowBV() is called. The dual course screen isn't
    // told and catches up on its own, so its button is polled.
    Race.RTRaceID = 777;
    Race.RTSendRace = true;
    LiveResultsPage->HideAndShowBV();
    for (QPushButton* b : pageButtons())
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    // The dual course screen follows within its second.
    QTRY_VERIFY_WITH_TIMEOUT(DualCourseForm->BVMessageButton->isEnabled(), 3000);
    // The print preview offers the attach while registered.
    ModalScript modal;
    // Queued before ShowModal(), which returns only after this handler has closed the window with
    // BitBtn2.
    modal.Then<TPrintForm>([](TPrintForm& f) {
        QVERIFY(f.AttachRTButton->isEnabled());
        f.BitBtn2->click();
    });
    PrintReport = TextReport();
    PrintReport.Lines = QStringList{"one line"};
    PrintForm->ShowModal();

    // "Upload PDF" is the user PDF upload: it asks for the file, then for its name on the service.
    script->AnswerFile("Course map.pdf");
    // The name offered is the file's name without its extension: "Course map.pdf" gives "Course
    // map". Cancelling here ends the upload.
    modal.Then<TPDFSaveNameForm>([](TPDFSaveNameForm& f) {
        QCOMPARE(f.FNameEdit->text(), QStringLiteral("Course map"));
        f.CancelButton->click();
    });
    LiveResultsPage->BVUploadPDFButton->click();
    QCOMPARE(script->Seen().last().kind, DialogKind::OpenFile);
    QCOMPARE(modal.Pending(), 0);

    // RTSendRace stays true, so this shows that wanting to send isn't enough: without a race id
    // the buttons are disabled.
    Race.RTRaceID = 0;
    LiveResultsPage->HideAndShowBV();
    for (QPushButton* b : pageButtons())
        QVERIFY(!b->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!DualCourseForm->BVMessageButton->isEnabled(), 3000);
    modal.Then<TPrintForm>([](TPrintForm& f) {
        QVERIFY(!f.AttachRTButton->isEnabled());
        f.BitBtn2->click();
    });
    PrintForm->ShowModal();
    QCOMPARE(modal.Pending(), 0);
}

void TestLiveResultsExtraProgram::messagesReachTheService() {
    Race.RTRaceID = 777;
    Race.RTSendRace = true;
    // Holds the send cycle back, so that the queued messages stay in place to be counted and read.
    Suspend(true);
    LiveResultsPage->HideAndShowBV();
    ModalScript modal;
    modal.Then<TRTMessageForm>([](TRTMessageForm& f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Real Time - Send a Message"));
        QVERIFY(f.RadioButton1->isChecked());
        QCOMPARE(f.MinutesCombo->currentText(), QStringLiteral("5"));
        QCOMPARE(f.MessageCombo->count(), 5);
        // The minutes box takes no typing.
        f.MinutesCombo->setCurrentIndex(f.MinutesCombo->findText("30"));
        // Typing "1" must neither edit the text nor jump to another entry.
        QTest::keyClicks(f.MinutesCombo, "1");
        QCOMPARE(f.MinutesCombo->currentText(), QStringLiteral("30"));
        f.RadioButton3->click();
        f.MessageCombo->setCurrentIndex(0);
        f.SendButton->click();
    });
    LiveResultsPage->BVMessageButton->click();
    QCOMPARE(UploadQueueWaiting(), 1);
    // The queue is read from index 1. For a message RTWho holds the minutes, here 30, which are
    // posted as "min" further down.
    QCOMPARE(UploadQueue[1].RTWho, 30);
    QCOMPARE(UploadQueue[1].RTToSend, QStringLiteral("Course hold, racing will resume shortly"));

    // From the dual course screen: "Clear any Message" empties the text and clears the service's message.
    QTRY_VERIFY_WITH_TIMEOUT(DualCourseForm->BVMessageButton->isEnabled(), 3000);
    modal.Then<TRTMessageForm>([](TRTMessageForm& f) {
        // The text sent from the live-results page is still there when the window is opened from
        // the dual course screen.
        QCOMPARE(f.MessageCombo->currentText(), QStringLiteral("Course hold, racing will resume shortly"));
        f.RadioButton1->click();
        QVERIFY(f.MessageCombo->currentText().isEmpty());
        f.SendButton->click();
    });
    DualCourseForm->BVMessageButton->click();
    // Cancel queues nothing.
    modal.Then<TRTMessageForm>([](TRTMessageForm& f) {
        f.RadioButton2->click();
        f.MessageCombo->setEditText("never sent");
        f.CancelButton->click();
    });
    LiveResultsPage->BVMessageButton->click();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(UploadQueueWaiting(), 2);

    // The send cycle sends the race first, then the two messages, one a second, in order.
    Suspend(false);
    // Waiting for a count, not for a fixed time, leaves room for the race records and the
    // one-second steps that come first.
    QTRY_VERIFY_WITH_TIMEOUT(RequestsTo(*server, ExtraPath).size() == 2, 20000);
    const QList<RecordedRequest> sent = RequestsTo(*server, ExtraPath);
    QCOMPARE(Field(sent[0].body, "R"), QStringLiteral("777"));
    QCOMPARE(Field(sent[0].body, "min"), QStringLiteral("30"));
    QCOMPARE(Field(sent[0].body, "mess"), QStringLiteral("Course hold, racing will resume shortly"));
    // Compared as raw bytes, because Field() couldn't tell an empty "mess" from a missing one.
    // Zero minutes with no text is how the clearing message is sent.
    QVERIFY(sent[1].body.endsWith("&T=M&min=0&mess="));
    QCOMPARE(UploadQueueWaiting(), 0);
    // Every record of the race went before them: header, competitors, results, on-course record.
    int firstExtra = 0;
    // Ends without a bounds check because two requests to ExtraPath were found above.
    while (server->Requests()[firstExtra].Path() != ExtraPath)
        ++firstExtra;
    QVERIFY(firstExtra >= 4);
}

void TestLiveResultsExtraProgram::reportAttachedFromThePrintPreview() {
    Race.RTRaceID = 777;
    Race.RTSendRace = true;
    Suspend(true);
    LiveResultsPage->HideAndShowBV();
    PrintReport = TextReport();
    PrintReport.Begin(3);
    PrintReport.PrintPreviewHeader(1);
    // Sixty lines and the header are more than one page holds, which gives the two page-break
    // marks counted below.
    for (int i = 1; i <= 60; ++i)
        PrintReport.PrintPreviewAddLine(QString::number(i) + "  Racer");
    ModalScript modal;
    // Dialog answers are used in order. The first click takes the name and the confirmation; the
    // Cancel is queued only after it and so meets the second click's name question.
    modal.Then<TPrintForm>([this](TPrintForm& f) {
        // A name longer than 20 characters is cut.
        script->AnswerText("Results: Run 1 of the day", "Name (max 20 characters)");
        script->Answer(mrOk, "Your report has been queued for sending to ");
        f.AttachRTButton->click();
        // Cancelling the name queues nothing.
        script->Cancel();
        f.AttachRTButton->click();
        f.BitBtn2->click();
    });
    PrintForm->ShowModal();
    QCOMPARE(script->Unexpected(), 0);
    QCOMPARE(UploadQueueWaiting(), 1);
    // A reference into the live queue, so it is read before Suspend(false) lets the send cycle
    // take the entry out.
    const RTQueueType& entry = UploadQueue[1];
    QCOMPARE(entry.RTTask, QChar('R'));
    QCOMPARE(entry.RTWho, 9);
    // Exactly 20 characters are kept: "Results: Run 1 of th" loses "e day".
    QCOMPARE(entry.RTReport.RTName, QStringLiteral("Results: Run 1 of th"));
    // The text was built when the report was queued and must equal what AttachedReportText() makes
    // of the same lines now.
    QCOMPARE(entry.RTReport.RTLine, AttachedReportText(PrintReport.Lines));
    QCOMPARE(entry.RTReport.RTLine.count("*PB*^^^"), 2);

    Suspend(false);
    QTRY_VERIFY_WITH_TIMEOUT(RequestsTo(*server, ExtraPath).size() == 1, 20000);
    const RecordedRequest sent = RequestsTo(*server, ExtraPath)[0];
    // Checked undecoded to fix the form on the wire: RTWho goes as "w", spaces as '+', and the
    // colon stays as it is.
    QVERIFY(sent.body.contains("&T=R&w=9&h=Results:+Run+1+of+th&l="));
    const QString lines = Field(sent.body, "l");
    QCOMPARE(lines.count("*PB*^^^"), 2);
    // "^^^" parts the lines. Finding the last racer with a mark on both sides shows that the end
    // of the report wasn't cut off.
    QVERIFY(lines.contains("^^^60  Racer^^^"));
}

void TestLiveResultsExtraProgram::attachedReportsAreManaged() {
    Race.RTRaceID = 777;
    Race.RTSendRace = true;
    Suspend(true);
    LiveResultsPage->HideAndShowBV();
    // The responder holds this by reference, so the window's handler can switch the service
    // between confirming and refusing deletes while the window is open. The responder is replaced
    // before the test ends.
    bool deleteOk = true;
    server->SetResponder("/rtattachedreports.php", [&deleteOk](const RecordedRequest& r) {
        // Has to be tested before "rp", since a delete names its report too:
        // "&R=777&rp=12&delete=Y" would otherwise get the report's text back.
        if (Field(r.body, "delete") == "Y")
            return CannedReply{200, deleteOk ? "**" : "nothing"};
        if (Field(r.body, "rp") == "12")
            return CannedReply{200, "  RESULTS^^^^^^1  Ann^^^*PB*^^^2  Bea^^^*PB*^^^\n"};
        // A list reply opens with "**", followed by one "id,name" line for each report.
        return CannedReply{200, "**\n11,Start List\n12,Results: Run 1\n"};
    });
    ModalScript modal;
    modal.Then<TRTManageAttachmentsForm>([&](TRTManageAttachmentsForm& f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Manage Attached Reports"));
        // One heading row and the two reports. Column 0 holds the ids 11 and 12, column 1 the
        // names.
        QCOMPARE(f.ReportsGrid->RowCount(), 3);
        QCOMPARE(f.ReportsGrid->Cell(1, 0), QStringLiteral("Report Name"));
        QCOMPARE(f.ReportsGrid->Cell(1, 2), QStringLiteral("Results: Run 1"));
        QVERIFY(f.ReportsGrid->ColWidth(0) < 5); // the id column, hidden in one pixel
        // View the second: its pages in the print preview.
        f.ReportsGrid->SetRow(2);
        script->Answer(mrOk, "'Results: Run 1'");
        // Opens the print preview on top of this window. The TPrintForm handler queued after this
        // one runs there and closes it before click() returns.
        f.PrintButton->click();
        // Delete it: the row goes.
        script->Answer(mrOk, "'Results: Run 1'");
        script->Answer(mrOk, "Report successfully deleted");
        f.DeleteButton->click();
        QCOMPARE(f.ReportsGrid->RowCount(), 2);
        QCOMPARE(f.ReportsGrid->Cell(1, 1), QStringLiteral("Start List"));
        // A delete the service does not confirm keeps the row.
        deleteOk = false;
        f.ReportsGrid->SetRow(1);
        // Two dialogs: the question that names the report, then the error, because the reply
        // "nothing" isn't the "**" that confirms a delete.
        script->Answer(mrOk, "'Start List'");
        script->Answer(mrOk, ErrorConnectingToSite);
        f.DeleteButton->click();
        QCOMPARE(f.ReportsGrid->Cell(1, 1), QStringLiteral("Start List"));
        // The last one deleted: one empty row stays.
        deleteOk = true;
        script->Answer(mrOk, "'Start List'");
        script->Answer(mrOk, "Report successfully deleted");
        f.DeleteButton->click();
        // The grid doesn't shrink to its heading: the remaining row is emptied instead of removed.
        QCOMPARE(f.ReportsGrid->RowCount(), 2);
        QVERIFY(f.ReportsGrid->Cell(1, 1).isEmpty());
        // An empty row is no report: nothing is asked.
        f.PrintButton->click();
        f.CloseButton->click();
    });
    modal.Then<TPrintForm>([](TPrintForm& f) {
        const QStringList lines = f.PrintPreviewEdit->toPlainText().split('\n');
        // The reply is cut at each "^^^": the six carets after the title give an empty line, and
        // "*PB*" becomes the page break at index 3. With a page for Ann and one for Bea the count
        // is 2.
        QCOMPARE(lines.mid(0, 3), (QStringList{"  RESULTS", "", "1  Ann"}));
        QCOMPARE(lines[3], PageBreakMarker);
        QCOMPARE(PreviewPageCount(PrintReport.Lines), 2);
        f.BitBtn2->click();
    });
    // Asked before the window opens and before the list is fetched, so it is the first answer used
    // even though the handlers above were written first.
    script->Answer(mrOk, "Continue?");
    LiveResultsPage->BVManageReportsButton->click();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(script->Unexpected(), 0);
    const QList<RecordedRequest> requests = RequestsTo(*server, "/rtattachedreports.php");
    // The five are the list, the view of 12, its delete, the refused delete of 11 and the
    // confirmed one. The click on the empty row added none.
    QCOMPARE(requests.size(), 5);
    QCOMPARE(requests[0].body, QByteArray("&R=777"));
    QCOMPARE(requests[1].body, QByteArray("&R=777&rp=12"));
    QCOMPARE(requests[2].body, QByteArray("&R=777&rp=12&delete=Y"));

    // No reports on the service; then no service at all.
    server->SetResponder("/rtattachedreports.php", [](const RecordedRequest&) { return CannedReply{200, "none"}; });
    script->Answer(mrOk, "Continue?");
    script->Answer(mrOk, "No Attached Reports found for this race");
    LiveResultsPage->BVManageReportsButton->click();
    // With no base address the program can't reach the service, which must give the connection
    // error and not the "none found" message.
    Net().LiveResultsBaseUrl.clear();
    script->Answer(mrOk, "Continue?");
    script->Answer(mrOk, ErrorConnectingToSite);
    LiveResultsPage->BVManageReportsButton->click();
    // Cancel asks nothing of the service.
    script->Cancel();
    LiveResultsPage->BVManageReportsButton->click();
    QCOMPARE(script->Pending(), 0);
    QCOMPARE(script->Unexpected(), 0);
    QCOMPARE(modal.Pending(), 0);
}

void TestLiveResultsExtraProgram::logos() {
    Race.RTRaceID = 777;
    Race.RTSendRace = true;
    Suspend(true);
    LiveResultsPage->HideAndShowBV();
    server->SetReply("/rtlogos.php", {200, "Club,Sponsor,Mountain Resort"});
    LiveResultsPage->BVLoadLogosButton->click();
    QComboBox* left = LiveResultsPage->BVLeftLogoCombo;
    QComboBox* right = LiveResultsPage->BVRightLogoCombo;
    QCOMPARE(left->count(), 3);
    QCOMPARE(right->itemText(2), QStringLiteral("Mountain Resort"));
    // Loading chooses nothing; a choice goes into the header record.
    QVERIFY(RaceHeader.BVLeftLogoCombo.isEmpty());
    left->setCurrentIndex(1);
    QCOMPARE(RaceHeader.BVLeftLogoCombo, QStringLiteral("Sponsor"));
    // A reload keeps the choice.
    server->SetReply("/rtlogos.php", {200, "Sponsor,Other"});
    LiveResultsPage->BVLoadLogosButton->click();
    QCOMPARE(left->count(), 2);
    QCOMPARE(left->currentText(), QStringLiteral("Sponsor"));
    QCOMPARE(RaceHeader.BVLeftLogoCombo, QStringLiteral("Sponsor"));
    // No service: said so, the lists stay.
    Net().LiveResultsBaseUrl.clear();
    script->Answer(mrOk, ErrorConnectingToSite);
    LiveResultsPage->BVLoadLogosButton->click();
    QCOMPARE(left->count(), 2);
    // Put back because the help window's link is built from this address.
    Net().LiveResultsBaseUrl = server->BaseUrl();

    // The help window and its link to the service's upload page.
    QStringList opened;
    // The handler writes to a local list, so it must not outlive the test; cleanup() removes it.
    SetWebPageHandler([&opened](const QString& url) {
        opened << url;
        return true;
    });
    ModalScript modal;
    modal.Then<TLogoHelpForm>([](TLogoHelpForm& f) {
        QCOMPARE(f.windowTitle(), QStringLiteral("Brisvane Logos"));
        // Stands for a click on the link. The label passes only "#"; the address that opens comes
        // from the net settings.
        emit f.Label2->linkActivated("#");
        f.OKButton->click();
    });
    LiveResultsPage->RTLogoHelpButton->click();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(opened, QStringList{server->BaseUrl() + "logoupload.php"});
    QCOMPARE(script->Unexpected(), 0);
}

QTEST_MAIN(TestLiveResultsExtraProgram)
#include "tstgui_liveresultsextra.moc"
