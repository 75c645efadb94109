#pragma once
// The main window's live-results page: registration with the service and its criteria, the race's public link,
// suspending and resending, removal of a registered race, the password and the two column choices, the message
// to the public, the attached reports, the user PDF upload and the two logos. It also runs
// the send cycle's timers (BVTimer, BVTimer2) and the criteria timer (BVTimer3) of the main window.
//
// InstallLiveResultsPage builds the controls into the page the main window keeps for them ("BrisvanePage") and
// connects the window's live-results timers and the header controls the page looks after (state list, ski area
// name), all found through the window's install door by their object names. Call once, after the main window
// exists.

#include <QObject>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

class InstallHost;

// What the page works with on its window.
struct LiveResultsPageHost {
    QWidget* page = nullptr;
    QTimer* BVTimer = nullptr;
    QTimer* BVTimer2 = nullptr;
    QTimer* BVTimer3 = nullptr;
    QComboBox* RTCountryCombo = nullptr;
    QComboBox* RTStateCombo = nullptr;
    QLineEdit* BVResortEdit = nullptr;
};

class TLiveResultsPage : public QObject {
    Q_OBJECT
public:
    explicit TLiveResultsPage(const LiveResultsPageHost& host);

    // The criteria marks and the send-cycle timers.
    void HideAndShowBVCriteria();
    bool BVCriteriaMet() const;
    // The criteria plus the registered-only controls, the link and the values of the page's controls.
    void HideAndShowBV();

    // ---- Handlers ----
    void BVSendDataCheckboxClick();
    void BVLink2ClipboardClick();
    void BVLinkLabel2Click();
    void BVResendAllDataClick();
    void BVPasswordEditChange();
    void BVPasswordEditExit();
    void BVPasswordHelpButtonClick();
    void BVColumnUseButtonClick();
    void Label149Click();
    void RTStateComboEnter();
    // The message window, modally.
    void BVMessageButtonClick();
    // "Reload Brisvane Logos": both logo lists get the service's logo names.
    void BVLoadLogosButtonClick();
    // "Brisvane Logos": how logos get onto the live results.
    void RTLogoHelpButtonClick();

    QCheckBox* BVSendDataCheckbox;
    QCheckBox* BVSuspendSending;
    QFrame* BVPanel;
    QLabel* BVCriteria1;
    QLabel* BVCriteria2;
    QLabel* BVCriteria3;
    QLabel* BVLinkLabel;
    QLabel* BVLinkLabel2;
    QPushButton* BVLink2Clipboard;
    QPushButton* BVResendAllData;
    QPushButton* BVMessageButton;
    QPushButton* BVManageReportsButton;
    // "Upload PDF": the program installs the user PDF upload behind it.
    QPushButton* BVUploadPDFButton;
    QLineEdit* BVPasswordEdit;
    QPushButton* BVPasswordHelpButton;
    QLabel* BVPasswordWarning; // shown while a password would travel over plain HTTP
    QComboBox* BVTeamColumnCombo;
    QComboBox* BVClassColumnCombo;
    QPushButton* BVColumnUseButton;
    QComboBox* BVLeftLogoCombo;
    QComboBox* BVRightLogoCombo;
    QPushButton* BVLoadLogosButton;
    QPushButton* RTLogoHelpButton;
    QLabel* BrisvaneLinkLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyTimers(bool on);
    void ShowValues();
    void ShowLogoChoices();
    LiveResultsPageHost host;
    bool showingValues = false;
};

extern TLiveResultsPage* LiveResultsPage;

// The items the state box offers for a country: the US states, the Canadian provinces, or "other" alone.
QStringList StateItemsForCountry(const QString& country);

void InstallLiveResultsPage(InstallHost& host);
void UninstallLiveResultsPage();
