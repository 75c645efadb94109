#pragma once
// The input-mapping dialog: which timing event each timer channel stands for, in the mapping set of the
// single course and cross-country screens and in that of the two-lane screens, and the channels of the
// speed-trap eyes. The caller fills the fields before showing and reads them back after OK.
//
// A field changes only by a choice of the user: filling a list never writes a field, so values the lists
// cannot show (inputs the model does not have, channels above its inputs, stored values outside a list)
// pass through unchanged.

#include "platform/OneBased.h"
#include "race/TimingData.h"
#include "timerinput/TimerModels.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TInputMappingForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputMappingForm(QWidget* parent = nullptr);
    ~TInputMappingForm() override;

    // Fills the pages from the fields; the modal result.
    int ShowModal();
    void FormShow();

    // ---- Fields ----
    qint32 MaxInputs = 0;
    InputDescriptionType InputDescription;
    TimerMappingType Map;
    STMappingType STStart;
    STMappingType STEnd;
    STMappingType DSTLSt;
    STMappingType DSTRSt;
    STMappingType DSTLFini;
    STMappingType DSTRFini;
    // The course names the set-2 lists show.
    QString Course1Name;
    QString Course2Name;

    // ---- Controls ----
    QTabWidget* PageControl;
    QWidget* SingleTab;
    QWidget* SpeedTrapTab;
    QWidget* DualTimingTab;
    QWidget* DualSpeedTrapTab;
    OneBased<OneBased<QLabel*, 2>, 16> MyLabel;       // [input][set]
    OneBased<OneBased<QComboBox*, 2>, 16> MyComboBox; // [input][set]
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label219;
    QLabel* Label220;
    QComboBox* STCombo1Start;
    QComboBox* STCombo1End;
    QComboBox* STCombo2Start;
    QComboBox* STCombo2End;
    QComboBox* STCombo3Start;
    QComboBox* STCombo3End;
    QComboBox* DSTComboL1St;
    QComboBox* DSTComboL1Fini;
    QComboBox* DSTComboL2St;
    QComboBox* DSTComboL2Fini;
    QComboBox* DSTComboR1St;
    QComboBox* DSTComboR1Fini;
    QComboBox* DSTComboR2St;
    QComboBox* DSTComboR2Fini;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // The user chose an item of a mapping list (input i, set s).
    void ComboBox1Change(int input, int set);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMappingPage(QWidget* page, int set, const QString& heading);
    void BuildSpeedTrapPage();
    void BuildDualSpeedTrapPage();
    QComboBox* NewList(QWidget* parent);
    void FillMappingList(QComboBox* box, int set, int value);
    void FillSpeedTrapList(QComboBox* box, qint32 value);
    void WireSpeedTrapList(QComboBox* box, qint32& field);
    template <typename F> void Handle(int line, F&& body);
};

extern TInputMappingForm* InputMappingForm;

// The caller's side of the dialog (both mapping buttons): a new dialog with the caption of the working
// copy's connection kind and its mapping fields; on OK they go back into the working copy and the stored
// settings, and "Defaults.xml" is saved; on Cancel nothing changes. The dialog is freed.
void ShowInputMappingDialog(QWidget* parent);
