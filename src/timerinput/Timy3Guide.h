#pragma once
// "TIMY3 Quickstart Guide": the timer maker's connection guide, page by page, with its links. The links that
// would run the driver installers say that this system needs no driver.

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

class TTIMY3GuideForm : public QDialog {
    Q_OBJECT
public:
    explicit TTIMY3GuideForm(QWidget* parent = nullptr);

    int ShowModal();
    // The folder the installers would be run from.
    QString resourcesPath;

    void Label7Click(); // the guide as a PDF document
    void Label8Click(); // "Run TimyUSBDriver.exe to install the driver"
    void Label9Click(); // "Run comf.exe to install"
    void ResellerClick();
    void MakerClick();
    void FAQClick();

    QTabWidget* Page1;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label18;
    QPushButton* OKButton;
};

extern TTIMY3GuideForm* TIMY3GuideForm;
