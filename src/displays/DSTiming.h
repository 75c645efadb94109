#pragma once
// "Timing": the single course digital scoreboard, a full-HD window of the DSTimingModel: the competitor of
// interest with its three rows of large digits, and the leader list (or a chosen picture in its place).
// "Single Course Digital Scoreboard Display Image" chooses that picture.

#include "displays/DSTimingModel.h"
#include "displays/DisplayWindow.h"

#include <QDialog>

class QLineEdit;

class TDSTimingForm : public TDisplayWindow {
    Q_OBJECT
public:
    explicit TDSTimingForm(QWidget* parent = nullptr);
    ~TDSTimingForm() override;

    DSTimingModel& Model() { return model; }
    void Timer1Timer();
    void LeadersTimerTimer();
    // Draws the model (labels written only when they change).
    void Draw();

    QLabel* NameLabel;
    QLabel* TeamLabel;
    QLabel* ClassLabel;
    DigitRowLabels Rows[3];
    QLabel* Label1;
    QLabel* PageLabel;
    QTableWidget* LeadersGrid;
    QLabel* Image1;

protected:
    void DisplayShown() override;
    void DisplayHidden() override;

private:
    DSTimingModel model;
};

class TDSDisplayImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TDSDisplayImageForm(QWidget* parent, const QString& caption, const QString& spanText,
                                 const QString& sizeText, QString& setting);
    void SpeedButton1Click();
    void SpeedButton2Click();
    QLineEdit* GraphicEdit;

private:
    QString& setting;
    QString filter;
};

// A picture for a display: loaded when the file exists and can be read, else null (the caller keeps what it
// showed).
bool LoadDisplayPicture(const QString& fileName, QPixmap& picture);

extern TDSTimingForm* DSTimingForm;
extern TDSDisplayImageForm* DSDisplayImageForm;
