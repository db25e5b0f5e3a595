#include "director/SGLog.h"

#include <cstdarg>
#include <cstdio>

namespace sg {

void SGLog(const char* format, ...)
{
    if (format == nullptr) {
        return;
    }
    // One line of at most 32 KiB; thread_local keeps 32 KiB off the stack
    // without sharing a buffer between threads.
    thread_local char buffer[kSGMaxLogLength + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stdout, "%s\n", buffer);
    std::fflush(stdout);
}

}  // namespace sg
