#pragma once
// "Brisvane Logos": how a logo gets onto the live results (uploaded first on the service's site, then chosen
// here after "Reload Brisvane Logos"), with a link to the service's upload page.

#include <QDialog>

class QLabel;
class QPushButton;

class TLogoHelpForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogoHelpForm(QWidget* parent = nullptr);

    // The link: the service's logo upload page in the browser.
    void Label2Click();
    int ShowModal();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* OKButton;
};

extern TLogoHelpForm* LogoHelpForm;
