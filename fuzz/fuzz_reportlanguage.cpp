// A libFuzzer target for the custom report language. The input is split at its first NUL: the part before is a
// definition line, the part after gives the texts of a competitor (name, team, class, custom field, split at
// further NULs). The line is expanded for that competitor by ExpandReportFields and by the line read once;
// both must give the same text, and the competitor's own texts must come out as typed in a line that only
// shows them.

#include "platform/Dialogs.h"
#include "race/CustomReportLanguage.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"

#include <QCoreApplication>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "report language fuzz: %s\n", what);
    std::abort();
}

void Setup() {
    // Definition errors answer their dialog at once.
    SetDialogHandler([](const DialogRequest&) { return DialogReply{mrOk, QString()}; });
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    Race.NumComps = 2;
    Race.Comp[2].Bib = "2";
    TimeType run;
    run.Status = StatusFinished;
    run.Start = 36000000;
    run.Finish = 36065120;
    Race.Comp[2].Times.append(run);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (Setup(), true);
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = bytes.split('\0');
    const QString line = QString::fromLatin1(parts.value(0));
    const auto text = [&parts](int i) { return QString::fromLatin1(parts.value(i)); };

    CompType& comp = Race.Comp[1];
    comp = CompType();
    comp.Bib = "1";
    comp.LastName = text(1);
    comp.Team = text(2);
    comp.Class = text(3);
    comp.Custom[1] = text(4);
    comp.Times = Race.Comp[2].Times;
    RaceHeader.RankByClassRadio = size % 2;

    CustomReportDefError = false;
    const QString direct = ExpandReportFields(line, QString(), QString(), QString(), 1);
    const bool directError = CustomReportDefError;
    CustomReportDefError = false;
    ReportResultCache cache;
    const QString compiled = CompiledReportLine(line).Expand(1, &cache);
    if (compiled != direct || CustomReportDefError != directError)
        Fail("a line read once gives another text");

    CustomReportDefError = false;
    const QString shown = StripSingleQuotes(
        ExpandReportFields("LastName+'|'+Team+'|'+[Class,L,200]", QString(), QString(), QString(), 1));
    const QString expected = comp.LastName + "|" + comp.Team + "|" + comp.Class.left(200).leftJustified(200, u' ');
    if (CustomReportDefError || shown != expected)
        Fail("a competitor's own text was read as definition");
    return 0;
}
