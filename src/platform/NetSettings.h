#pragma once
// Where the program's network requests go. Every host is a setting; an empty base address means
// that requests to that endpoint are not sent at all (the default, and what tests rely on).
// The settings are read from "Network.ini" in the user's config folder (group [Network]) by
// LoadNetSettings(); tests set the fields of Net() directly.

#include <QString>

struct NetSettings {
    // The maker's web server, e.g. "https://www.example.com/": update check "updatesC.php",
    // download page "software.php", error log, file-error reports, e-mail relay, diagnostics.
    QString MakerBaseUrl;
    // The name of the maker's site as the update message shows it.
    QString MakerSiteName = QStringLiteral("the web site");
    // The two web addresses the About box links to (shown as their text; empty = not linked).
    QString MakerWebAddress;
    QString LiveResultsWebAddress;
    // The live-results service: record posts, attached reports, logos, PDF uploads, id lookup.
    QString LiveResultsBaseUrl;
    // The live-results page of one race: the race id is appended.
    QString LiveResultsRacePageUrl;
    // The number the live-results service multiplies a request's random number by in its reply; shared with the
    // service. 0 (not set): no reply is taken as an acknowledgement.
    qint32 LiveResultsReplyMultiplier = 0;
    // The address the e-mail window's "To Tarnwick" button fills in.
    QString MakerSupportEmail;
    // The collegiate association's member-list server (HTTP, "http://host"; port 8080 unless it names one) and
    // results server (FTP host, "host" or "host:port"), the results account and the results-schema namespace.
    // The password is never logged or shown; the settings file is kept readable by its owner only.
    QString CollegiateBaseUrl;
    QString CollegiateFtpHost;
    QString CollegiateFtpUser = QStringLiteral("tarnwick");
    QString CollegiateFtpPassword;
    QString CollegiateSchemaNamespace;
    // The USB timer maker's web host (driver page, its own site, its FAQ), a reseller's site, and the help page
    // about connecting that timer (empty = not opened).
    QString TimerMakerBaseUrl;
    QString TimerResellerWebAddress;
    QString TimerHelpPageUrl;

    // Time-outs of every request, in milliseconds.
    int ConnectTimeoutMS = 10000;
    int TotalTimeoutMS = 60000;
    // The update check runs during start-up: it must not hold up an offline start.
    int UpdateCheckTimeoutMS = 5000;
};

// The settings in use.
NetSettings& Net();
// Restores every field to its default (all hosts empty).
void ResetNetSettings();
// Reads the settings file; missing keys keep their defaults. Returns false when the file is missing. A file that
// others may read is made readable by its owner only, since it holds a password.
bool LoadNetSettings();
QString NetSettingsFileName();

// base + page, or an empty text when base is empty (so nothing is sent). A base without a
// trailing "/" gets one.
QString JoinUrl(const QString& base, const QString& page);
// A page on the maker's web server ("updatesC.php"), empty when the host is not set.
QString MakerUrl(const QString& page);
// A page of the live-results service, empty when the host is not set.
QString LiveResultsUrl(const QString& page);
