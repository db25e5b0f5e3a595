#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEJobModel.h"

namespace {

struct Member {
    int id;
    std::string name;
    int crewType = 3;
    int experience = 0;
    bool fighter = false;
    std::string job = "Engineer";
    int created = 0;
    int pay = 0;
};

KVEGameCharacterModel* make(const Member& m)
{
    KVEGameCharacterModel* model = KVEGameCharacterModel::create();
    model->setGameCharacterId(m.id);
    model->setDisplayName(m.name);
    model->setCrewTypeId(m.crewType);
    model->setExperience(m.experience);
    model->setJobName(m.job);
    model->setCreatedTurn(m.created);
    model->setPayRate(m.pay);
    KVEJobModel* skills = KVEJobModel::create();
    skills->setSkMelee(m.fighter ? 2 : 0);
    model->setJobSkills(skills);
    return model;
}

std::vector<int> sortedIds(std::vector<Member> members, KVCrewOrder order)
{
    std::vector<KVEGameCharacterModel*> models;
    for (const Member& m : members) {
        models.push_back(make(m));
    }
    std::sort(models.begin(), models.end(), [order](KVEGameCharacterModel* a, KVEGameCharacterModel* b) { return order(a, b); });
    std::vector<int> ids;
    for (KVEGameCharacterModel* m : models) {
        ids.push_back(m->getGameCharacterId());
    }
    return ids;
}

// Each sort mode's order over one small crew; ties fall to the id.
TEST(CrewOrder, EachSortModeOrdersTheCrew)
{
    const std::vector<Member> crew = {
        {1, "adam", 3, 50, true, "Medic", 40, 10},  {2, "Anne", 2, 10, false, "Gunner", 10, 30},
        {3, "Anna", 3, 80, true, "Gunner", 10, 30}, {4, "Zed", 1, 5, true, "Captain", 0, 0},
        {5, "Ann", 3, 80, true, "Gunner", 20, 5},   {6, "Ann", 3, 20, false, "Medic", 40, 5},
    };
    struct Case {
        int mode;
        std::vector<int> expected;
    } cases[] = {
        // Fighters first: captain type before crew; among same type the more experienced.
        {1, {4, 3, 5, 1, 2, 6}},
        // Byte order, upper case first; a name that starts another comes first; ties by id.
        {2, {5, 6, 3, 2, 4, 1}},
        {3, {1, 4, 2, 3, 5, 6}},
        // Crew type, then job name, then experience.
        {4, {4, 2, 3, 5, 1, 6}},
        // Earliest recruit, then the more experienced.
        {5, {4, 3, 2, 5, 1, 6}},
        // The captain first, then higher pay, then the less experienced.
        {6, {4, 2, 3, 1, 6, 5}},
        {99, {4, 3, 5, 1, 2, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sortedIds(crew, crewOrderForSortMode(c.mode)), c.expected) << "mode " << c.mode;
    }
}

// Every order is a strict weak order: irreflexive and never both ways.
TEST(CrewOrder, OrdersAreStrict)
{
    std::vector<KVEGameCharacterModel*> crew = {make({1, "Ann", 3, 5, true}), make({2, "Ann", 3, 5, true}),
                                                make({3, "Anna", 1, 5, false}), make({4, "Ann", 2, 7, true})};
    for (int mode = 1; mode <= 6; ++mode) {
        const KVCrewOrder order = crewOrderForSortMode(mode);
        for (KVEGameCharacterModel* a : crew) {
            EXPECT_FALSE(order(a, a)) << mode;
            for (KVEGameCharacterModel* b : crew) {
                if (a != b) {
                    EXPECT_NE(order(a, b), order(b, a)) << mode << " " << a->getGameCharacterId() << " "
                                                        << b->getGameCharacterId();
                }
            }
        }
    }
}

// The manifest's eight codes; the health and spirit orders read the
// members' kinds, which here make a maximum of health and spirit 40 for
// attributes of 4.
TEST(CrewOrder, TheManifestCodesOrderTheCrew)
{
    struct Vital {
        int id;
        int crewType;
        int experience;
        int health;
        int spirit;
        int strength;  // 4 gives a maximum of 40, 8 a maximum of 80
    };
    const std::vector<Vital> vitals = {
        {1, 3, 50, 10, 30, 4}, {2, 3, 60, 60, 30, 8}, {3, 2, 10, 20, 40, 4}, {4, 1, 5, 40, 40, 4},
        {5, 3, 60, 20, 10, 4},
    };
    KVECharacterTypeModel* kind = KVECharacterTypeModel::create();
    kind->setHPFactor(100.0);
    kind->setHPFactor2(0.0);
    kind->setMPFactor(100.0);
    kind->setMPFactor2(0.0);
    std::vector<KVEGameCharacterModel*> crew;
    for (const Vital& v : vitals) {
        KVEGameCharacterModel* m = make({v.id, "M" + std::to_string(v.id), v.crewType, v.experience});
        m->setId(v.id);
        m->setHealth(v.health);
        m->setSpirit(v.spirit);
        m->setAttStrength(v.strength * 2);
        m->setAttFortitude(v.strength * 2);
        m->setAttWisdom(v.strength * 2);
        m->setAttResilience(v.strength * 2);
        m->setCharacterType(kind);
        crew.push_back(m);
    }
    auto order = [&](int code) {
        std::vector<KVEGameCharacterModel*> list = crew;
        const KVCrewOrder compare = crewManifestOrderForSortCode(code);
        std::sort(list.begin(), list.end(), [compare](KVEGameCharacterModel* a, KVEGameCharacterModel* b) {
            return compare(a, b);
        });
        std::vector<int> ids;
        for (KVEGameCharacterModel* m : list) {
            ids.push_back(m->getId());
        }
        return ids;
    };
    const int maxHealth = crew[0]->getMaxHealth();
    ASSERT_GT(maxHealth, 0);
    ASSERT_EQ(crew[1]->getMaxHealth(), 2 * maxHealth);
    // Level: captain, officer, then crew by experience (ties by id).
    EXPECT_EQ(order(1), (std::vector<int>{4, 3, 2, 5, 1}));
    EXPECT_EQ(order(0), order(1)) << "an unknown code is the level order";
    EXPECT_EQ(order(42), order(1));
    // Health over its maximum, the most hurt first; equal shares by spirit.
    std::vector<int> byHealth = order(7);
    EXPECT_EQ(byHealth.front(), 1) << "10 of the maximum";
    EXPECT_EQ(order(7), (std::vector<int>{1, 3, 5, 2, 4})) << "3 and 5 share 20 of 40: the higher spirit first";
    // Spirit over its maximum; 2 holds 20 of the double maximum.
    EXPECT_EQ(order(8).front(), 5);
    // A member without a kind counts as an empty bar instead of dividing by nothing.
    KVEGameCharacterModel* unknown = make({9, "Kindless"});
    unknown->setId(9);
    unknown->setHealth(100);
    EXPECT_TRUE(compareCrewByHealthRatio(unknown, crew[3]));
    EXPECT_FALSE(compareCrewByHealthRatio(crew[3], unknown));
}

// Names that agree over the shorter length are told apart by length, then
// by id, both ways; a sort never sees two members as equal.
TEST(CrewOrder, NamesSharingAPrefixAreStrictlyOrdered)
{
    struct Case {
        const char* a;
        const char* b;
        bool aFirstAscending;
    } cases[] = {
        {"Ann", "Anna", true}, {"Anna", "Ann", false}, {"Zed", "Zedediah", true}, {"", "A", true},
        {"Ann", "Ann", true},  // same name: the lower id first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        KVEGameCharacterModel* a = make({1, c.a});
        KVEGameCharacterModel* b = make({2, c.b});
        a->setId(1);
        b->setId(2);
        EXPECT_EQ(compareCrewByNameAscending(a, b), c.aFirstAscending);
        EXPECT_NE(compareCrewByNameAscending(a, b), compareCrewByNameAscending(b, a));
        EXPECT_NE(compareCrewByNameDescending(a, b), compareCrewByNameDescending(b, a));
        EXPECT_FALSE(compareCrewByNameAscending(a, a));
    }
}

TEST(CrewOrder, TheStarMarkCyclesThroughItsFiveMarks)
{
    int mark = 2;
    std::vector<int> seen;
    for (int press = 0; press < 5; ++press) {
        mark = nextCrewStarMark(mark);
        seen.push_back(mark);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 0, 1, 2}));
}

}  // namespace
