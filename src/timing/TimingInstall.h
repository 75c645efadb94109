#pragma once
// Creates the timing screens and their windows (the single course, dual course, drag race, XC and differential
// screens, the timing log and its copy to a serial port) and installs them into the main window through its install
// door: "Timing Log > View", and the timer's printer as the screens' printer receiver. The screens register themselves
// as timing screens. Call once, after the main window exists.

#include "timerinput/TimingScreen.h"

class InstallHost;

void InstallTimingScreens(InstallHost& host);
// The install door of a timing screen's window (its controls found by object name), for the later subsystems
// that put their handlers behind the screen's entries; null before InstallTimingScreens and after the uninstall.
InstallHost* TimingScreenHost(TimingScreenKind kind);
// Frees the screens and their windows (end of the program).
void UninstallTimingScreens();
