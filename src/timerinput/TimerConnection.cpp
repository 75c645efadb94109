/*
 * Links the timer and scoreboard ports to the impulse recorder. ConfigurePorts puts the chosen
 * ports and model into the working settings and opens or closes the links to match. Serial bytes,
 * messages polled from the printer-timer box and whole network lines then pass through one parser
 * object, and Deliver hands the impulses to Recorder(); key-pad records skip the parser.
 * AddRawData keeps the received text up to a line limit. CheckReopen, meant to be called at a
 * steady tick, deals with ports found closed, and a ReopenState for each port remembers a refusal.
 */
#include "timerinput/TimerConnection.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "timerinput/ImpulseJournal.h"
#include "timerinput/KeyPadDriver.h"
#include "timerinput/KeyPadRecords.h"
#include "timerinput/LANTimer.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerParsers.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimerSettings.h"

bool PortsConfigured = false;

namespace {
const char* Unit = "TimingTest";

// Only the capital letters E and O select a parity; any other character, a null one included,
// means none.
QSerialPort::Parity ParityOf(QChar parity) {
    if (parity == u'E')
        return QSerialPort::EvenParity;
    if (parity == u'O')
        return QSerialPort::OddParity;
    return QSerialPort::NoParity;
}
} // namespace

QString PTBOptionsCaption(int model) {
    switch (model) {
    case TimerModel::CP520:
    case TimerModel::PTB605:
    case TimerModel::PrinterTimerBox:
        return QStringLiteral("605/520/705 &Options");
    case TimerModel::S4:
    case TimerModel::S4Modified:
        return QStringLiteral("Change S4 Baud Rate");
    case TimerModel::SRT1000:
        return QStringLiteral("SRT 1000 &Options");
    default:
        return QString();
    }
}

TimerConnection::TimerConnection() {
    // The parser must exist before the signals are connected, because TimerSerialRxChar uses it
    // without a null check.
    RenewParser();
    connect(&TimerSerial, &SerialLink::RxChar, this,
            [this] { Guarded(Unit, __LINE__, [this] { TimerSerialRxChar(); }); });
    connect(&TimerSerial, &SerialLink::LinkLost, this, [this] { UpdateConnectionFlag(); });
    connect(&Recorder(), &TimerRecorder::RawDataLine, this, &TimerConnection::AddRawData);
    // The parser's options follow the settings as they change, so a box takes effect with the next byte.
    connect(&TimerSettings(), &TimerSettingsModel::changed, this, [this](const QString& key) {
        if (key == TimerKey::RaceTime2CaptureStarts || key == TimerKey::All)
            PushParserOptions();
    });
}

TimerConnection::~TimerConnection() = default;

// The old parser is passed in while it is still alive, so the new one can copy its buffer; the
// assignment destroys it afterwards. The new parser starts without options, hence the push.
void TimerConnection::RenewParser() {
    parser = MakeTimerByteParser(TimerSettings().Working(), parser.get());
    PushParserOptions();
}

void TimerConnection::UseParser(std::unique_ptr<TimerByteParser> replacement) {
    parser = std::move(replacement);
    PushParserOptions();
}

void TimerConnection::PushParserOptions() {
    // The parser is null for a moment in ResetTimerLink, which passes nullptr through UseParser
    // before it makes a new one.
    if (parser)
        parser->SetCaptureBibs(TimerSettings().Working().RaceTime2CaptureStarts);
}

ByteSink& TimerConnection::TimerPortSink() {
    return replacedTimerSink ? *replacedTimerSink : timerPortSink;
}

// Writes the code when the serial port is open and the selected model is among those given;
// otherwise the call does nothing, so callers need not test either condition.
void TimerConnection::SendOpenCode(std::initializer_list<int> models) {
    if (!TimerSerial.Active())
        return;
    const int index = TimerSettings().Working().Index;
    if (std::find(models.begin(), models.end(), index) != models.end())
        TimerPortSink().Write(QByteArray(1, char(17))); // DC1
}

// Brings the recorder's flag in line with the real state and signals only a change, so it can be
// called after any step that may have opened or closed something. The box has its own connected
// flag, because it is not reached through TimerSerial.
void TimerConnection::UpdateConnectionFlag() {
    const int model = TimerSettings().Working().Index;
    const bool open = model == TimerModel::PrinterTimerBox ? PTBConnected : TimerSerial.Active();
    if (open != Recorder().TimerConnectionOpen) {
        Recorder().TimerConnectionOpen = open;
        emit TimerConnectionChanged(open);
    }
}

// Copies the model's row into the serial port's settings without opening the port; ConfigurePorts
// does that later. The model must be a valid index into ExternalTimers(). Data bits other than 7
// become 8, and stop bits other than 2 become 1.
void TimerConnection::ApplyTimerLineSettings(int model) {
    const ExternalTimerType& row = ExternalTimers()[model];
    const qint32 baud = TimerBaud(row);
    const QSerialPort::Parity parity = ParityOf(row.Parity);
    const auto bits = TimerDataBits(row) == 7 ? QSerialPort::Data7 : QSerialPort::Data8;
    const auto stop = TimerStopBits(row) == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    const bool differs = TimerSerial.BaudRate != baud || TimerSerial.Parity != parity || TimerSerial.DataBits != bits ||
                         TimerSerial.StopBits != stop;
    // The line settings go in before the port opens: an open port with other settings is opened again.
    if (differs && TimerSerial.Active())
        TimerSerial.Close();
    TimerSerial.BaudRate = baud;
    TimerSerial.Parity = parity;
    TimerSerial.DataBits = bits;
    TimerSerial.StopBits = stop;
}

// Applies the choices of the set-up window in a fixed order: settings and model first, then line
// settings, the timer's port, the scoreboard's port and last the connection flag. The later steps
// read the model and port back through timing, so they depend on the setters having run. A port
// that cannot be opened is reported in a message, and the outcome tells the caller which one was
// refused.
PortOutcome TimerConnection::ConfigurePorts(const PortChoices& choices) {
    // The message boxes below can let ticks through; CheckReopen returns at once while this is set
    // and so does not touch a half-configured port.
    BusyGuard busy(configuring);
    TimerSettingsModel& settings = TimerSettings();
    const TimingDataType& timing = settings.Working();
    PortOutcome out;

    // The timer has priority on a shared port, so the scoreboard lets go of it before the timer
    // tries to open it.
    if (choices.TimerPort == choices.SBPort && SBSerial.Active())
        SBSerial.Close();
    settings.SetTimerPort(choices.TimerPort);

    if (choices.Model != timing.Index) {
        out.ModelChanged = true;
        settings.SetTimerModel(choices.Model);
        // Leaving the box closes it; going to the box or the SRT1000 closes the serial port, since
        // neither of those is reached through TimerSerial.
        if (PTBConnected && choices.Model != TimerModel::PrinterTimerBox)
            ClosePrinterTimerBox();
        else if ((choices.Model == TimerModel::PrinterTimerBox || choices.Model == TimerModel::SRT1000) &&
                 TimerSerial.Active())
            TimerSerial.Close();
        // The model's own input mapping replaces the current one only on a change of model, so
        // configuring the same model again keeps a mapping the user has altered.
        settings.SetMapping(ExternalTimers()[choices.Model].Map);
        RenewParser();
    }

    settings.SetScoreboardPort(choices.SBPort);
    settings.SetScoreboardBaud(choices.SBBaud);
    settings.SetWorldCup(choices.SBWC);
    settings.SetOnly2ndRun(choices.SBOnly2nd);
    settings.SetDisplayTime(choices.SBDT);

    ApplyTimerLineSettings(timing.Index);

    // A question about the port as it was configured goes: the choices are the answer.
    CloseTimerQuestion();
    // The reset must come before WaitForTimerPort below, which writes its own state into
    // timerReopen.
    timerReopen = ReopenState();
    if (timing.Port == 0) {
        // "none" closes whatever the timer was reached through, the printer-timer box included.
        TimerSerial.Close();
        TimerSerial.PortNum = 0;
        ClosePrinterTimerBox();
    } else {
        if (TimerSerial.PortNum != timing.Port) {
            TimerSerial.Close();
            TimerSerial.PortNum = timing.Port;
        }
        // With KeepAbsentTimerPort a port that is not plugged in is no error: the setting stays,
        // no message comes, and the tick watches for the port to appear.
        const bool absent = choices.KeepAbsentTimerPort && !Ports().PortPresent(timing.Port);
        if (absent) {
            out.TimerAbsentKept = true;
            WaitForTimerPort();
        } else if (timing.Index == TimerModel::PrinterTimerBox) {
            // A box open on another port is closed, so that the port change takes effect.
            if (PTBConnected && PTBPort != timing.Port)
                ClosePrinterTimerBox();
            if (!PTBConnected)
                OpenPrinterTimerBox(timing.Port);
        } else if (timing.Index == TimerModel::SRT1000) {
            out.SummitModel = true;
        } else if (!TimerSerial.Active()) {
            TimerSerial.Open();
        }
        // The box is judged by its handle and an ordinary timer by its open port. The SRT1000
        // cannot fail here, as its driver is started elsewhere.
        const bool failed = !absent && ((timing.Index == TimerModel::PrinterTimerBox && PTBHandle == 0) ||
                                        (timing.Index != TimerModel::PrinterTimerBox &&
                                         timing.Index != TimerModel::SRT1000 && !TimerSerial.Active()));
        if (failed && timing.Index == TimerModel::PrinterTimerBox && !PTBLibrary().Available()) {
            // Not a missing port: the box cannot be reached here at all. The stored port is kept.
            MessageBeep();
            MessageDlg(QStringLiteral("The printer-timer box's library (model 16) is not available on this system, "
                                      "so the box cannot be used here.\r\rThe timer port %1 is kept.")
                           .arg(timing.Port),
                       mtError, mbOK);
        } else if (failed) {
            MessageBeep();
            MessageDlg(QStringLiteral("Serial Port %1 for Timer cannot be found").arg(timing.Port), mtError, mbOK);
            // The port box shows "none", and the settings say so: no timing screen takes this for a timer.
            out.TimerRefused = true;
            settings.SetTimerPort(0);
            TimerSerial.PortNum = 0;
        }
    }

    // The comparison uses the port that was asked for, so the scoreboard also stays closed when
    // the timer was just refused on that same port.
    if (choices.SBPort == 0 || choices.SBPort == choices.TimerPort) {
        SBSerial.Close();
    } else {
        const QSerialPort::Parity parity = choices.SBEvenParity ? QSerialPort::EvenParity : QSerialPort::NoParity;
        // Type "none" offers no baud rate; the port still opens (at 9600), so that a type can then be chosen.
        const int baud = choices.SBBaud > 0 ? choices.SBBaud : 9600;
        // An open port is closed only when its number, baud rate or parity changes; otherwise it
        // stays open and the scoreboard is not interrupted.
        if (SBSerial.Active() &&
            (SBSerial.PortNum != choices.SBPort || SBSerial.BaudRate != baud || SBSerial.Parity != parity))
            SBSerial.Close();
        SBSerial.PortNum = choices.SBPort;
        SBSerial.BaudRate = baud;
        SBSerial.Parity = parity;
        if (!SBSerial.Active())
            OpenScoreboardPort();
        if (!SBSerial.Active()) {
            MessageBeep();
            MessageDlg(QStringLiteral("Serial Port %1 for Scoreboard cannot be found").arg(choices.SBPort), mtError,
                       mbOK);
            out.SBRefused = true;
            settings.SetScoreboardPort(0);
        }
    }
    sbReopen = ReopenState();

    UpdateConnectionFlag();
    out.TimerOpen = (timing.Index == TimerModel::PrinterTimerBox && PTBConnected) || TimerSerial.Active();
    out.SBOpen = SBSerial.Active();
    PortsConfigured = true;
    return out;
}

// Opens whatever the current model needs, on the port number TimerSerial already holds; with
// number 0 it opens nothing. The result is the recorder's flag as just refreshed, so it is also
// true when the connection was open before the call.
bool TimerConnection::OpenTimerPort() {
    const TimingDataType& timing = TimerSettings().Working();
    if (TimerSerial.PortNum != 0) {
        if (timing.Index == TimerModel::PrinterTimerBox) {
            if (!PTBConnected)
                OpenPrinterTimerBox(TimerSerial.PortNum);
        } else if (timing.Index != TimerModel::SRT1000 && !TimerSerial.Active()) {
            TimerSerial.Open();
        }
    }
    UpdateConnectionFlag();
    return Recorder().TimerConnectionOpen;
}

bool TimerConnection::OpenScoreboardPort() {
    return SBSerial.Open();
}

// Adds received text in pieces of any size. Two copies grow side by side: RawDataText with the
// line ends, and rawLine with the unfinished line without them, which goes out through
// RawLineCompleted once it ends. rawLines has to equal the number of LFs in RawDataText, because
// the trimming below counts on it.
void TimerConnection::AddRawData(const QString& text) {
    if (text.isEmpty())
        return;
    // A flood without line ends (noise, NUL bytes) is broken into lines, so neither the text nor the window's
    // view holds one line without end.
    QString piece;
    piece.reserve(text.size());
    QStringList completed;
    for (const QChar c : text) {
        piece += c;
        if (c == u'\n') {
            ++rawLines;
            rawLineLength = 0;
            if (rawLine.endsWith(u'\r'))
                rawLine.chop(1);
            completed << std::exchange(rawLine, {});
        } else if (++rawLineLength >= RawDataLineLength) {
            // The forced line end goes into the text and is counted like a received one, which
            // keeps rawLines right.
            piece += QStringLiteral("\r\n");
            ++rawLines;
            rawLineLength = 0;
            rawLine += c;
            completed << std::exchange(rawLine, {});
        } else {
            rawLine += c;
        }
    }
    RawDataText += piece;
    // The oldest lines go, a tenth of the lines at a time so that a long run does not move the text every time.
    if (rawLines > RawDataLines + RawDataLines / 10) {
        qsizetype cut = 0;
        while (rawLines > RawDataLines) {
            cut = RawDataText.indexOf(u'\n', cut) + 1;
            --rawLines;
        }
        RawDataText.remove(0, cut);
        RawDataDropped += cut;
    }
    // The signals follow the update, so a receiver that reads RawDataText finds the new piece in
    // it and the old lines gone. RawDataDropped then already includes the characters cut from the
    // front.
    emit RawDataAppended(piece);
    for (const QString& line : completed)
        emit RawLineCompleted(line);
}

void TimerConnection::ClearRawData() {
    RawDataText.clear();
    RawDataDropped = 0;
    rawLines = 0;
    rawLineLength = 0;
    rawLine.clear();
    emit RawDataCleared();
}

namespace {
// The raw line is set before the loop so that the journal has it when the first impulse reaches
// the recorder. It is set with an empty list too, which replaces the line of an earlier delivery.
void Deliver(const QList<TimerImpulse>& impulses, const QString& rawLine) {
    ImpulseJournal::SetRawLine(rawLine);
    for (const TimerImpulse& impulse : impulses) {
        if (impulse.IsNetTime())
            Recorder().NetTimeFromTimer(impulse.NetTimeBib, impulse.TimeMs, impulse.MicroTime);
        else
            Recorder().TimeFromChannel(impulse.Channel, impulse.TimeMs, impulse.Bib, impulse.MicroTime);
    }
}
} // namespace

void TimerConnection::PassDiagnostics() {
    for (const QString& line : parser->TakeDiagnostics())
        emit DiagnosticsLine(line);
}

// Reads until the port has no more bytes and treats each byte in full before the next. Impulses
// therefore reach the recorder in the order of their lines, even when several lines arrive in one
// burst.
void TimerConnection::TimerSerialRxChar() {
    QString raw;
    QList<TimerImpulse> impulses;
    // While the diagnostics capture is on, the parser writes what it reads there too.
    const bool diagnostics = DefaultsControls.CaptureCheckBox;
    parser->SetDiagnostics(diagnostics);
    char c = 0;
    while (TimerSerial.ReadChar(c)) {
        raw += RawDataShownText(static_cast<quint8>(c));
        parser->ProcessTimerChar(c, impulses);
        if (diagnostics)
            PassDiagnostics();
        // TakeFault gives its text once, so it is asked after each byte; the refused line is shown
        // first and the reason in brackets below it.
        if (const QString fault = parser->TakeFault(); !fault.isEmpty()) {
            AddRawData(raw);
            raw.clear();
            AddRawData(QStringLiteral("[") + fault + QStringLiteral("]\r\n"));
        }
        if (!impulses.isEmpty()) {
            // The line's characters show before what became of it.
            AddRawData(raw);
            raw.clear();
            // ImpulseLine has to be read now, because it describes the last impulse and a later
            // byte may complete another. Latin-1 turns each byte into one character, so none is
            // lost.
            Deliver(impulses, QString::fromLatin1(parser->ImpulseLine()));
            impulses.clear();
        }
    }
    AddRawData(raw);
}

// True also means there was nothing to poll, because another model is chosen or the box has no
// handle. Messages fetched by a poll that reports failure are still processed before false is
// returned.
bool TimerConnection::PollBox() {
    if (TimerSettings().Working().Index != TimerModel::PrinterTimerBox || PTBHandle == 0)
        return true;
    QList<QByteArray> messages;
    const bool ok = PollPrinterTimerBox(messages);
    for (const QByteArray& message : messages) {
        AddRawData(QString::fromLatin1(message) + QStringLiteral("\r\n"));
        QList<TimerImpulse> impulses;
        parser->ProcessBoxMessage(message, impulses);
        Deliver(impulses, QString::fromLatin1(message));
    }
    return ok;
}

// Takes at most one record per call; device 0 means that none was waiting. The recorder is called
// before the record's line is added, so a line it sends through RawDataLine appears above it.
void TimerConnection::PollSummitKeyPads() {
    if (TimerSettings().Working().Index != TimerModel::SRT1000)
        return;
    qint32 device = 0, input = 0, timeMs = 0;
    CheckKeyPads(device, input, timeMs);
    if (device == 0)
        return;
    const KeyPadRecordResult record = SummitKeyPadRecord(device, input, timeMs);
    ImpulseJournal::SetRawLine(record.RawDataLine);
    if (record.Impulse)
        Recorder().TimeFromChannel(record.Impulse->Channel, record.Impulse->TimeMs, record.Impulse->Bib,
                                   record.Impulse->MicroTime);
    AddRawData(record.RawDataLine + QStringLiteral("\r\n"));
}

// Does not add the line to the raw data; ProcessNetworkLine does that before calling it. The line
// goes to the parser as received, with a trailing CR if there is one.
void TimerConnection::ProcessWholeLine(const QByteArray& line) {
    QList<TimerImpulse> impulses;
    const bool diagnostics = DefaultsControls.CaptureCheckBox;
    parser->SetDiagnostics(diagnostics);
    parser->ProcessLine(line, impulses);
    if (diagnostics)
        PassDiagnostics();
    Deliver(impulses, QString::fromLatin1(line));
}

void TimerConnection::ProcessNetworkLine(const QByteArray& line) {
    // The line as received (the per-byte rule of the serial ports is for finding a wrong baud rate, which a
    // network line cannot have); a CR before the LF is the line's end, shown once.
    QByteArray shownPart = line;
    if (shownPart.endsWith('\r'))
        shownPart.chop(1);
    AddRawData(FromCp1252(shownPart) + QStringLiteral("\r\n"));
    ProcessWholeLine(line);
}

// True for an ordinary serial timer that has a port and a model but is not open. The box and the
// SRT1000 are left out because a closed TimerSerial is their normal state.
bool TimerConnection::TimerPortClosed() const {
    const TimingDataType& timing = TimerSettings().Working();
    return timing.SerialLAN == TimerConnectionKind::Serial && timing.Port != 0 && timing.Index != 0 &&
           timing.Index != TimerModel::PrinterTimerBox && timing.Index != TimerModel::SRT1000 && !TimerSerial.Active();
}

// A network timer shows its client's status at any time, a serial one only a closed port; an empty
// text means there is nothing to report.
QString TimerConnection::TimerStatusText() const {
    if (TimerSettings().Working().SerialLAN == TimerConnectionKind::Network)
        return QStringLiteral("Timer: ") + LANTimerClient().Status();
    if (TimerPortClosed())
        return QStringLiteral("Timer: ") + PortCatalog::PortName(TimerSettings().Working().Port) +
               QStringLiteral(" closed");
    return QString();
}

void TimerConnection::ForgetReopenState() {
    CloseTimerQuestion();
    timerReopen = ReopenState();
    sbReopen = ReopenState();
}

// Puts the state where a No to a missing port would leave it. The user is not asked while the port
// is away; once a look finds it present, the question opens, and ten ticks later CheckReopen opens
// the port and closes the question by itself.
void TimerConnection::WaitForTimerPort() {
    timerReopen = ReopenState();
    timerReopen.declined = true;
    timerReopen.seenMissing = true;
}

bool TimerConnection::ShouldAsk(ReopenState& state, int port) {
    if (!state.declined)
        return true;
    // After No the question waits for the port to go and come back; presence is looked at once a second.
    if (++state.ticks % 10 != 0)
        return false;
    if (!Ports().PortPresent(port)) {
        state.seenMissing = true;
        return false;
    }
    // A port that was present all along, for instance one held by another program, does not bring
    // the question back; it must be seen missing first.
    if (!state.seenMissing)
        return false;
    state = ReopenState();
    return true;
}

bool TimerConnection::TimerQuestionOpen() const {
    return timerQuestion && timerQuestion->IsOpen();
}

void TimerConnection::CloseTimerQuestion() {
    // The member is emptied before Close runs, so code that is reached during the closing already
    // finds no open question.
    if (timerQuestion)
        std::exchange(timerQuestion, nullptr)->Close();
}

// Yes tries the port once more. If it is still closed, after either answer, the refusal is noted
// so that the next tick does not ask again. The port argument serves the presence check alone;
// OpenTimerPort uses the number in TimerSerial.
void TimerConnection::TimerReopenAnswered(int answer, int port, bool missingWhenAsked) {
    if (answer == mrYes) {
        if (TimerSerial.Active())
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__, QStringLiteral("TimerSerial already open."));
        else
            OpenTimerPort();
    }
    if (!TimerSerial.Active()) {
        timerReopen.declined = true;
        timerReopen.seenMissing = missingWhenAsked || !Ports().PortPresent(port);
    }
    // The set-up window and the timing screens show the port as closed.
    emit TimerConnectionChanged(TimerSerial.Active());
}

// One tick does one thing: it tends an open timer question, or asks about the timer, or asks about
// the scoreboard. The scoreboard therefore waits while the timer's question shows, and gets its
// turn once that is answered. Nothing happens before the first ConfigurePorts.
void TimerConnection::CheckReopen(int shownTimerPort, int shownSBPort) {
    if (asking || configuring || !PortsConfigured)
        return;
    const int model = TimerSettings().Working().Index;
    const bool timerPortWanted =
        shownTimerPort != 0 && model != TimerModel::PrinterTimerBox && model != TimerModel::SRT1000;
    if (TimerQuestionOpen()) {
        // While the question shows, the ticks go on; once the port is there again (looked at once a second) it
        // is opened and the question closes by itself.
        if (!timerPortWanted || TimerSerial.Active()) {
            CloseTimerQuestion();
        } else if (++questionTicks % 10 == 0 && Ports().PortPresent(shownTimerPort) && OpenTimerPort()) {
            CloseTimerQuestion();
            timerReopen = ReopenState();
            emit TimerConnectionChanged(true);
        }
        return;
    }
    if (timerPortWanted && !TimerSerial.Active() && ShouldAsk(timerReopen, shownTimerPort)) {
        // Missing when asked (it was unplugged): once it is present again, the question comes again, also when
        // it came back while the question showed.
        const bool missingWhenAsked = !Ports().PortPresent(shownTimerPort);
        questionTicks = 0;
        // The handle is kept before the answer can come: an answer given at once leaves it closed.
        std::shared_ptr<OpenQuestion> question = AskOpenQuestion(
            QStringLiteral("Serial Port for Timer (%1) could not be opened.").arg(shownTimerPort) +
                QStringLiteral("\r\r") + QStringLiteral("Try again?"),
            mtConfirmation, mbYesNo, [this, shownTimerPort, missingWhenAsked](int answer) {
                Guarded(Unit, __LINE__, [&] { TimerReopenAnswered(answer, shownTimerPort, missingWhenAsked); });
            });
        // An answer given inside AskOpenQuestion has already been handled by the callback; keeping
        // the closed handle would serve no purpose.
        if (question->IsOpen())
            timerQuestion = std::move(question);
        return;
    }
    if (shownSBPort != 0 && shownSBPort != shownTimerPort && !SBSerial.Active() && ShouldAsk(sbReopen, shownSBPort)) {
        // This question is modal and ticks can arrive while it shows; the guard makes them return
        // at once instead of opening a second one.
        BusyGuard busy(asking);
        const int answer =
            MessageDlg(QStringLiteral("Serial Port for Scoreboard (%1) could not be opened.").arg(shownSBPort) +
                           QStringLiteral("\r\r") + QStringLiteral("Try again?"),
                       mtConfirmation, mbYesNo);
        if (answer == mrYes) {
            if (SBSerial.Active())
                WriteDebugLog(QString::fromLatin1(Unit), __LINE__, QStringLiteral("SBSerial already open."));
            else
                OpenScoreboardPort();
        }
        if (!SBSerial.Active()) {
            sbReopen.declined = true;
            sbReopen.seenMissing = !Ports().PortPresent(shownSBPort);
        }
    }
}

// The link is made on the first call and lives until the program ends. Its constructor uses
// Recorder() and TimerSettings(), so those are created no later than this.
TimerConnection& TimerLink() {
    static TimerConnection link;
    return link;
}

// Returns the one link to its starting state without replacing the object, so connections made to
// its signals stay valid. The parser is dropped before RenewParser, which would otherwise carry
// the old receive buffer over.
void ResetTimerLink() {
    TimerConnection& link = TimerLink();
    link.TimerSerial.Close();
    link.TimerSerial.PortNum = 0;
    link.SBSerial.Close();
    link.SBSerial.PortNum = 0;
    ClosePrinterTimerBox();
    ResetLANTimerClient();
    ClearPrinterQueue();
    link.ClearRawData();
    link.ForgetReopenState();
    PortsConfigured = false;
    link.SetTimerPortSinkForTest(nullptr);
    link.UseParser(nullptr); // a fresh parser with an empty buffer
    link.RenewParser();
}

// Compares two port lists by content and not by position: before 3, 4 and now 4, 7 give 3 as
// removed and 7 as added. Each result keeps the order of the list it came from, and equal lists
// give two empty ones.
PortWatchChanges ComparePorts(const QList<int>& before, const QList<int>& now) {
    PortWatchChanges changes;
    for (int port : before)
        if (!now.contains(port))
            changes.Removed << port;
    for (int port : now)
        if (!before.contains(port))
            changes.Added << port;
    return changes;
}
