/*
 * Checks base64 decoding and the ZipUtils inflate functions, which take packed data from memory,
 * gzip files and SGZ containers. The plain bytes come from pattern(), deflateBytes() packs them
 * and container() puts a 16-byte header in front, so a round trip ends in a comparison with the
 * bytes it began with. Failure cases mostly start with junk in the output pointer, which shows
 * that the callee overwrites it. The cipher key is static state that outlasts the call setting it,
 * so a ciphered container has to be read under the key it was made with.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/SGBase64.h"
#include "support/SGTestEncoding.h"
#include "support/SGFileUtils.h"
#include "support/ZipUtils.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Owned = std::unique_ptr<unsigned char[]>;

// The folder is made but not emptied, so files of earlier runs may still be there. The tests write
// their input files anew before reading them.
std::string zipScratchDir()
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    std::string dir = env != nullptr && env[0] != '\0' ? env : "/tmp/sg-support-scratch";
    dir += "/zip";
    std::filesystem::create_directories(dir);
    return dir + "/";
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A recognisable, compressible pattern.
Bytes pattern(size_t n)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // The i / 1000 term moves the 256-byte cycle on by one every 1000 bytes, so data copied
        // from a wrong offset is noticed: byte 0 is 0, while byte 1024 is (31744 + 1) & 0xff = 1.
        bytes[i] = static_cast<unsigned char>((i * 31 + i / 1000) & 0xff);
    }
    return bytes;
}

// Level 6, zlib's usual one.
Bytes deflateBytes(const Bytes& plain, int windowBits)
{
    return sgtest::deflateBytes(plain, windowBits, 6);
}

// --- base64 ---------------------------------------------------------------

TEST(Base64Decode, DecodesPaddedUnpaddedAndWrappedText)
{
    struct Case {
        const char* text;
        int length;
        const char* bytes;
    };
    const Case cases[] = {
        {"TWFu", 3, "Man"},
        {"TWE=", 2, "Ma"},
        {"TQ==", 1, "M"},
        {"TWFuTQ", 3, "Man"},  // an unfinished group without '=' is dropped
        {"TW\nFu\r\n", 3, "Man"},
        {" T W F u ", 3, "Man"},
        {"TWFu=TWFu", 3, "Man"},  // the first '=' ends the input
        {"", 0, ""},
        {"aGVsbG8gd29ybGQ=", 11, "hello world"},
        {"+/+/", 3, "\xfb\xff\xbf"},
    };
    for (const Case& c : cases) {
        unsigned char* out = nullptr;
        const int n = sg::base64Decode(reinterpret_cast<const unsigned char*>(c.text),
                                       static_cast<unsigned int>(std::strlen(c.text)), &out);
        // Taken over before the assertions, which leave the function when they fail, so the buffer
        // is freed either way.
        Owned owned(out);
        ASSERT_EQ(n, c.length) << c.text;
        // Empty text decodes to length 0 but still gives a buffer, so the pointer tells it apart
        // from an error, which also returns 0.
        ASSERT_NE(out, nullptr) << c.text;
        EXPECT_EQ(std::memcmp(out, c.bytes, static_cast<size_t>(n)), 0) << c.text;
    }
}

// One base64 character carries 6 bits, too few for a byte. In "TWFuT=" the first group is good and
// would give "Man", yet the whole call fails with 0 and a null pointer. The error message goes to
// standard output, so it is captured there.
TEST(Base64Decode, OneCharacterBeforePaddingIsAnError)
{
    for (const char* text : {"T=", "TWFuT=", "T==="}) {
        unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
        testing::internal::CaptureStdout();
        const int n = sg::base64Decode(reinterpret_cast<const unsigned char*>(text),
                                       static_cast<unsigned int>(std::strlen(text)), &out);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(n, 0) << text;
        EXPECT_EQ(out, nullptr) << text;
        EXPECT_NE(printed.find("Base64Utils: error decoding"), std::string::npos);
    }
}

// --- inflating memory -----------------------------------------------------

TEST(ZipUtilsInflate, ZlibAndGzipStreamsInflateAndTheBufferGrowsPastTheHint)
{
    // 1 MiB, four times the hint given below, so the output buffer has to grow on the way.
    const Bytes plain = pattern(1024 * 1024);
    // For zlib 15 selects its own stream format with the largest window, and adding 16 selects
    // gzip. The inflating side is not told which one it gets and has to find out from the header.
    for (int windowBits : {15, 31}) {
        const Bytes packed = deflateBytes(plain, windowBits);
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        const int status = sg::ZipUtils::sgInflateMemoryWithHint(packed.data(), static_cast<unsigned int>(packed.size()),
                                                                 &out, &outLength, 256 * 1024);
        Owned owned(out);
        ASSERT_EQ(status, Z_OK) << windowBits;
        ASSERT_EQ(outLength, plain.size());
        EXPECT_EQ(std::memcmp(out, plain.data(), plain.size()), 0);

        unsigned char* out2 = nullptr;
        // This variant returns the length itself instead of a status.
        const int n = sg::ZipUtils::sgInflateMemory(packed.data(), static_cast<unsigned int>(packed.size()), &out2);
        Owned owned2(out2);
        EXPECT_EQ(n, static_cast<int>(plain.size()));
    }
}

TEST(ZipUtilsInflate, TinyHintStillInflatesEverything)
{
    const Bytes plain = pattern(5000);
    const Bytes packed = deflateBytes(plain, 15);
    // Zero is the case to watch: a buffer that grew by doubling its size would stay at zero for
    // good.
    for (unsigned int hint : {0u, 1u, 7u}) {
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        ASSERT_EQ(sg::ZipUtils::sgInflateMemoryWithHint(packed.data(), static_cast<unsigned int>(packed.size()), &out,
                                                        &outLength, hint),
                  Z_OK);
        Owned owned(out);
        ASSERT_EQ(outLength, plain.size());
        EXPECT_EQ(std::memcmp(out, plain.data(), plain.size()), 0);
    }
}

TEST(ZipUtilsInflate, DamagedOrCutStreamsFailWithoutABuffer)
{
    const Bytes packed = deflateBytes(pattern(300000), 15);
    const Bytes gzipped = deflateBytes(pattern(300000), 31);
    struct Case {
        const char* what;
        Bytes input;
    };
    Bytes garbage = packed;
    // The low four bits of a zlib stream's first byte name the method and must be 8; here they are
    // 2.
    garbage[0] = 0x12;
    Bytes corrupted = packed;
    // The damage starts well past the two-byte header, so it can be noticed only in the body or by
    // the checksum.
    for (size_t i = 20; i < 60; ++i) {
        corrupted[i] ^= 0x5a;
    }
    // A zlib stream ends in a four-byte checksum. Without its last byte the plain data can still
    // come out whole, so success has to depend on reaching the end of the stream and not on the
    // output alone.
    const Case cases[] = {
        {"zlib cut in half", Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2))},
        {"zlib without its last byte", Bytes(packed.begin(), packed.end() - 1)},
        {"gzip cut in half", Bytes(gzipped.begin(), gzipped.begin() + static_cast<long>(gzipped.size() / 2))},
        {"header only", Bytes(packed.begin(), packed.begin() + 2)},
        {"bad header", garbage},
        {"corrupted body", corrupted},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
        unsigned int outLength = 99;
        const int status = sg::ZipUtils::sgInflateMemoryWithHint(c.input.data(), static_cast<unsigned int>(c.input.size()),
                                                                 &out, &outLength, 1024);
        EXPECT_NE(status, Z_OK) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_EQ(outLength, 0u) << c.what;

        // With no status to return, this variant reports failure as length 0 and a null pointer.
        unsigned char* out2 = reinterpret_cast<unsigned char*>(0x1);
        EXPECT_EQ(sg::ZipUtils::sgInflateMemory(c.input.data(), static_cast<unsigned int>(c.input.size()), &out2), 0)
            << c.what;
        EXPECT_EQ(out2, nullptr) << c.what;
    }
}

// --- gzip files -----------------------------------------------------------

TEST(ZipUtilsGZipFile, ReadsWholeFileAndRefusesCutOrMissingOnes)
{
    const Bytes plain = pattern(1500 * 1024);  // more than the first 512 KiB read
    const Bytes gzipped = deflateBytes(plain, 31);
    const std::string good = zipScratchDir() + "good.gz";
    const std::string cut = zipScratchDir() + "cut.gz";
    writeFile(good, gzipped);
    writeFile(cut, Bytes(gzipped.begin(), gzipped.begin() + static_cast<long>(gzipped.size() / 2)));

    unsigned char* out = nullptr;
    const int n = sg::ZipUtils::sgInflateGZipFile(good.c_str(), &out);
    Owned owned(out);
    ASSERT_EQ(n, static_cast<int>(plain.size()));
    EXPECT_EQ(std::memcmp(out, plain.data(), plain.size()), 0);

    // The gzip file reader reports failure as -1, not as the 0 that sgInflateMemory gives. The cut
    // file has a good start, so what was already inflated has to be given up.
    for (const std::string& path : {cut, zipScratchDir() + "missing.gz"}) {
        unsigned char* bad = reinterpret_cast<unsigned char*>(0x1);
        EXPECT_EQ(sg::ZipUtils::sgInflateGZipFile(path.c_str(), &bad), -1) << path;
        EXPECT_EQ(bad, nullptr) << path;
    }
}

// --- the container --------------------------------------------------------

void putBigEndian(Bytes& b, size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) {
        // The highest byte goes first: value 2 at width 2 stores 2 >> 8 = 0 and then 2.
        b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * (width - 1 - i)));
    }
}

// The signature is at byte 0, the type at 4, the version at 6 and the length at 12, with the zlib
// stream from 16 on; bytes 8 to 11 stay zero. claimedLength is passed apart from the data so that
// a test can state a wrong one.
Bytes container(const char* signature, uint32_t type, uint32_t version, const Bytes& plain, uint32_t claimedLength)
{
    const Bytes packed = deflateBytes(plain, 15);
    Bytes file(16, 0);
    std::memcpy(file.data(), signature, 4);
    putBigEndian(file, 4, type, 2);
    putBigEndian(file, 6, version, 2);
    putBigEndian(file, 12, claimedLength, 4);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

TEST(ZipUtilsSGZFile, PlainAndCipheredContainersRoundTrip)
{
    const Bytes plain = pattern(200000);
    const std::string plainPath = zipScratchDir() + "plain.sgz";
    writeFile(plainPath, container("SGZ!", 0, 2, plain, static_cast<uint32_t>(plain.size())));

    unsigned char* out = nullptr;
    int n = sg::ZipUtils::sgInflateSGZFile(plainPath.c_str(), &out);
    Owned owned(out);
    ASSERT_EQ(n, static_cast<int>(plain.size()));
    EXPECT_EQ(std::memcmp(out, plain.data(), plain.size()), 0);

    const uint32_t key[4] = {0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210};
    sg::ZipUtils::setSGZCipherKey(key);
    Bytes ciphered = container("SGZp", 0, 0, plain, static_cast<uint32_t>(plain.size()));
    // The cipher starts at byte 12, so it covers the length field and the packed body, while
    // signature, type and version stay readable. The key has to be set before this call, and the
    // reader must apply the cipher from the same offset.
    sg::ZipUtils::applySGZCipher(ciphered.data() + 12, ciphered.size() - 12);
    const std::string cipheredPath = zipScratchDir() + "ciphered.sgz";
    writeFile(cipheredPath, ciphered);

    unsigned char* out2 = nullptr;
    n = sg::ZipUtils::sgInflateSGZFile(cipheredPath.c_str(), &out2);
    Owned owned2(out2);
    ASSERT_EQ(n, static_cast<int>(plain.size()));
    EXPECT_EQ(std::memcmp(out2, plain.data(), plain.size()), 0);

    // Under another key the same file is refused, not misread.
    const uint32_t zero[4] = {0, 0, 0, 0};
    sg::ZipUtils::setSGZCipherKey(zero);
    unsigned char* out3 = nullptr;
    EXPECT_EQ(sg::ZipUtils::sgInflateSGZFile(cipheredPath.c_str(), &out3), -1);
    EXPECT_EQ(out3, nullptr);
}

TEST(ZipUtilsSGZFile, CipherCoversTheHeadThenEverySixtyFourthWord)
{
    // All words start at zero, so one that the cipher touched can be told by being non-zero.
    Bytes words(700 * 4, 0);
    sg::ZipUtils::applySGZCipher(words.data(), words.size());
    auto word = [&](size_t i) {
        uint32_t v = 0;
        std::memcpy(&v, words.data() + i * 4, 4);
        return v;
    };
    int changedInHead = 0;
    for (size_t i = 0; i < 512; ++i) {
        changedInHead += word(i) != 0 ? 1 : 0;
    }
    // Not required of all 512, since a cipher word may happen to be zero and leave its place
    // unchanged.
    EXPECT_GT(changedInHead, 500);
    // Past the head of 512 words the step is 64: 512, 576 and 640 change, while neighbours such as
    // 513, 575 and 577 stay as they were.
    EXPECT_NE(word(512), 0u);
    EXPECT_NE(word(576), 0u);
    EXPECT_NE(word(640), 0u);
    for (size_t i : {513u, 550u, 575u, 577u, 699u}) {
        EXPECT_EQ(word(i), 0u) << i;
    }
    // The operation is its own inverse.
    sg::ZipUtils::applySGZCipher(words.data(), words.size());
    for (size_t i = 0; i < 700; ++i) {
        ASSERT_EQ(word(i), 0u) << i;
    }
}

TEST(ZipUtilsSGZFile, DamagedContainersAreRefused)
{
    const Bytes plain = pattern(50000);
    const auto length = static_cast<uint32_t>(plain.size());
    Bytes cutBody = container("SGZ!", 0, 0, plain, length);
    // Dropping 40 bytes takes the four-byte checksum and the end of the packed data with it.
    cutBody.resize(cutBody.size() - 40);
    struct Case {
        const char* what;
        Bytes file;
    };
    // The stated length has to match exactly, as 10 bytes too many and 10 too few are both
    // refused. Deflate expands by little more than a thousand to one, so a claim of nearly 4 GiB
    // for so small a body can be turned down before any memory is reserved for it. Version 2
    // passes with the plain signature in the round trip above, while 3 does not.
    const Case cases[] = {
        {"version 3", container("SGZ!", 0, 3, plain, length)},
        {"compression type 1", container("SGZ!", 1, 0, plain, length)},
        {"ciphered version 1", container("SGZp", 0, 1, plain, length)},
        {"unknown signature", container("SGZ?", 0, 0, plain, length)},
        {"shorter than the header", Bytes{'S', 'G', 'Z', '!', 0, 0, 0, 1, 0, 0}},
        {"header only", Bytes(cutBody.begin(), cutBody.begin() + 16)},
        {"empty", Bytes{}},
        {"length beyond any expansion", container("SGZ!", 0, 0, plain, 0xfffffff0u)},
        {"length larger than the data", container("SGZ!", 0, 0, plain, length + 10)},
        {"length smaller than the data", container("SGZ!", 0, 0, plain, length - 10)},
        {"body cut short", cutBody},
    };
    for (const Case& c : cases) {
        const std::string path = zipScratchDir() + "damaged.sgz";
        writeFile(path, c.file);
        unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
        EXPECT_EQ(sg::ZipUtils::sgInflateSGZFile(path.c_str(), &out), -1) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
    unsigned char* out = nullptr;
    EXPECT_EQ(sg::ZipUtils::sgInflateSGZFile((zipScratchDir() + "absent.sgz").c_str(), &out), -1);
}

}  // namespace
