/*
 * Drives the crew detail sheet as a player would, with presses on drawn buttons and with typed
 * keys, and then reads back the labels, the open panel, the model and the database rows. The usual
 * way in is openSheet, which loads the ship, pushes the manifest sorted by name and presses one
 * member's cell. Rows changed by sql before that call are what the sheet starts from, while later
 * changes have to be put into the member's model or read back by the sheet, often followed by
 * buildStatsPage. Tests that loop over cases open a new sheet per case and pop to the root scene
 * in between, or walk one sheet from member to member, so the order of their cases matters. The
 * fixture's database, ship figure and host counters are shared by the helpers and are used to
 * prove both what was written and what was left alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "crew/KVCrewSubPanel.h"
#include "models/crew/KVEArmorModel.h"
#include "nodes/SGNodeRGBA.h"
#include "platform/SGKeyMap.h"
#include "models/crew/KVEWeaponModel.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "db/gamedb/KVESavepoint.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/SGScrollViewHover.h"
#include "menus/SGMenuItem.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "base/SGArray.h"
#include "crew/KVStatusCrewEquip.h"
#include "crew/KVStatusCrewStudio.h"
#include "crew/KVStatusJobList.h"
#include "crew/KVStatusTalentList.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "services/KVTextFit.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGDrawOrder.h"
#include "support/SGFooterPlate.h"
#include "support/SGInkInside.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGRefusalBox.h"

namespace crewtest {
namespace {

// Adds to the crew screen fixture a way to open one member's sheet and a few searches over labels,
// sprites and rows. The static helpers need only the node they are given; openSheet, text and
// rowsOf work on the fixture's database and scene.
class CrewDetailTest : public CrewScreenTest {
protected:
    // The manifest (by name) with the sheet of one member pushed over it.
    KVStatusCrewDetail* openSheet(const std::string& name)
    {
        // The ship is loaded again on each call, so a test that changes rows with sql has to do so
        // before openSheet if the sheet is meant to show them.
        loadShip();
        // This clears the stored filter and sort, but also any story states in the same table. A
        // test that needs GameState rows must therefore insert them after openSheet, or open the
        // manifest by itself.
        sql("DELETE FROM GameState;");
        // Sort value 2 puts the manifest in order of name, which the paging tests rely on when
        // they list who comes next.
        sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, 2); });
        list = openManifest();
        // The caller sees a null sheet and stops at its own ASSERT_NE.
        if (list == nullptr) {
            return nullptr;
        }
        // The name is looked up among the cells the manifest shows, so a member hidden by a filter
        // gives null. If two members had the same name, the first would be opened.
        const std::vector<std::string> names = shownNames(list);
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                // An EXPECT is used because the ASSERT macros return without a value and do not
                // compile in a function that returns a pointer. A failed press is recorded here,
                // and the caller still checks the sheet.
                EXPECT_TRUE(pressCellCaption(list->getGridView(), names[i]));
                tick(0.5f);
                return running<KVStatusCrewDetail>();
            }
        }
        return nullptr;
    }
    // Gives the first column of the first row. No row and a NULL both come back as an empty
    // string, so a test that has to tell them apart must count rows instead.
    std::string text(const std::string& query)
    {
        CppSQLite3Query q = db->getDb()->execQuery(query.c_str());
        return q.eof() ? std::string() : q.getStringField(0, "");
    }
    // Adds the member's own row and his job rows. A member with one job counts 2, and the sum is 0
    // only when both the member and his jobs are gone, which is how the dismissal tests tell a
    // full removal from none.
    int rowsOf(int id)
    {
        const std::string s = std::to_string(id);
        return scalar("SELECT (SELECT COUNT(*) FROM GameCharacter WHERE _id = " + s +
                      ") + (SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = " + s + ");");
    }

    // The first label under the node whose text begins with the words.
    static sg::SGLabelBMFont* labelStarting(sg::SGNode* root, const std::string& words)
    {
        // rfind with position 0 can match at the very start only, so this is a prefix test. The
        // cast of a null root gives null, so the search may be started on a node that was not
        // found.
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(root);
            label != nullptr && std::string(label->getString()).rfind(words, 0) == 0) {
            return label;
        }
        // A node without children may give a null array, and a null root is caught here too, so
        // the loop below needs just the one test.
        sg::SGArray* children = root != nullptr ? root->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            // Depth first: a child's whole subtree is searched before the next child, so with two
            // matching labels the one earlier in the tree is returned.
            if (sg::SGLabelBMFont* found = labelStarting(static_cast<sg::SGNode*>(children->objectAtIndex(i)), words)) {
                return found;
            }
        }
        return nullptr;
    }
    // Every text of the statistics page, both columns.
    static std::vector<std::string> pageTexts(KVStatusCrewDetail* sheet)
    {
        std::vector<std::string> texts;
        // A std::function is needed because the lambda calls itself by name, which a plain auto
        // lambda cannot do. It captures itself by reference, so it must not outlive this function.
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                texts.emplace_back(label->getString());
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        // The texts of the columns come first and those of the layout after them. The tests only
        // ask whether a text is present, so nothing depends on this order.
        walk(sheet->getStatsColumns());
        walk(sheet->getStatsLayout());
        return texts;
    }
    // The shaft of light shows one of its animation's frames.
    static bool isShaft(sg::SGNode* node)
    {
        // A node that is not a sprite fails the cast, the loop is then not entered and the answer
        // is false. This lets the function be handed to find_if over nodes of mixed types.
        sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
        auto* sprite = dynamic_cast<sg::SGSprite*>(node);
        // The frame numbers 20 to 40 have two digits each, so they follow the two zeros without
        // padding: 20 gives anim_shaftoflight0020.png. The whole run is tried because the
        // animation may stand at any of its frames when the test looks.
        for (int i = 20; sprite != nullptr && i <= 40; ++i) {
            const std::string frame = "anim_shaftoflight00" + std::to_string(i) + ".png";
            sg::SGSpriteFrame* f = frames->spriteFrameByName(frame.c_str());
            // A frame the cache does not hold is passed over, so it cannot be compared as null.
            if (f != nullptr && sprite->isFrameDisplayed(f)) {
                return true;
            }
        }
        return false;
    }
    // Compares whole texts, blanks and line ends included: " 12 Strength" is not found as "12
    // Strength". Use labelStarting where only the first words are known.
    static bool shows(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The manifest under the sheet, set by openSheet or by a test that opens it itself. Tests
    // compare it with the running scene to show that closing the sheet returns to this very list
    // and not to a new one. The next openSheet replaces it.
    KVStatusCrewList* list = nullptr;
};

// Each tag is looked up on the node that holds it: the name on the sheet itself, the right title
// on the sheet layer, the level line and experience bar on the header layer. Moving one of them to
// another parent breaks the lookup even if it looks the same on screen.
TEST_F(CrewDetailTest, TheSheetShowsItsMember)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isStatsPageBuilt());
    // The flag is down after the first build. An equipment change raises it, as
    // AChangedKitIsReadBackInAllSixSlots shows.
    EXPECT_FALSE(sheet->getNeedsRebuild());
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(sheet->getChildByTag(KVStatusCrewDetail::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->getString()), "Ada Kell");
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(
        sheet->getSheetLayer()->getChildByTag(KVStatusCrewDetail::kRightTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title->getString()), "Officer");
    EXPECT_NE(sheet->getHeaderLayer()->getChildByTag(KVStatusCrewDetail::kLevelLineTag), nullptr);
    EXPECT_NE(sheet->getHeaderLayer()->getChildByTag(KVStatusCrewDetail::kXpBarTag), nullptr);
    EXPECT_GT(sheet->getStatsColumns()->getLayoutHeight(), 0);
    EXPECT_GT(sheet->getStatsLayout()->getLayoutHeight(), 0);
    // The page's first line stands inside the scrolled view, not below it.
    SGScrollViewHover* view = sheet->getScrollView();
    ASSERT_NE(view, nullptr);
    sg::SGLabelBMFont* level = labelStarting(sheet->getStatsColumns(), "Character Level");
    ASSERT_NE(level, nullptr);
    // Both heights are taken in world space because the level label sits in the scrolled content
    // and the view does not. y grows upwards, so the view's top is its bottom plus its height, and
    // the label must lie strictly between the two.
    const float bottom = view->convertToWorldSpace(sg::SGPoint(0, 0)).y;
    const float top = bottom + view->getViewSize().height;
    const float at = level->convertToWorldSpace(sg::SGPoint(0, 0)).y;
    EXPECT_GT(at, bottom);
    EXPECT_LT(at, top);
    // A member without a home still has a planet model, marked by the id -1, so the page can read
    // it without a null test.
    EXPECT_EQ(sheet->getHomeWorld()->getId(), -1) << "a member without a home zone";
    EXPECT_GE(sheet->getSheetSize().x, 900.0f);
    EXPECT_GE(sheet->getSheetSize().y, 560.0f);
}

// The member's name stands on its rename field on the sheet and again in
// the studio; a press where the sheet's field is drawn opens the studio with
// the name being typed, and a press on the studio's own field ends it.
TEST_F(CrewDetailTest, TheNameStandsOnItsRenameFieldOnTheSheetAndInTheStudio)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    // The sheet puts its name on a whole point, so half the width is cut to an integer: a width of
    // 1025 gives 512 here. The studio below is measured against the plain half, which would be
    // 512.5.
    const float sheetMiddle = static_cast<float>(static_cast<int>(sheet->getContentSize().width) / 2);
    sg::SGNode* sheetField = sheet->getChildByTag(KVStatusCrewDetail::kRenameMenuTag);
    EXPECT_TRUE(sgtest::nameStandsOnField(sheetField, sheet->getChildByTag(KVStatusCrewDetail::kNameTag),
                                          {sheetMiddle, 94}))
        << "on the sheet";
    // The menu must hold exactly one item before index 0 is taken; a second field left behind by a
    // rebuild would fail here.
    ASSERT_TRUE(sheetField != nullptr && sheetField->getChildrenCount() == 1);
    ASSERT_TRUE(
        sgtest::pressDrawn(static_cast<sg::SGNode*>(sheetField->getChildren()->objectAtIndex(0)), "the sheet's name field"));
    tick(0.1f);
    KVStatusCrewStudio* studio = nullptr;
    sg::SGArray* children = sheet->getChildren();
    // The studio is found as a child of the sheet, which shows that it lies over the sheet and is
    // not a scene of its own. The loop ends at the first match.
    for (unsigned i = 0; children != nullptr && i < children->count() && studio == nullptr; ++i) {
        studio = dynamic_cast<KVStatusCrewStudio*>(children->objectAtIndex(i));
    }
    ASSERT_NE(studio, nullptr) << "the rename opens the studio";
    EXPECT_TRUE(studio->isTextEntryActive()) << "with the name being typed";
    // Typing builds the studio's field again three points higher, without its
    // hover; a press on it ends the typing and renames the member.
    const float studioMiddle = studio->getContentSize().width / 2.0f;
    // The field is fetched anew at each use because typing builds it again, and a pointer kept
    // from before the first letter would refer to the old item. It gives null unless exactly one
    // item stands in the menu.
    auto studioField = [studio]() -> sg::SGMenuItem* {
        sg::SGNode* menu = studio->getChildByTag(KVStatusCrewStudio::kRenameTag);
        return menu != nullptr && menu->getChildrenCount() == 1
                   ? static_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(0))
                   : nullptr;
    };
    ASSERT_NE(studioField(), nullptr);
    EXPECT_POINT_EQ(studioField()->getParent()->getPosition(), sg::SGPoint(studioMiddle, 94)) << "as built";
    EXPECT_TRUE(studioField()->hasHover());
    // The letter goes to the end of the name already in the entry, so "Ada Kell" becomes "Ada
    // Kells", the name expected after the press.
    typeText("s");
    ASSERT_NE(studioField(), nullptr);
    EXPECT_POINT_EQ(studioField()->getParent()->getPosition(), sg::SGPoint(studioMiddle, 97));
    EXPECT_FALSE(studioField()->hasHover());
    // With the entry open, a press on the field ends the typing and applies the name; with it
    // closed, the press on the sheet's field above opened it.
    ASSERT_TRUE(sgtest::pressDrawn(studioField(), "the studio's name field"));
    EXPECT_FALSE(studio->isTextEntryActive());
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Ada Kells");
    // Looked up again after the rename. The field keeps the raised place of 97 and stays without a
    // hover, and does not go back to the 94 it was built with.
    ASSERT_NE(studioField(), nullptr);
    EXPECT_TRUE(sgtest::nameStandsOnField(studioField()->getParent(),
                                          studio->getChildByTag(KVStatusCrewStudio::kNameTag), {studioMiddle, 97}))
        << "in the studio, renamed";
    EXPECT_FALSE(studioField()->hasHover());
}

// A long name stands on the sheet's rename field and ends before the pencil
// in its corner, in the studio as it is typed (inside the entry's frame) and
// on the sheet once it is kept: one as long as a rename takes, in the widest
// letters, and one that the title face would write past the pencil though
// within the field's ends.
TEST_F(CrewDetailTest, ALongNameOfTheWidestLettersLeavesTheFieldsPencilInSight)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    // The cast is to the sprite item because the last check of the loop needs its normal image,
    // the picture that carries the pencil.
    auto field = [sheet]() -> sg::SGMenuItemSprite* {
        sg::SGNode* menu = sheet->getChildByTag(KVStatusCrewDetail::kRenameMenuTag);
        return menu != nullptr && menu->getChildrenCount() == 1
                   ? dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0))
                   : nullptr;
    };
    // A typed name longer than 26 characters is cut: 40 letters W leave 26. The two other names
    // have 21 and 23 characters, so they are kept whole and test the width of the letters instead
    // of the limit.
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {std::string(40, 'W'), std::string(26, 'W')},
        {"Wilhelmina Mammothmaw", "Wilhelmina Mammothmaw"},
        {"Gwendolyn Jaqueline Pyq", "Gwendolyn Jaqueline Pyq"},
    };
    // Holds the name that stands in the entry when the next case opens it. Its length tells how
    // many characters have to be removed first.
    std::string shown = "Ada Kell";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        ASSERT_NE(field(), nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(field(), "the sheet's name field"));
        tick(0.1f);
        auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
        ASSERT_NE(studio, nullptr);
        ASSERT_TRUE(studio->isTextEntryActive());
        // Key 8 is pressed once for each character of the old name: 8 times for "Ada Kell", then
        // 26 and then 21 times. If one were left, the typed name would follow it and the limit
        // would cut at another letter.
        for (size_t i = 0; i < shown.size(); ++i) {
            typeKey(8);
        }
        typeText(c.typed);
        // The label is fetched after the typing, since the studio builds its name again as letters
        // come in.
        auto* typed = dynamic_cast<sg::SGLabelBMFont*>(studio->getChildByTag(KVStatusCrewStudio::kNameTag));
        ASSERT_NE(typed, nullptr);
        // The limit has to act during the typing and not just when the name is kept, so the label
        // is compared before Return is struck.
        ASSERT_STREQ(typed->getString(), c.kept.c_str()) << "the entry stops at the rename's length";
        EXPECT_TRUE(sgtest::nameStandsOnField(studio->getChildByTag(KVStatusCrewStudio::kRenameTag), typed,
                                              {studio->getContentSize().width / 2.0f, 97}))
            << "in the studio, typed";
        EXPECT_TRUE(sgtest::entryFrameRingsName(studio->getChildByTag(KVStatusCrewStudio::kTextFieldFrameTag), typed));
        // Return applies the name and leaves the studio open. The Back press after it closes the
        // studio, so that the sheet's own field can be measured.
        ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
        ASSERT_EQ(sheet->getCharacter()->getDisplayName(), c.kept) << "the rename stops at its length";
        pressBack();
        tick(0.5f);
        ASSERT_EQ(sheet->getOpenPanel(), nullptr);
        // The sheet's field and name are looked up again here, because the rename may have
        // replaced both since the press that opened the studio.
        ASSERT_NE(field(), nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(sheet->getChildByTag(KVStatusCrewDetail::kNameTag));
        ASSERT_NE(name, nullptr);
        ASSERT_STREQ(name->getString(), c.kept.c_str());
        EXPECT_TRUE(sgtest::nameStandsOnField(sheet->getChildByTag(KVStatusCrewDetail::kRenameMenuTag), name,
                                              {static_cast<float>(static_cast<int>(sheet->getContentSize().width) / 2),
                                               94}))
            << "on the sheet";
        const sgtest::WindowSizeView view(director);
        EXPECT_TRUE(sgtest::nameLeavesTheGlyphWhole(view, [this] { redraw(); },
                                                    dynamic_cast<sg::SGSprite*>(field()->getNormalImage()), name));
        // The next case starts from this name and has to remove it.
        shown = c.kept;
    }
}

// The buttons made once with the sheet keep their hovers through the
// statistics page's builds, which drop the page's own.
TEST_F(CrewDetailTest, TheSheetsButtonsKeepTheirHovers)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    // The frame names find the buttons as drawn and the titles are what their hovers must say.
    // Both buttons belong to the sheet and not to the statistics page.
    const struct {
        const char* frame;
        const char* title;
    } cases[] = {
        {"btn_filter_next_normal.png", "Next"},
        {"btn_rename_normal.png", "Rename Character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        sgtest::DrawnControl drawn;
        ASSERT_TRUE(sgtest::findDrawnIcon(sheet, c.frame, &drawn));
        sg::SGMenuItem* item = nullptr;
        // The search finds the drawn icon, while the hover belongs to the menu item around it. So
        // the parents are climbed until the first menu item, or until the root if there is none.
        for (sg::SGNode* n = drawn.node; n != nullptr && item == nullptr; n = n->getParent()) {
            item = dynamic_cast<sg::SGMenuItem*>(n);
        }
        ASSERT_NE(item, nullptr);
        // The pointer rests on the point where the icon was found drawn, and a few frames pass
        // before the hover is looked at.
        restAt(drawn.point);
        tick(0.1f);
        auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
        ASSERT_NE(hover, nullptr) << "the button has no hover";
        EXPECT_TRUE(hover->isVisible()) << "the pointer resting on the button shows its hover";
        EXPECT_EQ(hover->getTitle(), c.title);
        // The pointer leaves before the next button is tried, so that a hover still showing from
        // this case is not carried into the next.
        moveOn();
        tick(0.1f);
    }
}

// The header's name is drawn with the backdrop, under the shaft of light
// that glows behind the figure; the figure stands over both. Each of them is
// found as drawn on the sheet.
TEST_F(CrewDetailTest, TheNameLiesUnderTheShaftOfLightAndTheFigureOverBoth)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    sg::SGNode* name = sheet->getChildByTag(KVStatusCrewDetail::kNameTag);
    sg::SGNode* figure = sheet->getChildByTag(KVStatusCrewDetail::kFigureTag);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(figure, nullptr);
    // The list is filled in the order of drawing. A lower index is drawn earlier and so lies
    // beneath what comes later.
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(sheet, order);
    // Turns the first match into an index. With no match, find_if gives the end and the index
    // equals order.size().
    auto at = [&](auto match) {
        return std::find_if(order.begin(), order.end(), match) - order.begin();
    };
    const auto nameAt = at([&](sg::SGNode* n) { return n == name; });
    // isShaft looks at the sprite's present frame, so the light is found whatever point its
    // animation has reached.
    const auto shaftAt = at(isShaft);
    const auto figureAt = at([&](sg::SGNode* n) { return n == figure; });
    // An index equal to the size would mean the node was not drawn at all, and comparing places
    // would then say nothing. So the light and the name are shown to be drawn first.
    ASSERT_LT(shaftAt, static_cast<long>(order.size())) << "the shaft of light is drawn";
    ASSERT_LT(nameAt, static_cast<long>(order.size())) << "the name is drawn";
    EXPECT_LT(nameAt, shaftAt) << "the light glows over the name";
    EXPECT_LT(shaftAt, figureAt) << "the figure stands in the light";
}

// The header's level line and experience bar are drawn with the backdrop,
// under the shaft of light and the HUD's credit tray, whose footer plate
// leaves both whole.
TEST_F(CrewDetailTest, TheLevelLineAndExperienceBarLieUnderTheLightClearOfTheFooterPlate)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    sg::SGNode* header = sheet->getHeaderLayer();
    ASSERT_NE(header, nullptr);
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(sheet, order);
    // The header layer's place stands for the line and the bar inside it. Both iterators come from
    // the same vector, so comparing them compares the places in the drawing order.
    const auto headerAt = std::find(order.begin(), order.end(), header);
    const auto shaftAt = std::find_if(order.begin(), order.end(), isShaft);
    ASSERT_NE(headerAt, order.end()) << "the header is drawn";
    ASSERT_NE(shaftAt, order.end()) << "the shaft of light is drawn";
    EXPECT_LT(headerAt, shaftAt) << "the light glows over the header";
    // The two pieces are checked apart, so a failure names the tag of the one that the footer
    // plate covers.
    for (int tag : {KVStatusCrewDetail::kLevelLineTag, KVStatusCrewDetail::kXpBarTag}) {
        SCOPED_TRACE(tag);
        sg::SGNode* piece = header->getChildByTag(tag);
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(sheet, piece));
    }
}

// The sheet's credit tray shows the money and the hold; a press on it is
// taken and does nothing, so the sheet stays.
TEST_F(CrewDetailTest, TheCreditTrayShowsTheMoneyAndAPressOnItLeavesTheSheet)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    // The scene is remembered before the press, since the sheet must be the same one afterwards
    // and not a copy opened again.
    sg::SGScene* shown = director->getRunningScene();
    sgtest::DrawnControl money;
    // The expected caption comes from the same formatter and the same game data as the screen
    // uses, so the test does not depend on how much money the fixture starts with.
    EXPECT_TRUE(sgtest::findDrawnCaption(sheet, formatMoney(sheet->getGameData()->getMoney()), &money));
    ASSERT_TRUE(pressIcon(sheet, "main_hud_credit_tray.png"));
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), shown);
    EXPECT_EQ(running<KVStatusCrewDetail>(), sheet);
}

// Sets the values straight into the member's model and asks for the line, so no rows are written
// and no label is rebuilt. levelLine therefore has to work from the model's level, experience and
// next level info at the moment of the call.
TEST_F(CrewDetailTest, TheLevelLineNamesTheNextThresholdOrTheTop)
{
    KVStatusCrewDetail* sheet = openSheet("Dax Orr");
    ASSERT_NE(sheet, nullptr);
    KVEGameCharacterModel* dax = sheet->getCharacter();
    dax->setLevel(44);
    KVECharacterLevelModel* next = KVECharacterLevelModel::create();
    next->setId(9);
    next->setXp(99000);
    dax->setNextLevelInfo(next);
    dax->setExperience(95000);
    EXPECT_EQ(sheet->levelLine(), "Level 44 (95000 / 99000 XP)");
    // The next level info with its 99000 is still set, yet at 45 it is left out: the top is told
    // by the level and not by an absent threshold.
    dax->setLevel(45);
    EXPECT_EQ(sheet->levelLine(), "Level 45 (Max Level, 95000 XP)");
    dax->setLevel(44);
    // The id -1 marks a level row that was not found. The 99000 still in the model must then not
    // be shown.
    next->setId(-1);
    EXPECT_EQ(sheet->levelLine(), "Level 44 (95000 / - XP)") << "a missing level row shows a dash";
}

// Runs the promotion through its button and its box, so the offer, the price, the rows, the log
// and the commit are checked as one chain. The refused case checks that the same chain leaves no
// trace.
TEST_F(CrewDetailTest, PromotionWritesTheOfficersRowsAndCommits)
{
    // The bonus is 2500 and having exactly that is enough; 2499 is refused. The pay becomes 40 if
    // it was lower, so 30 turns into 40, while 55 stays 55.
    struct Case {
        const char* name;
        int money;
        int pay;
        bool promoted;
        int expectedPay;
    } cases[] = {
        {"exactly the bonus", 2500, 30, true, 40},
        {"a better paid member keeps his pay", 9000, 55, true, 55},
        {"one credit short", 2499, 30, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Money and pay are written before the sheet opens, because the ship and the member are
        // loaded in openSheet.
        sql("UPDATE GameData SET money = " + std::to_string(c.money) + ";");
        sql("UPDATE GameCharacter SET payRate = " + std::to_string(c.pay) + " WHERE displayName = 'Cyra Moon';");
        // With both tables empty, the log entry and the score read below can only come from this
        // case.
        sql("DELETE FROM CaptainsLog; DELETE FROM GameScore;");
        KVStatusCrewDetail* sheet = openSheet("Cyra Moon");
        ASSERT_NE(sheet, nullptr);
        const int id = sheet->getCharacter()->getId();
        // A member has two rows with ids of their own, one in GameCharacter and one in Character.
        // The promotion writes to both, so both ids are kept.
        const int characterId = sheet->getCharacter()->getGameCharacterId();
        // The counter is compared as a difference, since earlier cases and the loading may already
        // have moved it.
        const int commits = host->commits;
        // A free officer's cabin, so that the sheet offers the promotion.
        figure->getShipSummary()->setHoldsOfficer(
            scalar("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId < 3;") + 1);
        figure->getShipType()->setMaxOfficer(10);
        // The button is made while the page is built, and the page was built before the cabins
        // were changed. Without this call it would still show the old offer.
        sheet->buildStatsPage();
        sg::SGNode* bar = sheet->getStatsLayout()->getChildByTag(KVStatusCrewDetail::kPromoteMenuTag);
        ASSERT_NE(bar, nullptr) << "the promotion is offered";
        sg::SGNode* menu = bar->getChildByTag(9972);
        ASSERT_NE(menu, nullptr);
        // The press goes to the first item of the menu inside the bar, so both layers have to be
        // there.
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Promote to Officer"));
        tick(0.2f);
        // Short of the bonus, the box only offers Cancel.
        ASSERT_TRUE(pressIcon(director->getRunningScene(), c.promoted ? "btn_yes_normal.png" : "btn_cancel_normal.png"));
        tick(0.2f);
        const std::string s = std::to_string(id);
        // The officer's status is kept twice, as crewTypeId in GameCharacter and as status in
        // Character, and the two must agree.
        if (c.promoted) {
            EXPECT_EQ(scalar("SELECT crewTypeId FROM GameCharacter WHERE _id = " + s + ";"), 2);
            EXPECT_EQ(scalar("SELECT payRate FROM GameCharacter WHERE _id = " + s + ";"), c.expectedPay);
            EXPECT_EQ(scalar("SELECT status FROM Character WHERE _id = " + std::to_string(characterId) + ";"), 2);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = " + s +
                             " AND jobType = 1 AND jobLevel = 1;"),
                      1);
            // Together with the count before it this shows that the old jobs were replaced: one
            // job is left, and it is the one of type 1 at level 1. The talents go with the old
            // jobs.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = " + s + ";"), 1);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + s + ";"), 0);
            // The bonus is paid from the ship's money: 2500 leaves 0 and 9000 leaves 6500.
            EXPECT_EQ(scalar("SELECT money FROM GameData;"), c.money - 2500);
            EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 3;"), 1);
            // The log names the new rank but with the job the member now holds, so the job's name
            // is read for type 1 and not for the one she had before.
            EXPECT_EQ(text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 8;"),
                      "Promoted Officer Cyra Moon (level 3 " + data->readJobConfigName(1, false) +
                          ") while in deep space.");
            // The writes of one promotion end in a single commit. More than one would mean that a
            // part of it could be saved without the rest.
            EXPECT_EQ(host->commits, commits + 1);
            EXPECT_EQ(sheet->getCharacter()->getCrewTypeId(), 2);
            // The model in the open sheet must change too, not just the rows, because the header
            // takes its thresholds from the level info.
            EXPECT_EQ(sheet->getCharacter()->getLevelInfo()->getLevelType(), 2) << "the officer level table";
        } else {
            // A promotion she cannot pay for leaves the rank, the money and the log as they were,
            // and no commit is made.
            EXPECT_EQ(scalar("SELECT crewTypeId FROM GameCharacter WHERE _id = " + s + ";"), 3);
            EXPECT_EQ(scalar("SELECT money FROM GameData;"), c.money);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog;"), 0);
            EXPECT_EQ(host->commits, commits);
        }
        director->popToRootScene();
        tick(0.2f);
        // The next case promotes the same member, so she is made crew again. Her pay and the money
        // are set at the top of the loop.
        sql("UPDATE GameCharacter SET crewTypeId = 3 WHERE displayName = 'Cyra Moon';");
    }
}

// A promotion pressed through its button and box takes no roll of the
// rules' generator: the header follows the officers' level table, and the
// figure stays as it stands.
TEST_F(CrewDetailTest, APromotionRollsNothingAndTheHeaderFollowsTheOfficersTable)
{
    sql("UPDATE GameData SET money = 9000;");
    KVStatusCrewDetail* sheet = openSheet("Dax Orr");
    ASSERT_NE(sheet, nullptr);
    // Counts the captain and the officers, whose types lie below 3, and gives the ship one cabin
    // more. With 2 of them aboard it holds 3, which leaves one free.
    figure->getShipSummary()->setHoldsOfficer(scalar("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId < 3;") + 1);
    figure->getShipType()->setMaxOfficer(10);
    sheet->buildStatsPage();
    ASSERT_TRUE(sheet->promotionOffered());
    // The node itself is remembered and compared by address afterwards, so even an identical
    // figure built anew would fail the check.
    sg::SGNode* standing = sheet->getChildByTag(14004);
    ASSERT_NE(standing, nullptr) << "the figure";
    const uint32_t seed = 4711;
    // The state is set after the sheet is open and built, because building a header draws from the
    // generator itself.
    setRandomState(seed);
    sgtest::PressWay way;
    // The press is played out in frames of a sixtieth of a second, so the sheet runs through its
    // usual updates between pressing and releasing.
    way.frame = [this] { tick(1.0f / 60.0f); };
    sg::SGNode* bar = sheet->getStatsLayout()->getChildByTag(KVStatusCrewDetail::kPromoteMenuTag);
    ASSERT_NE(bar, nullptr);
    sg::SGNode* menu = bar->getChildByTag(9972);
    ASSERT_NE(menu, nullptr);
    auto* promote = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0));
    ASSERT_TRUE(sgtest::pressDrawn(promote, "Promote to Officer", way));
    tick(0.2f);
    ASSERT_TRUE(sgtest::pressIcon(director->getRunningScene(), "btn_yes_normal.png"));
    tick(0.2f);
    // Asserted first, because an unchanged generator would prove nothing if the promotion had not
    // taken place.
    ASSERT_EQ(sheet->getCharacter()->getCrewTypeId(), 2);
    // A draw moves the generator's state on, so finding the seed still there shows that none was
    // made by the press, the box or the redrawn header.
    EXPECT_EQ(getRandomState(), seed);
    EXPECT_EQ(sheet->getChildByTag(14004), standing);
    // The label is searched for after the promotion, and its text is compared with a line worked
    // out now, so a header still showing the old level table fails.
    sg::SGLabelBMFont* line = labelStarting(sheet, "Level ");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), sheet->levelLine());
}

// Each case sets up one reason, reads the refusal and then tries the dismissal anyway.
// dismissCharacter must hold the rule itself and not rely on the button having asked first.
TEST_F(CrewDetailTest, DismissalRefusesWhatTheRulesForbid)
{
    // setup is SQL for the member's state, zone is where the ship stands, and refusal is the title
    // of the box. An empty refusal means the dismissal is allowed. States 113 and 115 hold back
    // story character 102, and adding 125 lets him go.
    struct Case {
        const char* name;
        const char* member;
        const char* setup;
        int zone;
        std::string refusal;
    } cases[] = {
        {"the captain", "Captain Vale", "", 5, "Dismiss Yourself?"},
        {"a Templar", "Dax Orr", "UPDATE Character SET characterId = 7 WHERE _id = (SELECT gameCharacterId FROM "
                                 "GameCharacter WHERE displayName = 'Dax Orr');",
         5, "By the Oath"},
        {"out in the void", "Dax Orr", "", 0, "To the Airlock?"},
        {"the two-year passenger", "Dax Orr",
         "UPDATE GameCharacter SET storyCharacterId = 6201 WHERE displayName = 'Dax Orr';", 5, "Pending Promise"},
        {"the promised man", "Dax Orr",
         "UPDATE GameCharacter SET storyCharacterId = 102 WHERE displayName = 'Dax Orr'; INSERT INTO GameState "
         "(stateType, stateStatus) VALUES (113, 1), (115, 1);",
         5, "Pending Promise"},
        {"the promise kept", "Dax Orr",
         "UPDATE GameCharacter SET storyCharacterId = 102 WHERE displayName = 'Dax Orr'; INSERT INTO GameState "
         "(stateType, stateStatus) VALUES (113, 1), (115, 1), (125, 1);",
         5, ""},
        {"an ordinary crewman", "Dax Orr", "", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the Templar and the story characters of earlier cases for the whole crew, as the
        // cases share one database.
        sql("UPDATE GameCharacter SET storyCharacterId = 0; UPDATE Character SET characterId = 1;");
        // The zone is set before the sheet is opened; 0 stands for no zone, where the airlock is
        // the refusal.
        host->zoneId = c.zone;
        KVStatusCrewDetail* sheet = openSheet(c.member);
        ASSERT_NE(sheet, nullptr);
        // Run after openSheet, since openSheet empties GameState and would take the story states
        // with it.
        sql(c.setup);
        // The setup changed the row, but the open sheet holds a member read before that. The new
        // type is therefore put into the model by hand.
        if (std::string(c.setup).find("characterId = 7") != std::string::npos) {
            KVECharacterTypeModel* templar = data->readCharacterType(7);
            sheet->getCharacter()->setCharacterType(templar);
        }
        // The story character is copied from the row into the model for the same reason. Members
        // without one read 0.
        sheet->getCharacter()->setStoryCharacterId(
            scalar("SELECT storyCharacterId FROM GameCharacter WHERE _id = " + std::to_string(sheet->getCharacter()->getId()) +
                   ";"));
        EXPECT_EQ(sheet->dismissalRefusal(), c.refusal);
        const int id = sheet->getCharacter()->getId();
        // Only the refused members are tried. In the allowed cases the dismissal is not carried
        // out, so Dax Orr is still aboard for the case that follows.
        if (!c.refusal.empty()) {
            const int before = rowsOf(id);
            EXPECT_FALSE(sheet->dismissCharacter()) << "a refused dismissal writes nothing";
            EXPECT_EQ(rowsOf(id), before);
        }
        director->popToRootScene();
        tick(0.2f);
        // The states are removed here as well, so a promise set up in one case does not reach the
        // next.
        sql("DELETE FROM GameState WHERE stateType IN (113, 115, 125);");
    }
}

// Carries out the dismissal with the button and its box, and follows it through the rows, the
// ship's crew, the turn, the log, the commit and the list underneath.
TEST_F(CrewDetailTest, DismissalRemovesTheMemberLogsAndCommits)
{
    // Turn 520 is the last at which a dismissal costs no time: 520 stays 520 and 521 becomes 522.
    // blocks is the number of rows written for block 5230 in three tables together, one in each
    // for story character 5000 and otherwise none.
    struct Case {
        const char* name;
        int turn;
        int story;
        int turnAfter;
        int blocks;
        bool ownRowId;  // the GameCharacter row's id differs from its Character row's
    } cases[] = {
        {"at turn 520 the turn stays", 520, 0, 520, 0, false},
        {"after a year a turn passes", 521, 0, 522, 0, false},
        {"story character 5000 schedules its block everywhere", 300, 5000, 300, 3, false},
        {"a member whose rows have ids of their own", 300, 0, 300, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blocks and the log are counted below, so what an earlier case wrote must go first.
        sql("DELETE FROM GameBlock; DELETE FROM GameBlockZone; DELETE FROM GameBlockPlanet; DELETE FROM CaptainsLog;");
        sql("UPDATE GameData SET turn = " + std::to_string(c.turn) + ";");
        sql("UPDATE GameCharacter SET storyCharacterId = " + std::to_string(c.story) +
            " WHERE displayName = 'Finn Rue';");
        if (c.ownRowId) {
            // Moves the GameCharacter id away from the Character id. Code that mixes up the two
            // works while they are equal and fails here.
            sql("UPDATE GameCharacter SET _id = _id + 500 WHERE displayName = 'Finn Rue';");
        }
        KVStatusCrewDetail* sheet = openSheet("Finn Rue");
        ASSERT_NE(sheet, nullptr);
        const int id = sheet->getCharacter()->getId();
        const int characterId = sheet->getCharacter()->getGameCharacterId();
        // Checks the setup itself: the two ids are equal in the other cases and differ in this
        // one.
        ASSERT_EQ(id != characterId, c.ownRowId);
        ASSERT_NE(figure->getCrew()->objectForKey(characterId), nullptr);
        // Taken before the press, so the difference counts the dismissal alone.
        const int commits = host->commits;
        // The first press asks and the Yes in the box dismisses. The box is searched for in the
        // running scene, since it is not part of what was on the sheet before.
        ASSERT_TRUE(pressIcon(sheet, "btn_filter_dismiss_normal.png"));
        tick(0.2f);
        ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_yes_normal.png"));
        tick(0.2f);
        EXPECT_EQ(rowsOf(id), 0);
        EXPECT_EQ(figure->getCrew()->objectForKey(characterId), nullptr) << "the crew figure is keyed by Character row";
        EXPECT_EQ(scalar("SELECT turn FROM GameData;"), c.turnAfter);
        // Adds up the three block tables, so a block left out of one of them gives 2 instead of 3.
        EXPECT_EQ(scalar("SELECT (SELECT COUNT(*) FROM GameBlock WHERE blockId = 5230) + (SELECT COUNT(*) FROM "
                         "GameBlockZone WHERE blockId = 5230) + (SELECT COUNT(*) FROM GameBlockPlanet WHERE blockId "
                         "= 5230);"),
                  c.blocks);
        // The log is written for a member who no longer exists afterwards, so the name, the level
        // and the job must have been taken before the rows were deleted.
        EXPECT_EQ(text("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 8;"),
                  "Dismissed Crew Finn Rue (level 1 " + data->readJobConfigName(12, false) + ") while in deep space.");
        EXPECT_EQ(host->commits, commits + 1);
        tick(0.5f);
        // The list is compared by address: the sheet goes away and the manifest below it comes
        // back, with the dismissed member gone from its names.
        ASSERT_EQ(running<KVStatusCrewList>(), list) << "the sheet closes back to the list";
        const std::vector<std::string> names = shownNames(list);
        EXPECT_EQ(std::count(names.begin(), names.end(), "Finn Rue"), 0);
        director->popToRootScene();
        tick(0.2f);
        // The next case dismisses him again.
        ids.push_back(addMember(fixtureCrew().back()));
    }
}

// Lets the database refuse one of the deletes halfway and checks that the dismissal takes back
// what it had already written.
TEST_F(CrewDetailTest, AFailedDismissalLeavesEveryRowAsItWas)
{
    KVStatusCrewDetail* sheet = openSheet("Dax Orr");
    ASSERT_NE(sheet, nullptr);
    const int id = sheet->getCharacter()->getId();
    // A temporary trigger belongs to this connection and is not stored in the save. RAISE(ABORT)
    // undoes the one failing statement but leaves the transaction and its earlier writes standing,
    // so the rollback of the rest has to come from the dismissal.
    sql("CREATE TEMP TRIGGER crew_refuse BEFORE DELETE ON Character BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    const int logs = scalar("SELECT COUNT(*) FROM CaptainsLog;");
    const int rows = rowsOf(id);
    const int commits = host->commits;
    EXPECT_FALSE(sheet->dismissCharacter());
    // Dropped right after the call, so that later deletes of Character rows work again.
    sql("DROP TRIGGER crew_refuse;");
    EXPECT_EQ(rowsOf(id), rows);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog;"), logs) << "the log line rolled back with the rest";
    // The member must still be in the ship's crew: he may be taken out of it only once the rows
    // are gone for good.
    EXPECT_NE(figure->getCrew()->objectForKey(id), nullptr);
    EXPECT_EQ(host->commits, commits);
    // The box names what was not recorded and passes on the database's own message, here the "disk
    // full" given to the trigger.
    const std::string told = sgtest::refusalBoxOn(sheet);
    EXPECT_NE(told.find("Not recorded "), std::string::npos) << told;
    EXPECT_NE(told.find("The dismissal could not be saved. The save "), std::string::npos) << told;
    EXPECT_NE(told.find("disk full"), std::string::npos) << "the save's reason: " << told;
    tick(0.5f);
    EXPECT_EQ(running<KVStatusCrewDetail>(), sheet) << "the sheet stays usable";
    EXPECT_TRUE(sgtest::closeRefusalBox(sheet, [this] { frame(); }));
}

// Cyra Moon's outfit is handed on to others through the two answers of the uniform box, and the
// rows tell who took it.
TEST_F(CrewDetailTest, UniformsGoToMatchingCrewOnly)
{
    // Gives the whole crew the same plain outfit and face, so that skin 9 with accessory 4 can
    // come from Cyra Moon alone. Finn Rue's face is made different to show whether faces are
    // touched.
    sql("UPDATE GameCharacter SET crewSkinId = 1, skinAccessoryId = 0, faceId = 5;");
    sql("UPDATE GameCharacter SET faceId = 150 WHERE displayName = 'Finn Rue';");
    sql("UPDATE GameCharacter SET crewSkinId = 9, skinAccessoryId = 4 WHERE displayName = 'Cyra Moon';");
    // "All crew" reaches Dax Orr and Ema Pike, but not the captain, the officer Ada Kell, Borin
    // Tash or Finn Rue with his face of 150. By job, Cyra Moon is left with herself.
    struct Case {
        bool byJob;
        std::vector<std::string> dressed;
    } cases[] = {
        {true, {"Cyra Moon"}},  // nobody else of her job
        {false, {"Cyra Moon", "Dax Orr", "Ema Pike"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byJob ? "by job" : "all crew");
        // Takes the outfit away again from those the earlier case may have dressed, and leaves
        // Cyra Moon in hers.
        sql("UPDATE GameCharacter SET crewSkinId = 1, skinAccessoryId = 0 WHERE displayName <> 'Cyra Moon';");
        KVStatusCrewDetail* sheet = openSheet("Cyra Moon");
        ASSERT_NE(sheet, nullptr);
        // Opens the box that asks whom to dress; nothing is written until one of its buttons is
        // pressed.
        sheet->assignUniforms();
        ASSERT_NE(sheet->getModalLayer(), nullptr);
        const char* answer = c.byJob ? "btn_byjob_normal.png" : "btn_allcrew_normal.png";
        ASSERT_TRUE(sgtest::pressIcon(sheet->getModalLayer(), answer, pressWay()));
        tick(0.1f);
        std::vector<std::string> dressed;
        // Sorted by name, so the result can be compared with the expected vector element by
        // element.
        CppSQLite3Query q = db->getDb()->execQuery(
            "SELECT displayName FROM GameCharacter WHERE crewSkinId = 9 AND skinAccessoryId = 4 ORDER BY displayName;");
        for (; !q.eof(); q.nextRow()) {
            dressed.push_back(q.getStringField(0, ""));
        }
        EXPECT_EQ(dressed, c.dressed);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE faceId = 150;"), 1) << "faces are never changed";
        director->popToRootScene();
        tick(0.2f);
    }
}

// The uniform box the studio opens lies over the studio: Escape cancels the
// box and leaves the studio open, and the next Escape closes the studio.
TEST_F(CrewDetailTest, EscapeCancelsTheStudiosUniformBoxAndTheStudioStays)
{
    KVStatusCrewDetail* sheet = openSheet("Cyra Moon");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png"));
    tick(0.1f);
    auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
    ASSERT_NE(studio, nullptr);
    // group_concat joins the skins of the whole crew into one text. Comparing it before and after
    // finds a change to any member without naming them.
    const std::string skins = text("SELECT group_concat(crewSkinId) FROM GameCharacter;");
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_autooutfit_normal.png"));
    // The box is asked for in the studio but belongs to the sheet, so it is the sheet's modal
    // layer and tag that tell whether it is open.
    ASSERT_NE(sheet->getModalLayer(), nullptr) << "Assign Uniforms asks first";
    // Box, studio and sheet could all answer Escape. The topmost must take it and keep it from the
    // others, or one key would close two of them.
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.1f);
    EXPECT_EQ(sheet->getModalTag(), 0) << "the box took Escape as its cancel";
    EXPECT_EQ(sheet->getModalLayer(), nullptr);
    EXPECT_EQ(sheet->getOpenPanel(), studio) << "the studio stays";
    EXPECT_TRUE(studio->isRunning());
    // Cancelling must leave the outfits as they were.
    EXPECT_EQ(text("SELECT group_concat(crewSkinId) FROM GameCharacter;"), skins) << "nobody was dressed";
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.1f);
    EXPECT_EQ(sheet->getOpenPanel(), nullptr) << "the second Escape closes the studio";
    EXPECT_EQ(running<KVStatusCrewDetail>(), sheet);
}

TEST_F(CrewDetailTest, PagingFollowsTheListAndTheStarIsStored)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> seen;
    // Eight steps through seven members, so the list wraps: after Finn Rue comes Ada Kell again
    // and then Borin Tash.
    for (int i = 0; i < 8; ++i) {
        typeKey(39);
        seen.push_back(sheet->getCharacter()->getDisplayName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Borin Tash", "Captain Vale", "Cyra Moon", "Dax Orr", "Ema Pike",
                                              "Finn Rue", "Ada Kell", "Borin Tash"}));
    // Key 37 goes the other way. From Borin Tash two steps lead to Ada Kell and, across the start
    // of the list, to Finn Rue.
    typeKey(37);
    typeKey(37);
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Finn Rue");
    const int id = sheet->getCharacter()->getId();
    // The key moves the star on from 0 to 1 and the press on the drawn star moves it to 2, so both
    // go through the same stored value. It is read from the row each time, as it must be saved at
    // once.
    typeKey('z');
    EXPECT_EQ(scalar("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(id) + ";"), 1);
    ASSERT_TRUE(pressDrawn(sheet->getZuzaMenu()->getChildByTag(KVStatusCrewDetail::kStarTag), "the sheet's star"));
    tick(0.2f);
    EXPECT_EQ(scalar("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(id) + ";"), 2);
    typeKey('c');
    tick(0.5f);
    EXPECT_EQ(running<KVStatusCrewList>(), list) << "the Crew List key closes the sheet";
}

TEST_F(CrewDetailTest, AChangedKitIsReadBackInAllSixSlots)
{
    KVStatusCrewDetail* sheet = openSheet("Ema Pike");
    ASSERT_NE(sheet, nullptr);
    const int gear = scalar("SELECT _id FROM data.Gear ORDER BY _id LIMIT 1;");
    ASSERT_GT(gear, 0);
    // The rows are changed behind the sheet's back, as a panel would leave them. The open sheet's
    // member still has his old kit until equipmentChanged reads it.
    sql("UPDATE Character SET move1Id = " + std::to_string(gear) + ", move2Id = " + std::to_string(gear) +
        ", move3Id = " + std::to_string(gear) + " WHERE _id = " +
        std::to_string(sheet->getCharacter()->getGameCharacterId()) + ";");
    sheet->equipmentChanged();
    KVEGameCharacterModel* ema = sheet->getCharacter();
    EXPECT_EQ(ema->getMove1Id(), gear);
    EXPECT_EQ(ema->getMove2Id(), gear);
    EXPECT_EQ(ema->getMove3Id(), gear) << "the third gear slot is copied too";
    // The page still shows the old kit, so the sheet is marked for a new build.
    EXPECT_TRUE(sheet->getNeedsRebuild());
}

// After an equipment change the sheet makes the automatic choice again: what
// is left on automatic comes from the ship's highest weapon locker, what was
// picked stays, and a machine always carries its own arm gun and plating.
TEST_F(CrewDetailTest, AnEquipmentChangeMakesTheAutomaticChoiceFromTheLockers)
{
    KVStatusCrewDetail* sheet = openSheet("Ema Pike");
    ASSERT_NE(sheet, nullptr);
    // The expected group is asked of the same function the game uses, so the test holds for
    // whatever lockers the fixture's ship has.
    const int group = crewsubpanel::automaticLockerGroup(db, host.get());
    const int bought = 102;  // a revolver of the dealers
    const int armour = scalar("SELECT _id FROM data.Armor WHERE groupId >= 100 ORDER BY _id LIMIT 1;");
    ASSERT_GT(armour, 0);
    // A 0 in weapon1 or armor leaves that slot on automatic, and other values are picks. For the
    // machine both picks are set aside. The 102 expected there is an armour's id and has nothing
    // to do with the revolver's 102.
    struct Case {
        const char* name;
        int characterType;
        int weapon1;
        int armor;
        int expectWeapon;  // -1: a locker weapon of the group
        int expectArmor;   // -1: a locker armour of the group
    } cases[] = {
        {"both automatic", 1, 0, 0, -1, -1},
        {"a picked weapon stays", 1, bought, 0, bought, -1},
        {"picked armour stays", 1, 0, armour, -1, armour},
        {"a machine carries its own", 5, bought, armour, 204, 102},
    };
    // The kit is kept in the Character row, so this is the id used below and not that of the
    // GameCharacter row.
    const std::string row = std::to_string(sheet->getCharacter()->getGameCharacterId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE Character SET weapon1Id = " + std::to_string(c.weapon1) + ", armorId = " +
            std::to_string(c.armor) + ", weapon2Id = 0 WHERE _id = " + row + ";");
        // The type is set in the model alone. equipmentChanged has to work from it together with
        // the kit it reads from the row.
        sheet->getCharacter()->setCharacterId(c.characterType);
        sheet->equipmentChanged();
        KVEWeaponModel* weapon = sheet->getCharacter()->getWeapon1();
        KVEArmorModel* worn = sheet->getCharacter()->getArmor();
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(worn, nullptr);
        if (c.expectWeapon == -1) {
            // An empty slot is a model with the id -1, so a non-null pointer does not yet mean
            // that something was issued.
            EXPECT_NE(weapon->getId(), -1) << "the locker issues a weapon";
            EXPECT_EQ(weapon->getGroupId(), group);
        } else {
            EXPECT_EQ(weapon->getId(), c.expectWeapon);
        }
        if (c.expectArmor == -1) {
            EXPECT_NE(worn->getId(), -1) << "the locker issues armour";
            EXPECT_EQ(worn->getGroupId(), group);
        } else {
            EXPECT_EQ(worn->getId(), c.expectArmor);
        }
        // An automatic slot must stay 0 in the row. If the chosen weapon were stored, it would
        // count as a pick the next time and no longer follow the lockers.
        EXPECT_EQ(scalar("SELECT weapon1Id FROM Character WHERE _id = " + row + ";"), c.weapon1)
            << "the choice is never written";
    }
}

// The automatic weapon follows the skills the member's jobs give, even for a
// member whose job sums were not read before the sheet opened: a soldier
// takes up a rifle, an enforcer a blade.
TEST_F(CrewDetailTest, TheAutomaticWeaponFollowsTheSkillsOfTheMembersJobs)
{
    // weaponTypes lists the types that suit the member's job. Ema Pike may get any of three and
    // Borin Tash just one.
    const struct {
        const char* name;
        std::vector<int> weaponTypes;
    } cases[] = {{"Ema Pike", {2, 4, 5}}, {"Borin Tash", {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These are the steps of openSheet written out, because the job sums have to be emptied
        // after the ship is loaded and before the member is pressed.
        loadShip();
        sql("DELETE FROM GameState;");
        sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, 2); });
        list = openManifest();
        ASSERT_NE(list, nullptr);
        const std::vector<std::string> names = shownNames(list);
        const auto at = std::find(names.begin(), names.end(), c.name);
        ASSERT_NE(at, names.end());
        SGDICT_FOREACH(figure->getCrew(), element)
        {
            auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
            if (member->getDisplayName() == c.name) {
                // An empty job model stands for sums that were not read yet. A sheet that took
                // them as they are would choose the weapon for a member without skills.
                member->setJobSkills(KVEJobModel::create());
            }
        }
        ASSERT_TRUE(pressCellCaption(list->getGridView(), *at));
        tick(0.5f);
        KVStatusCrewDetail* sheet = running<KVStatusCrewDetail>();
        ASSERT_NE(sheet, nullptr);
        KVEWeaponModel* weapon = sheet->getCharacter()->getWeapon1();
        ASSERT_NE(weapon, nullptr);
        // The chosen type has to be among the expected ones; the weapon's name and type are
        // printed if it is not.
        EXPECT_NE(std::find(c.weaponTypes.begin(), c.weaponTypes.end(), weapon->getWeaponType()), c.weaponTypes.end())
            << weapon->getWeaponName() << " of type " << weapon->getWeaponType();
        director->popToRootScene();
        tick(0.5f);
    }
}

// openSheet cannot be used here, as it clears the stored filter that this test is about. The
// manifest is opened by hand with the filter in place.
TEST_F(CrewDetailTest, ASheetWhoseListEmptiedKeepsItsMember)
{
    sql("DELETE FROM GameState;");
    sgtest::ownRows(
        [&] { db->insertGameState(KVStatusCrewList::kFilterStateType, 10510); });  // officers with a gold star: Ada
    loadShip();
    list = openManifest();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(shownNames(list), (std::vector<std::string>{"Ada Kell"}));
    ASSERT_TRUE(pressCellCaption(list->getGridView(), "Ada Kell"));
    tick(0.5f);
    KVStatusCrewDetail* sheet = running<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    // In a list of one, the next member is the same one.
    typeKey(39);
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Ada Kell") << "alone in the list";
    // Red: the list rebuilt for the sheet loses her.
    ASSERT_TRUE(pressDrawn(sheet->getZuzaMenu()->getChildByTag(KVStatusCrewDetail::kStarTag), "the sheet's star"));
    tick(0.2f);
    // The star change made on the sheet no longer passes the filter, and the list underneath is
    // empty while the sheet is still open.
    EXPECT_EQ(list->getItemCount(), 0);
    // Paging now has no entry to step to in either direction. The sheet must keep its member and
    // must not take an index from a list of length 0.
    typeKey(39);
    typeKey(37);
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Ada Kell");
    EXPECT_EQ(running<KVStatusCrewDetail>(), sheet);
}

// The statistics page by rank: the captain has no background rows, no
// salary and no promotion; an officer is paid as one; a crew member is
// offered the promotion while an officer cabin stands free. Attributes,
// skills with and without an innate bonus, and the initiative range read as
// the page writes them.
TEST_F(CrewDetailTest, TheStatisticsPageShowsWhatTheRankHolds)
{
    // Three kinds of innate bonus, one above zero, one at zero and one below it, which the page
    // writes in different ways.
    sql("UPDATE GameCharacter SET skPilot = 3, skGunnery = 0, skStealth = -5 WHERE displayName = 'Ada Kell';");
    // A null salary means that neither salary heading may appear, which is the captain's case.
    struct Case {
        const char* name;
        bool background;
        const char* salary;
        bool promotion;
    } cases[] = {
        {"Captain Vale", false, nullptr, false},
        {"Ada Kell", true, "Officer's Salary", false},
        {"Dax Orr", true, "Crew's Salary", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVStatusCrewDetail* sheet = openSheet(c.name);
        ASSERT_NE(sheet, nullptr);
        // One cabin more than the officers aboard, and a hull that takes them.
        figure->getShipSummary()->setHoldsOfficer(scalar("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId < 3;") +
                                                  1);
        figure->getShipType()->setMaxOfficer(10);
        // An effect's bonus counts in play, not on the page: the stored
        // attributes are shown.
        sheet->getCharacter()->getEffectTotal()->setAttStrength(3);
        sheet->getCharacter()->getEffectTotal()->setAttResilience(-2);
        sheet->buildStatsPage();
        const std::vector<std::string> texts = pageTexts(sheet);
        EXPECT_TRUE(shows(texts, " 12 Strength"));
        EXPECT_TRUE(shows(texts, " 12 Resilience"));
        EXPECT_EQ(shows(texts, "Recruited:"), c.background);
        // With a null salary both sides are false and this passes by itself. The line after it
        // covers that case by ruling out both headings.
        EXPECT_EQ(c.salary != nullptr && shows(texts, c.salary), c.salary != nullptr);
        EXPECT_FALSE(c.salary == nullptr && (shows(texts, "Officer's Salary") || shows(texts, "Crew's Salary")));
        EXPECT_EQ(sheet->promotionOffered(), c.promotion);
        if (c.promotion) {
            // The ship was given one cabin more than it has officers, so exactly one is free, and
            // the sentence uses the singular for it.
            EXPECT_EQ(sheet->freeOfficerCabins(), 1);
            EXPECT_TRUE(shows(texts, "With 1 Officer Cabin unoccupied, you could promote Dax Orr to a ship's officer."));
        } else {
            EXPECT_EQ(labelStarting(sheet->getStatsLayout(), "With "), nullptr);
        }
        // The button and the sentence must come and go together with promotionOffered.
        EXPECT_EQ(sheet->getStatsLayout()->getChildByTag(KVStatusCrewDetail::kPromoteMenuTag) != nullptr, c.promotion);
        // Wisdom and Quickness 12: an average of 12, a low end of 7.
        ASSERT_NE(labelStarting(sheet->getStatsLayout(), "Initiative Range (7-12)"), nullptr);
        if (std::string(c.name) == "Ada Kell") {
            KVEJobModel* jobs = sheet->getCharacter()->getJobSkills();
            ASSERT_NE(jobs, nullptr);
            char pilot[64];
            // The row shows the skill from the jobs and then the total with the bonus of 3 in
            // brackets: a job skill of 4 reads " 4 (7) Pilot". The blank and the line end belong
            // to the text, as shows compares it whole.
            std::snprintf(pilot, sizeof pilot, "%2d (%d) Pilot \n", jobs->getSkPilot(), jobs->getSkPilot() + 3);
            EXPECT_TRUE(shows(texts, pilot)) << "an innate bonus shows the total";
            // Looked at only where the job skill does not outweigh the -5: a skill of 2 would give
            // -3 and no row.
            if (jobs->getSkStealth() - 5 <= 0) {
                EXPECT_EQ(labelStarting(sheet->getStatsColumns(), std::to_string(jobs->getSkStealth())), nullptr)
                    << "a total of 0 or less shows no row";
            }
        }
        director->popToRootScene();
        tick(0.2f);
    }
}

// Each row stacked on the statistics page holds its own words: no letter
// reaches past the row's box into the row above or below it, so the
// "Homeworld:" line stands under the "Traits and Background" head, not in
// its foot.
using CrewDetailAtDesignTest = sgtest::AtDesignSize<CrewDetailTest>;

TEST_F(CrewDetailAtDesignTest, EachRowOfTheStatisticsPageHoldsItsWords)
{
    // Born on a world of the map, in a quadrant of its region.
    sql("INSERT INTO map.MapPlanet (regionId, worldId, name, type, size, atmosphere, danger, factionId, "
        "planetStoryId) SELECT regionId, worldId, 'Grior Gamma', 1, 1, 1, 0, 3, 0 FROM data.RegionMapWorld LIMIT 1;");
    sql("INSERT INTO map.MapQuadrant (name, regionId, active, factionId) SELECT 'Kyndum Quarter', regionId, 1, 3 FROM "
        "map.MapPlanet WHERE name = 'Grior Gamma';");
    // MAX(_id) picks the planet inserted just before, so the zone is tied to it without its id
    // being known. The member's home below is tied to the newest zone in the same way.
    sql("INSERT INTO map.MapZone (name, planetId, zoneType) SELECT 'Grior Gamma Port', MAX(_id), 1 FROM "
        "map.MapPlanet;");
    sql("UPDATE GameCharacter SET homeMapZoneId = (SELECT MAX(_id) FROM map.MapZone) WHERE displayName = 'Dax Orr';");
    KVStatusCrewDetail* sheet = openSheet("Dax Orr");
    ASSERT_NE(sheet, nullptr);
    // Shows that the home world reached the page. Without that row the loop below would pass
    // without having measured the line it is mainly about.
    ASSERT_TRUE(shows(pageTexts(sheet), "Homeworld:"));
    // The casts give both columns the same pointer type, which the braced list needs in order to
    // be looped over.
    for (sg::SGNode* column : {static_cast<sg::SGNode*>(sheet->getStatsColumns()),
                               static_cast<sg::SGNode*>(sheet->getStatsLayout())}) {
        sg::SGArray* rows = column->getChildren();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<sg::SGNode*>(rows->objectAtIndex(i));
            // The callback answers false at each node so that the search goes on through the whole
            // row. Returning true would end it at the first label.
            sgtest::findNode(row, [row](sg::SGNode* node) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
                // Hidden labels and those with nothing but blanks or line ends draw no letters, so
                // there is nothing to measure in them.
                if (label != nullptr && label->isVisible() && label->getString() != nullptr &&
                    std::string(label->getString()).find_first_not_of(" \n") != std::string::npos) {
                    EXPECT_TRUE(sgtest::inksInside(label, row));
                }
                return false;
            });
        }
    }
}

// On a tall window the statistics page is shorter than its view: both
// columns hang from the view's top, at the first build and at a rebuild. An
// empty first weapon slot names no weapon.
class CrewDetailTallTest : public CrewDetailTest {
protected:
    // Tall enough for the view to be higher than the page, which the test checks again before it
    // measures.
    sg::SGSize windowSize() const override { return sg::SGSize(2560.0f, 1440.0f); }
};

TEST_F(CrewDetailTallTest, AShortStatisticsPageStandsAtTheTopOfItsView)
{
    KVStatusCrewDetail* sheet = openSheet("Dax Orr");
    ASSERT_NE(sheet, nullptr);
    SGScrollViewHover* view = sheet->getScrollView();
    ASSERT_NE(view, nullptr);
    // Used after the first build and after each rebuild. It returns nothing, so ASSERT may be used
    // in it, though a failed one leaves just the lambda and not the test.
    auto hangsFromTheTop = [&] {
        // The taller of the two columns decides the height of the page.
        const int height =
            std::max(sheet->getStatsColumns()->getTotalHeight(), sheet->getStatsLayout()->getTotalHeight());
        ASSERT_LT(static_cast<float>(height), view->getViewSize().height) << "the page is shorter than its view";
        const float top = view->convertToWorldSpace(sg::SGPoint(0, 0)).y + view->getViewSize().height;
        // The columns have their origin at the top and their rows below it, so the world height of
        // their point (0, 0) must equal the view's upper edge. If the page were laid from the
        // bottom, it would lie lower by the unused height.
        EXPECT_FLOAT_EQ(sheet->getStatsColumns()->convertToWorldSpace(sg::SGPoint(0, 0)).y, top);
        EXPECT_FLOAT_EQ(sheet->getStatsLayout()->convertToWorldSpace(sg::SGPoint(0, 0)).y, top);
    };
    hangsFromTheTop();
    // Rebuilt with the first weapon slot empty: no model, or the empty slot's.
    KVEWeaponModel* emptySlot = KVEWeaponModel::create();
    emptySlot->setId(-1);
    // An empty slot can be a null pointer or a model with the id -1, and the page must write the
    // same for both. The cast gives the list one pointer type.
    for (KVEWeaponModel* weapon : {static_cast<KVEWeaponModel*>(nullptr), emptySlot}) {
        SCOPED_TRACE(weapon == nullptr ? "no weapon" : "the empty slot");
        sheet->getCharacter()->setWeapon1(weapon);
        sheet->buildStatsPage();
        hangsFromTheTop();
        const std::vector<std::string> texts = pageTexts(sheet);
        // The heading stays with nothing after it. The second check rules out a dash taken from
        // the empty model's name.
        EXPECT_TRUE(shows(texts, "Weapon: "));
        EXPECT_FALSE(shows(texts, "Weapon: -"));
    }
}

// The training reminder: ready job ranks, the hint to a captain or officer
// with one or two jobs to take up another (in any reminder), and ready
// talents, in that order; nothing when nothing is ready.
TEST_F(CrewDetailTest, TheTrainingReminderTellsWhatIsReady)
{
    // With one job the hint speaks of a second and with two of a third; with three, which is two
    // extra jobs, it is left out. It does not bring up a reminder by itself, as the first case
    // shows, and a crew member such as Dax Orr does not get it.
    const struct {
        const char* name;
        int extraJobs;  // besides the one every member has
        int jobPoints;
        int talentPoints;
        const char* text;  // null: no reminder
    } cases[] = {
        {"Ada Kell", 0, 0, 0, nullptr},
        {"Ada Kell", 0, 1, 0,
         "Ready to train +1 Job Rank. Captains and Officers may train up to 3 Jobs, consider training in a second. "},
        {"Ada Kell", 1, 2, 1,
         "Ready to train +2 Job Ranks. Captains and Officers may train up to 3 Jobs, consider training in a third. "
         "Ready to train +1 new Talent from a Job. "},
        {"Ada Kell", 0, 0, 2,
         "Captains and Officers may train up to 3 Jobs, consider training in a second. Ready to train +2 new Talents "
         "from a Job. "},
        {"Ada Kell", 2, 1, 0, "Ready to train +1 Job Rank. "},
        {"Captain Vale", 1, 0, 1,
         "Captains and Officers may train up to 3 Jobs, consider training in a third. Ready to train +1 new Talent "
         "from a Job. "},
        {"Dax Orr", 0, 1, 1, "Ready to train +1 Job Rank. Ready to train +1 new Talent from a Job. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.extraJobs) + " " + std::to_string(c.jobPoints) +
                     " " + std::to_string(c.talentPoints));
        // A subquery in place of the id, so it can be set into both statements below.
        const std::string who = "(SELECT _id FROM GameCharacter WHERE displayName = '" + std::string(c.name) + "')";
        // Removes the extra jobs of the case before, since several cases in a row use the same
        // member.
        sql("DELETE FROM GameJob WHERE gameCharacterId = " + who + " AND jobType IN (5, 9);");
        const int extra[] = {9, 5};
        for (int j = 0; j < c.extraJobs; ++j) {
            sql("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" + who + ", " +
                std::to_string(extra[j]) + ", 1, 0);");
        }
        KVStatusCrewDetail* sheet = openSheet(c.name);
        ASSERT_NE(sheet, nullptr);
        KVEGameCharacterModel* member = sheet->getCharacter();
        ASSERT_NE(member->getLevelInfo(), nullptr);
        // The points ready are what the level grants less what is already used. Adding the case's
        // points to the present total gives exactly that: 3 ranks used and 2 points make a grant
        // of 5, and the reminder says +2.
        member->getLevelInfo()->setJob(member->getJobLevelTotal() + c.jobPoints);
        member->getLevelInfo()->setTalent(member->getTalentCount() + c.talentPoints);
        sheet->buildStatsPage();
        const std::vector<std::string> texts = pageTexts(sheet);
        EXPECT_EQ(shows(texts, "Ready for Training"), c.text != nullptr);
        if (c.text != nullptr) {
            // The sentences are joined into one label, each with a blank after it. The whole text
            // is compared, so the order and the last blank count as well.
            EXPECT_TRUE(shows(texts, c.text));
        }
        director->popToRootScene();
        tick(0.2f);
    }
}

// Next with a panel open shows that panel again for the next member: the
// equipment, the studio, the jobs and the talents; a story character keeps
// the studio shut and the statistics come back.
TEST_F(CrewDetailTest, PagingReopensTheOpenPanelForTheNextMember)
{
    // A story character may not be changed in the studio, so paging to Borin Tash is the case
    // where the panel does not come back.
    sql("UPDATE GameCharacter SET storyCharacterId = 150 WHERE displayName = 'Borin Tash';");
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    // Finds whichever of the four panels lies on the sheet and gives the member it works on, or
    // null if none is open. This shows that the panel was made for the new member and not just
    // left standing.
    auto panelFor = [sheet]() -> KVEGameCharacterModel* {
        sg::SGArray* children = sheet->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            sg::SGObject* child = children->objectAtIndex(i);
            if (auto* p = dynamic_cast<KVStatusCrewEquip*>(child)) {
                return p->getCharacter();
            }
            if (auto* p = dynamic_cast<KVStatusCrewStudio*>(child)) {
                return p->getCharacter();
            }
            if (auto* p = dynamic_cast<KVStatusJobList*>(child)) {
                return p->getCharacter();
            }
            if (auto* p = dynamic_cast<KVStatusTalentList*>(child)) {
                return p->getCharacter();
            }
        }
        return nullptr;
    };
    // Each case starts at the member where the one before ended, so the order may not be changed.
    // Panel modes are 1 for the statistics, 2 equipment, 3 studio, 4 talents and 5 jobs, which is
    // not the order of the tabs: tab 2 leads to mode 5 and tab 3 to mode 4.
    const struct {
        const char* from;
        int tab;  // 0 equipment, 1 studio, 2 jobs, 3 talents
        int mode;
        const char* to;
        int modeAfter;
    } cases[] = {
        {"Ada Kell", 1, 3, "Borin Tash", 1},    {"Borin Tash", 0, 2, "Captain Vale", 2},
        {"Captain Vale", 1, 3, "Cyra Moon", 3}, {"Cyra Moon", 2, 5, "Dax Orr", 5},
        {"Dax Orr", 3, 4, "Ema Pike", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // A panel left open by the last case is closed first. After Borin Tash the sheet is back
        // on its statistics by itself, and nothing needs pressing.
        if (sheet->getPanelMode() != 1) {
            ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_stats_normal.png"));
            tick(0.1f);
        }
        ASSERT_EQ(sheet->getCharacter()->getDisplayName(), c.from);
        switch (c.tab) {
        case 0: ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_equip_normal.png")); break;
        case 1: ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png")); break;
        case 2: ASSERT_TRUE(sgtest::pressDrawn(sheet->getJobsButton(), "Crew Jobs")); break;
        default: ASSERT_TRUE(sgtest::pressDrawn(sheet->getTalentsButton(), "Crew Talents")); break;
        }
        tick(0.1f);
        ASSERT_EQ(sheet->getPanelMode(), c.mode);
        // Checked before paging too, by address: the panel and the sheet share one member model.
        ASSERT_EQ(panelFor(), sheet->getCharacter());
        typeKey(39);
        tick(0.1f);
        EXPECT_EQ(sheet->getCharacter()->getDisplayName(), c.to);
        EXPECT_EQ(sheet->getPanelMode(), c.modeAfter);
        // Either the panel stands for the new member, or, once the studio was kept shut, no panel
        // is left on the sheet.
        EXPECT_EQ(panelFor(), c.modeAfter == 1 ? nullptr : sheet->getCharacter());
    }
}

// Paging with the studio open, forward and back, through a name the title
// face writes and one that takes the narrower face: the new member's name is
// drawn once, by the studio, centred where the name stands, on one rename
// field; nothing of the last member's header is left over it.
TEST_F(CrewDetailTest, PagingInTheStudioDrawsTheNameOnceInEitherFace)
{
    // The new name still begins with "Bo", so he stays between Ada Kell and Captain Vale and the
    // steps below meet him where they expect to.
    const std::string narrow = "Bo Wilhelmina Mammothmaw";
    sql("UPDATE GameCharacter SET displayName = '" + narrow + "' WHERE displayName = 'Borin Tash';");
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    const float middle = static_cast<float>(static_cast<int>(sheet->getContentSize().width) / 2);
    const auto nameFontFor = [middle](const std::string& name) {
        return renameFieldNameFont(name, middle, KVStatusCrewStudio::kNameScale);
    };
    // Makes sure that the two names really take different faces. If they did not, paging between
    // them would not change the font and the test would lose its point.
    ASSERT_STREQ(nameFontFor(narrow), textfit::kFieldNarrowNameFont);
    ASSERT_STREQ(nameFontFor("Captain Vale"), textfit::kFieldTitleFont);
    ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png"));
    tick(0.1f);
    // Forward to the narrow name and past it, then back again, so the studio changes from one face
    // to the other in both directions.
    const struct {
        const char* arrow;
        std::string to;
    } steps[] = {{"btn_filter_next_normal.png", narrow},
                 {"btn_filter_next_normal.png", "Captain Vale"},
                 {"btn_filter_prev_normal.png", narrow},
                 {"btn_filter_prev_normal.png", "Ada Kell"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.to);
        ASSERT_TRUE(sgtest::pressIcon(sheet, step.arrow));
        tick(0.1f);
        ASSERT_EQ(sheet->getCharacter()->getDisplayName(), step.to);
        auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
        ASSERT_NE(studio, nullptr);
        std::vector<sg::SGNode*> order;
        // The whole running scene is searched and not the studio alone, because a name left over
        // by the sheet's header would be found outside the studio.
        sgtest::drawOrder(director->getRunningScene(), order);
        std::vector<sg::SGNode*> names;
        int fields = 0;
        for (sg::SGNode* node : order) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            // A label with opacity 0 cannot be seen and does not count as drawn.
            if (label != nullptr && label->getOpacity() > 0 && step.to == label->getString()) {
                names.push_back(label);
            }
            fields += sgtest::showsFrame(node, "btn_rename_normal.png") ? 1 : 0;
        }
        // The sheet and the studio both have a rename field. Two here would mean that the sheet's
        // was left under the studio's.
        EXPECT_EQ(fields, 1) << "one rename field";
        // Has to be an ASSERT, since the checks after it take the first element.
        ASSERT_EQ(names.size(), 1u) << "the name is drawn " << names.size() << " times";
        EXPECT_EQ(names[0], studio->getChildByTag(KVStatusCrewStudio::kNameTag)) << "by the studio";
        EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(names[0])->getFntFile(),
                     nameFontFor(step.to));
        const sg::SGRect box = sgtest::nodeWorldBox(names[0]);
        // The box is measured in world space, so it is the place on the screen that counts,
        // whatever the label's parent or anchor.
        EXPECT_NEAR(box.getMidX(), middle, 1.0f);
        EXPECT_NEAR(box.getMidY(), 86.0f, 1.0f);
    }
}

// Back with a sub-panel open closes the panel and leaves the sheet on its
// statistics, whether the panel was opened before or after paging to the
// next member: paging switches touch only, and Back is the panel's.
TEST_F(CrewDetailTest, BackWithAPanelOpenReturnsToTheStatisticsBeforeAndAfterPaging)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    const struct {
        const char* tab;
        int mode;
    } tabs[] = {{"equipment", 2}, {"studio", 3}, {"jobs", 5}, {"talents", 4}};
    for (const auto& t : tabs) {
        // Four panels in two orders make eight rounds, and each pages once. The sheet thus goes
        // once round the seven members and one step further, without being opened again.
        for (bool pageFirst : {true, false}) {
            SCOPED_TRACE(std::string(t.tab) + (pageFirst ? ", paged then opened" : ", opened then paged"));
            ASSERT_EQ(running<KVStatusCrewDetail>(), sheet);
            ASSERT_EQ(sheet->getPanelMode(), 1);
            // Opens the tab of the present case by its mode. An ASSERT failing in here leaves just
            // the lambda; the mode is checked again after it.
            auto openTab = [&] {
                switch (t.mode) {
                case 2: ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_equip_normal.png")); break;
                case 3: ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png")); break;
                case 5: ASSERT_TRUE(sgtest::pressDrawn(sheet->getJobsButton(), "Crew Jobs")); break;
                default: ASSERT_TRUE(sgtest::pressDrawn(sheet->getTalentsButton(), "Crew Talents")); break;
                }
                tick(0.1f);
            };
            const std::string before = sheet->getCharacter()->getDisplayName();
            if (pageFirst) {
                ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_next_normal.png"));
                tick(0.1f);
                openTab();
            } else {
                openTab();
                ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_next_normal.png"));
                tick(0.1f);
            }
            // Without this, a press that did not page would make both orders the same test.
            ASSERT_NE(sheet->getCharacter()->getDisplayName(), before) << "the sheet paged";
            ASSERT_EQ(sheet->getPanelMode(), t.mode);
            // Back has to reach the panel and not the sheet, or the sheet itself would close and
            // the manifest would be running.
            pressBack();
            tick(0.5f);
            EXPECT_EQ(running<KVStatusCrewDetail>(), sheet) << "the sheet stays";
            EXPECT_EQ(sheet->getPanelMode(), 1) << "back on the statistics";
            EXPECT_EQ(sheet->getOpenPanel(), nullptr);
        }
    }
}

// A change made in the studio redraws the figure, which fades in over a
// tenth of a second.
TEST_F(CrewDetailTest, TheChangedFigureFadesIn)
{
    KVStatusCrewDetail* sheet = openSheet("Dax Orr");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png"));
    tick(0.1f);
    KVStatusCrewStudio* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->getIsMale());
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_gender_male.png"));
    ASSERT_FALSE(studio->getIsMale()) << "the gender button changed the look";
    // Looked up after the change, because the redraw makes a new node. From here on the name hides
    // the fixture's own figure, which is the ship.
    auto* figure = dynamic_cast<sg::SGNodeRGBA*>(sheet->getChildByTag(KVStatusCrewDetail::kFigureTag));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getOpacity(), 0) << "the new figure starts unseen";
    // Half of the tenth of a second, so the figure must be partly visible: one that appeared at
    // once would already be at 255.
    tick(0.05f);
    EXPECT_GT(figure->getOpacity(), 0);
    EXPECT_LT(figure->getOpacity(), 255);
    // This makes 0.15 seconds together, past the end of the fade, where the opacity must have
    // settled at its full value.
    tick(0.1f);
    EXPECT_EQ(figure->getOpacity(), 255);
}

// The captains' list draws the captain from the profile's copy of his look.
// Changed in play, the copy waits for the save to commit the change: play the
// save loses before its checkpoint (a quit, a commit refused) never shows in
// the list, where it showed the captain as the save no longer held him.
TEST_F(CrewDetailTest, TheCaptainsLookReachesTheProfileOnlyOnceTheSaveCommitsIt)
{
    // Two databases take part, the save with the game's rows and the profile with the captains'
    // list. The test ends the save's transaction by hand to play both outcomes.
    CppSQLite3DB& save = *db->getDb();
    CppSQLite3DB& profile = *databases().profile->getDb();
    const int gameId = sgtest::ownRows([&] {
        return databases().profile->insertGame(2, 1, 0, 1, 200, "Captain Vale", "before", "5");
    });
    // The row in the profile must have the id of the save's slot, or the look would be written for
    // another game than the one read here.
    ASSERT_EQ(gameId, db->getSlotNumber());
    KVECoreDataModel* career = KVECoreDataModel::create();
    career->setId(gameId);
    // The test takes a reference of its own, so the model stays alive while frames pass. The
    // shared pointer gives it back on leaving the test, also when an ASSERT returns early.
    career->retain();
    const std::shared_ptr<KVECoreDataModel> held(career, [](KVECoreDataModel* c) { c->release(); });
    // Reads the stored look from the profile at each call, so it shows what the list would draw
    // and not what a model remembers.
    const auto listed = [&] {
        return std::string(
            profile.execQuery(("SELECT game_setup1 FROM Games WHERE _id = " + std::to_string(gameId) + ";").c_str())
                .getStringField(0));
    };
    // Between checkpoints the game holds its save in an open transaction.
    sgtest::ownSql(save, "BEGIN;");
    KVStatusCrewDetail* sheet = openSheet("Captain Vale");
    ASSERT_NE(sheet, nullptr);
    sheet->setActiveGame(career);
    ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png"));
    tick(0.1f);
    auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
    ASSERT_NE(studio, nullptr);
    const std::string before = listed();

    // The studio's gender button shows the gender it gives.
    const struct {
        const char* name;
        const char* button;
        bool kept;
    } cases[] = {{"the save loses the play", "btn_gender_male.png", false},
                 {"the save commits it", "btn_gender_female.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The change is made while the save's transaction is open, so at this point it can still
        // be lost.
        ASSERT_TRUE(sgtest::pressIcon(studio, c.button));
        // The stored look begins with the skin and the face, each followed by a dash: skin 3 and
        // face 12 give "3-12-". Only this beginning is compared.
        const std::string look = std::to_string(studio->getCharacter()->getCrewSkinId()) + "-" +
                                 std::to_string(studio->getCharacter()->getFaceId()) + "-";
        // Holds for both cases: nothing may reach the profile until the outcome is known.
        EXPECT_EQ(listed(), before) << "not before the save keeps the look";
        if (c.kept) {
            save.execDML("COMMIT;");
        } else {
            save.execDML("ROLLBACK;");
        }
        // A new transaction is opened at once, as the game does between checkpoints, so the next
        // case again works on uncommitted changes.
        save.execDML("BEGIN;");
        // Called after the rollback as well. The look waiting from the lost play must have been
        // dropped by then, or this commit would carry it into the profile.
        KVESaveRollbackWatch::committed(save);
        if (c.kept) {
            EXPECT_EQ(listed().rfind(look, 0), 0u) << listed() << " for " << look;
        } else {
            EXPECT_EQ(listed(), before);
        }
    }
    // Ends the transaction opened by the last case, so that none is left open on the save.
    sgtest::ownSql(save, "COMMIT;");
}

// The name typed in the studio is applied by Enter, and Escape then closes
// the studio alone: the sheet shows its statistics with the new name.
TEST_F(CrewDetailTest, EnterAppliesTheTypedNameAndBackClosesTheStudio)
{
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    sg::SGNode* sheetField = sheet->getChildByTag(KVStatusCrewDetail::kRenameMenuTag);
    ASSERT_TRUE(sheetField != nullptr && sheetField->getChildrenCount() == 1);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(sheetField->getChildren()->objectAtIndex(0)),
                                   "the sheet's name field"));
    tick(0.1f);
    auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->isTextEntryActive());
    // The entry opens with the present name and the letters follow it, hence the blank at the
    // front.
    typeText(" Rue");
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    EXPECT_FALSE(studio->isTextEntryActive()) << "Enter ends the typing";
    // Enter alone must do the renaming: the model and the row are checked while the studio is
    // still open, before Back could be thought to have done it.
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Ada Kell Rue");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE displayName = 'Ada Kell Rue';"), 1);
    pressBack();
    tick(0.5f);
    EXPECT_EQ(running<KVStatusCrewDetail>(), sheet) << "the sheet stays";
    EXPECT_EQ(sheet->getPanelMode(), 1);
    EXPECT_EQ(sheet->getOpenPanel(), nullptr) << "the studio closed";
    // The sheet's label is read last, because its header has to be built again with the new name
    // once the studio is gone.
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(sheet->getChildByTag(KVStatusCrewDetail::kNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getString(), "Ada Kell Rue");
}

// While the studio's uniform box stands over its open name, the letters and
// Enter typed are the box's to ignore: the name and the save stay as they
// were. Once Escape has cancelled the box, the same letters and Enter rename.
TEST_F(CrewDetailTest, LettersAndEnterUnderTheUniformBoxRenameNobody)
{
    KVStatusCrewDetail* sheet = openSheet("Cyra Moon");
    ASSERT_NE(sheet, nullptr);
    sg::SGNode* sheetField = sheet->getChildByTag(KVStatusCrewDetail::kRenameMenuTag);
    ASSERT_TRUE(sheetField != nullptr && sheetField->getChildrenCount() == 1);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(sheetField->getChildren()->objectAtIndex(0)),
                                   "the sheet's name field"));
    tick(0.1f);
    auto* studio = dynamic_cast<KVStatusCrewStudio*>(sheet->getOpenPanel());
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->isTextEntryActive());
    // The box is opened with the name entry still active, so two receivers for keys stand one over
    // the other.
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_autooutfit_normal.png"));
    ASSERT_NE(sheet->getModalLayer(), nullptr) << "Assign Uniforms asks first";

    typeText("qz");
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    tick(0.1f);
    // The entry's own text is checked besides the row. Letters that were collected under the box
    // would show up in the name at the next Enter.
    EXPECT_EQ(studio->getEnteredText(), "Cyra Moon");
    EXPECT_TRUE(studio->isTextEntryActive()) << "Enter under the box ends no typing";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE displayName = 'Cyra Moon';"), 1);
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Cyra Moon");
    // Enter must not have answered the box either.
    EXPECT_NE(sheet->getModalTag(), 0) << "the box still stands";

    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.1f);
    ASSERT_EQ(sheet->getModalTag(), 0);
    // The same keys as before, now with the box gone. They show that the entry was held back and
    // not ended: it still has the old name and adds to it.
    typeText("qz");
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE displayName = 'Cyra Moonqz';"), 1);
    EXPECT_EQ(sheet->getCharacter()->getDisplayName(), "Cyra Moonqz");
}

// Paging from the studio to a story character shuts the studio and builds
// the sheet's header once: its figure's delay is one draw of the rules'
// generator, not two.
TEST_F(CrewDetailTest, PagingFromTheStudioToAStoryCharacterDrawsTheFigureOnce)
{
    sql("UPDATE GameCharacter SET storyCharacterId = 150 WHERE displayName = 'Borin Tash';");
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_visual_normal.png"));
    tick(0.1f);
    ASSERT_EQ(sheet->getPanelMode(), 3);
    const uint32_t seed = 9001;
    setRandomState(seed);
    // One draw is made here just to learn what state it leaves. The seed is then set again, so the
    // paging starts from the same point.
    nextRandomValue();
    const uint32_t oneDraw = getRandomState();
    // Set after the studio is open, so that draws made in opening it do not count.
    setRandomState(seed);
    ASSERT_TRUE(sgtest::pressIcon(sheet, "btn_filter_next_normal.png"));
    tick(0.1f);
    ASSERT_EQ(sheet->getCharacter()->getDisplayName(), "Borin Tash");
    ASSERT_EQ(sheet->getPanelMode(), 1);
    // The state equals the one after a single draw. A header built twice would have moved it two
    // draws on, and one not built at all would have left the seed.
    EXPECT_EQ(getRandomState(), oneDraw);
}

// The craft a member pilots carries its weapon, which the craft's hover on
// the page describes.
TEST_F(CrewDetailTest, ThePilotedCraftCarriesItsWeapon)
{
    // Ties a craft of this ship to Ada Kell before the sheet is opened, since it is loaded with
    // her.
    sql("INSERT INTO GameSmallCraft (gameShipId, gameCharacterId, smallCraftTypeId) VALUES (" +
        std::to_string(shipId) + ", (SELECT _id FROM GameCharacter WHERE displayName = 'Ada Kell'), 1);");
    KVStatusCrewDetail* sheet = openSheet("Ada Kell");
    ASSERT_NE(sheet, nullptr);
    KVEGameSmallCraftModel* craft = sheet->getPilotedCraft();
    ASSERT_NE(craft, nullptr);
    // An id above 0 tells a craft that was found from an empty model, and the same goes for the
    // weapon's id.
    ASSERT_GT(craft->getId(), 0);
    ASSERT_GT(craft->getShipWeaponId(), 0);
    // The weapon is carried as the craft's attached object, which has no particular type, so the
    // cast also checks that it is a ship's weapon.
    auto* weapon = dynamic_cast<KVEShipWeaponModel*>(craft->getAttachedObject());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->getId(), craft->getShipWeaponId());
}

}  // namespace
}  // namespace crewtest
