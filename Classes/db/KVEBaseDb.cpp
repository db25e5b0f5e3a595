#include "db/KVEBaseDb.h"

#include <cstdlib>
#include <string_view>

namespace {

// Scrambled key texts with the byte each is XORed with. The clear keys exist
// only in memory, and only once a database is opened.
constexpr std::string_view kSaveKeyScrambled{"\x0b\x6d\x2c\x79\x16\x2a\x68\x22\x7b\x08\x31\x63\x37\x1a\x0e\x20", 16};
constexpr int kSaveKeyByte = 0x5a;
constexpr std::string_view kDataKeyScrambled{"\x58\x74\x08\x18\x4b\x72\x04\x4d\x62\x7a\x56\x0d\x4f\x1a\x65\x5f", 16};
constexpr int kDataKeyByte = 0x3c;
constexpr std::string_view kCoreKeyScrambled{"\x12\x23\x47\x5b\x05\x27\x48\x14\x4c\x33\x10\x45\x04\x54\x29\x19", 16};
constexpr int kCoreKeyByte = 0x71;
// The map key is kept whole: every map file, shipped or generated, is keyed with it.
constexpr std::string_view kMapKey{"Mp3-Gx7r+Wd5Kb2N", 16};

// A key from its setting when one is given, else the built-in default. The
// setting is read once; a malformed one is refused, never replaced silently.
std::string keyFromSetting(const char* settingName, const std::string& builtIn) {
    const char* value = std::getenv(settingName);
    if (value == nullptr || *value == '\0') {
        return builtIn;
    }
    std::string key(value);
    if (key.size() != static_cast<size_t>(KVEBaseDb::kKeyLength)) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, std::string("setting ") + settingName + " must hold exactly 16 bytes");
    }
    return key;
}

}  // namespace

KVEBaseDb::KVEBaseDb() : m_db(std::make_unique<CppSQLite3DB>()) {}

KVEBaseDb::~KVEBaseDb() = default;

void KVEBaseDb::closeDatabase() { m_db->close(); }

void KVEBaseDb::commitTransaction() {
    if (!m_db->isAutoCommit()) {
        m_db->execDML("commit transaction");
    }
}

std::string KVEBaseDb::descrambleText(std::string text, int keyByte) {
    const auto mask = static_cast<char>(keyByte & 0xff);
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        result.push_back(static_cast<char>(c ^ mask));
    }
    return result;
}

std::string KVEBaseDb::saveDatabaseKey() {
    static const std::string key =
        keyFromSetting("KV_SAVE_DB_KEY", descrambleText(std::string(kSaveKeyScrambled), kSaveKeyByte));
    return key;
}

std::string KVEBaseDb::dataDatabaseKey() {
    static const std::string key =
        keyFromSetting("KV_DATA_DB_KEY", descrambleText(std::string(kDataKeyScrambled), kDataKeyByte));
    return key;
}

std::string KVEBaseDb::mapDatabaseKey() {
    static const std::string key = keyFromSetting("KV_MAP_DB_KEY", std::string(kMapKey));
    return key;
}

std::string KVEBaseDb::coreDatabaseKey() {
    static const std::string key =
        keyFromSetting("KV_CORE_DB_KEY", descrambleText(std::string(kCoreKeyScrambled), kCoreKeyByte));
    return key;
}
