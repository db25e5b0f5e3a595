#include "db/codec/DatabasePageCodec.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include <botan/cipher_mode.h>
#include <botan/mac.h>
#include <botan/pbkdf.h>

#include "db/codec/PageCodecSettings.h"

// The cipher in both directions and the MAC, used directly: Botan's pipes
// would copy every page through their queues several times over.
struct DatabasePageCodec::Filters {
    std::unique_ptr<Botan::Cipher_Mode> encrypt;
    std::unique_ptr<Botan::Cipher_Mode> decrypt;
    std::unique_ptr<Botan::MessageAuthenticationCode> mac;
    // Keying runs a key schedule: skip it while the same key stays loaded.
    LoadedKey encryptKey = LoadedKey::None;
    LoadedKey decryptKey = LoadedKey::None;
    const std::vector<uint8_t>* macKey = nullptr;
};

DatabasePageCodec::DatabasePageCodec(sqlite3* db)
    : m_filters(std::make_unique<Filters>()),
      m_pageBuffer(std::make_unique<uint8_t[]>(kMaxPageSize)),
      m_db(db) {
    const PageCodecSettings& settings = PageCodecSettings::current();
    m_filters->encrypt = Botan::Cipher_Mode::create_or_throw(settings.cipherName, Botan::ENCRYPTION);
    m_filters->decrypt = Botan::Cipher_Mode::create_or_throw(settings.cipherName, Botan::DECRYPTION);
    m_filters->mac = Botan::MessageAuthenticationCode::create_or_throw(settings.macName);
}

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
        std::fill(key->begin(), key->end(), uint8_t{0});
    }
}

bool DatabasePageCodec::generateKeys(const void* key, int length) {
    try {
        const PageCodecSettings& settings = PageCodecSettings::current();
        const auto kdf = Botan::PBKDF::create_or_throw(settings.kdfName);
        const std::string passphrase(static_cast<const char*>(key), static_cast<size_t>(std::max(length, 0)));
        const Botan::OctetString derived =
            kdf->derive_key(kDerivedKeyLength, passphrase, reinterpret_cast<const uint8_t*>(settings.salt.data()),
                            settings.salt.size(), kIterations);
        const uint8_t* bytes = derived.begin();
        m_writeKey.assign(bytes, bytes + kCipherKeyLength);
        m_writeIVKey.assign(bytes + kCipherKeyLength, bytes + kDerivedKeyLength);
        m_hasWriteKey = true;
        m_filters->encryptKey = m_filters->decryptKey = LoadedKey::None;
        m_filters->macKey = nullptr;
        return true;
    } catch (const std::exception& e) {
        m_pendingError = e.what();
        return false;
    }
}

void DatabasePageCodec::readIsWrite() {
    m_readKey = m_writeKey;
    m_readIVKey = m_writeIVKey;
    m_hasReadKey = m_hasWriteKey;
    m_filters->encryptKey = m_filters->decryptKey = LoadedKey::None;
    m_filters->macKey = nullptr;
}

void DatabasePageCodec::writeIsRead() {
    m_writeKey = m_readKey;
    m_writeIVKey = m_readIVKey;
    m_hasWriteKey = m_hasReadKey;
    m_filters->encryptKey = m_filters->decryptKey = LoadedKey::None;
    m_filters->macKey = nullptr;
}

std::vector<uint8_t> DatabasePageCodec::pageIV(uint32_t pageNumber, bool useWriteKey) {
    const std::vector<uint8_t>& ivKey = useWriteKey ? m_writeIVKey : m_readIVKey;
    if (m_filters->macKey != &ivKey) {
        m_filters->macKey = nullptr;  // stays so if set_key throws
        m_filters->mac->set_key(ivKey.data(), ivKey.size());
        m_filters->macKey = &ivKey;
    }
    const uint8_t number[4] = {static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageNumber >> 8),
                               static_cast<uint8_t>(pageNumber >> 16), static_cast<uint8_t>(pageNumber >> 24)};
    m_filters->mac->update(number, sizeof(number));
    std::vector<uint8_t> iv(m_filters->mac->output_length());
    m_filters->mac->final(iv.data());
    return iv;
}

void DatabasePageCodec::loadCipherKey(LoadedKey which, bool encrypting) {
    LoadedKey& loaded = encrypting ? m_filters->encryptKey : m_filters->decryptKey;
    if (loaded == which) {
        return;
    }
    const std::vector<uint8_t>& key = which == LoadedKey::Write ? m_writeKey : m_readKey;
    Botan::Cipher_Mode& mode = encrypting ? *m_filters->encrypt : *m_filters->decrypt;
    loaded = LoadedKey::None;  // stays so if set_key throws
    mode.set_key(key.data(), key.size());
    loaded = which;
}

namespace {

// Runs one page (or a block-aligned prefix of one) through the mode in place.
void transform(Botan::Cipher_Mode& mode, const std::vector<uint8_t>& iv, uint8_t* data, size_t length) {
    if (length < mode.minimum_final_size()) {
        throw std::invalid_argument("page of " + std::to_string(length) + " bytes is too short for the cipher");
    }
    mode.start(iv.data(), iv.size());
    // The mode's final call takes at least minimum_final_size bytes.
    const size_t granularity = mode.update_granularity();
    size_t bulk = length - length % granularity;
    while (bulk > 0 && length - bulk < mode.minimum_final_size()) {
        bulk -= granularity;
    }
    const size_t done = bulk != 0 ? mode.process(data, bulk) : 0;
    Botan::secure_vector<uint8_t> tail(data + bulk, data + length);
    mode.finish(tail);
    if (done != bulk || tail.size() != length - bulk) {
        throw std::runtime_error("cipher changed the length of a page");
    }
    std::memcpy(data + bulk, tail.data(), tail.size());
}

}  // namespace

const uint8_t* DatabasePageCodec::encryptPage(uint32_t pageNumber, const void* data, size_t length,
                                              bool useWriteKey) {
    try {
        if (length > static_cast<size_t>(kMaxPageSize)) {
            throw std::length_error("page larger than the codec's page buffer");
        }
        std::memcpy(m_pageBuffer.get(), data, length);
        loadCipherKey(useWriteKey ? LoadedKey::Write : LoadedKey::Read, true);
        transform(*m_filters->encrypt, pageIV(pageNumber, useWriteKey), m_pageBuffer.get(), length);
        return m_pageBuffer.get();
    } catch (const std::exception& e) {
        m_pendingError = e.what();
        // The buffer may hold the plain page: never let it be mistaken for a sealed one.
        std::memset(m_pageBuffer.get(), 0, kMaxPageSize);
        return nullptr;
    }
}

bool DatabasePageCodec::decryptPage(uint32_t pageNumber, void* data, size_t length) {
    try {
        loadCipherKey(LoadedKey::Read, false);
        transform(*m_filters->decrypt, pageIV(pageNumber, false), static_cast<uint8_t*>(data), length);
        return true;
    } catch (const std::exception& e) {
        m_pendingError = e.what();
        return false;
    }
}

std::optional<std::string> DatabasePageCodec::takePendingError() {
    std::optional<std::string> error;
    error.swap(m_pendingError);
    return error;
}
