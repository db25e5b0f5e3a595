/*
 * Encrypts and decrypts database pages with OpenSSL, giving each page an IV computed from its
 * number. generateKeys turns a passphrase into a write key and an IV key, readIsWrite and
 * writeIsRead copy keys between the two sides, and the page calls go through transform, which asks
 * computeIV for the IV before it runs the cipher. The algorithms, the cache of derived keys and
 * the counters are shared by the whole process, while contexts, keys and the page buffer belong to
 * one codec. Construction throws on failure; key generation and the page calls instead return
 * false or null and leave the reason for takePendingError.
 */
#include "db/codec/DatabasePageCodec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "db/codec/PageCodecSettings.h"

namespace {

// Relaxed ordering is enough for both counters: they are plain tallies, and no other data is
// published through them.
std::atomic<unsigned long> g_derivations{0};
std::atomic<unsigned long> g_keyRequests{0};

// The newest message of the library's error queue (which is emptied), or fallback.
std::string libraryError(const char* fallback) {
    const unsigned long code = ERR_get_error();
    // The queue belongs to the thread and outlives the failed call, so leftovers would otherwise
    // be reported as the cause of a later failure.
    ERR_clear_error();
    if (code == 0) {
        return fallback;
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return std::string(fallback) + " (" + text + ")";
}

// "FAMILY(INNER)" split in two; INNER is empty when the name has no brackets.
std::pair<std::string, std::string> splitName(const std::string& name) {
    const auto open = name.find('(');
    if (open == std::string::npos || name.empty() || name.back() != ')') {
        return {name, ""};
    }
    // For "CMAC(AES-128)" the bracket is at 4 and the size is 13, so the inner part starts at 5
    // and runs 13 - 4 - 2 = 7 characters: "AES-128".
    return {name.substr(0, open), name.substr(open + 1, name.size() - open - 2)};
}

// The algorithms the settings name, looked up once: fetching them from the
// library's providers costs more than a page.
struct Algorithms {
    EVP_CIPHER* cipher = nullptr;
    EVP_MAC* mac = nullptr;
    // CMAC over a block cipher of 16-byte blocks takes the short way: the
    // 4-byte message is one padded block, so the MAC is one block encryption.
    EVP_CIPHER* cmacBlockCipher = nullptr;
    std::string macParamName;  // which algorithm parameter the MAC takes
    std::string macParamValue;
    EVP_MD* kdfDigest = nullptr;
    std::string failure;  // why they could not be found; empty when all were
};

Algorithms lookUpAlgorithms() {
    Algorithms found;
    const PageCodecSettings& settings = PageCodecSettings::current();

    // Cipher names join algorithm and mode by '/' or '-': "AES-256/XTS".
    std::string cipherName = settings.cipherName;
    // "AES-256/XTS" becomes "AES-256-XTS", the form OpenSSL knows.
    std::replace(cipherName.begin(), cipherName.end(), '/', '-');
    found.cipher = EVP_CIPHER_fetch(nullptr, cipherName.c_str(), nullptr);
    if (found.cipher == nullptr) {
        found.failure = libraryError("unknown cipher");
        return found;
    }
    // AES-256-XTS passes because it takes two 32-byte keys as one key of 64 bytes. Checking here
    // keeps a cipher of another shape from reading past the key or IV buffers later.
    if (EVP_CIPHER_get_key_length(found.cipher) != DatabasePageCodec::kCipherKeyLength ||
        EVP_CIPHER_get_iv_length(found.cipher) != DatabasePageCodec::kIVLength) {
        found.failure = "the cipher does not take a 64-byte key and a 16-byte IV";
        return found;
    }

    // MAC names carry their underlying algorithm: "CMAC(AES-128)", "HMAC(SHA-256)".
    const auto [macFamily, macInner] = splitName(settings.macName);
    found.mac = EVP_MAC_fetch(nullptr, macFamily.c_str(), nullptr);
    if (found.mac == nullptr) {
        found.failure = libraryError("unknown MAC");
        return found;
    }
    if (macFamily == "CMAC") {
        // OpenSSL names the cipher of a CMAC with its CBC mode.
        found.macParamName = OSSL_MAC_PARAM_CIPHER;
        // "AES-128" becomes "AES-128-CBC". A name that already carries the mode is passed on
        // unchanged and gets no block cipher, so computeIV then takes the general MAC route.
        const bool hasMode = macInner.find("-CBC") != std::string::npos;
        found.macParamValue = hasMode ? macInner : macInner + "-CBC";
        if (!hasMode) {
            found.cmacBlockCipher = EVP_CIPHER_fetch(nullptr, (macInner + "-ECB").c_str(), nullptr);
            if (found.cmacBlockCipher != nullptr &&
                (EVP_CIPHER_get_block_size(found.cmacBlockCipher) != DatabasePageCodec::kIVLength ||
                 EVP_CIPHER_get_key_length(found.cmacBlockCipher) != DatabasePageCodec::kIVKeyLength)) {
                // A block cipher that is missing or has the wrong sizes is no failure: with the
                // pointer null, computeIV uses the general MAC instead.
                EVP_CIPHER_free(found.cmacBlockCipher);
                found.cmacBlockCipher = nullptr;
            }
            // A failed fetch above leaves an error in the queue that must not colour a later
            // message.
            ERR_clear_error();
        }
    } else if (!macInner.empty()) {
        // A MAC named without brackets leaves the parameter name empty, and computeIV then passes
        // no algorithm parameter.
        found.macParamName = OSSL_MAC_PARAM_DIGEST;
        found.macParamValue = macInner;
    }

    // Key derivation: PBKDF2 over the digest named in brackets.
    const auto [kdfFamily, kdfInner] = splitName(settings.kdfName);
    if (kdfFamily != "PBKDF2" || kdfInner.empty()) {
        found.failure = "unsupported key derivation " + settings.kdfName;
        return found;
    }
    found.kdfDigest = EVP_MD_fetch(nullptr, kdfInner.c_str(), nullptr);
    if (found.kdfDigest == nullptr) {
        found.failure = libraryError("unknown digest of the key derivation");
    }
    return found;
}

// Derived keys by a digest of their passphrase: every database object opens
// its file anew, and the same few keys would be derived over and over.
class DerivedKeyCache {
public:
    using Digest = std::array<uint8_t, 32>;
    using Derived = std::array<uint8_t, DatabasePageCodec::kDerivedKeyLength>;

    ~DerivedKeyCache() { clear(); }

    // The entry is copied out under the lock, so the caller never holds a reference into a map
    // that another thread may wipe.
    bool find(const Digest& digest, Derived& out) {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(digest);
        if (it == m_entries.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    void store(const Digest& digest, const Derived& derived) {
        std::lock_guard lock(m_mutex);
        // A full cache is emptied as a whole: storing a 33rd passphrase wipes the 32 held and
        // leaves just the new one. The wiped keys are derived again when next asked for.
        if (m_entries.size() >= kCapacity) {
            clear();
        }
        m_entries[digest] = derived;
    }

private:
    static constexpr size_t kCapacity = 32;
    // Takes no lock itself, because store calls it with the non-recursive mutex already held. The
    // keys are overwritten first, since erasing map nodes frees their memory without clearing it.
    void clear() {
        for (auto& entry : m_entries) {
            OPENSSL_cleanse(entry.second.data(), entry.second.size());
        }
        m_entries.clear();
    }
    std::mutex m_mutex;
    std::map<Digest, Derived> m_entries;
};

DerivedKeyCache& derivedKeys() {
    static DerivedKeyCache cache;
    return cache;
}

// The lookup runs once, even when it fails: the failure text is kept and thrown again on every
// call, and later changes to the settings have no effect here.
const Algorithms& algorithms() {
    // Kept for the life of the process.
    static const Algorithms found = lookUpAlgorithms();
    if (!found.failure.empty()) {
        throw std::runtime_error(found.failure);
    }
    return found;
}

}  // namespace

// The cipher contexts in both directions and the MAC context. Keying runs a
// key schedule: each context remembers which key it holds, and a page only
// sets the IV.
struct DatabasePageCodec::Filters {
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;
    EVP_MAC_CTX* mac = nullptr;
    EVP_CIPHER_CTX* cmac = nullptr;  // the short way of CMAC, when it applies
    // The second CMAC subkey, valid only while macKey points at the IV key it was made from.
    uint8_t cmacSubkey[kIVLength] = {};
    LoadedKey encryptKey = LoadedKey::None;
    LoadedKey decryptKey = LoadedKey::None;
    // Points at the codec's own read or write IV key and is compared by address, not by content.
    // Whoever changes those vectors must call forgetKeys, or the old key stays in use.
    const std::vector<uint8_t>* macKey = nullptr;

    ~Filters() {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
        EVP_MAC_CTX_free(mac);
        EVP_CIPHER_CTX_free(cmac);
        OPENSSL_cleanse(cmacSubkey, sizeof(cmacSubkey));
    }
    // Drops only the record of what is loaded; the contexts are keyed afresh at their next use.
    void forgetKeys() {
        encryptKey = decryptKey = LoadedKey::None;
        macKey = nullptr;
    }
};

// Runs the one-time lookup ahead of the first codec.
void DatabasePageCodec::fetchAlgorithms() {
    try {
        (void)algorithms();
    } catch (const std::runtime_error&) {
        // Kept: each codec raises it as it is made.
    }
}

// If a context cannot be made, the exception still frees the others, because m_filters already
// owns them.
DatabasePageCodec::DatabasePageCodec(sqlite3* db)
    : m_filters(std::make_unique<Filters>()),
      m_pageBuffer(std::make_unique<uint8_t[]>(kMaxPageSize)),
      m_db(db) {
    const Algorithms& found = algorithms();
    m_filters->encrypt = EVP_CIPHER_CTX_new();
    m_filters->decrypt = EVP_CIPHER_CTX_new();
    m_filters->mac = EVP_MAC_CTX_new(found.mac);
    if (found.cmacBlockCipher != nullptr) {
        m_filters->cmac = EVP_CIPHER_CTX_new();
    }
    if (m_filters->encrypt == nullptr || m_filters->decrypt == nullptr || m_filters->mac == nullptr ||
        (found.cmacBlockCipher != nullptr && m_filters->cmac == nullptr)) {
        throw std::runtime_error(libraryError("cannot create the codec's cipher contexts"));
    }
}

// Copies the keys but not the contexts: the delegated constructor makes new ones with no key
// loaded, so each is keyed at its first page. The pending error and the decrypt count are not
// carried over.
DatabasePageCodec::DatabasePageCodec(const DatabasePageCodec& other, sqlite3* db) : DatabasePageCodec(db) {
    m_hasReadKey = other.m_hasReadKey;
    m_hasWriteKey = other.m_hasWriteKey;
    m_readKey = other.m_readKey;
    m_writeKey = other.m_writeKey;
    m_readIVKey = other.m_readIVKey;
    m_writeIVKey = other.m_writeIVKey;
}

DatabasePageCodec::~DatabasePageCodec() {
    // Leave no key material behind in freed memory.
    for (auto* key : {&m_readKey, &m_writeKey, &m_readIVKey, &m_writeIVKey}) {
        OPENSSL_cleanse(key->data(), key->size());
    }
}

unsigned long DatabasePageCodec::derivationCount() { return g_derivations.load(std::memory_order_relaxed); }

unsigned long DatabasePageCodec::keyRequestCount() { return g_keyRequests.load(std::memory_order_relaxed); }

// Sets the write side only; reading goes on under the old key until readIsWrite is called. The
// members change only after derivation has succeeded, so a failed digest or derivation leaves the
// earlier keys in place.
bool DatabasePageCodec::generateKeys(const void* key, int length) {
    try {
        const PageCodecSettings& settings = PageCodecSettings::current();
        const Algorithms& found = algorithms();
        g_keyRequests.fetch_add(1, std::memory_order_relaxed);
        const char* passphrase = key != nullptr ? static_cast<const char*>(key) : "";
        const int passphraseLength = std::max(length, 0);
        DerivedKeyCache::Digest digest{};
        unsigned int digestLength = 0;
        if (EVP_Digest(passphrase, static_cast<size_t>(passphraseLength), digest.data(), &digestLength, EVP_sha256(),
                       nullptr) != 1 ||
            digestLength != digest.size()) {
            throw std::runtime_error(libraryError("cannot digest the key"));
        }
        DerivedKeyCache::Derived derived{};
        // The cache is searched by the SHA-256 digest, so it never holds the passphrase itself.
        // Two threads that miss together both derive, which costs time but stores the same value
        // twice.
        if (!derivedKeys().find(digest, derived)) {
            g_derivations.fetch_add(1, std::memory_order_relaxed);
            if (PKCS5_PBKDF2_HMAC(passphrase, passphraseLength,
                                  reinterpret_cast<const unsigned char*>(settings.salt.data()),
                                  static_cast<int>(settings.salt.size()), kIterations, found.kdfDigest,
                                  kDerivedKeyLength, derived.data()) != 1) {
                throw std::runtime_error(libraryError("key derivation failed"));
            }
            derivedKeys().store(digest, derived);
        }
        // One derivation supplies both keys: the first kCipherKeyLength bytes go to the cipher and
        // the rest to the IV computation.
        m_writeKey.assign(derived.begin(), derived.begin() + kCipherKeyLength);
        m_writeIVKey.assign(derived.begin() + kCipherKeyLength, derived.end());
        OPENSSL_cleanse(derived.data(), derived.size());
        m_hasWriteKey = true;
        // The vectors keep their addresses when refilled, so without this the contexts would pass
        // for keyed and go on using the previous key.
        m_filters->forgetKeys();
        return true;
    } catch (const std::exception& e) {
        m_pendingError = e.what();
        return false;
    }
}

// Ends the state that generateKeys opens, in which pages are read under the old key and written
// under the new one. From here both directions use the new key.
void DatabasePageCodec::readIsWrite() {
    m_readKey = m_writeKey;
    m_readIVKey = m_writeIVKey;
    m_hasReadKey = m_hasWriteKey;
    m_filters->forgetKeys();
}

// The opposite of readIsWrite: it discards a newly generated write key and goes back to the key
// that pages are read with.
void DatabasePageCodec::writeIsRead() {
    m_writeKey = m_readKey;
    m_writeIVKey = m_readIVKey;
    m_hasWriteKey = m_hasReadKey;
    m_filters->forgetKeys();
}

namespace {

// Doubling in GF(2^128), as CMAC derives its subkeys.
void doubleBlock(uint8_t (&block)[DatabasePageCodec::kIVLength]) {
    // The top bit is taken before the loop shifts it out. When it was set, the last byte is XORed
    // with 0x87, the reduction constant of the field: 0x80 followed by zeros doubles to fifteen
    // zero bytes and 0x87.
    const bool carry = (block[0] & 0x80) != 0;
    for (size_t i = 0; i + 1 < sizeof(block); ++i) {
        block[i] = static_cast<uint8_t>((block[i] << 1) | (block[i + 1] >> 7));
    }
    block[sizeof(block) - 1] = static_cast<uint8_t>((block[sizeof(block) - 1] << 1) ^ (carry ? 0x87 : 0));
}

}  // namespace

// The IV depends only on the IV key and the page number, so it can be recomputed at any time and
// need not be stored. The number is laid out low byte first whatever the host's byte order: page
// 258 gives 02 01 00 00. Changing that layout would make existing files unreadable.
void DatabasePageCodec::computeIV(uint32_t pageNumber, bool useWriteKey, uint8_t (&iv)[kIVLength]) {
    const std::vector<uint8_t>& ivKey = useWriteKey ? m_writeIVKey : m_readIVKey;
    const uint8_t number[4] = {static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageNumber >> 8),
                               static_cast<uint8_t>(pageNumber >> 16), static_cast<uint8_t>(pageNumber >> 24)};
    const Algorithms& found = algorithms();
    if (m_filters->cmac != nullptr) {
        // CMAC of a message shorter than a block: the message padded with
        // 0x80 and zeros, XORed with the second subkey, encrypted once.
        int written = 0;
        if (m_filters->macKey != &ivKey) {
            m_filters->macKey = nullptr;  // stays so if keying fails
            uint8_t subkey[kIVLength] = {};
            if (EVP_EncryptInit_ex2(m_filters->cmac, found.cmacBlockCipher, ivKey.data(), nullptr, nullptr) != 1 ||
                EVP_CIPHER_CTX_set_padding(m_filters->cmac, 0) != 1 ||
                EVP_EncryptUpdate(m_filters->cmac, subkey, &written, subkey, kIVLength) != 1 || written != kIVLength) {
                throw std::runtime_error(libraryError("cannot key the IV derivation"));
            }
            // The encrypted zero block doubled once is the subkey for whole blocks, and doubled
            // twice the one for padded blocks. A 4-byte message is always padded, so only the
            // second is kept.
            doubleBlock(subkey);
            doubleBlock(subkey);
            std::memcpy(m_filters->cmacSubkey, subkey, kIVLength);
            OPENSSL_cleanse(subkey, sizeof(subkey));
            m_filters->macKey = &ivKey;
        }
        uint8_t block[kIVLength];
        std::memcpy(block, m_filters->cmacSubkey, kIVLength);
        for (size_t i = 0; i < sizeof(number); ++i) {
            block[i] ^= number[i];
        }
        // The padding bit goes right after the four number bytes, at index 4. For page 1 the
        // subkey is thus XORed with 01 00 00 00 80 and eleven zeros.
        block[sizeof(number)] ^= 0x80;
        // ECB carries no state from one block to the next, so the keyed context serves page after
        // page without a restart.
        if (EVP_EncryptUpdate(m_filters->cmac, iv, &written, block, kIVLength) != 1 || written != kIVLength) {
            m_filters->macKey = nullptr;
            throw std::runtime_error(libraryError("cannot derive a page IV"));
        }
        return;
    }
    int ok = 0;
    if (m_filters->macKey != &ivKey) {
        m_filters->macKey = nullptr;  // stays so if keying fails
        // Both entries start as end markers, so the list is valid even when no parameter is filled
        // in.
        OSSL_PARAM params[2] = {OSSL_PARAM_END, OSSL_PARAM_END};
        if (!found.macParamName.empty()) {
            params[0] = OSSL_PARAM_construct_utf8_string(found.macParamName.c_str(),
                                                         const_cast<char*>(found.macParamValue.c_str()), 0);
        }
        ok = EVP_MAC_init(m_filters->mac, ivKey.data(), ivKey.size(), params);
        if (ok == 1) {
            m_filters->macKey = &ivKey;
        }
    } else {
        // Same key: only restart the MAC.
        ok = EVP_MAC_init(m_filters->mac, nullptr, 0, nullptr);
    }
    size_t written = 0;
    // The MAC has to yield exactly 16 bytes, the length of the IV; any other output size is
    // refused.
    if (ok != 1 || EVP_MAC_update(m_filters->mac, number, sizeof(number)) != 1 ||
        EVP_MAC_final(m_filters->mac, iv, &written, kIVLength) != 1 || written != kIVLength) {
        m_filters->macKey = nullptr;
        throw std::runtime_error(libraryError("cannot derive a page IV"));
    }
}

// Unlike the page calls, this lets an exception from computeIV reach the caller.
std::vector<uint8_t> DatabasePageCodec::pageIV(uint32_t pageNumber, bool useWriteKey) {
    uint8_t iv[kIVLength];
    computeIV(pageNumber, useWriteKey, iv);
    return std::vector<uint8_t>(iv, iv + kIVLength);
}

void DatabasePageCodec::transform(bool encrypting, bool useWriteKey, uint32_t pageNumber, const uint8_t* in,
                                  uint8_t* out, size_t length) {
    // XTS needs at least one whole 16-byte block. The upper bound keeps encryptPage within its
    // buffer and the length within an int.
    if (length < kIVLength || length > static_cast<size_t>(kMaxPageSize)) {
        throw std::invalid_argument("a page of " + std::to_string(length) + " bytes does not fit the cipher");
    }
    const LoadedKey which = useWriteKey ? LoadedKey::Write : LoadedKey::Read;
    // A reference, so the assignments below update the record kept in Filters. Each direction has
    // one context for both keys, so switching between the read and write key costs a new key
    // schedule.
    LoadedKey& loaded = encrypting ? m_filters->encryptKey : m_filters->decryptKey;
    EVP_CIPHER_CTX* context = encrypting ? m_filters->encrypt : m_filters->decrypt;
    uint8_t iv[kIVLength];
    computeIV(pageNumber, useWriteKey, iv);
    int ok = 0;
    if (loaded != which) {
        loaded = LoadedKey::None;  // stays so if keying fails
        const std::vector<uint8_t>& key = useWriteKey ? m_writeKey : m_readKey;
        ok = EVP_CipherInit_ex2(context, algorithms().cipher, key.data(), iv, encrypting ? 1 : 0, nullptr);
        if (ok == 1) {
            loaded = which;
        }
    } else {
        // A null cipher and key leave the loaded schedule alone, and only the IV is replaced.
        ok = EVP_CipherInit_ex2(context, nullptr, nullptr, iv, encrypting ? 1 : 0, nullptr);
    }
    // The mode maps the page to exactly as many bytes, in one pass.
    int written = 0;
    if (ok != 1 || EVP_CipherUpdate(context, out, &written, in, static_cast<int>(length)) != 1 ||
        written != static_cast<int>(length)) {
        // The state of the context is unknown after a failure, so the next page keys it again.
        loaded = LoadedKey::None;
        throw std::runtime_error(libraryError("the cipher refused a page"));
    }
}

// The caller's data stays untouched. The result lies in the codec's single page buffer and holds
// only until the next encryptPage call; null means failure, with the reason in the pending error.
const uint8_t* DatabasePageCodec::encryptPage(uint32_t pageNumber, const void* data, size_t length,
                                              bool useWriteKey) {
    try {
        transform(true, useWriteKey, pageNumber, static_cast<const uint8_t*>(data), m_pageBuffer.get(), length);
        return m_pageBuffer.get();
    } catch (const std::exception& e) {
        m_pendingError = e.what();
        // The buffer may hold part of a page: never let it be mistaken for a sealed one.
        OPENSSL_cleanse(m_pageBuffer.get(), kMaxPageSize);
        return nullptr;
    }
}

// Works in place and always with the read key. True means that the cipher ran, not that the key
// was the right one; after false the page contents must not be used. Failed attempts are counted
// too.
bool DatabasePageCodec::decryptPage(uint32_t pageNumber, void* data, size_t length) {
    ++m_decryptCount;
    try {
        auto* bytes = static_cast<uint8_t*>(data);
        transform(false, false, pageNumber, bytes, bytes, length);
        return true;
    } catch (const std::exception& e) {
        m_pendingError = e.what();
        return false;
    }
}

// Swapping with an empty optional hands the error over and clears it, so it is reported once. Only
// the latest failure is kept, since each one overwrites the last.
std::optional<std::string> DatabasePageCodec::takePendingError() {
    std::optional<std::string> error;
    error.swap(m_pendingError);
    return error;
}
