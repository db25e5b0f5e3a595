#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "models/ship/KVEShipTypeModel.h"
#include "starport/KVNewShipList.h"

namespace {

struct Hull {
    int id;
    const char* name;
    int faction, mass, cost, craft, officers, crew;
};

class NewShipListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Hull hulls[] = {
            {1, "Kestrel", 0, 2400, 20000, 0, 3, 9},   {2, "Mule", 0, 3400, 35000, 1, 4, 12},
            {3, "Warden", 2, 5000, 90000, 2, 6, 18},   {4, "Dart", 1, 2400, 30000, 0, 4, 12},
            {5, "Darter", 1, 3400, 30000, 1, 4, 20},   {6, "Mulet", 0, 5000, 30000, 2, 4, 20},
            {7, "Zephyr", 4, 9000, 150000, 3, 8, 30},
        };
        keep = sg::SGArray::create();
        keep->retain();
        for (const Hull& h : hulls) {
            KVEShipTypeModel* t = KVEShipTypeModel::create();
            t->setId(h.id);
            t->setShipTypeName(h.name);
            t->setFactionId(h.faction);
            t->setBaseMass(h.mass);
            t->setShipCost(h.cost);
            t->setMaxCraft(h.craft);
            t->setMaxOfficer(h.officers);
            t->setMaxLifeSupport(h.crew);
            keep->addObject(t);
            all.push_back(t);
        }
    }
    void TearDown() override { keep->release(); }
    std::vector<int> shown(std::set<int> filters, int sort, newshiplist::Context context = {2, 4, 20})
    {
        std::vector<int> ids;
        for (KVEShipTypeModel* t : newshiplist::shownTypes(all, filters, sort, context)) {
            ids.push_back(t->getId());
        }
        return ids;
    }
    sg::SGArray* keep = nullptr;
    std::vector<KVEShipTypeModel*> all;
};

// Which hulls the filters let through in a zone of faction 2: hulls of
// other factions only under a faction filter; filters of one kind by "or",
// kinds by "and", carriers and the crew match as further conditions.
TEST_F(NewShipListTest, FiltersCombine)
{
    struct Case {
        const char* name;
        std::set<int> filters;
        std::vector<int> ids;  // in ascending mass, then dearer first
    } cases[] = {
        {"no filter: the zone's faction and the unaligned", {}, {1, 2, 3, 6}},
        {"any faction", {20}, {4, 1, 2, 5, 3, 6, 7}},
        {"Ve Zevivo alone hides the unaligned too", {21}, {4, 5}},
        {"Ve Zevivo or Dazed", {21, 22}, {4, 5, 3}},
        {"any faction with Ve Zevivo", {20, 21}, {4, 1, 2, 5, 3, 6, 7}},
        {"mass 2400 or 5000", {47, 42}, {1, 3, 6}},
        {"mass 2400 or 5000, carriers", {47, 42, 33}, {3, 6}},
        {"crew match 4 and 20 of any faction", {40, 20}, {5, 6}},
        {"a mass class with none in it", {46}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.filters, newshiplist::kSortMassLow), c.ids);
    }
}

// The six orders; names compare byte by byte with a prefix before the
// longer name, so "Dart" and "Darter" or "Mule" and "Mulet" keep a strict
// order; ties fall back on the stated second key, then the id.
TEST_F(NewShipListTest, SortsSixWays)
{
    struct Case {
        int mode;
        std::vector<int> ids;
    } cases[] = {
        {newshiplist::kSortMassLow, {4, 1, 2, 5, 3, 6, 7}},
        {newshiplist::kSortMassHigh, {7, 3, 6, 2, 5, 4, 1}},
        {newshiplist::kSortPrice, {7, 3, 2, 6, 5, 4, 1}},
        {newshiplist::kSortNameAZ, {4, 5, 1, 2, 6, 3, 7}},
        {newshiplist::kSortNameZA, {7, 3, 6, 2, 1, 5, 4}},
        {newshiplist::kSortFaction, {7, 3, 4, 5, 2, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(shown({20}, c.mode), c.ids);
    }
}

// The price a starport asks: the factor in single precision, truncated;
// the talent's share half its holder's skill, at most 10; discounts past a
// free ship never make a price below nothing.
TEST(NewShipPrice, FactorTalentAndClamp)
{
    struct Case {
        int ally, skill, cost, price;
    } cases[] = {
        {0, 0, 25000, 25000},    {5, 20, 250000, 212499}, {5, 20, 100000, 85000},
        {10, 20, 25000, 19999},  {0, 25, 100000, 90000},  {0, 7, 100000, 97000},
        {0, 1, 100000, 100000},  {150, 30, 50000, 0},     {-20, 0, 50000, 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        const float factor = newshiplist::priceFactor(c.ally, newshiplist::talentPercent(c.skill));
        EXPECT_EQ(newshiplist::shipPrice(c.cost, factor), c.price);
    }
    EXPECT_EQ(newshiplist::talentPercent(25), 10);
    EXPECT_EQ(newshiplist::talentPercent(7), 3);
    EXPECT_EQ(newshiplist::talentPercent(1), 0);
}

}  // namespace
