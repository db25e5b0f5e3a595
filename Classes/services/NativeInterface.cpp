/*
 * Gathers the calls that go out to the system and the network: opening addresses, copying text,
 * naming the machine and posting a page-view form. The two replaceable functions and the cached
 * identifier are function-level statics shared by all instances, so an instance holds no data of
 * its own. A page view runs in order: check the endpoint, fill the identifier if it is empty,
 * build the escaped body, post it, and turn the result into a short word.
 */
#include "services/NativeInterface.h"

#include <cstdio>

#include "services/KVAppConfig.h"
#include "services/KVHttpClient.h"
#include "base/SGString.h"
#include "platform/SGSystemServices.h"

namespace {

constexpr long kConnectTimeoutMs = 1000;
constexpr long kTransferTimeoutMs = 2000;

std::string& cachedId()
{
    static std::string id;
    return id;
}

std::function<bool(const std::string&)>& urlOpener()
{
    static std::function<bool(const std::string&)> opener;
    return opener;
}

std::function<bool(const std::string&)>& clipboardWriter()
{
    static std::function<bool(const std::string&)> writer;
    return writer;
}

}  // namespace

// The cache is shared, so making a second instance also empties what the first one's hit had
// stored.
NativeInterface::NativeInterface() { cachedId().clear(); }

sg::SGString* NativeInterface::openUrl(const std::string& address)
{
    if (KVAppConfig::isWebAddress(address)) {
        if (urlOpener()) {
            urlOpener()(address);
        } else {
            sg::SGSystemServices::openURL(address);
        }
    }
    return sg::SGString::create("none");
}

sg::SGString* NativeInterface::versionString() { return sg::SGString::create(kVersion); }

std::string NativeInterface::machineIdFrom(std::optional<uint32_t> volumeSerial, const std::string& hardwareGuid,
                                           const std::string& fallback)
{
    if (volumeSerial) {
        char text[32];
        // The serial is printed as a signed number, so one with its top bit set comes out
        // negative: 0xFFFFFFFF gives "ZoDEviv-1".
        std::snprintf(text, sizeof text, "ZoDEviv%d", static_cast<int32_t>(*volumeSerial));
        return text;
    }
    // Drops the first and last characters whatever they are: "{AB}" has size 4 and gives substr(1,
    // 2), "AB". The size test keeps size() - 2 from wrapping below zero; a shorter text goes on to
    // the fallback.
    if (hardwareGuid.size() >= 2) {
        return hardwareGuid.substr(1, hardwareGuid.size() - 2);
    }
    return fallback;
}

sg::SGString* NativeInterface::machineId()
{
    return sg::SGString::create(machineIdFrom(sg::SGSystemServices::systemVolumeSerial(),
                                              sg::SGSystemServices::hardwareProfileGuid(),
                                              KVAppConfig::shared().machineIdFallback));
}

void NativeInterface::copyToClipboard(const std::string& text)
{
    if (clipboardWriter()) {
        clipboardWriter()(text);
    } else {
        sg::SGSystemServices::setClipboardText(text);
    }
}

sg::SGString* NativeInterface::trackPageView(const char* pageName, int level, int difficulty, int gameId, int turn)
{
    const KVAppConfig& config = KVAppConfig::shared();
    if (!KVAppConfig::isWebAddress(config.analyticsEndpoint)) {
        return sg::SGString::create("OFF");
    }
    // An identifier that comes out empty is not remembered as read, so the next hit on the same
    // instance asks the system again.
    if (cachedId().empty()) {
        cachedId() = machineId()->getCString();
    }
    // A null page name is sent as an empty value, since a std::string cannot be built from a null
    // pointer.
    const std::string body = pageViewBody(config.trackingId, cachedId(), pageName != nullptr ? pageName : "", level,
                                          difficulty, gameId, turn);
    const KVHttpResult result = httpPostForm(config.analyticsEndpoint, body, kConnectTimeoutMs, kTransferTimeoutMs);
    return sg::SGString::create(result == KVHttpResult::NoHandle ? "NOK"
                                : result == KVHttpResult::Ended  ? "ENDED"
                                                                 : "OK");
}

std::string NativeInterface::escapeFormValue(const std::string& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // The byte is made unsigned first: a negative char shifted right by 4 would index kHex
        // below its start. A space, 0x20, becomes "%20" and a slash, 0x2F, becomes "%2F".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

std::string NativeInterface::pageViewBody(const std::string& trackingId, const std::string& clientId,
                                          const std::string& pageName, int level, int difficulty, int gameId,
                                          int turn)
{
    std::string body = "v=1&t=pageview&tid=" + escapeFormValue(trackingId);
    body += "&cid=" + escapeFormValue(clientId);
    body += "&dp=" + escapeFormValue(pageName);
    body += "&cd1=" + escapeFormValue("lvl" + std::to_string(level));
    body += "&cd2=" + escapeFormValue("diff" + std::to_string(difficulty));
    body += "&cd3=" + escapeFormValue("gid" + std::to_string(gameId));
    body += "&cd4=" + escapeFormValue("turn" + std::to_string(turn));
    return body;
}

void NativeInterface::setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener() = std::move(opener); }

void NativeInterface::setClipboardWriter(std::function<bool(const std::string&)> writer)
{
    clipboardWriter() = std::move(writer);
}

const std::string& NativeInterface::cachedMachineId() { return cachedId(); }
