#pragma once
// The dual screens' models for tests: impulses go through the recorder and the real queue with a set clock (the
// SetClock of the single course fixture), the test-grid actions and every output call are recorded.

#include "SingleCourseFixture.h"
#include "timing/DualCourseModel.h"
#include "timing/DualDragCourseModel.h"

// The dual course or the drag race model, its test-grid actions recorded; whether a timer is there and whether
// one start impulse starts both lanes are the test's to say.
template <typename Model> class RecordingLanes : public Model {
public:
    QStringList actions; // "seq text"
    bool timerSet = true;
    bool commonStart = false;

protected:
    void SetTimeAction(qint32 seq, const QString& text) override {
        actions << QString::number(seq) + u' ' + text;
        Model::SetTimeAction(seq, text);
    }
    bool TimerSet() const override { return timerSet; }
    bool CommonStart() const override { return commonStart; }
};

using RecordingDualModel = RecordingLanes<DualCourseModel>;
using RecordingDragModel = RecordingLanes<DualDragCourseModel>;

class RecordingDualOutputs : public RecordingOutputs {
public:
    bool dualDSShowing = false;
    bool DualDSTimingShowing() const override { return dualDSShowing; }
    void LeftAddToQueue(const QString& bib) override { calls << QStringLiteral("LeftAdd ") + bib; }
    void RightAddToQueue(const QString& bib) override { calls << QStringLiteral("RightAdd ") + bib; }
    void LeftRemoveFromQueue(const QString& bib) override { calls << QStringLiteral("LeftRemove ") + bib; }
    void RightRemoveFromQueue(const QString& bib) override { calls << QStringLiteral("RightRemove ") + bib; }
    void SendToDak(int kind, const QString& text) override { calls << QStringLiteral("Dak%1 ").arg(kind) + text; }
};
