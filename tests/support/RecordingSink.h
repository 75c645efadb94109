#pragma once
// A byte sink that keeps every write: open and with room unless a test says otherwise; a write larger than
// the room, or to a closed sink, is refused whole, as a port's sink refuses it.

#include "platform/ByteSinks.h"

#include <QByteArray>
#include <QList>

class RecordingSink : public ByteSink {
public:
    bool IsOpen() const override { return open; }
    qint64 FreeSpace() const override { return free; }
    bool Write(const QByteArray& bytes) override {
        if (!open || bytes.size() > free)
            return false;
        writes << bytes;
        return true;
    }
    QByteArray All() const { return writes.join(); }
    bool open = true;
    qint64 free = 4096;
    QList<QByteArray> writes;
};
