#include "mainwindow/TimeEntry.h"

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/ListToolsLib.h"
#include "mainwindow/Main.h"
#include "platform/Guard.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TTimeEntryForm* TimeEntryForm = nullptr;

namespace {
const char* Unit = "TimeEntry.cpp";

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

TTimeEntryForm::TTimeEntryForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TimeEntryForm");
    setWindowTitle("Time Entry");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    BibEdit = edit("BibEdit");
    CourseEdit = edit("CourseEdit");
    ResultEdit = edit("ResultEdit");
    ResultEdit->setToolTip("can be DNF, DSQ, F, Q or time as mm:ss.hh, sss.hh or mmsshh");
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    CourseLabel = new QLabel("Course", this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Bib", this), 0, 0);
    layout->addWidget(BibEdit, 0, 1);
    layout->addWidget(CourseLabel, 1, 0);
    layout->addWidget(CourseEdit, 1, 1);
    layout->addWidget(Label4, 2, 1);
    layout->addWidget(new QLabel("Result", this), 3, 0);
    layout->addWidget(ResultEdit, 3, 1);
    // Its size is settled before it first shows: the main window places it by its width.
    resize(sizeHint());
}

TTimeEntryForm::~TTimeEntryForm() {
    if (TimeEntryForm == this)
        TimeEntryForm = nullptr;
}

void TTimeEntryForm::ShowBeside(const QPoint& topLeft) {
    const bool wasShowing = isVisible();
    FormShow();
    move(topLeft);
    show();
    raise();
    activateWindow();
    if (wasShowing)
        return; // an entry under way stays as it is
    BibEdit->setFocus();
    // Showing the window puts the cursor in the bib box, which counts as entering it. The focus event of a
    // window that becomes active only later is a window activation, which the filter leaves alone, so the entry
    // runs here: without it the hidden course box of a single-course race stays empty and the first result
    // typed is not stored.
    BibEditEnter();
}

void TTimeEntryForm::FormShow() {
    Guarded(Unit, __LINE__, [&] {
        const bool dual = RaceHeader.RaceTypeRadio == RaceTypeDualCourse;
        Label4->setText("1=" + Course1Name() + "/2=" + Course2Name());
        Label4->setVisible(dual);
        CourseLabel->setVisible(dual);
        CourseEdit->setVisible(dual);
    });
}

void TTimeEntryForm::BibEditEnter() {
    Guarded(Unit, __LINE__, [&] {
        BibEdit->clear();
        ResultEdit->clear();
        if (!CourseEdit->isHidden())
            CourseEdit->clear();
        else
            CourseEdit->setText(Course1Name());
    });
}

void TTimeEntryForm::CourseOrResultEnter(QLineEdit* edit) {
    Guarded(Unit, __LINE__, [&] {
        int slot = 0;
        if (!BibEdit->text().isEmpty())
            FindOrAddCompetitor(BibEdit->text(), slot);
        if (slot == 0) {
            BibEdit->clear();
            BibEdit->setFocus();
            return;
        }
        if (CompetitorGrid)
            CompetitorGrid->SetCurrentRow(slot);
        if (edit != CourseEdit && !CourseEdit->isHidden() && CourseEdit->text().isEmpty())
            CourseEdit->setFocus();
    });
}

void TTimeEntryForm::ResultEditExit() {
    Guarded(Unit, __LINE__, [&] {
        if (ResultEdit->text().isEmpty() || CourseEdit->text().isEmpty() || BibEdit->text().isEmpty())
            return;
        int slot = 0;
        FindOrAddCompetitor(BibEdit->text(), slot);
        if (slot == 0)
            return;
        const bool second = !CourseEdit->isHidden() && CourseEdit->text() == Course2Name();
        AddTypedResult(Race.Comp[slot], ResultEdit->text(), second);
    });
}

bool TTimeEntryForm::BibEditKeyPress(int key, const QString& text) {
    if (IsEnter(key)) {
        (CourseEdit->isHidden() ? ResultEdit : CourseEdit)->setFocus();
        return true;
    }
    return !text.isEmpty() && text.at(0).isLetter();
}

bool TTimeEntryForm::CourseEditKeyPress(int key, const QString& text) {
    if (text == u"1" || text == u"2") {
        CourseEdit->setText(text == u"1" ? Course1Name() : Course2Name());
        ResultEdit->setFocus();
        return true;
    }
    // Every other key is refused; moving on with Tab stays possible.
    return key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

bool TTimeEntryForm::ResultEditKeyPress(int key, const QString& text) {
    if (IsEnter(key)) {
        BibEdit->setFocus();
        return true;
    }
    if (text == u"F" || text == u"f") {
        ResultEdit->setText("DNF");
        return true;
    }
    if (text == u"Q" || text == u"q") {
        ResultEdit->setText("DSQ");
        return true;
    }
    return false;
}

bool TTimeEntryForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a box runs before entering the next one (Qt sends the focus-out first), so a result is stored
    // before the bib box empties the boxes for the next entry. A message box taking the focus for a while is
    // no leaving.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusOut && watched == ResultEdit)
                ResultEditExit();
            else if (event->type() == QEvent::FocusIn && watched == BibEdit)
                BibEditEnter();
            else if (event->type() == QEvent::FocusIn && (watched == CourseEdit || watched == ResultEdit))
                CourseOrResultEnter(static_cast<QLineEdit*>(watched));
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        Guarded(Unit, __LINE__, [&] {
            if (watched == BibEdit)
                handled = BibEditKeyPress(key->key(), key->text());
            else if (watched == CourseEdit)
                handled = CourseEditKeyPress(key->key(), key->text());
            else if (watched == ResultEdit)
                handled = ResultEditKeyPress(key->key(), key->text());
        });
        if (handled)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
