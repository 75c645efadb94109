#pragma once

#include "platform/SingleRegistry.h"

#include <QString>

// Asks for the split of an "Intermediate" sort key (the intermediate-sort window of the competitor list): true
// and the split code when one was chosen. The main window registers its chooser at start-up; without one no
// split is asked.
class IntermediateSortChooser {
public:
    virtual ~IntermediateSortChooser() = default;
    virtual bool ChooseIntermediateSplit(QString& code) = 0;
};
using IntermediateSortChoosers = SingleRegistry<IntermediateSortChooser>;
