#pragma once

#include <string>

class KVEGameContactModel;
class KVTurnStoryHost;

// The lives of the galaxy's contacts, one step of the galaxy update: a
// powerful enemy of the captain may hire a bounty hunter, then one random
// contact dies, swears a warrant, grows, helps allies, harms rivals,
// schemes and makes new ties.
class KVContactLife {
public:
    static constexpr int kMaxLinksForNew = 5;

    explicit KVContactLife(KVTurnStoryHost& host) : m_host(host) {}

    void warrantCheck();
    void contactStep();

    // The modifiers and schemes a contact's traits give.
    struct Modifiers {
        int ownGain = 2;
        int allyBonus = 4;
        int rivalMalus = -4;
        int warrantRep = -20;
        int warrantInfluence = 10;
        bool economicWar = false;
        bool tradeWar = false;
        bool politics = false;
        bool riots = false;
        bool mercenaries = false;
        bool festival = false;
    };
    static void applyTrait(Modifiers& modifiers, int traitId);

private:
    // True when the contact died (or was left alone as a story contact).
    bool diesOf(KVEGameContactModel* contact, int regionId, const std::string& zoneName, bool oldAge);
    // Starts the scheme's rumour in the zone; false when the zone already
    // holds one.
    bool tryScheme(int scheme, KVEGameContactModel* schemer, KVEGameContactModel* target, int zoneId, int regionId);

    KVTurnStoryHost& m_host;
};
