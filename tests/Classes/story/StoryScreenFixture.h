#pragma once

// The block player's world for the screen tests: the harness's real save,
// static data and map, a running game's row, a region map stand-in that
// answers the story engine through a recording delegate, and the mission
// generator replaced by a recorder. Blocks come from the shipped data.

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ranks.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVMapGameActivity.h"
#include "host/KVRegionMap.h"
#include "base/SGDictionary.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEGameScoreModel.h"
#include "nodes/SGScene.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "storyengine/KV2BlockEngineDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "turn/KVMissionRequests.h"

namespace storyscreen {

// A speaker's name under a dialogue's portrait reads the name and leaves its
// ink within the name's 300 points, centred where the label stands, and above
// the bottom edge of the box that frames the portrait.
inline ::testing::AssertionResult speakerNameWithinItsWidth(sg::SGLabelBMFont* shown, sg::SGNode* box,
                                                            const std::string& name)
{
    if (shown == nullptr || shown->getParent() == nullptr) {
        return ::testing::AssertionFailure() << "no speaker's name";
    }
    if (shown->getString() != name) {
        return ::testing::AssertionFailure() << "the name reads \"" << shown->getString() << "\"";
    }
    sg::SGNode* column = shown->getParent();
    const sg::SGPoint at = column->convertToWorldSpace(shown->getPosition());
    const float half = 150.0f * (column->convertToWorldSpace(sg::SGPoint(1, 0)).x -
                                 column->convertToWorldSpace(sg::SGPoint(0, 0)).x);
    const sg::SGRect ink = sgtest::glyphInk(shown);
    if (ink.getMinX() < at.x - half - 0.5f || ink.getMaxX() > at.x + half + 0.5f) {
        return ::testing::AssertionFailure() << "\"" << name << "\" (" << shown->getFntFile() << ") inks from "
                                             << ink.getMinX() << " to " << ink.getMaxX() << ", past its width from "
                                             << at.x - half << " to " << at.x + half;
    }
    const float boxBottom = sgtest::nodeWorldBox(box).getMinY();
    if (ink.getMinY() < boxBottom - 0.5f) {
        return ::testing::AssertionFailure() << "\"" << name << "\" (" << shown->getFntFile() << ") inks down to "
                                             << ink.getMinY() << ", below its box's edge at " << boxBottom;
    }
    return ::testing::AssertionSuccess();
}

class RecordingDelegate : public KV2BlockEngineDelegate {
public:
    std::vector<std::string> calls;
    std::vector<int> effects;  // blocks whose effects were applied, in order
    std::vector<int> tested;   // blocks whose requirement codes were tested, in order

    bool testBlockCode(KVEBlock2Model* block) override
    {
        tested.push_back(block->getId());
        return true;
    }
    bool testBlockHoldings(KVEBlock2Model*) override { return true; }
    void applyBlockEffects(KVEBlock2Model* block) override { effects.push_back(block->getId()); }
    void scoreDidChange(KVEGameScoreModel* score) override
    {
        calls.push_back("score " + std::to_string(score->getScoreType()));
    }
};

class StoryMap : public KVRegionMap {
public:
    RecordingDelegate* delegate = nullptr;
    int faction = 3;
    // The harness's, not the activity's own (which it would delete).
    CCGGameDb* save = nullptr;
    KV2GameDataModel* data = nullptr;

    CCGGameDb* getGameDb() override { return save; }
    KV2GameDataModel* getGameData() override { return data; }

    // The save's rank rows when a test asks for them; none otherwise.
    bool ranksFromSave = false;
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        if (!ranksFromSave) {
            return nullptr;
        }
        sg::SGArray* ranks = gamedb::readCharacterRanks(*save);
        for (unsigned i = 0; ranks != nullptr && i < ranks->count(); ++i) {
            auto* rank = static_cast<KVECharacterRankModel*>(ranks->objectAtIndex(i));
            if (rank->getFactionId() == factionId) {
                return rank;
            }
        }
        KVECharacterRankModel* blank = KVECharacterRankModel::create();
        blank->setFactionId(factionId);
        return blank;
    }
    void travelToWaypoint(bool) override {}
    // Ship Status asked for, as a screen's panel asks the game.
    int statusOpened = 0;
    void openShipStatus() override { ++statusOpened; }
    // The ship whose crew speaks a dialogue's crew lines; none unless a test
    // sets one (it keeps it alive).
    KVMapShipSprite* figure = nullptr;
    KVMapShipSprite* getShipFigure() override { return figure; }
    KV2BlockEngineDelegate* getBlockEngineDelegate() override { return delegate; }
    int getCurrentFactionId() const override { return faction; }
};

// Open to the cases of the tables, which arrange and read it from outside.
class StoryScreenTest : public sgtest::ScreenTest {
public:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        CCGGameDb* save = databases().save.get();
        exec("DELETE FROM GameData; DELETE FROM GameConfig; DELETE FROM GameState; DELETE FROM GameBlock;"
             "DELETE FROM GameScore; DELETE FROM GameCombatPending;");
        exec("INSERT INTO GameData (_id, turn, money, regionId) VALUES (1, 100, 1000, 1);");
        exec("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        gameData = gamedb::readGameDataModel2(*save, 1);
        gameData->retain();
        standing = KVECharacterRankModel::create();
        standing->retain();
        map.delegate = &delegate;
        map.save = save;
        map.data = gameData;
        host.setGameDb(save);
        host.setDataDb(databases().data.get());
        host.setGameData(gameData);
        host.setRegionMap(&map);
        KVMissionRequests::setGenerator([this](const KVMissionRequest& request) {
            missions.push_back(request);
            return 0;
        });
    }

    void TearDown() override
    {
        map.figure = nullptr;
        if (crewShip != nullptr) {
            crewShip->release();
        }
        KVMissionRequests::setGenerator(nullptr);
        if (gameData != nullptr) {
            gameData->release();
            standing->release();
        }
        sgtest::ScreenTest::TearDown();
    }

    void exec(const std::string& text) { sgtest::ownSql(*databases().save->getDb(), text.c_str()); }
    int sql(const std::string& text) { return databases().save->getDb()->execScalar(text.c_str(), -1); }
    // A row of the static data the shipped file lacks, written as a test's
    // fixture (through the static data's own connection, as the game reads it).
    void dataRow(const std::string& text) { sgtest::ownSql(*databases().data->getDb(), text.c_str()); }

    // The player for the block, pushed alone in a scene as the game does it
    // (without the fade), and entered.
    KVBlockPlayer* play(int blockId)
    {
        KVBlockPlayer* player = KVBlockPlayer::create(&host, blockId, standing);
        if (player == nullptr) {
            return nullptr;
        }
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(player);
        director->pushScene(own);
        frame();
        return player;
    }
    bool playerGone() const { return director->getRunningScene() == scene; }

    // The ship whose crew speaks a dialogue's crew lines: its captain, of
    // the name, with the members given (by id), kept to the test's end.
    KVEGameCharacterModel* shipWithCaptain(const std::string& name, sg::SGDictionary* crew = nullptr)
    {
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setDisplayName(name);
        captain->setFaceId(1);
        captain->setCrewSkinId(1);
        KVMapShipSprite* ship = KVMapShipSprite::create();
        ship->setCaptain(captain);
        if (crew != nullptr) {
            ship->setCrewMembers(crew);
        }
        ship->retain();
        if (crewShip != nullptr) {
            crewShip->release();
        }
        crewShip = ship;
        map.figure = ship;
        return captain;
    }

    RecordingDelegate delegate;
    StoryMap map;
    KVMapGameActivity host;
    KV2GameDataModel* gameData = nullptr;
    KVECharacterRankModel* standing = nullptr;
    std::vector<KVMissionRequest> missions;
    KVMapShipSprite* crewShip = nullptr;
};

}  // namespace storyscreen
