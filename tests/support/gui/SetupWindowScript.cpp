/*
 * Works the timer set-up window from a test by standing in for the user at its modal show and its
 * combo boxes.
 */
#include "support/gui/SetupWindowScript.h"

#include "mainwindow/Main.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "timerinput/TimingTest.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

void ChooseItem(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // Sent by hand, because setCurrentIndex does not emit activated.
    emit box->activated(index);
}

void WhileSetupShown(const std::function<void(TTimingTestForm&)>& body) {
    const ShowModalHandler previous = SetShowModalHandler([&](QDialog& form) {
        auto& window = static_cast<TTimingTestForm&>(form);
        window.show();
        body(window);
        window.OKButton->click();
        window.hide();
        return int(mrOk);
    });
    MainForm->SetupTest1->trigger();
    // The handler refers to this call's body, so it must not outlive the call.
    SetShowModalHandler(previous);
}
