// What the captain's choice on the encounter's orders tab does to the
// pending combat, the money and the screen.
#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVEncounterRules.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVTextFormat.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The action id narrows the crew trait query in demandTribute; the trait id then picks the rows
// that count toward the bonus.
constexpr int kChoiceBanditAction = 85;
constexpr int kChoiceBanditTrait = 77;
constexpr int kChoiceUncompromising = 172;

// Arguments are copied by value, so text passed as a c_str() pointer must outlive the call; a
// temporary does, because it lives to the end of the full expression. A literal percent sign in
// the format is written as %%.
template <typename... Args>
std::string choiceText(const char* format, Args... args)
{
    return formatText(format, args...);
}

}  // namespace

// The index is a position in rows, not a command id; the id is read from the row's value1. Fight,
// retreat and acknowledge end the screen, surrender only asks first, and bribe and tribute keep
// the screen open with a rebuilt list.
void KVCombatShipPreamble::onCommandChosen(int index)
{
    // A position below zero or past the end, or an entry of another type, yields null and the
    // choice is ignored.
    auto* row = index >= 0 && static_cast<unsigned>(index) < rows->count()
                    ? dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(index)))
                    : nullptr;
    if (row == nullptr) {
        return;
    }
    switch (row->getValue1()) {
    case kFight: {
        setInputEnabled(false);
        KVEGameCombatPendingModel* combat = pending();
        // The disposition at the moment of choice is stored with the row, with combat state 0.
        // Commit and pop wait for the result, so a failed write leaves the player on this screen.
        const bool done = underSavepoint("encounter_fight", [&]() {
            combat->setHostilityIndex(disposition());
            combat->setCombatState(0);
            writePending();
        });
        if (done) {
            commit();
            popToRouter();
        }
        break;
    }
    // Nothing is written yet. The prompt goes out under the kSurrenderPrompt tag with this screen
    // as its listener, and the write itself sits in confirmSurrender.
    case kSurrender: {
        KVEGameCombatPendingModel* combat = pending();
        const int shipFaction = enemyShipSprite->getGameShip()->getFactionId();
        // Only 1 to 51 is looked up as a profession; 0 or 52, for example, prints ERROR instead.
        const int ai = combat->getAiType();
        showModalBox(kSurrenderPrompt, {"btn_yes", "btn_no", ""}, "Surrender",
                     choiceText("If we surrender to this %s %s, they will board and search our ship. They may loot our "
                                "cargo and take any mission items, passengers or prisoners that we have on board.",
                                factionName(shipFaction), ai >= 1 && ai <= 51 ? professionName(ai) : "ERROR"),
                     "", this);
        break;
    }
    case kBribe: payBribe(); break;
    // Any kind other than kAcknowledge selects the same leave codes, so -1 simply means a plain
    // retreat.
    case kRetreat:
        setInputEnabled(false);
        leaveEncounter(-1);
        break;
    case kTribute: demandTribute(); break;
    case kAcknowledge:
        setInputEnabled(false);
        leaveEncounter(kAcknowledge);
        break;
    default: break;
    }
}

// Title, description and confirmSurrender each work out the kind afresh from the same five inputs;
// keep them in step, or the text shown will not match the result stored. An enemy ship with no
// captain counts as captain faction 0.
std::string KVCombatShipPreamble::surrenderTitle()
{
    KVEGameCombatPendingModel* combat = pending();
    KVEGameCharacterModel* captain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
    return surrenderKind(combat->getAiType(), shipFactionRank->getRep(), shipFactionRank->getPermit(),
                         enemyShipSprite->getGameShip()->getFactionId(), captain != nullptr ? captain->getFactionId() : 0)
        .title;
}

std::string KVCombatShipPreamble::surrenderDescription()
{
    KVEGameCombatPendingModel* combat = pending();
    KVEGameCharacterModel* captain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
    const int permit = shipFactionRank->getPermit();
    const KVSurrenderKind kind =
        surrenderKind(combat->getAiType(), shipFactionRank->getRep(), permit,
                      enemyShipSprite->getGameShip()->getFactionId(), captain != nullptr ? captain->getFactionId() : 0);
    // The permit text replaces the kind's own description only for a pirate encounter at permit 2
    // or higher; permit 1 still gets the general text.
    if (combat->getAiType() == kEncounterPirate && permit >= 2) {
        return choiceText("Once they see our %s Permit (rank %d), it will be enough to prevent any looting of our cargo "
                          "or mission items.",
                          traderRankTitle(permit), permit);
    }
    return kind.description;
}

void KVCombatShipPreamble::confirmSurrender()
{
    setInputEnabled(false);
    KVEGameCombatPendingModel* combat = pending();
    KVEGameCharacterModel* captain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
    const KVSurrenderKind kind =
        surrenderKind(combat->getAiType(), shipFactionRank->getRep(), shipFactionRank->getPermit(),
                      enemyShipSprite->getGameShip()->getFactionId(), captain != nullptr ? captain->getFactionId() : 0);
    const bool done = underSavepoint("encounter_surrender", [&]() {
        combat->setCombatState(4);
        // Not each kind carries a result type; without one the row keeps the value it already had.
        if (kind.resTypeId.has_value()) {
            combat->setResTypeId(*kind.resTypeId);
        }
        writePending();
    });
    if (done) {
        commit();
        popToRouter();
    }
}

// Hostility, money and both writes share one savepoint, so the payment and its effect stand or
// fall together in the database.
void KVCombatShipPreamble::payBribe()
{
    setInputEnabled(false);
    KVEGameCombatPendingModel* combat = pending();
    KV2GameDataModel* data = getGameData();
    const bool done = underSavepoint("encounter_bribe", [&]() {
        // A higher index means a friendlier ship, despite the name: a bribe adds 1 and a tribute
        // takes 1 away.
        combat->setHostilityIndex(clampDisposition(combat->getHostilityIndex() + 1));
        // Money stops at zero: with 300 in hand and a price of 500 the result is 0, not -200.
        data->setMoney(std::max(data->getMoney() - bribePrice, 0));
        writePending();
        getGameDb()->updateGameData(data);
    });
    if (!done) {
        return;
    }
    commit();
    // The result line is added before the list is rebuilt, so buildCommands can take it into
    // account.
    addResult("Bribed Ship",
              choiceText("Our %s bribe has relaxed the tension and reduced the enemy's hostility.",
                         formatMoney(bribePrice)),
              "clist_result_tribute.png", kNoTributeLine, 0);
    buildCommands();
    setInputEnabled(true);
}

void KVCombatShipPreamble::demandTribute()
{
    setInputEnabled(false);
    KVEGameCombatPendingModel* combat = pending();
    KV2GameDataModel* data = getGameData();
    KVMapShipSprite* own = playerShip();
    // A local copy takes the bonus, so tributePrice stays the base and a second demand does not
    // compound it.
    int price = tributePrice;
    std::string note;
    const bool done = underSavepoint("encounter_tribute", [&]() {
        int bandits = 0;
        std::string banditName;
        const int shipId = own->getGameShip() != nullptr ? own->getGameShip()->getId() : own->getShipId();
        sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*getGameDb(), kChoiceBanditAction, shipId);
        for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
            auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
            if (trait != nullptr && trait->getTraitId() == kChoiceBanditTrait) {
                // The name kept is that of the last holder found, which is enough because the note
                // uses it only when the count is 1.
                ++bandits;
                KVEGameCharacterModel* holder = own->getCrewMember(trait->getGameCharacterId());
                banditName = holder != nullptr ? holder->getDisplayName() : std::string();
            }
        }
        const int bonus = banditBonusPercent(bandits);
        if (bonus > 0) {
            price = tributeWithBonus(price, bonus);
            note = bandits > 1 ? choiceText("Our earnings have been increased by %d%% due to the %d Bandit crew", bonus,
                                            bandits)
                               : choiceText("Our earnings have been increased by %d%% due to %s's Bandit Trait", bonus,
                                            banditName.c_str());
        }
        if (captainHasTrait(kChoiceUncompromising)) {
            KVEGameCharacterModel* captain = own->getCaptain();
            note += choiceText("%s's Uncompromising Trait has doubled the price.",
                               captain != nullptr ? captain->getDisplayName().c_str() : "");
        }
        combat->setHostilityIndex(clampDisposition(combat->getHostilityIndex() - 1));
        data->setMoney(std::max(data->getMoney() + price, 0));
        writePending();
        getGameDb()->updateGameData(data);
    });
    if (!done) {
        return;
    }
    // Counted only after the savepoint succeeds, so a failed demand leaves the count alone.
    ++tributeCount;
    commit();
    addResult("Tribute Paid",
              choiceText("We've forced the Captain to pay %s for 'our protection' as they travel through this space. %s",
                         formatMoney(price), note.c_str()),
              "clist_result_bribe.png", kTributePaidLine, 0);
    buildCommands();
    setInputEnabled(true);
}

// Shared by retreat and acknowledge: both store combat state 3 and differ only in the result
// codes.
void KVCombatShipPreamble::leaveEncounter(int kind)
{
    KVEGameCombatPendingModel* combat = pending();
    const bool done = underSavepoint("encounter_leave", [&]() {
        // Must come before the codes are worked out, since they are derived from the index read
        // back from the row.
        combat->setHostilityIndex(disposition());
        combat->setCombatState(3);
        const KVLeaveCodes codes = leaveEncounterCodes(combat->getHostilityIndex(), kind == kAcknowledge);
        combat->setResTypeId(codes.resTypeId);
        combat->setResAltTypeId(codes.resAltTypeId);
        // The galaxy update runs inside the savepoint, so a database failure there also stops the
        // commit and the pop. Without a turn processor the step is skipped.
        if (KVTurnProcessor* processor = turns()) {
            processor->updateGalaxy();
        }
        writePending();
    });
    if (done) {
        commit();
        popToRouter();
    }
}
