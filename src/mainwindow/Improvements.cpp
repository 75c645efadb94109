/*
 * Puts the list of the program's changes together and shows it in a modal window with a read-only
 * text box and an OK button. ShowListOfImprovements makes a new form for each call, points the
 * global SoftwareUpdatesForm at it while it is shown, and frees it afterwards. The form's
 * constructor takes its text from ListOfImprovementsText, so the content is settled before the
 * window appears.
 */
#include "mainwindow/Improvements.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "platform/Version.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TSoftwareUpdatesForm* SoftwareUpdatesForm = nullptr;

QString ListOfImprovementsText() {
    // Only the first line is put together from the version constants; the rest is fixed text. The
    // box does not wrap, so a long entry is broken by hand and its next line is indented to stand
    // under the first.
    const QStringList lines{
        "Version " + GondrelVersion + " rev " + GondrelRevision + "  (" + GondrelBuildDate + ")",
        "",
        "Race files",
        " - Every save writes a temporary file first, flushes it to the disk and then replaces the race file",
        "   in one step: a failed save, a full disk or a power cut never leaves the race file missing or half",
        "   written.",
        " - A race file that cannot be read to its end (cut short, or with more competitors than the list",
        "   holds) is opened as far as it can be read and is never saved over; File > Save says so and offers",
        "   Save As to keep the race under another name.",
        " - File > Open and the recent races look at a file before the open race is put away: a file that is",
        "   not a race file is refused and the open race stays in the window.",
        " - The races used last are listed in the File menu, before Exit.",
        "",
        "Backups",
        " - Numbered backups are made in the \"Backups\" folder of the data folder when the race has changed.",
        "   Races kept outside the data folder get a backup folder of their own, so they are kept apart from",
        "   races of the same name in other folders.",
        "",
        "Competitors",
        " - Insert, edit, delete, hide, find and sort competitors; block edit, bib assignment, manual time",
        "   entry, moving a block and assigned (published) start times.",
        " - Import and export of comma- or tab-delimited files with saved settings files.",
        "",
        "This computer",
        " - Serial ports are listed as COM numbers; \"SerialPorts.ini\" in the data folder names the device",
        "   behind a number.",
        " - The web addresses the program reports to are settings, empty until they are set, so nothing is",
        "   sent anywhere before then.",
        " - Alt+F and Alt+E open the File and Edit menus on every page.",
    };
    return lines.join(u'\n');
}

TSoftwareUpdatesForm::TSoftwareUpdatesForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SoftwareUpdatesForm"));
    setWindowTitle(QStringLiteral("List of Improvements"));
    resize(640, 480);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Without wrapping, the breaks and indents of the list stay as written however narrow the
    // window is made.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(ListOfImprovementsText());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    OKButton = AddOKRow(this, layout);
    OKButton->setDefault(true);
    // done() ends the modal show and hides the window but does not free it; that is left to
    // ShowListOfImprovements.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
}

void ShowListOfImprovements(QWidget* parent) {
    // Frees an instance the global still holds, such as the one made at start-up; with a null
    // global the delete does nothing.
    delete SoftwareUpdatesForm;
    // However the show ends, the window is freed and the global left empty.
    std::unique_ptr<TSoftwareUpdatesForm> form = std::make_unique<TSoftwareUpdatesForm>(parent);
    SoftwareUpdatesForm = form.get();
    // Locals are destroyed in reverse order, so this one empties the global before the unique_ptr
    // frees the window. It must therefore stay declared after form.
    struct Forget {
        ~Forget() { SoftwareUpdatesForm = nullptr; }
    } forget;
    ShowModalForm(*form);
}
