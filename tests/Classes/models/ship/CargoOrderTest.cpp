#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVCargoOrder.h"
#include "models/ship/KVEShipCargoModel.h"
#include "rules/KVResources.h"

namespace {

class CargoOrderTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    static KVEShipCargoModel* row(int id, int type, int value, int faction = 0)
    {
        KVEShipCargoModel* r = KVEShipCargoModel::create();
        r->setId(id);
        r->setCargoTypeId(type);
        r->setUnitValue(value);
        r->setCargoFactionId(faction);
        return r;
    }
    // Rows with repeated names and values, so that the ties matter.
    std::vector<KVEShipCargoModel*> sample()
    {
        return {row(7, 11, 30), row(3, 11, 30, 5), row(9, 1, 15), row(4, 17, 300), row(1, 12, 15),
                row(8, 1, 15, 2), row(2, 51, 900), row(6, -1, -1), row(5, 12, 15)};
    }
};

using Order = bool (*)(const KVEShipCargoModel*, const KVEShipCargoModel*);

// Every comparator is a strict weak ordering over rows with equal names and
// values (which std::sort needs): never a before a, never both ways, and
// transitive; distinct rows are never left equal.
TEST_F(CargoOrderTest, EveryOrderIsStrictAndTotalOverDistinctRows)
{
    const struct {
        const char* name;
        Order order;
    } orders[] = {{"name asc", compareCargoByNameAsc},
                  {"name desc", compareCargoByNameDesc},
                  {"value asc", compareCargoByValueAsc},
                  {"value desc", compareCargoByValueDesc}};
    const std::vector<KVEShipCargoModel*> rows = sample();
    for (const auto& o : orders) {
        SCOPED_TRACE(o.name);
        for (KVEShipCargoModel* a : rows) {
            EXPECT_FALSE(o.order(a, a));
            for (KVEShipCargoModel* b : rows) {
                if (a == b) {
                    continue;
                }
                EXPECT_NE(o.order(a, b), o.order(b, a)) << a->getId() << " " << b->getId();
                for (KVEShipCargoModel* c : rows) {
                    if (o.order(a, b) && o.order(b, c)) {
                        EXPECT_TRUE(o.order(a, c));
                    }
                }
            }
        }
    }
}

// Sorted lists: by name (byte order), ties by id; by value, ties by the
// shorter name then id; descending name is the reverse byte order.
TEST_F(CargoOrderTest, SortedListsFollowTheKeyThenTheTieBreak)
{
    std::vector<KVEShipCargoModel*> rows = sample();
    const auto ids = [](const std::vector<KVEShipCargoModel*>& list) {
        std::vector<int> out;
        for (KVEShipCargoModel* r : list) {
            out.push_back(r->getId());
        }
        return out;
    };
    std::sort(rows.begin(), rows.end(), compareCargoByNameAsc);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(std::string(resourceName(rows[i - 1]->getCargoTypeId())),
                  std::string(resourceName(rows[i]->getCargoTypeId())));
    }
    // Biomass (8 then 9 by id) comes before Edible Plants (1, 5).
    const std::vector<int> byName = ids(rows);
    const auto at = [&byName](int id) { return std::find(byName.begin(), byName.end(), id) - byName.begin(); };
    EXPECT_LT(at(8), at(9));
    EXPECT_LT(at(1), at(5));
    EXPECT_LT(at(9), at(1));

    std::sort(rows.begin(), rows.end(), compareCargoByNameDesc);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(std::string(resourceName(rows[i - 1]->getCargoTypeId())),
                  std::string(resourceName(rows[i]->getCargoTypeId())));
    }

    std::sort(rows.begin(), rows.end(), compareCargoByValueAsc);
    // -1 first; the three rows of 15: Biomass (shorter name) 8, 9, then
    // Edible Plants 1, 5; Ursalite 3, 7; Raw Spice; the artifacts.
    EXPECT_EQ(ids(rows), (std::vector<int>{6, 8, 9, 1, 5, 3, 7, 4, 2}));
    std::sort(rows.begin(), rows.end(), compareCargoByValueDesc);
    EXPECT_EQ(rows.front()->getId(), 2);
    EXPECT_EQ(rows.back()->getId(), 6);
}

}  // namespace
