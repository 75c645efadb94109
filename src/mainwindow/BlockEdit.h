#pragma once
// Block edit: sets or clears fields for every competitor of the grid's selected block at once. An empty box
// leaves the field as it is, "*" clears it. Created at start-up and reused, so the boxes keep what was typed.

#include <QDialog>
#include <array>

class FocusHooks;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct BlockEditFields;

class TBlockEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TBlockEditForm(QWidget* parent = nullptr);
    ~TBlockEditForm() override;

    qint32 BlockStart = 1;
    qint32 BlockFinish = 0;

    // The show steps, then the modal loop (or a test's handler).
    int ShowModal();
    void FormShow();
    void FillClassList();
    void FillTeamList();
    void FillDistanceList();
    void ExpandStateCode();
    void ZipEditChange();
    // Leaving the assigned-start or start-time box; false when the text was refused (the focus goes back).
    bool TimeEditExit(QLineEdit* edit);
    void OKButtonClick();
    // The boxes as plain values, trimmed.
    BlockEditFields Fields() const;

    QLabel* BlockLabel;
    QLabel* HelpLabel;
    QLabel* TimeHintLabel;
    QComboBox* ClassCombo;
    QComboBox* TeamCombo;
    std::array<QLineEdit*, 6> CustomEdit{};
    QLineEdit* ZipEdit;
    QLineEdit* CityEdit;
    QComboBox* StateCombo;
    QComboBox* CountryCombo;
    QComboBox* GenderCombo;
    QComboBox* DistanceCombo;
    QLineEdit* AgeEdit;
    QLineEdit* AssignedStartEdit;
    QLineEdit* StartTODEdit;
    QComboBox* IntermediatesComboBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void ApplyHeader();
    QFormLayout* form;
    FocusHooks* Hooks;
};

extern TBlockEditForm* BlockEditForm;
