// Rumours a contact sells: salvage, economic and recruitment rumours the
// captain does not know yet, learned, extended and plotted as a waypoint.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/SGInteger.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "labels/SGLabelBMFont.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVButtonCaption.h"
#include "ui/KVELinearLayer.h"

namespace {

struct RumorServiceTexts {
    const char* title;
    const char* dialogTitle;
    const char* description;
    const char* learned;
};

RumorServiceTexts rumorServiceTexts(int kind)
{
    switch (kind) {
    case KVZoneContactDetails::kEconomicRumors:
        return {"Economic Rumors", "Learn Economic Rumors",
                "Word of major economic booms and busts and boiling trade tensions spread quickly through the "
                "Exchanges and for those captains looking to make a profit trading -- this intel is especially "
                "valuable.",
                "With the help of %s, we have learned of a new economic opportunity. %s"};
    case KVZoneContactDetails::kRecruitRumors:
        return {"Recruitment Rumors", "Learn Recruitment Rumors",
                "Word of major academy graduations, recruitment drives and the gathering of mercenary groups spread "
                "quickly through the Spice Halls and for those captains looking to recruit raw talent -- this intel "
                "is especially valuable.",
                "With the help of %s, we have learned of a new recruitment opportunity. %s"};
    default:
        return {"Salvage Rumors", "Learn Salvage Rumors",
                "Word of orbital wrecks, disasters and constructions spreads quickly and for those captains looking "
                "to make a profit -- this intel is especially valuable.",
                "With the help of %s, we have learned of a new salvage opportunity. %s"};
    }
}

bool isRumorService(int kind)
{
    return kind == KVZoneContactDetails::kSalvageRumors || kind == KVZoneContactDetails::kEconomicRumors ||
           kind == KVZoneContactDetails::kRecruitRumors;
}

// Bits 16..30 of the shared generator's next step, 0..199: how many turns
// past 400 a bought rumour is extended.
int rumorExtensionRoll() { return nextRandomValue() % 200; }

}  // namespace

int KVZoneContactDetails::unknownRumorCount(int kind)
{
    CCGGameDb* db = getGameDb();
    switch (kind) {
    case kSalvageRumors:
        return gamedb::countRumorPlanetUnknownOrbital(*db);
    case kEconomicRumors:
        return gamedb::countRumorZoneUnknownEconomic(*db);
    case kRecruitRumors:
        return gamedb::countRumorZoneUnknownRecruit(*db);
    default:
        return 0;
    }
}

KVELinearLayer* KVZoneContactDetails::buildRumorOffer(int kind)
{
    const RumorServiceTexts texts = rumorServiceTexts(kind);
    const int unknown = unknownRumorCount(kind);
    KVContactOfferLevels rules = levels();
    const int level = std::max(rules.currentOfferLevel(kind), 1);
    const int influence = rules.influenceRequired(kind, level);
    const int repRequired = rules.repRequired(kind, level);
    const int burn = rules.personalRepCost(kind, level);
    const int credits = rules.creditCost(kind, level);
    const int state = rules.offerAvailability(kind, level);
    const float w = static_cast<float>(offerPanelWidth);

    setOfferTitle(texts.title);
    KVELinearLayer* body = KVELinearLayer::create();
    body->addNode(createBodyLabel(texts.description, w, -1));
    body->addNode(createBodyLabel("Each additional level of the service reduces the cost of purchasing new Rumors.",
                                  w, -1));
    body->addNode(buildLevelTrack(kind));

    const std::string name = contact->getDisplayName();
    std::string note;
    int dialogKind = -kind;
    if (state == KVContactOfferLevels::kLacksEffectiveRep) {
        note = formatContactText("Our Effective Reputation is too low to convince %s to let us in on the latest %s.",
                                 name.c_str(), texts.title);
    } else if (state == KVContactOfferLevels::kLacksInfluence) {
        note = formatContactText("Only contacts with the right connections and Influence can get ahead of %s. We can "
                                 "help %s gain Influence through Missions or taking action in local Conflicts.",
                                 texts.title, name.c_str());
    } else if (credits > currentMoney()) {
        note = formatContactText("We lack the credits to convince %s to share %s with us.", name.c_str(), texts.title);
    } else if (state == KVContactOfferLevels::kLacksPersonalRep) {
        note = formatContactText("%s can only leak precious intel about %s to so many captains. Our relationship and "
                                 "Personal Reputation is not strong enough to warrant the valuable information.",
                                 name.c_str(), texts.title);
    } else if (unknown == 0) {
        note = formatContactText("There are no unknown %s to learn at this time.", texts.title);
    } else {
        dialogKind = kind;
    }
    body->addNode(
        showPurchaseDialog(dialogKind, credits, burn, repRequired, influence, 0, 0, texts.dialogTitle, note));
    return body;
}

void KVZoneContactDetails::purchaseRumor(int kind)
{
    if (!isRumorService(kind)) {
        return;
    }
    // The dialog may be stale: the level, the money and the rumours left are
    // taken again before anything is paid.
    KVContactOfferLevels rules = levels();
    const int level = std::max(rules.currentOfferLevel(kind), 1);
    const int state = rules.offerAvailability(kind, level);
    if (rules.creditCost(kind, level) > currentMoney()) {
        contactSays("You cannot afford that, Captain");
        return;
    }
    if (state == KVContactOfferLevels::kLacksEffectiveRep || state == KVContactOfferLevels::kLacksInfluence ||
        state == KVContactOfferLevels::kLacksPersonalRep || unknownRumorCount(kind) == 0) {
        contactSays("I have nothing for you, Captain.");
        return;
    }
    CCGGameDb* db = getGameDb();
    const RumorServiceTexts texts = rumorServiceTexts(kind);
    std::string learned;
    int planetId = -1;
    int turnEnding = 0;
    const bool done = runPurchase("rumor", [&] {
        std::string rumorText;
        if (kind == kSalvageRumors) {
            KVERumorPlanetModel* rumor = gamedb::readRumorPlanetOrbitalRandom(*db);
            if (rumor == nullptr || rumor->getId() <= 0) {
                throw std::runtime_error("the rumour is gone");
            }
            rumor->setCharacterKnows(1);
            turnEnding = rumor->getTurnEnding() + 400 + rumorExtensionRoll();
            rumor->setTurnEnding(turnEnding);
            gamedb::updateRumorPlanetToKnown(*db, rumor->getMapPlanetId());
            gamedb::updateRumorPlanetTurnEnding(*db, rumor->getId(), turnEnding);
            KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, rumor->getMapPlanetId());
            planetId = planet != nullptr ? planet->getId() : -1;
            rumorText = planetRumorText(rumor->getRumorType(), planet != nullptr ? planet->getName() : std::string());
        } else {
            KVERumorZoneModel* rumor = kind == kEconomicRumors ? gamedb::readRumorZoneRandomEconomic(*db)
                                                               : gamedb::readRumorZoneRandomRecruit(*db);
            if (rumor == nullptr || rumor->getId() <= 0) {
                throw std::runtime_error("the rumour is gone");
            }
            rumor->setCharacterKnows(1);
            turnEnding = rumor->getTurnEnding() + 400 + rumorExtensionRoll();
            rumor->setTurnEnding(turnEnding);
            gamedb::updateRumorZoneToKnown(*db, rumor->getMapZoneId());
            gamedb::updateRumorZoneTurnEnding(*db, rumor->getId(), turnEnding);
            KVEMapZoneModel* zone = gamedb::readMapZone(*db, rumor->getMapZoneId());
            KVEMapPlanetModel* planet =
                zone != nullptr && zone->getId() > 0 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
            planetId = planet != nullptr ? planet->getId() : -1;
            rumorText = zoneRumorText(rumor->getRumorType(), zone != nullptr ? zone->getName() : std::string());
        }
        learned = formatContactText(texts.learned, contact->getFullName().c_str(), rumorText.c_str());
        chargeOffer(kind, 0, 0, 0);
        if (KV2GameDataModel* data = getGameData()) {
            data->addTurns(2);
        }
        // Money and turn reach the save with the rumour, so that a captain
        // who leaves now has paid for what was learned.
        writeGameData();
    });
    if (!done) {
        return;
    }
    learnContactTrait();
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    buildServiceList();
    closeOfferView();

    // The result panel, shown in the offer view.
    const float w = static_cast<float>(offerPanelWidth);
    setOfferTitle("Rumor Uncovered");
    KVELinearLayer* body = KVELinearLayer::create();
    body->addNode(
        createTextBlock(learned.c_str(), w, -1, "fonts/kv2_body_small_white.fnt", 3, "icon_event_travel_rumor.png"));
    const int left = turnEnding - currentTurn();
    const std::string lasting =
        left <= 0 ? std::string("It is estimated that the Rumor will expire very soon.")
                  : formatContactText("It is estimated that the Rumor will last another %s.", formatDuration(left, true));
    body->addNode(createTextBlock(lasting.c_str(), w, -1, "fonts/kv2_body_small_blue.fnt", 3, "icon_prop_duration.png"));

    sg::SGMenuItemSprite* back =
        createButton("btn_minigameblue2_left", this, menu_selector(KVZoneContactDetails::onCloseButton), -1, true);
    captionedButton(back, "btn_text_backblue", sg::SGPoint(148, 40), 1);
    sg::SGMenuItemSprite* plot = createButtonWithHover(
        "btn_minigameblue2_right", this, menu_selector(KVZoneContactDetails::plotRouteToRumor), this, "",
        "Immediately set a waypoint to the Rumor location.", "");
    captionedButton(plot, "btn_text_waypoint", sg::SGPoint(72, 40), 1);
    if (plot != nullptr) {
        plot->setUserObject(sg::SGInteger::create(planetId));
    }
    sg::SGMenu* buttons = sg::SGMenu::create(back, plot, nullptr);
    buttons->alignItemsHorizontallyWithPadding(0);
    buttons->setPosition(sg::SGPoint(w / 2, 20));
    buttons->setTouchPriority(-1025);
    buttons->setTag(kRumorButtonsTag);
    sg::SGNode* bar = sg::SGNode::create();
    bar->setContentSize(sg::SGSize(w, 70));
    if (auto* strip = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table9_menubar.png")) {
        strip->setContentSize(sg::SGSize(456, 58));
        strip->setPosition(sg::SGPoint(w / 2, 26));
        bar->addChild(strip);
    }
    bar->addChild(buttons, 1);
    body->addNode(bar);
    showOfferBody(body);
}

void KVZoneContactDetails::plotRouteToRumor(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* carried = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (carried == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, carried->getValue());
    KVEMapQuadrantModel* quadrant = planet != nullptr && planet->getId() > 0
                                        ? gamedb::readMapQuadrantByRegion(*db, planet->getRegionId())
                                        : nullptr;
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    int quadrants = -1;
    if (quadrant != nullptr && quadrant->getId() > 0 && turns != nullptr) {
        // A search that finds no route leaves the course as it was.
        KVESavepoint savepoint(*db->getDb(), "rumor_route");
        quadrants = turns->buildQuadrantPath(quadrant->getId(), planet->getWorldId(), 0);
        if (quadrants >= 1) {
            savepoint.release();
        }
    }
    if (quadrants < 1) {
        showNotice("No route to the affected system could be found.");
        return;
    }
    regionMap->travelToWaypoint(false);
    showNotice(quadrants == 1 ? std::string("Plotted route within quadrant to affected system")
                              : formatContactText("Plotted route to affected system %d jumps away", quadrants - 1));
    buildServiceList();
    closeOfferView();
}
