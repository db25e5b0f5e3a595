#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/trade/ExchangeScreenFixture.h"
#include "rules/KVRumorTexts.h"
#include "sprites/SGSprite.h"

namespace {

using exchangetest::ExchangeScreenTest;
using exchangetest::kDemanded;
using exchangetest::kSupplied;

constexpr int kRareGood = 55;

class ExchangeNotesTest : public ExchangeScreenTest {
protected:
    // The frames shown by the sprites of the detail panel, among the names.
    static std::vector<std::string> iconsOf(KVZoneExchangeBase* screen, const std::vector<std::string>& names)
    {
        std::vector<std::string> shown;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (node == nullptr) {
                return;
            }
            if (auto* sprite = dynamic_cast<sg::SGSprite*>(node)) {
                const std::string frame = frameOf(sprite, names);
                if (!frame.empty()) {
                    shown.push_back(frame);
                }
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(screen->getDetailContent());
        return shown;
    }
};

// Every note of the detail panel shows its icon: the faction's banner on a
// rumour note, the conflict's icon on a Trade War, the contact mark on a rare
// good at home, and the trade mark on the market line.
TEST_F(ExchangeNotesTest, DetailNotesCarryTheirIcons)
{
    struct Case {
        const char* name;
        bool sellScreen;
        int resource;
        int maker;
        const char* setup;
        std::vector<std::string> icons;
    } cases[] = {
        {"an embargo on the buy panel", false, kSupplied, 0, "INSERT INTO RumorZone (mapZoneId, rumorType, "
         "turnStarted, turnEnding, characterKnows) VALUES (@zone, 3, 190, 400, 1);",
         {"small_banner_3.png", "icon_prop_trade.png"}},
        {"a Trade War against the maker on the sell panel", true, kDemanded, 4,
         "INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2) VALUES (4, 3, 100, 9999, 2, 0, 0);",
         {"icon_conflict_tradewar.png", conflictIcon(2), "icon_prop_trade.png"}},
        {"a rare good in its home quadrant", true, kRareGood, 0,
         "INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (@quadrant, 55);",
         {"icon_prop_icon_contact_utr.png", "icon_prop_trade.png"}},
    };
    const std::vector<std::string> names = {"small_banner_3.png", "icon_prop_trade.png", "icon_conflict_tradewar.png",
                                            conflictIcon(2), "icon_prop_icon_contact_utr.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int zone = landIn(1, 3, 20);
        setEconomy(zone, {{kSupplied, 6.5}, {kDemanded, -6.0}, {kRareGood, -5.0}});
        std::string setup = c.setup;
        for (const auto& [key, value] : {std::pair<std::string, int>{"@zone", zone}, {"@quadrant", quadrantId}}) {
            for (size_t at = setup.find(key); at != std::string::npos; at = setup.find(key)) {
                setup.replace(at, key.size(), std::to_string(value));
            }
        }
        exec(setup);
        if (c.sellScreen) {
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                 std::to_string(ship) + ", " + std::to_string(c.resource) + ", " + std::to_string(c.maker) +
                 ", 5, 5);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, zone);
        ASSERT_NE(hub, nullptr);
        tick(0.3f);
        hub->openExchange(exchangeButton(hub, c.sellScreen ? 10 : 9));
        KVZoneExchangeBase* screen = c.sellScreen ? static_cast<KVZoneExchangeBase*>(openScreenOf<KVZoneExchangeSell>(hub))
                                                  : openScreenOf<KVZoneExchangeBuy>(hub);
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(screen->getRowCount(), 1);
        touchRow(screen, 0);
        const std::vector<std::string> shown = iconsOf(screen, names);
        for (const std::string& icon : c.icons) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), icon), shown.end()) << icon;
        }
    }
}

}  // namespace
