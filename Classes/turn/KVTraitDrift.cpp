// Trait drift: after a notable event a crew member may gain one new trait,
// drawn from weights set by the kind of event, by whether it went well, and
// by the traits the member already has (companions raise, exclusions bar).
#include <vector>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETraitModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "turn/KVTraitDrift.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Trait drift decides whether a crew member gains a trait, draws which one, then stores and
// announces it. The constant tables give trait ids and weights for buildTraitDriftRoller, which
// layers base, cause and companion weights and afterwards puts zeros over whatever is barred.
// driftCrewTrait runs the cheap refusals first: no member, too many traits, a failed chance roll.
// Then it collects the held trait ids, has the roller built and rolls once. A usable result
// becomes a row in the save, a score count, a sound and two log entries, and the member's trait
// list is read again at the end.
struct DriftWeight {
    int trait;
    // The weight is relative to the others in the same draw, not a percentage. Zero takes the
    // trait out, and a later entry for the same trait replaces this one.
    int weight;
};

struct DriftCause {
    // Matched against the cause passed to driftCrewTrait. A cause without a row still gets a draw,
    // from the base weights alone.
    int cause;
    // The outcome picks one of the two lists. An empty list, such as the positive one of cause 46,
    // leaves that outcome with its base weights.
    std::vector<DriftWeight> positive;
    std::vector<DriftWeight> negative;
};

// The table is a local static, built on the first call and shared by reference afterwards, so its
// vectors are not rebuilt for each draw.
const std::vector<DriftCause>& driftCauseTable()
{
    // Zeros in a row cancel base weights. Cause 100 sets all five negative base traits to 0, so a
    // member without traits draws between 180 at weight 80 and 195 at weight 5. Dropping the zero
    // entries would let the base traits back in.
    static const std::vector<DriftCause> table = {
        {11, {{199, 5}, {141, 5}, {108, 5}, {4, 5}, {75, 5}, {2, 5}, {15, 5}, {24, 5}, {58, 5}, {208, 2}}, {}},
        {18, {{87, 10}, {39, 10}, {76, 10}, {150, 5}, {206, 2}}, {{87, 10}, {97, 10}, {81, 10}, {212, 5}}},
        {19, {{40, 10}, {73, 10}, {75, 5}, {27, 5}, {184, 5}, {213, 2}}, {{36, 20}, {95, 10}, {195, 5}}},
        {20, {{29, 5}, {65, 5}, {145, 5}, {184, 5}, {212, 2}}, {{92, 10}, {29, 10}, {95, 10}, {195, 5}, {201, 5}}},
        {21, {{89, 5}, {75, 5}, {24, 5}, {15, 5}}, {{89, 10}, {7, 5}}},
        {35, {{87, 5}, {20, 5}, {205, 2}, {27, 5}}, {{33, 10}, {196, 5}, {95, 5}, {29, 10}}},
        {42,
         {{100, 10}, {38, 10}, {75, 10}, {73, 10}, {205, 5}},
         {{91, 10}, {94, 10}, {139, 10}, {109, 10}, {152, 10}, {196, 5}}},
        {46, {}, {{92, 10}, {29, 10}, {91, 10}}},
        {49,
         {{68, 10}, {74, 10}, {149, 10}, {109, 10}, {20, 5}, {194, 5}, {209, 5}, {210, 5}},
         {{92, 10}, {202, 10}, {201, 5}, {96, 10}, {91, 10}, {87, 10}, {145, 10}, {146, 10}, {196, 5}, {195, 5}}},
        {50, {{38, 5}, {39, 5}, {151, 5}, {12, 5}, {209, 5}}, {{90, 10}, {96, 10}, {95, 10}, {196, 5}}},
        {52,
         {{76, 10}, {46, 10}, {143, 10}, {26, 10}, {27, 10}, {185, 5}, {204, 2}},
         {{36, 20}, {91, 10}, {92, 5}, {202, 5}}},
        {54, {{54, 10}, {62, 10}, {53, 10}, {144, 10}}, {{98, 10}, {90, 10}, {78, 5}}},
        {56, {{102, 10}, {58, 10}, {141, 10}, {199, 1}, {200, 2}}, {{139, 10}, {90, 10}, {42, 10}, {81, 10}}},
        {58,
         {{84, 10}, {82, 10}, {83, 5}, {80, 10}, {77, 10}, {194, 5}, {200, 2}},
         {{11, 10}, {79, 10}, {97, 10}, {89, 10}}},
        {64, {}, {{38, 5}, {43, 10}, {58, 5}, {145, 5}, {13, 5}}},
        {65, {}, {{94, 5}, {96, 10}, {145, 5}}},
        {76,
         {},
         {{18, 5}, {78, 10}, {82, 10}, {84, 10}, {79, 10}, {31, 10}, {49, 5}, {70, 10}, {194, 5}, {200, 5}, {210, 10}}},
        {78,
         {{86, 1}, {81, 2}, {21, 5}, {35, 5}, {55, 5}, {40, 2}, {88, 2}, {149, 5}, {2, 5}, {79, 2}, {194, 5}, {210, 5}},
         {}},
        {80,
         {{34, 10}, {62, 10}, {54, 10}, {184, 5}, {206, 5}, {60, 5}, {71, 10}},
         {{98, 10}, {139, 10}, {30, 10}, {49, 10}}},
        {81, {{16, 5}, {20, 5}, {100, 5}}, {{91, 5}, {92, 5}, {88, 5}}},
        {89, {}, {{94, 5}, {95, 10}, {96, 10}, {145, 5}}},
        {90,
         {{48, 5}, {44, 5}, {77, 10}, {70, 5}, {78, 5}, {66, 5}, {185, 5}, {200, 2}},
         {{48, 5}, {44, 5}, {77, 10}, {70, 5}, {78, 5}, {66, 5}, {185, 5}, {200, 2}}},
        {99,
         {},
         {{181, 60}, {182, 60}, {183, 60}, {146, 60}, {138, 20}, {195, 5}, {53, 0}, {85, 0}, {22, 0}, {201, 5}}},
        {100, {}, {{180, 80}, {53, 0}, {87, 0}, {86, 0}, {85, 0}, {22, 0}, {195, 5}}},
        {102,
         {{184, 5}, {70, 10}, {26, 5}, {75, 5}, {77, 5}, {48, 10}, {76, 10}, {46, 10}, {204, 2}, {71, 5}},
         {{68, 10}, {83, 5}, {94, 10}, {49, 10}, {103, 5}, {33, 5}, {97, 5}, {30, 10}, {201, 5}}},
    };
    return table;
}

// A held trait and the weights it sets for others. These replace what the cause gave and may even
// lower it: positive cause 56 gives trait 102 a weight of 10, and holding 7 makes it 5.
struct DriftCompanion {
    int trait;
    std::vector<DriftWeight> weights;
};

const std::vector<DriftCompanion>& driftCompanionTable()
{
    // Row 103 holds zeros, which act in the companion pass and are not final: a trait held later
    // in the list can raise the same id again. A lasting bar belongs in the exclusion table. Row
    // 99 names itself, which has no effect because held traits are zeroed afterwards.
    static const std::vector<DriftCompanion> table = {
        {5, {{7, 10}, {22, 10}, {57, 10}}},
        {7, {{105, 10}, {110, 10}, {108, 10}, {102, 5}}},
        {8, {{189, 10}, {206, 10}, {1, 10}, {150, 5}}},
        {9, {{25, 10}, {75, 10}, {45, 5}}},
        {11, {{45, 10}, {10, 10}, {43, 10}, {154, 5}}},
        {14, {{54, 10}, {8, 10}, {38, 10}, {206, 10}}},
        {16, {{20, 10}, {88, 10}, {35, 10}}},
        {17, {{35, 10}, {74, 10}, {149, 10}, {88, 5}}},
        {18, {{82, 10}, {80, 10}, {44, 10}, {84, 5}}},
        {20, {{74, 10}, {149, 10}, {39, 10}, {187, 5}}},
        {23, {{24, 10}, {1, 10}, {26, 10}}},
        {24, {{205, 10}, {144, 10}, {26, 10}, {1, 5}}},
        {25, {{10, 10}, {109, 10}}},
        {26, {{143, 10}, {24, 10}, {49, 10}, {212, 2}}},
        {27, {{46, 10}, {24, 10}, {216, 5}}},
        {28, {{33, 10}, {30, 10}, {195, 5}}},
        {29, {{95, 10}, {53, 10}, {96, 10}}},
        {30, {{213, 10}, {28, 10}, {97, 10}, {205, 5}}},
        {31, {{59, 10}, {53, 10}, {97, 10}}},
        {33, {{28, 10}, {195, 10}, {53, 5}}},
        {34, {{1, 10}, {3, 10}, {8, 10}, {62, 5}}},
        {36, {{98, 10}, {109, 10}, {196, 10}}},
        {38, {{43, 10}, {39, 10}, {4, 10}}},
        {40, {{73, 10}, {81, 10}, {212, 5}, {83, 5}}},
        {41, {{73, 10}, {154, 10}, {170, 10}, {188, 5}}},
        {48, {{70, 10}, {186, 10}, {185, 10}, {89, 5}}},
        {49, {{81, 10}, {212, 10}, {94, 5}, {140, 5}}},
        {58, {{154, 10}, {188, 10}, {199, 10}, {99, 5}}},
        {64, {{53, 10}, {196, 10}, {60, 10}}},
        {65, {{71, 10}, {185, 10}, {211, 5}}},
        {68, {{91, 10}, {16, 10}, {88, 10}}},
        {71, {{65, 10}, {185, 10}, {204, 5}, {215, 5}}},
        {72, {{4, 10}, {100, 10}, {55, 10}, {91, 5}}},
        {76, {{102, 10}, {9, 10}, {108, 10}}},
        {77, {{70, 10}, {66, 10}, {89, 10}, {54, 5}}},
        {78, {{84, 10}, {82, 10}, {210, 10}, {79, 5}}},
        {79, {{83, 5}}},
        {83, {{81, 10}, {194, 10}, {21, 10}, {94, 5}}},
        {86, {{3, 10}, {87, 10}, {14, 10}, {34, 10}}},
        {87, {{3, 10}, {150, 10}, {85, 10}, {49, 5}}},
        {89, {{48, 10}, {70, 10}, {152, 10}}},
        {95, {{86, 10}, {101, 10}, {87, 10}, {50, 10}}},
        {98, {{169, 10}, {100, 10}, {13, 10}, {199, 5}}},
        {99, {{75, 10}, {99, 10}, {100, 10}}},
        {100, {{13, 10}, {75, 10}, {4, 10}}},
        {103, {{207, 0}, {19, 0}, {74, 0}, {17, 0}}},
        {142, {{141, 10}, {67, 10}, {57, 10}}},
        {145, {{94, 10}, {97, 10}, {40, 5}}},
        {150, {{87, 10}, {86, 10}, {8, 10}, {3, 5}}},
        {153, {{60, 10}, {209, 10}, {211, 5}}},
        {154, {{58, 10}, {188, 10}, {99, 10}}},
        {200, {{55, 10}, {211, 10}, {65, 5}}},
        {206, {{189, 10}, {8, 10}, {54, 10}, {1, 5}}},
        {210, {{78, 10}, {82, 10}, {91, 10}, {218, 5}}},
        {211, {{212, 10}, {200, 10}, {76, 10}, {213, 5}}},
        {212, {{211, 10}, {49, 10}, {81, 10}, {40, 5}}},
        {213, {{184, 10}}},
    };
    return table;
}

// Traits that a held trait shuts out of the draw altogether, whatever weight they had gathered.
struct DriftExclusion {
    int trait;
    std::vector<int> excluded;
};

const std::vector<DriftExclusion>& driftExclusionTable()
{
    // The lookup goes by the held trait alone, so a bar in both directions takes two rows. Traits
    // 12 and 205 name each other, while 39 bars 195 without a matching entry in the row of 195.
    static const std::vector<DriftExclusion> table = {
        {2, {195}},       {12, {205}},          {16, {195}},           {17, {195}},
        {19, {195}},      {20, {146, 195}},     {22, {101}},           {27, {36}},
        {35, {195}},      {36, {27}},           {39, {195}},           {43, {196, 53}},
        {45, {78, 210}},  {51, {98}},           {53, {43}},            {54, {98}},
        {75, {139, 152, 205}},                  {77, {98}},            {78, {45, 11}},
        {86, {87}},       {87, {86, 98}},       {94, {137}},           {98, {139, 152, 87}},
        {99, {139, 152}}, {100, {205, 139, 152}},                      {101, {40, 75, 22}},
        {137, {145, 94}}, {138, {145}},         {139, {75, 100, 152}}, {140, {145}},
        {146, {20}},      {150, {98}},          {152, {139, 99}},      {154, {210}},
        {172, {98}},      {174, {98}},          {179, {101, 40}},      {181, {180}},
        {182, {180}},     {183, {180}},         {194, {45}},           {195, {2, 35, 20, 19, 17, 16}},
        {196, {43}},      {198, {101, 40, 45, 36}},                    {204, {103}},
        {205, {93, 75, 12}},                    {206, {43}},           {207, {103}},
        {209, {64}},      {210, {45, 154, 43}}, {211, {43}},           {212, {43}},
        {213, {43}},
    };
    return table;
}

bool driftIsAnyOf(int trait, std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id == trait) {
            return true;
        }
    }
    return false;
}

// Holding one of these closes the whole group below to the member. The two lists differ: 198
// closes the group without being barred by it, and 183 is barred by it but does not close it.
constexpr std::initializer_list<int> kDriftTemperamentMarkers = {22, 25,  31,  38,  42,  47,  59,  79,
                                                                 90, 97, 101, 107, 151, 196, 198, 208};
constexpr std::initializer_list<int> kDriftTemperamentTraits = {22, 25,  31,  38,  59,  79,  90,  97,
                                                                101, 42, 47, 107, 151, 183, 196, 208};
// Holding one of these makes the next gained trait unknown to the character, except for the
// captain and for cause 99.
constexpr std::initializer_list<int> kDriftHiddenMarkers = {50, 52, 54, 62};
// Applied to crew type 1, on top of the exclusions of the traits held.
constexpr std::initializer_list<int> kDriftCaptainBarred = {89, 7,  4,  75, 110, 108, 13, 1,  50,
                                                            33, 139, 152, 100, 94, 11, 51, 45, 205};
constexpr std::initializer_list<int> kDriftOfficerBarred = {50, 139, 75};

}  // namespace

// The weights of the draw for a member, exposed for the rules' own checks.
KVEWeightedRoller* buildTraitDriftRoller(const std::vector<int>& held, int cause, bool positive, int crewTypeId,
                                         bool lawJob, bool& hidden)
{
    // The layers below must keep their order, since each setWeight overrides the earlier one:
    // raises come first, bars last.
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // Base weights keep a few traits in the draw for every cause. For positive cause 21 and no
    // held traits they add 12 to the 20 of the row, so a trait of weight 5 has 5 chances in 32.
    if (positive) {
        for (DriftWeight w : {DriftWeight{14, 3}, DriftWeight{9, 3}, DriftWeight{143, 3}, DriftWeight{140, 3}}) {
            roller->setWeight(w.trait, w.weight);
        }
    } else {
        for (DriftWeight w :
             {DriftWeight{53, 3}, DriftWeight{87, 1}, DriftWeight{86, 1}, DriftWeight{85, 3}, DriftWeight{22, 3}}) {
            roller->setWeight(w.trait, w.weight);
        }
    }
    for (const DriftCause& row : driftCauseTable()) {
        if (row.cause == cause) {
            for (DriftWeight w : positive ? row.positive : row.negative) {
                // The row's weight takes the place of the base one: negative cause 18 moves trait
                // 87 from 1 to 10, not to 11.
                roller->setWeight(w.trait, w.weight);
            }
        }
    }
    bool temperament = false;
    // Reset here so that a value left in the caller's variable cannot carry over.
    hidden = false;
    for (int trait : held) {
        if (trait == 85) {
            for (int addTo : {86, 87, 88, 89, 90, 145}) {
                // Trait 85 adds to the weight instead of replacing it, and the floor of 0 makes an
                // id with no positive weight start from 0. Order in the held list matters: under
                // negative cause 46, trait 86 goes 1, 11, 10 when 85 is held before 95, but 1, 10,
                // 20 when 95 comes first.
                roller->setWeight(addTo, std::max(0, roller->getWeight(addTo)) + 10);
            }
        }
        for (const DriftCompanion& row : driftCompanionTable()) {
            if (row.trait == trait) {
                for (DriftWeight w : row.weights) {
                    roller->setWeight(w.trait, w.weight);
                }
            }
        }
        temperament = temperament || driftIsAnyOf(trait, kDriftTemperamentMarkers);
        hidden = hidden || driftIsAnyOf(trait, kDriftHiddenMarkers);
    }
    // A separate pass, run after all companions have been applied. In a single loop, holding 2 and
    // then 28 would bar 195 and at once raise it back to 5.
    for (int trait : held) {
        for (const DriftExclusion& row : driftExclusionTable()) {
            if (row.trait == trait) {
                for (int barred : row.excluded) {
                    roller->setWeight(barred, 0);
                }
            }
        }
    }
    // A trait already held cannot be drawn again, even if a cause or companion row weights it.
    for (int trait : held) {
        roller->setWeight(trait, 0);
    }
    if (temperament) {
        for (int trait : kDriftTemperamentTraits) {
            roller->setWeight(trait, 0);
        }
    }
    if (crewTypeId == 1) {
        for (int trait : kDriftCaptainBarred) {
            roller->setWeight(trait, 0);
        }
        // A captain's new trait is known at once, whatever markers are held.
        hidden = false;
    } else if (crewTypeId == 2) {
        for (int trait : kDriftOfficerBarred) {
            roller->setWeight(trait, 0);
        }
    }
    if (lawJob) {
        roller->setWeight(98, 0);
    }
    return roller;
}

// Returns true only when a trait was stored; each false return comes before the first write. No
// commit is made here, so the new rows stay part of the save's open transaction until
// commitSaveTransaction ends it.
bool KVTurnProcessor::driftCrewTrait(KVEGameCharacterModel* member, int cause, bool positive)
{
    if (member == nullptr) {
        member = randomCrewMember();
    }
    // Tested again because the random pick may also yield no one.
    if (member == nullptr) {
        return false;
    }
    const bool plague = cause == 99 || cause == 100;
    sg::SGArray* traits = member->getTraits();
    const int traitCount = traits != nullptr ? static_cast<int>(traits->count()) : 0;
    // A member with four traits can still reach five. Causes 99 and 100 pass this limit, so the
    // list can grow beyond five.
    if (traitCount >= 5 && !plague) {
        return false;
    }
    int threshold = 6;
    if (plague) {
        threshold = 100;
    } else if (driftIsAnyOf(cause, {18, 21, 35, 64, 78, 81})) {
        threshold = 2;
    }
    // A roll equal to the threshold passes: at 6, a roll of 6 goes on and 7 ends it. At 100 no
    // roll below 100 is refused, so the two plague causes skip the chance.
    if (randomBelow(100) > threshold) {
        return false;
    }
    // The ids keep the order of the member's list, on which the companion pass depends. A null
    // list leaves this empty.
    std::vector<int> held;
    for (int i = 0; i < traitCount; ++i) {
        held.push_back(static_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(static_cast<unsigned int>(i)))
                           ->getTraitId());
    }
    const bool lawJob = member->getJobType() == 27 || member->getJobType2() == 27 || member->getJobType3() == 27;
    bool hidden = false;
    const bool captain = member->getCrewTypeId() == 1;
    KVEWeightedRoller* roller = buildTraitDriftRoller(held, cause, positive, member->getCrewTypeId(), lawJob, hidden);
    const int traitId = roller->roll();
    CCGGameDb* db = m_host.turnGameDb();
    const int id = member->getGameCharacterId();
    // Zero stands for no trait drawn. The count asks the save itself, which guards against a trait
    // missing from the list in memory. A duplicate ends the attempt without a second roll.
    if (traitId == 0 || gamedb::countGameCharacterTraits(*db, id, traitId) > 0) {
        return false;
    }
    // Must come before the row and the texts, which all read this flag. Cause 100 keeps a hidden
    // result hidden.
    if (cause == 99 || captain) {
        hidden = false;
    }
    KVEGameCharacterTraitModel* row = KVEGameCharacterTraitModel::create();
    row->setGameCharacterId(id);
    row->setTraitId(traitId);
    row->setCharacterKnows(hidden ? 0 : 1);
    row->setOptionId(0);
    gamedb::insertGameCharacterTrait(*db, row);

    KVETraitModel* trait = m_host.turnDataDb()->readTrait(traitId);
    // Without a definition the score is 0 and the name empty, yet the trait is still stored and
    // logged.
    const int traitScore = trait != nullptr ? trait->getTraitScore() : 0;
    if (traitScore > 0) {
        countScore(44);
    } else if (traitScore < 0) {
        countScore(45);
    }
    m_host.turnPlaySound(80);
    const std::string name = member->getDisplayName();
    const std::string traitName = trait != nullptr ? trait->getTraitName() : std::string();
    std::string text;
    // Tested first so that the trait's name does not slip out through the text for cause 100.
    if (hidden) {
        text = panelText("%s gained mysterious new Trait.", name.c_str());
    } else if (cause == 99) {
        text = panelText("%s has survived the crimson pox and gained a new Trait: %s.", name.c_str(), traitName.c_str());
    } else if (cause == 100) {
        text = panelText("%s has been too close to contagions and gained a new Trait: %s.", name.c_str(),
                         traitName.c_str());
    } else {
        text = panelText("%s gained new Trait: %s.", name.c_str(), traitName.c_str());
    }
    writeCaptainsLog(9, m_host.turnCurrentRegionId(), text);
    const std::string line = cause == 99 && !hidden ? panelText("%s has survived the crimson pox", name.c_str())
                                                    : panelText("Time aboard the ship has changed %s", name.c_str());
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(
        currentTurn(), 35, line, hidden ? std::string("Unknown New Trait") : panelText("New Trait: %s", traitName.c_str()));
    entry->setCharacterId(id);
    postShipsLogEntry(entry, true);
    // The next drift counts and reads traits from this list, so without the reload it would miss
    // the one just gained.
    member->setTraits(gamedb::readGameCharacterTraits(*db, id));
    return true;
}
