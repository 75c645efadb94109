// The timer line parsers: every model's line and each of its guards, fed whole, byte by byte, split at every
// position and after noise; network, USB, printer-timer box and key-pad records; the raw-data text; and the
// simulated timer's lines through a pty and a loopback TCP server.

#include "platform/Clock.h"
#include "support/PtyPair.h"
#include "support/TimerSimulator.h"
#include "timerinput/KeyPadRecords.h"
#include "timerinput/TimerParsers.h"
#include "timerinput/TimingScreen.h"

#include <QTcpSocket>
#include <QTest>
#include <poll.h>
#include <unistd.h>

namespace {

// Worked out: 12 x 3600000 + 34 x 60000 + 56789 = 45296789. Hours, minutes, seconds and decimals
// all differ, so a parser that swaps two fields or reads one place off gives another number.
constexpr qint32 T = 45296789; // 12:34:56.789

// The tests compare impulses as this text, so a failure prints the fields side by side. For a net
// time the number after "net" is NetTimeBib and the channel is not shown; the bib text comes last
// in both forms.
QString Describe(const TimerImpulse& i) {
    return QStringLiteral("%1%2 t=%3 us=%4 bib=%5")
        .arg(i.IsNetTime() ? "net " : "ch ")
        .arg(i.IsNetTime() ? i.NetTimeBib : i.Channel)
        .arg(i.TimeMs)
        .arg(i.MicroTime)
        .arg(i.Bib);
}
QString Describe(const std::vector<TimerImpulse>& impulses) {
    QStringList parts;
    for (const auto& i : impulses)
        parts << Describe(i);
    return parts.join(u"; ");
}
// No impulse gives the empty text, the same as an empty list does, so a row states "no impulse"
// with an empty string whichever call it tests.
QString Describe(const std::optional<TimerImpulse>& impulse) {
    return impulse ? Describe(*impulse) : QString();
}

// A mapped impulse; microseconds default to ms x 1000.
QString Imp(int channel, qint32 ms = T, const QString& bib = {}, qint64 us = -1) {
    // A negative `us` asks for the default, so 0 can still be given as a real value. Imp(1) stands
    // for channel 1, 45296789 ms and 45296789000 microseconds. The widening to qint64 comes before
    // the multiplication, which would overflow 32 bits.
    return Describe(TimerImpulse{channel, ms, bib, us < 0 ? qint64(ms) * 1000 : us, 0});
}
// A net time has channel 0 and carries its number in NetTimeBib. A did-not-finish is -1 ms with 0
// microseconds, not -1000, hence the test on the sign.
QString Net(int bib, qint32 ms, const QString& bibText = {}) {
    return Describe(TimerImpulse{0, ms, bibText, ms < 0 ? 0 : qint64(ms) * 1000, bib});
}

// Noise before a line: bytes above 150 (never kept), code 255, and a short garbage line ended by CR.
const QByteArray Noise("\xC8\xFF#9x\r");

// What a run leaves behind: the impulses as text and the bytes still waiting in the parser. Both
// are checked, because a line that gives no impulse may be either used up or left in the buffer.
struct Feed {
    QString impulses;
    QByteArray buffer;
};

// Builds a new parser for each run, so the way the bytes are cut into chunks is the only thing
// that differs between two runs of the same row.
Feed FeedParser(int model, bool captureBibs, const QList<QByteArray>& chunks) {
    TimerLineParser parser(model);
    parser.SetCaptureBibs(captureBibs);
    std::vector<TimerImpulse> all;
    for (const QByteArray& chunk : chunks)
        for (auto& i : parser.ProcessTimerBytes(chunk))
            all.push_back(i);
    return {Describe(all), parser.TimerInString()};
}

// A stand-in dual drag race screen that shows.
class ShowingScreen : public TimingScreen {
public:
    // The kind is set by the test. ShowScreen does nothing, since the tests need the screen's kind
    // and its showing state and no window.
    explicit ShowingScreen(TimingScreenKind kind) : kind(kind) {}
    TimingScreenKind Kind() const override { return kind; }
    bool IsShowing() const override { return true; }
    void ShowScreen() override {}

private:
    TimingScreenKind kind;
};

// Bytes read from the program's end of the pty within the time-out.
QByteArray ReadPty(int fd, int wantBytes, int timeoutMS = 3000) {
    // Waits in slices of 50 ms so that the deadline is looked at between them. On time-out it
    // returns what has come so far and leaves the failure to the caller's comparison. The last
    // read may bring more than `wantBytes`, as it takes up to a full buffer.
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < wantBytes && clock.elapsed() < timeoutMS) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, qsizetype(n));
    }
    return got;
}

} // namespace

// Qt Test calls a slot once per row of the slot with the same name and "_data", and runs init and
// cleanup around each row.
class TestTimerParsers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lines_data();
    void lines();
    void bufferKeepsLast50();
    void separators_data();
    void separators();
    void rawDataText_data();
    void rawDataText();
    void escapeTimerText();
    void boxMessages();
    void networkLines_data();
    void networkLines();
    void usbLines_data();
    void usbLines();
    void reiExtraMicrosecondsOnDragRace();
    void reiDiagnostics();
    void keyPads_data();
    void keyPads();
    void keyPadTimes();
    void simulatedLinesEveryModel();
    void simulatedLinesThroughPty();
    void simulatedNetworkTimer();
};

// The list of screens and the random generator are shared by the whole process. Resetting them
// before each row keeps one test's screen or draws from changing the microseconds another test
// reads.
void TestTimerParsers::init() {
    TimingScreens::Clear();
    SetRandomSeed(1);
}

// A failed check returns from a test at once and skips its own Unregister. Clearing here drops the
// pointer to that test's local screen before the next test can look it up.
void TestTimerParsers::cleanup() {
    TimingScreens::Clear();
}

// An empty impulse text has two meanings, told apart by the buffer column: empty means the line
// was used up and refused, the same bytes mean the parser left it waiting. Places in a line are
// counted from 1 and include the CR.
void TestTimerParsers::lines_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("captureBibs");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("impulses");
    QTest::addColumn<QByteArray>("buffer"); // what the buffer holds afterwards
    QTest::addColumn<bool>("fresh");        // the case is about an empty buffer before the line: no noise

    const QByteArray none;
    // The defaults describe the usual row: nothing left in the buffer, noise allowed before the
    // line, bibs not captured. A row gives the later arguments only where it departs from that.
    auto row = [](const char* name, int model, const QByteArray& bytes, const QString& impulses,
                  const QByteArray& buffer = {}, bool fresh = false, bool captureBibs = false) {
        QTest::newRow(name) << model << captureBibs << bytes << impulses << buffer << fresh;
    };
    // A line that the rule leaves in the buffer is its own expected buffer.
    auto kept = [&](const char* name, int model, const QByteArray& bytes, bool fresh = false) {
        row(name, model, bytes, QString(), bytes, fresh);
    };

    // ALGE S4: channel code 16 places before the end, "N" 14 places before the end is no impulse.
    row("S4 start SZ", 6, "0042 SZ  12:34:56.789\r", Imp(1));
    // The K number is the channel less one: K01 is 2 and K15 is 16, the highest. K16 would be 17
    // and gives nothing.
    row("S4 K01 is channel 2", 7, "0042 K01 12:34:56.789\r", Imp(2));
    row("S4 K15 is channel 16", 6, "0042 K15 12:34:56.789\r", Imp(16));
    row("S4 two decimals and a blank", 6, "0042 SZ  12:34:56.78 \r", Imp(1, 45296780));
    row("S4 K16 is no channel", 6, "0042 K16 12:34:56.789\r", {});
    // Place 22 - 14 = 8 holds the N here, so the line is refused although the K code starts where
    // it should.
    row("S4 N 14 before the end", 6, "0042 K0N 12:34:56.789\r", {});
    // These 13 characters hold a complete time and a CR but no room for a channel code, and the
    // line is used up, not kept.
    row("S4 shorter than 15", 6, "12:34:56.789\r", {});
    kept("S4 waits for CR", 6, "0042 SZ  12:34:56.789");
    // With 16 characters the code would be at place 16 - 16 = 0, before the first byte. The line
    // stays in the buffer, unlike the shorter one above.
    kept("S4 code before the start", 6, "SZ 12:34:56.789\r", true);
    kept("S4 negative time", 6, "0042 SZ  -2:34:56.789\r");

    // ALGE S3.
    row("S3 SZ is channel 1", 9, "0042 SZ  12:34:56.789\r", Imp(1));
    row("S3 ZZ is channel 2", 9, "0042 ZZ  12:34:56.789\r", Imp(2));
    // Digit 6 gives channel 8 and digit 7 gives none, so eight is the highest channel on this
    // model.
    row("S3 digit 6 is channel 8", 9, "0042  6  12:34:56.789\r", Imp(8));
    row("S3 digit 7 is no channel", 9, "0042  7  12:34:56.789\r", {});
    row("S3 XZ is no channel", 9, "0042 XZ  12:34:56.789\r", {});
    kept("S3 Z with nothing before it", 9, "Z  12:34:56.789\r", true);

    // ALGE Comet, with and without the "AL" rewrite.
    row("Comet 1 is channel 1", 8, "0042 1 12:34:56.789\r", Imp(1));
    row("Comet blank is channel 1", 8, "0042   12:34:56.789\r", Imp(1));
    row("Comet 4 is channel 2", 8, "0042 4 12:34:56.789\r", Imp(2));
    row("Comet 8 is channel 3", 8, "0042 8 12:34:56.789\r", Imp(3));
    row("Comet 2 is channel 4", 8, "0042 2 12:34:56.789\r", Imp(4));
    row("Comet 5 is no channel", 8, "0042 5 12:34:56.789\r", {});
    // The channel digit stands directly before "AL" here, and 8 means channel 3 just as in the
    // plain line. With "AL" at the very start there is no digit to take, so the next row expects
    // nothing.
    row("Comet AL rewrite", 8, "xx8AL  12:34:56.789 0000\r", Imp(3));
    row("Comet AL at the start", 8, "AL  12:34:56.789 0000\r", {});
    row("Comet AL without a time", 8, "12345678901234AL\r", {});

    // ALGE TdC8000 Plus.
    row("TdC8000 C0 is channel 1", 5, " 0042 C0M 12:34:56.7890 00\r", Imp(1));
    // The first place may hold a blank or a question mark; the X two rows on is refused. The digit
    // after C is the channel less one, so C9 is channel 10.
    row("TdC8000 ? mark, C9 is channel 10", 17, "?0042 C9M 12:34:56.7890 00\r", Imp(10));
    row("TdC8000 wrong mark", 5, "X0042 C0M 12:34:56.7890 00\r", {});
    row("TdC8000 no C code", 5, " 0042 X0M 12:34:56.7890 00\r", {});
    row("TdC8000 shorter than 27", 5, "0042 C0M 12:34:56.7890 00\r", {});

    // ALGE TIMY: parsed at the third decimal, no CR needed.
    row("TIMY with bib", 15, "*0042 C0  12:34:56.7890 00\r", Imp(1, T, "42"), "0 00\r");
    row("TIMY dual timer without bib", 21, "      C1  12:34:56.789", Imp(2));
    // Four zeros read as the bib "0" and not as an empty bib, so a bib that was sent stays
    // distinct from none at all.
    row("TIMY bib 0000 is 0", 15, "*0000 C0  12:34:56.789", Imp(1, T, "0"));
    row("TIMY two decimals and a blank", 15, " C0  12:34:56.78 ", Imp(1, 45296780));
    row("TIMY two decimals and CR", 15, " C0  12:34:56.78\r", Imp(1, 45296780));
    row("TIMY channel digit 8", 15, " C8  12:34:56.789", {});
    row("TIMY channel digit 9", 15, " C9  12:34:56.789", {});
    // The star and three digits leave the mark's expected place one before the first byte. The
    // impulse must still come, just without a bib.
    row("TIMY bib mark would be before the start", 15, "*042 C0  12:34:56.789", Imp(1), {}, true);
    kept("TIMY text line with T", 15, "  T  12:34:56.789");
    kept("TIMY negative time", 15, " C0  -2:34:56.789");

    // ALGE TdC4000/8000 net times.
    row("TdC4000 net time", 12, "042C1 0000001:23.45 00\r", Net(42, 83450));
    // The line feed takes the first of the three bib places and must count as a blank, so that 42
    // is still read.
    row("TdC4000 bib after a line feed", 12, "\n42C1 0000001:23.45 00\r", Net(42, 83450));
    row("TdC4000 bib 0", 12, "000C1 0000001:23.45 00\r", {});
    row("TdC4000 negative bib", 12, "-12C1 0000001:23.45 00\r", {});
    kept("TdC4000 no C waits", 12, "042X1 0000001:23.45 00\r");
    kept("TdC4000 shorter than 19 waits", 12, "01:23.45 00\r");
    // Its 19 characters pass the length guard, but the C would be 19 places before the end, at
    // place 0. The guard on the place itself has to catch this.
    kept("TdC4000 mark before the start", 12, "1 0000001:23.45 00\r", true);
    kept("TdC4000 bib before the start", 12, "2C1 0000001:23.45 00\r", true);

    // TAG Heuer CP 520/705, PTB 605, Timetech SKI PRO 3000: three extra decimals.
    row("CP520 channel 1", 1, "T  0042      1 12:34:56.789123\r", Imp(1, T, {}, 45296789123));
    row("PTB605 channel 01", 2, "T  0042     01 12:34:56.789000\r", Imp(1));
    row("PTB605 v13 channel 16", 16, "T  0042     16 12:34:56.789456\r", Imp(16, T, {}, 45296789456));
    row("CP520 blank extra decimals", 1, "T  0042      1 12:34:56.789   \r", Imp(1));
    // Missing extra decimals count as zeros on the right: "4" followed by blanks is 400
    // microseconds, not 4.
    row("CP520 one extra decimal", 1, "T  0042      1 12:34:56.7894  \r", Imp(1, T, {}, 45296789400));
    row("CP520 channel 17", 1, "T  0042     17 12:34:56.789000\r", {});
    row("CP520 without T mark", 1, "X  0042      1 12:34:56.789123\r", {});
    // The SKI PRO shares the layout but not the rule for the first character: the X that the CP
    // 520 refuses above is accepted here.
    row("SKI PRO without T mark", 14, "X  0042      1 12:34:56.789123\r", Imp(1, T, {}, 45296789123));
    row("SKI PRO shorter than 31", 14, "0042      1 12:34:56.789123\r", {});

    // TAG Heuer 650.
    row("TAG 650 receiver 1", 20, "T R 0042   1 12:34:56.789   \r", Imp(1));
    row("TAG 650 receiver 2", 20, "T R 0042   2 12:34:56.789   \r", Imp(2));
    row("TAG 650 transmitter 1", 20, "T T 0042   1 12:34:56.789   \r", Imp(3));
    row("TAG 650 transmitter 2", 20, "T T 0042   2 12:34:56.789   \r", {});
    row("TAG 650 without T", 20, "X R 0042   1 12:34:56.789   \r", {});
    kept("TAG 650 mark before the start", 20, " R 0042   1 12:34:56.789   \r", true);

    // TAG 520/705 net times.
    row("TAG net time", 22, "R 0001   42    12:34:56.789   \r", Net(42, T));
    // The zero time of a did-not-finish record must come out as -1. Read as 0 it would look like a
    // result faster than all others.
    row("TAG net DNF", 22, "TA0001   42    00:00:00.000   \r", Net(42, -1));
    row("TAG net blank bib", 22, "R 0001         12:34:56.789   \r", {});
    row("TAG net bib 0", 22, "R 0001    0    12:34:56.789   \r", {});
    row("TAG net wrong record", 22, "X 0001   42    12:34:56.789   \r", {});

    // TAG Heuer CP 540/545/440 on the serial port, read from the start of the line.
    row("CP540 after LF", 24, "\nTN   42       1 12:34:56.78900\r", Imp(1, T, "42"));
    row("CP540 without LF", 24, "TN   42       1 12:34:56.78900\r", Imp(1, T, "42"));
    row("CP540 channel 12", 24, "TN   42      12 12:34:56.78900\r", Imp(12, T, "42"));
    // One decimal fewer leaves 30 characters, and the leading LF brings it to the 31 that are
    // required. The same line without the LF is refused in the next row.
    row("CP540 LF counts for the length", 24, "\nTN   42       1 12:34:56.7890\r", Imp(1, T, "42"));
    row("CP540 shorter than 31", 24, "TN   42       1 12:34:56.7890\r", {});
    row("CP540 channel 0", 24, "TN   42       0 12:34:56.78900\r", {});
    row("CP540 not TN", 24, "TX   42       1 12:34:56.78900\r", {});
    // The line is read from its start, so a refused line left in front would shift every field of
    // the next one. The second line has channel 2 to show which of the two was read.
    row("CP540 negative time, then a line", 24, "TN   42       1 -2:34:56.78900\rTN   42       2 12:34:56.78900\r",
        Imp(2, T, "42"));
    row("CP540 net time", 25, "\nRR        42    12:34:56.78900\r", Net(42, T));
    row("CP540 net blank bib", 25, "\nRR              12:34:56.78900\r", {});
    row("CP540 net not RR", 25, "\nTN        42    12:34:56.78900\r", {});

    // MicroGate RaceTime2.
    row("RaceTime2 start, no bib capture", 10, "042  0001  0   123456789\r", Imp(1));
    row("RaceTime2 start with bib", 11, "042  0001  0   123456789\r", Imp(1, T, "42"), {}, false, true);
    // Here 000 means no bib and reads as empty, while the TIMY and the REI2 give "0" for their
    // zeros.
    row("RaceTime2 bib 000 is empty", 23, "000  0001  0   123456789\r", Imp(1), {}, false, true);
    // The code digits are not in channel order: 0 is channel 1, 5 is 2, 1 is 3, 4 is 4 and 7 is 5.
    // A letter in that place falls back to channel 1.
    row("RaceTime2 5 is stop", 10, "042  0001  5   123456789\r", Imp(2));
    row("RaceTime2 1 is lap", 10, "042  0001  1   123456789\r", Imp(3));
    row("RaceTime2 4 is aux", 10, "042  0001  4   123456789\r", Imp(4));
    row("RaceTime2 7 is 5", 10, "042  0001  7   123456789\r", Imp(5));
    row("RaceTime2 letter is start", 10, "042  0001  x   123456789\r", Imp(1));
    // Capture is on, but the bib would begin before the first byte. The impulse is still given,
    // with an empty bib.
    row("RaceTime2 bib before the start", 10, "  0001  0   123456789\r", Imp(1), {}, true, true);
    kept("RaceTime2 Z line kept", 10, "042  0001  0Z  123456789\r");
    // The kept Z line is still in front when the next line ends. The new line must be read on its
    // own, and the buffer is then emptied of both.
    row("RaceTime2 after a Z line", 10, "042  0001  0Z  123456789\r042  0001  5   123456789\r", Imp(2));
    kept("RaceTime2 shorter than 21 waits", 10, "0001  0   123456789\r", true);

    // RTPro / REIPro / REI2: 41 characters, the last a blank after a digit.
    const QByteArray rei = "000000042000009999001012345678970000000"
                           "0 ";
    // Two code fields stand side by side, here 9999 and 0010. The first is a filler, so the second
    // decides. The time 123456789 is followed by 700, which gives the extra microseconds.
    row("REI2 code B 0010 is channel 3", 18, rei, Imp(3, T, "42", 45296789700));
    // The first field, 1115, decides here, and the 1234 in the second field is ignored.
    row("REI2 code A 1115 is channel 2", 18,
        "000000042000001115123412345678900000000"
        "0 ",
        Imp(2, T, "42", 45296789000));
    row("REI2 bib 000 is 0", 18,
        "000000000000009999000012345678900000000"
        "0 ",
        Imp(1, T, "0"));
    // Both fields hold 9999, so there is no channel to report and the line is used up.
    row("REI2 no code", 18,
        "000000042000009999999912345678900000000"
        "0 ",
        {});
    // After 40 characters the line looks complete but still lacks the closing blank. Acting on the
    // digit alone would fire too early.
    kept("REI2 waits for the blank", 18,
         "000000042000009999001012345678970000000"
         "0");

    // The other models: channel digit, then hhmmssttt before the CR.
    row("TAG 502 channel 1", 13, "00001123456789\r", Imp(1));
    // With 15 characters, 11 before the end is place 4, where the 1 stands. The TAG 502 line
    // above, equally long, has its channel digit in place 5.
    row("TAG 503 channel at L-11", 3, "0001 123456789\r", Imp(1));
    // The length 16 has to be given: a QByteArray made from the text alone would stop at the NUL
    // and lose the CR.
    row("TAG 505 NUL before CR", 4, QByteArray("00002123456789\0\r", 16), Imp(2));
    row("TAG 505 without NUL", 4, "00002123456789\r", Imp(2));
    row("Summit on the serial port", 19, "00003123456789\r", Imp(3));
    // Model 0 reads with the same general rule, so choosing no model does not switch the serial
    // parser off.
    row("none still reads the line", 0, "00002123456789\r", Imp(2));
    row("TAG 502 channel 0", 13, "00000123456789\r", {});
    row("TAG 502 shorter than 14", 13, "123456789\r", {});
    kept("TAG 502 waits for CR", 13, "00001123456789");
}

void TestTimerParsers::lines() {
    QFETCH(int, model);
    QFETCH(bool, captureBibs);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, impulses);
    QFETCH(QByteArray, buffer);
    QFETCH(bool, fresh);

    // The same bytes go in whole, one at a time and cut in two at each inner position. The results
    // must agree, because a serial port may deliver a line in pieces of any size.
    const Feed whole = FeedParser(model, captureBibs, {bytes});
    QCOMPARE(whole.impulses, impulses);
    QCOMPARE(whole.buffer, buffer);

    QList<QByteArray> single;
    for (const char c : bytes)
        single << QByteArray(1, c);
    const Feed byByte = FeedParser(model, captureBibs, single);
    QCOMPARE(byByte.impulses, impulses);
    QCOMPARE(byByte.buffer, buffer);

    for (int split = 1; split < bytes.size(); ++split) {
        const Feed parts = FeedParser(model, captureBibs, {bytes.left(split), bytes.mid(split)});
        QVERIFY2(parts.impulses == impulses && parts.buffer == buffer, qPrintable(QString::number(split)));
    }

    if (!fresh) {
        const Feed noisy = FeedParser(model, captureBibs, {Noise, bytes});
        QCOMPARE(noisy.impulses, impulses);
        // Some models keep a short line that they cannot read, and then the noise still stands in
        // front of the kept bytes. Only the end of the buffer can therefore be compared.
        QVERIFY(noisy.buffer.endsWith(buffer));
        // Any buffer ends with an empty text, so the check above proves nothing for rows that
        // expect an empty buffer. This one catches noise or leftovers there.
        QCOMPARE(noisy.buffer.isEmpty(), buffer.isEmpty());
    }
}

namespace {
// The time fields of a simulated line spelt another way: `time` (as the simulator writes it) becomes `spelt`,
// a text of the same length.
QByteArray Respelt(QByteArray line, const QByteArray& time, const QByteArray& spelt) {
    const qsizetype at = line.indexOf(time);
    return at < 0 ? QByteArray() : line.replace(at, time.size(), spelt);
}
} // namespace

// Per model, the time of day with its separators as the timer writes them, with blanks for separators or
// fields, with a wrong character between two fields and all blank: a wrong separator or a time without a digit
// is no time, so the line gives no impulse and says why; blank fields beside others read as 0.
void TestTimerParsers::separators_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("impulse");
    QTest::addColumn<bool>("refused"); // the parser says the line is not a timer line

    struct Spelling {
        const char* name;
        const char* time; // in place of "12:34:56.789"
        qint32 ms;        // -1: no time
    };
    // The spellings are 12 characters each, as long as the time they replace. Where hours and
    // minutes are blank, only 56.789 s remain, hence 56789.
    const QList<Spelling> spellings = {
        {"as sent", "12:34:56.789", T},
        {"blank separators", "12 34 56 789", T},
        {"decimal comma", "12:34:56,789", T},
        {"blank hours and minutes", "  :  :56.789", 56789},
        {"blank hours, minutes and separators", "      56.789", 56789},
        {"slashes", "12/34/56.789", -1},
        {"semicolon before the seconds", "12:34;56.789", -1},
        {"colon before the decimals", "12:34:56:789", -1},
        {"points between the fields", "12.34.56.789", -1},
        {"minus before the minutes", "12-34:56.789", -1},
        {"letter before the decimals", "12:34:56x789", -1},
        {"NUL before the seconds", "12:34~56.789", -1}, // "~" stands for the NUL
        {"all blank", "            ", -1},
    };
    // A NUL inside a C string would cut the spelling short, so "~" is written in the table and
    // exchanged once the text is a QByteArray.
    auto spelt = [](const char* text) { return QByteArray(text).replace('~', '\0'); };
    struct Model {
        int kind;
        int model;
        const char* name;
    };
    const QList<Model> models = {
        {TimerSimulator::Serial, 6, "ALGE S4"},      {TimerSimulator::Serial, 9, "ALGE S3"},
        {TimerSimulator::Serial, 8, "ALGE Comet"},   {TimerSimulator::Serial, 5, "ALGE TdC8000 Plus"},
        {TimerSimulator::Serial, 15, "ALGE TIMY"},   {TimerSimulator::Serial, 21, "ALGE TIMY dual"},
        {TimerSimulator::Serial, 1, "TAG CP 520"},   {TimerSimulator::Serial, 14, "SKI PRO 3000"},
        {TimerSimulator::Serial, 16, "PTB605 v13"},  {TimerSimulator::Serial, 20, "TAG 650"},
        {TimerSimulator::Serial, 24, "TAG CP 540"},  {TimerSimulator::Serial, 22, "TAG net times"},
        {TimerSimulator::Serial, 25, "CP 540 net"},  {TimerSimulator::Network, 1, "network CP 540"},
        {TimerSimulator::Network, 2, "network net"}, {TimerSimulator::USB, 1, "USB TIMY"},
    };
    for (const Model& m : models) {
        const TimerSimulator timer(m.kind, m.model);
        // These models send a net time with a number instead of a channel, so both the line and
        // the expected impulse are built differently.
        const bool net = m.model == 22 || m.model == 25 || (m.kind == TimerSimulator::Network && m.model == 2);
        const QByteArray line = net ? timer.NetTimeLine(42, T) : timer.Line(2, T);
        // The TIMY's own rule wants the decimal point: without it the line waits and is pushed out unread.
        const bool timy = m.kind == TimerSimulator::USB || m.model == 15 || m.model == 21;
        for (const Spelling& s : spellings) {
            const QByteArray bytes = Respelt(line, "12:34:56.789", spelt(s.time));
            QVERIFY(!bytes.isEmpty());
            // Index 8 of "12:34:56.789" is the decimal point. A TIMY line without it is never
            // taken for a line, so even spellings that other models accept, such as the decimal
            // comma, give no impulse here.
            const bool pointless = timy && spelt(s.time)[8] != '.';
            const qint32 ms = pointless ? -1 : s.ms;
            // The network net line for number 42 comes back with the bib text 1042. The serial net
            // models leave that text empty.
            const QString bibText = m.kind == TimerSimulator::Network ? QStringLiteral("1042") : QString();
            const QString impulse = ms < 0 ? QString() : net ? Net(42, ms, bibText) : Imp(2, ms);
            // A TIMY line that is still waiting has not been judged, so no refusal is expected for
            // it; a refusal is due only where a line was read and its time found wrong.
            QTest::addRow("%s, %s", m.name, s.name) << m.kind << m.model << bytes << impulse << (ms < 0 && !pointless);
        }
    }
    // The net times without hours: minutes, seconds and hundredths.
    const TimerSimulator tdc(TimerSimulator::Serial, 12);
    // 61230 ms is 1 minute 1.23 seconds, written "01:01.23". With the minutes blank, 1230 remains.
    const QByteArray netLine = tdc.NetTimeLine(42, 61230);
    const QList<Spelling> netSpellings = {
        {"as sent", "01:01.23", 61230},
        {"blank separators", "01 01 23", 61230},
        {"decimal comma", "01:01,23", 61230},
        {"blank minutes", "  :01.23", 1230},
        {"slash", "01/01.23", -1},
        {"colon before the decimals", "01:01:23", -1},
        {"letter before the seconds", "01x01.23", -1},
        {"all blank", "        ", -1},
    };
    for (const Spelling& s : netSpellings)
        QTest::addRow("ALGE TdC4000, %s", s.name)
            << int(TimerSimulator::Serial) << 12 << Respelt(netLine, "01:01.23", s.time)
            << (s.ms < 0 ? QString() : Net(42, s.ms)) << (s.ms < 0);
}

void TestTimerParsers::separators() {
    QFETCH(int, kind);
    QFETCH(int, model);
    QFETCH(QByteArray, line);
    QFETCH(QString, impulse);
    QFETCH(bool, refused);
    if (kind == TimerSimulator::Serial) {
        TimerLineParser parser(model);
        QString faults;
        QStringList impulses;
        // The noise line goes through as well, so in rows that expect no refusal it must not raise
        // this fault either.
        for (const char c : Noise + line) {
            if (const auto i = parser.ProcessTimerChar(quint8(c)))
                impulses << Describe(i);
            // Faults are collected after each character, because the character that completes a
            // bad line may be followed by more from the same line.
            faults += parser.TakeFault();
        }
        QCOMPARE(impulses.join(u"; "), impulse);
        QCOMPARE(faults.contains(QStringLiteral("not a timer line")), refused);
        // A line of the model after it is still read.
        const TimerSimulator timer(kind, model);
        // Number 7 and channel 3 differ from the 42 and 2 of the line before, so an impulse made
        // from leftovers cannot pass. The time 61230 has whole hundredths, which model 12 can send
        // without loss.
        const bool net = model == 12 || model == 22 || model == 25;
        QCOMPARE(Describe(parser.ProcessTimerBytes(net ? timer.NetTimeLine(7, 61230) : timer.Line(3, T))),
                 net ? Net(7, 61230) : Imp(3));
        return;
    }
    // The network and USB parsers are given single lines already split at LF, so the LF that the
    // simulator may add is taken off first. These calls report no fault, so `refused` is not
    // checked for them.
    if (line.endsWith('\n'))
        line.chop(1);
    if (kind == TimerSimulator::Network)
        QCOMPARE(Describe(LANTimerLineParser(model).ProcessLANTimerLine(line)), impulse);
    else
        QCOMPARE(Describe(ParseUSBTimyLine(line)), impulse);
}

void TestTimerParsers::bufferKeepsLast50() {
    TimerLineParser parser(6);
    QByteArray junk;
    for (int i = 0; i < 120; ++i)
        junk += char('a' + i % 26);
    // The 120 letters contain no CR, so nothing is read and the oldest 70 are pushed out. Without
    // such a limit a noisy line would grow the buffer without end.
    QVERIFY(parser.ProcessTimerBytes(junk).empty());
    QCOMPARE(parser.TimerInString(), junk.right(50));
    // Bytes above 150 never reach the buffer, so a line with them in it still reads.
    const auto impulses = parser.ProcessTimerBytes("0042 K01 12:34:\xC8\x97\xFF"
                                                   "56.789\r");
    QCOMPARE(Describe(impulses), Imp(2));
    QVERIFY(parser.TimerInString().isEmpty());
    // The buffer is kept when the model changes.
    parser.ProcessTimerBytes("0042 SZ  12:34:56.7");
    // The first part arrives under model 6 and the last under model 9. "SZ" is channel 1 for both,
    // so the joined line reads the same only if the bytes survived the change.
    parser.SetModel(9);
    QCOMPARE(Describe(parser.ProcessTimerBytes("89\r")), Imp(1));
}

void TestTimerParsers::rawDataText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("Az09 .:") << QStringLiteral("Az09 .:");
    // A CR is shown as a line break, CR and LF together, while a received LF appears as its code,
    // (10).
    QTest::newRow("CR and LF") << QByteArray("1\r\n") << QStringLiteral("1\r\n(10)");
    // The literal is split because "\xFF5" would be taken as one hex escape, the 5 being a hex
    // digit.
    QTest::newRow("255 not at all") << QByteArray("\xFF"
                                                  "5")
                                    << QStringLiteral("5");
    // The length is given as for NUL below. The star is printable but is still shown as its code,
    // 42.
    QTest::newRow("other codes") << QByteArray("*\x01\x97\xFE", 4) << QStringLiteral("(42)(1)(151)(254)");
    QTest::newRow("NUL") << QByteArray("\0", 1) << QStringLiteral("(0)");
}

void TestTimerParsers::rawDataText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(RawDataShownText(bytes), shown);
}

void TestTimerParsers::escapeTimerText() {
    QCOMPARE(EscapeTimerText(QStringLiteral("AZaz09 !#$%()*+,-./:=@[\\]^`~")),
             QStringLiteral("AZaz09 !#$%()*+,-./:=@[\\]^`~"));
    // Braces are escaped themselves, as {123} and {125}, so a brace in the result always belongs
    // to an escape. The underscore is escaped too, although its neighbours ^ and ` pass unchanged.
    QCOMPARE(EscapeTimerText(QStringLiteral("a\"b&'\r\n;<>?_{|}")),
             QStringLiteral("a{34}b{38}{39}{13}{10}{59}{60}{62}{63}{95}{123}{124}{125}"));
    QCOMPARE(EscapeTimerText(QString(QChar(0xE9))), QStringLiteral("{233}"));
}

void TestTimerParsers::boxMessages() {
    TimerLineParser parser(16);
    // A stale partial line is replaced by the message.
    parser.ProcessTimerBytes("T  00");
    // The 5 extra microseconds show in the last digits: 45296789 x 1000 + 5 = 45296789005. The
    // five stale characters must not shift the fields of the message.
    QCOMPARE(Describe(parser.ProcessBoxMessage(TimerSimulator::BoxMessage(12, T, 5))), Imp(12, T, {}, 45296789005));
    QVERIFY(parser.TimerInString().isEmpty());
    // A message without a time gives no impulse, and it must not stay behind in the buffer either.
    QCOMPARE(Describe(parser.ProcessBoxMessage("PTB status OK")), QString());
    QVERIFY(parser.TimerInString().isEmpty());
}

void TestTimerParsers::networkLines_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("impulse");
    QTest::newRow("CP540") << 1 << QByteArray("TN   42       1 12:34:56.78900\r") << Imp(1, T, "42");
    QTest::newRow("CP540 leading LF") << 1 << QByteArray("\nTN   42       1 12:34:56.78900") << Imp(1, T, "42");
    QTest::newRow("CP540 channel 0") << 1 << QByteArray("TN   42       0 12:34:56.78900") << QString();
    QTest::newRow("CP540 short line") << 1 << QByteArray("TN   42       1 12:3") << QString();
    // The number is 42 but the text is 1042; the serial form of the same record, model 25, has the
    // number alone.
    QTest::newRow("CP540 net") << 2 << QByteArray("RR        42    12:34:56.78900\r") << Net(42, T, "1042");
    QTest::newRow("CP540 net blank bib") << 2 << QByteArray("RR              12:34:56.78900\r") << QString();
    QTest::newRow("RTPro") << 3
                           << QByteArray("000000042000009999001012345678970000000"
                                         "0 \r")
                           << Imp(3, T, "42", 45296789700);
    QTest::newRow("RTPro short line") << 3 << QByteArray("0010123456789 \r") << QString();
    // Model 0 gives nothing for a line that model 1 reads, unlike the serial parser, which still
    // reads lines with model 0.
    QTest::newRow("none") << 0 << QByteArray("TN   42       1 12:34:56.78900\r") << QString();
    QTest::newRow("empty") << 1 << QByteArray() << QString();
}

void TestTimerParsers::networkLines() {
    QFETCH(int, model);
    QFETCH(QByteArray, line);
    QFETCH(QString, impulse);
    LANTimerLineParser parser(model);
    QCOMPARE(Describe(parser.ProcessLANTimerLine(line)), impulse);
}

void TestTimerParsers::usbLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("impulse");
    QTest::newRow("line") << QByteArray("      C2  12:34:56.7890 00\r") << Imp(3);
    QTest::newRow("two decimals") << QByteArray("      C0  12:34:56.78   00\r") << Imp(1, 45296780);
    QTest::newRow("T line") << QByteArray("      CT  12:34:56.7890 00\r") << QString();
    QTest::newRow("channel digit 9") << QByteArray("      C9  12:34:56.7890 00\r") << QString();
    // Without the blanks and the C in front, and without the CR, 19 characters remain, which is
    // too short even though the time is whole.
    QTest::newRow("19 characters") << QByteArray("0  12:34:56.7890 00") << QString();
    QTest::newRow("tiny") << QByteArray("12") << QString();
}

void TestTimerParsers::usbLines() {
    QFETCH(QByteArray, line);
    QFETCH(QString, impulse);
    QCOMPARE(Describe(ParseUSBTimyLine(line)), impulse);
}

void TestTimerParsers::reiExtraMicrosecondsOnDragRace() {
    const QByteArray line = TimerSimulator(TimerSimulator::Serial, 18).Line(1, T, "7", 700);
    ShowingScreen drag(TimingScreenKind::DualDragCourse);
    // The parser finds the screen through the shared list and not through an argument. The screen
    // must be of the dual drag kind and showing for the extra microseconds to be added.
    TimingScreens::Register(&drag);
    QList<qint64> first;
    SetRandomSeed(2026);
    for (int i = 0; i < 50; ++i) {
        TimerLineParser parser(18);
        const auto impulses = parser.ProcessTimerBytes(line);
        QCOMPARE(impulses.size(), size_t(1));
        const qint64 extra = impulses[0].MicroTime - qint64(T) * 1000;
        // The line itself carries 700 microseconds, and a random 0 to 98 is added on top, so the
        // sum lies between 700 and 798.
        QVERIFY2(extra >= 700 && extra <= 798, qPrintable(QString::number(extra)));
        first << extra;
    }
    // The same seed gives the same extra microseconds.
    SetRandomSeed(2026);
    for (int i = 0; i < 50; ++i) {
        TimerLineParser parser(18);
        QCOMPARE(parser.ProcessTimerBytes(line)[0].MicroTime - qint64(T) * 1000, first[i]);
    }
    // Once the screen is gone the same line must give exactly its own 700 microseconds.
    TimingScreens::Unregister(&drag);
    TimerLineParser parser(18);
    QCOMPARE(parser.ProcessTimerBytes(line)[0].MicroTime, qint64(T) * 1000 + 700);
}

void TestTimerParsers::reiDiagnostics() {
    TimerLineParser parser(18);
    // These two bytes are fed while diagnostics are off, so nothing is noted, but they stay in the
    // buffer and turn up in the first diagnostic line below.
    parser.ProcessTimerBytes("0\r");
    QVERIFY(parser.TakeDiagnostics().isEmpty());
    parser.SetDiagnostics(true);
    const QByteArray line = TimerSimulator(TimerSimulator::Serial, 18).Line(2, 3723004, "5");
    parser.ProcessTimerBytes(line);
    const QStringList lines = parser.TakeDiagnostics();
    // One line is noted for each character fed, and six more when the record is recognised. The
    // six therefore start at index `line.size()`.
    QCOMPARE(lines.size(), line.size() + 6);
    QCOMPARE(lines[0], QStringLiteral("TimerInString :0{13}0"));
    const int inside = int(line.size());
    QCOMPARE(lines[inside].left(26), QStringLiteral("INSIDE!!!! TimerInString :"));
    // The first code field is the filler 9999, so the second, 2550, gives channel 2. The time
    // 3723004 is 1:02:03.004.
    QCOMPARE(lines[inside + 1], QStringLiteral("ReiString :9999"));
    QCOMPARE(lines[inside + 2], QStringLiteral("ReiString2 :2550"));
    QCOMPARE(lines[inside + 3], QStringLiteral("Channel :2"));
    QCOMPARE(lines[inside + 4], QStringLiteral("Time :1:02:03.004"));
    QCOMPARE(lines[inside + 5], QString());
    // Taking the diagnostics empties the list, so lines are not reported twice.
    QVERIFY(parser.TakeDiagnostics().isEmpty());
}

void TestTimerParsers::keyPads_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("channel");
    // Device 1 covers channels 1 to 8, device 2 goes on from 9 to 12, and device 3 is 13 with its
    // first input alone. Device 6 is 16, the last. A 0 in the channel column means no impulse.
    QTest::newRow("1/1") << 1 << 1 << 1;
    QTest::newRow("1/8") << 1 << 8 << 8;
    QTest::newRow("1/9") << 1 << 9 << 0;
    QTest::newRow("2/1") << 2 << 1 << 9;
    QTest::newRow("2/4") << 2 << 4 << 12;
    QTest::newRow("2/5") << 2 << 5 << 0;
    QTest::newRow("3/1") << 3 << 1 << 13;
    QTest::newRow("3/2") << 3 << 2 << 0;
    QTest::newRow("6/1") << 6 << 1 << 16;
    QTest::newRow("7/1") << 7 << 1 << 0;
    QTest::newRow("0/1") << 0 << 1 << 0;
}

void TestTimerParsers::keyPads() {
    QFETCH(int, device);
    QFETCH(int, input);
    QFETCH(int, channel);
    const KeyPadRecordResult record = SummitKeyPadRecord(device, input, 3723004);
    // The raw data line is written even for an input without a channel, so an unexpected key press
    // can still be seen.
    QCOMPARE(record.RawDataLine, QStringLiteral("Device %1 Input %2 at 1:02:03.004").arg(device).arg(input));
    QCOMPARE(Describe(record.Impulse), channel ? Imp(channel, 3723004) : QString());
}

void TestTimerParsers::keyPadTimes() {
    // The -1 stands for "no time" and keeps it apart from midnight, which is a valid 0 in the next
    // line.
    QCOMPARE(SummitKeyPadTime(QStringLiteral("12:34:56.789")).value_or(-1), T);
    QCOMPARE(SummitKeyPadTime(QStringLiteral("0:00:00.000")).value_or(-1), 0);
    QVERIFY(!SummitKeyPadTime(QString()));
    QVERIFY(!SummitKeyPadTime(QStringLiteral("   ")));
    QVERIFY(!SummitKeyPadTime(QStringLiteral("12:x4")));
    // Separators alone are no time (not midnight).
    QVERIFY(!SummitKeyPadTime(QStringLiteral(":")));
    QVERIFY(!SummitKeyPadTime(QStringLiteral(".")));
    QVERIFY(!SummitKeyPadTime(QStringLiteral(" :. ")));
}

// Every model's simulated line reads back as the impulse it was made for, also late in the day (microseconds
// past 00:35:47 no longer fit 32 bits).
void TestTimerParsers::simulatedLinesEveryModel() {
    struct Case {
        int model;
        int channel;
        QString bib;     // sent
        QString bibRead; // read back
        int extraMicro;  // sent and read back
    };
    // Channels are mostly chosen near each model's highest. Model 10 is sent bib 12 but reads
    // none, because capture is not switched on, and model 24 returns "A7", so a bib need not be a
    // number. Models 12, 22 and 25 send net times and are tested apart.
    const QList<Case> cases = {
        {1, 16, "", "", 321},     {2, 3, "", "", 0},        {3, 7, "", "", 0},   {4, 2, "", "", 0},
        {5, 10, "", "", 0},       {6, 16, "", "", 0},       {7, 1, "", "", 0},   {8, 4, "", "", 0},
        {9, 8, "", "", 0},        {10, 5, "12", "", 0},     {11, 2, "", "", 0},  {13, 1, "", "", 0},
        {14, 4, "", "", 999},     {15, 8, "123", "123", 0}, {16, 12, "", "", 1}, {17, 1, "", "", 0},
        {18, 8, "99", "99", 900}, {19, 9, "", "", 0},       {20, 3, "", "", 0},  {21, 1, "", "", 0},
        {23, 4, "", "", 0},       {24, 16, "A7", "A7", 0},  {0, 1, "", "", 0},
    };
    // Midnight, then 00:35:47.999, whose 2147999000 microseconds exceed the signed 32-bit limit of
    // 2147483647, and the last millisecond of the day.
    for (const qint32 ms : {0, 2147999, 86399999}) {
        for (const Case& c : cases) {
            TimerLineParser parser(c.model);
            const QByteArray line =
                TimerSimulator(TimerSimulator::Serial, c.model).Line(c.channel, ms, c.bib, c.extraMicro);
            // Two lines in one chunk after noise: what the first leaves in the buffer, such as the
            // TIMY's tail, must not spoil the second.
            const auto impulses = parser.ProcessTimerBytes(Noise + line + line);
            QCOMPARE(Describe(impulses), Imp(c.channel, ms, c.bibRead, qint64(ms) * 1000 + c.extraMicro) + "; " +
                                             Imp(c.channel, ms, c.bibRead, qint64(ms) * 1000 + c.extraMicro));
        }
        for (const int model : {12, 22, 25}) {
            TimerLineParser parser(model);
            // The remainder keeps the time under 100 minutes, because model 12 sends two digits of
            // minutes and no hours. For example 86399999 becomes 2399999, or 39:59.999.
            const QByteArray line = TimerSimulator(TimerSimulator::Serial, model).NetTimeLine(987, ms % 6000000);
            const qint32 net = ms % 6000000;
            // Model 12 sends hundredths, so its last digit is cut and not rounded: 2399999 comes
            // back as 2399990.
            QCOMPARE(Describe(parser.ProcessTimerBytes(line)), Net(987, model == 12 ? net / 10 * 10 : net));
        }
    }
    TimerLineParser parser(22);
    QCOMPARE(Describe(parser.ProcessTimerBytes(TimerSimulator(TimerSimulator::Serial, 22).NetTimeLine(5, -1))),
             Net(5, -1));
    for (const int channel : {1, 8}) {
        const QByteArray line = TimerSimulator(TimerSimulator::USB, 1).Line(channel, T);
        QCOMPARE(Describe(ParseUSBTimyLine(line)), Imp(channel));
    }
}

// The simulated timer writes to its end of a pty; the bytes read on the program's end reach the parser.
void TestTimerParsers::simulatedLinesThroughPty() {
    PtyPair pty;
    QVERIFY(pty.Valid());
    const TimerSimulator timy(TimerSimulator::Serial, 15);
    TimerLineParser parser(15);
    QStringList expected;
    QByteArray sent;
    for (int i = 1; i <= 20; ++i) {
        const qint32 ms = T + i * 1234;
        // All twenty lines are written before the first read, so together they have to fit into
        // the pty's buffer. Many more lines would need reading in between.
        QVERIFY(timy.WriteLine(pty.MasterFd(), 1 + i % 8, ms, QString::number(i)));
        sent += timy.Line(1 + i % 8, ms, QString::number(i));
        expected << Imp(1 + i % 8, ms, QString::number(i));
    }
    const QByteArray got = ReadPty(pty.SlaveFd(), int(sent.size()));
    // The raw bytes are compared before parsing, so a terminal setting that changes CR or drops a
    // byte shows up here and not as a parser failure.
    QCOMPARE(got, sent);
    QCOMPARE(Describe(parser.ProcessTimerBytes(got)), expected.join(u"; "));
}

// A network timer on loopback: the lines a client reads (split at LF) reach the network parser.
void TestTimerParsers::simulatedNetworkTimer() {
    LoopbackTimerServer server;
    // The server has to listen before the client connects, and both ends must have the connection
    // before the first Send.
    QVERIFY(server.Listen());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.Port());
    QVERIFY(client.waitForConnected(3000));
    QVERIFY(server.WaitForClient());

    for (const int model : {1, 2, 3}) {
        const TimerSimulator timer(TimerSimulator::Network, model);
        // Both channel models are sent 300 extra microseconds. Model 3 gives them back, while
        // model 1 is expected to report whole milliseconds.
        const QByteArray line = model == 2 ? timer.NetTimeLine(42, 61230) : timer.Line(5, T, "42", 300);
        // Two lines in one send make the client split them itself, since TCP keeps no message
        // boundaries.
        QVERIFY(server.Send(line + line));
        LANTimerLineParser parser(model);
        QStringList got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < 2 && clock.elapsed() < 3000) {
            // Reading before a whole line has arrived would hand the parser a fragment. The short
            // wait also lets the socket take in data while the deadline is still checked.
            if (!client.canReadLine()) {
                client.waitForReadyRead(50);
                continue;
            }
            QByteArray read = client.readLine();
            // Only the LF is removed; a CR at the end stays, and the parser has to accept it.
            read.chop(read.endsWith('\n') ? 1 : 0);
            got << Describe(parser.ProcessLANTimerLine(read));
        }
        const QString want = model == 1   ? Imp(5, T, "42")
                             : model == 2 ? Net(42, 61230, "1042")
                                          : Imp(5, T, "42", qint64(T) * 1000 + 300);
        QCOMPARE(got, QStringList({want, want}));
    }
    server.DropClients();
    // The state changes when the client's event loop handles the disconnect, so it is polled and
    // not read once.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 3000);
}

// Runs on a QCoreApplication, which gives the socket test its event loop and needs no display.
QTEST_GUILESS_MAIN(TestTimerParsers)
#include "tst_timerparsers.moc"
