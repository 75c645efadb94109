// The text, number and time helpers: conversions both ways, padding, typed results, lookups, the scrambler
// and the file checks on real files in a temporary folder.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Collects the debug log while alive.
struct DebugLogCapture {
    // Remembers the global switch and starts with an empty log, so a test sees just what is logged
    // from here on. Text that was in the log before is dropped, not put back.
    DebugLogCapture() {
        saved = DebugLogOn;
        DebugLogOn = true;
        DebugLog.clear();
    }
    ~DebugLogCapture() {
        DebugLogOn = saved;
        DebugLog.clear();
    }
    bool saved;
};

// Runs body in a child process under an unprivileged user; returns the child's exit code (-1 on failure).
template <typename F> int RunAsNobody(F body) {
    // The child works on a copy of the process memory, so nothing body changes in captured
    // variables reaches the parent. The one result that comes back is the exit code, which keeps 8
    // bits: body must return a value from 0 to 255.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // its group. Exit code 99 keeps a failed switch apart from the 0 and 1 that the check in
        // this file returns.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        // _exit skips the exit handlers and the flushing of stdio buffers inherited from the
        // parent; a normal exit could print buffered test output twice.
        _exit(body());
    }
    int status = 0;
    // The order matters: status is looked at only after waitpid has filled it. A child killed by a
    // signal has no exit code and also gives -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot with a matching _data
// slot runs once for each row of the table built there, and QFETCH finds the values by column
// name, so a renamed column must be renamed in both slots.
class TestLib : public QObject {
    Q_OBJECT
private slots:
    void safeIntegers_data();
    void safeIntegers();
    void digitChecks();
    void padding_data();
    void padding();
    void fixedPoint_data();
    void fixedPoint();
    void properCase_data();
    void properCase();
    void msToTimeText_data();
    void msToTimeText();
    void secondsTimeText_data();
    void secondsTimeText();
    void microsecondsToTimeText_data();
    void microsecondsToTimeText();
    void timeTextToMS_data();
    void timeTextToMS();
    void timeTextToMSMessages_data();
    void timeTextToMSMessages();
    void timeTextOverflowIsLogged();
    void ussaTimeText_data();
    void ussaTimeText();
    void textToHundredths_data();
    void textToHundredths();
    void normalizeResultText_data();
    void normalizeResultText();
    void ordinalSuffix_data();
    void ordinalSuffix();
    void nowMS();
    void stateAbbreviation_data();
    void stateAbbreviation();
    void countryCode_data();
    void countryCode();
    void scramblerRoundTrip_data();
    void scramblerRoundTrip();
    void scramblerKeyWraps();
    void scramblerKeySetting();
    void copyFileChecked();
    void copyFileCheckedRefusals();
    void ensureWritable();
    void ensureWritableFailureShowsError();
    void fileInUse();
};

// ---------------------------------------------------------------------------------------------------------

void TestLib::safeIntegers_data() {
    // The type of each value streamed into a row must be the column's type. A plain literal such
    // as 42 is a 32-bit int, so the 64-bit column needs the explicit qint64; string literals are
    // turned into QString.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("int32");
    QTest::addColumn<qint64>("int64");
    QTest::newRow("blanks around") << " 42 " << 42 << qint64(42);
    // Trimming takes off control characters as well as blanks.
    QTest::newRow("control chars") << "\t7\r" << 7 << qint64(7);
    QTest::newRow("negative") << "-42" << -42 << qint64(-42);
    QTest::newRow("nine digits") << "123456789" << 123456789 << qint64(123456789);
    // 1234567890 would fit in 32 bits, yet the 32-bit routine is expected to give 0, while nine
    // digits pass. Callers with longer numbers need the 64-bit routine.
    QTest::newRow("ten digits") << "1234567890" << 0 << qint64(1234567890);
    // Written as -2147483647 - 1 because 2147483648 by itself does not fit an int. This ten-digit
    // value is accepted, unlike the positive one above.
    QTest::newRow("int32 min") << "-2147483648" << qint32(-2147483647 - 1) << qint64(-2147483648LL);
    // One below the 32-bit minimum: the narrow routine gives 0 and does not wrap round to
    // 2147483647.
    QTest::newRow("below int32") << "-2147483649" << 0 << qint64(-2147483649LL);
    // Twenty digits exceed the 64-bit maximum of about 9.2 * 10^18, so both routines fall back to
    // 0.
    QTest::newRow("beyond int64") << "99999999999999999999" << 0 << qint64(0);
    QTest::newRow("letter") << "12a" << 0 << qint64(0);
    QTest::newRow("empty") << "" << 0 << qint64(0);
    // A leading minus is accepted but a leading plus is not. The result 0 does not tell bad input
    // from a real zero.
    QTest::newRow("plus sign") << "+5" << 0 << qint64(0);
    QTest::newRow("blank after sign") << "- 5" << 0 << qint64(0);
    QTest::newRow("sign alone") << "-" << 0 << qint64(0);
    QTest::newRow("decimal") << "1.5" << 0 << qint64(0);
}

void TestLib::safeIntegers() {
    QFETCH(QString, text);
    QFETCH(qint32, int32);
    QFETCH(qint64, int64);
    QCOMPARE(StrToIntSafe(text), int32);
    QCOMPARE(StrToInt64Safe(text), int64);
}

void TestLib::digitChecks() {
    QVERIFY(IsDigits(" 0123 "));
    // An empty text passes as digits, so a caller that needs a number must test for empty
    // separately.
    QVERIFY(IsDigits(""));
    QVERIFY(!IsDigits("12-3"));
    QVERIFY(IsNumericText(" -12.5 "));
    QVERIFY(!IsNumericText("12,5"));
    QCOMPARE(TrimText("\t a b \r\n"), QString("a b"));
    // The accented letter stays as it is: only a to z are raised.
    QCOMPARE(UpperCaseAscii(QString::fromUtf8("abzé")), QString::fromUtf8("ABZé"));
}

void TestLib::padding_data() {
    // One table serves six routines; the first column names the one that padding() calls.
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("right fill") << "PadRight"
                                << "abc" << 5 << "abc  ";
    QTest::newRow("right cut") << "PadRight"
                               << "abcdef" << 3 << "abc";
    QTest::newRow("left fill") << "PadLeft"
                               << "ab" << 4 << "  ab";
    // Even the routine that fills on the left cuts on the right: "abcdef" at width 3 becomes
    // "abc", not "def".
    QTest::newRow("left cut keeps start") << "PadLeft"
                                          << "abcdef" << 3 << "abc";
    // 5 - 2 leaves three blanks; the odd one goes to the right, so one stands before the text and
    // two after it.
    QTest::newRow("centre odd spare") << "CenterText"
                                      << "ab" << 5 << " ab  ";
    QTest::newRow("centre even spare") << "CenterText"
                                       << "abc" << 5 << " abc ";
    QTest::newRow("centre exact") << "CenterText"
                                  << "abcd" << 4 << "abcd";
    QTest::newRow("centre cut") << "CenterText"
                                << "abcdef" << 4 << "abcd";
    QTest::newRow("width") << "IntToStrWidth"
                           << "42" << 5 << "   42";
    // A number that is too wide loses its last digits, so 12345 at width 3 reads as 123. Width 0
    // in the next row turns off both filling and cutting.
    QTest::newRow("width cut") << "IntToStrWidth"
                               << "12345" << 3 << "123";
    QTest::newRow("width 0") << "IntToStrWidth"
                             << "12345" << 0 << "12345";
    // Zero becomes a field of blanks that still has the full width, which keeps columns aligned.
    QTest::newRow("blank for 0") << "IntToStrOrBlank"
                                 << "0" << 4 << "    ";
    QTest::newRow("blank non-zero") << "IntToStrOrBlank"
                                    << "7" << 4 << "   7";
    QTest::newRow("zero pad") << "IntToStrZeroPad"
                              << "7" << 3 << "007";
    QTest::newRow("zero pad cut") << "IntToStrZeroPad"
                                  << "12345" << 3 << "123";
}

void TestLib::padding() {
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QString got;
    // The number routines take an integer, so the text is converted first. A routine name that
    // matches none of the tests ends in the last branch and is checked against IntToStrZeroPad.
    if (routine == "PadRight")
        got = PadRight(text, width);
    else if (routine == "PadLeft")
        got = PadLeft(text, width);
    else if (routine == "CenterText")
        got = CenterText(text, width);
    else if (routine == "IntToStrWidth")
        got = IntToStrWidth(text.toLongLong(), width);
    else if (routine == "IntToStrOrBlank")
        got = IntToStrOrBlank(text.toLongLong(), width);
    else
        got = IntToStrZeroPad(text.toLongLong(), width);
    QCOMPARE(got, expected);
}

void TestLib::fixedPoint_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // The value is a whole number scaled by a power of ten: 1234 with 2 decimals stands for 12.34.
    QTest::newRow("two decimals") << qint64(1234) << 0 << 2 << "12.34";
    // The whole part of -0.5 is 0 and has no sign of its own, so the minus must be taken from the
    // full value before it is split.
    QTest::newRow("negative fraction") << qint64(-5) << 6 << 1 << "  -0.5";
    // The text would be "1234.56", seven characters for a width of 4. The field is filled with
    // stars, since a cut number would look like a valid but different one.
    QTest::newRow("too wide") << qint64(123456) << 4 << 2 << "****";
    // The fraction 7 has to be filled with zeros to three places; otherwise 0.007 would read as
    // 0.7.
    QTest::newRow("leading zeros of fraction") << qint64(7) << 0 << 3 << "0.007";
    QTest::newRow("no decimals") << qint64(5) << 3 << 0 << "  5";
    QTest::newRow("negative whole") << qint64(-1234) << 0 << 2 << "-12.34";
}

void TestLib::fixedPoint() {
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FixedPointText(value, width, decimals), expected);
}

void TestLib::properCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphen and apostrophe") << "mary-jane o'neil"
                                           << "Mary-Jane O'Neil";
    QTest::newRow("backquote") << "d`arc"
                               << "D`Arc";
    // Letters that start a word are raised and the rest are left alone, so mixed spellings such as
    // "McDONALD" survive.
    QTest::newRow("nothing lowered") << "McDONALD jr"
                                     << "McDONALD Jr";
    // The first letter is outside ASCII and stays small, while the "v" after the blank is raised.
    QTest::newRow("non-ascii untouched") << QString::fromUtf8("élan vital") << QString::fromUtf8("élan Vital");
}

void TestLib::properCase() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ProperCaseName(text), expected);
    // These checks do not use the row and simply repeat with each one. A count of 500 is capped at
    // 200, and a negative count gives an empty text.
    QCOMPARE(RepeatChar(u'-', 500), QString(200, u'-'));
    QCOMPARE(RepeatChar(u'-', -3), QString());
    QCOMPARE(Spaces(-1), QString());
    QCOMPARE(Pluralize(" DNF", 1), QString(" DNF"));
    // Zero takes the plural, so only a count of 1 may leave the word unchanged here.
    QCOMPARE(Pluralize(" DNF", 0), QString(" DNFs"));
    QCOMPARE(PowerOf10(0), qint64(1));
    QCOMPARE(PowerOf10(9), qint64(1000000000));
}

// ---------------------------------------------------------------------------------------------------------

void TestLib::msToTimeText_data() {
    QTest::addColumn<qint32>("ms");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // 83456 ms is 1 min 23.456 s. The third decimal is cut, and "1:23.45" is filled on the left to
    // nine characters.
    QTest::newRow("minutes") << 83456 << 9 << 2 << "  1:23.45";
    QTest::newRow("hours") << 3723456 << 11 << 1 << "  1:02:03.4";
    // Without minutes and without decimals the seconds get a leading colon, so ":05" can still be
    // recognised as a time.
    QTest::newRow("seconds no decimals") << 5000 << 6 << 0 << "   :05";
    QTest::newRow("negative") << -61000 << 8 << 2 << "-1:01.00";
    // Zero is shown as an empty field of the full width, not as 0.00.
    QTest::newRow("zero is blanks") << 0 << 9 << 2 << "         ";
    // Rounding would turn 59.999 into 60.00, a text that is no valid count of seconds within a
    // minute.
    QTest::newRow("thousandths cut not rounded") << 59999 << 9 << 2 << "    59.99";
    // The full text "1:02:03.456" has eleven characters. Width 7 keeps the last seven, so here the
    // leading part is lost, the opposite of what PadLeft does.
    QTest::newRow("narrow keeps right end") << 3723456 << 7 << 3 << ":03.456";
    QTest::newRow("three decimals") << 1 << 12 << 3 << "       0.001";
    QTest::newRow("two-digit hours") << 45296789 << 12 << 3 << "12:34:56.789";
}

void TestLib::msToTimeText() {
    QFETCH(qint32, ms);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(MSToTimeText(ms, width, decimals), expected);
}

void TestLib::secondsTimeText_data() {
    QTest::addColumn<qint32>("ms");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // The seconds are not split into minutes: 83456 ms stays 83.45.
    QTest::newRow("padded") << 83456 << 8 << 2 << "   83.45";
    QTest::newRow("negative width 0") << -1500 << 0 << 1 << "-1.5";
    QTest::newRow("zero") << 0 << 5 << 2 << "     ";
    // "123.456" at width 4 keeps its right end, as MSToTimeText does.
    QTest::newRow("narrow keeps right end") << 123456 << 4 << 3 << ".456";
    // 61999 ms gives 61, so the fraction is cut here too.
    QTest::newRow("no decimals") << 61999 << 0 << 0 << "61";
}

void TestLib::secondsTimeText() {
    QFETCH(qint32, ms);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(SecondsTimeText(ms, width, decimals), expected);
}

void TestLib::microsecondsToTimeText_data() {
    QTest::addColumn<qint64>("us");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minutes") << qint64(83456789) << "    1:23.456789";
    // Below one millisecond the text comes back without filling: eight characters although the
    // width is 15. From 1000 microseconds on, the next row, it is filled.
    QTest::newRow("under a millisecond") << qint64(999) << "0.000999";
    QTest::newRow("one millisecond") << qint64(1000) << "       0.001000";
    // Zero gives an empty text here, not the blanks that MSToTimeText returns.
    QTest::newRow("zero") << qint64(0) << "";
    QTest::newRow("negative") << qint64(-5) << "";
    // 2147483647000 microseconds is exactly 2147483647 ms, the largest 32-bit value, and that
    // already gives an empty text.
    QTest::newRow("beyond 32-bit ms") << qint64(2147483647000LL) << "";
}

void TestLib::microsecondsToTimeText() {
    QFETCH(qint64, us);
    QFETCH(QString, expected);
    QCOMPARE(MicrosecondsToTimeText(15, us), expected);
}

void TestLib::timeTextToMS_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint32>("ms");
    // The text is passed by reference and rewritten: this column holds what must stand in it after
    // the call.
    QTest::addColumn<QString>("after");
    QTest::newRow("minutes and seconds") << "1:5" << true << 65000 << "1:05.000";
    QTest::newRow("seconds with point") << "2.5" << true << 2500 << "2.500";
    // Without punctuation the digits are read in pairs from the right: 1, 23 and 45 become 1 min
    // 23.45 s, which is 83450 ms.
    QTest::newRow("hhmmsshh") << "12345" << true << 83450 << "1:23.450";
    QTest::newRow("hhmmsshh hours") << "10000000" << true << 36000000 << "10:00:00.000";
    QTest::newRow("hours") << "1:02:03.4" << true << 3723400 << "1:02:03.400";
    QTest::newRow("trimmed") << " 1:23.45 " << true << 83450 << "1:23.450";
    QTest::newRow("fraction cut to three") << "1:23.4567" << true << 83456 << "1:23.456";
    QTest::newRow("two digit fraction") << "0:01.05" << true << 1050 << "1.050";
    // Zero and an empty text both succeed with 0 ms and leave the text empty, so the return value
    // does not show whether a time was entered.
    QTest::newRow("zero") << "0" << true << 0 << "";
    QTest::newRow("empty") << "" << true << 0 << "";
    QTest::newRow("three colons") << "1:2:3:4" << false << 0 << "1:2:3:4";
    // A refused text is not normalised, but the blanks around it are gone.
    QTest::newRow("letters") << " ab " << false << 0 << "ab";
    QTest::newRow("hours overflow") << "999999:00:00" << false << 0 << "999999:00:00";
    // 100 hours would be normalised to a text without its leading digit, which reads back as 0.
    QTest::newRow("99 hours") << "99:59:59.999" << true << 359999999 << "99:59:59.999";
    QTest::newRow("100 hours refused") << "100:00:00" << false << 0 << "100:00:00";
    QTest::newRow("100 hours as hhmmsshh refused") << "100000000" << false << 0 << "100000000";
    QTest::newRow("hhmmsshh overflow") << "123456789012" << false << 0 << "123456789012";
}

void TestLib::timeTextToMS() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint32, ms);
    QFETCH(QString, after);
    DialogScript script; // no message may appear without showMessages
    // Starts at -1 so that a failing call has to set 0 itself; a value left untouched would be
    // noticed.
    qint32 got = -1;
    QCOMPARE(TimeTextToMS(text, got, false), ok);
    QCOMPARE(got, ms);
    QCOMPARE(text, after);
    QVERIFY(script.Seen().isEmpty());
}

void TestLib::timeTextToMSMessages_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The messages use a carriage return as the line break and quote the text as it was entered.
    QTest::newRow("characters") << "1:2x"
                                << "Invalid characters in Time\r'1:2x'";
    QTest::newRow("format") << "1:2:3:4"
                            << "Invalid format for time '1:2:3:4'\rMust be either hh:mm:ss.hh or hhmmsshh or a subset";
    QTest::newRow("100 hours") << "100:00:00.5"
                               << "Invalid time '100:00:00.5'\rMust be less than 100 hours";
}

void TestLib::timeTextToMSMessages() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    DialogScript script;
    // One answer is given for the one message box expected; the size check below fails if a second
    // one appears.
    script.Answer(mrOk);
    qint32 ms = -1;
    QVERIFY(!TimeTextToMS(text, ms, true));
    QCOMPARE(ms, 0);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen()[0].type, mtWarning);
    QCOMPARE(script.Seen()[0].text, message);
}

void TestLib::timeTextOverflowIsLogged() {
    DebugLogCapture log;
    // Stays alive to the end of the slot, since the log is read again after the second call.
    QString text = "99999999:00:00";
    qint32 ms = -1;
    QVERIFY(!TimeTextToMS(text, ms, true)); // no dialog: an overflow only goes to the log
    QVERIFY2(DebugLog.startsWith("Lib "), qPrintable(DebugLog));
    QCOMPARE(text, QString("99999999:00:00"));
    QCOMPARE(ms, 0);
    // 99999999 minutes do not fit in 32-bit milliseconds either. The result is empty, and this
    // call logs an entry as well.
    QCOMPARE(NormalizeResultText("99999999:00"), QString());
    // One carriage return for each of the two overflows, so neither call may log twice.
    QCOMPARE(DebugLog.count(u'\r'), 2);
}

void TestLib::ussaTimeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // The result is in microseconds although the routine's name ends in MS: "1:23.456789" gives
    // 83456789.
    QTest::addColumn<qint64>("us");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    // Seven bare digits are grouped as 1:23:45.67. That is 3600 + 1380 + 45.67 = 5025.67 s, and
    // the text is rewritten with six decimals.
    QTest::newRow("digits grouped") << "1234567" << true << qint64(5025670000LL) << "1:23:45.670000"
                                    << "";
    QTest::newRow("six decimals") << "1:23.456789" << true << qint64(83456789) << "1:23.456789"
                                  << "";
    QTest::newRow("decimals cut to six") << "0:01.1234567" << true << qint64(1123456) << "1.123456"
                                         << "";
    QTest::newRow("seconds with point") << "12.5" << true << qint64(12500000) << "12.500000"
                                        << "";
    QTest::newRow("four digits") << "2345" << true << qint64(23450000) << "23.450000"
                                 << "";
    QTest::newRow("hours") << " 2:00:00 " << true << qint64(7200000000LL) << "2:00:00.000000"
                           << "";
    QTest::newRow("zero") << "0:00" << true << qint64(0) << ""
                          << "";
    // Four bare digits pass as 23.45, but two are refused.
    QTest::newRow("two digits have no colon")
        << "12" << false << qint64(0) << "12"
        << "Invalid format for time '12'\rMust be hh:mm:ss.xxxxxx or a subset including punctuation";
    QTest::newRow("three colons")
        << "1:2:3:4" << false << qint64(0) << "1:2:3:4"
        << "Invalid format for time '1:2:3:4'\rMust be hh:mm:ss.xxxxxx or a subset including punctuation";
    QTest::newRow("characters") << "1;2" << false << qint64(0) << "1;2"
                                << "Invalid characters in Time\r'1;2'";
    // 359999999999 is far beyond 32 bits, which is why the result is a qint64.
    QTest::newRow("99 hours") << "99:59:59.999999" << true << qint64(359999999999LL) << "99:59:59.999999"
                              << "";
    QTest::newRow("100 hours") << "100:00:00" << false << qint64(0) << "100:00:00"
                               << "Invalid time '100:00:00'\rMust be less than 100 hours";
}

void TestLib::ussaTimeText() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, us);
    QFETCH(QString, after);
    QFETCH(QString, message);
    DialogScript script;
    // An answer is prepared just for the rows that expect a message.
    if (!message.isEmpty())
        script.Answer(mrOk);
    qint64 got = -1;
    QCOMPARE(USSATimeTextToMS(text, got), ok);
    QCOMPARE(got, us);
    QCOMPARE(text, after);
    // Comparing the whole list catches a missing message as well as an unexpected one.
    QCOMPARE(script.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestLib::textToHundredths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("hundredths");
    QTest::newRow("one decimal") << "2.5" << 250;
    QTest::newRow("two decimals") << "2.55" << 255;
    // The third decimal is cut, not rounded: 2.555 gives 255.
    QTest::newRow("third decimal dropped") << "2.555" << 255;
    // The sign covers the fraction too: -1.2 is -(100 + 20). Adding the fraction to -100 would
    // wrongly give -80.
    QTest::newRow("negative") << "-1.2" << -120;
    QTest::newRow("whole") << "3" << 300;
    QTest::newRow("point alone") << "2." << 200;
    QTest::newRow("empty") << "" << 0;
}

void TestLib::textToHundredths() {
    QFETCH(QString, text);
    QFETCH(qint32, hundredths);
    QCOMPARE(TextToHundredths(text), hundredths);
}

void TestLib::normalizeResultText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Result codes are brought to one spelling, and times come back as a text of whole
    // milliseconds. An empty result means the input was not understood.
    QTest::newRow("q") << "q"
                       << "DSQ";
    QTest::newRow("dq between blanks") << " dq "
                                       << "DSQ";
    QTest::newRow("f") << "f"
                       << "DNF";
    QTest::newRow("DF") << "DF"
                        << "DNF";
    // DNS gives the same empty text as invalid input, so a caller that accepts it must test for it
    // before calling.
    QTest::newRow("DNS is the caller's") << "DNS"
                                         << "";
    QTest::newRow("minutes") << "1:23.4"
                             << "83400";
    // The same pairing as in TimeTextToMS: 1, 23 and 45 make 83450 ms.
    QTest::newRow("hhmmsshh") << "12345"
                              << "83450";
    QTest::newRow("hhmmsshh hours") << "1000000"
                                    << "3600000";
    QTest::newRow("hours") << "1:02:03"
                           << "3723000";
    QTest::newRow("hundredths") << "1:00:00.05"
                                << "3600050";
    // A fraction of four digits is dropped as a whole and leaves 1000 ms, whereas TimeTextToMS
    // cuts such a fraction to three digits.
    QTest::newRow("four-digit fraction ignored") << "1.2345"
                                                 << "1000";
    QTest::newRow("two points") << "1.2.3"
                                << "";
    QTest::newRow("three colons") << "1:2:3:4"
                                  << "";
    QTest::newRow("letter") << "12a"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLib::normalizeResultText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeResultText(text), expected);
}

void TestLib::ordinalSuffix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The two lists are matched by index, so a number added to one needs its ordinal at the same
    // place in the other. 11 to 13, 111 and 112 take "th" although they end in 1, 2 or 3.
    const QStringList numbers = {"1", "2", "3", "4", "11", "12", "13", "21", "22", "23", "101", "111", "112"};
    const QStringList ordinals = {"1st",  "2nd",  "3rd",  "4th",   "11th",  "12th", "13th",
                                  "21st", "22nd", "23rd", "101st", "111th", "112th"};
    for (int i = 0; i < numbers.size(); ++i)
        QTest::newRow(qPrintable(numbers[i])) << numbers[i] << ordinals[i];
    QTest::newRow("blanks") << " 42 "
                            << "42nd";
    // Zero and letters give an empty text, while a negative number comes back unchanged without a
    // suffix.
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("negative") << "-1"
                              << "-1";
}

void TestLib::ordinalSuffix() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(OrdinalSuffix(text), expected);
}

void TestLib::nowMS() {
    SetClockForTest([] { return QDateTime(QDate(2025, 2, 18), QTime(13, 45, 12, 345)); });
    // The value is taken first and the clock reset before the compare: QCOMPARE leaves the slot
    // when it fails, and the fixed time would stay set for later tests.
    const qint32 now = NowMS();
    SetClockForTest({});
    // Milliseconds since midnight: 46800000 + 2700000 + 12345 = 49512345. The date plays no part
    // in it.
    QCOMPARE(now, 13 * 3600000 + 45 * 60000 + 12345);
}

// ---------------------------------------------------------------------------------------------------------

void TestLib::stateAbbreviation_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("any case") << "new york"
                              << "NY";
    // A name that is not found comes back unchanged, so a text that is already abbreviated passes
    // through.
    QTest::newRow("abbreviation is no name") << "NY"
                                             << "NY";
    QTest::newRow("province") << "PRINCE EDWARD ISLAND"
                              << "PE";
    QTest::newRow("last row") << "Saskatchewan"
                              << "SK";
    QTest::newRow("unknown") << "Bavaria"
                             << "Bavaria";
}

void TestLib::stateAbbreviation() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(StateAbbreviation(name), expected);
    // Catches rows lost or added by accident; a deliberate change of the table must change this
    // number too.
    QCOMPARE(StateTable().size(), 60);
}

void TestLib::countryCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact") << "Germany"
                           << "GER";
    // Unlike StateAbbreviation, this lookup needs the exact case; otherwise the name is returned
    // as it came.
    QTest::newRow("case matters") << "germany"
                                  << "germany";
    // The comma belongs to the name and must not split the table row.
    QTest::newRow("comma in name") << "Korea, South"
                                   << "KOR";
    QTest::newRow("parentheses") << "East Timor (Timor-Leste)"
                                 << "TLS";
    QTest::newRow("first row") << "USA"
                               << "USA";
    QTest::newRow("last row") << "Zimbabwe"
                              << "ZIM";
}

void TestLib::countryCode() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(CountryCode(name), expected);
    QCOMPARE(CountryTable().size(), 200);
}

void TestLib::scramblerRoundTrip_data() {
    QTest::addColumn<int>("position");
    // The position says where in the key the scrambling starts; decoding needs the same one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back");
    QTest::newRow("empty") << 1 << ""
                           << "";
    QTest::newRow("password") << 1 << "Secret pass 123"
                              << "Secret pass 123";
    QTest::newRow("longer than key") << 7 << "abcdefghijklmnopqrstuvwxyz0123456789"
                                     << "abcdefghijklmnopqrstuvwxyz0123456789";
    QTest::newRow("latin1 and controls") << 20 << QString::fromUtf8("Zoë\x01ÿ\t") << QString::fromUtf8("Zoë\x01ÿ\t");
    // Characters above 255 do not fit in one byte and are left out, so this text does not come
    // back whole.
    QTest::newRow("above 255 dropped") << 1 << QString::fromUtf8("a€b中c") << "abc";
}

void TestLib::scramblerRoundTrip() {
    TestEnv env;
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, back);
    const QString hex = EncodeScrambled(position, text);
    // Two hex digits for each character that was kept, hence the size is taken from back and not
    // from text.
    QCOMPARE(hex.size(), 2 * back.size());
    QVERIFY(QRegularExpression("^[0-9A-F]*$").match(hex).hasMatch());
    QCOMPARE(DecodeScrambled(position, hex), back);
    // ScrambleText undoes itself: applied twice from the same position it gives the text back.
    QCOMPARE(ScrambleText(position, ScrambleText(position, text)), back);
    // A routine that returned its input unchanged would pass the round trip, so the scrambled text
    // must also differ. An empty text has nothing to differ in.
    if (!back.isEmpty())
        QVERIFY(ScrambleText(position, back) != back);
}

void TestLib::scramblerKeyWraps() {
    TestEnv env;
    const QString text = "same text";
    // The key repeats after 20 characters: position 21 is position 1 again, and 45 is 5 after two
    // rounds.
    QCOMPARE(ScrambleText(21, text), ScrambleText(1, text));
    QCOMPARE(ScrambleText(45, text), ScrambleText(5, text));
    // Makes sure the position matters at all; the two compares above would also hold if it were
    // ignored.
    QVERIFY(ScrambleText(2, text) != ScrambleText(1, text));
    // A broken pair ends the decoding; what came before it is kept.
    const QString hex = EncodeScrambled(1, "abc");
    // The first four digits are the pairs for "a" and "b"; "zz" is no hex pair.
    QCOMPARE(DecodeScrambled(1, hex.left(4) + "zz"), QString("ab"));
    // Encoding writes capital hex digits, but decoding takes small ones too.
    QCOMPARE(DecodeScrambled(1, hex.toLower()), QString("abc"));
}

void TestLib::scramblerKeySetting() {
    TestEnv env;
    const QString text = "Secret pass 123";
    const QString withDefault = EncodeScrambled(1, text);
    // A key of the wrong length or with blanks is not used; the default stays.
    QVERIFY(RegistryWriteString("Software/Tarnwick/Gondrel", "Scramble Key", "short key"));
    QCOMPARE(EncodeScrambled(1, text), withDefault);
    // Twenty characters without blanks are accepted as a key.
    QVERIFY(RegistryWriteString("Software/Tarnwick/Gondrel", "Scramble Key", "ABCDEFGHIJKLMNOPQRST"));
    // The new key counts from the next call, so it must not be read once and kept. Text encoded
    // under the earlier key cannot be decoded properly after such a change.
    const QString withSetting = EncodeScrambled(1, text);
    QVERIFY(withSetting != withDefault);
    QCOMPARE(DecodeScrambled(1, withSetting), text);
}

// ---------------------------------------------------------------------------------------------------------

void TestLib::copyFileChecked() {
    TestEnv env;
    const QString folder = env.MakeFolder("copy");
    // The length is given because the content holds a zero byte, where a plain literal would end:
    // 8 + 6 + 1 + 6 + 1 = 22 bytes. The line ends and the byte 0xFF show that the copy is binary.
    const QByteArray content("line 1\r\nline 2\0binary\xff", 22);
    WriteBytes(folder + "/a.xml", content);
    WriteBytes(folder + "/b.xml", QByteArray(5000, 'x')); // a longer old target is replaced, not overlaid
    DebugLogCapture log;
    QVERIFY(CopyFileChecked(folder + "/a.xml", folder + "/b.xml"));
    QCOMPARE(ReadBytes(folder + "/b.xml"), content);
    QVERIFY(CopyFileChecked(folder + "/a.xml", folder + "/new.xml"));
    QCOMPARE(ReadBytes(folder + "/new.xml"), content);
    // A successful copy logs nothing, whether the target existed or not.
    QCOMPARE(DebugLog, QString());
}

void TestLib::copyFileCheckedRefusals() {
    TestEnv env;
    const QString folder = env.MakeFolder("copy");
    WriteBytes(folder + "/a.xml", "new");
    WriteBytes(folder + "/locked.xml", "old");
    // Root could open this file for writing in spite of its mode, so trying to open it would not
    // be enough to detect the refusal.
    QVERIFY(QFile::setPermissions(folder + "/locked.xml", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Each case breaks one condition and meets the others, so the logged line shows which check
    // refused the copy.
    struct Case {
        QString source, target, logLine;
    } cases[] = {
        {folder + "/missing.xml", folder + "/t.xml", "Source file not found: " + folder + "/missing.xml"},
        {folder + "/a.xml", folder + "/nope/t.xml", "Target folder does not exist: " + folder + "/nope"},
        {folder + "/a.xml", folder + "/locked.xml", "Target file is read-only: " + folder + "/locked.xml"},
    };
    for (const Case& c : cases) {
        // Created anew in each round, so a line from the case before cannot satisfy the check.
        DebugLogCapture log;
        QVERIFY(!CopyFileChecked(c.source, c.target));
        QVERIFY2(DebugLog.startsWith("Lib ") && DebugLog.contains(c.logLine), qPrintable(DebugLog));
    }
    // The refusals must come before anything is written: the old content is intact and no empty
    // target was left behind.
    QCOMPARE(ReadBytes(folder + "/locked.xml"), QByteArray("old"));
    QVERIFY(!QFile::exists(folder + "/t.xml"));
}

void TestLib::ensureWritable() {
    TestEnv env;
    const QString folder = env.MakeFolder("w");
    DialogScript script;
    // A missing file counts as writable, so a caller may ask before creating it.
    QVERIFY(EnsureWritable(folder + "/missing.xml"));
    WriteBytes(folder + "/plain.xml", "x");
    QVERIFY(EnsureWritable(folder + "/plain.xml"));
    WriteBytes(folder + "/ro.xml", "x");
    QVERIFY(QFile::setPermissions(folder + "/ro.xml", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // The call changes the file: it adds the owner's write permission instead of just reporting
    // that it is missing.
    QVERIFY(EnsureWritable(folder + "/ro.xml"));
    QVERIFY(QFile::permissions(folder + "/ro.xml") & QFileDevice::WriteOwner);
    QFile f(folder + "/ro.xml");
    // Opens the file for real, since the permission bits alone do not prove that writing works.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(script.Seen().isEmpty());
}

void TestLib::ensureWritableFailureShowsError() {
    // A read-only file of another user cannot be made writable: run the check as an unprivileged user
    // (or directly when the test itself is unprivileged).
    TestEnv env;
    const QString folder = env.MakeFolder("w");
    const QString name = folder + "/theirs.xml";
    WriteBytes(name, "x");
    QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The other user needs the execute permission on the folders along the path; without it the
    // file could not even be looked up, and a missing file counts as writable.
    QFile::setPermissions(env.Home(), QFile::permissions(env.Home()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    const QString expected = "Unable to write to file:\r\r" + name +
                             "\r\rEither the file is on a read-only medium such as a CD,\r"
                             "or the file is locked by another application.";
    // Returns 0 when everything fits and 1 otherwise, so the same check can run directly or as the
    // exit code of a child, where a failed QCOMPARE would not reach the parent's test result.
    auto check = [&] {
        QString seen;
        // Starts with a type other than the expected one, so a dialog that never appears cannot
        // pass as an error box.
        TMsgDlgType type = mtInformation;
        // Stands in for the user: it keeps the text and type of the dialog and answers OK at once.
        const DialogHandler previous = SetDialogHandler([&](const DialogRequest& r) {
            seen = r.text;
            type = r.type;
            return DialogReply{mrOk, QString()};
        });
        const bool result = EnsureWritable(name);
        // Needed for the direct call, where the handler refers to local variables that are gone
        // once check returns.
        SetDialogHandler(previous);
        return !result && seen == expected && type == mtError ? 0 : 1;
    };
    // Root may change the mode of any user's file, so the failure can be shown only after root has
    // been given up.
    if (geteuid() == 0)
        QCOMPARE(RunAsNobody(check), 0);
    else
        QCOMPARE(check(), 0);
    // The failed attempt must leave the mode as it was.
    QVERIFY(!(QFile::permissions(name) & QFileDevice::WriteOwner));
}

void TestLib::fileInUse() {
    TestEnv env;
    const QString name = env.MakeFolder("u") + "/race.xml";
    QVERIFY(!FileInUse(name)); // missing
    WriteBytes(name, "x");
    QVERIFY(!FileInUse(name));

    // An flock() held through another open file.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR);
    QVERIFY(fd >= 0);
    // An flock belongs to the open file, not to the process, so a lock taken here conflicts with a
    // second open of the same file in this process. LOCK_NB makes the call fail at once instead of
    // waiting.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QVERIFY(FileInUse(name));
    ::flock(fd, LOCK_UN);
    QVERIFY(!FileInUse(name)); // open but unlocked is not in use
    ::close(fd);

    // A POSIX record lock held by another process.
    int ready[2], release[2];
    // Two pipes set the order: through ready the child reports that it has tried the lock, and
    // through release the parent tells it to finish.
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(release), 0);
    const QByteArray path = QFile::encodeName(name);
    // A process does not conflict with its own POSIX record locks, so a second process has to hold
    // this one.
    const pid_t pid = fork();
    // The child closes the pipe ends it does not use. Its copy of release[1] matters most: while
    // that is open, the read below would not see the end of the pipe and the child would wait
    // forever.
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int cfd = ::open(path.constData(), O_RDWR);
        // Zeroed, so start and length are 0; together with SEEK_SET, length 0 locks the file from
        // the beginning to its end, however long it grows.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // F_SETLK does not wait for a lock. Any failure, in opening or locking, is reported as
        // 'n', so the parent is not left waiting for an answer.
        const char ok = cfd >= 0 && ::fcntl(cfd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1)
            _exit(2);
        // The value is not used; waiting here keeps the process alive, and with it the lock.
        char c;
        (void)!::read(release[0], &c, 1); // returns when the parent closes its end
        _exit(0);
    }
    // After this the parent closes its copy of ready[1], so that its read ends with 0 bytes, and
    // does not hang, if the child dies before reporting.
    QVERIFY(pid > 0);
    ::close(ready[1]);
    ::close(release[0]);
    char ok = 0;
    // Waits until the child has reported, so FileInUse is not asked before the lock is in place.
    QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
    QCOMPARE(ok, 'y');
    // The result is kept and checked after the child has ended. A failing QVERIFY here would leave
    // the slot with the pipe still open and the child still waiting.
    const bool heldByChild = FileInUse(name);
    ::close(release[1]);
    ::close(ready[0]);
    int status = 0;
    // The record lock goes when its process ends, so waiting for the child must come before the
    // last check.
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(heldByChild);
    QVERIFY(!FileInUse(name));
}

// Starts the tests with a core application and no GUI, so no display is needed; dialogs are
// answered by the handlers the tests install.
QTEST_GUILESS_MAIN(TestLib)
#include "tst_lib.moc"
