#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/ship/KVCargoOrder.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "trade/KVExchangeTexts.h"

namespace {

// The exchange's market line and the cargo screens' demand line of a good,
// by how many kinds of zone want it: the same words on both, and a good no
// kind wants says so whole instead of losing the end of "In demand on".
TEST(DemandLineTest, TheExchangeAndTheHoldReadOneLine)
{
    const std::string rare = " When selling Rare Trade Goods, you will gain Rep with the local Faction and increase "
                             "the Influence of Contacts in their quadrant of origin.";
    struct Case {
        const char* name;
        std::vector<int> weights;  // pop, farm, mine, refine, indust, orbital, lux, smugg
        std::string line;
    };
    const std::vector<Case> cases = {
        {"none, some supplying it", {0, 2, 1, 0, 3, 0, 0, 1}, "In demand on no particular Zones."},
        {"none, all weights 0", {0, 0, 0, 0, 0, 0, 0, 0}, "In demand on no particular Zones."},
        {"one", {0, 0, 0, 0, 0, 0, 0, -2}, "In demand on Tradeway Zones."},
        {"two", {-1, 0, 0, 0, 0, 0, -4, 0}, "In demand on Pop, Lux Pop Zones."},
        {"several", {-1, -1, -1, -1, -1, -1, -1, -1},
         "In demand on Pop, Farming, Mining, Refinery, Industrial, Orbital, High Tech, Lux Pop, Tradeway Zones."},
    };
    for (const Case& c : cases) {
        for (const int id : {12, 55}) {
            SCOPED_TRACE(std::string(c.name) + ", good " + std::to_string(id));
            KVEResourcesByResourceModel* good = KVEResourcesByResourceModel::create();
            good->setId(id);
            good->setPopEcon(c.weights[0]);
            good->setFarmEcon(c.weights[1]);
            good->setMineEcon(c.weights[2]);
            good->setRefineEcon(c.weights[3]);
            good->setIndustEcon(c.weights[4]);
            good->setOrbitalEcon(c.weights[5]);
            good->setLuxEcon(c.weights[6]);
            good->setSmuggEcon(c.weights[7]);
            const std::string withNote = c.line + (id >= 51 ? rare : "");
            EXPECT_EQ(exchangetext::demandList(good, false), c.line) << "the sell panel's line";
            EXPECT_EQ(exchangetext::demandList(good, true), withNote) << "the buy panel's line";
            EXPECT_EQ(cargoDemandText(good, id), withNote) << "the cargo screens' line";
        }
    }
    EXPECT_EQ(exchangetext::demandList(nullptr, true), "In demand on no particular Zones.") << "no row for the good";
}

}  // namespace
