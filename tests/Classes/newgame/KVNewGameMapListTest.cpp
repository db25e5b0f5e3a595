// The map list driven as a player would: selecting rows, the delete button
// offered only for an unused generated map, deleting it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/newgame/RecordingProfile.h"
#include "app/NativeInterface.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVNewGameMapList.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "support/SGScreenHarness.h"

namespace {

using newgametest::RecordingProfile;

class KVNewGameMapListTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
    }

    int storeMap(int captains)
    {
        KVEMapModel* map = KVEMapModel::create();
        map->setName("Generated");
        map->setDesc("24 Quadrants with Standard density");
        map->setMapSeed("kv-v01-24-5-" + std::to_string(captains));
        KV2CoreDb& core = *databases().profile;
        const int id = core.insertMap(map);
        for (int i = 0; i < captains; ++i) {
            core.insertGame(2, 100, 1, id, 35, "Captain", "1-1-1-1-1-1-a-b", "4");
        }
        std::ofstream(CCGMapDb::mapDatabasePath(id)) << "galaxy";
        return id;
    }

    KVNewGameMapList* openList(int mapId)
    {
        KVNewGameMapList* list = KVNewGameMapList::create();
        EXPECT_NE(list, nullptr);
        list->setDelegate(&profile);
        list->showMapDetail(mapId);
        list->scrollToSelected();
        scene->addChild(list, 100);
        frame();
        return list;
    }

    void touchRow(KVNewGameMapList* list, int index)
    {
        sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(static_cast<unsigned int>(index));
        ASSERT_NE(cell, nullptr) << "row " << index;
        list->tableCellTouched(list->getTableView(), cell);
        frame();
    }

    RecordingProfile profile;
};

TEST_F(KVNewGameMapListTest, DeleteIsOfferedOnlyForAnUnusedGeneratedMap)
{
    const int used = storeMap(1);
    const int unused = storeMap(0);
    KVNewGameMapList* list = openList(used);
    const int usedRow = list->getSelectedIndex();
    EXPECT_EQ(list->model().rows()[static_cast<std::size_t>(usedRow)].id, used);
    EXPECT_EQ(findByTag(list, KVNewGameMapList::kDeleteMenuTag), nullptr);

    touchRow(list, usedRow + 1);
    EXPECT_EQ(list->model().rows()[static_cast<std::size_t>(list->getSelectedIndex())].id, unused);
    EXPECT_EQ(playedEffects().back(), 20);
    auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(list, KVNewGameMapList::kDeleteMenuTag));
    ASSERT_NE(menu, nullptr);
    static_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(0))->activate();
    frame();
    EXPECT_EQ(databases().profile->readMap(unused)->getId(), -1);
    EXPECT_FALSE(std::filesystem::exists(CCGMapDb::mapDatabasePath(unused)));
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(databases().profile->readMap(used)->getId(), used);

    // A second touch on a selected stored map hands it to the profile screen.
    touchRow(list, 1);
    touchRow(list, 1);
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"chosen 1", "close list"}));
}

}  // namespace

namespace {

TEST_F(KVNewGameMapListTest, CopyingASeedPutsItOnTheClipboard)
{
    std::vector<std::string> copied;
    NativeInterface::setClipboardWriter([&](const std::string& text) {
        copied.push_back(text);
        return true;
    });
    KVNewGameMapList* list = openList(2);
    EXPECT_NE(findByTag(list, KVNewGameMapList::kCopyMenuTag), nullptr);
    list->onCopySeed(nullptr);
    EXPECT_EQ(copied, std::vector<std::string>{"kv-v01-32-4-190827144"});
    EXPECT_EQ(playedEffects().back(), 78);

    // The first default map offers no copy button.
    touchRow(list, 1);
    EXPECT_EQ(findByTag(list, KVNewGameMapList::kCopyMenuTag), nullptr);
    NativeInterface::setClipboardWriter({});
}

}  // namespace
