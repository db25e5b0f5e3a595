#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cards/KVCardResolution.h"

class CCGDataDb;
class CCGGameDb;
class KVEExplorerResultModel;
class KVETalentModel;
class KVMapShipSprite;
class KVTurnProcessor;
class KVZoneMarketOps;

// What Draw Card does on the black-market access screen: the drawn card of
// the hand with the crew's illegal-activity traits and access talent, its
// effect (a trading house reached, skill tests, rumours, contacts, intel,
// standing lost, crew harmed, fights, cargo confiscated), the tier raised
// to the contact's guarantee, the reports to the sponsoring contact, the
// attempt's length on the turn counter, one commit, and the result lines
// with their animation. A card stands or falls whole: a failed write undoes
// every write of the card, tells the contact nothing and leaves the hand to
// be drawn again.
class KVMarketResolution : private KVCardResolution {
public:
    KVMarketResolution(KVZoneMarketOps* screen, int position);

    // Plays the card; false when a write failed and the card was undone.
    bool run();

private:
    void prepare();
    void dispatch();
    void closing();

    void line(const std::string& text, const char* icon, const char* font);
    void report(int code, int value) { m_reports.emplace_back(code, value); }
    void skillTest(int card);
    void securityFight(int aiType, int crewKind, int crewFaction);
    void learnRumor();
    void meetContact();
    void dataRecord();
    void searchFailed(const char* line);
    void deadlyEncounter();
    void captainInjury();
    void confiscation(int card);

    int turn() const;
    int zoneFaction() const;
    int military() const;

    KVZoneMarketOps* m_screen;

    bool m_experienceChance = false;
    struct TraitHolder {
        int gameCharacterId;
        std::string traitName;
    };
    std::vector<TraitHolder> m_traitHolders;
    KVETalentModel* m_accessTalent = nullptr;  // retained while the card is played
    int m_accessBonus = 0;
    // The sponsor hears only of a card that stood: its messages wait here.
    std::vector<std::pair<int, int>> m_reports;
};
