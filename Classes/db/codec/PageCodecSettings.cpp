/*
 * Builds the process's one set of codec names and salt on the first call of current(), taking each
 * value from the environment or, failing that, from the scrambled constants. The names are passed
 * on unchecked here; only the salt's form is verified.
 */
#include "db/codec/PageCodecSettings.h"

#include <cstdlib>
#include <string_view>

#include "db/KVEBaseDb.h"

namespace {

// Lengths are spelled out so that no view depends on finding a terminator.
constexpr std::string_view kCipherScrambled{"\x6f\x6b\x7d\x03\x1c\x1b\x18\x01\x76\x7a\x7d", 11};
constexpr int kCipherByte = 0x2e;
constexpr std::string_view kMacScrambled{"\x04\x0a\x06\x04\x6f\x06\x02\x14\x6a\x76\x75\x7f\x6e", 13};
constexpr int kMacByte = 0x47;
constexpr std::string_view kKdfScrambled{"\x49\x5b\x52\x5d\x5f\x2b\x31\x4a\x51\x58\x34\x2b\x2c\x2f\x30", 15};
constexpr int kKdfByte = 0x19;
constexpr std::string_view kSaltScrambled{"\x9e\x34\xfb\xa2\x61\x8f\x7d\xc3", 8};
constexpr int kSaltByte = 0xa5;

// A variable set to empty text counts as unset.
std::string fromSetting(const char* settingName, std::string builtIn) {
    const char* value = std::getenv(settingName);
    return (value != nullptr && *value != '\0') ? std::string(value) : builtIn;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string saltFromSetting(std::string builtIn) {
    const char* value = std::getenv("KV_CODEC_SALT");
    if (value == nullptr || *value == '\0') {
        return builtIn;
    }
    const std::string_view hex(value);
    std::string salt;
    // Stops at the first bad pair and skips an odd last digit; "a5" gives 10 * 16 + 5 = 165.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) break;
        salt.push_back(static_cast<char>(hi * 16 + lo));
    }
    // Both sizes matter: 17 digits still yield 8 bytes, and 16 characters with a bad one yield
    // fewer.
    if (hex.size() != 16 || salt.size() != 8) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "setting KV_CODEC_SALT must hold 16 hexadecimal digits");
    }
    return salt;
}

}  // namespace

const PageCodecSettings& PageCodecSettings::current() {
    // If the salt raises, the static stays unbuilt and the next call reads the settings again.
    static const PageCodecSettings settings{
        fromSetting("KV_CODEC_CIPHER", KVEBaseDb::descrambleText(std::string(kCipherScrambled), kCipherByte)),
        fromSetting("KV_CODEC_MAC", KVEBaseDb::descrambleText(std::string(kMacScrambled), kMacByte)),
        fromSetting("KV_CODEC_KDF", KVEBaseDb::descrambleText(std::string(kKdfScrambled), kKdfByte)),
        saltFromSetting(KVEBaseDb::descrambleText(std::string(kSaltScrambled), kSaltByte)),
    };
    return settings;
}
