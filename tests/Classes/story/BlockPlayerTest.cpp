#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "missions/KVMissionSource.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGRGBAProtocol.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "render/SGTexture2D.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockQueue.h"
#include "story/KVCinemaRegistry.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"
#include "story/KVStoryLineView.h"
#include "story/cinemas/KVCinemaBase.h"
#include "support/SGRefusalBox.h"

namespace {

using storyscreen::StoryScreenTest;

constexpr int kKeyA = 65;
constexpr int kKeyC = 67;
constexpr int kKeyD = 68;
constexpr int kSpace = 32;

// Higher priorities first; within one priority the heap's own order, not
// the order of arrival.
TEST(BlockQueueTest, PrioritiesThenHeapOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pushed;  // (block, priority)
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"finish last", {{-1, -99}, {5, -1}}, {5, -1}},
        {"four equal after a lower", {{-1, -99}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {1, 2, 4, 3, -1}},
        {"mixed", {{1, 0}, {2, 5}, {3, 0}, {4, 5}, {5, -1}}, {2, 4, 3, 1, 5}},
        {"many equal", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, {1, 3, 6, 7, 5, 2, 4}},
        {"a chosen block behind group members", {{-1, -99}, {1, -1}, {2, 0}, {3, 0}}, {2, 3, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVBlockQueue queue;
        for (auto [block, priority] : c.pushed) {
            queue.push({-1, block, priority, KVBlockEntry::kRunBlock});
        }
        std::vector<int> left;
        while (!queue.empty()) {
            left.push_back(queue.pop().blockId);
        }
        EXPECT_EQ(left, c.left);
    }
}

class BlockPlayerTest : public StoryScreenTest {
public:
    int money() { return sql("SELECT money FROM GameData WHERE _id = 1;"); }
    int state(int type) { return sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(type)); }
    // A block of its own id that shows the dialogue group of that id.
    void dialogueBlock(int id)
    {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 7811;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", eventType = 'DialogEvent', eventId = " +
                std::to_string(id) + ";");
        dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    }
    // The dialogue box of the block, shown and past its first half second
    // (clicks are taken); null when none came up.
    KVEDialogBox* readyDialogue(int blockId)
    {
        KVBlockPlayer* player = play(blockId);
        if (player == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        KVEDialogBox* box = player->getCurrentDialogBox();
        tick(0.6f);
        return box;
    }
    // The box's counter as it reads now.
    static std::string counter(KVEDialogBox* box) { return box->getCounterLabel()->getString(); }
};

// The pre-dialogue comes first; the block runs at the first tick after the
// box has gone; one entry at most every 0.2 s; the finish entry comes last.
TEST_F(BlockPlayerTest, PreDialogueThenTheBlockThenTheFinishOnePerTick)
{
    KVBlockPlayer* player = play(7810);
    ASSERT_NE(player, nullptr);
    tick(0.15f);
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr) << "nothing before the first 0.2 s";
    tick(0.1f);
    KVEDialogBox* box = player->getCurrentDialogBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(counter(box), "1/2");
    tick(1.0f);
    EXPECT_EQ(money(), 1000) << "the block waits for the dialogue";
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(counter(box), "2/2");
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr);
    EXPECT_FALSE(player->isWaiting());
    tick(0.25f);
    EXPECT_EQ(money(), 1050);
    EXPECT_FALSE(playerGone());
    tick(0.25f);
    tick(0.3f);
    EXPECT_TRUE(playerGone());
}

TEST_F(BlockPlayerTest, AFailingBlockShowsNothingAndThePlayerLeavesAtItsFirstTick)
{
    KVBlockPlayer* player = play(7851);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(delegate.effects.empty());
    tick(0.25f);
    tick(0.3f);
    EXPECT_TRUE(playerGone());
    EXPECT_TRUE(delegate.effects.empty());
}

TEST_F(BlockPlayerTest, SpaceIsInertWithoutADialogueBox)
{
    KVBlockPlayer* player = play(7811);
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 3; ++i) {
        typeKey(kSpace);
    }
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr);
    tick(0.8f);
    EXPECT_TRUE(playerGone());
}

struct EventCase {
    const char* name;
    int blockId;
    std::function<void(BlockPlayerTest&)> expect;
    const char* before = "";  // what the block needs of the save
};

// One case per event type, each played through the player on the shipped
// rows; the player always comes back.
TEST_F(BlockPlayerTest, EventTypesAsATable)
{
    using T = BlockPlayerTest;
    auto rows = [](const std::string& q, int expected) {
        return [q, expected](T& t) { EXPECT_EQ(t.sql(q), expected) << q; };
    };
    const std::vector<EventCase> cases = {
        {"ship combat, immediate", 17,
         [](T& t) {
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameCombatPending WHERE combatType = 1 AND combatState = 0 AND "
                             "combatRange = 5 AND hostilityIndex = -100 AND combatShipId > 0;"),
                       1);
             EXPECT_EQ(t.sql("SELECT scoreValue FROM GameScore WHERE scoreType = 15;"), 1);
             EXPECT_EQ(t.delegate.effects, std::vector<int>{17});
         },
         "INSERT INTO GameState (stateType, stateStatus) VALUES (11, 1);"},
        {"ship combat 27 is friendly and waits", 7815,
         rows("SELECT COUNT(*) FROM GameCombatPending WHERE combatType = 1 AND combatState = -1 AND "
              "hostilityIndex = 0;",
              1)},
        {"crew combat", 18,
         [](T& t) {
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameCombatPending WHERE combatType = 2 AND combatTurn = 1 AND "
                             "combatFactionId = 3;"),
                       1);
             EXPECT_EQ(t.sql("SELECT scoreValue FROM GameScore WHERE scoreType = 19;"), 1);
         },
         "INSERT INTO GameCharacter (_id, storyCharacterId) VALUES (900000, 1);"},
        {"walk-in changes nothing", 7811,
         [](T& t) {
             EXPECT_TRUE(t.delegate.effects.empty());
             EXPECT_EQ(t.sql("SELECT turn FROM GameData;"), 100);
         }},
        {"plain event", 7850,
         [](T& t) {
             EXPECT_EQ(t.state(7850), 1);
             EXPECT_EQ(t.delegate.effects, std::vector<int>{7850});
         }},
        {"era event", 23, [](T& t) { EXPECT_EQ(t.delegate.effects, std::vector<int>{23}); }},
        {"recruit without a turn processing still applies its outcomes", 7812,
         [](T& t) { EXPECT_EQ(t.delegate.effects, std::vector<int>{7812}); }},
        {"scripted mission", 7813,
         [](T& t) {
             ASSERT_EQ(t.missions.size(), 1u);
             EXPECT_EQ(t.missions[0].kind, KVMissionRequest::kScripted);
             EXPECT_EQ(t.missions[0].templateId, 1201);
             EXPECT_EQ(t.delegate.effects, std::vector<int>{7813});
         }},
        {"the player's contact's mission without a contact", 7816,
         [](T& t) {
             EXPECT_TRUE(t.missions.empty());
             EXPECT_EQ(t.delegate.effects, std::vector<int>{7816});
         }},
        {"configured mission", 7814,
         [](T& t) {
             ASSERT_EQ(t.missions.size(), 1u);
             EXPECT_EQ(t.missions[0].kind, KVMissionRequest::kConfigured);
             EXPECT_EQ(t.missions[0].templateId, 2);
         }},
        {"a cinema not built yet applies its outcomes", 7821,
         [](T& t) { EXPECT_EQ(t.delegate.effects, std::vector<int>{7821}); }},
        {"group of all: members in column order, the failing one left out", 7855,
         [](T& t) { EXPECT_EQ(t.delegate.effects, (std::vector<int>{7855, 7850, 7852})); }},
        {"group of the first", 19,
         [](T& t) {
             ASSERT_GE(t.delegate.effects.size(), 2u);
             EXPECT_EQ(t.delegate.effects[1], 20);
         }},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.effects.clear();
        missions.clear();
        exec("DELETE FROM GameCombatPending; DELETE FROM GameScore; DELETE FROM GameState;");
        exec(std::string("DELETE FROM GameCharacter WHERE storyCharacterId = 1;") + c.before);
        KVBlockPlayer* player = play(c.blockId);
        ASSERT_NE(player, nullptr);
        // A dialogue a case opens is paged through.
        for (int i = 0; i < 40; ++i) {
            tick(0.6f);
            if (playerGone()) {
                break;
            }
            if (KVEDialogBox* dialog = player->getCurrentDialogBox()) {
                ASSERT_TRUE(pressMatching(dialog, "Skip All",
                                          sgtest::itemWithWord("btn_text_skipall_normal.png")));
            }
        }
        EXPECT_TRUE(playerGone());
        c.expect(*this);
    }
}

TEST_F(BlockPlayerTest, RandomGroupRunsOneQualifyingMember)
{
    KVBlockPlayer* player = play(7856);
    ASSERT_NE(player, nullptr);
    tick(1.2f);
    EXPECT_TRUE(playerGone());
    ASSERT_EQ(delegate.effects.size(), 2u);
    EXPECT_EQ(delegate.effects[0], 7856);
    EXPECT_TRUE(delegate.effects[1] == 7850 || delegate.effects[1] == 7852) << delegate.effects[1];
}

// Clicks and the space bar page the lines and move the counter; clicks
// during the first half second are ignored; Skip all ends it once.
TEST_F(BlockPlayerTest, DialoguePagesByClickAndSpaceAndSkipAll)
{
    KVBlockPlayer* player = play(7859);
    ASSERT_NE(player, nullptr);
    tick(0.25f);
    KVEDialogBox* box = player->getCurrentDialogBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(delegate.effects, std::vector<int>{7859}) << "the outcomes do not wait for the conversation";
    EXPECT_EQ(counter(box), "1/8");
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(counter(box), "1/8") << "not ready yet";
    tick(0.5f);
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(counter(box), "2/8");
    pressKey(kSpace);
    releaseKey(kSpace);
    EXPECT_EQ(counter(box), "3/8");
    for (int i = 0; i < 4; ++i) {
        clickAt(sg::SGPoint(640, 360));
        tick(0.1f);
    }
    EXPECT_EQ(counter(box), "7/8");
    EXPECT_LE(box->view().pageCount(), KVStoryLineView::kMaxPages);
    sg::SGNode* skipMenu = findByTag(player, KVEDialogBox::kSkipAllTag);
    ASSERT_NE(skipMenu, nullptr);
    clickNode(static_cast<sg::SGNode*>(skipMenu->getChildren()->objectAtIndex(0)));
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr);
    EXPECT_FALSE(player->isWaiting());
    tick(0.8f);
    EXPECT_TRUE(playerGone());
}

// A speaker's picture stands in its column at the window's scale, whatever
// its own size; a side that falls silent shrinks to 90 % and slides 20
// points towards its edge, and slides back when it speaks again.
TEST_F(BlockPlayerTest, PortraitsAtTheWindowScaleAndSilentSidesSlide)
{
    const std::string picture = "dialogs/hunter_blade.png";
    auto line = [this](int id, int crewFace, const std::string& png, const std::string& text) {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Dialog2 WHERE _id = 20;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) +
                ", groupId = 99400, useContactFace = 0, useCharacterFace = 0, useDefaultFace = 0, useCrewFace = " +
                std::to_string(crewFace) + ", charRequiredFlag = 0, stateRequired = 0, stateExcluded = 0, pngPath = '" +
                png + "', pngTitle = 'The Blade', diagText = '" + text + "';");
        dataRow("INSERT INTO Dialog2 SELECT * FROM fixture; DROP TABLE fixture;");
    };
    line(99401, 0, picture, "You are a hard captain to find.");
    line(99402, 1, "", "Not hard enough, it seems.");
    line(99403, 0, picture, "Hard enough to be worth the price.");
    dialogueBlock(99400);
    shipWithCaptain("Captain Vale");

    KVEDialogBox* box = readyDialogue(99400);
    ASSERT_NE(box, nullptr);
    const KVStoryLineView& view = box->view();
    const float w = director->getWinSize().width;
    const float s = static_cast<int>(w) / 3 < 432 ? static_cast<float>(static_cast<int>(w) / 3) / 432.0f : 1.0f;
    auto* right = dynamic_cast<sg::SGSprite*>(view.rightPortrait());
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(right->getScale(), s) << "drawn at the window's scale";
    EXPECT_FLOAT_EQ(right->getTextureRect().size.width, 192.0f) << "the whole picture";
    EXPECT_FLOAT_EQ(right->getTextureRect().size.height, 256.0f);
    const float rightAt = view.rightColumn()->getPositionX();
    const float leftAt = view.leftColumn()->getPositionX();

    clickAt(sg::SGPoint(w / 2, 360));
    tick(0.5f);
    ASSERT_NE(view.leftPortrait(), nullptr) << "the captain speaks on the left";
    EXPECT_FLOAT_EQ(view.leftPortrait()->getScale(), s);
    EXPECT_FLOAT_EQ(view.rightColumn()->getPositionX(), rightAt + 20.0f);
    EXPECT_FLOAT_EQ(view.rightColumn()->getScale(), 0.9f * s);

    clickAt(sg::SGPoint(w / 2, 360));
    tick(0.5f);
    EXPECT_FLOAT_EQ(view.rightColumn()->getPositionX(), rightAt) << "back when it speaks again";
    EXPECT_FLOAT_EQ(view.rightColumn()->getScale(), s);
    EXPECT_FLOAT_EQ(view.leftColumn()->getPositionX(), leftAt - 20.0f);
    EXPECT_FLOAT_EQ(view.leftColumn()->getScale(), 0.9f * s);
}

// A contact who speaks shows its picture whole at the dialogue's scale:
// nothing of it is cut away, and it stands inside the speaker's frame.
TEST_F(BlockPlayerTest, AContactSpeaksWithItsWholePicture)
{
    exec("INSERT INTO GameContact (contactId, storyContactId, faceId, displayName, characterKnows) "
         "VALUES (1, 99500, 5000, 'Lady Orla', 1);");
    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Dialog2 WHERE _id = 20;");
    dataRow("UPDATE fixture SET _id = 99501, groupId = 99500, useContactFace = 99500, useCharacterFace = 0, "
            "useDefaultFace = 0, useCrewFace = 0, charRequiredFlag = 0, stateRequired = 0, stateExcluded = 0, "
            "diagText = 'The court remembers your name, Captain.';");
    dataRow("INSERT INTO Dialog2 SELECT * FROM fixture; DROP TABLE fixture;");
    dialogueBlock(99500);

    KVEDialogBox* box = readyDialogue(99500);
    ASSERT_NE(box, nullptr);
    const KVStoryLineView& view = box->view();
    auto* picture = dynamic_cast<sg::SGSprite*>(view.rightPortrait());
    ASSERT_NE(picture, nullptr) << "the contact speaks on the right";
    ASSERT_NE(picture->getTexture(), nullptr);
    const float w = director->getWinSize().width;
    const float s = static_cast<int>(w) / 3 < 432 ? static_cast<float>(static_cast<int>(w) / 3) / 432.0f : 1.0f;
    const sg::SGSize file = picture->getTexture()->getContentSize();
    EXPECT_FLOAT_EQ(file.width, 380.0f) << "the contact's picture is the court frame's window";
    EXPECT_FLOAT_EQ(file.height, 382.0f);
    EXPECT_FLOAT_EQ(picture->getTextureRect().origin.x, 0.0f) << "nothing cut away";
    EXPECT_FLOAT_EQ(picture->getTextureRect().origin.y, 0.0f);
    EXPECT_FLOAT_EQ(picture->getTextureRect().size.width, file.width);
    EXPECT_FLOAT_EQ(picture->getTextureRect().size.height, file.height);
    EXPECT_FLOAT_EQ(picture->getContentSize().width, file.width);
    EXPECT_FLOAT_EQ(picture->getContentSize().height, file.height);
    EXPECT_FLOAT_EQ(picture->getScale(), s) << "at the dialogue's scale";
    // Within the frame drawn round it, and the panel behind it wholly under it.
    const sg::SGRect face = picture->boundingBox();
    for (sg::SGNode* part : {view.rightBoxFrame(), view.rightBackground()}) {
        ASSERT_NE(part, nullptr);
        const sg::SGRect box = part->boundingBox();
        const bool frame = part == view.rightBoxFrame();
        const sg::SGRect& outer = frame ? box : face;
        const sg::SGRect& inner = frame ? face : box;
        EXPECT_GE(inner.getMinX(), outer.getMinX() - 0.5f) << (frame ? "in the frame" : "the panel under it");
        EXPECT_LE(inner.getMaxX(), outer.getMaxX() + 0.5f) << (frame ? "in the frame" : "the panel under it");
        EXPECT_GE(inner.getMinY(), outer.getMinY() - 0.5f) << (frame ? "in the frame" : "the panel under it");
        EXPECT_LE(inner.getMaxY(), outer.getMaxY() + 0.5f) << (frame ? "in the frame" : "the panel under it");
    }
}

// Four pages at most stay on the screen, the earlier three dimmed to 156, 128
// and 98; each new line sends them up by its own height and gap, 150 points
// at least, and a long line followed by a short one still stands clear of it.
TEST_F(BlockPlayerTest, EarlierLinesStackFourDeepAndClearOfEachOther)
{
    auto line = [this](int id, const std::string& text) {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Dialog2 WHERE _id = 20;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", groupId = 99200, diagText = '" + text + "';");
        dataRow("INSERT INTO Dialog2 SELECT * FROM fixture; DROP TABLE fixture;");
    };
    line(99201,
         "We have watched your ship since it crossed the rim, Captain, and we know what it carries. The council will "
         "not ask twice: hand over the charter, the logs of your last three jumps and the names of every passenger "
         "you took aboard at the dockside, and you may leave this system with your hull and your crew whole.");
    line(99202, "Refuse, and the picket at the gate will have its orders.");
    line(99203, "Well?");
    line(99204, "The herald waits.");
    line(99205, "So do we.");
    dialogueBlock(99200);

    KVEDialogBox* box = readyDialogue(99200);
    ASSERT_NE(box, nullptr);
    const uint8_t dimmed[] = {255, 156, 128, 98};
    for (int shown = 1; shown <= 5; ++shown) {
        SCOPED_TRACE("line " + std::to_string(shown));
        sg::SGArray* pages = box->view().pages();
        ASSERT_EQ(pages->count(), static_cast<unsigned>(std::min(shown, 4)));
        std::vector<sg::SGRect> boxes;
        for (unsigned i = 0; i < pages->count(); ++i) {
            auto* page = static_cast<sg::SGNode*>(pages->objectAtIndex(i));
            auto* ground = dynamic_cast<sg::SGRGBAProtocol*>(page->getChildByTag(KVStoryLineView::kBackgroundTag));
            auto* text = dynamic_cast<sg::SGRGBAProtocol*>(page->getChildByTag(KVStoryLineView::kTextTag));
            ASSERT_TRUE(ground != nullptr && text != nullptr);
            EXPECT_EQ(ground->getOpacity(), dimmed[i]) << "page " << i;
            EXPECT_EQ(text->getOpacity(), dimmed[i]) << "page " << i;
            const sg::SGRect drawn = page->getChildByTag(KVStoryLineView::kBackgroundTag)->boundingBox();
            boxes.emplace_back(drawn.getMinX() + page->getPositionX(), drawn.getMinY() + page->getPositionY(),
                               drawn.size.width, drawn.size.height);
            // Every page but the long first line went up by the step of
            // the page that came after it.
            if (i > 0 && shown - static_cast<int>(i) != 1) {
                auto* newer = static_cast<sg::SGNode*>(pages->objectAtIndex(i - 1));
                const int step = static_cast<int>(newer->getContentSize().height + 20.0f);
                EXPECT_FLOAT_EQ(page->getPositionY() - newer->getPositionY(), static_cast<float>(std::max(step, 150)))
                    << "page " << i;
            }
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t k = i + 1; k < boxes.size(); ++k) {
                EXPECT_LE(boxes[i].getMaxY(), boxes[k].getMinY()) << "page " << i << " over page " << k;
            }
        }
        if (shown < 5) {
            clickAt(sg::SGPoint(640, 360));
            tick(0.5f);
        }
    }
}

// The dialogue at the design size that a window of 1280 x 720 and one of
// 1600 x 900 both lay out at.
class DialogueAtGameSizeTest : public sgtest::AtDesignSize<BlockPlayerTest> {};

// A speaker's name the player gave, as long as a rename takes, of the widest
// letters in one word or two, or of everyday letters, stands under its
// portrait within the name's 300 points and inside the portrait's box: a crew
// member's on the right and the captain's on the left.
TEST_F(DialogueAtGameSizeTest, ALongNameStandsUnderItsPortraitWithinItsWidth)
{
    constexpr int kOfficerStoryId = 99601;
    auto line = [this](int id, const std::string& speaker, const std::string& text) {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Dialog2 WHERE _id = 20;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) +
                ", groupId = 99600, useContactFace = 0, useDefaultFace = 0, charRequiredFlag = 0, stateRequired = 0, "
                "stateExcluded = 0, pngPath = '', " + speaker + ", diagText = '" + text + "';");
        dataRow("INSERT INTO Dialog2 SELECT * FROM fixture; DROP TABLE fixture;");
    };
    line(99601, "useCrewFace = 0, useCharacterFace = " + std::to_string(kOfficerStoryId), "The gate is open.");
    line(99602, "useCrewFace = 1, useCharacterFace = 0", "Then we go through.");
    dialogueBlock(99600);
    KVEGameCharacterModel* officer = KVEGameCharacterModel::create();
    officer->setGameCharacterId(2);
    officer->setCrewTypeId(2);
    officer->setStoryCharacterId(kOfficerStoryId);
    officer->setFaceId(2);
    officer->setCrewSkinId(2);
    sg::SGDictionary* crew = sg::SGDictionary::create();
    crew->setObject(officer, 2);
    KVEGameCharacterModel* captain = shipWithCaptain("", crew);

    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        captain->setDisplayName(name);
        officer->setDisplayName(name);
        KVEDialogBox* box = readyDialogue(99600);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(storyscreen::speakerNameWithinItsWidth(box->view().rightName(), box->view().rightBoxFrame(), name)) << "the officer's";
        clickAt(sg::SGPoint(871, 490));
        tick(0.5f);
        EXPECT_TRUE(storyscreen::speakerNameWithinItsWidth(box->view().leftName(), box->view().leftBoxFrame(), name)) << "the captain's";
        clickAt(sg::SGPoint(871, 490));
        tick(1.3f);
        EXPECT_TRUE(playerGone());
    }
}

// A choice of three qualifying blocks (the failing member left out): the
// keys beyond the options do nothing, C picks the third. The pick plays as
// it was offered: its requirements (some of which write) were tested once,
// as the choice was offered.
TEST_F(BlockPlayerTest, ChoiceBoxTakesAKeyAndRunsTheChosenBlock)
{
    KVBlockPlayer* player = play(7857);
    ASSERT_NE(player, nullptr);
    tick(0.25f);
    tick(0.3f);
    auto* box = dynamic_cast<KVESelectBlockBox*>(
        director->getRunningScene()->getChildren() != nullptr && director->getRunningScene()->getChildrenCount() > 0
            ? director->getRunningScene()->getChildren()->objectAtIndex(0)
            : nullptr);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getOptions()->count(), 3u);
    typeKey(kKeyD);
    EXPECT_EQ(director->getRunningScene()->getChildren()->objectAtIndex(0), box) << "no fourth option";
    typeKey(kKeyC);
    frame();
    tick(0.6f);
    EXPECT_EQ(money(), 990);
    const std::vector<int>& tested = delegate.tested;
    EXPECT_EQ(std::count(tested.begin(), tested.end(), 7852), 1) << "the pick was tested as it was offered only";
    tick(0.8f);
    EXPECT_TRUE(playerGone());
}

// A click on an option chooses it as a key does.
TEST_F(BlockPlayerTest, ChoiceBoxTakesAClickOnAnOption)
{
    KVBlockPlayer* player = play(7857);
    ASSERT_NE(player, nullptr);
    tick(0.6f);
    auto* box = dynamic_cast<KVESelectBlockBox*>(director->getRunningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(box, nullptr);
    // Option 1 (the second) sits at the bottom centre.
    clickAt(sg::SGPoint(640, 180));
    tick(0.6f);
    EXPECT_EQ(state(7850), 1) << "the second option ran";
    tick(0.8f);
    EXPECT_TRUE(playerGone());
}

// "< CHOOSE >" stands centred on its toast in the middle of the window,
// clear of the options to its left and right.
TEST_F(BlockPlayerTest, TheChoiceHeadingStandsCentredOnItsToast)
{
    KVBlockPlayer* player = play(7857);
    ASSERT_NE(player, nullptr);
    tick(0.6f);
    auto* box = dynamic_cast<KVESelectBlockBox*>(director->getRunningScene()->getChildren()->objectAtIndex(0));
    ASSERT_NE(box, nullptr);
    sg::SGLabelBMFont* heading = nullptr;
    sg::SGNode* toast = nullptr;
    sg::SGArray* children = box->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(child); label != nullptr &&
                                                                  std::string(label->getString()) == "< CHOOSE >") {
            heading = label;
        } else if (child->getContentSize().width == 420.0f && child->getContentSize().height == 120.0f) {
            toast = child;
        }
    }
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(toast, nullptr);
    const sg::SGRect text = heading->boundingBox();
    const sg::SGRect panel = toast->boundingBox();
    const float middle = box->getContentSize().width / 2;
    EXPECT_NEAR(text.getMidX(), middle, 1.0f);
    EXPECT_GE(text.getMinX(), panel.getMinX());
    EXPECT_LE(text.getMaxX(), panel.getMaxX());
    EXPECT_LT(text.getMinY(), panel.getMaxY()) << "written on the toast";
}

// A dialogue option of a relaunching group brings the choice back after it.
TEST_F(BlockPlayerTest, ADialogueChoiceOfARelaunchingGroupOffersTheChoiceAgain)
{
    KVBlockPlayer* player = play(7857);
    ASSERT_NE(player, nullptr);
    tick(0.6f);
    typeKey(kKeyA);
    frame();
    tick(1.2f);
    KVEDialogBox* box = player->getCurrentDialogBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(pressMatching(box, "Skip All", sgtest::itemWithWord("btn_text_skipall_normal.png")));
    tick(0.6f);
    EXPECT_NE(dynamic_cast<KVESelectBlockBox*>(director->getRunningScene()->getChildren()->objectAtIndex(0)),
              nullptr);
    EXPECT_EQ(delegate.effects, (std::vector<int>{7857, 7853, 7857}));
}

// Damaged rows: a dialogue group with no line, a choice with no qualifying
// member, an unknown event type and a group member that is no block. Each is
// passed over and the player goes on to its end.
TEST_F(BlockPlayerTest, DamagedRowsLeaveThePlayerRunning)
{
    // Copies of shipped rows (every column 0 unless changed) made damaged.
    auto block = [this](int id, const char* type, int eventId, int gold) {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 7811;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", eventType = '" + type + "', eventId = " +
                std::to_string(eventId) + ", postGold = " + std::to_string(gold) + ";");
        dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    };
    auto group = [this](int id, int mode, int first, int second) {
        dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM BlockGroup WHERE _id = 3;");
        dataRow("UPDATE fixture SET _id = " + std::to_string(id) + ", runMultiple = " + std::to_string(mode) +
                ", block1 = " + std::to_string(first) + ", block2 = " + std::to_string(second) + ", block3 = 0;");
        dataRow("INSERT INTO BlockGroup SELECT * FROM fixture; DROP TABLE fixture;");
    };
    block(9901, "DialogEvent", 99001, 5);
    block(9902, "BlockGroupEvent", 9903, 7);
    block(9904, "NoSuchEvent", 0, 11);
    block(9905, "BlockGroupEvent", 9904, 0);
    block(9906, "CrewCombatEvent", 99906, 13);
    block(9907, "ShipCombatEvent", 99907, 17);
    block(9908, "BlockGroupEvent", 99908, 19);
    group(9903, 1, 7851, 0);
    group(9904, 2, 99999, 7850);
    struct Case {
        const char* name;
        int blockId;
        int moneyAfter;
    };
    const std::vector<Case> cases = {
        {"empty dialogue group", 9901, 1005},
        {"choice without an option", 9902, 1012},
        {"unknown event type", 9904, 1012},
        {"a member that is no block", 9905, 1012},
        // A combat or group row that is missing sets up nothing, and the
        // block's own outcomes are still applied.
        {"no crew combat row", 9906, 1025},
        {"no ship combat row", 9907, 1042},
        {"no group row", 9908, 1061},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVBlockPlayer* player = play(c.blockId);
        ASSERT_NE(player, nullptr);
        tick(0.25f);
        EXPECT_FALSE(player->isWaiting());
        EXPECT_EQ(player->getCurrentDialogBox(), nullptr);
        tick(0.8f);
        EXPECT_TRUE(playerGone());
        EXPECT_EQ(money(), c.moneyAfter);
    }
    EXPECT_EQ(state(7850), 1) << "the good member of the damaged group ran";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "no fight against a missing row";
}

// A landed zone as the block player knows it: a hub's delegate that is
// also where the missions of its contacts start.
class StubZone : public KVZoneDelegate, public KVMissionSource {
public:
    void onServiceClosed() override {}
    void onServiceOpened(sg::SGNode*) override {}
    void refreshZoneHeader() override {}
    void addLogEntry(KVEShipsLogModel*) override {}
    bool startPendingCombat() override { return false; }
    std::string zoneImagePath() override { return std::string(); }
    KVEMapZoneModel* missionSourceZone() override { return nullptr; }
    KVEMapPlanetModel* missionSourcePlanet() override { return nullptr; }
};

// The missions the player's contact gives are asked from the zone the
// player plays in, so that the mission factory keeps them off its planet;
// a player outside a zone asks from nowhere.
TEST_F(BlockPlayerTest, AContactsMissionIsAskedFromTheZoneThePlayerPlaysIn)
{
    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 7816;");
    dataRow("UPDATE fixture SET _id = 9911, eventId = 7777;");
    dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    StubZone zone;
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setId(77);
    contact->retain();  // across the frames of every case
    struct Case {
        const char* name;
        int blockId;
        bool inZone;
        int templateId;
    } cases[] = {
        {"a favour, in a zone", 7816, true, 9031},
        {"any other mission, in a zone", 9911, true, 7777},
        {"a favour, outside a zone", 7816, false, 9031},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missions.clear();
        KVBlockPlayer* player = c.inZone ? KVBlockPlayer::create(&zone, contact, &host, c.blockId, standing)
                                         : KVBlockPlayer::create(nullptr, contact, &host, c.blockId, standing);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getZoneDelegate(), c.inZone ? &zone : nullptr);
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(player);
        director->pushScene(own);
        frame();
        tick(0.25f);
        tick(0.8f);
        EXPECT_TRUE(playerGone());
        ASSERT_EQ(missions.size(), 1u);
        EXPECT_EQ(missions[0].templateId, c.templateId);
        EXPECT_EQ(missions[0].issuerContactId, 77);
        EXPECT_EQ(missions[0].zone, c.inZone ? static_cast<KVMissionSource*>(&zone) : nullptr);
    }
    contact->release();
}

// A crew combat of no faction of its own fights the local one: inside a
// landed zone the zone's faction, on the map the current location's.
TEST_F(BlockPlayerTest, ACrewCombatOfTheLocalFactionTakesTheZonesFaction)
{
    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM BlockCrewCombat WHERE _id = "
            "(SELECT eventId FROM Block2 WHERE _id = 18);");
    dataRow("UPDATE fixture SET _id = 9912, factionId = -1;");
    dataRow("INSERT INTO BlockCrewCombat SELECT * FROM fixture; DROP TABLE fixture;");
    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 18;");
    dataRow("UPDATE fixture SET _id = 9912, eventId = 9912, preDialogId = 0;");
    dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    exec("INSERT INTO GameCharacter (_id, storyCharacterId) VALUES (900000, 1);");  // the block asks for him
    StubZone zone;
    KVEMapZoneModel* zoneRow = KVEMapZoneModel::create();
    zoneRow->setFactionId(6);
    zone.setMapZone(zoneRow);
    map.faction = 3;
    for (bool inZone : {true, false}) {
        SCOPED_TRACE(inZone ? "in a zone" : "on the map");
        exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter;");
        KVBlockPlayer* player = KVBlockPlayer::create(inZone ? &zone : nullptr, &host, 9912, standing);
        ASSERT_NE(player, nullptr);
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(player);
        director->pushScene(own);
        frame();
        tick(0.25f);
        tick(0.8f);
        EXPECT_TRUE(playerGone());
        EXPECT_EQ(sql("SELECT combatFactionId FROM GameCombatPending WHERE combatType = 2;"), -1);
        EXPECT_GT(sql("SELECT COUNT(*) FROM GameCombatCharacter;"), 0);
        EXPECT_EQ(sql("SELECT COUNT(DISTINCT c.factionId) FROM GameCharacter c JOIN GameCombatCharacter p "
                      "ON p.gameCharacterId = c._id;"),
                  1);
        EXPECT_EQ(sql("SELECT c.factionId FROM GameCharacter c JOIN GameCombatCharacter p "
                      "ON p.gameCharacterId = c._id LIMIT 1;"),
                  inZone ? 6 : 3);
    }
}

// An error half-way through a block's outcomes undoes all of them; the
// player tells it with the save's reason in a box that stays until its
// Continue, and leaves once it is closed.
TEST_F(BlockPlayerTest, AFailingOutcomeIsRolledBackWhole)
{
    exec("DROP TABLE GameBlockPlanet;");
    KVBlockPlayer* player = play(7850);
    ASSERT_NE(player, nullptr);
    // Read after its scene goes.
    const sg::SGHeld heldPlayer(player);
    tick(0.25f);
    EXPECT_EQ(state(7850), 0) << "the state written before the failure is undone";
    const std::string told = sgtest::refusalBoxOn(player);
    EXPECT_NE(told.find("Not recorded "), std::string::npos) << told;
    EXPECT_NE(told.find("That could not be recorded and did not happen. The save " + databases().save->getDb()->path() +
                        " could not be read or written ("),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("no such table: GameBlockPlanet"), std::string::npos) << "the save's reason: " << told;
    clickAt(sg::SGPoint(5.0f, 5.0f));
    tick(3.5f);
    EXPECT_EQ(sgtest::refusalBoxOn(player), told) << "a click beside the box leaves it";
    EXPECT_FALSE(playerGone()) << "held while the refusal is read";
    ASSERT_TRUE(sgtest::closeRefusalBox(player, [this] { frame(); }));
    tick(0.8f);
    EXPECT_TRUE(playerGone());
}

}  // namespace

namespace {

// The doctor and the negotiator: the best at the skill, never the captain;
// an officer must be beaten by more than 3; a tie keeps the earlier member.
TEST(StorySpeakerTest, BestAtSkillAsATable)
{
    struct Member {
        int crewType;
        int skill;
    };
    struct Case {
        const char* name;
        std::vector<Member> crew;
        int pick;  // index into crew, -1 for none
    };
    const std::vector<Case> cases = {
        {"no crew", {}, -1},
        {"the captain alone", {{1, 9}}, -1},
        {"the best crew member", {{1, 9}, {3, 2}, {3, 5}}, 2},
        {"a tie keeps the earlier", {{3, 4}, {3, 4}}, 0},
        {"an officer needs beating by more than 3", {{2, 4}, {3, 7}}, 0},
        {"by 4 is enough", {{2, 4}, {3, 8}}, 1},
        {"an officer without the skill gets no bonus", {{2, 0}, {3, 1}}, 1},
        {"a member at 0 is still a pick", {{3, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGArray* crew = sg::SGArray::create();
        for (const Member& m : c.crew) {
            KVEGameCharacterModel* member = KVEGameCharacterModel::create();
            member->setCrewTypeId(m.crewType);
            member->setOwnSkill(13, m.skill);
            crew->addObject(member);
        }
        KVEGameCharacterModel* pick = KVStoryLineView::bestAtSkill(crew, 13);
        if (c.pick < 0) {
            EXPECT_EQ(pick, nullptr);
        } else {
            EXPECT_EQ(pick, crew->objectAtIndex(static_cast<unsigned>(c.pick)));
        }
    }
}

}  // namespace
