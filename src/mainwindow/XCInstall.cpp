#include "mainwindow/XCInstall.h"

#include "displays/CustomScoreboard.h"
#include "displays/CustomScoreboardInstall.h"
#include "displays/Scoreboard.h"
#include "mainwindow/Main.h"
#include "reports/CustomReportsInstall.h"
#include "reports/EditCustomReport.h"
#include "timing/DifferentialShort.h"
#include "timing/XCTiming.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>

namespace {
// The XC screen's custom-report button and custom-scoreboard radio reach the custom reports and the custom
// scoreboard through this.
class XCCustomReports : public XCCustomOutputs {
public:
    QStringList CustomReportNames() const override { return ::CustomReportNames(); }
    void PrintCustomReport(const QString& name) override { CustomReportPrintClick(name); }
    void NewCustomReport() override { DesignNewCustomReport(); }
    void EditCustomReport(const QString& name) override { CustomReportEditClick(name); }
    void SetCustomScoreboardChoice(int index) override {
        // The set-up window's radio follows the screen's choice; without it the board is told directly.
        const QList<QAbstractButton*> buttons =
            CustomSBPage.CustomSBRadio ? CustomSBPage.CustomSBRadio->buttons() : QList<QAbstractButton*>();
        if (index >= 0 && index < buttons.size())
            buttons[index]->click();
        else
            CustomScoreboard().ChooseDisplay(index == 1);
    }
};
XCCustomReports customReports;
} // namespace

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
    XCCustom::Set(&customReports);
    form->UpdateWindowEntries();
}

void UninstallXCAndDifferential() {
    XCCustom::Set(nullptr);
    delete XCTimingForm;
    XCTimingForm = nullptr;
    delete DifferentialShortForm;
    DifferentialShortForm = nullptr;
}
