/*
 * Runs the dialog that assigns timer inputs to starts, finishes, intermediates and speed traps.
 * ShowInputMappingDialog builds a new form for each call and copies the working timer settings
 * into its fields; FormShow fills the lists from those fields, and a pick by the user is written
 * straight back into them. The settings are handed over only on OK, when AcceptInputMapping gets
 * all the fields together, so Cancel just drops the copy. Set 1 is the single course and set 2 the
 * dual course throughout.
 */
#include "timerinput/InputMapping.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/RaceHeader.h"
#include "timerinput/InputMappingData.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerSettings.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

TInputMappingForm* InputMappingForm = nullptr;

namespace {
const char* Unit = "InputMapping";

// An item's position is the value stored in the map: 0 not used, 1 start, 2 finish, 3 to 8 for
// intermediates 1 to 6. Inserting an item anywhere but at the end would change the meaning of
// stored mappings.
QStringList Set1Items() {
    QStringList items{QStringLiteral("- not used -"), QStringLiteral("Start"), QStringLiteral("Finish")};
    for (int i = 1; i <= 6; ++i)
        items << QStringLiteral("Intermediate %1").arg(i);
    return items;
}

// Positions are stored values here too, but with their own meaning: 1 and 2 are the left start and
// finish, 3 and 4 the right ones. A stored 3 is thus a right start in this set and Intermediate 1
// in set 1.
QStringList Set2Items(const QString& course1, const QString& course2) {
    return {QStringLiteral("- not used -"), QStringLiteral("Left (") + course1 + QStringLiteral(") Start"),
            QStringLiteral("Left (") + course1 + QStringLiteral(") Finish"),
            QStringLiteral("Right (") + course2 + QStringLiteral(") Start"),
            QStringLiteral("Right (") + course2 + QStringLiteral(") Finish")};
}

// The bold tags make the label rich text, so the text is escaped to keep a "<" or "&" in it from
// being read as markup.
QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>"), parent);
    return label;
}
} // namespace

// Passes the caller's line on to Guarded under this unit's name. The template body is in this
// source file, so its uses have to be here as well.
template <typename F> void TInputMappingForm::Handle(int line, F&& body) {
    Guarded(Unit, line, std::forward<F>(body));
}

TInputMappingForm::TInputMappingForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InputMappingForm"));
    // Wide enough for the four page tabs.
    setMinimumWidth(640);
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    // The pages are created without a parent; addTab gives them to the tab widget, which owns them
    // from then on.
    SingleTab = new QWidget;
    SpeedTrapTab = new QWidget;
    DualTimingTab = new QWidget;
    DualSpeedTrapTab = new QWidget;
    DualTimingTab->setObjectName(QStringLiteral("DualTimingTab"));
    PageControl->addTab(SingleTab, QStringLiteral("Start / Finish / Intermediates"));
    PageControl->addTab(SpeedTrapTab, QStringLiteral("Speed Traps"));
    PageControl->addTab(DualTimingTab, QStringLiteral("Dual Timing"));
    PageControl->addTab(DualSpeedTrapTab, QStringLiteral("Dual Speed Traps"));
    layout->addWidget(PageControl, 1);
    // All four pages are built at once, because FormShow uses every list and heading without a
    // null check.
    BuildMappingPage(SingleTab, 1, QStringLiteral("Single Course"));
    BuildMappingPage(DualTimingTab, 2, QStringLiteral("Dual Course"));
    BuildSpeedTrapPage();
    BuildDualSpeedTrapPage();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    OKButton->setDefault(true);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The pointer is cleared only if it refers to this form, so the end of another instance leaves it
// alone.
TInputMappingForm::~TInputMappingForm() {
    if (InputMappingForm == this)
        InputMappingForm = nullptr;
}

QComboBox* TInputMappingForm::NewList(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    // A choice is made with the mouse only: keys change no list.
    box->installEventFilter(this);
    // Tab cannot bring the focus here. A click still can, and from then on the event filter
    // swallows the keys.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

bool TInputMappingForm::eventFilter(QObject* watched, QEvent* event) {
    // Press and release are both held back, but only for combo boxes; other events take the normal
    // way through QDialog.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && qobject_cast<QComboBox*>(watched))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TInputMappingForm::BuildMappingPage(QWidget* page, int set, const QString& heading) {
    auto* grid = new QGridLayout(page);
    grid->addWidget(Heading(heading, page), 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Source"), page), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Used For:"), page), 1, 1);
    auto* rightSource = new QLabel(QStringLiteral("Source"), page);
    auto* rightUsed = new QLabel(QStringLiteral("Used For:"), page);
    grid->addWidget(rightSource, 1, 2);
    grid->addWidget(rightUsed, 1, 3);
    // Only the headings of the right-hand columns are kept in members, since FormShow hides them
    // when there are no more than 8 inputs.
    if (set == 1) {
        Label19 = rightSource;
        Label20 = rightUsed;
    } else {
        Label219 = rightSource;
        Label220 = rightUsed;
    }
    // All 16 pairs are made whatever the timer has, and FormShow hides the surplus. Inputs 1 to 8
    // go in the left columns and 9 to 16 in the right: input 11 gets row 2 + 10 % 8 = 4 and column
    // 2.
    for (int i = 1; i <= 16; ++i) {
        const int row = 2 + (i - 1) % 8;
        const int col = i <= 8 ? 0 : 2;
        MyLabel[i][set] = new QLabel(page);
        MyComboBox[i][set] = NewList(page);
        // The second set is numbered from 201, so input 3 is "ComboBox3" on one page and
        // "ComboBox203" on the other, and the names stay unique within the form.
        MyComboBox[i][set]->setObjectName(QStringLiteral("ComboBox%1").arg(set == 1 ? i : 200 + i));
        grid->addWidget(MyLabel[i][set], row, col);
        grid->addWidget(MyComboBox[i][set], row, col + 1);
        // activated is raised by a user's pick and not by setCurrentIndex, so filling the lists
        // does not write to the map.
        connect(MyComboBox[i][set], &QComboBox::activated, this,
                [this, i, set] { Handle(__LINE__, [this, i, set] { ComboBox1Change(i, set); }); });
    }
    if (set == 1) {
        auto* note = new QLabel(QStringLiteral("When the timer is changed from the 'Setup and Test' screen the Input "
                                               "Mapping will be set to the defaults for that timer"),
                                page);
        note->setWordWrap(true);
        grid->addWidget(note, 10, 0, 1, 4);
    }
    grid->setRowStretch(11, 1);
}

// The index is stored as it is: 0 for "not used", otherwise the input number, matching the order
// in FillSpeedTrapList. The field is captured by reference, so it must keep its address as long as
// the list exists; new values have to be assigned into the same storage.
void TInputMappingForm::WireSpeedTrapList(QComboBox* box, qint32& field) {
    connect(box, &QComboBox::activated, this,
            [this, &field](int index) { Handle(__LINE__, [&field, index] { field = index; }); });
}

void TInputMappingForm::BuildSpeedTrapPage() {
    auto* grid = new QGridLayout(SpeedTrapTab);
    grid->addWidget(Heading(QStringLiteral("Single Course Speed Traps"), SpeedTrapTab), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Start of Trap"), SpeedTrapTab), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("End of Trap"), SpeedTrapTab), 1, 2);
    // These arrays hold the addresses of the member pointers, so that the loop can set the members
    // themselves. They count from 0 while the traps count from 1: n = 2 fills STCombo2Start
    // through starts[1], puts it in grid row 3 and ties it to STStart[2].
    QComboBox** starts[] = {&STCombo1Start, &STCombo2Start, &STCombo3Start};
    QComboBox** ends[] = {&STCombo1End, &STCombo2End, &STCombo3End};
    const char* startNames[] = {"STCombo1Start", "STCombo2Start", "STCombo3Start"};
    const char* endNames[] = {"STCombo1End", "STCombo2End", "STCombo3End"};
    for (int n = 1; n <= 3; ++n) {
        grid->addWidget(new QLabel(QStringLiteral("Speed Trap %1").arg(n), SpeedTrapTab), 1 + n, 0);
        *starts[n - 1] = NewList(SpeedTrapTab);
        *ends[n - 1] = NewList(SpeedTrapTab);
        (*starts[n - 1])->setObjectName(QString::fromLatin1(startNames[n - 1]));
        (*ends[n - 1])->setObjectName(QString::fromLatin1(endNames[n - 1]));
        grid->addWidget(*starts[n - 1], 1 + n, 1);
        grid->addWidget(*ends[n - 1], 1 + n, 2);
        WireSpeedTrapList(*starts[n - 1], STStart[n]);
        WireSpeedTrapList(*ends[n - 1], STEnd[n]);
    }
    auto* note = new QLabel(QStringLiteral("Number of Speed Traps and other information is set on the 'Intervals / "
                                           "Speed Traps' tab on the main screen"),
                            SpeedTrapTab);
    note->setWordWrap(true);
    grid->addWidget(note, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);
}

void TInputMappingForm::BuildDualSpeedTrapPage() {
    auto* grid = new QGridLayout(DualSpeedTrapTab);
    grid->addWidget(Heading(QStringLiteral("Dual Course Speed Traps"), DualSpeedTrapTab), 0, 0, 1, 3);
    const auto make = [this](const char* name) {
        QComboBox* box = NewList(DualSpeedTrapTab);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    // All eight lists have to exist before the loop below, because its tuples copy the pointers.
    DSTComboL1St = make("DSTComboL1St");
    DSTComboL1Fini = make("DSTComboL1Fini");
    DSTComboL2St = make("DSTComboL2St");
    DSTComboL2Fini = make("DSTComboL2Fini");
    DSTComboR1St = make("DSTComboR1St");
    DSTComboR1Fini = make("DSTComboR1Fini");
    DSTComboR2St = make("DSTComboR2St");
    DSTComboR2Fini = make("DSTComboR2Fini");
    int row = 1;
    // Each course takes four rows: heading, captions, trap 1 and trap 2. The left course gets rows
    // 1 to 4 and the right one 5 to 8, which leaves row 9 for the note and row 10 for the stretch.
    for (auto [course, st1, fini1, st2, fini2] :
         {std::tuple{"Left Course", DSTComboL1St, DSTComboL1Fini, DSTComboL2St, DSTComboL2Fini},
          std::tuple{"Right Course", DSTComboR1St, DSTComboR1Fini, DSTComboR2St, DSTComboR2Fini}}) {
        grid->addWidget(Heading(QString::fromLatin1(course), DualSpeedTrapTab), row++, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Start of Trap"), DualSpeedTrapTab), row, 1);
        grid->addWidget(new QLabel(QStringLiteral("End of Trap"), DualSpeedTrapTab), row++, 2);
        grid->addWidget(new QLabel(QStringLiteral("Speed Trap 1"), DualSpeedTrapTab), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("Same as start"), DualSpeedTrapTab), row, 1);
        grid->addWidget(fini1, row++, 2);
        grid->addWidget(new QLabel(QStringLiteral("Speed Trap 2"), DualSpeedTrapTab), row, 0);
        grid->addWidget(st2, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("Same as finish"), DualSpeedTrapTab), row++, 2);
        // These two are never shown: their fields pass through unchanged.
        st1->setVisible(false);
        // Neither of the two is placed in the grid, but both are children of the page and would
        // appear on it if they were not hidden.
        fini2->setVisible(false);
    }
    WireSpeedTrapList(DSTComboL1St, DSTLSt[1]);
    WireSpeedTrapList(DSTComboL2St, DSTLSt[2]);
    WireSpeedTrapList(DSTComboL1Fini, DSTLFini[1]);
    WireSpeedTrapList(DSTComboL2Fini, DSTLFini[2]);
    WireSpeedTrapList(DSTComboR1St, DSTRSt[1]);
    WireSpeedTrapList(DSTComboR2St, DSTRSt[2]);
    WireSpeedTrapList(DSTComboR1Fini, DSTRFini[1]);
    WireSpeedTrapList(DSTComboR2Fini, DSTRFini[2]);
    auto* note = new QLabel(
        QStringLiteral("This is currently only used by Dual \"rolling\"Drag Race Timing with 2 speed traps. The start "
                       "of speed trap 1 for each course will use the same input as the start for that course. And, "
                       "the finish of speed trap 2 for each course will be use the same input as the finish for that "
                       "course."),
        DualSpeedTrapTab);
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
}

// A stored value the list has no item for is shown as an item of its own at the end, holding that value, so
// the user sees it and choosing it keeps it.
void TInputMappingForm::FillMappingList(QComboBox* box, int set, int value) {
    // Clearing and refilling would raise index change signals; the blocker holds them back until
    // the function returns.
    const QSignalBlocker block(box);
    box->clear();
    const QStringList items = set == 1 ? Set1Items() : Set2Items(Course1Name, Course2Name);
    // Each item carries its value as data, because position and value differ for the extra item.
    // In set 2 a stored 7 is outside the five items, so it is added at position 5 with data 7, and
    // findData selects it there.
    for (int k = 0; k < items.size(); ++k)
        box->addItem(items[k], k);
    if (value < 0 || value >= items.size())
        box->addItem(QStringLiteral("- other (%1) -").arg(value), value);
    box->setCurrentIndex(box->findData(value));
}

// The position equals the input number, with 0 for "not used". A value outside 1 to MaxInputs is
// displayed as "not used", but the field itself changes only on a pick: with 8 inputs, a stored 12
// stays 12 until the user chooses something.
void TInputMappingForm::FillSpeedTrapList(QComboBox* box, qint32 value) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(QStringLiteral("not used"));
    for (int k = 1; k <= MaxInputs; ++k)
        box->addItem(InputDescription[k]);
    box->setCurrentIndex(value >= 1 && value <= MaxInputs ? value : 0);
}

void TInputMappingForm::ComboBox1Change(int input, int set) {
    if (input < 1 || input > MaxInputs)
        return;
    QComboBox* box = MyComboBox[input][set];
    // Reads the item's data and not its position, so choosing the "other" item stores its original
    // value again.
    Map[set][input] = qint8(box->currentData().toInt());
}

void TInputMappingForm::FormShow() {
    Handle(__LINE__, [this] {
        // Clamped before anything else, because the count decides which of the 16 widget pairs are
        // shown and how far InputDescription is read below.
        MaxInputs = qBound(0, MaxInputs, 16);
        Label19->setVisible(MaxInputs > 8);
        Label20->setVisible(MaxInputs > 8);
        Label219->setVisible(MaxInputs > 8);
        Label220->setVisible(MaxInputs > 8);
        for (int i = 1; i <= 16; ++i) {
            const bool shown = i <= MaxInputs;
            for (int set = 1; set <= 2; ++set) {
                MyLabel[i][set]->setVisible(shown);
                MyComboBox[i][set]->setVisible(shown);
                // A surplus input is only hidden. Its map entry is not touched, so it is handed
                // back unchanged on OK.
                if (shown) {
                    MyLabel[i][set]->setText(InputDescription[i]);
                    FillMappingList(MyComboBox[i][set], set, Map[set][i]);
                }
            }
        }
        FillSpeedTrapList(STCombo1Start, STStart[1]);
        FillSpeedTrapList(STCombo2Start, STStart[2]);
        FillSpeedTrapList(STCombo3Start, STStart[3]);
        FillSpeedTrapList(STCombo1End, STEnd[1]);
        FillSpeedTrapList(STCombo2End, STEnd[2]);
        FillSpeedTrapList(STCombo3End, STEnd[3]);
        FillSpeedTrapList(DSTComboL1St, DSTLSt[1]);
        FillSpeedTrapList(DSTComboL2St, DSTLSt[2]);
        FillSpeedTrapList(DSTComboL1Fini, DSTLFini[1]);
        FillSpeedTrapList(DSTComboL2Fini, DSTLFini[2]);
        FillSpeedTrapList(DSTComboR1St, DSTRSt[1]);
        FillSpeedTrapList(DSTComboR2St, DSTRSt[2]);
        FillSpeedTrapList(DSTComboR1Fini, DSTRFini[1]);
        FillSpeedTrapList(DSTComboR2Fini, DSTRFini[2]);
        // Opens on the first page whichever one was current before.
        PageControl->setCurrentIndex(0);
    });
}

// The fields must be loaded before this call, as FormShow builds the lists from them and the
// dialog then runs until it is closed.
int TInputMappingForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void ShowInputMappingDialog(QWidget* parent) {
    Guarded(Unit, __LINE__, [parent] {
        std::unique_ptr<TInputMappingForm> form(new TInputMappingForm(parent));
        // The global is set while the dialog runs. The form belongs to the unique_ptr despite
        // having a parent, so it is deleted when the lambda ends, also after an exception.
        InputMappingForm = form.get();
        const TimingDataType& timing = TimerSettings().Working();
        form->setWindowTitle(InputMappingCaption(timing));
        // The input list and the course names have to be in place before ShowModal: they supply
        // the row labels, the speed trap items and the names in the dual course lists.
        ModelInputList(timing, form->MaxInputs, form->InputDescription);
        form->Course1Name = RaceHeader.Course1Edit;
        form->Course2Name = RaceHeader.Course2Edit;
        const InputMappingFields fields = MappingFieldsOf(timing);
        // These are copies, so picks in the dialog do not reach the working settings.
        form->Map = fields.Map;
        form->STStart = fields.STStart;
        form->STEnd = fields.STEnd;
        form->DSTLSt = fields.DSTLSt;
        form->DSTRSt = fields.DSTRSt;
        form->DSTLFini = fields.DSTLFini;
        form->DSTRFini = fields.DSTRFini;
        // The fields are passed by position, so their order must follow the members of the type
        // AcceptInputMapping takes. Left and right fields are much alike, and the compiler may not
        // notice a swap.
        if (form->ShowModal() == mrOk)
            AcceptInputMapping(
                {form->Map, form->STStart, form->STEnd, form->DSTLSt, form->DSTRSt, form->DSTLFini, form->DSTRFini});
    });
    InputMappingForm = nullptr;
}
