/*
 * Shows the click menu for an intermediate and reports the choice through fields. A click on an
 * entry stores its code in puAction and its number in puInt or puSpeed, then closes the dialog,
 * and Popup hands back the code. The caller sets the enabled states and the missed captions before
 * it calls Popup.
 */
#include "timing/IntervalPopUp.h"

#include "platform/Guard.h"
#include "timerinput/TimingScreen.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingPopUp.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

TIntervalPopUpForm* IntervalPopUpForm = nullptr;

namespace {
const char* const Unit = "IntervalPopUp.pas";
}

// n must be 1 to 6, as the table is read at n - 1. The & marks the shortcut letter: I, n and t for
// the first three.
QString TIntervalPopUpForm::MissedCaption(int n) {
    static const char* const captions[6] = {"&Int 1 missed", "I&nt 2 missed", "In&t 3 missed",
                                            "Int 4 missed",  "Int 5 missed",  "Int 6 missed"};
    return QString::fromLatin1(captions[n - 1]);
}

QString TIntervalPopUpForm::UndoMissedCaption(int n) {
    return QStringLiteral("undo ") + MissedCaption(n);
}

TIntervalPopUpForm::TIntervalPopUpForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("IntervalPopUpForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(4, 4, 4, 4);
    const auto entry = [this, layout](const QString& name, const QString& caption, IntervalMenuCode code, int* field,
                                      int value) {
        QPushButton* b = MakeMenuEntry(this, name, caption, true);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, code, field, value] {
            Guarded(Unit, __LINE__, [&] {
                // The code and the number must be stored before accept(), which ends the modal run
                // whose result the caller reads.
                puAction = int(code);
                if (field)
                    *field = value;
                accept();
            });
        });
        return b;
    };
    for (int n = 1; n <= 6; ++n)
        FalseIntLabel[n] = entry(QStringLiteral("FalseInt%1Label").arg(n), QStringLiteral("False Int &%1").arg(n),
                                 IntervalMenuCode::FalseInt, &puInt, n);
    for (int n = 1; n <= 6; ++n)
        IntMissedLabel[n] =
            entry(QStringLiteral("Int%1MissedLabel").arg(n), MissedCaption(n), IntervalMenuCode::IntMissed, &puInt, n);
    for (int k = 1; k <= 3; ++k)
        FalseSpeedLabel[k] = entry(QStringLiteral("FalseSpeed%1Label").arg(k), QStringLiteral("False Speed %1").arg(k),
                                   IntervalMenuCode::FalseSpeed, &puSpeed, k);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    CancelLabel = MakeMenuEntry(this, QStringLiteral("CancelLabel"), QStringLiteral("&Cancel"), true);
    layout->addWidget(CancelLabel);
    connect(CancelLabel, &QPushButton::clicked, this, [this] {
        puAction = int(IntervalMenuCode::Cancel);
        reject();
    });
}

// puInt and puSpeed keep the value of an earlier click, so just the one that belongs to the
// returned code is current.
int TIntervalPopUpForm::Popup(TimingScreen* caller) {
    return PopupMenuForm(*this, puAction, caller, Unit, __LINE__);
}
