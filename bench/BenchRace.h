#pragma once
// The race the list and report benchmarks time: built afresh at the start of each benchmark, since all the
// benchmarks of the program share the one race record.

constexpr int BenchRacers = 5000;

// A single course race of 2 runs combined: BenchRacers racers with bib, last name and one of five classes, and
// 2 runs each, mostly finished between 55 and 95 seconds, with some DNF and DNS. The same race every time.
void FillBenchRace();
