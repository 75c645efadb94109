#pragma once
// The About box: product, version, revision, build date, installation reference and the two web
// addresses. It is also the start-up splash (shown modeless with OKButton hidden).

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Fills the labels (also run on every show).
    void FormShow();
    // Text := " rev 5", the revision as the main window's caption shows it.
    void RevisionString2(QString& Text) const;
    // Open the maker's and the live-results service's web addresses in the browser.
    void Label1Click();
    void Label3Click();

    QLabel* ProductName;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Version;
    QLabel* RevisionLabel;
    QLabel* SubRevLabel;
    QLabel* CreatedLabel;
    QLabel* CopyrightLabel;
    QLabel* RefLabel;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Image1;
    QPushButton* OKButton;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TAboutBox* AboutBox;
