#pragma once
// Answers dialogs in tests from a queue and records each one, so that nothing ever waits.
// A dialog with no answer queued fails the running test and takes its default button. A question that does not
// wait (AskOpenQuestion) is answered from the same queue at once, unless the queued entry holds it open: then it
// stays open until the test answers it (AnswerHeld) or the program closes it.

#include "platform/Dialogs.h"

#include <QList>
#include <memory>

struct ScriptedAnswer {
    int result = mrOk;
    QString value;          // typed text or chosen file
    QString expectContains; // when not empty, the dialog's text must contain it
    bool hold = false;      // an open question stays open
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
    // The next dialog is an open question that stays open.
    DialogScript& Hold(const QString& expectContains = QString());
    // The questions held open that are still open (the program closes some itself).
    int HeldOpen() const;
    // Answers the oldest held question that is still open (fails the test when there is none).
    void AnswerHeld(int result);

    const QList<SeenDialog>& Seen() const { return seen; }
    QStringList Texts() const;
    int Pending() const { return int(queue.size()); }
    int Unexpected() const { return unexpected; }
    void Clear() { seen.clear(); }

private:
    DialogReply Reply(const DialogRequest& request);
    void Question(const std::shared_ptr<OpenQuestion>& question);
    QList<ScriptedAnswer> queue;
    QList<std::shared_ptr<OpenQuestion>> held;
    OpenQuestionHandler previousQuestions;
    QList<SeenDialog> seen;
    int unexpected = 0;
    DialogHandler previous;
};
