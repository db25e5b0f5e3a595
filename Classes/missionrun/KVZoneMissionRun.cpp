// The mission-step screen: its making, fields, option list, description,
// tabs, keys and what it does each time it is entered.
#include "missionrun/KVZoneMissionRun.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "actions/SGActionInstant.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/MissionResults.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "missions/KVMissionStepRules.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"

namespace {

// Mission actions that need no choice from the player. buildOptionList sets autoResolveStep for
// them, and onEnterTransitionDidFinish then hands the step's action straight to resolveOption. An
// id added here therefore loses its option rows and its description.
constexpr int kSelfResolving[] = {13, 14, 15, 16, 18, 19, 20, 21, 23};
// The talent mark of a skill row for which no talent was found. Skill rows use 1 or this value,
// while the rows of addOptionRow carry 0, so the mark has three states.
constexpr int kTalentBadgeOpacityRow = -1;

bool missionRunSelfResolving(int actionId)
{
    for (int id : kSelfResolving) {
        if (id == actionId) {
            return true;
        }
    }
    return false;
}

// Ties a job skill to the icon of its option row and to the talent action that is looked up for
// it. skillId is also the index used to read the ship figure's skills.
struct MissionRunSkillKind {
    int skillId;
    const char* icon;
    int talentAction;
};

constexpr MissionRunSkillKind kMissionRunSkillKinds[] = {
    {5, "clist_skill_tactics.png", 5},        {6, "clist_skill_stealth.png", 25},
    {10, "clist_skill_repair.png", 6},        {11, "clist_skill_eletronics.png", 3},
    {13, "clist_skill_doctor.png", 8},        {14, "clist_skill_command.png", 7},
    {15, "clist_skill_negotiation.png", 24},  {16, "clist_skill_intimidate.png", 9},
    {17, "clist_skill_explorer.png", 26},
};

// Returns a pointer into the constant table, so the caller must not free it. An id without an
// entry gives null, which addSkillOptionRow answers with the warning icon, a skill value of 0 and
// no talent.
const MissionRunSkillKind* missionRunSkillKind(int skillId)
{
    for (const MissionRunSkillKind& kind : kMissionRunSkillKinds) {
        if (kind.skillId == skillId) {
            return &kind;
        }
    }
    return nullptr;
}

// The attribute lets the compiler check the arguments against the format, as for printf. Strings
// therefore go in through c_str(), and a percent sign meant for the player is written twice.
std::string missionRunFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Collects the variable arguments and leaves the formatting to formatTextV. va_end has to come
// before the return, which is why the text is held in a local first.
std::string missionRunFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// A story character's contact: the faction the character speaks for, and a
// title that shows in place of a name.
struct MissionRunStoryContact {
    // Story contacts have negative ids. takeContact tells them by the sign and reads no contact
    // row for them.
    int contactId;
    int factionId;  // -1: read from game state 8011
    const char* name;
    const char* title;
};

// Looked up by makeStoryContact. A new story character needs a negative id that is not in the
// table yet, because the lookup does not stop at its first match and a later entry with the same
// id would overwrite the earlier one.
constexpr MissionRunStoryContact kMissionRunStoryContacts[] = {
    {-6100, 9, "Teodric Vael", "Prince"},     {-8010, -1, "Maro Dask", "Ex-Mercenary"},
    {-9003, 0, "Ilen Sorrow", "Xenologist"},  {-6000, 0, "Tamsyrel", "Arbiter"},
    {-4034, 0, "Nim Rooke", "Smuggler"},      {-4046, 0, "Brack Hollo", "Pirate"},
    {-5000, 11, "Seraphine Aur", "Heiress"},
};

}  // namespace

// ---- Making ----

KVZoneMissionRun* KVZoneMissionRun::create(int mapZoneId, int missionStepId, KVRegionMap* host)
{
    // Making takes two stages: the constructor reads nothing, and showBriefing does the work that
    // can fail. On success the new object goes to the autorelease pool, so the caller has to add
    // it to a node or retain it.
    auto* screen = new KVZoneMissionRun();
    if (screen->showBriefing(mapZoneId, missionStepId, host)) {
        screen->autorelease();
        return screen;
    }
    // The object has not been autoreleased on this path, so deleting it directly is right. The
    // destructor lets go of whatever models showBriefing had already taken.
    delete screen;
    return nullptr;
}

KVZoneMissionRun* KVZoneMissionRun::createForKeptResult(int resultId, KVRegionMap* host)
{
    // Works like create, but starts from a stored result instead of a mission step. It fails when
    // the result row cannot be read.
    auto* screen = new KVZoneMissionRun();
    if (screen->showKeptResult(resultId, host)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// Hands KVOrbitScreens the two makers, so that code which knows only that service can obtain these
// screens as plain nodes. open() asks the same service for its screen rather than calling create()
// itself.
void KVZoneMissionRun::registerOpener()
{
    KVOrbitScreens::setMissionRunMaker(
        [](int zoneId, int stepId, KVRegionMap* map) -> sg::SGNode* { return create(zoneId, stepId, map); });
    KVOrbitScreens::setMissionResultMaker(
        [](int resultId, KVRegionMap* map) -> sg::SGNode* { return createForKeptResult(resultId, map); });
}

// Puts a mission-step screen into a scene of its own and fades to it. With push the present scene
// stays beneath and can be returned to; without it the present scene is replaced. fade is the
// length of the transition in seconds.
bool KVZoneMissionRun::open(int mapZoneId, int missionStepId, KVRegionMap* host, bool push, float fade)
{
    sg::SGNode* screen = KVOrbitScreens::makeMissionRun(mapZoneId, missionStepId, host);
    // The screen is made before the scene, so a step that cannot be shown leaves the director
    // untouched and the caller on its present scene.
    if (screen == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (push) {
        director->pushScene(sg::SGTransitionFade::create(fade, scene));
    } else {
        director->replaceScene(sg::SGTransitionFade::create(fade, scene));
    }
    return true;
}

KVZoneMissionRun::KVZoneMissionRun() = default;

// Setting each retained member to null gives up this screen's reference to it. A newly retained
// member needs its line here as well, or it would outlive the screen.
KVZoneMissionRun::~KVZoneMissionRun()
{
    setStep(nullptr);
    setSegment(nullptr);
    setMission(nullptr);
    setContact(nullptr);
    setZone(nullptr);
    setFactionRank(nullptr);
    setStepContact(nullptr);
    setResultLabels(nullptr);
    setResultIcons(nullptr);
    // missionItem has no setter among those below, so the helper is called directly. The cast
    // gives the null the member's pointer type, which a bare nullptr does not carry.
    retainMember(missionItem, static_cast<KVEGameMissionItemModel*>(nullptr));
}

// The setters hold the models beyond the call that read them. Assigning a member directly would
// bypass the reference handling in retainMember, leaving the destructor to release something that
// was never retained.
void KVZoneMissionRun::setResultIcons(sg::SGArray* value) { retainMember(resultIcons, value); }
void KVZoneMissionRun::setResultLabels(sg::SGArray* value) { retainMember(resultLabels, value); }
void KVZoneMissionRun::setZone(KVEMapZoneModel* value) { retainMember(zone, value); }
void KVZoneMissionRun::setFactionRank(KVECharacterRankModel* value) { retainMember(factionRank, value); }
void KVZoneMissionRun::setStep(KVEGameMissionStepModel* value) { retainMember(step, value); }
void KVZoneMissionRun::setSegment(KVEGameMissionSegmentModel* value) { retainMember(segment, value); }
void KVZoneMissionRun::setMission(KVEGameMissionModel* value) { retainMember(mission, value); }
void KVZoneMissionRun::setContact(KVEGameContactModel* value) { retainMember(contact, value); }
void KVZoneMissionRun::setStepContact(KVEGameContactModel* value) { retainMember(stepContact, value); }

// Null without a map, and the map itself may have no figure. Callers test the result before they
// read the ship or its crew.
KVMapShipSprite* KVZoneMissionRun::shipFigure() { return regionMap != nullptr ? regionMap->getShipFigure() : nullptr; }

// Gives 0 when there is no game data, so the talent queries and the overdue rule still get a
// number.
int KVZoneMissionRun::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// Answers from the rank already held for the zone's faction when the ids match, and asks the map
// otherwise. The map's answer may be null, which tabPanelLines covers with a blank rank. regionMap
// is not tested, so setUpFrame must have succeeded before.
KVECharacterRankModel* KVZoneMissionRun::rankForFaction(int factionId)
{
    if (factionRank != nullptr && factionRank->getFactionId() == factionId) {
        return factionRank;
    }
    return regionMap->getCharacterRank(factionId);
}

// The part both ways of making share. It must succeed before anything else uses getGameDb(),
// regionMap or hud, because those are filled here from the host. A false result makes the create
// functions give up the screen.
bool KVZoneMissionRun::setUpFrame(KVRegionMap* host)
{
    if (!sg::SGLayer::init() || host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    // The size is read after SGLayer::init has run, since layFrame later lays the footer plate by
    // these numbers.
    const sg::SGSize content = getContentSize();
    layerWidth = static_cast<int>(content.width);
    layerHeight = static_cast<int>(content.height);
    setGameDb(host->getGameDb());
    setCoreDb(host->getCoreDb());
    setDataDb(host->getStaticData());
    setActiveGame(host->getActiveGame());
    setGameData(host->getGameData());
    setRegionMap(host);

    hud = KVRegionMapHudEverywhere::create();
    // The screen also works without a HUD: layFrame and keyReleased test the pointer again before
    // they use it.
    if (hud != nullptr) {
        hud->setDelegate(host);
        hud->setHudMode(1);
        KV2GameDataModel* data = getGameData();
        // The cargo list opens over the briefing, which stays beneath it.
        hud->buildFooter(KVRegionMapHudEverywhere::kHostPushes, data != nullptr ? data->getMoney() : 0);
        // Adding the HUD as a child is what keeps it alive with the screen. The order of 23 draws
        // it above children with a lower order.
        addChild(hud, 23);
    }
    return true;
}

// Gives the screen its contact: from the database for ids of 0 and up, from the story table for
// negative ones. A mission that could not be read comes in as -1, which is not in that table and
// so ends as a blank contact. Set the mission first, because the log line names it.
void KVZoneMissionRun::takeContact(int contactId)
{
    if (contactId >= 0) {
        KVEGameContactModel* c = gamedb::readGameContact(*getGameDb(), contactId);
        if (c != nullptr) {
            // The traits are a separate read and are put into the model before the screen takes
            // it.
            c->setTraits(gamedb::readGameContactTraits(*getGameDb(), c->getId()));
        }
        // The contact may be null from here on. storyFactionId then answers 0, and buildOptionList
        // leaves out the rows that compare contacts.
        setContact(c);
        if (c == nullptr || c->getId() == -1) {
            sg::SGLog("The mission %d has no contact row: shown blank", mission != nullptr ? mission->getId() : -1);
        }
    } else {
        makeStoryContact(contactId);
    }
}

// Builds the tabs, the command list and the footer plate. withOptions is false for a kept result,
// whose option was already carried out, so no rows are made for it.
void KVZoneMissionRun::layFrame(const std::string& missionTitle, bool withOptions)
{
    sg::SGArray* tabs = sg::SGArray::create();
    struct Tab {
        int tag;
        const char* title;
        const char* text;
        const char* button;
    };
    for (const Tab& t : {Tab{1, "Give Orders", "Exactly how to carry out our risky mission is up to you, Captain",
                             "btn_tab_orders"},
                         Tab{2, "Reputation and Contacts", "Every action has repercussions", "btn_tab_reputation"},
                         Tab{3, "Rumors and Conflicts",
                             "Political events and rumored happenings may effect your decision", "btn_tab_politics"}}) {
        // The tag travels in value 2. Tags 2 and 3 are the ids for which tabPanelLines writes
        // text, so the tags here and the ids there have to change together.
        KVEGenericTableItem* item = KVEGenericTableItem::create();
        item->setValue2(t.tag);
        item->setTitle(t.title);
        item->setBody(t.text);
        item->setIcon(t.button);
        tabs->addObject(item);
    }
    setTabItems(tabs);
    initCommandList(missionRunFormat("ATTEMPT MISSION: %s", missionTitle.c_str()));
    if (withOptions) {
        // Comes after initCommandList because building the list also writes the description, which
        // is placed in ordersPage and measured by tableSize. Both must exist by then.
        buildOptionList();
    }
    columnWidth = static_cast<int>(tableSize.x - 20.0f);
    // The footer plate runs from the credit trays to the right edge.
    sg::SGNode* plate = hud != nullptr && hud->getContainer() != nullptr
                            ? hud->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag)
                            : nullptr;
    if (plate != nullptr) {
        // The width is what remains to the right of x = 250, and never less than 0. A layer 1280
        // wide gives a plate of 1030, and one 200 wide gives 0 instead of -50. The height stays as
        // it was.
        plate->setContentSize(
            sg::SGSize(std::max(static_cast<float>(layerWidth) - 250.0f, 0.0f), plate->getContentSize().height));
        // With the anchor in the lower left corner, the position below is the plate's left edge,
        // so it ends exactly at the right edge of the layer.
        plate->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        plate->setPosition(sg::SGPoint(250.0f, 0.0f));
    }
}

// Fills the screen for a step still to be carried out. The reads build on each other: the zone
// gives the faction rank, the step gives segment and mission, and the mission gives contact and
// payment factor. layFrame comes last because the option rows use all of these.
bool KVZoneMissionRun::showBriefing(int mapZoneId, int missionStepId, KVRegionMap* host)
{
    if (host == nullptr || host->getGameDb() == nullptr) {
        return false;
    }
    CCGGameDb* db = host->getGameDb();
    // The step is read before setUpFrame, so that a missing one ends the attempt before the layer
    // and the HUD are built.
    KVEGameMissionStepModel* read = gamedb::readGameMissionStep(*db, missionStepId);
    // A step that is gone leaves the caller where it is.
    if (read == nullptr || read->getId() == -1) {
        sg::SGLog("The mission step %d does not exist: no screen", missionStepId);
        return false;
    }
    if (!setUpFrame(host)) {
        return false;
    }
    setZone(gamedb::readMapZone(*db, mapZoneId));
    // Without a zone row the rank of faction 0 is taken.
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    setFactionRank(host->getCharacterRank(faction));
    setStep(read);
    setSegment(gamedb::readGameMissionSegment(*db, step->getMissionSegmentId()));
    setMission(gamedb::readGameMission(*db, step->getMissionId()));
    // A missing mission or segment is logged but does not stop the screen. That is why the later
    // methods test both pointers before reading from them, whereas step is used without a test.
    if (segment == nullptr || segment->getId() == -1 || mission == nullptr || mission->getId() == -1) {
        sg::SGLog("The mission step %d has no mission or segment row: shown blank", missionStepId);
    }
    takeContact(mission != nullptr ? mission->getContactId() : -1);

    // Late pay follows the mission's own rule, as the status screens show it.
    if (mission != nullptr) {
        // Must be set before layFrame, because the description built there already chooses its
        // payment sentence by this factor.
        paymentFactor = mission->getOverdueFactor(currentTurn());
    }
    layFrame(mission != nullptr ? mission->getMissionTitle() : "", true);
    return true;
}

// Rebuilds the screen as it stood after the option was carried out, from the stored result, its
// lines and the block still due. No option list is built. What follows happens in
// onEnterTransitionDidFinish, which reads the flags set here.
bool KVZoneMissionRun::showKeptResult(int resultId, KVRegionMap* host)
{
    CCGGameDb* db = host != nullptr ? host->getGameDb() : nullptr;
    const std::optional<gamedb::MissionResult> kept =
        db != nullptr ? gamedb::readGameMissionResult(*db, resultId) : std::nullopt;
    // The result is tested first, so a missing row costs no set-up. kept has a value only if db
    // was not null, which is why db can be dereferenced below.
    if (!kept.has_value() || !setUpFrame(host)) {
        return false;
    }
    setZone(gamedb::readMapZone(*db, kept->mapZoneId));
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    setFactionRank(host->getCharacterRank(faction));
    // The step was carried out (and may be gone): the screen keeps only the
    // block that closes it.
    const std::optional<gamedb::DueBlock> due = gamedb::readGameBlockDue(*db, kept->blockDueId);
    // The methods that run after a resolution read their block ids from step, so an empty step is
    // made for them. Its id of -1 says that no stored step belongs to it.
    KVEGameMissionStepModel* closing = KVEGameMissionStepModel::create();
    closing->setId(-1);
    closing->setMissionId(kept->missionId);
    // With no block due both this id and resultBlockDue are 0, and the entry goes straight to the
    // result panel.
    closing->setWinBlockId(due.has_value() ? due->blockId : 0);
    setStep(closing);
    KVEGameMissionModel* row = gamedb::readGameMission(*db, kept->missionId);
    // A missing row is turned into null here, unlike in showBriefing. showResultAfterBlock then
    // skips counting the mission's steps and deleting the mission.
    setMission(row != nullptr && row->getId() != -1 ? row : nullptr);
    takeContact(kept->contactId);
    layFrame(kept->missionTitle, false);

    // Together with showResultOnReturn this selects the first branch of
    // onEnterTransitionDidFinish, which plays a due block and then shows the panel. With
    // autoResolveStep false, the step is not resolved a second time.
    optionResolved = true;
    showResultOnReturn = true;
    resultShown = false;
    autoResolveStep = false;
    crewCombatStarted = false;
    nextStepId = kept->nextStepId;
    // A next step of -1 marks the mission as finished; another id leads on to that step.
    missionComplete = kept->nextStepId == -1;
    // Remembered so that showResultAfterBlock can delete the stored panel once it has been dealt
    // with.
    keptResult = kept->id;
    resultBlockDue = due.has_value() ? due->id : 0;
    resultBlockRun = false;
    // Comes after layFrame, which set up the pages that are hidden here.
    hidePanels();
    // Fresh arrays go in before the stored lines are added, so the panel starts with nothing but
    // those lines.
    setResultLabels(sg::SGArray::create());
    setResultIcons(sg::SGArray::create());
    for (const gamedb::MissionResultLine& line : gamedb::readGameMissionResultLines(*db, kept->id)) {
        addResultLine(line.text, line.icon, line.font);
    }
    return true;
}

// Makes a contact in memory for a story id. An id outside the table still gets a model, with its
// id set but no name or faction assigned here, so callers receive a contact and not null.
void KVZoneMissionRun::makeStoryContact(int contactId)
{
    KVEGameContactModel* c = KVEGameContactModel::create();
    c->setId(contactId);
    // No map zone: a story character is not tied to a place.
    c->setMapZoneId(-1);
    for (const MissionRunStoryContact& s : kMissionRunStoryContacts) {
        if (s.contactId != contactId) {
            continue;
        }
        int factionId = s.factionId;
        // A faction of -1 in the table means that the faction is kept in the save. If game state
        // 8011 is missing, the character speaks for faction 0. An entry with faction 9 skips this
        // read.
        if (factionId < 0) {
            KVEGameStateModel* state = getGameDb()->readGameState(8011);
            factionId = state != nullptr && state->getId() != -1 ? state->getStateStatus() : 0;
        }
        c->setFactionId(factionId);
        c->setName(s.name);
        c->setDisplayName(s.title);
    }
    setContact(c);
}

// ---- Panels ----

void KVZoneMissionRun::hidePanels()
{
    // The pages are tested one by one, so the method also works when a page has not been made.
    if (ordersPage != nullptr) {
        ordersPage->setVisible(false);
    }
    if (tabPage != nullptr) {
        // The tab page is emptied as well as hidden, so its text has to be built anew by
        // buildTabPanel. Cleaning up also stops actions still running on the children.
        tabPage->removeAllChildrenWithCleanup(true);
        tabPage->setVisible(false);
    }
    if (tabMenu != nullptr) {
        tabMenu->setVisible(false);
    }
}

// The counterpart of hidePanels, used when a pre-block has played or no longer plays. The orders
// come back as they were, while the tab page becomes visible but empty.
void KVZoneMissionRun::showPanels()
{
    if (ordersPage != nullptr) {
        ordersPage->setVisible(true);
    }
    if (tabPage != nullptr) {
        tabPage->removeAllChildrenWithCleanup(true);
        tabPage->setVisible(true);
    }
    if (tabMenu != nullptr) {
        tabMenu->setVisible(true);
    }
}

// The orders page was built with the list and only needs to be made visible. The other tabs are
// written afresh on each call, so they show the present standing and rumors.
void KVZoneMissionRun::showTab(int tabId)
{
    if (tabId == kOrdersTab) {
        ordersPage->setVisible(true);
        return;
    }
    buildTabPanel(tabId);
}

void KVZoneMissionRun::buildTabPanel(int tab)
{
    if (tab == kOrdersTab) {
        ordersPage->setVisible(true);
        return;
    }
    // Ids without a text leave the page as it is, because this test comes before the children are
    // removed.
    if (tab != 2 && tab != 3) {
        return;
    }
    // The old page goes first; otherwise a second tab would be laid over the text of the first.
    tabPage->removeAllChildrenWithCleanup(true);
    sg::extension::SGScale9Sprite* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_1.png");
    // The backdrop is optional: if its sprite cannot be made, the text is still shown without it.
    if (back != nullptr) {
        back->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        back->setPosition(sg::SGPoint(0.0f, 0.0f));
        back->setContentSize(sg::SGSize(tableSize.x, tableSize.y - 8.0f));
        tabPage->addChild(back);
    }
    tabPage->setVisible(true);
    // The lines go into a page of their own that scrolls within the table's
    // area, so that a long briefing is read to its end.
    const float width = static_cast<float>(static_cast<int>(tableSize.x - 20.0f));
    KVELinearLayer* page = KVELinearLayer::create();
    for (const std::string& text : tabPanelLines(tab)) {
        // rfind with position 0 looks only at the start, so this asks whether the line begins with
        // the title mark. The next line cuts off exactly one character, so the mark must remain
        // one character long.
        const bool title = text.rfind(kPanelTitleMark, 0) == 0;
        const std::string shown = title ? text.substr(1) : text;
        if (sg::SGLabelBMFont* label = createLabel(shown.c_str(), width, -1, title ? kPanelTitleFont : kAsideFont)) {
            page->addNode(label);
        }
    }
    showPageInScrollView(page);
}

// Produces the text of a tab without touching a node, which keeps the wording apart from the
// layout in buildTabPanel. Titles are lines that begin with kPanelTitleMark. An unknown tab, or
// the reputation tab without a faction rank, gives an empty list.
std::vector<std::string> KVZoneMissionRun::tabPanelLines(int tab)
{
    // Held as a std::string so that the additions below join text; two plain string literals
    // cannot be added.
    const std::string mark(kPanelTitleMark);
    std::vector<std::string> out;
    const std::string quadrantSentence = "The current events in a Quadrant can have a major impact on the hostility of "
                                         "faction forces operating on all systems.";
    if (tab == 3) {
        CCGGameDb* db = getGameDb();
        KVERumorQuadrantModel* quadrantRumor = regionMap->getQuadrantRumor();
        KVEMapQuadrantModel* quadrant = regionMap->getCurrentQuadrant();
        // A read may answer with null or with a model whose id is -1, and both mean that there is
        // no rumor. The planet and zone parts below follow the same pattern: a title and a fixed
        // sentence without a rumor, or a title, the general sentence and the rumor's own text with
        // one.
        if (quadrantRumor == nullptr || quadrantRumor->getId() == -1) {
            out.push_back(mark + "Quadrant Rumors");
            out.push_back("No rumors in this quadrant will impact this encounter.");
        } else {
            out.push_back(mark + quadrantRumorName(quadrantRumor->getRumorType()));
            out.push_back(quadrantSentence);
            out.push_back(quadrantRumorText(quadrantRumor->getRumorType(),
                                            quadrant != nullptr ? quadrant->getName() : std::string()));
        }
        // Without a zone the lookup is made with -1, and likewise for the zone rumor further down.
        KVERumorPlanetModel* planetRumor =
            gamedb::readRumorPlanetByPlanet(*db, zone != nullptr ? zone->getPlanetId() : -1);
        if (planetRumor == nullptr || planetRumor->getId() == -1) {
            out.push_back(mark + "Planet Rumors");
            out.push_back("No rumors on this planet will impact this encounter.");
        } else {
            out.push_back(mark + planetRumorName(planetRumor->getRumorType()));
            out.push_back(quadrantSentence);
            out.push_back(planetRumorText(planetRumor->getRumorType(), planetRumor->getName()));
        }
        KVERumorZoneModel* zoneRumor = gamedb::readRumorZoneByZone(*db, zone != nullptr ? zone->getId() : -1);
        if (zoneRumor == nullptr || zoneRumor->getId() == -1) {
            out.push_back(mark + "Zone Rumors");
            out.push_back("No rumors in this zone will impact this encounter.");
        } else {
            out.push_back(mark + zoneRumorName(zoneRumor->getRumorType()));
            out.push_back(quadrantSentence);
            out.push_back(zoneRumorText(zoneRumor->getRumorType(), zoneRumor->getName()));
        }
        return out;
    }
    if (tab != 2 || factionRank == nullptr) {
        return out;
    }
    // Takes the rank as an argument because it writes two sentences: one for the zone's faction
    // and one for the faction the mission is directed against.
    const auto standingLine = [](KVECharacterRankModel* r) {
        return missionRunFormat("Our Reputation with this Zone's Faction can play a major role in how they respond to "
                                "our presence. We're known as a %s to %s, with a Reputation of %d.",
                                reputationTitle(r->getRep()), factionName(r->getFactionId()), r->getRep());
    };
    KVECharacterRankModel* r = factionRank;
    const int f = r->getFactionId();
    out.push_back(mark + "Zone Reputation");
    out.push_back(standingLine(r));
    // Permit, edict and military rank count from 1. A value of 0 means that the captain holds
    // none, and the line is left out.
    if (r->getPermit() >= 1) {
        out.push_back(missionRunFormat("Our charter includes a Trade Permit with %s, and they consider us a %s, with a "
                                       "Permit of Rank %d.",
                                       factionName(f), traderRankTitle(r->getPermit()), r->getPermit()));
    }
    if (r->getEdict() >= 1) {
        out.push_back(missionRunFormat("We bear a Death Warrant and are a known %s (%d) for %s.",
                                       hunterRankTitle(r->getEdict(), f), r->getEdict(), factionName(f)));
    }
    if (r->getRank() >= 1) {
        // Military titles differ between factions, so the title set is looked up from the faction
        // before the rank is put into words.
        out.push_back(missionRunFormat("We are decorated with the Military Rank of %s (%d) within the %s navy.",
                                       militaryRankTitle(r->getRank(), factionRankTitleSet(f)), r->getRank(),
                                       factionName(f)));
    }
    const int forFaction = step->getForFactionId();
    const int against = step->getAgainstFactionId();
    // Decides whether a second standing is shown. It becomes false when the mission is directed
    // against the zone's own faction, whose reputation was already given above. In a zone of
    // faction 3, a mission for 3 against 7 keeps it true and the standing with 7 follows; a
    // mission for 7 against 3 makes it false.
    bool missionBlock = true;
    if (forFaction == f) {
        out.push_back("Our mission benefits the Faction that controls this Zone. We should be safe here, but stay "
                      "alert.");
    }
    if (forFaction == against && against == f) {
        out.push_back("Our mission is internal business with the Faction that controls this Zone. We should be safe, "
                      "but Palace intrigues are not out of the question. Stay sharp.");
        missionBlock = false;
    } else if (against == f) {
        out.push_back("Our mission is against the Faction that controls this Zone. We must be careful, our "
                      "reputation with them could change quickly today.");
        missionBlock = false;
    }
    KVECharacterRankModel* m = missionBlock ? rankForFaction(against) : nullptr;
    if (missionBlock && m == nullptr) {
        // No standing with that side yet: a blank one.
        m = KVECharacterRankModel::create();
        // The blank rank gets the faction and a reputation of 0, so the sentences below can be
        // written without a case of their own.
        m->setFactionId(against);
        m->setRep(0);
    }
    // m is null exactly when missionBlock is false, since a missing rank was replaced just above.
    if (m != nullptr) {
        const int mf = m->getFactionId();
        out.push_back(mark + "Mission Reputation");
        out.push_back(standingLine(m));
        if (m->getPermit() >= 1) {
            out.push_back(missionRunFormat("The Captain's Velmorran charter includes a Trade Permit with %s, and they "
                                           "consider us a %s, with a Permit of Rank %d.",
                                           factionName(mf), traderRankTitle(m->getPermit()), m->getPermit()));
        }
        if (m->getEdict() >= 1) {
            out.push_back(missionRunFormat("The Captain's Velmorran charter includes a Death Warrant with %s, and they "
                                           "consider us a %s, with an Edict of Rank %d.",
                                           factionName(mf), hunterRankTitle(m->getEdict(), mf), m->getEdict()));
        }
        if (m->getRank() >= 1) {
            out.push_back(missionRunFormat("The Captain's Velmorran charter includes a Military with %s, and they "
                                           "consider us a %s, with a Military Rank of %d.",
                                           factionName(mf), militaryRankTitle(m->getRank(), factionRankTitleSet(mf)),
                                           m->getRank()));
        }
    }
    // Adds up the spirit of the crew and counts the members, for the average given below. Without
    // a figure or a crew the loop does not run and both stay 0.
    KVMapShipSprite* figure = shipFigure();
    int morale = 0;
    int count = 0;
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    for (sg::SGDictElement* e = crew != nullptr ? crew->firstElement() : nullptr; e != nullptr; e = e->next()) {
        // Entries that are not characters are passed over in the sum and in the count, so they do
        // not pull the average down.
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
            morale += member->getSpirit();
            ++count;
        }
    }
    out.push_back(mark + "Crew");
    // The average is a whole number with the fraction dropped: 50, 60 and 65 add up to 175, and
    // 175 / 3 gives 58. The test on count avoids a division by zero for an empty crew.
    out.push_back(missionRunFormat("The average morale of the crew aboard the %s is %d.",
                                   figure != nullptr && figure->getShip() != nullptr
                                       ? figure->getShip()->getDisplayName().c_str()
                                       : "",
                                   count > 0 ? morale / count : 0));
    return out;
}

// ---- Option rows ----

void KVZoneMissionRun::addSkillOptionRow(int skillId, int attributeId, int actionId, const std::string& title,
                                         const std::string& text)
{
    // Adds a row that is decided by a skill together with one of the captain's attributes. The row
    // just displays the two numbers and carries actionId for a later touch. setRows must have been
    // called before, as rows is used without a test.
    KVEGenericTableItem* row = KVEGenericTableItem::create();
    row->setTitle(title);
    row->setBody(text);
    const MissionRunSkillKind* kind = missionRunSkillKind(skillId);
    KVMapShipSprite* figure = shipFigure();
    int skillValue = 0;
    bool talent = false;
    if (kind != nullptr) {
        row->setIcon(kind->icon);
        if (figure != nullptr) {
            // The shown skill is the crew's value plus the bonus value, each counting as 0 when
            // its set is missing. With 12 from the crew and 3 from the bonus, the row reads 15.
            skillValue = (figure->getCrewJobSkills() != nullptr ? figure->getCrewJobSkills()->getSkill(skillId) : 0) +
                         (figure->getBonusJobSkills() != nullptr ? figure->getBonusJobSkills()->getSkill(skillId) : 0);
            const int shipId = figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
            // The query picks one fitting talent at random, but here it matters only whether there
            // is one. The talent found is not kept and not marked as used.
            KVETalentModel* ready =
                gamedb::readShipTalentRandomByAction(*getGameDb(), currentTurn(), kind->talentAction, shipId);
            talent = ready != nullptr && ready->getId() != -1;
        }
    } else {
        // For a skill missing from the table the row is still offered, with a warning icon;
        // skillValue and talent keep their starting values.
        row->setIcon("clist_result_warning.png");
    }
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    row->setDetail(missionRunFormat("%s Skill (%d) + Captain's %s (%d)", skillName(skillId), skillValue,
                                    attributeName(attributeId),
                                    captain != nullptr ? captain->getAttribute(attributeId) : 0));
    row->setTalentMark(talent ? 1 : kTalentBadgeOpacityRow);
    // Value 1 is what onOptionTouched reads back and gives to resolveOption, so it must hold the
    // action id.
    row->setValue1(actionId);
    row->setValue2(1);
    // An action of -1 makes the row a notice: it gets the other style, and onOptionTouched does
    // not act on it.
    row->setStyle(actionId == -1 ? 1 : 0);
    rows->addObject(row);
}

// Adds a row without a skill test. The notices about conflicts and contacts also come through
// here, with an action of -1. An empty icon name falls back to the select button.
void KVZoneMissionRun::addOptionRow(const std::string& title, const std::string& text, const std::string& detail,
                                    int actionId, const std::string& icon)
{
    KVEGenericTableItem* row = KVEGenericTableItem::create();
    row->setTitle(title);
    row->setBody(text);
    row->setDetail(detail);
    row->setIcon(icon.empty() ? std::string("btn_select") : icon);
    row->setTalentMark(0);
    row->setValue1(actionId);
    row->setValue2(1);
    row->setStyle(actionId == -1 ? 1 : 0);
    rows->addObject(row);
}

void KVZoneMissionRun::addFlashChargeOption()
{
    KVMapShipSprite* figure = shipFigure();
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    sg::SGArray* talents = gamedb::readShipTalentsByAction(*getGameDb(), currentTurn(), 70, shipId);
    // The query can return several talents for action 70, and type 399 is the one wanted. The
    // return after the first match keeps the option from being listed twice when two crew members
    // have that talent.
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        if (talent != nullptr && talent->getTalentType() == 399) {
            addOptionRow("Flash Charge",
                         "Uses a short hyperwarp burst to charge an enemy ship; start battle at Range 4 or 3 based on "
                         "an Engine Agility test. Causes 5-15% Damage to the drive and burns Fuel equal to a 25% of a "
                         "hyperwarp jump.",
                         "", 33, "talent_nav_flashcharge_normal.png");
            return;
        }
    }
}

// Finds the amount a bribe is based on: the step's own payment or, if it has none, the first
// payment found among the steps of the next segment. Both are scaled by the payment factor, so a
// late mission has a different base.
int KVZoneMissionRun::getBribeBase()
{
    // A base found once is kept. The result 0 is not, so a step without any payment is searched
    // again on the next call.
    if (bribeBase > 0) {
        return bribeBase;
    }
    if (step->getPayment() > 0) {
        bribeBase = KVEGameMissionModel::scaledPayment(step->getPayment(), paymentFactor);
        return bribeBase;
    }
    // Segment ids are taken to follow each other: a step in segment 41 looks in segment 42 of the
    // same mission.
    sg::SGArray* next =
        gamedb::readGameMissionStepSegment(*getGameDb(), step->getMissionId(), step->getMissionSegmentId() + 1);
    for (unsigned i = 0; next != nullptr && i < next->count(); ++i) {
        auto* s = dynamic_cast<KVEGameMissionStepModel*>(next->objectAtIndex(i));
        if (s != nullptr && s->getPayment() > 0) {
            bribeBase = KVEGameMissionModel::scaledPayment(s->getPayment(), paymentFactor);
            return bribeBase;
        }
    }
    return 0;
}

// Picks the contact with the highest reputation among those known in this zone. The result is not
// null; when nobody qualifies its id is -1, and that is what the caller has to test.
KVEGameContactModel* KVZoneMissionRun::findBestKnownZoneContact()
{
    KVEGameContactModel* choice = KVEGameContactModel::create();
    // The search starts from reputation 0, so a contact at 0 or below is not chosen. With
    // reputations 5, 12 and 12 the second one wins, because an equal value does not replace the
    // choice.
    choice->setId(-1);
    choice->setContactRep(0);
    sg::SGArray* known = gamedb::readGameContactsKnownInZone(*getGameDb(), zone != nullptr ? zone->getId() : -1);
    for (unsigned i = 0; known != nullptr && i < known->count(); ++i) {
        auto* c = dynamic_cast<KVEGameContactModel*>(known->objectAtIndex(i));
        if (c != nullptr && c->getContactRep() > choice->getContactRep()) {
            choice = c;
        }
    }
    return choice;
}

void KVZoneMissionRun::onOptionTouched(int rowIndex)
{
    // The touch path has already sounded the row; the option sounds again.
    playSoundEffect(1, false);
    // Tests for a negative index before converting to unsigned, so the comparison with the count
    // sees only real positions.
    if (rows == nullptr || rowIndex < 0 || static_cast<unsigned>(rowIndex) >= rows->count()) {
        return;
    }
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(rowIndex)));
    // Rows with -1 are notices. They sound when touched but resolve nothing.
    if (row != nullptr && row->getValue1() != -1) {
        resolveOption(row->getValue1());
    }
}

// ---- Option list ----

void KVZoneMissionRun::buildOptionList()
{
    // Fills rows in the order they appear: notices first, then the ways to act, then the closing
    // row. It also decides what onEnterTransitionDidFinish will do, by setting autoResolveStep and
    // the pre-block flag. The new array comes first because the row helpers add to it directly.
    setRows(sg::SGArray::create());
    CCGGameDb* db = getGameDb();

    // A segment that only hands over moves the screen on to the next one.
    if (segment != nullptr && segment->getSegmentTypeId() == 9 &&
        gamedb::countGameMissionSegment(*db, step->getMissionId()) != 0) {
        // This line and the next read the segment id from the old step, so they must come before
        // setStep. After it, the same + 1 would point one segment too far. From segment 41 both
        // look at 42.
        setSegment(gamedb::readGameMissionSegment(*db, step->getMissionSegmentId() + 1));
        sg::SGArray* next =
            gamedb::readGameMissionStepSegment(*db, step->getMissionId(), step->getMissionSegmentId() + 1);
        if (next != nullptr && next->count() > 0) {
            // The first step of the next segment takes over. If that segment has none, the old
            // step stays.
            setStep(dynamic_cast<KVEGameMissionStepModel*>(next->objectAtIndex(0)));
        }
    }
    // Read after the hand-over above, so that it is the action of the step actually shown.
    const int actionId = step->getMissionActionId();
    if (missionRunSelfResolving(actionId)) {
        autoResolveStep = true;
    }
    KVMapShipSprite* figure = shipFigure();
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    const int segmentType = segment != nullptr ? segment->getSegmentTypeId() : 0;
    // The places for guests, less the mission items of type 2, must leave at least one. With 2
    // places and 2 such items the result is 0 and the step is refused. Without a ship summary the
    // places count as 0.
    if (segmentType == 6 &&
        (summary != nullptr ? summary->getHoldsGuest() : 0) - gamedb::countGameMissionItemsByType(*db, 2) < 1) {
        // Has to come before addClosingRows, which asks for the description once more without a
        // warning. Only the first request is honoured, so the other order would lose the warning.
        showStepDescription("", "We lack the passenger cabins to bring a guest aboard.");
        addClosingRows();
        return;
    }
    // The same count for prisoners, with the prisoner places and the items of type 3. The early
    // return means that no way to act is offered; just the closing row can follow.
    if (segmentType == 4 &&
        (summary != nullptr ? summary->getHoldsPrisoner() : 0) - gamedb::countGameMissionItemsByType(*db, 3) < 1) {
        showStepDescription("", "We lack the secured cells to bring a prisoner aboard.");
        addClosingRows();
        return;
    }
    // preBlockHolds stands last because it can store the answer of the test. The cheaper
    // conditions before it make sure that a block already played, or a step that resolves itself,
    // is not tested at all.
    if (step->getPreBlockId() > 0 && step->getPreBlockPlayed() == 0 && !autoResolveStep && preBlockHolds()) {
        // Notes that the pre-block is waiting. onEnterTransitionDidFinish plays it on the first
        // entry and brings the panels, hidden here, back on the next one.
        setSpareFlag2(true);
        hidePanels();
    }

    if (mission != nullptr && mission->getGameConflictId() > 0) {
        KVEGameConflictModel* conflict = gamedb::readGameConflict(*db, mission->getGameConflictId());
        if (conflict != nullptr && conflict->getId() != -1) {
            // The mission contact's faction is the side that gets the support; without a contact
            // it is faction 0.
            const int own = contact != nullptr ? contact->getFactionId() : 0;
            const int type = conflict->getConflictType();
            std::string text;
            // In these two conflict types both parties are supported together. In the others one
            // side is supported against the other, which calls for a different sentence.
            if (type == 5 || type == 6) {
                // Finds the partner of the contact's faction. In a conflict between 3 and 8, own
                // faction 3 gives 8 and own faction 8 gives 3. A faction that takes no part gives
                // 0.
                const int other = own == conflict->getFactionId()    ? conflict->getFactionId2()
                                  : own == conflict->getFactionId2() ? conflict->getFactionId()
                                                                     : 0;
                text = missionRunFormat("By completing this mission step, we will support both %s and %s in their %s.",
                                        factionName(own), factionName(other), conflictName(type));
            } else {
                text = missionRunFormat(
                    "By completing this mission step, we will take decisive action to support %s in their %s "
                    "against %s.",
                    factionName(own), conflictName(type), factionName(conflict->getOtherFaction(own)));
            }
            // The action of -1 makes this a notice: it tells the player what completing the step
            // means, but cannot be chosen.
            addOptionRow(conflictName(type), text, "", -1, conflictIcon(type));
        }
    }
    if (step->getAgainstContactId() > 0) {
        KVEGameContactModel* other = gamedb::readGameContact(*db, step->getAgainstContactId());
        if (other != nullptr && other->getId() != -1 && contact != nullptr) {
            KVEGameContactLinkModel* link =
                gamedb::readGameContactLink(*db, contact->getId(), step->getAgainstContactId());
            const std::string otherName = other->getFullName();
            const std::string ownName = contact->getFullName();
            // The link between the two contacts decides the wording. A positive score means that
            // the step helps the other contact; a score of 0 or less, or no link at all, means
            // that it is a blow against them.
            if (link != nullptr && link->getLinkScore() > 0) {
                addOptionRow("Supporting " + otherName,
                             missionRunFormat("By completing this mission step, we will take decisive action to "
                                              "support %s on behalf of %s.",
                                              otherName.c_str(), ownName.c_str()),
                             "", -1, "clist_result_repgain.png");
            } else {
                addOptionRow("Striking Against " + otherName,
                             missionRunFormat("By completing this mission step, we strike a blow against the "
                                              "influence and power of %s on behalf of %s.",
                                              otherName.c_str(), ownName.c_str()),
                             "", -1, "clist_result_reploss.png");
            }
        }
    }
    // A step that resolves itself gets neither ways to act nor a description. The row count is
    // still set, because notices may have been added above.
    if (autoResolveStep) {
        hidePanels();
        setRowCount(static_cast<int>(rows->count()));
        return;
    }
    // The ways to act come before the closing row, which also sets the final count and reloads the
    // list.
    addInlineRows(actionId);
    addClosingRows();
}

// Turns the step's action into the rows the player can choose from. A row may carry another id
// than the step: action 400 offers 64 and 65, and resolveOption then receives the one that was
// touched. A new action needs its case here or in one of the two helpers asked in the default
// branch.
void KVZoneMissionRun::addInlineRows(int actionId)
{
    // Missions of type 30 have their own wording for actions 1 and 8 and do not reach the switch
    // below.
    if (mission != nullptr && mission->getMissionType() == 30) {
        if (actionId == 1) {
            addOptionRow("Prove It",
                         "We will present proof of the death of the enemy operatives to our contact in return for "
                         "payment.",
                         "", 1, "clist_result_success.png");
        } else if (actionId == 8) {
            addOptionRow("Direct Attack",
                         "We've been tipped off to the location where the operatives are staying. Fighting in the "
                         "urban zone may draw the attention of the local Faction military forces. We should be quick "
                         "if we can.",
                         "Close-quarters fight.", 8, "clist_result_crewcombat.png");
        }
        return;
    }
    const std::string desc = segment != nullptr ? segment->getSegmentDesc() : std::string();
    // A quarter of the step's payment, with the fraction dropped: 4003 * 0.25 is 1000.75 and is
    // shown as 1000.
    const std::string bribe = formatMoney(static_cast<int>(step->getPayment() * 0.25));
    // This text and the two after it are built before the switch because actions 701 and 702 share
    // them. They are formatted on each call, also for actions that do not use them.
    const std::string bribeText = missionRunFormat(
        "%s passed through this faction holding and someone must remember. By asking the right questions and being "
        "willing to pay to play, we will eventually pick up the trail. These bribes might cost us %s.",
        desc.c_str(), bribe.c_str());
    const std::string authorityText = missionRunFormat(
        "Sometimes the spacers and entertainers in the spice hall are resistant to talk, so we will just have to "
        "force the issue. Intimidating our way to the answer will cost us some local Rep, but we'll figure out where "
        "%s went.",
        desc.c_str());
    const std::string chartingText = missionRunFormat(
        "A starport keeps tight records about every spacer that passes through a faction holding. We can find traces "
        "of %s's trail in the record systems but if we are caught snooping we may have a violent firefight on our "
        "hands with security.",
        desc.c_str());
    // Uses the item already held, if there is one. The function written in place is called at
    // once, and only when no item is held, so the database is read just in that case. An item that
    // cannot be read gives an empty name.
    const std::string itemName = missionItem != nullptr ? missionItem->getItemName() : [this]() {
        KVEGameMissionItemModel* item =
            gamedb::readGameMissionItem(*getGameDb(), mission != nullptr ? mission->getId() : -1);
        return item != nullptr ? item->getItemName() : std::string();
    }();
    switch (actionId) {
        case 1:
            // The limit is strict: a reputation of 26 gets the friendly text, while 25 gets the
            // plain one. Both rows carry the same action; only the wording and the icon differ.
            if (factionRank != nullptr && factionRank->getRep() > 25) {
                addOptionRow("Meeting over Spice Plate",
                             missionRunFormat("We are well respected by the %s (%d Rep) and should not encounter any "
                                              "trouble.",
                                              factionName(factionRank->getFactionId()), factionRank->getRep()),
                             "", actionId, "clist_result_spice_good.png");
            } else {
                addOptionRow("Meeting over Spice Plate",
                             "We could go directly to meet our contact at the Spice Hall to complete this step of "
                             "mission.",
                             "", actionId, "clist_result_spice_warn.png");
            }
            return;
        case 2:
            // The numbers are, in order, the skill, the captain's attribute and the action the row
            // resolves to.
            addSkillOptionRow(14, 5, 2, "Public Meeting",
                              "We need a diplomatic audience within the Palace in order to publicly complete our "
                              "business. Such a visit could be a Reputation booster.");
            return;
        case 7:
            addOptionRow("To Battle!",
                         "This battle will be won and lost in the void, where my skill as a commander, my ship, and "
                         "my crew will be pitted against our enemy.",
                         "", 7, "clist_result_attack.png");
            // Adds a second way into the battle, with action 33, if the ship has the fitting
            // talent. Otherwise the list stays as it is.
            addFlashChargeOption();
            return;
        case 8:
            addOptionRow("To Battle!", "We will face our enemy in close, personal and deadly combat.", "", 8,
                         "clist_result_crewcombat.png");
            return;
        case 32:
            // The amount comes from the segment's counter and the kind of goods from the step's
            // alternate id. Without a segment the text says 0.
            addSkillOptionRow(
                17, 4, 32, "Stash Recovery",
                missionRunFormat("We are here to recover a stash of %d %s. A successful Explorer save will ensure no "
                                 "other parties in the wilderness are aware of our find.",
                                 segment != nullptr ? segment->getCounterMax() : 0, resourceName(step->getAltId())));
            return;
        case 304:
            // Action 304 is only the question; the two answers carry 308 and 309. This one needs
            // no skill test and is described as the low-risk choice.
            addOptionRow("Escort at a Distance",
                         missionRunFormat("%s is an accomplished doctor and medical expert. We will escort our "
                                          "passenger safely at a distance but nothing more. This low risk option will "
                                          "reduce our pay and Reputation gain.",
                                          itemName.c_str()),
                         "", 308, "clist_result_reploss.png");
            // The text goes through missionRunFormat, so its percent sign is doubled to appear
            // once.
            addSkillOptionRow(13, 4, 309, "Assist Doctor",
                              missionRunFormat("We will accompany %s in search of infected patients and our experts "
                                               "will join in the medical work. If we succeed in helping, we could "
                                               "increase our pay by 15%%, but a failure will increase our risk of "
                                               "infection.",
                                               itemName.c_str()));
            return;
        case 400:
            // Two ways to the same meeting: skill 6 leads to action 64 and skill 14 to action 65,
            // both with the captain's attribute 5.
            addSkillOptionRow(6, 5, 64, "Quiet Meeting",
                              "Considering the nature of our business at the palace, we will do best with a quiet "
                              "meeting that is kept mostly out of sight.");
            addSkillOptionRow(14, 5, 65, "Stern Arrangements",
                              "Our aloof and commanding air will keep questions from arising about our business at "
                              "the palace and we can complete the affair without drawing much notice.");
            return;
        case 700:
            // Action 700 itself is not offered as a row. The choice settles which of 723, 724 and
            // 725 is resolved, and each shows a different skill.
            addSkillOptionRow(16, 3, 724, "Broken Fingers",
                              "Spacers and entertainers love to share secrets when they're spiced up but rarely when "
                              "asked directly. We will just have to force the issue. Intimidating our way to the "
                              "answer will cost us some local Rep, but we'll figure out what we need to know.");
            addSkillOptionRow(11, 4, 725, "Sizzling Wires",
                              "Tapping into the local crime networks and listening in on their conversations can be "
                              "risky but we are sure to learn what we need to know eventually.");
            addSkillOptionRow(6, 2, 723, "One More Shadow",
                              "Infiltrating the local gangs and criminal hangouts will let us snoop out what intel we "
                              "need. If we trip up, we may have a fight on our hands.");
            return;
        case 701:
            // Uses the shared texts, so the person sought is named by the segment's description in
            // each of these rows.
            addSkillOptionRow(15, 4, 728, "Dockmaster Bribe", bribeText);
            addSkillOptionRow(14, 5, 727, "Unchallenged Authority", authorityText);
            addSkillOptionRow(12, 6, 726, "Stellar Charting", chartingText);
            addSkillOptionRow(11, 4, 729, "Ship's Manifest", chartingText);
            return;
        case 702: {
            // The kickback is a quarter of the pay, offered whatever the money.
            addSkillOptionRow(15, 5, 720, "Kickback", bribeText);
            // Same texts as for action 701, but with other skills, attributes and action ids, so
            // the two cases cannot be merged.
            addSkillOptionRow(16, 1, 721, "Rough 'em Up", authorityText);
            addSkillOptionRow(11, 4, 722, "Starport Records", chartingText);
            return;
        }
        default:
            // The builder rows are asked for only when the scripted ones answer false. A true
            // answer from either ends the method, so that the general row below is not added as
            // well.
            if (addScriptedRows(actionId) || addBuilderRows(actionId)) {
                return;
            }
            // Steps whose ways are not offered here yet act at once.
            addOptionRow("Decisive Action", "This mission step has not had any actions defined.", "", actionId,
                         "clist_result_warning.png");
            return;
    }
}

// Ends the list in each case where the player is to see it, including the two refusals for lack of
// room. It must run after the last row has been added, because the count is taken here.
void KVZoneMissionRun::addClosingRows()
{
    // When the flag is set the player is not offered a way to put the step off.
    if (!noTryAgainLater) {
        addOptionRow("Try Again Later", "Now is not the time. We will return to try another day.", "", kTryAgainLater,
                     "clist_result_leave.png");
    }
    // Writes the usual description, unless a refusal has already put one there.
    showStepDescription("", "");
    // The count is set before the reload, so that the list is redrawn with the new number of rows.
    setRowCount(static_cast<int>(rows->count()));
    reloadCommandRows();
}

// Writes the step's text, an optional warning and the payment line into the orders page. A text
// handed in follows the title in place of the sentence chosen by the segment type. ordersPage and
// tableSize must be ready, as neither is tested.
void KVZoneMissionRun::showStepDescription(const std::string& text, const std::string& warning)
{
    // The first call wins. buildOptionList relies on this when it shows a warning and then calls
    // addClosingRows, which asks for a description again.
    if (descriptionShown) {
        return;
    }
    descriptionShown = true;
    CCGGameDb* db = getGameDb();
    const std::string title = step->getStepTitle();
    std::string main;
    if (!text.empty()) {
        main = title + " " + text;
    } else {
        const int type = segment != nullptr ? segment->getSegmentTypeId() : 0;
        const std::string desc = segment != nullptr ? segment->getSegmentDesc() : std::string();
        KVEGameMissionItemModel* item = gamedb::readGameMissionItem(*db, mission != nullptr ? mission->getId() : -1);
        // As with the other reads, a missing item may be null or carry the id -1. The sentences
        // below then speak of a package, a prisoner or a passenger without a name.
        const bool hasItem = item != nullptr && item->getId() != -1;
        const std::string itemName = hasItem ? item->getItemName() : std::string();
        main = title;
        switch (type) {
            case 2: main += missionRunFormat(" We are here to retrieve the %s.", desc.c_str()); break;
            case 3:
                main += hasItem ? missionRunFormat(" We are here to deliver the %s.", itemName.c_str())
                                : std::string(" We are here to deliver a package.");
                break;
            case 4: main += missionRunFormat(" We are here to take custody of a prisoner, one %s.", desc.c_str()); break;
            case 5:
                main += hasItem ? missionRunFormat(" We are here to discharge the prisoner, %s, from our ship.",
                                                   itemName.c_str())
                                : std::string(" We are here to discharge the prisoner from our ship.");
                break;
            case 6:
                // Here the sentence replaces the text instead of following it: the step's title
                // moves to the end.
                main = missionRunFormat("We are here to welcome a new passenger, the %s, aboard our ship. %s",
                                        desc.c_str(), title.c_str());
                break;
            case 7:
                main += hasItem ? missionRunFormat(" We are here to escort %s to this destination.", itemName.c_str())
                                : std::string(" We are here to escort our ship's passenger to this destination.");
                break;
            // These types need no sentence of their own, so the title stands alone. They are
            // listed so that they do not fall into the default branch, which adds a warning to the
            // text.
            case 1: case 8: case 9: case 10: case 11: case 12: case 13: break;
            default: main += " WARNING: Unable to describe this segment type."; break;
        }
    }
    const int payment = step->getPayment();
    std::string pay;
    // The order of these cases matters. Missions with a type above 1000 and no payment show
    // nothing, and must be caught before the last case, which promises payment at a later step.
    if (mission != nullptr && mission->getMissionType() > 1000 && payment == 0) {
        pay.clear();
    } else if (payment > 0 && paymentFactor != 1.0) {
        // Shows the reduced sum. The factor is compared with exactly 1.0, the value at which the
        // payment is stated in full by the next case.
        pay = missionRunFormat("If successful, we are only due %s as we have missed the mission's deadline.",
                               formatMoney(KVEGameMissionModel::scaledPayment(payment, paymentFactor)));
    } else if (payment > 0) {
        pay = missionRunFormat("If successful, we are due %s in payment.", formatMoney(payment));
    } else {
        pay = "Our payment is deferred until a later step in this mission.";
    }
    // Leaves 20 on either side, matching the x position of 20 used for the labels below.
    const float width = tableSize.x - 40.0f;
    sg::SGLabelBMFont* mainLabel = createLabel(main.c_str(), width, kDescriptionTag, "fonts/kv2_body_small_white.fnt");
    // The anchor is the upper left corner, so a longer text grows downwards from a fixed top edge.
    mainLabel->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    mainLabel->setPosition(sg::SGPoint(20.0f, tableSize.y - 8.0f));
    ordersPage->addChild(mainLabel, 2);
    if (!warning.empty()) {
        sg::SGLabelBMFont* red = createLabel(warning.c_str(), width, kDescriptionTag, kLossFont);
        red->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        // Places the warning under the main text: 8 for the upper margin, the height of the text
        // and a gap of 8. In a table 400 high with a text of 60, the text runs from 392 down to
        // 332 and the warning starts at 324.
        red->setPosition(sg::SGPoint(20.0f, tableSize.y - 16.0f - mainLabel->getContentSize().height));
        ordersPage->addChild(red, 2);
    }
    sg::SGLabelBMFont* payLabel = createLabel(pay.c_str(), width, kDescriptionTag, "fonts/kv2_body_yellow.fnt");
    payLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    // The payment line is centred at a fixed height and does not move with the length of the text
    // above it.
    payLabel->setPosition(sg::SGPoint(tableSize.x * 0.5f, tableSize.y - 134.0f));
    ordersPage->addChild(payLabel, 2);
}

// ---- Keys ----

void KVZoneMissionRun::keyReleased(int keyCode)
{
    // The key is compared by its assigned action and not by its code, so it follows the map's key
    // settings. After opening the cargo list the method returns, so that the same key does not
    // also page the orders.
    if (regionMap != nullptr && regionMap->keyActionOf(keyCode) == kCargoKeyAction && hud != nullptr) {
        hud->openCargoList();
        return;
    }
    // Any other key pages the orders as on every command list.
    KVLayerCommandList::keyReleased(keyCode);
}

// ---- Entering ----

bool KVZoneMissionRun::preBlockHolds()
{
    CCGGameDb* db = getGameDb();
    // Passes the answer stored with the step along with the question, so that a test already
    // settled can be recognised. buildOptionList and runStepBlockNow both call this, and they have
    // to agree on the result.
    return blocktest::once(*db, step->getPreBlockTested(), blockAsk(step->getPreBlockId()), [&](int answer) {
        // The answer goes into the database for later visits and into the model for the next call
        // on this screen, which reads the model and not the row.
        gamedb::markGameMissionStepPreBlockTested(*db, step->getId(), answer);
        step->setPreBlockTested(answer);
    });
}

blocktest::Ask KVZoneMissionRun::blockAsk(int blockId)
{
    // Gathers what a block's conditions are judged by. The rank is that of the contact's faction,
    // which can differ from the zone's faction held in factionRank.
    return {blocktest::Ask::read(getDataDb(), blockId),
            getGameData(),
            getGameDb(),
            regionMap->getBlockEngineDelegate(),
            regionMap->getCharacterRank(storyFactionId()),
            contact};
}

bool KVZoneMissionRun::blockHolds(int blockId)
{
    // Asks afresh and stores nothing, in contrast to preBlockHolds.
    return blockAsk(blockId).holds();
}

// Without a contact the story is told on behalf of faction 0.
int KVZoneMissionRun::storyFactionId() const { return contact != nullptr ? contact->getFactionId() : 0; }

// Runs on each entry, also when a story block pushed on top has ended and this screen returns. The
// flags tell the visits apart: a resolved step plays its due block and then shows the result, an
// open step plays its pre-block and then shows the panels, and a self-resolving step is resolved
// at once.
void KVZoneMissionRun::onEnterTransitionDidFinish()
{
    KVLayerCommandList::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    if (showResultOnReturn && optionResolved) {
        // Made again from a kept panel whose block is still due: the block
        // plays first, as it did after the resolution.
        if (resultBlockDue > 0 && !resultBlockRun) {
            // Set before the block starts, so that the entry after the block goes on to the result
            // instead of playing the block again.
            resultBlockRun = true;
            // Started as an action, so that this entry is finished before runWinBlock pushes
            // another scene.
            runAction(sg::SGCallFunc::create(this, callfunc_selector(KVZoneMissionRun::runWinBlock)));
            return;
        }
        // Keeps the result from being closed and shown again when the screen is entered once more.
        if (!resultShown) {
            showResultAfterBlock();
        }
        return;
    }
    if (!autoResolveStep) {
        const bool hasPre = step->getPreBlockId() > 0;
        // The second flag says that a pre-block is waiting, the third that it has been started.
        // Both are needed, because the waiting flag is not cleared after the block has played.
        if (hasPre && !getSpareFlag3() && getSpareFlag2()) {
            runAction(sg::SGCallFunc::create(this, callfunc_selector(KVZoneMissionRun::runPreBlock)));
            setSpareFlag3(true);
            return;
        }
        // Reached on the way back from the pre-block, or when it was not due. The panels hidden
        // for the block are shown again, unless an option has been resolved in the meantime.
        if (hasPre && !optionResolved) {
            showPanels();
        }
        return;
    }
    // Coming back from a scene that the resolution itself opened must not resolve the step a
    // second time.
    if (!optionResolved) {
        resolveOption(step->getMissionActionId());
    }
}

void KVZoneMissionRun::runStepBlockNow(int blockId)
{
    // The block's codes were tested when the step settled it: this ask and
    // the player's judge only its bounds again. What the block settles goes
    // in its own step: the pre-block played, or the result block no longer
    // due.
    CCGGameDb* db = getGameDb();
    KVECharacterRankModel* rank = regionMap->getCharacterRank(storyFactionId());
    // The id alone is not enough: once an option is resolved, a block with the same id is treated
    // as the result block.
    const bool pre = blockId == step->getPreBlockId() && !optionResolved;
    sg::SGNode* player = nullptr;
    if (pre && preBlockHolds()) {
        player = KVBlockPlayerOpener::make(this, blockId, rank, contact);
    } else if (!pre && resultBlockDue > 0) {
        // The row names the block the step settled.
        const std::optional<gamedb::DueBlock> due = gamedb::readGameBlockDue(*db, resultBlockDue);
        // Both the row and the block's conditions must still hold. From here on the block id comes
        // from the due row and not from the argument.
        if (due.has_value() && blocktest::dueHolds(*db, *due, blockAsk(due->blockId))) {
            player = KVBlockPlayerOpener::makeDue(this, *db, resultBlockDue, due->blockId, rank, contact);
        }
    }
    if (player != nullptr) {
        if (pre) {
            // The id is copied so that the function handed over below depends on neither the step
            // model nor this screen.
            const int stepId = step->getId();
            // The model is marked at once, while the row is written by the function given to
            // settleWithBlock, which ties that write to the block's own step.
            step->setPreBlockPlayed(1);
            KVBlockPlayerOpener::settleWithBlock(player,
                                                 [db, stepId] { gamedb::markGameMissionStepPreBlockPlayed(*db, stepId); });
        }
        // The step's story comes in at once, without a fade.
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(player);
        // Pushed and not replaced: this screen stays beneath, and its entry method carries on when
        // the story ends.
        sg::SGDirector::sharedDirector()->pushScene(scene);
    } else {
        // A block that no longer plays must not leave the screen empty.
        if (blockId == step->getPreBlockId() && !optionResolved) {
            // The panels were hidden to make way for the block, and with no block there is no
            // return that would bring them back.
            showPanels();
        } else if (optionResolved && !resultShown) {
            showResultAfterBlock();
        }
    }
}

// Closes a resolved step: it removes what the save still holds for it, then shows the result panel
// and commits the save. It is called after the result block has played, or directly when there is
// none to play.
void KVZoneMissionRun::showResultAfterBlock()
{
    CCGGameDb* db = getGameDb();
    try {
        // The deletions stand or fall together. If one throws, the savepoint undoes those before
        // it, so the save cannot lose the due block and still keep the panel, or the other way
        // round.
        gamedb::runUnderSavepoint(*db->getDb(), "mission_result", [&] {
            // A result block that did not play (it no longer held) is due no
            // more.
            if (resultBlockDue > 0) {
                gamedb::deleteGameBlockDue(*db, resultBlockDue);
            }
            // The mission is deleted only when no step of it is left. With one step remaining the
            // count is 1 and the mission stays.
            if (mission != nullptr && gamedb::countGameMissionStep(*db, mission->getId()) == 0) {
                gamedb::deleteGameMission(*db, mission->getId());
            }
            // The panel is shown: a game made again from now on shows it no
            // more.
            if (keptResult > 0) {
                gamedb::deleteGameMissionResult(*db, keptResult);
            }
        });
    } catch (const std::exception& error) {
        // The save keeps the panel: the game made again from it shows it.
        sg::SGLog("The result of mission step %d could not be closed and was undone: %s", step->getId(),
                  error.what());
        // Returns before the ids below are cleared, so they still match the rows that the undone
        // savepoint has kept.
        tellRefusal("That could not be done.", error);
        return;
    }
    // Cleared after the savepoint has succeeded. Clearing earlier would make the screen forget
    // rows that are still in the save.
    resultBlockDue = 0;
    keptResult = 0;
    hidePanels();
    showResultPanel();
    // Comes last, so that the commit includes the deletions made above.
    commitSave();
}

// An action's callback takes no argument, so these small methods supply the block id. It is read
// from the step when the action runs, not when it is queued.
void KVZoneMissionRun::runPreBlock() { runStepBlockNow(step->getPreBlockId()); }
void KVZoneMissionRun::runWinBlock() { runStepBlockNow(step->getWinBlockId()); }
void KVZoneMissionRun::runLossBlock() { runStepBlockNow(step->getLossBlockId()); }
