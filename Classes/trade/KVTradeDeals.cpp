/*
 * Crew talents change a trade here and leave a log entry for it. runTradeDeal gathers the ready
 * talents for the venue, tries them in turn and stops at the first whose effect takes hold, while
 * runXenoArtifactDeal tries a single talent on two kinds of artifact. The screen supplies the
 * save, the ship's figure and the black market tier, and tier 0 means the legal exchange. Price
 * effects are only reported, through the outcome's discount, but Rep, intel and contacts are
 * changed at once, so the caller must have its unit of the save open first.
 */
#include "trade/KVTradeDeals.h"

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVContactMeeting.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "state/KVMapShipSprite.h"
#include "trade/KVZoneExchangeBase.h"

namespace {

// Two talent actions serve each venue: 95 and 36 at a legal exchange, 94 and 38 on the black
// market. runTradeDeal reads the pair in that order, so a talent of the first action is tried
// before one of the second.
constexpr int kLegalDealAction = 95;
constexpr int kLegalDealAction2 = 36;
constexpr int kMarketDealAction = 94;
constexpr int kMarketDealAction2 = 38;
// The result types pick the branch in runTradeDeal. Some also depend on the tier: intel and local
// contacts work only at tier 0, while faction Rep goes to the sponsoring contact above it.
constexpr int kPriceResult = 1;
constexpr int kLearnContactResult = 4;
constexpr int kLocalContactsResult = 8;
constexpr int kFactionRepResult = 9;
constexpr int kIntelResult = 22;
constexpr int kXenoArtifactAction = 37;
constexpr int kRidezeArtifacts = 51;
constexpr int kDuvoriArtifacts = 61;
constexpr int kSponsorRepEvent = 4;
// The one talent type whose black-market contact comes from the zone's
// faction, as at an exchange.
constexpr int kFactionContactTalentType = 71;
// The contact kinds an illicit deal may bring to light.
constexpr int kSmugglerKind = 1;
constexpr int kFenceKind = 38;
constexpr int kCharismaAttribute = 5;
// Trades above this are large enough for intel and illicit introductions.
constexpr int kLargeTradeTotal = 50000;
// The least number of intel records a talent brings, however low the holder's skill or the roll.
constexpr int kFewestRecords = 10;
constexpr int kFactionCount = 9;

// Adds to the end of the list, so two calls keep the order of their reads. A null array adds
// nothing, and objects of another type are passed over.
void appendTalents(sg::SGArray* from, std::vector<KVETalentModel*>& into)
{
    for (unsigned i = 0; from != nullptr && i < from->count(); ++i) {
        if (auto* talent = dynamic_cast<KVETalentModel*>(from->objectAtIndex(i))) {
            into.push_back(talent);
        }
    }
}

// 1 .. 100 with one step of the generator.
int rollPercent()
{
    return nextRandomValue() % 100 + 1;
}

// What a fired talent puts in the log.
struct DealNote {
    // The short line of the log entry. The detail below it may stay empty, and then the entry's
    // own detail text is left as it was made.
    std::string text;
    std::string detail;
};

// Intel records gathered in the trade, written to the save.
DealNote gainIntel(CCGGameDb* db, int turn, int skill, int zoneFaction, TradeDealKind kind, const std::string& actor,
                   const std::string& talentName)
{
    // A skill of 40 that rolls 7 still gives 10 records, and a roll of 25 gives 25.
    const int count = std::max(rollDie(skill), kFewestRecords);
    // An independent world has faction 0, so one of the factions 1 to 9 is drawn. The generator is
    // stepped only in that case.
    const int faction = zoneFaction != 0 ? zoneFaction : nextRandomValue() % kFactionCount + 1;
    KVEGameConflictModel* conflict = gamedb::readGameConflictRandomByFaction(*db, faction);
    // A conflict with id -1 counts as none, the same as null. The record then stores conflict 0
    // and the text leaves the conflict out.
    const bool withConflict = conflict != nullptr && conflict->getId() != -1;
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    record->setTurnCreated(turn);
    record->setRecordCount(count);
    record->setFactionId(faction);
    record->setPlanetId(0);
    record->setConflictId(withConflict ? conflict->getId() : 0);
    DealNote note;
    if (withConflict) {
        // The other side of the conflict is looked up from the faction the record is about, so the
        // text names both parties whichever way round the conflict stores them.
        note.detail = panelText(
            "%s's %s Talent has created %d Intel Records from mercantile intelligence that contain %s secrets about "
            "the ongoing %s with %s.",
            actor.c_str(), talentName.c_str(), count, factionName(faction), conflictName(conflict->getConflictType()),
            factionName(conflict->getOtherFaction(faction)));
    } else if (kind == TradeDealKind::Buying) {
        note.detail = panelText("%s's %s Talent has gained %d Intel Records from mercantile intelligence.",
                                actor.c_str(), talentName.c_str(), count);
    } else {
        note.detail = panelText("%s's %s Talent has gained %d %s Intel Records from mercantile intelligence.",
                                actor.c_str(), talentName.c_str(), count, factionShortName(faction));
    }
    gamedb::insertGameRecord(*db, record);
    note.text = panelText("Gained %d Intel Record from the trade", count);
    return note;
}

// The log lines of a contact learned in the trade.
DealNote learnedOf(KVEGameContactModel* contact, bool illicit)
{
    DealNote note;
    const std::string title = contact->getTitle();
    const std::string name = contact->getDisplayName();
    note.text = panelText("Learned of %s %s", factionShortName(contact->getFactionId()), title.c_str());
    // The display name is the person and getName is the world they live on, so the two must not be
    // swapped in these texts.
    note.detail =
        illicit ? panelText("In our illicit dealings, we learned of %s %s who resides on %s in the %s.", title.c_str(),
                            name.c_str(), contact->getName().c_str(), contact->getQuadName().c_str())
                : panelText("While negotiating the trade deal, we learned of %s %s who resides on %s in the %s.",
                            title.c_str(), name.c_str(), contact->getName().c_str(), contact->getQuadName().c_str());
    return note;
}

// A contact of the zone's faction (at an indie world, of the quadrant's
// faction) made known; null when none is left to learn.
KVEGameContactModel* introduceFactionContact(KVZoneExchangeBase& screen, int zoneFaction)
{
    // With no map or no current quadrant the faction stays 0 and is passed on as it is.
    int faction = zoneFaction;
    if (faction == 0) {
        KVRegionMap* map = screen.getRegionMap();
        KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
        faction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    }
    return screen.makeIntroduction(faction, -1, false);
}

}  // namespace

int tradeDealAmount(int skill, int tier, int tradeTotal, TradeDealKind kind)
{
    // Skill counts as percent, on top of 10 percent at a legal exchange or 20 on the black market.
    // On a trade of 10000, skill 50 at tier 0 gives 6000. Skill 100 at tier 1 gives 12000 for a
    // sale, but a purchase stops at 10000.
    const float share = static_cast<float>(skill) / 100.0f + (tier > 0 ? 0.2f : 0.1f);
    const int amount = std::max(0, static_cast<int>(share * static_cast<float>(tradeTotal)));
    return kind == TradeDealKind::Buying ? std::min(amount, std::max(0, tradeTotal)) : amount;
}

int xenoArtifactExtra(int skill, int saleTotal)
{
    // Skill 25 makes the share 0.5, so a sale of 10000 brings 5000 more. Skill 0 still brings
    // 2500.
    const float share = static_cast<float>(skill) / 100.0f + 0.25f;
    return std::max(0, static_cast<int>(share * static_cast<float>(saleTotal)));
}

TradeDealOutcome runXenoArtifactDeal(KVZoneExchangeBase& screen, int resourceId, int saleTotal)
{
    TradeDealOutcome outcome;
    CCGGameDb* db = screen.getGameDb();
    KV2GameDataModel* data = screen.getGameData();
    KVMapShipSprite* figure = screen.tradeShipFigure();
    // Leaving here returns an outcome that has not fired, which tells the caller that the ordinary
    // trade talents may still have their turn.
    if ((resourceId != kRidezeArtifacts && resourceId != kDuvoriArtifacts) || db == nullptr || data == nullptr ||
        figure == nullptr) {
        return outcome;
    }
    const int turn = data->getTurn();
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, turn, kXenoArtifactAction, screen.tradeShipId());
    // A talent whose result is not the price effect is left unused, since this deal can do nothing
    // but raise the sale's credits.
    if (talent == nullptr || talent->getId() == -1 || talent->getResultType() != kPriceResult) {
        return outcome;
    }
    KVEGameCharacterModel* member = figure->getCrewMember(talent->getGameCharacterId());
    // A holder who is not aboard counts as skill 0, which still earns the basic quarter.
    const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
    outcome.fired = true;
    outcome.discount = xenoArtifactExtra(skill, saleTotal);
    // Marks the talent as used this turn, so this belongs in the same unit of the save as the sale
    // it paid for.
    gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
    CCGDataDb* dataDb = screen.getDataDb();
    outcome.logEntries.push_back(KVEShipsLogModel::createTalentEntry(
        turn, talent, panelText("Raked in %s extra for xeno artifacts.", formatMoney(outcome.discount)),
        dataDb != nullptr ? dataDb->readJobConfigName(talent->getJobType(), false) : std::string()));
    return outcome;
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
    appendTalents(
        gamedb::readShipTalentsRandomByAction(*db, turn, tier > 0 ? kMarketDealAction : kLegalDealAction, ship),
        talents);
    appendTalents(
        gamedb::readShipTalentsRandomByAction(*db, turn, tier > 0 ? kMarketDealAction2 : kLegalDealAction2, ship),
        talents);
    // Without a zone the faction is 0, the same as an independent world, and the branches that
    // need a faction pass on.
    KVEMapZoneModel* zone = delegate->getMapZone();
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    for (KVETalentModel* talent : talents) {
        if (talent->getId() == -1) {
            continue;
        }
        // A talent whose holder is not aboard acts with skill and Charisma 0.
        KVEGameCharacterModel* member = figure->getCrewMember(talent->getGameCharacterId());
        const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
        const int charisma = member != nullptr ? member->getAttribute(kCharismaAttribute) : 0;
        const std::string actor = member != nullptr ? member->getDisplayName() : std::string();
        DealNote note;
        const int result = talent->getResultType();
        // The price effect has no roll and no minimum trade, so a talent of this type acts
        // whenever its turn comes. The amount is only reported here, and the money is left to the
        // caller.
        if (result == kPriceResult) {
            outcome.discount = tradeDealAmount(skill, tier, tradeTotal, kind);
            note.text = std::string(kind == TradeDealKind::Buying ? "Reduced price of trade by " : "Scored extra ") +
                        formatMoney(outcome.discount) + (kind == TradeDealKind::Buying ? "" : " in trade profits");
        } else if (result == kFactionRepResult && tier > 0) {
            // A sale rolls twice, the second time below the first result, so it tends to gain less
            // than a purchase with the same skill. Either way the gain is at least 2.
            const int roll = kind == TradeDealKind::Buying ? rollDie(skill)
                                                           : randomBelow(rollDie(skill));
            const int gain = std::max(roll, 2);
            // The contact's screen applies the Rep. When it does not take the event, the talent
            // stays unspent and the next one is tried.
            if (!screen.tellContactScreen(kSponsorRepEvent, gain)) {
                continue;
            }
            note.text = "Gained +" + std::to_string(gain) + " Rep with our sponsoring contact";
        } else if (result == kFactionRepResult) {
            // The gain is rolled before the world's faction is known, so an
            // independent world still spends the draw.
            const int roll = kind == TradeDealKind::Buying
                                 ? rollDie(skill)
                                 : randomBelow(std::max(1, rollHalfToFull(std::max(1, skill))));
            int gain = std::max(roll, 2);
            KVECharacterRankModel* rank = delegate->getFactionRank();
            if (faction == 0 || rank == nullptr) {
                continue;
            }
            // Above 75 Rep the gain is held to 4. A roll of 9 adds 9 at Rep 75 but 4 at Rep 76.
            if (rank->getRep() > 75) {
                gain = std::min(gain, 4);
            }
            rank->setRep(rank->getRep() + gain);
            gamedb::updateCharacterRank(*db, rank);
            note.text = "Gained +" + std::to_string(gain) + " Rep with " + factionShortName(faction);
        } else if (result == kLocalContactsResult && tier == 0) {
            KVECharacterRankModel* rank = delegate->getFactionRank();
            // The captain's permit with the faction is the Rep that each known contact in the zone
            // gains, so without a permit there is nothing to give.
            const int amount = rank != nullptr ? rank->getPermit() : 0;
            sg::SGArray* contacts = zone != nullptr ? gamedb::readGameContactsKnownInZone(*db, zone->getId()) : nullptr;
            if (amount <= 0 || faction == 0 || contacts == nullptr || contacts->count() == 0) {
                continue;
            }
            int count = 0;
            std::string only;
            for (unsigned i = 0; i < contacts->count(); ++i) {
                if (auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i))) {
                    contact->setContactRep(contact->getContactRep() + amount);
                    gamedb::updateGameContact(*db, contact);
                    // Holds the last contact's name, which is used in the text only when the count
                    // is 1.
                    only = contact->getDisplayName();
                    ++count;
                }
            }
            if (count == 0) {
                continue;
            }
            note.text = count > 1 ? "Gained +" + std::to_string(amount) + " Rep with " + std::to_string(count) +
                                        " local Contacts"
                                  : "Gained +" + std::to_string(amount) + " Rep with " + only;
        } else if (result == kIntelResult && tier == 0) {
            // A trade of exactly 50000 is not large enough; it takes 50001.
            if (tradeTotal <= kLargeTradeTotal) {
                continue;
            }
            note = gainIntel(db, turn, skill, faction, kind, actor, talent->getTalentName());
        } else if (result == kLearnContactResult && (tier == 0 || talent->getTalentType() == kFactionContactTalentType)) {
            // The roll must come in under the bound. With Charisma 20 the bound is 30 at a legal
            // exchange, which rolls 1 to 29 meet, and 50 on the black market.
            if (rollPercent() >= charisma + (tier == 0 ? 10 : 30)) {
                continue;
            }
            KVEGameContactModel* contact = introduceFactionContact(screen, faction);
            if (contact == nullptr) {
                continue;
            }
            note = learnedOf(contact, false);
        } else if (result == kLearnContactResult) {
            // The size of the trade is tested first, so a small trade does not spend a roll. With
            // Charisma 20 the bound is 70, which rolls 1 to 69 meet.
            if (tradeTotal <= kLargeTradeTotal || rollPercent() >= charisma + 50) {
                continue;
            }
            // An even chance decides which of the two contact kinds is looked for; when none is
            // found the other kind is not tried.
            KVEGameContactModel* contact =
                contactmeeting::learnOfKind(*db, screen.getRegionMap(), coinFlip() ? kSmugglerKind : kFenceKind);
            if (contact == nullptr) {
                continue;
            }
            note = learnedOf(contact, true);
        } else {
            continue;
        }
        // A talent gets this far only if its effect took hold. Those that came to nothing have
        // already moved on to the next one and keep their use for this turn.
        gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
        CCGDataDb* dataDb = screen.getDataDb();
        // Without the data database the heading falls back to the holder's name, which is itself
        // empty when the holder is not aboard.
        const std::string job = dataDb != nullptr ? dataDb->readJobConfigName(talent->getJobType(), false) : actor;
        KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(turn, talent, note.text, job);
        if (entry != nullptr && !note.detail.empty()) {
            entry->setDetailText(note.detail);
        }
        outcome.logEntries.push_back(entry);
        outcome.fired = true;
        // One talent per trade: a second one would overwrite the discount already reported.
        break;
    }
    return outcome;
}
