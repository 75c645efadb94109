#pragma once
// Texts shown on one line (a report line, a grid cell, a list row): a line break or another control character
// that a text holds (an import keeps them from a quoted field) is shown as a blank, so a name never breaks its
// line or draws a box.

#include <QString>

// True for the characters that are shown as a blank: C0 controls (tab, CR, LF ...), DEL, C1 controls and the
// Unicode line and paragraph separators.
bool IsControlForDisplay(QChar c);
// The text with each such character replaced by a blank (the same text when it holds none).
QString OneLineText(const QString& text);
