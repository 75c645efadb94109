/*
 * Adds up to ten intermediate times, three speed traps and their computed displays to the
 * time-of-day dialog. The base class drives it: FormShow calls ShowMore, and OK calls
 * FirstRefusedMore and then OKMore. Interval displays are computed from the field texts, but
 * speeds come from T, so leaving a speed field stores its time at once while the intermediates
 * wait for OK. In a rolling drag race the trap fields hold microseconds and use separate members
 * of T.
 */
#include "mainwindow/EditTODIntermediates.h"

#include "mainwindow/EditComp.h"
#include "mainwindow/FocusHooks.h"
#include "mainwindow/RunEdit.h"
#include "platform/Guard.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TEditTODIntermediatesForm* EditTODIntermediatesForm = nullptr;

// The base constructor has already made Layout and Hooks, so this one only adds to them. The
// arrays are used from index 1, to match the numbers on screen.
TEditTODIntermediatesForm::TEditTODIntermediatesForm(QWidget* parent) : TEditTODForm(parent) {
    setObjectName("EditTODIntermediatesForm");
    // Guarded calls in the base methods pass this name as well, so they report under this dialog's
    // unit.
    UnitName = "EditTODIntermediates";
    // The label announces options that this dialog already offers.
    Label1->hide();
    Label7 = new QLabel("Elapsed from Start", this);
    Layout->addWidget(Label7, 3, 2);
    for (int n = 1; n <= 10; ++n) {
        IntLabel[n] = new QLabel(QString("Intermediate %1").arg(n), this);
        IntEdit[n] = new QLineEdit(this);
        IntEdit[n]->setObjectName(QString("Int%1Edit").arg(n));
        // Intermediate n goes on row 3 + n, so 1 to 10 fill rows 4 to 13, which the base layout
        // leaves free between start and finish.
        Layout->addWidget(IntLabel[n], 3 + n, 0);
        Layout->addWidget(IntEdit[n], 3 + n, 1);
        Hooks->OnEnter(IntEdit[n], [this] { TimeFieldEnter(); });
        // n is captured by value because the hook runs long after the loop variable is gone.
        Hooks->OnExit(IntEdit[n], [this, n] { IntEditExit(n); });
    }
    // Display n sits on the row of the field where its interval ends.
    for (int n = 1; n <= 11; ++n) {
        // There is one display more than there are intermediates, for the stretch that ends at the
        // finish; number 11 therefore sits on row 14 beside FinishEdit.
        Run1IntLabel[n] = new QLabel(this);
        Run1IntLabel[n]->setObjectName(QString("Run1Int%1Label").arg(n));
        Run1IntLabel[n]->setMinimumWidth(90);
        Layout->addWidget(Run1IntLabel[n], n <= 10 ? 3 + n : 14, 2);
    }
    Label22 = new QLabel("Speed Trap", this);
    Label26 = new QLabel("Start", this);
    Label27 = new QLabel("End", this);
    Layout->addWidget(Label22, 0, 3);
    Layout->addWidget(Label26, 1, 4);
    Layout->addWidget(Label27, 1, 5);
    // The traps use rows 2 to 4 in columns 3 to 6, to the right of the base fields.
    for (int n = 1; n <= 3; ++n) {
        SpeedRowLabel[n] = new QLabel(QString::number(n), this);
        SpeedStartEdit[n] = new QLineEdit(this);
        SpeedEndEdit[n] = new QLineEdit(this);
        Run1SpeedLabel[n] = new QLabel(this);
        SpeedStartEdit[n]->setObjectName(QString("Speed%1StartEdit").arg(n));
        SpeedEndEdit[n]->setObjectName(QString("Speed%1EndEdit").arg(n));
        Layout->addWidget(SpeedRowLabel[n], 1 + n, 3);
        Layout->addWidget(SpeedStartEdit[n], 1 + n, 4);
        Layout->addWidget(SpeedEndEdit[n], 1 + n, 5);
        Layout->addWidget(Run1SpeedLabel[n], 1 + n, 6);
        Hooks->OnEnter(SpeedStartEdit[n], [this] { TimeFieldEnter(); });
        Hooks->OnEnter(SpeedEndEdit[n], [this] { TimeFieldEnter(); });
        Hooks->OnExit(SpeedStartEdit[n], [this, n] { SpeedEditExit(n, false); });
        Hooks->OnExit(SpeedEndEdit[n], [this, n] { SpeedEditExit(n, true); });
    }
}

namespace {
// A microsecond time as typed; an empty field is 0, as an empty millisecond field is.
bool MicroFieldTime(QString& text, qint64& us) {
    // Blanks are handled before parsing, and the text is emptied so that a caller writing it back
    // also clears stray spaces.
    if (TrimText(text).isEmpty()) {
        text.clear();
        us = 0;
        return true;
    }
    return USSATimeTextToMS(text, us);
}
} // namespace

// The check box counts only in a dual course race; in other race types it is ignored and the traps
// stay in milliseconds.
bool TEditTODIntermediatesForm::RollingDrag() const {
    return RaceHeader.RaceTypeRadio == RaceTypeDualCourse && RaceHeader.RollingDragRaceCheckBox;
}

void TEditTODIntermediatesForm::ShowMore() {
    const bool xc = RaceHeader.RaceTypeRadio == RaceTypeXC;
    // Without a competitor editor the count from before is kept.
    if (EditCompForm)
        NumIntermediates = EditCompForm->NumIntermediates();
    NumSpeedTraps = xc ? 0 : Race.Intermediates.NumST;
    // Hidden fields are filled too, because OKMore reads all ten: one left unfilled would carry
    // the previous run's time into this one.
    for (int n = 1; n <= 10; ++n) {
        IntEdit[n]->setText(TimeFieldText(T.Int[n]));
        IntEdit[n]->setVisible(n <= NumIntermediates);
        IntLabel[n]->setVisible(n <= NumIntermediates);
    }
    const bool micro = RollingDrag();
    for (int n = 1; n <= 3; ++n) {
        if (micro) {
            SpeedStartEdit[n]->setText(TrimText(MicrosecondsToTimeText(15, T.MicroStartOfSpeed[n])));
            SpeedEndEdit[n]->setText(TrimText(MicrosecondsToTimeText(15, T.MicroEndOfSpeed[n])));
        } else {
            SpeedStartEdit[n]->setText(TimeFieldText(T.StartOfSpeed[n]));
            SpeedEndEdit[n]->setText(TimeFieldText(T.EndOfSpeed[n]));
        }
        const bool shown = n <= NumSpeedTraps;
        for (QWidget* w : {static_cast<QWidget*>(SpeedRowLabel[n]), static_cast<QWidget*>(SpeedStartEdit[n]),
                           static_cast<QWidget*>(SpeedEndEdit[n]), static_cast<QWidget*>(Run1SpeedLabel[n])})
            w->setVisible(shown);
    }
    Label22->setVisible(NumSpeedTraps >= 1);
    Label26->setVisible(NumSpeedTraps >= 1);
    Label27->setVisible(NumSpeedTraps >= 1);
    Label7->setText(xc ? "Lap Time" : "Elapsed from Start");
    // XC shows one lap more than there are intermediates, so 3 intermediates give 4 laps. Other
    // races show at most six displays, so 8 intermediates give 6.
    for (int n = 1; n <= 11; ++n)
        Run1IntLabel[n]->setVisible(xc ? n <= NumIntermediates + 1 : n <= qMin(NumIntermediates, 6));
    // Comes last, as it needs the filled fields and the new number of intermediates.
    ComputeDisplays();
}

// Reads the texts rather than T for the intervals, so times typed but not yet stored show up at
// once.
void TEditTODIntermediatesForm::ComputeDisplays() {
    Guarded(UnitName, __LINE__, [&] {
        const bool xc = RaceHeader.RaceTypeRadio == RaceTypeXC;
        QStringList ints;
        for (int n = 1; n <= 10; ++n)
            ints << IntEdit[n]->text();
        QStringList displays = IntermediateDisplays(xc, NumIntermediates, StartEdit->text(), ints, FinishEdit->text());
        // The list counts from 0, and value gives an empty string past its end, so a short list
        // blanks the remaining labels.
        for (int n = 1; n <= 11; ++n)
            Run1IntLabel[n]->setText(displays.value(n - 1));
        if (xc)
            return;
        for (int n = 1; n <= 3; ++n) {
            QString speed = SpeedText(T, n);
            // The literal must match the text from SpeedText, spaces included. The question mark
            // is blanked when both millisecond times are 0 and stays when one of them is set.
            if (speed == QLatin1String("    ? ") && T.StartOfSpeed[n] == 0 && T.EndOfSpeed[n] == 0)
                speed.clear();
            Run1SpeedLabel[n]->setText(speed);
        }
    });
}

// The displays are refreshed even after a refusal, and T.Int is left alone until OK.
bool TEditTODIntermediatesForm::IntEditExit(int n) {
    bool ok = false;
    Guarded(UnitName, __LINE__, [&] {
        ok = CheckTimeField(IntEdit[n]);
        ComputeDisplays();
    });
    return ok;
}

// Stores an accepted time in T immediately, because SpeedText reads T and not the fields. The
// caller takes T back only after OK, so Cancel still discards it.
bool TEditTODIntermediatesForm::SpeedEditExit(int n, bool end) {
    bool ok = false;
    Guarded(UnitName, __LINE__, [&] {
        QLineEdit* field = end ? SpeedEndEdit[n] : SpeedStartEdit[n];
        QString text = field->text();
        if (RollingDrag()) {
            qint64 us = 0;
            ok = MicroFieldTime(text, us);
            if (ok) {
                field->setText(text);
                (end ? T.MicroEndOfSpeed[n] : T.MicroStartOfSpeed[n]) = us;
            }
        } else {
            qint32 ms = 0;
            ok = TimeTextToMS(text, ms, true);
            if (ok) {
                field->setText(text);
                (end ? T.EndOfSpeed[n] : T.StartOfSpeed[n]) = ms;
            }
        }
        if (!ok)
            field->setFocus();
        // After a refusal T still has the last accepted time, and the speed is computed from that.
        ComputeDisplays();
    });
    return ok;
}

// Stops at the first refused field, so one warning appears at a time and the focus goes to the
// field it concerns. Hidden fields are read as well.
QLineEdit* TEditTODIntermediatesForm::FirstRefusedMore() {
    for (int n = 1; n <= 10; ++n) {
        QString text = IntEdit[n]->text();
        qint32 ms = 0;
        if (!TimeTextToMS(text, ms, true))
            return IntEdit[n];
    }
    const bool micro = RollingDrag();
    for (int n = 1; n <= 3; ++n)
        for (QLineEdit* field : {SpeedStartEdit[n], SpeedEndEdit[n]}) {
            QString text = field->text();
            bool ok;
            if (micro) {
                // Trap 3 keeps what leaving its fields stored; only traps 1 and 2 are read again here.
                if (n == 3)
                    continue;
                qint64 us = 0;
                ok = MicroFieldTime(text, us);
            } else {
                qint32 ms = 0;
                ok = TimeTextToMS(text, ms, true);
            }
            if (!ok)
                return field;
        }
    return nullptr;
}

// Runs after FirstRefusedMore has found nothing to refuse. Should a text fail here all the same,
// its member of T keeps the old value.
void TEditTODIntermediatesForm::OKMore() {
    for (int n = 1; n <= 10; ++n)
        FieldTime(IntEdit[n], T.Int[n]);
    if (RollingDrag()) {
        // Trap 3 is left out to match the check; its times reached T in SpeedEditExit.
        for (int n = 1; n <= 2; ++n) {
            QString start = SpeedStartEdit[n]->text(), end = SpeedEndEdit[n]->text();
            qint64 us = 0;
            if (MicroFieldTime(start, us))
                T.MicroStartOfSpeed[n] = us;
            if (MicroFieldTime(end, us))
                T.MicroEndOfSpeed[n] = us;
        }
    } else {
        // In this mode the microsecond members of T are not written.
        for (int n = 1; n <= 3; ++n) {
            FieldTime(SpeedStartEdit[n], T.StartOfSpeed[n]);
            FieldTime(SpeedEndEdit[n], T.EndOfSpeed[n]);
        }
    }
}
