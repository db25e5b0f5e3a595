// Reconditioning a crew member's negative trait at one of the three schools:
// the Vidud meditation of a Templar teacher, the Zodavaz clinic or the
// Zizuviv medical labs.
#include <string>

#include "base/SGArray.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Effects.h"
#include "labels/SGLabelBMFont.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// The number picks the trait query, the texts and the log entry. In reconditionRows kZizuvivSchool
// has no case of its own and is served by the default branch.
enum ReconditionSchool { kVidudSchool = 1, kZodavazSchool = 2, kZizuvivSchool = 3 };

constexpr int kVidudStoryContact = 9037;
constexpr int kPlagueState = 8019;
constexpr int kReconditionTurns = 10;
constexpr int kReconditionLog = 9;
// This and the two values below are base figures. The contact's own factors are applied before
// use: the percent factor to the influence, the discount factor to the reputation needed and to
// the reputation burnt.
constexpr int kReconditionInfluence = 50;
constexpr int kReconditionRep = 40;
constexpr int kReconditionBurn = 3;

// Gives a verb phrase to be set into the notes of buildReconditionOffer, so it has no subject and
// no full stop. The two medical schools share one wording.
const char* reconditionPhrase(int school)
{
    return school == kVidudSchool ? "teach the coveted Vidud meditating techniques for conditioning"
                                  : "deploy the coveted medical technologies for conditioning";
}

}  // namespace

// The story contact is tested first, so it teaches the Vidud way whatever usesMedicalConditioning
// would say. The school is not stored; both the offer and the purchase derive it from the contact.
int KVZoneContactDetails::reconditionSchool()
{
    if (contact->getStoryContactId() == kVidudStoryContact) {
        return kVidudSchool;
    }
    return contact->usesMedicalConditioning() ? kZodavazSchool : kZizuvivSchool;
}

// The price rises in a straight line with the crew member's level: 22000 at level 0, 44000 at
// level 45 and 66000 at level 90, before the contact's price factor.
int KVZoneContactDetails::reconditionPrice(int level)
{
    // The level is turned into a float before the division; as an integer division every level
    // below 45 would give 0 and cost the same.
    const int base = static_cast<int>((static_cast<float>(level) / 45.0f + 1.0f) * 22000.0f);
    return contact->scaleByPriceFactor(base);
}

// Lists the trait rows that the given school can treat on this ship. The offer shows them, and
// purchaseReconditioning uses the same list to check a choice, so both follow one rule. The result
// may be null, and callers test for that.
sg::SGArray* KVZoneContactDetails::reconditionRows(int school)
{
    CCGGameDb* db = getGameDb();
    const int ship = shipId();
    // With -1 there is no ship to look up, and the null result reads as "nobody to treat".
    if (ship == -1) {
        return nullptr;
    }
    switch (school) {
    case kVidudSchool:
        return gamedb::readKnownShipTraitsSetB(*db, ship);
    case kZodavazSchool:
        return gamedb::readKnownShipTraitsSetA(*db, ship);
    default:
        return gamedb::readShipCrewTraitsInList(*db, ship);
    }
}

// Works in two stages. Obstacles on the contact's side close the whole offer with one dialog; if
// there are none, each treatable trait gets a dialog with a price of its own.
KVELinearLayer* KVZoneContactDetails::buildReconditionOffer()
{
    const int school = reconditionSchool();
    const float w = static_cast<float>(offerPanelWidth);
    // The scaled figures are worked out once and used for the tests, the notes and the dialogs, so
    // the captain reads the same numbers that decide.
    const int influence = contact->scaleByPercentFactor(kReconditionInfluence);
    const int repRequired = contact->scaleByDiscountFactor(kReconditionRep);
    const int burn = contact->scaleByDiscountFactor(kReconditionBurn);
    const char* phrase = reconditionPhrase(school);
    setOfferTitle("Recondition Negative Traits");
    KVELinearLayer* body = KVELinearLayer::create();
    // The Vidud teacher is the contact itself, a Templar captain who speaks in her own name.
    const std::string vidudIntro =
        formatContactText("Captain %s, a Templar of the Vidud tradition, offers, for a price, to teach one of our crew "
                          "the meditation techniques that adjust a mind's outlook and behaviour.",
                          contact->getDisplayName().c_str());
    // May point into vidudIntro, which is why that text is a named local that lives on until the
    // label is made.
    const char* intro =
        school == kVidudSchool ? vidudIntro.c_str()
        : school == kZodavazSchool
            ? "Zodavaz Doctors are known throughout the galaxy for their unique techniques, synthesized medicines and "
              "holistic cures. For a price, they are willing to treat any patient and with time and the right "
              "approach, they have been known to heal terrible wounds -- both physical and psychological."
            : "Zudurid Irizaridarads are legendary for pushing the boundaries of medical science and specialize in "
              "vat-grown replacement and genetic conditioning. For a price, they welcome patients into their "
              "closed-door labs and employ the unique techniques of their tradition to heal terrible wounds and "
              "remove great traumas.";
    body->addNode(createLabel(intro, w, -1, "fonts/kv2_font_body.fnt"));
    body->addNode(createLabel("Removing a Trait will free up a slot for a new Trait mutation based on our choices and "
                              "actions. Removing a Trait does not guarantee that Trait may not return in a subsequent "
                              "mutation.",
                              w, -1, "fonts/font_kv2_body_small_gold.fnt"));
    KVEGameStateModel* plague = getGameDb()->readGameState(kPlagueState);
    // A row with id -1 counts as no row. The plague only changes the printed lists: Pox Infected
    // is added for the Zizuviv, and both Plague Scarred and Pox Infected for the Zodavaz.
    const bool plagued = plague != nullptr && plague->getId() != -1;
    // These lists are for reading only. The traits really offered come from reconditionRows, so a
    // change to what a school treats has to be made in both places.
    const char* list = nullptr;
    if (school == kVidudSchool) {
        list = "Vidud Conditioning can remove: Addictive Tic, Combat Nerves, Death Wish, Fatalistic, Flashbacks, "
               "Hypochondriac, Obdurate, Paranoid or Xenophobic.";
    } else if (school == kZizuvivSchool) {
        list = plagued ? "Zizuviv Conditioning can remove: Pox Infected, Battle Scarred, Combat Nerves, Crippled, Death "
                         "Wish, Fatalistic, Flashbacks, Hypochondriac, Hyperwarp Sickness, Gravity Sickness, Maimed or "
                         "Weak System."
                       : "Zizuviv Conditioning can remove: Battle Scarred, Combat Nerves, Crippled, Death Wish, "
                         "Fatalistic, Flashbacks, Hypochondriac, Hyperwarp Sickness, Gravity Sickness, Maimed or Weak "
                         "System.";
    } else {
        list = plagued ? "Zodavaz Conditioning can remove: Addictive Tic, Bad Eyes, Crippled, Flashbacks, Frail, "
                         "Hypochondriac, Hyperwarp Sickness, Maimed, Paranoid, Plague Scarred, Pox Infected, "
                         "Stormshock or Weak System."
                       : "Zodavaz Conditioning can remove:, Addictive Tic, Bad Eyes, Crippled, Flashbacks, Frail, "
                         "Hypochondriac, Hyperwarp Sickness, Maimed, Paranoid, Stormshock or Weak System.";
    }
    body->addNode(createLabel(list, w, -1, "fonts/kv2_body_small_white.fnt"));

    // An empty text means nothing stands in the way. The first obstacle found is the only one
    // told: influence, then effective reputation, then personal reputation. Money is left for
    // later, as the price depends on the crew member.
    std::string blocked;
    // Meeting the figure exactly is enough: with 50 required, a score of 50 passes and 49 does
    // not. The two reputation checks below work the same way.
    if (contact->getInfluenceScore() < influence) {
        blocked = formatContactText(school == kZodavazSchool
                                        ? "%s lacks the required %d Influence %s. We can help the %s gain Influence "
                                          "through Missions or taking action in local Conflicts."
                                        : "%s lacks the required %d Influence to %s. We can help the %s gain Influence "
                                          "through Missions or taking action in local Conflicts.",
                                    contact->getDisplayName().c_str(), influence, phrase, contact->getTitle().c_str());
    } else if (effectiveRep < repRequired) {
        blocked = formatContactText("We lack the required %d Effective Rep with %s to %s. We must further impress "
                                    "either %s or %s to gain support for such procedures.",
                                    repRequired, contact->getDisplayName().c_str(), phrase,
                                    contact->getFullName().c_str(), factionShortName(contact->getFactionId()));
    } else if (contact->getContactRep() < burn) {
        blocked = formatContactText("%s expects reciprocity to %s, which would burn %d Personal Reputation. We can "
                                    "improve our Reputation through Missions or taking action in Conflicts.",
                                    contact->getDisplayName().c_str(), phrase, burn);
    }
    // The price and the trait id are both 0 here, since no crew member has been chosen yet. One
    // closed dialog stands for the whole offer, and the crew list is not read at all.
    if (!blocked.empty()) {
        body->addNode(showPurchaseDialog(-kRecondition, 0, burn, repRequired, influence, 0, 0, "Trait Reconditioning?",
                                         blocked));
        return body;
    }
    sg::SGArray* rows = reconditionRows(school);
    KVMapShipSprite* figure = shipFigure();
    bool any = false;
    // A null list ends the loop at once, and the message for an empty result below covers that
    // case too.
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* trait = static_cast<KVEGameCharacterTraitModel*>(rows->objectAtIndex(i));
        KVEGameCharacterModel* member = figure != nullptr ? figure->getCrewMember(trait->getGameCharacterId()) : nullptr;
        if (member == nullptr) {
            // A row of someone no longer aboard cannot be treated.
            continue;
        }
        // Set only after the member was found, so a list made up entirely of absent crew still
        // ends in the message that nobody can be treated.
        any = true;
        const int price = reconditionPrice(member->getLevel());
        const std::string title = formatContactText("Recondition %s?", trait->getTraitName().c_str());
        // Copied into a string of its own, like the two names below, so the pointers handed to the
        // note stay valid until it is formatted.
        const std::string money = formatMoney(price);
        const std::string memberName = member->getDisplayName();
        const std::string traitText = trait->getTraitName();
        const char* name = memberName.c_str();
        const char* traitName = traitText.c_str();
        std::string note;
        int kind = kRecondition;
        // Too little money closes only this one dialog. With 30000 credits and a price factor that
        // changes nothing, a member of level 0 is affordable at 22000 while one of level 45 at
        // 44000 is not.
        if (currentMoney() < price) {
            kind = -kRecondition;
            // The three texts share one formatting call, so each must take its values in the same
            // order: price, trait, name.
            const char* format =
                school == kVidudSchool
                    ? "The Templar's time and advanced teachings do not come cheap. The procedures are also more "
                      "expensive for more experienced characters. We lack the %s required to purchase this round of "
                      "Vidud conditioning to remove the %s Trait from %s."
                : school == kZodavazSchool
                    ? "The Zodavaz's advanced techniques do not come cheap. The procedures are also more expensive for "
                      "more experienced characters. We lack the %s required to purchase this round of medical "
                      "conditioning to remove the %s Trait from %s."
                    : "Nothing from the Zizuviv, and especially conditioning, comes cheap. The procedures are also "
                      "more expensive for more experienced characters. We lack the %s required to purchase this round "
                      "of medical conditioning to remove the %s Trait from %s.";
            note = formatContactText(format, money.c_str(), traitName, name);
        } else {
            note = formatContactText("Our payment of %s will remove the %s Trait from %s with 1 week of conditioning.",
                                     money.c_str(), traitName, name);
        }
        // The id passed along is that of the trait row, not of the crew member, since one person
        // can have several treatable traits and each gets its own dialog.
        body->addNode(showPurchaseDialog(kind, price, burn, repRequired, influence, trait->getId(), 0, title, note));
    }
    if (!any) {
        body->addNode(createLabel("No members of our crew have Traits that can be reconditioned.", w, -1,
                                  "fonts/kv2_body_small_blue.fnt"));
    }
    return body;
}

// Takes the id of a trait row and works out the member, the school and the price again from it.
// Nothing is changed before the last refusal has been passed.
void KVZoneContactDetails::purchaseReconditioning(int traitRowId)
{
    CCGGameDb* db = getGameDb();
    // An id of 0, as the blocked dialog carries, is not looked up. Together with a row that is
    // gone it leads to a return without a message.
    KVEGameCharacterTraitModel* trait = traitRowId > 0 ? gamedb::readGameCharacterTrait(*db, traitRowId) : nullptr;
    if (trait == nullptr || trait->getId() == -1) {
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* member = figure != nullptr ? figure->getCrewMember(trait->getGameCharacterId()) : nullptr;
    if (member == nullptr) {
        contactSays("We can only treat those aboard your ship, Captain.");
        return;
    }
    // The dialog may be stale: the trait must still be one this school
    // removes, and the money must still cover the price.
    bool eligible = false;
    sg::SGArray* rows = reconditionRows(reconditionSchool());
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        // Once a match is found the value stays true for the rest of the loop. A null list leaves
        // it false, which ends in a refusal.
        eligible = eligible || static_cast<KVEGameCharacterTraitModel*>(rows->objectAtIndex(i))->getId() == traitRowId;
    }
    // Taken from the member's present level, so a level gained since the dialog was drawn raises
    // the price to be paid.
    const int price = reconditionPrice(member->getLevel());
    if (currentMoney() < price) {
        contactSays("You cannot afford that, Captain");
        return;
    }
    if (!eligible) {
        contactSays("We cannot treat that, Captain.");
        return;
    }
    // Scaled just as in buildReconditionOffer, so the reputation taken matches the figure quoted
    // there.
    const int burn = contact->scaleByDiscountFactor(kReconditionBurn);
    const bool zodavaz = reconditionSchool() == kZodavazSchool;
    // Time, money, log entry, reputation and trait row are all changed inside this block, and the
    // models of the crew are refreshed only after it has succeeded. Its locals are captured by
    // reference, so it must run before the method returns.
    const bool done = runPurchase("recondition", [&] {
        if (KV2GameDataModel* data = getGameData()) {
            data->addTurns(kReconditionTurns);
            data->addMoney(-price);
        }
        writeGameData();
        // Each wording takes the name first and the trait second, so a new one has to keep that
        // order.
        const char* format = zodavaz ? (member->isMale() ? "Days in constant care within the Zodavaz clinic has "
                                                           "allowed %s to overcome his %s Trait."
                                                         : "Days in constant care within the Zodavaz clinic has "
                                                           "allowed %s to overcome her %s Trait.")
                                     : (member->isMale() ? "Days in a Zizuviv medical ward has allowed %s to overcome "
                                                           "his %s Trait."
                                                         : "Days in a Zizuviv medical ward has allowed %s to overcome "
                                                           "her %s Trait.");
        writeCaptainsLog(kReconditionLog, formatContactText(format, member->getDisplayName().c_str(),
                                                            trait->getTraitName().c_str()));
        // The new value is set on the model first, because updateGameContact takes the contact as
        // it then stands and would otherwise store the old reputation.
        contact->setContactRep(contact->getContactRep() - burn);
        gamedb::updateGameContact(*db, contact);
        // Removed by row id, so the member's other traits are left alone.
        gamedb::deleteGameCharacterTrait(*db, traitRowId);
    });
    // After a failure the member in memory keeps the traits it had, and neither the service list
    // nor the offer view is touched.
    if (!done) {
        return;
    }
    // The crew member as the save now has it: traits, equipment and effects.
    const int memberId = member->getGameCharacterId();
    // Read only now, after the row has been deleted; before the purchase the set would still hold
    // the removed trait.
    member->setTraits(gamedb::readGameCharacterTraits(*db, memberId));
    loadCrewEquipment(member, getDataDb());
    // The effects may come back as null, in which case none are added. Otherwise each one is added
    // to the member singly.
    if (sg::SGArray* effects = gamedb::readCharacterTraitEffects(*db, memberId)) {
        for (unsigned i = 0; i < effects->count(); ++i) {
            member->addCharacterEffect(static_cast<KVEEffectModel*>(effects->objectAtIndex(i)));
        }
    }
    // The services are listed anew because money, time and the contact's reputation have changed,
    // and the view with the treated trait still in it is then closed.
    buildServiceList();
    closeOfferView();
}
