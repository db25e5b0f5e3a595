#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVEGameCharacterModel.h"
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
