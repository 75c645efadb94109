// The "Intermediates / Speed Traps" page of the main window: the number of intermediates and speed traps, the
// traps' lengths, descriptions and units. Each change reaches the race record's intermediate settings at once.

#include "mainwindow/IntermediatesPage.h"

#include "mainwindow/FocusHooks.h"
#include "mainwindow/HeaderPage.h"
#include "platform/DialogParts.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const UnitName = "Main";
}

// Builds the controls from top to bottom and connects them last. The layouts place the widgets,
// while the page owns them as their parent.
TIntermediatesPage::TIntermediatesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(this);
    auto wrapped = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        return label;
    };
    auto* noteLabel = wrapped(QStringLiteral("NOTE: These settings apply to Single Course events only!"));
    QFont bold = noteLabel->font();
    bold.setBold(true);
    noteLabel->setFont(bold);
    layout->addWidget(noteLabel);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    NumIntermediatesCombo = new QComboBox(this);
    NumIntermediatesCombo->setObjectName(QStringLiteral("NumIntermediatesCombo"));
    // The position in the list is the number itself: "none" is 0 and "4" is 4.
    // NumIntermediatesComboExit stores the index as the count, so an entry put in front or a
    // changed order would alter what is stored. The speed trap box follows the same rule.
    NumIntermediatesCombo->addItems({"none", "1", "2", "3", "4", "5", "6"});
    NumSTCombo = new QComboBox(this);
    NumSTCombo->setObjectName(QStringLiteral("NumSTCombo"));
    NumSTCombo->addItems({"none", "1", "2", "3"});
    NumIntermediatesCombo->setMaximumWidth(100);
    NumSTCombo->setMaximumWidth(100);
    // Column 2 takes the spare width, so the long explanations, which span columns 2 to 4, get the
    // room and the count boxes stay narrow.
    grid->setColumnStretch(2, 1);
    // A row of the grid: the caption, the count box, and the explanation beside them.
    auto countRow = [&](int row, const QString& caption, QComboBox* combo, const QString& help) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(combo, row, 1);
        grid->addWidget(wrapped(help), row, 2, 1, 3);
    };
    countRow(0, QStringLiteral("Number of Intermediates"), NumIntermediatesCombo,
             QStringLiteral("Intermediates:  You can have up to 6 intermediates in a single course race. Once this is "
                            "set to something other than 'none' you will see additional options in the timing screen, "
                            "be able to edit competitor's intermediate times and there will be new report options."));
    countRow(1, QStringLiteral("Number of Speed Traps"), NumSTCombo,
             QStringLiteral("Speed Traps are based on 2 inputs (photocells) set a specific distance apart. The inputs "
                            "are defined in 'Input Mapping' and may or may not be the same inputs as an Intermediate, "
                            "Start or Finish. A longer speed trap will result in a more accurate speed."));

    auto* traps = new QGridLayout;
    layout->addLayout(traps);
    traps->addWidget(new QLabel(QStringLiteral("Speed Trap Length"), this), 0, 1);
    traps->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 3);
    // n counts from 1 for the object names, the captions and the grid rows, where row 0 holds the
    // headings, while the arrays count from 0. Speed trap 2 is element 1, named STLength2Edit, in
    // row 2.
    for (int n = 1; n <= 3; ++n) {
        STLengthEdit[n - 1] = new QLineEdit(this);
        STLengthEdit[n - 1]->setObjectName(QStringLiteral("STLength%1Edit").arg(n));
        STDescriptionEdit[n - 1] = new QLineEdit(this);
        STDescriptionEdit[n - 1]->setObjectName(QStringLiteral("STDescription%1Edit").arg(n));
        // The limit holds for typed and pasted text and also for text set from code, so
        // ShowIntermediates shows at most the first 50 characters of a longer description.
        STDescriptionEdit[n - 1]->setMaxLength(50);
        traps->addWidget(new QLabel(QStringLiteral("Speed Trap %1").arg(n), this), n, 0);
        traps->addWidget(STLengthEdit[n - 1], n, 1);
        traps->addWidget(STDescriptionEdit[n - 1], n, 3);
    }
    STDistanceUnitsCombo = new QComboBox(this);
    STDistanceUnitsCombo->setObjectName(QStringLiteral("STDistanceUnitsCombo"));
    // One units box serves all three lengths, though it stands beside the first one only. The race
    // keeps the index, 0 for Feet and 1 for Meters, so the order of the entries matters here too,
    // as it does for the speed units below.
    STDistanceUnitsCombo->addItems({"Feet", "Meters"});
    traps->addWidget(STDistanceUnitsCombo, 1, 2);
    STSpeedUnitsCombo = new QComboBox(this);
    STSpeedUnitsCombo->setObjectName(QStringLiteral("STSpeedUnitsCombo"));
    STSpeedUnitsCombo->addItems({"Miles per hour", "KM per hour"});
    for (int n = 0; n < 3; ++n) {
        STLengthEdit[std::size_t(n)]->setMaximumWidth(100);
        STDescriptionEdit[std::size_t(n)]->setMinimumWidth(320);
    }
    // Column 4 holds no control and takes the spare width, which keeps the boxes together at the
    // left.
    traps->setColumnStretch(4, 1);
    traps->addWidget(new QLabel(QStringLiteral("Speeds Reported In"), this), 4, 0);
    traps->addWidget(STSpeedUnitsCombo, 4, 1);

    auto* mappingRow = new QHBoxLayout;
    MappingButton = NamedButton(this, QStringLiteral("MappingButton"), QStringLiteral("&Input Mapping"), mappingRow);
    // The timer set-up window's subsystem installs the input mapping behind the button.
    MappingButton->setEnabled(false);
    mappingRow->addWidget(
        wrapped(QStringLiteral("Input mapping is used to set which inputs are used for start/finish/intermediates and "
                               "speed traps. Note that speed trap inputs are set on a separate tab")),
        1);
    layout->addLayout(mappingRow);
    layout->addWidget(wrapped(QStringLiteral(
        "The typical setting for a speed trap is to use the same input as an intermediate as the beginning of the "
        "speed trap. If done this way the management of intermediates will apply to the corresponding speed trap "
        "(minimum time, false int, int missed)")));
    layout->addWidget(wrapped(QStringLiteral(
        "If a description is given for a speed trap it will be listed at the top of Intermediate Reports. An "
        "example would be 'speed at bottom of first steep'")));
    layout->addStretch(1);

    // The two counts can only be picked from their lists.
    ListOnlyByMouse(NumIntermediatesCombo);
    ListOnlyByMouse(NumSTCombo);
    // This has to come after the lists are filled: adding items to an empty combo box selects the
    // first one and emits currentIndexChanged. Connected earlier, the handler would copy
    // half-built controls over the race's settings.
    ConnectControls();
}

// Ties every input of the page to one handler, which copies the whole page into the race whichever
// control has changed.
void TIntermediatesPage::ConnectControls() {
    auto* focus = new FocusHooks(this);
    // The intermediates page reaches the race record as each control changes, not only when it loses the
    // focus, so a save right after a change keeps it.
    auto intermediates = [this] {
        // The flag is checked here and not in NumIntermediatesComboExit, so a direct call to that
        // method stores the controls even while they are being filled.
        if (!refreshingControls)
            Guarded(UnitName, __LINE__, [this] { NumIntermediatesComboExit(); });
    };
    for (QComboBox* c : {NumIntermediatesCombo, NumSTCombo, STDistanceUnitsCombo, STSpeedUnitsCombo})
        connect(c, &QComboBox::currentIndexChanged, this, intermediates);
    for (int n = 0; n < 3; ++n) {
        // textChanged is also emitted when code sets the text, unlike textEdited, so
        // ShowIntermediates needs the refreshing flag for these boxes as much as for the combo
        // boxes.
        connect(STLengthEdit[std::size_t(n)], &QLineEdit::textChanged, this, intermediates);
        connect(STDescriptionEdit[std::size_t(n)], &QLineEdit::textChanged, this, intermediates);
        // Leaving a box stores the page once more. That does no harm, since the same control
        // values are simply written again.
        focus->OnExit(STLengthEdit[std::size_t(n)], intermediates);
        focus->OnExit(STDescriptionEdit[std::size_t(n)], intermediates);
    }
}

// Shows the given settings without writing to the race. All values are first worked out in a local
// set of fields and only then put into the controls, so the settings may be the race's own record,
// passed by reference.
void TIntermediatesPage::ShowIntermediates(const IntermediatesDataType& settings) {
    IntermediateSettingsFields fields;
    // The fields start from what the boxes show now, so an index that IntermediateSettingsToFields
    // does not set leaves its box as it is.
    fields.NumIntermediatesCombo = NumIntermediatesCombo->currentIndex();
    fields.NumSTCombo = NumSTCombo->currentIndex();
    fields.STDistanceUnitsCombo = STDistanceUnitsCombo->currentIndex();
    fields.STSpeedUnitsCombo = STSpeedUnitsCombo->currentIndex();
    IntermediateSettingsToFields(settings, fields);
    // Filling one control must not copy the others, not yet filled, back into the race.
    BusyGuard refreshing(refreshingControls);
    NumIntermediatesCombo->setCurrentIndex(fields.NumIntermediatesCombo);
    NumSTCombo->setCurrentIndex(fields.NumSTCombo);
    STDistanceUnitsCombo->setCurrentIndex(fields.STDistanceUnitsCombo);
    STSpeedUnitsCombo->setCurrentIndex(fields.STSpeedUnitsCombo);
    for (int n = 1; n <= 3; ++n) {
        // The field arrays count traps from 1 and the control arrays from 0: trap 3 goes from
        // STLengthEdit[3] of the fields into element 2 of the page.
        STLengthEdit[std::size_t(n - 1)]->setText(fields.STLengthEdit[n]);
        STDescriptionEdit[std::size_t(n - 1)]->setText(fields.STDescriptionEdit[n]);
    }
}

// Copies all the controls into Race.Intermediates, not just the one that changed. They must
// therefore all show the current race before this runs, or older values replace the race's own.
void TIntermediatesPage::NumIntermediatesComboExit() {
    IntermediatesDataType& s = Race.Intermediates;
    s.NumIntermediates = NumIntermediatesCombo->currentIndex();
    s.NumST = NumSTCombo->currentIndex();
    s.STDistanceUnits = STDistanceUnitsCombo->currentIndex();
    s.STSpeedUnits = STSpeedUnitsCombo->currentIndex();
    for (int n = 1; n <= 3; ++n) {
        // The length is converted at each keystroke, so a half-typed number is stored for a moment
        // and replaced as typing goes on. Trap n comes from element n - 1 and goes to index n of
        // the record.
        s.STLength[n] = TextToHundredths(STLengthEdit[std::size_t(n - 1)]->text());
        s.STDescription[n] = STDescriptionEdit[std::size_t(n - 1)]->text();
    }
}
