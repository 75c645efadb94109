#pragma once
// Answers dialogs in tests from a queue and records each one, so that nothing ever waits.
// A dialog with no answer queued fails the running test and takes its default button.

#include "platform/Dialogs.h"

#include <QList>

struct ScriptedAnswer {
    int result = mrOk;
    QString value;          // typed text or chosen file
    QString expectContains; // when not empty, the dialog's text must contain it
};

struct SeenDialog {
    DialogKind kind;
    TMsgDlgType type;
    QString text;
    QString caption;
    QString value;
};

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Queues the answer to the next dialog.
    DialogScript& Answer(int result, const QString& expectContains = QString());
    DialogScript& AnswerText(const QString& value, const QString& expectContains = QString());
    DialogScript& AnswerFile(const QString& fileName);
    DialogScript& Cancel();

    const QList<SeenDialog>& Seen() const { return seen; }
    QStringList Texts() const;
    int Pending() const { return int(queue.size()); }
    int Unexpected() const { return unexpected; }
    void Clear() { seen.clear(); }

private:
    DialogReply Reply(const DialogRequest& request);
    QList<ScriptedAnswer> queue;
    QList<SeenDialog> seen;
    int unexpected = 0;
    DialogHandler previous;
};
