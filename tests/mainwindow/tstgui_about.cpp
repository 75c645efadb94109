// The About box (also the start-up splash) and the update window driven by a reply from a
// loopback server.

#include "mainwindow/About.h"
#include "mainwindow/SoftwareUpdate.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/NetSettings.h"
#include "platform/WebPage.h"
#include "support/DialogScript.h"
#include "support/LoopbackHttpServer.h"
#include "support/gui/ModalScript.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Drives two windows through real widgets and compares their texts, visibility and results. For
// the whole of a test, init swaps the handler that opens web pages for one that appends the
// address to opened, and cleanup puts the former one back. The update tests serve a canned reply
// from a local server, queue what the modal window should be answered with, and then start the
// check, which runs the queued step while the window is up. Server, base address and queued
// answers therefore have to be in place before the check starts.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aboutTexts();
    void splashAndModal();
    void linksOpenWebPages();
    void updateWindowDeclined();
    void updateWindowAccepted();

private:
    QStringList opened;
    WebPageHandler previousWeb;
};

void TestAbout::init() {
    // The addresses live in shared settings, so those set by one test would otherwise carry over
    // into the next.
    ResetNetSettings();
    opened.clear();
    previousWeb = SetWebPageHandler([this](const QString& url) {
        opened << url;
        return true;
    });
}

void TestAbout::cleanup() {
    // The handler installed by init captures this object, so it is taken out again once the test
    // is over.
    SetWebPageHandler(previousWeb);
}

void TestAbout::aboutTexts() {
    // Set before the box is built and shown, so that the reference label can pick it up.
    InstallationRef = 31415926;
    TAboutBox box;
    box.show();
    QCOMPARE(box.windowTitle(), QString("About: Gondrel Software"));
    QCOMPARE(box.ProductName->text(), QString("Gondrel"));
    QCOMPARE(box.Label2->text(), QString("Quorvale!    "));
    QCOMPARE(box.Label4->text(), QString("(Unlimited Runs)"));
    QCOMPARE(box.Version->text(), QString("Version 6.05"));
    QCOMPARE(box.RevisionLabel->text(), QString("Revision 5"));
    QCOMPARE(box.SubRevLabel->text(), QString("Sub Rev: 2"));
    QCOMPARE(box.CreatedLabel->text(), QString("Created 2/18/2025"));
    QVERIFY(box.CopyrightLabel->text().contains("2025"));
    QCOMPARE(box.RefLabel->text(), QString("Ref: 31415926"));
    QCOMPARE(box.OKButton->text(), QString("OK"));
    QVERIFY(box.OKButton->isDefault());
    QString revision;
    box.RevisionString2(revision);
    QCOMPARE(revision, QString(" rev 5"));
    QCOMPARE(box.minimumSize(), box.maximumSize()); // fixed size
}

void TestAbout::splashAndModal() {
    TAboutBox box;
    // The splash: modeless, without its OK button, and the same size as the dialog.
    const QSize size = box.size();
    box.OKButton->hide();
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(!box.isModal());
    QVERIFY(!box.OKButton->isVisible());
    QCOMPARE(box.size(), size);
    box.close();
    // Undoes the hide above, so the same box can serve as the dialog.
    box.OKButton->show();
    // As the About dialog, OK closes it with OK.
    box.open();
    QVERIFY(box.OKButton->isVisible());
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
}

void TestAbout::linksOpenWebPages() {
    Net().MakerWebAddress = "https://maker.example/";
    Net().LiveResultsWebAddress = "https://results.example/";
    TAboutBox box;
    box.show();
    QCOMPARE(box.Label1->text(), QString("https://maker.example/"));
    QTest::mouseClick(box.Label1, Qt::LeftButton);
    QTest::mouseClick(box.Label3, Qt::LeftButton);
    QCOMPARE(opened, QStringList({"https://maker.example/", "https://results.example/"}));

    // Without addresses the links are hidden and open nothing.
    ResetNetSettings();
    opened.clear();
    box.hide();
    // Hidden and shown again because the addresses changed while the box was up; the links have to
    // follow the settings at the next show.
    box.show();
    QVERIFY(!box.Label1->isVisible());
    // The handler is called directly, as a hidden label cannot be clicked with the mouse.
    box.Label1Click();
    QVERIFY(opened.isEmpty());
}

namespace {
// The Change entries come after a Changes element that is already closed, and a second closing tag
// follows them. The memo must still list both entries, one per line.
const QByteArray UpdateReply = "<L>Club.png</L><br><NewVersion>Y</NewVersion><br><Changes></Changes><br>"
                               "<Change>Faster start lists</Change><br><Change>New scoreboard</Change><br>"
                               "</Changes><br>";
}

void TestAbout::updateWindowDeclined() {
    LoopbackHttpServer server;
    server.SetReply("/updatesC.php", {200, UpdateReply});
    Net().MakerBaseUrl = server.BaseUrl();
    // No answers are queued, and the count of dialogs seen is compared with 0 at the end.
    DialogScript script; // the update window is the only thing that shows
    QString memo, note, current, caption;
    bool visible = false;
    ModalScript forms;
    // The step runs while the check is still waiting for the window. It copies the texts out, so
    // they can be compared in the test body, where a failed comparison ends the test itself and
    // not just the lambda.
    forms.Then<TSoftwareUpdateForm>([&](TSoftwareUpdateForm& form) {
        memo = form.Memo1->toPlainText();
        note = form.NoteLabel->text();
        current = form.CurrentLabel->text();
        caption = form.windowTitle();
        visible = form.isVisible();
        QTest::mouseClick(form.NoButton, Qt::LeftButton);
    });
    QStringList logos;
    // Declining makes the check return false, yet the logo name from the L element has still been
    // handed to the callback.
    QVERIFY(!RunSoftwareUpdateCheck([&](const QString& logo) { logos << logo; }));
    QCOMPARE(forms.Pending(), 0);
    QVERIFY(visible);
    QCOMPARE(caption, QString("Gondrel - Updated Software Available"));
    QCOMPARE(memo, QString("Faster start lists\nNew scoreboard"));
    QCOMPARE(note, UpdateNoteShould);
    QCOMPARE(current, QString("Current Version: 6.05 rev 5"));
    QCOMPARE(logos, QStringList({"Club.png"}));
    // The form object outlives the check and is merely hidden, which is why its widgets can still
    // be read here.
    QVERIFY(!SoftwareUpdateForm->isVisible());
    QVERIFY(SoftwareUpdateForm->Memo1->isReadOnly());
    QCOMPARE(SoftwareUpdateForm->Label2->text(), QString("Download and Install?"));
    QVERIFY(opened.isEmpty());
    QCOMPARE(script.Seen().size(), 0);
}

void TestAbout::updateWindowAccepted() {
    LoopbackHttpServer server;
    server.SetReply("/updatesC.php", {200, UpdateReply});
    Net().MakerBaseUrl = server.BaseUrl();
    DialogScript script;
    // Accepting brings up one message containing this text, and it has to be answered before the
    // download page opens.
    script.Answer(mrOk, "to download the update.");
    // The Yes button answers the window.
    ModalScript forms;
    forms.Then<TSoftwareUpdateForm>(
        [](TSoftwareUpdateForm& form) { QTest::mouseClick(form.YesButton, Qt::LeftButton); });
    // An empty callback is passed although the reply names a logo, so the check must cope without
    // one.
    QVERIFY(RunSoftwareUpdateCheck({}));
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(opened, QStringList({server.BaseUrl() + "software.php"}));
}

QTEST_MAIN(TestAbout)
#include "tstgui_about.moc"
