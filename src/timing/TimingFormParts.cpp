/*
 * Supplies the widgets, window handling and operator questions that several timing screens share.
 * The builder functions return widgets owned by the parent they are given, while the click menu is
 * one shared form that is set up afresh before it pops up. Questions with an answer block until
 * the operator responds, and their return value tells the screen whether to go on.
 */
#include "timing/TimingFormParts.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingHost.h"
#include "timing/TimingPopUp.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTime>

bool TimingFormView::IsShowing() const {
    return form->isVisible();
}

void TimingFormView::ShowScreen() {
    // show() alone would leave a minimized window minimized, so that case needs showNormal().
    if (form->isMinimized())
        form->showNormal();
    else
        form->show();
    form->raise();
    form->activateWindow();
}

bool TimingFormView::IsMinimized() const {
    return form->isMinimized();
}

QPushButton* TimingButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then press
    // one.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* TimingLabel(QWidget* parent, const QString& name, const QString& text, bool wordWrap) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(wordWrap);
    return l;
}

TStringGrid* TimingGrid(QWidget* parent, const QString& name, int rows, int fixedRows) {
    auto* g = new TStringGrid(parent);
    g->setObjectName(name);
    g->SetRowCount(rows);
    g->SetFixedRows(fixedRows);
    g->verticalHeader()->hide();
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

void WriteGridRow(TStringGrid* grid, int row, const QStringList& cells) {
    // A row past the end is dropped, as are cells beyond the last column, so a grid smaller than
    // the data is simply filled as far as it goes.
    if (row >= grid->RowCount())
        return;
    for (int col = 0; col < cells.size() && col < grid->ColCount(); ++col)
        grid->SetCellIfChanged(col, row, cells[col]);
}

QString StatusClockText() {
    return QTime::fromMSecsSinceStartOfDay(NowMS()).toString(QStringLiteral("h:mm:ss ap")) + QStringLiteral("      ");
}

CompMenuCode ShowCompMenu(QWidget* window, const CompMenuState& m, int top, TimingScreen* caller) {
    if (!TimingPopUpForm)
        TimingPopUpForm = new TTimingPopUpForm(window);
    TTimingPopUpForm& menu = *TimingPopUpForm;
    menu.setWindowTitle(m.caption);
    menu.ToDak->setVisible(true);
    menu.DNFLabel->setEnabled(m.dnf);
    menu.DSQLabel->setEnabled(m.dsq);
    // An empty caption keeps the text the shared menu already has, which may come from an earlier
    // call.
    if (!m.dsqCaption.isEmpty())
        menu.DSQLabel->setText(m.dsqCaption);
    menu.EditLabel->setEnabled(m.edit);
    menu.move(window->x() + m.left, window->y() + top);
    menu.PassedBibLabel->setEnabled(m.passedBib);
    menu.PassedBibLabel->setText(m.passedBibCaption);
    menu.PassedByLabel->setEnabled(m.passedBy);
    menu.PassedByLabel->setText(m.passedByCaption);
    menu.SwapWithStartLabel->setEnabled(m.swapWithStart);
    menu.SwapWithFinisherLabel->setEnabled(m.swapWithFinisher);
    // Three states: 1 enables the entry, 0 disables it, and a negative value leaves it as it was.
    if (m.todFix >= 0)
        menu.TODFixLabel->setEnabled(m.todFix == 1);
    return CompMenuCode(menu.Popup(caller));
}

void CloseTimingWindow(QCloseEvent* event, const char* unit, int line, const std::function<bool()>& mayClose) {
    // Starts as true so that a mayClose that throws inside Guarded still lets the window close; a
    // failing check must not lock the operator in.
    bool ok = true;
    Guarded(unit, line, [&] { ok = mayClose(); });
    if (ok)
        event->accept();
    else
        event->ignore();
}

void ShowStillOnCourse() {
    MessageDlg(QStringLiteral("There are still competitors on course\r\rYou cannot exit the timing screen until the "
                              "course is cleared"),
               mtError, mbOK);
}

bool FindAndEditCompetitor() {
    if (Race.NumComps < 1) {
        MessageDlg(QStringLiteral("Find\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return false;
    }
    QString answer;
    if (!InputQuery(QStringLiteral("Find"), QStringLiteral("Give Bib or Name to Find and Edit/View"), answer))
        return false;
    answer = answer.toUpper();
    // An empty answer counts as a cancelled question.
    if (answer.isEmpty())
        return false;
    // A hit of 0 means no match. The result is true either way, because it reports that the
    // question was answered, not that somebody was found.
    const int hit = SingleCourseModel::FindBibOrName(answer);
    if (hit == 0)
        MessageDlg(answer + QStringLiteral("\r\r") + QStringLiteral("Bib or Name not found"), mtInformation, mbOK);
    else
        TimingHostRegistry::Get().EditInCompetitorGrid(hit);
    return true;
}

int AskDakFreezeTime(int current) {
    QString value = QString::number(current);
    if (!InputQuery(QStringLiteral("Dak Freeze Time"),
                    QStringLiteral("How many seconds should Dak stop for a finisher?"), value))
        return 0;
    // The caller cannot tell a cancelled question from an entered 0, since both return 0.
    return StrToIntSafe(value);
}

QString DakFreezeCaption(int seconds) {
    return QStringLiteral("Dak Finish Freeze(") + QString::number(seconds) + u')';
}
