#pragma once
// The installation reference number and the start-up update check: the request, the reply's
// lines and tags, and what each tag does. The update window is reached through hooks, so this
// part runs without widgets.

#include <QString>
#include <QStringList>
#include <functional>

// The installation reference number, read at every start (0 when it cannot be read).
extern qint32 InstallationRef;

// Reads "ID" under "Software/Tarnwick"; shows an error dialog when the value is missing from its key, or the key
// cannot be read from a store that is there. A store without the key (a first start) gives false silently.
// True when a number above 0 was read.
bool ReadInstallationRef();
// Stores a new random number below 99999999.
void CreateInstallationRef();
// Reads the number, creating it first when missing.
void GetInstallationRef();

// The update request's query: "?ver=605&rev=5&subrev=2[&CName=..]&twid=..[&CUser=..]", blanks as
// "_", the two names percent-encoded.
QString UpdateCheckQuery(const QString& computerName, qint32 installationRef, const QString& userName);
// The whole address of the update request, or empty when the maker's host is not set.
QString UpdateCheckUrl();

// Splits the reply at "<br>" into at most 5000 lines.
void SplitReplyLines(const QString& Text, QStringList& Lines);
// "<Tag>Value</Tag>": the tag between the first character and the first ">" (at position 2 or
// later), the value up to the last "<" after it, Number its value as a whole number (0 when none).
void ParseReplyLine(const QString& Line, QString& Tag, QString& Value, qint32& Number);

// The update window and the live-results logo boxes, as the reply handler reaches them.
struct UpdateWindowHooks {
    std::function<void(const QString&)> AddLogo;   // "L": a logo name for both logo boxes
    std::function<void(const QString&)> SetNote;   // "NewVersion": the update window's note
    std::function<void()> ClearChanges;            // "Changes": empty the list of changes
    std::function<void(const QString&)> AddChange; // "Change": one line of the list
    std::function<bool()> AskDownload;             // "/Changes": show the window; true for Yes
};

inline const QString UpdateNoteShould =
    QStringLiteral("The Version Number has changed, so you *SHOULD* Download and Install now!");
inline const QString UpdateNoteMayNot = QStringLiteral(
    "This does not include a Version change so you may not need the update, please read the changes and decide...");

// Handles the reply's lines in order (messages go through MessageDlg). When the user accepts the
// update, tells them the browser will open, opens the download page and returns true: the program
// must then end.
bool HandleUpdateReply(const QString& reply, const UpdateWindowHooks& hooks);

enum class UpdateCheckOutcome {
    NotSent,      // no host set
    Failed,       // no reply (silent)
    Replied,      // reply handled; debug logging is now on
    UpdateChosen, // the user chose to download: end the program
};
// The whole check: the request (with the short update-check time-out, processing events while it
// waits), then the reply. A reply switches debug logging on.
UpdateCheckOutcome RunUpdateCheck(const UpdateWindowHooks& hooks);
