// How far the career has come: the story phase and the phases reached, the
// difficulty, the captain's level for enemies, and the unlocks still open.
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Scores.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "turn/KVTurnProcessor.h"

namespace {

struct StoryPhaseMark {
    int phase;
    int stateType;
    int progress;
};

// The progress values add up to 10, the highest that getStoryProgress can return. A phase without
// an entry here, such as 8, is reported as not reached.
constexpr StoryPhaseMark kStoryPhaseMarks[] = {
    {1, 24, 1}, {2, 25, 2}, {3, 28, 2}, {4, 31, 2}, {9, 27, 1}, {11, 93, 1}, {12, 95, 1},
};

struct PlayUnlockRule {
    int difficulty;
    int turnLimit;  // 0: none
};

// Ids 15, 16, 19 to 22, 24, 27 and 28 take the default: difficulty 2 and no turn limit.
PlayUnlockRule playUnlockRule(int lockId)
{
    switch (lockId) {
    case 0: return {5, 1075};
    case 1: return {2, 555};
    case 2: return {2, 1075};
    case 3: return {2, 0};
    case 4:
    case 5:
    case 6: return {5, 1075};
    case 7: return {2, 1075};
    case 8:
    case 10: return {5, 2635};
    case 9:
    case 11:
    case 14:
    case 26: return {5, 5235};
    case 12: return {5, 1075};
    case 13:
    case 25: return {2, 2635};
    case 17:
    case 18:
    case 23: return {5, 0};
    default: return {2, 0};
    }
}

}  // namespace

// The current phase is the status held in state 23, or 0 when that state has no row.
int KVTurnProcessor::getStoryPhase()
{
    KVEGameStateModel* state = m_host.turnGameDb()->readGameState(23);
    return state != nullptr && state->getId() != -1 ? state->getStateStatus() : 0;
}

bool KVTurnProcessor::hasReachedStoryPhase(int phase)
{
    for (const StoryPhaseMark& mark : kStoryPhaseMarks) {
        if (mark.phase == phase) {
            // The row's existence is the test; its status is not looked at. A phase therefore
            // stays reached after the current phase has moved on, as long as the row is kept.
            KVEGameStateModel* state = m_host.turnGameDb()->readGameState(mark.stateType);
            return state != nullptr && state->getId() != -1;
        }
    }
    return false;
}

// Adds up the marks whose state exists: with states 24 and 25 stored, the result is 1 + 2 = 3.
int KVTurnProcessor::getStoryProgress()
{
    int progress = 0;
    for (const StoryPhaseMark& mark : kStoryPhaseMarks) {
        if (hasReachedStoryPhase(mark.phase)) {
            progress += mark.progress;
        }
    }
    return progress;
}

int KVTurnProcessor::combatBaseLevel()
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    const int level = figure != nullptr && figure->getCaptain() != nullptr ? figure->getCaptain()->getLevel() : 0;
    // The cast drops the fraction: level 10 at a scale of 0.75 gives 7. Without a figure or
    // captain the result is 0.
    return static_cast<int>(static_cast<double>(level) * m_host.turnGameData()->getLvlScale());
}

bool KVTurnProcessor::isDifficultyAtLeast(int level)
{
    KV2GameDataModel* data = m_host.turnGameData();
    if (data->getDifficult() >= level) {
        return true;
    }
    // Difficulty 0 is judged by its single settings instead of its number. Death chance,
    // experience and gold scales have upper bounds, the other settings lower ones, and one miss
    // fails the level. Only levels 2 and 5 have such bounds, and playUnlockRule asks for no
    // others.
    if (data->getDifficult() != 0) {
        return false;
    }
    if (level == 2) {
        return data->getBaseDeathChance() <= 70 && data->getDefeatMode() >= 0 && data->getHostileIndex() >= 0.9 &&
               data->getCrewCombatScale() >= 0.8 && data->getCombatScale() >= 0.8 && data->getLvlScale() >= 0.8 &&
               data->getXpScale() <= 1.25 && data->getGoldScale() <= 1.2;
    }
    if (level == 5) {
        return data->getBaseDeathChance() <= 40 && data->getDefeatMode() >= 2 && data->getHostileIndex() >= 1.15 &&
               data->getCrewCombatScale() >= 0.9 && data->getCombatScale() >= 0.9 && data->getLvlScale() >= 1.1 &&
               data->getXpScale() <= 1.05 && data->getGoldScale() <= 1.05;
    }
    return false;
}

// The order of the checks decides the answer: an unlock already held gives 1 whatever the
// difficulty or turn, and a low difficulty gives 4 even when the turn limit has passed as well.
int KVTurnProcessor::getUnlockStatus(int lockId)
{
    if (lockId < 0 || lockId > 28) {
        return -1;
    }
    KV2CoreDb* core = m_host.turnCoreDb();
    if (core != nullptr && core->isUnlocked(lockId)) {
        return 1;
    }
    const PlayUnlockRule rule = playUnlockRule(lockId);
    if (!isDifficultyAtLeast(rule.difficulty)) {
        return 4;
    }
    // The limit itself still counts: lock 1 is open on turn 555 and gives 3 from turn 556.
    if (rule.turnLimit > 0 && currentTurn() > rule.turnLimit) {
        return 3;
    }
    if (lockId == 3 && gamedb::readGameScore(*m_host.turnGameDb(), 9)->getScoreValue() > 0) {
        return 5;
    }
    return 2;
}
