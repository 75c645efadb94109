/*
 * Makes the loopback server acknowledge the sender's posts; both functions need the same
 * multiplier, or the reply does not match.
 */
#include "support/LiveResultsStandIn.h"

#include "platform/NetSettings.h"
#include "support/LoopbackHttpServer.h"

#include <QUrlQuery>

void AnswerLiveResultsPosts(LoopbackHttpServer& server, qint32 multiplier, const QByteArray& raceId) {
    server.SetResponder("/SoftwareGondrel2020.php", [multiplier, raceId](const RecordedRequest& r) {
        // With r=12 and a multiplier of 3 the reply is "36~777"; a missing r counts as 0.
        const qint32 nonce = QUrlQuery(QString::fromLatin1(r.body)).queryItemValue("r").toInt();
        return CannedReply{200, QByteArray::number(nonce * multiplier) + "~" + raceId};
    });
}

void PointLiveResultsAt(const LoopbackHttpServer& server, qint32 multiplier) {
    Net().LiveResultsBaseUrl = server.BaseUrl();
    Net().LiveResultsReplyMultiplier = multiplier;
}
