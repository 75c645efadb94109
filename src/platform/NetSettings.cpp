/*
 * Keeps one process-wide NetSettings object, fills it from the INI file and builds request
 * addresses from it. Net, ResetNetSettings, LoadNetSettings and the two host-specific URL helpers
 * reach the same object through Instance, so a base address changed through Net takes effect with
 * the next URL built. Loading lays the file's values over whatever the object holds at that
 * moment.
 */
#include "platform/NetSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
NetSettings& Instance() {
    static NetSettings settings;
    return settings;
}
} // namespace

NetSettings& Net() {
    return Instance();
}

void ResetNetSettings() {
    // Assigning in place keeps references obtained from Net() valid.
    Instance() = NetSettings();
}

QString NetSettingsFileName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Tarnwick/Network.ini");
}

bool LoadNetSettings() {
    const QString fileName = NetSettingsFileName();
    if (!QFileInfo::exists(fileName))
        return false;
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // Any permission bit beyond owner read and write triggers the change, before the contents are
    // read: mode 0644 becomes 0600, while 0600 is left alone.
    if ((QFile::permissions(fileName) & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)) != 0)
        QFile::setPermissions(fileName, ownerOnly);
    QSettings file(fileName, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Network"));
    NetSettings& s = Instance();
    // The field's current value is the fallback, so a missing key changes nothing.
    auto text = [&](const char* key, QString& field) {
        field = file.value(QString::fromLatin1(key), field).toString();
    };
    // A zero, negative or non-numeric entry leaves the field as it was, so it cannot turn a
    // time-out into 0.
    auto number = [&](const char* key, int& field) {
        bool ok = false;
        const int v = file.value(QString::fromLatin1(key), field).toInt(&ok);
        if (ok && v > 0)
            field = v;
    };
    text("MakerBaseUrl", s.MakerBaseUrl);
    text("MakerSiteName", s.MakerSiteName);
    text("MakerWebAddress", s.MakerWebAddress);
    text("LiveResultsWebAddress", s.LiveResultsWebAddress);
    text("LiveResultsBaseUrl", s.LiveResultsBaseUrl);
    text("LiveResultsRacePageUrl", s.LiveResultsRacePageUrl);
    text("MakerSupportEmail", s.MakerSupportEmail);
    // Unlike number, this accepts zero and negative values; text that is not a number reads as 0,
    // the "not set" value.
    s.LiveResultsReplyMultiplier =
        qint32(file.value(QStringLiteral("LiveResultsReplyMultiplier"), s.LiveResultsReplyMultiplier).toLongLong());
    text("CollegiateBaseUrl", s.CollegiateBaseUrl);
    text("CollegiateFtpHost", s.CollegiateFtpHost);
    text("CollegiateFtpUser", s.CollegiateFtpUser);
    text("CollegiateFtpPassword", s.CollegiateFtpPassword);
    text("CollegiateSchemaNamespace", s.CollegiateSchemaNamespace);
    text("TimerMakerBaseUrl", s.TimerMakerBaseUrl);
    text("TimerResellerWebAddress", s.TimerResellerWebAddress);
    text("TimerHelpPageUrl", s.TimerHelpPageUrl);
    number("ConnectTimeoutMS", s.ConnectTimeoutMS);
    number("TotalTimeoutMS", s.TotalTimeoutMS);
    number("UpdateCheckTimeoutMS", s.UpdateCheckTimeoutMS);
    return file.status() == QSettings::NoError;
}

QString JoinUrl(const QString& base, const QString& page) {
    const QString b = base.trimmed();
    if (b.isEmpty())
        return QString();
    if (b.endsWith('/') || page.startsWith('/') || page.isEmpty())
        return b + page;
    return b + '/' + page;
}

QString MakerUrl(const QString& page) {
    return JoinUrl(Instance().MakerBaseUrl, page);
}

QString LiveResultsUrl(const QString& page) {
    return JoinUrl(Instance().LiveResultsBaseUrl, page);
}
