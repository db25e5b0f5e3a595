/*
 * Joins the story parts to the turn processing and the map scene, mostly by passing calls along.
 * An incoming call goes either to a part kept for the processor's whole life (post codes, action
 * handlers, arcs) or to a helper object built for that one call. Both kinds are handed the same
 * Bridge, through which they ask for game rows, screens and turn operations, so control often
 * comes back into this processor while a call on it is still running. The block engine has its own
 * way in, BlockDelegate, which leads back to the same requirement tests and effects.
 */
#include "turn/KVTurnStoryProcessor.h"

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Quadrants.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "storyengine/KVBlockEffects.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockRequirements.h"
#include "storyengine/KVFactionConflicts.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnScreens.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVStoryArcs.h"
#include "storyengine/postcodes/KVPostCodes.h"
#include "turn/KVContactLife.h"
#include "turn/KVGalaxyRumors.h"
#include "turn/KVMapActionHandlers.h"

// What the story parts ask of the map, answered by the turn processing and
// its host (the running game's rows) and by the map scene (its place, its
// screens).
class KVTurnStoryProcessor::Bridge : public KVTurnStoryHost {
public:
    // Keeps references only and calls neither of them here, because the bridge is made while the
    // processor's own constructor is still running. Both the processor and the screens must
    // outlive it.
    Bridge(KVTurnStoryProcessor& turns, KVTurnScreens& screens) : m_turns(turns), m_screens(screens) {}

    // The host is asked again on each call and nothing is kept here, so a story part sees whatever
    // database, game data or ship figure the host holds at that moment.
    CCGGameDb* getGameDb() override { return m_turns.host().turnGameDb(); }
    CCGDataDb* getDataDb() override { return m_turns.host().turnDataDb(); }
    KV2GameDataModel* getGameData() override { return m_turns.host().turnGameData(); }
    KVMapShipSprite* getShipSprite() override { return m_turns.host().turnShipFigure(); }
    int currentZoneId() override { return m_screens.currentZoneId(); }
    KVEMapZoneModel* getCurrentZone() override { return m_screens.currentZone(); }
    KVEMapQuadrantModel* getCurrentQuadrant() override
    {
        // Reads the row by the host's current quadrant id on each call. The game database is
        // dereferenced, so a game must be open by then.
        return gamedb::readMapQuadrant(*getGameDb(), m_turns.host().turnCurrentQuadrantId());
    }
    int worldIdAtShip() override { return m_screens.worldIdAtShip(); }
    int mapRegionId() override { return m_turns.host().turnCurrentRegionId(); }
    sg::SGDictionary* getRegionPlanets() override { return m_screens.regionPlanets(); }
    KVECharacterRankModel* getCharacterRank(int factionId) override { return m_screens.characterRank(factionId); }
    // The answer is the scene's currentLocationFactionId, so compare it with faction ids; the
    // zone's id comes from currentZoneId.
    int getCurrentLocationId() override { return m_screens.currentLocationFactionId(); }
    // Hands the action to the host and returns; none of the handlers below is called from here.
    void queueMapAction(const MapAction& action) override { m_turns.host().turnPushMapAction(action); }

    int getStoryPhase() override { return m_turns.getStoryPhase(); }
    bool hasReachedStoryPhase(int phase) override { return m_turns.hasReachedStoryPhase(phase); }
    int combatBaseLevel() override { return m_turns.combatBaseLevel(); }
    bool getShipCombatFlag() override { return m_screens.shipCombatFlag(); }

    void scoreDidChange(KVEGameScoreModel* score) override { m_turns.scoreDidChange(score); }
    void postShipsLogEntry(KVEShipsLogModel* entry, bool deferred) override { m_turns.postShipsLogEntry(entry, deferred); }
    void gainCrewExperience(int amount, int picks) override { m_turns.gainCrewExperience(amount, picks); }
    void refreshShipCrewTotals() override { m_turns.refreshShipCrewTotals(); }
    void refreshMapMarks() override { m_screens.refreshMapMarks(); }
    void lowerSpiritOfCrewMembers(int amount, int count) override { m_turns.lowerSpiritOfCrewMembers(amount, count); }
    void damageRandomCompartment(int amount) override { m_turns.damageRandomCompartment(amount); }
    void damageRandomCrew(int count, int damage, bool roll) override { m_turns.damageRandomCrew(count, damage, roll); }

    int createContact(int type, int faction, int zone, const std::string& name, int nameKind) override
    {
        return m_turns.createContact(type, faction, zone, name, nameKind);
    }
    // Only the id is passed on, but it is read from the contact, so the pointer must not be null.
    void removeContact(KVEGameContactModel* contact) override { m_turns.removeContact(contact->getId()); }
    void linkRandomContacts(KVEGameContactModel* contact, int factionId) override
    {
        m_turns.linkRandomContacts(contact, factionId);
    }
    void recruitCrewMember(int group, int zone) override { m_turns.recruitCrewMember(group, zone); }
    void createScriptedContact(int group, int zone) override { m_turns.createScriptedContact(group, zone); }
    int generateConfiguredMission(int group, int contactArg) override
    {
        return m_screens.generateConfiguredMission(group, contactArg);
    }

    bool runTurnCheckpoint() override { return m_turns.runTurnCheckpoint(); }
    void updateGalaxy() override { m_turns.updateGalaxy(); }
    void commitSaveTransaction() override { m_turns.commitSaveTransaction(); }
    // Goes straight to the scene's screen and does not pass through
    // KVTurnStoryProcessor::openShipStatus, which runs the action handler instead.
    void openShipStatus() override { m_screens.pushShipStatus(); }
    void startShipCombat(int shipId, int hostility, int aiType, int state, bool queueStart) override
    {
        m_turns.startShipCombat(shipId, hostility, aiType, state, queueStart);
    }
    void startPendingCombat() override { m_turns.startPendingCombat(0); }
    int buildPathToZone(int mapZoneId) override { return m_turns.buildPathToZone(mapZoneId); }
    void startNavigation(bool go) override { m_screens.startNavigation(go); }
    int generateScriptedMission(int templateId, int contactArg) override
    {
        return m_screens.generateScriptedMission(templateId, contactArg);
    }
    // The scripted arcs of the story contacts come with their own scripts.
    void applyArcPostCode(int code, int codeArg) override { m_turns.m_arcs->applyArcPostCode(code, codeArg); }
    bool driftCrewTrait(KVEGameCharacterModel* member, int cause, bool positive) override
    {
        return m_turns.driftCrewTrait(member, cause, positive);
    }

private:
    KVTurnStoryProcessor& m_turns;
    KVTurnScreens& m_screens;
};

// Lets the block engine call back without knowing the processor. Both tests go through
// requirements(), so each question gets a new requirements object, while effects and score changes
// go to the processor's own methods. A score change reported here ends in the same scoreDidChange
// as one reported through the Bridge.
class KVTurnStoryProcessor::BlockDelegate : public KV2BlockEngineDelegate {
public:
    explicit BlockDelegate(KVTurnStoryProcessor& turns) : m_turns(turns) {}
    bool testBlockCode(KVEBlock2Model* block) override { return m_turns.requirements().testBlockCode(block); }
    bool testBlockHoldings(KVEBlock2Model* block) override { return m_turns.requirements().testBlockHoldings(block); }
    void applyBlockEffects(KVEBlock2Model* block) override { m_turns.applyBlockEffects(block); }
    void scoreDidChange(KVEGameScoreModel* score) override { m_turns.scoreDidChange(score); }

private:
    KVTurnStoryProcessor& m_turns;
};

// The order matters and follows the member order in the class: the bridge comes first because the
// post codes, handlers and arcs are each given a reference to it. Members are destroyed in
// reverse, so the bridge also outlives those parts. The arcs are made last, and the bridge reaches
// them through m_arcs, so no arc post code may be applied before this constructor is done.
KVTurnStoryProcessor::KVTurnStoryProcessor(KVTurnHost& host, KVTurnScreens& screens)
    : KVTurnProcessor(host),
      m_bridge(std::make_unique<Bridge>(*this, screens)),
      m_blockDelegate(std::make_unique<BlockDelegate>(*this)),
      m_postCodes(std::make_unique<KVPostCodes>(*m_bridge, screens)),
      m_handlers(std::make_unique<KVMapActionHandlers>(*m_bridge, screens)),
      m_arcs(std::make_unique<KVStoryArcs>(*m_bridge, screens))
{
}

// Defined here because the unique_ptr members need the full types of Bridge, BlockDelegate and the
// story parts to delete them, and the header only declares those.
KVTurnStoryProcessor::~KVTurnStoryProcessor() = default;

KVTurnStoryHost& KVTurnStoryProcessor::storyHost() { return *m_bridge; }

KV2BlockEngineDelegate& KVTurnStoryProcessor::blockEngineDelegate() { return *m_blockDelegate; }

// Returns a new object by value, built over the shared bridge, so callers have nothing to free.
KVBlockRequirements KVTurnStoryProcessor::requirements() { return KVBlockRequirements(*m_bridge); }

// Answers false when there is no data database, when the block is not found, or when the row read
// carries id -1, which counts as not found here. Otherwise the shared check decides, with
// m_blockDelegate answering the tests that need the map. The rank is passed on as given, and the
// closing nullptr stands for the contact.
bool KVTurnStoryProcessor::blockPreconditionsHold(int blockId, KVECharacterRankModel* rank)
{
    CCGDataDb* data = host().turnDataDb();
    KVEBlock2Model* block = data != nullptr ? data->readBlock2(blockId) : nullptr;
    if (block == nullptr || block->getId() == -1) {
        return false;
    }
    return checkBlockPreconditions(block, host().turnGameData(), host().turnGameDb(), m_blockDelegate.get(), rank,
                                   nullptr);
}

// The effects get the processor's own m_postCodes, the same object applyPostCode uses, so a code
// run by a block and one applied directly meet the same state.
void KVTurnStoryProcessor::applyBlockEffects(KVEBlock2Model* block)
{
    KVBlockEffects(*m_bridge, *m_postCodes).applyBlockEffects(block);
}

void KVTurnStoryProcessor::applyPostCode(int code, int codeArg) { m_postCodes->applyPostCode(code, codeArg); }

// The picker lives for this call only and remembers no earlier pick; what it needs to know of the
// map it has to ask through the bridge. The story character and conflict calls below work the same
// way.
KVEMapZoneModel* KVTurnStoryProcessor::pickRandomZone(int factionId, int zoneType, int distance, int contactKind)
{
    return KVZonePicker(*m_bridge).pickRandomZone(factionId, zoneType, distance, contactKind);
}

int KVTurnStoryProcessor::recruitStoryCharacter(int storyCharacterId, int level, int factionId, bool officer,
                                                KVEMapPlanetModel* planet, KVEMapZoneModel* zone)
{
    return KVStoryCharacters(*m_bridge).recruitStoryCharacter(storyCharacterId, level, factionId, officer, planet, zone);
}

void KVTurnStoryProcessor::resolveConflict(KVEGameConflictModel* conflict)
{
    KVFactionConflicts(*m_bridge).resolveConflict(conflict);
}

// Each galaxy step builds its helper, runs one method and drops it. Anything that must last until
// the next step therefore has to be stored outside the helper, for example in the game's rows.
void KVTurnStoryProcessor::updatePlanetRumors() { KVGalaxyRumors(*m_bridge).planetRumorStep(); }
void KVTurnStoryProcessor::updateQuadrantRumors() { KVGalaxyRumors(*m_bridge).quadrantRumorStep(); }
void KVTurnStoryProcessor::updateFactionConflicts() { KVFactionConflicts(*m_bridge).conflictStep(); }
void KVTurnStoryProcessor::updateWarrants() { KVContactLife(*m_bridge).warrantCheck(); }
void KVTurnStoryProcessor::updateContactLife() { KVContactLife(*m_bridge).contactStep(); }

// From here on, the overrides pass the base class's map actions to the one long-lived handlers
// object, which can keep state between actions, unlike the step helpers above.
void KVTurnStoryProcessor::handleStoryEvent(const MapAction& action) { m_handlers->handleStoryEvent(action); }
void KVTurnStoryProcessor::openShipStatus() { m_handlers->openShipStatus(); }
// Takes its action by value, unlike the other handlers; the signature has to match the base class
// for the override to hold.
void KVTurnStoryProcessor::openGalacticMap(MapAction action) { m_handlers->openGalacticMap(action); }
void KVTurnStoryProcessor::openAtlas(const MapAction& action) { m_handlers->openAtlas(action); }
void KVTurnStoryProcessor::openFactions(const MapAction& action) { m_handlers->openFactions(action); }
void KVTurnStoryProcessor::openCrewManifest() { m_handlers->openCrewManifest(); }
void KVTurnStoryProcessor::handleArrival(const MapAction& action) { m_handlers->handleArrival(action); }
void KVTurnStoryProcessor::handleGateJump(const MapAction& action) { m_handlers->handleGateJump(action); }
void KVTurnStoryProcessor::handleMutiny() { m_handlers->handleMutiny(); }
void KVTurnStoryProcessor::routePendingCombat(bool force) { m_handlers->routePendingCombat(force); }
void KVTurnStoryProcessor::handleShipContact(const MapAction& action) { m_handlers->handleShipContact(action); }
void KVTurnStoryProcessor::handleGameOver() { m_handlers->handleGameOver(); }
void KVTurnStoryProcessor::handleSpiritLoss(const MapAction& action) { m_handlers->handleSpiritLoss(action); }
void KVTurnStoryProcessor::handleZoneRoll(const MapAction& action) { m_handlers->handleZoneRoll(action); }
void KVTurnStoryProcessor::handleBanner(const MapAction& action) { m_handlers->handleBanner(action); }
