/*
 * Spends the open talent points of the listed members who qualify, after a yes/no box has been
 * answered. The box counts officers and crew with the same eligibility test that the run applies
 * again to each member. The run reads how often the ship already has each sought talent kind, then
 * works through one shrinking list of offers per member in four passes: sought kinds, the pilot
 * talent, types not yet aboard, and random picks. Rows are inserted under one savepoint, and the
 * models and the ship's counter change only after the commit.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "crew/KVStatusCrewList.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "state/KVMapShipSprite.h"

namespace {

// The kinds the routine spreads across the crew and how many of each it
// seeks: three of the nine common kinds, one of kind 24.
constexpr int kAutoTrainKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 24};
constexpr int kAutoTrainPilotAction = 113;

int autoTrainCap(int kind) { return kind == 24 ? 1 : 3; }

// A missing level record, or one with id -1, rules the member out. At least one point must be
// open: a level worth 5 talents passes with 4 held and fails with 5. The run relies on both, as it
// reads the level info again without a null check and expects to start above zero points.
bool autoTrainEligible(KVEGameCharacterModel* m)
{
    KVECharacterLevelModel* level = m->getLevelInfo();
    return level != nullptr && level->getId() != -1 && level->getTalent() > m->getTalentCount() &&
           level->getJob() <= m->getJobLevelTotal();
}

// Two zero counts give an empty text. Only the officer count needs a singular form, so 1 and 4
// give "1 officer and 4 crew".
std::string autoTrainCountLine(int officers, int crew)
{
    const std::string o = std::to_string(officers);
    const std::string c = std::to_string(crew);
    if (crew > 0) {
        if (officers > 1) {
            return "This will auto-train " + o + " officers and " + c + " crew.";
        }
        if (officers == 1) {
            return "This will auto-train 1 officer and " + c + " crew.";
        }
        return "This will auto-train " + c + " crew.";
    }
    if (officers > 1) {
        return "This will auto-train " + o + " officers.";
    }
    return officers == 1 ? "This will auto-train 1 officer." : "";
}

}  // namespace

void KVStatusCrewList::confirmAutoTrain(sg::SGObject*)
{
    int officers = 0;
    int crew = 0;
    for (unsigned i = 0; crewItems != nullptr && i < crewItems->count(); ++i) {
        auto* member = static_cast<KVEGameCharacterModel*>(crewItems->objectAtIndex(i));
        // Type id 3 counts as crew, every other id as an officer.
        if (autoTrainEligible(member)) {
            (member->getCrewTypeId() == 3 ? crew : officers) += 1;
        }
    }
    // The box opens even when nobody qualifies; its count line is then empty.
    showModalBox(kAutoTrainBox, {"btn_yes", "btn_no", ""}, "Auto-Train Talents",
                 "Would you like to auto-train Talents on all crew and officers who match the current filter? The "
                 "auto-train routine will select a wide variety of Talents for your characters. You can always reset "
                 "a character's Talents by Retraining. Only officers who have trained all of their available Job "
                 "ranks are eligible for auto-training.",
                 autoTrainCountLine(officers, crew), this);
}

void KVStatusCrewList::modalBoxClosed(int tag, int answer)
{
    // The tag keeps the answer to another box from starting a run, and an answer other than 1
    // changes nothing.
    if (tag == kAutoTrainBox && answer == 1) {
        autoTrainShownCrew();
    }
}

// Returns false when the database or the ship figure is missing or a write throws. A run that
// finds nobody eligible still commits, refreshes the list and returns true.
bool KVStatusCrewList::autoTrainShownCrew()
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    if (db == nullptr || ship == nullptr) {
        return false;
    }
    const int shipId = ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
    // What the models gain is applied only once the rows are kept.
    std::vector<std::pair<KVEGameCharacterModel*, int>> gained;
    int finished = 0;
    try {
        KVESavepoint savepoint(*db->getDb(), "crew_autotrain");
        // Read once for the whole ship and then raised in memory, so members early in the list
        // leave less room for later ones.
        std::map<int, int> kinds;
        for (int kind : kAutoTrainKinds) {
            kinds[kind] = gamedb::countGameTalentByGameAction(*db, kind, shipId);
        }
        for (unsigned i = 0; crewItems != nullptr && i < crewItems->count(); ++i) {
            auto* member = static_cast<KVEGameCharacterModel*>(crewItems->objectAtIndex(i));
            if (!autoTrainEligible(member)) {
                continue;
            }
            // With a level worth 5 talents and 2 held, 3 points are open.
            int points = member->getLevelInfo()->getTalent() - member->getTalentCount();
            const int start = points;
            std::vector<KVETalentModel*> offered;
            if (sg::SGArray* rows = gamedb::readJobTalents(*db, member->getId())) {
                for (unsigned r = 0; r < rows->count(); ++r) {
                    offered.push_back(static_cast<KVETalentModel*>(rows->objectAtIndex(r)));
                }
            }
            // The working list runs backwards and a taken entry's place goes
            // to the last one, so the first pass sees the read order.
            std::reverse(offered.begin(), offered.end());
            // The index must lie inside the list, which shrinks by one with each call. The passes
            // therefore walk from the end down: taking index 2 of 5 moves the entry from index 4,
            // already looked at, into its place, and the walk goes on at 1.
            auto train = [&](size_t at) {
                KVETalentModel* entry = offered[at];
                KVEGameTalentModel* row = KVEGameTalentModel::create();
                row->setGameCharacterId(member->getId());
                row->setTalentType(entry->getTalentType());
                row->setTalentLevel(entry->getTalentLevel());
                gamedb::insertGameTalent(*db, row);
                offered[at] = offered.back();
                offered.pop_back();
                --points;
            };
            for (size_t at = offered.size(); at-- > 0;) {
                auto kind = kinds.find(offered[at]->getActionType());
                if (kind == kinds.end() || kind->second >= autoTrainCap(kind->first)) {
                    continue;
                }
                ++kind->second;
                if (points > 0) {
                    train(at);
                }
            }
            const bool pilot =
                data != nullptr &&
                data->hasJobConfigOption1InRange(member->getJobType(), member->getJobType2(), member->getJobType3());
            // Action 113 is not among the sought kinds, so the first pass leaves these entries for
            // this one. No cap applies here, only the open points. Without the data database
            // nobody counts as a pilot.
            for (size_t at = offered.size(); pilot && points > 0 && at-- > 0;) {
                if (offered[at]->getActionType() == kAutoTrainPilotAction) {
                    train(at);
                }
            }
            for (size_t at = offered.size(); points > 0 && at-- > 0;) {
                if (at < offered.size() &&
                    gamedb::countGameTalentByTalentType(*db, offered[at]->getTalentType(), shipId) == 0) {
                    train(at);
                }
            }
            // The fill pass picks with the engine's own array pick, not the
            // game's generator, whose draws stay for the rules.
            while (points > 0 && !offered.empty()) {
                sg::SGArray* left = sg::SGArray::createWithCapacity(static_cast<unsigned>(offered.size()));
                for (KVETalentModel* entry : offered) {
                    left->addObject(entry);
                }
                auto* pick = static_cast<KVETalentModel*>(left->randomObject());
                // The array holds the same pointers as the list, so a search by address turns the
                // pick back into the index that train needs.
                train(static_cast<size_t>(std::find(offered.begin(), offered.end(), pick) - offered.begin()));
            }
            if (start != points) {
                gained.emplace_back(member, start - points);
            }
            KVECharacterLevelModel* level = member->getLevelInfo();
            // Only a member whose points are all spent counts as finished: with 3 points and 2
            // offers, one point stays open and the member remains in the ship's ready count.
            if (start > points && points == 0 && level->getJob() <= member->getJobLevelTotal()) {
                ++finished;
            }
        }
        // Both calls stay inside the try, so a throw from either skips the model updates below.
        // The map cannot be null here, since without it there is no ship figure and the method has
        // already returned.
        savepoint.release();
        regionMap->commitSaveTransaction();
    } catch (const std::exception& e) {
        sg::SGLog("Auto-train failed: %s", e.what());
        tellRefusal("The talents could not be trained.", e);
        return false;
    }
    for (auto& [member, count] : gained) {
        member->setTalentCount(member->getTalentCount() + count);
    }
    // Held at zero: a ready count of 2 with 3 finished gives 0, not -1.
    ship->setLevelReadyCount(std::max(ship->getLevelReadyCount() - finished, 0));
    refreshCrewList(false);
    return true;
}
