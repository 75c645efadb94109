#pragma once
// The program's printer: the one File > Printer Setup chooses (with its paper), used by every print that
// does not ask for a printer itself: the reports' quick prints and the timing log's automatic page print.

class QPrinter;

// Made on first use on the system's default printer and kept to the end of the process: a printer destroyed
// after the application object could reach a print system that is gone already.
QPrinter& ProgramPrinter();
