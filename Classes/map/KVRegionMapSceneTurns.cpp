// The scene's side of the running game's turn processing: the processor it
// owns when none is handed in, the crew operations other screens call on the
// map, and the map of the active game the loading scene opens.

#include <exception>
#include <string>

#include "base/SGArray.h"
#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGLog.h"
#include "map/KVRegionMapScene.h"
#include "map/KVRegionMapTurns.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "nodes/SGScene.h"
#include "turn/KVTurnStoryProcessor.h"

KVTurnProcessing* KVRegionMapScene::ownTurnProcessing()
{
    if (!m_turnLink) {
        m_turnLink = std::make_unique<KVRegionMapTurns>(*this);
    }
    return &m_turnLink->processor();
}

void KVRegionMapScene::gainCrewSpirit(int gameCharacterId, int amount, bool)
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->raiseCrewSpirit(gameCharacterId, amount, false);
    }
}

void KVRegionMapScene::loseCrewSpirit(int gameCharacterId, int amount)
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->lowerCrewSpirit(gameCharacterId, amount);
    }
}

void KVRegionMapScene::damageCrewHealth(int gameCharacterId, int amount, bool)
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->damageCrewMember(gameCharacterId, amount);
    }
}

void KVRegionMapScene::awardCrewXp(int gameCharacterId, int amount)
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->giveCrewMemberExperience(gameCharacterId, amount);
    }
}

KVEGameCharacterTraitModel* KVRegionMapScene::gainNewTrait(KVEGameCharacterModel* member, int cause, bool positive)
{
    KVTurnProcessor* turns = getTurnProcessor();
    if (turns == nullptr) {
        return nullptr;
    }
    // Without a member the map picks one over the whole crew, captain and
    // officers alike, with the same draw the drift itself would make.
    if (member == nullptr) {
        member = turns->pickCrewMember();
    }
    if (member == nullptr || !turns->driftCrewTrait(member, cause, positive)) {
        return nullptr;
    }
    // The drift read the member's traits again: the row written last is the
    // one gained.
    KVEGameCharacterTraitModel* gained = nullptr;
    sg::SGArray* traits = member->getTraits();
    for (unsigned int i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait != nullptr && (gained == nullptr || trait->getId() > gained->getId())) {
            gained = trait;
        }
    }
    return gained;
}

namespace {

// A full disk is the caller's to tell the player (which file, how much room);
// any other failure is only a map that could not be made.
void rethrowIfDiskFull(const std::exception& failure)
{
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
    if (error != nullptr && dbfiles::isDiskFull(*error)) {
        throw *error;
    }
}

// The failure's words, with what to do when it met something put at the name
// of a file of the game's.
std::string toldWithWhatToDo(const std::exception& failure)
{
    const auto* files = dynamic_cast<const CppSQLite3Exception*>(&failure);
    if (files == nullptr || files->notAFile().empty()) {
        return failure.what();
    }
    return std::string(failure.what()) + ", " + dbfiles::whatToDoAbout(files->notAFile()) +
           " and launch the captain again";
}

}  // namespace

sg::SGScene* KVRegionMapScene::createActiveGameScene()
{
    auto* map = new KVRegionMapScene();
    map->m_turnLink = std::make_unique<KVRegionMapTurns>(*map);
    CCGDataDb* data = nullptr;
    try {
        // The map's own activity handles: the profile, its active career and
        // that career's save.
        map->openActiveGame();
        data = map->m_turnLink->openOwnDataDb();
    } catch (const std::exception& failure) {
        sg::SGLog("The active game could not be opened: %s", failure.what());
        KVRegionMapSceneFactory::recordFailure(toldWithWhatToDo(failure));
        delete map;
        rethrowIfDiskFull(failure);
        return nullptr;
    }
    KVECoreDataModel* game = map->getActiveGame();
    if (game == nullptr || game->getId() <= 0) {
        // The profile, not the save, stopped the game: the profile opened
        // afresh may be one the run keeps in memory, its file having turned
        // unusable since the captain was launched.
        KV2CoreDb* profile = map->getCoreDb();
        const std::string file = profile != nullptr ? profile->getDbPath() : KVECoreDb::profileDatabasePath();
        const std::string because = profile != nullptr ? profile->heldInMemoryBecause() : std::string();
        KVRegionMapSceneFactory::recordFailure(
            because.empty() ? "the profile " + file + " names no captain in play"
                            : "the profile " + file + " could not be used as the captain was launched (" + because +
                                  "), and the profile this run keeps in memory in its place names no captain in play",
            file);
        delete map;
        return nullptr;
    }
    bool made = false;
    try {
        made = map->initWithSave(map->KVBaseGameActivity::getGameDb(), data, nullptr, true);
    } catch (const std::exception& failure) {
        sg::SGLog("The map of the active game could not be built: %s", failure.what());
        KVRegionMapSceneFactory::recordFailure(toldWithWhatToDo(failure));
        delete map;
        rethrowIfDiskFull(failure);
        return nullptr;
    }
    if (!made) {
        KVRegionMapSceneFactory::recordFailure(map->m_loadFailure.empty() ? "the map could not be made"
                                                                          : map->m_loadFailure);
        delete map;
        return nullptr;
    }
    // The player's volumes, speeds and key bindings from the start.
    map->applyProfileOptions();
    map->autorelease();
    return sceneWithHud(map);
}

void KVRegionMapScene::registerSceneFactory()
{
    KVRegionMapSceneFactory::setFactory([] {
        // The box a return to the checkpoint left for the next map is that
        // map's to show: a game that could not be made drops it, and the
        // main menu tells why it could not (a later launch showed the old
        // box, its limit long raised).
        sg::SGScene* scene = nullptr;
        try {
            scene = createActiveGameScene();
        } catch (...) {
            s_noticeOnEntry.clear();
            throw;
        }
        if (scene == nullptr) {
            s_noticeOnEntry.clear();
        }
        return scene;
    });
}
