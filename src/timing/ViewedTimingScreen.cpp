/*
 * Window requests pass to the attached view; without one the commands do nothing and the minimized
 * question answers false.
 */
#include "timing/ViewedTimingScreen.h"

void ViewedTimingScreen::ShowScreen() {
    if (view)
        view->ShowScreen();
}

bool ViewedTimingScreen::IsMinimized() const {
    return view && view->IsMinimized();
}

void ViewedTimingScreen::PausePoll() {
    if (view)
        view->PausePoll();
}

void ViewedTimingScreen::ResumePoll() {
    if (view)
        view->ResumePoll();
}
