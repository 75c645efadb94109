#pragma once
// The "Team Scoring" box of the race header page: team scoring on or off, the method, the User Defined options
// and an explanation panel per method. Every control writes its value into the RaceHeader model as it changes
// and is shown again from it after a file is read or the header changed elsewhere.

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TTeamScoringBox : public QWidget {
    Q_OBJECT
public:
    explicit TTeamScoringBox(QWidget* parent = nullptr);

    // The controls, panels and enabled states from the model, writing nothing back.
    void HeaderToControls();

    // Handlers of the box (the method combo's and the check boxes' also run when the user picks).
    void TeamScoringMethodComboChange();
    void TeamScoringCheckBoxClick();
    void TeamScoreTotalAverageComboChange();

    // What the points and REDOZU buttons open (installed by team scoring).
    std::function<void()> PointsSystemButtonClick;
    std::function<void()> REDOZUPointsButtonClick;

    QCheckBox* TeamScoringCheckBox;
    QLabel* MethodLabel; // "using"
    QComboBox* TeamScoringMethodCombo;
    QWidget* GenericTeamPanel;
    QComboBox* TeamScoreTotalAverageCombo;
    QComboBox* TeamScoreNumCompsCombo;
    QCheckBox* TeamScoreIncludeCheckBox;
    QComboBox* TeamScoreAtLeastCompsCombo;
    QComboBox* TeamScoreClassOptionCombo;
    QLineEdit* TeamScoreMatchEdit;
    QCheckBox* TeamScoreInclude2CheckBox;
    QComboBox* TeamScoreAtLeastComps2Combo;
    QComboBox* TeamScoreClassOption2Combo;
    QLineEdit* TeamScoreMatch2Edit;
    QPushButton* PointsSystemButton;
    QPushButton* REDOZUPointsButton;
    // The explanation panels, by method index (GenericTeamPanel for 0 and 11).
    QList<QWidget*> MethodPanels;
    QList<QLabel*> GeneralLabels; // the labels of the general options
    QList<QLabel*> Rule1Labels;
    QList<QLabel*> Rule2Labels;

private:
    void ApplyEnabled();
    void ShowPanels();
    bool refreshing = false;
};
