/*
 * Builds four ready-made report definitions as lists of text lines and writes the missing ones
 * into the data folder. The small helpers return the lines that several definitions share, one
 * beginning and two alternative endings, and SampleCustomReports puts each definition's own lines
 * between them. WriteSampleCustomReports turns each name into a file name and passes over files
 * that exist, so a repeated call leaves a report alone that the user has changed.
 */
#include "reports/SampleReports.h"

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The debug log names the unit that wrote the samples before they had a unit of their own.
const char* const UnitName = "Main";

// The rule under the column headings; 80 is also the sum of the fields of the page line, 10 + 60 +
// 10.
const QString Underscores80 = QString(80, QLatin1Char('_'));
const QString SampleDeclaration = QStringLiteral("<?xml version='1.0' ?>");

// The page line stands last, so that a report with a page line of its own can take the first four
// lines and add to them.
QStringList BasicResultsFirstLines() {
    return {SampleDeclaration, "<GondrelReport>", "<ToPTopOfFirst>1</ToPTopOfFirst>", "<ToPNumLines>3</ToPNumLines>",
            "<ToPLine1>['',L,10]+[Header1+ '  ' + RaceDate,C,60]+['Page '+PageNumber,R,10]</ToPLine1>"};
}

// The closing tag is in here, so this has to be the last thing added to a report; class breaks and
// the number of heading lines go in before it.
QStringList BasicResultsTail() {
    return {
        "<HeaderLine1>'Pl  Bib  Class Team    Name                 Run 1         Run 2      Combined'</HeaderLine1>",
        "<HeaderLine2>'" + Underscores80 + "'</HeaderLine2>",
        "<CompNumLines>1</CompNumLines>",
        "<CompLine1>[RankTotal,L,4]+[Bib,L,5]+[Class,L,6]+[Team,L,6]+[FullName,L,20]+[Result1,R,7]+' '+[(Rank1),L,"
        "5]+[Result2,R,7]+' '+[(Rank2),L,5]+[ResultTotal,R,9]+' '+[(RankTotal),L,5]</CompLine1>",
        "<OtherLinesPerPage>64</OtherLinesPerPage>",
        "</GondrelReport>"};
}

// The ending for reports that bring their own headings and competitor line; it closes the root tag
// too and so also comes last.
QStringList SortAndSelectionTail() {
    return {"<OtherLinesPerPage>64</OtherLinesPerPage>",
            "<SortWanted>T</SortWanted>",
            "<Sort1>Final Ascending</Sort1>",
            "<Sort2></Sort2>",
            "<Sort3></Sort3>",
            "<ISelection1></ISelection1>",
            "<ISelection2></ISelection2>",
            "<ISelection3></ISelection3>",
            "</GondrelReport>"};
}

} // namespace

QList<QPair<QString, QStringList>> SampleCustomReports() {
    QList<QPair<QString, QStringList>> reports;

    QStringList basic = BasicResultsFirstLines();
    basic << "<NClassInsertClass>N</NClassInsertClass>"
          << "<NClassNumLines>0</NClassNumLines>"
          << "<HeaderNumLines>2</HeaderNumLines>" << BasicResultsTail();
    reports.append({QStringLiteral("Sample - Basic Results"), basic});

    // mid(0, 4) keeps the declaration, the root tag and the two ToP settings, and drops the fifth
    // line, ToPLine1, which is replaced by one that begins with RaceType instead of Header1.
    QStringList byClass = BasicResultsFirstLines().mid(0, 4);
    byClass << "<ToPLine1>['',L,10]+[RaceType+ '  ' + RaceDate,C,60]+['Page '+PageNumber,R,10]</ToPLine1>"
            << "<NClassInsertClass>Y</NClassInsertClass>"
            << "<NClassNumLines>3</NClassNumLines>"
            << "<NClassLine2>'Class : '+Class</NClassLine2>"
            << "<HeaderNumLines>2</HeaderNumLines>" << BasicResultsTail();
    reports.append({QStringLiteral("Sample - Results By Class"), byClass});

    QStringList dual = BasicResultsFirstLines();
    dual << "<NClassInsertClassTeam>0</NClassInsertClassTeam>"
         << "<NClassNumLines>0</NClassNumLines>"
         << "<HeaderNumLines>3</HeaderNumLines>"
         << "<HeaderLine1>'                                    1st Result          2nd Result'</HeaderLine1>"
         << "<HeaderLine2>'Pl Bib  Class   Name              Left     Right      Left     Right       "
            "Final'</HeaderLine2>"
         << "<HeaderLine3>'" + Underscores80 + "'</HeaderLine3>"
         << "<CompNumLines>1</CompNumLines>"
         << "<CompLine1>[RankTotal,L,3]+[Bib,L,5]+[Class,L,5]+[FullName,L,20]+[ResultL1,R,5]+[(RankL1),L,5]+[ResultR1,"
            "R,5]+[(RankR1),L,5]+[ResultL2,R,5]+[(RankL2),L,5]+[ResultR2,R,5]+[(RankR2),L,5]+[ResultFinal,R,7]</"
            "CompLine1>"
         << SortAndSelectionTail();
    reports.append({QStringLiteral("Sample - 4 Run Dual Crs"), dual});

    QStringList single = BasicResultsFirstLines();
    single << "<NClassInsertClassTeam>0</NClassInsertClassTeam>"
           << "<NClassNumLines>0</NClassNumLines>"
           << "<HeaderNumLines>2</HeaderNumLines>"
           << "<HeaderLine1>'Pl Bib  Class   Name             Run 1     Run 2     Run 3     Run 4       "
              "Final'</HeaderLine1>"
           << "<HeaderLine2>'" + Underscores80 + "'</HeaderLine2>"
           << "<CompNumLines>1</CompNumLines>"
           << "<CompLine1>[RankTotal,L,3]+[Bib,L,5]+[Class,L,5]+[FullName,L,20]+[Result1,R,5]+[(Rank1),L,5]+[Result2,R,"
              "5]+[(Rank2),L,5]+[Result3,R,5]+[(Rank3),L,5]+[Result4,R,5]+[(Rank4),L,5]+[ResultFinal,R,7]</CompLine1>"
           << SortAndSelectionTail();
    reports.append({QStringLiteral("Sample - 4 Run Single Crs"), single});
    return reports;
}

void WriteSampleCustomReports() {
    // With an empty folder the names below would begin with a slash and point to the root of the
    // file system.
    if (DataFolder.isEmpty())
        return;
    // mkpath also succeeds when the folder is already there, so the message comes only when it
    // cannot be made.
    if (!QDir().mkpath(DataFolder)) {
        MessageDlg("Unable to create Default Data Path : " + DataFolder, mtError, mbOK);
        return;
    }
    for (const auto& [name, lines] : SampleCustomReports()) {
        const QString fileName = DataFolder + "/" + name + CustomReportExtension;
        // Opening with WriteOnly empties an existing file; this test is what keeps the user's
        // edits.
        if (QFileInfo::exists(fileName))
            continue;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            // A file that cannot be opened is logged, and the loop goes on with the other samples.
            WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, "cannot write " + fileName);
            continue;
        }
        file.write(Cp1252Lines(lines));
    }
}
