// The e-mail window and the diagnostics send window against a loopback stand-in of the maker's pages.

#include "online/CaptureDiagnostics.h"
#include "online/Diagnostics.h"
#include "online/EMailRaceFile.h"
#include "platform/NetSettings.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

// Qt Test calls init() before each test slot and cleanup() after it, so the loopback server is new
// each time, while env and its data folder last for the whole class. The windows work on globals
// such as Race, Defaults and Net(), which init() sets again so that no test depends on what the
// one before left.
class TestEmailDiagnosticsWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emailErrorsKeepTheWindowOpen();
    void emailSendsTheRaceFile();
    void emailWithoutReply();
    void diagnosticsSendAndDontSend();

private:
    TestEnv env;
    std::unique_ptr<LoopbackHttpServer> server;
};

void TestEmailDiagnosticsWindows::init() {
    server = std::make_unique<LoopbackHttpServer>();
    ResetNetSettings();
    // Comes after the reset, which would otherwise undo it, and after the server is made, since
    // the address is the server's own.
    Net().MakerBaseUrl = server->BaseUrl();
    Net().MakerSupportEmail = "support@maker.example";
    DataFolder = env.MakeFolder("data");
    DefaultFolder = DataFolder;
    ClearRace(Race);
    AddRacers(2);
    // The last part of this path is what the tests expect in the subject and in the posted
    // fileName field.
    RaceHeader.FileNameLabel = DataFolder + "/Gondrel Club.xml";
    Defaults.RecentRace[1] = RaceHeader.FileNameLabel;
    Defaults.EmailTo = "old@x.org";
    Defaults.EmailFromName.clear();
    Defaults.EmailFromEmail.clear();
}

void TestEmailDiagnosticsWindows::cleanup() {
    server.reset();
    ResetNetSettings();
}

void TestEmailDiagnosticsWindows::emailErrorsKeepTheWindowOpen() {
    TEmailRaceFileForm form;
    form.FormShow();
    QCOMPARE(form.SubjectEdit->text(), QString("Tarnwick Gondrel Race File: Gondrel Club.xml"));
    QCOMPARE(form.ToEdit->text(), QString("old@x.org"));
    // Puts the maker's support address from the net settings in place of the address remembered in
    // Defaults.
    form.SpeedButton1->click();
    QCOMPARE(form.ToEdit->text(), QString("support@maker.example"));
    form.FromEdit->setText("nobody");
    DialogScript script;
    // Queued before the click, because the message comes up while the click is still being
    // handled. Pending() at zero then proves that it was shown.
    script.Answer(mrOk, "The following error(s) will need to be corrected before the file can be sent:\r\r"
                        "Invalid 'From Email: nobody\r");
    form.show();
    form.OKButton->click();
    QCOMPARE(script.Pending(), 0);
    QVERIFY(form.isVisible());
    QVERIFY(server->Requests().isEmpty());
    // The settings are kept even though the checks failed.
    QCOMPARE(Defaults.EmailTo, QString("support@maker.example"));
    QCOMPARE(Defaults.EmailFromEmail, QString("nobody"));
}

void TestEmailDiagnosticsWindows::emailSendsTheRaceFile() {
    server->SetReply("/EmailFromSoftware.php", {200, "Email sent to a@b.c"});
    TEmailRaceFileForm form;
    form.FormShow();
    form.ToEdit->setText("a@b.c");
    form.FromEdit->setText("me@x.org");
    form.FromNameEdit->setText("Jo & Co");
    form.Memo1->setPlainText("Results 100% final\nsee you");
    DialogScript script;
    script.Answer(mrOk, "Email sent to a@b.c");
    form.show();
    form.OKButton->click();
    QCOMPARE(script.Pending(), 0);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.SendingPanel->isVisible());
    QCOMPARE(server->Requests().size(), 1);
    // The default decoding leaves the '#' escapes as they are, so the comparisons below see the
    // form's own encoding: '#' and two hex digits, as in "&" to "#26" and "%" to "#25". Because
    // "Jo & Co" travels as "Jo#20#26#20Co", its ampersand can't end the field early.
    const QUrlQuery query(QString::fromLatin1(server->Requests()[0].body));
    QCOMPARE(query.queryItemValue("to"), QString("a@b.c"));
    QCOMPARE(query.queryItemValue("FromName"), QString("Jo#20#26#20Co"));
    // The comment's lines travel ended by CR LF, as the race file's lines do.
    QCOMPARE(query.queryItemValue("Body"), QString("Results#20100#25#20final#0D#0Asee#20you"));
    QCOMPARE(query.queryItemValue("fileName"), QString("Gondrel#20Club.xml"));
    // The race file was saved first, and its text is what was sent.
    QVERIFY(QFile::exists(RaceHeader.FileNameLabel));
    QVERIFY(query.queryItemValue("file").contains("#3CGondrelRace#3E"));
}

void TestEmailDiagnosticsWindows::emailWithoutReply() {
    server->SetReply("/EmailFromSoftware.php", {500, "broken"});
    TEmailRaceFileForm form;
    form.FormShow();
    form.ToEdit->setText("a@b.c");
    form.FromEdit->setText("me@x.org");
    DialogScript script;
    // The host named in the message is that of the loopback server. Unlike a failed check of the
    // addresses, a failed send closes the window.
    script.Answer(mrOk, "Error sending email\r\rProbably because not online\ror HTML access is not being allowed to "
                        "127.0.0.1");
    form.show();
    form.OKButton->click();
    QCOMPARE(script.Pending(), 0);
    QVERIFY(!form.isVisible());
}

void TestEmailDiagnosticsWindows::diagnosticsSendAndDontSend() {
    server->SetReply("/PexlundDiagnosticsCapture.php", {200, "Thank you"});
    DefaultsControls.CaptureCheckBox = true;
    TCaptureDiagnosticsForm form;
    QVERIFY(DiagnosticsBuffer.isEmpty()); // emptied when the window is made
    // Has to be filled after the form is made, as making it empties the buffer.
    DiagnosticsBuffer = "TimerInString :a&b\r";
    ModalScript forms;
    // Runs while the send window is open, so it is queued before SendDiagnostics(). Rejecting the
    // window must post nothing.
    forms.Then<TCaptureDiagnosticsSendForm>([](TCaptureDiagnosticsSendForm& f) { f.reject(); });
    form.SendDiagnostics("Gondrel");
    QVERIFY(server->Requests().isEmpty());

    forms.Then<TCaptureDiagnosticsSendForm>([](TCaptureDiagnosticsSendForm& f) {
        f.NameEdit->setText("Smith, O'Neil");
        // Unescaped, this text would split into a comment "slow" and a second field "name".
        f.CommentsEdit->setText("slow&name=x");
        f.accept();
    });
    DialogScript script;
    script.Answer(mrOk, "Thank you");
    form.SendDiagnostics("Gondrel");
    QCOMPARE(script.Pending(), 0);
    // The send window is still there after it closes. It has rewritten the name: the comma became
    // " -" and the apostrophe a backquote.
    QCOMPARE(CaptureDiagnosticsSendForm->NameEdit->text(), QString("Smith - O`Neil"));
    QCOMPARE(server->Requests().size(), 1);
    // QUrlQuery doesn't turn '+' into a space. Replacing it before the percent decoding leaves an
    // escaped plus intact.
    const QUrlQuery query(QString::fromLatin1(server->Requests()[0].body).replace('+', ' '));
    QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded), QString("Smith - O`Neil"));
    QCOMPARE(query.queryItemValue("comment", QUrl::FullyDecoded), QString("slow&name=x"));
    QCOMPARE(query.queryItemValue("data", QUrl::FullyDecoded), QString("TimerInString :a&b\r"));
    // The pointer is global, so it is cleared along with the window to leave nothing dangling.
    delete CaptureDiagnosticsSendForm;
    CaptureDiagnosticsSendForm = nullptr;
    DefaultsControls.CaptureCheckBox = false;
}

QTEST_MAIN(TestEmailDiagnosticsWindows)
#include "tstgui_emaildiagnostics.moc"
