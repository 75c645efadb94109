/*
 * Shows the start list's possible columns as a list with check boxes and keeps the shared
 * StartListOptions in step with it. ShowModal first calls FormShow, which rebuilds items and list,
 * and each change of a check box then runs OptionsClick, which copies the ticks, measures the
 * block again and updates the note at the bottom. The caller sets NumColumns before showing;
 * GraphicsOutput decides which note appears.
 */
#include "reports/StartListOptions.h"

#include "platform/DialogParts.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/GeneralLibResults.h"
#include "reports/GraphicsReport.h"
#include "reports/StartList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TStartListOptionsForm* StartListOptionsForm = nullptr;

namespace {
const char* Unit = "StartListOptions";
}

TStartListOptionsForm::TStartListOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StartListOptionsForm"));
    setWindowTitle(QStringLiteral("Start List Options"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Check all fields that should be included"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Options = new QListWidget(this);
    Options->setObjectName(QStringLiteral("Options"));
    Label2 = new QLabel(QStringLiteral("Note: The report will be centered, too many selections may make it too wide."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(Label1);
    layout->addWidget(Options, 1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    AddOKCancelRow(this, layout, OKButton, CancelButton);
    // Filling the list can raise this signal as well; the flag keeps half-built lists from being
    // measured.
    connect(Options, &QListWidget::itemChanged, this, [this] {
        if (!filling)
            OptionsClick();
    });
    resize(340, 420);
    // The first form made becomes the global one; a further form leaves it alone, and the
    // destructor clears the pointer only for the form it names.
    if (!StartListOptionsForm)
        StartListOptionsForm = this;
}

TStartListOptionsForm::~TStartListOptionsForm() {
    if (StartListOptionsForm == this)
        StartListOptionsForm = nullptr;
}

// Has to run before the form is seen, since the constructor leaves the list empty. The items are
// stored before the rows are added because OptionsClick pairs row k with item k.
void TStartListOptionsForm::FormShow() {
    Guarded(Unit, __LINE__, [this] {
        filling = true;
        setWindowTitle(GraphicsOutput ? QStringLiteral("Graphics - Start List Options")
                                      : QStringLiteral("Start List Options"));
        StartListOptions.NumColumns = NumColumns;
        StartListOptions.Items = StartListItems();
        Options->clear();
        for (const StartListItem& item : StartListOptions.Items)
            AddCheckItem(Options, item.Caption, item.Checked);
        filling = false;
        // The new items still have the widths of the previous show; this call measures them and
        // sets the note.
        OptionsClick();
    });
}

void TStartListOptionsForm::OptionsClick() {
    Guarded(Unit, __LINE__, [this] {
        for (int k = 0; k < Options->count() && k < StartListOptions.Items.size(); ++k)
            StartListOptions.Items[k].Checked = Options->item(k)->checkState() == Qt::Checked;
        ComputeStartListWidths(StartListOptions, StartOfBlock(), EndOfBlock());
        if (GraphicsOutput) {
            static const char* space[] = {"", "", "2 Columns - Limited Space", "3 Columns - VERY Limited Space",
                                          "4 Cols - Only Name and one other!"};
            // Index 0 is a filler so that the number of columns can be the index; one column has
            // an empty note.
            Label3->setText(QString::fromLatin1(space[qBound(1, NumColumns, 4)]));
            Label3->setStyleSheet(NumColumns > 2 ? QStringLiteral("color: red;") : QString());
            return;
        }
        bool tooWide = false;
        Label3->setText(StartListWidthText(StartListOptions, tooWide));
        Label3->setStyleSheet(tooWide ? QStringLiteral("color: red;") : QString());
    });
}

int TStartListOptionsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}
