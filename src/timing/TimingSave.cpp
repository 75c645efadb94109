#include "timing/TimingSave.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "race/BackgroundSave.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace TimingSave {
namespace {

const char* const Unit = "TimingSave";
constexpr qint64 RestMs = 200; // changes rest this long before they are saved (one save per burst)
constexpr int TickMs = 100;

struct Schedule {
    bool watching = false; // a timing screen opened since the last reset
    qint64 savedStamp = 0; // LastChangeStamp, log count and on-course record of the last save queued
    qint32 savedLogCount = -1;
    QByteArray savedRecord;
    QString savedFile;
    qint64 firstSeen = -1; // when an unsaved change was first seen
    bool forced = false;
    QTimer* timer = nullptr;
};

Schedule& S() {
    static Schedule schedule;
    return schedule;
}

TimingScreenKind KindFromNumber(int n, bool& ok) {
    ok = n >= 0 && n < TimingScreenCount;
    return ok ? TimingScreenKind(n) : TimingScreenKind::SingleCourse;
}

QByteArray CurrentRecord() {
    TimingScreen* screen = TimingScreens::ShowingScreen();
    if (!screen)
        return {};
    return OnCourseRecordBytes(screen->Kind(), screen->OnCourseRows());
}

void EnsureTimer() {
    Schedule& s = S();
    if (s.timer || !QCoreApplication::instance())
        return;
    s.timer = new QTimer(QCoreApplication::instance());
    s.timer->setInterval(TickMs);
    QObject::connect(s.timer, &QTimer::timeout, [] { Tick(ClockMonotonicMS()); });
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { S().timer = nullptr; });
    s.timer->start();
}

// Queues the save of the race and the record; false when nothing could be queued.
bool SaveNow(const QByteArray& record) {
    Schedule& s = S();
    const QString raceFile = RaceHeader.FileNameLabel;
    if (raceFile.isEmpty())
        return false;
    const QString recordFile = OnCourseFileFor(raceFile);
    // Practice runs and the operator's undo reach no impulse journal, which would otherwise make the folder.
    if (!record.isEmpty())
        QDir().mkpath(QFileInfo(recordFile).absolutePath());
    QList<BackgroundSave::File> after;
    if (record.isEmpty())
        after << BackgroundSave::File{recordFile, {}, true};
    else
        after << BackgroundSave::File{recordFile, record, false};
    // The record is written through the safe save too, so a kill in the middle leaves the previous one whole.
    const qint64 stamp = LastChangeStamp;
    const qint32 logCount = TimingLogCount;
    if (!SaveRaceFileInBackground(QFileInfo(raceFile).absolutePath(), after))
        return false;
    s.savedStamp = stamp;
    s.savedLogCount = logCount;
    s.savedRecord = record;
    s.savedFile = RaceHeader.FileNameLabel;
    return true;
}

bool Changed(const QByteArray& record) {
    const Schedule& s = S();
    return s.forced || s.savedStamp != LastChangeStamp || s.savedLogCount != TimingLogCount ||
           s.savedRecord != record || s.savedFile != RaceHeader.FileNameLabel;
}

void NoteSaved() {
    Schedule& s = S();
    s.savedStamp = LastChangeStamp;
    s.savedLogCount = TimingLogCount;
    s.savedRecord = CurrentRecord();
    s.savedFile = RaceHeader.FileNameLabel;
}

} // namespace

QString OnCourseFileFor(const QString& raceFile) {
    return BackupFolderFor(raceFile) + u'/' + QFileInfo(raceFile).completeBaseName() + QStringLiteral(" on course.txt");
}

QByteArray OnCourseRecordBytes(TimingScreenKind kind, const QList<OnCourseRow>& rows) {
    if (rows.isEmpty())
        return {};
    QByteArray out = "kind\t" + QByteArray::number(int(kind)) + "\n";
    // The rows come on course longest first, which is the start order the record keeps.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        int index = 0;
        if (!FindCompetitor(it->bib, index) || Race.Comp[index].Times.isEmpty())
            continue;
        const CompType& comp = Race.Comp[index];
        const TimeType& run = comp.Times.last();
        out += it->bib.toUtf8() + '\t' + QByteArray::number(it->course) + '\t' +
               QByteArray::number(TimeEntryCount(comp)) + '\t' + QByteArray::number(run.Start) + '\t' +
               QByteArray::number(run.SystemStart) + '\n';
    }
    return out;
}

QList<OnCourseRun> ScreenOpened(TimingScreenKind kind) {
    Schedule& s = S();
    s.watching = true;
    EnsureTimer();
    QList<OnCourseRun> runs;
    const QString raceFile = RaceHeader.FileNameLabel;
    if (raceFile.isEmpty())
        return runs;
    Guarded(Unit, __LINE__, [&] {
        BackgroundSave::WaitIdle(false); // a record still being written is the one to read
        const QString recordFile = OnCourseFileFor(raceFile);
        QFile file(recordFile);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        bool ok = false;
        if (lines.isEmpty() || !lines[0].startsWith("kind\t"))
            return;
        const TimingScreenKind recorded = KindFromNumber(lines[0].mid(5).toInt(&ok), ok);
        if (!ok || recorded != kind)
            return; // another kind of screen was timing: its own screen puts them back
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> f = lines[i].split('\t');
            if (f.size() < 5)
                continue;
            OnCourseRun run{QString::fromUtf8(f[0]), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()};
            int index = 0;
            if (!FindCompetitor(run.Bib, index))
                continue;
            const CompType& comp = Race.Comp[index];
            if (run.Run < 1 || run.Run != TimeEntryCount(comp))
                continue; // the race has other runs than the record: it was changed since
            const TimeType& t = comp.Times[run.Run - 1];
            if (t.Start != run.Start || t.Finish != 0 || t.Status == StatusFinished)
                continue;
            if (std::any_of(runs.cbegin(), runs.cend(), [&](const OnCourseRun& r) { return r.Bib == run.Bib; }))
                continue;
            runs << run;
            AddToLog(QStringLiteral("Bib ") + PadRight(run.Bib, 4) +
                         QStringLiteral(" back on course after the program ended unexpectedly, run ") +
                         QString::number(run.Run),
                     true);
        }
        QFile::remove(recordFile);
        if (!runs.isEmpty())
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__,
                          QStringLiteral("%1 competitor(s) put back on course after an unclean end").arg(runs.size()));
    });
    // What the screen shows now is the starting point: the next change saves.
    NoteSaved();
    s.savedRecord.clear();
    s.forced = !runs.isEmpty();
    s.firstSeen = -1;
    return runs;
}

void ScreenClosed() {
    Schedule& s = S();
    Guarded(Unit, __LINE__, [] { SaveNow({}); });
    s.firstSeen = -1;
    s.forced = false;
}

void ChangeMade() {
    S().forced = true;
}

void Tick(qint64 nowMono) {
    Schedule& s = S();
    BackgroundSave::Poll();
    if (!s.watching || !TimingScreens::AnyShowing())
        return;
    Guarded(Unit, __LINE__, [&] {
        const QByteArray record = CurrentRecord();
        if (!Changed(record)) {
            s.firstSeen = -1;
            return;
        }
        if (s.firstSeen < 0)
            s.firstSeen = nowMono;
        if (nowMono - s.firstSeen < RestMs)
            return;
        if (SaveNow(record)) {
            s.firstSeen = -1;
            s.forced = false;
        } else {
            s.firstSeen = nowMono + 2000; // refused (no name, read-only): tried again in a while, not every tick
        }
    });
}

void Flush() {
    Guarded(Unit, __LINE__, [] {
        if (TimingScreens::AnyShowing()) {
            const QByteArray record = CurrentRecord();
            if (Changed(record))
                SaveNow(record);
        }
        BackgroundSave::WaitIdle(false);
    });
    S().firstSeen = -1;
    S().forced = false;
}

void Reset() {
    Schedule& s = S();
    BackgroundSave::WaitIdle(false);
    QTimer* timer = s.timer;
    s = Schedule{};
    s.timer = timer;
}

} // namespace TimingSave
