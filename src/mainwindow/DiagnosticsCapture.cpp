/*
 * Unregisters a capture from Diagnostics when the object is destroyed.
 */
#include "mainwindow/DiagnosticsCapture.h"

DiagnosticsCapture::~DiagnosticsCapture() {
    Diagnostics::Unregister(this);
}
