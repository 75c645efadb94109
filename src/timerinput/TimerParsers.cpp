#include "timerinput/TimerParsers.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "timerinput/TimingScreen.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// A read-only view of a line with 1-based, checked positions. A position outside the line reads as NUL and
// marks the view, so a rule that read outside its line gives no impulse.
class LineView {
public:
    explicit LineView(const QByteArray& text) : text(text) {}
    int Length() const { return int(text.size()); }
    char At(int pos) {
        if (pos < 1 || pos > Length()) {
            outside = true;
            return '\0';
        }
        return text[pos - 1];
    }
    QByteArray Mid(int pos, int count) {
        QByteArray part;
        for (int i = 0; i < count; ++i)
            part.append(At(pos + i));
        return part;
    }
    bool Outside() const { return outside; }
    bool EndsWithCR() const { return !text.isEmpty() && text.back() == CR; }

private:
    const QByteArray& text;
    bool outside = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Value of a field that holds a value or a marker. noise: the field holds something other than digits,
// blanks and a leading minus (line noise, a letter): it reads 0, and a time field like that is no time.
struct Field {
    qint32 value = 0;
    bool negative = false;
    bool noise = false;
    bool blank = false; // nothing but blanks (or nothing at all)
};

// A time field that cannot be part of a time: negative, or not made of digits and blanks.
bool NotATime(const Field& f) {
    return f.negative || f.noise;
}

// Blanks and control characters (a line feed left from the line before) around a field's digits.
bool IsPadding(char c) {
    return quint8(c) <= quint8(' ');
}

// A whole-number field: blanks and control characters around the digits are ignored and an all-blank field is
// 0; a minus sign before the digits makes it negative; anything else (a CR or a letter among the digits) is not
// a number: it reads 0 and is marked as noise.
Field WholeField(const QByteArray& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsPadding(text[first]))
        ++first;
    while (last > first && IsPadding(text[last - 1]))
        --last;
    bool minus = false;
    if (first < last && text[first] == '-') {
        minus = true;
        ++first;
    }
    if (first == last)
        return {0, false, false, !minus};
    qint64 value = 0;
    for (qsizetype i = first; i < last; ++i) {
        if (!IsDigit(text[i]))
            return {0, false, true};
        value = value * 10 + (text[i] - '0');
        if (value > 999999999)
            return {};
    }
    return {minus ? qint32(-value) : qint32(value), minus && value != 0};
}

// A field of decimals (thousandths, hundredths, extra microseconds): a blank after its first digit stands for
// "0", so "78 " is 780, and an all-blank field is 0.
Field FractionField(QByteArray text) {
    qsizetype first = 0;
    while (first < text.size() && text[first] == ' ')
        ++first;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text[i] == ' ')
            text[i] = '0';
    return WholeField(text);
}

// A time field: as a whole-number field, but a control character other than the line ends in it is noise,
// so a flood of NUL bytes is no time at midnight.
Field TimeField(const QByteArray& text, bool fraction = false) {
    for (const char c : text)
        if (quint8(c) < quint8(' ') && c != CR && c != LF)
            return {0, false, true};
    return fraction ? FractionField(text) : WholeField(text);
}

qint32 DigitValue(char c) {
    return IsDigit(c) ? c - '0' : 0;
}

// The time of day read from a line, or why the line holds no time.
struct TimeRead {
    qint32 ms = 0;
    const char* fault = nullptr; // set when the line is no time
    explicit operator bool() const { return fault == nullptr; }
    qint32 operator*() const { return ms; }
};

constexpr const char* FieldFault = "not a timer line: a time field is negative or not digits";
constexpr const char* SeparatorFault = "not a timer line: a wrong separator between the time fields";
constexpr const char* BlankFault = "not a timer line: the time holds no digit";

// What may stand between two time fields that are not written together: the timer's separator (":" between
// hours, minutes and seconds; "." or "," before the decimals), or a blank where the timer leaves a field blank.
bool SeparatorFits(char c, bool beforeDecimals) {
    if (c == ' ')
        return true;
    return beforeDecimals ? c == '.' || c == ',' : c == ':';
}

// The separator between the field at `from` (two characters) and the next one at `next`: a layout with a
// character between them ("12:34") has one there, a layout with none ("1234") has none to check.
bool SeparatorBetween(LineView& v, int from, int next, bool beforeDecimals) {
    return next - from != 3 || SeparatorFits(v.At(from + 2), beforeDecimals);
}

// The time of day read from its fields (two characters each for h, m and s, the decimals as given; h 0 for a
// time without hours). No time when a field is negative or noise, when a separator between the fields is not
// the format's, or when no field holds a digit (a line of blanks is no time at midnight): such a line gives no
// impulse. A blank field among others reads 0.
TimeRead TimeOfDay(LineView& v, int h, int m, int s, int t, int decimals = 3) {
    const Field hours = h == 0 ? Field{0, false, false, true} : TimeField(v.Mid(h, 2));
    const Field minutes = TimeField(v.Mid(m, 2));
    const Field seconds = TimeField(v.Mid(s, 2));
    const Field fraction = TimeField(v.Mid(t, decimals), true);
    if (NotATime(hours) || NotATime(minutes) || NotATime(seconds) || NotATime(fraction))
        return {0, FieldFault};
    if ((h != 0 && !SeparatorBetween(v, h, m, false)) || !SeparatorBetween(v, m, s, false) ||
        !SeparatorBetween(v, s, t, true))
        return {0, SeparatorFault};
    if (hours.blank && minutes.blank && seconds.blank && fraction.blank)
        return {0, BlankFault};
    qint32 thousandths = fraction.value;
    for (int d = decimals; d < 3; ++d)
        thousandths *= 10;
    return {((hours.value * 60 + minutes.value) * 60 + seconds.value) * 1000 + thousandths};
}

// What a rule did with the buffer.
enum class Outcome {
    Wait,   // left for the next character
    Clear,  // the line is consumed (with or without an impulse)
    Reject, // the line gives no impulse and the buffer is left as it is (logged)
};

struct RuleResult {
    Outcome outcome = Outcome::Wait;
    std::optional<TimerImpulse> impulse;
    QString fault; // why a line was rejected
};

RuleResult Wait() {
    return {};
}
RuleResult Clear() {
    return {Outcome::Clear, std::nullopt, {}};
}
RuleResult Reject(const QString& fault) {
    return {Outcome::Reject, std::nullopt, fault};
}
RuleResult ReadOutside() {
    return Reject(QStringLiteral("timer line too short for the positions read"));
}
RuleResult NotATimeLine(const TimeRead& time) {
    return Reject(QString::fromLatin1(time.fault));
}

// A mapped impulse; channels outside 1..16 give none.
RuleResult Mapped(int channel, qint32 ms, const QString& bib, qint64 microTime) {
    if (channel < 1 || channel > 16)
        return Clear();
    return {Outcome::Clear, TimerImpulse{channel, ms, bib, microTime, 0}, {}};
}
RuleResult Mapped(int channel, qint32 ms, const QString& bib = {}) {
    return Mapped(channel, ms, bib, qint64(ms) * 1000);
}

// A net time for a bib; bibs below 1 give none.
RuleResult NetTime(qint32 bib, qint32 netMs, const QString& bibText = {}) {
    if (bib < 1)
        return Clear();
    return {Outcome::Clear, TimerImpulse{0, netMs, bibText, netMs < 0 ? 0 : qint64(netMs) * 1000, bib}, {}};
}

// The end of every rule once its fields are read: a position outside the line or a time that is none gives no
// impulse and says why; otherwise the impulse that `make` builds.
template <typename Make> RuleResult Checked(const LineView& v, const TimeRead& time, Make make) {
    if (v.Outside())
        return ReadOutside();
    if (!time)
        return NotATimeLine(time);
    return make();
}

// Where a time's fields stand, as places before the line's last character (L-k): hours (0 for a time without
// hours), minutes, seconds and the first decimal.
struct TimeAt {
    int h, m, s, t;
    int decimals = 3;
};

TimeRead TimeFromEnd(LineView& v, int L, const TimeAt& at) {
    return TimeOfDay(v, at.h == 0 ? 0 : L - at.h, L - at.m, L - at.s, L - at.t, at.decimals);
}

// --- Models whose line ends with CR and is read from its end --------------------------------------------------

// How one model's line is read: a line shorter than `shortest` is consumed without an impulse, and so is one
// without the model's record mark; the channel; where the time stands; where three extra decimals (the
// microseconds) stand, 0 for none.
struct EndRead {
    int shortest;
    bool (*marked)(LineView& v, int L); // nullptr: the model has no mark
    int (*channel)(LineView& v, int L);
    TimeAt time;
    int extra = 0;
};

RuleResult ReadFromEnd(const QByteArray& b, const EndRead& r) {
    LineView v(b);
    if (!v.EndsWithCR())
        return Wait();
    const int L = v.Length();
    if (L < r.shortest)
        return Clear();
    const bool marked = r.marked == nullptr || r.marked(v, L);
    if (v.Outside())
        return ReadOutside();
    if (!marked)
        return Clear();
    const int channel = r.channel(v, L);
    const TimeRead time = TimeFromEnd(v, L, r.time);
    const Field extra = r.extra == 0 ? Field{} : FractionField(v.Mid(L - r.extra, 3));
    return Checked(v, time, [&] {
        if (NotATime(extra))
            return NotATimeLine({0, FieldFault});
        return Mapped(channel, *time, {}, qint64(*time) * 1000 + extra.value);
    });
}

// The ALGE lines' "hh:mm:ss.ttt" just before the CR.
constexpr TimeAt AlgeTime{12, 9, 6, 3};
// The TAG Heuer and Timetech lines' "hh:mm:ss.ttt" before three more characters.
constexpr TimeAt TagTime{15, 12, 9, 6};
// Nine digits "hhmmssttt" just before the CR.
constexpr TimeAt DigitsTime{9, 7, 5, 3};

// ALGE S4: "SZ " is channel 1, "K01".."K15" are channels 2..16; "N" 14 places before the end is no impulse.
constexpr EndRead AlgeS4{15, [](LineView& v, int L) { return v.At(L - 14) != 'N'; },
                         [](LineView& v, int L) {
                             const QByteArray code = v.Mid(L - 16, 3);
                             if (code == "SZ ")
                                 return 1;
                             if (code[0] != 'K' || !IsDigit(code[1]) || !IsDigit(code[2]))
                                 return 0;
                             const int k = DigitValue(code[1]) * 10 + DigitValue(code[2]);
                             return k >= 1 && k <= 15 ? k + 1 : 0;
                         },
                         AlgeTime};

// ALGE S3: "1".."6" are channels 3..8, "SZ" channel 1 and "ZZ" channel 2.
constexpr EndRead AlgeS3{15, nullptr,
                         [](LineView& v, int L) {
                             const char c = v.At(L - 15);
                             if (c >= '1' && c <= '6')
                                 return c - '1' + 3;
                             if (c != 'Z')
                                 return 0;
                             const char before = v.At(L - 16);
                             return before == 'S' ? 1 : before == 'Z' ? 2 : 0;
                         },
                         AlgeTime};

// ALGE Comet, its line as the "AL" rewrite leaves it: a blank or "1" is channel 1, "4" 2, "8" 3, "2" 4.
constexpr EndRead AlgeComet{0, nullptr,
                            [](LineView& v, int L) {
                                const char c = v.At(L - 14);
                                return c == ' ' || c == '1' ? 1 : c == '4' ? 2 : c == '8' ? 3 : c == '2' ? 4 : 0;
                            },
                            AlgeTime};

// ALGE TdC8000 Plus: a blank or "?" 26 places before the end; "C0".."C9" are channels 1..10.
constexpr EndRead TdC8000Plus{27,
                              [](LineView& v, int L) {
                                  const char mark = v.At(L - 26);
                                  return mark == ' ' || mark == '?';
                              },
                              [](LineView& v, int L) {
                                  const QByteArray code = v.Mid(L - 20, 2);
                                  return code[0] == 'C' && IsDigit(code[1]) ? DigitValue(code[1]) + 1 : 0;
                              },
                              {16, 13, 10, 7}};

// The channel of the TAG Heuer lines: two characters when the first one reads as a number other than 0
// (channels 10..16), else the second one alone.
int TagChannel(LineView& v, int pos) {
    if (WholeField(QByteArray(1, v.At(pos))).value != 0)
        return WholeField(v.Mid(pos, 2)).value;
    return WholeField(QByteArray(1, v.At(pos + 1))).value;
}

// TAG Heuer CP 520/705 and PTB 605 with their "T " mark, the Timetech SKI PRO 3000 without: three extra decimals.
constexpr EndRead TagCP520{31, [](LineView& v, int L) { return v.Mid(L - 30, 2) == "T "; },
                           [](LineView& v, int L) { return TagChannel(v, L - 18); }, TagTime, 3};
constexpr EndRead SkiPro3000{31, nullptr, [](LineView& v, int L) { return TagChannel(v, L - 18); }, TagTime, 3};

// TAG Heuer 650: "T" 28 places before the end; receiver "R" 1 or 2, transmitter 1 is channel 3.
constexpr EndRead Tag650{28, [](LineView& v, int L) { return v.At(L - 28) == 'T'; },
                         [](LineView& v, int L) {
                             const bool receiver = v.At(L - 26) == 'R';
                             const bool first = v.At(L - 17) == '1';
                             return receiver ? (first ? 1 : 2) : (first ? 3 : 0);
                         },
                         TagTime};

// The other models: a channel digit (one place earlier on the TAG Heuer 503), then nine digits.
constexpr EndRead OtherModels{14, nullptr, [](LineView& v, int L) { return DigitValue(v.At(L - 10)); }, DigitsTime};
constexpr EndRead Tag503{14, nullptr, [](LineView& v, int L) { return DigitValue(v.At(L - 11)); }, DigitsTime};

RuleResult AlgeCometRule(const QByteArray& original) {
    if (!LineView(original).EndsWithCR())
        return Wait();
    if (original.size() < 15)
        return Clear();
    // A line with "AL" is rewritten so that the character before "AL" stands where the channel is read and the
    // twelve characters from four places after the "A" stand where the time is read. Any failure consumes the
    // line: a stale "AL" left in the buffer would rewrite the lines after it.
    const qsizetype al = original.indexOf("AL");
    if (al == 0)
        return Clear(); // nothing before "AL": no channel
    const QByteArray b =
        al > 0 ? QByteArray(7, 'x') + original[al - 1] + 'x' + original.mid(al + 4, 12) + CR : original;
    RuleResult result = ReadFromEnd(b, AlgeComet);
    if (result.outcome == Outcome::Reject)
        result.outcome = Outcome::Clear;
    return result;
}

RuleResult OtherRule(const QByteArray& original, int model) {
    if (!LineView(original).EndsWithCR())
        return Wait();
    QByteArray b = original;
    // The TAG Heuer 505 may send a NUL before the CR.
    if (model == 4 && b.size() >= 2 && b[b.size() - 2] == '\0')
        b = b.left(b.size() - 2) + CR;
    return ReadFromEnd(b, model == 3 ? Tag503 : OtherModels);
}

// --- ALGE TIMY, on the serial port and over USB ---------------------------------------------------------------

// The TIMY's record, its third decimal at `end`. It is complete once that decimal (or a blank or line end in its
// place) has arrived: the decimal point stands three places before `end`, and a "T" 14 places before it marks
// the timer's own text lines, which are never read (wait). Blanks and line ends among the decimals stand for
// "0" ("56.78" + CR is 56.780). The serial line may carry a bib: "*" and four digits before the channel.
RuleResult TimyRecord(QByteArray b, int end, bool withBib) {
    {
        LineView guard(b);
        if (guard.At(end - 3) != '.' || guard.At(end - 14) == 'T')
            return Wait();
    }
    for (int pos = end - 2; pos <= end; ++pos) {
        char& c = b[pos - 1];
        if (c == ' ' || c == CR || c == LF)
            c = '0';
    }
    LineView v(b);
    const int channel = DigitValue(v.At(end - 14)) + 1;
    const TimeRead time = TimeOfDay(v, end - 11, end - 8, end - 5, end - 2);
    QString bib;
    // The bib mark stands 21 places before the end; a shorter line carries no bib.
    if (withBib && end - 21 >= 1 && v.At(end - 21) == '*') {
        const Field number = WholeField(v.Mid(end - 20, 4));
        if (!number.negative)
            bib = QString::number(number.value);
    }
    return Checked(v, time, [&] {
        if (channel > 8)
            return Clear(); // the TIMY's channels 8 and 9
        return Mapped(channel, *time, bib);
    });
}

// The serial TIMY needs no line end: its rule runs after every character.
RuleResult TimyRule(const QByteArray& b) {
    if (b.size() < 16)
        return Wait();
    return TimyRecord(b, int(b.size()), true);
}

// --- Net times ------------------------------------------------------------------------------------------------

RuleResult TdC4000Rule(const QByteArray& b) {
    LineView v(b);
    const int L = v.Length();
    if (L < 19 || !v.EndsWithCR())
        return Wait();
    const char mark = v.At(L - 19);
    if (v.Outside())
        return ReadOutside();
    if (mark != 'C')
        return Wait();
    const Field bib = WholeField(v.Mid(L - 22, 3));
    // Minutes, seconds and hundredths: no hours field.
    const TimeRead net = TimeFromEnd(v, L, {0, 11, 8, 5, 2});
    return Checked(v, net, [&] { return NetTime(bib.value, *net); });
}

RuleResult TagNetTimesRule(const QByteArray& b) {
    LineView v(b);
    if (!v.EndsWithCR())
        return Wait();
    const int L = v.Length();
    if (L < 31)
        return Clear();
    const QByteArray record = v.Mid(L - 30, 2);
    if (record != "R " && record != "TA")
        return Clear();
    const Field bib = WholeField(v.Mid(L - 24, 5));
    const TimeRead net = record == "R " ? TimeFromEnd(v, L, TagTime) : TimeRead{-1}; // "TA": did not finish
    return Checked(v, net, [&] { return NetTime(bib.value, *net); });
}

// --- TAG Heuer CP 540/545/440, read from the start of the line ----------------------------------------------

// A CP 540 record: "TN" with channel, time and bib, or "RR" with a net time; positions from the start.
RuleResult CP540Record(const QByteArray& line, bool netTimes, bool netBibText) {
    LineView v(line);
    const QByteArray mark = v.Mid(1, 2);
    if (v.Outside() || mark != (netTimes ? "RR" : "TN"))
        return Clear();
    const TimeRead time = TimeOfDay(v, 17, 20, 23, 26);
    if (!netTimes) {
        const int channel = TagChannel(v, 14);
        const QString bib = QString::fromLatin1(v.Mid(4, 4)).trimmed();
        return Checked(v, time, [&] { return Mapped(channel, *time, bib); });
    }
    const Field bib = WholeField(v.Mid(9, 4));
    return Checked(v, time, [&] {
        return NetTime(bib.value, *time, netBibText && bib.value >= 1 ? QString::number(1000 + bib.value) : QString());
    });
}

RuleResult CP540Rule(const QByteArray& original, bool netTimes) {
    if (!LineView(original).EndsWithCR())
        return Wait();
    // A line that starts with the LF of the previous line end loses it; the length test counts it still.
    const int L = int(original.size());
    const QByteArray line = original.startsWith(LF) ? original.mid(1) : original;
    if (L < 31)
        return Clear();
    // These lines are read from their start: a rejected line left in the buffer would stand before the next
    // one and cost it too, so it is consumed.
    RuleResult result = CP540Record(line, netTimes, false);
    if (result.outcome == Outcome::Reject)
        result.outcome = Outcome::Clear;
    return result;
}

// --- MicroGate ----------------------------------------------------------------------------------------------

RuleResult RaceTime2Rule(const QByteArray& b, bool captureBibs) {
    LineView v(b);
    const int L = v.Length();
    if (L < 21 || !v.EndsWithCR())
        return Wait();
    if (v.At(L - 12) == 'Z')
        return Wait(); // kept in the buffer, not parsed
    static constexpr int Channels[10] = {1, 3, 5, 5, 4, 2, 5, 5, 5, 5};
    const int channel = Channels[DigitValue(v.At(L - 13))];
    const TimeRead time = TimeFromEnd(v, L, DigitsTime);
    QString bib;
    // The bib stands 24 places before the end; a shorter line carries none.
    if (captureBibs && L - 24 >= 1) {
        const Field number = WholeField(v.Mid(L - 24, 3));
        if (number.value > 0)
            bib = QString::number(number.value);
    }
    return Checked(v, time, [&] { return Mapped(channel, *time, bib); });
}

int RTProChannel(const QByteArray& codeA, const QByteArray& codeB) {
    static const char* const B[8] = {"0000", "2550", "0010", "0020", "0030", "0040", "0050", "0060"};
    for (int i = 0; i < 8; ++i)
        if (codeB == B[i])
            return i + 1;
    static const QList<QByteArray> A[4] = {{"1000", "1100", "1500"},
                                           {"1115", "1015", "1515"},
                                           {"1001", "1101", "1516", "1501", "1532"},
                                           {"1016", "1116", "1531", "1502", "1547"}};
    for (int i = 0; i < 4; ++i)
        if (A[i].contains(codeA))
            return i + 1;
    return 0;
}

// The REI2 record, its end at position `end` (the serial rule's last character, the network line's next to
// last). The fourth decimal gives the extra microseconds; the dual drag race adds a small random part so that
// equal times on both lanes still differ.
RuleResult RTProRecord(const QByteArray& b, int end, bool diagnosticsOn, QStringList& diagnostics) {
    LineView v(b);
    const int L = end;
    const QByteArray codeA = v.Mid(L - 26, 4);
    const QByteArray codeB = v.Mid(L - 22, 4);
    const int channel = RTProChannel(codeA, codeB);
    const Field h = TimeField(v.Mid(L - 18, 2));
    const Field m = TimeField(v.Mid(L - 16, 2));
    const Field s = TimeField(v.Mid(L - 14, 2));
    const Field t = TimeField(v.Mid(L - 12, 3), true);
    const Field bib = WholeField(v.Mid(L - 34, 3));
    int extra = 100 * DigitValue(v.At(L - 9));
    if (v.Outside())
        return ReadOutside();
    if (NotATime(h) || NotATime(m) || NotATime(s) || NotATime(t))
        return NotATimeLine({0, FieldFault});
    if (h.blank && m.blank && s.blank && t.blank)
        return NotATimeLine({0, BlankFault});
    if (TimingScreens::Showing(TimingScreenKind::DualDragCourse))
        extra += RandomInt(99);
    if (diagnosticsOn) {
        diagnostics << QStringLiteral("INSIDE!!!! TimerInString :") + QString::fromLatin1(b)
                    << QStringLiteral("ReiString :") + QString::fromLatin1(codeA)
                    << QStringLiteral("ReiString2 :") + QString::fromLatin1(codeB)
                    << QStringLiteral("Channel :") + QString::number(channel)
                    << QStringLiteral("Time :%1:%2:%3.%4")
                           .arg(h.value)
                           .arg(m.value, 2, 10, QChar(u'0'))
                           .arg(s.value, 2, 10, QChar(u'0'))
                           .arg(t.value, 3, 10, QChar(u'0'))
                    << QString();
    }
    const qint32 ms = ((h.value * 60 + m.value) * 60 + s.value) * 1000 + t.value;
    return Mapped(channel, ms, QString::number(qMax(0, bib.value)), qint64(ms) * 1000 + extra);
}

RuleResult RTProRule(const QByteArray& b, bool diagnosticsOn, QStringList& diagnostics) {
    LineView v(b);
    const int L = v.Length();
    if (L < 41 || v.At(L) != ' ' || !IsDigit(v.At(L - 1)))
        return Wait();
    return RTProRecord(b, L, diagnosticsOn, diagnostics);
}

// The rule of the model's family on the buffer.
RuleResult RunRule(int model, const QByteArray& buffer, bool captureBibs, bool diagnosticsOn,
                   QStringList& diagnostics) {
    switch (FamilyOfModel(model)) {
    case TimerFamily::AlgeS4:
        return ReadFromEnd(buffer, AlgeS4);
    case TimerFamily::AlgeS3:
        return ReadFromEnd(buffer, AlgeS3);
    case TimerFamily::AlgeComet:
        return AlgeCometRule(buffer);
    case TimerFamily::TdC8000Plus:
        return ReadFromEnd(buffer, TdC8000Plus);
    case TimerFamily::Timy:
        return TimyRule(buffer);
    case TimerFamily::TdC4000:
        return TdC4000Rule(buffer);
    case TimerFamily::TagCP520:
        return ReadFromEnd(buffer, TagCP520);
    case TimerFamily::SkiPro3000:
        return ReadFromEnd(buffer, SkiPro3000);
    case TimerFamily::Tag650:
        return ReadFromEnd(buffer, Tag650);
    case TimerFamily::TagNetTimes:
        return TagNetTimesRule(buffer);
    case TimerFamily::CP540:
        return CP540Rule(buffer, false);
    case TimerFamily::CP540NetTimes:
        return CP540Rule(buffer, true);
    case TimerFamily::RaceTime2:
        return RaceTime2Rule(buffer, captureBibs);
    case TimerFamily::RTPro:
        return RTProRule(buffer, diagnosticsOn, diagnostics);
    case TimerFamily::Other:
        break;
    }
    return OtherRule(buffer, model);
}

constexpr const char* Unit = "TimerParsers.cpp";

} // namespace

QString RawDataShownText(quint8 code) {
    const char c = char(code);
    if (c == ' ' || c == '.' || c == ':' || IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return QString(QLatin1Char(c));
    if (c == CR)
        return QStringLiteral("\r\n");
    if (code == 255)
        return {};
    return u'(' + QString::number(code) + u')';
}

QString RawDataShownText(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes)
        text += RawDataShownText(quint8(c));
    return text;
}

QString EscapeTimerText(const QString& text) {
    static const QString plain = QStringLiteral(" !#$%()*+,-./:=@[\\]^`~");
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letterOrDigit = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (letterOrDigit || plain.contains(c))
            escaped += c;
        else
            escaped += u'{' + QString::number(u) + u'}';
    }
    return escaped;
}

TimerFamily FamilyOfModel(int model) {
    using F = TimerFamily;
    static constexpr TimerFamily Families[SerialTimerModelCount] = {
        F::Other,   F::TagCP520,      F::TagCP520,   F::Other,  F::Other,       F::TdC8000Plus, // 0..5
        F::AlgeS4,  F::AlgeS4,        F::AlgeComet,  F::AlgeS3, F::RaceTime2,   F::RaceTime2,   // 6..11
        F::TdC4000, F::Other,         F::SkiPro3000, F::Timy,   F::TagCP520,    F::TdC8000Plus, // 12..17
        F::RTPro,   F::Other,         F::Tag650,     F::Timy,   F::TagNetTimes, F::RaceTime2,   // 18..23
        F::CP540,   F::CP540NetTimes,                                                           // 24, 25
    };
    return model >= 0 && model < SerialTimerModelCount ? Families[model] : F::Other;
}

TimerLineParser::TimerLineParser(int model) : model_(model) {
    buffer.reserve(BufferLength + 1);
}

std::optional<TimerImpulse> TimerLineParser::ProcessTimerChar(quint8 c) {
    if (c > 150)
        return std::nullopt;
    buffer.append(char(c));
    if (buffer.size() > BufferLength)
        buffer.remove(0, buffer.size() - BufferLength);

    if (diagnosticsOn && FamilyOfModel(model_) == TimerFamily::RTPro)
        diagnostics << QStringLiteral("TimerInString :") + EscapeTimerText(QString::fromLatin1(buffer));
    const RuleResult result = RunRule(model_, buffer, captureBibs, diagnosticsOn, diagnostics);
    if (result.impulse)
        impulseLine = buffer;
    if (result.outcome == Outcome::Clear)
        buffer.clear();
    if (!result.fault.isEmpty()) {
        WriteDebugLog(Unit, __LINE__, result.fault + QStringLiteral(" (model ") + QString::number(model_) + u')');
        fault = result.fault;
    }
    return result.impulse;
}

std::vector<TimerImpulse> TimerLineParser::ProcessTimerBytes(const QByteArray& bytes) {
    std::vector<TimerImpulse> impulses;
    for (const char c : bytes)
        if (auto impulse = ProcessTimerChar(quint8(c)))
            impulses.push_back(std::move(*impulse));
    return impulses;
}

std::optional<TimerImpulse> TimerLineParser::ProcessBoxMessage(const QByteArray& message) {
    buffer = message.right(BufferLength - 1);
    return ProcessTimerChar(quint8(CR));
}

QString TimerLineParser::TakeFault() {
    return std::exchange(fault, {});
}

QStringList TimerLineParser::TakeDiagnostics() {
    return std::exchange(diagnostics, {});
}

std::optional<TimerImpulse> LANTimerLineParser::ProcessLANTimerLine(const QByteArray& line) {
    RuleResult result;
    switch (model_) {
    case 1:
    case 2:
        result = CP540Record(line.startsWith(LF) ? line.mid(1) : line, model_ == 2, true);
        break;
    case 3:
        if (diagnosticsOn)
            diagnostics << QStringLiteral("TimerInString :") + EscapeTimerText(QString::fromLatin1(line));
        // The record ends one character before the line's end.
        result = RTProRecord(line, int(line.size()) - 1, diagnosticsOn, diagnostics);
        break;
    default:
        return std::nullopt;
    }
    if (!result.fault.isEmpty())
        WriteDebugLog(Unit, __LINE__,
                      result.fault + QStringLiteral(" (network model ") + QString::number(model_) + u')');
    return result.impulse;
}

QStringList LANTimerLineParser::TakeDiagnostics() {
    return std::exchange(diagnostics, {});
}

std::optional<TimerImpulse> ParseUSBTimyLine(const QByteArray& line) {
    if (line.size() < 4)
        return std::nullopt;
    // The last four characters are not part of the time: the record's third decimal stands before them.
    const QByteArray record = line.left(line.size() - 4);
    if (record.size() < 16)
        return std::nullopt;
    const RuleResult result = TimyRecord(record, int(record.size()) - 1, false);
    if (!result.fault.isEmpty())
        WriteDebugLog(Unit, __LINE__, QStringLiteral("USB line: ") + result.fault);
    return result.impulse;
}
