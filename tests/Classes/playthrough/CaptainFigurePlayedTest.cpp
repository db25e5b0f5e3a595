// The captain's figure on the main menu's saved captains, for a captain
// played from New Game: the weapon he stands with there is the one his own
// sheet shows in play, when the career is new and after one of its save
// slots is restored.

#include <gtest/gtest.h>

#include <string>

#include "Classes/playthrough/PlayThroughScript.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewList.h"
#include "nodes/SGScene.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAttachments.h"

namespace {

using playthrough::PlayThroughTest;

class CaptainFigurePlayedTest : public PlayThroughTest {
protected:
    // The weapon a figure holds in its hand, by its slot; "none" when every
    // weapon slot keeps the clear stand-in of the base skin, which bears the
    // slot's own name.
    static std::string heldWeapon(sg::SGNode* node)
    {
        auto* figure = dynamic_cast<spine::SkeletonAnimation*>(node);
        if (figure == nullptr) {
            return "no figure";
        }
        if (!figure->isVisible()) {
            return "hidden figure";
        }
        std::string held;
        for (const char* slot : {"Weapon - Blade", "Weapon - MG", "Weapon - Pistol", "Weapon - Blade 2"}) {
            spine::Slot* s = figure->findSlot(slot);
            if (s != nullptr && s->attachment() != nullptr && s->attachment()->name() != slot) {
                held += std::string(held.empty() ? "" : ", ") + slot + ": " + s->attachment()->name();
            }
        }
        return held.empty() ? "none" : held;
    }

    // The main menu's Load Game, pressed where it is drawn: the saved
    // captains, the career's captain selected.
    KVMenuManageGames* openSavedCaptains(int gameId)
    {
        CCGMainMenu* mainMenu = find<CCGMainMenu>(director->getRunningScene());
        EXPECT_NE(mainMenu, nullptr) << "the main menu";
        if (mainMenu == nullptr || !pressIcon(mainMenu->getEntryMenu(), "btn_loadgame_normal.png")) {
            return nullptr;
        }
        auto* captains = waitFor<KVMenuManageGames>(1.0f);
        EXPECT_NE(captains, nullptr) << "Load Game lists the saved captains";
        if (captains == nullptr) {
            return nullptr;
        }
        tick(0.5f);
        EXPECT_NE(captains->selectedGame(), nullptr);
        if (captains->selectedGame() == nullptr || captains->selectedGame()->getId() != gameId) {
            ADD_FAILURE() << "the career's captain is selected";
            return nullptr;
        }
        return captains;
    }

    // The captain's sheet as the Crew Manifest opens it from the map: his
    // card's member, the sheet over the map; the weapon its figure holds.
    std::string sheetWeapon(Career& c)
    {
        sg::SGNode* made = KVCrewListMaker::create(c.map);
        auto* list = dynamic_cast<KVStatusCrewList*>(made);
        if (list == nullptr) {
            return "no crew list";
        }
        list->retain();
        KVEGameCharacterModel* captain = nullptr;
        for (unsigned i = 0; i < list->getCrewItems()->count(); ++i) {
            auto* member = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(i));
            captain = captain == nullptr && member->getCrewTypeId() == 1 ? member : captain;
        }
        std::string held = "no captain";
        if (captain != nullptr) {
            KVStatusCrewDetail* sheet = KVStatusCrewDetail::create(captain, c.map);
            if (sheet != nullptr) {
                sheet->setCrewListDelegate(list);
                sg::SGScene* above = sg::SGScene::create();
                above->addChild(sheet);
                director->pushScene(above);
                tick(0.5f);
                held = heldWeapon(sheet->getChildByTag(KVStatusCrewDetail::kFigureTag));
            }
        }
        list->release();
        return held;
    }
};

// A new career's captain, slot 1 kept from the map's escape menu, Quit to
// Menu: the saved captains show him with the weapon of his sheet, and so
// again once slot 1 is restored through its drawn Restore and Yes; his sheet
// in play, opened last, is the measure.
TEST_F(CaptainFigurePlayedTest, SavedCaptainsShowANewCaptainWithHisSheetsWeaponBeforeAndAfterASlotRestore)
{
    Career c;
    c.faction = playableFactionId;
    ASSERT_GT(c.faction, 0);
    newCareer(c, false);
    ASSERT_FALSE(HasFatalFailure());
    introAndAdvice(c, false);
    ASSERT_FALSE(HasFatalFailure());
    slotKept(c, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(takeUpMap(c));
    c.flownTurn = c.map->getGameData()->getTurn();
    quitToMenu(c, false);
    ASSERT_FALSE(HasFatalFailure());

    KVMenuManageGames* captains = openSavedCaptains(c.gameId);
    ASSERT_NE(captains, nullptr);
    const std::string before = heldWeapon(captains->getFigure());

    restoreFirstSlot(captains);
    ASSERT_FALSE(HasFatalFailure());
    const std::string after = heldWeapon(captains->getFigure());

    tick(0.5f);
    ASSERT_TRUE(pressDrawn(captains->getLaunchButton(), "Launch"));
    ASSERT_NE(waitFor<KVRegionMapScene>(8.0f), nullptr) << "the restored game opens";
    ASSERT_TRUE(takeUpMap(c));
    for (int i = 0; i < 60 && !c.map->isIdle(); ++i) {
        tick(0.1f);
    }
    const std::string own = sheetWeapon(c);
    ASSERT_NE(own.find("Weapon - "), std::string::npos) << "the sheet arms the captain: " << own;
    EXPECT_EQ(before, own) << "the new career's figure";
    EXPECT_EQ(after, own) << "the restored slot's figure";
}

}  // namespace
