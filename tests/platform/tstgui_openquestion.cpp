// The question that does not wait, as the forms library shows it: a message box that is open while the caller
// goes on, answered by its buttons, or closed by the code that asked (then it gives no answer).

#include "platform/Dialogs.h"
#include "platform/GuiDialogs.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

namespace {
QMessageBox* ShownBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}
} // namespace

class TestOpenQuestion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answeredByItsButton_data();
    void answeredByItsButton();
    void closedByTheCode();
    void boxGoneWithoutAnswer();

private:
    std::unique_ptr<TestEnv> env;
    DialogHandler previous;
    OpenQuestionHandler previousQuestions;
};

void TestOpenQuestion::init() {
    env = std::make_unique<TestEnv>();
    previous = SetDialogHandler({});
    previousQuestions = SetOpenQuestionHandler({});
    InstallGuiDialogs();
}

void TestOpenQuestion::cleanup() {
    SetDialogHandler(previous);
    SetOpenQuestionHandler(previousQuestions);
    env.reset();
}

void TestOpenQuestion::answeredByItsButton_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << int(mrYes);
    QTest::newRow("No") << int(QMessageBox::No) << int(mrNo);
}

void TestOpenQuestion::answeredByItsButton() {
    QFETCH(int, button);
    QFETCH(int, result);
    QList<int> answers;
    const auto question = AskOpenQuestion("Serial Port for Timer (3) could not be opened.\r\rTry again?",
                                          mtConfirmation, mbYesNo, [&](int answer) { answers << answer; });
    // The caller is back while the question shows.
    QVERIFY(question->IsOpen());
    QPointer<QMessageBox> box = ShownBox();
    QVERIFY(box);
    QCOMPARE(box->text(), QString("Serial Port for Timer (3) could not be opened.\n\nTry again?"));
    QVERIFY(answers.isEmpty());
    box->button(QMessageBox::StandardButton(button))->click();
    QCOMPARE(answers, QList<int>{result});
    QVERIFY(!question->IsOpen());
    QTRY_VERIFY(!box);
    // A later close from code changes nothing.
    question->Close();
    QCOMPARE(answers.size(), 1);
}

void TestOpenQuestion::closedByTheCode() {
    int answers = 0;
    const auto question = AskOpenQuestion("Try again?", mtConfirmation, mbYesNo, [&](int) { ++answers; });
    QPointer<QMessageBox> box = ShownBox();
    QVERIFY(box);
    question->Close();
    QVERIFY(!question->IsOpen());
    QTRY_VERIFY(!box || !box->isVisible());
    QTRY_VERIFY(!box);
    QCOMPARE(answers, 0);
    question->Answer(mrYes); // too late: closed
    QCOMPARE(answers, 0);
}

// The box goes without an answer (its parent window was closed): the question counts as cancelled, so the
// caller does not wait for it for ever.
void TestOpenQuestion::boxGoneWithoutAnswer() {
    QList<int> answers;
    const auto question = AskOpenQuestion("Try again?", mtConfirmation, mbYesNo, [&](int a) { answers << a; });
    QMessageBox* box = ShownBox();
    QVERIFY(box);
    delete box;
    QVERIFY(!question->IsOpen());
    QCOMPARE(answers, QList<int>{mrCancel});
}

QTEST_MAIN(TestOpenQuestion)
#include "tstgui_openquestion.moc"
