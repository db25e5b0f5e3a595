#include "db/codec/DatabasePageCodec.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include <botan/filters.h>
#include <botan/pbkdf.h>
#include <botan/pipe.h>
#include <botan/symkey.h>

#include "db/codec/PageCodecSettings.h"

// The filters belong to their pipes; the raw pointers are kept only to key them.
struct DatabasePageCodec::Filters {
    Botan::Pipe encryptPipe;
    Botan::Pipe decryptPipe;
    Botan::Pipe macPipe;
    Botan::Keyed_Filter* encryptFilter = nullptr;
    Botan::Keyed_Filter* decryptFilter = nullptr;
    Botan::Keyed_Filter* macFilter = nullptr;
    // Keying a filter runs a key schedule: skip it while the same key stays loaded.
    LoadedKey encryptKey = LoadedKey::None;
    LoadedKey decryptKey = LoadedKey::None;
    const std::vector<uint8_t>* macKey = nullptr;
};

DatabasePageCodec::DatabasePageCodec(sqlite3* db)
    : m_filters(std::make_unique<Filters>()),
      m_pageBuffer(std::make_unique<uint8_t[]>(kMaxPageSize)),
      m_db(db) {
    const PageCodecSettings& settings = PageCodecSettings::current();
    m_filters->encryptFilter = Botan::get_cipher(settings.cipherName, Botan::ENCRYPTION);
    m_filters->encryptPipe.append(m_filters->encryptFilter);
    m_filters->decryptFilter = Botan::get_cipher(settings.cipherName, Botan::DECRYPTION);
    m_filters->decryptPipe.append(m_filters->decryptFilter);
    m_filters->macFilter = new Botan::MAC_Filter(settings.macName);
    m_filters->macPipe.append(m_filters->macFilter);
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
        m_filters->macFilter->set_key(Botan::SymmetricKey(ivKey.data(), ivKey.size()));
        m_filters->macKey = &ivKey;
    }
    const uint8_t number[4] = {static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageNumber >> 8),
                               static_cast<uint8_t>(pageNumber >> 16), static_cast<uint8_t>(pageNumber >> 24)};
    m_filters->macPipe.process_msg(number, sizeof(number));
    std::vector<uint8_t> iv(m_filters->macPipe.remaining(Botan::Pipe::LAST_MESSAGE));
    const size_t got = m_filters->macPipe.read(iv.data(), iv.size(), Botan::Pipe::LAST_MESSAGE);
    iv.resize(got);
    return iv;
}

void DatabasePageCodec::loadCipherKey(LoadedKey which, bool encrypting) {
    LoadedKey& loaded = encrypting ? m_filters->encryptKey : m_filters->decryptKey;
    if (loaded == which) {
        return;
    }
    const std::vector<uint8_t>& key = which == LoadedKey::Write ? m_writeKey : m_readKey;
    Botan::Keyed_Filter* filter = encrypting ? m_filters->encryptFilter : m_filters->decryptFilter;
    loaded = LoadedKey::None;  // stays so if set_key throws
    filter->set_key(Botan::SymmetricKey(key.data(), key.size()));
    loaded = which;
}

const uint8_t* DatabasePageCodec::encryptPage(uint32_t pageNumber, const void* data, size_t length,
                                              bool useWriteKey) {
    try {
        if (length > static_cast<size_t>(kMaxPageSize)) {
            throw std::length_error("page larger than the codec's page buffer");
        }
        std::memcpy(m_pageBuffer.get(), data, length);
        loadCipherKey(useWriteKey ? LoadedKey::Write : LoadedKey::Read, true);
        const std::vector<uint8_t> iv = pageIV(pageNumber, useWriteKey);
        m_filters->encryptFilter->set_iv(Botan::InitializationVector(iv.data(), iv.size()));
        m_filters->encryptPipe.process_msg(m_pageBuffer.get(), length);
        if (m_filters->encryptPipe.remaining(Botan::Pipe::LAST_MESSAGE) != length) {
            throw std::runtime_error("cipher changed the length of a page");
        }
        const size_t got = m_filters->encryptPipe.read(m_pageBuffer.get(), length, Botan::Pipe::LAST_MESSAGE);
        if (got != length) {
            throw std::runtime_error("cipher returned a short page");
        }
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
        const std::vector<uint8_t> iv = pageIV(pageNumber, false);
        m_filters->decryptFilter->set_iv(Botan::InitializationVector(iv.data(), iv.size()));
        m_filters->decryptPipe.process_msg(static_cast<const uint8_t*>(data), length);
        if (m_filters->decryptPipe.remaining(Botan::Pipe::LAST_MESSAGE) != length) {
            throw std::runtime_error("cipher changed the length of a page");
        }
        const size_t got =
            m_filters->decryptPipe.read(static_cast<uint8_t*>(data), length, Botan::Pipe::LAST_MESSAGE);
        if (got != length) {
            throw std::runtime_error("cipher returned a short page");
        }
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
