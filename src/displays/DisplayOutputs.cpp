/*
 * Passes what the timing screens send on to the display boards, holding no data in between. Each
 * receiver method looks its board up again on every call and keeps no pointer, so a call made
 * without a board falls through silently. Registration hands TimingOutputs the addresses of the
 * two receivers, and unregistering sets null in their place. The start list takes the same route
 * through the Daktronics receiver.
 */
#include "displays/DisplayOutputs.h"

#include "displays/DSTimingModel.h"
#include "displays/DakBoard.h"
#include "displays/DualDSTimingModel.h"
#include "race/GeneralLib.h"

void DakBoardOutput::CompToDak(const QString& bib, int run) {
    DakBoard* board = TheDakBoard();
    int slot = 0;
    // Without a board the competitor is not even looked up, and slot is read only after
    // FindCompetitor has succeeded.
    if (!board || !FindCompetitor(bib, slot))
        return;
    // Written directly because ChooseDisplayType refuses the single page type; set first so that
    // the board is already in that type when the frame goes out.
    board->DisplayType = DakSinglePage;
    board->SendToDak(3, CompToDakText(Race.Comp[slot], slot, run));
}

void DakBoardOutput::DakClearSeries() {
    if (DakBoard* board = TheDakBoard())
        board->ClearSeries();
}

void DakBoardOutput::DakAddToSeries(const QString& page) {
    if (DakBoard* board = TheDakBoard())
        board->AddToSeries(page);
}

void DakBoardOutput::DakStartSeries(int frame) {
    if (DakBoard* board = TheDakBoard())
        board->StartSeries(frame);
}

void DakBoardOutput::SendToDak(int frame, const QString& text) {
    if (DakBoard* board = TheDakBoard()) {
        board->DisplayType = DakSinglePage;
        board->SendToDak(frame, text);
    }
}

bool DSTimingOutput::DSTimingShowing() const {
    return TheDSTiming() && TheDSTiming()->Showing;
}

void DSTimingOutput::DSAddToQueue(const QString& bib) {
    if (DSTimingModel* ds = TheDSTiming())
        ds->AddToQueue(bib);
}

void DSTimingOutput::DSRemoveFromQueue(const QString& bib) {
    if (DSTimingModel* ds = TheDSTiming())
        ds->RemoveFromQueue(bib);
}

bool DSTimingOutput::DualDSTimingShowing() const {
    return TheDualDSTiming() && TheDualDSTiming()->Showing;
}

// The dual model counts its sides from 1: 1 is left, 2 is right. Adding and removing must use the
// same number, or a removal would look in the other side's queue.
void DSTimingOutput::LeftAddToQueue(const QString& bib) {
    if (DualDSTimingModel* ds = TheDualDSTiming())
        ds->AddToQueue(1, bib);
}

void DSTimingOutput::RightAddToQueue(const QString& bib) {
    if (DualDSTimingModel* ds = TheDualDSTiming())
        ds->AddToQueue(2, bib);
}

void DSTimingOutput::LeftRemoveFromQueue(const QString& bib) {
    if (DualDSTimingModel* ds = TheDualDSTiming())
        ds->RemoveFromQueue(1, bib);
}

void DSTimingOutput::RightRemoveFromQueue(const QString& bib) {
    if (DualDSTimingModel* ds = TheDualDSTiming())
        ds->RemoveFromQueue(2, bib);
}

void DSTimingOutput::DualDSSwapSides() {
    if (DualDSTimingModel* ds = TheDualDSTiming())
        ds->SwapSides();
}

// Built on the first call and kept until the program ends, so the address registered with
// TimingOutputs does not dangle while screens are in use.
DakBoardOutput& DakReceiver() {
    static DakBoardOutput receiver;
    return receiver;
}

DSTimingOutput& DigitalScoreboardReceiver() {
    static DSTimingOutput receiver;
    return receiver;
}

void RegisterDisplayOutputs() {
    TimingOutputs::SetDak(&DakReceiver());
    TimingOutputs::SetDigitalScoreboards(&DigitalScoreboardReceiver());
}

void UnregisterDisplayOutputs() {
    TimingOutputs::SetDak(nullptr);
    TimingOutputs::SetDigitalScoreboards(nullptr);
}

// The order matters: clearing drops the pages of an earlier series, and starting comes last
// because StartSeries sends the first page at once and needs one to be there.
void DakStartList(int first, int last) {
    DakBoardOutput& dak = DakReceiver();
    dak.DakClearSeries();
    for (const QString& page : DakStartListPages(first, last))
        dak.DakAddToSeries(page);
    dak.DakStartSeries(4);
}
