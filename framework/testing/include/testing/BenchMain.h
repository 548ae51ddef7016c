// What a benchmark program gives the shared benchmark main: its own implementation's name and the steps
// around the run.
#pragma once

// mOwn names the implementation whose times the run sets against its peers' (the part of a benchmark's name
// after its last slash); null for a program without peers, which then reports no ratios. mSetUp, when set,
// registers the benchmarks made at run time and prepares what they measure; false ends the program with 1
// before anything runs. mTearDown, when set, takes it down again after the run.
struct BenchProgram {
  const char* mOwn;
  bool (*mSetUp)();
  void (*mTearDown)();
};

// Defined once by every benchmark program.
extern const BenchProgram kBenchProgram;
