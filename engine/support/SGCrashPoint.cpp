/*
 * Counts the file steps that match a path prefix and ends the process at a chosen one. The atomic
 * flag lets an unarmed reach() return without locking, while the mutex guards the prefix, target
 * and count that arm() resets together.
 */
#include "support/SGCrashPoint.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace sg {

namespace {

std::atomic<bool> g_armed{false};
std::mutex g_mutex;
std::string g_prefix;
long g_crashAt = 0;
long g_count = 0;

}  // namespace

void SGCrashPoint::arm(const std::string& pathPrefix, long crashAt)
{
    std::lock_guard lock(g_mutex);
    g_prefix = pathPrefix;
    g_crashAt = crashAt;
    g_count = 0;
    g_armed.store(true, std::memory_order_release);
}

void SGCrashPoint::disarm()
{
    std::lock_guard lock(g_mutex);
    g_armed.store(false, std::memory_order_release);
}

long SGCrashPoint::count()
{
    std::lock_guard lock(g_mutex);
    return g_count;
}

void SGCrashPoint::reach(const char* path, Step)
{
    if (!g_armed.load(std::memory_order_acquire) || path == nullptr) {
        return;
    }
    std::lock_guard lock(g_mutex);
    // Looked at again under the lock, because disarm() may have run since the first test.
    if (!g_armed.load(std::memory_order_relaxed) || std::strncmp(path, g_prefix.c_str(), g_prefix.size()) != 0) {
        return;
    }
    // Raised before the compare, so a target of 3 stops ahead of the third step.
    if (++g_count == g_crashAt) {
        ::_exit(kExitCode);
    }
}

}  // namespace sg
