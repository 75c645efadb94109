/*
 * Turns the fields of the mail window and the text of the race file into the body of one post.
 * CheckEmailFields collects the errors that stop the mail, EmailReadWholeFile supplies the file's
 * text, and EmailBody puts each value through EmailMyEncode and joins them as form fields. The
 * functions share no state. EmailBody tests nothing itself, so the field check has to come first.
 */
#include "online/EMailRaceFileLib.h"

#include "platform/CodePage.h"

namespace {
bool EmailKept(QChar c) {
    const char16_t u = c.unicode();
    // Plain ASCII ranges on purpose: QChar's own letter test would also keep "é", which has to go
    // out as "#E9".
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    static const QString kept = QStringLiteral("!#$()*,-./@[\\]^`~");
    return kept.contains(c);
}

bool LooksLikeAddress(const QString& text) {
    return text.contains(u'@') && text.contains(u'.');
}
} // namespace

QString EmailMyEncode(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // A space becomes "#20" and a tab "#09"; the zero fill gives codes below 16 their second
        // digit.
        if (EmailKept(c))
            out += c;
        else
            out += u'#' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

QString EmailReadWholeFile(const QString& fileName) {
    QStringList lines;
    // An unreadable file gives the same empty text as an empty file.
    if (!ReadCp1252File(fileName, lines))
        return QString();
    QString text;
    for (const QString& line : lines) {
        // The test looks at the text built so far, so the lines "", "A", "", "B" give "A", an
        // empty line and "B".
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += line;
    }
    return text;
}

QString CheckEmailFields(const QString& to, const QString& from, const QString& subject) {
    QString errors;
    QString rest = to.trimmed();
    if (rest.isEmpty()) {
        errors += QStringLiteral("Missing 'To' Email address\r");
    } else {
        // Pieces before each ";" (from the second character on); a remainder beginning with ";" stays whole.
        for (qsizetype at = rest.indexOf(u';'); at >= 1; at = rest.indexOf(u';')) {
            const QString piece = rest.left(at).trimmed();
            rest = rest.mid(at + 1).trimmed();
            if (!piece.isEmpty() && !LooksLikeAddress(piece))
                errors += QStringLiteral("Invalid 'To'  Email: ") + piece + u'\r';
        }
        // A list that ends with ";" leaves nothing here, which is no error.
        if (!rest.isEmpty() && !LooksLikeAddress(rest))
            errors += QStringLiteral("Invalid 'To' Email: ") + rest + u'\r';
    }
    const QString sender = from.trimmed();
    if (sender.isEmpty())
        errors += QStringLiteral("Missing 'From' Email address\r");
    else if (!LooksLikeAddress(sender))
        errors += QStringLiteral("Invalid 'From Email: ") + sender + u'\r';
    if (subject.trimmed().isEmpty())
        errors += QStringLiteral("Missing 'Subject'\r");
    return errors;
}

QString EmailBody(const QString& to, const QString& from, const QString& fromName, const QString& subject,
                  const QString& body, const QString& fileName, const QString& fileText) {
    // The recipients go out twice, as "to" and as "sendTo".
    return QStringLiteral("&to=") + EmailMyEncode(to) + QStringLiteral("&From=") + EmailMyEncode(from) +
           QStringLiteral("&FromName=") + EmailMyEncode(fromName) + QStringLiteral("&sendTo=") + EmailMyEncode(to) +
           QStringLiteral("&Subject=") + EmailMyEncode(subject) + QStringLiteral("&Body=") + EmailMyEncode(body) +
           QStringLiteral("&fileName=") + EmailMyEncode(fileName) + QStringLiteral("&file=") + EmailMyEncode(fileText);
}
