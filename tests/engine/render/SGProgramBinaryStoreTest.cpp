/*
 * Exercises the program binary store through its byte format: binaries are put in under a key and
 * a source hash, encoded to one buffer, and loaded into a fresh store that must give them back.
 * The shared constants and the offset helpers describe one valid two-program file, which the
 * damage cases cut or patch at exact positions. A load reports success as an empty string and
 * refusal as a reason. The offsets hold only while they match what encode() writes, so a change of
 * layout must be carried into them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/SGProgramBinaryStore.h"

using namespace sg;

namespace {

using StoreBytes = std::vector<unsigned char>;

const std::string kDriver = "Mesa\nllvmpipe\n4.5 (Compatibility Profile) Mesa 22.3.6\n";
constexpr uint32_t kFormat = 0x8740;
const std::string kFirstKey = "ShaderPositionColor";
const std::string kSecondKey = "ShaderPositionTexture";
const StoreBytes kFirstBinary = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Parentheses matter: braces would make a two-byte vector. At 300 (0x012C) the length also needs
// more than one byte of its stored field.
const StoreBytes kSecondBinary(300, 0xA5);
const uint64_t kFirstHash = SGProgramBinaryStore::sourceHash({"vertex one", "fragment one", "a_position=0;"});
const uint64_t kSecondHash = SGProgramBinaryStore::sourceHash({"vertex two", "fragment two", "a_position=0;"});

StoreBytes validStoreFile()
{
    SGProgramBinaryStore store(kDriver, kFormat);
    store.put(kFirstKey, kFirstHash, kFirstBinary);
    store.put(kSecondKey, kSecondHash, kSecondBinary);
    return store.encode();
}

// Where the first program's fields lie (the programs are written in the
// order of their keys, so the first key's comes first).
constexpr size_t kHeaderBytes = 8 + 4 + 4;
// The driver text is stored after its own 4-byte length. With the 54 bytes of kDriver this gives
// 16 + 4 + 54 = 74.
size_t entryCountAt()
{
    return kHeaderBytes + 4 + kDriver.size();
}
size_t firstKeyLengthAt()
{
    return entryCountAt() + 4;
}
// Skips the key's length, the key and the 8-byte source hash: 78 + 4 + 19 + 8 = 109, so the binary
// itself starts at 113.
size_t firstBinaryLengthAt()
{
    return firstKeyLengthAt() + 4 + kFirstKey.size() + 8;
}

// Overwrites four bytes in place, lowest byte first, so 400 becomes 90 01 00 00 in hex. The caller
// must keep at + 4 within the buffer, since indexing is unchecked.
void putU32At(StoreBytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

}  // namespace

TEST(SGProgramBinaryStore, KeptBinariesReadBackAsTheyWereGiven)
{
    SGProgramBinaryStore written(kDriver, kFormat);
    EXPECT_FALSE(written.hasUnwritten());
    written.put(kFirstKey, kFirstHash, kFirstBinary);
    written.put(kSecondKey, kSecondHash, kSecondBinary);
    EXPECT_TRUE(written.hasUnwritten());
    written.markWritten();
    EXPECT_FALSE(written.hasUnwritten());
    // A program linked again from other sources replaces its binary.
    const StoreBytes relinked = {42, 43};
    const uint64_t relinkedHash = SGProgramBinaryStore::sourceHash({"vertex one, edited", "fragment one"});
    written.put(kFirstKey, relinkedHash, relinked);
    EXPECT_TRUE(written.hasUnwritten());

    const StoreBytes file = written.encode();
    SGProgramBinaryStore read(kDriver, kFormat);
    EXPECT_EQ(read.load(file.data(), file.size()), "");
    // Still two, because the second put under kFirstKey replaced the entry instead of adding one.
    EXPECT_EQ(read.size(), 2u);
    EXPECT_FALSE(read.hasUnwritten()) << "what was read need not be written again";
    // Asserted, not just expected, because the next line dereferences the pointer.
    ASSERT_NE(read.find(kFirstKey, relinkedHash), nullptr);
    EXPECT_EQ(*read.find(kFirstKey, relinkedHash), relinked);
    EXPECT_EQ(read.find(kFirstKey, kFirstHash), nullptr) << "the replaced binary is gone";
    ASSERT_NE(read.find(kSecondKey, kSecondHash), nullptr);
    EXPECT_EQ(*read.find(kSecondKey, kSecondHash), kSecondBinary);
    EXPECT_EQ(read.find("ShaderElse", kSecondHash), nullptr);
}

TEST(SGProgramBinaryStore, SourceHashTellsEveryPartAndItsBoundaries)
{
    const uint64_t base = SGProgramBinaryStore::sourceHash({"header", "vert", "frag", "a_position=0;"});
    // Each list differs from the base in one respect. "ver" + "tfrag" joins to the same text as
    // "vert" + "frag", so a hash of the plain concatenation would miss it; the swapped pair
    // catches a hash that ignores order.
    const std::vector<std::vector<std::string_view>> others = {
        {"header", "vert", "frag", "a_position=1;"},
        {"header", "vert ", "frag", "a_position=0;"},
        {"header", "ver", "tfrag", "a_position=0;"},
        {"header", "frag", "vert", "a_position=0;"},
        {"header ", "vert", "frag", "a_position=0;"},
        {"header", "vert", "frag"},
    };
    for (const auto& parts : others) {
        EXPECT_NE(SGProgramBinaryStore::sourceHash(parts), base) << parts.size() << " " << parts[1];
    }
    EXPECT_EQ(SGProgramBinaryStore::sourceHash({"header", "vert", "frag", "a_position=0;"}), base);
}

// Every damaged or foreign file gives no binary and a reason, and never
// stops the reader; a stale program is only not found.
TEST(SGProgramBinaryStore, DamagedForeignOrStaleFilesGiveNoBinaries)
{
    struct Case {
        const char* name;
        std::function<StoreBytes()> file;
        std::string driver = kDriver;
        uint32_t format = kFormat;
        // The hash the first program is looked up with; the file always holds kFirstHash.
        uint64_t firstHash = kFirstHash;
        bool refused = true;
    };
    const StoreBytes valid = validStoreFile();
    // The returned lambdas hold their own copy of the valid bytes, so every case starts from an
    // undamaged file.
    auto cutTo = [valid](size_t size) { return [valid, size] { return StoreBytes(valid.begin(), valid.begin() + static_cast<long>(size)); }; };
    auto patched = [valid](std::function<void(StoreBytes&)> change) {
        return [valid, change] {
            StoreBytes bytes = valid;
            change(bytes);
            return bytes;
        };
    };
    // Offsets are aimed at one field each: the cut at 109 + 6 leaves two of the first binary's
    // nine bytes, and 400 exceeds what follows. The length 0xFFFFFFF0 targets wraparound: added to
    // 113 in 32 bits it gives 97, which would look in range.
    const Case cases[] = {
        {"empty", cutTo(0)},
        {"cut inside the magic", cutTo(5)},
        {"cut inside the driver", cutTo(entryCountAt() - 3)},
        {"cut inside the first binary", cutTo(firstBinaryLengthAt() + 6)},
        {"cut by its last byte", cutTo(valid.size() - 1)},
        {"wrong magic", patched([](StoreBytes& b) { b[0] = 'X'; })},
        {"another version", patched([](StoreBytes& b) { putU32At(b, 8, 2); })},
        {"a binary running past the end", patched([](StoreBytes& b) { putU32At(b, firstBinaryLengthAt(), 400); })},
        {"a huge binary length", patched([](StoreBytes& b) { putU32At(b, firstBinaryLengthAt(), 0xFFFFFFF0u); })},
        {"a huge key length", patched([](StoreBytes& b) { putU32At(b, firstKeyLengthAt(), 0xFFFFFFFFu); })},
        {"a huge program count", patched([](StoreBytes& b) { putU32At(b, entryCountAt(), 0x7FFFFFFFu); })},
        {"one program fewer than it holds", patched([](StoreBytes& b) { putU32At(b, entryCountAt(), 1); })},
        {"a byte of a binary changed", patched([](StoreBytes& b) { b[firstBinaryLengthAt() + 4 + 3] ^= 0x10; })},
        {"its checksum changed", patched([](StoreBytes& b) { b.back() ^= 1; })},
        {"bytes past its end", patched([](StoreBytes& b) { b.insert(b.end(), 16, 0); })},
        {"larger than allowed", [] { return StoreBytes(SGProgramBinaryStore::kMaxFileBytes + 1, 0); }},
        {"another driver's", [valid] { return valid; }, "Mesa\nllvmpipe\n4.5 (Compatibility Profile) Mesa 23.0.0\n"},
        {"another binary format's", [valid] { return valid; }, kDriver, kFormat + 1},
        {"stale sources", [valid] { return valid; }, kDriver, kFormat, kFirstHash + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreBytes bytes = c.file();
        SGProgramBinaryStore store(c.driver, c.format);
        const std::string problem = store.load(bytes.data(), bytes.size());
        EXPECT_EQ(!problem.empty(), c.refused) << problem;
        // Null in every case: a refused file yields nothing, and the stale case asks with a hash
        // that differs by one.
        EXPECT_EQ(store.find(kFirstKey, c.firstHash), nullptr);
        if (c.refused) {
            EXPECT_EQ(store.size(), 0u);
            EXPECT_EQ(store.find(kSecondKey, kSecondHash), nullptr);
        } else {
            EXPECT_NE(store.find(kSecondKey, kSecondHash), nullptr) << "only the stale program is passed over";
        }
        // Loading, whether refused or accepted, must not mark the store as having something to
        // write.
        EXPECT_FALSE(store.hasUnwritten());
    }
}
