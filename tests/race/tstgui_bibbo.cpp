// The "Bibbo on First" window: its list and check box, keys swallowed by the list, and the choice it hands
// to the Bibbo ordering.

#include "race/Bibbo.h"

#include "platform/Dialogs.h"
#include "race/RaceHeader.h"
#include "support/gui/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Drives the Bibbo window with Qt Test and checks what reaches the ordering. A choice made in the
// window goes into the global BibboChoice on OK, and SortBibbo later reads it to reorder
// Race.Comp. Because BibboChoice, Race and RaceHeader are shared globals, init resets them before
// every test function. The last test runs the whole path, from modal window through stored choice
// to sorted racers.
class TestBibboForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void LooksAsItShould();
    void ListSwallowsKeys();
    void OKStoresTheChoiceAndCancelDoesNot();
    void ChoiceDrivesTheOrderWithTiesAtTheCut();
};

void TestBibboForm::init() {
    BibboChoice = BibboChoiceType{};
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
}

void TestBibboForm::LooksAsItShould() {
    TBibboForm form;
    QCOMPARE(form.windowTitle(), QString("Bibbo on First"));
    QCOMPARE(form.Label1->text(), QString("Number to reverse from first run:"));
    // 53 is the three leading items plus the numbers 1 to 50, so number n stands at index n + 2.
    QCOMPARE(form.ComboBox1->count(), 53);
    QStringList items;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        items << form.ComboBox1->itemText(i);
    QStringList expected{"15", "30", ""};
    for (int n = 1; n <= 50; ++n)
        expected << QString::number(n);
    QCOMPARE(items, expected);
    QCOMPARE(form.ComboBox1->currentText(), QString("15"));
    QVERIFY(!form.ComboBox1->isEditable());
    QCOMPARE(form.ExpandCheckBox->text(), QString("Expand number for ties"));
    QVERIFY(form.ExpandCheckBox->isChecked());
    QCOMPARE(form.OKButton->text(), QString("OK"));
    QCOMPARE(form.CancelButton->text(), QString("Cancel"));
    QVERIFY(form.windowFlags().testFlag(Qt::Tool));
}

void TestBibboForm::ListSwallowsKeys() {
    TBibboForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ComboBox1->setFocus();
    // On a plain combo box Down would select "30", End would select "50", and typing "3" would
    // jump to an item starting with 3. Index 0 afterwards shows that none of them got through.
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    QTest::keyClick(form.ComboBox1, Qt::Key_End);
    QTest::keyClicks(form.ComboBox1, "3");
    QCOMPARE(form.ComboBox1->currentIndex(), 0);
    QVERIFY(form.isVisible());
}

void TestBibboForm::OKStoresTheChoiceAndCancelDoesNot() {
    TBibboForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.ComboBox1->setCurrentIndex(1);
    // A check box reacts only to clicks on its indicator or text, so the click goes near the left
    // edge instead of the centre, which may be blank.
    QTest::mouseClick(form.ExpandCheckBox, Qt::LeftButton, {}, QPoint(5, form.ExpandCheckBox->height() / 2));
    QVERIFY(!form.ExpandCheckBox->isChecked());

    form.ComboBox1->setCurrentIndex(5); // "3"
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    QCOMPARE(form.result(), int(mrCancel));
    QCOMPARE(BibboChoice.NumberText, QString("15"));
    QVERIFY(BibboChoice.ExpandForTies);

    // Cancel closed the window, so it is shown again. The box is still unchecked from before,
    // which is why OK stores false without another click.
    form.show();
    form.ComboBox1->setCurrentIndex(1);
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    QCOMPARE(form.result(), int(mrOk));
    QCOMPARE(BibboChoice.NumberText, QString("30"));
    QVERIFY(!BibboChoice.ExpandForTies);
    // The window keeps its choices for the next time it is shown.
    QCOMPARE(form.Choice().NumberText, QString("30"));
    QVERIFY(!form.Choice().ExpandForTies);
}

void TestBibboForm::ChoiceDrivesTheOrderWithTiesAtTheCut() {
    // 20 racers in bib order; the 15th, 16th and 17th of run 1 are tied.
    for (int i = 1; i <= 20; ++i) {
        const int slot = ++Race.NumComps;
        CompType& comp = Race.Comp[slot];
        comp.Bib = QString::number(i);
        TimeType run;
        run.Status = StatusFinished;
        run.Start = 36000000;
        // Finish less Start is 61000 for bib 1 and 75000 for bibs 15, 16 and 17 alike.
        run.Finish = run.Start + 60000 + (i >= 15 && i <= 17 ? 15 : i) * 1000;
        comp.Times = {run};
    }
    TBibboForm form;
    ModalScript forms;
    // Execute blocks until the window closes, so the step that presses the button is queued
    // beforehand.
    forms.Then<TBibboForm>([](TBibboForm& bibbo) {
        bibbo.ComboBox1->setCurrentIndex(2); // the empty item: 15
        bibbo.OKButtonClick();
    });
    QVERIFY(form.Execute());
    QCOMPARE(BibboChoice.NumberText, QString());
    SortBibbo(1, Race.NumComps);
    QStringList bibs;
    for (int i = 1; i <= Race.NumComps; ++i)
        bibs << Race.Comp[i].Bib;
    // The cut at 15 falls inside the tie, so the reversed group grows to 17: bibs 17 down to 1,
    // then 18 to 20 unchanged.
    QStringList expected;
    for (int i = 17; i >= 1; --i)
        expected << QString::number(i);
    expected << "18"
             << "19"
             << "20";
    QCOMPARE(bibs, expected);

    // Without the tie option only 15 are reversed (the tied ones now stand in the order 17, 16, 15).
    forms.Then<TBibboForm>([](TBibboForm& bibbo) {
        bibbo.ExpandCheckBox->setChecked(false);
        bibbo.OKButtonClick();
    });
    QVERIFY(form.Execute());
    SortBibbo(1, Race.NumComps);
    // By time the list is 1 to 14, then 17, 16, 15, as tied racers keep their present order.
    // Reversing the first 15 gives 17, 14 down to 1, and leaves 16 at place 16.
    QCOMPARE(Race.Comp[1].Bib, QString("17"));
    QCOMPARE(Race.Comp[15].Bib, QString("1"));
    QCOMPARE(Race.Comp[16].Bib, QString("16"));

    forms.Then<TBibboForm>([](TBibboForm& bibbo) { bibbo.CancelButtonClick(); });
    QVERIFY(!form.Execute());
    // Nothing left in the queue means that the window really opened for all three steps.
    QCOMPARE(forms.Pending(), 0);
}

QTEST_MAIN(TestBibboForm)
#include "tstgui_bibbo.moc"
