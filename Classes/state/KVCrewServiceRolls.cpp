/*
 * Builds the lists behind three paid crew services: treatment of wounds, spice leave and back
 * wages. The doctor and spice rolls first pick out the members who qualify, keeping their figures
 * in vectors that run side by side, then let a rules function return an order of indexes and copy
 * rows and prices out in that order. The wages roll places its rows directly while it walks the
 * crew. In all three, listed and shares stay index for index in step, and served says how many
 * rows from the front are reached. The members are only read here, so charging and healing are
 * left to the caller.
 */
#include "state/KVCrewServiceRolls.h"

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace {

// The character kind the clinic never treats.
constexpr int kUntreatableKind = 7;
// A Hypochondriac is billed for a full treatment.
constexpr int kFullTreatmentTrait = 195;
// The morale code of Razizad's own, and the spice addict's trait.
constexpr int kRazizadMoraleCode = 59;
constexpr int kSpiceAddictTrait = 87;
// The captain's kind, paid only for a level-up.
constexpr int kCaptainKind = 1;

}  // namespace

KVDoctorPatient zoneDoctorPatient(KVEGameCharacterModel* member)
{
    return {member->getHealth(), member->getMaxHealth(), member->hasTrait(kFullTreatmentTrait)};
}

// Filters, sorts and prices in two passes. The index that zoneDoctorOrder returns points into
// patients, so wounded must get its entry in the same pass or a bill would land on the wrong
// member.
KVCrewServiceRoll zoneDoctorRoll(const std::vector<KVEGameCharacterModel*>& crew, int supplies, int pointPrice)
{
    std::vector<KVEGameCharacterModel*> wounded;
    std::vector<KVDoctorPatient> patients;
    for (KVEGameCharacterModel* m : crew) {
        // A member without a type row counts as treatable; only a type with the untreatable id is
        // skipped.
        const bool untreatable =
            m->getCharacterType() != nullptr && m->getCharacterType()->getId() == kUntreatableKind;
        if (untreatable || m->getHealth() >= m->getMaxHealth()) {
            continue;
        }
        wounded.push_back(m);
        patients.push_back(zoneDoctorPatient(m));
    }
    KVCrewServiceRoll roll;
    for (int i : zoneDoctorOrder(patients)) {
        roll.listed.push_back(wounded[static_cast<size_t>(i)]);
        // The bill is asked for a list of one patient, which gives this member's own price and not
        // a part of a joint total.
        roll.shares.push_back(zoneDoctorBill({patients[static_cast<size_t>(i)]}, pointPrice, 0).total);
    }
    // Negative supplies count as 0 and surplus supplies are cut to the list: 5 listed with 3
    // supplies serves 3, with 9 serves 5, with -2 serves none.
    roll.served = std::min(static_cast<int>(roll.listed.size()), std::max(0, supplies));
    return roll;
}

KVCrewServiceRoll zoneSpiceRoll(CCGGameDb& db, const std::vector<KVEGameCharacterModel*>& crew, int hallRating,
                                bool razizad, int spiceRounds)
{
    std::vector<KVEGameCharacterModel*> wanting;
    std::vector<int> fees;
    std::vector<int> spirits;
    for (KVEGameCharacterModel* m : crew) {
        const KVEEffectModel* totals = m->getEffectTotal();
        const bool code59 = totals != nullptr && totals->getMoraleCode() == kRazizadMoraleCode;
        // The trait is counted in the game database, one query per member, while the doctor's roll
        // asks the member object itself.
        const bool addict = gamedb::countGameCharacterTraits(db, m->getGameCharacterId(), kSpiceAddictTrait) > 0;
        const int fee = zoneSpiceLeaveFee(m->getSpirit(), razizad, code59, addict);
        // Both conditions must hold: spirit exactly on the line does not qualify, and neither does
        // a member whose fee comes out at 0.
        if (m->getSpirit() < zoneSpiceMemberLine(hallRating, m->getMaxSpirit()) && fee > 0) {
            wanting.push_back(m);
            fees.push_back(fee);
            spirits.push_back(m->getSpirit());
        }
    }
    KVCrewServiceRoll roll;
    for (int i : zoneSpiceOrder(spirits)) {
        roll.listed.push_back(wanting[static_cast<size_t>(i)]);
        roll.shares.push_back(fees[static_cast<size_t>(i)]);
    }
    roll.served = std::min(static_cast<int>(roll.listed.size()), std::max(0, spiceRounds));
    return roll;
}

// Pass levels empty: rows are inserted in it at the same positions as in roll.listed, so anything
// already there would break the pairing.
KVCrewServiceRoll zoneWagesRoll(CCGDataDb* data, const std::vector<KVEGameCharacterModel*>& crew, int turn,
                                std::vector<KVECharacterLevelModel*>* levels)
{
    KVCrewServiceRoll roll;
    for (KVEGameCharacterModel* m : crew) {
        // A member paid exactly kZonePayPeriod turns ago is not due yet; the wage falls due one
        // turn later.
        if (turn - m->getPayTurn() <= kZonePayPeriod) {
            continue;
        }
        KVECharacterLevelModel* reach =
            data != nullptr ? data->readCharacterLevelByXp(m->getExperience(), m->getCrewTypeId()) : nullptr;
        if (reach == nullptr) {
            reach = KVECharacterLevelModel::create();
        }
        const bool levelUp = reach->getId() != -1 && reach->getLevel() != m->getLevel();
        const int wage = zoneWageDue(m->getPayRate(), turn - m->getPayTurn());
        if (levelUp) {
            // Pending level-ups stand at the top, just below the first row.
            const size_t at = roll.listed.empty() ? 0 : 1;
            roll.listed.insert(roll.listed.begin() + static_cast<long>(at), m);
            roll.shares.insert(roll.shares.begin() + static_cast<long>(at), wage);
            if (levels != nullptr) {
                levels->insert(levels->begin() + static_cast<long>(at), reach);
            }
        } else if (m->getCrewTypeId() != kCaptainKind) {
            roll.listed.push_back(m);
            roll.shares.push_back(wage);
            if (levels != nullptr) {
                levels->push_back(reach);
            }
        }
    }
    roll.served = static_cast<int>(roll.listed.size());
    return roll;
}
