#pragma once
// The competitor click menu of the timing screens (single course, dual course, dual drag race) as the models see
// it: the codes its entries give and how it is prepared. The models compute the state; the windows apply it to
// the menu and hand the chosen code back.

#include <QString>

// The codes the competitor click menu returns (its puAction).
enum class CompMenuCode {
    Cancel = 0,
    DNF = 1,
    Edit = 2,
    PassedBib = 3,
    WasPassedBy = 4,
    SwapWithStart = 5,
    SwapWithFinisher = 6,
    DSQ = 7,
    Reserved = 8, // no entry gives it; nothing is done
    CompToDak = 9,
    TODFix = 10,
};

// How the competitor click menu is to be prepared: which entries can be clicked and their captions. An entry
// whose caption is empty keeps the caption of the menu's last use; a todFix of -1 leaves that entry as it was.
struct CompMenuState {
    QString caption;
    bool dnf = false;
    bool dsq = false;
    QString dsqCaption;
    bool edit = false;
    bool passedBib = false;
    QString passedBibCaption;
    bool passedBy = false;
    QString passedByCaption;
    bool swapWithStart = false;
    bool swapWithFinisher = false;
    int todFix = -1; // 1 enabled, 0 disabled, -1 unchanged
    int left = 370;  // the menu's left edge from the screen's
};
