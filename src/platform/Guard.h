#pragma once
// The handler boundary: every event handler and timer tick runs its body through Guarded(),
// which logs a failure to the debug log (unit file name and line) and lets the program go on.

#include <exception>
#include <utility>

class QString;

void LogFailure(const char* unit, int line, const std::exception* failure);

template <typename F> bool Guarded(const char* unit, int line, F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::exception& e) {
        LogFailure(unit, line, &e);
    } catch (...) {
        LogFailure(unit, line, nullptr);
    }
    return false;
}

// Sets a flag for the life of a scope, so a handler reached again from a nested event loop can see it.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : flag(flag), previous(flag) { flag = true; }
    ~BusyGuard() { flag = previous; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& flag;
    bool previous;
};
