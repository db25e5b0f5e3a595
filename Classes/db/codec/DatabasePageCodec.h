#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// Keys and cryptographic contexts (OpenSSL) of one database file. A page is encrypted
// in place, as long as it was, under an IV that depends on its number only;
// the read pair is the key of the pages on disk, the write pair the key they
// are to be written with (the two differ only while a re-key is under way).
//
// The cipher's mode must not steal ciphertext for whole blocks, so that a
// block-aligned prefix of a page decrypts on its own: the file layer reads
// the header of page 1 before it knows the page size.
class DatabasePageCodec {
public:
    static constexpr int kMaxPageSize = 32768;
    static constexpr int kDerivedKeyLength = 80;
    static constexpr int kCipherKeyLength = 64;
    static constexpr int kIVKeyLength = 16;
    static constexpr int kIVLength = 16;
    static constexpr int kIterations = 128;

    explicit DatabasePageCodec(sqlite3* db);
    // A fresh codec with the other's keys and flags; the page size is not copied.
    DatabasePageCodec(const DatabasePageCodec& other, sqlite3* db);
    ~DatabasePageCodec();
    DatabasePageCodec(const DatabasePageCodec&) = delete;
    DatabasePageCodec& operator=(const DatabasePageCodec&) = delete;

    // Derives the write key pair from key (length bytes, zero bytes included).
    // False, with the library's text as pending error, when derivation fails.
    bool generateKeys(const void* key, int length);
    // Keys asked for (generateKeys calls) and keys actually derived by every
    // codec of the process so far: a key asked for again is taken from a
    // cache of the derived keys, held by a digest of the passphrase.
    static unsigned long keyRequestCount();
    static unsigned long derivationCount();
    // Fetches the cryptographic algorithms every codec uses from the
    // library's providers, once for the process, as the first codec made
    // would: a thread may pay for it ahead of the first open. A failure is
    // not raised here but by every codec made, as ever.
    static void fetchAlgorithms();
    void readIsWrite();
    void writeIsRead();
    void clearWriteKey() { m_hasWriteKey = false; }

    bool hasReadKey() const { return m_hasReadKey; }
    bool hasWriteKey() const { return m_hasWriteKey; }

    void setPageSize(int pageSize) { m_pageSize = pageSize; }
    int pageSize() const { return m_pageSize; }

    // Encrypts length bytes (a multiple of the cipher's block, at most
    // kMaxPageSize) into the page buffer and returns it; the data stays plain.
    // Null on a cryptographic failure: nothing usable must reach the disk then.
    const uint8_t* encryptPage(uint32_t pageNumber, const void* data, size_t length, bool useWriteKey);
    const uint8_t* encryptPage(uint32_t pageNumber, const void* data, bool useWriteKey) {
        return encryptPage(pageNumber, data, static_cast<size_t>(m_pageSize), useWriteKey);
    }
    // Decrypts in place with the read key; false on a cryptographic failure.
    bool decryptPage(uint32_t pageNumber, void* data, size_t length);
    bool decryptPage(uint32_t pageNumber, void* data) {
        return decryptPage(pageNumber, data, static_cast<size_t>(m_pageSize));
    }
    std::vector<uint8_t> pageIV(uint32_t pageNumber, bool useWriteKey);
    // Pages (or prefixes of pages) this codec has decrypted so far.
    unsigned long decryptCount() const { return m_decryptCount; }

    sqlite3* database() const { return m_db; }
    void setDatabase(sqlite3* db) { m_db = db; }

    bool hasPendingError() const { return m_pendingError.has_value(); }
    // The last failure of the cryptographic library, cleared by the call.
    std::optional<std::string> takePendingError();

private:
    struct Filters;
    enum class LoadedKey { None, Read, Write };

    void computeIV(uint32_t pageNumber, bool useWriteKey, uint8_t (&iv)[kIVLength]);
    // Runs length bytes through the cipher from in to out (which may be in);
    // raises on any failure of the library.
    void transform(bool encrypting, bool useWriteKey, uint32_t pageNumber, const uint8_t* in, uint8_t* out,
                   size_t length);

    bool m_hasReadKey = false;
    bool m_hasWriteKey = false;
    std::vector<uint8_t> m_readKey;
    std::vector<uint8_t> m_writeKey;
    std::vector<uint8_t> m_readIVKey;
    std::vector<uint8_t> m_writeIVKey;
    std::unique_ptr<Filters> m_filters;
    int m_pageSize = 0;
    std::unique_ptr<uint8_t[]> m_pageBuffer;
    sqlite3* m_db = nullptr;
    std::optional<std::string> m_pendingError;
    unsigned long m_decryptCount = 0;
};
