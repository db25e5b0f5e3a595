/*
 * Passes the process arguments to runProgram and returns its result as the exit code.
 */
#include "app/KVProgramEntry.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
