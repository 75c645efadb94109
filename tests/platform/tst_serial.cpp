// The serial line over a pseudo-terminal pair, and the port numbers of the port catalog.

#include "platform/PortCatalog.h"
#include "platform/SerialLink.h"

#include "support/Files.h"
#include "support/PtyPair.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Opens serial links on pseudo-terminal pairs, so the bytes pass through a real terminal device
// without hardware, and checks how port numbers map to device paths. In the link tests the pair's
// master side plays the far end, while the link opens the slave side by path or by catalog number.
// Tests that open by number point the shared catalog folder at a temporary one and reset it at the
// end. The catalog tests build their own catalogs from a folder and a function listing the devices
// present; the function here lists none.
QStringList NoDevices() {
    return {};
}
} // namespace

class TestSerial : public QObject {
    Q_OBJECT
private slots:
    void openWithLineSettingsAndTalk_data();
    void openWithLineSettingsAndTalk();
    void openThroughCatalogNumber();
    void openFailsForMissingPort();
    void vanishedDeviceClosesPort();
    void catalogNumbers_data();
    void catalogNumbers();
    void catalogKeepsNewNumbers();
    void catalogExplicitLinkAndListing();
};

void TestSerial::openWithLineSettingsAndTalk_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    QTest::newRow("9600 8N1") << 9600 << int(QSerialPort::NoParity) << 8 << 1;
    QTest::newRow("2400 7E1") << 2400 << int(QSerialPort::EvenParity) << 7 << 1;
    QTest::newRow("1200 7O2") << 1200 << int(QSerialPort::OddParity) << 7 << 2;
}

void TestSerial::openWithLineSettingsAndTalk() {
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    PtyPair pty;
    QVERIFY(pty.IsOpen());
    SerialLink link;
    link.DeviceName = pty.SlaveName();
    link.BaudRate = baud;
    link.Parity = QSerialPort::Parity(parity);
    link.DataBits = QSerialPort::DataBits(dataBits);
    link.StopBits = QSerialPort::StopBits(stopBits);
    QVERIFY2(link.Open(), qPrintable(link.LastError()));
    QVERIFY(link.Active());
    // Asks the port itself, which shows that the rate set in the link's field reached it.
    QCOMPARE(link.Port().baudRate(), baud);

    // Timer to program: the receive signal comes on this thread, characters read one by one.
    QSignalSpy rx(&link, &SerialLink::RxChar);
    QVERIFY(pty.Send("1 0001 12:00:01.23\r"));
    // The line is 19 characters with its CR and may arrive in pieces. Waiting for all of them
    // keeps the event loop running and lets ReadAll below return the whole rest.
    QTRY_VERIFY_WITH_TIMEOUT(link.Available() >= 19, 3000);
    // The number of signals depends on how the bytes were split, so only a minimum is checked.
    QVERIFY(rx.count() >= 1);
    char c = 0;
    QVERIFY(link.ReadChar(c));
    QCOMPARE(c, '1');
    QCOMPARE(link.ReadAll(), QByteArray(" 0001 12:00:01.23\r"));
    // With nothing left to read, ReadChar returns false at once and does not wait for more.
    QVERIFY(!link.ReadChar(c));

    // Program to scoreboard: text and single characters.
    QVERIFY(link.WriteBufFree() > 0 && link.WriteBufFree() <= SerialLink::WriteBufSize);
    QVERIFY(link.WriteText(QByteArray("ABC\r\n")));
    QVERIFY(link.WriteChar('\x05'));
    // Flushing first gets the bytes out of the link before the far end reads them: five of text
    // and one single character, in the order written.
    QVERIFY(link.Flush(2000));
    QCOMPARE(pty.Receive(6), QByteArray("ABC\r\n\x05"));

    link.Close();
    QVERIFY(!link.Active());
    QVERIFY(!link.WriteText(QByteArray("x")));
    // A closed link reports no free space, so a caller that checks for room before writing finds
    // none.
    QCOMPARE(link.WriteBufFree(), 0);
}

void TestSerial::openThroughCatalogNumber() {
    PtyPair pty;
    QTemporaryDir data;
    const QString device = pty.AddToPortCatalog(data.path(), 7);
    QVERIFY(!device.isEmpty());
    SetPortCatalogFolder(data.path());

    SerialLink link;
    link.PortNum = 7;
    // DeviceName is left unset, so the path can only come from the catalog entry for 7.
    QCOMPARE(link.Device(), device);
    QVERIFY2(link.Open(), qPrintable(link.LastError()));
    QVERIFY(pty.Send("x"));
    QTRY_COMPARE(link.Available(), 1);
    // Resets the shared folder before the temporary one is deleted at the end of the scope; later
    // tests would otherwise look in a folder that is gone.
    SetPortCatalogFolder(QString());
}

void TestSerial::openFailsForMissingPort() {
    QTemporaryDir data;
    SetPortCatalogFolder(data.path());
    SerialLink link;
    link.PortNum = 42;
    QVERIFY(!link.Open());
    QVERIFY(link.LastError().contains("COM42"));
    // With the number back at 0 no catalog port is chosen, and the path in DeviceName is the one
    // tried.
    link.PortNum = 0;
    link.DeviceName = data.path() + "/no-such-tty";
    QVERIFY(!link.Open());
    QVERIFY(!link.LastError().isEmpty());
    QVERIFY(!link.Active());
    SetPortCatalogFolder(QString());
}

void TestSerial::vanishedDeviceClosesPort() {
    PtyPair pty;
    SerialLink link;
    link.DeviceName = pty.SlaveName();
    QVERIFY(link.Open());
    pty.CloseSlave(); // only the link holds the slave now
    // The spy must exist before the master closes, or the signal could be missed.
    QSignalSpy lost(&link, &SerialLink::LinkLost);
    pty.CloseMaster(); // the other end goes away: reads fail with an I/O error
    QTRY_VERIFY_WITH_TIMEOUT(!link.Active(), 3000);
    // The loss is reported once, however many reads fail.
    QCOMPARE(lost.count(), 1);
}

void TestSerial::catalogNumbers_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("number");
    QTest::newRow("ttyS0 is 1") << QStringList{"/dev/ttyS0"} << "/dev/ttyS0" << 1;
    // A ttyS port has a fixed number, its own index plus one, whether or not lower ports are
    // present.
    QTest::newRow("ttyS3 is 4") << QStringList{"/dev/ttyS3"} << "/dev/ttyS3" << 4;
    // Adapters start at 3 even though 2 is free here, since 2 belongs to ttyS1.
    QTest::newRow("first adapter is 3") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << "/dev/ttyUSB0" << 3;
    // The adapter takes the first number from 3 up that no present port holds: ttyS2 has 3, so it
    // gets 4.
    QTest::newRow("ttyS2 holds 3") << QStringList{"/dev/ttyS2", "/dev/ttyUSB0"} << "/dev/ttyUSB0" << 4;
    QTest::newRow("ttyS2 and ttyS3 hold 3, 4")
        << QStringList{"/dev/ttyS2", "/dev/ttyS3", "/dev/ttyACM0"} << "/dev/ttyACM0" << 5;
    QTest::newRow("empty path") << QStringList{} << QString() << 0;
}

void TestSerial::catalogNumbers() {
    QFETCH(QStringList, present);
    QFETCH(QString, device);
    QFETCH(int, number);
    QTemporaryDir data;
    // Each row has a new folder, so no number stored by an earlier row can shift the result.
    PortCatalog catalog(data.path(), [present] { return present; });
    QCOMPARE(catalog.NumberFor(device), number);
    if (number > 0)
        QCOMPARE(catalog.DeviceFor(number), device);
}

void TestSerial::catalogKeepsNewNumbers() {
    QTemporaryDir data;
    QStringList present{"/dev/ttyUSB0", "/dev/ttyUSB1"};
    {
        // The inner scope ends this catalog before the next is built, so the second one knows the
        // old numbers only from the folder.
        PortCatalog catalog(data.path(), [&] { return present; });
        QCOMPARE(catalog.PresentPortNumbers(), QList<int>({3, 4}));
    }
    // Next start: the first adapter is unplugged. The second keeps 4, and 3 stays kept for the
    // first, so a new adapter gets 5.
    present = {"/dev/ttyUSB1", "/dev/ttyUSB2"};
    PortCatalog catalog(data.path(), [&] { return present; });
    QCOMPARE(catalog.NumberFor("/dev/ttyUSB1"), 4);
    // Listing the ports also numbers the new adapter: 3 and 4 are taken, which leaves 5.
    QCOMPARE(catalog.PresentPortNumbers(), QList<int>({4, 5}));
    QCOMPARE(catalog.NumberFor("/dev/ttyUSB0"), 3);
    QVERIFY(!catalog.PortPresent(3));
    // The unplugged adapter keeps its line in the file; that line is what reserves 3.
    QCOMPARE(ReadBytes(catalog.SettingsFileName()), QByteArray("3=/dev/ttyUSB0\n4=/dev/ttyUSB1\n5=/dev/ttyUSB2\n"));
}

void TestSerial::catalogExplicitLinkAndListing() {
    PtyPair pty;
    QTemporaryDir data;
    // A stable name for the timer's adapter (a link, as /dev/serial/by-id gives), written by the user.
    const QString link = pty.MakeLink(data.path(), "usb-Timer_Adapter-if00");
    QCOMPARE(link, data.path() + "/usb-Timer_Adapter-if00");
    const QString catalogFile = data.path() + "/SerialPorts.ini";
    // The comment, section header, blank line, malformed line and number 0 must all be skipped
    // without losing the good entry. The second line for 3 tests which one counts.
    QVERIFY(WriteBytes(catalogFile, QByteArray("# ports of this machine\n[Ports]\n\n3=") + link.toLocal8Bit() +
                                        "\nbad line\n0=/dev/null\n3=/dev/ttyS9\n"));

    PortCatalog catalog(data.path(), [] { return QStringList{"/dev/ttyS0"}; });
    // The first entry for a number wins, so ttyS9 is ignored.
    QCOMPARE(catalog.DeviceFor(3), link);
    // The device behind the link is the same port.
    QCOMPARE(catalog.NumberFor(pty.SlaveName()), 3);
    // Number 1 comes from the listed ttyS0, and 3 from the file, because its link exists.
    QCOMPARE(catalog.PresentPortNumbers(), QList<int>({1, 3}));
    QCOMPARE(PortCatalog::PortName(3), QString("COM3"));
    QCOMPARE(catalog.PortListText(3), QString("COM3  (%1)").arg(link));
    QCOMPARE(catalog.PortListText(1), QString("COM1  (/dev/ttyS0)"));
    // No device is known for 9, so the text is the bare name without brackets.
    QCOMPARE(catalog.PortListText(9), QString("COM9"));
    // Nothing new was stored: the file is as the user wrote it.
    QVERIFY(!ReadBytes(catalogFile).contains("4="));

    PortCatalog none(data.path(), &NoDevices);
    QCOMPARE(none.PresentPortNumbers(), QList<int>({3})); // the link exists even when nothing is listed
}

QTEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
