#pragma once
// What the main window does for the timing screens: the competitor editor, the results reports, the notes,
// the time-of-day fix and the Daktronics control window. The main window implements TimingHost and registers
// it at start-up; until then every request does nothing.

#include <QString>

class TimingHost {
public:
    virtual ~TimingHost();
    // The competitor editor, modal, for the competitor in this slot; only the fields the operator changed are
    // written back, into the competitor found by its bib when the editor closes. Returns the editor's result.
    virtual int EditCompetitor(int slot) { return 0; }
    // Adds competitors through the editor (the editor's "add next").
    virtual void NewCompetitors() {}
    // Selects the competitor's row in the competitor grid and edits it there.
    virtual void EditInCompetitorGrid(int slot) {}
    virtual void RaceResult2Runs() {}
    virtual void RaceResultsUnlimited() {}
    virtual void ShowNotes() {}
    virtual void ShowTODFix(int who) {}
    virtual void ShowDakControl() {}
    // The main window's caption, which the timing screens and the log print copy.
    virtual QString MainCaption() const { return QString(); }
};

namespace TimingHostRegistry {
TimingHost& Get();
void Set(TimingHost* host);
} // namespace TimingHostRegistry
