#pragma once
// The ports of a race timed in the running program: a TIMY timer on port 3 with its channels 1..4 as the inputs
// of the same number, and an Infomaster board (one line of 8 characters) on port 4, each on a pty pair whose far
// end the test drives and reads.

#include "platform/PortCatalog.h"
#include "race/SetDataPath.h"
#include "support/PtyPair.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"

#include <QString>

struct TimerAndBoardPorts {
    PtyPair timerPty, boardPty;
    // Lists both ports in the port catalog of the folder, opens them and maps the timer's channels in
    // mappingSet; false when a port is missing.
    bool Open(int mappingSet, const QString& folder = DataFolder) {
        if (!timerPty.ListAs(folder, 3, "timer") || !boardPty.ListAs(folder, 4, "board"))
            return false;
        Ports().Reload();
        PortChoices choices;
        choices.TimerPort = 3;
        choices.Model = TimerModel::TIMY;
        choices.SBPort = 4;
        choices.SBBaud = 9600;
        choices.SBDT = 10;
        const PortOutcome opened = TimerLink().ConfigurePorts(choices);
        if (!opened.TimerOpen || !opened.SBOpen)
            return false;
        TimerSettings().SetScoreboardType(21);
        for (int c = 1; c <= 4; ++c)
            TimerSettings().SetMappedInput(mappingSet, c, c);
        Recorder().TimerConnectionOpen = true;
        return true;
    }
    // What the board received until it has been quiet for 300 ms.
    QString Board() {
        QByteArray got;
        for (QByteArray part; !(part = boardPty.Receive(4096, 300)).isEmpty();)
            got += part;
        return QString::fromLatin1(got);
    }
};
