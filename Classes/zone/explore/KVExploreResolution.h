#pragma once

#include <string>
#include <vector>

#include "cards/KVCardResolution.h"

class CCGDataDb;
class CCGGameDb;
class KVEExplorerResultModel;
class KVEGameCharacterModel;
class KVETalentModel;
class KVMapShipSprite;
class KVTurnProcessor;
class KVZoneExplore;

// What Draw Card does on the surface expedition: the drawn card of the hand
// with the crew's trait and talent factors, its effect (finds left in a
// hidden stash, fights, crew and ship dangers, intel, repairs, healing,
// experience, the mission card...), the expedition's length on the turn
// counter, the zone's runs, the score, one commit, and the result lines with
// their animation. A card stands or falls whole: a failed write undoes every
// write of the card and leaves the hand to be drawn again.
class KVExploreResolution : private KVCardResolution {
public:
    // Makes Draw Card play its card (the expedition's resolver).
    static void registerResolver();

    KVExploreResolution(KVZoneExplore* screen, int position);

    // Plays the card; false when a write failed and the card was undone.
    bool run();

    // The resource tables several cards draw from.
    static int rawResourceFor(int planetType);
    static int rareResourceFor(int selector, int planetType);
    // The ship's best exploration component lends its help to the card
    // record (yield, protection or records) and takes damage for it.
    void applyComponentBonus(KVEExplorerResultModel* record);

    // The three factors and the counts of the trait reports, as the frame
    // worked them out (for the tests).
    float rewardFactor() const { return m_reward; }
    float richFactor() const { return m_rich; }
    float damageFactor() const { return m_damage; }

private:
    void frame();
    void dispatch();
    void closing();
    void showResult();

    // ---- Shared procedures ----
    void line(const std::string& text, const char* icon, const char* font);
    void deposit(int count, int resource, int faction);
    int stashRow(int zoneId, int count, int resource, int faction);
    void talentLine();
    void countScore(int scoreType);
    void ambush(int combatFaction, int aiType, int crewKind, int crewFaction, float levelFactor);
    int factored(int amount, bool reward, bool rich) const;

    // ---- Card groups ----
    void resourceFind(int card);
    void surfaceCombat(int card);
    void crewDanger(int card);
    void shipDanger(int card);
    void uncoverRumor();
    void uncoverContact();
    void coldTrail();
    void crashSite();
    void intelFind(int card);
    void missionCard();
    void lost();
    void fuelDepot();
    void artifactFind(int card);
    void guardedSpore(int card);
    void pirateCache(int card);
    void rareDiscovery();
    void smugglersCache();
    void remoteStash(int card);
    void scientificIntel(int card);
    void experienceCard(int card);
    void pirateTreasure();
    void duvoriAmbush(int card);
    void gearRecovery();
    void shipRepairs();
    void scrappyHealing();
    void xenoRuins();
    void timeDilation();
    void vidudRevelations();

    int zoneId() const;
    int planetType() const;
    int dangerRating() const;
    int turn() const;

    KVZoneExplore* m_screen;

    float m_reward = 1.0f;
    float m_rich = 1.0f;
    float m_damage = 1.0f;
    int m_observant = 0;
    int m_scrounger = 0;
    int m_diggermind = 0;
    bool m_rewardApplied = false;
    bool m_richApplied = false;
    bool m_damageApplied = false;
    struct TraitReport {
        int traitId;
        int gameCharacterId;
        std::string traitName;
    };
    std::vector<TraitReport> m_traitReports;
    float m_talentBonus = 0.0f;
    KVETalentModel* m_talent = nullptr;  // retained while the card is played
    KVEGameCharacterModel* m_talentHolder = nullptr;
    bool m_experienceChance = false;
};
