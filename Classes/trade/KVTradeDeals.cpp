#include "trade/KVTradeDeals.h"

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "trade/KVZoneExchangeBase.h"
#include "host/KVZoneDelegate.h"

namespace {

constexpr int kLegalDealAction = 95;
constexpr int kLegalDealAction2 = 36;
constexpr int kMarketDealAction = 94;
constexpr int kMarketDealAction2 = 38;
constexpr int kPriceResult = 1;
constexpr int kLocalContactsResult = 8;
constexpr int kFactionRepResult = 9;
constexpr int kSponsorRepEvent = 4;

void appendTalents(sg::SGArray* from, std::vector<KVETalentModel*>& into)
{
    for (unsigned i = 0; from != nullptr && i < from->count(); ++i) {
        if (auto* talent = dynamic_cast<KVETalentModel*>(from->objectAtIndex(i))) {
            into.push_back(talent);
        }
    }
}

}  // namespace

int tradeDealAmount(int skill, int tier, int tradeTotal)
{
    const float share = static_cast<float>(skill) / 100.0f + (tier > 0 ? 0.2f : 0.1f);
    const int amount = static_cast<int>(share * static_cast<float>(tradeTotal));
    // A discount larger than the price would pay the captain for buying.
    return std::clamp(amount, 0, std::max(0, tradeTotal));
}

TradeDealOutcome runTradeDeal(KVZoneExchangeBase& screen, TradeDealKind kind, int tradeTotal)
{
    TradeDealOutcome outcome;
    CCGGameDb* db = screen.getGameDb();
    KV2GameDataModel* data = screen.getGameData();
    KVZoneDelegate* delegate = screen.getZoneDelegate();
    KVMapShipSprite* figure = screen.tradeShipFigure();
    if (db == nullptr || data == nullptr || delegate == nullptr || figure == nullptr) {
        return outcome;
    }
    const int tier = screen.getBlackMarketTier();
    const int turn = data->getTurn();
    const int ship = screen.tradeShipId();
    std::vector<KVETalentModel*> talents;
    appendTalents(db->readShipTalentsRandomByAction(turn, tier > 0 ? kMarketDealAction : kLegalDealAction, ship),
                  talents);
    appendTalents(db->readShipTalentsRandomByAction(turn, tier > 0 ? kMarketDealAction2 : kLegalDealAction2, ship),
                  talents);
    KVEMapZoneModel* zone = delegate->getMapZone();
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    for (KVETalentModel* talent : talents) {
        if (talent->getId() == -1) {
            continue;
        }
        KVEGameCharacterModel* member = figure->getCrewMember(talent->getGameCharacterId());
        const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
        const std::string actor = member != nullptr ? member->getDisplayName() : std::string();
        std::string text;
        const int result = talent->getResultType();
        if (result == kPriceResult) {
            outcome.discount = tradeDealAmount(skill, tier, tradeTotal);
            text = std::string(kind == TradeDealKind::Buying ? "Reduced price of trade by "
                                                             : "Scored extra ") +
                   formatMoney(outcome.discount) + (kind == TradeDealKind::Buying ? "" : " in trade profits");
        } else if (result == kFactionRepResult && tier > 0) {
            const int roll = kind == TradeDealKind::Buying ? rollDie(std::max(1, skill))
                                                           : randomBelow(std::max(1, rollDie(std::max(1, skill))));
            const int gain = std::max(roll, 2);
            if (!screen.tellContactScreen(kSponsorRepEvent, gain)) {
                continue;
            }
            text = "Gained +" + std::to_string(gain) + " Rep with our sponsoring contact";
        } else if (result == kFactionRepResult) {
            KVECharacterRankModel* rank = delegate->getFactionRank();
            if (faction == 0 || rank == nullptr) {
                continue;
            }
            const int roll = kind == TradeDealKind::Buying
                                 ? rollDie(std::max(1, skill))
                                 : randomBelow(std::max(1, rollHalfToFull(std::max(1, skill))));
            int gain = std::max(roll, 2);
            if (rank->getRep() > 75) {
                gain = std::min(gain, 4);
            }
            rank->setRep(rank->getRep() + gain);
            db->updateCharacterRank(rank);
            text = "Gained +" + std::to_string(gain) + " Rep with " + factionShortName(faction);
        } else if (result == kLocalContactsResult && tier == 0) {
            KVECharacterRankModel* rank = delegate->getFactionRank();
            const int amount = rank != nullptr ? rank->getPermit() : 0;
            sg::SGArray* contacts = zone != nullptr ? db->readGameContactsKnownInZone(zone->getId()) : nullptr;
            if (amount <= 0 || faction == 0 || contacts == nullptr || contacts->count() == 0) {
                continue;
            }
            int count = 0;
            std::string only;
            for (unsigned i = 0; i < contacts->count(); ++i) {
                if (auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i))) {
                    contact->setContactRep(contact->getContactRep() + amount);
                    db->updateGameContact(contact);
                    only = contact->getDisplayName();
                    ++count;
                }
            }
            if (count == 0) {
                continue;
            }
            text = count > 1 ? "Gained +" + std::to_string(amount) + " Rep with " + std::to_string(count) +
                                   " local Contacts"
                             : "Gained +" + std::to_string(amount) + " Rep with " + only;
        } else {
            // Intel records and new contacts are not dealt in here.
            continue;
        }
        db->updateGameTalentUsedTurn(turn, talent->getGameTalentId());
        outcome.logEntries.push_back(KVEShipsLogModel::createTalentEntry(turn, talent, text, actor));
        break;
    }
    return outcome;
}
