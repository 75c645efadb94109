#pragma once
// The File menu's race-file commands are TMainForm's (FileMenu.cpp); these are the rules they share with the
// rest of the main window.

#include <QString>

// Where the race files' dialogs start: "Gondrel Race  (Gondrel *.xml)|*.xml|All Files  (*.*)|*.*" as a Qt filter.
QString RaceFileFilter();
// The file name File > New uses: the product word "Gondrel " in front unless the name already starts with it.
QString NewRaceFileName(const QString& chosenPath);
// The folder part of a path, without its trailing "/" (empty for an empty path).
QString FolderOf(const QString& path);
// The race file in use is one whose last load failed: the race in memory is not what it holds.
bool RaceFileLoadFailed();
