// The report tabs of the result screens and the ship screens' common part:
// the enemy ship, the standings, the side panel and the outcome block. The
// reports write nothing; they are built again each time their tab is chosen.
#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combatreso/KVCombatResoBase.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Ships.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "services/KVBlockPlayerOpener.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindFaction.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Result screens call in here when a report tab is chosen: the tab id picks a page, a
// screen-supplied callback fills it through the add methods, and each of those reads the fight
// from the map, the player's ship or the save at that moment. The ship screens first load the
// enemy ship and the two standings, which the side panel, the outcome block's test and its player
// then share. The crew screens work out the enemy's faction from the pending row whenever it is
// asked for, and settle their consequences inside one savepoint. Both kinds push the outcome
// block's player as a scene over themselves, or show their panels when no player can be made.
constexpr const char* kResoHeaderFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kResoBodyFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kResoLogFont = "fonts/kv2_font_body.fnt";
constexpr const char* kResoBlueFont = "fonts/kv2_body_small_blue.fnt";
// Inclusive limit: a component at 60 is listed as non-functional, one at 59 as damaged but
// functional.
constexpr int kResoDestroyedDamage = 60;
// Exclusive limit in plain points, not a share of the maximum: 49 is reported as an injury, 50 is
// not.
constexpr int kResoLowValue = 50;
// The character player id that marks a row of the fight as one of our fighters.
constexpr int kResoOurSide = -1;
constexpr float kResoPanelHeight = 160.0f;
// Finds the old summary when a new one is set. It is kept out of the side panel's tags, so
// removing that panel leaves the summary standing.
constexpr int kResoSummaryTag = 6640;
// Must hold every tag that buildSidePanel places. A piece placed under a tag left out here would
// survive removeSidePanel and pile up with each rebuild.
constexpr int kResoSideTags[] = {6641, 6642, 6643, 6644, 6645, 6646, 6651, 6652};

using combatreso::resoText;

}  // namespace

// The orders tab is tested first, so it shows the orders even if a screen also lists it in
// reportTabs. An unlisted id returns before startReport, which leaves the page on show as it is.
void KVCombatResoBase::showReportTab(int tabId, std::initializer_list<int> reportTabs,
                                     const std::function<void(KVELinearLayer* page, int tabId)>& fill)
{
    if (tabId == kOrdersTab) {
        showOrdersTab();
        return;
    }
    if (std::find(reportTabs.begin(), reportTabs.end(), tabId) == reportTabs.end()) {
        return;
    }
    KVELinearLayer* page = startReport();
    // The callback runs here, before this call returns, so it may capture the caller's locals by
    // reference. It writes its lines between the page's start and its finish.
    fill(page, tabId);
    finishReport(page);
}

// Prints the map's log in its stored order. A missing map and an empty log give the same single
// line, so the tab is never blank under its header.
void KVCombatResoBase::addShipCombatLog(KVELinearLayer* page)
{
    addReportHeader(page, "Ship Combat Log");
    KVRegionMap* map = getRegionMap();
    if (map == nullptr || map->combatLog.empty()) {
        addReportLine(page, "No log entries to report, Captain!", kResoLogFont);
        return;
    }
    for (const std::string& line : map->combatLog) {
        addReportLine(page, line, kResoLogFont);
    }
}

// Needs a player's ship with its ship row, as both are read without a test. A missing captain or
// crew is allowed and shows as zeros, so the page keeps its three lines.
void KVCombatResoBase::addOurShip(KVELinearLayer* page)
{
    KVMapShipSprite* own = playerShip();
    KVEGameShipModel* ship = own->getShip();
    addReportHeader(page, "Our Ship");
    addReportLine(page, resoText("The ship has %d of %d hull points remaining.", ship->getHull(), ship->getHullMax()));
    KVEGameCharacterModel* captain = own->getCaptain();
    addReportLine(page, resoText("The Captain is level %d and has %d of %d hit points.",
                                 captain != nullptr ? captain->getLevel() : 0, captain != nullptr ? captain->getHealth() : 0,
                                 captain != nullptr ? captain->getMaxHealth() : 0));
    sg::SGDictionary* crew = own->getCrew();
    addReportLine(page, resoText("We carry %d units of cargo and have %d crew aboard.", own->getCargoTotal(),
                                 crew != nullptr ? static_cast<int>(crew->count()) : 0));
}

// Sorts the compartments into two lists in one pass, because the destroyed ones are printed under
// their own header before the damaged ones. Damage of 75 goes to the first list, 20 to the second,
// and 0 to neither.
void KVCombatResoBase::addComponents(KVELinearLayer* page)
{
    sg::SGArray* compartments = playerShip()->getCompartments();
    std::vector<std::string> destroyed;
    std::vector<std::string> damaged;
    // A null list ends the loop at once, and both sections then say "None".
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* part = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (part == nullptr) {
            continue;
        }
        const int damage = part->getComponentDamage();
        if (damage >= kResoDestroyedDamage) {
            destroyed.push_back(
                resoText("%s is non-functional with %d%% damage.", part->getComponentName().c_str(), damage));
        } else if (damage > 0) {
            damaged.push_back(resoText("%s is functional but %d%% damaged.", part->getComponentName().c_str(), damage));
        }
    }
    addReportHeader(page, "Components Destroyed");
    for (const std::string& line : destroyed) {
        addReportLine(page, line);
    }
    if (destroyed.empty()) {
        addReportLine(page, "None");
    }
    addReportHeader(page, "Components Damaged");
    for (const std::string& line : damaged) {
        addReportLine(page, line);
    }
    if (damaged.empty()) {
        addReportLine(page, "None");
    }
}

// Reads the entries of the current turn from the save each time the tab is built, so an entry
// written since the last visit to the tab shows up.
void KVCombatResoBase::addLogEntries(KVELinearLayer* page, const char* font, const char* none)
{
    addReportHeader(page, "Log Entries");
    sg::SGArray* logs = gamedb::readCaptainsLogs(*getGameDb(), getGameData()->getTurn());
    // Set only when a line is really printed, so a list that holds no log models still gets the
    // `none` text.
    bool any = false;
    for (unsigned i = 0; logs != nullptr && i < logs->count(); ++i) {
        if (auto* entry = dynamic_cast<KVECaptainsLogModel*>(logs->objectAtIndex(i))) {
            addReportLine(page, entry->getLogEntry(), font);
            any = true;
        }
    }
    if (!any) {
        addReportLine(page, none, font);
    }
}

// The text and the kind of a log line live in two parallel lists on the map, matched by index.
void KVCombatResoBase::addCrewCombatLog(KVELinearLayer* page)
{
    addReportHeader(page, "Crew Combat Log");
    KVRegionMap* map = getRegionMap();
    if (map == nullptr || map->combatRecords1.empty()) {
        addReportLine(page, "No log entries to report, Captain!", kResoLogFont);
        return;
    }
    for (std::size_t i = 0; i < map->combatRecords1.size(); ++i) {
        // The kinds may be fewer than the texts. A line without a kind gets an empty one and falls
        // through to the white body font, instead of reading past the end of the list.
        const std::string kind = i < map->combatRecords2.size() ? map->combatRecords2[i] : std::string();
        // Kinds are compared as text: "0" is blue, "2" is yellow, and everything else, "1"
        // included, is white.
        const char* font = kind == "0"   ? kResoBlueFont
                           : kind == "2" ? "fonts/kv2_body_yellow.fnt"
                                         : kResoBodyFont;
        addReportLine(page, map->combatRecords1[i], font);
    }
}

// Collects the ids of our fighters first and looks each one up aboard the player's ship
// afterwards, so the panels show the crew member's present state, not the fight row's copy.
void KVCombatResoBase::addFighterPanels(KVELinearLayer* page, const char* header, int experienceEach, int levelCap,
                                        bool fallenToo)
{
    KVEGameCombatPendingModel* row = pending();
    sg::SGArray* fighters = row != nullptr ? gamedb::readGameCharactersByCombat(*getGameDb(), row->getId()) : nullptr;
    std::vector<int> ours;
    // The delegate knows the fighters as they were set up. It may give an empty list, and the
    // fight's rows are then used as they are without fallenToo.
    if (fallenToo && combatDelegate != nullptr && row != nullptr) {
        ours = combatDelegate->ourFightersOf(row->getId());
    }
    if (ours.empty()) {
        for (unsigned i = 0; fighters != nullptr && i < fighters->count(); ++i) {
            auto* fighter = dynamic_cast<KVEGameCharacterModel*>(fighters->objectAtIndex(i));
            // The rows hold both sides of the fight, so the enemy's fighters are filtered out by
            // player id.
            if (fighter != nullptr && fighter->getCharacterPlayerId() == kResoOurSide) {
                ours.push_back(fighter->getGameCharacterId());
            }
        }
    }
    // Only a fight with no known fighters and no rows is left without a header. If rows exist but
    // none is ours, the header still appears, with no panels under it.
    if (ours.empty() && (fighters == nullptr || fighters->count() == 0)) {
        return;
    }
    addReportHeader(page, header);
    for (int id : ours) {
        // An id that is no longer among the ship's crew gives null and is passed over, even when
        // fallenToo put it in the list.
        if (KVEGameCharacterModel* member = playerShip()->getCrewMember(id)) {
            addFighterPanel(page, member, experienceEach, levelCap);
        }
    }
}

// Builds one card of fixed height, with positions counted from the card's lower left corner, and
// hands it to the page as a single node.
void KVCombatResoBase::addFighterPanel(KVELinearLayer* page, KVEGameCharacterModel* member, int experienceEach,
                                       int levelCap)
{
    // The card is 40 narrower than the table: with a table 800 wide, w is 780 and the card 760.
    // The positions below are derived from w, so changing it moves the icons and titles too.
    const int w = static_cast<int>(tableSize.x - 20.0f);
    const float width = static_cast<float>(w - 20);
    sg::SGNode* panel = sg::SGNode::create();
    panel->setContentSize(SGSize(width, kResoPanelHeight));
    // A picture that cannot be made is left out, here and for the bar and the portrait below; the
    // texts are still added to the card.
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("table_row_split_60.png")) {
        frame->setAnchorPoint(SGPoint(0.0f, 0.0f));
        frame->setPosition(SGPoint(0.0f, 0.0f));
        frame->setContentSize(SGSize(width, kResoPanelHeight));
        panel->addChild(frame);
    }
    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
        bar->setAnchorPoint(SGPoint(0.5f, 0.5f));
        bar->setPosition(SGPoint(static_cast<float>(w / 2), 138.0f));
        bar->setContentSize(SGSize(static_cast<float>(w - 100), bar->getContentSize().height));
        panel->addChild(bar);
    }
    if (sg::SGSprite* portrait = member->buildPortrait(2, nullptr)) {
        portrait->setAnchorPoint(SGPoint(0.0f, 0.0f));
        portrait->setPosition(SGPoint(1.0f, 1.0f));
        portrait->setScale(0.38f);
        panel->addChild(portrait);
    }
    const float middle = static_cast<float>((w - 20) / 2);
    // The text is recorded in reportLines before its label is made, so the report's text is
    // complete even when no label results.
    auto title = [&](const std::string& text, const char* font, float y) {
        reportLines.push_back(text);
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), -1.0f, -1, font)) {
            label->setAnchorPoint(SGPoint(0.5f, 0.0f));
            label->setPosition(SGPoint(middle, y));
            panel->addChild(label);
        }
    };
    // The name goes in as an argument of "%s", not as the format itself, so a percent sign in it
    // is printed as written.
    title(resoText("%s", member->getDisplayName().c_str()), kResoHeaderFont, 130.0f);
    title(resoText("%s", crewDescription(member, getDataDb()).c_str()), "fonts/font_kv2_table4_title.fnt", 104.0f);
    // Works like title, for an icon with text. The node is anchored at the middle of its left
    // edge, so x is where the entry begins, not its centre.
    auto item = [&](const std::string& text, const char* icon, float x, float y) {
        reportLines.push_back(text);
        if (sg::SGNode* node = createIconText(text.c_str(), -1, icon, SGPoint(x, y), 0, 1.0f)) {
            node->setAnchorPoint(SGPoint(0.0f, 0.5f));
            panel->addChild(node);
        }
    };
    const int health = member->getHealth();
    const int maxHealth = member->getMaxHealth();
    // Low means under half of the member's own maximum, with whole-number division: for a maximum
    // of 75 the half is 37, so 36 is low and 37 is not. The injuries tab uses the fixed limit of
    // 50, so the two reports can differ on the same member.
    const bool lowHealth = health < maxHealth / 2;
    item(resoText(lowHealth ? "Hit Points Low %d/%d" : "Hit Points %d/%d", health, maxHealth),
         lowHealth ? "icon_prop_lowhealth.png" : "icon_prop_health.png", static_cast<float>(w) * 0.25f, 50.0f);
    const int spirit = member->getSpirit();
    const int maxSpirit = member->getMaxSpirit();
    const bool lowSpirit = spirit < maxSpirit / 2;
    item(resoText(lowSpirit ? "Morale Low %d/%d" : "Morale %d/%d", spirit, maxSpirit),
         lowSpirit ? "icon_prop_lowmorale.png" : "icon_prop_morale.png", static_cast<float>(w) * 0.75f, 50.0f);
    // Shows the figure the caller passed in. Nothing is added to the member's experience here.
    item(resoText("Gained +%d XP", experienceEach), "icon_prop_xp.png", static_cast<float>(w / 2), 50.0f);
    KVECharacterLevelModel* next = member->getNextLevelInfo();
    // A member that carries no next level has it looked up in the data tables, by the level above
    // its own and its crew type.
    if (next == nullptr) {
        next = getDataDb()->readCharacterLevel(member->getLevel() + 1, member->getCrewTypeId());
    }
    // The level test refuses a row that holds no real level. The cap is exclusive: with a levelCap
    // of 10, a member at level 9 with enough experience gets the call and one at level 10 does
    // not.
    if (next != nullptr && next->getLevel() > 0 && next->isReachedBy(member->getExperience()) &&
        member->getLevel() < levelCap) {
        const std::string call = resoText("Ready to Advance to Level %d at the Spice Hall", next->getLevel());
        reportLines.push_back(call);
        addCardFootLine(panel, call.c_str(), "table_crew_levelup.png", static_cast<float>(w / 2), 0.0f, 0);
    }
    page->addNode(panel);
}

// Goes through the whole crew aboard, not only those who fought. Each member gets at most one
// line, which names the wound, the low morale or both.
void KVCombatResoBase::addCrewInjuries(KVELinearLayer* page, bool longForms)
{
    addReportHeader(page, "Crew Injuries");
    bool any = false;
    sg::SGDictionary* crew = playerShip()->getCrew();
    SGDICT_FOREACH(crew, element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        if (member == nullptr) {
            continue;
        }
        const bool wounded = member->getHealth() < kResoLowValue;
        const bool low = member->getSpirit() < kResoLowValue;
        // Past this point at least one of the two holds, which is why the last branch of each form
        // can take low morale for granted.
        if (!wounded && !low) {
            continue;
        }
        const std::string name = member->getDisplayName();
        std::string line;
        if (longForms) {
            // The job's name is read only for the long forms, since the short ones do not print
            // it.
            const std::string job = getDataDb()->readJobConfigName(member->getJobType(), false);
            if (wounded && low) {
                line = resoText("%s, a level %d %s, is wounded and demoralized with %d HP and %d MP.", name.c_str(),
                                member->getLevel(), job.c_str(), member->getHealth(), member->getSpirit());
            } else if (wounded) {
                line = resoText("%s, a level %d %s, is wounded, and has %d HP.", name.c_str(), member->getLevel(),
                                job.c_str(), member->getHealth());
            } else {
                line = resoText("%s, a level %d %s, is demoralized, and has %d MP.", name.c_str(), member->getLevel(),
                                job.c_str(), member->getSpirit());
            }
        } else if (wounded && low) {
            line = resoText("%s is wounded and demoralized with %d HP and %d MP.", name.c_str(), member->getHealth(),
                            member->getSpirit());
        } else if (wounded) {
            line = resoText("%s is wounded, and has %d HP.", name.c_str(), member->getHealth());
        } else {
            line = resoText("%s is demoralized, and has %d MP.", name.c_str(), member->getSpirit());
        }
        addReportLine(page, line);
        any = true;
    }
    if (!any) {
        addReportLine(page, "None");
    }
}

// ---- The ship screens' common part ---------------------------------------------

KVCombatResolutionBaseShip::~KVCombatResolutionBaseShip()
{
    // The setters below took a reference on each of these, and it is given back here. The macro
    // passes over a null, so a screen that never loaded its enemy is destroyed the same way.
    SG_SAFE_RELEASE(enemyShip);
    SG_SAFE_RELEASE(enemyFactionRank);
    SG_SAFE_RELEASE(dominantFactionRank);
}

// The new ship is retained before the old one is released. When both are the same object and this
// screen holds its last reference, releasing first would free it before it is stored again. Null
// is accepted and clears the field.
void KVCombatResolutionBaseShip::setEnemyShip(KVMapShipSprite* ship)
{
    SG_SAFE_RETAIN(ship);
    SG_SAFE_RELEASE(enemyShip);
    enemyShip = ship;
}

// Retains before it releases, for the same reason as setEnemyShip.
void KVCombatResolutionBaseShip::setEnemyFactionRank(KVECharacterRankModel* rank)
{
    SG_SAFE_RETAIN(rank);
    SG_SAFE_RELEASE(enemyFactionRank);
    enemyFactionRank = rank;
}

// Keeps the same order of retain and release as the other two setters.
void KVCombatResolutionBaseShip::setDominantFactionRank(KVECharacterRankModel* rank)
{
    SG_SAFE_RETAIN(rank);
    SG_SAFE_RELEASE(dominantFactionRank);
    dominantFactionRank = rank;
}

// The key is translated by the map's own key table rather than compared directly. Without a map no
// key counts as the navigate key.
bool KVCombatResolutionBaseShip::isNavigateKey(int key)
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr && map->keyActionOf(key) == kNavigateAction;
}

// Gives 0 while no enemy ship is set or the ship has no row, so its answer is of use only after
// loadEnemyShip.
int KVCombatResolutionBaseShip::enemyFactionId()
{
    return enemyShip != nullptr && enemyShip->getShip() != nullptr ? enemyShip->getShip()->getFactionId() : 0;
}

// Needs the pending row and the map, and must run before the side panel is built or the outcome
// block is tested, as both use what is set here.
void KVCombatResolutionBaseShip::loadEnemyShip()
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEGameShipModel* shipRow = gamedb::readGameShip(*db, pending()->getCombatShipId());
    KVMapShipSprite* ship = KVMapShipSprite::create();
    ship->setGameShip(shipRow);
    // An id of -1 marks an empty row. The sprite is then kept without type, summary or limits, and
    // the side panel leaves out the ship's picture.
    if (shipRow != nullptr && shipRow->getId() != -1) {
        ship->setShipType(data->readShipType(shipRow->getShipTypeId()));
        ship->setShipSummary(gamedb::readShipSummary(*db, shipRow->getId()));
        // The engine's id is known only from the summary, so without a summary no engine is set.
        if (ship->getShipSummary() != nullptr) {
            ship->setEngine(data->readShipEngine(ship->getShipSummary()->getShipEngineId()));
        }
        ship->setShipId(shipRow->getId());
        // The tanks and the hull hold no more than the ship's type and
        // components give: a ship made with the maker's full figures is
        // offered as it can carry.
        ship->updateShipLimits();
    }
    // Must come before the enemy's standing is read below, because enemyFactionId takes the
    // faction from the ship stored here.
    setEnemyShip(ship);
    KVRegionMap* map = getRegionMap();
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    // Outside any quadrant the standing is read for faction 0, the same fallback the banner uses.
    setDominantFactionRank(map->getCharacterRank(quadrant != nullptr ? quadrant->getFactionId() : 0));
    setEnemyFactionRank(map->getCharacterRank(enemyFactionId()));
}

// Uses the standing read by loadEnemyShip; called earlier, it would test the block with a null
// one.
bool KVCombatResolutionBaseShip::outcomeBlockQualifies(int blockId)
{
    return blockQualifies(blockId, enemyFactionRank);
}

void KVCombatResolutionBaseShip::runOutcomeBlock()
{
    // The player, with the same standing, judges the block's bounds once
    // more; its codes' answer, kept with the fight, stands.
    sg::SGNode* player = KVBlockPlayerOpener::make(this, outcomeBlockId(), enemyFactionRank, nullptr);
    if (player == nullptr) {
        // No block to play after all: the screen shows its panels now.
        showPanels(true);
        return;
    }
    // The player must carry its record before its scene starts, so that playing the block and
    // recording it go together.
    settleOutcomeBlock(player);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(scene);
}

// Can be called when no panel stands, and then finds nothing to remove. The orders page itself and
// the summary stay.
void KVCombatResolutionBaseShip::removeSidePanel()
{
    sg::SGNode* orders = getOrdersPage();
    if (orders == nullptr) {
        return;
    }
    for (int tag : kResoSideTags) {
        // Loops because a lookup by tag gives one child at a time, so several children under the
        // same tag are all removed.
        while (orders->getChildByTag(tag) != nullptr) {
            orders->removeChildByTag(tag, true);
        }
    }
    if (getHoverLayer() != nullptr) {
        // The banners' hovers have to go with the banners, or a rebuild would add a second pair.
        // This clears every hover tagged 0 in the layer, so a hover meant to outlive the panel
        // needs another tag.
        getHoverLayer()->removeHoversWithTag(0);
    }
}

// Replaces the text instead of adding to it: labels from earlier calls are removed before the new
// one is made.
void KVCombatResolutionBaseShip::setSummaryText(const std::string& text)
{
    sg::SGNode* orders = getOrdersPage();
    if (orders == nullptr) {
        return;
    }
    while (orders->getChildByTag(kResoSummaryTag) != nullptr) {
        orders->removeChildByTag(kResoSummaryTag, true);
    }
    // Above the orders' table, between the side panel's two frames at the
    // orders' top corners.
    if (sg::SGLabelBMFont* label = createLabel(text.c_str(), tableSize.x - 380.0f, kResoSummaryTag, kResoBodyFont)) {
        // Anchored at its top left corner, so a longer text grows downwards. In a table 1000 wide
        // the label is given a width of 620 and runs from x 100 to 720, clear of the left frame,
        // which ends at 95.
        label->setAnchorPoint(SGPoint(0.0f, 1.0f));
        label->setPosition(SGPoint(100.0f, tableSize.y - 8.0f));
        label->setTag(kResoSummaryTag);
        orders->addChild(label, 2);
    }
}

// Rebuilds the panel from nothing, so it may be called again after a standing has changed. With no
// enemy ship the old panel is removed and none takes its place.
void KVCombatResolutionBaseShip::buildSidePanel(RightFrameScale rightFrameScale)
{
    removeSidePanel();
    sg::SGNode* orders = getOrdersPage();
    if (orders == nullptr || enemyShip == nullptr) {
        return;
    }
    const float w = tableSize.x;
    const float h = tableSize.y;
    // Takes null and does nothing with it, so the results of createLabel can be passed in
    // directly. Everything is added at order 2, the same as the summary.
    auto place = [orders](sg::SGNode* node, SGPoint anchor, SGPoint at, int tag) {
        if (node == nullptr) {
            return;
        }
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        node->setTag(tag);
        orders->addChild(node, 2);
    };
    if (auto* left = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_2.png")) {
        left->setContentSize(SGSize(90.0f, 120.0f));
        place(left, SGPoint(0.0f, 1.0f), SGPoint(5.0f, h - 13.0f), 6651);
    }
    if (auto* right = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_2.png")) {
        right->setContentSize(SGSize(250.0f, right->getContentSize().height));
        // Scaling the whole frame makes its width 275 instead of 250, and as it is anchored on the
        // right it grows to the left. Scaling the height alone keeps the width at 250.
        if (rightFrameScale == RightFrameScale::Whole) {
            right->setScale(1.1f);
        } else {
            right->setScaleY(1.1f);
        }
        place(right, SGPoint(1.0f, 1.0f), SGPoint(w - 10.0f, h - 13.0f), 6652);
    }
    KVRegionMap* map = getRegionMap();
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    const int enemyFaction = enemyFactionId();
    if (sg::SGSprite* banner =
            sg::SGSprite::createWithSpriteFrameName(factionBannerImage(quadrant != nullptr ? quadrant->getFactionId() : 0))) {
        banner->setScale(0.4f);
        place(banner, SGPoint(0.0f, 1.0f), SGPoint(30.0f, h - 20.0f), 6641);
        // The hover takes its faction from the standing, so a banner without one is still shown
        // but has no hover.
        if (getHoverLayer() != nullptr && dominantFactionRank != nullptr) {
            getHoverLayer()->addHover(banner, KVHoverLateBindFaction::create(dominantFactionRank->getFactionId(), map));
        }
    }
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(enemyFaction))) {
        banner->setScale(0.4f);
        place(banner, SGPoint(1.0f, 1.0f), SGPoint(w - 20.0f, h - 20.0f), 6642);
        if (getHoverLayer() != nullptr && enemyFactionRank != nullptr) {
            getHoverLayer()->addHover(banner, KVHoverLateBindFaction::create(enemyFactionRank->getFactionId(), map));
        }
    }
    if (KVEShipTypeModel* type = enemyShip->getShipType()) {
        if (sg::SGSprite* picture = sg::SGSprite::create(type->getImagePath().c_str())) {
            picture->setScale(0.4f);
            // The picture is mirrored, so the enemy ship faces the other way from its image file.
            picture->setFlipX(true);
            place(picture, SGPoint(1.0f, 1.0f), SGPoint(w - 80.0f, h - 20.0f), 6643);
        }
    }
    // A missing standing counts as 0. The plus sign is written only for values above zero: 5 gives
    // "+5 Rep", 0 gives "0 Rep", and -5 brings its own minus sign.
    const int rep = dominantFactionRank != nullptr ? dominantFactionRank->getRep() : 0;
    place(createLabel(resoText(rep > 0 ? "+%d Rep" : "%d Rep", rep).c_str(), -1.0f, -1, kResoBlueFont),
          SGPoint(0.5f, 1.0f), SGPoint(50.0f, h - 100.0f), 6645);
    place(createLabel(factionShortName(enemyFaction), 300.0f, -1, kResoBlueFont), SGPoint(0.0f, 0.0f),
          SGPoint(w - 250.0f, h - 35.0f), 6644);
    const int ai = pending()->getAiType();
    // Only kinds 1 to 51 are passed to professionName; any other value shows as "ERROR".
    place(createLabel(ai >= 1 && ai <= 51 ? professionName(ai) : "ERROR", 300.0f, -1, kResoBlueFont),
          SGPoint(1.0f, 0.0f), SGPoint(w - 15.0f, h - 130.0f), 6646);
}

// ---- The crew screens' common part ---------------------------------------------

bool KVCombatResolutionBaseCrew::initCrewResult(KVCombatDelegate* delegate, KVRegionMap* mapHost,
                                                const char* pageView)
{
    // A missing delegate or pending row gives ship id 0 instead of a null access, and
    // initResultScreen then decides whether the screen can be made.
    const int shipId = delegate != nullptr && delegate->getCombatPending() != nullptr
                           ? delegate->getCombatPending()->getCombatShipId()
                           : 0;
    return initResultScreen(delegate, mapHost, pageView, shipId);
}

// The release at the end is reached only when the marking and the write have both returned; an
// exception from either skips it and goes on to the caller.
void KVCombatResolutionBaseCrew::settleOnce(const char* savepointName, bool won, const std::function<void()>& write)
{
    CCGGameDb* db = getGameDb();
    // Read before anything is marked, as it has to tell what an earlier screen left behind. Read
    // after the marking below, it would be true on a first visit as well.
    alreadySettled = consequencesAlreadyWritten();
    KVESavepoint savepoint(*db->getDb(), savepointName);
    // Stands outside the alreadySettled test, so a reopened screen marks the step again. An id of
    // 0 or less means the fight belongs to no mission step.
    if (pending()->getMissionStepId() > 0) {
        if (won) {
            markMissionStepWon();
        } else {
            markMissionStepLost();
        }
    }
    if (!alreadySettled) {
        write();
        // Marked in the same savepoint as the write, so the save cannot keep the consequences
        // without the mark, which would let a reopened screen write them twice.
        markConsequencesWritten();
    }
    savepoint.release();
}

bool KVCombatResolutionBaseCrew::onOurShip()
{
    const int combatShipId = pending()->getCombatShipId();
    // The test above zero keeps a fight without a ship from ever matching the player's ship.
    return combatShipId > 0 && combatShipId == playerShip()->getShip()->getId();
}

// Zero and above is a faction id and is returned as it stands, 0 included. A value of -1 means the
// faction of the current location, and -7 means the contact whose story id is 7.
int KVCombatResolutionBaseCrew::enemyFactionId()
{
    KVEGameCombatPendingModel* row = pending();
    KVRegionMap* map = getRegionMap();
    const int faction = row->getCombatFactionId();
    if (faction >= 0) {
        return faction;
    }
    if (faction < -1) {
        const int contactId = gamedb::lookupGameContactByStoryId(*getGameDb(), -faction);
        if (contactId > 0) {
            KVEGameContactModel* contact = gamedb::readGameContact(*getGameDb(), contactId);
            // A contact that is not found, or whose row is empty, does not end the search: the
            // current location's faction is used, as for -1.
            if (contact != nullptr && contact->getId() != -1) {
                return contact->getFactionId();
            }
        }
    }
    return map != nullptr ? map->getCurrentFactionId() : 0;
}

// The result tells the caller whether a player now covers the screen. On false the panels are
// already shown, so the caller need not show them again.
bool KVCombatResolutionBaseCrew::pushOutcomeBlock(float fade)
{
    KVRegionMap* map = getRegionMap();
    KVECharacterRankModel* rank = map != nullptr ? map->getCharacterRank(enemyFactionId()) : nullptr;
    // The screen tested the block with an empty standing; the player judges
    // its bounds again with the enemy's, and refuses it when they fail. The
    // codes, which write, are not asked again.
    sg::SGNode* player = KVBlockPlayerOpener::make(this, outcomeBlockId(), rank, nullptr);
    if (player == nullptr) {
        showPanels(true);
        return false;
    }
    // Done before the push, so the player has its record when its scene starts.
    settleOutcomeBlock(player);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(fade, scene));
    return true;
}

void KVCombatResolutionBaseCrew::keyBackClicked()
{
    if (leaving) {
        return;
    }
    // Set before finishCombat, so a second press of the key while the screen is leaving does not
    // close the fight again.
    leaving = true;
    finishCombat();
}
