// Experience handed to the crew, every grant passing through the member's
// temperament, and the ship's log entries posted to the map's log panel.
#include "db/gamedb/TurnProcessing.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Shares out experience and posts log entries. Grants end in addCrewExperience, which lets the
// member's temperament change the amount, then updates the model and the save together. An entry
// of type 37 first triggers a shared grant, so that its text can report the total before the host
// shows it.
constexpr int kExperienceShareEntry = 37;
constexpr int kExperienceSharePicks = 25;

// The amount as the member's temperament lets it through.
int experienceAfterTemperament(const KVEGameCharacterModel* member, int amount)
{
    const KVEEffectModel* totals = member->getEffectTotal();
    const int code = totals != nullptr ? totals->getMoraleCode() : 0;
    int below = 0;
    bool voids = false;
    switch (code) {
    case 42:
    case 108: below = 25; voids = true; break;
    case 47: below = 25; break;
    case 107: below = 50; break;
    case 208: below = 11; break;
    default: return amount;
    }
    const int r = randomBelow(100) + 1;
    // The draw runs from 1 to 100 and the test is strict, so a limit of 25 is met 24 times in 100
    // and one of 11 ten times. Codes 42 and 108 then lose the grant, and the others double it.
    if (r < below) {
        return voids ? 0 : amount * 2;
    }
    return amount;
}

}  // namespace

void KVTurnProcessor::postShipsLogEntry(KVEShipsLogModel* entry, bool flag)
{
    if (entry == nullptr) {
        return;
    }
    if (entry->getEntryTypeId() == kExperienceShareEntry) {
        // Gives 7 to 12 for each pick, before the game's scale is applied.
        const int amount = randomBelow(6) + 7;
        const int total = gainCrewExperience(amount, kExperienceSharePicks);
        entry->setDetailText(panelText("%s Gained %d XP, spread across 25 crew.", entry->getDetailText().c_str(), total));
        entry->setCrewGainedXp(kExperienceSharePicks);
    }
    m_host.turnShowLogEntry(entry, flag);
}

int KVTurnProcessor::gainCrewExperience(int amount, int picks)
{
    // The cast drops the fraction: a scale of 0.5 on 7 gives 3. If nothing is left, no member is
    // drawn.
    const int scaled = static_cast<int>(m_host.turnGameData()->getXpScale() * amount);
    if (scaled <= 0 || picks <= 0) {
        return 0;
    }
    int total = 0;
    for (int i = 0; i < picks; ++i) {
        KVEGameCharacterModel* member = randomCrewMember();
        if (member == nullptr) {
            break;
        }
        total += addCrewExperience(member, scaled);
    }
    refreshCrewCondition();
    return total;
}

// The amount is not scaled here, unlike in gainCrewExperience, but temperament still applies.
int KVTurnProcessor::giveCrewMemberExperience(int gameCharacterId, int amount)
{
    if (KVEGameCharacterModel* member = crewMember(gameCharacterId)) {
        addCrewExperience(member, amount);
    }
    refreshCrewCondition();
    return amount;
}

int KVTurnProcessor::addCrewExperience(KVEGameCharacterModel* member, int amount)
{
    const int gained = experienceAfterTemperament(member, amount);
    if (gained > 0) {
        member->setExperience(member->getExperience() + gained);
        // The save is sent the gain, while the model is set to the new sum.
        gamedb::addCharacterExperience(*m_host.turnGameDb(), member->getGameCharacterId(), gained);
    }
    return gained > 0 ? gained : 0;
}
