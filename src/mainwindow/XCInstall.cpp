#include "mainwindow/XCInstall.h"

#include "displays/Scoreboard.h"
#include "mainwindow/Main.h"
#include "timing/DifferentialShort.h"
#include "timing/XCTiming.h"

#include <QLabel>

// One line per entry. The screens' models register themselves as the XC and the differential timing screens:
// Timing > XC/MTB/Running Timing and Timing > Differential Timing open them. While the XC screen shows, the
// main window's clock tick writes the competitor counts into its status bar.
void InstallXCAndDifferential(TMainForm* form) {
    if (!XCTimingForm)
        XCTimingForm = new TXCTimingForm(form);
    if (!DifferentialShortForm)
        DifferentialShortForm = new TDifferentialShortForm(form);
    QObject::connect(form, &TMainForm::XCStatusText, XCTimingForm, [](const QString& text) {
        if (XCTimingForm && XCTimingForm->StatusPanel2->text() != text)
            XCTimingForm->StatusPanel2->setText(text);
    });
    DifferentialShortForm->Model().MicrogateResetHook = [](const QString& board) {
        Scoreboards().MicrogateReset2(board);
    };
    form->UpdateWindowEntries();
}

void UninstallXCAndDifferential() {
    delete XCTimingForm;
    XCTimingForm = nullptr;
    delete DifferentialShortForm;
    DifferentialShortForm = nullptr;
}
