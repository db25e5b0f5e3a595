// The cost of the page codec: the same workloads through encrypted files and
// through plain SQLite (default file layer, no codec).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "db/codec/DatabasePageCodec.h"
#include "db/codec/PageCodecVfs.h"
#include "db/codec/SqliteCodec.h"

namespace {

const std::string kKey = "bench-key-16byte";

std::string benchPath(const std::string& name) {
    const char* dir = std::getenv("SG_WRITABLE_DIR");
    std::string folder = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder + name;
}

void removeDatabase(const std::string& path) {
    std::remove(path.c_str());
    std::remove((path + "-journal").c_str());
}

// Opens path plain (default file layer) or through the codec under the key.
sqlite3* openDatabase(const std::string& path, bool encrypted) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    encrypted ? PageCodecVfs::name() : nullptr);
    if (encrypted) {
        sqlite3_key(db, kKey.data(), static_cast<int>(kKey.size()));
    }
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
    return db;
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench: %s\n", error != nullptr ? error : "?");
        sqlite3_free(error);
        std::abort();
    }
}

// rows inserted in transactions of 1000, through one prepared statement.
void insertRows(sqlite3* db, int64_t rows) {
    exec(db, "CREATE TABLE IF NOT EXISTS item (id INTEGER PRIMARY KEY, label TEXT, value INTEGER, payload BLOB);");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO item (label, value, payload) VALUES (?, ?, randomblob(60));", -1, &insert,
                       nullptr);
    for (int64_t i = 0; i < rows; ++i) {
        if (i % 1000 == 0) exec(db, "BEGIN;");
        const std::string label = "cargo item " + std::to_string(i);
        sqlite3_bind_text(insert, 1, label.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, i * 7);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        if (i % 1000 == 999 || i + 1 == rows) exec(db, "COMMIT;");
    }
    sqlite3_finalize(insert);
}

// A database of rows rows, built once per run and reused.
std::string preparedDatabase(const std::string& name, bool encrypted, int64_t rows) {
    const std::string path = benchPath(name + (encrypted ? "_codec_" : "_plain_") + std::to_string(rows) + ".db");
    removeDatabase(path);
    sqlite3* db = openDatabase(path, encrypted);
    insertRows(db, rows);
    sqlite3_close(db);
    return path;
}

// ---- plain SQLite and the codec side by side --------------------------------
// Each benchmark runs one workload on a plain connection and on a keyed one,
// alternately, on connections opened before the timed loop, and reports the
// CPU time of each and their ratio (codec / plain).

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work>
void sideBySide(benchmark::State& state, sqlite3* plain, sqlite3* codec, Work&& work) {
    double plainSeconds = 0;
    double codecSeconds = 0;
    bool plainFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isPlain = (turn == 0) == plainFirst;
            const double start = cpuSeconds();
            work(isPlain ? plain : codec);
            (isPlain ? plainSeconds : codecSeconds) += cpuSeconds() - start;
        }
        plainFirst = !plainFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_us"] = plainSeconds / runs * 1e6;
    state.counters["codec_us"] = codecSeconds / runs * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? codecSeconds / plainSeconds : 0.0;
}

// The same table in a plain and in a keyed file, built once per run.
struct PreparedPair {
    std::string plainPath;
    std::string codecPath;
    int64_t rows = 0;
};

const PreparedPair& preparedPair(int64_t rows) {
    static std::map<int64_t, PreparedPair> built;
    auto it = built.find(rows);
    if (it == built.end()) {
        PreparedPair pair{preparedDatabase("read", false, rows), preparedDatabase("read", true, rows), rows};
        it = built.emplace(rows, pair).first;
    }
    return it->second;
}

// Inserts, one transaction of 1,000 rows per run, into a table that grows.
void BM_InsertInTransactionsOf1000(benchmark::State& state) {
    const std::string plainPath = benchPath("insert_plain.db");
    const std::string codecPath = benchPath("insert_codec.db");
    removeDatabase(plainPath);
    removeDatabase(codecPath);
    sqlite3* plain = openDatabase(plainPath, false);
    sqlite3* codec = openDatabase(codecPath, true);
    sideBySide(state, plain, codec, [](sqlite3* db) { insertRows(db, 1000); });
    sqlite3_close(plain);
    sqlite3_close(codec);
    removeDatabase(plainPath);
    removeDatabase(codecPath);
}

// Args: {rows, cache pages (0: SQLite's default)}: 1,000 reads by random id,
// each its own read transaction.
void BM_RandomReadById(benchmark::State& state) {
    const PreparedPair& files = preparedPair(state.range(0));
    sqlite3* plain = openDatabase(files.plainPath, false);
    sqlite3* codec = openDatabase(files.codecPath, true);
    if (state.range(1) != 0) {
        const std::string pragma = "PRAGMA cache_size=" + std::to_string(state.range(1)) + ";";
        exec(plain, pragma.c_str());
        exec(codec, pragma.c_str());
    }
    std::mt19937 random(42);
    std::uniform_int_distribution<int64_t> pick(1, files.rows);
    std::vector<int64_t> ids(1000);
    for (int64_t& id : ids) id = pick(random);
    auto reads = [&ids](sqlite3* db) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT label, value FROM item WHERE id = ?;", -1, &select, nullptr);
        int64_t total = 0;
        for (const int64_t id : ids) {
            sqlite3_bind_int64(select, 1, id);
            if (sqlite3_step(select) == SQLITE_ROW) total += sqlite3_column_int64(select, 1);
            sqlite3_reset(select);
        }
        benchmark::DoNotOptimize(total);
        sqlite3_finalize(select);
    };
    reads(plain);  // both caches warm alike
    reads(codec);
    sideBySide(state, plain, codec, reads);
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(ids.size()));
    sqlite3_close(plain);
    sqlite3_close(codec);
}

// Args: {rows}: a whole-table scan; the table is larger than the page cache.
void BM_ScanDatabase(benchmark::State& state) {
    const PreparedPair& files = preparedPair(state.range(0));
    sqlite3* plain = openDatabase(files.plainPath, false);
    sqlite3* codec = openDatabase(files.codecPath, true);
    sideBySide(state, plain, codec, [](sqlite3* db) {
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, "SELECT sum(value), sum(length(payload)), count(label) FROM item;", -1, &scan, nullptr);
        sqlite3_step(scan);
        benchmark::DoNotOptimize(sqlite3_column_int64(scan, 0));
        sqlite3_finalize(scan);
    });
    constexpr double kGoalRatio = 1.2;
    state.counters["goal_ratio"] = kGoalRatio;
    state.SetLabel(state.counters["ratio"] <= kGoalRatio ? "within goal (ratio at most 1.2)"
                                                         : "ABOVE GOAL (ratio at most 1.2)");
    sqlite3_close(plain);
    sqlite3_close(codec);
}

// Args: {rows}: open, key (the codec side) and the first query, then close:
// the cost of every open of a database object.
void BM_OpenKeyAndFirstQuery(benchmark::State& state) {
    const PreparedPair& files = preparedPair(state.range(0));
    const std::string plainPath = files.plainPath;
    const std::string codecPath = files.codecPath;
    double plainSeconds = 0;
    double codecSeconds = 0;
    for (auto _ : state) {
        for (const bool encrypted : {false, true}) {
            const double start = cpuSeconds();
            sqlite3* db = openDatabase(encrypted ? codecPath : plainPath, encrypted);
            sqlite3_stmt* first = nullptr;
            sqlite3_prepare_v2(db, "SELECT label FROM item WHERE id = 1;", -1, &first, nullptr);
            sqlite3_step(first);
            benchmark::DoNotOptimize(sqlite3_column_text(first, 0));
            sqlite3_finalize(first);
            sqlite3_close(db);
            (encrypted ? codecSeconds : plainSeconds) += cpuSeconds() - start;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["plain_us"] = plainSeconds / runs * 1e6;
    state.counters["codec_us"] = codecSeconds / runs * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? codecSeconds / plainSeconds : 0.0;
}

// One page through the codec alone: Args {page size}.
void BM_DecryptPage(benchmark::State& state) {
    DatabasePageCodec codec(nullptr);
    codec.generateKeys(kKey.data(), static_cast<int>(kKey.size()));
    codec.readIsWrite();
    std::string page(static_cast<size_t>(state.range(0)), 'p');
    uint32_t number = 1;
    for (auto _ : state) {
        codec.decryptPage(number++, page.data(), page.size());
        benchmark::DoNotOptimize(page.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecryptPage)->Arg(4096);

// The IV of one page alone.
void BM_PageIV(benchmark::State& state) {
    DatabasePageCodec codec(nullptr);
    codec.generateKeys(kKey.data(), static_cast<int>(kKey.size()));
    codec.readIsWrite();
    uint32_t number = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec.pageIV(number++, false));
    }
}
BENCHMARK(BM_PageIV);

// Deriving a key from a passphrase.
void BM_GenerateKeys(benchmark::State& state) {
    DatabasePageCodec codec(nullptr);
    for (auto _ : state) {
        codec.generateKeys(kKey.data(), static_cast<int>(kKey.size()));
    }
}
BENCHMARK(BM_GenerateKeys);

void BM_EncryptPage(benchmark::State& state) {
    DatabasePageCodec codec(nullptr);
    codec.generateKeys(kKey.data(), static_cast<int>(kKey.size()));
    codec.readIsWrite();
    const std::string page(static_cast<size_t>(state.range(0)), 'p');
    uint32_t number = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec.encryptPage(number++, page.data(), page.size(), true));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptPage)->Arg(4096);

// Small sizes keep the brief run of every benchmark quick. The full workload
// (a table of 10 MB, about 100,000 rows) gives the figures; a sanitized build
// leaves it out, its timings mean nothing anyway.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t kRows = 2000;
#else
constexpr int64_t kRows = 10 * 1024 * 1024 / 100;  // about 100 bytes a row on disk
#endif

BENCHMARK(BM_InsertInTransactionsOf1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomReadById)->ArgNames({"rows", "cache"})->Args({kRows, 0})->Args({kRows, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanDatabase)->ArgNames({"rows"})->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenKeyAndFirstQuery)->ArgNames({"rows"})->Arg(kRows)->Unit(benchmark::kMicrosecond);

}  // namespace
