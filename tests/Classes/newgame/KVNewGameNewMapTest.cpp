// The new-map dialog driven as a player would: steppers, paste, Create.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/newgame/RecordingProfile.h"
#include "db/coredb/KV2CoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVNewGameNewMap.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "nodes/SGScene.h"
#include "support/SGScreenHarness.h"

namespace {

using newgametest::RecordingProfile;

class KVNewGameNewMapTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        KVNewGameNewMap::setClipboardReader([this] { return clipboard; });
    }
    void TearDown() override
    {
        KVNewGameNewMap::setClipboardReader({});
        ScreenTest::TearDown();
    }

    KVNewGameNewMap* openDialog()
    {
        KVNewGameNewMap* dialog = KVNewGameNewMap::create();
        EXPECT_NE(dialog, nullptr);
        dialog->setDelegate(&profile);
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(dialog);
        director->pushScene(own);
        frame();
        return dialog;
    }

    std::string text(KVNewGameNewMap* dialog, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(findByTag(dialog, tag));
        return label != nullptr ? std::string(label->getString()) : std::string("<none>");
    }
    void press(KVNewGameNewMap* dialog, int tag)
    {
        auto* item = dynamic_cast<sg::SGMenuItem*>(findByTag(dialog, tag));
        ASSERT_NE(item, nullptr) << "button " << tag;
        item->activate();
        frame();
    }

    RecordingProfile profile;
    std::string clipboard;
};

TEST_F(KVNewGameNewMapTest, StepperLimitsPlayTheRefusal)
{
    KVNewGameNewMap* dialog = openDialog();
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kQuadrantLabelTag), "30 Quadrants");
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kDensityLabelTag), "Packed Density");
    clearPlayedEffects();
    press(dialog, KVNewGameNewMap::kDenserTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kDensityLabelTag), "Maximum Density");
    press(dialog, KVNewGameNewMap::kDenserTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kDensityLabelTag), "Maximum Density");
    EXPECT_EQ(playedEffects(), (std::vector<int>{1, 24}));
    for (int i = 0; i < 45; ++i) {
        press(dialog, KVNewGameNewMap::kMoreTag);
    }
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kQuadrantLabelTag), "70 Quadrants");
    EXPECT_EQ(playedEffects().back(), 24);

    // Back closes the wizard's map list too, and the dialog's scene.
    pressBack();
    tick(0.5f);
    EXPECT_EQ(profile.calls, std::vector<std::string>{"close list"});
    EXPECT_EQ(director->getRunningScene(), scene);
}

TEST_F(KVNewGameNewMapTest, APastedSeedMakesItsMapOnCreate)
{
    KVNewGameNewMap* dialog = openDialog();
    const int before = databases().profile->countMaps();
    clipboard = "kv-v01-055-4-1";
    press(dialog, KVNewGameNewMap::kPasteTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kSeedLabelTag), "kv-v01-??-?-????????");

    clipboard = "kv-v01-20-6-77";
    press(dialog, KVNewGameNewMap::kPasteTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kSeedLabelTag), "kv-v01-20-6-77");
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kQuadrantLabelTag), "20 Quadrants");
    EXPECT_FALSE(dialog->settings().usesVersion2());

    // The map is named through the name label.
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kNameLabelTag), "Map " + std::to_string(before));
    press(dialog, KVNewGameNewMap::kRenameTag);
    typeKey(8);  // backspace
    typeKey('9');
    typeKey(KVNewGameNewMap::kEnterKey);
    EXPECT_FALSE(dialog->isTextEntryActive());
    EXPECT_EQ(dialog->settings().mapName(), "Map 9");

    press(dialog, KVNewGameNewMap::kCreateTag);
    ASSERT_EQ(databases().profile->countMaps(), before + 1);
    const int id = before + 1;
    EXPECT_EQ(databases().profile->readMap(id)->getName(), "Map 9");
    EXPECT_EQ(databases().profile->readMap(id)->getMapSeed(), "kv-v01-20-6-77");
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"chosen " + std::to_string(id), "open list"}));
    EXPECT_EQ(databases().profile->getDb()->execScalar(
                  "SELECT optionValue FROM Option WHERE optionKey = 25 AND optionGroup = 0;", -1),
              1);
    EXPECT_EQ(databases().profile->getDb()->execScalar(
                  "SELECT optionValue FROM Option WHERE optionKey = 23 AND optionGroup = 0;", -1),
              20);
    tick(0.5f);
}

}  // namespace
