/*
 * Draws a timing board with a competitor's name, team and class, three rows of time characters,
 * and below them either a table of leaders or a picture. One timer ticks the model every 100 ms
 * and another advances its leaders every 500 ms; both then call Draw, which copies the model to
 * the widgets. The choice between table and picture is made when the window is shown. A separate
 * dialog picks a picture file and writes its name straight into a string owned by its caller.
 */
#include "displays/DSTiming.h"

#include "displays/DisplaySources.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/Defaults.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TDSTimingForm* DSTimingForm = nullptr;
TDSDisplayImageForm* DSDisplayImageForm = nullptr;

namespace {
const char* Unit = "DSTiming";
const QColor Blue(0, 0, 160);
} // namespace

// Returns false for a blank name, a missing file or a file that cannot be decoded, and changes
// picture only on success. Used both to show the picture and to test a newly picked file.
bool LoadDisplayPicture(const QString& fileName, QPixmap& picture) {
    if (fileName.trimmed().isEmpty() || !QFileInfo::exists(fileName))
        return false;
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    picture = QPixmap::fromImage(image);
    return true;
}

TDSTimingForm::TDSTimingForm(QWidget* parent) : TDisplayWindow(QStringLiteral("DSTimingForm"), parent) {
    setWindowTitle(QStringLiteral("Timing"));
    setWindowFlag(Qt::Tool);
    resize(1920, 1080);
    QPalette p = palette();
    p.setColor(QPalette::Window, Blue);
    setPalette(p);
    NameLabel = DisplayLabel(this, QStringLiteral("NameLabel"), 130, Qt::white);
    NameLabel->setGeometry(100, 1, 1720, 170);
    TeamLabel = DisplayLabel(this, QStringLiteral("TeamLabel"), 70, Qt::white);
    TeamLabel->setGeometry(100, 185, 400, 90);
    ClassLabel = DisplayLabel(this, QStringLiteral("ClassLabel"), 70, Qt::white);
    ClassLabel->setGeometry(1400, 185, 400, 90);
    const char* prefixes[3] = {"R1", "R2", "R3"};
    for (int r = 0; r < 3; ++r) {
        const QString prefix = QString::fromLatin1(prefixes[r]);
        // The rows are spaced 120 apart, at 290, 410 and 530, and the middle one is yellow.
        Rows[r].Build(this, prefix, prefix, QStringLiteral("ST") + QString::number(r + 1), 1000, 290 + r * 120, 70, 100,
                      r == 1 ? QColor(Qt::yellow) : QColor(Qt::white));
        for (QLabel* c : Rows[r].Chars)
            c->hide();
    }
    Label1 = DisplayLabel(this, QStringLiteral("Label1"), 50, Qt::white);
    Label1->setText(QStringLiteral("Results"));
    Label1->setGeometry(60, 300, 400, 60);
    PageLabel = DisplayLabel(this, QStringLiteral("PageLabel"), 40, Qt::white);
    PageLabel->setText(QStringLiteral("Page 1/1"));
    PageLabel->setGeometry(600, 300, 330, 60);
    // The 11 rows are the heading and the leaders. The loop below touches rows 0 to DSLeaderRows
    // and uses each item at once, so this number must be at least DSLeaderRows + 1.
    LeadersGrid = DisplayGrid(this, QStringLiteral("LeadersGrid"), 4, 11, Blue, 40);
    LeadersGrid->setGeometry(30, 370, 940, 680);
    const int widths[4] = {100, 100, 540, 180};
    const char* headings[4] = {"Rnk", "Bib", " Name", "Result"};
    for (int c = 0; c < 4; ++c) {
        LeadersGrid->setColumnWidth(c, widths[c]);
        SetCellText(LeadersGrid, 0, c, QString::fromLatin1(headings[c]));
        // Rank, bib and result right-aligned, the name left.
        for (int r = 0; r <= DSLeaderRows; ++r) {
            // An item is made only where there is none, because replacing the one in row 0 would
            // lose the heading just written.
            if (!LeadersGrid->item(r, c))
                LeadersGrid->setItem(r, c, new QTableWidgetItem);
            LeadersGrid->item(r, c)->setForeground(Qt::white);
            LeadersGrid->item(r, c)->setTextAlignment((c == 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        }
    }
    LeadersGrid->verticalHeader()->setDefaultSectionSize(60);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Stretches the picture to fill the label, 938 by 636, without keeping its proportions.
    Image1->setScaledContents(true);
    Image1->setGeometry(30, 370, 938, 636);
    Image1->hide();
    AddTimer(100, [this] { Timer1Timer(); });
    AddTimer(500, [this] { LeadersTimerTimer(); });
    // Hands out the address of a member, so the destructor has to withdraw it before the model is
    // gone.
    SetDSTiming(&model);
}

TDSTimingForm::~TDSTimingForm() {
    SetDSTiming(nullptr);
    if (DSTimingForm == this)
        DSTimingForm = nullptr;
}

// Reads the picture file anew at each showing, so a changed file name takes effect only when the
// window is shown again. If no picture can be loaded, the leaders table is shown.
void TDSTimingForm::DisplayShown() {
    Guarded(Unit, __LINE__, [this] {
        model.Show();
        QPixmap picture;
        const bool image = LoadDisplayPicture(DefaultsControls.GraphicEdit, picture);
        if (image)
            Image1->setPixmap(picture);
        // One flag drives all four widgets, so the picture and the table, which share the same
        // area, are not visible together.
        LeadersGrid->setVisible(!image);
        Label1->setVisible(!image);
        PageLabel->setVisible(!image);
        Image1->setVisible(image);
    });
}

void TDSTimingForm::DisplayHidden() {
    model.Hide();
}

void TDSTimingForm::Timer1Timer() {
    Guarded(Unit, __LINE__, [this] {
        model.Tick(ShowingSingleCourse());
        Draw();
    });
}

void TDSTimingForm::LeadersTimerTimer() {
    Guarded(Unit, __LINE__, [this] {
        model.LeadersTick();
        Draw();
    });
}

// Called from both timers and copies everything, whichever part of the model has just changed.
void TDSTimingForm::Draw() {
    SetLabelText(NameLabel, model.NameText);
    SetLabelText(TeamLabel, model.TeamText);
    SetLabelText(ClassLabel, model.ClassText);
    for (int r = 0; r < 3; ++r)
        Rows[r].Apply(model.Rows[r]);
    SetLabelText(PageLabel, model.PageLabel);
    for (int i = 0; i < DSLeaderRows; ++i) {
        const DSLeaderRow& row = model.Leaders[i];
        const QColor colour = ColourFromBGR(row.Colour);
        for (int c = 0; c < 4; ++c) {
            // Leader i goes to grid row i + 1, below the headings. Columns that a row lacks come
            // back empty from value(), which clears text left by an earlier leader.
            SetCellText(LeadersGrid, i + 1, c, row.Cells.value(c));
            // An empty cell has no text to colour, so it keeps its old colour until it is filled.
            if (!row.Cells.value(c).isEmpty())
                SetCellColour(LeadersGrid, i + 1, c, colour);
        }
    }
}

// The dialog keeps a reference to setting, so the caller's string must outlive it.
TDSDisplayImageForm::TDSDisplayImageForm(QWidget* parent, const QString& caption, const QString& spanText,
                                         const QString& sizeText, QString& setting)
    : QDialog(parent), setting(setting),
      filter(QStringLiteral("JPG file|*.jpg|JPEG file|*.jpeg|PNG file|*.png|GIF file|*.gif|BMP file|*.bmp")) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    for (const QString& text :
         {QStringLiteral("Due to Covid-19 you may not want to display rankings on a public display potentially "
                         "creating a group of racers on one place."),
          spanText,
          QStringLiteral("The image could be anything you want: a blank image, an 'image' that's just text, or a "
                         "photo."),
          sizeText}) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File:"), this));
    GraphicEdit = new QLineEdit(setting, this);
    GraphicEdit->setObjectName(QStringLiteral("GraphicEdit"));
    // Read-only, so a name can enter only through the file dialog, where the picture is tested
    // first.
    GraphicEdit->setReadOnly(true);
    row->addWidget(GraphicEdit, 1);
    auto* select = NamedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Select File"), row);
    auto* clear = NamedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Clear"), row);
    layout->addLayout(row);
    // There is no Cancel, because selecting and clearing change the setting at once; OK merely
    // closes the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(select, &QPushButton::clicked, this, [this] { Guarded(Unit, __LINE__, [this] { SpeedButton1Click(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { Guarded(Unit, __LINE__, [this] { SpeedButton2Click(); }); });
}

namespace {
const char* ReopenNote = "Note: If the Digital Scoreboard screen is already being displayed\rit will need to be closed "
                         "and reopened for this to take effect.";
}

// Cancelling, a blank name and an unreadable picture all return before the setting is touched.
void TDSDisplayImageForm::SpeedButton1Click() {
    QString fileName;
    if (!OpenFileDialog(QStringLiteral("Select File"), QString(), filter, fileName))
        return;
    // The first opening offers one format per entry; once a file dialog has been confirmed, later
    // openings of this form list all picture types together, even if that first file is then
    // refused.
    filter = QStringLiteral("Image Files|*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff");
    fileName = fileName.trimmed();
    if (fileName.isEmpty())
        return;
    // A picture that cannot be read is refused; the board keeps what it shows.
    QPixmap picture;
    // Loaded only as a test: the pixmap is dropped on return and just the file name is kept.
    if (!LoadDisplayPicture(fileName, picture)) {
        MessageDlg(QStringLiteral("The picture cannot be read:\r\r") + fileName, mtError, mbOK);
        return;
    }
    GraphicEdit->setText(fileName);
    setting = fileName;
    MessageDlg(QString::fromLatin1(ReopenNote), mtInformation, mbOK);
}

// LoadDisplayPicture turns down an empty name, so a board using this setting goes back to its
// leaders table at the next showing.
void TDSDisplayImageForm::SpeedButton2Click() {
    GraphicEdit->clear();
    setting.clear();
    MessageDlg(QString::fromLatin1(ReopenNote), mtInformation, mbOK);
}
