/*
 * Holds the guide to writing custom report definitions as one built-in string and shows it in a
 * dialog with a read-only text box and an OK button. The constructor does all the work: it takes
 * the text from CustomReportExplanationText, puts it in the box and ties the button to closing the
 * dialog. Nothing is read from the race or from a report, so the text is the same whichever report
 * is being edited.
 */
#include "reports/CustomReportExplanation.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The pieces are joined by the compiler exactly as they stand: a piece that ends inside a sentence
// needs its closing blank, and only \n ends a line. Limits such as five lines per section or
// fields of 1 to 200 characters are typed in as words, not taken from constants, so a change to
// the report language or its limits has to be made here as well.
QString CustomReportExplanationText() {
    return QStringLiteral(
        "CUSTOM REPORTS\n"
        "A custom report is a text report that you design. It has four sections: the lines at the top of the page, "
        "the lines written when a new class or team begins, the result header and the line or lines written for "
        "each competitor. Each section holds up to five definition lines; choose how many are used with "
        "\"Number of Lines\". The report is saved under its name in the races folder and is listed in the "
        "Custom Report menus.\n\n"
        "TEXT AND DATA\n"
        "Text is written in single quotes: 'Results'. Data is named without quotes: Bib, FullName, Result1. "
        "Names may be written in any case. A line that holds only 'text' prints that text.\n\n"
        "FORMATTING\n"
        "[item,alignment,length] sets an item in a field of that many characters (1 to 200): alignment L (left), "
        "R (right) or C (centre). A text longer than the field is cut. [item,alignment,length,start] starts from "
        "that character of the item: ['Hello World',L,4,2] gives \"ello\". Without an alignment ([Bib,,5]) the item "
        "is written as it is.\n\n"
        "PUTTING THE PIECES TOGETHER\n"
        "Pieces are joined with +: 'Bib: ' + Bib. Two plus signs add whole numbers and two minus signs subtract "
        "them: [RankFinal ++ Custom1,R,5]. A plus sign joins before numbers are added, so '2' ++ '3' + '4' gives "
        "36. Numbers are written in quotes ('5').\n\n"
        "DATA DESCRIPTIONS\n"
        "Race: RaceType, RaceDate, PageNumber, Header1, Header2, Header3.\n"
        "Competitor: Bib, Class, Team, FirstName, LastName, FullName, Initial, Address, City, State, CityState, Zip, "
        "Country, EMail, Member#, Gender, Distance, Birthdate, Age, Custom1 to Custom6.\n"
        "Runs (1 stands for any run 1 to 9): Result1, Rank1, (Rank1), Rank1Text, Rank1Class, (Rank1Class), "
        "Rank1Overall, (Rank1Overall), Result1Seconds, TimeBack1Class, TimeBack1ClassSeconds, TimeBack1Overall, "
        "TimeBack1OverallSeconds, AssignedStart1Tenths, AssignedStart1Seconds. On a dual course race ResultL1 is "
        "the first run on the left course and ResultR1 the first run on the right course.\n"
        "Final result: the same names with Final (or Total) in place of the run number: ResultFinal, RankFinal, "
        "(RankFinal), RankFinalText, RankFinalClass, ... TimeBackFinalOverallSeconds.\n\n"
        "NOTES ABOUT RESULTS AND RANKS\n"
        "Rank follows the race's \"Rank by Class\" setting; RankClass always ranks within the class and "
        "RankOverall among all competitors. A rank in brackets, (Rank1), is left blank when there is no rank. "
        "Results are trimmed; set them in a field to line them up.\n\n"
        "DATA DESCRIPTIONS - Generic Times\n"
        "Timewxyz gives a split time and Placewxyz (or (Placewxyz)) its rank. w is the run (1 or 2), x the point "
        "timed from (S for the start, 1 to 9 for an intermediate, A for intermediate 10), y the point timed to "
        "(F for the finish, 1 to 9 or A) and z the number of decimals (0 to 3): Time1S12 is run 1 from the start "
        "to intermediate 1 in hundredths. Speedxy gives the speed of run x (1 to 9) at speed trap y (1 to 3).\n\n"
        "DATA DESCRIPTIONS - Team Data\n"
        "TeamScore, TeamTotal and TeamRank give the competitor's team-scoring texts while team scoring is on.\n\n"
        "SORTING\n"
        "With \"Sort before creating report\" the competitors are sorted by up to three keys before the report is "
        "made; the last key used decides the main order, the ones before it the order within it. Sorting changes "
        "the order of the race's competitor list. \"Intermediate\" asks for the split to sort by.\n");
}

// The text box is created with the dialog as its parent, so Qt deletes it with the dialog and the
// Memo1 pointer must not be deleted separately.
TCustomReportExplanationForm::TCustomReportExplanationForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CustomReportExplanationForm"));
    setWindowTitle(QStringLiteral("Custom Report Explanation"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Set as plain text, so brackets, quotes and signs in the examples appear as typed and are not
    // read as markup.
    Memo1->setPlainText(CustomReportExplanationText());
    // The stretch of 1 lets the text box take the extra height when the window grows.
    layout->addWidget(Memo1, 1);
    OKButton = AddOKRow(this, layout);
    // done closes the dialog and makes mrOk the result that exec returns.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    resize(640, 560);
}
