// The black market a contact opens to the captain, and the discounts the
// contact grants at the zone's facilities.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "contacts/KVZoneContactDetails.h"
#include "labels/SGLabelBMFont.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVBlackMarketScreens.h"
#include "ui/KVELinearLayer.h"

namespace {

// Upper end of the walk in blackMarketAccessLevel, and also its result when no level on the way
// fails.
constexpr int kBlackMarketLevels = 5;

// Declared apart from its definition because GCC does not accept the attribute on the definition
// itself. It has the compiler check the arguments against the format: parameter 1 is the format
// and the values start at parameter 2, so a std::string has to go in as c_str().
std::string marketText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string marketText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is built in full before va_end, since args may not be read after it.
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Returns a sentence with one "%s" for the contact's name, or nullptr for a discount that is not
// listed, such as 37. The caller has to test for nullptr and has to fill in the name itself.
const char* discountPitch(int offerDiscount)
{
    switch (offerDiscount) {
    case 31:
        return "%s's influence within the local Starport can reduce the cost of repairs to our ship and hull. We can "
               "redeem this discount by visiting the Starport.";
    case 32:
        return "%s's influence within the local Starport can reduce our cost refueling our ship. We can redeem this "
               "discount by visiting the Starport.";
    case 33:
        return "%s's influence within the local Starport and ship foundry can reduce the cost of upgrades made to our "
               "ship and components. We can redeem this discount by visiting the Starport.";
    case 34:
        return "%s's influence within the local Starport and ship foundry can reduce the cost of purchasing a "
               "completely new ship hull. We can redeem this discount by visiting the Starport.";
    case 35:
        return "%s's influence within the local Spicehall can reduce the cost of all relaxing activities there, "
               "including spicing, drinking and gambling. We can redeem this discount by visiting the Spicehall.";
    case 36:
        return "%s's influence at local medical facilities can reduce the cost of medical care for our crew and "
               "officers. We can redeem this discount by visiting the Doctor in the Spicehall.";
    case 40:
        return "%s's influence within the local Starport and ship foundry can reduce the cost of purchasing new small "
               "craft including Shuttles, Bombers and Interdictors. We can redeem this discount by visiting the "
               "Starport.";
    default:
        return nullptr;
    }
}

}  // namespace

// Climbs from level 1 and stops at the first level that is not available, so the result is the end
// of an unbroken run. With levels 1 and 2 open and 3 closed it gives 2, whatever level 4 says.
// With level 1 closed it gives 0, which purchaseBlackMarketAccess takes as a refusal.
int KVZoneContactDetails::blackMarketAccessLevel()
{
    KVContactOfferLevels rules = levels();
    for (int level = 1; level <= kBlackMarketLevels; ++level) {
        if (rules.offerAvailability(kBlackMarket, level) != KVContactOfferLevels::kAvailable) {
            return level - 1;
        }
    }
    return kBlackMarketLevels;
}

KVELinearLayer* KVZoneContactDetails::buildBlackMarketOffer()
{
    KVContactOfferLevels rules = levels();
    // A captain who has reached no level yet is shown the terms of level 1, so the dialog has
    // costs and requirements to quote. The state below is asked for this same level, which keeps
    // the note and the figures in step.
    const int level = std::max(rules.currentOfferLevel(kBlackMarket), 1);
    const int state = rules.offerAvailability(kBlackMarket, level);
    const float w = static_cast<float>(offerPanelWidth);
    setOfferTitle("Black Market");
    KVELinearLayer* body = KVELinearLayer::create();
    body->addNode(createBodyLabel("Wherever there is trade law, taxes, and a record keeper watching over the Exchange "
                                  "like a hawk -- there will be a black market. Criminal elements form powerful "
                                  "illegal trading houses to flaunt local law and reap the profits.",
                                  w, -1));
    body->addNode(buildLevelTrack(kBlackMarket));
    const std::string name = contact->getDisplayName();
    std::string note;
    // The sign of the kind tells whether the offer is open. It starts negative and turns positive
    // only in the last branch, so a new blocking reason added above that branch stays closed by
    // default.
    int kind = -kBlackMarket;
    if (state == KVContactOfferLevels::kLacksEffectiveRep) {
        note = marketText("Our Effective Reputation is too low to incentivize %s to bring us into the criminal "
                          "underground and risk legal consequences if we are caught.",
                          name.c_str());
    } else if (state == KVContactOfferLevels::kLacksInfluence) {
        note = marketText("Only power players within the criminal underground command the right to invite Velmorrans "
                          "to illegal trading houses. We can help the %s gain Influence through Missions or taking "
                          "action in local Conflicts.",
                          name.c_str());
    } else {
        note = marketText("Inviting a Velmorran to an illegal trading house is risky. If we are caught or run into "
                          "trouble, it will cost %s Influence and damage our Personal Reputation.",
                          name.c_str());
        kind = kBlackMarket;
    }
    // All four figures are taken at the level that was tested above; mixing levels here would
    // quote terms that do not belong to the note.
    body->addNode(showPurchaseDialog(kind, rules.creditCost(kBlackMarket, level),
                                     rules.personalRepCost(kBlackMarket, level),
                                     rules.repRequired(kBlackMarket, level),
                                     rules.influenceRequired(kBlackMarket, level), 0, 0, "Illegal Trading House", note));
    return body;
}

void KVZoneContactDetails::purchaseBlackMarketAccess()
{
    // The offer may be stale: the access is worked out again here, and a
    // captain who reaches no level is refused.
    const int access = blackMarketAccessLevel();
    if (access < 1) {
        contactSays("You are not ready for the underground, Captain.");
        return;
    }
    // The level just worked out is passed on, not the one shown when the offer was built. A false
    // result leads only to a notice, with nothing to undo here.
    if (!openBlackMarketAccess(this, zoneDelegate, contact->getId(), access, regionMap)) {
        showNotice("The black market is not available.");
    }
}

KVELinearLayer* KVZoneContactDetails::buildDiscountOffer()
{
    const int discount = contact->getOfferDiscount();
    setOfferTitle(contactDiscountName(discount));
    KVELinearLayer* body = KVELinearLayer::create();
    // A discount without a pitch still gets its title and level track; only the paragraph is left
    // out.
    if (const char* pitch = discountPitch(discount)) {
        std::string text = pitch;
        // The name replaces the two characters of "%s" directly instead of passing through a
        // printf call, so a percent sign in a name stays plain text. Each pitch must contain "%s":
        // without it find returns npos and replace throws std::out_of_range.
        text.replace(text.find("%s"), 2, contact->getFullName());
        body->addNode(createBodyLabel(text.c_str(), static_cast<float>(offerPanelWidth), -1));
    }
    body->addNode(buildLevelTrack(kDiscount));
    return body;
}
