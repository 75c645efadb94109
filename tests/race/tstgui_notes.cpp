// The Notes window: its pages and tab captions, and the notes going back into the race.

#include "race/GeneralLib.h"
#include "race/Notes.h"
#include "race/RaceEvents.h"
#include "race/XMLFiles.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

// Checks how the Notes window exchanges text with the global Race.Notes. Showing the window loads
// the pages and the current page from the race; closing it, or a RaceFileWriting event while it is
// visible, stores them back. Each test therefore fills Race.Notes before calling show, and init
// supplies empty notes and a new window every time.
class TestNotes : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Race.Notes = NotesType();
        form.reset(new TNotesForm);
    }
    // Destroys the window before the next init, whose reset would otherwise build the new window
    // while the old one still exists.
    void cleanup() { form.reset(); }

    void windowLayout() {
        QCOMPARE(form->windowTitle(), QString("Notes"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form->PageControl1->count(), 6);
        QCOMPARE(form->PageControl1->tabText(5), QString("FAQ"));
        QVERIFY(form->Memo6->isReadOnly());
        const QString faq = form->Memo6->toPlainText();
        QVERIFY(faq.startsWith("Notes FAQ"));
        for (const char* q : {"What is this for?", "The notes screen seems to stay on top?",
                              "Does it stay with the file?", "How many notes can I have?", "Where can I access it?"})
            QVERIFY2(faq.contains(q), q);
        QCOMPARE(form->pos(), QPoint(1, 1));
    }

    void tabCaptions_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("captions");
        // The page number counts from 0 and the captions from 1, so 2 gives "Page 3". The other
        // note tabs have three spaces and the number.
        QTest::newRow("page 3") << 2 << QStringList{"   1", "   2", "Page 3", "   4", "   5", "FAQ"};
        QTest::newRow("page 1") << 0 << QStringList{"Page 1", "   2", "   3", "   4", "   5", "FAQ"};
    }
    void tabCaptions() {
        QFETCH(int, page);
        QFETCH(QStringList, captions);
        Race.Notes.CurrentPage = page;
        form->show();
        QStringList shown;
        for (int i = 0; i < form->PageControl1->count(); ++i)
            shown << form->PageControl1->tabText(i);
        QCOMPARE(shown, captions);
        // Choosing another page moves the caption.
        form->PageControl1->setCurrentIndex(3);
        QCOMPARE(form->PageControl1->tabText(3), QString("Page 4"));
        // The tab left behind goes back to its short form: page 2 becomes "   3".
        QCOMPARE(form->PageControl1->tabText(page), QString("   %1").arg(page + 1));
        // On the help page every note tab shows its number only.
        form->PageControl1->setCurrentIndex(5);
        QCOMPARE(form->PageControl1->tabText(3), QString("   4"));
    }

    void notesGoIntoTheWindowAndBack() {
        for (int n = 1; n <= 5; ++n)
            Race.Notes.Page[n] = QString("page %1\nsecond line").arg(n);
        // CurrentPage counts from 0 but Page[] from 1, so 1 opens the tab whose text is Page[2],
        // shown in Memo2.
        Race.Notes.CurrentPage = 1;
        form->show();
        QCOMPARE(form->Memo2->toPlainText(), QString("page 2\nsecond line"));
        QCOMPARE(form->PageControl1->currentIndex(), 1);
        // The cursor waits behind the last character, ready for more typing.
        QCOMPARE(form->Memo1->textCursor().position(), form->Memo1->toPlainText().size());

        form->Memo4->setPlainText("wind picked up at 10:42");
        form->PageControl1->setCurrentIndex(3);
        // A save while the window shows takes its text first.
        QCOMPARE(Race.Notes.Page[4], QString("page 4\nsecond line"));
        emit Events().RaceFileWriting();
        QCOMPARE(Race.Notes.Page[4], QString("wind picked up at 10:42"));
        QCOMPARE(Race.Notes.CurrentPage, 3);
        // Puts the old values back into the race, so the checks after close pass only if closing
        // stores the text and page itself.
        Race.Notes.Page[4] = "page 4\nsecond line";
        Race.Notes.CurrentPage = 1;

        form->close();
        QCOMPARE(Race.Notes.Page[4], QString("wind picked up at 10:42"));
        QCOMPARE(Race.Notes.Page[1], QString("page 1\nsecond line"));
        QCOMPARE(Race.Notes.CurrentPage, 3);

        // Hidden, the window is left alone by a save.
        Race.Notes.Page[4] = "changed elsewhere";
        // The window last held the wind note; storing it now would overwrite the newer text in the
        // race.
        emit Events().RaceFileWriting();
        QCOMPARE(Race.Notes.Page[4], QString("changed elsewhere"));
    }

private:
    std::unique_ptr<TNotesForm> form;
};

QTEST_MAIN(TestNotes)
#include "tstgui_notes.moc"
