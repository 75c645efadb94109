#pragma once
// What the main window asks of the diagnostics capture ("Help > Capture Diagnostics"), whichever unit builds it.
//
// The capture implements DiagnosticsCapture and registers itself at start-up; while none is registered the
// Help entry stays disabled and the start-up and close steps are skipped. Tests register a stand-in.

#include "platform/SingleRegistry.h"

class DiagnosticsCapture {
public:
    virtual ~DiagnosticsCapture();

    virtual bool CaptureOn() const = 0;
    virtual void SaveInitialDiagnostics() = 0;
    // At close: asks and sends when diagnostics were collected.
    virtual void SendDiagnosticsAtClose() = 0;
    // The capture window of the Help entry.
    virtual void ShowCaptureDiagnostics() = 0;
    virtual void ClearDiagnostics() = 0;
};

using Diagnostics = SingleRegistry<DiagnosticsCapture>;
