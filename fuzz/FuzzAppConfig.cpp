// The maker's services file as found in the writable folder ("config.json"):
// parsed as text, and read through the start's own path with its size cap.
// The same text always gives the same configuration.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "services/KVAppConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KVAppConfig parsed = KVAppConfig::parse(text);
    sgfuzz::writeInput(data, size, "config.json");
    KVAppConfig::reload();
    const KVAppConfig& read = KVAppConfig::shared();
    const bool sameAsParsed = read.analyticsEndpoint == parsed.analyticsEndpoint &&
                              read.trackingId == parsed.trackingId &&
                              read.crashReportEndpoint == parsed.crashReportEndpoint &&
                              read.wikiPage == parsed.wikiPage && read.loreBookPage == parsed.loreBookPage;
    // Within the cap the file reads as its text does.
    if (size <= KVAppConfig::kMaxFileBytes && !sameAsParsed) {
        std::abort();
    }
    for (const std::string* address : {&read.analyticsEndpoint, &read.crashReportEndpoint, &read.twitterPage,
                                       &read.redditPage, &read.facebookPage, &read.discordPage, &read.wikiPage,
                                       &read.loreBookPage}) {
        (void)KVAppConfig::isWebAddress(*address);
    }
    sgfuzz::report(!parsed.analyticsEndpoint.empty() || !parsed.crashReportEndpoint.empty());
    return 0;
}
