#pragma once

#include <string>

namespace sg {

// Test-only fault injection for the file steps that make writes durable.
// Every layer that writes a file the game keeps (the database file layer, the
// database file steps, atomic file replacement) reports each write, sync,
// truncate, delete and rename to reach() before doing it. Armed with a path
// prefix and a number N, the process ends (_exit, no clean-up, no flush of
// anything not yet handed to the system) at the Nth such step on a file whose
// path starts with the prefix; armed with N = 0 it only counts. Unarmed, a
// step costs one relaxed atomic load.
class SGCrashPoint {
public:
    enum class Step { Write, Sync, Truncate, Delete, Rename };

    static constexpr int kExitCode = 86;

    static void arm(const std::string& pathPrefix, long crashAt);
    static void disarm();
    // Steps on matching files since the last arm.
    static long count();
    static void reach(const char* path, Step step);
    static void reach(const std::string& path, Step step) { reach(path.c_str(), step); }
};

}  // namespace sg
