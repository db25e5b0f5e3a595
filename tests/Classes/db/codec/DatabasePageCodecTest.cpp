/*
 * Exercises a page cipher in memory, with no database or file behind it. generateKeys sets the
 * write key, and readIsWrite then makes the read key match it, so that a page sealed by
 * encryptPage can be opened by decryptPage under the same page number. encryptPage returns a
 * pointer whose bytes the tests copy out before they go on. A failure shows as a null or false
 * result plus a pending error that can be taken once.
 */
#include "db/codec/DatabasePageCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bytes step by 7 and wrap at 256: seed 3 gives 3, 10, 17 and so on. As 7 is odd, the pattern
// repeats only after 256 bytes.
std::vector<uint8_t> samplePage(size_t size, uint8_t seed) {
    std::vector<uint8_t> page(size);
    for (size_t i = 0; i < size; ++i) {
        page[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return page;
}

// strlen stops at the first zero byte, so this helper suits text keys only; keys that contain zero
// bytes need their length passed by hand.
std::unique_ptr<DatabasePageCodec> keyedCodec(const char* key) {
    auto codec = std::make_unique<DatabasePageCodec>(nullptr);
    EXPECT_TRUE(codec->generateKeys(key, static_cast<int>(std::strlen(key))));
    codec->readIsWrite();
    return codec;
}

TEST(DatabasePageCodecTest, PageSurvivesARoundTripAndChangesOnTheWay) {
    for (const size_t size : {512u, 1024u, 4096u, 32768u}) {
        DatabasePageCodec codec(nullptr);
        ASSERT_TRUE(codec.generateKeys("0123456789abcdef", 16));
        codec.readIsWrite();
        const std::vector<uint8_t> plain = samplePage(size, 3);
        const uint8_t* sealed = codec.encryptPage(5, plain.data(), size, true);
        ASSERT_NE(sealed, nullptr);
        // decryptPage works in place, so it needs a writable copy of the sealed bytes.
        std::vector<uint8_t> onDisk(sealed, sealed + size);
        EXPECT_NE(onDisk, plain) << size;
        // The call below passes no length, so the page size set here tells it how much to decrypt.
        codec.setPageSize(static_cast<int>(size));
        ASSERT_TRUE(codec.decryptPage(5, onDisk.data()));
        EXPECT_EQ(onDisk, plain) << size;
    }
}

TEST(DatabasePageCodecTest, EqualPagesAtDifferentNumbersEncryptDifferently) {
    auto codecPtr = keyedCodec("0123456789abcdef");
    DatabasePageCodec& codec = *codecPtr;
    // Key and content are the same for both pages, which leaves the page number as the only source
    // of a difference.
    const std::vector<uint8_t> plain(1024, 0);
    const uint8_t* first = codec.encryptPage(1, plain.data(), plain.size(), true);
    const std::vector<uint8_t> page1(first, first + plain.size());
    const uint8_t* second = codec.encryptPage(2, plain.data(), plain.size(), true);
    const std::vector<uint8_t> page2(second, second + plain.size());
    EXPECT_NE(page1, page2);
    EXPECT_NE(codec.pageIV(1, true), codec.pageIV(2, true));
    EXPECT_EQ(codec.pageIV(1, true).size(), 16u);
}

TEST(DatabasePageCodecTest, KeysDecideTheBytesAndZeroBytesOfAKeyCount) {
    const std::vector<uint8_t> plain = samplePage(1024, 9);
    // A new codec for each call: equal output then shows that key and length alone decide the
    // bytes, with nothing random mixed in.
    auto sealWith = [&](const char* key, int length) {
        DatabasePageCodec codec(nullptr);
        EXPECT_TRUE(codec.generateKeys(key, length));
        codec.readIsWrite();
        const uint8_t* sealed = codec.encryptPage(1, plain.data(), plain.size(), true);
        return std::vector<uint8_t>(sealed, sealed + plain.size());
    };
    EXPECT_EQ(sealWith("abc\0def", 7), sealWith("abc\0def", 7));
    // Both keys start with abc and a zero byte, so a derivation that stopped at the zero would
    // make them equal.
    EXPECT_NE(sealWith("abc\0def", 7), sealWith("abc\0xyz", 7));
    EXPECT_NE(sealWith("abc\0def", 7), sealWith("abc", 3));
}

// The file layer reads page 1's header before it knows the page size.
TEST(DatabasePageCodecTest, BlockAlignedPrefixDecryptsOnItsOwn) {
    auto codecPtr = keyedCodec("prefix-key");
    DatabasePageCodec& codec = *codecPtr;
    const std::vector<uint8_t> plain = samplePage(4096, 1);
    const uint8_t* sealed = codec.encryptPage(1, plain.data(), plain.size(), true);
    // 48 bytes are three blocks of 16. They can be opened without the other 4048 only because no
    // block depends on a later one.
    std::vector<uint8_t> prefix(sealed, sealed + 48);
    ASSERT_TRUE(codec.decryptPage(1, prefix.data(), prefix.size()));
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), plain.begin()));
}

TEST(DatabasePageCodecTest, WriteKeyDiffersFromReadKeyUntilReadIsWrite) {
    auto codecPtr = keyedCodec("old key");
    DatabasePageCodec& codec = *codecPtr;
    const std::vector<uint8_t> plain = samplePage(1024, 4);
    const uint8_t* oldSealed = codec.encryptPage(3, plain.data(), plain.size(), false);
    const std::vector<uint8_t> underOld(oldSealed, oldSealed + plain.size());

    // Only the write key changes here. The codec now reads under the old key and writes under the
    // new one, as a key change needs.
    ASSERT_TRUE(codec.generateKeys("new key", 7));
    EXPECT_TRUE(codec.hasReadKey());
    const uint8_t* newSealed = codec.encryptPage(3, plain.data(), plain.size(), true);
    std::vector<uint8_t> underNew(newSealed, newSealed + plain.size());
    EXPECT_NE(underNew, underOld);

    std::vector<uint8_t> readBack = underOld;  // the read key is still the old one
    ASSERT_TRUE(codec.decryptPage(3, readBack.data(), readBack.size()));
    EXPECT_EQ(readBack, plain);

    codec.readIsWrite();
    ASSERT_TRUE(codec.decryptPage(3, underNew.data(), underNew.size()));
    EXPECT_EQ(underNew, plain);

    DatabasePageCodec copy(codec, nullptr);
    EXPECT_EQ(copy.hasReadKey(), codec.hasReadKey());
    EXPECT_EQ(copy.hasWriteKey(), codec.hasWriteKey());
    // Equal IVs show that the copy took over the read key itself and not just the flags.
    EXPECT_EQ(copy.pageIV(9, false), codec.pageIV(9, false));
}

// A failed encryption must leave nothing that could be written as a page.
TEST(DatabasePageCodecTest, CryptographicFailureHandsNoPageOn) {
    auto codecPtr = keyedCodec("0123456789abcdef");
    DatabasePageCodec& codec = *codecPtr;
    // 8 bytes are less than one cipher block of 16.
    const std::vector<uint8_t> tooShort(8, 0x41);
    EXPECT_EQ(codec.encryptPage(1, tooShort.data(), tooShort.size(), true), nullptr);
    EXPECT_TRUE(codec.hasPendingError());
    const auto error = codec.takePendingError();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_FALSE(codec.hasPendingError());

    std::vector<uint8_t> data = tooShort;
    EXPECT_FALSE(codec.decryptPage(1, data.data(), data.size()));
    EXPECT_TRUE(codec.takePendingError().has_value());

    const std::vector<uint8_t> tooLong(DatabasePageCodec::kMaxPageSize + 16, 0);
    EXPECT_EQ(codec.encryptPage(1, tooLong.data(), tooLong.size(), true), nullptr);
}

}  // namespace
