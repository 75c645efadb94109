#pragma once
// Marks a list operation (a sort, an import, a block edit, a delete of many competitors...) for its scope.
// The main window's automatic save and backup wait while one is in progress, so they never write a list that
// is half rearranged, for example while an import asks about a duplicate halfway through its file. Plain
// C++ with no widgets: core and forms may both use it. The count is the race layer's, so that the timing
// screens' background save waits too.

// Defined with the race file (race/XMLFiles.h).
extern int ListOperationsInProgress;

class TListOperation {
public:
    TListOperation() { ++Depth(); }
    ~TListOperation() { --Depth(); }
    TListOperation(const TListOperation&) = delete;
    TListOperation& operator=(const TListOperation&) = delete;
    static bool InProgress() { return Depth() > 0; }

private:
    static int& Depth() { return ListOperationsInProgress; }
};
