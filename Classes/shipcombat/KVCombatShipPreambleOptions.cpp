// The orders tab of the encounter: the offers the other ship's disposition
// and captain allow, their prices and texts, the crew's encounter talents and
// the contact report above the table.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVEncounterRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Talents.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVKindIcons.h"
#include "rules/KVTextFormat.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindFaction.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr int kOptionsUncompromising = 172;
constexpr int kOptionsHyperwarpTalent = 215;
constexpr int kOptionsRetreatOnlyTalent = 80;
constexpr int kOptionsNoSpyTalent = 101;
constexpr int kOptionsJumpTalent = 291;
constexpr int kOptionsDisengageResult = 14;

template <typename... Args>
std::string optionsText(const char* format, Args... args)
{
    return formatText(format, args...);
}

}  // namespace

void KVCombatShipPreamble::buildCommands()
{
    KVEGameCombatPendingModel* row = pending();
    KVMapShipSprite* own = playerShip();
    if (row == nullptr || own == nullptr || enemyShipSprite == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVRegionMap* map = getRegionMap();
    const int ai = row->getAiType();
    KVEGameCharacterModel* enemyCaptain = enemyShipSprite->getCaptain();
    const int captainFaction = enemyCaptain != nullptr ? enemyCaptain->getFactionId()
                                                       : enemyShipSprite->getGameShip()->getFactionId();
    KVEShipComponentModel* enemySummary = enemyShipSprite->getShipSummary();
    const int mass = enemySummary != nullptr ? enemySummary->getMass() : 0;

    // 1. Reset.
    if (getHoverLayer() != nullptr) {
        getHoverLayer()->removeHoversWithTag(0);
    }
    if (ordersPage != nullptr) {
        ordersPage->removeChildByTag(kScannerTag, true);
    }
    if (hud != nullptr) {
        hud->buildFooter(KVRegionMapHudEverywhere::kHostInert, money());
    }
    rows->removeAllObjects();
    talents->removeAllObjects();

    // 2. Scanner line, new digits on every rebuild.
    const int a = randomBelow(10);
    const int b = randomBelow(3);
    scannerText = optionsText("Arc scanner contact; mass %d, range 3%d%d,000 ", mass, b, a);
    attitudeText.clear();

    // 3. Mission warning.
    if (row->getMissionStepId() > 0) {
        addRow("Mission Battle!",
               "This risky combat is tied into the success or failure of a mission we have committed to complete. We "
               "must win this combat by any means necessary to complete the mission step.",
               "clist_result_missionwarning.png", kCommandRow, kFight, true);
    }

    // 4. Prices.
    const KVEncounterPrices prices =
        encounterPrices(enemyCaptain != nullptr ? enemyCaptain->getLevel() : 1, ai, mass, captainFaction);
    bribePrice = prices.bribe;
    tributePrice = prices.tribute;

    // 5. Fight.
    std::string fightText = "Close to combat range! All crew must report immediately to their stations. ";
    KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    if (captainFaction == 0) {
        fightText += "Independents are not unified or organized in any way, so joining in battle with one of their "
                     "ships will not cause any reputation damage.";
    } else if (captainFaction == kEncounterXenoA || captainFaction == kEncounterXenoB) {
        fightText += optionsText("Destroying xeno menace in battle can improve our reputation with %s who control this "
                                 "quadrant.",
                                 factionName(quadrantFaction));
    } else if (captainFaction == quadrantFactionRank->getFactionId() ||
               (ai != kEncounterSmuggler && ai != kEncounterPirate)) {
        fightText += optionsText("Going to battle will damage our reputation with %s.", factionName(captainFaction));
    } else {
        fightText += optionsText("Defeating this %s will improve our reputation with %s while damaging our reputation "
                                 "with %s.",
                                 professionName(ai), factionName(quadrantFactionRank->getFactionId()),
                                 factionName(captainFaction));
    }
    addRow("Fight", fightText, "clist_result_attack.png", kCommandRow, kFight, false);

    // 6. Talents ready for this kind of captain, then those of every encounter.
    const int turn = currentTurn();
    const int ownShipId = own->getGameShip() != nullptr ? own->getGameShip()->getId() : own->getShipId();
    const KVEncounterTalentActions actions = encounterTalentActions(ai);
    for (int action : {actions.first, actions.second, kEncounterTalentAction}) {
        if (action <= 0) {
            continue;
        }
        if (sg::SGArray* ready = gamedb::readShipTalentsByAction(*db, turn, action, ownShipId)) {
            for (unsigned i = 0; i < ready->count(); ++i) {
                talents->addObject(ready->objectAtIndex(i));
            }
        }
    }

    // 7. Disposition and attitude.
    const int current = disposition();
    const KVEncounterAttitude attitude = encounterAttitude(current, ai, captainFaction);
    scannerText += attitude.scannerSuffix;
    attitudeText = attitude.sentence;
    bool surrenderOffered = attitude.surrender;
    const bool retreatOffered = attitude.retreat;
    bool bribeOffered = attitude.bribe;

    // 8. At most three tributes; none from a ship that pays nothing.
    bool tributeOffered = attitude.tributePossible && tributeCount < 3 && tributePrice > 0;

    // 9. The talent filter: sorted, then walked from the back, one talent
    // per type surviving.
    std::vector<KVETalentModel*> sorted;
    for (unsigned i = 0; i < talents->count(); ++i) {
        if (auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i))) {
            sorted.push_back(talent);
        }
    }
    std::sort(sorted.begin(), sorted.end(), KVLayerCommandList::compareTalents);
    sg::SGArray* kept = sg::SGArray::create();
    for (KVETalentModel* talent : sorted) {
        kept->addObject(talent);
    }
    std::map<int, int> typeCounts;
    std::map<int, bool> typeSeen;
    const bool enemyIsStoryCaptain = enemyCaptain != nullptr && enemyCaptain->getStoryCharacterId() > 0;
    for (int i = static_cast<int>(kept->count()) - 1; i >= 0; --i) {
        auto* talent = static_cast<KVETalentModel*>(kept->objectAtIndex(static_cast<unsigned>(i)));
        const int type = talent->getTalentType();
        const bool ruledOut =
            (retreatOffered && (type == kOptionsHyperwarpTalent || type == kOptionsJumpTalent ||
                                type == kOptionsNoSpyTalent)) ||
            (!retreatOffered && type == kOptionsRetreatOnlyTalent) ||
            (type == kOptionsNoSpyTalent && ai == kEncounterSpy) ||
            (talent->getResultType() == kOptionsDisengageResult && enemyIsStoryCaptain &&
             type != kOptionsHyperwarpTalent);
        if (!ruledOut) {
            ++typeCounts[type];
        }
        if (ruledOut || typeSeen[type]) {
            const unsigned last = kept->count() - 1;
            if (static_cast<unsigned>(i) != last) {
                kept->replaceObjectAtIndex(static_cast<unsigned>(i), kept->objectAtIndex(last));
            }
            kept->removeObjectAtIndex(last);
            continue;
        }
        typeSeen[type] = true;
    }
    setTalents(kept);

    // 10. Talent rows.
    KVEShipComponentModel* ownSummary = own->getShipSummary();
    KVEShipDeckCompartmentModel* drive = own->getHyperwarpDrive();
    const int jumpCost = ownSummary != nullptr ? ownSummary->getJumpCost() : 0;
    const int fuel = own->getGameShip() != nullptr ? own->getGameShip()->getFuel() : 0;
    for (unsigned i = 0; i < kept->count(); ++i) {
        auto* talent = static_cast<KVETalentModel*>(kept->objectAtIndex(i));
        std::string text = optionsText("%s.", talent->getTalentName2().c_str());
        bool disabled = false;
        if (talent->getTalentType() == kOptionsHyperwarpTalent && drive != nullptr && drive->getComponentDamage() > 60) {
            text = optionsText("We are unable to engage our damaged %d%% Hyperwarp Drive to escape.",
                               drive->getComponentDamage());
            disabled = true;
        } else if (talent->getTalentType() == kOptionsHyperwarpTalent && fuel < jumpCost) {
            text = optionsText("We are unable to engage our Hyperwarp Drive without %d Fuel to escape.", jumpCost);
            disabled = true;
        }
        KVEGenericTableItem* item = addRow(talent->getTalentName(), text, talent->getPngPath(), kTalentRow, 0, disabled);
        item->setValue3(static_cast<int>(i));
        item->setCount(typeCounts[talent->getTalentType()]);
    }

    // 11. What has happened closes offers.
    for (unsigned i = 0; i < encounterResults->count(); ++i) {
        auto* line = static_cast<KVEGenericTableItem*>(encounterResults->objectAtIndex(i));
        if (line->getValue2() == kNoTributeLine) {
            tributeOffered = false;
        } else if (line->getValue2() == kTributePaidLine) {
            bribeOffered = false;
            surrenderOffered = false;
        }
    }

    // 12. Engines.
    const bool enginesOut = ownSummary == nullptr || ownSummary->getShipEngineId() <= 0;
    if (enginesOut) {
        surrenderOffered = true;
        bribeOffered = false;
        tributeOffered = false;
    }
    if (enginesOut || retreatOffered) {
        // 13. Acknowledge.
        if (current >= 2) {
            addRow("Acknowledge",
                   "Sending a hailing salute, we will acknowledge the friendly ship and our faction allegiances. We "
                   "will pause to trade details about travel conditions in the void, other ships spotted in the area, "
                   "and the latest news. We will gain Rep across Alliances but may lose across other Conflicts.",
                   "clist_result_success.png", kCommandRow, kAcknowledge, false);
        }
        // 14. Retreat.
        if (!enginesOut) {
            std::string text = "We can retreat without hailing, sharing any information or getting any closer.";
            if (current > 0) {
            } else if (captainFaction == 0) {
                text += " As they are indies, we will suffer no Reputation loss.";
            } else if (enemyCaptain != nullptr && enemyCaptain->getFaceId() >= 100) {
                text += " However, the captain has scanned us and will disparage our reputation with her faction.";
            } else {
                text += " However, the captain has scanned us and will disparage our reputation with his faction.";
            }
            addRow("Retreat", text, "clist_result_leave.png", kCommandRow, kRetreat, false);
        }
    }

    // 15. Bribe.
    if (bribeOffered) {
        std::string note;
        switch (captainFaction) {
        case 3: note = "This is an expensive bribe -- beware bargaining with a Razizad in the dark! "; break;
        case 1: note = "This is an expensive bribe -- prices are always higher with Ve Zevivo! "; break;
        case 6:
            note = "Steel Song are especially formidable and demanding -- this will be an expensive bribe! ";
            break;
        case 0: note = "Luckily, Indies are just trying to survive -- this is a cheap bribe. "; break;
        default: break;
        }
        if (captainFaction == 6 && ai == kEncounterBountyHunter) {
            addRow("Steel Song Honor",
                   "Steel Song Bounty Hunters are famous for their staunch adherence to a code of honor. They never "
                   "accept bribes.",
                   "clist_result_tribute.png", kCommandRow, kBribe, true);
        } else if (money() >= bribePrice) {
            addRow("Bribe",
                   optionsText("%sPaying a bribe of %s will convince the captain to erase this encounter from the logs "
                               "and avoid tarnishing our reputation with %s.",
                               note.c_str(), formatMoney(bribePrice), factionName(captainFaction)),
                   "clist_result_tribute.png", kCommandRow, kBribe, false);
        } else {
            addRow("Cannot Afford Bribe",
                   optionsText("%sIf we could afford a bribe of %s, we could have reduced reduced the tension and "
                               "hostility.",
                               note.c_str(), formatMoney(bribePrice)),
                   "clist_result_tribute.png", kCommandRow, kBribe, true);
        }
    }

    // 16. Tribute.
    if (tributeOffered) {
        if (prices.pirateRefusal) {
            addRow("Pirate Pride",
                   "Pirates prowl the void looking for weaker ships to extort or merchants to loot. Pirate captains "
                   "never give tribute for fear of looking weak.",
                   "clist_result_bribe.png", kCommandRow, kTribute, true);
        } else {
            const std::string note1 =
                captainFaction == 0
                    ? "Indigent Indie captains have few credits to rub together -- we will not get much. "
                    : "";
            std::string note2;
            if (captainHasTrait(kOptionsUncompromising)) {
                KVEGameCharacterModel* captain = own->getCaptain();
                note2 = optionsText("%s's Uncompromising Trait has doubled the price of the tribute.",
                                    captain != nullptr ? captain->getDisplayName().c_str() : "");
                tributePrice *= 2;
            }
            addRow("Demand Tribute",
                   optionsText("%sOut here in the void, the law is malleable. We will demand the other ship hand over "
                               "%s as a tithe to gain 'our protection'. %s",
                               note1.c_str(), formatMoney(tributePrice), note2.c_str()),
                   "clist_result_bribe.png", kCommandRow, kTribute, false);
        }
    }

    // 17. Surrender.
    if (surrenderOffered) {
        std::string text;
        if (current <= -3 && enginesOut) {
            text = "Our engines are offline. With our ship so damaged, we are at the mercy of a hostile Captain.";
        } else if (current <= -3) {
            text = "We can still our engines and allow the ship to approach. We will be at the mercy of a hostile "
                   "Captain. " +
                   surrenderDescription();
        } else if (enginesOut) {
            text = "Our engines are destroyed, we cannot stop the ship's approach. They will board and search our ship.";
        } else {
            text = "We can still our engines and allow the ship to approach. " + surrenderDescription();
        }
        addRow(surrenderTitle(), text, "clist_result_surrender.png", kCommandRow, kSurrender, false);
    }

    // 18. The table, with what has happened below the offers.
    for (unsigned i = 0; i < encounterResults->count(); ++i) {
        rows->addObject(encounterResults->objectAtIndex(i));
    }
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();

    // 19. The contact report.
    const int shipFaction = enemyShipSprite->getGameShip()->getFactionId();
    const int base = row->getHostilityIndex();
    if (current == base) {
        scannerText += optionsText("\n \nTarget is %s, identifying as %s. \n \nContact disposition appears %s (%d). %s",
                                   factionName(shipFaction), professionName(ai), relationWord(current), current,
                                   attitudeText.c_str());
    } else {
        scannerText += optionsText("\n \nTarget is %s, identifying as %s. \n \nContact disposition is %s (%d), "
                                   "modified from their base disposition of %s (%d). %s",
                                   factionName(shipFaction), professionName(ai), relationWord(current), current,
                                   relationWord(base), base, attitudeText.c_str());
    }
    redrawContactPanel();
}

void KVCombatShipPreamble::redrawContactPanel()
{
    // The report stands at the top of the orders tab, in the box above its
    // table, below the frame's title and tabs, and goes with the tab.
    if (ordersPage == nullptr) {
        return;
    }
    for (int tag : {6640, 6641, 6642, 6643, 6644, 6645, 6646, 6651, 6652}) {
        ordersPage->removeChildByTag(tag, true);
    }
    const float w = tableSize.x;
    const float h = tableSize.y;
    auto place = [this](sg::SGNode* node, SGPoint anchor, SGPoint at, int tag) {
        if (node == nullptr) {
            return;
        }
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        if (tag >= 0) {
            node->setTag(tag);
        }
        ordersPage->addChild(node, 2);
    };
    if (auto* left = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_2.png")) {
        left->setContentSize(SGSize(90.0f, 120.0f));
        place(left, SGPoint(0.0f, 1.0f), SGPoint(5.0f, h - 13.0f), 6651);
    }
    if (auto* right = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_2.png")) {
        right->setContentSize(SGSize(250.0f, right->getContentSize().height));
        right->setScaleY(1.1f);
        place(right, SGPoint(1.0f, 1.0f), SGPoint(w - 10.0f, h - 13.0f), 6652);
    }
    const int shipFaction = enemyShipSprite->getGameShip()->getFactionId();
    KVRegionMap* map = getRegionMap();
    KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    if (sg::SGSprite* banner =
            sg::SGSprite::createWithSpriteFrameName(factionBannerImage(quadrant != nullptr ? quadrant->getFactionId() : 0))) {
        banner->setScale(0.4f);
        place(banner, SGPoint(0.0f, 1.0f), SGPoint(30.0f, h - 20.0f), 6641);
        if (getHoverLayer() != nullptr) {
            getHoverLayer()->addHover(banner, KVHoverLateBindFaction::create(quadrantFactionRank->getFactionId(), map));
        }
    }
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(shipFaction))) {
        banner->setScale(0.4f);
        place(banner, SGPoint(1.0f, 1.0f), SGPoint(w - 20.0f, h - 20.0f), 6642);
        if (getHoverLayer() != nullptr) {
            getHoverLayer()->addHover(banner, KVHoverLateBindFaction::create(shipFactionRank->getFactionId(), map));
        }
    }
    KVEShipTypeModel* type = enemyShipSprite->getShipType();
    if (type != nullptr) {
        if (sg::SGSprite* picture = sg::SGSprite::create(type->getImagePath().c_str())) {
            picture->setScale(0.4f);
            picture->setFlipX(true);
            place(picture, SGPoint(1.0f, 1.0f), SGPoint(w - 80.0f, h - 20.0f), 6643);
        }
    }
    const int rep = quadrantFactionRank->getRep();
    place(createLabel(optionsText(rep > 0 ? "+%d Rep" : "%d Rep", rep).c_str(), -1.0f, -1,
                      "fonts/kv2_body_small_blue.fnt"),
          SGPoint(0.5f, 1.0f), SGPoint(50.0f, h - 100.0f), 6645);
    place(createLabel(factionShortName(shipFaction), 300.0f, -1, "fonts/kv2_body_small_blue.fnt"), SGPoint(0.0f, 0.0f),
          SGPoint(w - 250.0f, h - 35.0f), 6644);
    place(createLabel(professionName(pending()->getAiType()), 300.0f, -1, "fonts/kv2_body_small_blue.fnt"),
          SGPoint(1.0f, 0.0f), SGPoint(w - 15.0f, h - 130.0f), 6646);
    place(createLabel(scannerText.c_str(), w - 380.0f, kScannerTag, "fonts/kv2_body_small_white.fnt"),
          SGPoint(0.0f, 1.0f), SGPoint(110.0f, h - 12.0f), kScannerTag);
}
