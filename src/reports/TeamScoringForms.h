#pragma once
// The windows of team scoring: the points table ("Points System"), the REDOZU points distribution, the Michigan
// team selection and the U.S. Ski & Snowboard options. The points table itself is the core model of
// race/PointsData.h; its window shows it and writes every edit back.

#include "reports/TeamResults.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class QTableWidget;

class TPointsSystemForm : public QDialog {
    Q_OBJECT
public:
    explicit TPointsSystemForm(QWidget* parent = nullptr);
    ~TPointsSystemForm() override;

    int ShowModal();
    // The grid from the points table.
    void ShowPoints();
    void DefaultPointsButtonClick();
    void ZeroButtonClick();
    void SetFromAValueButtonClick();
    static void SetFromAValue(int Start);
    // Leaving the grid: every cell becomes the number it reads as.
    void TeamPointsGridExit();
    void SpeedButton1Click(); // "Save Points System"
    void SpeedButton3Click(); // "Load Points System"

    QTableWidget* TeamPointsGrid;
    QPushButton* DefaultPointsButton;
    QPushButton* ZeroButton;
    QPushButton* SetFromAValueButton;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton3;
    QPushButton* OKButton;

private:
    bool showing = false;
    QString folder; // where the save and load dialogs open
};

class TREDOZUPointsForm : public QDialog {
    Q_OBJECT
public:
    explicit TREDOZUPointsForm(QWidget* parent = nullptr);
    ~TREDOZUPointsForm() override;

    int ShowModal();
    void FormShow();
    void PointsGridClick();

    QTableWidget* PointsGrid;
    QLabel* NoteLabel;
};

class TMITeamSelectionForm : public QDialog {
    Q_OBJECT
public:
    // One check box per team, checked, named "CB" + its number.
    TMITeamSelectionForm(const QStringList& teams, QWidget* parent = nullptr);

    int ShowModal();
    void CheckAllButtonClick();
    void ClearButtonClick();
    // The teams whose box is not checked.
    QSet<QString> LeftOut() const;

    QWidget* CheckBoxPanel;
    QPushButton* CheckAllButton;
    QPushButton* ClearButton;
    QPushButton* OKButton;
    QList<QCheckBox*> Boxes;
};

class TTeamScoringForm : public QDialog {
    Q_OBJECT
public:
    explicit TTeamScoringForm(QWidget* parent = nullptr);
    ~TTeamScoringForm() override;

    int ShowModal();
    USSAOptions Options() const;

    QRadioButton* BasedOn[3];
    QRadioButton* Format[2];
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

extern TPointsSystemForm* PointsSystemForm;
extern TREDOZUPointsForm* REDOZUPointsForm;
extern TTeamScoringForm* TeamScoringForm;
