/*
 * Keeps one slot per screen kind and answers lookups from it. The slots hold plain pointers that
 * own nothing, so the destructor clears a screen's slot before the pointer goes stale.
 */
#include "timerinput/TimingScreen.h"

#include <array>

namespace {
std::array<TimingScreen*, TimingScreenCount> registered{};
}

TimingScreen::~TimingScreen() {
    TimingScreens::Unregister(this);
}

TimingScreenView::~TimingScreenView() = default;

namespace TimingScreens {

void Register(TimingScreen* screen) {
    if (screen)
        registered[std::size_t(screen->Kind())] = screen;
}

void Unregister(TimingScreen* screen) {
    // Searches by pointer instead of asking Kind(), which is pure virtual by the time the base
    // destructor calls this.
    for (auto& slot : registered)
        if (slot == screen)
            slot = nullptr;
}

TimingScreen* Get(TimingScreenKind kind) {
    return registered[std::size_t(kind)];
}

bool Showing(TimingScreenKind kind) {
    TimingScreen* screen = Get(kind);
    return screen && screen->IsShowing();
}

bool AnyShowing() {
    return ShowingScreen() != nullptr;
}

TimingScreen* ShowingScreen() {
    for (TimingScreen* screen : registered)
        if (screen && screen->IsShowing())
            return screen;
    return nullptr;
}

void Clear() {
    registered.fill(nullptr);
}

} // namespace TimingScreens
