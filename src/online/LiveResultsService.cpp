#include "online/LiveResultsService.h"

#include "platform/NetSettings.h"
#include "race/Lib.h"

#include <QUrl>

QString LiveResultsScriptUrl(const char* path) {
    return LiveResultsUrl(QString::fromLatin1(path));
}

bool LiveResultsHostIsSecure() {
    return QUrl(Net().LiveResultsBaseUrl.trimmed()).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool LiveResultsHostIsPlain() {
    return QUrl(Net().LiveResultsBaseUrl.trimmed()).scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

qint32 LiveResultsExpectedReply(qint32 nonce) {
    return qint32(quint32(nonce) * quint32(Net().LiveResultsReplyMultiplier));
}

bool LiveResultsReplyMatches(const QString& reply, qint32 nonce, QChar separator) {
    if (Net().LiveResultsReplyMultiplier == 0)
        return false;
    const qsizetype at = reply.indexOf(separator);
    if (at < 0)
        return false;
    // The text before the separator must be a whole number (a page of the web server is none, though the lenient
    // reading makes it 0, which a product that overflowed to 0 would match). Read as a 64-bit number: a positive
    // 32-bit product may have ten digits.
    bool number = false;
    const qint64 value = reply.left(at).trimmed().toLongLong(&number);
    return number && value == qint64(LiveResultsExpectedReply(nonce));
}

QString LiveResultsRaceLink(qint32 raceId) {
    const QString page = Net().LiveResultsRacePageUrl.trimmed();
    if (!page.isEmpty())
        return page + QString::number(raceId);
    // The public page is always an HTTPS one, whatever scheme the requests' host setting names.
    QString script = LiveResultsScriptUrl(LiveResultsPath::RacePage);
    if (script.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        script.replace(0, 4, QStringLiteral("https"));
    return script.isEmpty() ? QString() : script + QString::number(raceId);
}

QString LiveResultsHomePage() {
    const QString address = Net().LiveResultsWebAddress.trimmed();
    if (!address.isEmpty())
        return address;
    return Net().LiveResultsBaseUrl.trimmed();
}
