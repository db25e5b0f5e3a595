/*
 * Reads the maker's addresses from config.json into one process-wide object. The first call of
 * shared() runs reload(), which reads the text, logs why a file was not used and hands the text to
 * parse(); later calls return the object as it stands. parse() touches no shared state, so a text
 * can be judged without changing the running configuration.
 */
#include "services/KVAppConfig.h"

#include <rapidjson/document.h>

#include <string>

#include "director/SGLog.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace {

KVAppConfig& storage()
{
    static KVAppConfig config;
    return config;
}

// Kept apart from the configuration because an empty one is a valid result too: the flag stops
// shared() from reading the file again after it gave nothing.
bool& loaded()
{
    static bool value = false;
    return value;
}

// Leaves out as it was when the key is missing or its value is not text, so the caller's default
// stands. root must be an object, as FindMember requires.
void readText(const rapidjson::Value& root, const char* key, std::string& out)
{
    const auto member = root.FindMember(key);
    if (member != root.MemberEnd() && member->value.IsString()) {
        out = member->value.GetString();
    }
}

}  // namespace

KVAppConfig KVAppConfig::parse(const std::string& json)
{
    KVAppConfig config;
    rapidjson::Document document;
    // Iterative: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    // An empty text is a parse error too and ends here with the defaults.
    if (document.HasParseError() || !document.IsObject()) {
        return config;
    }
    readText(document, "analyticsEndpoint", config.analyticsEndpoint);
    readText(document, "trackingId", config.trackingId);
    readText(document, "crashReportEndpoint", config.crashReportEndpoint);
    readText(document, "twitterPage", config.twitterPage);
    readText(document, "redditPage", config.redditPage);
    readText(document, "facebookPage", config.facebookPage);
    readText(document, "discordPage", config.discordPage);
    readText(document, "wikiPage", config.wikiPage);
    readText(document, "loreBookPage", config.loreBookPage);
    std::string fallback;
    readText(document, "machineIdFallback", fallback);
    // Taken whole or not at all: 25 digits, or 26 characters with a letter among them, leave the
    // default in place.
    if (fallback.size() == 26 && fallback.find_first_not_of("0123456789") == std::string::npos) {
        config.machineIdFallback = fallback;
    }
    return config;
}

void KVAppConfig::reload()
{
    const std::string path = sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "config.json";
    std::string text;
    const sg::SGSmallFileRead read = sg::sgReadSmallFile(path, kMaxFileBytes, text);
    // The file's contents are never logged: only that it was not used, and
    // why. Its addresses are the maker's, none of the player's: a line of
    // the log tells it, no box.
    std::string why;
    if (const std::string standing = sg::sgNotAFileAtName(path); !standing.empty()) {
        why = "is " + standing + ", not a file";
    } else if (read == sg::SGSmallFileRead::TooLarge) {
        why = "is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
    } else if (read == sg::SGSmallFileRead::Failed) {
        why = "cannot be read";
    } else if (read == sg::SGSmallFileRead::Read) {
        // Parsed here only to find the reason for the log; parse() below gives none.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        if (document.HasParseError() || !document.IsObject()) {
            why = "is damaged, or not the maker's";
        }
    }
    if (!why.empty()) {
        sg::SGLog("%s %s; the maker's services stay off", path.c_str(), why.c_str());
    }
    // Assigned into the same object, so references handed out by shared() earlier see the new
    // values.
    storage() = parse(text);
    loaded() = true;
}

KVAppConfig& KVAppConfig::shared()
{
    if (!loaded()) {
        reload();
    }
    return storage();
}

bool KVAppConfig::isWebAddress(const std::string& address)
{
    auto startsWith = [&](const char* prefix) {
        return address.rfind(prefix, 0) == 0 && address.size() > std::char_traits<char>::length(prefix);
    };
    if (!startsWith("http://") && !startsWith("https://")) {
        return false;
    }
    // No blanks or control characters: the text goes to a shell handler.
    for (const char c : address) {
        // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}
