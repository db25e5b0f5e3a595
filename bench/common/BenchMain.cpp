// The main of the benchmark programs that have none of their own.
#include "BenchRun.h"

int main(int argc, char** argv) { return sgbench::runBenchmarks(argc, argv); }
