// The zone panel on the right of the hub: the zone's rumour in the event
// list, its ratings, the known contacts with the best discount each service
// gets, the missions that ran out settled with their losses, and the mission
// steps due here; on its first run also the HUD bar, the officers' box and
// the bookmark star.
#include <algorithm>
#include <string>

#include "base/SGInteger.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/Bookmarks.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/ZoneRumors.h"
#include "extensions/SGScale9Sprite.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudEventList.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVZoneTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "director/SGLog.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelOrBlank.h"
#include "zone/KVZone.h"

namespace {

// A key's position is also its slot in discounts and discountSources: key 33 stands third, so its
// best discount is kept in slot 2. Reordering the keys moves the discounts to other slots.
constexpr std::array<int, 7> kPanelDiscountKeys{32, 31, 33, 34, 35, 36, 40};

// A line of a contact's or a mission step's card, centred at x 225 of the
// card; the card's picture is wide enough for the longest line a card shows.
sg::SGLabelBMFont* addCardLine(sg::SGNode* card, const std::string& text, const char* font, float y)
{
    // A label that cannot be made gives null and adds nothing to the card, so callers that want to
    // tag the line must test the result.
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), font);
    if (label == nullptr) {
        return nullptr;
    }
    // The anchor is the middle of the bottom edge, so y is where the text stands and lines of
    // different lengths stay centred.
    label->setAnchorPoint(sg::SGPoint(0.5f, 0));
    label->setPosition(sg::SGPoint(225, y));
    card->addChild(label);
    return label;
}

// The tag of a mission step card's due line.
constexpr int kDueLineTag = 26;

std::string dueText(int endTurn, int turn)
{
    return KVEGameMissionModel::isOverdue(endTurn, turn)
               ? std::string("Overdue")
               : std::string("Due in ") + KVEGameMissionModel::timeLeftText(endTurn, turn);
}

// Steps with these actions are left out of the landed panel. Action 12 is skipped, while 17 and
// 18, which the step button turns into an expedition, stay in the list.
bool orbitalStep(int actionId)
{
    switch (actionId) {
    case 10:
    case 11:
    case 12:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23: return true;
    default: return false;
    }
}

// A bookmark type outside 1 to 4, such as 0, shows the disabled picture.
const char* zuzaFrame(int type)
{
    switch (type) {
    case 1: return "zuza_gold_normal.png";
    case 2: return "zuza_red_normal.png";
    case 3: return "zuza_blue_normal.png";
    case 4: return "zuza_green_normal.png";
    default: return "zuza_disabled.png";
    }
}

// An unknown frame yields an empty sprite instead of null, so callers can place it or hand it to a
// menu item without a test.
sg::SGSprite* frameSprite(const char* frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

}  // namespace

// Can be run again and again. The first run builds the ratings and the HUD; later runs only bring
// the HUD up to date. Contacts and steps are read again only while zonePanelLoaded is false,
// otherwise just their due lines follow the turn.
void KVZone::showZonePanel()
{
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = getMapZone();
    // The methods called from here use the zone and the region map without testing them, so this
    // check guards them as well.
    if (db == nullptr || zone == nullptr || regionMap == nullptr) {
        return;
    }
    KVERumorZoneModel* rumor = gamedb::readRumorZoneByZone(*db, zoneId);
    // Must come before buildRatingBlock, whose trade law row asks for this rumour. It is set even
    // when its id is -1; readers test the id themselves.
    setZoneRumor(rumor);
    if (eventList != nullptr) {
        if (rumor != nullptr && rumor->getId() != -1) {
            KVEGenericTableItem* item = KVEGenericTableItem::create();
            item->setTitle(std::string("Rumor: ") + zoneRumorName(rumor->getRumorType()));
            item->setDetail(zoneRumorText(rumor->getRumorType(), zone->getName()));
            item->setValue1(1);
            item->setValue2(rumor->getRumorType());
            item->setValue4(rumor->getTurnStarted());
            eventList->setPinnedEntry(KVEShipsLogModel::createEntryFromModel(currentTurn(), item));
        } else {
            // Without this, the rumour pinned by an earlier run would stay in the list after it
            // had ended.
            eventList->clearPinnedEntry();
        }
    }
    // The header takes its Rep from this rank, both in buildHudOnce and in the later refresh, so
    // it has to be set first.
    setFactionRank(regionMap->getCharacterRank(zone->getFactionId()));
    // The openers clear this flag before an expedition or a mission step, which makes the next run
    // rebuild the cards.
    if (!zonePanelLoaded) {
        readContactsAndSteps();
    } else {
        refreshStepDueLines();
    }
    // Tests the flag and not the pointer: when no HUD could be made, the ratings and the officers'
    // box are still not built a second time.
    if (!hudBuilt) {
        buildRatingBlock();
        buildHudOnce();
    } else if (hud != nullptr) {
        // The whole status line, as the ship stands after what the hub did.
        hud->setShipNameDirty(true);
        hud->setCaptainNameDirty(true);
        hud->setCaptainHealthDirty(true);
        hud->setHullDirty(true);
        hud->setFuelDirty(true);
        hud->buildStatusLine();
        const bool wild = zone->getZoneType() == kWildernessZoneType;
        KVEMapPlanetModel* planet = getMapPlanet();
        // In the wilderness the danger shown is the zone's own; elsewhere it is the planet's, or 0
        // when there is no planet.
        hud->buildHeader(wild ? 8 : 4, currentTurn(), getFactionRank()->getRep(),
                         wild ? zone->getDangerRating() : (planet != nullptr ? planet->getDanger() : 0),
                         zone->getFactionId(), zone->getName() + " - " + zoneTypeName(zone->getZoneType()));
        // The missions button is marked while a known step waits in this
        // zone; a step done or learned meanwhile shows at once.
        if (sg::SGNode* missions = hud->getMissionsHighlight()) {
            missions->setVisible(gamedb::countGameMissionStepsKnownInZone(*db, zoneId) > 0);
        }
    }
    KV2GameDataModel* data = getGameData();
    if (hud != nullptr) {
        hud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
    }
    sg::SGLayer* hudMenus = hud != nullptr ? hud->getContainer() : nullptr;
    if (zone->getZoneType() == kWildernessZoneType && hudMenus != nullptr) {
        // The menu and its holder are found by tag and dropped before they are made again.
        // Otherwise each run would lay another pair over the last, and a stash mark could outlive
        // its cargo.
        hudMenus->removeChildByTag(kHexMenuTag, true);
        hudMenus->removeChildByTag(kHexHolderTag, true);
        sg::SGArray* buttons = sg::SGArray::create();
        // A cache rating of 0 leaves the stash button out, as an explorer rating of 0 does for the
        // expedition. With neither button, no menu and no holder appear.
        if (zone->getCacheRating() > 0) {
            sg::SGMenuItemSprite* stash = createSpriteWithHover(
                "ui_hexmenu_stash_normal", this, menu_selector(KVZone::openStash), this, "Hidden Loot",
                "Hide your valuable cargo on the surface and retrieve it later.", regionMap->keyLabel(6019));
            if (stash != nullptr) {
                // The mark tells the player that cargo already lies hidden in this zone; it is
                // decided afresh on each run.
                if (gamedb::countStashCargoInZone(*db, zoneId) > 0) {
                    addHexMenuHighlight(stash, false);
                }
                buttons->addObject(stash);
            }
        }
        if (zone->getExplorerRating() > 0) {
            sg::SGMenuItemSprite* explore = createSpriteWithHover(
                "ui_hexmenu_explore_normal", this, menu_selector(KVZone::startExpedition), this, "Surface Expedition",
                "Survey and search the surface of this hostile wilderness for riches, valuables or artifacts.",
                regionMap->keyLabel(6020));
            if (explore != nullptr) {
                buttons->addObject(explore);
            }
        }
        if (buttons->count() > 0) {
            sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
            menu->alignItemsHorizontallyWithPadding(4);
            menu->setPosition(sg::SGPoint(layerWidth / 2, 76));
            menu->setTag(kHexMenuTag);
            // One above the holder's 20, so the buttons lie on its picture and not behind it.
            hudMenus->addChild(menu, 21);
            sg::SGSprite* holder = sg::SGSprite::create("tiles/ui_landed_hex_holder_small.png");
            if (holder != nullptr) {
                holder->setAnchorPoint(sg::SGPoint(0.5f, 0));
                holder->setPosition(sg::SGPoint(layerWidth / 2 - 2, 36));
                holder->setTag(kHexHolderTag);
                hudMenus->addChild(holder, 20);
            }
        }
    }
    // The crew button is marked while someone aboard waits for the
    // captain's attention (a level to take).
    if (sg::SGNode* crewMark = hud != nullptr ? hud->getCrewHighlight() : nullptr) {
        KVMapShipSprite* figure = shipFigure();
        crewMark->setVisible(figure != nullptr && figure->getLevelReadyCount() > 0);
    }
    // Comes last, so the list is redrawn with the pinned rumour and with whatever the settled
    // missions added to the log.
    if (eventList != nullptr) {
        eventList->refresh();
    }
}

// Replaces only the due labels and leaves the cards and their menu alone. On the same turn nothing
// could have changed, so it returns at once.
void KVZone::refreshStepDueLines()
{
    const int turn = currentTurn();
    if (turn == stepDueTurn) {
        return;
    }
    stepDueTurn = turn;
    for (const auto& [card, endTurn] : stepDueCards) {
        card->removeChildByTag(kDueLineTag, true);
        if (sg::SGLabelBMFont* due = addCardLine(card, dueText(endTurn, turn), kSmallBlueFont, 26)) {
            // The new label takes the same tag as the old one, so the next turn can find and
            // remove it in its stead.
            due->setTag(kDueLineTag);
        }
    }
}

// Starts from nothing: counters, discounts and cards are cleared and filled again from the
// database. Contacts come first, then the expired missions are settled, then the steps, and both
// kinds of card share one column.
void KVZone::readContactsAndSteps()
{
    CCGGameDb* db = getGameDb();
    zonePanelLoaded = true;
    contactCount = 0;
    missionStepCount = 0;
    // The list refers to cards that the layer is about to drop, so it is emptied along with them;
    // otherwise refreshStepDueLines would reach for cards that are gone.
    stepDueCards.clear();
    // The cards made below carry due lines for this turn, so refreshStepDueLines has nothing to do
    // until the turn changes.
    stepDueTurn = currentTurn();
    discounts.fill(0);
    discountSources.fill(std::string());
    contactsLayer->removeAllChildrenWithCleanup(true);
    sg::SGArray* buttons = sg::SGArray::create();

    sg::SGArray* contacts = gamedb::readGameContactsKnownInZone(*db, zoneId);
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i));
        if (contact == nullptr) {
            continue;
        }
        // Counted before the button is made, so a contact whose button fails still counts, and its
        // discount below still applies.
        ++contactCount;
        KVECharacterRankModel* rank = regionMap->getCharacterRank(contact->getFactionId());
        contact->computeModifiers(gamedb::readGameContactTraits(*db, contact->getId()));
        const int effective = contact->computeRepChange(rank->getRep());
        // Keeps the best discount of each key and who gives it. If two contacts offer key 33 at 10
        // and 15, slot 2 ends with 15 and the second name. A tie keeps the earlier contact, and a
        // discount of 0 or less is never recorded.
        for (size_t k = 0; k < kPanelDiscountKeys.size(); ++k) {
            if (contact->getOfferDiscount() != kPanelDiscountKeys[k]) {
                continue;
            }
            const int d = contact->applyRepChange(rank->getRep());
            if (d > discounts[k]) {
                discounts[k] = d;
                discountSources[k] = contact->getFullName();
            }
        }
        sg::SGMenuItemSprite* button =
            createSpriteWithHover("ui_bark_contact", this, menu_selector(KVZone::onContactButton), this,
                                  contact->getDisplayName(), contactOffersText(contact, getDataDb()), "");
        if (button == nullptr) {
            continue;
        }
        // onContactButton reads this number back as the contact's id; without it the press does
        // nothing.
        button->setUserObject(sg::SGInteger::create(contact->getId()));
        const std::string portrait = "dialogs/contact_" + std::to_string(contact->getFaceId()) + ".jpg";
        // A portrait that cannot be loaded is left off and the card is still shown; the flag below
        // is treated likewise.
        if (sg::SGSprite* face = sg::SGSprite::create(portrait.c_str())) {
            face->setScale(0.25f);
            face->setFlipX(true);
            face->setAnchorPoint(sg::SGPoint(0, 0));
            face->setPosition(sg::SGPoint(3, 11));
            button->addChild(face);
        }
        const std::string banner = std::string("small_") + factionBannerImage(contact->getFactionId());
        if (sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str())) {
            flag->setScale(0.8f);
            flag->setAnchorPoint(sg::SGPoint(0, 1));
            flag->setPosition(sg::SGPoint(3, 116));
            button->addChild(flag);
        }
        const struct {
            std::string text;
            const char* font;
            float y;
        } lines[] = {
            {cutZoneName(contact->getDisplayName(), 17), kTitleFont, 76},
            {cutZoneName(contact->getTitle(), 18), kOptionTitleFont, 56},
            {"(" + std::to_string(effective) + " Rep)", kSmallBlueFont, 26},
        };
        for (const auto& line : lines) {
            addCardLine(button, line.text, line.font, line.y);
        }
        buttons->addObject(button);
    }

    // Settled before the steps are read, so the list below comes from the database as the
    // deletions have left it.
    settleExpiredMissions();

    sg::SGArray* steps = gamedb::readGameMissionSteps(*db, zoneId);
    for (unsigned i = 0; steps != nullptr && i < steps->count(); ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
        if (step == nullptr || orbitalStep(step->getMissionActionId())) {
            continue;
        }
        ++missionStepCount;
        KVEGameMissionModel* mission = gamedb::readGameMission(*db, step->getMissionId());
        // A step whose mission cannot be read still gets a card, with an empty title.
        const std::string title = mission != nullptr ? mission->getMissionTitle() : std::string();
        sg::SGMenuItemSprite* button = createSpriteWithHover(
            "ui_bark_contact", this, menu_selector(KVZone::onMissionStepButton), this, title, step->getStepTitle(), "");
        if (button == nullptr) {
            continue;
        }
        // onMissionStepButton reads this id and fetches the step again, so the press works on the
        // stored step and not on this copy.
        button->setUserObject(sg::SGInteger::create(step->getId()));
        sg::SGSprite* mark = frameSprite("clist_result_missionsuccess.png");
        mark->setAnchorPoint(sg::SGPoint(0, 0));
        mark->setPosition(sg::SGPoint(3, 11));
        button->addChild(mark);
        addCardLine(button, cutZoneName(title, 17), kTitleFont, 76);
        const std::string due = dueText(step->getEndTurn(), currentTurn());
        if (sg::SGLabelBMFont* line = addCardLine(button, due, kSmallBlueFont, 26)) {
            line->setTag(kDueLineTag);
        }
        // The end turn is kept beside the card, so the due line can be written again on a later
        // turn without reading the step.
        stepDueCards.emplace_back(button, step->getEndTurn());
        buttons->addObject(button);
    }

    if (buttons->count() > 0) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
        menu->alignItemsVerticallyWithPadding(4);
        // Each card lifts the middle of the column by 62, so the column grows upwards: one card
        // puts it at 146, three at 270.
        menu->setPosition(sg::SGPoint(kContactsColumnX, 62.0f * static_cast<float>(buttons->count()) + 84));
        contactsLayer->addChild(menu);
    }
}

// Each expired mission is kept, deleted, or deleted with a loss of Rep. The deletion and its
// losses run inside one service step, and the log lines are added after it.
void KVZone::settleExpiredMissions()
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* expired = gamedb::readGameMissionsExpired(*db, currentTurn());
    const int count = expired != nullptr ? static_cast<int>(expired->count()) : 0;
    for (int i = 0; i < count; ++i) {
        auto* mission = dynamic_cast<KVEGameMissionModel*>(expired->objectAtIndex(i));
        if (mission == nullptr) {
            continue;
        }
        // The count is that of the whole expired list and stays the same through the loop, even as
        // missions are deleted, so every mission is judged by the same number.
        const KVExpiredMissionFate fate =
            expiredMissionFate(mission->getMissionType(), mission->getAcceptState(), count);
        if (fate == KVExpiredMissionFate::Kept) {
            continue;
        }
        // Filled inside the step and read after it. A mission deleted without loss leaves it
        // empty, so nothing is logged for it.
        std::vector<KVEShipsLogModel*> entries;
        runService("expired_mission", [&] {
            gamedb::deleteGameMission(*db, mission->getId());
            if (fate != KVExpiredMissionFate::DeletedWithLoss) {
                return;
            }
            const int personal = rollHalfToFull(12);
            KVEGameContactModel* contact = gamedb::readGameContact(*db, mission->getContactId());
            std::string contactName;
            int factionId = 0;
            // Only a contact that was really found loses personal Rep. Otherwise the name stays
            // empty and the faction stays 0, which is then the faction whose rank is taken below.
            if (contact != nullptr && contact->getId() != -1) {
                contact->setContactRep(contact->getContactRep() - personal);
                gamedb::updateGameContact(*db, contact);
                contactName = contact->getFullName();
                factionId = contact->getFactionId();
            }
            KVECharacterRankModel* rank = regionMap->getCharacterRank(factionId);
            // The remainder is added to 4, so a drawn value of 10 leaves 2 and costs 6 Rep.
            const int factionLoss = 4 + nextRandomValue() % 4;
            // Changes the rank itself and returns what else was lost with the Rep. The rank is
            // therefore saved after this call, while the returned record only serves the log.
            KVECharacterRankModel* delta = rank->loseRep(factionLoss);
            gamedb::updateCharacterRank(*db, rank);
            const std::string failed = "We failed to complete '" + mission->getMissionTitle() + "'";
            KVEShipsLogModel* entry =
                KVEShipsLogModel::createEntry(currentTurn(), kExpiredLogType, failed, "Mission Expired with Rep Loss");
            entry->setDetailText("Lost " + std::to_string(factionLoss) + " Rep with " + factionShortName(factionId) +
                                 " and " + std::to_string(personal) + " Personal Rep with " + contactName);
            entries.push_back(entry);
            const char* further = nullptr;
            // At most one further line is written, the first that applies: if both the rank and
            // the permit fell by one, only the rank is named.
            if (delta->getRank() == -1) {
                further = "Mission Expired with Rank Loss";
            } else if (delta->getPermit() == -1) {
                further = "Mission Expired with Permit Loss";
            } else if (delta->getEdict() == -1) {
                further = "Mission Expired with Death Warrant Loss";
            }
            if (further != nullptr) {
                entries.push_back(KVEShipsLogModel::createEntry(currentTurn(), kExpiredLogType, failed, further));
            }
        });
        for (KVEShipsLogModel* entry : entries) {
            addLogEntry(entry);
        }
    }
}

// Builds three rows for the wilderness and seven for a settled zone, then a back sized to them. It
// adds to ratingsLayer without clearing it, so it must run once only, which showZonePanel ensures
// through hudBuilt.
void KVZone::buildRatingBlock()
{
    KVEMapZoneModel* zone = getMapZone();
    KVELinearLayer* layout = KVELinearLayer::create();
    if (layout == nullptr) {
        return;
    }
    const bool wild = zone->getZoneType() == kWildernessZoneType;
    struct Row {
        std::string text;
        const char* icon;
    };
    // Puts the number first and the name in brackets: a value of 3 for Danger reads "3 Danger
    // (...)", with the rating's name inside.
    auto fmt = [](const char* what, int value, const char* name) {
        return std::to_string(value) + " " + what + " (" + name + ")";
    };
    std::vector<Row> rows;
    if (wild) {
        rows = {
            {fmt("Exploration", zone->getExplorerRating(), zoneExplorationName(zone->getExplorerRating())),
             "icon_prop_explorer.png"},
            {fmt("Richness", zone->getRichnessRating(), zoneRichnessName(zone->getRichnessRating())),
             "icon_prop_reward.png"},
            {fmt("Danger", zone->getDangerRating(), zoneDangerName(zone->getDangerRating())), "icon_prop_danger.png"},
        };
    } else {
        const int law = effectiveTradeLawRating();
        KVERumorZoneModel* rumor = getZoneRumor();
        const int type = rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
        std::string lawText;
        // Under these rumours the cause takes the place of the rating's name, while the number in
        // front is still the effective rating.
        switch (type) {
        case 3: lawText = std::to_string(law) + " Trade Law (Embargo)"; break;
        case 7: lawText = std::to_string(law) + " Trade Law (Civil Unrest)"; break;
        case 18: lawText = std::to_string(law) + " Trade Law (Spice Fest)"; break;
        case 20: lawText = std::to_string(law) + " Trade Law (Coalition Riots)"; break;
        default: lawText = fmt("Trade Law", law, zoneTradeLawName(law)); break;
        }
        rows = {
            {fmt("Economy", zone->getEconRating(), zoneEconomyName(zone->getEconRating())), "icon_prop_credits.png"},
            {fmt("Population", zone->getPopulationRating(), zonePopulationName(zone->getPopulationRating())),
             "icon_prop_population.png"},
            {fmt("Starport", effectiveStarportRating(), zoneStarportName(effectiveStarportRating())),
             "icon_prop_starport.png"},
            {fmt("Military", zone->getMilitaryRating(), zoneMilitaryName(zone->getMilitaryRating())),
             "icon_prop_military.png"},
            {fmt("Govt", zone->getGovRating(), zoneGovernmentName(zone->getGovRating())),
             "icon_prop_government.png"},
            {fmt("Spice", effectiveSpiceRating(), zoneSpiceName(effectiveSpiceRating())), "icon_prop_spice.png"},
            {lawText, "icon_prop_tradelaw.png"},
        };
    }
    layout->setSpacing(wild ? 0 : 8);
    for (const Row& row : rows) {
        sg::SGNode* node = createIconText(row.text.c_str(), -1, row.icon, sg::SGPoint(0, 0), 0, 1.0f);
        if (node == nullptr) {
            continue;
        }
        sg::SGSize size = node->getContentSize();
        // Trims each row's height by 20 before the stack measures it, which draws the rows closer
        // and also lowers the total used for the back.
        size.height -= 20;
        node->setContentSize(size);
        layout->addNode(node);
    }
    const float width = wild ? 330.0f : 366.0f;
    // The stack places its rows only once it is shown: its total height
    // already counts them all.
    const float height = static_cast<float>(layout->getTotalHeight()) + (wild ? 80.0f : 60.0f);
    sg::extension::SGScale9Sprite* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg1.png");
    if (back != nullptr) {
        back->setContentSize(sg::SGSize(width, height));
        back->setAnchorPoint(sg::SGPoint(0, 0));
        // The back is placed by its lower left corner, so its height is subtracted: its top edge
        // stays 78 below the top of the layer however many rows there are.
        back->setPosition(sg::SGPoint(layerWidth - 370, layerHeight - height - 78));
        const std::string title = wild ? "Uninhabited Wilderness" : factionName(zone->getFactionId());
        sg::SGLabelBMFont* label = labelOrBlank(title.c_str(), kYellowFont, wild ? 300 : 330);
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(width / 2, height - (wild ? 16 : 24)));
        back->addChild(label);
        ratingsLayer->addChild(back, 2);
    }
    layout->setAnchorPoint(sg::SGPoint(0, 1));
    layout->setPosition(wild ? sg::SGPoint(layerWidth - 358, layerHeight - 122)
                             : sg::SGPoint(layerWidth - 368, layerHeight - 120));
    // Has the same z order as the back and is added after it, so the rows are drawn on top.
    ratingsLayer->addChild(layout, 2);
}

// Needs the faction rank to be set already and runs a single time. The parts stand on their own
// where they can: without a HUD, the officers' box and the bookmark star are still made.
void KVZone::buildHudOnce()
{
    KVEMapZoneModel* zone = getMapZone();
    CCGGameDb* db = getGameDb();
    hud = KVRegionMapHudEverywhere::create();
    if (hud != nullptr) {
        hud->setDelegate(regionMap);
        const bool wild = zone->getZoneType() == kWildernessZoneType;
        KVEMapPlanetModel* planet = getMapPlanet();
        // The header returns the position that buildWarnings needs, so the warnings have to be
        // built after it.
        const int left = hud->buildHeader(
            wild ? 8 : 4, currentTurn(), getFactionRank()->getRep(),
            wild ? zone->getDangerRating() : (planet != nullptr ? planet->getDanger() : 0), zone->getFactionId(),
            zone->getName() + " - " + zoneTypeName(zone->getZoneType()));
        hud->buildWarnings(left);
        KV2GameDataModel* data = getGameData();
        hud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
        addChild(hud, 24);
    }
    // Set even when the HUD came back null, so a failed attempt is not repeated on every run of
    // the panel.
    hudBuilt = true;

    // The call gives two handles: the box that is told what to say, and the node that is added to
    // the hub. Both must be there before anything is shown.
    barkBox = KVHudBarkBox::make(kBarkBoxContext, regionMap, &barkBoxNode);
    if (barkBox != nullptr && barkBoxNode != nullptr) {
        barkBox->setOverlayDelegate(this);
        addChild(barkBoxNode, 102);
    }

    const char* frame = zuzaFrame(gamedb::zoneBookmarkType(*db, zoneId));
    // The frame is made into two sprites because a node can have only one parent, and the item
    // holds a normal and a selected image.
    sg::SGMenuItemSprite* star = sg::SGMenuItemSprite::create(frameSprite(frame), frameSprite(frame), this,
                                                              menu_selector(KVZone::toggleBookmark));
    star->attachHover(createHover("Bookmark Zone", "Zuza a Zone to locate it faster on the map and in the atlas.",
                                  regionMap->keyLabel(6010)),
                      this);
    // drawBookmarkStar looks the star up in its menu by this tag.
    star->setTag(1);
    bookmarkMenu = sg::SGMenu::create(star, nullptr);
    bookmarkMenu->alignItemsHorizontally();
    // The star stands after the header's title, which the HUD keeps in its
    // container.
    sg::SGNode* title = hud != nullptr && hud->getContainer() != nullptr
                            ? hud->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kHeaderTitleTag)
                            : nullptr;
    const int titleWidth = title != nullptr ? static_cast<int>(title->getContentSize().width) : 0;
    // Half the title's width is added to the middle of the layer, so the star moves with the name:
    // a title 200 wide puts it 182 to the right of the middle. Without a title it stands at 82.
    bookmarkMenu->setPosition(sg::SGPoint(layerWidth / 2 + 82 + titleWidth / 2, layerHeight - 18));
    overlayLayer->addChild(bookmarkMenu, 24);

    if (hud != nullptr) {
        hud->buildMenuPanel(menu_selector(KVZone::onContactsButton), menu_selector(KVZone::onMissionsButton),
                            menu_selector(KVZone::onPoliticsButton), menu_selector(KVZone::onRumorsButton),
                            menu_selector(KVZone::onAtlasButton), menu_selector(KVZone::onGalacticMapButton),
                            menu_selector(KVZone::onCrewButton), menu_selector(KVZone::onConsultButton),
                            gamedb::countGameMissionStepsKnownInZone(*db, zoneId) > 0, this, regionMap->keyLabels());
    }
}

// Each press moves the zone's bookmark on by one cycle in the database; the star is then drawn
// from what was stored, not from a guess at the next type.
void KVZone::toggleBookmark(sg::SGObject*)
{
    playSoundEffect(kBookmarkSound, false);
    CCGGameDb* db = getGameDb();
    // A step the save undoes makes the game again from the save, the star
    // with it.
    if (runService("bookmark", [&] { gamedb::cycleZoneBookmark(*db, zoneId); })) {
        drawBookmarkStar();
    }
}

// Can be called before the star exists, in which case it does nothing. Both images are replaced,
// or the star would show its old type while pressed.
void KVZone::drawBookmarkStar()
{
    if (bookmarkMenu == nullptr) {
        return;
    }
    if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(bookmarkMenu->getChildByTag(1))) {
        const char* frame = zuzaFrame(gamedb::zoneBookmarkType(*getGameDb(), zoneId));
        star->setNormalImage(frameSprite(frame));
        star->setSelectedImage(frameSprite(frame));
    }
}
