/*
 * Moves free text between the race record and a small window with five editable pages and a
 * read-only help page. Showing the window fills the pages from Race.Notes, and closing it writes
 * them back. In between, typed text exists only in the memos, so the window also listens to two
 * race events: one refills the pages, the other stores them before a save. Both directions pass
 * through a NotesFormFields value that carries the page texts and the selected page.
 */
#include "race/Notes.h"

#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/RaceEvents.h"
#include "race/XMLFiles.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

TNotesForm* NotesForm = nullptr;

namespace {
const char* const Unit = "Notes.cpp";

const char* const FaqText =
    "Notes FAQ\n"
    "\n"
    "What is this for?\n"
    "A place to keep notes about the race while you work: who to call, what happened on course, jury\n"
    "decisions, times written down by hand, anything you want to remember.\n"
    "\n"
    "The notes screen seems to stay on top?\n"
    "Yes. It stays above the other windows so you can keep it open while timing, and it does not stop\n"
    "you from using them. Move it aside or close it when it is in the way.\n"
    "\n"
    "Does it stay with the file?\n"
    "Yes. The notes are saved in the race file with everything else, so they are there when the race\n"
    "is opened again, also on another computer.\n"
    "\n"
    "How many notes can I have?\n"
    "There are five pages; each page can hold as much text as you like.\n"
    "\n"
    "Where can I access it?\n"
    "From the Edit menu (Notes, or Ctrl+N) of the main window, and from the timing screens.\n";
} // namespace

TNotesForm::TNotesForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("NotesForm");
    setWindowTitle("Notes");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);
    // Addresses of the member pointers, so one loop can create all six memos. Index 5 is Memo6,
    // the help page, hence the "FAQ" caption from i = 5 on.
    QPlainTextEdit** memos[] = {&Memo1, &Memo2, &Memo3, &Memo4, &Memo5, &Memo6};
    for (int i = 0; i < 6; ++i) {
        auto* memo = new QPlainTextEdit(PageControl1);
        memo->setObjectName(QString("Memo%1").arg(i + 1));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        *memos[i] = memo;
        PageControl1->addTab(memo, i < 5 ? QString("Page %1").arg(i + 1) : QString("FAQ"));
    }
    Memo6->setReadOnly(true);
    Memo6->setPlainText(QString::fromLatin1(FaqText));
    PageControl1->setCurrentIndex(0);
    resize(420, 320);
    move(1, 1);
    // Connected only after the pages are built: adding the first tab already changes the current
    // index, which would run SetHeaders before all memo pointers are set.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { Guarded(Unit, __LINE__, [this] { PageControl1Change(); }); });

    // While it is showing, the window follows the race's notes and hands its pages to every save.
    connect(&Events(), &RaceEvents::NotesToShow, this, [this] {
        if (isVisible())
            NotesToWindow();
    });
    // Without the visibility check, a window not yet shown would overwrite the stored notes with
    // its empty pages.
    connect(&Events(), &RaceEvents::RaceFileWriting, this, [this] {
        if (isVisible())
            NotesFromForm(Race.Notes, WindowFields());
    });
}

TNotesForm::~TNotesForm() = default;

QPlainTextEdit* TNotesForm::NoteMemo(int n) const {
    QPlainTextEdit* const memos[] = {Memo1, Memo2, Memo3, Memo4, Memo5};
    // Outside 1..5 the result is null. The loops here use it unchecked, so NotesPageCount must not
    // exceed 5.
    return n >= 1 && n <= 5 ? memos[n - 1] : nullptr;
}

void TNotesForm::NotesToWindow() {
    NotesFormFields fields;
    NotesToForm(Race.Notes, fields);
    for (int n = 1; n <= NotesPageCount; ++n)
        NoteMemo(n)->setPlainText(fields.Memo[n]);
    Memo1->moveCursor(QTextCursor::End);
    // A stored index without a tab leaves the current page selected; index 5, the help page, is
    // accepted.
    if (fields.PageIndex >= 0 && fields.PageIndex < PageControl1->count())
        PageControl1->setCurrentIndex(fields.PageIndex);
    // Called directly because setCurrentIndex sends no signal when the index stays the same.
    SetHeaders();
}

NotesFormFields TNotesForm::WindowFields() const {
    NotesFormFields fields;
    for (int n = 1; n <= NotesPageCount; ++n)
        fields.Memo[n] = NoteMemo(n)->toPlainText();
    fields.PageIndex = PageControl1->currentIndex();
    return fields;
}

void TNotesForm::NotesFromWindow() {
    NotesFromForm(Race.Notes, WindowFields());
}

// With index 2 selected the captions are "   1", "   2", "Page 3", "   4" and "   5". On the help
// page no index matches, so all five are short and the focus is not moved.
void TNotesForm::SetHeaders() {
    const int selected = PageControl1->currentIndex();
    for (int i = 0; i < NotesPageCount; ++i) {
        if (i == selected) {
            PageControl1->setTabText(i, QString("Page %1").arg(i + 1));
            NoteMemo(i + 1)->setFocus();
        } else {
            PageControl1->setTabText(i, QString("   %1").arg(i + 1));
        }
    }
}

void TNotesForm::FormShow() {
    NotesToWindow();
}

void TNotesForm::FormClose() {
    NotesFromWindow();
}

void TNotesForm::PageControl1Change() {
    SetHeaders();
}

void TNotesForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimizing.
    // Refilling then would replace text typed since the last store.
    if (!event->spontaneous())
        Guarded(Unit, __LINE__, [this] { FormShow(); });
}

void TNotesForm::closeEvent(QCloseEvent* event) {
    Guarded(Unit, __LINE__, [this] { FormClose(); });
    QWidget::closeEvent(event);
}
