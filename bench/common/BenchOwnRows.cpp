// A benchmark's own rows, written into a save in play from its body to set
// up what it times, are the benchmark's: only what the program writes as the
// engine calls it (a press, a key, a frame) must lie in a step.
#include "db/sqlite/CppSQLite3DB.h"

namespace {

const CppSQLite3DB::DriverWrites benchOwnRows;

}  // namespace
