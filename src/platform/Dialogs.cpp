/*
 * Sends every dialog the program asks for through an installed handler, so the code that asks
 * needs no window classes. The blocking calls fill a DialogRequest, pass it to Ask and read the
 * DialogReply. AskOpenQuestion instead hands out a shared question that is answered later through
 * a callback, or withdrawn with Close. Beeps have a handler of their own.
 */
#include "platform/Dialogs.h"

#include <QDebug>
#include <utility>

namespace {

DialogHandler& Handler() {
    static DialogHandler handler;
    return handler;
}

DialogReply Ask(const DialogRequest& request) {
    if (Handler())
        return Handler()(request);
    // No window system handler: nobody can answer, so the dialog takes its default.
    qWarning().noquote() << "dialog without a handler:" << request.text;
    DialogReply reply;
    // A message without a handler takes its default button, so a Yes/No question counts as Yes;
    // input and file dialogs count as cancelled.
    reply.result = request.kind == DialogKind::Message ? DefaultButtonResult(request.buttons) : int(mrCancel);
    reply.value = request.value;
    return reply;
}

bool AskFile(DialogKind kind, const QString& caption, const QString& initialDir, const QString& filter,
             QString& fileName) {
    DialogRequest request;
    request.kind = kind;
    request.caption = caption;
    request.initialDir = initialDir;
    request.filter = filter;
    request.value = fileName;
    const DialogReply reply = Ask(request);
    // An empty name counts as a cancel, and fileName then keeps the caller's value.
    if (reply.result != mrOk || reply.value.isEmpty())
        return false;
    fileName = reply.value;
    return true;
}

OpenQuestionHandler& QuestionHandler() {
    static OpenQuestionHandler handler;
    return handler;
}

} // namespace

OpenQuestion::OpenQuestion(DialogRequest request, std::function<void(int result)> answered)
    : request(std::move(request)), answered(std::move(answered)) {}

// Withdraws the question without calling answered. The first Close or Answer settles it, and later
// calls do nothing.
void OpenQuestion::Close() {
    if (!open)
        return;
    open = false;
    // The callback is taken out before it runs, and open is already false, so a window that calls
    // back into this question while closing finds nothing left to do.
    if (closeShown)
        std::exchange(closeShown, nullptr)();
}

void OpenQuestion::Answer(int result) {
    if (!open)
        return;
    open = false;
    // Dropped without being called: an answer does not run the close callback.
    closeShown = nullptr;
    // Runs last, when the question is already settled, so the callback may call Close or Answer
    // harmlessly.
    if (answered)
        answered(result);
}

std::shared_ptr<OpenQuestion> AskOpenQuestion(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                              std::function<void(int result)> answered) {
    DialogRequest request;
    request.kind = DialogKind::Message;
    request.type = type;
    request.buttons = buttons;
    request.text = text;
    auto question = std::make_shared<OpenQuestion>(request, std::move(answered));
    if (QuestionHandler())
        QuestionHandler()(question);
    else
        question->Answer(Ask(request).result);
    return question;
}

OpenQuestionHandler SetOpenQuestionHandler(OpenQuestionHandler handler) {
    // The old handler is returned so that a caller can put it back afterwards.
    OpenQuestionHandler previous = std::move(QuestionHandler());
    QuestionHandler() = std::move(handler);
    return previous;
}

DialogHandler SetDialogHandler(DialogHandler handler) {
    DialogHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int DefaultButtonResult(TMsgDlgButtons buttons) {
    // The order of the tests decides: Yes, No and Cancel together give mrYes, while Abort, Retry
    // and Ignore give mrRetry.
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbRetry)
        return mrRetry;
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    if (buttons & mbAbort)
        return mrAbort;
    if (buttons & mbIgnore)
        return mrIgnore;
    return mrNone;
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    DialogRequest request;
    request.kind = DialogKind::Message;
    request.type = type;
    request.buttons = buttons;
    request.text = text;
    return Ask(request).result;
}

void ShowMessage(const QString& text) {
    MessageDlg(text, mtInformation, mbOK);
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.caption = caption;
    request.text = prompt;
    request.value = value;
    const DialogReply reply = Ask(request);
    // Unlike the file dialogs, an empty text confirmed with OK is accepted and replaces value.
    if (reply.result != mrOk)
        return false;
    value = reply.value;
    return true;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue) {
    QString value = defaultValue;
    if (!InputQuery(caption, prompt, value))
        return defaultValue;
    return value;
}

bool OpenFileDialog(const QString& caption, const QString& initialDir, const QString& filter, QString& fileName) {
    return AskFile(DialogKind::OpenFile, caption, initialDir, filter, fileName);
}

bool SaveFileDialog(const QString& caption, const QString& initialDir, const QString& filter, QString& fileName) {
    return AskFile(DialogKind::SaveFile, caption, initialDir, filter, fileName);
}

bool SelectFolderDialog(const QString& caption, QString& folder) {
    // The folder serves as both the starting directory and the result; the request copies it
    // before the reply overwrites it.
    return AskFile(DialogKind::SelectFolder, caption, folder, QString(), folder);
}

namespace {
std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}
int beeps = 0;
} // namespace

void SetBeepHandler(std::function<void()> handler) {
    BeepHandler() = std::move(handler);
}

int MessageBeepCount() {
    return beeps;
}

void MessageBeep() {
    // Counted even when no handler is set, so the count shows beeps that made no sound.
    ++beeps;
    if (BeepHandler())
        BeepHandler()();
}
