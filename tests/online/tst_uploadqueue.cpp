// The live-results queue: accepted kinds, wrapping, and a full queue of 2000 that keeps what waits.

#include "online/UploadQueue.h"
#include "race/GeneralLib.h"

#include <QTest>

class TestUploadQueue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyMessagesAndReportsAreTaken_data();
    void onlyMessagesAndReportsAreTaken();
    void messageKeepsTheSlotsReportFields();
    void writeIndexWrapsAfterSlot2000();
    void fullQueueHolds2000AndRefusesThe2001st_data();
    void fullQueueHolds2000AndRefusesThe2001st();
};

void TestUploadQueue::init() {
    ClearUploadQueue();
}

void TestUploadQueue::cleanup() {
    DebugLogOn = false;
    DebugLog.clear();
    DebugLogLines = 0;
}

void TestUploadQueue::onlyMessagesAndReportsAreTaken_data() {
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<bool>("taken");
    QTest::newRow("M") << QChar('M') << true;
    QTest::newRow("R") << QChar('R') << true;
    QTest::newRow("lower m") << QChar('m') << false;
    QTest::newRow("X") << QChar('X') << false;
    QTest::newRow("none") << QChar() << false;
}

void TestUploadQueue::onlyMessagesAndReportsAreTaken() {
    QFETCH(QChar, kind);
    QFETCH(bool, taken);
    QCOMPARE(AddToUploadQueue(kind, 9, "text", "name", "lines"), taken);
    QCOMPARE(UploadQueueWrite, taken ? 2 : 1);
    if (!taken) {
        QCOMPARE(UploadQueue[1], RTQueueType{});
        return;
    }
    QCOMPARE(UploadQueue[1].RTTask, kind);
    QCOMPARE(UploadQueue[1].RTWho, 9);
    QCOMPARE(UploadQueue[1].RTToSend, QString("text"));
}

void TestUploadQueue::messageKeepsTheSlotsReportFields() {
    AddToUploadQueue('R', 9, "", "Results", "line^^^line");
    QCOMPARE(UploadQueue[1].RTReport.RTName, QString("Results"));
    // Go once round the ring, everything sent, so slot 1 is used again, by a message.
    for (int n = 2; n <= UploadQueueSize; ++n)
        QVERIFY(AddToUploadQueue('M', n, "filler"));
    for (int n = 1; n <= UploadQueueSize; ++n)
        AdvanceUploadQueueRead();
    QCOMPARE(UploadQueueWaiting(), 0);
    QCOMPARE(UploadQueueWrite, 1);
    QVERIFY(AddToUploadQueue('M', -1, "Course hold", "ignored", "ignored"));
    QCOMPARE(UploadQueue[1].RTTask, QChar('M'));
    QCOMPARE(UploadQueue[1].RTToSend, QString("Course hold"));
    QCOMPARE(UploadQueue[1].RTReport.RTName, QString("Results"));
    QCOMPARE(UploadQueue[1].RTReport.RTLine, QString("line^^^line"));
}

void TestUploadQueue::writeIndexWrapsAfterSlot2000() {
    QCOMPARE(NextUploadQueueIndex(1999), 2000);
    QCOMPARE(NextUploadQueueIndex(2000), 1);
    // The sender has sent everything up to slot 1999.
    for (int n = 1; n < 1999; ++n) {
        QVERIFY(AddToUploadQueue('M', 0, "sent"));
        AdvanceUploadQueueRead();
    }
    QCOMPARE(UploadQueueRead, 1999);
    QVERIFY(AddToUploadQueue('M', 0, "a"));
    QVERIFY(AddToUploadQueue('M', 0, "b")); // slot 2000
    QCOMPARE(UploadQueue[2000].RTToSend, QString("b"));
    QCOMPARE(UploadQueueWrite, 1);
    QVERIFY(AddToUploadQueue('M', 0, "c")); // slot 1
    QCOMPARE(UploadQueue[1].RTToSend, QString("c"));
    QCOMPARE(UploadQueueWrite, 2);
    QCOMPARE(UploadQueueWaiting(), 3);
    // The sender takes them in order, across the wrap.
    QStringList sent;
    while (UploadQueueWaiting() > 0) {
        sent << UploadQueue[UploadQueueRead].RTToSend;
        AdvanceUploadQueueRead();
    }
    QCOMPARE(sent, QStringList({"a", "b", "c"}));
    QCOMPARE(UploadQueueRead, 2);
    AdvanceUploadQueueRead(); // nothing waits: the index stays
    QCOMPARE(UploadQueueRead, 2);
}

void TestUploadQueue::fullQueueHolds2000AndRefusesThe2001st_data() {
    QTest::addColumn<int>("sentBefore"); // entries sent before filling: where the read index stands
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("lastTaken");
    QTest::newRow("2000th from slot 1") << 0 << 2000 << true;
    QTest::newRow("2001st from slot 1") << 0 << 2001 << false;
    QTest::newRow("2000th across the wrap") << 1500 << 2000 << true;
    QTest::newRow("2001st across the wrap") << 1500 << 2001 << false;
}

void TestUploadQueue::fullQueueHolds2000AndRefusesThe2001st() {
    QFETCH(int, sentBefore);
    QFETCH(int, entries);
    QFETCH(bool, lastTaken);
    for (int n = 0; n < sentBefore; ++n) {
        AddToUploadQueue('M', 0, "sent");
        AdvanceUploadQueueRead();
    }
    const qint32 firstSlot = UploadQueueRead;
    DebugLogOn = true;
    for (int n = 1; n < entries; ++n)
        QVERIFY(AddToUploadQueue('M', n, QString::number(n)));
    QCOMPARE(AddToUploadQueue('M', entries, QString::number(entries)), lastTaken);
    QCOMPARE(UploadQueueWaiting(), UploadQueueSize);
    // With every slot waiting the write index has come round to the read index; the queue is full, not empty.
    QCOMPARE(UploadQueueWrite, UploadQueueRead);
    QCOMPARE(UploadQueue[firstSlot].RTToSend, QString("1"));
    QCOMPARE(DebugLog.contains("Upload queue full: 'M' item refused"), !lastTaken);

    // The sender sends all 2000 in the order they came, none overwritten.
    for (int n = 1; n <= UploadQueueSize; ++n) {
        QCOMPARE(UploadQueue[UploadQueueRead].RTWho, n);
        AdvanceUploadQueueRead();
    }
    QCOMPARE(UploadQueueWaiting(), 0);
    // Once one is sent there is room again.
    QVERIFY(AddToUploadQueue('M', 0, "fits"));
    QCOMPARE(UploadQueueWaiting(), 1);
}

QTEST_GUILESS_MAIN(TestUploadQueue)
#include "tst_uploadqueue.moc"
