// The raw timer lines in the diagnostics capture of the running program: lines a simulated timer writes to a pty
// reach the capture while it is switched on in the "Capture Diagnostics" window, and none reach it while it is off.

#include "online/CaptureDiagnostics.h"
#include "online/Diagnostics.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "support/gui/RunningProgram.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerParsers.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimingTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {
constexpr qint32 T = 45296789; // 12:34:56.789
}

class TestTimerDiagnostics : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rawLinesReachTheCapture_data();
    void rawLinesReachTheCapture();
    void networkLinesReachTheCapture();

private:
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestTimerDiagnostics::init() {
    env = std::make_unique<TestEnv>();
    DialogScript script;
    program.Start(script);
}

void TestTimerDiagnostics::cleanup() {
    ResetTimerLink();
    program.Stop();
    env.reset();
}

namespace {
// A line as the raw data shows it, without its line end.
QString ShownLine(const QByteArray& line) {
    QString shown = RawDataShownText(line);
    if (shown.endsWith(QStringLiteral("\r\n")))
        shown.chop(2);
    return shown;
}
} // namespace

void TestTimerDiagnostics::rawLinesReachTheCapture_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("captured"); // lines the second timer line adds to the capture
    for (const int model : {int(TimerModel::TIMY), int(TimerModel::CP520), int(TimerModel::RaceTime2_1200)})
        QTest::addRow("model %d", model) << model
                                         << QStringList{
                                                ShownLine(TimerSimulator(TimerSimulator::Serial, model).Line(2, T))};
    // The REI2 record has no line end: its rule writes what it saw of every character and what it read.
    const QByteArray rei = TimerSimulator(TimerSimulator::Serial, TimerModel::REI2).Line(2, T);
    QTest::newRow("REI2") << int(TimerModel::REI2)
                          << QStringList{"TimerInString :" + QString::fromLatin1(rei),
                                         "INSIDE!!!! TimerInString :" + QString::fromLatin1(rei),
                                         "ReiString :9999",
                                         "ReiString2 :2550",
                                         "Channel :2",
                                         "Time :12:34:56.789"};
}

void TestTimerDiagnostics::rawLinesReachTheCapture() {
    QFETCH(int, model);
    QFETCH(QStringList, captured);
    PtyPair pty;
    QVERIFY(pty.Valid());
    QVERIFY(ConnectTimerOnPty(pty, DataFolder, model));
    TimerRecorder& recorder = Recorder();
    const TimerSimulator timer(TimerSimulator::Serial, model);

    // Capture off: the line is timed and the capture stays empty.
    DiagnosticsBuffer.clear();
    QVERIFY(pty.Send(timer.Line(2, T - 10000)));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.TimeSequence, 1, 3000);
    QTest::qWait(50);
    QVERIFY2(DiagnosticsBuffer.isEmpty(), qPrintable(DiagnosticsBuffer));

    // Switched on in the window, the next line stands in the capture.
    QVERIFY(CaptureDiagnosticsForm);
    CaptureDiagnosticsForm->CaptureCheckBox->setChecked(true);
    QVERIFY(pty.Send(timer.Line(2, T)));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.TimeSequence, 2, 3000);
    for (const QString& line : captured)
        QTRY_VERIFY2_WITH_TIMEOUT(DiagnosticsBuffer.split(u'\r').contains(line),
                                  qPrintable(line + QStringLiteral(" not in:\n") + DiagnosticsBuffer), 3000);
    CaptureDiagnosticsForm->CaptureCheckBox->setChecked(false);
}

// A network timer's line, read by the set-up window's network tick: the raw line and the lines the REI2 rule
// writes of it.
void TestTimerDiagnostics::networkLinesReachTheCapture() {
    LoopbackTimerServer timer;
    QVERIFY(timer.Listen());
    QVERIFY(TimingTestForm);
    TTimingTestForm& w = *TimingTestForm;
    w.TimerLANRadio->setChecked(true);
    w.TimerSerialRadioClick();
    w.LANTimerType->setCurrentIndex(3); // Microgate RTPro and REIPro
    emit w.LANTimerType->activated(3);
    w.LANUSBTimer->stop();
    TimerSettings().SetLANTimer(TimerSettings().Working().LANTimerIndex, "127.0.0.1", timer.Port());
    w.LANConnectButton->click();
    QVERIFY(timer.WaitForClient());
    QTRY_COMPARE_WITH_TIMEOUT(w.LANStatusLabel->text(), QString("Connected"), 3000);

    DiagnosticsBuffer.clear();
    CaptureDiagnosticsForm->CaptureCheckBox->setChecked(true);
    QByteArray line = TimerSimulator(TimerSimulator::Network, 3).Line(2, T, "12");
    QVERIFY(timer.Send(line));
    QTRY_VERIFY_WITH_TIMEOUT((w.LANUSBTimerTimer(), Recorder().TimeSequence == 1), 3000);
    line.chop(2); // CR LF
    const QStringList captured = DiagnosticsBuffer.split(u'\r');
    const QString record = QString::fromLatin1(line);
    QVERIFY2(captured.contains(record), qPrintable(DiagnosticsBuffer));
    QVERIFY2(!captured.filter(QRegularExpression("^TimerInString :" + QRegularExpression::escape(record))).isEmpty(),
             qPrintable(DiagnosticsBuffer));
    QVERIFY2(captured.contains("Channel :2"), qPrintable(DiagnosticsBuffer));
    CaptureDiagnosticsForm->CaptureCheckBox->setChecked(false);
    LANTimerClient().Disconnect();
}

QTEST_MAIN(TestTimerDiagnostics)
#include "tstgui_timerdiagnostics.moc"
