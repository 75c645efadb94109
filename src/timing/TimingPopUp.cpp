#include "timing/TimingPopUp.h"

#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/GeneralLib.h"
#include "timerinput/TimingScreen.h"
#include "timing/SingleCourseModel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TTimingPopUpForm* TimingPopUpForm = nullptr;

namespace {
const char* const Unit = "TimingPopUp.pas";
}

QPushButton* MakeMenuEntry(QWidget* parent, const QString& name, const QString& caption, bool hoverBold) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setStyleSheet(hoverBold ? QStringLiteral("QPushButton { text-align: left; padding: 1px 6px; }"
                                                "QPushButton:hover { font-weight: bold; }")
                               : QStringLiteral("QPushButton { text-align: left; padding: 1px 6px; }"));
    return b;
}

int PopupMenuForm(QDialog& menu, int& action, TimingScreen* caller, const char* unit, int line) {
    action = 0;
    if (caller)
        caller->PausePoll();
    Guarded(unit, line, [&menu] { ShowModalForm(menu); });
    if (caller)
        caller->ResumePoll();
    return action;
}

TTimingPopUpForm::TTimingPopUpForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TimingPopUpForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* first = new QHBoxLayout;
    DNFLabel = Entry(QStringLiteral("DNFLabel"), QStringLiteral("DN&F"), CompMenuCode::DNF);
    ToDak = Entry(QStringLiteral("ToDak"), QStringLiteral("Comp to Dak"), CompMenuCode::CompToDak, false);
    first->addWidget(DNFLabel);
    first->addWidget(ToDak);
    layout->addLayout(first);
    DSQLabel = Entry(QStringLiteral("DSQLabel"), QStringLiteral("DS&Q"), CompMenuCode::DSQ);
    EditLabel = Entry(QStringLiteral("EditLabel"), QStringLiteral("&Edit"), CompMenuCode::Edit);
    TODFixLabel = Entry(QStringLiteral("TODFixLabel"), QStringLiteral("&TOD Fix"), CompMenuCode::TODFix);
    PassedBibLabel =
        Entry(QStringLiteral("PassedBibLabel"), QStringLiteral("&Passed bib . . ."), CompMenuCode::PassedBib);
    PassedByLabel =
        Entry(QStringLiteral("PassedByLabel"), QStringLiteral("&Was passed by . . ."), CompMenuCode::WasPassedBy);
    SwapWithStartLabel =
        Entry(QStringLiteral("SwapWithStartLabel"), QStringLiteral("Swap with &Start"), CompMenuCode::SwapWithStart);
    SwapWithFinisherLabel = Entry(QStringLiteral("SwapWithFinisherLabel"), QStringLiteral("Swap with F&inisher"),
                                  CompMenuCode::SwapWithFinisher);
    for (QPushButton* b :
         {DSQLabel, EditLabel, TODFixLabel, PassedBibLabel, PassedByLabel, SwapWithStartLabel, SwapWithFinisherLabel})
        layout->addWidget(b);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    CancelLabel = Entry(QStringLiteral("CancelLabel"), QStringLiteral("&Cancel"), CompMenuCode::Cancel);
    layout->addWidget(CancelLabel);
}

QPushButton* TTimingPopUpForm::Entry(const QString& name, const QString& caption, CompMenuCode code, bool hoverBold) {
    QPushButton* b = MakeMenuEntry(this, name, caption, hoverBold);
    connect(b, &QPushButton::clicked, this, [this, code] {
        Guarded(Unit, __LINE__, [&] {
            puAction = int(code);
            done(code == CompMenuCode::Cancel ? QDialog::Rejected : QDialog::Accepted);
        });
    });
    return b;
}

int TTimingPopUpForm::Popup(TimingScreen* caller) {
    return PopupMenuForm(*this, puAction, caller, Unit, __LINE__);
}

void PrepareDualCompMenu(TTimingPopUpForm& menu, const QWidget& screen, int gridCode, int y, const QString& bib,
                         int row, const std::function<QString(int)>& onCourseBib, bool finishedEmpty) {
    int index = 0;
    const bool found = FindCompetitor(bib, index);
    const bool startList = gridCode == 1 || gridCode == 4;
    menu.setWindowTitle(QStringLiteral("Bib - ") + bib);
    menu.ToDak->setVisible(true);
    menu.DNFLabel->setEnabled(!startList);
    menu.DSQLabel->setEnabled(!startList);
    if (!startList && found) {
        const int n = TimeEntryCount(Race.Comp[index]);
        if (n >= 1)
            menu.DSQLabel->setText(Race.Comp[index].Times[n - 1].Status == StatusDSQ ? QStringLiteral("Undo DS&Q")
                                                                                     : QStringLiteral("DS&Q"));
        else
            WriteDebugLog(QStringLiteral("TimingPopUp"), __LINE__, QStringLiteral("Invalid NumResults: %1").arg(n));
    }
    menu.EditLabel->setEnabled(!bib.startsWith(u'F', Qt::CaseInsensitive) &&
                               !bib.startsWith(u'P', Qt::CaseInsensitive));
    menu.move(screen.x() + (gridCode <= 3 ? 390 : 260), screen.y() + y);
    menu.PassedBibLabel->setEnabled(false);
    menu.PassedBibLabel->setText(QStringLiteral("&Passed bib . . ."));
    menu.PassedByLabel->setEnabled(false);
    menu.PassedByLabel->setText(QStringLiteral("&Was passed by bib . . ."));
    if ((gridCode == 2 || gridCode == 5) && row >= 1 && row <= 7) {
        if (row != 7 && !onCourseBib(row + 2).isEmpty()) {
            menu.PassedBibLabel->setEnabled(true);
            menu.PassedBibLabel->setText(QStringLiteral("&Passed bib ") + onCourseBib(row + 2));
        }
        if (row != 1 && row - 2 >= 1 && !onCourseBib(row - 2).isEmpty()) {
            menu.PassedByLabel->setEnabled(true);
            menu.PassedByLabel->setText(QStringLiteral("&Was passed by bib ") + onCourseBib(row - 2));
        }
    }
    menu.SwapWithStartLabel->setEnabled(gridCode == 2 || gridCode == 3 || gridCode == 5 || gridCode == 6);
    menu.SwapWithFinisherLabel->setEnabled(gridCode != 3 && gridCode != 6 && !finishedEmpty);
    if (found)
        menu.TODFixLabel->setEnabled(TimeEntryCount(Race.Comp[index]) >= 1);
}
