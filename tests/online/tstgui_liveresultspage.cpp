// The live-results page: registration and its criteria, removal of a registered race against a loopback stand-in
// of the service, the password rules and the header controls the page looks after.

#include "online/LiveResultsPage.h"
#include "online/LiveResultsRecords.h"
#include "online/LiveResultsSender.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/NetSettings.h"
#include "platform/WindowInstallHost.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {
// The window the page is installed into: its page, timers and header controls, found by their names.
class HostWindow : public QWidget, public WindowInstallHost {
public:
    // QWidget is listed first among the bases, so the widget part is already built when it is
    // handed to WindowInstallHost.
    HostWindow() : WindowInstallHost(this, "Test") {}
};
} // namespace

// init() builds a bare window with just the named controls the page looks for, installs the page
// into it and points the net settings at a new loopback server. The tests then change Race and
// RaceHeader directly and call HideAndShowBV() or HideAndShowBVCriteria() to make the page take
// notice, since it doesn't watch those globals for changes made behind its back.
class TestLiveResultsPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void criteriaAndTimers();
    void uncheckAndCancelKeepsRegistration();
    void removal_data();
    void removal();
    void passwordRules();
    void passwordOverPlainHttpIsWarned();
    void stateItems_data();
    void stateItems();
    void skiAreaRefusesAngleBrackets();

private:
    // Sets up a race as it stands after registering, without asking the service for anything.
    void Register();
    TestEnv env;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<HostWindow> window;
    // These six point to children of the window, which deletes them; they are valid only between
    // init() and cleanup().
    QTimer* bvTimer = nullptr;
    QTimer* bvTimer2 = nullptr;
    QTimer* bvTimer3 = nullptr;
    QComboBox* country = nullptr;
    QComboBox* state = nullptr;
    QLineEdit* resort = nullptr;
};

void TestLiveResultsPage::init() {
    server = std::make_unique<LoopbackHttpServer>();
    ResetNetSettings();
    Net().LiveResultsBaseUrl = server->BaseUrl();
    Net().LiveResultsReplyMultiplier = 7;
    ClearHTTPPostBusy();
    ClearRace(Race);
    Race.RTSendRace = false;
    RaceHeader = RaceHeaderType();
    DataFolder = env.MakeFolder("data");
    DefaultFolder = DataFolder;
    RaceHeader.FileNameLabel = DataFolder + "/Gondrel Race.xml";
    // env keeps its folder for the whole class, so a file saved by one row of removal() would
    // still be there for the next, which may expect none.
    QFile::remove(RaceHeader.FileNameLabel);
    window = std::make_unique<HostWindow>();
    auto* page = new QWidget(window.get());
    // The page finds its place, the timers and the header controls by object name, so all the
    // names must be set before InstallLiveResultsPage().
    page->setObjectName("BrisvanePage");
    bvTimer = new QTimer(window.get());
    bvTimer2 = new QTimer(window.get());
    bvTimer3 = new QTimer(window.get());
    bvTimer->setObjectName("BVTimer");
    bvTimer2->setObjectName("BVTimer2");
    bvTimer3->setObjectName("BVTimer3");
    bvTimer->setInterval(1000);
    bvTimer2->setInterval(10);
    country = new QComboBox(window.get());
    country->setObjectName("RTCountryCombo");
    country->setEditable(true);
    state = new QComboBox(window.get());
    state->setObjectName("RTStateCombo");
    state->setEditable(true);
    resort = new QLineEdit(window.get());
    resort->setObjectName("BVResortEdit");
    InstallLiveResultsPage(*window);
    QVERIFY(LiveResultsPage);
    // isVisible() is false for any child of a hidden window, and the tests rely on it.
    window->show();
}

void TestLiveResultsPage::cleanup() {
    // The page is taken out while its window and controls still exist.
    UninstallLiveResultsPage();
    window.reset();
    server.reset();
    ResetLiveResultsSender();
    ResetNetSettings();
}

void TestLiveResultsPage::Register() {
    AddRacers(2);
    RaceHeader.RTCountryCombo = "USA";
    RaceHeader.RTStateCombo = "Utah";
    RaceHeader.BVResortEdit = "Alta";
    RaceHeader.HeaderLine1 = "Cup";
    // The sending wish, the race id and all three criteria are in place, so HideAndShowBV() below
    // starts the timers.
    Race.RTSendRace = true;
    Race.RTRaceID = 4321;
    Race.RTRaceIDtwo = "ABCDEFGHIJKLMNO";
    // A mark that the competitor has been sent, so that removal() can see whether such marks are
    // wiped.
    Race.Comp[1].BVSent = "sent";
    LiveResultsPage->HideAndShowBV();
}

void TestLiveResultsPage::criteriaAndTimers() {
    TLiveResultsPage& p = *LiveResultsPage;
    QVERIFY(!p.BVPanel->isVisible());
    QVERIFY(!bvTimer->isActive());
    // Wanted: the panel shows the marks as they are met; the timers wait for all three.
    p.BVSendDataCheckbox->click();
    QVERIFY(Race.RTSendRace);
    QVERIFY(p.BVPanel->isVisible());
    QVERIFY(!p.BVCriteria1->isVisible() && !p.BVCriteria2->isVisible() && !p.BVCriteria3->isVisible());
    RaceHeader.RTCountryCombo = "USA";
    RaceHeader.RTStateCombo = "Utah";
    RaceHeader.BVResortEdit = "Alta";
    RaceHeader.HeaderLine1 = "Cup";
    p.HideAndShowBVCriteria();
    // The header fields meet the first two criteria. The third needs a competitor, so the timers
    // stay off until AddRacers(1).
    QVERIFY(p.BVCriteria1->isVisible() && p.BVCriteria2->isVisible() && !p.BVCriteria3->isVisible());
    QVERIFY(!bvTimer->isActive());
    AddRacers(1);
    p.HideAndShowBVCriteria();
    QVERIFY(p.BVCriteriaMet());
    QVERIFY(bvTimer->isActive() && bvTimer2->isActive());
    QVERIFY(!p.BVLinkLabel2->isVisible());
    // Registered: the link and the registered-only controls show; emptying the race name stops nothing.
    Race.RTRaceID = 55;
    // The criteria count only until the race is registered. With an id, an emptied race name must
    // not stop the timer.
    RaceHeader.HeaderLine1.clear();
    p.HideAndShowBV();
    QVERIFY(!p.BVPanel->isVisible());
    QVERIFY(p.BVLinkLabel2->isVisible() && p.BVSuspendSending->isVisible() && p.BVResendAllData->isEnabled());
    // The public page is an HTTPS one even while the requests go to a plain HTTP host.
    QVERIFY(server->BaseUrl().startsWith("http://"));
    QCOMPARE(p.BVLinkLabel2->text(), "https://" + server->BaseUrl().mid(7) + "race2.php?r=55");
    QVERIFY(bvTimer->isActive());
}

void TestLiveResultsPage::uncheckAndCancelKeepsRegistration() {
    Register();
    TLiveResultsPage& p = *LiveResultsPage;
    QVERIFY(bvTimer->isActive());
    DialogScript script;
    // The click has already unticked the box when the question appears. Cancel has to tick it
    // again and leave the ids, the timers and the service untouched.
    script.Answer(mrCancel, "This will remove the race from Brisvane.");
    p.BVSendDataCheckbox->click();
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(Race.RTRaceID, 4321);
    QCOMPARE(Race.RTRaceIDtwo, QString("ABCDEFGHIJKLMNO"));
    QVERIFY(Race.RTSendRace);
    QVERIFY(p.BVSendDataCheckbox->isChecked());
    QVERIFY(bvTimer->isActive() && bvTimer3->isActive());
    QVERIFY(server->Requests().isEmpty());
}

void TestLiveResultsPage::removal_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("removed");
    // The star alone doesn't mean success: "*no such race" has it too and still fails. A reply
    // without the star is shown to the user as it came.
    QTest::newRow("deleted") << QByteArray("*race deleted") << "has been removed" << true;
    QTest::newRow("not deleted") << QByteArray("*no such race") << "Unable to delete the race listing" << false;
    QTest::newRow("other reply") << QByteArray("Server busy") << "Server busy" << false;
    // An empty reply stands for a failed request; removal() turns it into a status 500.
    QTest::newRow("no reply") << QByteArray() << "Unable to delete the race listing" << false;
}

void TestLiveResultsPage::removal() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(bool, removed);
    Register();
    if (reply.isEmpty())
        server->SetReply("/rtdelete.php", {500, ""});
    else
        server->SetReply("/rtdelete.php", {200, reply});
    DialogScript script;
    // Two dialogs in a row: the confirmation, then the outcome, for which the table gives only a
    // part of the text.
    script.Answer(mrOk, "This will remove the race from Brisvane.");
    script.Answer(mrOk, message);
    LiveResultsPage->BVSendDataCheckbox->click();
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(server->Requests().size(), 1);
    QCOMPARE(server->Requests()[0].body, QByteArray("&R=4321"));
    // In every case the race is unregistered here.
    QCOMPARE(Race.RTRaceID, 0);
    QVERIFY(!Race.RTSendRace);
    QVERIFY(!LiveResultsPage->BVSendDataCheckbox->isChecked());
    QVERIFY(!bvTimer->isActive());
    // The sent marks are wiped only when the service confirmed the delete. After a failure they
    // stay, although the race is unregistered.
    QCOMPARE(Race.Comp[1].BVSent.isEmpty(), removed);
    // A confirmed removal leaves a 15-character second id, a failed one none. Only the length is
    // checked, not whether it is the old id.
    QCOMPARE(Race.RTRaceIDtwo.size(), removed ? 15 : 0);
    // init() deleted this file, so finding it shows that the race was saved, which happens only
    // after a confirmed removal.
    QCOMPARE(QFile::exists(RaceHeader.FileNameLabel), removed);
}

void TestLiveResultsPage::passwordRules() {
    QLineEdit* edit = LiveResultsPage->BVPasswordEdit;
    // The password a send of the race's header would post now (none: no field).
    const auto posted = [] {
        for (const QString& field : UploadHeaderRecord(Race).split(u'|'))
            if (field.startsWith(QLatin1String("pw=")))
                return field.mid(3);
        return QString();
    };
    edit->setFocus();
    DialogScript script;
    script.Answer(mrOk, "Password may only include characters and digits!");
    // The two letters are accepted as they come. The hyphen brings up the message, and the whole
    // entry is emptied, not just the hyphen.
    QTest::keyClicks(edit, "ab-");
    QCOMPARE(edit->text(), QString());
    QCOMPARE(RaceHeader.BVPasswordEdit, QString());
    script.Answer(mrOk, "Password must be at least 4 characters long!");
    QTest::keyClicks(edit, "abc");
    // Three characters pass while typing, as the length is checked only on leaving the edit, which
    // this call stands for.
    LiveResultsPage->BVPasswordEditExit();
    QCOMPARE(edit->text(), QString());
    // While it is typed the race keeps the password it had; Enter or leaving the edit sets it.
    QTest::keyClicks(edit, "abc4");
    QCOMPARE(RaceHeader.BVPasswordEdit, QString());
    QCOMPARE(posted(), QString()); // a send meanwhile posts no part of it
    // A refresh in the middle of typing must not put the race's old password back over the new
    // text.
    LiveResultsPage->HideAndShowBV();
    QCOMPARE(edit->text(), QString("abc4"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(RaceHeader.BVPasswordEdit, QString("abc4"));
    // Goes on from the accepted text: the edit now reads "abc4x", while the race and the posted
    // record keep "abc4".
    QTest::keyClicks(edit, "x");
    QCOMPARE(RaceHeader.BVPasswordEdit, QString("abc4"));
    QCOMPARE(posted(), QString("abc4"));
    // Leaving the edit for another field (the keyboard's focus moves on) sets it.
    window->activateWindow();
    // Keyboard focus really moves only in an active window. Without this wait the edit might not
    // get the focus, and leaving it would set nothing.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    resort->setFocus();
    QTRY_VERIFY(resort->hasFocus());
    QCOMPARE(RaceHeader.BVPasswordEdit, QString("abc4x"));
    QCOMPARE(posted(), QString("abc4x"));
    QCOMPARE(script.Pending(), 0);
    // Just the two refusals were shown, so none of the later steps brought up a message.
    QCOMPARE(script.Seen().size(), 2);
}

// The warning needs both a password and a plain HTTP address. The test shows the two together,
// then takes away one at a time.
void TestLiveResultsPage::passwordOverPlainHttpIsWarned() {
    TLiveResultsPage& p = *LiveResultsPage;
    RaceHeader.BVPasswordEdit = "abcd";
    p.HideAndShowBV();
    QVERIFY(p.BVPasswordWarning->isVisible());
    Net().LiveResultsBaseUrl = "https://live.example/";
    p.HideAndShowBV();
    QVERIFY(!p.BVPasswordWarning->isVisible());
    Net().LiveResultsBaseUrl = server->BaseUrl();
    RaceHeader.BVPasswordEdit.clear();
    p.HideAndShowBV();
    QVERIFY(!p.BVPasswordWarning->isVisible());
}

void TestLiveResultsPage::stateItems_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    // The country is matched whatever its case, points or trailing space. Each count includes the
    // closing "other", which is why an unlisted country gives 1.
    QTest::newRow("u.s.a.") << "u.s.a. " << 52 << "Alabama";
    QTest::newRow("US") << "US" << 52 << "Alabama";
    QTest::newRow("Canada") << "canada" << 11 << "Alberta";
    QTest::newRow("other") << "France" << 1 << "other";
}

void TestLiveResultsPage::stateItems() {
    QFETCH(QString, country);
    QFETCH(int, count);
    QFETCH(QString, first);
    // this-> is needed because the fetched column of the same name hides the member.
    this->country->setEditText(country);
    state->setEditText("Somewhere");
    // The list is filled when the box gets the focus, not when the country changes. Text already
    // in the box must survive the refill, even if the list doesn't have it.
    state->setFocus();
    QTRY_VERIFY(state->hasFocus());
    QCOMPARE(state->count(), count);
    QCOMPARE(state->itemText(0), first);
    QCOMPARE(state->itemText(count - 1), QString("other"));
    QCOMPARE(state->currentText(), QString("Somewhere"));
    if (count == 52)
        QCOMPARE(state->itemText(15), QString("Georgia"));
}

void TestLiveResultsPage::skiAreaRefusesAngleBrackets() {
    resort->setFocus();
    // Only the brackets themselves are dropped; the "b" between them and the rest of the text go
    // in.
    QTest::keyClicks(resort, "Pine<b> Hill");
    QCOMPARE(resort->text(), QString("Pineb Hill"));
}

QTEST_MAIN(TestLiveResultsPage)
#include "tstgui_liveresultspage.moc"
