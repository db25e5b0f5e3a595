#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/trade/ExchangeScreenFixture.h"
#include "db/gamedb/MapLookups.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRumorTexts.h"
#include "sprites/SGSprite.h"
#include "support/SGPressDrawn.h"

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

    // The buy or sell screen opened from the hub with the good's row touched;
    // null, with the failure added, when the screen or the row is missing.
    KVZoneExchangeBase* openWithGoodTouched(KVZone* hub, bool sellScreen, int resource)
    {
        if (hub->isServiceOpen()) {
            pressBack();
        }
        EXPECT_TRUE(pressExchange(hub, sellScreen ? 10 : 9));
        KVZoneExchangeBase* screen = sellScreen ? static_cast<KVZoneExchangeBase*>(openScreenOf<KVZoneExchangeSell>(hub))
                                                : openScreenOf<KVZoneExchangeBuy>(hub);
        if (screen == nullptr) {
            ADD_FAILURE() << "the exchange screen";
            return nullptr;
        }
        int index = -1;
        for (int i = 0; i < screen->getRowCount(); ++i) {
            sg::SGObject* row = screen->getRows()->objectAtIndex(static_cast<unsigned>(i));
            auto* cargo = dynamic_cast<KVEShipCargoModel*>(row);
            auto* listed = dynamic_cast<KVEResourcesByResourceModel*>(row);
            const int id = cargo != nullptr ? cargo->getCargoTypeId() : listed != nullptr ? listed->getId() : -1;
            index = id == resource ? i : index;
        }
        if (index < 0) {
            ADD_FAILURE() << "the good's row";
            return nullptr;
        }
        touchRow(screen, index);
        return screen;
    }
};

// Every note of the detail panel shows its icon: the faction's banner on a
// rumour note, the conflict's icon on a Trade War, the contact mark on a rare
// good at home, and the trade mark on the market line.
TEST_F(ExchangeNotesTest, DetailNotesCarryTheirIcons)
{
    // One landing holds every case: an embargo, a Trade War against the
    // hold's maker 4, and a rare good whose home is this quadrant.
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kSupplied, 6.5}, {kDemanded, -6.0}, {kRareGood, -5.0}});
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
         std::to_string(zone) + ", 3, 190, 400, 1);");
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2) VALUES (4, 3, 100, 9999, 2, 0, 0);");
    exec("INSERT INTO map.MapResourceQuadrant (quadrantId, resourceId) VALUES (" + std::to_string(quadrantId) +
         ", " + std::to_string(kRareGood) + ");");
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kDemanded) + ", 4, 5, 5), (" + std::to_string(ship) + ", " +
         std::to_string(kRareGood) + ", 0, 5, 5);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    const std::vector<std::string> names = {"small_banner_3.png", "icon_prop_trade.png", "icon_conflict_tradewar.png",
                                            conflictIcon(2), "icon_prop_icon_contact_utr.png"};
    struct Case {
        const char* name;
        bool sellScreen;
        int resource;
        std::vector<std::string> icons;
    } cases[] = {
        {"an embargo on the buy panel", false, kSupplied, {"small_banner_3.png", "icon_prop_trade.png"}},
        {"a Trade War against the maker on the sell panel", true, kDemanded,
         {"icon_conflict_tradewar.png", conflictIcon(2), "icon_prop_trade.png"}},
        {"a rare good in its home quadrant", true, kRareGood, {"icon_prop_icon_contact_utr.png", "icon_prop_trade.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVZoneExchangeBase* screen = openWithGoodTouched(hub, c.sellScreen, c.resource);
        ASSERT_NE(screen, nullptr);
        const std::vector<std::string> shown = iconsOf(screen, names);
        for (const std::string& icon : c.icons) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), icon), shown.end()) << icon;
        }
    }
}


// On the Market Demand tab the market line names where a good comes from; a
// rare good comes from contacts in its quadrant of origin.
TEST_F(ExchangeNotesTest, TheDemandTabNamesTheSuppliersOfARareGood)
{
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kDemanded, -6.0}, {kRareGood, -5.0}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(pressExchange(hub, 9));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->getDemandTab(), nullptr);
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(buy->getDemandTab(), "the Market Demand tab"));
    ASSERT_NE(buy->getMarketMode(), 1) << "Market Demand, not Purchase Cargo";
    const struct {
        int resource;
        std::string starts;
    } cases[] = {
        {kRareGood, "Supplied by Contacts. When selling Rare Trade Goods, you will gain Rep with the local Faction "
                    "and increase the Influence of Contacts in their quadrant of origin."},
        {kDemanded, "Supplied by "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        int index = -1;
        for (int i = 0; i < buy->getRowCount(); ++i) {
            auto* good = dynamic_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(static_cast<unsigned>(i)));
            index = good != nullptr && good->getId() == c.resource ? i : index;
        }
        ASSERT_GE(index, 0);
        if (buy->getSelectedRow() != -1) {
            touchRow(buy, buy->getSelectedRow());
        }
        touchRow(buy, index);
        std::vector<std::string> market;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (node == nullptr) {
                return;
            }
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                const std::string text = label->getString() != nullptr ? label->getString() : "";
                if (text.rfind("Supplied by", 0) == 0) {
                    market.push_back(text);
                }
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(buy->getDetailContent());
        ASSERT_EQ(market.size(), 1u);
        EXPECT_EQ(market[0].rfind(c.starts, 0), 0u) << market[0];
    }
}

// On the Market Demand tab of a town that wants grain, the grain's market
// line names the farms that supply it, as its own description says.
TEST_F(ExchangeNotesTest, GrainWantedInATownIsSuppliedByFarms)
{
    constexpr int kGrain = 15;
    setTurn(200);
    const int zone = landIn(1, 3, 20);
    setEconomy(zone, {{kGrain, -6.0}});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    ASSERT_TRUE(sgtest::pressDrawn(exchangeButton(hub, 9), "the exchange's Buy button"));
    auto* buy = openScreenOf<KVZoneExchangeBuy>(hub);
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(buy->getDemandTab(), nullptr);
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(buy->getDemandTab(), "the Market Demand tab"));
    int index = -1;
    for (int i = 0; i < buy->getRowCount(); ++i) {
        auto* good = dynamic_cast<KVEResourcesByResourceModel*>(buy->getRows()->objectAtIndex(static_cast<unsigned>(i)));
        index = good != nullptr && good->getId() == kGrain ? i : index;
    }
    ASSERT_GE(index, 0) << "the town wants grain";
    if (buy->getSelectedRow() != -1 && buy->getSelectedRow() != index) {
        touchRow(buy, buy->getSelectedRow());
    }
    if (buy->getSelectedRow() != index) {
        touchRow(buy, index);
    }
    sgtest::DrawnControl shown;
    EXPECT_TRUE(sgtest::findDrawnCaption(buy->getDetailContent(), "Supplied by Farming Zones with Trade Law 6 or less.",
                                         &shown));
}

// The verdict of the legal exchange gives the good's legality against the
// trade law, and the permit a good needs, as caption rows: the caption in
// white and its value beside it in blue, on the buy and the sell panel.
TEST_F(ExchangeNotesTest, LegalityAndPermitStandBesideTheirCaptions)
{
    const int zone = landIn(1, 3, 20);
    // A supplied good that needs a permit (the most legal of them, so that
    // the buy list keeps it), and one that needs none. The catalogue's
    // legality and permit of each good, kept past the frame.
    std::map<int, std::pair<int, int>> catalogue;
    int permitId = -1;
    {
        sg::SGArray* rows = gamedb::readResourcesByResources(*databases().save, 1);
        ASSERT_NE(rows, nullptr);
        for (unsigned i = 0; i < rows->count(); ++i) {
            auto* good = dynamic_cast<KVEResourcesByResourceModel*>(rows->objectAtIndex(i));
            if (good == nullptr) {
                continue;
            }
            catalogue[good->getId()] = {good->getLegal(), good->getPermit()};
            if (good->getPermit() > 0 && good->getId() != kSupplied && good->getId() != kDemanded &&
                (permitId == -1 || good->getLegal() > catalogue[permitId].first)) {
                permitId = good->getId();
            }
        }
    }
    ASSERT_NE(permitId, -1) << "the catalogue has a good that needs a permit";
    setEconomy(zone, {{kSupplied, 6.5}, {permitId, 5.0}, {kDemanded, -6.0}});
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(permitId) + ", 3, 5, 5);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    const int law = hub->effectiveTradeLawRating();
    const auto blueLabel = [](const sg::SGNode* node) {
        auto* label = dynamic_cast<const sg::SGLabelBMFont*>(node);
        return label != nullptr && std::string(label->getFntFile()) == "fonts/kv2_body_small_blue.fnt";
    };
    const auto whiteLabel = [](const sg::SGNode* node) {
        auto* label = dynamic_cast<const sg::SGLabelBMFont*>(node);
        return label != nullptr && std::string(label->getFntFile()) == "fonts/kv2_body_small_white.fnt";
    };
    const struct {
        const char* name;
        bool sellScreen;
        int resource;
        bool permitRow;
    } cases[] = {
        {"a supplied good on the buy panel", false, kSupplied, false},
        {"a permit good on the buy panel", false, permitId, true},
        {"a permit good on the sell panel", true, permitId, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVZoneExchangeBase* screen = openWithGoodTouched(hub, c.sellScreen, c.resource);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(catalogue.count(c.resource), 1u);
        const auto [legal, permit] = catalogue[c.resource];
        frame();
        sgtest::DrawnControl drawn;
        ASSERT_TRUE(sgtest::findDrawnCaption(screen, "Legality:", &drawn));
        EXPECT_TRUE(whiteLabel(drawn.node)) << "the caption's font";
        ASSERT_TRUE(sgtest::findDrawnCaption(
            screen, std::to_string(legal) + " vs. " + std::to_string(law) + " Trade Law", &drawn));
        EXPECT_TRUE(blueLabel(drawn.node)) << "the value's font";
        if (c.permitRow) {
            ASSERT_TRUE(sgtest::findDrawnCaption(screen, "Permit:", &drawn));
            EXPECT_TRUE(whiteLabel(drawn.node));
            ASSERT_TRUE(sgtest::findDrawnCaption(screen,
                                                 std::string(traderRankTitle(permit)) + "'s (Rank " +
                                                     std::to_string(permit) + ")",
                                                 &drawn));
            EXPECT_TRUE(blueLabel(drawn.node));
        } else {
            EXPECT_FALSE(sgtest::findDrawnCaption(screen, "Permit:", &drawn)) << "a good without a permit";
        }
    }
}

// The trade controls of a detail panel: a clear spacer parts the slider from
// the price holder, and the trade button shows its own picture for the state
// it is in, the disabled one when the sale is refused.
TEST_F(ExchangeNotesTest, TradeControlsStandApartAndShowWhetherTheyMayBeUsed)
{
    const int zone = landIn(1, 3, 20);
    // A good made by a faction at Trade War with the world's: its sale is
    // refused.
    setEconomy(zone, {{kSupplied, 6.5}, {kDemanded, -6.0}});
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2) VALUES (4, 3, 100, 9999, 2, 0, 0);");
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
         std::to_string(ship) + ", " + std::to_string(kDemanded) + ", 4, 5, 5), (" + std::to_string(ship) + ", " +
         std::to_string(kSupplied) + ", 0, 5, 5);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    tick(0.3f);
    const struct {
        const char* name;
        bool sellScreen;
        int resource;
        const char* button;
    } cases[] = {
        {"a purchase", false, kSupplied, "btn_purchase_normal.png"},
        {"a sale", true, kSupplied, "btn_sell_normal.png"},
        {"a sale refused by a Trade War", true, kDemanded, "btn_sell_disabled.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVZoneExchangeBase* screen = openWithGoodTouched(hub, c.sellScreen, c.resource);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->getSlider(), nullptr);
        ASSERT_NE(screen->getPriceLabel(), nullptr);
        sg::SGNode* holder = screen->getPriceLabel()->getParent();
        ASSERT_NE(holder, nullptr);
        // The spacer lies between the slider and the holder.
        sg::SGSprite* spacer = nullptr;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (auto* sprite = dynamic_cast<sg::SGSprite*>(node);
                sprite != nullptr && !frameOf(sprite, {"small_clear_button2.png"}).empty()) {
                spacer = sprite;
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(screen->getDetailContent());
        ASSERT_NE(spacer, nullptr) << "the clear spacer";
        const auto top = [](sg::SGNode* node) {
            return node->convertToWorldSpace(sg::SGPoint(0, node->getContentSize().height)).y;
        };
        const auto bottom = [](sg::SGNode* node) { return node->convertToWorldSpace(sg::SGPoint(0, 0)).y; };
        EXPECT_LE(top(spacer), bottom(screen->getSlider()->getParent()) + 0.5f) << "below the controls";
        EXPECT_GE(bottom(spacer), top(holder) - 0.5f) << "above the price holder";
        // The picture the trade button shows.
        sg::SGMenuItemSprite* button = firstItem(holder);
        ASSERT_NE(button, nullptr);
        sg::SGNode* shown = button->isEnabled() ? button->getNormalImage() : button->getDisabledImage();
        auto* picture = dynamic_cast<sg::SGSprite*>(shown);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(frameOf(picture, {"btn_purchase_normal.png", "btn_sell_normal.png", "btn_sell_disabled.png"}),
                  c.button);
    }
}

}  // namespace
