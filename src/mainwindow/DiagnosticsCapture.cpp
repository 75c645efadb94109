#include "mainwindow/DiagnosticsCapture.h"

namespace {
DiagnosticsCapture* registered = nullptr;
}

DiagnosticsCapture::~DiagnosticsCapture() {
    Diagnostics::Unregister(this);
}

namespace Diagnostics {

void Register(DiagnosticsCapture* capture) {
    registered = capture;
}

void Unregister(DiagnosticsCapture* capture) {
    if (registered == capture)
        registered = nullptr;
}

DiagnosticsCapture* Get() {
    return registered;
}

} // namespace Diagnostics
