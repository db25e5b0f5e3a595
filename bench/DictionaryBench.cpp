/*
 * Times text-key look-ups in SGDictionary for a key that is present, a key that is absent and a
 * key formatted afresh for every look-up. The dictionary is filled before the timed loop with
 * distinct generated names, with an SGInteger stored under each. The loops step through their keys
 * in order and wrap round, so that the result does not rest on a single key. Each benchmark owns
 * its dictionary and releases it once the loop is over.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGString.h"

namespace {

// Keys shaped like the game's: short prefixed names with a number.
std::vector<std::string> makeKeys(int n)
{
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Gives frame_0.png, frame_7919.png, frame_15838.png and so on. The largest size used,
        // 100000, ends at 791892081, which still fits an int. BM_LookupFormattedKey repeats this
        // formula, so the two must change together.
        keys.push_back("frame_" + std::to_string(i * 7919) + ".png");
    }
    return keys;
}

// The caller owns the returned dictionary and must release it.
sg::SGDictionary* makeDictionary(const std::vector<std::string>& keys)
{
    auto* dict = new sg::SGDictionary();
    for (size_t i = 0; i < keys.size(); ++i) {
        auto* value = new sg::SGInteger(static_cast<int>(i));
        dict->setObject(value, keys[i]);
        // Drops the reference from new, leaving the value to the one the dictionary holds.
        value->release();
    }
    return dict;
}

void BM_LookupPresentTextKey(benchmark::State& state)
{
    const std::vector<std::string> keys = makeKeys(static_cast<int>(state.range(0)));
    sg::SGDictionary* dict = makeDictionary(keys);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dict->objectForKey(keys[i]));
        if (++i == keys.size()) {
            i = 0;
        }
    }
    // One look-up per iteration, so the reported item rate is look-ups per second.
    state.SetItemsProcessed(state.iterations());
    dict->release();
}
BENCHMARK(BM_LookupPresentTextKey)->Arg(16)->Arg(1000)->Arg(100000);

void BM_LookupMissingTextKey(benchmark::State& state)
{
    const std::vector<std::string> keys = makeKeys(static_cast<int>(state.range(0)));
    // Built before the timed loop: only the look-up is measured.
    std::vector<std::string> missing = makeKeys(64);
    for (std::string& key : missing) {
        // Stored names end in .png, so frame_0.pngx cannot match any of them, though it shares a
        // long prefix with one.
        key += "x";
    }
    sg::SGDictionary* dict = makeDictionary(keys);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dict->objectForKey(missing[i]));
        // The mask wraps 63 to 0. It works because the list has 64 entries, a power of two;
        // another size needs another wrap.
        i = (i + 1) & 63u;
    }
    state.SetItemsProcessed(state.iterations());
    dict->release();
}
BENCHMARK(BM_LookupMissingTextKey)->Arg(1000);

// The common call shape: a key built with createWithFormat, then looked up.
void BM_LookupFormattedKey(benchmark::State& state)
{
    const std::vector<std::string> keys = makeKeys(1000);
    sg::SGDictionary* dict = makeDictionary(keys);
    sg::SGPoolManager* manager = sg::SGPoolManager::sharedPoolManager();
    manager->push();
    int i = 0;
    for (auto _ : state) {
        // Runs through the same 1000 names that makeKeys produced, so each look-up finds its key
        // and the time covers formatting plus a hit.
        sg::SGString* key = sg::SGString::createWithFormat("frame_%d.png", (i % 1000) * 7919);
        benchmark::DoNotOptimize(dict->objectForKey(key->getString()));
        if (++i % 1000 == 0) {
            manager->pop();
        }
    }
    state.SetItemsProcessed(state.iterations());
    dict->release();
    sg::SGPoolManager::purgePoolManager();
}
BENCHMARK(BM_LookupFormattedKey);

}  // namespace
