#pragma once
// Message boxes, input boxes and file dialogs, routed through one replaceable handler.
// The forms library installs the Qt handler at start-up; tests install a DialogScript,
// so no dialog ever waits for a person during a test. Texts keep their "\r" line breaks;
// only the Qt side turns them into visible line breaks.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons, as a set of flags.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbRetryCancel = mbRetry | mbCancel;

// Modal results.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

enum class DialogKind { Message, Input, OpenFile, SaveFile, SelectFolder };

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    QString caption;    // input and file dialogs
    QString text;       // message text or input prompt
    QString value;      // input default, or the initial file name
    QString filter;     // file dialogs: "Race files (*.xml)" style, ";;" between entries
    QString initialDir; // file dialogs
};

struct DialogReply {
    int result = mrNone; // a TModalResult
    QString value;       // the typed text or the chosen file or folder
};

using DialogHandler = std::function<DialogReply(const DialogRequest&)>;

// Deliberate seam: the core shows its dialogs without linking a widget library, so the forms library installs
// the real dialogs at start-up and a test installs its DialogScript, which answers without waiting.
// Installs the handler that shows (or, in tests, answers) every dialog; returns the previous one.
DialogHandler SetDialogHandler(DialogHandler handler);

// The button a dialog answers with when nobody answers it: the first of OK, Yes, Cancel, No... present.
int DefaultButtonResult(TMsgDlgButtons buttons);

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
void ShowMessage(const QString& text);
// Returns true when the user accepted; value holds the default on entry and the typed text on return.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
// fileName holds the suggested name on entry and the chosen one on return.
bool OpenFileDialog(const QString& caption, const QString& initialDir, const QString& filter, QString& fileName);
bool SaveFileDialog(const QString& caption, const QString& initialDir, const QString& filter, QString& fileName);
bool SelectFolderDialog(const QString& caption, QString& folder);

// A question that does not wait: it is shown, and the code that asked goes on (a tick that asks returns at once).
// The answer comes later through the answered callback, with the button chosen (a TModalResult); or the code
// closes the question itself (the port it asks about came back), and then answered is never called. Once
// answered or closed it stays closed.
class OpenQuestion {
public:
    OpenQuestion(DialogRequest request, std::function<void(int result)> answered);
    const DialogRequest& Request() const { return request; }
    bool IsOpen() const { return open; }
    // Closes the question from code: the shown dialog goes away, answered is not called.
    void Close();
    // The dialog layer: the question was answered (ignored once closed).
    void Answer(int result);
    // The dialog layer: what takes the shown dialog away when the code closes the question.
    void SetCloser(std::function<void()> closer) { closeShown = std::move(closer); }

private:
    DialogRequest request;
    std::function<void(int)> answered;
    std::function<void()> closeShown;
    bool open = true;
};

// Shows the question; the handle closes it from code. Without a handler for open questions (a test that answers
// through its own dialog handler), the question is asked through the dialog handler and answered at once.
std::shared_ptr<OpenQuestion> AskOpenQuestion(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                              std::function<void(int result)> answered);
// The forms library shows open questions as dialogs that do not block; tests install their DialogScript's. The
// handler shows the question and later calls its Answer (at once is allowed). Returns the previous handler.
using OpenQuestionHandler = std::function<void(const std::shared_ptr<OpenQuestion>& question)>;
OpenQuestionHandler SetOpenQuestionHandler(OpenQuestionHandler handler);

// The platform's default message beep; the forms library installs the sound, tests count the beeps (a seam for
// the same reason as the dialog handler).
void MessageBeep();
void SetBeepHandler(std::function<void()> handler);
int MessageBeepCount();
