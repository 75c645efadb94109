#pragma once
// The live-results service: its script paths, the check of its replies and the race's public page. Every request
// is a form-encoded POST to a script on the service's host (a setting: nothing is sent while it is empty). The
// scheme of the host setting decides between HTTP and HTTPS.

#include <QString>

namespace LiveResultsPath {
inline constexpr const char* Records = "SoftwareGondrel2020.php"; // r, id, idtwo, s
inline constexpr const char* Extra = "SoftwareGondrel2020Extra.php";
inline constexpr const char* AttachedReports = "rtattachedreports.php";
inline constexpr const char* Logos = "rtlogos.php";
inline constexpr const char* Delete = "rtdelete.php"; // R
inline constexpr const char* PdfUpload = "graphicsFileUpload.php";
inline constexpr const char* RacePage = "race2.php?r=";
inline constexpr const char* LogoUpload = "logoupload.php";
} // namespace LiveResultsPath

// The address of a script of the service, empty while the host is not set.
QString LiveResultsScriptUrl(const char* path);
// True when the host setting names an HTTPS address.
bool LiveResultsHostIsSecure();
// True when requests would go to a plain HTTP address (a password in them would travel readable).
bool LiveResultsHostIsPlain();

// The number a reply must begin with for a request that carried nonce: nonce times the shared multiplier, in
// 32-bit arithmetic as the service computes it.
qint32 LiveResultsExpectedReply(qint32 nonce);
// A reply acknowledges the request when the text before the first separator ("~" on the record channel, "*" on
// the extra channel) reads as the expected number. Never while the multiplier is not set.
bool LiveResultsReplyMatches(const QString& reply, qint32 nonce, QChar separator);

// The public page of a registered race: the race-page setting, else the service's "race2.php?r=" over HTTPS, + the id.
// Empty when neither is set.
QString LiveResultsRaceLink(qint32 raceId);
// The service's home page (the About box's address setting, else the host).
QString LiveResultsHomePage();
