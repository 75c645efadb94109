// The test pattern behind "&Test Scoreboard": a sequence of steps, each sent on the 100 ms tick when its
// time has come, until the test is stopped. Nothing waits and nothing processes events.
#include "displays/Microgate.h"
#include "displays/Scoreboard.h"
#include "platform/Clock.h"
#include "race/Lib.h"
#include "timerinput/Recorder.h"

namespace {
// NUL is built from a QChar so that it is a string of one real character; a "\0" literal would end
// at once and add nothing to a text.
const QString NUL(QChar(0x00)), STX(QChar(0x02)), TAB(QChar(0x09)), LF(QChar(0x0A)), CR(QChar(0x0D));

// The digit wraps at ten, so callers can pass a plain counter: Rep(12, 3) gives "222".
QString Rep(int digit, int n) {
    return QString(n, QChar('0' + digit % 10));
}
// The digits of a layout ("d" marks a digit) filled with one digit.
QString Fill(const QString& layout, int digit) {
    // Only the lower-case "d" is replaced, so a layout can hold blanks, colons and dots but no
    // other use of that letter. Fill("dd:dd.dd", 7) gives "77:77.77".
    QString out = layout;
    out.replace('d', QChar('0' + digit % 10));
    return out;
}

const QString SampleText1 = QStringLiteral("THIS IS A TEST OF THE SCOREBOARD - LINE ONE - ALL CHARACTERS SHOULD "
                                           "SHOW FROM THE FIRST TO THE LAST ONE");
const QString SampleText2 = QStringLiteral("0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 abcdefghijklmnopqrstuv"
                                           "wxyz 0123456789 TEST TWO");

// One step of the pattern. The Texts go out in list order within a single call of TestStep, the
// labels are what TestDisplaying reports for the two boards, and DelayMs is the wait before the
// next step.
struct Step {
    QStringList Texts;
    QString Label1, Label2;
    int DelayMs = 3000;
};

// The hundredths are a fixed ".00", which makes the text 11 characters long.
QString TimeOfDayText() {
    return ClockNow().time().toString(QStringLiteral("hh:mm:ss")) + ".00";
}

// Builds step k for a type without keeping any state, so the step number alone moves the pattern
// on. A type without a case, such as 0, gives a step with no texts and empty labels that still
// takes the default delay.
Step MakeStep(int type, int k, const ScoreboardContext& ctx) {
    Step s;
    // These types show two digits at a time. d runs 1, 2, 3, 4, 0 and d2 runs 6, 7, 8, 9, 5, so
    // the two boards always differ and five steps cover the ten digits.
    const bool fiveDigits = type == 9 || type == 10 || type == 14;
    const int d = fiveDigits ? (k + 1) % 5 : (k + 1) % 10;
    const int d2 = d + 5;
    // The setting is sent inverted: 0 goes out as "3" and 3 as "0". ResultText and RunningText
    // send it in the same way.
    const QString intensity = QString::number(3 - ctx.TAG980Intensity);
    switch (type) {
    case 1:
        s.Texts << ByteChar(0xFF) + Rep(d, 13) + CR;
        s.Label1 = Fill("dd:dd.dd", d);
        break;
    case 2:
        if (ctx.AlgeFormat == 1)
            s.Texts << " " + Rep(d, 2) + Spaces(9) + Fill("d:dd.dd", d) + Spaces(3) + CR;
        else
            s.Texts << CR + Spaces(8) + Fill("dd:dd:dd.dd", d) + " " + CR;
        s.Label1 = Fill("dd:dd:dd.dd", d);
        break;
    case 3:
    case 4: {
        // One character every 333 ms: positions 9 down to 0 on each board, a new digit each round.
        const int boards = type == 4 ? 2 : 1;
        // A round writes one digit to the ten positions of each board in turn. For type 4, k = 37
        // gives round 1, board 2, position 2 and digit 6, so "126" and CR are sent; k = 27 is the
        // same position on board 1 with digit 1.
        const int perRound = 10 * boards;
        const int round = (k / perRound) % 10;
        const int board = (k % perRound) / 10 + 1;
        const int position = 9 - k % 10;
        const int digit = ((board - 1) * 5 + round) % 10;
        s.Texts << QString::number(board - 1) + QString::number(position) + QChar('0' + digit) + CR;
        // The label shows the digit of the whole round from its first character on, while the
        // board still fills up one position at a time.
        s.Label1 = Rep((0 * 5 + round) % 10, 10);
        if (boards == 2)
            s.Label2 = Rep((5 + round) % 10, 10);
        s.DelayMs = 333;
        break;
    }
    case 5:
    case 6:
        // 23 digits and 2 blanks make the 25 columns that BlankTexts clears for these types.
        s.Texts << NUL + "S1" + Rep(d, 23) + Spaces(2) + LF + NUL;
        s.Label1 = Rep(d, 8);
        if (type == 6) {
            // The second board starts at 9 while the first starts at 1. Both advance by one a
            // step, so they never show the same digit together.
            const int e = (9 + k) % 10;
            s.Texts << NUL + "S2" + Rep(e, 23) + Spaces(2) + LF + NUL;
            s.Label2 = Rep(e, 8);
        }
        s.DelayMs = 7000;
        break;
    case 7:
        s.Texts << "A" + Rep(d, 3) + Spaces(8) + Fill("dd:dd.dd", d) + Spaces(3) + CR;
        s.Label1 = Fill("ddd  dd:dd.dd", d);
        break;
    case 8:
        s.Texts << STX + "L0" + TAB + "A" + Fill("ddd", d) + TAB + Spaces(3) + Fill("dd:dd.ddd", d) + TAB + CR + LF;
        s.Label1 = Fill("ddd  dd:dd.ddd", d);
        break;
    case 13:
        s.Texts << STX + "L0" + TAB + "A" + Fill("ddd dddddd", d) + TAB + CR + LF;
        s.Label1 = Fill("ddd  d:dd.dd", d);
        break;
    case 9:
        s.Texts << CR + "B" + Spaces(8) + Fill("dd:dd:dd.dd", d) + " " + CR;
        s.Texts << CR + "D" + Spaces(8) + Fill("dd:dd:dd.dd", d2) + " " + CR;
        s.Label1 = Fill("dd:dd:dd.dd", d);
        s.Label2 = Fill("dd:dd:dd.dd", d2);
        break;
    case 10:
    case 14: {
        // This layout follows the boards' columns, with a gap after the first digit of the number.
        // With d = 1 the board gets " 1 11  1.111", while the label closes the gap and reads "111
        // 1.111".
        const QString layout = QStringLiteral(" d dd  d.ddd");
        s.Texts << CR + "A" + Spaces(8) + Fill(layout, d) + CR;
        s.Texts << CR + "B" + Spaces(8) + Fill(layout, d2) + CR;
        s.Label1 = Fill("ddd  d.ddd", d);
        s.Label2 = Fill("ddd  d.ddd", d2);
        break;
    }
    case 11: {
        // The two samples take turns. The labels split the first 100 characters into halves of 50.
        const QString& sample = k % 2 == 0 ? SampleText1 : SampleText2;
        s.Texts << "\r001" + Spaces(4) + PadRight(sample, 100) + CR;
        s.Label1 = sample.left(50);
        s.Label2 = sample.mid(50, 50);
        break;
    }
    case 12:
        s.Texts << "#" + Rep(d, 8) + CR;
        s.Label1 = Fill("ddd d:dd.dd", d);
        break;
    case 15: {
        // Every tenth step would be six zeros, which is what BlankTexts sends to clear this type,
        // so other digits stand in for them.
        QString digits = d == 0 ? QStringLiteral("123456") : Rep(d, 6);
        // The copy is taken before the reversal because the board wants the digits last first.
        // "123456" goes out as "654321" while the label, which leaves out the sixth digit, reads
        // "1:23.45".
        const QString shown = digits;
        std::reverse(digits.begin(), digits.end());
        s.Texts << ByteChar(0x80) + digits + CR + LF;
        s.Label1 = shown.left(1) + ":" + shown.mid(1, 2) + "." + shown.mid(3, 2);
        break;
    }
    case 16:
    case 26: {
        // Even steps put one letter on the nine addresses and move on a letter each time, so k = 4
        // shows "C". Odd steps send each address its own number, which shows how the boards are
        // numbered.
        if (k % 2 == 0) {
            const QChar letter('A' + (k / 2) % 26);
            for (int a = 1; a <= 9; ++a)
                s.Texts << STX + QString::number(a) + intensity + QString(8, letter) + LF;
            s.Label1 = QString(8, letter);
        } else {
            for (int a = 1; a <= 9; ++a)
                s.Texts << STX + QString::number(a) + intensity + Spaces(4) + QString::number(a) + Spaces(3) + LF;
            s.Label1 = QStringLiteral("The Board Number");
        }
        break;
    }
    case 17:
        if (k % 2 == 0) {
            s.Texts << MicrotabScroll(QStringLiteral("Scoreboard test - scrolling message"), ctx.MicrotabBoardsWide,
                                      ctx.MicrotabSpeed);
            s.Label1 = QStringLiteral("Scoreboard test - scrolling message");
        } else {
            // The reset goes ahead of the static text because the step before this one started a
            // scroll.
            s.Texts << MicrotabReset() << MicrotabStatic(QStringLiteral("Static Test 1:23.45"));
            s.Label1 = QStringLiteral("Static Test 1:23.45");
        }
        break;
    case 18:
        if (k % 2 == 0) {
            s.Texts << MicrotabBoardScroll("B", QStringLiteral("Board One Test"), ctx.MicrotabBoardsWide,
                                           ctx.MicrotabSpeed)
                    << MicrotabBoardScroll("C", QStringLiteral("Board Two Test"), ctx.MicrotabBoardsWide,
                                           ctx.MicrotabSpeed);
            s.Label1 = QStringLiteral("Board One Test");
            s.Label2 = QStringLiteral("Board Two Test");
        } else {
            // Both boards are reset before either gets its static text, as both were scrolling
            // since the step before.
            s.Texts << MicrogateReset2Frame("B") << MicrogateReset2Frame("C")
                    << MicrotabBoardStatic("B", QStringLiteral("Board One 1:11.11"))
                    << MicrotabBoardStatic("C", QStringLiteral("Board Two 2:22.22"));
            s.Label1 = QStringLiteral("Board One 1:11.11");
            s.Label2 = QStringLiteral("Board Two 2:22.22");
        }
        break;
    case 19: {
        // The fields add up to 96 columns when each value fits its width. ResultText uses the same
        // columns for type 19 and leaves the 49 from the "+0.00" field to the leader's time blank.
        const QString packet = PadLeft("1", 4) + PadRight("Test Racer", 20) + PadRight("USA", 3) +
                               PadLeft(TimeOfDayText(), 11) + PadRight("+0.00", 8) + Spaces(10) +
                               PadRight("Leader Racer", 20) + PadLeft("1:23.45", 11) + PadLeft("1", 4) +
                               PadRight("U16", 5);
        s.Texts << packet + CR;
        s.Label1 = packet.left(50);
        s.Label2 = packet.mid(50, 49);
        // One second instead of three, so that the time of day in the packet is seen to run.
        s.DelayMs = 1000;
        break;
    }
    case 20: {
        const QString packet = PadLeft("1", 5) + PadRight("Test Racer", 20) + PadRight("USA", 5) + PadRight("U16", 5) +
                               PadLeft(TimeOfDayText(), 10) + PadLeft("1", 5) + PadLeft("1:02.34", 10) +
                               PadLeft("2", 5) + PadLeft("2:04.56", 10) + PadLeft("1", 5);
        s.Texts << packet + CR;
        s.Label1 = packet.left(50);
        s.Label2 = packet.mid(50, 49);
        s.DelayMs = 1000;
        break;
    }
    case 21:
        s.Label1 = k % 2 == 0 ? QStringLiteral("12:34.56") : QStringLiteral("Testing ");
        s.Texts << s.Label1 + CR;
        break;
    case 22:
        s.Label1 = k % 2 == 0 ? QStringLiteral("12:34.56ABCDEFGHIJKLMNOP") : QStringLiteral("Testing Line Two3rd Line");
        s.Texts << s.Label1 + CR;
        break;
    case 23: {
        // The shown time starts at 65 s and gains one second a step, whatever the real time
        // between steps.
        const QString running = MSToTimeText(65000 + k * 1000, 8, 2);
        // The second racer goes to row 3, not 2: ResultText and RunningText also place board n at
        // row 2 * n - 1.
        s.Texts << MicrographRow(1, 1, "101", QStringLiteral("Test Racer One"), running, true)
                << MicrographRow(3, 2, "102", QStringLiteral("Test Racer Two"), MSToTimeText(83750, 8, 2), false);
        s.Label1 = "1 101 Test Racer One " + running.trimmed();
        s.Label2 = "2 102 Test Racer Two 1:23.75";
        break;
    }
    case 24:
    case 25: {
        // Both forms are seven characters long while the minutes have one digit: k = 0 gives "
        // 5.  " and k = 60 gives "1:05.  ".
        const int secs = 5 + k;
        const QString running = secs >= 60 ? QString::number(secs / 60) + ":" + IntToStrZeroPad(secs % 60, 2) + ".  "
                                           : Spaces(2) + IntToStrWidth(secs, 2) + ".  ";
        s.Texts << MicrographBoardRow(type, 1, "101", running, QString())
                << MicrographBoardRow(type, 2, "102", "1:23.75", "88");
        if (type == 24) {
            s.Texts << MicrographBoardName(1, QStringLiteral("Test Racer One"))
                    << MicrographBoardName(2, QStringLiteral("Test Racer Two"));
            s.Label1 = "101 " + running.trimmed() + "  Test Racer One";
            s.Label2 = "102 1:23.75 88  Test Racer Two";
        } else {
            s.Label1 = "101 " + running.trimmed() + "  (Name will be displayed if timing Single Course)";
            s.Label2 = "102 1:23.75 88";
        }
        break;
    }
    default:
        break;
    }
    return s;
}
} // namespace

// Sends the first step at once instead of waiting for a tick. Calling it during a test starts the
// pattern again from step 0.
void ScoreboardOutput::StartTest(qint64 now) {
    testing = true;
    testStepNo = 0;
    TestStep(now);
}

// Reads the context afresh for each step, so a changed type or setting takes effect at the next
// step while the step number runs on.
void ScoreboardOutput::TestStep(qint64 now) {
    const ScoreboardContext ctx = Context();
    const Step step = MakeStep(ctx.Type, testStepNo++, ctx);
    for (const QString& text : step.Texts)
        SendToScoreboard(text);
    // The number has already moved on here, so an odd value means that the step just sent was an
    // even one, which for type 17 is the scroll.
    if (ctx.Type == 17 && testStepNo % 2 == 1)
        resetPending[1] = true;
    // Counted from this call and not from the time the step was due, so a late tick delays the
    // later steps instead of bunching them.
    testNext = now + step.DelayMs;
    emit TestDisplaying(step.Label1, step.Label2);
}

// Does nothing when no test runs, so TestStopped is emitted once for each test. The clean-up goes
// by the type set now.
void ScoreboardOutput::StopTest() {
    if (!testing)
        return;
    testing = false;
    const int type = Type();
    if (type == 3 || type == 4)
        InitScoreboardRecords();
    // BlankTexts has no text for type 11, so the line is overwritten with blanks here.
    if (type == 11)
        SendToScoreboard("\r001" + Spaces(104) + CR);
    if (type == 18) {
        MicrogateReset2("B");
        MicrogateReset2("C");
    }
    ClearScoreboards();
    emit TestStopped();
}
