/*
 * Creates one heap printer that is never deleted, so its destructor never runs.
 */
#include "platform/ProgramPrinter.h"

#include <QPrinter>

QPrinter& ProgramPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}
