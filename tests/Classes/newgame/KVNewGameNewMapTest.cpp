// The new-map dialog driven as a player would: steppers, paste, Create.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "Classes/newgame/RecordingProfile.h"
#include "db/coredb/KV2CoreDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "extensions/SGScale9Sprite.h"
#include "input/SGIMEDispatcher.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVECheckbox.h"
#include "ui/KVHover.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVNewGameNewMap.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "nodes/SGScene.h"
#include "support/SGNameField.h"
#include "support/SGScreenHarness.h"

namespace {

using newgametest::RecordingProfile;

// Each test opens the dialog in a scene of its own, pushed over the fixture's scene, and works it
// through its drawn buttons, typed keys and a clipboard that is a plain string here. The outcome
// is read from the labels and from settings(), and after Create also from the profile database and
// the calls recorded by the delegate. The clipboard reader belongs to the dialog's class and not
// to one dialog, so SetUp puts it in and TearDown has to take it out.
class KVNewGameNewMapTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        // The lambda reads the member when it is called, not when it is set, so a test can change
        // the clipboard after opening the dialog and the next paste sees the new text.
        KVNewGameNewMap::setClipboardReader([this] { return clipboard; });
    }
    void TearDown() override
    {
        // The reader holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        KVNewGameNewMap::setClipboardReader({});
        ScreenTest::TearDown();
    }

    // The dialog gets its own scene because closing it ends that scene: after Back, the fixture's
    // scene must be the running one again. The delegate is set before the first frame.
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
    // Finds a button by tag and presses it where it is drawn. A failed ASSERT leaves this helper
    // only, so the test goes on and its next check fails as well.
    void press(KVNewGameNewMap* dialog, int tag)
    {
        auto* item = dynamic_cast<sg::SGMenuItem*>(findByTag(dialog, tag));
        ASSERT_NE(item, nullptr) << "button " << tag;
        ASSERT_TRUE(pressDrawn(item, "button " + std::to_string(tag)));
        frame();
    }

    RecordingProfile profile;
    // Empty until a test fills it, and read anew by each paste.
    std::string clipboard;
};

// Every node below root (root included) for which the test holds, depth first.
template <typename Test>
std::vector<sg::SGNode*> nodesWhere(sg::SGNode* root, Test test)
{
    std::vector<sg::SGNode*> found;
    // A node is added before its children and siblings keep their order, so front() of the result
    // is the first match from the top of the tree.
    if (test(root)) {
        found.push_back(root);
    }
    sg::SGArray* children = root->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        for (sg::SGNode* node : nodesWhere(static_cast<sg::SGNode*>(children->objectAtIndex(i)), test)) {
            found.push_back(node);
        }
    }
    return found;
}

TEST_F(KVNewGameNewMapTest, StepperLimitsPlayTheRefusal)
{
    KVNewGameNewMap* dialog = openDialog();
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kQuadrantLabelTag), "30 Quadrants");
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kDensityLabelTag), "Packed Density");
    // Cleared so that the list compared below holds the effects of the two density presses and
    // nothing from opening the dialog.
    clearPlayedEffects();
    press(dialog, KVNewGameNewMap::kDenserTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kDensityLabelTag), "Maximum Density");
    press(dialog, KVNewGameNewMap::kDenserTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kDensityLabelTag), "Maximum Density");
    // The step that was taken plays 1, and the one refused at the densest setting plays 24.
    EXPECT_EQ(playedEffects(), (std::vector<int>{1, 24}));
    // Going from 30 to 70 takes 40 presses even in steps of one, so 45 run past the top and the
    // last of them are refused.
    for (int i = 0; i < 45; ++i) {
        press(dialog, KVNewGameNewMap::kMoreTag);
    }
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kQuadrantLabelTag), "70 Quadrants");
    EXPECT_EQ(playedEffects().back(), 24);

    // Back closes the wizard's map list too, and the dialog's scene.
    pressBack();
    // Gives the closing time to finish before the running scene is looked at.
    tick(0.5f);
    EXPECT_EQ(profile.calls, std::vector<std::string>{"close list"});
    EXPECT_EQ(director->getRunningScene(), scene);
}

TEST_F(KVNewGameNewMapTest, APastedSeedMakesItsMapOnCreate)
{
    KVNewGameNewMap* dialog = openDialog();
    // The count serves three times: in the dialog's proposed name, in the check that one map was
    // added, and in working out the new map's id.
    const int before = databases().profile->countMaps();
    // This text is not taken as a seed, and the label must show the blank pattern instead of the
    // pasted text.
    clipboard = "kv-v01-055-4-1";
    press(dialog, KVNewGameNewMap::kPasteTag);
    // The backslash splits two question marks that stand before a hyphen; together the three would
    // be a trigraph for ~ in compilers that still replace them. The string itself holds plain
    // question marks.
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kSeedLabelTag), "kv-v01-?\?-?-????????");

    clipboard = "kv-v01-20-6-77";
    press(dialog, KVNewGameNewMap::kPasteTag);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kSeedLabelTag), "kv-v01-20-6-77");
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kQuadrantLabelTag), "20 Quadrants");
    // The settings follow the pasted seed: v01 turns the second generator version off, just as 20
    // sets the quadrants.
    EXPECT_FALSE(dialog->settings().usesVersion2());
    // The generator box shows version 1 with its empty button.
    const std::vector<sg::SGNode*> boxes =
        nodesWhere(dialog, [](sg::SGNode* node) { return dynamic_cast<KVECheckbox*>(node) != nullptr; });
    ASSERT_EQ(boxes.size(), 1U);
    auto* generator = static_cast<KVECheckbox*>(boxes[0]);
    EXPECT_FALSE(generator->isChecked());
    EXPECT_TRUE(generator->getUncheckedMenu()->isVisible());
    EXPECT_FALSE(generator->getCheckedMenu()->isVisible());

    // The map is named through the name label.
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kNameLabelTag), "Map " + std::to_string(before));
    press(dialog, KVNewGameNewMap::kRenameTag);
    // The proposed name ends in the map count, a single digit here, so one backspace and a 9 turn
    // a name such as Map 2 into Map 9.
    typeKey(8);  // backspace
    typeKey('9');
    typeKey(KVNewGameNewMap::kEnterKey);
    EXPECT_FALSE(dialog->isTextEntryActive());
    EXPECT_EQ(dialog->settings().mapName(), "Map 9");

    press(dialog, KVNewGameNewMap::kCreateTag);
    // ASSERT, because the checks below read the new map by an id that only makes sense if exactly
    // one map was added.
    ASSERT_EQ(databases().profile->countMaps(), before + 1);
    // Past the map file of the test's save, which the profile has no row for.
    const int id = std::max(before, sgtest::ScreenDatabases::kMapId) + 1;
    EXPECT_EQ(databases().profile->readMap(id)->getName(), "Map 9");
    EXPECT_EQ(databases().profile->readMap(id)->getMapSeed(), "kv-v01-20-6-77");
    // The order matters: the new map is chosen first and the list opened after it.
    EXPECT_EQ(profile.calls, (std::vector<std::string>{"chosen " + std::to_string(id), "open list"}));
    EXPECT_EQ(databases().profile->getDb()->execScalar(
                  "SELECT optionValue FROM Option WHERE optionKey = 25 AND optionGroup = 0;", -1),
              1);
    // Create also stores its settings as options. This one holds 20, the quadrants of the pasted
    // seed, and not the 30 the dialog opened with.
    EXPECT_EQ(databases().profile->getDb()->execScalar(
                  "SELECT optionValue FROM Option WHERE optionKey = 23 AND optionGroup = 0;", -1),
              20);
    tick(0.5f);
}

}  // namespace

namespace {


// Finds a sprite by the picture it shows, for widgets looked up without a tag. If the frame is not
// in the cache, no node matches and the result is null, so a missing image fails the caller's null
// check.
sg::SGNode* spriteShowing(sg::SGNode* root, const char* frameName)
{
    sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    const std::vector<sg::SGNode*> found = nodesWhere(root, [frame](sg::SGNode* node) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(node);
        return frame != nullptr && sprite != nullptr && sprite->isFrameDisplayed(frame);
    });
    return found.empty() ? nullptr : found.front();
}

TEST_F(KVNewGameNewMapTest, WidgetsStandWhereTheLayoutPutsThem)
{
    KVNewGameNewMap* dialog = openDialog();
    // A 1280 x 720 window: W/2 640, W/5 256, W - W/5 1024, Y0 468.
    sg::SGNode* content = findByTag(dialog, KVNewGameNewMap::kSeedLabelTag)->getParent();
    // The content node sits at (0, 0) in the dialog, so positions under either parent can be read
    // in the same window coordinates.
    ASSERT_EQ(content->getParent(), dialog);
    EXPECT_POINT_EQ(content->getPosition(), sg::SGPoint(0, 0));
    std::vector<sg::SGNode*> menus502 = findAllByTag(dialog, KVNewGameNewMap::kRenameMenuTag);
    ASSERT_EQ(menus502.size(), 2U) << "the rename and the paste menus";
    if (menus502[0]->getParent() != dialog) {
        std::swap(menus502[0], menus502[1]);
    }
    // Two nodes share this tag and are told apart by the order they are found in: the first must
    // be the density text at height 340, the second the generator note at 128.
    const std::vector<sg::SGNode*> tagged518 = findAllByTag(dialog, KVNewGameNewMap::kDensityTextTag);
    ASSERT_EQ(tagged518.size(), 2U) << "the density text and the generator note";
    // The bar is recognised by its class and its width of 532, and the count of one makes sure
    // that nothing else fits that description.
    const std::vector<sg::SGNode*> bars = nodesWhere(dialog, [](sg::SGNode* node) {
        return dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr && node->getContentSize().width == 532;
    });
    ASSERT_EQ(bars.size(), 1U) << "the bottom bar";
    const std::vector<sg::SGNode*> checkboxes =
        nodesWhere(dialog, [](sg::SGNode* node) { return dynamic_cast<KVECheckbox*>(node) != nullptr; });
    ASSERT_EQ(checkboxes.size(), 1U);

    struct Case {
        const char* name;
        sg::SGNode* node;
        sg::SGNode* parent;
        sg::SGPoint position;
    };
    // Heights in the content are offsets from Y0 = 468. The seed label is at 468 + 213 = 681, the
    // quadrant label at 468 + 270 = 738, the density buttons at 468 - 80 = 388, and the checkbox
    // at 256 - 160 = 96 across and 468 - 310 = 158 up.
    const Case cases[] = {
        {"name label", findByTag(dialog, KVNewGameNewMap::kNameLabelTag), dialog, {640, 118}},
        {"bottom bar", bars[0], dialog, {640, 50}},
        {"bottom menu", findByTag(dialog, KVNewGameNewMap::kBottomMenuTag), dialog, {640, 50}},
        {"seed box", spriteShowing(dialog, "textarea_bg8.png"), content, {1024, 633}},
        {"seed label", findByTag(dialog, KVNewGameNewMap::kSeedLabelTag), content, {1024, 681}},
        {"quadrant buttons", findByTag(dialog, KVNewGameNewMap::kFewerTag)->getParent(), content, {256, 638}},
        {"quadrant label", findByTag(dialog, KVNewGameNewMap::kQuadrantLabelTag), content, {256, 738}},
        {"quadrant text", findByTag(dialog, KVNewGameNewMap::kQuadrantTextTag), content, {256, 606}},
        {"density buttons", findByTag(dialog, KVNewGameNewMap::kSparserTag)->getParent(), content, {256, 388}},
        {"density label", findByTag(dialog, KVNewGameNewMap::kDensityLabelTag), content, {256, 498}},
        {"density text", tagged518[0], content, {256, 340}},
        {"generator checkbox", checkboxes[0], content, {96, 158}},
        {"generator note", tagged518[1], content, {256, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        // A position counts from the parent, so it says nothing unless the parent is the expected
        // one too.
        EXPECT_EQ(c.node->getParent(), c.parent);
        EXPECT_POINT_EQ(c.node->getPosition(), c.position);
    }
    // With the anchor in the middle of the top edge, the bar hangs down from height 50 instead of
    // being centred on it.
    EXPECT_POINT_EQ(bars[0]->getAnchorPoint(), sg::SGPoint(0.5f, 1));
}

TEST_F(KVNewGameNewMapTest, CreateExplainsItselfAndCarriesItsCaption)
{
    KVNewGameNewMap* dialog = openDialog();
    auto* create = dynamic_cast<sg::SGMenuItemSprite*>(findByTag(dialog, KVNewGameNewMap::kCreateTag));
    auto* cancel = dynamic_cast<sg::SGMenuItemSprite*>(findByTag(dialog, KVNewGameNewMap::kCancelTag));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(cancel, nullptr);
    // The caption is a child of the button's image and not of the button, so each state's image
    // carries its own. One state is checked on Create and the other on Cancel.
    EXPECT_POINT_EQ(create->getNormalImage()->getChildByTag(KVNewGameNewMap::kButtonCaptionTag)->getPosition(),
                    sg::SGPoint(72, 40));
    EXPECT_POINT_EQ(cancel->getSelectedImage()->getChildByTag(KVNewGameNewMap::kButtonCaptionTag)->getPosition(),
                    sg::SGPoint(148, 40));
    EXPECT_FALSE(cancel->hasHover());

    auto* hover = dynamic_cast<KVHover*>(create->getHoverNode());
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->getTitle(), "Create New Map");
    EXPECT_EQ(hover->getBody(), "Create a new map from the seed or from the settings.");
    EXPECT_FALSE(hover->isVisible());
    restOnNode(create);
    EXPECT_TRUE(hover->isVisible());
    moveOn();
    EXPECT_FALSE(hover->isVisible());
    EXPECT_EQ(profile.calls, std::vector<std::string>{}) << "resting is not pressing";
}

// The map's name and the seed each stand on the field that changes them,
// where the dialog puts it, and a press where the field is drawn renames the
// map or pastes the seed; the name still stands on it once renamed.
TEST_F(KVNewGameNewMapTest, TheNameAndTheSeedStandOnTheFieldsThatChangeThem)
{
    KVNewGameNewMap* dialog = openDialog();
    // A 1280 x 720 window: W/2 640, W - W/5 1024, Y0 468.
    sg::SGNode* name = findByTag(dialog, KVNewGameNewMap::kNameLabelTag);
    sg::SGNode* seed = findByTag(dialog, KVNewGameNewMap::kSeedLabelTag);
    sg::SGNode* rename = findByTag(dialog, KVNewGameNewMap::kRenameTag);
    sg::SGNode* paste = findByTag(dialog, KVNewGameNewMap::kPasteTag);
    // All four are used without further checks below, so the test stops here if one is missing.
    ASSERT_TRUE(name != nullptr && seed != nullptr && rename != nullptr && paste != nullptr);
    struct Case {
        const char* name;
        sg::SGNode* field;
        sg::SGNode* text;
        sg::SGPoint at;
    };
    const Case cases[] = {
        {"the map's name", rename, name, {640, 128}},
        {"the seed", paste, seed, {1024, 655}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is handed over by its parent, the menu that holds it, along with the text node
        // that must stand on it.
        EXPECT_TRUE(sgtest::nameStandsOnField(c.field->getParent(), c.text, c.at));
    }
    ASSERT_TRUE(sgtest::pressDrawn(rename, "the map's name field"));
    ASSERT_TRUE(dialog->isTextEntryActive());
    // The letters are added to the name already there, so further down the name is searched for
    // them and not compared as a whole.
    typeText("Dren");
    typeKey(KVNewGameNewMap::kEnterKey);
    EXPECT_FALSE(dialog->isTextEntryActive());
    // The label and the settings must agree once Enter has ended the entry, since the settings are
    // what Create works from.
    EXPECT_EQ(dialog->settings().mapName(), text(dialog, KVNewGameNewMap::kNameLabelTag));
    EXPECT_NE(dialog->settings().mapName().find("Dren"), std::string::npos);
    EXPECT_TRUE(sgtest::nameStandsOnField(rename->getParent(), name, {640, 128})) << "once renamed";
    clipboard = "kv-v01-20-6-77";
    ASSERT_TRUE(sgtest::pressDrawn(paste, "the seed's field"));
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kSeedLabelTag), "kv-v01-20-6-77");
    EXPECT_TRUE(sgtest::nameStandsOnField(paste->getParent(), seed, {1024, 655})) << "once pasted";
}

// A long map name typed on the field takes the narrower face and stays on
// the field, clear of its pencil: a long name in words, and one of the 26
// letters the entry takes in the widest of them.
TEST_F(KVNewGameNewMapTest, ALongNameStaysOnItsFieldClearOfThePencil)
{
    for (const std::string typed : {std::string("Galaxy of Broken Promises"), std::string(26, 'W')}) {
        SCOPED_TRACE(typed);
        // A new dialog for each name, so the second starts from a proposed name and not from the
        // first one typed.
        KVNewGameNewMap* dialog = openDialog();
        sg::SGNode* rename = findByTag(dialog, KVNewGameNewMap::kRenameTag);
        ASSERT_NE(rename, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(rename, "the map's name field"));
        ASSERT_TRUE(dialog->isTextEntryActive());
        // Typing adds to what is there, and 26 characters fit only into an empty field, so the
        // proposed name is first removed one backspace at a time.
        while (!text(dialog, KVNewGameNewMap::kNameLabelTag).empty()) {
            typeKey(8);
        }
        typeText(typed);
        typeKey(KVNewGameNewMap::kEnterKey);
        // Makes sure that the whole name was taken before its place is measured; a shortened one
        // might fit where the full one does not.
        ASSERT_EQ(dialog->settings().mapName(), typed);
        sg::SGNode* name = findByTag(dialog, KVNewGameNewMap::kNameLabelTag);
        EXPECT_EQ(text(dialog, KVNewGameNewMap::kNameLabelTag), typed);
        EXPECT_TRUE(sgtest::nameStandsOnField(rename->getParent(), name, {640, 128}));
    }
}

// The map's name stops at the length a name holds, however much is typed or
// pasted into it.
TEST_F(KVNewGameNewMapTest, TheTypedNameStopsAtTheNameLengthLimit)
{
    KVNewGameNewMap* dialog = openDialog();
    const std::string name = text(dialog, KVNewGameNewMap::kNameLabelTag);
    press(dialog, KVNewGameNewMap::kRenameTag);
    ASSERT_TRUE(dialog->isTextEntryActive());
    const std::string paste(9996, 'm');
    // Sent as one insert, the way pasted text arrives, and far longer than a name can be. It must
    // be cut to the room left, not refused as a whole.
    sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(paste.c_str(), static_cast<int>(paste.size()));
    // The name is full by now, so these letters must add nothing.
    typeText("Drennvale");
    typeKey(KVNewGameNewMap::kEnterKey);
    // The limit of 25 lets a 26th character in.
    const std::string held = name + std::string(26 - name.size(), 'm');
    // For a name such as Map 2, with 5 characters, 26 - 5 = 21 letters of the paste are kept.
    EXPECT_EQ(dialog->settings().mapName(), held);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kNameLabelTag), held);
}

TEST_F(KVNewGameNewMapTest, ABlockedKeyboardTypesNothingUntilTheInputFinishes)
{
    KVNewGameNewMap* dialog = openDialog();
    EXPECT_FALSE(dialog->getKeyboardBlocked());
    const std::string name = text(dialog, KVNewGameNewMap::kNameLabelTag);
    press(dialog, KVNewGameNewMap::kRenameTag);
    ASSERT_TRUE(dialog->isTextEntryActive());

    // Blocking comes after the entry has begun, so the three keys below reach an open entry and
    // still have to be dropped.
    dialog->setKeyboardBlocked(true);
    typeKey('7');
    typeKey(8);  // backspace
    typeKey(KVNewGameNewMap::kEnterKey);
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kNameLabelTag), name);
    EXPECT_TRUE(dialog->isTextEntryActive()) << "Enter is a key like any other while blocked";

    // This lifts the block but does not end the renaming, so the next key goes into the name again
    // and Enter is still needed to close the entry.
    dialog->inputFinished();
    EXPECT_FALSE(dialog->getKeyboardBlocked());
    EXPECT_EQ(dialog->getInputMode(), 0);
    typeKey('7');
    EXPECT_EQ(text(dialog, KVNewGameNewMap::kNameLabelTag), name + "7");
    typeKey(KVNewGameNewMap::kEnterKey);
    EXPECT_FALSE(dialog->isTextEntryActive());
    // Only the 7 typed after the block is in the name; the 7 and the backspace sent during it were
    // dropped and not kept for later.
    EXPECT_EQ(dialog->settings().mapName(), name + "7");
    // The text-input part keeps nothing while its mode is 0.
    EXPECT_EQ(dialog->getInputText(), "");
}

}  // namespace
