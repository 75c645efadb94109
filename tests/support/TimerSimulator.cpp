/*
 * Builds the bytes a timer sends for an impulse or a net time, and carries them to a file
 * descriptor or to TCP clients on loopback. The line builders choose by connection kind first and
 * by model second, and share small formatters that pad numbers and split a time in milliseconds
 * into its parts. The server half gathers its sockets from the event loop, so a test has to wait
 * for a client before it sends.
 */
#include "support/TimerSimulator.h"

#include <QElapsedTimer>
#include <QTest>
#include <cerrno>
#include <unistd.h>

namespace {

QByteArray Number(qint64 n, int width, char fill = '0') {
    // The last argument cuts a text longer than the width, keeping its left end: at width 3, 7
    // gives "007" and 1234 gives "123". The fields after it therefore stay in their columns.
    return QByteArray::number(n).rightJustified(width, fill, true);
}

// "hh:mm:ss.ttt"
QByteArray TimeText(qint32 ms) {
    // For example 37425678 ms: 10 hours, 623 % 60 = 23 minutes, 37425 % 60 = 45 seconds and 678
    // ms, giving "10:23:45.678".
    return Number(ms / 3600000, 2) + ':' + Number(ms / 60000 % 60, 2) + ':' + Number(ms / 1000 % 60, 2) + '.' +
           Number(ms % 1000, 3);
}

// "hhmmssttt"
QByteArray TimeDigits(qint32 ms) {
    return Number(ms / 3600000, 2) + Number(ms / 60000 % 60, 2) + Number(ms / 1000 % 60, 2) + Number(ms % 1000, 3);
}

QByteArray BibField(const QString& bib, int width, char fill) {
    // An empty bib becomes a field of fill characters, so the line keeps its length.
    return bib.toLatin1().rightJustified(width, fill, true);
}

// The TAG Heuer channel field: a blank and the digit for 1..9, two digits for 10..16.
QByteArray TagChannel(int channel) {
    return channel < 10 ? ' ' + Number(channel, 1) : Number(channel, 2);
}

QByteArray TagCP520Line(int channel, qint32 timeMs, const QString& bib, int extraMicro) {
    // The extra microseconds follow the milliseconds directly and make six decimals: 36000000 ms
    // with 7 extra ends in "10:00:00.000007".
    return "T " + (' ' + BibField(bib, 4, '0') + "     ") + TagChannel(channel) + ' ' + TimeText(timeMs) +
           Number(extraMicro, 3) + '\r';
}

QByteArray CP540Record(int channel, qint32 timeMs, const QString& bib) {
    return "TN " + BibField(bib, 4, ' ') + "      " + TagChannel(channel) + ' ' + TimeText(timeMs) + "00";
}

QByteArray CP540NetRecord(int bib, qint32 netMs) {
    return "RR      " + Number(bib, 4, ' ') + "    " + TimeText(netMs) + "00";
}

// The REI2 record: 41 characters ending in a blank, no other blank in it.
QByteArray RTProRecord(int channel, qint32 timeMs, const QString& bib, int extraMicro) {
    static const char* const codeB[8] = {"0000", "2550", "0010", "0020", "0030", "0040", "0050", "0060"};
    // Channel 1 takes entry 0 and channel 8 entry 7; the range check keeps other channels from
    // reading outside the table.
    const QByteArray code = channel >= 1 && channel <= 8 ? QByteArray(codeB[channel - 1]) : QByteArray("9999");
    // The fourth decimal is the hundreds digit of the microseconds: 456 / 100 % 10 = 4.
    return "000000" + BibField(bib, 3, '0') + "00000" + "9999" + code + TimeDigits(timeMs).left(6) +
           TimeDigits(timeMs).mid(6, 3) + Number(extraMicro / 100 % 10, 1) + "0000000" + "0" + ' ';
}

// The TIMY's line; it completes at its third decimal, the rest goes into the next buffer.
QByteArray TimyLine(int channel, qint32 timeMs, const QString& bib) {
    // Five blanks stand for a missing bib, as wide as the asterisk with four digits, so the
    // channel stays in its column.
    const QByteArray bibPart = bib.isEmpty() ? QByteArray(5, ' ') : '*' + BibField(bib, 4, '0');
    return bibPart + " C" + Number(channel - 1, 1) + "  " + TimeText(timeMs) + "0 00\r";
}

} // namespace

QByteArray TimerSimulator::Line(int channel, qint32 timeMs, const QString& bib, int extraMicro) const {
    // The network models have their own numbering, so this must be settled before the serial
    // switch below sees the model number.
    if (kind == Network) {
        switch (model) {
        case 1:
            return CP540Record(channel, timeMs, bib) + "\r\n";
        case 3:
            return RTProRecord(channel, timeMs, bib, extraMicro) + "\r\n";
        default:
            return {};
        }
    }
    // The bib is left out on purpose here: the USB line carries five blanks even when the caller
    // gives one.
    if (kind == USB)
        return TimyLine(channel, timeMs, QString());

    switch (model) {
    case 6:
    case 7: {
        // Both forms are three characters wide: channel 1 is "SZ ", channel 3 is "K02".
        const QByteArray code = channel == 1 ? QByteArray("SZ ") : 'K' + Number(channel - 1, 2);
        return BibField(bib, 4, '0') + ' ' + code + ' ' + TimeText(timeMs) + '\r';
    }
    case 9: {
        // Channels from 3 on count from 1 again, behind a blank: channel 3 is " 1".
        const QByteArray code = channel == 1   ? QByteArray("SZ")
                                : channel == 2 ? QByteArray("ZZ")
                                               : ' ' + Number(channel - 2, 1);
        return BibField(bib, 4, '0') + ' ' + code + "  " + TimeText(timeMs) + '\r';
    }
    case 8: {
        // Entry 0 is a filler so that the channel itself is the index: channel 2 sends '4',
        // channel 4 sends '2'.
        static const char codes[5] = {'?', '1', '4', '8', '2'};
        const char code = channel >= 1 && channel <= 4 ? codes[channel] : '?';
        return BibField(bib, 4, '0') + ' ' + code + ' ' + TimeText(timeMs) + '\r';
    }
    case 5:
    case 17:
        return ' ' + BibField(bib, 4, '0') + " C" + Number(channel - 1, 1) + "M " + TimeText(timeMs) + "0 00\r";
    case 15:
    case 21:
        return TimyLine(channel, timeMs, bib);
    case 1:
    case 2:
    case 14:
    case 16:
        return TagCP520Line(channel, timeMs, bib, extraMicro);
    case 20: {
        // Mark and number together tell the channels apart: 1 is R 1, 2 is R 2 and 3 is T 1.
        const char kindMark = channel == 3 ? 'T' : 'R';
        const char number = channel == 2 ? '2' : '1';
        return QByteArray("T ") + kindMark + ' ' + BibField(bib, 4, '0') + "   " + number + ' ' + TimeText(timeMs) +
               "   \r";
    }
    case 24:
        return '\n' + CP540Record(channel, timeMs, bib) + '\r';
    case 10:
    case 11:
    case 23: {
        static const char digits[6] = {'9', '0', '5', '1', '4', '2'};
        const char digit = channel >= 1 && channel <= 5 ? digits[channel] : '9';
        return BibField(bib, 3, '0') + "  0001  " + digit + "   " + TimeDigits(timeMs) + '\r';
    }
    case 18:
        return RTProRecord(channel, timeMs, bib, extraMicro);
    case 3:
        return "000" + Number(channel, 1) + ' ' + TimeDigits(timeMs) + '\r';
    default: // 0, 4, 13, 19
        return "0000" + Number(channel, 1) + TimeDigits(timeMs) + '\r';
    }
}

QByteArray TimerSimulator::NetTimeLine(int bib, qint32 netMs) const {
    if (kind == Network)
        return model == 2 ? CP540NetRecord(bib, netMs) + "\r\n" : QByteArray();
    // A DNF comes in as -1; raised to 0 it cannot put a minus sign into the digit fields. Model 22
    // still tells it by its "TA" prefix, taken from the unclamped value.
    const qint32 ms = qMax(0, netMs);
    switch (model) {
    case 12:
        // Hundredths are cut, not rounded: 83456 ms gives "01:23.45".
        return Number(bib, 3) + "C1 00000" + Number(ms / 60000, 2) + ':' + Number(ms / 1000 % 60, 2) + '.' +
               Number(ms % 1000 / 10, 2) + " 00\r";
    case 22:
        return (netMs < 0 ? QByteArray("TA") : QByteArray("R ")) + "0001" + Number(bib, 5, ' ') + "    " +
               TimeText(ms) + "   \r";
    case 25:
        return '\n' + CP540NetRecord(bib, netMs) + '\r';
    default:
        return {};
    }
}

QByteArray TimerSimulator::BoxMessage(int channel, qint32 timeMs, int extraMicro) {
    return TagCP520Line(channel, timeMs, QString(), extraMicro).chopped(1);
}

bool TimerSimulator::WriteLine(int fd, int channel, qint32 timeMs, const QString& bib) const {
    return WriteAll(fd, Line(channel, timeMs, bib));
}

bool TimerSimulator::WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A write may take just part of the bytes, so the loop goes on from where it stopped. An
        // interrupted call or a full buffer is tried again, which needs a reader at the other end
        // to make room.
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
    }
    return true;
}

LoopbackTimerServer::LoopbackTimerServer(QObject* parent) : QObject(parent) {
    connect(&server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = server.nextPendingConnection())
            clients << socket;
    });
}

bool LoopbackTimerServer::Listen(quint16 port) {
    return server.listen(QHostAddress::LocalHost, port);
}

bool LoopbackTimerServer::WaitForClient(int timeoutMS) {
    QElapsedTimer clock;
    clock.start();
    // The wait must run the event loop, since the newConnection slot that fills the list is called
    // from there.
    while (ClientCount() == 0 && clock.elapsed() < timeoutMS)
        QTest::qWait(5);
    return ClientCount() > 0;
}

int LoopbackTimerServer::ClientCount() const {
    int n = 0;
    for (const auto& client : clients)
        if (client && client->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

bool LoopbackTimerServer::Send(const QByteArray& bytes) {
    bool sent = false;
    for (const auto& client : clients) {
        if (!client || client->state() != QAbstractSocket::ConnectedState)
            continue;
        // A failed write ends the round at once, so clients later in the list get nothing.
        if (client->write(bytes) != bytes.size())
            return false;
        client->flush();
        sent = true;
    }
    return sent;
}

void LoopbackTimerServer::DropClients() {
    for (const auto& client : clients)
        if (client)
            client->disconnectFromHost();
    // Emptying the list makes the count 0 without waiting for the sockets to close. The server
    // goes on listening, so a client can connect again.
    clients.clear();
}
