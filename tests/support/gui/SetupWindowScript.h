#pragma once
// Driving the timer set-up window of the running program from a test: picking a list item as a user does, and
// running a body while "Timing > Setup & Test" shows the window (the modal show is scripted, then OK is pressed).

#include <QString>
#include <functional>

class QComboBox;
class TTimingTestForm;

// Picks the item with this text and sends the box's activated signal, as a click on it does (fails the test
// when the box has no such item).
void ChooseItem(QComboBox* box, const QString& text);
// Opens the set-up window through its menu entry, runs the body while it shows, then presses OK.
void WhileSetupShown(const std::function<void(TTimingTestForm&)>& body);
