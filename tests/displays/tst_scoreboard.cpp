// The scoreboard output: every type's result, running time and blank, byte for byte on the far end of a pty and
// in UDP datagrams on loopback; the scheduler's timeline under a set clock; the queue's limit; the send path's
// routes (own port, the timer's port while shared, the printer-timer box) and a text that must wait for room.

#include "displays/Microgate.h"
#include "displays/Scoreboard.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "support/PtyPair.h"
#include "support/RecordingSink.h"
#include "support/SimulatedPrinterTimerBox.h"
#include "support/TestEnv.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"

#include <QTest>
#include <QUdpSocket>

namespace {
// Byte texts written with escapes (in raw strings): \r, \n, \t, \0, \2 (STX), \xHH, and ~n; for n blanks.
QByteArray B(const char* text) {
    QByteArray out;
    for (const char* p = text; *p; ++p) {
        if (*p == '~') {
            int n = 0;
            while (*++p != ';')
                n = n * 10 + (*p - '0');
            out += QByteArray(n, ' ');
        } else if (*p == '\\') {
            ++p;
            if (*p == 'r')
                out += '\r';
            else if (*p == 'n')
                out += '\n';
            else if (*p == 't')
                out += '\t';
            else if (*p == '0')
                out += char(0);
            else if (*p == '2')
                out += char(2);
            else if (*p == 'x') {
                out += char(QByteArray(p + 1, 2).toInt(nullptr, 16));
                p += 2;
            }
        } else {
            out += *p;
        }
    }
    return out;
}

// The board frame, summed here on its own: ESC + body + ETX + checksum.
QByteArray Frame(const QByteArray& body) {
    const QByteArray all = "\x1B" + body + "\x03";
    int sum = 0;
    for (unsigned char c : all) {
        sum += c;
        if (sum > 127)
            sum -= 128;
    }
    return all + char(sum);
}
QByteArray Field(int column, int offset, const QByteArray& text) {
    return Frame("@S" + QByteArray(1, char(column)) + QByteArray(1, 0) + QByteArray(1, char(offset)) +
                 QByteArray(2, 0) + "\x02" + text);
}
QByteArray Pad(const QByteArray& text, int width) {
    return text.leftJustified(width, ' ', true);
}
QByteArray ByteOf(int b) {
    return QByteArray(1, char(b));
}

// A sink in the test: what was written, with a free space the test sets.

const QByteArray Name = "Anna Smith";

// Reads what the far end got within the time-out.
class FarEnd {
public:
    virtual ~FarEnd() = default;
    virtual QByteArray Take(int expected) = 0;
};
} // namespace

class TestScoreboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void microgateFrames();
    void resultExamples_data();
    void resultExamples();
    void tagHeuerAt1200BaudShowsNoRunningTime();
    void goldenOnPty_data() { GoldenTable(); }
    void goldenOnPty();
    void goldenInUdpDatagrams_data() { GoldenTable(); }
    void goldenInUdpDatagrams();
    void characterBoardSendsOneChangePerUpdate();
    void timelineHoldsEachResultForItsDisplayTime();
    void runningTimeStartsAfterTheResultsAndSurvivesMidnight();
    void clearCountWhileAResultIsUp();
    void sameCompetitorAgainKeepsCounting();
    void queueHoldsTwentyResults();
    void boardTwoShowsItsOwnBib();
    void oneBoardTypeTakesBoardTwoResults();
    void textThatDoesNotFitWaitsForTheNextTick();
    void timerPortWhileTheTimerSharesIt();
    void printerTimerBoxLineIsCutTo24();
    void testPatternRunsOnTheTick();

private:
    void GoldenTable();
    void SetClock(qint64 mono, int todMs);
    void Tick(qint64 ms) {
        SetClock(ms, tod0 + int(ms - mono0));
        Scoreboards().CheckScoreboard(ms);
    }
    // Result, blank after the display time, then a running time: each phase's bytes from the far end.
    void RunPhases(FarEnd& far);
    void SetType(int type, int algeFormat = 0);

    std::unique_ptr<TestEnv> env;
    qint64 monoNow = 0;
    int todNow = 0;
    const qint64 mono0 = 1000000;
    const int tod0 = 36000000; // 10:00:00
};

void TestScoreboard::SetClock(qint64 mono, int todMs) {
    monoNow = mono;
    todNow = todMs;
}

void TestScoreboard::init() {
    env = std::make_unique<TestEnv>();
    SetPortCatalogFolder(env->MakeFolder("data"));
    ResetTimerLink();
    ResetRecorder();
    InitDefaults(Defaults);
    DefaultsControls = DefaultsControlsType();
    ClearRace(Race);
    RaceHeader.NameFormatRadio = NameFormatFirstLast;
    RaceHeader.CanoeSlalomCheckBox = false;
    int slot = 0;
    FindOrAddCompetitor("7", slot);
    Race.Comp[slot].FirstName = "Anna";
    Race.Comp[slot].LastName = "Smith";
    Race.Comp[slot].Team = "USA";
    Race.Comp[slot].Class = "U16";
    SetClock(mono0, tod0);
    SetMonotonicMSForTest([this] { return monoNow; });
    SetClockForTest([this] { return QDateTime(QDate(2026, 1, 10), QTime::fromMSecsSinceStartOfDay(todNow)); });
    Defaults.TimingData.SBDT = 10;
    ResetScoreboards();
}

void TestScoreboard::cleanup() {
    ResetScoreboards();
    ResetTimerLink();
    SetMonotonicMSForTest({});
    SetClockForTest({});
    SetPortCatalogFolder(QString());
    env.reset();
}

void TestScoreboard::SetType(int type, int algeFormat) {
    TimingDataType t = TimerSettings().Working();
    t.SBIndex = qint8(type);
    t.SBAlgeFormat = algeFormat;
    t.SBBaud = 9600;
    t.SBPort = 4;
    t.Port = 0;
    TimerSettings().LoadWorking(t);
}

// The frames of the part of the board protocol the Microgate boards share.
void TestScoreboard::microgateFrames() {
    // ESC "A" "r" ETX: 27 + 65 = 92, + 114 = 206 -> 78, + 3 = 81 ("Q").
    QCOMPARE(ToCp1252(MicrogateFrame("Ar")), QByteArray("\x1B"
                                                        "Ar\x03Q"));
    // Column 199 is the byte 0xC7 and is summed as 199.
    const QByteArray time = ToCp1252(MicrographField(199, 0, "1:05"));
    QCOMPARE(time, Field(199, 0, "1:05"));
    QCOMPARE(time.at(3), char(0xC7));
    // Three boards wide, pause 15.
    QVERIFY(ToCp1252(MicrotabScroll("Hi", "3", "15"))
                .contains("AO00"
                          "27"
                          "0"
                          "15"
                          "Hi   "));
    QCOMPARE(MicrotabWidthCode("7"), QString("09"));
}

// The results as the boards' own examples give them, with the screens that change them.
void TestScoreboard::resultExamples_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("dualShowing");
    QTest::addColumn<QString>("bib");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("timeMs");
    QTest::addColumn<int>("course");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("1 bib 7") << 1 << false << "7" << 2 << 5370 << 0 << B(R"(\xFF??70???537  2\r)");
    QTest::newRow("3 bib 12") << 3 << false << "12" << 3 << 62340 << 0 << QByteArray(" 12 310234");
    QTest::newRow("5 bib 0") << 5 << false << "0" << 1 << 83450 << 0 << B(R"(\0S1~6;  1~6; 1023.45~2;\n\0)");
    QTest::newRow("15") << 15 << false << "7" << 1 << 83450 << 0 << B(R"(\x80054321\r\n)");
    QTest::newRow("2 dual course Red") << 2 << true << "5" << 1 << 9876 << 1 << B(R"(\r  5~5;  :r : 9.876 1\r)");
    QTest::newRow("2 dual course Blue") << 2 << true << "5" << 1 << 9876 << 2 << B(R"(\r  5~5;  :b : 9.876 1\r)");
    QTest::newRow("7 dual course Red") << 7 << true << "5" << 1 << 9876 << 1 << B(R"(A  5~8;\x0B : 9.876 1\r)");
    QTest::newRow("13 dual course 2") << 13 << true << "5" << 1 << 9876 << 2 << B(R"(\2L0\tA  52  987\t\r\n)");
}

void TestScoreboard::resultExamples() {
    QFETCH(int, type);
    QFETCH(bool, dualShowing);
    QFETCH(QString, bib);
    QFETCH(int, place);
    QFETCH(int, timeMs);
    QFETCH(int, course);
    QFETCH(QByteArray, expected);
    ScoreboardContext ctx;
    ctx.Type = type;
    ctx.DualCourseShowing = dualShowing;
    ctx.Course1Edit = ctx.Course1Name = "Red";
    ctx.Course2Edit = ctx.Course2Name = "Blue";
    QCOMPARE(ToCp1252(ResultText(ctx, 1, bib, place, timeMs, course, false).Queued), expected);
    // The self-counting boards' frame: bit 7 set on "T" to "S".
    QByteArray counted = "T1 0H 01M 23.000S";
    for (char& c : counted)
        c = char(uchar(c) | 0x80);
    QCOMPARE(ToCp1252(CountFromText(1, 83000)), QByteArray(1, 0) + counted + QByteArray("\n") + QByteArray(1, 0));
}

void TestScoreboard::tagHeuerAt1200BaudShowsNoRunningTime() {
    SetType(1);
    TimerSettings().SetScoreboardBaud(1200);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sb.ScoreboardCountFrom(1, "7", tod0 - 5000);
    for (qint64 t = mono0 + 100; t <= mono0 + 5000; t += 100)
        Tick(t);
    QVERIFY(sink.writes.isEmpty());
    sb.ResultToScoreboard(1, "7", 2, 5370, 0, false);
    Tick(mono0 + 5100);
    QCOMPARE(sink.writes, QList<QByteArray>{B(R"(\xFF??70???537  2\r)")});
}

// Bib 7 (Anna Smith, USA, U16), place 2, 1:05.37 on a single course; then the blank once the display time is
// over; then a running time counted from 81 s before the call, which first shows 2 s later at 1:23.
void TestScoreboard::GoldenTable() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("alge");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QByteArray>("running");
    QTest::addColumn<QByteArray>("blank");

    QByteArray counted = "T1 0H 01M 23.000S";
    for (char& c : counted)
        c = char(uchar(c) + 0x80);
    const QByteArray countFrom = QByteArray(1, 0) + counted + B(R"(\n\0)");
    const QByteArray southernBlank = B(R"(\0S1~25;\n\0)");
    const QByteArray algeBlank = B(R"(~10;:~2;:~2;.~3;\r)");
    const QByteArray name20 = Pad(Name, 20);
    QByteArray tagBlank;
    for (int a = 1; a <= 9; ++a)
        tagBlank += "\x02" + QByteArray::number(a) + B(R"(1~8;\n)");
    const QByteArray hl990 = B(R"(\2L0\tA  7\t~3; 1:05.370\t\r\n)");
    const QByteArray rtnmBlank = QByteArray(98, ' ') + "\r";

    QTest::newRow("0 none") << 0 << 0 << QByteArray() << B(R"(\r  7~7;: 1:23.\r)") << southernBlank;
    QTest::newRow("1 TAG Heuer 502") << 1 << 0 << B(R"(\xFF??70?10537  2\r)") << B(R"(\xFF???0?123??000\r)")
                                     << B(R"(\xFF?????????????\r)");
    QTest::newRow("2 ALGE usual") << 2 << 0 << B(R"(\r  7~5;  : 1:05.370 2\r)") << B(R"(\r  7~7;: 1:23.\r)")
                                  << algeBlank;
    QTest::newRow("2 ALGE alternate") << 2 << 1 << B(R"(  7~9;1:05.37~3;\r)") << B(R"(  7~9;1:23.~5;\r)")
                                      << B(R"(~13;:~2;.~5;\r)");
    QTest::newRow("5 Southern Cross") << 5 << 0 << B(R"(\0S1  7~3;  2~6; 1005.37~2;\n\0)")
                                      << B(R"(\0S1  7~22;\n\0)") + countFrom << southernBlank;
    QTest::newRow("6 2 x Southern Cross")
        << 6 << 0 << B(R"(\0S1  7~3;  2~6; 1005.37~2;\n\0)") << B(R"(\0S1  7~22;\n\0)") + countFrom << southernBlank;
    QTest::newRow("7 CP705 Alge output") << 7 << 0 << B(R"(A  7~8; 1:05.370 2\r)") << B(R"(A  7~8; 1:23.~5;\r)")
                                         << B(R"(A~22;\r)");
    QTest::newRow("8 HL 990") << 8 << 0 << hl990 + hl990 << B(R"(\2L0\tA  7\t~3; 1:23.~3;\t\r\n)")
                              << B(R"(\2L0\tA~3;\t~5;:~2;.~3;\t\r\n)");
    QTest::newRow("9 Dual ALGE") << 9 << 0 << B(R"(\rB  7~5;  : 1:05.370 2\r)") << B(R"(\rB  7~7;: 1:23.\r)")
                                 << "B" + algeBlank;
    QTest::newRow("10 Phoenix A") << 10 << 0 << B(R"(\rA~9;   7~2; .537\r)") << B(R"(\rA~9;   7~2;2.3~2;\r)")
                                  << "A" + algeBlank;
    QTest::newRow("11 not used") << 11 << 0 << QByteArray() << countFrom << QByteArray();
    QTest::newRow("12 Electronumerics") << 12 << 0 << B(R"(#  710537\r)") << B(R"(#  7123~2;\r)") << B(R"(#~8;\r)");
    QTest::newRow("13 TAG mode 000") << 13 << 0 << B(R"(\2L0\tA  7 10537\t\r\n)") << B(R"(\2L0\tA  7 123~2;\t\r\n)")
                                     << B(R"(\2L0\tA~9;\t\r\n)");
    QTest::newRow("14 Phoenix C") << 14 << 0 << B(R"(\rA~9;2~4;10.537\r)") << B(R"(\rA~9;   7 12.3~2;\r)")
                                  << "A" + algeBlank;
    QTest::newRow("15 RaceAmerica") << 15 << 0 << B(R"(\x80073501\r\n)") << B(R"(\x80000321\r\n)")
                                    << B(R"(\x80000000\r\n)");
    QTest::newRow("16 HL 980") << 16 << 0 << B(R"(\213 1:05.37\n)") << B(R"(\213 1:23~3;\n)") << tagBlank;
    QTest::newRow("17 Microgate display") << 17 << 0
                                          << Frame("Ar") + Frame("AO00"
                                                                 "09"
                                                                 "0"
                                                                 "01"
                                                                 "7   1:05.37 (2)  Smith   ")
                                          << Frame("Ar") + Frame("AS00" + Pad("7    1:23", 20)) << Frame("Ar");
    QTest::newRow("18 Microgate display2") << 18 << 0
                                           << Frame("BO00"
                                                    "09"
                                                    "0"
                                                    "01"
                                                    "7   1:05.37 (2)    Smith   ")
                                           << Frame("BS00" + Pad("7    1:23", 20)) << Frame("BR");
    QTest::newRow("19 Text output 1") << 19 << 0
                                      << "   7" + name20 + "USA" + "    1:05.37" + QByteArray(49, ' ') + "   2" +
                                             "U16  \r"
                                      << "   7" + name20 + "USA" + "      83" + ".  " + QByteArray(53, ' ') + "U16  \r"
                                      << rtnmBlank;
    QTest::newRow("20 Text output 2") << 20 << 0 << "   7" + name20 + "USA  U16  " + QByteArray(45, ' ') + "\r"
                                      << "   7" + name20 + "USA  U16  " + "     83" + ".  " + QByteArray(35, ' ') + "\r"
                                      << rtnmBlank;
    QTest::newRow("21 Infomaster 1 line") << 21 << 0 << B(R"( 1:05.37\r)") << B(R"( 1:23.  \r)") << B(R"(~8;\r)");
    QTest::newRow("22 Infomaster 3 lines")
        << 22 << 0 << B(R"( 1:05.37B  7 R 2Smith   \r)") << B(R"( 1:23.  B  7~4;Smith   \r)") << B(R"(~24;\r)");
    const QByteArray blanks25(25, ' ');
    QTest::newRow("23 Micrograph 2 high 2 wide")
        << 23 << 0 << Field(0, 0, "2 ") + Field(26, 0, "  7") + Field(60, 0, name20) + Field(199, 0, "1:05.37")
        << Field(0, 0, "  ") + Field(26, 0, "  7") + Field(60, 0, name20) + Field(199, 0, "1:23" + ByteOf(0xFF) + "  ")
        << Frame("AS00" + blanks25) + Frame("BS00" + blanks25) + Frame("CS00" + blanks25) + Frame("DS00" + blanks25);
    const QByteArray emptyRow = Field(0, 0, "   ") + Field(40, 0, QByteArray(7, ' ')) + Field(107, 0, "  ");
    QTest::newRow("24 Micrograph 2 boards")
        << 24 << 0 << Field(0, 0, "7  ") + Field(40, 0, "1:05.37") + Field(107, 0, " 2") + Field(0, 16, name20)
        << Field(0, 0, "7  ") + Field(40, 0, "1:23.  ") + Field(107, 0, "  ") + Field(0, 16, name20)
        << emptyRow + Field(0, 16, QByteArray(20, ' '));
    QTest::newRow("25 Micrograph single board")
        << 25 << 0 << Field(0, 0, "7  ") + Field(40, 0, "1:05.37") + Field(107, 0, " 2")
        << Field(0, 0, "7  ") + Field(40, 0, "1:23.  ") + Field(107, 0, "  ") << emptyRow;
    QTest::newRow("26 Dual HL 980") << 26 << 0 << B(R"(\213 1:05.37\n)") << B(R"(\213 1:23~3;\n)") << tagBlank;
}

void TestScoreboard::RunPhases(FarEnd& far) {
    QFETCH(QByteArray, result);
    QFETCH(QByteArray, running);
    QFETCH(QByteArray, blank);
    ScoreboardOutput& sb = Scoreboards();
    sb.ResultToScoreboard(1, "7", 2, 65370, 0, false);
    Tick(mono0 + 100);
    QFETCH(int, type);
    QCOMPARE(far.Take(result.size()), result);
    // Still up just before the display time is over; a text output repeats its line every second.
    Tick(mono0 + 10100);
    const QByteArray repeated = type == 19 || type == 20 ? result : QByteArray();
    QCOMPARE(far.Take(repeated.size()), repeated);
    // The blank, which a text output also repeats only after a second.
    for (qint64 t = mono0 + 10200; t <= mono0 + 11200; t += 100)
        Tick(t);
    QCOMPARE(far.Take(blank.size()), blank);
    const qint64 t1 = mono0 + 11200;
    sb.ScoreboardCountFrom(1, "7", todNow - 81000);
    for (qint64 t = t1 + 100; t <= t1 + 2100; t += 100)
        Tick(t);
    QCOMPARE(far.Take(running.size()), running);
}

namespace {
class PtyEnd : public FarEnd {
public:
    explicit PtyEnd(PtyPair& pty) : pty(pty) {}
    // Waits a little past the expected bytes, so that anything more shows as a difference.
    QByteArray Take(int expected) override {
        QByteArray got = expected > 0 ? pty.Receive(expected, 3000) : QByteArray();
        return got + pty.Receive(1, 60);
    }
    PtyPair& pty;
};

class UdpEnd : public FarEnd {
public:
    UdpEnd() { socket.bind(QHostAddress::LocalHost, 0); }
    QByteArray Take(int expected) override {
        QByteArray got;
        // Until the expected bytes are in (or 3 s), then a little longer for anything more.
        QDeadlineTimer deadline(3000);
        bool complete = false;
        while (!deadline.hasExpired()) {
            if (!complete && got.size() >= expected) {
                complete = true;
                deadline.setRemainingTime(60);
            }
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(20))
                continue;
            while (socket.hasPendingDatagrams()) {
                QByteArray datagram(socket.pendingDatagramSize(), Qt::Uninitialized);
                socket.readDatagram(datagram.data(), datagram.size());
                got += datagram;
                ++datagrams;
            }
            if (got.size() > expected)
                break;
        }
        return got;
    }
    QUdpSocket socket;
    int datagrams = 0;
};
} // namespace

void TestScoreboard::goldenOnPty() {
    QFETCH(int, type);
    QFETCH(int, alge);
    SetType(type, alge);
    PtyPair pty;
    QVERIFY(pty.IsOpen());
    SerialLink& port = TimerLink().SBSerial;
    port.DeviceName = pty.SlaveName();
    QVERIFY2(port.Open(), qPrintable(port.LastError()));
    pty.CloseSlave();
    QCOMPARE(Scoreboards().Route(), SBRoute::OwnPort);
    PtyEnd far(pty);
    RunPhases(far);
}

void TestScoreboard::goldenInUdpDatagrams() {
    QFETCH(int, type);
    QFETCH(int, alge);
    SetType(type, alge);
    UdpEnd far;
    UdpSink sink;
    sink.SetTarget("127.0.0.1", far.socket.localPort());
    Scoreboards().SetSinkForTest(SBRoute::OwnPort, &sink);
    RunPhases(far);
    // One datagram per text: the blank of the HL 980 addresses nine boards in nine texts.
    if (type == 16)
        QCOMPARE(far.datagrams, 1 + 9 + 1);
}

// A character-addressed board takes one changed character per update, the rightmost first.
void TestScoreboard::characterBoardSendsOneChangePerUpdate() {
    SetType(3);
    Defaults.TimingData.SBDT = 3;
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sb.ResultToScoreboard(1, "1", 9, 123450, 0, false);
    sb.ResultToScoreboard(1, "1", 9, 123460, 0, false);
    // One update every 300 ms (more than 200 ms since the last, on a 100 ms tick).
    qint64 t = mono0;
    for (; t <= mono0 + 3000; t += 100)
        Tick(t);
    QCOMPARE(sb.Display(1).Sent, QString("  1 920345"));
    // Ten positions differed from what the board was believed to show: ten updates, position 0 first.
    QCOMPARE(sink.writes.size(), 10);
    QCOMPARE(sink.writes.first(), QByteArray("005\r"));
    QCOMPARE(sink.writes.at(1), QByteArray("014\r"));
    QCOMPARE(sink.writes.last(), QByteArray("09 \r"));
    sink.writes.clear();
    // The second result (3 s later) changes one character: exactly one update within 300 ms.
    for (; t <= mono0 + 3100 + 300; t += 100)
        Tick(t);
    QCOMPARE(sink.writes, QList<QByteArray>{QByteArray("006\r")});
}

// Three results within 2 s, display time 10 s: each is held for the display time, then the board blanks.
void TestScoreboard::timelineHoldsEachResultForItsDisplayTime() {
    SetType(21);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    Tick(mono0);
    sb.ResultToScoreboard(1, "7", 1, 61000, 0, false);
    SetClock(mono0 + 1000, tod0 + 1000);
    sb.ResultToScoreboard(1, "8", 2, 62000, 0, false);
    SetClock(mono0 + 1900, tod0 + 1900);
    sb.ResultToScoreboard(1, "9", 3, 63000, 0, false);
    QList<QPair<qint64, QByteArray>> timeline;
    for (qint64 t = mono0 + 100; t <= mono0 + 40000; t += 100) {
        const int before = sink.writes.size();
        Tick(t);
        for (int i = before; i < sink.writes.size(); ++i)
            timeline << qMakePair(t - mono0, sink.writes.at(i));
    }
    const QList<QPair<qint64, QByteArray>> expected{
        {100, " 1:01.00\r"}, {10200, " 1:02.00\r"}, {20300, " 1:03.00\r"}, {30400, "        \r"}};
    QCOMPARE(timeline, expected);
    QCOMPARE(sb.Display(1).CurrentMode, SBMode::Idle);
}

// A start reported while a result is up: the running time begins 2 s after the display time, counted from the
// given start; the count goes on over midnight.
void TestScoreboard::runningTimeStartsAfterTheResultsAndSurvivesMidnight() {
    SetType(21);
    const int nearMidnight = 86400000 - 5000; // 23:59:55
    SetClock(mono0, nearMidnight);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sb.ResultToScoreboard(1, "7", 1, 61000, 0, false);
    const auto tick = [&](qint64 t) {
        // The time of day runs on and wraps at midnight.
        SetClock(t, int((nearMidnight + (t - mono0)) % 86400000));
        sb.CheckScoreboard(t);
    };
    tick(mono0 + 100);
    // Started 30 s ago, before midnight.
    sb.ScoreboardCountFrom(1, "8", nearMidnight - 30000);
    QCOMPARE(sb.Display(1).CurrentMode, SBMode::Results);
    QList<QPair<qint64, QByteArray>> timeline;
    for (qint64 t = mono0 + 200; t <= mono0 + 15000; t += 100) {
        const int before = sink.writes.size();
        tick(t);
        for (int i = before; i < sink.writes.size(); ++i)
            timeline << qMakePair(t - mono0, sink.writes.at(i));
    }
    // The result went at 0.1 s and is over after 10 s (10.2 s); the count shows from 12.3 s on, at 42 s and
    // changing on whole seconds from the start, past midnight (which came at 5 s).
    QVERIFY(!timeline.isEmpty());
    QCOMPARE(timeline.first(), qMakePair(qint64(12300), QByteArray("   42.  \r")));
    QCOMPARE(timeline.at(1), qMakePair(qint64(13100), QByteArray("   43.  \r")));
    QCOMPARE(timeline.at(2), qMakePair(qint64(14100), QByteArray("   44.  \r")));
    QCOMPARE(sb.Display(1).CurrentMode, SBMode::Counting);
    QCOMPARE(sb.Bib(1), QString("8"));
}

// The count ends while a result is up: the result stays its display time, then the board blanks and stays so.
void TestScoreboard::clearCountWhileAResultIsUp() {
    SetType(21);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sb.ScoreboardCountFrom(1, "8", tod0 - 1000);
    QCOMPARE(sb.Display(1).CurrentMode, SBMode::Counting);
    sb.ResultToScoreboard(1, "7", 1, 61000, 0, false);
    Tick(mono0 + 100);
    sb.ScoreboardCountFrom(1, "9", tod0);
    sb.ClearScoreboardCount(1);
    for (qint64 t = mono0 + 200; t <= mono0 + 20000; t += 100)
        Tick(t);
    QCOMPARE(sink.writes, (QList<QByteArray>{" 1:01.00\r", "        \r"}));
    QCOMPARE(sb.Display(1).CurrentMode, SBMode::Idle);
}

// The screen reports the competitor on course longest again at every start behind it: the count goes on.
void TestScoreboard::sameCompetitorAgainKeepsCounting() {
    SetType(21);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sb.ScoreboardCountFrom(1, "7", tod0);
    QList<QByteArray> texts;
    for (qint64 t = mono0 + 100; t <= mono0 + 8000; t += 100) {
        Tick(t);
        if (t == mono0 + 5000)
            sb.ScoreboardCountFrom(1, "7", tod0);
    }
    QCOMPARE(sink.writes,
             (QList<QByteArray>{"    2.  \r", "    3.  \r", "    4.  \r", "    5.  \r", "    6.  \r", "    7.  \r"}));
    // Another competitor: its count shows 2 s after the call.
    sink.writes.clear();
    sb.ScoreboardCountFrom(1, "8", todNow - 1000);
    for (qint64 t = mono0 + 8100; t <= mono0 + 10100; t += 100)
        Tick(t);
    QCOMPARE(sink.writes, QList<QByteArray>{"    3.  \r"});
    QCOMPARE(sb.Bib(1), QString("8"));
}

// 21 results on a board: the 21st is dropped, the 20 show in order.
void TestScoreboard::queueHoldsTwentyResults() {
    SetType(21);
    Defaults.TimingData.SBDT = 3;
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    for (int n = 1; n <= 21; ++n)
        sb.ResultToScoreboard(1, QString::number(n), n, 60000 + n * 1000, 0, false);
    QCOMPARE(sb.Display(1).NumInQueue, 20);
    for (qint64 t = mono0 + 100; t <= mono0 + 100000; t += 100)
        Tick(t);
    QCOMPARE(sink.writes.size(), 21);
    for (int n = 1; n <= 20; ++n)
        QCOMPARE(sink.writes.at(n - 1), (" 1:" + IntToStrZeroPad(n, 2) + ".00\r").toLatin1());
    QCOMPARE(sink.writes.last(), QByteArray("        \r"));
}

// Each board counts its own competitor once its results are done.
void TestScoreboard::boardTwoShowsItsOwnBib() {
    SetType(6);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sb.ResultToScoreboard(1, "7", 1, 61000, 0, false);
    sb.ResultToScoreboard(2, "8", 2, 62000, 0, false);
    Tick(mono0 + 100);
    sb.ScoreboardCountFrom(1, "11", tod0);
    sb.ScoreboardCountFrom(2, "22", tod0);
    sink.writes.clear();
    Tick(mono0 + 10200);
    QCOMPARE(sink.writes, (QList<QByteArray>{B(R"(\0S1 11~22;\n\0)"), B(R"(\0S2 22~22;\n\0)")}));
}

void TestScoreboard::oneBoardTypeTakesBoardTwoResults() {
    SetType(21);
    ScoreboardOutput& sb = Scoreboards();
    sb.ResultToScoreboard(2, "7", 1, 61000, 0, false);
    QCOMPARE(sb.Display(1).NumInQueue, 1);
    QCOMPARE(sb.Display(2).NumInQueue, 0);
    QCOMPARE(sb.NumberOfBoards(), 1);
    SetType(18);
    QCOMPARE(sb.NumberOfBoards(), 2);
}

// A text that does not fit the free write space waits for the next tick, in order; a closed route drops it.
void TestScoreboard::textThatDoesNotFitWaitsForTheNextTick() {
    SetType(21);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    sink.free = 5;
    sb.SendToScoreboard("first 123\r");
    sb.SendToScoreboard("2nd\r"); // fits, but waits behind the first
    QVERIFY(sink.writes.isEmpty());
    QCOMPARE(sb.PendingCount(SBRoute::OwnPort), 2);
    Tick(mono0 + 100);
    QVERIFY(sink.writes.isEmpty());
    sink.free = 4096;
    Tick(mono0 + 200);
    QCOMPARE(sink.writes, (QList<QByteArray>{"first 123\r", "2nd\r"}));
    sink.open = false;
    sb.SendToScoreboard("gone\r");
    QCOMPARE(sb.PendingCount(SBRoute::OwnPort), 0);
}

// The scoreboard port is the timer's: the text goes out on the timer's port.
void TestScoreboard::timerPortWhileTheTimerSharesIt() {
    SetType(21);
    TimingDataType t = TimerSettings().Working();
    t.Port = 3;
    t.SBPort = 3;
    t.Index = TimerModel::TIMY;
    TimerSettings().LoadWorking(t);
    PtyPair timer;
    SerialLink& port = TimerLink().TimerSerial;
    port.DeviceName = timer.SlaveName();
    QVERIFY(port.Open());
    timer.CloseSlave();
    QCOMPARE(Scoreboards().Route(), SBRoute::TimerPort);
    Scoreboards().ResultToScoreboard(1, "7", 1, 61000, 0, false);
    Tick(mono0 + 100);
    QCOMPARE(timer.Receive(10, 400), QByteArray(" 1:01.00\r"));
    // Windows-1252 on the wire: the euro sign is one byte 0x80, 0xC7 and 0xFF stay single bytes.
    Scoreboards().SendToScoreboard(QString(QChar(0x20AC)) + QChar(0xC7) + QChar(0xFF));
    QCOMPARE(timer.Receive(4, 400), QByteArray("\x80\xC7\xFF"));
}

// The printer-timer box as the timer on the scoreboard's port: each text is one line of 24 bytes.
void TestScoreboard::printerTimerBoxLineIsCutTo24() {
    SetType(22);
    SimulatedPrinterTimerBox box;
    TimingDataType t = TimerSettings().Working();
    t.Port = 5;
    t.SBPort = 5;
    t.Index = TimerModel::PrinterTimerBox;
    TimerSettings().LoadWorking(t);
    QVERIFY(OpenPrinterTimerBox(5));
    QCOMPARE(Scoreboards().Route(), SBRoute::PrinterTimerBox);
    box.calls.clear();
    Scoreboards().ResultToScoreboard(1, "7", 2, 65370, 0, false);
    Tick(mono0 + 100);
    QCOMPARE(box.calls, QStringList{"WriteToLine  1:05.37B  7 R 2Smith   "});
    ClosePrinterTimerBox();
}

// The test pattern steps on the tick: type 21 alternates its two texts every 3 s; stopping blanks the board.
void TestScoreboard::testPatternRunsOnTheTick() {
    SetType(21);
    RecordingSink sink;
    ScoreboardOutput& sb = Scoreboards();
    sb.SetSinkForTest(SBRoute::OwnPort, &sink);
    QStringList shown;
    connect(&sb, &ScoreboardOutput::TestDisplaying, this, [&](const QString& a, const QString&) { shown << a; });
    sb.StartTest(mono0);
    QVERIFY(sb.TestingScoreboard());
    for (qint64 t = mono0 + 100; t <= mono0 + 6000; t += 100)
        Tick(t);
    QCOMPARE(sink.writes, (QList<QByteArray>{"12:34.56\r", "Testing \r", "12:34.56\r"}));
    QCOMPARE(shown, (QStringList{"12:34.56", "Testing ", "12:34.56"}));
    sb.StopTest();
    QVERIFY(!sb.TestingScoreboard());
    QCOMPARE(sink.writes.last(), QByteArray("        \r"));
    disconnect(&sb, nullptr, this, nullptr);
}

QTEST_GUILESS_MAIN(TestScoreboard)
#include "tst_scoreboard.moc"
