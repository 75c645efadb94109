#include "support/DialogScript.h"

#include <QTest>

DialogScript::DialogScript() {
    previous = SetDialogHandler([this](const DialogRequest& request) { return Reply(request); });
}

DialogScript::~DialogScript() {
    SetDialogHandler(std::move(previous));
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
        reply.result = request.kind == DialogKind::Message ? DefaultButtonResult(request.buttons) : int(mrCancel);
        reply.value = request.value;
        return reply;
    }
    const ScriptedAnswer answer = queue.takeFirst();
    if (!answer.expectContains.isEmpty() && !request.text.contains(answer.expectContains))
        QTest::qFail(
            qPrintable(QStringLiteral("dialog text \"") + request.text + "\" lacks \"" + answer.expectContains + "\""),
            __FILE__, __LINE__);
    reply.result = answer.result;
    reply.value = answer.value.isEmpty() ? request.value : answer.value;
    return reply;
}
