#include "mainwindow/MainTimingHost.h"

#include "displays/DisplaysInstall.h"
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/Main.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "race/GeneralLib.h"
#include "race/Notes.h"
#include "race/TimingLogData.h"
#include "reports/ReportsInstall.h"
#include "timerinput/TimerConnection.h"
#include "timing/TODFix.h"
#include "timing/TimingHost.h"
#include "timing/TimingLog.h"
#include "timing/TimingLogToSerial.h"
#include "timing/XCTiming.h"

#include <QLabel>
#include <memory>

namespace {
class MainTimingHost : public TimingHost {
public:
    explicit MainTimingHost(TMainForm* form) : form(form) {}

    int EditCompetitor(int slot) override {
        if (slot < 1 || slot > MaxCompSlots)
            return 0;
        CreateEditCompForms(form);
        EditCompForm->Clear();
        EditCompForm->CompetitorToEditor(Race.Comp[slot]);
        const QString bib = Race.Comp[slot].Bib;
        const EditCompFields before = EditCompForm->Fields();
        const int result = EditCompForm->ShowModal();
        if (result == mrOk || result == mrAll) {
            int now = slot;
            if (!FindCompetitor(bib, now))
                now = slot;
            CompetitorFromEditorChanges(Race.Comp[now], before, EditCompForm->Fields());
        }
        return result;
    }
    void NewCompetitors() override {
        if (CompetitorGrid)
            CompetitorGrid->NewCompButtonClick();
    }
    void EditInCompetitorGrid(int slot) override {
        if (!CompetitorGrid)
            return;
        CompetitorGrid->SetCurrentRow(slot);
        CompetitorGrid->EditCompClick();
    }
    void ShowNotes() override {
        if (NotesForm) {
            NotesForm->show();
            NotesForm->raise();
        }
    }
    void RaceResult2Runs() override { RaceResult1Click(); }
    void RaceResultsUnlimited() override { RaceResultsunlimitedruns1Click(); }
    // The time-of-day fix window follows the main window's request, as its TOD Fix button does.
    void ShowTODFix(int who) override {
        if (form)
            emit form->TODFixRequested(who);
    }
    void ShowDakControl() override { ::ShowDakControl(); }
    QString MainCaption() const override { return form ? form->windowTitle() : QString(); }

private:
    TMainForm* form;
};

std::unique_ptr<MainTimingHost> host;
} // namespace

void InstallMainTimingHost(TMainForm* form) {
    host = std::make_unique<MainTimingHost>(form);
    TimingHostRegistry::Set(host.get());
    // The Timing Log menu's steps that the main window confirms: the log's windows carry them out.
    if (TimingLogForm)
        QObject::connect(form, &TMainForm::TimingLogClearRequested, TimingLogForm, [] {
            ClearLog();
            TimerLink().ClearRawData();
        });
    if (LogSerialOutputForm)
        QObject::connect(form, &TMainForm::LogSerialOutputRequested, LogSerialOutputForm,
                         [] { ShowModalForm(*LogSerialOutputForm); });
    // The TOD fix follows the main window's request, which its "TOD Fix" button, the competitor grid's menu and
    // the timing screens' click menus make.
    QObject::connect(form, &TMainForm::TODFixRequested, form, [form](int who) { ShowTODFixFor(who, form); });
    // While the XC screen shows, the main window's clock tick writes the competitor counts into its status bar.
    if (XCTimingForm)
        QObject::connect(form, &TMainForm::XCStatusText, XCTimingForm, [](const QString& text) {
            if (XCTimingForm && XCTimingForm->StatusPanel2->text() != text)
                XCTimingForm->StatusPanel2->setText(text);
        });
    form->UpdateWindowEntries();
}

void UninstallMainTimingHost() {
    TimingHostRegistry::Set(nullptr);
    host.reset();
}
