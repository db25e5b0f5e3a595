#pragma once

#include <cstddef>
#include <string>

// Addresses and identifiers that belong to the maker's services rather than
// to the program: the analytics collector and its tracking id, the crash
// report collector and the web pages the menus link to. They come from the
// file "config.json" in the writable folder (absent: every service is off)
// and are never written to a log.
struct KVAppConfig {
    std::string analyticsEndpoint;
    std::string trackingId;
    std::string crashReportEndpoint;
    std::string twitterPage;
    std::string redditPage;
    std::string facebookPage;
    std::string discordPage;
    std::string wikiPage;
    std::string loreBookPage;
    // The machine identifier of a machine that tells none of its own: the
    // same 26 digits on every such machine.
    std::string machineIdFallback = "00000000000000000000000000";

    // A larger file is not read (every service stays off).
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // The process-wide configuration, read on first use.
    static KVAppConfig& shared();
    // Reads the file again (tests and a changed file).
    static void reload();
    // The configuration in a JSON text; unknown keys and non-text values are
    // skipped, a text that does not parse gives the empty configuration.
    static KVAppConfig parse(const std::string& json);

    // Only plain web addresses are ever handed to the browser or the network.
    static bool isWebAddress(const std::string& address);
};
