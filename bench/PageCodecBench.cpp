// The cost of the page codec: the same workloads through encrypted files and
// through plain SQLite (default file layer, no codec).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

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

// Args: {encrypted 0/1, rows}.
void BM_InsertInTransactionsOf1000(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    const int64_t rows = state.range(1);
    const std::string path = benchPath(std::string("insert_") + (encrypted ? "codec" : "plain") + ".db");
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(path);
        sqlite3* db = openDatabase(path, encrypted);
        state.ResumeTiming();
        insertRows(db, rows);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    removeDatabase(path);
}

// Args: {encrypted 0/1, rows}: as many random reads by id as there are rows.
void BM_RandomReadById(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    const int64_t rows = state.range(1);
    const std::string path = preparedDatabase("read", encrypted, rows);
    std::mt19937 random(42);
    std::uniform_int_distribution<int64_t> pick(1, rows);
    for (auto _ : state) {
        sqlite3* db = openDatabase(path, encrypted);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT label, value FROM item WHERE id = ?;", -1, &select, nullptr);
        int64_t total = 0;
        for (int64_t i = 0; i < rows; ++i) {
            sqlite3_bind_int64(select, 1, pick(random));
            if (sqlite3_step(select) == SQLITE_ROW) total += sqlite3_column_int64(select, 1);
            sqlite3_reset(select);
        }
        benchmark::DoNotOptimize(total);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    removeDatabase(path);
}

// Args: {encrypted 0/1, megabytes}: a whole-table scan on a fresh connection.
void BM_ScanDatabase(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    const int64_t megabytes = state.range(1);
    const int64_t rows = megabytes * 1024 * 1024 / 100;  // about 100 bytes a row on disk
    const std::string path = preparedDatabase("scan", encrypted, rows);
    for (auto _ : state) {
        sqlite3* db = openDatabase(path, encrypted);
        sqlite3_stmt* scan = nullptr;
        sqlite3_prepare_v2(db, "SELECT sum(value), sum(length(payload)), count(label) FROM item;", -1, &scan, nullptr);
        sqlite3_step(scan);
        benchmark::DoNotOptimize(sqlite3_column_int64(scan, 0));
        sqlite3_finalize(scan);
        sqlite3_close(db);
    }
    state.SetBytesProcessed(state.iterations() * megabytes * 1024 * 1024);
    removeDatabase(path);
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
// (100,000 inserts and reads, a 10 MB scan) gives the figures; a sanitized
// build leaves it out, its timings mean nothing anyway.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullWorkload = false;
#else
constexpr bool kFullWorkload = true;
#endif

void sizes(benchmark::internal::Benchmark* bench, int64_t small, int64_t full) {
    bench->Args({0, small})->Args({1, small});
    if (kFullWorkload) {
        bench->Args({0, full})->Args({1, full});
    }
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_InsertInTransactionsOf1000)->ArgNames({"codec", "rows"})->Apply([](benchmark::internal::Benchmark* b) {
    sizes(b, 2000, 100000);
});
BENCHMARK(BM_RandomReadById)->ArgNames({"codec", "rows"})->Apply([](benchmark::internal::Benchmark* b) {
    sizes(b, 2000, 100000);
});
BENCHMARK(BM_ScanDatabase)->ArgNames({"codec", "MB"})->Apply([](benchmark::internal::Benchmark* b) {
    sizes(b, 1, 10);
});

}  // namespace
