// Crew hurt, healed and shaken one by one or many at once, and deck
// compartments battered and mended. Every change is made on the member's
// model in the ship's crew and written at once; the figure's counters
// follow, and the host draws the HUD's figures again.
#include <algorithm>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Changes crew health and spirit and compartment damage, on the model first and then in the save.
// Methods for one member find them by id and do nothing if the lookup fails. Those for many draw
// at random or sort the crew by need, then refresh the crew's condition once at the end. Fatal
// wounds are settled in damageRandomCrew, which either revives the member or passes them to
// resolveFatalWound.
constexpr int kHealthCaptainCrewType = 1;

KVEShipDeckCompartmentModel* randomCompartmentOf(KVMapShipSprite* figure)
{
    sg::SGArray* compartments = figure != nullptr ? figure->getCompartments() : nullptr;
    // The empty case is caught here so that the draw below always has at least one compartment to
    // choose from.
    if (compartments == nullptr || compartments->count() == 0) {
        return nullptr;
    }
    const int pick = randomBelow(static_cast<int>(compartments->count()));
    return static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(static_cast<unsigned int>(pick)));
}

}  // namespace

// Without a figure or its summary the rating is 0, so the healing bonuses built on it simply
// vanish.
int KVTurnProcessor::shipMedicalRating()
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    return figure != nullptr && figure->getShipSummary() != nullptr ? figure->getShipSummary()->getMedicalRating() : 0;
}

// Sets health and spirit anew, whatever they were before. Fortitude 10 and a draw of 4 give 20
// health; a medical rating of 4 adds 12, and a maximum of 30 cuts the 32 to 30. The member must
// not be null.
void KVTurnProcessor::reviveMember(KVEGameCharacterModel* member)
{
    member->setHealth(member->getAttFortitude() + 6 + randomBelow(10));
    member->setSpirit(member->getAttResilience() + 26 + randomBelow(15));
    member->setHealth(std::min(member->getHealth() + 3 * shipMedicalRating(), member->getMaxHealth()));
    gamedb::updateCharacterHealthSpirit(*m_host.turnGameDb(), member);
}

void KVTurnProcessor::lowerCrewSpirit(int gameCharacterId, int amount)
{
    KVEGameCharacterModel* member = crewMember(gameCharacterId);
    if (member == nullptr) {
        return;
    }
    // Read before the change, because both the test for a change and the counters need the old
    // value.
    const int before = member->getSpirit();
    member->loseSpirit(amount);
    // Some temperaments report no loss yet set the spirit (a floor of 50):
    // whatever the model now holds is what the save must hold.
    if (member->getSpirit() == before) {
        return;
    }
    gamedb::updateCharacterSpirit(*m_host.turnGameDb(), member->getGameCharacterId(), member->getSpirit());
    keepSpiritCounters(before, member->getSpirit());
}

// Temperament may halve, double, share or cancel the amount before it is applied. The passedOn
// flag marks spirit that came from another member's sharing.
void KVTurnProcessor::raiseCrewSpirit(int gameCharacterId, int amount, bool passedOn)
{
    KVEGameCharacterModel* member = crewMember(gameCharacterId);
    if (member == nullptr) {
        return;
    }
    const KVEEffectModel* totals = member->getEffectTotal();
    const int code = totals != nullptr ? totals->getMoraleCode() : 0;
    switch (code) {
    case 22:
        // Whole-number division: 5 becomes 2, and 1 becomes 0, which ends the call further down
        // without a write.
        if (member->getSpirit() <= 49) {
            amount /= 2;
        }
        break;
    case 25:
        // The other member gets the full amount and this one keeps theirs too. Passing true stops
        // a chain of sharing if the other also has code 25, though the other's own code still
        // shapes what they receive.
        if (!passedOn) {
            // The figure's own pick (ordinary crew first, drawn by the
            // engine): sharing spirit moves no draw of the game's generator.
            KVMapShipSprite* figure = m_host.turnShipFigure();
            KVEGameCharacterModel* other = figure != nullptr ? figure->getRandomCrewMember(nullptr) : nullptr;
            if (other != nullptr) {
                raiseCrewSpirit(other->getGameCharacterId(), amount, true);
            }
        }
        break;
    case 90: amount *= 2; break;
    case 97:
        // Half the time the gain is lost altogether, and nothing is written.
        if (coinFlip()) {
            return;
        }
        break;
    default: break;
    }
    if (amount == 0) {
        return;
    }
    const int before = member->getSpirit();
    // Temperament 59 never rises above 80, and one above it falls to it.
    member->setSpirit(code == 59 && before + amount > 80 ? 80 : std::min(before + amount, member->getMaxSpirit()));
    gamedb::updateCharacterSpirit(*m_host.turnGameDb(), member->getGameCharacterId(), member->getSpirit());
    keepSpiritCounters(before, member->getSpirit());
}

// Applies and saves the damage but does not settle a fatal wound; a caller that can bring health
// to 0 has to deal with that itself.
void KVTurnProcessor::damageCrewMember(int gameCharacterId, int damage)
{
    KVEGameCharacterModel* member = crewMember(gameCharacterId);
    if (member == nullptr) {
        return;
    }
    const int before = member->getHealth();
    member->takeDamage(damage);
    gamedb::updateCharacterHealthSpirit(*m_host.turnGameDb(), member);
    keepHealthCounter(before, member->getHealth());
    m_host.turnCrewHealthChanged();
}

void KVTurnProcessor::healCrewMember(int gameCharacterId, int amount)
{
    KVEGameCharacterModel* member = crewMember(gameCharacterId);
    if (member == nullptr) {
        return;
    }
    const int before = member->getHealth();
    // Healing stops at the maximum: 40 plus 25 with a maximum of 60 gives 60.
    member->setHealth(std::min(before + amount, member->getMaxHealth()));
    gamedb::updateCharacterHealth(*m_host.turnGameDb(), member->getGameCharacterId(), member->getHealth());
    keepHealthCounter(before, member->getHealth());
    m_host.turnCrewHealthChanged();
}

// Deals up to count hits, each on a freshly drawn member, so the number counts hits and not
// different people. It stops early when nobody can be drawn or once the captain has been hit.
void KVTurnProcessor::damageRandomCrew(int count, int damage, bool rollDamage)
{
    bool anyDied = false;
    const int defeatMode = m_host.turnGameData()->getDefeatMode();
    while (count > 0) {
        KVEGameCharacterModel* member = randomCrewMember();
        if (member == nullptr) {
            break;
        }
        // A death removes the member from the figure's crew, so a hold is kept while this pass
        // still works with them.
        const sg::SGHeld heldMember(member);
        const bool captain = member->getCrewTypeId() == kHealthCaptainCrewType;
        // A die of no sides rolls nothing (no step, no division by zero).
        const int hit = rollDamage ? (damage < 1 ? 0 : rollDie(damage)) : damage;
        member->takeDamage(hit);
        if (member->getHealth() <= 0) {
            // In defeat mode 0 nobody dies here: the member is revived directly, with no trait
            // spent and no survival draw.
            if (defeatMode == 0) {
                reviveMember(member);
            } else if (resolveFatalWound(member)) {
                anyDied = true;
            }
        } else {
            gamedb::updateCharacterHealthSpirit(*m_host.turnGameDb(), member);
        }
        // A hit on the captain ends the round even if hits remain and whether or not the wound was
        // fatal.
        if (captain) {
            break;
        }
        --count;
    }
    // A death changes who is aboard, so the ship's crew totals are worked out again; otherwise
    // refreshing the condition is enough.
    if (anyDied) {
        refreshShipCrewTotals();
    } else {
        refreshCrewCondition();
    }
    m_host.turnCrewHealthChanged();
}

// Returns how many times someone was healed. In random mode a pick that lands on a member at full
// health is used up: of 5 picks with 2 such, 3 heal.
int KVTurnProcessor::healCrewMembers(int count, int amount, bool worstFirst)
{
    CCGGameDb* db = m_host.turnGameDb();
    int healed = 0;
    auto heal = [&](KVEGameCharacterModel* m) {
        m->setHealth(std::min(m->getHealth() + amount, m->getMaxHealth()));
        gamedb::updateCharacterHealth(*db, m->getGameCharacterId(), m->getHealth());
        ++healed;
    };
    if (!worstFirst) {
        for (int i = 0; i < count; ++i) {
            KVEGameCharacterModel* m = randomCrewMember();
            if (m != nullptr && m->getHealth() < m->getMaxHealth()) {
                heal(m);
            }
        }
    } else {
        std::vector<KVEGameCharacterModel*> hurt;
        for (KVEGameCharacterModel* m : crewMembers()) {
            if (m->getHealth() < m->getMaxHealth()) {
                hurt.push_back(m);
            }
        }
        // Orders by the share of health left, so 30 of 60 comes before 45 of 80. The cast to
        // double keeps the fraction that whole-number division would lose, and equal shares stay
        // in crew order.
        std::stable_sort(hurt.begin(), hurt.end(), [](const KVEGameCharacterModel* a, const KVEGameCharacterModel* b) {
            const double ra = a->getMaxHealth() > 0 ? static_cast<double>(a->getHealth()) / a->getMaxHealth() : 0.0;
            const double rb = b->getMaxHealth() > 0 ? static_cast<double>(b->getHealth()) / b->getMaxHealth() : 0.0;
            return ra < rb;
        });
        // A negative count becomes 0 before the cast, since as an unsigned size it would turn into
        // a huge number and take in everyone.
        const std::size_t n = std::min(hurt.size(), static_cast<std::size_t>(std::max(count, 0)));
        for (std::size_t i = 0; i < n; ++i) {
            heal(hurt[i]);
        }
    }
    refreshCrewCondition();
    m_host.turnCrewHealthChanged();
    return healed;
}

// The two modes differ in more than whom they choose. Random picks go through raiseCrewSpirit and
// so through temperament, while lowest first adds the amount directly, held only by the maximum.
int KVTurnProcessor::raiseSpiritOfCrewMembers(int amount, int count, bool lowestFirst)
{
    int raised = 0;
    if (!lowestFirst) {
        for (int i = 0; i < count; ++i) {
            KVEGameCharacterModel* m = randomCrewMember();
            if (m != nullptr && m->getSpirit() < m->getMaxSpirit()) {
                raiseCrewSpirit(m->getGameCharacterId(), amount, false);
                // Counts the pick even if temperament let nothing through.
                ++raised;
            }
        }
    } else {
        std::vector<KVEGameCharacterModel*> low;
        for (KVEGameCharacterModel* m : crewMembers()) {
            if (m->getSpirit() < m->getMaxSpirit()) {
                low.push_back(m);
            }
        }
        // Compares plain spirit, not the share of the maximum as the healing sort does, so 40 of
        // 50 comes before 45 of 100.
        std::stable_sort(low.begin(), low.end(), [](const KVEGameCharacterModel* a, const KVEGameCharacterModel* b) {
            return a->getSpirit() < b->getSpirit();
        });
        const std::size_t n = std::min(low.size(), static_cast<std::size_t>(std::max(count, 0)));
        for (std::size_t i = 0; i < n; ++i) {
            low[i]->setSpirit(std::min(low[i]->getSpirit() + amount, low[i]->getMaxSpirit()));
            gamedb::updateCharacterSpirit(*m_host.turnGameDb(), low[i]->getGameCharacterId(), low[i]->getSpirit());
            ++raised;
        }
    }
    refreshCrewCondition();
    return raised;
}

int KVTurnProcessor::lowerSpiritOfCrewMembers(int amount, int count)
{
    for (int i = 0; i < count; ++i) {
        if (KVEGameCharacterModel* m = randomCrewMember()) {
            // Goes through lowerCrewSpirit so that temperament can soften the loss and the save is
            // written only on a change.
            lowerCrewSpirit(m->getGameCharacterId(), amount);
        }
    }
    refreshCrewCondition();
    return amount * count;
}

bool KVTurnProcessor::damageRandomCompartment(int amount)
{
    KVEShipDeckCompartmentModel* c = randomCompartmentOf(m_host.turnShipFigure());
    if (c == nullptr) {
        return false;
    }
    // Damage never passes 100: 90 plus 25 is stored as 100.
    c->setComponentDamage(std::min(100, c->getComponentDamage() + amount));
    gamedb::updateShipDeckCompartmentDamage(*m_host.turnGameDb(), c->getId(), c->getComponentDamage());
    // Tells whether the compartment is now above the disabling limit, which is also true if it
    // already was before this hit.
    return c->getComponentDamage() > KVMapShipSprite::kDisabledDamage;
}

bool KVTurnProcessor::repairRandomCompartment(int amount)
{
    KVEShipDeckCompartmentModel* c = randomCompartmentOf(m_host.turnShipFigure());
    if (c == nullptr) {
        return false;
    }
    c->setComponentDamage(std::max(0, c->getComponentDamage() - amount));
    gamedb::updateShipDeckCompartmentDamage(*m_host.turnGameDb(), c->getId(), c->getComponentDamage());
    // True when damage is now strictly below the limit, even if it was so before the repair.
    // Damage exactly at the limit gives false here and in damageRandomCompartment alike.
    return c->getComponentDamage() < KVMapShipSprite::kDisabledDamage;
}

// Searches the figure's own compartments, so a change to the result is a change to the ship in
// play. Null means no figure, no compartments or no such id.
KVEShipDeckCompartmentModel* KVTurnProcessor::findCompartment(int compartmentId)
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    sg::SGArray* compartments = figure != nullptr ? figure->getCompartments() : nullptr;
    for (unsigned int i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* c = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (c->getId() == compartmentId) {
            return c;
        }
    }
    return nullptr;
}
