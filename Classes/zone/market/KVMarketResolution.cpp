/*
 * Plays one drawn black-market card and books what it costs or brings. run() takes it through
 * prepare(), dispatch() and closing() inside one savepoint, so an exception in any step undoes the
 * card as a whole. The effects mostly leave amounts on the card, and closing() turns them into
 * messages, result lines and passed time: value 10 is faction Rep lost, value 11 personal Rep
 * lost, value 12 the signed change of Influence, and the running amount the time spent. The tier
 * of access reached is kept on the screen, where 0 means none.
 */
#include "zone/market/KVMarketResolution.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <stdexcept>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "cards/KVCardDraw.h"
#include "cards/KVIntelRecord.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVKindIcons.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "zone/market/KVZoneMarketOps.h"

namespace {

constexpr const char* kMarketItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kMarketRed = "fonts/font_body_red.fnt";
constexpr const char* kMarketGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kMarketBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kMarketBody = "fonts/kv2_font_body.fnt";
constexpr const char* kMarketWhite = "fonts/kv2_body_small_white.fnt";
constexpr const char* kMarketGood = "icon_event_good.png";
constexpr const char* kMarketWarning = "icon_event_warning.png";
constexpr const char* kMarketRumor = "icon_event_rumor.png";
constexpr const char* kMarketXp = "icon_prop_xp.png";

constexpr int kMarketIllegalActivityAction = 18;
constexpr int kMarketRigidlyLawfulTrait = 98;
// Used for two things that belong together: finding the talent that can raise the access tier, and
// drifting crew traits after the best or worst cards. The life-saving action below is shared in
// the same way.
constexpr int kMarketAccessAction = 80;
constexpr int kMarketLifeSavingAction = 49;
constexpr int kMarketDefuseAction = 120;
constexpr int kMarketCrewFightScore = 19;
constexpr int kMarketDeathLogType = 15;

std::string marketFaction(int factionId) { return factionName(factionId); }

// 2..4, 3..4 and the like: base + a draw below the spread.
int marketSpread(int base, int spread) { return base + randomBelow(spread); }

}  // namespace

// The base class gets the same screen; the typed pointer is kept for the calls that only the
// market screen has. The position counts from 1.
KVMarketResolution::KVMarketResolution(KVZoneMarketOps* screen, int position)
    : KVCardResolution(screen, position), m_screen(screen)
{
}

// Read from the game data at each call. closing() moves the turn forward near its end, so talents
// and log entries dated before that carry the turn in which the card was drawn.
int KVMarketResolution::turn() const
{
    KV2GameDataModel* data = m_screen->getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// 0 stands for no zone as well as for a zone without a faction, and closing() then takes no
// faction Rep. The delegate itself is not tested here because run() has done so.
int KVMarketResolution::zoneFaction() const
{
    KVEMapZoneModel* zone = m_screen->getZoneDelegate()->getMapZone();
    return zone != nullptr ? zone->getFactionId() : 0;
}

// Raises the difficulty of skill tests and the length of lost time, and decides whether the
// captain is still low enough in level to learn here. Without a zone it counts as 0.
int KVMarketResolution::military() const
{
    KVEMapZoneModel* zone = m_screen->getZoneDelegate()->getMapZone();
    return zone != nullptr ? zone->getMilitaryRating() : 0;
}

void KVMarketResolution::line(const std::string& text, const char* icon, const char* font)
{
    m_screen->addResultLine(text, icon, font);
}

// ---- The whole card ----

bool KVMarketResolution::run()
{
    // The steps below use these pointers without testing them again, so the card is refused here,
    // before anything is written.
    if (m_db == nullptr || m_turns == nullptr || m_figure == nullptr || m_figure->getGameShip() == nullptr ||
        m_screen->getPendingHand() == nullptr || m_screen->getZoneDelegate() == nullptr) {
        sg::SGLog("The black-market card cannot be played without the running game");
        m_screen->cardWasUndone("We cannot reach the underworld just now.");
        return false;
    }
    // Balances the retain() in prepare(). Both ways out after the try block call it, and clearing
    // the pointer keeps a released talent from being used again.
    const auto letGoOfTalent = [this] {
        if (m_accessTalent != nullptr) {
            m_accessTalent->release();
            m_accessTalent = nullptr;
        }
    };
    try {
        // The savepoint lives in the try block, so on an exception it is already gone when the
        // handler starts and tells the screen that the card was undone.
        KVESavepoint savepoint(*m_db->getDb(), "market_card");
        // The order is fixed: prepare() finds the card and sets its base time, dispatch() adds the
        // card's own amounts, and closing() reads the totals.
        prepare();
        dispatch();
        closing();
        // The contact's own writes join the card's unit.
        for (const auto& [code, value] : m_reports) {
            m_screen->reportToSponsor(code, value);
        }
        // Reached only when the three steps and the messages to the sponsor have all gone through.
        // Anything that can fail and must be undone with the card belongs above this line.
        savepoint.release();
    } catch (const std::exception& error) {
        // prepare() can throw before it has found the card, hence the -1 in the log.
        sg::SGLog("The black-market card %d failed and was undone: %s", m_card != nullptr ? m_card->getId() : -1,
                  error.what());
        letGoOfTalent();
        m_screen->cardWasUndone("Our attempt on the black market could not be recorded.", error);
        return false;
    }
    letGoOfTalent();
    // The card is one unit of saved progress.
    m_screen->getRegionMap()->commitSaveTransaction();
    // Shown after the commit, so the player sees a result that is already saved.
    m_screen->showResolvedCard(m_position, m_card);
    return true;
}

// ---- Preparation ----

void KVMarketResolution::prepare()
{
    carddraw::keepOnlyDrawn(m_screen->getPendingHand(), m_position);
    const int shipId = m_figure->getGameShip()->getId();
    // Several traits can answer to the action, so the rows are filtered down to the one trait that
    // minds illegal trade. Ids and names are noted now, and the Morale is taken in closing(). A
    // null result simply means no holders.
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*m_db, kMarketIllegalActivityAction, shipId);
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (t != nullptr && t->getTraitId() == kMarketRigidlyLawfulTrait) {
            m_traitHolders.push_back({t->getGameCharacterId(), t->getTraitName()});
        }
    }
    // An id of -1 means that no talent was found, just as null does. The talent is retained
    // because closing() needs it after the whole card has played.
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_db, turn(), kMarketAccessAction, shipId);
    if (talent != nullptr && talent->getId() != -1) {
        m_accessTalent = talent;
        m_accessTalent->retain();
        // Only result type 1 raises the tier. Another type leaves the bonus at 0, and closing()
        // then passes the talent over without marking it used.
        m_accessBonus = talent->getResultType() == 1 ? 1 : 0;
    }
    KVEGameCharacterModel* captain = m_figure->getCaptain();
    // The crew can learn only where the zone is a match for the captain: with military 5, a
    // captain up to level 19 gets the coin flip. A rumour or contact card sets the flag later
    // whatever was thrown here.
    if (captain != nullptr && military() * 4 > captain->getLevel()) {
        m_experienceChance = coinFlip();
    }
    // Positions run from 1 to 5 and the array from 0. The cast also gives null for an object of
    // another type, which the next test catches.
    m_card = dynamic_cast<KVEExplorerResultModel*>(
        m_screen->getCardHand()->objectAtIndex(static_cast<unsigned>(m_position - 1)));
    if (m_card == nullptr) {
        throw std::runtime_error("the drawn position holds no card");
    }
    // The base time is 3 or 4. It must be set before dispatch(), because the effects add to it.
    m_card->setRunningAmount(3 + randomBelow(2));
    // Just the two exact ratings move the trait. In the deck's tables, cards 4 and 25 are rated 5,
    // and cards 15 and 23 are rated -5.
    if (m_card->getNumber() == 5) {
        m_turns->driftCrewTrait(nullptr, kMarketAccessAction, true);
    } else if (m_card->getNumber() == -5) {
        m_turns->driftCrewTrait(nullptr, kMarketAccessAction, false);
    }
}

// ---- The card's own effect ----

void KVMarketResolution::dispatch()
{
    const int card = m_card->getId();
    switch (card) {
    case 1:
    case 2:
    case 3:
    // For these four cards the id is the tier. The contact's guaranteed tier is applied later, in
    // closing(), so the plain tier is stored here.
    case 4: m_screen->setGrantedTier(card); break;
    case 5:
        m_screen->setGrantedTier(1);
        // A positive value 12 is Influence the sponsoring contact gains, a negative one Influence
        // lost; closing() reads the sign. Card 24 and card 25 bring 2 to 4, card 26 brings 3 to 6.
        m_card->setValue12(rollDie(3));
        break;
    case 24:
        m_screen->setGrantedTier(2);
        m_card->setValue12(marketSpread(2, 3));
        break;
    case 25:
        m_screen->setGrantedTier(3);
        m_card->setValue12(marketSpread(2, 3));
        break;
    case 26:
        m_screen->setGrantedTier(4);
        m_card->setValue12(marketSpread(3, 4));
        break;
    case 6: learnRumor(); break;
    case 7: meetContact(); break;
    case 8: dataRecord(); break;
    case 9:
        // Losses in values 10 and 11 are stored as positive numbers, here 2 to 4 faction Rep and 2
        // personal Rep. closing() turns the sign when it reports them.
        m_card->setValue10(m_card->getValue10() + marketSpread(2, 3));
        m_card->setValue11(2);
        break;
    case 10:
        m_card->setValue12(m_card->getValue12() - marketSpread(2, 3));
        m_card->setValue11(2);
        break;
    case 11:
    case 12:
    case 13:
    case 14: skillTest(card); break;
    case 15: deadlyEncounter(); break;
    case 16: captainInjury(); break;
    case 17:
        // The amounts are stored first so that the text and the Morale call below use the same
        // roll.
        m_card->setValue4(rollHalfToFull(18));
        m_card->setValue5(2);
        line(panelText("Challenging and frustrating roadblocks rise at every turn and nothing gets us closer. "
                       "Exhausted, 2 Crew lose %d Morale.",
                       m_card->getValue4()),
             kMarketWarning, kMarketItalic);
        m_turns->lowerSpiritOfCrewMembers(m_card->getValue4(), m_card->getValue5());
        m_card->setValue11(1);
        break;
    case 18:
        line("Hours drag by as we try to work angles and connections. Roadblock after roadblock, patrol after street "
             "gang, and finally retreat back to the ship is the only possibility.",
             kMarketWarning, kMarketItalic);
        // Adds to the base time: with military 8 the card takes 3 or 4, plus 2, plus a die of 4,
        // so 6 to 10 in all.
        m_card->setRunningAmount(m_card->getRunningAmount() + 2 + rollDie(military() / 2));
        m_card->setValue4(rollHalfToFull(10));
        m_card->setValue5(rollHalfToFull(8));
        m_turns->lowerSpiritOfCrewMembers(m_card->getValue4(), m_card->getValue5());
        line(panelText("%d crew members suffer %d Morale loss.", m_card->getValue5(), m_card->getValue4()),
             kMarketWarning, kMarketRed);
        break;
    case 19:
        line("Caught in the act by a faction security band, we have no choice but to fight! Combat!", kMarketWarning,
             kMarketRed);
        securityFight(1, 1, zoneFaction());
        break;
    case 20: {
        const std::string faction = marketFaction(zoneFaction());
        line(panelText("Exposed by a sting setup by the authorities, we have gained both ourselves and our "
                       "sponsoring Contact a black eye with the %s.",
                       faction.c_str()),
             kMarketWarning, kMarketRed);
        // Two separate draws of 3 or 4, so the faction and the contact can take different losses.
        m_card->setValue10(m_card->getValue10() + marketSpread(3, 2));
        m_card->setValue11(m_card->getValue11() + marketSpread(3, 2));
        break;
    }
    case 21:
    case 22:
    case 23: confiscation(card); break;
    default: break;  // no effect of its own
    }
}

// One path for the four test cards. Success grants a trading house and returns at once; failure
// goes on to a penalty that belongs to the card.
void KVMarketResolution::skillTest(int card)
{
    struct Test {
        int skill;
        int attribute;
        const char* passed;
    };
    // The rows are found by card id less 11, so they must stay in the order of cards 11 to 14.
    // Card 13 takes the third row: skill 16 with attribute 5.
    static const Test kTests[] = {
        {15, 5,
         "A rogue trader near the entry to the trading house stopped us and quietly argued our right to entry. A few "
         "choice words convinced him that we were here to trade, and it would be in the house's interest to allow us "
         "entry."},
        {6, 2,
         "Faction security patrols around the trading house were tight, but not tight enough. While it took extra "
         "hours, we slipped through their net and into the den of illegal trading."},
        {16, 5,
         "Some thugs on security detail for the trading house tried to prevent our entry, but they backed down before "
         "our intimidating presence."},
        {5, 4,
         "While coordinating our movements to reach the illegal trading house, a band of thieves and ruffians tried to "
         "corner our group, but quick and skillful squad discipline allow us to slip their net."},
    };
    const Test& test = kTests[card - 11];
    // The test costs time whether it is passed or not, so this comes before the roll.
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(2));
    // The difficulty is twice the zone's military rating, so a rating of 7 asks for 14.
    if (m_screen->rollSkillSave(test.skill, test.attribute, 2 * military())) {
        // The roll never gives tier 4, but the contact's guarantee or the access talent can still
        // lift it there in closing().
        m_screen->setGrantedTier(rollDie(3));
        line(test.passed, kMarketGood, kMarketItalic);
        return;
    }
    switch (card) {
    case 11:
        line("A rogue trader stopped us short of the trading house and disputed our right to entry. Despite our choice "
             "words, he called in their gang of thugs and we were forced to leave the area.",
             kMarketWarning, kMarketRed);
        m_card->setValue12(m_card->getValue12() - marketSpread(2, 3));
        m_card->setValue11(1);
        break;
    case 12:
        // Half of the failures get away with 1 or 2 faction Rep lost. In the other half,
        // securityFight() sets the losses itself, so none are added here.
        if (coinFlip()) {
            line("Faction patrols around the trading house were extremely tight. We barely managed to escape without "
                 "getting caught.",
                 kMarketWarning, kMarketRed);
            m_card->setValue10(m_card->getValue10() + rollDie(2));
        } else {
            line("Caught in the act by a Faction security band, we have no choice but to fight! Combat!",
                 kMarketWarning, kMarketRed);
            securityFight(1, 1, zoneFaction());
        }
        break;
    case 13:
        line("Some thugs on security detail around the trading house started a scuffle with our party. A few light "
             "injuries were sustained, and we all had to flee before security arrived.",
             kMarketWarning, kMarketRed);
        m_card->setValue2(rollDie(10));
        m_card->setValue3(rollDie(5));
        m_turns->damageRandomCrew(m_card->getValue3(), m_card->getValue2(), false);
        m_card->setValue11(m_card->getValue11() + marketSpread(2, 3));
        break;
    // This is card 14, the one test card without a case above; dispatch() sends no id but 11 to 14
    // here.
    default:
        if (coinFlip()) {
            line("While coordinating our movements to reach the illegal trading house, we managed to dodge a number "
                 "of roving bands of thugs and thieves.",
                 kMarketWarning, kMarketRed);
            m_card->setValue10(m_card->getValue10() + rollDie(2));
        } else {
            line("On our approach to the illegal trading house, a band of thieves cornered our group. We have no "
                 "choice but to fight! Combat!",
                 kMarketWarning, kMarketRed);
            // The thieves belong to no faction, so 0 is passed where the security patrol passes
            // the zone's faction.
            securityFight(2, 2, 0);
        }
        break;
    }
}

// Prepares a fight but does not play it: the pending combat is stored, its opponents are created,
// and the screen keeps the id.
void KVMarketResolution::securityFight(int aiType, int crewKind, int crewFaction)
{
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setMissionStepId(0);
    pending->setCombatTurn(1);
    pending->setAiType(aiType);
    // The row must exist before the opponents are created, because its id is what ties them to
    // this fight.
    const int pendingId = gamedb::insertGameCombatPending(*m_db, pending);
    m_screen->setPendingCombatId(pendingId);
    m_db->createCombatCrew(m_data, crewKind, crewFaction, m_turns->combatBaseLevel(), pendingId, 0, false,
                           std::string());
    // The standing the fight costs: the card's own amounts.
    const int card = m_card->getId();
    // Fighting the zone's security costs 4 to 8 faction Rep, plus 3 personal Rep for card 12 or 2
    // for card 19. The thieves of card 14 cost 2 personal Rep and no faction Rep.
    if (card == 12 || card == 19) {
        m_card->setValue10(m_card->getValue10() + marketSpread(4, 5));
        m_card->setValue11(card == 12 ? 3 : 2);
    } else {
        m_card->setValue11(2);
    }
    m_turns->countScore(kMarketCrewFightScore);
}

// The consolation when a rumour or contact card finds nothing. Its experience comes on top of what
// closing() gives, because both callers also set the experience flag.
void KVMarketResolution::searchFailed(const char* text)
{
    line(text, kMarketRumor, kMarketBody);
    m_turns->gainCrewExperience(5, 5);
    line("Crew members gained +25 experience points, learning from the search.", kMarketXp, kMarketBody);
}

void KVMarketResolution::learnRumor()
{
    KVEGenericTableItem* rumor = m_screen->learnRumor();
    // The search has failed when there is no item at all and also when the item's value 3 is -1.
    // Only a real rumour adds 1 to 4 to the time.
    if (rumor != nullptr && rumor->getValue3() != -1) {
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
        line("As we greased palms and talked our way into the illicit trading house, word of a rumor filtered down to "
             "us.",
             kMarketGood, kMarketItalic);
        line(panelText("We learned a new Rumor: %s.", rumor->getTitle().c_str()), kMarketRumor, kMarketGold);
    } else {
        searchFailed("Whatever trail we were on turned cold.");
    }
    // Set for a find and for a cold trail alike, replacing the coin flip made in prepare().
    m_experienceChance = true;
}

void KVMarketResolution::meetContact()
{
    // Without a current quadrant, -1 goes in place of a faction id, and the introduction is still
    // tried.
    KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
    KVEGameContactModel* contact =
        m_screen->makeIntroduction(quadrant != nullptr ? quadrant->getFactionId() : -1, -1, false);
    if (contact != nullptr) {
        KVEMapZoneModel* zone = gamedb::readMapZone(*m_db, contact->getMapZoneId());
        std::string where = zone != nullptr ? zone->getQuadName() : std::string();
        // The zone's own quadrant name is used when it has one; the quadrant is read from the
        // database only to fill a blank. If that fails too, the name stays empty in the text.
        if (where.empty() && zone != nullptr) {
            KVEMapQuadrantModel* home = gamedb::readMapQuadrant(*m_db, zone->getQuadId());
            where = home != nullptr ? home->getName() : std::string();
        }
        line("As we negotiated our way into the illicit trading house, we gained an important introduction.",
             kMarketRumor, kMarketGold);
        line(panelText("We have learned of a new Contact, one %s %s living on %s in the %s.",
                       contact->getTitle().c_str(), contact->getDisplayName().c_str(),
                       zone != nullptr ? zone->getName().c_str() : "", where.c_str()),
             kMarketRumor, kMarketGold);
    } else {
        searchFailed("For a moment we thought we heard something. It turned out to be nothing.");
    }
    m_experienceChance = true;
}

// Draws the intelligence first, words it by whether a conflict is behind it, and stores it last.
// The number of records is rolled here, 1 to 3.
void KVMarketResolution::dataRecord()
{
    const KVIntelRecord found =
        drawIntelRecord(m_db, m_screen->getZoneDelegate()->getMapPlanet(), turn(), rollDie(3));
    KVEGameRecordModel* record = found.record;
    // Without a conflict only one side is set to any purpose, so the text names a single faction.
    // The other branch names both sides and the kind of war.
    if (found.conflict == nullptr) {
        const std::string faction = marketFaction(found.side);
        line(panelText("The criminal underground is rife with many parties -- traders, thugs, assassins and spies. "
                       "While we did not gain access to a trading house, we gained valuable info on operatives "
                       "working for %s.",
                       faction.c_str()),
             kMarketGood, kMarketItalic);
        line(panelText("We gathered %d Records detailing the movements of illegal %s agents through the underworld "
                       "here.",
                       record->getRecordCount(), faction.c_str()),
             kMarketRumor, kMarketGold);
    } else {
        const int side = found.side;
        const int other = found.other;
        const std::string war = conflictName(found.conflict->getConflictType());
        const std::string zoneFactionName = marketFaction(zoneFaction());
        const std::string sideName = marketFaction(side);
        const std::string otherName = marketFaction(other);
        line(panelText("Agents used the underground here as a base of operations against %s's on-going %s. We've "
                       "gathered important intel, which will be valuable to either side of the conflict.",
                       zoneFactionName.c_str(), war.c_str()),
             kMarketGood, kMarketItalic);
        line(panelText("We recovered %d Records detailing %s's engagement in the %s against %s.",
                       record->getRecordCount(), sideName.c_str(), war.c_str(), otherName.c_str()),
             kMarketRumor, kMarketGold);
    }
    // The drawn record is not in the database until this insert; its new id goes back into the
    // model so that the two agree.
    record->setId(gamedb::insertGameRecord(*m_db, record));
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(2));
}

// Picks a random crew member, then either lets a life-saving talent turn death into damage or lets
// the death happen. The choice is made from the talents ready at this moment, not from what the
// card's face said.
void KVMarketResolution::deadlyEncounter()
{
    sg::SGDictionary* crew = m_figure->getCrew();
    KVEGameCharacterModel* victim =
        crew != nullptr && crew->count() > 0
            ? m_figure->getRandomCrewMember(static_cast<KVEGameCharacterModel*>(crew->randomObject()))
            : nullptr;
    // Comes before the test for a victim, so the trait drifts even when nobody could be picked.
    m_turns->driftCrewTrait(nullptr, kMarketLifeSavingAction, false);
    if (victim == nullptr) {
        return;
    }
    const int shipId = m_figure->getGameShip()->getId();
    const std::string job = m_data != nullptr ? m_data->readJobConfigName(victim->getJobType(), false) : std::string();
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_db, turn(), kMarketLifeSavingAction, shipId);
    if (talent != nullptr && talent->getId() != -1) {
        KVEGameCharacterModel* saver = m_figure->getCrewMember(talent->getGameCharacterId());
        const std::string saverName = saver != nullptr ? saver->getDisplayName() : std::string();
        KVEShipComponentModel* summary = gamedb::readShipSummary(*m_db, shipId);
        // The sum is the health the victim should be left with: Doctor 6 and a medical rating of 4
        // give 6 + 12 + 20 = 38, so a victim with 90 health takes 52 damage. A missing saver or
        // ship summary adds nothing, and the 20 remains.
        const int heal = (saver != nullptr ? saver->getSkillByKey("SKILLS_DOCTOR") : 0) +
                         3 * (summary != nullptr ? summary->getMedicalRating() : 0) + 20;
        int damage = victim->getHealth() - heal;
        // A victim who already has less health than the sum would get negative damage, that is
        // healing; a single point is dealt instead.
        if (damage < 0) {
            damage = 1;
        }
        m_turns->damageCrewMember(victim->getGameCharacterId(), damage);
        line(panelText("An encounter in the underworld nearly turned fatal. Without the life-saving talents of %s, "
                       "there would have been a death in the shadows today.",
                       saverName.c_str()),
             kMarketGood, kMarketItalic);
        line(panelText("%s's %s Talent saved %s %s's life.", saverName.c_str(), talent->getTalentName().c_str(),
                       job.c_str(), victim->getDisplayName().c_str()),
             kMarketGood, kMarketRed);
        // Marks the talent as used in this turn, then records the rescue in the captain's log. The
        // return below keeps the rescue apart from the death that follows.
        gamedb::updateGameTalentUsedTurn(*m_db, turn(), talent->getGameTalentId());
        KVERegionModel* region = m_screen->getRegionMap()->getRegion();
        KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
        entry->setGameTurn(turn());
        entry->setEntryTypeId(kMarketDeathLogType);
        entry->setRegionId(region != nullptr ? region->getId() : 0);
        entry->setLogEntry(panelText("%s's %s Talent saved %s from imminent death in the black market.",
                                     saverName.c_str(), talent->getTalentName().c_str(),
                                     victim->getDisplayName().c_str()));
        gamedb::insertCaptainsLog(*m_db, entry);
        return;
    }
    // Written before the death is resolved, while the victim's name and level can still be read as
    // they were in life.
    const std::string died = panelText("%s, a level %d %s, has died during an attempted smuggling run.",
                                       victim->getDisplayName().c_str(), victim->getLevel(), job.c_str());
    m_turns->resolveFatalWound(victim);
    line("Thick with risk and betrayal, the criminal underground strikes out and a senseless killing claims one of "
         "your crew.",
         kMarketWarning, kMarketRed);
    line(died, kMarketWarning, kMarketRed);
}

void KVMarketResolution::captainInjury()
{
    KVEGameCharacterModel* captain = m_figure->getCaptain();
    if (captain == nullptr) {
        return;
    }
    // The captain is never killed here: the damage stops at 1 health.
    const int damage = std::max(std::min(marketSpread(20, 20), captain->getHealth() - 1), 0);
    // A captain with 25 health who draws 32 takes 24 damage; with 1 health left, the damage is 0
    // and the text says so.
    m_turns->damageCrewMember(captain->getGameCharacterId(), damage);
    line(panelText("Caught in open, a sudden brawl explodes and turns more violent as blades are drawn. Your crew "
                   "retreats, but not before the Captain suffers %d Damage.",
                   damage),
         kMarketWarning, kMarketRed);
    m_card->setValue11(1);
}

// Cards 21, 22 and 23 take one illegal cargo row, up to two, or all of them, then add Rep losses.
// A talent that calms the patrol ends the card before any of this.
void KVMarketResolution::confiscation(int card)
{
    const int shipId = m_figure->getGameShip()->getId();
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_db, turn(), kMarketDefuseAction, shipId);
    if (talent != nullptr && talent->getId() != -1) {
        KVEGameCharacterModel* holder = m_figure->getCrewMember(talent->getGameCharacterId());
        const std::string name = holder != nullptr ? holder->getDisplayName() : std::string();
        line(panelText(card == 21 ? "%s's %s Talent defuses the situation and allows us to retreat from a security "
                                    "patrol."
                                  : "%s' %s Talent diffuses the situation and allows us to retreat from a security "
                                    "patrol.",
                       name.c_str(), talent->getTalentName().c_str()),
             talent->getButtonImageName(), kMarketWhite);
        // Neither cargo nor Rep is lost on this path, but the time set in prepare() still passes.
        return;
    }
    const int tradeLaw = m_screen->getZoneDelegate()->effectiveTradeLawRating();
    sg::SGArray* illegal = sg::SGArray::create();
    sg::SGArray* rows = gamedb::readShipCargos(*m_db, shipId);
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i));
        // Cargo is illegal when its legal rating is below the zone's effective trade law: under
        // law 5, a rating of 4 can be seized and a rating of 5 cannot.
        if (row != nullptr && row->getLegal() < tradeLaw) {
            illegal->addObject(row);
        }
    }
    if (illegal->count() == 0) {
        line("Almost lucky that we had no illegal cargo in tow, the security patrol that caught us had nothing to "
             "confiscate.",
             kMarketWarning, kMarketRed);
        // An empty list ends card 21 without any loss. Cards 22 and 23 go on: their loops find
        // nothing to take, but the Rep losses at the end still apply.
        if (card == 21) {
            return;
        }
    }
    const std::string faction = marketFaction(zoneFaction());
    // Takes one row and writes its line: the first with the faction, the
    // later ones after it.
    auto take = [&](KVEShipCargoModel* row, bool first) {
        // Count and type are read before the row is sold, since the text and the tally need them.
        const int units = row->getCargoCount();
        const std::string resource = resourceName(row->getCargoTypeId());
        const char* unitWord = units == 1 ? "unit" : "units";
        if (first && card == 23) {
            line(panelText("Completely surrounded by security, they took it all. The %s confiscated %d %s of %s.",
                           faction.c_str(), units, unitWord, resource.c_str()),
                 kMarketWarning, kMarketRed);
        } else if (first) {
            line(panelText("Cornered by a security patrol, we are slapped with a small fine and the %s confiscated "
                           "%d %s of %s.",
                           faction.c_str(), units, unitWord, resource.c_str()),
                 kMarketWarning, kMarketRed);
        } else {
            line(panelText("They also confiscated %d %s of %s.", units, unitWord, resource.c_str()), kMarketWarning,
                 kMarketRed);
        }
        // A result of 0 or less means that nothing left the hold. The exception makes run() undo
        // the whole card, with any rows taken before this one.
        if (gamedb::sellShipCargo(*m_db, row) <= 0) {
            throw std::runtime_error("the confiscated cargo was not in the hold");
        }
        m_figure->addToTally(-units);
    };
    if (card == 23) {
        for (unsigned i = 0; i < illegal->count(); ++i) {
            take(static_cast<KVEShipCargoModel*>(illegal->objectAtIndex(i)), i == 0);
        }
        // Losing everything costs 2 to 6 of each kind of Rep, against 2 to 4 for the two smaller
        // confiscations.
        m_card->setValue10(m_card->getValue10() + marketSpread(2, 5));
        m_card->setValue11(m_card->getValue11() + marketSpread(2, 5));
        return;
    }
    const int takes = card == 21 ? 1 : 2;
    // With fewer illegal rows than the card may take, the loop stops when the list is empty.
    for (int n = 0; n < takes && illegal->count() > 0; ++n) {
        auto* pick = static_cast<KVEShipCargoModel*>(illegal->randomObject());
        take(pick, n == 0);
        // Taken off the list so that the second pick cannot hit the same row. This comes after
        // take(), which still reads it.
        illegal->removeObject(pick);
    }
    m_card->setValue10(m_card->getValue10() + marketSpread(2, 3));
    m_card->setValue11(m_card->getValue11() + marketSpread(2, 3));
}

// ---- Closing ----

void KVMarketResolution::closing()
{
    int tier = m_screen->getGrantedTier();
    // The guarantee improves a house that was reached but does not open one: tier 0 stays 0
    // whatever the contact promises, while tier 1 with a minimum of 3 becomes 3.
    if (tier > 0) {
        tier = std::max(tier, m_screen->getMinimumTier());
    }
    // Tested after the guarantee has been applied. A tier already at 4 has nothing to gain, so the
    // talent is neither announced nor marked as used.
    if (tier >= 1 && tier <= 3 && m_accessTalent != nullptr && m_accessBonus == 1) {
        KVEGameCharacterModel* holder = m_figure->getCrewMember(m_accessTalent->getGameCharacterId());
        line(panelText("%s's %s Talent increased our Access Level to the Black Market by +%d.",
                       holder != nullptr ? holder->getDisplayName().c_str() : "",
                       m_accessTalent->getTalentName().c_str(), m_accessBonus),
             (m_accessTalent->getPngPath() + "_normal.png").c_str(), kMarketGold);
        tier = std::min(tier + m_accessBonus, 4);
        gamedb::updateGameTalentUsedTurn(*m_db, turn(), m_accessTalent->getGameTalentId());
    }
    // Stored again because the guarantee and the talent may have changed it; the screen must hold
    // the final tier, the same one that is reported below.
    m_screen->setGrantedTier(tier);
    if (tier > 0) {
        static const char* const kArrivals[] = {
            "Under the cover of secrecy, we have reached a minor illegal trading house. The goods for sale here are "
            "those covered under a Spice Trader's Permit.",
            "Under the cover of secrecy, we have reached an illegal trading house. The goods for sale here are those "
            "covered under a Free Trader's Permit.",
            "Under the cover of secrecy, we have reached a bustling illegal trading house. The goods for sale here are "
            "those covered under a Full Trader's Permit.",
            "Under the cover of secrecy, we have reached a major illegal trading house. Everything you could ever "
            "imagine is for sale here."};
        report(KVZoneMarketOps::kTierMessage, tier);
        // The texts run from tier 1, so tier 2 takes index 1. The clamp keeps a larger number
        // inside the array.
        line(kArrivals[std::clamp(tier, 1, 4) - 1], kMarketGood, kMarketItalic);
    }
    const int repLoss = m_card->getValue10();
    // A zone without a faction has nobody to lose Rep with, so the amount on the card is dropped
    // without a line.
    if (repLoss > 0 && zoneFaction() != 0) {
        report(KVZoneMarketOps::kFactionRepMessage, -repLoss);
        const std::string faction = marketFaction(zoneFaction());
        line(panelText("We have lost %d Rep with the %s.", repLoss, faction.c_str()), kMarketWarning, kMarketRed);
    }
    // Losses and gains share this one slot, and 0 sends no message. The loss branch flips the sign
    // for the text alone; the report carries the negative number.
    const int influence = m_card->getValue12();
    if (influence < 0) {
        report(KVZoneMarketOps::kInfluenceMessage, influence);
        line(panelText("Our underworld blunders have cost our sponsoring contact up to %d Influence.", -influence),
             kMarketWarning, kMarketRed);
    } else if (influence > 0) {
        report(KVZoneMarketOps::kInfluenceMessage, influence);
        line(panelText("Our underworld networking has gained our sponsoring contact up to +%d Influence.", influence),
             kMarketGood, kMarketBlue);
    }
    const int personalLoss = m_card->getValue11();
    if (personalLoss > 0) {
        // The card holds the loss as a positive number, and the sponsor's message takes it as a
        // negative change.
        report(KVZoneMarketOps::kPersonalRepMessage, -personalLoss);
        line(panelText("We have lost %d Personal Rep with our sponsoring Contact.", personalLoss), kMarketWarning,
             kMarketRed);
    }
    // This is paid on every card played, even a good one, because it is the attempt itself that
    // the holders mind. Each holder loses a separate draw of 2 to 4.
    for (const TraitHolder& holder : m_traitHolders) {
        const int loss = marketSpread(2, 3);
        m_turns->lowerCrewSpirit(holder.gameCharacterId, loss);
        KVEGameCharacterModel* member = m_figure->getCrewMember(holder.gameCharacterId);
        line(panelText("Uncomfortable with the illegal activity, %s lost %d Morale from the %s Trait.",
                       member != nullptr ? member->getDisplayName().c_str() : "", loss, holder.traitName.c_str()),
             kMarketGood, kMarketGold);
    }
    if (m_experienceChance) {
        // The size of the rating counts, not its sign, so a bad card teaches as much as a good
        // one. A card rated -4 gives 5 to 19 experience in 5 to 9 picks.
        const int rating = std::abs(m_card->getNumber());
        const int amount = std::max(rating + rollDie(15), 1);
        const int picks = rating + rollDie(5);
        m_turns->gainCrewExperience(amount, picks);
        line(panelText("%d crew have gained Experience while trying to reach the illegal trading house.", picks),
             kMarketXp, kMarketGold);
    }
    KV2GameDataModel* data = m_screen->getGameData();
    const int length = m_card->getRunningAmount();
    // Here the collected time becomes real, with the first turn as the lower bound. From this line
    // on turn() returns the new turn, so whatever must carry the old one belongs above.
    data->setTurn(std::max(KV2GameDataModel::kFirstTurn, data->getTurn() + length));
    m_db->updateGameData(data);
    line(panelText("Our attempt to gain access to the illegal trading house took %s.", formatDuration(length, false)),
         kMarketWarning, kMarketBody);
    // The refreshes come last among the effects, once damage, Morale, cargo and the turn have all
    // changed.
    m_turns->refreshCrewCondition();
    m_turns->refreshShipState();
    m_turns->refreshShipCrewTotals();
    // The hand is used up. Deleting it inside the savepoint means that a card that fails keeps its
    // stored hand.
    gamedb::deleteGameExplorerPending(*m_db, m_screen->getPendingHand()->getId());
}
