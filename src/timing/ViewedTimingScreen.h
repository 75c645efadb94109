#pragma once
// A timing screen's model as the registry holds it, with the window that shows it (its view, not owned): what
// only the window knows, whether it is minimized, bringing it up and pausing its poll, is asked of the view, and
// is nothing while no window shows the model. Whether the screen shows is each model's own rule.

#include "timerinput/TimingScreen.h"

class ViewedTimingScreen : public TimingScreen {
public:
    void ShowScreen() override;
    bool IsMinimized() const override;
    void PausePoll() override;
    void ResumePoll() override;
    // The window that shows this model (not owned); null: nothing shows it.
    void SetView(TimingScreenView* window) { view = window; }

protected:
    TimingScreenView* view = nullptr;
};
