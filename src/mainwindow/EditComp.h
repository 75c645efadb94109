#pragma once
// The competitor editor "Edit Competitor": one competitor typed in or changed, with its runs in a result grid.
// The editor never writes the race record: the caller empties it (Clear), loads a competitor
// (CompetitorToEditor), shows it (ShowModal) and, by the result, takes the fields back (CompetitorFromEditor).
// Results: OK (store), All ("&New Comp": store and open again for a new competitor), Cancel; the page
// buttons close with Cancel and set WantNext or WantPrevious.

#include "race/GeneralLib.h"

#include <QDialog>
#include <functional>

class FocusHooks;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TStringGrid;
struct TGridMouse;

class TEditCompForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditCompForm(QWidget* parent = nullptr);

    // ---- The modal protocol ----
    void Clear();
    void CompetitorToEditor(const CompType& comp);
    void CompetitorFromEditor(CompType& comp) const;
    // The show steps, then the modal loop (or a test's handler): mrOk, mrAll or mrCancel.
    int ShowModal();
    void FormShow();
    // The intermediates expected of the loaded competitor.
    int NumIntermediates() const;
    // The fields as plain values, and back.
    EditCompFields Fields() const;
    void SetFields(const EditCompFields& fields);

    bool WantNext = false;
    bool WantPrevious = false;
    QString OriginalBib;
    TimeArrayType TimeData;
    qint32 BVLoginIDSave = 0;

    // ---- Controls ----
    QWidget* EditCompPanel;
    QLabel* BibLabel;
    QLineEdit* BibEdit;
    QLineEdit* LastNameEdit;
    QLineEdit* FirstNameEdit;
    QLineEdit* InitialEdit;
    QLabel* AddressLabel;
    QLineEdit* AddressEdit;
    QLabel* ZipLabel;
    QLineEdit* ZipEdit;
    QLabel* CityLabel;
    QLineEdit* CityEdit;
    QLabel* StateLabel;
    QComboBox* StateCombo;
    QLabel* CountryLabel;
    QComboBox* CountryCombo;
    QLabel* EMailLabel;
    QLineEdit* EMailEdit;
    QLabel* MemberLabel;
    QLineEdit* MemberEdit;
    QLabel* GenderLabel;
    QComboBox* GenderCombo;
    QLabel* DistanceLabel;
    QComboBox* DistanceCombo;
    QLabel* BirthdateLabel;
    QLabel* BirthdateHintLabel;
    QLineEdit* BirthdateEdit;
    QLabel* AgeLabel;
    QLineEdit* AgeEdit;
    QLabel* ClassLabel;
    QComboBox* ClassCombo;
    QLabel* TeamLabel;
    QComboBox* TeamCombo;
    QLabel* IntermediatesLabel;
    QComboBox* IntermediatesComboBox;
    QToolButton* IntermediatesHelpButton;
    QLabel* CustomLabel[6];
    QLineEdit* CustomEdit[6];
    QLabel* BVIDLabel;
    QLineEdit* BVIDEdit;
    QPushButton* BVIDButton;
    TStringGrid* ResultGrid;
    QLabel* TimesLabel;
    QLabel* NoTimesLabel;
    QLabel* HintLabel;
    QGroupBox* USCSAGroupBox;
    TStringGrid* USCSAGrid;
    QPushButton* USCSAHelpButton;
    QPushButton* SpeedButton1;
    QPushButton* OKButton;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QPushButton* PageUpButton;
    QPushButton* PageDownButton;

    // ---- Handlers (tests call them as the events would) ----
    // Leave checks; false when the text was refused and the focus sent back.
    bool BibEditExit();
    bool EMailEditExit();
    void MemberEditExit();
    void ClassComboChange();
    void ClassOrTeamExit();
    void ZipEditChange();
    void StateComboChange();
    void LastNameKeyUp();
    void USCSAGridClick(int row);
    void BVIDButtonClick();
    void SpeedButton1Click();
    void OKButtonClick();
    void BitBtn3Click();
    void PageUpButtonClick();
    void PageDownButtonClick();
    void USCSAHelpButtonClick();

    // ---- The result grid and its dialogs ----
    void FillResultGrid();
    // The current row follows the pointer: the heading gives row 1, below the last row gives "add".
    void ResultGridMouseMove(const QPoint& gridPos);
    void ResultGridMouseDown(Qt::MouseButton button, const QPoint& gridPos = QPoint());
    // The grid row of "add".
    int AddRow() const { return int(TimeData.size()) + 1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    void ApplyHeader();
    QList<QWidget*> TabFields() const;
    QWidget* FieldOf(QObject* watched) const;
    bool FilterKeyPress(QWidget* field, QKeyEvent* key);
    void KeyRelease(QWidget* field, QKeyEvent* key);
    void SetHint(const QString& text);
    bool Locked() const;
    // Runs the checks that leaving the fields runs, for a close by button or key; false keeps the editor open.
    bool ChecksBeforeClose();
    enum class PendingAction { None, TimeEdit, TODEdit };
    PendingAction TimeEditDialog(int row);
    PendingAction TODEditDialog(int row);
    PendingAction ClickMenu(int row, const QPoint& gridPos);
    void StoreDialogRun(int row, const TimeType& run);

    FocusHooks* Hooks;
    bool inUSCSASearch = false;
    // The field that saw the press of Enter: Enter moves on only on a release in the same field, so the
    // release of the Enter that closed a message (the duplicate-bib warning) leaves the focus where the
    // check put it.
    QWidget* enterPressedIn = nullptr;
};

extern TEditCompForm* EditCompForm;

// Creates the editor and its result-time dialogs where they do not exist yet (start-up, or first use).
void CreateEditCompForms(QWidget* parent = nullptr);
