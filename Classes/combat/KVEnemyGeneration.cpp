#include "combat/KVEnemyGeneration.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "combat/KVEnemyOutfit.h"
#include "combat/KVEnemyShipGenerator.h"
#include "combat/KVOutfitRequest.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEShipConfigurationModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "rules/KVRules.h"

namespace {

// Talents a random pick passes over.
bool isSkippedRandomTalent(int talentType)
{
    return talentType == 122 || talentType == 273 || talentType == 281 || talentType == 362;
}

}  // namespace

void rollCompartmentComponent(CCGGameDb& db, KVEShipDeckCompartmentModel* compartment,
                              KVEShipDataCompartmentModel* dataCompartment, KVEShipConfigurationModel* request)
{
    const int defaultComponent = dataCompartment->getDefaultComponent();
    if (outfit::upgradeBudget(request) <= 0) {
        compartment->setShipComponentId(defaultComponent);
        return;
    }
    const std::vector<std::pair<int, int>> weights =
        componentRollWeights(defaultComponent, outfit::fittingStyle(request), outfit::challengeLevel(request),
                             outfit::weightFactorX(request), outfit::weightFactorY(request),
                             outfit::weightFactorZ(request));
    // Only components the catalogue holds, of the default's own kind: a
    // compartment fitted with a missing one, or with one of another kind,
    // would leave the ship without its bridge or its engine.
    std::string ids;
    for (const auto& entry : weights) {
        ids += (ids.empty() ? "" : ",") + std::to_string(entry.first);
    }
    std::unordered_map<int, int> kinds;
    if (!ids.empty()) {
        CppSQLite3Query rows = db.getDb()->execQuery(
            ("SELECT _id, componentType FROM data.ShipComponent WHERE _id IN (" + ids + ");").c_str());
        for (; !rows.eof(); rows.nextRow()) {
            kinds[rows.getIntField(0)] = rows.getIntField(1);
        }
    }
    // The kind is the default's, or else the one the compartment is built
    // for; a compartment of no known kind takes any upgrade the catalogue
    // holds.
    const auto defaultKind = kinds.find(defaultComponent);
    const int wanted = defaultKind != kinds.end() ? defaultKind->second : dataCompartment->getComponentType();
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (const auto& [component, weight] : weights) {
        const auto kind = kinds.find(component);
        if (component == defaultComponent || (kind != kinds.end() && (wanted <= 0 || kind->second == wanted))) {
            roller->setWeight(component, weight);
        }
    }
    int chosen = roller->roll();
    if (chosen == 0) {
        chosen = defaultComponent;
    }
    compartment->setShipComponentId(chosen);
    if (chosen != defaultComponent) {
        outfit::setUpgradeBudget(request, outfit::upgradeBudget(request) - 1);
    }
}

void pickJobTalents(CCGGameDb& db, int gameCharacterId, int jobType, int talentCount, int memberIndex)
{
    sg::SGArray* offered = gamedb::readJobTalentTypes(db, gameCharacterId);
    std::vector<int> preferred = preferredTalentTypes(jobType, memberIndex);
    if (talentCount <= 0) {
        return;
    }
    int granted = 0;
    auto write = [&db, gameCharacterId, &granted](KVETalentModel* talent) {
        KVEGameTalentModel* row = KVEGameTalentModel::create();
        row->setGameCharacterId(gameCharacterId);
        row->setTalentType(talent->getTalentType());
        row->setTalentLevel(talent->getTalentLevel());
        gamedb::insertGameTalent(db, row);
        ++granted;
    };
    // Every offered level of the type, from the end of the list.
    auto takeAllOfType = [offered, &write](int talentType) {
        for (unsigned i = offered->count(); i-- > 0;) {
            auto* talent = static_cast<KVETalentModel*>(offered->objectAtIndex(i));
            if (talent->getTalentType() == talentType) {
                const sg::SGHeld heldTalent(talent);
                offered->removeObjectAtIndex(i);
                write(talent);
            }
        }
    };
    bool firstPass = true;
    do {
        if (offered->count() == 0) {
            return;
        }
        if (firstPass) {
            firstPass = false;
            if (jobType == 32) {
                takeAllOfType(129);
            } else if (jobType == 7) {
                takeAllOfType(339);
            }
        }
        while (!preferred.empty() && granted < talentCount && offered->count() > 0) {
            const int talentType = preferred.back();
            preferred.pop_back();
            takeAllOfType(talentType);
        }
        // Every pass ends with one random pick, even when the preferred types
        // have already filled the count.
        auto* pick = static_cast<KVETalentModel*>(offered->randomObject());
        if (pick != nullptr) {
            const sg::SGHeld heldPick(pick);
            offered->removeObject(pick);
            if (!isSkippedRandomTalent(pick->getTalentType())) {
                write(pick);
            }
        }
    } while (granted < talentCount);
}

int createCombatShip(CCGGameDb& db, int aiType, int factionId, int challengeLevel, bool richHold, int storyCharacterId,
                     std::string shipName, std::string captainName)
{
    KVEnemyShipGenerator::Request request;
    request.aiType = aiType;
    request.factionId = factionId;
    request.challengeLevel = challengeLevel;
    request.richHold = richHold;
    request.storyCharacterId = storyCharacterId;
    request.shipName = std::move(shipName);
    request.captainName = std::move(captainName);
    // A ship half written (a captain without crew, a hull without compartments)
    // would be met in a later fight: all of it or nothing.
    return gamedb::runUnderSavepoint(*db.getDb(), "createCombatShip", [&db, &request] {
        KVEnemyShipGenerator generator(db);
        return generator.generate(request);
    });
}
