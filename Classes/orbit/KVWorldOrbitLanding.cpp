// Taking the ship down from orbit to a zone: the costs, the quarantine, the
// safe-landing talent, the Pilot test against the world and its rumours, and
// an ambush that interrupts the landing into a pending ship combat.

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "combat/KVEnemyGeneration.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "nodes/SGLayer.h"
#include "orbit/KVWorldOrbit.h"
#include "orbit/KVWorldOrbitRules.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "services/KVZoneHubOpener.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGTextWriterWidget.h"

namespace {

using namespace orbitrules;

// The first two are action keys for talent reads, the third a skill id. Both turn limits are
// compared with a strict "greater than", so interruptions are possible from turn 101 and aliens
// from turn 2636.
constexpr int kSafeLandingTalents = 63;
constexpr int kSavingTalents = 2;
constexpr int kPilotSkill = 7;
constexpr int kAlienTurn = 2635;
constexpr int kFirstInterruptTurn = 100;

}  // namespace

// A landed zone id of 0 means the ship is not down anywhere, and the button then leaves the orbit
// scene. Otherwise the id equals the landed zone, so landOnPlanet takes its free return path.
void KVWorldOrbit::onLandingZoneButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    const int landed = regionMap->getLandedZoneId();
    if (landed != 0) {
        landOnPlanet(landed);
    } else {
        sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
    }
}

// The zone id travels in the button's tag; a tag of 0, or a sender that is no node, is ignored.
void KVWorldOrbit::onZoneButton(sg::SGObject* sender)
{
    auto* node = dynamic_cast<sg::SGNode*>(sender);
    if (node == nullptr || node->getTag() == 0) {
        return;
    }
    playSoundEffect(1, false);
    landOnPlanet(node->getTag());
}

// Input is expected to be off on entry. It is turned on again only when the hub fails to open.
void KVWorldOrbit::pushZoneHub(int zoneId)
{
    // The hub itself tells a new arrival from a return by the zone the map
    // still holds, and only then makes it the landed zone: set here first,
    // every landing would look like a return, and a hub that could not be
    // made would leave the ship landed where it never came down.
    if (!KVZoneHubOpener::push(zoneId, regionMap)) {
        sg::SGLog("Error: the orbit could not make the hub of zone %d: nothing opened", zoneId);
        showNotice("The landing zone is not available.");
        setInputEnabled(true);
    }
}

// Works out the costs, lets a talent or the Pilot test change them, pays them in the save, then
// opens the hub or hands over to combat. Input goes off first so that a second tap cannot start
// another landing meanwhile.
void KVWorldOrbit::landOnPlanet(int zoneId)
{
    setInputEnabled(false);
    // A zone is played with no checkpoint until the ship is back on the map.
    // With play since the last one the save's journal is made already, and
    // a folder that has stopped taking writes would be met only there, after
    // all that was played on unsaved: it is asked now.
    if (!regionMap->saveFolderTakesWrites()) {
        return;
    }
    // Going back to the zone the ship already stands in costs no fuel or turns and needs no test.
    if (zoneId == regionMap->getLandedZoneId()) {
        opsMenuOpen = false;
        pushZoneHub(zoneId);
        return;
    }
    KVTurnProcessor* t = turns();
    KVMapShipSprite* figure = shipFigure();
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = getWorld();
    if (t == nullptr || figure == nullptr || figure->getGameShip() == nullptr) {
        sg::SGLog("The orbit cannot land without the running game's ship");
        setInputEnabled(true);
        return;
    }
    LandingOdds odds;
    // Base fuel is three times the engine's map cost, or 0 without an engine. With a map cost of
    // 2, atmosphere 3 and size 5 a landing needs 9 fuel, or 11 if the coin below puts half the
    // size on fuel instead of turns.
    odds.fuel = 3 * (figure->getEngine() != nullptr ? figure->getEngine()->getMapFuelCost() : 0);
    // The default opponent is the planet's own faction; the rumours in rollLandingTest may replace
    // it.
    odds.enemyFaction = planet->getFactionId();
    sg::SGArray* zones = getWorldZones();
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone == nullptr || zone->getId() != zoneId) {
            continue;
        }
        // A station charges no fuel and one turn, and both the safe-landing talent and the Pilot
        // test are skipped.
        if (zone->getZoneType() == kOrbitalStation) {
            odds.freeLanding = true;
            odds.test = false;
            odds.fuel = 0;
            odds.turns = 1;
        } else {
            odds.wilderness = zone->getZoneType() == kWilderness;
            odds.fuel += planet->getAtmosphere();
            // Integer halves: danger 5 adds 2 turns.
            odds.turns += planet->getDanger() / 2;
            if (coinFlip()) {
                odds.fuel += planet->getSize() / 2;
            } else {
                odds.turns += planet->getSize() / 2;
            }
        }
        break;
    }
    // The quarantine bars everything but wilderness. It is checked before the savepoint opens, so
    // a refused landing has spent no fuel, turns or talent.
    if (!odds.wilderness && worldRumorType() == 5) {
        barkFromRandomCrew("We can Patrol to try to break this Quarantine.");
        playSoundEffect(24, false);
        setInputEnabled(true);
        return;
    }
    playSoundEffect(5, false);

    bool failed = false;
    bool interrupted = false;
    KVEShipsLogModel* entry = nullptr;
    KVEGameShipModel* ship = figure->getGameShip();
    KV2GameDataModel* data = getGameData();
    int enemyShip = 0;
    // The landing's costs, test and rows stand or fall together: a failure
    // half-way leaves the save as it was and the orbit usable.
    try {
        KVESavepoint savepoint(*db->getDb(), "orbit_landing");
        if (!odds.freeLanding) {
            KVETalentModel* safe =
                gamedb::readShipTalentRandomByAction(*db, currentTurn(), kSafeLandingTalents, activeShipId());
            // Only result type 1 counts. It replaces the costs worked out above instead of
            // lowering them, and clearing the test also rules out damage and ambush, since both
            // come from a failed test.
            if (safe != nullptr && safe->getId() != -1 && safe->getResultType() == 1) {
                odds.fuel = 1;
                odds.turns = 1;
                odds.test = false;
                addHudEvent(KVEShipsLogModel::createTalentEntry(
                    currentTurn(), safe, "Efficient and safe landing only costs 1 Fuel",
                    getDataDb() != nullptr ? getDataDb()->readJobConfigName(safe->getJobType(), false) : ""));
                useTalent(safe);
            }
        }
        t->updateGalaxy();
        // Type 0 marks a placeholder. rollLandingTest gives it a real type; if no test is rolled
        // it stays 0 and is not posted below.
        entry = KVEShipsLogModel::createEntry(currentTurn(), 0, "Empty log message", "");
        if (odds.test) {
            rollLandingTest(odds, entry, failed, interrupted);
        }
        // The ambush comes before the landing is paid: it is dated by the
        // turn the ship began to land.
        if (interrupted) {
            enemyShip = interruptLanding(odds);
        }
        // The ambush's checkpoint may have ended the landing's savepoint: the
        // costs stand or fall together under one of their own.
        KVESavepoint costs(*db->getDb(), "orbit_landing_costs");
        // Lack of fuel does not stop a landing: with 5 left and a cost of 9 the tank simply ends
        // at 0. The odds may have been raised by the test, so this must come after it.
        ship->setFuel(std::max(0, ship->getFuel() - odds.fuel));
        gamedb::updateGameShipCombat(*db, ship);
        // The new turn is at least 35: turn 10 plus 3 becomes 35, while turn 200 plus 3 becomes
        // 203.
        data->setTurn(std::max(35, data->getTurn() + odds.turns));
        db->updateGameData(data);
        if (failed) {
            entry->setComponentDamage(-odds.extraDamage);
            // The hit is a random value below extraDamage, so 12 gives 0 to 11. The lower bound of
            // 1 keeps the modulo from dividing by zero.
            t->damageRandomCompartment(nextRandomValue() % std::max(odds.extraDamage, 1));
        }
        // The inner savepoint goes first, because in SQLite releasing an outer one also ends those
        // nested in it. The outer release accepts that the ambush's commit may have ended it
        // already.
        costs.release();
        savepoint.releaseOrCommitted();
    } catch (const std::exception& error) {
        // Both savepoints have been destroyed by the time this handler runs, since the stack
        // unwinds before a catch body is entered.
        sg::SGLog("The landing at zone %d failed and was undone: %s", zoneId, error.what());
        tellRefusal("The landing could not be recorded.", error);
        setInputEnabled(true);
        return;
    }
    // Posted only after the costs are released, so a landing that was undone does not report a
    // test result.
    if (entry != nullptr && entry->getEntryTypeId() != 0) {
        entry->fillSkillTestEntry();
        addHudEvent(entry);
    }
    opsMenuOpen = false;
    if (!interrupted) {
        pushZoneHub(zoneId);
        return;
    }
    // An interrupted landing opens no hub. The banner plays while the delay runs, then the combat
    // prepared by interruptLanding starts.
    showLandingInterruption(odds, enemyShip);
    runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(kCombatHandOverDelay),
        sg::SGCallFunc::create(this, callfunc_selector(KVWorldOrbit::startPendingCombatCallback)), nullptr));
}

// Sets both dice pools, lets the quadrant's rumour and then the world's change them, throws, and
// writes the outcome into the entry: type 25 passed, 26 rescued by a talent, 27 failed. The two
// flags are written only on failure, so the caller must pass them in as false. Fuel raised by a
// rumour is paid even when the test is passed.
void KVWorldOrbit::rollLandingTest(LandingOdds& odds, KVEShipsLogModel* entry, bool& failed, bool& interrupted)
{
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = getWorld();
    KVMapShipSprite* figure = shipFigure();
    const int turn = currentTurn();
    KVEShipComponentModel* summary = gamedb::readShipSummary(*db, activeShipId());
    KVEJobModel* crew = gamedb::sumShipCrewJobSkills(*db, activeShipId());
    const int rating = summary != nullptr ? summary->getSkPilot() : 0;
    const int crewSkill = crew != nullptr ? crew->getSkPilot() : 0;
    // The ship's rating gives the strong dice, and crew skill above it gives the standard ones.
    // Rating 6 with crew 9 throws 6 and 3; with crew 4 it throws 6 and 0, and the entry is
    // flagged.
    const bool crewOk = crewSkill >= rating;
    odds.strong = rating;
    odds.standard = crewOk ? crewSkill - rating : 0;
    // Danger 3, atmosphere 2 and size 4 set the world's pools to 6 strong and 6 standard before
    // any rumour.
    odds.theirStrong = planet->getDanger() * 2;
    odds.theirStandard = planet->getAtmosphere() + planet->getSize();
    entry->setFlag(!crewOk);

    // Alien fleets come only late in the game.
    auto alienOr = [&](bool alien, int faction) {
        // The alien branch also replaces the enemy faction; the other keeps the planet's.
        if (alien) {
            odds.aiType = faction;
            odds.enemyFaction = faction;
            odds.hostility = -5;
        } else {
            odds.aiType = 1;
            odds.hostility = -3;
        }
    };
    KVERumorQuadrantModel* quadrantRumor = regionMap->getQuadrantRumor();
    // A missing rumour and one with id -1 both become type 0, which changes nothing.
    const int quadrantType =
        quadrantRumor != nullptr && quadrantRumor->getId() != -1 ? quadrantRumor->getRumorType() : 0;
    // Quadrant effects come first and the world's are laid over them. Additions and doublings pile
    // up, while the world's opponent and hostility overwrite these: quadrant 6 with world rumour 2
    // takes fuel from 9 to 18 to 36 and adds 20 strong dice.
    switch (quadrantType) {
    case 1:
        odds.aiType = 3;
        odds.hostility = -3;
        odds.theirStrong += 5;
        break;
    case 2: odds.theirStrong += 5; break;
    case 3: {
        odds.theirStrong += 10;
        // Drawn before the turn is looked at, so early and late games use up the same number of
        // dice here. One landing in eight meets aliens once the turn allows it.
        const int draw = nextRandomValue() % 8;
        alienOr(draw == 7 && turn > kAlienTurn, 50);
        break;
    }
    case 6:
        odds.theirStrong += 10;
        odds.fuel *= 2;
        break;
    case 8: {
        odds.theirStrong += 12;
        const int draw = nextRandomValue() % 6;
        alienOr(draw == 5 && turn > kAlienTurn, 51);
        break;
    }
    case 9: {
        odds.theirStrong += 10;
        const int draw = nextRandomValue() % 8;
        alienOr(draw == 7 && turn > kAlienTurn, 51);
        break;
    }
    default: break;
    }

    // Used by both spore rumours. Late in the game one in four brings aliens, and one in four of
    // those adds the extra dice again and forces the ambush, so an extra of 10 becomes 20. The
    // second draw is made only when the aliens come. Otherwise hostility is milder, -1 against -3,
    // if the ship shares the planet's faction.
    auto spores = [&](int extra, int faction) {
        odds.theirStrong += extra;
        if (nextRandomValue() % 4 == 3 && turn > kAlienTurn) {
            if (nextRandomValue() % 4 == 3) {
                odds.theirStrong += extra;
                odds.forced = true;
            }
            odds.aiType = faction;
            odds.enemyFaction = faction;
            odds.hostility = -5;
        } else {
            odds.aiType = 4;
            KVEGameShipModel* ship = figure->getGameShip();
            odds.hostility = ship != nullptr && ship->getFactionId() == planet->getFactionId() ? -1 : -3;
        }
    };
    switch (worldRumorType()) {
    case 1:
    case 7:
        odds.forced = true;
        odds.aiType = 4;
        odds.enemyFaction = planet->getFactionId();
        odds.hostility = -2;
        // Doubles whatever the quadrant has already added: 6 dice plus 10 from the quadrant become
        // 52.
        odds.theirStrong = odds.theirStrong * 2 + 20;
        break;
    case 2:
        odds.theirStrong += 10;
        odds.extraDamage += 10;
        odds.fuel *= 2;
        break;
    case 3:
        odds.forced = true;
        odds.aiType = 3;
        odds.enemyFaction = planet->getFactionId();
        // More than 2 units of cargo make the opponent much more hostile.
        odds.hostility = figure->getCargoTotal() > 2 ? -4 : -1;
        odds.theirStrong += 10;
        break;
    case 4: spores(10, 50); break;
    case 6: {
        const int draw = nextRandomValue() % 10;
        odds.theirStrong += 10;
        odds.fuel *= 2;
        odds.extraDamage = 10;
        if (draw == 7 && turn > kAlienTurn) {
            odds.aiType = 50;
            odds.enemyFaction = 50;
            odds.hostility = -5;
        } else {
            odds.aiType = 3;
            odds.hostility = -3;
        }
        break;
    }
    case 8:
        odds.theirStrong += 20;
        // The cast drops the fraction before 2 is added: fuel 5 becomes 7.5, then 7, then 9, and
        // doubled 18.
        odds.fuel = 2 * (static_cast<int>(odds.fuel * 1.5) + 2);
        odds.extraDamage += 10;
        break;
    case 11:
        odds.theirStrong += 20;
        // The steepest fuel rule of this switch: 5 becomes 34.
        odds.fuel = 6 * odds.fuel + 4;
        odds.extraDamage = 20;
        break;
    case 12:
        odds.theirStrong += 10;
        odds.fuel = 2 * (odds.fuel + 2);
        odds.extraDamage += 10;
        break;
    case 13: spores(15, 51); break;
    default: break;
    }

    entry->setSkillId(kPilotSkill);
    entry->setSubjectKind(2);
    char roll[256];
    // The pools are written down after both rumours have changed them and before the throws.
    // snprintf cuts the text at the buffer's size instead of overrunning it.
    std::snprintf(roll, sizeof roll, "Rolled %s %d (strong) + %d (standard) versus %d (strong) + %d (standard)",
                  skillName(kPilotSkill), odds.strong, odds.standard, odds.theirStrong, odds.theirStandard);
    entry->setDetailText(roll);
    // One statement per throw: the order of the dice is part of the rule.
    const int ourStrong = countStrongDiceSuccesses(odds.strong);
    const int ourStandard = countStandardDiceSuccesses(odds.standard);
    const int theirStrong = countStrongDiceSuccesses(odds.theirStrong);
    const int theirStandard = countStandardDiceSuccesses(odds.theirStandard);
    // A tie goes to the ship, so 0 against 0 is a pass.
    if (ourStrong + ourStandard >= theirStrong + theirStandard) {
        entry->setEntryTypeId(25);
        return;
    }
    KVETalentModel* saver = gamedb::readShipTalentRandomByAction(*db, turn, kSavingTalents, activeShipId());
    // A forced encounter cannot be talked away by a talent. When a saver does help, failed stays
    // false: there is no damage or ambush, but fuel and turns are still paid.
    if (!odds.forced && saver != nullptr && saver->getId() != -1) {
        entry->setEntryTypeId(26);
        entry->setCharacterId(saver->getGameCharacterId());
        entry->setFlavourText("Talent: " + saver->getTalentName());
        entry->setIconName(saver->getButtonImageName());
        useTalent(saver);
        return;
    }
    failed = true;
    // Each world pool adds 1 up to its size in damage; an empty pool adds 0 and avoids a modulo by
    // zero. Pools of 6 standard and 16 strong add between 2 and 22.
    const int standardDamage = odds.theirStandard > 0 ? 1 + nextRandomValue() % odds.theirStandard : 0;
    const int strongDamage = odds.theirStrong > 0 ? 1 + nextRandomValue() % odds.theirStrong : 0;
    odds.extraDamage += standardDamage + strongDamage;
    // A failure burns one more fuel, or two when the crew fell short of the rating. The entry
    // records the whole fuel cost, not just this addition.
    odds.fuel += crewOk ? 1 : 2;
    entry->setExtraFuelCost(odds.fuel);
    entry->setEntryTypeId(27);
    KVTurnProcessor* t = turns();
    // A forced ambush skips the roll; otherwise 8, 9 or 10 out of 10 brings one.
    const bool ambush = odds.forced || 1 + nextRandomValue() % 10 > 7;
    // Even then more than 6 turns must have passed since the last interruption: after one on turn
    // 200, turn 206 is still spared and 207 is not.
    interrupted = ambush && turn > kFirstInterruptTurn && t->getLandingInterruptTurn() + 6 < turn;
}

// Creates the opponent from the odds, starts the combat and returns the enemy ship's id for the
// picture. It must run before the landing's turns are added, because the turn stored here is what
// rollLandingTest measures its gap of 6 from.
int KVWorldOrbit::interruptLanding(const LandingOdds& odds)
{
    KVTurnProcessor* t = turns();
    CCGGameDb* db = getGameDb();
    const int enemyShip = createCombatShip(*db, odds.aiType, odds.enemyFaction, t->combatBaseLevel(),
                                           regionMap->shipCombatFlag, 0, "", "");
    t->startShipCombat(enemyShip, odds.hostility, odds.aiType, -1, false);
    t->setLandingInterruptTurn(currentTurn());
    return enemyShip;
}

// Purely visual: the combat is already set up, so anything that cannot be loaded is left out
// without affecting it.
void KVWorldOrbit::showLandingInterruption(const LandingOdds& odds, int enemyShip)
{
    CCGGameDb* db = getGameDb();
    // The range check keeps professionName from being asked for a type outside 1 to 51.
    const bool known = odds.aiType >= 1 && odds.aiType <= 51;
    showInterruptionBanner(known ? professionName(odds.aiType) : "ERROR", "Landing Interrupted!",
                           factionBannerImage(odds.enemyFaction));

    KVEGameShipModel* enemy = gamedb::readGameShip(*db, enemyShip);
    CCGDataDb* data = getDataDb();
    KVEShipTypeModel* type = enemy != nullptr && data != nullptr ? data->readShipType(enemy->getShipTypeId()) : nullptr;
    sg::SGSprite* picture = type != nullptr ? sg::SGSprite::create(type->getImagePath().c_str()) : nullptr;
    // A missing ship, type or image ends here, with the banner already on screen.
    if (picture == nullptr) {
        return;
    }
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    picture->setPosition(sg::SGPoint(0.75f * win.width, 0.5f * win.height));
    picture->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    picture->setScale(1.25f);
    picture->setFlipX(true);
    picture->setOpacity(0);
    picture->setTag(kShipPictureTag);
    // One layer above the banner's text at 100, so the ship is drawn over it.
    addChild(picture, 101);
    // The picture fades in, bounces twice in scale with the second bounce smaller, holds for a
    // second, fades and removes itself, so nothing needs to keep a pointer to it.
    picture->runAction(sg::SGSequence::createWithVariableList({
        sg::SGDelayTime::create(0.25f),
        sg::SGEaseIn::create(sg::SGFadeIn::create(0.25f), 4.0f),
        sg::SGEaseOut::create(sg::SGScaleTo::create(0.1f, 1.1f), 1.0f),
        sg::SGEaseIn::create(sg::SGScaleTo::create(0.1f, 1.0f), 1.0f),
        sg::SGEaseOut::create(sg::SGScaleTo::create(0.06f, 1.06f), 1.0f),
        sg::SGEaseIn::create(sg::SGScaleTo::create(0.06f, 1.0f), 1.0f),
        sg::SGDelayTime::create(1.0f),
        sg::SGFadeOut::create(1.0f),
        sg::SGRemoveSelf::create(),
    }));
}

// Hides the orbit's content and builds the banner from independent pieces. Each create call is
// checked, so a missing font, frame or particle file costs only its own piece.
void KVWorldOrbit::showInterruptionBanner(const std::string& subtitle, const std::string& title,
                                          const std::string& image)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    contentLayer->setVisible(false);
    if (CCGTextWriterWidget* writer = CCGTextWriterWidget::create(sg::SGPoint(w, h), 28)) {
        writer->setPosition(sg::SGPoint(w / 2, h / 3 + 50));
        writer->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        writer->setScale(1.5f);
        addChild(writer, 100);
        writer->writeText(subtitle);
    }
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(title.c_str(), "fonts/font_kv2_modal_title.fnt")) {
        label->setOpacity(0);
        label->setScale(1.3f);
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(w / 2, h / 3 + 100));
        label->setTag(kBannerTitleTag);
        addChild(label, 100);
        // The title is on screen for 2.25 seconds in all and then removes itself.
        label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.7f),
                                                sg::SGFadeOut::create(0.3f), sg::SGRemoveSelf::create(), nullptr));
    }
    if (!image.empty()) {
        if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(image.c_str())) {
            float subtitleWidth = 0.0f;
            // This label is made only to measure the subtitle and is not added to the scene. The
            // factor 0.75 below is half the writer's scale of 1.5, so the banner sits left of the
            // enlarged text: a width of 200 puts it 310 left of centre.
            if (sg::SGLabelBMFont* measure =
                    sg::SGLabelBMFont::create(subtitle.c_str(), "fonts/font_kv2_table4_title.fnt")) {
                subtitleWidth = measure->getContentSize().width;
            }
            banner->setOpacity(0);
            banner->setScale(0.6f);
            banner->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            banner->setPosition(sg::SGPoint(w / 2 - 0.75f * subtitleWidth - 160, h / 3 + 40));
            addChild(banner, 99);
            banner->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGScaleTo::create(1.9f, 0.8f),
                                                     sg::SGFadeOut::create(0.15f), sg::SGRemoveSelf::create(),
                                                     nullptr));
        }
    }
    // A streak enters at fromX, eases to toX, then leaves at lastX. The time is for each of the
    // two legs, and rate shapes the easing of both.
    struct Streak {
        float fromX, toX, lastX, y, time, rate, scale;
    };
    // The two cross in opposite directions, starting and ending 330 beyond the screen's edges.
    const Streak streaks[] = {{-330, w / 2, w + 330, h / 3, 1.0f, 0.5f, 1.0f},
                              {w + 330, w / 2, -330, h / 3 - 35, 1.2f, 0.8f, 0.8f}};
    for (const Streak& s : streaks) {
        sg::SGSprite* streak = sg::SGSprite::createWithSpriteFrameName("animation_warning1.png");
        if (streak == nullptr) {
            continue;
        }
        streak->setOpacity(0);
        streak->setAnchorPoint(sg::SGPoint(0, 0.5f));
        streak->setScale(s.scale);
        streak->setPosition(sg::SGPoint(s.fromX, s.y));
        addChild(streak, 98);
        sg::SGFiniteTimeAction* fade = sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGDelayTime::create(1.9f),
                                                              sg::SGFadeOut::create(0.15f), nullptr);
        sg::SGFiniteTimeAction* move =
            sg::SGSequence::create(sg::SGEaseIn::create(sg::SGMoveTo::create(s.time, sg::SGPoint(s.toX, s.y)), s.rate),
                                   sg::SGEaseOut::create(sg::SGMoveTo::create(s.time, sg::SGPoint(s.lastX, s.y)),
                                                         s.rate),
                                   nullptr);
        // The spawn lasts as long as its longer part, and only then is the sprite removed. The
        // fade takes 2.2 seconds against 2.0 of movement for the first streak and 2.4 for the
        // second.
        streak->runAction(
            sg::SGSequence::create(sg::SGSpawn::create(fade, move, nullptr), sg::SGRemoveSelf::create(), nullptr));
    }
    for (int side = 0; side < 2; ++side) {
        sg::SGParticleSystemQuad* burst = sg::SGParticleSystemQuad::create("peffs/peffect_combat_welcome.plist");
        if (burst == nullptr) {
            continue;
        }
        burst->setScale(0.8f);
        // The bursts start 100 outside either edge; the right one is turned by 180 degrees to
        // mirror the left.
        burst->setPosition(side == 0 ? sg::SGPoint(-100, h / 3) : sg::SGPoint(w + 100, h / 3));
        burst->setRotation(side == 0 ? 0.0f : 180.0f);
        addChild(burst, 100);
    }
}
