#pragma once
// The "Race Header & Options" page of the main window. Every control writes its value into the RaceHeader model
// as it changes and is refreshed from it (HeaderToControls); the page tells the main window what a change means
// for the rest of the window through its signals, and shows the rules the frame works out (ApplyHeaderView).

#include "mainwindow/HeaderRules.h"

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TRadioGroup;

class THeaderPage : public QWidget {
    Q_OBJECT
public:
    explicit THeaderPage(QWidget* parent = nullptr);

    // The controls from the model (after a race is read or emptied), without writing anything back.
    void HeaderToControls();
    // The visibility and captions the header rules give the page.
    void ApplyHeaderView(const HeaderView& view);
    void SetRaceDate(const QDate& date);
    void SetFileNameLabel(const QString& fileName);

    void SwapCourseColorsButtonClick();
    static void AutoAssignHelpButtonClick();
    static void RollingDragRaceHelpSpeedButtonClick();
    static void CanoeSlalomHelpSpeedButtonClick();
    // Also the competitor editor's intermediates help.
    static void IntermediatesHelpButtonClick();

    QLabel* FileNameLabel;
    QComboBox* RTCountryCombo;
    QComboBox* RTStateCombo;
    QLineEdit* BVResortEdit;
    QDateEdit* RaceDatePicker;
    QTimeEdit* StartTimePicker;
    QLineEdit* HeaderLine1;
    QLineEdit* HeaderLine2;
    QLineEdit* HeaderLine3;
    TRadioGroup* RaceTypeRadio;
    TRadioGroup* SingleCourseOptionsRadio;
    TRadioGroup* DualCourseOptionsRadio;
    TRadioGroup* XCCourseOptionsRadio;
    TRadioGroup* RanksByRunRadio;
    TRadioGroup* RankByClassRadio;
    TRadioGroup* NameFormatRadio;
    QGroupBox* CourseDescriptionsBox;
    QLabel* Course1Label;
    QLineEdit* Course1Edit;
    QLabel* Course2Label;
    QLineEdit* Course2Edit;
    QPushButton* SwapCourseColorsButton;
    QGroupBox* OptionalFieldsBox;
    QCheckBox* ClassUsed;
    QCheckBox* TeamUsed;
    QCheckBox* AddressUsed;
    QCheckBox* CityUsed;
    QCheckBox* StateUsed;
    QCheckBox* ZipUsed;
    QCheckBox* CountryUsed;
    QCheckBox* EMailUsed;
    QCheckBox* AgeUsed;
    QCheckBox* GenderUsed;
    QCheckBox* DistanceUsed;
    QCheckBox* BirthdateUsed;
    QCheckBox* MemberUsed;
    std::array<QCheckBox*, 6> CustomUsed{}; // Custom1Used..Custom6Used
    std::array<QLineEdit*, 6> CustomEdit{}; // Custom1Edit..Custom6Edit
    QCheckBox* AutoPrintCheckBox;
    QCheckBox* AutoAssignBibButton;
    QToolButton* AutoAssignHelpButton;
    QCheckBox* USCSACheckBox;
    QCheckBox* USCSAShowNumCheckBox;
    QLabel* USCSALabel1;
    QLabel* USCSALabel2;
    QPushButton* USCSADownloadButton;
    QPushButton* DakButton1;
    QToolButton* USCSADownloadHelpButton;
    QCheckBox* CanoeSlalomCheckBox;
    QToolButton* CanoeSlalomHelpSpeedButton;
    QCheckBox* RollingDragRaceCheckBox;
    QToolButton* RollingDragRaceHelpSpeedButton;
    QComboBox* IntermediatesComboBox;
    QLabel* IntermediatesLabel;
    QToolButton* IntermediatesHelpButton;
    QGroupBox* TeamScoringBox; // filled by team scoring
    QLabel* BVDisplayLabel1;
    QLabel* BVDisplayLabel2;

signals:
    // The race type, an option or a field in use changed: the main window applies the header.
    void OptionsChanged();
    // The race date or a header line was left: the caption is renewed.
    void CaptionFieldLeft();
    // The association box set the race up: the whole page is refreshed from the model.
    void RefreshWanted();
    void RollingDragRaceClicked();

private:
    void ConnectControls();
    bool refreshingControls = false;
    // The controls bound to a plain field of the header: ConnectControls writes each change into its field,
    // HeaderToControls shows every field again from the same lists.
    template <typename Control, typename Field> using Bound = std::vector<std::pair<Control*, Field RaceHeaderType::*>>;
    Bound<QLineEdit, QString> boundTexts;
    Bound<QComboBox, QString> boundCombos;
    Bound<QCheckBox, bool> boundChecks;
    Bound<TRadioGroup, int> boundRadios;
};

// Swallows the keys of a pick list, so it can only be changed with the mouse (Tab and Shift+Tab still move on).
void ListOnlyByMouse(QComboBox* box);
