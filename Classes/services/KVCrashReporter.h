#pragma once

#include <cstddef>
#include <string>

// Our crash reporter. Once installed, a fatal signal (abort, a bad memory
// access, an illegal instruction, a floating-point trap, a bus error) writes
// a report file into the "crashreports" folder of the writable folder: the
// application's name and version, the signal, the custom properties added so
// far and a backtrace. Reports left by earlier runs are sent to the report
// endpoint at install when one is configured, and only then.
class KVCrashReporter {
public:
    static constexpr int kMaxProperties = 8;
    // A pending report larger than this is kept but never sent.
    static constexpr size_t kMaxReportBytes = 256 * 1024;

    // False when the report folder cannot be made; lastError then says why.
    static bool install(const std::string& appName, const std::string& version, const std::string& folder);
    static bool isInstalled();
    static const std::string& lastError();
    // Adds or replaces one property of the report (names and values are cut
    // to 255 characters).
    static void addProperty(const std::string& name, const std::string& value);
    static void uninstall();

    // The file the next crash of this process writes.
    static std::string reportPath();
    // Sends each report file of the folder (up to kMaxReportBytes) to the
    // endpoint and removes the ones the server took; the number sent.
    static int uploadPendingReports(const std::string& folder, const std::string& endpoint);
};
