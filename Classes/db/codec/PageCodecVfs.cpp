#include "db/codec/PageCodecVfs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <set>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/codec/DatabasePageCodec.h"
#include "support/SGCrashPoint.h"

namespace {

constexpr sqlite3_int64 kMinPageSize = 512;
constexpr sqlite3_int64 kMaxSqlitePageSize = 65536;
constexpr sqlite3_int64 kCipherBlock = 16;
// Smallest part of page 1 that holds the magic text and the page size.
constexpr int kHeaderProbe = 32;
constexpr sqlite3_int64 kPendingByte = PageCodecVfs::kFirstLockByte;
constexpr unsigned char kDatabaseMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                              'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr int kJournalHeaderFields = 28;

enum class Kind { MainDb, MainJournal, Other };
enum class KeyCheck { Unchecked, Verified, Rejected };

struct CodecFile;

struct Page1Cache {
    const DatabasePageCodec* codec = nullptr;  // the codec that opened it
    std::vector<uint8_t> sealed;
    std::vector<uint8_t> plain;

    void clear() {
        codec = nullptr;
        sealed.clear();
        plain.clear();
    }
    // Fills out with the opened prefix of sealed bytes, when they are the cached ones.
    bool lookUp(const DatabasePageCodec* reader, const uint8_t* bytes, size_t length, uint8_t* out) const {
        if (reader != codec || length > sealed.size() || std::memcmp(bytes, sealed.data(), length) != 0) {
            return false;
        }
        std::memcpy(out, plain.data(), length);
        return true;
    }
    void store(const DatabasePageCodec* reader, const uint8_t* sealedBytes, const uint8_t* plainBytes,
               size_t length) {
        codec = reader;
        sealed.assign(sealedBytes, sealedBytes + length);
        plain.assign(plainBytes, plainBytes + length);
    }
};

struct FileState {
    Kind kind = Kind::Other;
    sqlite3_filename zName = nullptr;
    int openFlags = 0;
    std::string path;
    int lockLevel = SQLITE_LOCK_NONE;
    // Database files: the codec (null: plain), whether the key fits page 1,
    // and the page size as page 1 last told it.
    std::unique_ptr<DatabasePageCodec> codec;
    KeyCheck check = KeyCheck::Unchecked;
    sqlite3_int64 pageSize = 0;
    // Journals: their database file, the page size in the journal header and
    // the last page number written, which precedes each page image.
    CodecFile* database = nullptr;
    sqlite3_int64 imageSize = 0;
    sqlite3_int64 lastNumberOffset = -1;
    uint32_t lastNumber = 0;
    std::vector<uint8_t> scratch;
    // Page 1 as it was last read, sealed and opened. SQLite reads the change
    // counter in page 1 at the start of every read transaction: while the
    // sealed bytes stay the same the opened ones are handed out again.
    Page1Cache page1;
    std::vector<uint8_t> scratch1;
    // A watched database file: its identity at the open, under which the
    // registry keeps page 1 as this process last read or wrote it.
    bool watched = false;
    std::pair<dev_t, ino_t> identity{};
};

// SQLite allocates szOsFile bytes per open file: this header, then the
// default VFS's own file object.
struct CodecFile {
    sqlite3_file base;
    std::unique_ptr<FileState> state;
};

constexpr size_t kRealOffset = (sizeof(CodecFile) + 15) & ~static_cast<size_t>(15);

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::string> attachKeys;
    std::map<std::string, std::string> attachFailures;
    std::map<std::string, int> openDatabases;
    // Files watched for writes from outside this process, by full path; and
    // for each open one, page 1 sealed as this process last saw it.
    std::set<std::string> watchedPaths;
    struct Page1Seen {
        std::vector<uint8_t> sealed;
        bool overwritten = false;
        int opens = 0;
    };
    std::map<std::pair<dev_t, ino_t>, Page1Seen> page1Seen;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

sqlite3_vfs* g_root = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};

sqlite3_file* realOf(CodecFile* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
}

CodecFile* codecFile(sqlite3_file* file) { return reinterpret_cast<CodecFile*>(file); }

// Page 1 of a watched file as read from disk (sealed): a change this process
// did not write (the file overwritten in place, by a copy or another
// program) shows as bytes other than the ones it last read or wrote there.
void notePage1Read(const FileState& st, const uint8_t* sealed, size_t length) {
    if (!st.watched) {
        return;
    }
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    Registry::Page1Seen& seen = reg.page1Seen[st.identity];
    const size_t common = std::min(length, seen.sealed.size());
    if (common > 0 && std::memcmp(seen.sealed.data(), sealed, common) != 0) {
        seen.overwritten = true;
    } else if (length > seen.sealed.size()) {
        seen.sealed.assign(sealed, sealed + length);
    }
}

void notePage1Written(const FileState& st, const uint8_t* sealed, size_t length) {
    if (!st.watched) {
        return;
    }
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.page1Seen[st.identity].sealed.assign(sealed, sealed + length);
}

bool isPageSized(sqlite3_int64 amount) {
    return amount >= kMinPageSize && amount <= kMaxSqlitePageSize && (amount & (amount - 1)) == 0;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The page size page 1 declares, or 0 when it is not an SQLite header.
sqlite3_int64 declaredPageSize(const uint8_t* page1) {
    if (std::memcmp(page1, kDatabaseMagic, sizeof(kDatabaseMagic)) != 0) {
        return 0;
    }
    const sqlite3_int64 size = (sqlite3_int64{page1[16]} << 8) | (sqlite3_int64{page1[17]} << 16);
    return isPageSized(size) ? size : 0;
}

sqlite3_int64 lockBytePage(sqlite3_int64 pageSize) { return kPendingByte / pageSize + 1; }

// The file of this thread's last failed call, until the failure is raised,
// and what the layer found standing there when it refused it as no file.
thread_local std::string t_failedFile;
thread_local unsigned t_failedFileKind = 0;
// What stood at the name the open below refused last, for the layer's open
// to note with the file.
thread_local unsigned t_openRefusedKind = 0;

void noteFailedFile(const char* name, int rc, unsigned kind = 0) {
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ && name != nullptr) {
        t_failedFile = name;
        t_failedFileKind = kind;
    }
}

// ---- the system's open, as SQLite's file layer makes it ---------------------
// A name is opened before anything tells what stands there: a pipe put at a
// journal's name would hold a read-only open (SQLite's look at a leftover
// journal) until a writer came, and a device would swallow every write and
// fail no sync. Every open of the layer is made without waiting, follows no
// link at the name (a link there would have the game read, write or make a
// file wherever it leads), and what it opened is looked at: anything but a
// file or a folder is refused as no file (ENXIO, the system's own word for a
// pipe or a socket that cannot be had), and the failure that follows names
// the file. A folder is left to SQLite, which syncs folders through this
// call and meets a folder at a file's name as an open or a read it cannot
// make. What an open refused met at the name is noted with it.

using OpenCall = int (*)(const char*, int, int);
// The system's open as SQLite ships it, and the call under ours: a test may
// put its own in between, and put the shipped one back when it is done.
OpenCall g_shippedOpen = nullptr;
std::atomic<OpenCall> g_openBelow{nullptr};

// The kind of what stands at the name itself (a link not followed), 0 for a
// file or for nothing.
unsigned kindAtName(const char* path) {
    struct stat info {};
    if (path == nullptr || ::lstat(path, &info) != 0 || S_ISREG(info.st_mode)) {
        return 0;
    }
    return info.st_mode & S_IFMT;
}

// The errno of an open or a look refused for what stands at a name.
int refusalFor(unsigned kind) {
    if (S_ISDIR(kind)) {
        return EISDIR;
    }
    return S_ISLNK(kind) ? ELOOP : ENXIO;
}

int openWithoutWaiting(const char* path, int flags, int mode) {
    const OpenCall below = g_openBelow.load();
    const int fd = below(path, flags | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, mode);
    if (fd < 0) {
        const int refused = errno;
        t_openRefusedKind = kindAtName(path);
        errno = refused;
        return fd;
    }
    struct stat info {};
    int refused = 0;
    if (::fstat(fd, &info) != 0) {
        refused = errno;
    } else if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) &&
               // SQLite's own opens of the system's devices (its randomness,
               // a descriptor it must not hand a database) go by their names.
               std::strcmp(path, "/dev/null") != 0 && std::strcmp(path, "/dev/urandom") != 0) {
        refused = ENXIO;
        t_openRefusedKind = info.st_mode & S_IFMT;
    } else if ((flags & O_NONBLOCK) == 0) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
            refused = errno;
        }
    }
    if (refused != 0) {
        ::close(fd);
        errno = refused;
        return -1;
    }
    return fd;
}

// Puts the call in force over whatever open SQLite's file layer makes, unless
// it is there already (or under a test's own, which calls it).
void keepOpeningWithoutWaiting() {
    const auto current = reinterpret_cast<OpenCall>(g_root->xGetSystemCall(g_root, "open"));
    if (current == &openWithoutWaiting || (g_openBelow.load() != nullptr && current != g_shippedOpen)) {
        return;
    }
    g_openBelow = current;
    g_root->xSetSystemCall(g_root, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openWithoutWaiting));
}

int rawRead(CodecFile* f, void* buf, sqlite3_int64 amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(f);
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_READ;  // lost in a failed reopen
    }
    const int rc = real->pMethods->xRead(real, buf, static_cast<int>(amount), offset);
    noteFailedFile(f->state->zName, rc);
    return rc;
}

std::atomic<bool> g_fileSizeLimitMet{false};

int rawWrite(CodecFile* f, const void* buf, sqlite3_int64 amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(f);
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_WRITE;
    }
    errno = 0;
    const int rc = real->pMethods->xWrite(real, buf, static_cast<int>(amount), offset);
    noteFailedFile(f->state->zName, rc);
    if ((rc & 0xff) == SQLITE_IOERR && errno == EFBIG) {
        // The file may grow no more under the process's limit of file
        // sizes: no room for it, as on a full disk, so the same steps keep
        // the last checkpoint.
        g_fileSizeLimitMet = true;
        return SQLITE_FULL;
    }
    return rc;
}

DatabasePageCodec* readingCodec(CodecFile* db) {
    DatabasePageCodec* codec = db != nullptr ? db->state->codec.get() : nullptr;
    return (codec != nullptr && codec->hasReadKey()) ? codec : nullptr;
}

// Checks the key against page 1 before SQLite uses any page (or a hot
// journal) of the file. A plain file must carry a plain header, a keyed one a
// header that the key opens; anything else is "not a database" and stays
// untouched. An empty file passes and is checked again next time.
int verifyKey(CodecFile* f) {
    FileState& st = *f->state;
    sqlite3_int64 size = 0;
    sqlite3_file* real = realOf(f);
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_FSTAT;
    }
    int rc = real->pMethods->xFileSize(real, &size);
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (size == 0) {
        st.check = KeyCheck::Unchecked;
        return SQLITE_OK;
    }
    uint8_t head[kMinPageSize] = {};
    const sqlite3_int64 length = std::min<sqlite3_int64>(size, kMinPageSize) & ~(kCipherBlock - 1);
    if (length < kHeaderProbe) {
        st.check = KeyCheck::Rejected;
        return SQLITE_NOTADB;
    }
    rc = rawRead(f, head, length, 0);
    if (rc != SQLITE_OK) {
        return rc;
    }
    DatabasePageCodec* codec = readingCodec(f);
    if (codec != nullptr && !codec->decryptPage(1, head, static_cast<size_t>(length))) {
        return SQLITE_IOERR_READ;
    }
    const sqlite3_int64 pageSize = declaredPageSize(head);
    if (pageSize == 0 || (codec != nullptr && pageSize > DatabasePageCodec::kMaxPageSize)) {
        st.check = KeyCheck::Rejected;
        return SQLITE_NOTADB;
    }
    st.check = KeyCheck::Verified;
    st.pageSize = pageSize;
    return SQLITE_OK;
}

// ---- database files -------------------------------------------------------

// Opens in place the sealed page 1 (or a block-aligned prefix of it) through
// the file's cache of it.
bool openPage1(FileState& st, DatabasePageCodec* codec, uint8_t* data, size_t length) {
    if (st.page1.lookUp(codec, data, length, data)) {
        return true;
    }
    st.scratch1.assign(data, data + length);
    if (!codec->decryptPage(1, data, length)) {
        st.page1.clear();
        return false;
    }
    st.page1.store(codec, st.scratch1.data(), data, length);
    return true;
}

int readDatabase(CodecFile* f, void* buf, int amount, sqlite3_int64 offset) {
    FileState& st = *f->state;
    DatabasePageCodec* codec = readingCodec(f);
    if (codec == nullptr) {
        return rawRead(f, buf, amount, offset);
    }
    if (st.check == KeyCheck::Rejected) {
        return SQLITE_NOTADB;
    }
    sqlite3_int64 pageSize = st.pageSize;
    if (pageSize == 0 && isPageSized(amount) && offset % amount == 0) {
        pageSize = amount;
    }
    if (pageSize == 0) {
        // Nothing told the page size yet: SQLite reads the header as it opens
        // the file, or the file was empty when the key was checked. A header
        // the key does not open is handed on as it decrypts; the lock that
        // precedes any real use refuses the file.
        const int rc = verifyKey(f);
        if (rc != SQLITE_OK && rc != SQLITE_NOTADB) {
            return rc;
        }
        pageSize = st.pageSize != 0 ? st.pageSize : kMinPageSize;
    }
    auto* out = static_cast<uint8_t*>(buf);
    const sqlite3_int64 end = offset + amount;
    bool shortRead = false;
    for (sqlite3_int64 pageStart = offset - offset % pageSize; pageStart < end; pageStart += pageSize) {
        const auto pageNumber = static_cast<uint32_t>(pageStart / pageSize + 1);
        const sqlite3_int64 from = std::max(offset, pageStart);
        const sqlite3_int64 to = std::min(end, pageStart + pageSize);
        uint8_t* dst = out + (from - offset);
        if (from == pageStart && to == pageStart + pageSize) {
            const int rc = rawRead(f, dst, pageSize, pageStart);
            if (rc == SQLITE_IOERR_SHORT_READ) {
                // A page cut by the end of the file is no page: SQLite sees zeros.
                std::memset(dst, 0, static_cast<size_t>(pageSize));
                shortRead = true;
                continue;
            }
            if (rc != SQLITE_OK) {
                return rc;
            }
            if (pageNumber == 1) {
                notePage1Read(st, dst, static_cast<size_t>(pageSize));
                if (!openPage1(st, codec, dst, static_cast<size_t>(pageSize))) {
                    return SQLITE_IOERR_READ;
                }
            } else if (!codec->decryptPage(pageNumber, dst, static_cast<size_t>(pageSize))) {
                return SQLITE_IOERR_READ;
            }
        } else {
            // Part of a page: open the block-aligned prefix that holds it.
            const sqlite3_int64 prefix = (to - pageStart + kCipherBlock - 1) & ~(kCipherBlock - 1);
            st.scratch.resize(static_cast<size_t>(prefix));
            const int rc = rawRead(f, st.scratch.data(), prefix, pageStart);
            if (rc == SQLITE_IOERR_SHORT_READ) {
                std::memset(dst, 0, static_cast<size_t>(to - from));
                shortRead = true;
                continue;
            }
            if (rc != SQLITE_OK) {
                return rc;
            }
            if (pageNumber == 1) {
                notePage1Read(st, st.scratch.data(), static_cast<size_t>(prefix));
            }
            const bool opened = pageNumber == 1
                                    ? openPage1(st, codec, st.scratch.data(), static_cast<size_t>(prefix))
                                    : codec->decryptPage(pageNumber, st.scratch.data(), static_cast<size_t>(prefix));
            if (!opened) {
                return SQLITE_IOERR_READ;
            }
            std::memcpy(dst, st.scratch.data() + (from - pageStart), static_cast<size_t>(to - from));
        }
    }
    if (offset == 0 && amount >= kHeaderProbe && !shortRead) {
        // Page 1 may have been rewritten with another page size (VACUUM).
        const sqlite3_int64 declared = declaredPageSize(out);
        if (declared != 0 && declared <= DatabasePageCodec::kMaxPageSize) {
            st.pageSize = declared;
        }
    }
    return shortRead ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int writeDatabase(CodecFile* f, const void* buf, int amount, sqlite3_int64 offset) {
    FileState& st = *f->state;
    DatabasePageCodec* codec = st.codec.get();
    if (codec == nullptr || !codec->hasWriteKey()) {
        return rawWrite(f, buf, amount, offset);
    }
    if (st.check == KeyCheck::Rejected) {
        // Never write into a file the key does not open.
        return SQLITE_IOERR_WRITE;
    }
    const auto* in = static_cast<const uint8_t*>(buf);
    sqlite3_int64 pageSize = st.pageSize;
    if (offset == 0 && amount >= kHeaderProbe && declaredPageSize(in) != 0) {
        // Page 1 carries the page size. It can differ from the size of the
        // writes: a backup or VACUUM into another page size packs the new
        // pages into the old ones.
        pageSize = declaredPageSize(in);
    } else if (isPageSized(amount) && (offset == 0 || (pageSize == 0 && offset % amount == 0))) {
        pageSize = amount;
    }
    if (pageSize == 0 || pageSize > DatabasePageCodec::kMaxPageSize) {
        return SQLITE_IOERR_WRITE;
    }
    st.pageSize = pageSize;
    const sqlite3_int64 end = offset + amount;
    for (sqlite3_int64 pageStart = offset - offset % pageSize; pageStart < end; pageStart += pageSize) {
        const auto pageNumber = static_cast<uint32_t>(pageStart / pageSize + 1);
        const sqlite3_int64 from = std::max(offset, pageStart);
        const sqlite3_int64 to = std::min(end, pageStart + pageSize);
        const uint8_t* plain = in + (from - offset);
        if (from != pageStart || to != pageStart + pageSize) {
            // Part of a page: merge it into the page as it stands on disk.
            st.scratch.resize(static_cast<size_t>(pageSize));
            const int rc = rawRead(f, st.scratch.data(), pageSize, pageStart);
            if (rc == SQLITE_IOERR_SHORT_READ) {
                std::fill(st.scratch.begin(), st.scratch.end(), uint8_t{0});
            } else if (rc != SQLITE_OK) {
                return rc;
            } else if (!codec->decryptPage(pageNumber, st.scratch.data(), static_cast<size_t>(pageSize))) {
                return SQLITE_IOERR_WRITE;
            }
            std::memcpy(st.scratch.data() + (from - pageStart), plain, static_cast<size_t>(to - from));
            plain = st.scratch.data();
        }
        const uint8_t* sealed = codec->encryptPage(pageNumber, plain, static_cast<size_t>(pageSize), true);
        if (sealed == nullptr) {
            return SQLITE_IOERR_WRITE;
        }
        if (pageNumber == 1 && st.watched) {
            // A commit writes page 1 over whatever stands there: what stood
            // there is checked first, or the write would hide a change made
            // from outside since this process last saw the page.
            PageCodecVfs::checkUnchangedOutside(&f->base);
        }
        const int rc = rawWrite(f, sealed, pageSize, pageStart);
        if (rc != SQLITE_OK) {
            return rc;
        }
        if (pageNumber == 1) {
            notePage1Written(st, sealed, static_cast<size_t>(pageSize));
        }
    }
    return SQLITE_OK;
}

// ---- rollback journals ----------------------------------------------------
// A journal record is the page number (4 bytes), the page image and a checksum
// of the plain image; records follow sector-aligned headers, so an image
// always starts 4 bytes past a multiple of 8.

sqlite3_int64 journalImageSize(CodecFile* f) {
    FileState& st = *f->state;
    if (st.imageSize == 0) {
        uint8_t header[kJournalHeaderFields];
        if (rawRead(f, header, sizeof(header), 0) == SQLITE_OK &&
            std::memcmp(header, kJournalMagic, sizeof(kJournalMagic)) == 0 && isPageSized(bigEndian32(header + 24))) {
            st.imageSize = bigEndian32(header + 24);
        }
    }
    if (st.imageSize != 0) {
        return st.imageSize;
    }
    return st.database != nullptr ? st.database->state->pageSize : 0;
}

bool isPageImage(sqlite3_int64 offset, sqlite3_int64 amount, sqlite3_int64 imageSize) {
    return imageSize != 0 && amount == imageSize && offset % 8 == 4 && offset > kMinPageSize;
}

uint32_t imagePageNumber(CodecFile* f, sqlite3_int64 imageOffset) {
    FileState& st = *f->state;
    if (st.lastNumberOffset == imageOffset - 4) {
        return st.lastNumber;
    }
    uint8_t number[4];
    if (rawRead(f, number, sizeof(number), imageOffset - 4) != SQLITE_OK) {
        return 0;
    }
    return bigEndian32(number);
}

int writeJournal(CodecFile* f, const void* buf, int amount, sqlite3_int64 offset) {
    FileState& st = *f->state;
    const auto* in = static_cast<const uint8_t*>(buf);
    if (offset == 0 && amount >= kJournalHeaderFields) {
        const bool header = std::memcmp(in, kJournalMagic, sizeof(kJournalMagic)) == 0;
        st.imageSize = (header && isPageSized(bigEndian32(in + 24))) ? bigEndian32(in + 24) : 0;
    }
    if (amount == 4) {
        st.lastNumberOffset = offset;
        st.lastNumber = bigEndian32(in);
        return rawWrite(f, buf, amount, offset);
    }
    DatabasePageCodec* codec = readingCodec(st.database);
    const sqlite3_int64 imageSize = codec != nullptr ? journalImageSize(f) : 0;
    if (codec == nullptr || !isPageImage(offset, amount, imageSize)) {
        return rawWrite(f, buf, amount, offset);
    }
    const uint32_t pageNumber = imagePageNumber(f, offset);
    if (pageNumber == 0 || pageNumber == lockBytePage(imageSize)) {
        return rawWrite(f, buf, amount, offset);
    }
    // Images are sealed with the read key: the key of the pages they restore.
    const uint8_t* sealed = codec->encryptPage(pageNumber, buf, static_cast<size_t>(amount), false);
    if (sealed == nullptr) {
        return SQLITE_IOERR_WRITE;
    }
    return rawWrite(f, sealed, amount, offset);
}

int readJournal(CodecFile* f, void* buf, int amount, sqlite3_int64 offset) {
    const int rc = rawRead(f, buf, amount, offset);
    DatabasePageCodec* codec = readingCodec(f->state->database);
    if (rc != SQLITE_OK || codec == nullptr) {
        return rc;
    }
    const sqlite3_int64 imageSize = journalImageSize(f);
    if (!isPageImage(offset, amount, imageSize)) {
        return rc;
    }
    uint8_t number[4];
    if (rawRead(f, number, sizeof(number), offset - 4) != SQLITE_OK) {
        return SQLITE_IOERR_READ;
    }
    const uint32_t pageNumber = bigEndian32(number);
    if (pageNumber == 0 || pageNumber == lockBytePage(imageSize)) {
        return rc;
    }
    return codec->decryptPage(pageNumber, buf, static_cast<size_t>(amount)) ? SQLITE_OK : SQLITE_IOERR_READ;
}

// ---- io methods ------------------------------------------------------------

int shimClose(sqlite3_file* file) {
    CodecFile* f = codecFile(file);
    sqlite3_file* real = realOf(f);
    const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    if (f->state && f->state->kind == Kind::MainDb) {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        auto it = reg.openDatabases.find(f->state->path);
        if (it != reg.openDatabases.end() && --it->second <= 0) {
            reg.openDatabases.erase(it);
        }
        if (f->state->watched) {
            auto seen = reg.page1Seen.find(f->state->identity);
            if (seen != reg.page1Seen.end() && --seen->second.opens <= 0) {
                reg.page1Seen.erase(seen);
            }
        }
    }
    f->~CodecFile();
    return rc;
}

int shimRead(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
    CodecFile* f = codecFile(file);
    switch (f->state->kind) {
    case Kind::MainDb: return readDatabase(f, buf, amount, offset);
    case Kind::MainJournal: return readJournal(f, buf, amount, offset);
    default: return rawRead(f, buf, amount, offset);
    }
}

int shimWrite(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
    CodecFile* f = codecFile(file);
    sg::SGCrashPoint::reach(f->state->zName, sg::SGCrashPoint::Step::Write);
    switch (f->state->kind) {
    case Kind::MainDb: return writeDatabase(f, buf, amount, offset);
    case Kind::MainJournal: return writeJournal(f, buf, amount, offset);
    default: return rawWrite(f, buf, amount, offset);
    }
}

int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    sg::SGCrashPoint::reach(codecFile(file)->state->zName, sg::SGCrashPoint::Step::Truncate);
    sqlite3_file* real = realOf(codecFile(file));
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_TRUNCATE;
    }
    const int rc = real->pMethods->xTruncate(real, size);
    noteFailedFile(codecFile(file)->state->zName, rc);
    return rc;
}

// Whether something other than a file (a link, a pipe) now stands at the
// name of the open journal: put there by hand in the journal's place, it is
// what a crash would leave for the database to be rolled back from, and a
// link would take every journal written after it wherever it leads. The
// kind of it (its stat mode's type bits), 0 when a file (or nothing) stands
// there.
unsigned journalNameReplaced(const FileState& st) {
    return st.kind == Kind::MainJournal ? kindAtName(st.zName) : 0;
}

int shimSync(sqlite3_file* file, int flags) {
    sg::SGCrashPoint::reach(codecFile(file)->state->zName, sg::SGCrashPoint::Step::Sync);
    sqlite3_file* real = realOf(codecFile(file));
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_FSYNC;
    }
    // Synced before a commit writes the database: the commit goes no further
    // than the journal that would undo it.
    if (const unsigned standing = journalNameReplaced(*codecFile(file)->state); standing != 0) {
        noteFailedFile(codecFile(file)->state->zName, SQLITE_IOERR_FSYNC, standing);
        return SQLITE_IOERR_FSYNC;
    }
    const int rc = real->pMethods->xSync(real, flags);
    noteFailedFile(codecFile(file)->state->zName, rc);
    return rc;
}

int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = realOf(codecFile(file));
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_FSTAT;
    }
    const int rc = real->pMethods->xFileSize(real, size);
    noteFailedFile(codecFile(file)->state->zName, rc);
    return rc;
}

int shimLock(sqlite3_file* file, int level) {
    CodecFile* f = codecFile(file);
    sqlite3_file* real = realOf(f);
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_LOCK;
    }
    const int before = f->state->lockLevel;
    const int rc = real->pMethods->xLock(real, level);
    if (rc != SQLITE_OK) {
        return rc;
    }
    f->state->lockLevel = std::max(before, level);
    if (f->state->kind == Kind::MainDb && before == SQLITE_LOCK_NONE && f->state->check != KeyCheck::Verified) {
        const int checked = verifyKey(f);
        if (checked != SQLITE_OK) {
            real->pMethods->xUnlock(real, SQLITE_LOCK_NONE);
            f->state->lockLevel = SQLITE_LOCK_NONE;
            return checked;
        }
    }
    return SQLITE_OK;
}

int shimUnlock(sqlite3_file* file, int level) {
    CodecFile* f = codecFile(file);
    sqlite3_file* real = realOf(f);
    if (real->pMethods == nullptr) {
        return SQLITE_OK;
    }
    const int rc = real->pMethods->xUnlock(real, level);
    if (rc == SQLITE_OK) {
        f->state->lockLevel = std::min(f->state->lockLevel, level);
    }
    return rc;
}

int shimCheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = realOf(codecFile(file));
    if (real->pMethods == nullptr) {
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    }
    return real->pMethods->xCheckReservedLock(real, out);
}

bool equalsNoCase(const char* a, const char* b) { return a != nullptr && sqlite3_stricmp(a, b) == 0; }

std::vector<uint8_t> decodeHex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return {};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return bytes;
}

int refusePragma(char** args, const char* message) {
    args[0] = sqlite3_mprintf("%s", message);
    return SQLITE_ERROR;
}

// Pragmas that would break the codec's promises are refused here, before
// SQLite acts on them; "key" and "hexkey" install a codec like sqlite3_key.
int handlePragma(CodecFile* f, char** args) {
    const char* name = args[1];
    const char* value = args[2];
    if (equalsNoCase(name, "journal_mode") && equalsNoCase(value, "wal")) {
        return refusePragma(args, "WAL is not supported on encrypted databases");
    }
    if (equalsNoCase(name, "page_size") && value != nullptr && std::atoll(value) > DatabasePageCodec::kMaxPageSize) {
        return refusePragma(args, "page sizes above 32768 are not supported on encrypted databases");
    }
    if (equalsNoCase(name, "temp_store") && value != nullptr && !equalsNoCase(value, "memory") &&
        std::strcmp(value, "2") != 0) {
        return refusePragma(args, "temporary storage stays in memory");
    }
    if (equalsNoCase(name, "rekey") || equalsNoCase(name, "hexrekey")) {
        return refusePragma(args, "re-key a database through sqlite3_rekey");
    }
    if ((equalsNoCase(name, "key") || equalsNoCase(name, "hexkey")) && value != nullptr) {
        std::vector<uint8_t> key = equalsNoCase(name, "hexkey")
                                       ? decodeHex(value)
                                       : std::vector<uint8_t>(value, value + std::strlen(value));
        if (key.empty()) {
            return refusePragma(args, "a key needs at least one byte");
        }
        try {
            auto codec = std::make_unique<DatabasePageCodec>(nullptr);
            if (!codec->generateKeys(key.data(), static_cast<int>(key.size()))) {
                args[0] = sqlite3_mprintf("Codec Error: %s", codec->takePendingError().value_or("").c_str());
                return SQLITE_ERROR;
            }
            codec->readIsWrite();
            PageCodecVfs::setCodec(&f->base, std::move(codec));
        } catch (const std::exception& e) {
            args[0] = sqlite3_mprintf("Codec Error: %s", e.what());
            return SQLITE_ERROR;
        }
        return SQLITE_OK;
    }
    return SQLITE_NOTFOUND;
}

int shimFileControl(sqlite3_file* file, int op, void* arg) {
    CodecFile* f = codecFile(file);
    if (op == SQLITE_FCNTL_PRAGMA && f->state->kind == Kind::MainDb) {
        const int rc = handlePragma(f, static_cast<char**>(arg));
        if (rc != SQLITE_NOTFOUND) {
            return rc;
        }
    }
    sqlite3_file* real = realOf(f);
    const int rc = real->pMethods != nullptr ? real->pMethods->xFileControl(real, op, arg) : SQLITE_NOTFOUND;
    if (op == SQLITE_FCNTL_HAS_MOVED && rc == SQLITE_OK && *static_cast<int*>(arg) == 0 &&
        f->state->kind == Kind::MainDb && kindAtName(f->state->path.c_str()) != 0) {
        // SQLite's own look follows a link at the name: one put there to the
        // very file opened, moved out of the folder, would have the game write
        // on where it leads.
        *static_cast<int*>(arg) = 1;
    }
    return rc;
}

int shimSectorSize(sqlite3_file* file) {
    sqlite3_file* real = realOf(codecFile(file));
    return real->pMethods != nullptr ? real->pMethods->xSectorSize(real) : 4096;
}

int shimDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = realOf(codecFile(file));
    // Batch-atomic writes would skip the journal, and with it the codec's journal rules.
    return real->pMethods != nullptr ? real->pMethods->xDeviceCharacteristics(real) & ~SQLITE_IOCAP_BATCH_ATOMIC : 0;
}

// ---- vfs ---------------------------------------------------------------------

int shimOpen(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = new (file) CodecFile{};
    f->base.pMethods = nullptr;
    if ((flags & SQLITE_OPEN_WAL) != 0) {
        f->~CodecFile();
        return SQLITE_CANTOPEN;
    }
    sqlite3_file* real = realOf(f);
    std::memset(real, 0, static_cast<size_t>(g_root->szOsFile));
    keepOpeningWithoutWaiting();
    t_openRefusedKind = 0;
    int rc = g_root->xOpen(g_root, zName, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        noteFailedFile(zName, rc, std::exchange(t_openRefusedKind, 0u));
        if (real->pMethods != nullptr) {
            real->pMethods->xClose(real);
        }
        f->~CodecFile();
        return rc;
    }
    auto state = std::make_unique<FileState>();
    state->zName = zName;
    state->openFlags = flags;
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
        state->kind = Kind::MainDb;
        state->path = zName != nullptr ? zName : "";
        std::string key;
        Registry& reg = registry();
        {
            std::lock_guard lock(reg.mutex);
            ++reg.openDatabases[state->path];
            struct stat info {};
            if (reg.watchedPaths.count(state->path) != 0 && ::stat(state->path.c_str(), &info) == 0) {
                state->watched = true;
                state->identity = {info.st_dev, info.st_ino};
                ++reg.page1Seen[state->identity].opens;
            }
            const auto it = reg.attachKeys.find(state->path);
            if (it != reg.attachKeys.end()) {
                key = it->second;
            }
        }
        if (!key.empty()) {
            std::string failure;
            try {
                auto codec = std::make_unique<DatabasePageCodec>(nullptr);
                if (codec->generateKeys(key.data(), static_cast<int>(key.size()))) {
                    codec->readIsWrite();
                    state->codec = std::move(codec);
                } else {
                    failure = codec->takePendingError().value_or("key derivation failed");
                }
            } catch (const std::exception& e) {
                failure = e.what();
            }
            std::fill(key.begin(), key.end(), '\0');
            if (!failure.empty()) {
                std::lock_guard lock(reg.mutex);
                reg.attachFailures[state->path] = failure;
                auto open = reg.openDatabases.find(state->path);
                if (open != reg.openDatabases.end() && --open->second <= 0) {
                    reg.openDatabases.erase(open);
                }
                if (state->watched) {
                    auto seen = reg.page1Seen.find(state->identity);
                    if (seen != reg.page1Seen.end() && --seen->second.opens <= 0) {
                        reg.page1Seen.erase(seen);
                    }
                }
                real->pMethods->xClose(real);
                f->~CodecFile();
                return SQLITE_CANTOPEN;
            }
        }
    } else if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0) {
        state->kind = Kind::MainJournal;
        sqlite3_file* db = sqlite3_database_file_object(zName);
        if (db != nullptr && db->pMethods == &g_methods) {
            state->database = codecFile(db);
        }
    }
    f->state = std::move(state);
    f->base.pMethods = &g_methods;
    return SQLITE_OK;
}

// A name SQLite asks about or removes holds something other than a file: it
// would take a pipe, a link or a device there for a leftover journal to roll
// back (and, unable to open it, wait for a lock as if another program held
// it), or remove what the player put there. Refused as no file, naming it.
int refuseNotAFile(const char* zName, unsigned kind, int rc) {
    noteFailedFile(zName, rc, kind);
    errno = refusalFor(kind);
    return rc;
}

int shimDelete(sqlite3_vfs*, const char* zName, int syncDir) {
    if (const unsigned kind = kindAtName(zName); kind != 0) {
        return refuseNotAFile(zName, kind, SQLITE_IOERR_DELETE);
    }
    sg::SGCrashPoint::reach(zName, sg::SGCrashPoint::Step::Delete);
    return g_root->xDelete(g_root, zName, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* zName, int flags, int* out) {
    if (flags == SQLITE_ACCESS_EXISTS) {
        if (const unsigned kind = kindAtName(zName); kind != 0) {
            *out = 0;
            return refuseNotAFile(zName, kind, SQLITE_IOERR_ACCESS);
        }
    }
    return g_root->xAccess(g_root, zName, flags, out);
}
// The name SQLite keeps for a file: the real path of its folder (reached
// through links as the player set it up) and the file's own name, a link
// there not followed, so that the file's journal lies beside that name and a
// link at it is met by the open as what it is.
int fullPathOf(const char* zName, int n, char* out) {
    const std::string_view name(zName);
    const size_t slash = name.rfind('/');
    const std::string_view leaf = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") {
        return g_root->xFullPathname(g_root, zName, n, out);
    }
    const std::string folder = slash == std::string_view::npos ? std::string(".")
                               : slash == 0                    ? std::string("/")
                                                               : std::string(name.substr(0, slash));
    std::vector<char> resolved(static_cast<size_t>(n) + 1, '\0');
    const int rc = g_root->xFullPathname(g_root, folder.c_str(), n, resolved.data());
    if (rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK) {
        return rc;
    }
    std::string full(resolved.data());
    if (full.empty() || full.back() != '/') {
        full += '/';
    }
    full += leaf;
    if (full.size() + 1 > static_cast<size_t>(n)) {
        return SQLITE_CANTOPEN;
    }
    std::memcpy(out, full.c_str(), full.size() + 1);
    return rc;
}
int shimFullPathname(sqlite3_vfs*, const char* zName, int n, char* out) { return fullPathOf(zName, n, out); }
void* shimDlOpen(sqlite3_vfs*, const char* zPath) { return g_root->xDlOpen(g_root, zPath); }
void shimDlError(sqlite3_vfs*, int n, char* out) { g_root->xDlError(g_root, n, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* zSymbol))(void) {
    return g_root->xDlSym(g_root, handle, zSymbol);
}
void shimDlClose(sqlite3_vfs*, void* handle) { g_root->xDlClose(g_root, handle); }
int shimRandomness(sqlite3_vfs*, int n, char* out) { return g_root->xRandomness(g_root, n, out); }
int shimSleep(sqlite3_vfs*, int micro) { return g_root->xSleep(g_root, micro); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return g_root->xCurrentTime(g_root, out); }
int shimGetLastError(sqlite3_vfs*, int n, char* out) {
    return g_root->xGetLastError != nullptr ? g_root->xGetLastError(g_root, n, out) : 0;
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_root->xCurrentTimeInt64(g_root, out); }
int shimSetSystemCall(sqlite3_vfs*, const char* zName, sqlite3_syscall_ptr call) {
    return g_root->xSetSystemCall(g_root, zName, call);
}
sqlite3_syscall_ptr shimGetSystemCall(sqlite3_vfs*, const char* zName) {
    return g_root->xGetSystemCall(g_root, zName);
}
const char* shimNextSystemCall(sqlite3_vfs*, const char* zName) { return g_root->xNextSystemCall(g_root, zName); }

void registerVfs() {
    sqlite3_initialize();
    g_root = sqlite3_vfs_find(nullptr);
    {
        // The shipped call is the one SQLite puts back when asked for none.
        const sqlite3_syscall_ptr current = g_root->xGetSystemCall(g_root, "open");
        g_root->xSetSystemCall(g_root, "open", nullptr);
        g_shippedOpen = reinterpret_cast<OpenCall>(g_root->xGetSystemCall(g_root, "open"));
        g_root->xSetSystemCall(g_root, "open", current);
        keepOpeningWithoutWaiting();
    }
    // Version 1 methods: no shared memory (so no WAL) and no memory mapping,
    // so every page passes through the codec.
    g_methods.iVersion = 1;
    g_methods.xClose = shimClose;
    g_methods.xRead = shimRead;
    g_methods.xWrite = shimWrite;
    g_methods.xTruncate = shimTruncate;
    g_methods.xSync = shimSync;
    g_methods.xFileSize = shimFileSize;
    g_methods.xLock = shimLock;
    g_methods.xUnlock = shimUnlock;
    g_methods.xCheckReservedLock = shimCheckReservedLock;
    g_methods.xFileControl = shimFileControl;
    g_methods.xSectorSize = shimSectorSize;
    g_methods.xDeviceCharacteristics = shimDeviceCharacteristics;

    g_vfs.iVersion = 3;
    g_vfs.szOsFile = static_cast<int>(kRealOffset) + g_root->szOsFile;
    g_vfs.mxPathname = g_root->mxPathname;
    g_vfs.zName = PageCodecVfs::kName;
    g_vfs.xOpen = shimOpen;
    g_vfs.xDelete = shimDelete;
    g_vfs.xAccess = shimAccess;
    g_vfs.xFullPathname = shimFullPathname;
    g_vfs.xDlOpen = shimDlOpen;
    g_vfs.xDlError = shimDlError;
    g_vfs.xDlSym = shimDlSym;
    g_vfs.xDlClose = shimDlClose;
    g_vfs.xRandomness = shimRandomness;
    g_vfs.xSleep = shimSleep;
    g_vfs.xCurrentTime = shimCurrentTime;
    g_vfs.xGetLastError = shimGetLastError;
    g_vfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    g_vfs.xSetSystemCall = shimSetSystemCall;
    g_vfs.xGetSystemCall = shimGetSystemCall;
    g_vfs.xNextSystemCall = shimNextSystemCall;
    sqlite3_vfs_register(&g_vfs, 0);
}

}  // namespace

const char* PageCodecVfs::name() {
    static std::once_flag once;
    std::call_once(once, registerVfs);
    keepOpeningWithoutWaiting();
    return kName;
}

std::string PageCodecVfs::fullPathname(const char* path) {
    name();
    std::vector<char> out(static_cast<size_t>(g_vfs.mxPathname) + 1, '\0');
    const int rc = fullPathOf(path, static_cast<int>(out.size()), out.data());
    if (rc != SQLITE_OK && rc != SQLITE_OK_SYMLINK) {
        return std::string(path);
    }
    return std::string(out.data());
}

PageCodecVfs::AttachKey::AttachKey(std::string fullPath, std::string key) : m_path(std::move(fullPath)) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.attachFailures.erase(m_path);
    reg.attachKeys[m_path] = std::move(key);
}

PageCodecVfs::AttachKey::~AttachKey() {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.attachKeys.find(m_path);
    if (it != reg.attachKeys.end()) {
        std::fill(it->second.begin(), it->second.end(), '\0');
        reg.attachKeys.erase(it);
    }
    reg.attachFailures.erase(m_path);
}

std::string PageCodecVfs::AttachKey::failure() const {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const auto it = reg.attachFailures.find(m_path);
    return it != reg.attachFailures.end() ? it->second : std::string();
}

sqlite3_file* PageCodecVfs::databaseFile(sqlite3* db, const char* zDb) {
    sqlite3_file* file = nullptr;
    if (db == nullptr || sqlite3_file_control(db, zDb, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK) {
        return nullptr;
    }
    return (file != nullptr && file->pMethods == &g_methods) ? file : nullptr;
}

DatabasePageCodec* PageCodecVfs::codecOf(sqlite3_file* file) {
    return file != nullptr ? codecFile(file)->state->codec.get() : nullptr;
}

void PageCodecVfs::setCodec(sqlite3_file* file, std::unique_ptr<DatabasePageCodec> codec) {
    FileState& st = *codecFile(file)->state;
    st.page1.clear();
    st.codec = std::move(codec);
    st.check = KeyCheck::Unchecked;
    if (st.lockLevel != SQLITE_LOCK_NONE) {
        // Keyed inside a transaction: check against page 1 right away.
        verifyKey(codecFile(file));
    }
}

int PageCodecVfs::openCount(const std::string& fullPath) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const auto it = reg.openDatabases.find(fullPath);
    return it != reg.openDatabases.end() ? it->second : 0;
}

std::string PageCodecVfs::pathOf(sqlite3_file* file) { return codecFile(file)->state->path; }

int PageCodecVfs::readStored(sqlite3_file* file, void* buf, int amount, long long offset) {
    // Only this layer's files hold the state read below.
    if (file == nullptr || file->pMethods != &g_methods) {
        return SQLITE_MISUSE;
    }
    return rawRead(codecFile(file), buf, amount, offset);
}

int PageCodecVfs::reopen(sqlite3_file* file) {
    CodecFile* f = codecFile(file);
    FileState& st = *f->state;
    sqlite3_file* real = realOf(f);
    if (real->pMethods != nullptr) {
        real->pMethods->xClose(real);
    }
    std::memset(real, 0, static_cast<size_t>(g_root->szOsFile));
    int outFlags = 0;
    keepOpeningWithoutWaiting();
    const int rc = g_root->xOpen(g_root, st.zName, real, st.openFlags, &outFlags);
    st.lockLevel = SQLITE_LOCK_NONE;
    st.check = KeyCheck::Unchecked;
    st.pageSize = 0;
    st.page1.clear();
    return rc;
}

std::string PageCodecVfs::takeFailedFile() { return std::exchange(t_failedFile, std::string()); }

unsigned PageCodecVfs::takeFailedFileKind() { return std::exchange(t_failedFileKind, 0u); }

std::string PageCodecVfs::takeCodecErrors(sqlite3* db) {
    std::string errors;
    for (int i = 0;; ++i) {
        const char* zDb = sqlite3_db_name(db, i);
        if (zDb == nullptr) {
            break;
        }
        DatabasePageCodec* codec = codecOf(databaseFile(db, zDb));
        if (codec == nullptr) {
            continue;
        }
        if (auto error = codec->takePendingError()) {
            errors += errors.empty() ? *error : "; " + *error;
        }
    }
    return errors;
}

void PageCodecVfs::watchOutsideWrites(const std::string& fullPath) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.watchedPaths.insert(fullPath);
}

bool PageCodecVfs::checkUnchangedOutside(sqlite3_file* file) {
    if (file == nullptr || file->pMethods != &g_methods) {
        return true;
    }
    CodecFile* f = codecFile(file);
    FileState& st = *f->state;
    if (!st.watched) {
        return true;
    }
    std::vector<uint8_t> seen;
    {
        Registry& reg = registry();
        std::lock_guard lock(reg.mutex);
        const auto it = reg.page1Seen.find(st.identity);
        if (it == reg.page1Seen.end()) {
            return true;
        }
        if (it->second.overwritten) {
            return false;
        }
        seen = it->second.sealed;
    }
    if (seen.empty()) {
        return true;
    }
    std::vector<uint8_t> onDisk(seen.size());
    const int rc = rawRead(f, onDisk.data(), static_cast<sqlite3_int64>(onDisk.size()), 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        // Unreadable is not told apart here: the write or read that follows says so.
        return true;
    }
    if (rc == SQLITE_OK && onDisk == seen) {
        return true;
    }
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.page1Seen[st.identity].overwritten = true;
    return false;
}

bool PageCodecVfs::overwrittenOutside(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    const auto it = reg.page1Seen.find({info.st_dev, info.st_ino});
    return it != reg.page1Seen.end() && it->second.overwritten;
}

bool PageCodecVfs::takeFileSizeLimitMet() { return g_fileSizeLimitMet.exchange(false); }

void PageCodecVfs::noteFileSizeLimitMet() { g_fileSizeLimitMet = true; }
