// The collegiate association in the running program: the header option with its confirmation, set-up and
// clearing, the list controls and help texts, the class check before the send window, and the send window's
// fields, Save and Send to a local FTP server.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "online/ConnectToUSCSA.h"
#include "online/USCSAInstall.h"
#include "online/USCSALib.h"
#include "platform/NetSettings.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/LoopbackFtpServer.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// The slot is filled in by FindOrAddCompetitor and is valid only for the race as it stands, so the
// racer is written to at once. The last name is built from the bib: bib 1 becomes Last1.
void AddRacer(const QString& bib, const QString& cls) {
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    Race.Comp[slot].LastName = "Last" + bib;
    Race.Comp[slot].Class = cls;
}

// Row texts from top to bottom, blank rows included, so that one comparison checks both content
// and order.
QStringList Items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}
} // namespace

// One running program serves every test. The init slot clears the race and the network settings
// before each of them, but Defaults carries over, so a test that depends on a default sets it or
// types over it in the window.
class TestUSCSAWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void optionSetsTheRaceUpAndClears();
    void optionRefused();
    void helpTexts();
    void classCheckComesBeforeTheWindow();
    void windowFieldsAndSave();
    void windowSendsToFtpServer();

private:
    // Declared before the program because members are destroyed in reverse order: the environment
    // outlives the program that runs in it.
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestUSCSAWindow::initTestCase() {
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    DialogScript script;
    program.Start(script);
    QCOMPARE(script.Pending(), 0);
}

void TestUSCSAWindow::cleanupTestCase() {
    program.Stop();
}

// Only the data is reset here. A test that then changes RaceHeader calls HeaderToControls itself
// before it clicks on the header page.
void TestUSCSAWindow::init() {
    ClearRace(Race);
    ResetNetSettings();
}

void TestUSCSAWindow::optionSetsTheRaceUpAndClears() {
    THeaderPage* page = MainForm->HeaderPage;
    // Each starting value differs from what the option sets, so the checks after the click prove a
    // change: both radios go from 1 to 0, and the second custom column loses its use and its
    // title.
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.RankByClassRadio = 1;
    RaceHeader.Custom2Used = true;
    RaceHeader.CustomEdit(2) = "Wax";
    page->HeaderToControls();
    // With the folder gone, finding it again after the click shows that ticking the option creates
    // it, and the label has no list to report.
    QDir(USCSAListFolder()).removeRecursively();
    DialogScript script;
    // Answers are queued before the click, because the click does not return until its dialog has
    // been answered.
    script.Answer(mrOk, "Continue?");
    page->USCSACheckBox->click();
    QCOMPARE(script.Pending(), 0);
    QVERIFY(RaceHeader.USCSACheckBox);
    QCOMPARE(RaceHeader.RaceTypeRadio, 0);
    QCOMPARE(RaceHeader.RankByClassRadio, 0);
    QVERIFY(RaceHeader.MemberUsed && RaceHeader.ClassUsed && RaceHeader.TeamUsed && RaceHeader.Custom1Used);
    QVERIFY(RaceHeader.TeamScoringCheckBox);
    QCOMPARE(RaceHeader.TeamScoringMethodCombo, TeamScoringMethodItems().at(4));
    QCOMPARE(RaceHeader.Custom1Edit, QString("Seed"));
    QVERIFY(!RaceHeader.CustomUsed(2));
    QCOMPARE(RaceHeader.CustomEdit(2), QString());
    QVERIFY(QDir(USCSAListFolder()).exists());
    QCOMPARE(page->USCSALabel2->text(), QString("List Downloaded: File Not Found"));
    QVERIFY(!MainForm->SendUSCSAButton->isHidden());
    QVERIFY(page->USCSADownloadButton->isVisibleTo(MainForm));

    // A list on disk is loaded when the option is ticked.
    page->USCSACheckBox->click();
    // The file is written while the option is off, since the list is read on ticking. It holds a
    // first line and one racer, and the count of 1 shows that the first line is not taken for a
    // competitor.
    QVERIFY(WriteBytes(USCSAListFileName(), "h\r\n7,,Lee,Ann,F,S,UVM,C,D\r\n"));
    script.Answer(mrOk, "Continue?");
    page->USCSACheckBox->click();
    QCOMPARE(USCSACount, 1);
    QVERIFY(page->USCSALabel2->text() != "List Downloaded: File Not Found");

    // Cleared: the send button and the list controls go; the race keeps the settings it was given.
    page->USCSACheckBox->click();
    QVERIFY(!RaceHeader.USCSACheckBox);
    QVERIFY(MainForm->SendUSCSAButton->isHidden());
    QVERIFY(!page->USCSADownloadButton->isVisibleTo(MainForm));
    QCOMPARE(RaceHeader.Custom1Edit, QString("Seed"));
    // No answer was queued for either unticking, so this also shows that clearing the option asks
    // nothing.
    QCOMPARE(script.Unexpected(), 0);
}

void TestUSCSAWindow::optionRefused() {
    THeaderPage* page = MainForm->HeaderPage;
    // Accepting would turn this 1 into 0, so finding it still 1 shows that refusing leaves the
    // race as it was.
    RaceHeader.RaceTypeRadio = 1;
    page->HeaderToControls();
    DialogScript script;
    script.Cancel();
    page->USCSACheckBox->click();
    QVERIFY(!RaceHeader.USCSACheckBox);
    QVERIFY(!page->USCSACheckBox->isChecked());
    QCOMPARE(RaceHeader.RaceTypeRadio, 1);
    QVERIFY(MainForm->SendUSCSAButton->isHidden());
}

void TestUSCSAWindow::helpTexts() {
    DialogScript script;
    script.Answer(mrOk, "This will download the latest Competitor List directly from\rUSCSA.");
    // This covers only the opening of the long message; its ending is checked separately below.
    script.Answer(mrOk, "By checking the USCSA checkbox the following will be set:");
    MainForm->HeaderPage->USCSADownloadHelpButton->click();
    MainForm->HeaderPage->USCSAHelpSpeedButton->click();
    QCOMPARE(script.Pending(), 0);
    QVERIFY(script.Texts().last().endsWith("used during data\r   entry and importing to validate competitors."));
    QCOMPARE(script.Seen().last().type, mtInformation);
}

void TestUSCSAWindow::classCheckComesBeforeTheWindow() {
    AddRacer("1", "A");
    AddRacer("2", "a");
    DialogScript script;
    ModalScript forms;
    // Only bib 2 is reported: the capital A of bib 1 passes, the small a does not.
    script.Answer(mrOk, "Bibs: 2\r\r");
    SendUSCSAButtonClick();
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(forms.Shown, QStringList());
}

void TestUSCSAWindow::windowFieldsAndSave() {
    AddRacer("1", "A");
    Race.USCSARaceCode = "R9";
    Race.USCSARaceType = "CL";
    Defaults.USCSAName = "Pat";
    Defaults.USCSAEmail = "pat@example.org";
    Defaults.USCSAPhone = "";
    const QString chosen = env->Home() + "/Out/results";
    QDir().mkpath(env->Home() + "/Out");
    DialogScript script;
    ModalScript forms;
    // The steps are queued here and run while SendUSCSAButtonClick has the window open. A failed
    // check inside leaves only the lambda, not the test.
    forms.Then<TConnectToUSCSAForm>([&](TConnectToUSCSAForm& form) {
        QCOMPARE(form.Edit1->text(), QString("R9"));
        QCOMPARE(form.ComboBox1->currentText(), QString("CL  (Classic - XC)"));
        QVERIFY(!form.CloseButton->isVisibleTo(&form));
        QVERIFY(!form.ProgressBox->isVisibleTo(&form));
        // The phone is missing: neither Send nor Save.
        QVERIFY(!form.SendButton->isEnabled() && !form.SaveButton->isEnabled());
        // Blanks alone count as a missing phone, while " 555 " is accepted and reaches the file
        // trimmed.
        form.Edit4->setText("  ");
        QVERIFY(!form.SaveButton->isEnabled());
        form.Edit4->setText(" 555 ");
        QVERIFY(form.SendButton->isEnabled() && form.SaveButton->isEnabled());
        // Keys do not change the race type.
        QTest::keyClick(form.ComboBox1, Qt::Key_Down);
        QCOMPARE(form.ComboBox1->currentText(), QString("CL  (Classic - XC)"));
        form.ComboBox1->setCurrentIndex(2);
        // The chosen name has no extension; the program adds .xml, as the message and the file
        // read below both show.
        script.AnswerFile(chosen);
        script.Answer(mrOk, "File Saved to\r\r" + chosen + ".xml");
        form.SaveButton->click();
    });
    SendUSCSAButtonClick();
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(forms.Pending(), 0);
    const QByteArray saved = ReadBytes(chosen + ".xml");
    QVERIFY(saved.contains("    <RaceCode>R9</RaceCode>\r\n    <RaceDate>"));
    QVERIFY(saved.contains("    <RaceType>GS</RaceType>\r\n"));
    QVERIFY(saved.contains("    <Phone>555</Phone>\r\n"));
    // Kept in the race and the settings when the window closes.
    QCOMPARE(Race.USCSARaceType, QString("GS"));
    QCOMPARE(Defaults.USCSAPhone, QString("555"));
    // The phone must be in the settings file on disk, not only in memory.
    QVERIFY(ReadBytes(DefaultFolder + "/Defaults.xml").contains("555"));
}

void TestUSCSAWindow::windowSendsToFtpServer() {
    LoopbackFtpServer ftp;
    if (!ftp.Start("tarnwick", "Abc123def456"))
        QSKIP("the FTP server did not start (python3-pyftpdlib missing?)");
    // Both settings must match the local server before the window sends.
    Net().CollegiateFtpHost = ftp.Host();
    Net().CollegiateFtpPassword = "Abc123def456";
    AddRacer("1", "B");
    DialogScript script;
    ModalScript forms;
    forms.Then<TConnectToUSCSAForm>([&](TConnectToUSCSAForm& form) {
        form.Edit1->setText("E42");
        form.ComboBox1->setCurrentIndex(0);
        form.Edit2->setText("Pat");
        form.Edit3->setText("pat@example.org");
        form.Edit4->setText("555");
        form.SendButton->click();
        // Checked without waiting, as the whole transfer runs inside the click.
        QCOMPARE(Items(form.ProgressBox), (QStringList{"Connecting to USCSA...", "", "Sending", "",
                                                       "Race successfully sent to USCSA", "", "Thank You"}));
        QVERIFY(!form.SendButton->isVisibleTo(&form) && !form.SaveButton->isVisibleTo(&form) &&
                !form.CancelButton->isVisibleTo(&form));
        QVERIFY(form.CloseButton->isVisibleTo(&form));
        form.CloseButton->click();
    });
    SendUSCSAButtonClick();
    QCOMPARE(forms.Pending(), 0);
    // The race code typed in the window names the file, and entry 0 of the type list is written as
    // DH, as entry 2 gave GS above.
    QVERIFY(ReadBytes(ftp.Root() + "/E42.xml").contains("<RaceType>DH</RaceType>"));
    QVERIFY(!QFile::exists(DefaultFolder + "/USCSA.txt"));
}

QTEST_MAIN(TestUSCSAWindow)
#include "tstgui_uscsa.moc"
