#include "services/NativeInterface.h"

#include <cstdio>
#include <random>

#include "services/KVAppConfig.h"
#include "services/KVHttpClient.h"
#include "base/SGString.h"
#include "director/SGUserDefault.h"
#include "platform/SGSystemServices.h"

namespace {

constexpr const char* kClientIdKey = "analytics_client_id";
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

// A version-4 UUID text from the system's random source.
std::string randomClientId()
{
    std::random_device source;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(source() & 0xff);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10], bytes[11],
                  bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string installationId()
{
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    if (settings == nullptr) {
        // No settings file: one identifier for this run at least.
        static const std::string perRun = randomClientId();
        return perRun;
    }
    const std::string stored = settings->getStringForKey(kClientIdKey, "");
    if (stored.size() == 36) {
        return stored;
    }
    const std::string fresh = randomClientId();
    settings->setValueForKey(kClientIdKey, fresh.c_str());
    return fresh;
}

}  // namespace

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

sg::SGString* NativeInterface::machineId() { return sg::SGString::create(installationId()); }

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
    if (cachedId().empty()) {
        cachedId() = installationId();
    }
    const std::string body = pageViewBody(config.trackingId, cachedId(), pageName != nullptr ? pageName : "", level,
                                          difficulty, gameId, turn);
    const KVHttpResult result = httpPostForm(config.analyticsEndpoint, body, kConnectTimeoutMs, kTransferTimeoutMs);
    return sg::SGString::create(result == KVHttpResult::NoHandle ? "NOK" : "OK");
}

std::string NativeInterface::escapeFormValue(const std::string& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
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
