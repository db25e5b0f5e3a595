// Introductions: a contact's allies the captain has not met yet, each bought
// as a new contact with a head start of Personal Reputation.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "labels/SGLabelBMFont.h"
#include "db/datadb/CCGDataDb.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "rules/KVContactOffers.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// Each level reached is worth 4 points of starting reputation, so the levels alone give at most
// 32.
constexpr int kIntroductionLevels = 8;
constexpr int kIntroductionTalent = 91;
// The result type of the ready talent decides what it does here: 1 lowers the price, 9 raises the
// starting reputation. Other result types change nothing in the offer.
constexpr int kPriceTalentResult = 1;
constexpr int kRepTalentResult = 9;
constexpr int kSmoothTrait = 189;
constexpr int kIntroductionScore = 10;
constexpr int kIntroductionLog = 13;
// The Smooth text in buildIntroductionOffer spells out 15% and +20 by hand, so it must be changed
// along with these two constants.
constexpr int kSmoothDiscount = 15;
constexpr int kSmoothRepBonus = 20;
constexpr int kOfferDiscountCap = 75;

// The allies of the contact the captain has not met: linked with a score
// above 0 and not known yet.
std::vector<KVEGameContactModel*> alliesNotMet(sg::SGArray* linked)
{
    std::vector<KVEGameContactModel*> allies;
    // The null test sits in the loop condition, so a null array simply gives an empty list.
    for (unsigned i = 0; linked != nullptr && i < linked->count(); ++i) {
        auto* ally = static_cast<KVEGameContactModel*>(linked->objectAtIndex(i));
        // Both tests matter: a score of 0 or below marks a contact who is no ally, and a known one
        // has nothing left to sell.
        if (ally->getCharacterKnows() == 0 && ally->getLinkScore() > 0) {
            allies.push_back(ally);
        }
    }
    return allies;
}

}  // namespace

// Gives the price before any floor or discount. Both callers raise it to the credit cost of the
// level first and take the discount off afterwards.
int KVZoneContactDetails::introductionPriceFor(int linkScore)
{
    return contact->scaleByPriceFactor(
        contactIntroductionPrice(contact->getContactRep(), linkScore, contact->getInfluenceScore()));
}

// Works out the bonus and discount shared by all allies first, then adds one dialog per ally. It
// also sets the pending talent, which purchaseIntroduction later reads, so building the panel has
// an effect beyond its looks.
KVELinearLayer* KVZoneContactDetails::buildIntroductionOffer()
{
    KVContactOfferLevels rules = levels();
    const int reached = rules.currentOfferLevel(kIntroduction);
    // The rules are asked about level 1 at least, while the bonus keeps using the level really
    // reached, which may be 0.
    const int level = std::max(reached, 1);
    const int influence = rules.influenceRequired(kIntroduction, level);
    const int repRequired = rules.repRequired(kIntroduction, level);
    const int burn = rules.personalRepCost(kIntroduction, level);
    const int minimum = rules.creditCost(kIntroduction, level);
    const int state = rules.offerAvailability(kIntroduction, level);
    CCGGameDb* db = getGameDb();
    const float w = static_cast<float>(offerPanelWidth);
    const std::vector<KVEGameContactModel*> allies =
        alliesNotMet(gamedb::readGameContactsLinkedByScore(*db, contact->getId(), -100, 100));

    // Level 3 gives 12 points; with no level reached the bonus starts at 0.
    int bonus = reached * 4;
    int discount = 0;
    std::string talentText;
    std::string talentIcon = "icon_prop_credits.png";
    // Cleared before the lookup, so that a talent left from an earlier offer cannot be spent on
    // this one when none is ready now.
    setPendingTalent(nullptr);
    if (KVETalentModel* talent = readyTalent(kIntroductionTalent)) {
        KVEGameCharacterModel* owner = talentOwner(talent);
        setPendingTalent(talent);
        // A talent without an owner counts as skill 0: it adds no reputation, but as a price
        // talent it still gives the flat 10 percent.
        const int skill = owner != nullptr ? owner->getSkillForTalent(talent) : 0;
        const std::string ownerName = owner != nullptr ? owner->getDisplayName() : std::string();
        if (talent->getResultType() == kRepTalentResult) {
            bonus += skill;
            talentText = formatContactText(
                "%s's %s Talent will increase our Personal Reputation with our new Contact by an extra %d.",
                ownerName.c_str(), talent->getTalentName().c_str(), skill);
            talentIcon = talent->getButtonImageName();
        } else if (talent->getResultType() == kPriceTalentResult) {
            // A skill of 12 makes a discount of 22 percent.
            discount = skill + 10;
            talentText = formatContactText("%s's %s Talent has reduced the offer price for this Introduction by %d%%.",
                                           ownerName.c_str(), talent->getTalentName().c_str(), discount);
            talentIcon = talent->getButtonImageName();
        }
    }
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    const bool smooth = captain != nullptr && captain->hasTrait(kSmoothTrait);
    if (smooth) {
        discount = std::min(discount + kSmoothDiscount, kOfferDiscountCap);
    }

    setOfferTitle("Contact Introductions");
    KVELinearLayer* body = KVELinearLayer::create();
    body->addNode(createBodyLabel(
        formatContactText("%s can make introductions for us to %s allies. As our relationship with %s improves, the "
                          "contacts we are introduced to will start with better and better Personal Reputation.",
                          contact->getFullName().c_str(), contact->isMalePortrait() ? "his" : "her",
                          contact->getDisplayName().c_str())
            .c_str(),
        w, -1));
    body->addNode(buildLevelTrack(kIntroduction));
    // Without allies the panel ends after the level track and this note, and no dialog is added.
    // The pending talent stays set as chosen above.
    if (allies.empty()) {
        body->addNode(createTextBlock(
            formatContactText("The %s has no additional allies to whom we have not already been introduced.",
                              contact->getTitle().c_str())
                .c_str(),
            w, -1, "fonts/kv2_body_small_white.fnt", 3, "icon_prop_fail.png"));
        return body;
    }
    // Only the three blocking states disable the dialogs; any other state leaves them open, even
    // if no level has been reached.
    const bool enabled = state != KVContactOfferLevels::kLacksEffectiveRep &&
                         state != KVContactOfferLevels::kLacksInfluence &&
                         state != KVContactOfferLevels::kLacksPersonalRep;
    if (!enabled) {
        // Every ally's dialog is disabled; this line says why.
        std::string why;
        if (state == KVContactOfferLevels::kLacksEffectiveRep) {
            why = formatContactText("The %s will only recommend trusted Velmorrans to %s allies. Our Effective "
                                    "Reputation is too low to justify such assistance. We must further impress either "
                                    "%s or %s to gain access to better trained recruits.",
                                    contact->getTitle().c_str(), contact->isMalePortrait() ? "his" : "her",
                                    factionName(contact->getFactionId()), contact->getDisplayName().c_str());
        } else if (state == KVContactOfferLevels::kLacksInfluence) {
            why = formatContactText("%s lacks the faction Influence needed to make a proper introduction for us. We "
                                    "can help the %s gain Influence through Missions or taking action in local "
                                    "Conflicts.",
                                    contact->getDisplayName().c_str(), contact->getTitle().c_str());
        } else {
            why = formatContactText("%s expects reciprocity for extending an invitation to an ally, which would burn "
                                    "%d Personal Reputation. We can improve our Reputation through Missions or taking "
                                    "action in Conflicts.",
                                    contact->getDisplayName().c_str(), burn);
        }
        body->addNode(createTextBlock(why.c_str(), w, -1, "fonts/kv2_body_small_white.fnt", 3, "icon_prop_fail.png"));
    }
    // The text is empty when no talent is ready or when its result type is neither of the two
    // handled above.
    if (!talentText.empty()) {
        body->addNode(
            createTextBlock(talentText.c_str(), w, -1, "fonts/kv2_body_small_white.fnt", 3, talentIcon));
    }
    if (smooth) {
        body->addNode(createTextBlock(
            formatContactText("%s's Smooth Trait reduced the offer price by 15%% and adds a +20 Personal Rep Bonus.",
                              captain->getDisplayName().c_str())
                .c_str(),
            w, -1, "fonts/kv2_body_small_white.fnt", 3, "icon_prop_captain.png"));
        // Must come before the loop below, because each dialog title prints the bonus. Level 3, a
        // reputation talent with skill 5 and this trait add up to 12 + 5 + 20 = 37.
        bonus += kSmoothRepBonus;
    }

    // May stay null without a region map. The allies are then described by jumps, with a count of
    // 0.
    KVEMapQuadrantModel* here = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
    CCGDataDb* data = getDataDb();
    for (KVEGameContactModel* ally : allies) {
        // The floor is applied before the discount, so the final price can lie below it: a price
        // of 800 with a floor of 1000 becomes 1000, and 20 percent off makes it 800 again.
        int price = std::max(introductionPriceFor(ally->getLinkScore()), minimum);
        if (discount > 0) {
            price = reduceByPercent(price, discount);
        }
        const std::string title = formatContactText("%s %s (+%d Rep Bonus)", factionShortName(ally->getFactionId()),
                                                    ally->getTitle().c_str(), bonus);
        std::string note;
        // Negative means the dialog cannot be used. It turns positive only when the money suffices
        // and no state blocks the offer.
        int kind = -kIntroduction;
        // An ally out of reach gets this short note alone, which also spares the database reads
        // for traits and whereabouts.
        if (price > currentMoney()) {
            note = "We lack the credits for this Introduction.";
        } else {
            ally->setTraits(gamedb::readGameContactTraits(*db, ally->getId()));
            KVEMapZoneModel* zone = gamedb::readMapZone(*db, ally->getMapZoneId());
            // Zone, planet and quadrant are looked up one from the other. A missing or empty
            // record leaves the later pointers null, and the note falls back to blank names.
            KVEMapPlanetModel* planet =
                zone != nullptr && zone->getId() > 0 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
            KVEMapQuadrantModel* quadrant = planet != nullptr && planet->getId() > 0
                                                ? gamedb::readMapQuadrantByRegion(*db, planet->getRegionId())
                                                : nullptr;
            std::string offers = contactOffersText(ally, data);
            // The offers text follows "and" in the middle of a sentence, so its first letter is
            // overwritten with a small o. This relies on the text beginning with a word in O.
            if (!offers.empty()) {
                offers[0] = 'o';
            }
            // The planet needs no test of its own inside this branch, since a quadrant is read
            // only when a planet was found.
            if (quadrant != nullptr && here != nullptr && quadrant->getId() == here->getId()) {
                KVERegionMapWorldModel* world =
                    gamedb::readRegionMapWorld(*db, here->getRegionId(), planet->getWorldId());
                int distance = 0;
                if (world != nullptr && figure != nullptr) {
                    const sg::SGPoint at = world->getTilePoint();
                    // Straight-line distance in map tiles, with the fraction cut off: offsets of 3
                    // and 4 give 5, offsets of 2 and 2 give 2 rather than 2.83. It stays 0 if the
                    // world or the ship is missing.
                    distance = static_cast<int>(std::hypot(static_cast<float>(figure->getTileX()) - at.x,
                                                           static_cast<float>(figure->getTileY()) - at.y));
                }
                note = formatContactText("%s is %d AU distant from our current location and %s",
                                         ally->getDisplayName().c_str(), distance, offers.c_str());
            } else {
                // Route length between quadrants, or 0 when either end is unknown.
                const int jumps = quadrant != nullptr && here != nullptr
                                      ? gamedb::readMapRouteJumps(*db, here->getId(), quadrant->getId())
                                      : 0;
                note = formatContactText("%s is %d Jumps distant, residing on %s in the %s Quadrant and %s",
                                         ally->getDisplayName().c_str(), jumps,
                                         planet != nullptr ? planet->getName().c_str() : "",
                                         quadrant != nullptr ? quadrant->getName().c_str() : "", offers.c_str());
            }
            // An affordable ally keeps the full note even while the offer is blocked; only the
            // sign of the kind differs.
            kind = enabled ? kIntroduction : -kIntroduction;
        }
        // The ally's id travels with the dialog, as the title and price alone do not say whom to
        // introduce. The 0 after it stands where the equipment offer passes its sell kind.
        body->addNode(
            showPurchaseDialog(kind, price, burn, repRequired, influence, ally->getId(), 0, title, note));
    }
    return body;
}

// Takes nothing from the dialog but the ally's id: level, state, talent and price are all worked
// out afresh. Everything that can refuse the purchase is tested before runPurchase starts to
// change data.
void KVZoneContactDetails::purchaseIntroduction(int allyId)
{
    CCGGameDb* db = getGameDb();
    KVContactOfferLevels rules = levels();
    int reached = kIntroductionLevels;
    // Counts the levels available without a gap from 1 up. If level 4 is the first to fail,
    // reached is 3 and the bonus 12; if none fails it stays at 8.
    for (int level = 1; level <= kIntroductionLevels; ++level) {
        if (rules.offerAvailability(kIntroduction, level) != KVContactOfferLevels::kAvailable) {
            reached = level - 1;
            break;
        }
    }
    // The list is read again, so an ally who has become known in the meantime is no longer in it.
    // In that case the method ends without a word and without a charge.
    KVEGameContactModel* ally = nullptr;
    for (KVEGameContactModel* linked :
         alliesNotMet(gamedb::readGameContactsLinkedByScore(*db, contact->getId(), -100, 100))) {
        if (linked->getId() == allyId) {
            ally = linked;
        }
    }
    if (ally == nullptr) {
        return;
    }
    // The dialog may be stale: the blocking states and the money are
    // checked again before anything is paid.
    const int state = rules.offerAvailability(kIntroduction, std::max(rules.currentOfferLevel(kIntroduction), 1));
    if (state == KVContactOfferLevels::kLacksEffectiveRep || state == KVContactOfferLevels::kLacksInfluence ||
        state == KVContactOfferLevels::kLacksPersonalRep) {
        contactSays("I cannot vouch for you yet, Captain.");
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    const bool smooth = captain != nullptr && captain->hasTrait(kSmoothTrait);
    // A pending talent counts only if it has a real id and belongs to introductions; one pending
    // for some other action is ignored and not used up.
    KVETalentModel* talent = pendingTalent != nullptr && pendingTalent->getId() != -1 &&
                                     pendingTalent->getActionType() == kIntroductionTalent
                                 ? pendingTalent
                                 : nullptr;
    // The discount the purchase will apply, to test the money first.
    int discount = 0;
    KVEGameCharacterModel* owner = talent != nullptr ? talentOwner(talent) : nullptr;
    // Without an owner the skill is 0, the same rule as in the panel.
    const int skill = owner != nullptr && talent != nullptr ? owner->getSkillForTalent(talent) : 0;
    if (talent != nullptr && talent->getResultType() == kPriceTalentResult) {
        discount = skill + 10;
    }
    if (smooth) {
        discount += kSmoothDiscount;
    }
    const int level = std::max(rules.currentOfferLevel(kIntroduction), 1);
    const int price = introductionPriceFor(ally->getLinkScore());
    // Follows the panel's order of floor first and discount second. A price of 900 with a floor of
    // 1000 and 25 percent off comes to 750. Having exactly that sum is enough.
    const int charged = reduceByPercent(std::max(price, rules.creditCost(kIntroduction, level)), discount);
    if (charged > currentMoney()) {
        contactSays("You cannot afford that, Captain");
        return;
    }
    if (talent != nullptr) {
        const sg::SGHeld heldTalent(talent);
    }
    std::string text;
    // The body captures by reference, so it works on this method's locals and must run before
    // runPurchase returns. The result tells whether the steps after it may go ahead.
    const bool done = runPurchase("introduction", [&] {
        const int turn = currentTurn();
        int bonus = reached * 4;
        if (talent != nullptr) {
            CCGDataDb* data = getDataDb();
            const std::string job = data != nullptr ? data->readJobConfigName(talent->getJobType(), false) : "";
            if (talent->getResultType() == kRepTalentResult) {
                // The talent's share is rolled at the moment of purchase, so the log entry can
                // name it only after this line.
                bonus += rollHalfToFull(skill);
                addEventEntry(KVEShipsLogModel::createTalentEntry(
                    turn, talent, formatContactText("Gained +%d Personal Rep bonus with our new Contact.", bonus), job));
            } else if (talent->getResultType() == kPriceTalentResult) {
                addEventEntry(KVEShipsLogModel::createTalentEntry(
                    turn, talent,
                    formatContactText("Gained a %d%% discount on buying a Contact Introduction.", skill + 10), job));
            }
            // The turn of use is stored with the talent, and the pending choice is dropped so that
            // it cannot serve another purchase.
            gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            setPendingTalent(nullptr);
        }
        if (smooth) {
            bonus += kSmoothRepBonus;
        }
        // The charge gets the price before the discount and the percentage separately. Passing the
        // reduced sum from above would take the discount off twice.
        chargeOffer(kIntroduction, discount, 0, price);
        // Marks the ally as met, which drops it from alliesNotMet and so keeps it from being sold
        // again. Both changes have to be made before updateGameContact stores the model.
        ally->setCharacterKnows(1);
        // The bonus is added to the reputation the ally already has with the captain; it does not
        // replace it.
        ally->setContactRep(ally->getContactRep() + bonus);
        gamedb::updateGameContact(*db, ally);
        writeGameData();
        KVEGameScoreModel* score = gamedb::readGameScore(*db, kIntroductionScore);
        if (score == nullptr) {
            score = KVEGameScoreModel::create();
        }
        // An id of -1 marks a score that has no stored row yet. It starts from 0, so the first
        // introduction is saved as 1.
        if (score->getId() == -1) {
            score->setScoreValue(0);
        }
        // Set for a loaded score too, where it changes nothing, because a newly created one has to
        // carry its type before it is saved.
        score->setScoreType(kIntroductionScore);
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        if (regionMap != nullptr) {
            regionMap->applyBlockCode(score);
        }
        text = formatContactText("We have purchased an introduction to %s from %s.", ally->getFullName().c_str(),
                                 contact->getFullName().c_str());
        // The same sentence goes into the event entries and the captain's log.
        addEventEntry(KVEShipsLogModel::createEntry(turn, 8, text, ""));
        writeCaptainsLog(kIntroductionLog, text);
    });
    if (talent != nullptr) {
    }
    // After a failed purchase the panel stays open and nothing below is done: no greeting, no
    // trait learned and no commit.
    if (!done) {
        return;
    }
    contactSays("Invitation extended, Captain.");
    // Comes before the commit below, so that whatever it saves can go in with the purchase.
    learnContactTrait();
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    // The service list is rebuilt before the offer closes, so the captain returns to a list that
    // reflects the purchase.
    buildServiceList();
    closeOfferView();
}
