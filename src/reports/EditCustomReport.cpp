/*
 * Builds the report editor and moves one report definition between its controls and the global
 * CustomReportDef. A load or a fresh definition is followed by CopyToScreen; saving, previewing
 * and printing start with CopyFromScreen, so the controls decide what is written or laid out.
 * Preview and print share CustomReportOutput, which sorts, may ask for classes, renders the lines
 * and hands them to the memo or to PrintReport and PrintForm. The menu actions at the end create
 * an editor for one use and either show it or print through it unseen.
 */
#include "reports/EditCustomReport.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/CustomReportDef.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/CustomReportExplanation.h"
#include "reports/CustomReportOutput.h"
#include "reports/Print.h"
#include "reports/PrintClassSelection.h"
#include "reports/PrintPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TEditCustomReportForm* EditCustomReportForm = nullptr;

namespace {
const char* Unit = "EditCustomReport";

QStringList LineCounts() {
    return {"0", "1", "2", "3", "4", "5"};
}

// The reference list beside the preview.
QStringList ReferenceItems() {
    QStringList items{"Please see instructions",
                      "above for full explanation",
                      "",
                      "Items may be listed on ",
                      "their own, connected ",
                      "with a + sign",
                      "and/or defined using:",
                      "[field,alignment,length{,start}]",
                      "where alignment is:",
                      "L= Left, R=Right, C=Center",
                      "The start field is optional",
                      "but if used starts from that",
                      "numbered position of the field",
                      "",
                      "",
                      "'in quotes' used for any text"};
    items << ""
          << "RaceType"
          << "RaceDate"
          << "PageNumber"
          << "Header1"
          << "Header2"
          << "Header3"
          << "";
    items << "Bib"
          << "Class"
          << "Team"
          << "FirstName"
          << "LastName"
          << "FullName"
          << "Initial"
          << "Address"
          << "City"
          << "State"
          << "CityState"
          << "Zip"
          << "Country"
          << "EMail"
          << "Member#"
          << "Gender"
          << "Distance"
          << "Birthdate"
          << "Age";
    for (int n = 1; n <= 6; ++n)
        items << QStringLiteral("Custom%1").arg(n);
    items << ""
          << "Result1"
          << "Rank1"
          << "(Rank1)"
          << "Rank1Text"
          << "Rank1Class"
          << "(Rank1Class)"
          << "Rank1Overall"
          << "(Rank1Overall)"
          << "Result1Seconds"
          << "TimeBack1Class"
          << "TimeBack1ClassSeconds"
          << "TimeBack1Overall"
          << "TimeBack1OverallSeconds"
          << "AssignedStart1Tenths"
          << "AssignedStart1Seconds"
          << ""
          << "Other options for Results:"
          << "Result2   (up to 9)"
          << "ResultL1  (left 1 to 9)"
          << "ResultR1  (right 1 to 9)"
          << ""
          << "Timewxyz   Generic Time"
          << "   See Instructions for details"
          << "Placewxyz   Generic Rank"
          << "(Placewxyz)"
          << ""
          << "ResultFinal"
          << "RankFinal"
          << "(RankFinal)"
          << "RankFinalText"
          << "RankFinalClass"
          << "(RankFinalClass)"
          << "RankFinalOverall"
          << "(RankFinalOverall)"
          << "ResultFinalSeconds"
          << "TimeBackFinalClass"
          << "TimeBackFinalClassSeconds"
          << "TimeBackFinalOverall"
          << "TimeBackFinalOverallSeconds"
          << ""
          << "TeamScore"
          << "TeamTotal"
          << "TeamRank"
          << ""
          << "Generic speed "
          << "  x=run 1..9, y=speed 1..3"
          << "Speedxy  ";
    return items;
}

QComboBox* PickOnlyCombo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(false);
    return box;
}

QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout* layout, const QString& name, const QString& caption,
                         const QStringList& items) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* inner = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(name + QString::number(i));
        // The id is the item's position, so checkedId() can be stored in the definition as it is.
        // Left to itself, Qt would hand out negative ids.
        group->addButton(button, i);
        inner->addWidget(button);
    }
    // items must hold at least one entry, since button(0) is used without a test.
    group->button(0)->setChecked(true);
    layout->addWidget(box);
    return group;
}

void SetRadioIndex(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index))
        button->setChecked(true);
    else
        for (QAbstractButton* b : group->buttons())
            b->setChecked(false);
}

void SetComboText(QComboBox* box, const QString& text) {
    // Needs an exact match of the text. Without one the box keeps its present choice: a stored
    // page length of 120, which is not in the list, leaves the 60 set by the constructor.
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// The section tabs: a line count and five definition lines.
QWidget* LinesTab(TEditCustomReportForm* form, QComboBox*& count, const QString& countName, QLineEdit* (&edits)[5],
                  const QStringList& editNames, QVBoxLayout*& extra) {
    // The page's parent is PageControl1, so the constructor must create the tab widget before it
    // calls this.
    auto* page = new QWidget(form->PageControl1);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Number of Lines"), page));
    // count and edits are references to the form's own members, so the controls made here are the
    // ones CopyFromScreen and CopyToScreen use.
    count = PickOnlyCombo(page, countName, LineCounts());
    count->installEventFilter(form);
    row->addWidget(count);
    row->addStretch(1);
    layout->addLayout(row);
    QFont typewriter(QStringLiteral("Lucida Sans Typewriter"));
    // Where the named font is not installed, the hint asks Qt for another typewriter face, so that
    // characters keep lining up with column positions.
    typewriter.setStyleHint(QFont::TypeWriter);
    for (int i = 0; i < 5; ++i) {
        edits[i] = new QLineEdit(page);
        edits[i]->setObjectName(editNames[i]);
        edits[i]->setFont(typewriter);
        layout->addWidget(edits[i]);
    }
    // Handed back so that the constructor can put further controls below the five lines.
    extra = layout;
    return page;
}

} // namespace

TEditCustomReportForm::TEditCustomReportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditCustomReportForm"));
    setWindowTitle(QStringLiteral("Edit Custom Report"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Report Name"), this));
    ReportNameEdit = new QLineEdit(this);
    ReportNameEdit->setObjectName(QStringLiteral("ReportNameEdit"));
    top->addWidget(ReportNameEdit, 1);
    top->addWidget(new QLabel(CustomReportExtension, this));
    HelpButton = NamedButton(this, QStringLiteral("HelpButton"), QStringLiteral("Instructions, Please Read!"), top);
    SaveButton = NamedButton(this, QStringLiteral("SaveButton"), QStringLiteral("Save"), top);
    PrintButton = NamedButton(this, QStringLiteral("PrintButton"), QStringLiteral("Print"), top);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* previewBox = new QGroupBox(QStringLiteral("Report Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    ReportMemo = new QPlainTextEdit(previewBox);
    ReportMemo->setObjectName(QStringLiteral("ReportMemo"));
    ReportMemo->setReadOnly(true);
    // Each report line has to stay on one row; wrapping would break its columns.
    ReportMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ReportMemo->setFont(ReportFont(9));
    previewLayout->addWidget(ReportMemo, 1);
    PreviewButton = NamedButton(previewBox, QStringLiteral("PreviewButton"), QStringLiteral("Create Report Preview"),
                                previewLayout);
    middle->addWidget(previewBox, 3);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems(ReferenceItems());
    middle->addWidget(ListBox1, 1);
    layout->addLayout(middle, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QVBoxLayout* extra = nullptr;
    // LinesTab runs before addTab and sets extra, and the page can then be fetched by its
    // position. The calls below use widget(0), widget(1) and widget(3), so a tab inserted ahead of
    // them would move their controls to the wrong page.
    PageControl1->addTab(LinesTab(this, NumToPLinesCombo, "NumToPLinesCombo", LineEdit[0],
                                  {"ToP1Edit", "Edit1", "Edit2", "Edit3", "Edit4"}, extra),
                         QStringLiteral("Top of Page"));
    TopOfPageRadio = RadioGroup(PageControl1->widget(0), extra, "TopOfPageRadio", QString(),
                                {"Top of First Page", "Top of Every Page"});
    PageControl1->addTab(
        LinesTab(this, ComboBox1, "ComboBox1", LineEdit[1], {"Edit5", "Edit6", "Edit7", "Edit8", "Edit9"}, extra),
        QStringLiteral("Class/Team Header"));
    // The ids 0, 1 and 2 go into InsertClassTeam, and CustomReportOutput asks for classes when it
    // finds 1, so the order of these captions has a meaning.
    ClassTeamRadio =
        RadioGroup(PageControl1->widget(1), extra, "ClassTeamRadio", QString(),
                   {"Don't break for Class or Team", "Insert a Class and Result Header when a New Class is encountered",
                    "Insert a Team and Result Header when a New Team is encountered"});
    auto* classNote = new QLabel(QStringLiteral("If the middle option is selected (Class) then choices will be given "
                                                "when printing to select the classes to print and how many from "
                                                "each class to print!"),
                                 PageControl1->widget(1));
    classNote->setWordWrap(true);
    extra->addWidget(classNote);
    PageControl1->addTab(
        LinesTab(this, ComboBox2, "ComboBox2", LineEdit[2], {"Edit10", "Edit11", "Edit12", "Edit13", "Edit14"}, extra),
        QStringLiteral("Result Header"));
    PageControl1->addTab(
        LinesTab(this, ComboBox3, "ComboBox3", LineEdit[3], {"Edit15", "Edit16", "Edit17", "Edit18", "Edit19"}, extra),
        QStringLiteral("Competitor Line(s)"));
    FinalResultOnlyCheckBox =
        new QCheckBox(QStringLiteral("Only competitors with a final result"), PageControl1->widget(3));
    FinalResultOnlyCheckBox->setObjectName(QStringLiteral("FinalResultOnlyCheckBox"));
    extra->addWidget(FinalResultOnlyCheckBox);
    auto* compNote = new QLabel(
        QStringLiteral("Typically this will be just one line, but additional lines may be needed for interval "
                       "reports etc."),
        PageControl1->widget(3));
    compNote->setWordWrap(true);
    extra->addWidget(compNote);

    auto* sortPage = new QWidget(PageControl1);
    auto* sortLayout = new QGridLayout(sortPage);
    SortCheckBox = new QCheckBox(QStringLiteral("Sort before creating report"), sortPage);
    SortCheckBox->setObjectName(QStringLiteral("SortCheckBox"));
    sortLayout->addWidget(SortCheckBox, 0, 0, 1, 3);
    // The controls count from 0, the definition's sort arrays from 1: SortCombo[0] belongs to
    // Sort[1], and its object name is Sort1Combo.
    for (int k = 0; k < 3; ++k) {
        sortLayout->addWidget(new QLabel(k == 0 ? QStringLiteral("Sort by") : QStringLiteral("Then sort by"), sortPage),
                              k + 1, 0);
        SortCombo[k] = PickOnlyCombo(sortPage, QStringLiteral("Sort%1Combo").arg(k + 1), CustomReportSortKeys());
        SortCombo[k]->installEventFilter(this);
        sortLayout->addWidget(SortCombo[k], k + 1, 1);
        // Shows and also stores the code of the split chosen for an "Intermediate" key;
        // CopyFromScreen reads it back from the label.
        IntermediateLabel[k] = new QLabel(sortPage);
        IntermediateLabel[k]->setObjectName(QStringLiteral("Intermediate%1Label").arg(k + 1));
        sortLayout->addWidget(IntermediateLabel[k], k + 1, 2);
    }
    sortLayout->setRowStretch(4, 1);
    PageControl1->addTab(sortPage, QStringLiteral("Sort"));

    auto* sizePage = new QWidget(PageControl1);
    auto* sizeLayout = new QHBoxLayout(sizePage);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Lines Per Page"), sizePage));
    QStringList perPage;
    // 89 lengths and the second 95 make 90 entries. findText returns the first match, so a stored
    // 95 selects the earlier of the two.
    for (int n = 12; n <= 100; ++n) {
        perPage << QString::number(n);
        if (n == 95)
            perPage << QString::number(n); // listed twice, as the list has always been
    }
    LinesPerPageCombo = PickOnlyCombo(sizePage, QStringLiteral("LinesPerPageCombo"), perPage);
    LinesPerPageCombo->installEventFilter(this);
    SetComboText(LinesPerPageCombo, QStringLiteral("60"));
    sizeLayout->addWidget(LinesPerPageCombo);
    sizeLayout->addStretch(1);
    PageControl1->addTab(sizePage, QStringLiteral("Page Size"));
    PageControl1->setCurrentIndex(0);
    layout->addWidget(PageControl1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK (Save && Close)"), bottom);
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), bottom);
    layout->addLayout(bottom);

    // Fits handlers that return nothing. SaveButtonClick returns a bool and is therefore connected
    // by hand below, where its result is not needed.
    const auto on = [this](QPushButton* button, void (TEditCustomReportForm::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { Guarded(Unit, __LINE__, [&] { (this->*handler)(); }); });
    };
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SaveButtonClick(); }); });
    on(BitBtn1, &TEditCustomReportForm::BitBtn1Click);
    on(PreviewButton, &TEditCustomReportForm::PreviewButtonClick);
    on(PrintButton, &TEditCustomReportForm::PrintButtonClick);
    on(HelpButton, &TEditCustomReportForm::HelpButtonClick);
    // Cancel copies nothing from the controls, but CustomReportDef keeps whatever an earlier Save,
    // Preview or Print put there.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so filling the
    // screen from a file neither clears the intermediate labels nor opens the split chooser.
    for (int k = 0; k < 3; ++k)
        connect(SortCombo[k], &QComboBox::activated, this,
                [this, k] { Guarded(Unit, __LINE__, [this, k] { SortComboChosen(k + 1); }); });
    resize(900, 700);
    EditCustomReportForm = this;
}

TEditCustomReportForm::~TEditCustomReportForm() {
    // A later editor may have put itself here, and its pointer must survive the end of an older
    // one.
    if (EditCustomReportForm == this)
        EditCustomReportForm = nullptr;
}

// Sees the events of the boxes that had this form installed as their filter. Returning true
// swallows a key before the box gets it, so neither typing nor the arrow keys change a choice
// there; mouse events go on as usual.
bool TEditCustomReportForm::eventFilter(QObject* watched, QEvent* event) {
    // The line counts, the sort keys and the page length are only picked from their lists.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        if (qobject_cast<QComboBox*>(watched))
            return true;
    return QDialog::eventFilter(watched, event);
}

// Overwrites CustomReportDef with the state of the controls; the report name is not part of it and
// is passed separately on saving.
void TEditCustomReportForm::CopyFromScreen() {
    CustomReportType& def = CustomReportDef;
    def.ToP.TopOfFirst = TopOfPageRadio->checkedId();
    def.NClass.InsertClassTeam = ClassTeamRadio->checkedId();
    // The order of both arrays follows the first index of LineEdit: 0 top of page, 1 class or team
    // header, 2 result header, 3 competitor lines. CopyToScreen repeats it, and the two must
    // agree.
    CustomReportLinesType* sections[4] = {&def.ToP.Lines, &def.NClass.Lines, &def.Header, &def.Comp};
    QComboBox* counts[4] = {NumToPLinesCombo, ComboBox1, ComboBox2, ComboBox3};
    for (int s = 0; s < 4; ++s) {
        sections[s]->NumLines = StrToIntSafe(counts[s]->currentText());
        // All five texts are kept whatever the count says, so lowering the number of lines and
        // raising it again loses no text. Line counts from 1: edit 0 goes to Line[1].
        for (int i = 0; i < 5; ++i)
            sections[s]->Line[i + 1] = LineEdit[s][i]->text();
    }
    def.OtherLinesPerPage = StrToIntSafe(LinesPerPageCombo->currentText());
    def.FinalResultOnly = FinalResultOnlyCheckBox->isChecked();
    def.Sort.SortWanted = SortCheckBox->isChecked();
    for (int k = 0; k < 3; ++k) {
        def.Sort.Sort[k + 1] = SortCombo[k]->currentText();
        def.Sort.ISelection[k + 1] = IntermediateLabel[k]->text();
    }
}

void TEditCustomReportForm::CopyToScreen() {
    const CustomReportType& def = CustomReportDef;
    SetRadioIndex(TopOfPageRadio, def.ToP.TopOfFirst);
    SetRadioIndex(ClassTeamRadio, def.NClass.InsertClassTeam);
    const CustomReportLinesType* sections[4] = {&def.ToP.Lines, &def.NClass.Lines, &def.Header, &def.Comp};
    QComboBox* counts[4] = {NumToPLinesCombo, ComboBox1, ComboBox2, ComboBox3};
    for (int s = 0; s < 4; ++s) {
        SetComboText(counts[s], QString::number(sections[s]->NumLines));
        for (int i = 0; i < 5; ++i)
            LineEdit[s][i]->setText(sections[s]->Line[i + 1]);
    }
    SetComboText(LinesPerPageCombo, QString::number(def.OtherLinesPerPage));
    FinalResultOnlyCheckBox->setChecked(def.FinalResultOnly);
    SortCheckBox->setChecked(def.Sort.SortWanted);
    for (int k = 0; k < 3; ++k) {
        // Files of older versions name the final "Total / Best".
        QString key = def.Sort.Sort[k + 1];
        if (key == QLatin1String("Total / Best Ascending"))
            key = QStringLiteral("Final Ascending");
        else if (key == QLatin1String("Total / Best Descending"))
            key = QStringLiteral("Final Descending");
        const int index = SortCombo[k]->findText(key);
        // An unknown key falls back to the first entry. Passing on -1 would clear the box, and the
        // next CopyFromScreen would store an empty key.
        SortCombo[k]->setCurrentIndex(index >= 0 ? index : 0);
        IntermediateLabel[k]->setText(def.Sort.ISelection[k + 1]);
    }
}

bool TEditCustomReportForm::SaveButtonClick() {
    // Trimming makes a name of spaces count as no name, and keeps stray spaces off the ends of the
    // file name.
    const QString name = ReportNameEdit->text().trimmed();
    if (name.isEmpty()) {
        MessageDlg(
            QStringLiteral("Can't save a Custom Report without a Report Name\r\rPlease give a Report Name at the "
                           "top of the screen."),
            mtWarning, mbOK);
        return false;
    }
    // Copied after the name check, so a refused save leaves CustomReportDef unchanged.
    CopyFromScreen();
    return SaveCustomReport(DataFolder, name);
}

void TEditCustomReportForm::BitBtn1Click() {
    // A report that was not saved keeps the window open, so that the definition is not lost.
    if (!SaveButtonClick())
        return;
    LastChangeStamp = PerformanceCounterNow();
    done(mrOk);
}

void TEditCustomReportForm::PreviewButtonClick() {
    CopyFromScreen();
    CustomReportOutput(false);
}

// CustomReportPrintClick calls this on an editor that was never shown, so a stored report makes
// the round trip through the controls before it is printed. A value that a control cannot
// represent, such as a page length missing from its list, is replaced by what the control holds.
void TEditCustomReportForm::PrintButtonClick() {
    CopyFromScreen();
    CustomReportOutput(true);
}

void TEditCustomReportForm::HelpButtonClick() {
    TCustomReportExplanationForm explanation(this);
    ShowModalForm(explanation);
}

// key counts from 1 while the controls count from 0, so key 2 works on SortCombo[1] and
// IntermediateLabel[1]; a value outside 1 to 3 would index past the arrays.
void TEditCustomReportForm::SortComboChosen(int key) {
    QLabel* label = IntermediateLabel[key - 1];
    // Cleared first, so that the code of an earlier split does not stay with a key that has none,
    // nor after the chooser returned false.
    label->clear();
    IntermediateSortChooser* chooser = IntermediateSortChoosers::Get();
    if (SortCombo[key - 1]->currentText() != QLatin1String("Intermediate") || !chooser)
        return;
    QString code;
    if (chooser->ChooseIntermediateSplit(code))
        label->setText(code);
}

void TEditCustomReportForm::CustomReportOutput(bool ToPrint) {
    Guarded(Unit, __LINE__, [&] {
        const CustomReportType& def = CustomReportDef;
        // Runs before the class choice, so cancelling there still leaves the sort done.
        if (def.Sort.SortWanted)
            for (int k = 1; k <= 3; ++k)
                SortForCustomReport(def.Sort.Sort[k], def.Sort.ISelection[k]);
        CustomReportClassChoice choice;
        // 1 is the class option of ClassTeamRadio. The other two options go on with the choice
        // object as constructed, without asking.
        if (def.NClass.InsertClassTeam == 1) {
            if (!PrintClassSelectionForm || PrintClassSelectionForm->ShowModal() != mrOk)
                return;
            // The function reads the global form when it is called, not when it is stored, so
            // PrintClassSelectionForm has to exist until RenderCustomReport has returned.
            choice.PrintClass = [](const QString& c) { return PrintClassSelectionForm->PrintClass(c); };
            choice.NumToPrint = PrintClassSelectionForm->NumToPrintCombo->currentText();
        }
        const CustomReportResult report = RenderCustomReport(def, StartOfBlock(), EndOfBlock(), choice);
        if (!ToPrint) {
            ReportMemo->setPlainText(report.Lines.join(u'\n'));
            return;
        }
        // The report's pages are closed already: the preview's show step adds nothing (no line counted).
        PrintReport = TextReport();
        PrintReport.Lines = report.Lines;
        PrintReport.LineCount = 0;
        // A report with an error is still left in PrintReport, but the print preview is not
        // opened; the memo path shows its lines with or without an error.
        if (!report.Error && PrintForm)
            PrintForm->ShowModal();
    });
}

// ---------------------------------------------------------------------------------------------------------
// The report menus' actions

namespace {

QString ReportNameOf(const QString& caption) {
    QString name = caption;
    name.remove(u'&');
    return name;
}

// A stored report loaded into a new editor; null when it could not be read.
std::unique_ptr<TEditCustomReportForm> EditorFor(const QString& caption) {
    const QString name = ReportNameOf(caption);
    // Created before the load, so a failed load destroys it again on return, and its destructor
    // clears EditCustomReportForm.
    auto form = std::make_unique<TEditCustomReportForm>();
    if (!LoadCustomReport(DataFolder + "/" + name + CustomReportExtension))
        return nullptr;
    // With the name filled in, Save writes to the same report unless the user changes it.
    form->ReportNameEdit->setText(name);
    form->CopyToScreen();
    return form;
}

} // namespace

void DesignNewCustomReport() {
    TEditCustomReportForm form;
    // The definition is global and may still hold the last report edited, so it is reset before
    // the controls are filled. The name stays empty, and SaveButtonClick asks for one.
    InitCustomReportDef(CustomReportDef);
    form.CopyToScreen();
    ShowModalForm(form);
}

void CustomReportPrintClick(const QString& caption) {
    // No editor means the file could not be read, and the click then does nothing further. The
    // editor is destroyed on return, after the output is done.
    if (auto form = EditorFor(caption))
        form->PrintButtonClick();
}

void CustomReportEditClick(const QString& caption) {
    if (auto form = EditorFor(caption))
        ShowModalForm(*form);
}
