// A table view of 10,000 rows of mixed heights scrolled from one end to the
// other in small offset steps, as a dragged or wheeled list is: each step
// finds the visible range, recycles the cells that left it and refills the
// ones that came in. Also the reload that lays the rows out again.

#include <benchmark/benchmark.h>

#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"

using namespace sg;
using namespace sg::extension;

namespace {

constexpr unsigned int kRowCount = 10000;
constexpr float kStep = 30.0f;

class RowSource : public SGTableViewDataSource {
public:
    SGSize tableCellSizeForIndex(SGTableView*, unsigned int idx) override
    {
        return SGSize(400.0f, 20.0f + 15.0f * static_cast<float>(idx % 3));
    }
    SGTableViewCell* tableCellAtIndex(SGTableView* table, unsigned int) override
    {
        SGTableViewCell* cell = table->dequeueCell();
        return cell != nullptr ? cell : SGTableViewCell::create();
    }
    unsigned int numberOfCellsInTableView(SGTableView*) override { return kRowCount; }
};

struct BenchTable {
    BenchTable()
    {
        SGDirector::sharedDirector()->setWinSize(SGSize(1600, 900));
        SGPoolManager::sharedPoolManager()->push();
        table = SGTableView::create(&source, SGSize(400, 600));
        table->retain();
        table->setVerticalFillOrder(kSGTableViewFillTopDown);
    }
    ~BenchTable()
    {
        table->release();
        SGPoolManager::sharedPoolManager()->pop();
        SGDirector::sharedDirector()->purgeDirector();
    }
    RowSource source;
    SGTableView* table = nullptr;
};

void BM_ScrollEndToEnd(benchmark::State& state)
{
    BenchTable bench;
    SGTableView* table = bench.table;
    const float bottom = table->minContainerOffset().y;
    int64_t steps = 0;
    for (auto _ : state) {
        // Top of the list to its end and back.
        for (float y = bottom; y < 0.0f; y += kStep, ++steps) {
            table->setContentOffset(SGPoint(0.0f, y), false);
        }
        for (float y = 0.0f; y > bottom; y -= kStep, ++steps) {
            table->setContentOffset(SGPoint(0.0f, y), false);
        }
        SGPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(steps);
    state.counters["steps_per_sweep"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond);

void BM_ReloadData(benchmark::State& state)
{
    BenchTable bench;
    for (auto _ : state) {
        bench.table->reloadData();
        SGPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * kRowCount);
}
BENCHMARK(BM_ReloadData)->Unit(benchmark::kMicrosecond);

}  // namespace
