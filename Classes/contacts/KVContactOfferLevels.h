#pragma once

#include <string>

class KVEGameContactModel;

// The levels of what a contact sells, worked out from the contact (its
// offers, influence, Personal Reputation and the factors its traits set),
// the captain's grades with the contact's faction, the captain's Effective
// Reputation, the landing zone's ratings and the money. A requirement equal
// to what the captain or the contact has passes.
class KVContactOfferLevels {
public:
    // Whether a level can be taken now; the first failing test wins.
    enum State {
        kAvailable = 0,
        kLacksEffectiveRep = 1,
        kLacksInfluence = 2,
        kLacksCredits = 3,
        kAboveMax = 5,
        kAboveZone = 6,
        kAboveContact = 7,
        kLacksPersonalRep = 8,
    };

    struct Captain {
        int rank = 0;
        int permit = 0;
        int edict = 0;
        // The faction of the standing (military titles follow it).
        int standingFaction = 0;
        int effectiveRep = 0;
        int money = 0;
    };
    struct Zone {
        int militaryRating = 0;
        int econRating = 0;
    };

    KVContactOfferLevels(const KVEGameContactModel* contact, Captain captain, Zone zone)
        : contact(contact), captain(captain), zone(zone)
    {
    }

    // The four numbers of a level after the contact's factors; all 0 at
    // level 0.
    int influenceRequired(int kind, int level) const;
    int repRequired(int kind, int level) const;
    int personalRepCost(int kind, int level) const;
    int creditCost(int kind, int level) const;

    // The grade held for edict (2), rank (3) and permit (4); for the other
    // kinds the highest level with every level below it open.
    int currentOfferLevel(int kind) const;
    int offerAvailability(int kind, int level) const;
    std::string offerStateText(int kind, int level, int state) const;
    std::string offerLevelText(int kind, int level) const;

    // The sentence on the grade held of a standing ladder (2, 3 or 4).
    std::string currentStandingText(int kind) const;

private:
    const KVEGameContactModel* contact;
    Captain captain;
    Zone zone;
};

// The icon and panel title of the standing ladders: 2 edict, 3 rank,
// 4 permit.
const char* standingServiceIcon(int kind);
const char* standingServiceTitle(int kind);

// printf into a string; names and other player or save texts go in as
// arguments, never as the format.
std::string formatContactText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// value less percent of it, in single-precision floats, cut toward zero:
// the one way every talent and trait discount of a contact's price or
// reputation burn is taken, shown and charged.
int reduceByPercent(int value, int percent);

// A reputation burn less a talent's cut of percent of it (the cut in
// single-precision floats, cut toward zero): the one figure the offer shows
// and the purchase takes.
int reduceBurnByPercent(int burn, int percent);

// The price of pardoning a reputation debt (rep below 0) in a zone of the
// government rating, after the contact's pardon and credit factors and a
// talent's discount percent; 0 when there is no debt.
int contactPardonPrice(const KVEGameContactModel* contact, int rep, int govRating, int talentDiscount);
