#pragma once

namespace sg {

// Largest text of one log line; longer output is cut there.
constexpr int kSGMaxLogLength = 32 * 1024;

// The engine's log line: printf-style, one line on standard output.
void SGLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sg
