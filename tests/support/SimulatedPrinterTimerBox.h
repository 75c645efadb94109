#pragma once
// A printer-timer box for tests: installed over the library while it lives, it opens on the ports it is told
// of, hands out the messages queued for it, and records every call in order ("Open 5", "EnableMessage -1",
// "GetMessageCount", "GetMessage", "WriteToPrinter Text...", "Close").

#include "timerinput/PrinterTimerBox.h"

#include <QList>
#include <QStringList>

class SimulatedPrinterTimerBox : public PrinterTimerBoxLibrary {
public:
    SimulatedPrinterTimerBox();
    ~SimulatedPrinterTimerBox() override;

    qint32 PTB_Open(int port) override;
    void PTB_EnableMessage(qint32 handle, qint32 value) override;
    void PTB_Close(qint32 handle) override;
    qint32 PTB_GetMessageCount(qint32 handle) override;
    bool PTB_GetMessage(qint32 handle, PTBMessageBuffer& buffer) override;
    void PTB_WriteToPrinter(qint32 handle, const PTBLine& line) override;
    void PTB_WriteToLine(qint32 handle, const PTBLine& line) override;
    void PTB_SetDateTime(qint32 handle, const PTBDateTime& dateTime) override;
    void PTB_ClearMemory(qint32 handle) override;

    QList<int> presentPorts{5}; // ports a box answers on
    QList<QByteArray> messages; // waiting messages
    bool failGetMessage = false;
    QStringList calls;
    qint32 openHandle = 0;

private:
    PrinterTimerBoxLibrary* previous = nullptr;
    qint32 nextHandle = 100;
};
