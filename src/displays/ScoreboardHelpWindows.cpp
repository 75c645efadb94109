/*
 * Supplies the read-only text window shared by two scoreboard help topics, together with the two
 * texts. The caller picks one of the text functions and passes its result to the form's
 * constructor along with an object name and a title; the form itself knows nothing about
 * scoreboards. The texts describe template syntax and output layouts that are produced elsewhere,
 * so a change to either has to be repeated here by hand.
 */
#include "displays/ScoreboardHelpWindows.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the whole window in one pass: the text view first, then the OK row, both in one vertical
// layout. Everything created here is parented to the dialog, so Qt deletes it with the dialog and
// the two public pointers are valid just as long as the form lives.
TScoreboardHelpForm::TScoreboardHelpForm(const QString& objectName, const QString& title, const QString& text,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Set as plain text, so characters such as <, & and quotes in the template examples appear
    // literally instead of being read as markup.
    Memo1->setPlainText(text);
    // Stretch 1 gives the text the extra height when the user enlarges the window.
    layout->addWidget(Memo1, 1);
    OKButton = AddOKRow(this, layout);
    // Ends the dialog with mrOk as its result, the value a modal caller gets back.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    resize(620, 520);
}

// The codes inside the text, such as #13., are shown to the reader as typed and are not converted
// here. The first example makes 21 characters: a carriage return, 3 for Bib, 16 for Time and a
// closing carriage return.
QString CustomScoreboardInstructionsText() {
    return QStringLiteral(
        "CUSTOM SCOREBOARD\n"
        "The custom scoreboard sends texts that you define to a serial port of its own and/or to one UDP target "
        "(set the IP and port, then check \"Send via UDP\"). A text is defined like a line of a custom report, "
        "with control characters added as codes.\n\n"
        "CONTROL CHARACTERS\n"
        "A number sign, one to three decimal digits and a period give the character of that code: #13. is a "
        "carriage return, #10. a line feed, #2. STX. A dollar sign with one to three hexadecimal digits and a "
        "period does the same in hexadecimal: $0D. is a carriage return, $41. the letter A. Any other # or $ is "
        "sent as it is.\n\n"
        "DISPLAY COMPETITOR\n"
        "\"Elapsed / Time to Scoreboard\" is sent for the competitor the scoreboard shows: every tick while the "
        "running time counts, and once with each result. The data name Time gives that time (10 characters, 2 "
        "decimals); the other data names give the competitor's data. \"Clear Scoreboard\" is sent when the "
        "scoreboard is blanked. The display time is the one of the Scoreboard page (\"Seconds to Freeze on a "
        "finisher\"). Example: '#13.'+[Bib,L,3]+[Time,R,16]+'#13.'\n\n"
        "DISPLAY LEADER BOARD DATA\n"
        "Pages of leaders are sent in turn, one every \"Seconds to Freeze each page\" seconds: \"Start of output\" "
        "once, then \"Data for each competitor\" for each of the \"Number competitors per page\" places (or "
        "\"Alternate for each competitor\" for a place without a ranked competitor), then \"End of output\". "
        "The list is ordered by the final result (or run 1) when a new cycle begins. Example: start '#2.', data "
        "[RankFinal,R,3]+' '+[FullName,L,20]+[ResultFinal,R,9]+'#13.', alternate [' ',L,32]+'#13.', end '#3.'.\n\n"
        "THE REPORT LANGUAGE\n"
        "Text is written in single quotes, data by name (Bib, FullName, Class, Team, Result1, Rank1, ResultFinal, "
        "RankFinal, ...), joined with +. [item,alignment,length{,start}] sets an item in a field: alignment L, R "
        "or C, length 1 to 200. ++ and -- add and subtract whole numbers. See the custom report instructions "
        "for every data name.\n");
}

// Positions count from 1, and a field starts where the previous one ends: position plus length
// gives the next position. In format 1 the Class field at 92 with length 5 ends at 96, the stated
// data size; in format 2 the Final Rank at 76 with length 5 ends at 80. Keep these sums intact
// when a field changes.
QString TextScoreboardFormatsText() {
    return QStringLiteral(
        "TEXT OUTPUTS\n"
        "The two text outputs are designed for the ALGE RTNM scoreboard but may be used for other purposes.\n\n"
        "FORMAT 1\n"
        "Mimics the format used for World Cup events (96 data bytes + CR):\n"
        "  Field            Position  Length  Alignment\n"
        "  Oncourse Bib        1        4     right\n"
        "  Oncourse Name       5       20     left\n"
        "  Oncourse Team      25        3     left\n"
        "  Oncourse Time      28       11     right\n"
        "  Oncourse +/-       39        8     left\n"
        "  (unused)           47       10\n"
        "  Leader Name        57       20     left\n"
        "  Time to Beat       77       11     right\n"
        "  Rank               88        4     right\n"
        "  Class              92        5     left\n\n"
        "FORMAT 2\n"
        "Displays both runs and the combined time with ranks (80 data bytes + CR):\n"
        "  Field            Position  Length  Alignment\n"
        "  Bib                 1        5     right\n"
        "  Name                6       20     left\n"
        "  Team               26        5     left\n"
        "  Class              31        5     left\n"
        "  1st Run Result     36       10     right\n"
        "  1st Run Rank       46        5     right\n"
        "  2nd Run Result     51       10     right\n"
        "  2nd Run Rank       61        5     right\n"
        "  Final Result       66       10     right\n"
        "  Final Rank         76        5     right\n");
}
