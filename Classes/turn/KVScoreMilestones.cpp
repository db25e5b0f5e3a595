// Score milestones: at fixed values of fixed scores the captain earns an
// award, and some awards also earn an unlock kept by the profile for every
// game, reported as the achievement of the same index.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/Awards.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Scores.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "turn/KVTurnProcessor.h"

namespace {

// One milestone: the award at a value and the unlock it may earn (lock -1:
// none). turnLimit 0: no limit; lock 0 may be earned on its limit turn, the
// others only before it.
struct ScoreMilestone {
    int scoreType;
    int value;
    int award;
    int lockId;
    int difficulty;
    int turnLimit;
};

constexpr ScoreMilestone kCountingMilestones[] = {
    {1, 10, 1, 1, 2, 555},    {1, 100, 2, -1, 0, 0},     {1, 200, 3, -1, 0, 0},
    {2, 20, 28, -1, 0, 0},    {2, 60, 29, -1, 0, 0},     {2, 100, 30, -1, 0, 0},
    {8, 10, 25, 2, 2, 1075},  {8, 25, 26, 3, 2, 0},      {8, 50, 27, -1, 0, 0},
    {10, 16, 34, 4, 5, 1075}, {10, 32, 35, -1, 0, 0},    {10, 64, 36, -1, 0, 0},
    {11, 10, 10, -1, 0, 0},   {11, 50, 11, 10, 5, 2635}, {11, 100, 12, 11, 5, 5235},
    {12, 25, 46, -1, 0, 0},   {12, 50, 47, 7, 2, 1075},  {12, 100, 48, -1, 0, 0},
    {13, 25, 43, -1, 0, 0},   {13, 50, 44, 6, 5, 1075},  {13, 100, 45, -1, 0, 0},
    {14, 25, 49, -1, 0, 0},   {14, 50, 50, 5, 5, 1075},  {14, 100, 51, -1, 0, 0},
    {15, 10, 16, -1, 0, 0},   {15, 25, 17, -1, 0, 0},    {15, 50, 18, -1, 0, 0},
    {18, 10, 4, 0, 5, 1075},  {18, 25, 5, -1, 0, 0},     {18, 50, 6, -1, 0, 0},
    {19, 10, 22, -1, 0, 0},   {19, 20, 23, -1, 0, 0},    {19, 50, 24, -1, 0, 0},
    {20, 10, 19, -1, 0, 0},   {20, 20, 20, 13, 2, 2635}, {20, 50, 21, 14, 5, 5235},
    {22, 10, 7, -1, 0, 0},    {22, 25, 8, -1, 0, 0},     {22, 50, 9, -1, 0, 0},
    {23, 10, 13, -1, 0, 0},   {23, 20, 14, 12, 5, 1075}, {23, 40, 15, -1, 0, 0},
    {25, 25, 31, -1, 0, 0},   {25, 100, 32, -1, 0, 0},   {25, 200, 33, -1, 0, 0},
    {29, 25, 37, -1, 0, 0},   {29, 50, 38, -1, 0, 0},    {29, 100, 39, -1, 0, 0},
    {30, 15, 40, -1, 0, 0},   {30, 30, 41, -1, 0, 0},    {30, 60, 42, -1, 0, 0},
    {32, 10, 52, 8, 5, 2635}, {32, 30, 53, 9, 5, 5235},  {32, 60, 54, -1, 0, 0},
    {36, 25, 69, 29, 5, 5235}, {36, 50, 70, -1, 0, 0},   {36, 100, 71, -1, 0, 0},
    {37, 5, 65, 25, 2, 2635}, {37, 20, 66, 26, 5, 5235},
    {42, 10, 72, 30, 5, 10470}, {42, 20, 73, -1, 0, 0},  {42, 30, 74, -1, 0, 0},
    {43, 15, 75, 31, 5, 10470}, {43, 30, 76, -1, 0, 0},  {43, 50, 77, -1, 0, 0},
};

// Story scores grant at value 1 (116 also at every value of 2 or more).
constexpr ScoreMilestone kStoryMilestones[] = {
    {115, 1, 55, 15, 2, 0}, {116, 1, 56, 16, 2, 0}, {117, 1, 58, 18, 5, 0}, {118, 1, 59, 19, 2, 0},
    {119, 1, 60, 20, 2, 0}, {120, 1, 61, 21, 2, 0}, {121, 1, 62, 22, 2, 0}, {122, 1, 63, 23, 5, 0},
    {123, 1, 64, 24, 2, 0}, {124, 1, 67, 27, 2, 0}, {125, 1, 68, 28, 2, 0}, {126, 1, 78, 32, 2, 0},
    {127, 1, 79, 33, 2, 0},
};

constexpr ScoreMilestone kRivalCaptainsAgain = {116, 2, 57, 17, 5, 0};

const ScoreMilestone* findScoreMilestone(int scoreType, int value, bool& counting)
{
    for (const ScoreMilestone& m : kCountingMilestones) {
        if (m.scoreType == scoreType && m.value == value) {
            counting = true;
            return &m;
        }
    }
    counting = false;
    if (scoreType == kRivalCaptainsAgain.scoreType && value >= kRivalCaptainsAgain.value) {
        return &kRivalCaptainsAgain;
    }
    for (const ScoreMilestone& m : kStoryMilestones) {
        if (m.scoreType == scoreType && m.value == value) {
            return &m;
        }
    }
    return nullptr;
}

// The milestone that grants the award; null for none.
const ScoreMilestone* milestoneOfAward(int award)
{
    for (const ScoreMilestone& m : kCountingMilestones) {
        if (m.award == award) {
            return &m;
        }
    }
    for (const ScoreMilestone& m : kStoryMilestones) {
        if (m.award == award) {
            return &m;
        }
    }
    return award == kRivalCaptainsAgain.award ? &kRivalCaptainsAgain : nullptr;
}

// Whether a milestone earned on the turn unlocks by the game's own limits:
// within its turn limit, or for the third unlock with a count still at
// nought.
bool mayUnlock(const ScoreMilestone& rule, CCGGameDb& save, int turn)
{
    if (rule.lockId == 3) {
        return gamedb::readGameScore(save, 9)->getScoreValue() == 0;
    }
    if (rule.turnLimit <= 0) {
        return true;
    }
    return rule.lockId == 0 ? turn <= rule.turnLimit : turn < rule.turnLimit;
}

// Whether a milestone earned on the turn earns its unlock in this game: it
// names one, the game's difficulty reaches the unlock's, and its limit holds.
bool earnsUnlock(KVTurnProcessor& turns, const ScoreMilestone& rule, CCGGameDb& save, int turn)
{
    return rule.lockId >= 0 && turns.isDifficultyAtLeast(rule.difficulty) && mayUnlock(rule, save, turn);
}

}  // namespace

std::vector<int> KVTurnProcessor::unlocksEarnedInSave(CCGGameDb& save)
{
    std::vector<int> locks;
    sg::SGArray* awards = gamedb::readCharacterAwards(save);
    for (unsigned i = 0; awards != nullptr && i < awards->count(); ++i) {
        const auto* award = static_cast<KVECharacterAwardModel*>(awards->objectAtIndex(i));
        const ScoreMilestone* rule = milestoneOfAward(award->getAward_type_id());
        if (rule == nullptr || rule->lockId < 0) {
            continue;
        }
        // Judged as the award was won, as the save recorded it then; an
        // award the save kept no record for is judged as the save stands.
        const int recorded = award->getUnlockEarned();
        const bool earned = recorded >= 0 ? recorded == 1 : earnsUnlock(*this, *rule, save, award->getTurnCreated());
        if (earned && std::find(locks.begin(), locks.end(), rule->lockId) == locks.end()) {
            locks.push_back(rule->lockId);
        }
    }
    return locks;
}

bool KVTurnProcessor::scoreDidChange(KVEGameScoreModel* score)
{
    if (score == nullptr) {
        return false;
    }
    bool counting = false;
    const ScoreMilestone* rule = findScoreMilestone(score->getScoreType(), score->getScoreValue(), counting);
    if (rule == nullptr) {
        return false;
    }
    CCGGameDb* db = m_host.turnGameDb();
    const int turn = currentTurn();
    // Whether the award earns its unlock is settled now and kept with the
    // award: the checkpoint that catches up an unlock the profile refused
    // judges by it, not by the scores as they stand then.
    const bool earned = earnsUnlock(*this, *rule, *db, turn);
    KVECharacterAwardModel* award = KVECharacterAwardModel::create();
    award->setAward_type_id(rule->award);
    award->setTurnCreated(turn);
    award->setUnlockEarned(earned ? 1 : 0);
    gamedb::insertCharacterAward(*db, award);
    // The award's fanfare sounds once the step that earned it stands.
    KVESaveRollbackWatch::whenStepStands([this] { m_host.turnPlaySound(15); });

    KV2CoreDb* core = m_host.turnCoreDb();
    // A profile that cannot be read takes nothing from the save's step: the
    // unlock is asked for again once the step stands.
    const auto unlocked = [core](int lockId) {
        try {
            return core->isUnlocked(lockId) != 0;
        } catch (const std::exception& failure) {
            sg::SGLog("The profile's unlocks could not be read: %s", failure.what());
            return false;
        }
    };
    KVEShipsLogModel* entry = nullptr;
    if (earned && core != nullptr && !unlocked(rule->lockId)) {
        KVEUnlock2Model* unlock = KVEUnlock2Model::create();
        unlock->setLockId(rule->lockId);
        KVECoreDataModel* game = m_host.turnActiveGame();
        unlock->setGameId(game != nullptr ? game->getId() : 0);
        unlock->setUnlockTypeId(1);
        entry = KVEShipsLogModel::createUnlockEntry(turn, unlock);
        // The profile and the platform are no part of the save: the unlock
        // and its achievement go out once the save has committed the step
        // that earned them, never for play the save undid or lost. A
        // refusal is told, and a later checkpoint records the unlock. By
        // then the game may have been made again: the game running then
        // tells it.
        unlock->retain();
        std::shared_ptr<KVEUnlock2Model> held(unlock, [](KVEUnlock2Model* u) { u->release(); });
        KVESaveRollbackWatch::whenCommitted(*db->getDb(), [held, lockId = rule->lockId] {
            if (KVTurnProcessor* turns = KVTurnProcessor::running()) {
                turns->recordEarnedUnlock(held.get(), lockId);
            }
        });
    } else {
        entry = KVEShipsLogModel::createAwardEntry(turn, award);
    }
    // The ship's log tells the award in the step that earns it.
    postShipsLogEntry(entry, false);
    return counting;
}

void KVTurnProcessor::recordEarnedUnlock(KVEUnlock2Model* unlock, int lockId)
{
    KV2CoreDb* core = m_host.turnCoreDb();
    if (core != nullptr && recordUnlock(*core, unlock)) {
        m_host.turnReportAchievement(lockId);
    }
}

bool KVTurnProcessor::recordUnlock(KV2CoreDb& core, KVEUnlock2Model* unlock)
{
    try {
        if (core.isUnlocked(unlock->getLockId())) {
            return true;
        }
        CppSQLite3DB* profile = core.getDb();
        if (profile != nullptr && profile->isOpen()) {
            gamedb::runUnderSavepoint(*profile, "record_unlock", [&core, unlock] { core.insertUnlock(unlock); });
        } else {
            // A profile held without a connection of its own.
            core.insertUnlock(unlock);
        }
        return true;
    } catch (const std::exception& refused) {
        sg::SGLog("The profile did not take the unlock %d: %s", unlock->getLockId(), refused.what());
        const std::string reason = profileReasonOf(refused);
        m_host.turnTellNotListed(std::string(kUnlockNotListedText) +
                                 (reason.empty() ? "the profile met an error" : reason) + kUnlockLaterText);
        return false;
    }
}

void KVTurnProcessor::countScore(int scoreType)
{
    CCGGameDb* db = m_host.turnGameDb();
    // The count and what its milestones write are one step.
    gamedb::runUnderSavepoint(*db->getDb(), "count_score", [this, db, scoreType] {
        KVEGameScoreModel* score = gamedb::readGameScore(*db, scoreType);
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        scoreDidChange(score);
    });
}
