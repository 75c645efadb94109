/*
 * Asks the maker's site whether a newer version exists and acts on the reply. RunUpdateCheck
 * builds the address from the version, the computer and user names and InstallationRef, waits for
 * the answer and passes its text to HandleUpdateReply. There the text is split at "<br>", each
 * line is parsed into a tag and a value, and the tag decides which hook or message box runs. The
 * installation number is kept in the registry and made on first use by GetInstallationRef, which
 * has to run before the check if the request is to carry it.
 */
#include "mainwindow/UpdateCheck.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "platform/WebPage.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"

// Stays 0 until a valid number has been read; the request then carries twid=0.
qint32 InstallationRef = 0;

namespace {
const QString RefKey = QStringLiteral("Software/Tarnwick");
const QString RefValue = QStringLiteral("ID");
// Together these bound the work on a reply: lines past the first limit are ignored, and after each
// split at most MaxRestChars characters of the remainder are kept.
constexpr int MaxReplyLines = 5000;
constexpr int MaxRestChars = 99999;

// A name as the update request carries it: trimmed, blanks as "_", then percent-encoded.
QString EncodedName(const QString& name) {
    // Blanks are replaced before the encoding, so "Start PC" is sent as "Start_PC" and not with an
    // encoded blank.
    QString text = name.trimmed();
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QString::fromLatin1(PercentEncode(text));
}
} // namespace

bool ReadInstallationRef() {
    if (!RegistryKeyExists(RefKey)) {
        // At a first start there is no key yet, which is no error: the number is made silently. The message is
        // for a store that is there and cannot be read.
        if (RegistryReadable())
            return false;
        MessageDlg(QStringLiteral("Error reading from registry: Key does not exist."), mtError, mbOK);
        return false;
    }
    QString value;
    if (!RegistryReadString(RefKey, RefValue, value)) {
        MessageDlg(QStringLiteral("Registry key exists but \"ID\" value is missing."), mtError, mbOK);
        return false;
    }
    const qint64 number = StrToInt64Safe(value);
    // Only 1 to 2147483647 is accepted. A stored "3000000000" fits the 64-bit number but not
    // qint32, so it gives 0 and counts as not found.
    InstallationRef = (number > 0 && number <= std::numeric_limits<qint32>::max()) ? qint32(number) : 0;
    return InstallationRef > 0;
}

void CreateInstallationRef() {
    // Above 0, so that the number just made always reads back as found.
    const int number = 1 + RandomInt(99999999 - 1);
    if (!RegistryWriteString(RefKey, RefValue, QString::number(number)))
        MessageDlg(QStringLiteral("Error writing to registry"), mtError, mbOK);
}

void GetInstallationRef() {
    if (ReadInstallationRef())
        return;
    // The new number reaches InstallationRef only by being read back, so one that could not be
    // stored is not used.
    CreateInstallationRef();
    ReadInstallationRef();
}

QString UpdateCheckQuery(const QString& computerName, qint32 installationRef, const QString& userName) {
    QString query = QStringLiteral("?ver=") + GondrelVersionSent + QStringLiteral("&rev=") + GondrelRevision +
                    QStringLiteral("&subrev=") + GondrelSubRevision;
    // A blank name leaves its parameter out altogether, while twid is sent even when it is 0.
    if (!computerName.trimmed().isEmpty())
        query += QStringLiteral("&CName=") + EncodedName(computerName);
    query += QStringLiteral("&twid=") + QString::number(installationRef);
    if (!userName.trimmed().isEmpty())
        query += QStringLiteral("&CUser=") + EncodedName(userName);
    return query;
}

QString UpdateCheckUrl() {
    QString page = MakerUrl(QStringLiteral("updatesC.php"));
    if (page.isEmpty())
        return QString();
    page.replace(QLatin1Char(' '), QLatin1Char('_'));
    return page + UpdateCheckQuery(ComputerName(), InstallationRef, UserName());
}

// Splits at each "<br>" and keeps empty lines in the middle: "a<br><br>b" gives "a", "" and "b".
// It stops once only blanks remain.
void SplitReplyLines(const QString& Text, QStringList& Lines) {
    static const QString br = QStringLiteral("<br>");
    Lines.clear();
    QString rest = Text;
    while (Lines.size() < MaxReplyLines && !rest.trimmed().isEmpty()) {
        // The last line may lack its "<br>"; adding one lets the same cut take it and leaves the
        // rest empty, which ends the loop.
        if (!rest.contains(br))
            rest += br;
        const qsizetype at = rest.indexOf(br);
        Lines << rest.left(at);
        rest = rest.mid(at + br.size(), MaxRestChars);
    }
}

// Takes "<Change>Faster</Change>" apart: the first ">" is at 7, so Tag is "Change", and the text
// up to the last "<" makes Value "Faster". A closing line such as "</Changes>" gives Tag
// "/Changes" and an empty Value.
void ParseReplyLine(const QString& Line, QString& Tag, QString& Value, qint32& Number) {
    Tag.clear();
    Value.clear();
    Number = 0;
    const qsizetype close = Line.indexOf(QLatin1Char('>'));
    // Without a ">", or with one as the first character, Tag stays empty and the line matches no
    // branch in HandleUpdateReply.
    if (close < 1)
        return;
    Tag = Line.mid(1, close - 1);
    const QString after = Line.mid(close + 1);
    // The last "<" is used, not the first, so a value may itself contain markup.
    const qsizetype lastOpen = after.lastIndexOf(QLatin1Char('<'));
    if (lastOpen >= 0)
        Value = after.left(lastOpen);
    Number = StrToIntSafe(Value);
}

// Works through the lines in the order they arrive, so the note and the changes must come before
// "/Changes", where the question is asked. Returns true only when the user accepts the download;
// after a No, the remaining lines are still handled.
bool HandleUpdateReply(const QString& reply, const UpdateWindowHooks& hooks) {
    QStringList lines;
    SplitReplyLines(reply, lines);
    TMsgDlgType messageType = mtInformation;
    QString messageText;
    for (const QString& line : lines) {
        QString tag, value;
        qint32 number = 0;
        ParseReplyLine(line, tag, value, number);
        if (tag == QLatin1String("MessageType")) {
            if (value == QLatin1String("Error"))
                messageType = mtError;
            else if (value == QLatin1String("Warning"))
                messageType = mtWarning;
        } else if (tag == QLatin1String("MessageText")) {
            messageText = value;
        } else if (tag == QLatin1String("/Message")) {
            MessageDlg(messageText, messageType, mbOK);
        } else if (tag == QLatin1String("L")) {
            if (hooks.AddLogo)
                hooks.AddLogo(value);
        } else if (tag == QLatin1String("NewVersion")) {
            if (hooks.SetNote)
                hooks.SetNote(value == QLatin1String("Y") ? UpdateNoteShould : UpdateNoteMayNot);
        } else if (tag == QLatin1String("Changes")) {
            if (hooks.ClearChanges)
                hooks.ClearChanges();
        } else if (tag == QLatin1String("Change")) {
            if (hooks.AddChange)
                hooks.AddChange(value);
        } else if (tag == QLatin1String("/Changes")) {
            if (hooks.AskDownload && hooks.AskDownload()) {
                MessageDlg(QStringLiteral("Your browser will now open ") + Net().MakerSiteName +
                               QStringLiteral(" to download the update."),
                           mtInformation, mbOK);
                OpenWebPage(MakerUrl(QStringLiteral("software.php")));
                // The program ends now: nothing further of the reply is shown.
                return true;
            }
        }
    }
    return false;
}

UpdateCheckOutcome RunUpdateCheck(const UpdateWindowHooks& hooks) {
    const QString url = UpdateCheckUrl();
    if (url.isEmpty())
        return UpdateCheckOutcome::NotSent;
    HttpRequest request = HttpGetRequest(url, Net().UpdateCheckTimeoutMS);
    // Connecting may not take longer than the whole check is allowed, even when the general
    // connect timeout is higher.
    request.connectTimeoutMS = std::min(Net().ConnectTimeoutMS, Net().UpdateCheckTimeoutMS);
    const HttpResult result = HttpRunAndWait(request);
    // A failed check is silent: start-up goes on and debug logging stays off.
    if (!result.ok)
        return UpdateCheckOutcome::Failed;
    // Any successful reply switches debug logging on, before its content is looked at and whatever
    // the user then answers.
    DebugLogOn = true;
    return HandleUpdateReply(result.Text(), hooks) ? UpdateCheckOutcome::UpdateChosen : UpdateCheckOutcome::Replied;
}
