/*
 * Gives the timing screens access to the main window's editor, notes, grid and reports through one
 * host object, and creates the single course screen, the timing log and its serial output dialog.
 * InstallSingleCourse registers the host before it creates the forms, then connects the main
 * form's menu entry and signals to them. UninstallSingleCourse deletes the forms first and lets go
 * of the host last. The form pointers and the host are globals that live between these two calls.
 */
#include "mainwindow/SingleCourseInstall.h"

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
#include "timing/SingleCourse.h"
#include "timing/TimingHost.h"
#include "timing/TimingLog.h"
#include "timing/TimingLogToSerial.h"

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
        // Kept from before the edit, because the competitor is looked up again by this bib once
        // the dialog closes and the slot number alone may then be out of date.
        const QString bib = Race.Comp[slot].Bib;
        const EditCompFields before = EditCompForm->Fields();
        const int result = EditCompForm->ShowModal();
        if (result == mrOk || result == mrAll) {
            int now = slot;
            // When the bib is not found, the original slot is used, whatever the lookup left in
            // now.
            if (!FindCompetitor(bib, now))
                now = slot;
            // Takes the fields from before and after the dialog, so it can tell what the user
            // changed.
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
    // The leading :: picks the free function; without it the method would call itself without end.
    void ShowDakControl() override { ::ShowDakControl(); }
    QString MainCaption() const override { return form ? form->windowTitle() : QString(); }

private:
    TMainForm* form;
};

// Owned here, while the registry holds only a raw pointer, which has to be cleared before this is
// reset.
std::unique_ptr<MainTimingHost> host;
} // namespace

void InstallSingleCourse(TMainForm* form) {
    host = std::make_unique<MainTimingHost>(form);
    TimingHostRegistry::Set(host.get());
    if (!TimingLogForm)
        TimingLogForm = new TTimingLogForm(form);
    if (!LogSerialOutputForm)
        LogSerialOutputForm = new TLogSerialOutputForm(form);
    if (!SingleCourseForm)
        SingleCourseForm = new TSingleCourseForm(form);
    // The screen registered itself as the single course timing screen: Timing > Single Course Timing opens it.
    form->InstallEntry(form->View2, [] {
        if (TimingLogForm)
            TimingLogForm->ShowLog();
    });
    // The log form is the context object, so Qt drops this connection when the form is deleted.
    QObject::connect(form, &TMainForm::TimingLogClearRequested, TimingLogForm, [] {
        ClearLog();
        TimerLink().ClearRawData();
    });
    QObject::connect(form, &TMainForm::LogSerialOutputRequested, LogSerialOutputForm,
                     [] { ShowModalForm(*LogSerialOutputForm); });
    form->UpdateWindowEntries();
}

void UninstallSingleCourse() {
    // The forms go while the host is still registered, so a request made during their destruction
    // finds it alive.
    delete SingleCourseForm;
    SingleCourseForm = nullptr;
    delete LogSerialOutputForm;
    LogSerialOutputForm = nullptr;
    delete TimingLogForm;
    TimingLogForm = nullptr;
    TimingHostRegistry::Set(nullptr);
    host.reset();
}
