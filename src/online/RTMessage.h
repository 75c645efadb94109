#pragma once
// "Real Time - Send a Message": a message to the public on the live results ("Course hold, racing will resume
// shortly"), queued for the send cycle with how long the service shows it. The choice and the queued entry are
// worked out by the core (MessageEntryFor); the window only shows them.

#include "online/LiveResultsExtra.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

class TRTMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TRTMessageForm(QWidget* parent = nullptr);

    // The choice the radio buttons show.
    MessageChoice Choice() const;
    // Queues the message of the chosen kind and closes the window.
    void SendButtonClick();
    // "Clear any Message": the message text is emptied.
    void RadioButton1Click();
    int ShowModal();

    QRadioButton* RadioButton1; // "Clear any Message"
    QRadioButton* RadioButton2; // "Send Message"
    QRadioButton* RadioButton3; // "Send Message and then erase after "
    QRadioButton* RadioButton4; // "Send Message, erase when timing resumes"
    QComboBox* MinutesCombo;
    QComboBox* MessageCombo;
    QPushButton* SendButton;
    QPushButton* CancelButton;

protected:
    // The minutes box changes only by choosing from its list: every key is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TRTMessageForm* RTMessageForm;

// Shows the message window modally (the live-results page's and the dual course screen's message buttons).
void ShowRTMessageForm();
