#pragma once

#include <string>

// The page codec's algorithm names and salt. Built-in values are kept
// scrambled and rebuilt at run time; each can be replaced by a setting
// (KV_CODEC_CIPHER, KV_CODEC_MAC, KV_CODEC_KDF, KV_CODEC_SALT as 16 hex digits),
// read once. None of them is ever logged.
struct PageCodecSettings {
    std::string cipherName;  // block cipher and mode, both directions
    std::string macName;     // MAC that derives a page's IV
    std::string kdfName;     // password-based key derivation
    std::string salt;        // 8 bytes

    // Raises CppSQLite3Exception when a setting is malformed.
    static const PageCodecSettings& current();
};
