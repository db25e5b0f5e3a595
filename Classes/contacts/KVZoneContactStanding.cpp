// The faction standing a contact sells: military ranks, edicts and trade
// permits (offer and purchase), and the pardons of a reputation debt.
#include <algorithm>
#include <vector>

#include "contacts/KVZoneContactDetails.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "nodes/SGRGBAProtocol.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "services/KVSoundEffects.h"
#include "ui/KVELinearLayer.h"

namespace {

// One row of the benefits list that closes a standing panel. Both pointers refer to string
// literals, which live as long as the program, so rows are copied freely and nothing is released.
struct StandingBenefit {
    const char* icon;
    const char* text;
};

// Picks the benefit rows for one kind of standing. The three lists are function-local statics,
// built together on the first call whatever kind is asked for, so the returned reference stays
// valid for the rest of the run. The rows are display text only: the grades and percentages they
// mention are not read by any code here, so a change to the wording changes no rule, and a change
// to a rule must be carried into the wording by hand.
const std::vector<StandingBenefit>& standingBenefits(int kind)
{
    static const std::vector<StandingBenefit> rank = {
        {"icon_prop_missions.png",
         "Each grade of Rank adds +2% bonus to the contract price of missions offered by faction Contacts. Some "
         "less-than-legal Contacts, such as Smugglers, do not honor Rank bonuses."},
        {"icon_prop_starport.png",
         "Carrying Rank 1 or higher, we can buy a new ship in a faction starport and place it into dry dock."},
        {"icon_prop_smallcraft.png",
         "Carrying Rank 1 or higher, we can buy a new craft to dock in our launch bays and hangers in a faction "
         "starport. More powerful craft will require higher Rank."},
        {"icon_prop_population.png",
         "Carrying Rank 2 or higher, any Military Officer, Soldier, Pistoleer or Swordsman recruited from Contacts or "
         "the Spice Hall gain +1 bonus level. At Rank 5 or higher, these recruits gain +2 bonus levels."},
        {"icon_prop_shipdanger.png",
         "Carrying Rank 3 or higher, Military Officer captains of this faction will ignore local quadrant Reputation "
         "during encounters in the void."},
        {"icon_prop_starport.png",
         "Carrying Rank 4 or higher, we may purchase faction-specific ships at the starport and place them into dry "
         "dock."},
        {"icon_prop_military.png",
         "Carrying Rank 5 or higher, we may capture a Prize Ship from Pirates, Zealots, Military Officers or Bounty "
         "Hunters during a Solar War with a Prize Ship Talent."},
        {"icon_prop_military.png",
         "Carrying Rank 5 or higher, we may capture a Prize Ship from Pirates, Merchants or Smugglers during a Trade "
         "War with a Prize Ship Talent."},
        {"icon_prop_rank.png",
         "Carrying Rank 13 or higher, any transgression that causes -2 Reputation loss or more with the faction may "
         "also cause a loss of one grade of Rank. If our Reputation with the faction falls below 0, we stand to lose "
         "any and all Rank grades if we continue to cross them. Above 100 Rep, only a Reputation loss of -4 or more "
         "can cost us Rank."},
        {"icon_prop_rank.png", "Carrying Rank 13 or higher, all Recruits from this Contact gain +1 bonus level."},
    };
    static const std::vector<StandingBenefit> edict = {
        {"icon_prop_missions.png",
         "Carrying Edict 1 or higher, we will be able to accept missions to serve capture or death warrants. Each "
         "grade of Edict adds +10% bonus to the mission reward for such missions."},
        {"icon_prop_population.png",
         "Carrying Edict 1 or higher, Bounty Hunters of that faction will be less hostile when encountered in the "
         "void."},
        {"icon_prop_military.png",
         "Carrying Edict 1 or higher, we may capture a Prize Ship from Spies or Zealots during a Spy War with a Prize "
         "Ship Talent."},
        {"icon_prop_population.png",
         "Carrying Edict 2 or higher, any Bounty Hunters, Snipers or Assassins recruited from Contacts gain +1 bonus "
         "level. At Edict 5 or higher, these recruits gain +2 bonus levels."},
        {"icon_prop_shipdanger.png",
         "Carrying Edict 3 or higher, we can submit to inspection during a ship encounter and the enemy captain will "
         "call off the inspection once our Edict is shown."},
        {"icon_prop_edict.png",
         "Carrying Edict 5 or higher, any transgression that causes -4 Reputation loss or more with the faction may "
         "also cause a loss of one grade of Edict. If our Reputation with the faction falls below 0, we stand to "
         "lose any and all Edict grades if we continue to cross them.  Above 100 Rep, only a Reputation loss of -5 "
         "or more can cost us an Edict."},
    };
    static const std::vector<StandingBenefit> permit = {
        {"icon_prop_trade.png",
         "Each grade of Permit enables trade of cargo types that are permit restricted. These types of resources are "
         "more expensive and can increase profits."},
        {"icon_prop_shipdanger.png",
         "In ship encounters, resources for which we have valid Permits will not be confiscated."},
        {"icon_prop_shipdanger.png",
         "When encountering pirates, carrying a Permit 2 or above with their faction will prevent them from looting "
         "any cargo from our hold."},
        {"icon_prop_rep.png",
         "During a Trade Alliance, factions will honor each other's Trade Permits up to grade 3. If you have a Permit "
         "with one of the factions in the Trade Alliance, the other faction will honor it in their exchange and ship "
         "encounters."},
        {"icon_prop_spice.png",
         "When carrying a Permit 1 or higher, more rounds of spice will be available in the hall for your crew."},
        {"icon_prop_population.png",
         "If we carry a Permit 2 or higher, any Merchants, Diplomats or Smugglers recruited from Contacts or the "
         "Spice Hall gain +1 bonus level. At Permit 4, these recruits gain +2 bonus levels."},
        {"icon_prop_permit.png",
         "At Permit 4, any transgression that causes -3 Reputation loss or more with the faction may also cause a "
         "loss of one grade of Permit. If our Reputation with the faction falls below -10, we stand to lose any and "
         "all Permits grades if we continue to cross them.  Above 100 Rep, only a Reputation loss of -4 or more can "
         "cost us our Permit."},
        {"icon_prop_missions.png",
         "Carrying a Trade Permit of any grade will increase the challenge and payment of missions offered by "
         "Contacts who give Commercial Missions."},
    };
    // Permit is the fallback: a kind that is neither rank nor edict gets the permit rows. The same
    // fallback is used by talentActionOf and by the texts below, so a new kind would be treated as
    // a permit until each of these choices is extended.
    return kind == KVZoneContactDetails::kRank ? rank : kind == KVZoneContactDetails::kEdict ? edict : permit;
}

// Gives the talent action that belongs to a kind of standing. The offer uses it to look for a
// ready talent and the purchase uses it to test the pending one, so both accept the same talents
// for the same service.
int talentActionOf(int kind)
{
    return kind == KVZoneContactDetails::kRank    ? KVZoneContactDetails::kRankTalent
           : kind == KVZoneContactDetails::kEdict ? KVZoneContactDetails::kEdictTalent
                                                  : KVZoneContactDetails::kPermitTalent;
}

// The permit talent of this type also cuts the Personal Reputation burned.
constexpr int kBurnCuttingTalentType = 50;

}  // namespace

// Weighs the next grade of one kind of standing and returns the price, the requirements and, if it
// is refused, the reason as text. It writes nothing, so the panel and the purchase can both call
// it. The refusals are tested in order and the first that applies returns with its note; blocked
// is cleared only on the last lines, so a new refusal just has to return early.
KVZoneContactDetails::StandingQuote KVZoneContactDetails::quoteStanding(int kind, KVETalentModel* talent)
{
    KVContactOfferLevels rules = levels();
    StandingQuote q;
    q.current = rules.currentOfferLevel(kind);
    // Grades are sold one at a time: holding grade 3, the quote is for grade 4, and every
    // requirement below is asked for 4.
    q.level = q.current + 1;
    q.influence = rules.influenceRequired(kind, q.level);
    q.repRequired = rules.repRequired(kind, q.level);
    q.burn = rules.personalRepCost(kind, q.level);
    q.price = rules.creditCost(kind, q.level);
    // The availability is taken from the rules without the talent, so it knows nothing of the
    // discount or the cut burn worked out below. That is why personal reputation and credits are
    // weighed separately further down.
    q.state = rules.offerAvailability(kind, q.level);
    const std::string name = contact->getDisplayName();
    const std::string title = contact->getTitle();
    const char* contactFaction = factionName(contact->getFactionId());

    // Without a talent the price and the burn stay as the rules gave them, and the talent text is
    // left alone. The burn and the price must be lowered here, ahead of the tests that compare
    // them with the contact's reputation and our money.
    if (talent != nullptr) {
        q.owner = talentOwner(talent);
        // The discount is the owner's skill plus a flat 10 points: skill 15 gives 25 percent, and
        // a talent whose owner is not found still gives 10. The pardons further down count
        // differently, with no flat part and a cap of 30.
        q.discount = (q.owner != nullptr ? q.owner->getSkillForTalent(talent) : 0) + 10;
        q.price = reduceByPercent(q.price, q.discount);
        const char* what = kind == kRank ? "Rank" : kind == kEdict ? "Edict" : "Trade Permit";
        const std::string ownerName = q.owner != nullptr ? q.owner->getDisplayName() : std::string();
        if (kind == kPermit && talent->getTalentType() == kBurnCuttingTalentType) {
            const int charisma = q.owner != nullptr ? q.owner->getAttribute(5) : 0;
            // Despite its name, cut holds the burn that remains after the reduction, not the
            // amount taken off. The difference has to be stored before q.burn is overwritten: a
            // burn of 20 reduced to 17 records a burnCut of 3 for the text and leaves 17 as the
            // new requirement.
            const int cut = reduceBurnByPercent(q.burn, charisma);
            q.burnCut = q.burn - cut;
            q.burn = cut;
            q.talentText = formatContactText(
                "%s's %s Talent has reduced the offer price for this Trade Permit by %d%% and reduced the Personal "
                "Rep Cost by %d.",
                ownerName.c_str(), talent->getTalentName().c_str(), q.discount, q.burnCut);
        } else {
            q.talentText = formatContactText("%s's %s Talent has reduced the offer price for this %s by %d%%.",
                                             ownerName.c_str(), talent->getTalentName().c_str(), what, q.discount);
        }
    }

    // The zone is needed for the wording only. With no delegate or no zone the name is empty and
    // both ratings are 0, and the quote itself is unaffected.
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    const std::string zoneName = zone != nullptr ? zone->getName() : std::string();
    const int military = zone != nullptr ? zone->getMilitaryRating() : 0;
    const int econ = zone != nullptr ? zone->getEconRating() : 0;
    const char* standingFaction = factionName(factionStanding != nullptr ? factionStanding->getFactionId() : 0);
    // The cases that return are limits no talent can lift. The other states fall through the
    // default to the tests on personal reputation and credits, where a talent may have changed the
    // outcome.
    switch (q.state) {
    case KVContactOfferLevels::kAboveMax:
        // These texts name the grade already held, so they use q.current; q.level would be one
        // above the highest title.
        q.note = kind == kRank
                     ? formatContactText("We already hold the most prestigious military title that any faction will "
                                         "bestow upon a Velmorran Captain: %s (Rank %d).",
                                         militaryRankTitle(q.current, factionRankTitleSet(factionStanding != nullptr
                                                                                             ? factionStanding->getFactionId()
                                                                                             : 0)),
                                         q.current)
                 : kind == kEdict
                     ? std::string("We already hold the most powerful edict that any faction can bestow upon a "
                                   "Velmorran Captain.")
                     : formatContactText("We hold the most advantageous trading Permit that any Exchange will accept "
                                         "from a Velmorran Captain, that of a %s Permit (Rank %d)",
                                         traderRankTitle(q.current), q.current);
        return q;
    case KVContactOfferLevels::kAboveContact:
        q.note = kind == kRank
                     ? formatContactText("The %s's right to sponsor Velmorrans within the military has limitations. "
                                         "%s will never be able to offer more military promotions and titles.",
                                         title.c_str(), name.c_str())
                 : kind == kEdict
                     ? formatContactText("The %s's right to sponsor a Velmorran has limitations. %s can offer no more "
                                         "powerful edicts.",
                                         title.c_str(), name.c_str())
                     : formatContactText("Our sponsor, %s %s, lacks the position within %s to license additional "
                                         "trading Permits.",
                                         title.c_str(), name.c_str(), contactFaction);
        return q;
    // The required economy is half the next permit grade, rounded up by the added 1: grade 3 gives
    // (3 + 1) / 2 = 2, grade 4 gives 5 / 2 = 2 in whole numbers, and grade 5 gives 3.
    case KVContactOfferLevels::kAboveZone:
        // The economy the next permit needs: the zone allows twice its rating.
        q.note = kind == kRank
                     ? formatContactText("The military officers here at %s lack the military standing (%d Military "
                                         "Rating) to bestow higher Rank upon a Velmorran. We must seek a world with a "
                                         "stronger military presence.",
                                         zoneName.c_str(), military)
                 : kind == kEdict
                     ? formatContactText("The military officers here at %s lack the military standing (%d Military "
                                         "Rating) to bestow a more powerful edict upon a Captain. We must seek a world "
                                         "with a stronger military presence.",
                                         zoneName.c_str(), military)
                     : formatContactText("The Merchant General who officiates over the Exchange here in %s lacks the "
                                         "economic clout to license more powerful trading Permits to Velmorran. We "
                                         "must seek a world with a more robust economy (%d Economy, requires %d).",
                                         zoneName.c_str(), econ, (q.level + 1) / 2);
        return q;
    case KVContactOfferLevels::kLacksEffectiveRep:
        // One argument list serves all three formats, so each wording must keep two string slots
        // in the order faction, then contact. A slot added to one wording alone would read an
        // argument that was not passed.
        q.note = formatContactText(
            kind == kRank    ? "Our Effective Reputation is too low to warrant a new military promotion. We must further "
                               "impress either %s or %s to gain access to higher ranks."
            : kind == kEdict ? "Our Effective Reputation is too low to allow for a more powerful edict. We must further "
                               "impress either %s or %s to gain access to higher ranks."
                             : "Our Effective Reputation is too low to justify additional trade permits. We must "
                               "further impress either %s or %s to gain access to higher ranks.",
            contactFaction, name.c_str());
        return q;
    case KVContactOfferLevels::kLacksInfluence:
        // The arguments are the contact's name and then the title, in that order for all three
        // wordings.
        q.note = formatContactText(
            kind == kRank ? "%s lacks the Influence required to further sponsoring a Velmorran for military promotion. "
                            "We can help %s gain Influence through Missions or taking action in local Conflicts."
            : kind == kEdict
                ? "%s lacks the Influence required to further sponsoring a Velmorran to carry an edict. We can help "
                  "the %s gain Influence through Missions or taking action in local Conflicts."
                : "%s lacks the Influence required to further sponsoring a Velmorran for additional trade permits. We "
                  "can help the %s gain Influence through Missions or taking action in local Conflicts.",
            name.c_str(), title.c_str());
        return q;
    default:
        break;
    }
    (void)standingFaction;
    // The permit weighs its own (cut) burn; the others the availability's.
    if (kind == kPermit && contact->getContactRep() < q.burn) {
        // The figure shown is the burn after the talent's cut. With a contact reputation of 18 and
        // a burn of 20 cut to 17, the permit passes this test although the uncut burn would have
        // refused it.
        q.note = formatContactText("%s expects reciprocity for sponsoring a Captain for a trade permit, which would burn "
                                   "%d Personal Reputation. We can improve our Reputation through Missions or taking "
                                   "action in Conflicts.",
                                   name.c_str(), q.burn);
        return q;
    }
    // For ranks and edicts the talent lowers the price but not the burn, so the verdict of the
    // availability still holds and needs no second comparison.
    if (kind != kPermit && q.state == KVContactOfferLevels::kLacksPersonalRep) {
        q.note = formatContactText(
            kind == kRank ? "%s expects reciprocity for sponsoring a Captain for a military promotion, which would "
                            "burn %d Personal Reputation. We can improve our Reputation through Missions or taking "
                            "action in Conflicts."
                          : "%s expects reciprocity for sponsoring a Captain to carry an edict, which would burn %d "
                            "Personal Reputation. We can improve our Reputation through Missions or taking action in "
                            "Conflicts.",
            name.c_str(), q.burn);
        return q;
    }
    // Credits are weighed against the discounted price: a talent can open a
    // grade the availability reports as too dear.
    if (currentMoney() < q.price) {
        // This test runs whatever the availability reported, so a permit that got through on a cut
        // burn is still weighed for credits. Money equal to the price is enough, since only a
        // smaller amount is refused.
        q.note = kind == kRank    ? "We lack the Credits required to purchase this rank and title."
                 : kind == kEdict ? "We lack the Credits required to purchase this higher rank of edict."
                                  : "We lack the Credits required to purchase this more powerful trade permit.";
        return q;
    }
    // Reaching this point means that no refusal applied. It is the one place in this method that
    // opens the offer, and the note is then left as it was.
    q.blocked = false;
    return q;
}

// Builds the panel of one standing service: the grade held, an introduction, the level track, then
// either a plain refusal or a purchase dialog, and the benefits. It also leaves the talent it
// priced with as the pending one, which is how purchaseStanding later learns of the discount the
// player was shown.
KVELinearLayer* KVZoneContactDetails::buildStandingOffer(int kind)
{
    KVETalentModel* talent = readyTalent(talentActionOf(kind));
    // The pending talent is replaced only when a ready one is found. One left over from another
    // service may therefore stay pending, which does no harm to this purchase because
    // purchaseStanding compares the action type before using it.
    if (talent != nullptr) {
        setPendingTalent(talent);
    }
    const StandingQuote q = quoteStanding(kind, talent);
    KVContactOfferLevels rules = levels();
    const float w = static_cast<float>(offerPanelWidth);
    const int standingFactionId = factionStanding != nullptr ? factionStanding->getFactionId() : 0;
    const char* faction = factionName(standingFactionId);

    KVELinearLayer* body = KVELinearLayer::create();
    setOfferTitle(standingServiceTitle(kind));
    sg::SGNode* held = createTextBlock(rules.currentStandingText(kind).c_str(), w, -1,
                                       "fonts/kv2_body_small_white.fnt", 3, standingServiceIcon(kind));
    // With no grade held yet the icon is dimmed. The cast yields null when the block has no child
    // under that tag or the child has no opacity to set, and the dimming is then skipped.
    if (q.current == 0) {
        if (auto* icon = dynamic_cast<sg::SGRGBAProtocol*>(held->getChildByTag(200))) {
            icon->setOpacity(92);
        }
    }
    body->addNode(held);
    if (kind == kRank) {
        body->addNode(createBodyLabel(
            formatContactText("Because of my loyalty and service to %s, I can buy Ranks within the Faction's "
                              "political-military hierarchy from %s %s.",
                              faction, contact->getTitle().c_str(), contact->getDisplayName().c_str())
                .c_str(),
            w, -1));
        body->addNode(createBodyLabel("While Ranks cost Credits, this pledged loyalty pays off in discounted services "
                                      "and upgrades as well as in better missions and crew recruits.",
                                      w, -1));
    } else if (kind == kEdict) {
        body->addNode(createBodyLabel(
            formatContactText("An Edict licenses us to mete out justice on behalf of %s, from participating in a "
                              "Duel of Assassins to capturing fugitives or even carrying a Death Warrant. Carrying an "
                              "Edict will allow us to take certain types of high-paying Missions such as prisoner or "
                              "bounty Missions.",
                              faction)
                .c_str(),
            w, -1));
    } else {
        body->addNode(createBodyLabel(
            formatContactText("While each rank of trade permits costs money, they open doors for us at %s Exchanges "
                              "and allow trading in more restricted, higher-value goods. These Trading Permits will "
                              "only apply at %s Exchanges, so we may need to purchase Trading Permits with multiple "
                              "factions.",
                              faction, faction)
                .c_str(),
            w, -1));
    }
    body->addNode(buildLevelTrack(kind));

    // In these three states the grade is out of reach with this contact or in this zone, so a
    // price would mean nothing and the note stands alone. For the other refusals the dialog is
    // still shown, blocked, so that the player sees what the grade demands.
    const bool dialogless = q.state == KVContactOfferLevels::kAboveMax ||
                            q.state == KVContactOfferLevels::kAboveContact ||
                            q.state == KVContactOfferLevels::kAboveZone;
    if (dialogless) {
        body->addNode(createItalicLabel(q.note.c_str(), w, -1));
    } else {
        // The talent line belongs with a price, so it appears only next to a dialog. A grade that
        // is refused outright does not mention the talent, even though it was set as pending
        // above.
        if (talent != nullptr) {
            body->addNode(createTextBlock(q.talentText.c_str(), w, -1, "fonts/kv2_body_small_white.fnt", 3,
                                          talent->getButtonImageName()));
        }
        const std::string title = kind == kRank    ? formatContactText("Rank %d Promotion", q.level)
                                  : kind == kEdict ? formatContactText("Carry Rank %d Edict", q.level)
                                                   : formatContactText("License %s Permit", traderRankTitle(q.level));
        // The sign of the first argument carries the verdict: the kind itself for an offer that
        // can be bought, its negative for a blocked one. The kinds must therefore stay non-zero,
        // since a kind of 0 would look the same both ways. The note goes along in either case and
        // gives the reason when blocked.
        body->addNode(showPurchaseDialog(q.blocked ? -kind : kind, q.price, q.burn, q.repRequired, q.influence, 0, 0,
                                         title, q.note));
    }
    body->addNode(createLabel(kind == kRank    ? "Rank Benefits"
                              : kind == kEdict ? "Edict Benefits"
                                               : "Trade Permit Benefits",
                              w, -1, "fonts/font_kv2_modal_title.fnt"));
    // The benefits follow in every state, including the refusals without a dialog, so the panel
    // also explains what a grade is worth when none can be bought here.
    for (const StandingBenefit& b : standingBenefits(kind)) {
        body->addNode(createTextBlock(b.text, w, -1, "fonts/kv2_body_small_white.fnt", 3, b.icon));
    }
    return body;
}

// The three builders and the three purchases below only bind a kind, so ranks, edicts and permits
// share one quote, one panel and one purchase. A rule changed in the shared methods changes for
// all three.
KVELinearLayer* KVZoneContactDetails::buildRankOffer() { return buildStandingOffer(kRank); }
KVELinearLayer* KVZoneContactDetails::buildEdictOffer() { return buildStandingOffer(kEdict); }
KVELinearLayer* KVZoneContactDetails::buildPermitOffer() { return buildStandingOffer(kPermit); }

void KVZoneContactDetails::purchaseRank() { purchaseStanding(kRank); }
void KVZoneContactDetails::purchaseEdict() { purchaseStanding(kEdict); }
void KVZoneContactDetails::purchasePermit() { purchaseStanding(kPermit); }

// Sells the next grade. The offer is quoted afresh, the charge and the new grade are written
// inside runPurchase, and only after that succeeds are the pending talent, the event entries, the
// zone's standing and the screen brought up to date.
void KVZoneContactDetails::purchaseStanding(int kind)
{
    // The grade is written into this standing further down, so without one there is nothing to
    // raise and the call ends silently.
    if (factionStanding == nullptr) {
        return;
    }
    // The talent is the one the panel left pending, not a new search, so the discount comes from
    // the talent the player was shown. An id of -1 or an action of another service, such as a
    // pending pardon talent, counts as no talent and the full price applies.
    KVETalentModel* talent = pendingTalent != nullptr && pendingTalent->getId() != -1 &&
                                     pendingTalent->getActionType() == talentActionOf(kind)
                                 ? pendingTalent
                                 : nullptr;
    // The panel may be older than the money, the contact or the standing:
    // the grade is weighed again and a deal that no longer stands is refused
    // with nothing written.
    const StandingQuote q = quoteStanding(kind, talent);
    if (q.blocked) {
        playSoundEffect(kRefusalSound, false);
        contactSays("That offer no longer stands, Captain.");
        closeOfferView();
        return;
    }
    playSoundEffect(kPromotionSound, false);
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    // The entries are gathered while the purchase runs and posted after it has succeeded, so a
    // failed purchase posts no event about a talent that was not spent.
    std::vector<KVEShipsLogModel*> entries;
    sg::SGArray* held = sg::SGArray::create();  // keeps the entries until they are posted
    // The turn is read before the purchase adds its own. A rank bought on turn 100 costs two
    // turns, yet the talent's use and its entry are both dated 100.
    const int turnBefore = currentTurn();
    // The lambda captures locals by reference, so it has to run to its end before this method
    // returns. All the lasting changes of the deal belong inside it, since the steps after it are
    // skipped when it reports failure.
    const bool ok = runPurchase("contact_standing", [&]() {
        int repCut = 0;
        if (talent != nullptr) {
            const char* text = kind == kRank    ? "Gained a %d%% discount on buying a Military Rank."
                               : kind == kEdict ? "Gained a %d%% discount on buying a death warrant Edict."
                                                : "Gained a %d%% discount on Trade Permit";
            // The static data is needed only for the job name in the entry; without it the name is
            // empty and the purchase goes on.
            CCGDataDb* staticData = getDataDb();
            KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(
                turnBefore, talent, formatContactText(text, q.discount),
                staticData != nullptr ? staticData->readJobConfigName(talent->getJobType(), false) : std::string());
            // The condition is the same as in quoteStanding and the two must stay alike, or the
            // panel would promise a cut that the charge does not make. Here repCut is the owner's
            // attribute taken as a percentage, not the number of points saved that the quote keeps
            // in burnCut.
            if (kind == kPermit && talent->getTalentType() == kBurnCuttingTalentType) {
                repCut = q.owner != nullptr ? q.owner->getAttribute(5) : 0;
                entry->setDetailText(formatContactText("Also reduced Contact Rep cost by %d%%.", repCut));
            }
            gamedb::updateGameTalentUsedTurn(*db, turnBefore, talent->getGameTalentId());
            held->addObject(entry);
            entries.push_back(entry);
        }
        // The charge is given percentages, not the quoted price. It comes before the grade is
        // raised because the offer rules work from the grade held: asked after a step from 3 to 4,
        // they would speak of grade 5.
        chargeOffer(kind, q.discount > 0 && talent != nullptr ? q.discount : 0, repCut, 0);
        const int grade = q.current + 1;
        if (kind == kRank) {
            factionStanding->setRank(grade);
        } else if (kind == kEdict) {
            factionStanding->setEdict(grade);
        } else {
            factionStanding->setPermit(grade);
        }
        // The row is written from the standing model, so the setter above has to come first;
        // otherwise the former grade would be stored while the credits were already gone.
        gamedb::updateCharacterRank(*db, factionStanding);
        // A rank takes two turns and an edict or a permit one. The turns are added before the game
        // data is written so that the write includes them.
        data->addTurns(kind == kRank ? 2 : 1);
        writeGameData();
        const std::string fullName = contact->getFullName();
        const char* standingFaction = factionName(factionStanding->getFactionId());
        if (kind == kRank) {
            writeCaptainsLog(kRankLog, formatContactText(
                                           "We have been promoted to %s (Rank %d) in the %s military by %s.",
                                           militaryRankTitle(grade, factionRankTitleSet(contact->getFactionId())),
                                           grade, standingFaction, fullName.c_str()));
        } else if (kind == kEdict) {
            writeCaptainsLog(kEdictLog, formatContactText("We now carry a %s Edict (Rank %d) for %s, purchased from %s",
                                                          hunterRankTitle(grade, contact->getFactionId()), grade,
                                                          standingFaction, fullName.c_str()));
        } else {
            writeCaptainsLog(kPermitLog,
                             formatContactText("We have been licensed as a %s (Rank %d) for trading among the %s by %s.",
                                               traderRankTitle(grade), grade, standingFaction, fullName.c_str()));
        }
    });
    // After a failure this method leaves the panel and the pending talent as they are and posts
    // nothing.
    if (!ok) {
        return;
    }
    // The talent has been spent, so it must not stay pending: another purchase would pick it up
    // again and take the discount a second time.
    if (talent != nullptr) {
        setPendingTalent(nullptr);
    }
    for (KVEShipsLogModel* entry : entries) {
        addEventEntry(entry);
    }
    if (zoneDelegate != nullptr) {
        KVECharacterRankModel* hubStanding = zoneDelegate->getFactionRank();
        // An edict is passed to the zone only when the zone already holds a standing with the same
        // faction. If that standing is missing or belongs to another faction, the edict is kept on
        // this contact's standing alone. Ranks and permits are passed on without this test.
        if (kind != kEdict || (hubStanding != nullptr && hubStanding->getFactionId() == factionStanding->getFactionId())) {
            zoneDelegate->setFactionRank(factionStanding);
        }
    }
    learnContactTrait();
    // The commit follows the trait step, so anything that step changes comes before it. Without a
    // region map there is nothing to commit and the screen is still refreshed.
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    // The list is rebuilt after the grade has changed, so that it is drawn from the new standing
    // and not from the one the panel was opened with.
    buildServiceList();
    closeOfferView();
}

// ---- Pardons ----

KVELinearLayer* KVZoneContactDetails::buildPardonOffer()
{
    // Builds one of two panels. A contact whose pardon offer is 1 clears the debt with its own
    // faction and gets a single dialog; any other contact brokers universal deals and gets one row
    // for each of the factions 1 to 9. As with the standings, a ready talent is left pending for
    // the purchase to find.
    KVELinearLayer* body = KVELinearLayer::create();
    const float w = static_cast<float>(offerPanelWidth);
    int discount = 0;
    std::string talentText;
    KVETalentModel* talent = readyTalent(kPardonTalent);
    std::string talentIcon;
    if (talent != nullptr) {
        setPendingTalent(talent);
        KVEGameCharacterModel* owner = talentOwner(talent);
        // The discount is the owner's skill, capped at 30: skill 12 gives 12 percent, skill 45
        // gives 30, and a missing owner gives 0. buyPardon applies the same cap, and the two must
        // be changed together or the price charged will differ from the one shown.
        discount = std::min(owner != nullptr ? owner->getSkillForTalent(talent) : 0, 30);
        talentText = formatContactText("%s's %s Talent has reduced the offer price for this Pardon by %d%%.",
                                       owner != nullptr ? owner->getDisplayName().c_str() : "",
                                       talent->getTalentName().c_str(), discount);
        talentIcon = talent->getButtonImageName();
    }
    // The talent line is added through this helper because its place depends on the outcome. The
    // refusals for good standing, influence or effective reputation leave it out; it is shown once
    // the question is one of credits, and the universal panel shows it once above all its rows.
    auto addTalentBlock = [&]() {
        if (talent != nullptr) {
            body->addNode(createTextBlock(talentText.c_str(), w, -1, "fonts/kv2_body_small_white.fnt", 3, talentIcon));
        }
    };
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    const int government = zone != nullptr ? zone->getGovRating() : 0;
    // These are the thresholds of both panels, scaled by the contact: i25 and i40 are influence,
    // for its own pardon and for a universal one, and e25 is the effective reputation of the
    // universal one. buyPardon computes them again with the same calls, so a change here must be
    // made there too.
    const int i25 = contact->scaleByPercentFactor(25);
    const int i40 = contact->scaleByPercentFactor(40);
    const int e25 = contact->scaleByDiscountFactor(25);
    const std::string name = contact->getDisplayName();
    const std::string title = contact->getTitle();
    const char* shortName = factionShortName(contact->getFactionId());

    if (contact->getOfferPardon() == 1) {
        setOfferTitle("Purchase Pardon");
        body->addNode(createBodyLabel("Within the systems of faction justice and punishment, a well-placed advocate "
                                      "and a suitable quantity of credits can right many wrongs.",
                                      w, -1));
        // A missing standing counts as reputation 0. That is not a debt, so the panel answers that
        // no pardon is needed.
        const int rep = factionStanding != nullptr ? factionStanding->getRep() : 0;
        const int price = contactPardonPrice(contact, rep, government, discount);
        if (rep >= 0) {
            // The negated kind marks a dialog that cannot be bought, the same convention as in the
            // standing panels. The price is given as 0 because there is no debt to put a price on.
            body->addNode(showPurchaseDialog(
                -kPardon, 0, 0, 0, i25, 0, 0, "Pardon?",
                formatContactText("Our Reputation with %s is untarnished. As we are in good standing, we do not need "
                                  "a pardon.",
                                  shortName)));
        } else if (contact->getInfluenceScore() < i25) {
            // Influence is weighed before credits, so a player short of both is told first about
            // the contact, whose influence has to grow whatever money is at hand.
            body->addNode(showPurchaseDialog(
                -kPardon, price, 0, 0, i25, 0, 0, "Pardon?",
                formatContactText("%s lacks the required %d Influence to grant a pardon to a Velmorran. We can help "
                                  "the %s gain Influence through Missions or taking action in local Conflicts.",
                                  name.c_str(), i25, title.c_str())));
        } else if (currentMoney() < price) {
            addTalentBlock();
            body->addNode(showPurchaseDialog(
                -kPardon, price, 0, 0, i25, 0, 0, "Pardon?",
                formatContactText("Pardons do not come cheap. We lack the %s required to purchase this a pardon for "
                                  "our transgressions against %s.",
                                  formatMoney(price), shortName)));
        } else {
            addTalentBlock();
            // The restored amount is the whole debt: a reputation of -12 is shown as 12 and
            // brought back to 0, never above it.
            body->addNode(showPurchaseDialog(kPardon, price, 0, 0, i25, 0, 0, "Pardon?",
                                             formatContactText("Our payment of %s will restore %d Reputation with %s.",
                                                               formatMoney(price), -rep, shortName)));
        }
        return body;
    }

    setOfferTitle("Broker Pardon Deal");
    // Only the introduction differs for this story contact. The requirements, the prices and the
    // one deal per faction are the same as for any other broker.
    if (contact->getStoryContactId() == 9037) {
        body->addNode(createBodyLabel(
            "The legendary Captain Arvel Dask, whose name is now sung in every port, holds great sway over the mighty "
            "within the factions. Most princes will listen to Captain Dask on our behalf, and a suitable quantity of "
            "credits could broker forgiveness with any faction, if only one time.",
            w, -1));
    } else {
        body->addNode(createBodyLabel("The United Coalition holds great power within systems of faction justice and "
                                      "punishment. A willing Coalitionist supporter and a suitable quantity of credits "
                                      "could broker forgiveness with any faction, if only one time.",
                                      w, -1));
    }
    body->addNode(createLabel("We can invoke the universal pardon one time with each faction. Once we have taken a "
                              "universal pardon, we will not be able to broker a second pardon with the same faction.",
                              w, -1, "fonts/font_kv2_body_small_gold.fnt"));
    // A contact short of influence ends the panel here with one blocked dialog. The rows per
    // faction are not built, since none of them could be bought.
    if (contact->getInfluenceScore() < i40) {
        body->addNode(showPurchaseDialog(
            -kPardon, 0, 0, e25, i40, 0, 0, "Universal Pardon?",
            formatContactText("%s lacks the required %d Influence to broker a pardon deal with another faction. We "
                              "can help the %s gain Influence through Missions or taking action in local Conflicts.",
                              name.c_str(), i40, title.c_str())));
        return body;
    }
    // Effective reputation is the second gate and is tested once for all factions, because it
    // concerns the broker and not the faction to be appeased.
    if (effectiveRep < e25) {
        body->addNode(showPurchaseDialog(
            -kPardon, 0, 0, e25, i40, 0, 0, "Universal Pardon?",
            formatContactText("We lack the required %d Effective Rep with %s to broker a pardon deal with another "
                              "faction. We must further impress either %s or the United Coalition to gain support for "
                              "such pardons.",
                              e25, name.c_str(), contact->getFullName().c_str())));
        return body;
    }
    addTalentBlock();
    CCGGameDb* db = getGameDb();
    // Each faction gets one row, decided in this order: a deal already made, no debt to pardon,
    // too few credits, or an open offer. The range 1 to 9 is the one purchaseUniversalPardon
    // accepts.
    for (int faction = 1; faction <= 9; ++faction) {
        // A deal is remembered as a game state whose key is the base plus the faction, so faction
        // 4 is stored at base + 4. The nine keys after the base have to stay reserved for this. A
        // null result and an id of -1 are both read as no deal made.
        KVEGameStateModel* deal = db->readGameState(kUniversalPardonState + faction);
        if (deal != nullptr && deal->getId() != -1) {
            body->addNode(createTextBlock(
                formatContactText("We have already made a universal pardon deal with %s. Another deal cannot be "
                                  "reached.",
                                  factionName(faction))
                    .c_str(),
                w, -1, "fonts/kv2_body_small_white.fnt", 3, factionSmallBannerImage(faction)));
            continue;
        }
        KVECharacterRankModel* standing = regionMap->getCharacterRank(faction);
        // A faction we have no standing with counts as reputation 0 and falls into the row for
        // good standing below.
        const int rep = standing != nullptr ? standing->getRep() : 0;
        if (rep >= 0) {
            body->addNode(createTextBlock(
                formatContactText("Our Reputation with %s is untarnished. As we are in good standing, we do not need a "
                                  "pardon.",
                                  factionName(faction))
                    .c_str(),
                w, -1, "fonts/kv2_body_small_blue.fnt", 3, factionSmallBannerImage(faction)));
            continue;
        }
        // The price depends on the debt with this faction, so it differs from row to row, while
        // the contact, the zone's government rating and the discount are the same for all.
        const int price = contactPardonPrice(contact, rep, government, discount);
        const std::string dialogTitle = formatContactText("%s Pardon?", factionShortName(faction));
        if (currentMoney() < price) {
            // Here the faction goes along as an argument, where the contact's own pardon passes 0.
            // The rows look alike, and this number is what tells them apart.
            body->addNode(showPurchaseDialog(
                -kUniversalPardon, price, 0, e25, i40, faction, 0, dialogTitle,
                formatContactText("Pardons do not come cheap. We lack the %s required to purchase this a pardon for "
                                  "our transgressions against %s.",
                                  formatMoney(price), factionShortName(faction))));
        } else {
            body->addNode(showPurchaseDialog(kUniversalPardon, price, 0, e25, i40, faction, 0, dialogTitle,
                                             formatContactText("Our payment of %s will restore %d Reputation with %s.",
                                                               formatMoney(price), -rep, factionShortName(faction))));
        }
    }
    return body;
}

void KVZoneContactDetails::purchasePardon() { buyPardon(0); }

void KVZoneContactDetails::purchaseUniversalPardon(int factionId)
{
    // The range test also keeps 0 out. In buyPardon 0 stands for the contact's own faction, so
    // letting it through would turn a universal request into an ordinary pardon.
    if (factionId >= 1 && factionId <= 9) {
        buyPardon(factionId);
    }
}

// Carries out a pardon in both forms. It finds the debt, weighs the requirements again, works out
// the price and then writes the result inside runPurchase. A player who cannot pay still goes
// through runPurchase, because the talent is spent even then; the affordable flag separates the
// two outcomes from there on.
void KVZoneContactDetails::buyPardon(int factionId)
{
    // Faction 0 is the pardon with the contact's own faction; 1 to 9 a
    // universal deal with that faction.
    const bool universal = factionId != 0;
    CCGGameDb* db = getGameDb();
    KVECharacterRankModel* standing = universal ? regionMap->getCharacterRank(factionId) : factionStanding;
    // With no standing or no debt the contact only answers. This comes before the talent is looked
    // at, so a request without a debt never costs the talent its use.
    if (standing == nullptr || standing->getRep() >= 0) {
        contactSays("You have no wrongs for which to pay, Captain");
        return;
    }
    // The requirements are weighed again: a panel older than the contact
    // cannot buy what the contact no longer grants.
    const bool dealMade = universal && [&]() {
        // The lookup runs only for a universal pardon, because the && before it stops at false.
        // The contact's own pardon leaves no such record and can be bought again whenever a new
        // debt has built up.
        KVEGameStateModel* deal = db->readGameState(kUniversalPardonState + factionId);
        return deal != nullptr && deal->getId() != -1;
    }();
    const bool unmet = universal ? contact->getInfluenceScore() < contact->scaleByPercentFactor(40) ||
                                       effectiveRep < contact->scaleByDiscountFactor(25) || dealMade
                                 : contact->getInfluenceScore() < contact->scaleByPercentFactor(25);
    if (unmet) {
        playSoundEffect(kRefusalSound, false);
        contactSays("That offer no longer stands, Captain.");
        closeOfferView();
        return;
    }
    // The debt is kept as a positive number before the reputation changes, because the log and the
    // event entry need it after the standing has been cleared. Their texts put the minus sign in
    // front themselves: a reputation of -12 gives 12 here and is printed as -12.
    const int debt = -standing->getRep();
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    // This is the full price, asked for with a discount of 0. The talent's share is taken off
    // below, so passing the discount here as well would count it twice.
    int price = contactPardonPrice(contact, standing->getRep(), zone != nullptr ? zone->getGovRating() : 0, 0);
    KV2GameDataModel* data = getGameData();
    KVETalentModel* talent = pendingTalent != nullptr && pendingTalent->getId() != -1 &&
                                     pendingTalent->getActionType() == kPardonTalent
                                 ? pendingTalent
                                 : nullptr;
    KVEShipsLogModel* talentEntry = nullptr;
    // This lambda runs at once and does more than answer: it lowers price to the discounted amount
    // and creates the talent's entry. Both are used later, so it has to stay ahead of the
    // purchase. A price of 1000 at 25 percent becomes 750, and 999 at 30 percent becomes 699,
    // since the cast drops the fraction.
    const bool affordable = [&]() {
        int discounted = price;
        if (talent != nullptr) {
            KVEGameCharacterModel* owner = talentOwner(talent);
            const int discount = std::min(owner != nullptr ? owner->getSkillForTalent(talent) : 0, 30);
            discounted = static_cast<int>(static_cast<float>(price) * (1.0f - static_cast<float>(discount) / 100.0f));
            CCGDataDb* staticData = getDataDb();
            talentEntry = KVEShipsLogModel::createTalentEntry(
                currentTurn(), talent, formatContactText("Gained a %d%% discount on Pardon.", discount),
                staticData != nullptr ? staticData->readJobConfigName(talent->getJobType(), false) : std::string());
        }
        price = discounted;
        return currentMoney() >= price;
    }();
    const std::string name = contact->getDisplayName();
    // The purchase is run whether or not the price can be paid, so that the use of the talent is
    // recorded in both cases.
    const bool ok = runPurchase("contact_pardon", [&]() {
        // The talent is spent by a pardon of a debt, paid for or not.
        if (talent != nullptr) {
            // The use is stamped before any turns are added, so it carries the turn on which the
            // pardon was asked for.
            gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        }
        // Leaving here keeps money, turns and reputation as they were, with only the talent's use
        // recorded. The lambda returns no value, so this exit is not in itself a failure; the code
        // after the purchase looks at affordable to choose its answer.
        if (!affordable) {
            return;
        }
        // Only a universal deal takes time, two turns. The contact's own pardon adds none.
        if (universal) {
            data->addTurns(2);
            writeGameData();
        }
        data->addMoney(-price);
        // Adding the debt brings the reputation to exactly 0, as in -12 + 12. The model is changed
        // before its row is written below, so the cleared value is the one stored.
        standing->setRep(standing->getRep() + debt);
        writeGameData();
        gamedb::updateCharacterRank(*db, standing);
        if (universal) {
            // Deleting first leaves a single record for the faction, whatever stood under the key
            // before. That a record exists is what closes the faction to another deal; the stored
            // 1 is not looked at by the tests here.
            db->deleteGameState(kUniversalPardonState + factionId);
            db->insertGameState(kUniversalPardonState + factionId, 1);
            writeCaptainsLog(kPardonLog,
                             formatContactText("Purchased a universal pardon for %s from %s, absolving -%d %s Reputation.",
                                               formatMoney(price), name.c_str(), debt, factionShortName(factionId)));
        } else {
            writeCaptainsLog(kPardonLog,
                             formatContactText("Purchased a pardon for %s from %s, absolving -%d Reputation.",
                                               formatMoney(price), name.c_str(), debt));
        }
    });
    if (ok) {
        // The talent was used whether the pardon was paid for or not, so it is cleared and its
        // entry posted in both cases.
        if (talent != nullptr) {
            setPendingTalent(nullptr);
            addEventEntry(talentEntry);
        }
        // Only a paid pardon is reported as an event. Otherwise the contact says why nothing
        // happened, after the talent's use has been recorded.
        if (affordable) {
            addEventEntry(KVEShipsLogModel::createEntry(
                currentTurn(), 8,
                formatContactText(universal ? "Purchased a universal pardon for %s from %s"
                                            : "Purchased a pardon for %s from %s",
                                  formatMoney(price), name.c_str()),
                formatContactText("Absolved -%d Rep", debt)));
        } else {
            contactSays("You cannot afford that, Captain");
        }
    }
    // These two steps run after every purchase attempt, failed ones included, whereas
    // purchaseStanding returns early on failure. The panel's prices and reputation figures may be
    // out of date by now, so it is closed and the list is built anew.
    buildServiceList();
    closeOfferView();
}
