/*
 * Plays the user by taking over the program's two dialog handlers while a script object lives.
 * Waiting dialogs and open questions draw on one first-in, first-out queue, so answers must be
 * queued in the order in which the program asks. Each dialog is recorded before its text is
 * checked, and a failed check marks the test as failed but still returns a reply, so the program
 * never hangs.
 */
#include "support/DialogScript.h"

#include <QTest>

DialogScript::DialogScript() {
    // Both handlers capture this object, so it has to stay where it is until the destructor has
    // replaced them.
    previous = SetDialogHandler([this](const DialogRequest& request) { return Reply(request); });
    previousQuestions =
        SetOpenQuestionHandler([this](const std::shared_ptr<OpenQuestion>& question) { Question(question); });
}

// Puts back the handlers found at construction; nested scripts therefore have to end in reverse
// order.
DialogScript::~DialogScript() {
    SetDialogHandler(std::move(previous));
    SetOpenQuestionHandler(std::move(previousQuestions));
}

DialogScript& DialogScript::Hold(const QString& expectContains) {
    ScriptedAnswer answer;
    answer.expectContains = expectContains;
    answer.hold = true;
    queue.append(answer);
    return *this;
}

int DialogScript::HeldOpen() const {
    int open = 0;
    for (const auto& question : held)
        open += question->IsOpen() ? 1 : 0;
    return open;
}

void DialogScript::AnswerHeld(int result) {
    // Answered questions stay in the list, so the open one found first is the oldest.
    for (const auto& question : held)
        if (question->IsOpen()) {
            question->Answer(result);
            return;
        }
    QTest::qFail("no held question is open", __FILE__, __LINE__);
}

void DialogScript::Question(const std::shared_ptr<OpenQuestion>& question) {
    if (!queue.isEmpty() && queue.first().hold) {
        const ScriptedAnswer answer = queue.takeFirst();
        const DialogRequest& request = question->Request();
        seen.append({request.kind, request.type, request.text, request.caption, request.value});
        if (!answer.expectContains.isEmpty() && !request.text.contains(answer.expectContains))
            QTest::qFail(qPrintable(QStringLiteral("dialog text \"") + request.text + "\" lacks \"" +
                                    answer.expectContains + "\""),
                         __FILE__, __LINE__);
        held.append(question);
        return;
    }
    // Reply does the recording on this path, so a question is not recorded twice. Only the button
    // result is passed on.
    question->Answer(Reply(question->Request()).result);
}

DialogScript& DialogScript::Answer(int result, const QString& expectContains) {
    queue.append({result, QString(), expectContains});
    return *this;
}

DialogScript& DialogScript::AnswerText(const QString& value, const QString& expectContains) {
    queue.append({mrOk, value, expectContains});
    return *this;
}

DialogScript& DialogScript::AnswerFile(const QString& fileName) {
    queue.append({mrOk, fileName, QString()});
    return *this;
}

DialogScript& DialogScript::Cancel() {
    queue.append({mrCancel, QString(), QString()});
    return *this;
}

QStringList DialogScript::Texts() const {
    QStringList texts;
    for (const SeenDialog& d : seen)
        texts.append(d.text);
    return texts;
}

DialogReply DialogScript::Reply(const DialogRequest& request) {
    seen.append({request.kind, request.type, request.text, request.caption, request.value});
    DialogReply reply;
    if (queue.isEmpty()) {
        ++unexpected;
        QTest::qFail(qPrintable(QStringLiteral("unscripted dialog: ") + request.text + " " + request.caption), __FILE__,
                     __LINE__);
        // qFail does not leave the function, so a result is still needed: the default button for a
        // message, cancel with the value unchanged for the other kinds.
        reply.result = request.kind == DialogKind::Message ? DefaultButtonResult(request.buttons) : int(mrCancel);
        reply.value = request.value;
        return reply;
    }
    const ScriptedAnswer answer = queue.takeFirst();
    if (answer.hold)
        QTest::qFail(qPrintable(QStringLiteral("a dialog that waits cannot be held open: ") + request.text), __FILE__,
                     __LINE__);
    if (!answer.expectContains.isEmpty() && !request.text.contains(answer.expectContains))
        QTest::qFail(
            qPrintable(QStringLiteral("dialog text \"") + request.text + "\" lacks \"" + answer.expectContains + "\""),
            __FILE__, __LINE__);
    reply.result = answer.result;
    // An empty value in the entry means "keep what the dialog shows", so a script cannot use it to
    // clear a text.
    reply.value = answer.value.isEmpty() ? request.value : answer.value;
    return reply;
}
