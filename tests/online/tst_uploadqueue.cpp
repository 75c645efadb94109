// The live-results queue: accepted kinds, wrapping, and a full queue that keeps what waits.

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
    void fullQueueRefusesAndLogsWithoutLosingEntries();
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
    // Go once round the ring so slot 1 is used again, by a message.
    UploadQueueRead = 3;
    UploadQueueWrite = 1;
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
    UploadQueueRead = 1999;
    UploadQueueWrite = 1999;
    QVERIFY(AddToUploadQueue('M', 0, "a"));
    QVERIFY(AddToUploadQueue('M', 0, "b")); // slot 2000
    QCOMPARE(UploadQueue[2000].RTToSend, QString("b"));
    QCOMPARE(UploadQueueWrite, 1);
    QVERIFY(AddToUploadQueue('M', 0, "c")); // slot 1
    QCOMPARE(UploadQueue[1].RTToSend, QString("c"));
    QCOMPARE(UploadQueueWrite, 2);
    QCOMPARE(UploadQueueWaiting(), 3);
}

void TestUploadQueue::fullQueueRefusesAndLogsWithoutLosingEntries() {
    DebugLogOn = true;
    for (int n = 1; n < UploadQueueSize; ++n)
        QVERIFY(AddToUploadQueue('M', n, QString::number(n)));
    QCOMPARE(UploadQueueWaiting(), UploadQueueSize - 1);
    QCOMPARE(UploadQueueWrite, 2000);

    QVERIFY(!AddToUploadQueue('M', 0, "one too many"));
    QCOMPARE(UploadQueueWrite, 2000); // not caught up with the read index: the queue is not seen as empty
    QVERIFY(UploadQueueWrite != UploadQueueRead);
    QCOMPARE(UploadQueueWaiting(), UploadQueueSize - 1);
    QCOMPARE(UploadQueue[2000], RTQueueType{});
    QCOMPARE(UploadQueue[1].RTToSend, QString("1"));
    QVERIFY(DebugLog.contains("Upload queue full"));

    // Once the sender takes one entry, there is room again.
    UploadQueueRead = NextUploadQueueIndex(UploadQueueRead);
    QVERIFY(AddToUploadQueue('M', 0, "fits"));
    QCOMPARE(UploadQueue[2000].RTToSend, QString("fits"));
    QCOMPARE(UploadQueueWrite, 1);
}

QTEST_GUILESS_MAIN(TestUploadQueue)
#include "tst_uploadqueue.moc"
