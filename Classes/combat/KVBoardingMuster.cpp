#include "combat/KVBoardingMuster.h"

#include <algorithm>
#include <array>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVShipCombatRules.h"
#include "db/gamedb/Talents.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"

namespace {

constexpr int kOnDuty = 2;

struct Candidate {
    KVEGameCharacterModel* member;
    int preferred;
};

// Takes the candidate out of the list, the last one moving into its place.
void takeOut(std::vector<Candidate>& list, size_t index)
{
    list[index] = list.back();
    list.pop_back();
}

}  // namespace

std::vector<KVBoardingDefender> musterBoardingDefenders(CCGGameDb& db, sg::SGDictionary* crew)
{
    std::vector<KVBoardingDefender> chosen;
    if (crew == nullptr) {
        return chosen;
    }
    std::vector<Candidate> candidates;
    SGDICT_FOREACH(crew, element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        if (member == nullptr || member->getStatus() != kOnDuty) {
            continue;
        }
        // The preferred station comes from the member's combat talents;
        // the talents the member holds are kept.
        KVRetained<sg::SGArray> held(member->getTalents());
        member->setTalents(gamedb::readTalentsCombat(db, member->getGameCharacterId()));
        const int preferred = std::clamp(member->computePreferredPosition(), 0, 3);
        member->setTalents(held.get());
        candidates.push_back({member, preferred});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return crewCombatSlotOrder(a.member, b.member); });

    std::array<bool, 4> taken{};
    auto freeSlots = [&taken]() { return std::count(taken.begin(), taken.end(), false); };
    auto place = [&](KVEGameCharacterModel* member, int slot) {
        taken[static_cast<size_t>(slot)] = true;
        chosen.push_back({member, slot});
    };
    // Own station first, then a station of the same half.
    for (size_t i = candidates.size(); i-- > 0 && freeSlots() > 0;) {
        if (!taken[static_cast<size_t>(candidates[i].preferred)]) {
            place(candidates[i].member, candidates[i].preferred);
            takeOut(candidates, i);
        }
    }
    for (size_t i = candidates.size(); i-- > 0 && freeSlots() > 0;) {
        const bool front = candidates[i].preferred <= 1;
        const int near = front ? 1 : 3;
        const int far = front ? 0 : 2;
        if (!taken[static_cast<size_t>(near)] || !taken[static_cast<size_t>(far)]) {
            place(candidates[i].member, !taken[static_cast<size_t>(near)] ? near : far);
            takeOut(candidates, i);
        }
    }
    // Then the nearest from behind for each station left.
    for (int slot = 0; slot < 4 && !candidates.empty(); ++slot) {
        if (taken[static_cast<size_t>(slot)]) {
            continue;
        }
        size_t best = candidates.size() - 1;
        for (size_t i = candidates.size(); i-- > 0;) {
            if (slot - candidates[i].preferred < slot - candidates[best].preferred) {
                best = i;
            }
        }
        place(candidates[best].member, slot);
        takeOut(candidates, best);
    }
    // Anyone aboard fills what is left.
    static const std::array<int, 4> kFillOrder = {1, 2, 3, 0};
    // A crew of eight or more gives four distinct draws soon; the bound
    // guards a smaller crew or one not made of crew members.
    for (int draws = 0; freeSlots() > 0 && draws < 10000; ++draws) {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(crew->randomObject());
        if (member == nullptr || std::any_of(chosen.begin(), chosen.end(), [member](const KVBoardingDefender& d) {
                return d.member == member;
            })) {
            continue;
        }
        for (int slot : kFillOrder) {
            if (!taken[static_cast<size_t>(slot)]) {
                place(member, slot);
                break;
            }
        }
    }
    return chosen;
}
