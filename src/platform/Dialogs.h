#pragma once
// Message boxes, input boxes and file dialogs, routed through one replaceable handler.
// The forms library installs the Qt handler at start-up; tests install a DialogScript,
// so no dialog ever waits for a person during a test. Texts keep their "\r" line breaks;
// only the Qt side turns them into visible line breaks.

#include <QString>
#include <QStringList>
#include <functional>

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

// The platform's default message beep; the forms library installs the sound, tests count the beeps (a seam for
// the same reason as the dialog handler).
void MessageBeep();
void SetBeepHandler(std::function<void()> handler);
int MessageBeepCount();
