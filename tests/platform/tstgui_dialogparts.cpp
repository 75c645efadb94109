// The pieces several dialogs build the same way: a named push button put at the end of a row, the row with the
// OK button at its right, and a pick list that takes no typed keys.

#include "platform/DialogParts.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestDialogParts : public QObject {
    Q_OBJECT
private slots:
    void namedButtonJoinsTheEndOfItsRow();
    void okRowHasTheButtonAtItsRight();
    void pickListTakesNoTypedKeys();
};

void TestDialogParts::namedButtonJoinsTheEndOfItsRow() {
    TestEnv env;
    QDialog dialog;
    auto* row = new QHBoxLayout(&dialog);
    row->addWidget(new QLabel(QStringLiteral("first"), &dialog));
    QPushButton* send = NamedButton(&dialog, QStringLiteral("SendButton"), QStringLiteral("&Send"), row);
    QPushButton* loose = NamedButton(&dialog, QStringLiteral("LooseButton"), QStringLiteral("Loose"));
    QCOMPARE(send->objectName(), QString("SendButton"));
    QCOMPARE(send->text(), QString("&Send"));
    QCOMPARE(send->parentWidget(), &dialog);
    QCOMPARE(row->count(), 2);
    QCOMPARE(row->indexOf(send), 1);
    QCOMPARE(dialog.findChild<QPushButton*>("SendButton"), send);
    // Without a row the button is only made: it is in no layout.
    QCOMPARE(loose->parentWidget(), &dialog);
    QCOMPARE(row->indexOf(loose), -1);
}

void TestDialogParts::okRowHasTheButtonAtItsRight() {
    TestEnv env;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("text"), &dialog));
    QPushButton* ok = AddOKRow(&dialog, layout);
    QCOMPARE(ok->objectName(), QString("OKButton"));
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(layout->count(), 2);
    auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(1)->layout());
    QVERIFY(row);
    QCOMPARE(row->count(), 2);
    QVERIFY(row->itemAt(0)->spacerItem());
    QCOMPARE(row->itemAt(1)->widget(), ok);
}

void TestDialogParts::pickListTakesNoTypedKeys() {
    TestEnv env;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* pick = new QComboBox(&dialog);
    pick->addItems({"DH", "SL", "GS"});
    auto* next = new QLineEdit(&dialog);
    layout->addWidget(pick);
    layout->addWidget(next);
    DiscardTypedKeys(pick);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    pick->setFocus();
    QTRY_VERIFY(pick->hasFocus());
    QTest::keyClick(pick, Qt::Key_Down);
    QTest::keyClicks(pick, "G");
    QCOMPARE(pick->currentIndex(), 0);
    // Tab still moves on.
    QTest::keyClick(pick, Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
}

QTEST_MAIN(TestDialogParts)
#include "tstgui_dialogparts.moc"
