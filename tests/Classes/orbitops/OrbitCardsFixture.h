/*
 * Gives patrol tests two layers to stand on: one that works the card screen and reads what it
 * shows, and one that sets up a world and resolves a single chosen card. A test on the second
 * layer calls play, which stores a hand, opens the operation, runs the resolution and returns the
 * result lines; money and score then read what the card left in the save.
 */
#pragma once

// The card screen of a patrol with its draw played as the player plays it,
// and the card families' fixture: world 1 of faction 3 with its zone,
// standing and crew, each card played at once from a stored hand.
#include <string>
#include <vector>

#include "Classes/orbitops/OrbitOpsFixture.h"
#include "db/gamedb/CCGGameDb.h"
#include "menus/SGMenu.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "state/KVMapShipSprite.h"
#include "support/SGScreenHarness.h"

class OrbitResolutionTest : public WorldOrbitOpsTest {
protected:
    void TearDown() override
    {
        // The switch is static and would outlive the test that turned it on, so it is reset after
        // each test, before the base class clears up.
        KVOrbitResolution::failAfterCardForTesting(false);
        WorldOrbitOpsTest::TearDown();
    }
    // Draw Card as the player touches it.
    void touchDrawCard(KVWorldOrbitOps* ops)
    {
        // The assertions in this helper leave only the helper. A caller that must not go on after
        // a failed touch has to check for the fatal failure itself.
        sg::SGMenu* menu = ops->getDrawCardMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        auto* item = dynamic_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(0));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(item, "Draw Card"));
    }
    static std::vector<std::string> lines(KVWorldOrbitOps* ops)
    {
        std::vector<std::string> texts;
        sg::SGArray* labels = ops->getResultLabels();
        for (unsigned i = 0; labels != nullptr && i < labels->count(); ++i) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(labels->objectAtIndex(i));
            // A child that is not a text label yields an empty string and is not skipped, so the
            // index of a line stays the index of its label. A missing label array gives an empty
            // list.
            texts.push_back(label != nullptr ? label->getString() : std::string());
        }
        return texts;
    }
    static bool hasLine(const std::vector<std::string>& texts, const std::string& part)
    {
        for (const std::string& t : texts) {
            if (t.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // A menu can be visible and still faded out fully, so the opacity counts too.
    bool shown(sg::SGMenu* menu) { return menu != nullptr && menu->isVisible() && menu->getOpacity() > 0; }
    void engine(int mapFuelCost)
    {
        // There is no WHERE, so the cost is set on every engine row.
        exec("UPDATE ShipEngine SET mapFuelCost = " + std::to_string(mapFuelCost) + ";");
    }
};

class OrbitCardsTest : public OrbitResolutionTest {
protected:
    void SetUp() override
    {
        OrbitResolutionTest::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the
        // statements below would run on a setup that was never finished.
        if (IsSkipped()) {
            return;
        }
        // World 1 of faction 3 with its standing and the crew.
        exec("UPDATE map.MapPlanet SET factionId = 3 WHERE _id = 9001;");
        addZone(1, 3, 3, 5, 12);
        addCrew(5);
        setRep(3, 10);
        setRep(5, 0);
    }
    // Plays the card at once on the patrol screen; the draw's lines.
    std::vector<std::string> play(int card, KVOrbitResolution** kept = nullptr, std::vector<int> captainTraits = {})
    {
        // A hand left from an earlier call is removed, so play can be called several times in one
        // test.
        exec("DELETE FROM GameOrbitalPending;");
        // The card lies in the first slot, and the resolution below is created with 1.
        storeHand(900, {card, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        EXPECT_NE(ops, nullptr);
        if (ops == nullptr) {
            return {};
        }
        screen = ops;
        // The screen has settled before the player draws.
        tick(0.5f);
        if (!captainTraits.empty()) {
            sg::SGArray* traits = sg::SGArray::create();
            for (int id : captainTraits) {
                KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
                trait->setTraitId(id);
                traits->addObject(trait);
            }
            KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
            captain->setDisplayName("Captain Vale");
            captain->setGameCharacterId(499);
            captain->setJobSkills(KVEJobModel::create());
            captain->setTraits(traits);
            // The captain is put on the ship figure before the draw runs, so the traits are in
            // place when the card is resolved.
            ops->getRegionMap()->getShipFigure()->setCaptain(captain);
        }
        auto* draw = new KVOrbitResolution(ops, 1);
        EXPECT_TRUE(draw->run());
        // With kept set, the caller takes over the object and has to delete it. Otherwise it is
        // deleted here, and the lines are read from the screen afterwards.
        if (kept != nullptr) {
            *kept = draw;
        } else {
            delete draw;
        }
        return lines(ops);
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    // SUM over no rows is NULL in SQL, so IFNULL turns a score that was never written into 0.
    int score(int type) { return sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = " +
                                     std::to_string(type) + ";"); }
    // The screen of the latest play that opened one, for tests that look at more than its lines;
    // null before that.
    KVWorldOrbitOps* screen = nullptr;
};
