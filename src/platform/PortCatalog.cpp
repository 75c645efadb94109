/*
 * Maps port numbers to device paths and back, combining the entries read from the catalog file,
 * the devices the lister reports and the fixed /dev/ttyS rule. NumberFor is where new numbers are
 * given out; DeviceFor and PresentPortNumbers call it, as do PortPresent and PortListText through
 * them, so these apparent queries can add entries and write to the file. Lookups use the entries
 * in memory, so an outside edit of the file is seen only after Reload.
 */
#include "platform/PortCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSerialPortInfo>
#include <QTextStream>
#include <memory>

namespace {
const QString CatalogFileName = QStringLiteral("SerialPorts.ini");
const QString ByIdFolder = QStringLiteral("/dev/serial/by-id");

// k for "/dev/ttyS<k>", else -1.
int TtySIndex(const QString& device) {
    // At most three digits match, so toInt cannot overflow. Callers add 1 to the result:
    // /dev/ttyS0 becomes port 1, and the -1 of any other device becomes 0, which is no valid port
    // number.
    static const QRegularExpression pattern(QStringLiteral("^/dev/ttyS(\\d{1,3})$"));
    const QRegularExpressionMatch m = pattern.match(device);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// canonicalFilePath is empty for a path that does not exist; the cleaned path then stands in, so
// an unplugged device can still be compared by name.
QString Canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}

QStringList SystemDevices() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return devices;
}

// A stable by-id name for a device, when the system has one.
QString ByIdName(const QString& device) {
    const QString target = Canonical(device);
    const QDir dir(ByIdFolder);
    // QDir::System is needed because the links lead to device nodes, which are not regular files.
    for (const QFileInfo& link : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (Canonical(link.absoluteFilePath()) == target)
            return link.absoluteFilePath();
    }
    return QString();
}
} // namespace

PortCatalog::PortCatalog(const QString& dataFolder, DeviceLister lister)
    : folder(dataFolder), lister(lister ? std::move(lister) : DeviceLister(&SystemDevices)) {
    Reload();
}

QString PortCatalog::SettingsFileName() const {
    return folder + '/' + CatalogFileName;
}

void PortCatalog::Reload() {
    entries.clear();
    if (folder.isEmpty())
        return;
    QFile file(SettingsFileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';') || line.startsWith('['))
            continue;
        const qsizetype eq = line.indexOf('=');
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        bool ok = false;
        const int number = line.left(eq).trimmed().toInt(&ok);
        const QString device = line.mid(eq + 1).trimmed();
        if (!ok || number < 1 || device.isEmpty())
            continue;
        // The first line for a number wins; later duplicates are ignored.
        bool taken = false;
        for (const Entry& e : entries)
            taken = taken || e.number == number;
        if (!taken)
            entries.append({number, device});
    }
}

QStringList PortCatalog::PresentDevices() const {
    QStringList present = lister();
    // Catalog entries whose device exists are present too (ptys and links are not listed by the system).
    for (const Entry& e : entries) {
        if (QFileInfo::exists(e.device)) {
            bool listed = false;
            for (const QString& d : present)
                listed = listed || SameDevice(d, e.device);
            if (!listed)
                present << e.device;
        }
    }
    return present;
}

bool PortCatalog::SameDevice(const QString& a, const QString& b) const {
    return a == b || Canonical(a) == Canonical(b);
}

// Entries count as used even while their device is absent, so an unplugged adapter keeps its
// number. With entries 3 and 5 and /dev/ttyS3 present, which holds 4, the result is 6.
int PortCatalog::FreeNumber(const QStringList& present) const {
    for (int n = 3;; ++n) {
        bool used = false;
        for (const Entry& e : entries)
            used = used || e.number == n;
        for (const QString& d : present)
            used = used || TtySIndex(d) + 1 == n;
        if (!used)
            return n;
    }
}

// Appends a single line instead of rewriting the file, so comments and lines already there
// survive. Without a data folder nothing is written.
bool PortCatalog::Store(int number, const QString& device) {
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    QFile file(SettingsFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << number << '=' << device << '\n';
    return out.status() == QTextStream::Ok;
}

int PortCatalog::NumberFor(const QString& device) {
    if (device.trimmed().isEmpty())
        return 0;
    // Entries are checked before the ttyS rule, so a catalog line can give a /dev/ttyS device
    // another number.
    for (const Entry& e : entries)
        if (SameDevice(e.device, device))
            return e.number;
    const int k = TtySIndex(device);
    if (k >= 0)
        return k + 1;
    const int number = FreeNumber(PresentDevices());
    // The by-id name is preferred because the plain device path can change with the order of
    // plugging in.
    QString stored = ByIdName(device);
    if (stored.isEmpty())
        stored = device;
    // The entry is added in memory whether or not Store succeeds, so the number still holds until
    // the next Reload.
    entries.append({number, stored});
    Store(number, stored);
    return number;
}

// A catalog entry is returned without checking that its device exists. The last pass numbers new
// devices as it goes: with an empty catalog and only /dev/ttyUSB0 present, asking for 4 returns
// nothing but leaves that device stored as 3.
QString PortCatalog::DeviceFor(int portNumber) {
    if (portNumber < 1)
        return QString();
    for (const Entry& e : entries)
        if (e.number == portNumber)
            return e.device;
    const QStringList present = PresentDevices();
    for (const QString& d : present)
        if (TtySIndex(d) + 1 == portNumber)
            return d;
    // A device seen for the first time may take this number.
    for (const QString& d : present)
        if (NumberFor(d) == portNumber)
            return d;
    return QString();
}

QList<int> PortCatalog::PresentPortNumbers() {
    QList<int> numbers;
    for (const QString& d : PresentDevices()) {
        const int n = NumberFor(d);
        // NumberFor gives 0 for a blank path, and two listed paths can lead to one device and so
        // to one number.
        if (n > 0 && !numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool PortCatalog::PortPresent(int portNumber) {
    return PresentPortNumbers().contains(portNumber);
}

QString PortCatalog::PortName(int portNumber) {
    return QStringLiteral("COM") + QString::number(portNumber);
}

QString PortCatalog::PortListText(int portNumber) {
    const QString device = DeviceFor(portNumber);
    if (device.isEmpty())
        return PortName(portNumber);
    return PortName(portNumber) + QStringLiteral("  (") + device + ')';
}

namespace {
std::unique_ptr<PortCatalog>& Global() {
    static std::unique_ptr<PortCatalog> catalog;
    return catalog;
}
} // namespace

// This destroys the previous catalog, so a reference from an earlier Ports() call must not be kept
// across it.
void SetPortCatalogFolder(const QString& dataFolder) {
    Global() = std::make_unique<PortCatalog>(dataFolder);
}

PortCatalog& Ports() {
    if (!Global())
        Global() = std::make_unique<PortCatalog>(QString()); // no data folder yet: nothing is stored
    return *Global();
}
