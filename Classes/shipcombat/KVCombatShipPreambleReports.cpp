// The encounter's report tabs: the two ships side by side, and the standing,
// rumour and conflicts that weigh on the meeting. They write nothing.
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/MissionSegments.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kReportBodyFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kReportConflictFont = "fonts/kv2_body_yellow.fnt";
constexpr const char* kReportRedFont = "fonts/font_body_red.fnt";

template <typename... Args>
std::string reportText(const char* format, Args... args)
{
    return formatText(format, args...);
}

}  // namespace

void KVCombatShipPreamble::showTab(int tab)
{
    switch (tab) {
    case 1:
        if (ordersPage != nullptr) {
            ordersPage->setVisible(true);
        }
        if (getHoverLayer() != nullptr) {
            getHoverLayer()->setVisible(true);
        }
        break;
    case 2: buildShipReport(); break;
    case 3: buildPoliticsReport(); break;
    default: break;
    }
}

void KVCombatShipPreamble::buildShipReport()
{
    KVMapShipSprite* own = playerShip();
    KVEGameCombatPendingModel* combat = pending();
    if (own == nullptr || combat == nullptr || enemyShipSprite == nullptr) {
        return;
    }
    startReport();
    // The comparisons stand side by side in two columns, then the rest of
    // the page runs in one.
    KVELinearLayerColumns* page = KVELinearLayerColumns::create();
    addReportHeader(page, "Ship Comparison");
    own->applyStatCaps(true);
    enemyShipSprite->applyStatCaps(true);
    KVEShipEngineModel* enemyEngine = enemyShipSprite->getEngine();
    KVEShipEngineModel* ownEngine = own->getEngine();
    const int se = enemyEngine != nullptr ? enemyEngine->getShipSpeed() : 0;
    const int so = ownEngine != nullptr ? ownEngine->getShipSpeed() : 0;
    const double scale = getGameData() != nullptr ? getGameData()->getCombatScale() : 1.0;
    const int textWidth = static_cast<int>(tableSize.x - 20.0f);
    using Estimate = int (KVMapShipSprite::*)(bool, int) const;
    struct Comparison {
        Estimate ours;
        Estimate theirs;
        const char* icon;
        const char* win;
        const char* lose;
    };
    const Comparison comparisons[] = {
        {&KVMapShipSprite::estimateCombatValue2, &KVMapShipSprite::estimateCombatValue1, "icon_prop_acc.png",
         "Our ship's defenses outclass the enemy's attack accuracy.",
         "Our enemy's attack accuracy outclasses our ship's defenses."},
        {&KVMapShipSprite::estimateCombatValue1, &KVMapShipSprite::estimateCombatValue2, "icon_prop_defense.png",
         "Our attack accuracy outclasses the enemy's defenses.",
         "Our enemy's defenses outclass our ship's attack accuracy."},
        {&KVMapShipSprite::estimateCombatValue4, &KVMapShipSprite::estimateCombatValue4, "icon_prop_pilot.png",
         "Our range change capabilities outclass the enemy ship.",
         "Our enemy's range change capabilities outclass our ship."},
        {&KVMapShipSprite::estimateCombatValue5, &KVMapShipSprite::estimateCombatValue5, "icon_prop_navigation.png",
         "Our escape capabilities outclass the enemy ship.", "Our enemy's escape capabilities outclass our ship."},
        {&KVMapShipSprite::estimateCombatValue3, &KVMapShipSprite::estimateCombatValue3, "icon_prop_battle.png",
         "Our boarding capabilities outclass the enemy ship.", "Our enemy's boarding capabilities outclass our ship."},
    };
    auto addRow = [&](const std::string& text, const char* icon, bool win, int width, int column) {
        reportLines.push_back(text);
        if (sg::SGNode* block = createTextBlock(text.c_str(), static_cast<float>(width), -1,
                                                win ? kReportBodyFont : kReportRedFont, 3, icon)) {
            page->addNode(block, column);
        }
    };
    page->setColumnCount(2);
    page->setColumnsWidth(textWidth);
    const int halfWidth = (textWidth - 80) / 2;
    for (int row = 0; row < 5; ++row) {
        const Comparison& c = comparisons[row];
        if (row == 4) {
            page->resetLayout();
            page->setColumnCount(1);
        }
        const double ours = (own->*c.ours)(true, se);
        const double theirs = static_cast<double>((enemyShipSprite->*c.theirs)(true, so)) * scale;
        const bool win = ours > theirs;
        addRow(win ? c.win : c.lose, c.icon, win, row < 4 ? halfWidth : textWidth - 20, row < 4 ? row % 2 + 1 : -1);
    }
    const bool faster = so > se;
    addRow(faster ? "Our Engine Speed outclasses our enemy and grants a constant bonus at long Range (4 or 5)."
                  : "Our enemy's Engine Speed outclasses our ship's and levies a constant disadvantage at long Range (4 "
                    "or 5).",
           "icon_prop_speed.png", faster, textWidth - 20, -1);
    const bool nimbler = (ownEngine != nullptr ? ownEngine->getShipAgile() : 0) >
                         (enemyEngine != nullptr ? enemyEngine->getShipAgile() : 0);
    addRow(nimbler ? "Our Engine Agility outclasses our enemy and grants a constant bonus at short Range (1, 2, 3)."
                   : "Our enemy's Engine Agility outclasses our ship and levies a constant disadvantage at short Range "
                     "(1, 2, 3).",
           "icon_prop_agility.png", nimbler, textWidth - 20, -1);

    addReportHeader(page, "Enemy Ship");
    KVEGameShipModel* enemyRow = enemyShipSprite->getGameShip();
    KVEShipTypeModel* enemyType = enemyShipSprite->getShipType();
    addReportLine(page, reportText("The enemy ship is a %s (%s) with %d hull points.", enemyRow->getDisplayName().c_str(),
                             enemyType != nullptr ? enemyType->getShipTypeName().c_str() : "", enemyRow->getHull()));
    KVEGameCharacterModel* enemyCaptain = enemyShipSprite->getCaptain();
    const int ai = combat->getAiType();
    const int enemyCaptainHealth = enemyCaptain != nullptr ? enemyCaptain->getHealth() : 0;
    addReportLine(page, reportText("The enemy Captain is a level %d %s with %d hit points.",
                             enemyCaptain != nullptr ? enemyCaptain->getLevel() : 0,
                             ai >= 1 && ai <= 51 ? professionName(ai) : "ERROR", enemyCaptainHealth));
    sg::SGDictionary* enemyCrew = enemyShipSprite->getCrewMembers();
    addReportLine(page, reportText("The enemy ship has %d cargo and %d crew.\n\n ", enemyShipSprite->getCargoTotal(),
                             enemyCrew != nullptr ? static_cast<int>(enemyCrew->count()) : 0));

    addReportHeader(page, "Our Ship");
    KVEGameShipModel* ownRow = own->getGameShip();
    addReportLine(page, reportText("The ship has %d of %d hull points remaining.", ownRow->getHull(), ownRow->getHullMax()));
    KVEGameCharacterModel* captain = own->getCaptain();
    if (captain != nullptr) {
        addReportLine(page, reportText("The Captain is level %d and has %d of %d hit points.", captain->getLevel(),
                                 captain->getHealth(), captain->getMaxHealth()));
    }
    sg::SGDictionary* crew = own->getCrewMembers();
    addReportLine(page, reportText("We carry %d units of cargo and have %d crew aboard.", own->getCargoTotal(),
                             crew != nullptr ? static_cast<int>(crew->count()) : 0));

    sg::SGArray* compartments = own->getCompartments();
    for (bool destroyed : {true, false}) {
        addReportHeader(page, destroyed ? "Components Destroyed" : "Components Damaged");
        bool any = false;
        for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            if (c == nullptr) {
                break;
            }
            const int damage = c->getComponentDamage();
            if (destroyed ? damage >= 60 : damage >= 10 && damage < 60) {
                addReportLine(page, reportText(destroyed ? "%s is non-functional with %d%% damage."
                                                   : "%s is functional but %d%% damaged.",
                                         c->getComponentName().c_str(), damage));
                any = true;
            }
        }
        if (!any) {
            addReportLine(page, "None");
        }
    }

    CCGGameDb* db = getGameDb();
    addReportHeader(page, "Log Entries");
    sg::SGArray* logs = gamedb::readCaptainsLogs(*db, currentTurn());
    for (unsigned i = 0; logs != nullptr && i < logs->count(); ++i) {
        if (auto* entry = dynamic_cast<KVECaptainsLogModel*>(logs->objectAtIndex(i))) {
            addReportLine(page, entry->getLogEntry());
        }
    }
    if (logs == nullptr || logs->count() == 0) {
        addReportLine(page, "None");
    }

    addReportHeader(page, "Crew Injuries");
    bool injured = false;
    SGDICT_FOREACH(crew, element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        if (member == nullptr) {
            continue;
        }
        const int hp = member->getHealth();
        const int mp = member->getSpirit();
        const std::string displayName = member->getDisplayName();
        const char* name = displayName.c_str();
        if (hp < 50 && mp < 50) {
            addReportLine(page, reportText("%s is wounded and demoralized with %d HP and %d MP.", name, hp, mp));
        } else if (hp < 50) {
            addReportLine(page, reportText("%s is wounded, and has %d HP.", name, hp));
        } else if (mp < 50) {
            addReportLine(page, reportText("%s is demoralized, and has %d MP.", name, mp));
        } else {
            continue;
        }
        injured = true;
    }
    if (!injured) {
        addReportLine(page, "None");
    }

    addReportHeader(page, "Cargo Hold");
    sg::SGArray* cargo = gamedb::readShipCargos(*db, ownRow->getId());
    if (cargo == nullptr || cargo->count() == 0) {
        addReportLine(page, "The cargo hold is empty.");
    }
    for (unsigned i = 0; cargo != nullptr && i < cargo->count(); ++i) {
        auto* row = static_cast<KVEShipCargoModel*>(cargo->objectAtIndex(i));
        addReportLine(page, reportText("%d units of %s", row->getCargoCount(), resourceName(row->getCargoTypeId())));
    }

    addReportHeader(page, "Mission Cargo");
    sg::SGArray* items = gamedb::readGameMissionItems(*db);
    if (items == nullptr || items->count() == 0) {
        addReportLine(page, "No mission cargo.");
    }
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = static_cast<KVEGameMissionItemModel*>(items->objectAtIndex(i));
        const std::string carrier =
            item->getAgainstFactionId() == item->getFactionId()
                ? reportText("Carried for %s", factionName(item->getFactionId()))
                : reportText("Carried for %s against %s", factionName(item->getFactionId()),
                             factionName(item->getAgainstFactionId()));
        addReportLine(page, reportText("%s (%s)", item->getItemName().c_str(), carrier.c_str()));
    }
    finishReport(page);
}

void KVCombatShipPreamble::buildPoliticsReport()
{
    KVMapShipSprite* own = playerShip();
    KVRegionMap* map = getRegionMap();
    if (own == nullptr || map == nullptr || enemyShipSprite == nullptr) {
        return;
    }
    KVELinearLayer* page = startReport();
    addReportHeader(page, "Reputation");
    addReportHeader(page, "Ship");
    auto standing = [&](KVECharacterRankModel* rank, bool quadrant) {
        const int faction = rank->getFactionId();
        if (quadrant) {
            addReportLine(page, reportText("Our Reputation with %s, who rule this Quadrant, plays a major role in how any ship "
                                     "will respond to our presence. We're known as a %s to %s, with a Reputation of %d.",
                                     factionName(faction), reputationTitle(rank->getRep()), factionName(faction),
                                     rank->getRep()));
        } else {
            addReportLine(page, reportText("Our Reputation with this ship captain's faction can play a major role in how they "
                                     "respond to our presence. We're known as a %s to %s, with a Reputation of %d.",
                                     reputationTitle(rank->getRep()), factionName(faction), rank->getRep()));
        }
        if (rank->getPermit() >= 1) {
            addReportLine(page, reportText(quadrant ? "Our Velmorran's license includes a Trade Permit with %s, and they "
                                                "consider us a %s, with a Permit of Rank %d."
                                              : "Our charter includes a Trade Permit with %s, and they consider us a "
                                                "%s, with a Permit of Rank %d.",
                                     factionName(faction), traderRankTitle(rank->getPermit()), rank->getPermit()));
        }
        if (rank->getEdict() >= 1) {
            if (quadrant) {
                addReportLine(page, reportText("Our Velmorran's license includes a Death Warrant with %s, and they consider "
                                         "us a %s, with an Edict of Rank %d.",
                                         factionName(faction), hunterRankTitle(rank->getEdict(), faction),
                                         rank->getEdict()));
            } else {
                addReportLine(page, reportText("We bear a Death Warrant and are a known %s (%d) for %s.",
                                         hunterRankTitle(rank->getEdict(), faction), rank->getEdict(),
                                         factionName(faction)));
            }
        }
        if (rank->getRank() >= 1) {
            addReportLine(page, reportText(quadrant ? "We are decorated with the military rank of %s (%d) within the %s navy."
                                              : "We are decorated with the Military Rank of %s (%d) within the %s navy.",
                                     militaryRankTitle(rank->getRank(), factionRankTitleSet(faction)), rank->getRank(),
                                     factionName(faction)));
        }
    };
    standing(shipFactionRank, false);
    if (shipFactionRank->getFactionId() == quadrantFactionRank->getFactionId()) {
        addReportLine(page, "The Ship and the Quadrant are both operated by the same faction. Our reputation with them is all "
                      "that matters here.");
    } else {
        addReportHeader(page, "Quadrant");
        standing(quadrantFactionRank, true);
    }

    KVERumorQuadrantModel* rumor = map->getQuadrantRumor();  // null or id -1: none
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    if (rumor == nullptr || rumor->getId() == -1) {
        addReportHeader(page, "No Rumors");
        addReportLine(page, "No rumors are having any impact on this encounter.");
    } else {
        addReportHeader(page, reportText("Rumor: %s", quadrantRumorName(rumor->getRumorType())));
        addReportLine(page, "The current events in a Quadrant can have a major impact on the hostility of ships operating in "
                      "the area.");
        addReportLine(page, quadrantRumorText(rumor->getRumorType(), quadrant != nullptr ? quadrant->getName() : ""));
    }

    addReportHeader(page, "Conflicts");
    const int s = enemyShipSprite->getGameShip()->getFactionId();
    sg::SGArray* conflicts = gamedb::readGameConflictsByFaction(*getGameDb(), s);
    for (unsigned i = 0; conflicts != nullptr && i < conflicts->count(); ++i) {
        auto* conflict = static_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(i));
        const int other = conflict->getFactionId() == s    ? conflict->getFactionId2()
                          : conflict->getFactionId2() == s ? conflict->getFactionId()
                                                           : 0;
        addReportLine(page, reportText("This %s ship is involved in a %s with %s.", factionShortName(s),
                                 conflictName(conflict->getConflictType()), factionShortName(other)));
    }
    KVEGameCharacterModel* captain = own->getCaptain();
    const int p = captain != nullptr ? captain->getFactionId() : 0;
    if (s == p) {
        addReportHeader(page, "Same Faction");
        addReportLine(page, "We are flying under the same faction as this ship, therefore no Conflicts apply.");
    } else {
        addReportHeader(page, "Captain Conflicts");
        if (shipFactionConflict->getId() > 0) {
            addReportLine(page, "These political intrigues exist between the captain and the other ship's faction.");
            addReportLine(page, conflictName(shipFactionConflict->getConflictType()), kReportConflictFont);
        } else {
            addReportLine(page, "There are no political intrigues between the factions of our two ships.");
        }
    }
    const int f = quadrant != nullptr ? quadrant->getFactionId() : 0;
    if (f == p) {
        addReportHeader(page, "Home Faction");
        addReportLine(page, "We are flying in the territory of our declared faction, therefore no Conflicts apply.");
    } else {
        addReportHeader(page, "Quadrant Conflicts");
        if (quadrantFactionConflict->getId() > 0) {
            addReportLine(page, "These political intrigues exist between the quadrant's faction and the our captain's "
                          "heritage faction.");
            addReportLine(page, conflictName(quadrantFactionConflict->getConflictType()), kReportConflictFont);
        } else {
            addReportLine(page, "There are no political intrigues involving the quadrant's faction.");
        }
    }
    finishReport(page);
}
