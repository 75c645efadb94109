/*
 * Offers registry-style keys and named values on top of an INI file. Each call opens its own
 * QSettings through Store, so no settings object is kept between calls. A value is stored under
 * its key path and name, while a separate marker entry records the key itself, which is what
 * RegistryKeyExists looks for.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QSettings Store() {
    return QSettings(RegistryFileName(), QSettings::IniFormat);
}

// QSettings keeps "/" as group separator; a key marker value records that a key exists even without values.
const QString KeyMarker = QStringLiteral(".key");
} // namespace

QString RegistryFileName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Tarnwick/registry.ini");
}

bool RegistryKeyExists(const QString& key) {
    QSettings store = Store();
    return store.contains(key + "/" + KeyMarker);
}

bool RegistryReadable() {
    const QFileInfo file(RegistryFileName());
    // Checked first, so that a missing file is not reported as unreadable.
    if (!file.exists())
        return true;
    if (!file.isFile() || !file.isReadable())
        return false;
    QSettings store = Store();
    return store.status() == QSettings::NoError;
}

bool RegistryValueExists(const QString& key, const QString& name) {
    QSettings store = Store();
    return store.contains(key + "/" + name);
}

bool RegistryReadString(const QString& key, const QString& name, QString& value) {
    QSettings store = Store();
    const QString path = key + "/" + name;
    // When the value is missing, the caller's variable keeps its content.
    if (!store.contains(path))
        return false;
    value = store.value(path).toString();
    return true;
}

bool RegistryWriteString(const QString& key, const QString& name, const QString& value) {
    QDir().mkpath(QFileInfo(RegistryFileName()).absolutePath());
    QSettings store = Store();
    // Mark every key on the path as existing, as opening a key for writing creates it.
    QString partial;
    // Writing under "A/B" sets both "A/.key" and "A/B/.key", so the parent key exists too.
    for (const QString& part : key.split('/', Qt::SkipEmptyParts)) {
        partial = partial.isEmpty() ? part : partial + "/" + part;
        store.setValue(partial + "/" + KeyMarker, true);
    }
    store.setValue(key + "/" + name, value);
    // Without sync the write could still be pending, and status would not yet show a failure.
    store.sync();
    return store.status() == QSettings::NoError;
}
