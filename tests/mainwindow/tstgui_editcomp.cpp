// The competitor editor: its checks, keys, ZIP and state rules, the collegiate member list and the
// live-results lookup (against a loopback HTTP server), on the offscreen platform.

#include "mainwindow/EditComp.h"
#include "mainwindow/ZipCodes.h"
#include "online/USCSALib.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
// Answers every request with one body and notes the request lines.
class ReplyServer : public QObject {
public:
    // Listening on the loopback address without naming a port lets the system pick a free one, so
    // test runs side by side do not collide.
    ReplyServer() {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            // The socket is the context of this connection, so the handler goes away with it. The
            // socket itself belongs to the QTcpServer and is freed with it at the latest.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                Requests << QString::fromLatin1(request.left(request.indexOf('\r')));
                // The length is taken from Body when the request arrives, so a test may set Body
                // after constructing the server.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(Body.size()) + "\r\n\r\n" + Body);
                // Closes only after the written bytes have gone out, so the reply is not cut
                // short; it also keeps the promise made by "Connection: close".
                socket->disconnectFromHost();
            });
        });
    }
    QString Url() const { return QString("http://127.0.0.1:%1/").arg(server.serverPort()); }
    QByteArray Body;
    QStringList Requests;

private:
    QTcpServer server;
};

// Gives back the slot of the competitor with this bib, which the tests use as an index into
// Race.Comp. Slots count from 1: after a first Add("12") the competitor is in Race.Comp[1].
int Add(const QString& bib) {
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    return slot;
}

// A reply of n fields: login id, id, first, middle, last, gender, city, state, country, birth date, team, ...
QByteArray Reply(int n, const QString& birth = "1990-02-03") {
    // The values are chosen so that the lookup has something to convert: "john" must show as
    // "John", "quincy" as the initial "Q" and "Nevada" as "NV (Nevada)".
    QStringList f = {"77", "jdoe", "john", "quincy", "doe", "M", "Reno", "Nevada", "Canada", birth, "TEAMX"};
    // Replies longer than these eleven fields are padded and shorter ones cut: n = 14 adds three
    // "x", while n = 3 leaves "77|jdoe|john".
    while (f.size() < n)
        f << "x";
    return f.mid(0, n).join("|").toUtf8();
}
} // namespace

// Drives one shared editor form through its public widgets and handlers. The race, the header, the
// member list and the form are globals or outlive a single test, so init() puts them back before
// each test and each data row. A test then sets what it needs and calls FormShow() again if the
// lists or rules depend on it.
class TestEditComp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void bibCheck_data();
    void bibCheck();
    void checksRunWhenTheEditorIsClosed();
    void bibWarningKeepsTheFocusOnTheBib();
    void emailCheck_data();
    void emailCheck();
    void zipFillsCityAndState_data();
    void zipFillsCityAndState();
    void stateCodeAndCountry();
    void keyFilters();
    void enterFollowsTheTabOrder();
    void navigationKeysPassTheListFilters();
    void clearButtonKeepsTheOriginalBib();
    void transferKeepsTheRunsApart();
    void longStoredTextsAreKeptWhole();
    void listsOfferWhatTheRaceUses();
    void collegiateRules();
    void memberListSearch();
    void liveResultsLookup_data();
    void liveResultsLookup();
    void liveResultsLookupQuestions();
    void screenshot();

private:
    // Borrowed from the global EditCompForm; this class does not delete it.
    TEditCompForm* f = nullptr;
    TestEnv env;
};

void TestEditComp::initTestCase() {
    // The forms are made once for the whole run, so form state that init() does not reset carries
    // over from one test to the next.
    CreateEditCompForms();
    f = EditCompForm;
}

// The order matters: the race and header are reset first, then the form is cleared and shown, and
// FormShow() comes last because it sets the form up from the header and the race.
void TestEditComp::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    // The address, team and distance fields are not switched on here; the tests that need them do
    // that themselves and call FormShow() again.
    RaceHeader.ZipUsed = RaceHeader.CityUsed = RaceHeader.StateUsed = RaceHeader.CountryUsed = true;
    RaceHeader.EMailUsed = RaceHeader.GenderUsed = RaceHeader.BirthdateUsed = RaceHeader.AgeUsed = true;
    RaceHeader.MemberUsed = true;
    ClearUSCSAList();
    ResetNetSettings();
    f->Clear();
    f->show();
    f->activateWindow();
    // Qt reports keyboard focus only in the active window, so without this wait the hasFocus()
    // checks could fail at random.
    QVERIFY(QTest::qWaitForWindowActive(f));
    f->FormShow();
}

// "original" is the bib the editor was opened with, "typed" is what the field holds on leaving it,
// and "after" is what it must hold once checked. A refused bib gives way to the original one: "13"
// over "12" goes back to "12", and "f2" over an empty original goes back to empty.
void TestEditComp::bibCheck_data() {
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("after");
    QTest::newRow("own bib") << "12"
                             << "12" << false << "12";
    QTest::newRow("empty") << "12"
                           << "" << false << "";
    QTest::newRow("another racer's") << "12"
                                     << "13" << true << "12";
    QTest::newRow("another's in other case") << "12"
                                             << "a1" << true << "12";
    QTest::newRow("a forerunner's") << "12"
                                    << "F2" << true << "12";
    QTest::newRow("a forerunner's in other case") << ""
                                                  << "f2" << true << "";
    QTest::newRow("free") << "12"
                          << "14" << false << "14";
    QTest::newRow("lower case becomes upper") << ""
                                              << "b7" << false << "B7";
}

void TestEditComp::bibCheck() {
    QFETCH(QString, original);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, after);
    // Every row runs against the same four competitors. "12" is itself in the race, so the "own
    // bib" row passes because it equals OriginalBib, not because the bib is free.
    for (const char* bib : {"12", "13", "A1", "F2"})
        Add(bib);
    f->OriginalBib = original;
    f->BibEdit->setText(typed);
    DialogScript dialogs;
    // The answer is queued before the check runs, because the dialog appears inside the call. The
    // message shows the bib in upper case, so typing "a1" gives "A1" in the text.
    if (refused)
        dialogs.Answer(mrOk, UpperCaseAscii(typed) + "\r\rThis Bib already exists");
    // The beep counter is a running total, so only its growth during the check is compared.
    const int beeps = MessageBeepCount();
    QCOMPARE(f->BibEditExit(), !refused);
    QCOMPARE(f->BibEdit->text(), after);
    QCOMPARE(MessageBeepCount() - beeps, refused ? 1 : 0);
    // Nothing pending means that the expected warning really came up; otherwise its answer would
    // still be waiting.
    QCOMPARE(dialogs.Pending(), 0);
}

void TestEditComp::bibWarningKeepsTheFocusOnTheBib() {
    Add("13");
    DialogScript dialogs;
    // A new competitor's bib is taken; the field is left with Tab, then with Enter.
    for (Qt::Key leave : {Qt::Key_Tab, Qt::Key_Return}) {
        f->BibEdit->setFocus();
        QTest::keyClicks(f->BibEdit, "13");
        dialogs.Answer(mrOk, "13\r\rThis Bib already exists");
        QTest::keyClick(f->BibEdit, leave);
        // The warning need not be over when keyClick() returns, so this keeps the event loop
        // running until its answer has been used.
        QTRY_COMPARE(dialogs.Pending(), 0);
        QVERIFY(f->BibEdit->hasFocus());
        QCOMPARE(f->BibEdit->text(), QString());
        // The Enter that closed the warning is released over the editor: the focus stays on the bib.
        QTest::keyRelease(f->BibEdit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(f->BibEdit->hasFocus());
    }
    // Enter typed in the field still moves on.
    QTest::keyClicks(f->BibEdit, "14");
    QTest::keyClick(f->BibEdit, Qt::Key_Return);
    QVERIFY(f->LastNameEdit->hasFocus());
    QCoreApplication::processEvents();
    // Two warnings in all, one for each pass of the loop. Events are processed first so that a
    // late third one, set off by the accepted "14", would be counted.
    QCOMPARE(dialogs.Seen().size(), 2);
}

// Leaving a field is not the only moment for the checks: OK, Page Down and BitBtn3 close the form
// too. Here the bad values are in place when the form is asked to close, and it must stay open
// until they are put right.
void TestEditComp::checksRunWhenTheEditorIsClosed() {
    Add("12");
    Add("13");
    f->OriginalBib = "12";
    f->BibEdit->setText("13");
    DialogScript dialogs;
    dialogs.Answer(mrOk, "This Bib already exists");
    f->OKButton->click();
    QCOMPARE(f->result(), 0); // still open
    QCOMPARE(f->BibEdit->text(), QString("12"));
    QTest::keyClicks(f->EMailEdit, "nobody");
    dialogs.Answer(mrOk, "Invalid EMail address");
    // Page Down is pressed in the last name field, so the e-mail address is checked although the
    // focus is elsewhere.
    QTest::keyClick(f->LastNameEdit, Qt::Key_PageDown);
    QCOMPARE(f->result(), 0);
    QVERIFY(!f->WantNext);
    f->EMailEdit->clear();
    QTest::keyClicks(f->EMailEdit, "a@b.c");
    QTest::keyClick(f->LastNameEdit, Qt::Key_PageDown);
    // An accepted Page Down closes with mrCancel, the same result as Escape. WantNext is what
    // tells the two apart, which is why it must stay false after the refused attempt above.
    QCOMPARE(f->result(), int(mrCancel));
    QVERIFY(f->WantNext);
    // The accepted Page Down closed the form, so it is shown again before the next way of closing
    // is tried.
    f->show();
    f->BitBtn3->click();
    QCOMPARE(f->result(), int(mrAll));
    QCOMPARE(dialogs.Pending(), 0);
    f->show();
}

// An address needs both an "@" and a dot, and an empty field is accepted.
void TestEditComp::emailCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("both") << "a@b.org" << true;
    QTest::newRow("no dot") << "a@b" << false;
    QTest::newRow("no at") << "a.b.org" << false;
}

void TestEditComp::emailCheck() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    f->EMailEdit->setText(text);
    DialogScript dialogs;
    if (!accepted)
        dialogs.Answer(mrOk, text + "\r\rInvalid EMail address");
    QCOMPARE(f->EMailEditExit(), accepted);
    // Unlike a refused bib, a refused address stays in the field so that it can be corrected.
    QCOMPARE(f->EMailEdit->text(), text);
    QCOMPARE(dialogs.Pending(), 0);
}

// The file holds ZIP codes as numbers, so "05401" has to find record 5401, and "12345-6789" has to
// find 12345 from the part before the dash. A text of four characters and a code with no record
// leave city, state and country empty.
void TestEditComp::zipFillsCityAndState_data() {
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::newRow("leading zero") << "05401"
                                  << "Burlington"
                                  << "VT (Vermont)";
    QTest::newRow("nine-digit form") << "12345-6789"
                                     << "Schenectady"
                                     << "NY (New York)";
    QTest::newRow("four characters") << "1234"
                                     << ""
                                     << "";
    QTest::newRow("not in the file") << "99999"
                                     << ""
                                     << "";
}

void TestEditComp::zipFillsCityAndState() {
    QFETCH(QString, zip);
    QFETCH(QString, city);
    QFETCH(QString, state);
    // The lookup reads from this global folder, so it is pointed at a small file with two known
    // records.
    ZipCodeFolder = env.MakeFolder("zip");
    QVERIFY(WriteBytes(ZipCodeFolder + "/ZipCodes.dat", ZipCodeRecordBytes({5401, "VT", "Burlington"}) +
                                                            ZipCodeRecordBytes({12345, "NY", "Schenectady"})));
    // Setting the text is enough to start the lookup; no exit handler is called.
    f->ZipEdit->setText(zip);
    QCOMPARE(f->CityEdit->text(), city);
    QCOMPARE(f->StateCombo->currentText(), state);
    QCOMPARE(f->CountryCombo->currentText(), city.isEmpty() ? QString() : QString("USA"));
}

void TestEditComp::stateCodeAndCountry() {
    f->StateCombo->setFocus();
    // Typing the two letters selects the full entry, and the chosen state brings its country with
    // it.
    QTest::keyClicks(f->StateCombo, "vt");
    QCOMPARE(f->StateCombo->currentText(), QString("VT (Vermont)"));
    QCOMPARE(f->CountryCombo->currentText(), QString("USA"));
    f->StateCombo->setCurrentIndex(f->StateCombo->findText("ON (Ontario)"));
    QCOMPARE(f->CountryCombo->currentText(), QString("Canada"));
    // A stored code shows with its name and is stored back as the code.
    CompType c;
    c.Bib = "5";
    c.AddressData.State = "VT";
    // Removes the Ontario entry, so the state shown next can only come from the stored code.
    f->Clear();
    f->CompetitorToEditor(c);
    f->FormShow();
    QCOMPARE(f->StateCombo->currentText(), QString("VT (Vermont)"));
    CompType back;
    f->CompetitorFromEditor(back);
    QCOMPARE(back.AddressData.State, QString("VT"));
}

void TestEditComp::keyFilters() {
    f->BibEdit->setFocus();
    QTest::keyClicks(f->BibEdit, "f1x");
    QCOMPARE(f->BibEdit->text(), QString("F1X"));
    // The leading space is dropped and each word starts with a capital.
    QTest::keyClicks(f->LastNameEdit, " van der berg");
    QCOMPARE(f->LastNameEdit->text(), QString("Van Der Berg"));
    f->GenderCombo->setFocus();
    // The gender list takes only its own letters: "x" is swallowed and "f" selects F. Backspace is
    // swallowed too, so the choice cannot be rubbed out.
    QTest::keyClicks(f->GenderCombo, "xf");
    QCOMPARE(f->GenderCombo->currentText(), QString("F"));
    QTest::keyClick(f->GenderCombo, Qt::Key_Backspace);
    QCOMPARE(f->GenderCombo->currentText(), QString("F"));
    QTest::keyClicks(f->InitialEdit, "q");
    QCOMPARE(f->InitialEdit->text(), QString("Q"));
    // Enter never reaches the default button.
    QTest::keyClick(f->AgeEdit, Qt::Key_Return);
    QCOMPARE(f->result(), 0);
}

void TestEditComp::enterFollowsTheTabOrder() {
    // From an editable list too: the key moves the focus one field on, not two.
    f->StateCombo->setFocus();
    // An editable combo box has a line edit inside it that receives the key first. If both acted
    // on Enter, the focus would skip the country.
    QTest::keyClick(f->StateCombo, Qt::Key_Return);
    QVERIFY(f->CountryCombo->hasFocus());
    f->ZipEdit->setFocus();
    QTest::keyClick(f->ZipEdit, Qt::Key_Return);
    QVERIFY(f->CityEdit->hasFocus());
    // With the city off, Enter on the ZIP leaves the focus where it is, although the state field
    // is still on.
    RaceHeader.CityUsed = false;
    f->FormShow();
    f->ZipEdit->setFocus();
    QTest::keyClick(f->ZipEdit, Qt::Key_Return);
    QVERIFY(f->ZipEdit->hasFocus());
}

// The lists that swallow typed keys still let Tab move on, the arrows choose an item and Escape close the editor.
void TestEditComp::navigationKeysPassTheListFilters() {
    RaceHeader.USCSACheckBox = true;
    // The distance list must be in use, as it is the field Tab is expected to reach from the
    // gender.
    RaceHeader.DistanceUsed = true;
    f->FormShow();
    f->GenderCombo->setFocus();
    QTest::keyClicks(f->GenderCombo, "f");
    // M comes after F in the list, so one Down moves from F to M.
    QTest::keyClick(f->GenderCombo, Qt::Key_Down);
    QCOMPARE(f->GenderCombo->currentText(), QString("M"));
    f->GenderCombo->setFocus();
    QTest::keyClick(f->GenderCombo, Qt::Key_Tab);
    QVERIFY(f->DistanceCombo->hasFocus());
    f->ClassCombo->setFocus();
    QTest::keyClick(f->ClassCombo, Qt::Key_Tab);
    QVERIFY(f->TeamCombo->hasFocus());
    f->GenderCombo->setFocus();
    QTest::keyClick(f->GenderCombo, Qt::Key_Escape);
    QCOMPARE(f->result(), int(mrCancel));
    f->show();
}

void TestEditComp::clearButtonKeepsTheOriginalBib() {
    Add("12");
    CompType c = Race.Comp[1];
    c.LastName = "Lee";
    c.BVLoginID = 5;
    c.BVLoginName = "lee5";
    f->CompetitorToEditor(c);
    QCOMPARE(f->BVIDEdit->text(), QString("lee5"));
    DialogScript dialogs;
    // The first answer cancels and must leave the data alone; the second, further down, confirms
    // and clears it.
    dialogs.Answer(mrCancel, "This will clear all the data for this competitor\r\rClear ?");
    f->SpeedButton1Click();
    QCOMPARE(f->LastNameEdit->text(), QString("Lee"));
    dialogs.Answer(mrOk);
    f->SpeedButton1Click();
    QVERIFY(f->LastNameEdit->text().isEmpty());
    // The original bib outlives the clearing. Bib "12" is still in the race, so without it the
    // competitor's own number would be refused as a duplicate when typed back in.
    QCOMPARE(f->OriginalBib, QString("12"));
    f->BibEdit->setText("12");
    QVERIFY(f->BibEditExit());
    // A new competitor after one with a live-results login gets none.
    f->Clear();
    CompType fresh;
    // Stores the cleared editor into a new record, to show that the login number and name of the
    // previous competitor were not left behind in the form.
    f->CompetitorFromEditor(fresh);
    QCOMPARE(fresh.BVLoginID, 0);
    QVERIFY(fresh.BVLoginName.isEmpty());
    QCOMPARE(dialogs.Pending(), 0);
}

void TestEditComp::transferKeepsTheRunsApart() {
    CompType c;
    c.Bib = "3";
    c.Age = 0;
    TimeType run;
    run.Status = StatusFinished;
    run.Finish = 5000;
    c.Times = {run};
    f->CompetitorToEditor(c);
    // An age of 0 is shown as an empty field.
    QVERIFY(f->AgeEdit->text().isEmpty());
    // The editor works on its own copy of the runs. Changing the first run to 9000 and adding a
    // second must leave the competitor with one run finishing at 5000.
    f->TimeData[0].Finish = 9000;
    f->TimeData.append(TimeType());
    QCOMPARE(c.Times.size(), 1);
    QCOMPARE(c.Times[0].Finish, 5000);
}

// The length limits hold what is typed: a longer stored (imported) text is loaded and stored back whole.
void TestEditComp::longStoredTextsAreKeptWhole() {
    RaceHeader.AddressUsed = RaceHeader.TeamUsed = true;
    CompType c;
    c.Bib = "12345";
    c.LastName = "Vanderbilt-Worthington";
    c.AddressData.City = QString(45, 'c');
    c.AddressData.Country = "United States of America";
    c.Class = "Masters Women Over Sixty";
    c.Team = "Mountain Valley Nordic Club";
    // The competitor is also put in the race itself, so that its long class and team are among the
    // values FormShow() collects for the lists.
    Race.Comp[1] = c;
    Race.NumComps = 1;
    f->Clear();
    f->CompetitorToEditor(c);
    f->FormShow();
    QCOMPARE(f->BibEdit->text(), c.Bib);
    // The five-character bib is in the race, but it is also the original one, so the check lets it
    // stand.
    QVERIFY(f->BibEditExit());
    CompType back;
    f->CompetitorFromEditor(back);
    QCOMPARE(back.Bib, c.Bib);
    QCOMPARE(back.LastName, c.LastName);
    QCOMPARE(back.AddressData.City, c.AddressData.City);
    QCOMPARE(back.AddressData.Country, c.AddressData.Country);
    QCOMPARE(back.Class, c.Class);
    QCOMPARE(back.Team, c.Team);
    // Typing never makes a field longer than its limit, or than the longer text it holds.
    f->BibEdit->setFocus();
    f->BibEdit->end(false);
    // The stored bib has five characters and already exceeds the typing limit, so a sixth is not
    // taken.
    QTest::keyClicks(f->BibEdit, "6");
    QCOMPARE(f->BibEdit->text(), c.Bib);
    // Clearing brings the normal limit of four characters back: "123456" typed afterwards stops at
    // "1234".
    f->Clear();
    QTest::keyClicks(f->BibEdit, "123456");
    QCOMPARE(f->BibEdit->text(), QString("1234"));
    // Chosen from the list, another competitor's longer team is taken whole.
    f->FormShow();
    f->TeamCombo->setCurrentIndex(f->TeamCombo->findText(c.Team));
    QCOMPARE(f->TeamCombo->currentText(), c.Team);
}

void TestEditComp::listsOfferWhatTheRaceUses() {
    RaceHeader.DistanceUsed = RaceHeader.TeamUsed = true;
    // Each row holds bib, class, team and distance. Repeated and empty values are there to show
    // that the lists offer each value once and leave out blanks.
    const QList<QStringList> comps = {{"1", "U16", "North", "Long"},
                                      {"2", "", "east", "Short"},
                                      {"3", "Open", "North", "Middle"},
                                      {"4", "U16", "", ""}};
    for (const QStringList& c : comps) {
        const int slot = Add(c[0]);
        Race.Comp[slot].Class = c[1];
        Race.Comp[slot].Team = c[2];
        Race.Comp[slot].Distance = c[3];
    }
    f->FormShow();
    auto items = [](QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    };
    QCOMPARE(items(f->ClassCombo), QStringList({"Open", "U16"}));
    // The order ignores case: "east" comes before "North", while a plain comparison of character
    // codes would put the capital first.
    QCOMPARE(items(f->TeamCombo), QStringList({"east", "North"}));
    // The distance list is not a sorted one: the distances in the order the list first uses them.
    QCOMPARE(items(f->DistanceCombo), QStringList({"Long", "Short", "Middle"}));
}

void TestEditComp::collegiateRules() {
    RaceHeader.USCSACheckBox = true;
    // Cleared once more with the collegiate rules on, because init() cleared the form while they
    // were off.
    f->Clear();
    QCOMPARE(f->GenderCombo->currentText(), QString("M"));
    f->FormShow();
    QCOMPARE(f->MemberLabel->text(), QString("USCSA Number"));
    QCOMPARE(f->ClassCombo->currentText(), QString("Unscored/Guest"));
    QCOMPARE(f->ClassCombo->count(), 4);
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Sorry, the competitor must have a USCSA Number to set the Class to 'A' or 'B'");
    // The member number is still empty, so choosing B brings the message and the class falls back
    // to Unscored/Guest.
    f->ClassCombo->setCurrentIndex(f->ClassCombo->findText("B"));
    QCOMPARE(f->ClassCombo->currentText(), QString("Unscored/Guest"));
    f->TeamCombo->setEditText("UVM");
    dialogs.Answer(mrOk, "USCSA requirements are that Team must\rbe blank when Class is Unscored/Guest");
    // Class and team depend on each other and share one exit check. With Unscored/Guest chosen,
    // the team "UVM" is removed after the message.
    f->ClassOrTeamExit();
    QVERIFY(f->TeamCombo->currentText().isEmpty());
    // An empty member number: the list must be downloaded first; with a list, the number must be in it.
    dialogs.Answer(mrOk, "List must be downloaded!");
    f->MemberEditExit();
    // Fills the list by hand in place of a download. Entries count from 1 and USCSACount says how
    // many are in use, so both have to be set.
    USCSACount = 1;
    USCSAList[1] = {"1234", "", "Smith", "Jane", "F", "Univ", "UNV", "", ""};
    f->MemberEdit->setText("999");
    dialogs.Answer(mrOk, "999\r\rThis is not a valid USCSA number in the current USCSA Competitor List!");
    f->MemberEditExit();
    QCOMPARE(dialogs.Seen().last().type, mtError);
    QVERIFY(f->MemberEdit->text().isEmpty());
    f->MemberEdit->setText("1234");
    // A number found in the list fills in the competitor. The team gets the short "UNV", not the
    // longer "Univ" next to it.
    f->MemberEditExit();
    QCOMPARE(f->LastNameEdit->text(), QString("Smith"));
    QCOMPARE(f->TeamCombo->currentText(), QString("UNV"));
    QCOMPARE(dialogs.Pending(), 0);
}

void TestEditComp::memberListSearch() {
    RaceHeader.USCSACheckBox = true;
    f->FormShow();
    USCSACount = 3;
    USCSAList[1] = {"1", "", "Smith", "Jane", "F", "", "AAA", "", ""};
    USCSAList[2] = {"2", "", "Jones", "Tom", "M", "", "BBB", "", ""};
    USCSAList[3] = {"3", "", "Smyth", "Ann", "F", "", "CCC", "", ""};
    f->LastNameEdit->setFocus();
    // Two letters in the last name field start the search, whatever their case: "sm" finds Smith
    // and Smyth but not Jones.
    QTest::keyClicks(f->LastNameEdit, "sm");
    QVERIFY(!f->USCSAGroupBox->isHidden());
    QCOMPARE(f->USCSAGroupBox->title(), QString("USCSA Competitors (2 matches, click to select)"));
    // Two matches plus the heading row.
    QCOMPARE(f->USCSAGrid->RowCount(), 3);
    QCOMPARE(f->USCSAGrid->Cell(0, 0), QString("USCSA#"));
    // Row 2 is the second match. Cells are addressed by column, then row, and the fields are
    // compared with the grid's own text, so the test does not depend on the order of the matches.
    f->USCSAGridClick(2);
    QCOMPARE(f->MemberEdit->text(), f->USCSAGrid->Cell(0, 2));
    QCOMPARE(f->LastNameEdit->text(), f->USCSAGrid->Cell(2, 2));
    QVERIFY(f->USCSAGroupBox->isHidden());
    // A name that matches nobody does not bring the box back.
    QTest::keyClicks(f->LastNameEdit, "zzz");
    QVERIFY(f->USCSAGroupBox->isHidden());
}

// A reply needs at least 14 fields; with 13 or 3 it is refused and nothing is filled in. A reply
// with no bar at all is shown to the user as the message. The age is counted on the race date: a
// birth date of 2000-06-15 gives 25 on 2025-06-15, and one a day later gives 24. A birth date in
// 1900 or an unreadable one leaves date and age empty, but the other fields are still filled.
void TestEditComp::liveResultsLookup_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("raceDate");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("birthdate");
    QTest::addColumn<QString>("age");
    QTest::newRow("14 fields") << Reply(14) << "2025-06-15"
                               << ""
                               << "John"
                               << "02/03/1990"
                               << "35";
    QTest::newRow("13 fields") << Reply(13) << "2025-06-15"
                               << "Incorrect data from Brisvane!"
                               << ""
                               << ""
                               << "";
    QTest::newRow("3 fields") << Reply(3) << "2025-06-15"
                              << "Incorrect data from Brisvane!"
                              << ""
                              << ""
                              << "";
    QTest::newRow("no bar") << QByteArray("Not found") << "2025-06-15"
                            << "Not found"
                            << ""
                            << ""
                            << "";
    QTest::newRow("birthday on race day") << Reply(14, "2000-06-15") << "2025-06-15"
                                          << ""
                                          << "John"
                                          << "06/15/2000"
                                          << "25";
    QTest::newRow("day before birthday") << Reply(14, "2000-06-16") << "2025-06-15"
                                         << ""
                                         << "John"
                                         << "06/16/2000"
                                         << "24";
    QTest::newRow("1900 is no birth date") << Reply(14, "1900-05-01") << "2025-06-15"
                                           << ""
                                           << "John"
                                           << ""
                                           << "";
    QTest::newRow("unreadable birth date") << Reply(14, "2000-13-45") << "2025-06-15"
                                           << ""
                                           << "John"
                                           << ""
                                           << "";
}

void TestEditComp::liveResultsLookup() {
    QFETCH(QByteArray, body);
    QFETCH(QString, raceDate);
    QFETCH(QString, warning);
    QFETCH(QString, first);
    QFETCH(QString, birthdate);
    QFETCH(QString, age);
    RaceHeader.TeamUsed = true;
    RaceHeader.RaceDatePicker = QDate::fromString(raceDate, Qt::ISODate);
    f->FormShow();
    ReplyServer server;
    server.Body = body;
    // The port is known only once the server listens, so the address is set for each row.
    Net().LiveResultsBaseUrl = server.Url();
    // Blanks around the ID are trimmed and the one inside is sent as %20, as the expected request
    // line shows.
    f->BVIDEdit->setText("  j doe ");
    DialogScript dialogs;
    if (!warning.isEmpty())
        dialogs.Answer(mrOk, warning);
    // The results are checked straight after this call, so it has to wait for the reply. The
    // server runs in the same thread and can answer only if events are handled during that wait.
    f->BVIDButtonClick();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(server.Requests, QStringList({"GET /BVIDLookup.php?BVID=j%20doe HTTP/1.1"}));
    QCOMPARE(f->FirstNameEdit->text(), first);
    QCOMPARE(f->BirthdateEdit->text(), birthdate);
    QCOMPARE(f->AgeEdit->text(), age);
    if (!first.isEmpty()) {
        QCOMPARE(f->BVLoginIDSave, 77);
        QCOMPARE(f->BVIDEdit->text(), QString("jdoe"));
        QCOMPARE(f->InitialEdit->text(), QString("Q"));
        QCOMPARE(f->LastNameEdit->text(), QString("Doe"));
        QCOMPARE(f->GenderCombo->currentText(), QString("M"));
        QCOMPARE(f->CityEdit->text(), QString("Reno"));
        QCOMPARE(f->StateCombo->currentText(), QString("NV (Nevada)"));
        QCOMPARE(f->CountryCombo->currentText(), CountryCode("Canada"));
        // The 1900 row shows no birth date but must still get its team. The row with an unreadable
        // date is not checked for the team.
        if (!birthdate.isEmpty() || body.contains("1900"))
            QCOMPARE(f->TeamCombo->currentText(), QString("TEAMX"));
    } else {
        // A refused reply must leave no login number behind for the competitor.
        QCOMPARE(f->BVLoginIDSave, 0);
    }
}

void TestEditComp::liveResultsLookupQuestions() {
    ReplyServer server;
    server.Body = Reply(14);
    Net().LiveResultsBaseUrl = server.Url();
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Must enter an ID to search for!!");
    // An ID made up only of blanks counts as empty.
    f->BVIDEdit->setText("   ");
    f->BVIDButtonClick();
    f->BVIDEdit->setText("jdoe");
    f->LastNameEdit->setText("Someone");
    dialogs.Answer(mrNo, "There is already data for this competitor, are you sure?");
    f->BVIDButtonClick();
    // Covers both attempts so far: neither the missing ID nor the answer No may send a request.
    QVERIFY(server.Requests.isEmpty());
    QCOMPARE(f->LastNameEdit->text(), QString("Someone"));
    // Without a live-results host nothing is sent and nothing is shown.
    Net().LiveResultsBaseUrl.clear();
    // Yes gets past the question, so it is the empty address alone that stops the lookup.
    dialogs.Answer(mrYes);
    f->BVIDButtonClick();
    QCOMPARE(f->LastNameEdit->text(), QString("Someone"));
    QCOMPARE(dialogs.Pending(), 0);
}

// With GONDREL_SCREENSHOT_DIR set (run under xvfb-run for real fonts), saves a picture of the editor.
void TestEditComp::screenshot() {
    const QString dir = qEnvironmentVariable("GONDREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("GONDREL_SCREENSHOT_DIR not set");
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.TeamUsed = true;
    CompType c;
    c.Bib = "3";
    c.FirstName = "Clara";
    c.LastName = "Dunn";
    c.AddressData.City = "Killington";
    c.AddressData.State = "VT";
    c.AddressData.Zip = "05751";
    c.AddressData.Country = "USA";
    c.AddressData.EMail = "clara@example.org";
    c.Gender = "F";
    c.Class = "U18";
    c.Team = "North";
    TimeType run;
    run.Status = StatusFinished;
    run.Start = 36000000;
    run.Finish = 36039950;
    TimeType dnf;
    dnf.Status = StatusDNF;
    // One finished and one unfinished run, so that the picture shows both kinds.
    c.Times = {run, dnf};
    f->Clear();
    f->CompetitorToEditor(c);
    f->FormShow();
    // Gives the window time to handle its layout and paint events before it is grabbed.
    QTest::qWait(50);
    // save() returns false if the picture cannot be written, for example when the folder does not
    // exist, and the test then fails.
    QVERIFY(f->grab().save(dir + "/competitor-editor.png"));
}

QTEST_MAIN(TestEditComp)
#include "tstgui_editcomp.moc"
