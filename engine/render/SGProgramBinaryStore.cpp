/*
 * Packs driver-built program binaries, each under a key with a hash of its sources, into one block
 * of bytes and reads such a block back. encode writes a header, the entries and a closing
 * checksum; load walks the same fields in the same order, so the two must change together. A block
 * is accepted only when its format and driver string equal those given to the constructor, and
 * load answers with an empty string on success or the reason for refusal. find then hands out a
 * binary only if the caller's source hash equals the stored one. Reading and writing the actual
 * file is left to the caller.
 */
#include "render/SGProgramBinaryStore.h"

#include <cstring>
#include <utility>

namespace sg {

namespace {

// Eight separate characters with no terminating zero, so sizeof gives exactly the bytes written
// and compared.
constexpr char kProgramBinaryMagic[8] = {'S', 'G', 'P', 'R', 'G', 'B', 'I', 'N'};
// load accepts only this exact value, so a change to the layout needs a new number.
constexpr uint32_t kProgramBinaryVersion = 1;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash and returns the new one, so several pieces can be chained. The
// multiplication wraps modulo 2^64.
uint64_t fnvAppend(uint64_t hash, const unsigned char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * kFnvPrime;
    }
    return hash;
}

// Reads the file's fields in order; a read that would run past the end
// fails, and so does every read after it.
class ProgramBinaryReader {
public:
    // Copies nothing: the pointers handed out by bytes point into data, which must outlive their
    // use.
    ProgramBinaryReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool bytes(size_t count, const unsigned char** out)
    {
        // m_offset never exceeds m_size, so the subtraction cannot wrap, whereas m_offset + count
        // could. With size 20 and offset 16, a count of 8 fails because only 4 are left.
        if (count > m_size - m_offset) {
            m_offset = m_size;
            return false;
        }
        *out = m_data + m_offset;
        m_offset += count;
        return true;
    }

    // Builds the value byte by byte, lowest first, so neither host byte order nor alignment
    // matters: 01 02 00 00 gives 513. Each byte is widened before its shift, as a high byte
    // shifted by 24 would overflow an int.
    bool u32(uint32_t* out)
    {
        const unsigned char* p = nullptr;
        if (!bytes(4, &p)) {
            return false;
        }
        *out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
        return true;
    }

    bool u64(uint64_t* out)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!u32(&low) || !u32(&high)) {
            return false;
        }
        *out = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }

    size_t remaining() const { return m_size - m_offset; }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

void appendU32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void appendU64(std::vector<unsigned char>& out, uint64_t value)
{
    appendU32(out, static_cast<uint32_t>(value));
    appendU32(out, static_cast<uint32_t>(value >> 32));
}

void appendBytes(std::vector<unsigned char>& out, const void* data, size_t size)
{
    const auto* first = static_cast<const unsigned char*>(data);
    out.insert(out.end(), first, first + size);
}

}  // namespace

SGProgramBinaryStore::SGProgramBinaryStore(std::string driver, uint32_t format)
    : m_driver(std::move(driver)), m_format(format)
{
}

std::string SGProgramBinaryStore::load(const unsigned char* data, size_t size)
{
    if (size > kMaxFileBytes) {
        return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
               " allowed";
    }
    // Leaves room for the magic and the checksum, so size - 8 cannot wrap and the magic read below
    // cannot fail, which is why its result is not tested.
    if (data == nullptr || size < sizeof kProgramBinaryMagic + 8) {
        return "it is cut short";
    }
    // The last eight bytes are the checksum; the fields lie before them.
    const size_t body = size - 8;
    ProgramBinaryReader in(data, body);
    const unsigned char* magic = nullptr;
    in.bytes(sizeof kProgramBinaryMagic, &magic);
    if (std::memcmp(magic, kProgramBinaryMagic, sizeof kProgramBinaryMagic) != 0) {
        return "it is not a file of program binaries";
    }
    uint32_t version = 0;
    uint32_t format = 0;
    uint32_t driverLength = 0;
    const unsigned char* driver = nullptr;
    if (!in.u32(&version) || !in.u32(&format) || !in.u32(&driverLength) || !in.bytes(driverLength, &driver)) {
        return "it is cut short";
    }
    if (version != kProgramBinaryVersion) {
        return "it is of another version (" + std::to_string(version) + ")";
    }
    // Program binaries are only meaningful to the driver that produced them.
    if (format != m_format || std::string_view(reinterpret_cast<const char*>(driver), driverLength) != m_driver) {
        return "it was made by another graphics driver";
    }
    uint32_t count = 0;
    if (!in.u32(&count)) {
        return "it is cut short";
    }
    if (count > kMaxEntries) {
        return "it names " + std::to_string(count) + " programs, more than the " + std::to_string(kMaxEntries) +
               " allowed";
    }
    // Filled on the side, so a refusal part way through leaves m_entries as it was.
    std::map<std::string, Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t keyLength = 0;
        const unsigned char* key = nullptr;
        Entry entry;
        uint32_t binaryLength = 0;
        const unsigned char* binary = nullptr;
        // The order matters: each length is read before the bytes it counts, and those are known
        // to be present before anything is copied, so a false length cannot cause a huge
        // allocation.
        if (!in.u32(&keyLength) || keyLength > kMaxKeyBytes || !in.bytes(keyLength, &key) ||
            !in.u64(&entry.sourceHash) || !in.u32(&binaryLength) || !in.bytes(binaryLength, &binary)) {
            return "its program " + std::to_string(i + 1) + " is damaged or runs past its end";
        }
        entry.binary.assign(binary, binary + binaryLength);
        // If a key occurs twice, the later entry wins.
        entries[std::string(reinterpret_cast<const char*>(key), keyLength)] = std::move(entry);
    }
    if (in.remaining() != 0) {
        return "it has " + std::to_string(in.remaining()) + " bytes past its last program";
    }
    // A binary damaged on disk must never reach the driver, which may not
    // check it as thoroughly.
    ProgramBinaryReader tail(data + body, 8);
    uint64_t stored = 0;
    tail.u64(&stored);
    // Covers everything before the checksum, header included, just as encode computed it.
    if (fnvAppend(kFnvOffset, data, body) != stored) {
        return "it is damaged (its checksum does not match)";
    }
    // Replaces the earlier entries rather than merging with them.
    m_entries = std::move(entries);
    return std::string();
}

// The pointer leads into the map: a later successful load destroys its target, and put for the
// same key changes it, while put for other keys leaves it alone.
const std::vector<unsigned char>* SGProgramBinaryStore::find(const std::string& key, uint64_t sourceHash) const
{
    const Entry* found = entry(key);
    return found != nullptr && found->sourceHash == sourceHash ? &found->binary : nullptr;
}

const SGProgramBinaryStore::Entry* SGProgramBinaryStore::entry(const std::string& key) const
{
    const auto found = m_entries.find(key);
    return found != m_entries.end() ? &found->second : nullptr;
}

void SGProgramBinaryStore::put(const std::string& key, uint64_t sourceHash, std::vector<unsigned char> binary)
{
    Entry& entry = m_entries[key];
    entry.sourceHash = sourceHash;
    entry.binary = std::move(binary);
    m_unwritten = true;
}

std::vector<unsigned char> SGProgramBinaryStore::encode() const
{
    std::vector<unsigned char> out;
    appendBytes(out, kProgramBinaryMagic, sizeof kProgramBinaryMagic);
    appendU32(out, kProgramBinaryVersion);
    appendU32(out, m_format);
    appendU32(out, static_cast<uint32_t>(m_driver.size()));
    appendBytes(out, m_driver.data(), m_driver.size());
    appendU32(out, static_cast<uint32_t>(m_entries.size()));
    // The map iterates in key order, so equal contents encode to equal bytes whatever order they
    // were put in.
    for (const auto& [key, entry] : m_entries) {
        appendU32(out, static_cast<uint32_t>(key.size()));
        appendBytes(out, key.data(), key.size());
        appendU64(out, entry.sourceHash);
        appendU32(out, static_cast<uint32_t>(entry.binary.size()));
        appendBytes(out, entry.binary.data(), entry.binary.size());
    }
    // The hash is computed before appendU64 grows the vector, so it does not include itself.
    appendU64(out, fnvAppend(kFnvOffset, out.data(), out.size()));
    return out;
}

// Each part is preceded by its length, so moving a boundary changes what is hashed: "ab", "c" and
// "a", "bc" feed in different bytes. The order of the parts counts too.
uint64_t SGProgramBinaryStore::sourceHash(const std::vector<std::string_view>& parts)
{
    uint64_t hash = kFnvOffset;
    for (const std::string_view part : parts) {
        unsigned char length[8];
        for (int i = 0; i < 8; ++i) {
            // Widened to 64 bits first, since shifting a 32-bit size_t by 32 or more is undefined.
            length[i] = static_cast<unsigned char>(static_cast<uint64_t>(part.size()) >> (8 * i));
        }
        hash = fnvAppend(hash, length, sizeof length);
        hash = fnvAppend(hash, reinterpret_cast<const unsigned char*>(part.data()), part.size());
    }
    return hash;
}

}  // namespace sg
