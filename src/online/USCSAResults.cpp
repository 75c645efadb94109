/*
 * Turns the current race into the association's XML results and sends them by FTP. The document is
 * built as a list of text lines, with values escaped on the way in, and then encoded to bytes in
 * the character set its first line declares. Sending writes those bytes to a local file, uploads
 * the same bytes and removes the file after success, so a failed upload leaves a copy behind.
 * Progress and failure texts reach the caller through a callback. The class check is separate and
 * is not repeated by the send, so callers must run it first.
 */
#include "online/USCSAResults.h"

#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"

#include <QFile>

namespace {
const char* const UnitName = "USCSAResults";

QString Indent(int level) {
    return QString(level * 2, ' ');
}

// Only the value is escaped; the tag is written as given, so it must be a valid element name.
QString Element(int level, const QString& tag, const QString& value) {
    return Indent(level) + '<' + tag + '>' + EscapeUSCSAText(value) + QStringLiteral("</") + tag + '>';
}

// Writes one run's result, with k counted from 1. Competitor calls it for runs 1 and 2 whatever
// was timed, so both appear for everyone.
void Result(QStringList& lines, const CompType& comp, int k) {
    lines << Indent(2) + QStringLiteral("<Result>");
    lines << Element(3, QStringLiteral("Course"), QString::number(k));
    // Times is indexed from 0, hence k - 1. A run beyond the entries must not be read and counts
    // as status 0: with one entry, run 2 is sent as DNS.
    const int status = k <= TimeEntryCount(comp) ? comp.Times[k - 1].Status : 0;
    // Only status 1 carries a time element. Statuses 2 and 4 send their result text as the status,
    // and any other value is sent as DNS.
    if (status == 1) {
        lines << Element(3, QStringLiteral("Status"), QStringLiteral("Time"));
        lines << Element(3, QStringLiteral("Time"), SecondsTimeText(ResultTime(comp, k), 10, 2).trimmed());
    } else if (status == 2 || status == 4) {
        lines << Element(3, QStringLiteral("Status"), ResultTimeText(comp, k).trimmed());
    } else {
        lines << Element(3, QStringLiteral("Status"), QStringLiteral("DNS"));
    }
    lines << Indent(2) + QStringLiteral("</Result>");
}

void Competitor(QStringList& lines, const CompType& c) {
    // Leaves the whole element out when the value is empty, unlike the elements written directly,
    // such as Bib, which appear even when empty.
    auto optional = [&](const char* tag, const QString& value) {
        if (!value.isEmpty())
            lines << Element(2, QString::fromLatin1(tag), value);
    };
    lines << Indent(1) + QStringLiteral("<Competitor>");
    optional("USCSANum", c.Member);
    lines << Element(2, QStringLiteral("Bib"), c.Bib);
    lines << Element(2, QStringLiteral("FirstName"), c.FirstName);
    lines << Element(2, QStringLiteral("LastName"), c.LastName);
    lines << Element(2, QStringLiteral("Gender"), c.Gender);
    optional("Address", c.AddressData.Address);
    optional("City", c.AddressData.City);
    optional("State", c.AddressData.State);
    optional("Zip", c.AddressData.Zip);
    // An unscored guest is sent with team NONE even if a team was entered.
    const bool noTeam = c.Team.isEmpty() || c.Class == QLatin1String("Unscored/Guest");
    lines << Element(2, QStringLiteral("Team"), noTeam ? QStringLiteral("NONE") : c.Team);
    optional("Class", c.Class);
    Result(lines, c, 1);
    Result(lines, c, 2);
    lines << Indent(1) + QStringLiteral("</Competitor>");
}
} // namespace

const QStringList& USCSAValidClasses() {
    static const QStringList classes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Individual"),
                                     QStringLiteral("Unscored/Guest")};
    return classes;
}

bool VerifyUSCSAClasses() {
    QStringList bibs;
    for (int i = 1; i <= Race.NumComps; ++i)
        if (!USCSAValidClasses().contains(Race.Comp[i].Class))
            bibs << Race.Comp[i].Bib;
    if (bibs.isEmpty())
        return true;
    MessageDlg(QStringLiteral("The following competitors don't have a valid setting\rfor 'Class' for processing by "
                              "USCSA. This must be\rcorrected before sending.\r\rBibs: ") +
                   bibs.join(QStringLiteral(", ")) +
                   QStringLiteral("\r\rAcceptable values for Class are:\r'A'  'B'  'Individual'  'Unscored/Guest'"),
               mtError, mbOK);
    return false;
}

QString EscapeUSCSAText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Each character is replaced in a single pass. Replacing over the whole text in turn could
    // escape the ampersand of an entity that was just written.
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&apos;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QStringList USCSAResultsLines(const USCSASendFields& fields) {
    const RaceHeaderType& h = RaceHeader;
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    // The namespace comes from the settings and stands inside a quoted attribute, so its quotes
    // need escaping too.
    lines << QStringLiteral("<USCSAResults xmlns=\"") + EscapeUSCSAText(Net().CollegiateSchemaNamespace) +
                 QStringLiteral("\">");
    lines << Indent(1) + QStringLiteral("<Software>");
    lines << Element(2, QStringLiteral("Company"), QStringLiteral("Tarnwick"));
    lines << Element(2, QStringLiteral("Name"), QStringLiteral("Gondrel"));
    lines << Element(2, QStringLiteral("Version"), QStringLiteral("6.05"));
    lines << Element(2, QStringLiteral("Revision"), QStringLiteral("5"));
    lines << Indent(1) + QStringLiteral("</Software>");
    lines << Indent(1) + QStringLiteral("<Sender>");
    lines << Element(2, QStringLiteral("Name"), fields.Name.trimmed());
    lines << Element(2, QStringLiteral("Email"), fields.Email.trimmed());
    lines << Element(2, QStringLiteral("Phone"), fields.Phone.trimmed());
    lines << Indent(1) + QStringLiteral("</Sender>");
    lines << Indent(1) + QStringLiteral("<Header>");
    lines << Element(2, QStringLiteral("RaceCode"), fields.RaceCode.trimmed());
    lines << Element(2, QStringLiteral("RaceDate"), h.RaceDatePicker.toString(QStringLiteral("yyyy-MM-dd")));
    // A longer race type is cut to its first two characters.
    lines << Element(2, QStringLiteral("RaceType"), fields.RaceType.left(2));
    const QString descriptions[] = {h.HeaderLine1, h.HeaderLine2, h.HeaderLine3};
    // The number follows the header line, not the count of lines sent: with the second line empty,
    // Description1 and Description3 are written.
    for (int n = 0; n < 3; ++n)
        if (!descriptions[n].isEmpty())
            lines << Element(2, QStringLiteral("Description") + QString::number(n + 1), descriptions[n]);
    lines << Indent(1) + QStringLiteral("</Header>");
    for (int i = 1; i <= Race.NumComps; ++i)
        Competitor(lines, Race.Comp[i]);
    lines << QStringLiteral("</USCSAResults>");
    return lines;
}

// Encodes the lines as ISO-8859-1 to match the XML declaration. This runs after the escaping, so
// the ampersands of the numeric references added here are not escaped again.
QByteArray USCSAResultsBytes(const USCSASendFields& fields) {
    QByteArray bytes;
    for (const QString& line : USCSAResultsLines(fields)) {
        for (int i = 0; i < line.size(); ++i) {
            char32_t code = line[i].unicode();
            // A character beyond U+FFFF takes two QChars. They are joined into one code and the
            // second is skipped, so U+1F600 becomes the single reference 128512 rather than two
            // invalid halves.
            if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(line[i], line[i + 1]);
                ++i;
            }
            // Control characters and lone surrogate halves are dropped. This includes tabs and
            // line breaks inside a value, so every entry of the list stays one line in the file.
            if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || QChar::isSurrogate(code))
                continue;
            // Codes up to 0xFF equal their ISO-8859-1 byte, so U+00E9 is written as the byte E9.
            // Higher ones have no byte and become decimal references, as U+0151 becomes 337.
            if (code <= 0xFF)
                bytes += char(code);
            else
                bytes += "&#" + QByteArray::number(quint32(code)) + ';';
        }
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteUSCSAResultsFile(const QString& fileName, const USCSASendFields& fields) {
    return SafeSaveBytes(USCSAResultsBytes(fields), fileName, SaveKindNotSpecified);
}

QString USCSARemoteFileName(const QString& raceCode) {
    QString name = raceCode.trimmed();
    // Slashes would be taken as folders in the remote path, so "U12/3" becomes "U12_3.xml".
    for (QChar& ch : name)
        if (ch == '/' || ch == '\\' || ch.unicode() < 0x20)
            ch = '_';
    return name + QStringLiteral(".xml");
}

QString USCSASendFileName() {
    return DefaultFolder + QStringLiteral("/USCSA.txt");
}

// Returns true only after the upload succeeded. The callback is called without a test, so it must
// not be empty.
bool SendUSCSAResults(const USCSASendFields& fields, const std::function<void(const QString&)>& progress) {
    const QString fileName = USCSASendFileName();
    // Logs and reports a failure, then returns false so that each exit below can simply return its
    // result.
    auto failed = [&](const QString& why) {
        WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QStringLiteral("Send failed: ") + why);
        progress(QString());
        progress(QStringLiteral("Unable to send to USCSA: ") + why);
        progress(QString());
        if (QFile::exists(fileName))
            progress(QStringLiteral("The results file is saved as ") + fileName);
        return false;
    };
    const QByteArray bytes = USCSAResultsBytes(fields);
    // Saved before the server setting is even looked at, so the results are on disk whichever
    // later step fails.
    if (!SafeSaveBytes(bytes, fileName, SaveKindNotSpecified))
        return failed(QStringLiteral("the results file could not be written: ") + SafeSaveLastError);
    progress(QStringLiteral("Connecting to USCSA..."));
    const NetSettings& net = Net();
    if (net.CollegiateFtpHost.trimmed().isEmpty())
        return failed(QStringLiteral("the USCSA results server is not set on this computer."));
    const HttpResult put =
        HttpRunAndWait(FtpPutRequest(net.CollegiateFtpHost, QStringLiteral("/") + USCSARemoteFileName(fields.RaceCode),
                                     bytes, net.CollegiateFtpUser, net.CollegiateFtpPassword));
    if (!put.ok) {
        QString why = put.error.isEmpty() ? QStringLiteral("no answer from the server.") : put.error;
        // The account's password never reaches the screen or the debug log.
        if (!net.CollegiateFtpPassword.isEmpty())
            why.replace(net.CollegiateFtpPassword, QStringLiteral("****"));
        return failed(why);
    }
    progress(QString());
    progress(QStringLiteral("Sending"));
    progress(QString());
    progress(QStringLiteral("Race successfully sent to USCSA"));
    progress(QString());
    progress(QStringLiteral("Thank You"));
    // The local copy serves only a failed send, so it goes once the upload has succeeded.
    QFile::remove(fileName);
    return true;
}
