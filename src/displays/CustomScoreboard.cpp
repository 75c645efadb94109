/*
 * Turns operator templates into scoreboard bytes: a template is expanded for a competitor slot,
 * its outer quotes are removed, control codes become characters, and the text is written to the
 * serial sink and, when checked, the UDP sink. Single texts go through SendTemplate, which works
 * with the shared CustomSBCompIndex and CustomSBTimeValue, so these must be set before the call.
 * Leader board pages are built by LeaderBoardTick, which keeps its place in LeaderPos and
 * LeaderTick between calls. One instance, made on first use, holds the port, the UDP target and
 * this state.
 */
#include "displays/CustomScoreboard.h"

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "race/CustomReportLanguage.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/Sort.h"
#include "race/TimingData.h"
#include "timerinput/TimerSettings.h"

#include <memory>

namespace {
const char* Unit = "CustomScoreboard";

// The competitor and clear texts go out only while the port's write buffer has more room than this.
constexpr qint64 MinFreeForText = 200;
constexpr qint32 TestTimeMs = 5025678; // 1:23:45.678

std::unique_ptr<CustomScoreboardOutput>& Instance() {
    static std::unique_ptr<CustomScoreboardOutput> instance;
    return instance;
}
} // namespace

// Codes are replaced from left to right in one pass, and a character put in is not read again:
// "#35.13." becomes "#13." and stays so, because the scan goes on behind the new "#".
std::optional<QString> ExpandControlCodes(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        const QChar mark = out[i];
        if (mark != u'#' && mark != u'$')
            continue;
        const qsizetype dot = out.indexOf(u'.', i + 1);
        // Counts the characters between the mark and the next dot: "#13." gives 2 and is a code,
        // "#1 of 2." gives 6 and stays text.
        const qsizetype digits = dot < 0 ? 0 : dot - i - 1;
        if (digits < 1 || digits > 3)
            continue;
        const QString code = out.mid(i + 1, digits);
        int value = 0;
        if (mark == u'#') {
            value = StrToIntSafe(code);
        } else {
            bool ok = false;
            value = code.toInt(&ok, 16);
            // toInt accepts a sign, so "$-1." would pass as a number without the two sign tests.
            if (!ok || code.startsWith(u'-') || code.startsWith(u'+'))
                return std::nullopt;
        }
        out.replace(i, digits + 2, QChar(char16_t(value)));
    }
    return out;
}

QByteArray UdpText(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Works on UTF-16 units, so a character stored as a surrogate pair gives two "?".
    for (const QChar c : text)
        bytes.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    return bytes;
}

CustomScoreboardOutput::CustomScoreboardOutput() {
    CustomSBSerial.setObjectName(QStringLiteral("CustomSBSerial"));
}

CustomScoreboardOutput::~CustomScoreboardOutput() = default;

const TimingDataType& CustomScoreboardOutput::Settings() const {
    return TimerSettings().Working();
}

ByteSink& CustomScoreboardOutput::Serial() {
    return serialReplaced ? *serialReplaced : serialSink;
}

ByteSink& CustomScoreboardOutput::Udp() {
    return udpReplaced ? *udpReplaced : udpSink;
}

void CustomScoreboardOutput::ChooseDisplay(bool leaderBoardData) {
    leaderBoard = leaderBoardData;
    if (leaderBoard) {
        LeaderPos = 1;
        // Tick 0 is a multiple of every freeze time, so the first LeaderBoardTick after the choice
        // sends a page.
        LeaderTick = 0;
    }
    emit LeaderBoardChanged(leaderBoard);
}

// The sink is given its address only here, so a target edited later is used from the next
// successful call on. The outcome is stored as well, which lets the start-up repeat the choice.
bool CustomScoreboardOutput::SetUdpChecked(bool checked) {
    const TimingDataType& s = Settings();
    // 70000 is clamped to 65535 and a negative number to 0, which counts as no port.
    const quint16 port = quint16(std::clamp(StrToIntSafe(s.CustomSBUDPPort), 0, 65535));
    if (checked && (s.CustomSBUDPIP.trimmed().isEmpty() || port == 0))
        checked = false;
    else if (checked)
        udpSink.SetTarget(s.CustomSBUDPIP.trimmed(), port);
    udpChecked = checked;
    TimerSettings().SetCustomSBUDPChecked(checked);
    return checked;
}

bool CustomScoreboardOutput::InUse() const {
    return (serialReplaced ? serialReplaced->IsOpen() : CustomSBSerial.Active()) || udpChecked;
}

bool CustomScoreboardOutput::ApplyCustomSBPort() {
    CustomSBSerial.Close();
    const TimingDataType& s = Settings();
    if (s.CustomSBPort != 0) {
        CustomSBSerial.PortNum = s.CustomSBPort;
        CustomSBSerial.DeviceName.clear();
    }
    CustomSBSerial.BaudRate = s.CustomSBBaud > 0 ? s.CustomSBBaud : 9600;
    CustomSBSerial.DataBits = s.CustomSBBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8;
    CustomSBSerial.StopBits = s.CustomSBStopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop;
    if (s.CustomSBParity == QLatin1String("None"))
        CustomSBSerial.Parity = QSerialPort::NoParity;
    else if (s.CustomSBParity == QLatin1String("Even"))
        CustomSBSerial.Parity = QSerialPort::EvenParity;
    else
        CustomSBSerial.Parity = QSerialPort::OddParity;
    // Port 0 means no port is wanted: it stays closed, and that is a success.
    if (s.CustomSBPort == 0)
        return true;
    CustomSBSerial.Open();
    return CustomSBSerial.Active();
}

std::optional<QString> CustomScoreboardOutput::Piece(const QString& templ, int slot) const {
    const QString text = StripSingleQuotes(ExpandReportFields(templ, QString(), QString(), QString(), slot));
    std::optional<QString> coded = ExpandControlCodes(text);
    if (!coded)
        WriteDebugLog(QString::fromLatin1(Unit), __LINE__, "EConvertError: not a hexadecimal code in " + text);
    return coded;
}

// Each output expands the template for itself. A serial port that is closed or short of room loses
// this text, since nothing is queued; UDP does not depend on the port.
void CustomScoreboardOutput::SendTemplate(const QString& templ) {
    // An empty text (an empty template, or any template after a definition error) sends nothing.
    ByteSink& serial = Serial();
    if (serial.IsOpen() && serial.FreeSpace() > MinFreeForText)
        if (const std::optional<QString> text = Piece(templ, CustomSBCompIndex); text && !text->isEmpty())
            serial.Write(ToCp1252(*text));
    if (udpChecked)
        if (const std::optional<QString> text = Piece(templ, CustomSBCompIndex); text && !text->isEmpty())
            Udp().Write(UdpText(*text));
}

void CustomScoreboardOutput::SendCustomScoreboardTime() {
    Guarded(Unit, __LINE__, [this] { SendTemplate(Settings().CustomSBTime); });
}

void CustomScoreboardOutput::SendClearText() {
    Guarded(Unit, __LINE__, [this] { SendTemplate(Settings().CustomSBClear); });
}

void CustomScoreboardOutput::SendTestTime() {
    // 5025678 ms is 3600000 + 1380000 + 45000 + 678. Time and slot stay set after the test.
    CustomSBTimeValue = TestTimeMs;
    CustomSBCompIndex = 1;
    SendCustomScoreboardTime();
}

void CustomScoreboardOutput::FollowBoard(const QString& bib, qint32 timeMs) {
    Guarded(Unit, __LINE__, [&] {
        int slot = 0;
        if (!FindCompetitor(bib, slot))
            return;
        // Set also while the leader board is shown, so a return to the competitor display starts
        // from the latest competitor. An unknown bib has returned above and changes nothing.
        CustomSBCompIndex = slot;
        CustomSBTimeValue = timeMs;
        if (!leaderBoard)
            SendCustomScoreboardTime();
    });
}

void CustomScoreboardOutput::LeaderBoardTick() {
    Guarded(Unit, __LINE__, [this] {
        const TimingDataType& s = Settings();
        // At least 1, because the remainder below cannot be taken by 0. With 10, pages fall on
        // ticks 0, 10 and 20.
        const int freeze = std::max(1, s.CustomSBLFreeze);
        if (LeaderTick % freeze != 0) {
            ++LeaderTick;
            return;
        }
        const int count = Race.NumComps;
        // LeaderTick is not advanced here, so the next tick tries again and the first page need
        // not wait a whole freeze time.
        if (count == 0)
            return;
        int withFinal = 0;
        int withRun1 = 0;
        for (int i = 1; i <= count; ++i) {
            if (ResultTime(Race.Comp[i], FinalRun) != 0)
                ++withFinal;
            else if (ResultTime(Race.Comp[i], 1) != 0)
                ++withRun1;
        }
        const auto hasFinal = [](int slot) { return ResultTime(Race.Comp[slot], FinalRun) != 0; };
        const auto hasRun1 = [](int slot) { return ResultTime(Race.Comp[slot], 1) != 0; };
        // Back to the top when the page would start behind the list or on a slot without the
        // result being ranked. With 12 finals and 5 per page, pages start at 1, 6 and 11; then 16
        // is past the end and becomes 1.
        if (LeaderPos < 1 || LeaderPos > count || (withFinal > 0 && !hasFinal(LeaderPos)) ||
            (withFinal == 0 && withRun1 > 0 && !hasRun1(LeaderPos)))
            LeaderPos = 1;
        // Sorting is done only at the start of a cycle; the later pages do not sort again. Without
        // any result the list keeps its present order.
        if (LeaderPos == 1) {
            if (withFinal > 0)
                SortByResult(FinalRun, 1, count, true);
            else if (withRun1 > 0)
                SortByResult(1, 1, count, true);
        }
        // At least 1, or LeaderPos would stay on the same page.
        const int perPage = std::max(1, s.CustomSBLNum);
        QString page;
        bool failed = false;
        const auto add = [&](const QString& templ, int slot) {
            const std::optional<QString> piece = Piece(templ, slot);
            if (!piece)
                failed = true;
            else
                page += *piece;
        };
        add(s.CustomSBLStart, 1);
        for (int c = LeaderPos; c < LeaderPos + perPage; ++c) {
            const bool ranked = c <= count && (withFinal == 0 || hasFinal(c)) && (withRun1 == 0 || hasRun1(c));
            add(ranked ? s.CustomSBLData : s.CustomSBLAlt, c);
        }
        add(s.CustomSBLEnd, 1);
        // One failed piece drops the whole page on both outputs. The position still moves on
        // below, so the page is not repeated.
        if (!failed && !page.isEmpty()) {
            const QByteArray bytes = ToCp1252(page);
            ByteSink& serial = Serial();
            if (serial.IsOpen() && bytes.size() < serial.FreeSpace())
                serial.Write(bytes);
            if (udpChecked)
                Udp().Write(UdpText(page));
        }
        LeaderPos += perPage;
        ++LeaderTick;
    });
}

CustomScoreboardOutput& CustomScoreboard() {
    if (!Instance())
        Instance() = std::make_unique<CustomScoreboardOutput>();
    return *Instance();
}

// Destroys the instance: references to it become invalid and connections to its signal end. The
// next CustomScoreboard() call makes a new one.
void ResetCustomScoreboard() {
    Instance().reset();
}
