// The customising screen driven as a player would: the rows a captain's
// levels give, moves and locks with their refusals, the attributes given back
// on a swap, renaming, the summary panel, and saving a template that the
// template reader turns back into the same captain.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVNewCaptainChecks.h"
#include "db/datadb/CCGDataDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVCaptainTemplateFile.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVNewGameShipList.h"
#include "support/SGNameField.h"
#include "support/SGGuardCall.h"
#include "support/SGPressDrawn.h"
#include "support/SGRefusalBox.h"
#include "support/SGScreenHarness.h"

namespace {

using Captain = KVEGameNewCharacterModel;

class RecordingWizard : public KVNewGameDelegate {
public:
    void reloadTemplates(int templateId) override { reloads.push_back(templateId); }
    std::vector<int> reloads;
};

class KVNewGamePriorityListTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        wizard.setNewCharacter(Captain::create());
    }

    KVNewGamePriorityList* openScreen()
    {
        KVNewGamePriorityList* screen = KVNewGamePriorityList::create(&wizard);
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
        return screen;
    }

    // A row's button of that icon (its card, its arrow), pressed where it is drawn.
    static ::testing::AssertionResult pressRow(KVNewGamePriorityList* screen, const std::string& icon, int row)
    {
        return sgtest::pressMatching(screen, "row " + std::to_string(row) + "'s button", sgtest::itemWithIcon(icon, row));
    }
    // A row's letter (A to E), which opens the row's screen.
    static std::string letter(int row) { return "btn_priority" + std::to_string(row + 1) + "_normal.png"; }
    static constexpr const char* kMoveUp = "btn_small_arrowup_normal.png";

    static std::vector<int> areas(KVNewGamePriorityList* screen)
    {
        std::vector<int> order;
        for (int i = 0; i < screen->getRowCount(); ++i) {
            order.push_back(screen->rowAt(i)->area);
        }
        return order;
    }

    std::string notice()
    {
        for (sg::SGNode* node : findAllByTag(scene, KVLayer::kNoticeTag)) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
                return label->getString();
            }
        }
        return "";
    }

    // Spends the captain's allowances exactly: attributes, a starting ship
    // within the budget that needs no unlock, and starting contacts.
    void completeCaptain()
    {
        Captain* captain = wizard.getNewCharacter();
        captain->setAttStrength(captain->getAttributeBase() + captain->getAttributeBudget());
        captain->setSkPilot(captain->getSkillBudget());
        captain->setShip(databases().data->readShipType(1));
        sg::SGArray* starting = databases().data->readStartingContacts();
        for (unsigned i = 0; static_cast<int>(captain->getContacts()->count()) < captain->getContactBudget(); ++i) {
            captain->getContacts()->addObject(starting->objectAtIndex(i));
        }
    }

    static std::string fileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    RecordingWizard wizard;
};

TEST_F(KVNewGamePriorityListTest, AFreshCaptainGivesItsRowsAndItsContactsCount)
{
    KVNewGamePriorityList* screen = openScreen();
    ASSERT_EQ(screen->getRowCount(), 5);
    EXPECT_EQ(areas(screen), (std::vector<int>{3, 4, 5, 1, 2}));
    EXPECT_EQ(wizard.getNewCharacter()->getContactBudget(), 4);
    EXPECT_EQ(screen->getTemplateName(), "Template 4");
    EXPECT_EQ(screen->rowAt(2)->summaryLine,
              "0/4 Contacts, each starting with 110% Influence, up to 1 foreign faction");
    EXPECT_EQ(screen->rowAt(2)->failIcon, "icon_ccfail_points.png");
    EXPECT_EQ(screen->rowAt(0)->name, "Experience");
    EXPECT_EQ(screen->rowAt(4)->summaryLine, "No Skill pts to assign");
    auto* summary = dynamic_cast<sg::SGLabelBMFont*>(screen->rowViewAt(3)->getChildByTag(3));
    ASSERT_NE(summary, nullptr);
    EXPECT_STREQ(summary->getString(), "0/28 Attribute pts added to 8 min and 30 max");
    ASSERT_NE(screen->getSaveButton(), nullptr);
    EXPECT_FALSE(screen->getSaveButton()->isEnabled());
}

TEST_F(KVNewGamePriorityListTest, MovesAndLocksAsATableOfCases)
{
    struct Case {
        const char* label;
        std::vector<int> locked;  // row indices locked before the move
        int moved;
        std::vector<int> order;  // areas from A to E afterwards
        const char* message;
    };
    // Start: Experience, Ship, Contacts, Attributes, Skills.
    const std::vector<Case> cases = {
        {"B up to A", {}, 1, {4, 3, 5, 1, 2}, ""},
        {"E up to D", {}, 4, {3, 4, 5, 2, 1}, ""},
        {"A has nothing above", {}, 0, {3, 4, 5, 1, 2}, "All priority items above are locked."},
        {"a locked A", {0}, 0, {3, 4, 5, 1, 2}, "Cannot change priority of locked items."},
        {"a locked row itself", {3}, 3, {3, 4, 5, 1, 2}, "Cannot change priority of locked items."},
        {"A and B locked above C", {0, 1}, 2, {3, 4, 5, 1, 2}, "All priority items above are locked."},
        {"D jumps a locked C to B", {0, 2}, 3, {3, 1, 5, 4, 2}, ""},
        {"a lock toggled twice is off again", {1, 1}, 1, {4, 3, 5, 1, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wizard.setNewCharacter(Captain::create());
        KVNewGamePriorityList* screen = openScreen();
        for (int row : c.locked) {
            ASSERT_TRUE(sgtest::pressDrawn(screen->lockButtonAt(row), "lock"));
        }
        ASSERT_TRUE(pressRow(screen, kMoveUp, c.moved));
        tick(0.5f);
        EXPECT_EQ(areas(screen), c.order);
        EXPECT_EQ(notice(), c.message);
        // The captain's levels follow the rows, a permutation of 1 to 5.
        Captain* captain = wizard.getNewCharacter();
        const int levelOf[6] = {0, captain->getAttributePriority(), captain->getSkillPriority(),
                                captain->getExperiencePriority(), captain->getShipPriority(),
                                captain->getContactPriority()};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(levelOf[c.order[static_cast<size_t>(i)]], i + 1) << "row " << i;
        }
        screen->removeFromParentAndCleanup(true);
    }
}

TEST_F(KVNewGamePriorityListTest, SwappingTheAttributesRowGivesThePointsBack)
{
    KVNewGamePriorityList* screen = openScreen();
    Captain* captain = wizard.getNewCharacter();
    captain->setAttWisdom(20);
    captain->setSkDoctor(3);
    // Attributes D moves up to C: base 12 for all six, skills untouched.
    ASSERT_TRUE(pressRow(screen, kMoveUp, 3));
    tick(0.5f);
    for (int value : {captain->getAttQuickness(), captain->getAttStrength(), captain->getAttFortitude(),
                      captain->getAttWisdom(), captain->getAttCharisma(), captain->getAttResilience()}) {
        EXPECT_EQ(value, 12);
    }
    EXPECT_EQ(captain->getAttributeBudget(), 30);
    EXPECT_EQ(screen->rowAt(2)->summaryLine, "0/30 Attribute pts added to 12 min and 30 max");
    EXPECT_EQ(screen->rowAt(2)->failIcon, "icon_ccfail_points.png");
    EXPECT_EQ(captain->getSkDoctor(), 3);

    // Contacts jumping the locked attributes row leave the attributes alone.
    captain->setAttWisdom(15);
    ASSERT_TRUE(sgtest::pressDrawn(screen->lockButtonAt(2), "lock"));
    ASSERT_TRUE(pressRow(screen, kMoveUp, 3));
    tick(0.5f);
    EXPECT_EQ(areas(screen), (std::vector<int>{3, 5, 1, 4, 2}));
    EXPECT_EQ(captain->getAttWisdom(), 15);
    EXPECT_EQ(captain->getContactBudget(), 6);
    EXPECT_EQ(screen->rowAt(1)->summaryLine,
              "0/6 Contacts, each starting with 125% Influence, up to 3 foreign factions");
}

TEST_F(KVNewGamePriorityListTest, SharedLevelsLeaveARowWithoutAnArea)
{
    wizard.getNewCharacter()->setSkillPriority(4);  // attributes hold D as well
    KVNewGamePriorityList* screen = openScreen();
    ASSERT_EQ(screen->getRowCount(), 5);
    EXPECT_EQ(areas(screen), (std::vector<int>{3, 4, 5, 1, 0}));
    EXPECT_EQ(screen->rowAt(4)->summaryLine, "");
    EXPECT_EQ(screen->rowAt(4)->failIcon, "");
    ASSERT_TRUE(pressRow(screen, letter(4), 4));
    EXPECT_EQ(notice(), "Option not ready");
    EXPECT_FALSE(screen->isDetailOpen());
}

TEST_F(KVNewGamePriorityListTest, ADetailScreenOpensAndTheBackKeyClosesItWithARefresh)
{
    KVNewGamePriorityList* screen = openScreen();
    ASSERT_TRUE(pressRow(screen, letter(1), 1));  // the ship row
    frame();
    ASSERT_TRUE(screen->isDetailOpen());
    EXPECT_FALSE(screen->getContentLayer()->isVisible());
    wizard.getNewCharacter()->setShip(databases().data->readShipType(2));
    pressBack();
    frame();
    EXPECT_FALSE(screen->isDetailOpen());
    EXPECT_TRUE(screen->getContentLayer()->isVisible());
    EXPECT_EQ(screen->rowAt(1)->summaryLine, "$17,000 of $375,000 budget spent");
}

TEST_F(KVNewGamePriorityListTest, RenamingFollowsTheTypedTextUpToTheLimit)
{
    KVNewGamePriorityList* screen = openScreen();
    // The name stands on its rename field, which a press where it is drawn opens.
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGamePriorityList::kRenameMenuTag));
    ASSERT_TRUE(rename != nullptr && rename->getChildrenCount() == 1);
    const float half = screen->getContentSize().width / 2.0f;
    EXPECT_TRUE(sgtest::nameStandsOnField(rename, findByTag(KVNewGamePriorityList::kNameLabelTag), {half, 128}));
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "name field"));
    ASSERT_TRUE(screen->isTextEntryActive());
    for (int i = 0; i < 40; ++i) {
        typeKey(8);  // backspace clears the old name
    }
    EXPECT_EQ(screen->getTemplateName(), "");
    for (int i = 0; i < 30; ++i) {
        typeKey(65);  // A, unshifted
    }
    // The limit of 25 lets a 26th character in and refuses the 27th.
    EXPECT_EQ(screen->getTemplateName(), std::string(26, 'a'));
    typeKey(KVNewGamePriorityList::kEnterKey);
    EXPECT_FALSE(screen->isTextEntryActive());
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(findByTag(KVNewGamePriorityList::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->getString()), std::string(26, 'a'));
}

// Escape while the template's name is typed ends the typing with the name as
// typed, as Enter does, and the screen stays; the next Escape leaves it for
// the template list below.
TEST_F(KVNewGamePriorityListTest, EscapeWhileTypingTheNameEndsTheTypingFirst)
{
    KVNewGamePriorityList* screen = KVNewGamePriorityList::create(&wizard);
    ASSERT_NE(screen, nullptr);
    sg::SGScene* own = sg::SGScene::create();
    own->addChild(screen);
    director->pushScene(own);
    tick(0.5f);
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(own, KVNewGamePriorityList::kRenameMenuTag));
    ASSERT_TRUE(rename != nullptr && rename->getChildrenCount() == 1);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "name field"));
    ASSERT_TRUE(screen->isTextEntryActive());
    const std::string typed = screen->getTemplateName() + " Vark";
    typeText(" Vark");
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.5f);
    ASSERT_EQ(director->getRunningScene(), own) << "the screen stays";
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_EQ(screen->getTemplateName(), typed);
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(findByTag(own, KVNewGamePriorityList::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->getString()), typed);
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), scene) << "back on the template list";
}

TEST_F(KVNewGamePriorityListTest, TheSummaryPanelIsRebuiltInPlace)
{
    KVNewGamePriorityList* screen = openScreen();
    for (int i = 0; i < 4; ++i) {
        screen->buildTemplateSummary();
    }
    EXPECT_EQ(findAllByTag(scene, KVNewGamePriorityList::kSummaryHolderTag).size(), 1u);
}

TEST_F(KVNewGamePriorityListTest, DescriptionsNameTheTwoRichestAreas)
{
    Captain* captain = Captain::create();
    EXPECT_EQ(KVNewGamePriorityList::templateDescription(*captain), "Prioritizes XP and Ship");
    captain->setAttributePriority(1);
    captain->setSkillPriority(5);
    captain->setExperiencePriority(4);
    captain->setShipPriority(3);
    captain->setContactPriority(2);
    EXPECT_EQ(KVNewGamePriorityList::templateDescription(*captain), "Prioritizes Attributes and Contacts");
}

TEST_F(KVNewGamePriorityListTest, ASavedTemplateReadsBackAsTheSameCaptain)
{
    // The screen gives the captain its contacts count; then the player
    // spends everything and the bar follows.
    KVNewGamePriorityList* screen = openScreen();
    completeCaptain();
    Captain* captain = wizard.getNewCharacter();
    captain->setProfessionId(2);
    screen->buildSaveBar();
    ASSERT_TRUE(screen->getSaveButton()->isEnabled());
    screen->setInputText("Pilots");
    frame();
    ASSERT_TRUE(sgtest::pressDrawn(screen->getSaveButton(), "Save Template"));
    ASSERT_EQ(wizard.reloads, (std::vector<int>{5}));

    const std::string path = KV2CoreDb::templateFilePath(5);
    EXPECT_EQ(fileText(path), captainTemplateText(*captain));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    sg::SGArray* rows = databases().profile->readTemplates();
    auto* row = dynamic_cast<KVETemplateModel*>(rows->lastObject());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getId(), 5);
    EXPECT_EQ(row->getName(), "Pilots");
    EXPECT_EQ(row->getDesc(), "Prioritizes XP and Ship");
    EXPECT_EQ(row->getProfessionId(), 2);

    const KVCaptainTemplateRead read = readCaptainTemplateFile(5, *databases().data);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(captainTemplateText(*read.captain), captainTemplateText(*captain));
    EXPECT_EQ(read.captain->getContactBudget(), captain->getContactBudget());
    EXPECT_TRUE(isNewCaptainValid(read.captain, databases().profile.get()));
}

// The player presses Save Template where it is drawn: the row and the file
// are written and the list is told. Before the captain is whole the button is
// drawn disabled, and a press there writes nothing.
TEST_F(KVNewGamePriorityListTest, TheDrawnSaveTemplateButtonWritesTheTemplateFile)
{
    KVNewGamePriorityList* screen = openScreen();
    screen->buildSaveBar();
    frame();
    const std::string path = KV2CoreDb::templateFilePath(5);
    EXPECT_FALSE(screen->getSaveButton()->isEnabled()) << "an unfinished captain cannot be saved";
    (void)sgtest::pressIcon(scene, "btn_text_savetemplate_pressed.png");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(wizard.reloads.empty());

    completeCaptain();
    screen->buildSaveBar();
    frame();
    ASSERT_TRUE(screen->getSaveButton()->isEnabled());
    ASSERT_TRUE(sgtest::pressIcon(scene, "btn_text_savetemplate_normal.png"));
    EXPECT_EQ(wizard.reloads, (std::vector<int>{5}));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(fileText(path), captainTemplateText(*wizard.getNewCharacter()));
}

// Leaving without saving is silent: the button only leaves the screen,
// pushed over the template list as the list pushes it.
TEST_F(KVNewGamePriorityListTest, TheDrawnExitButtonLeavesWithoutASound)
{
    KVNewGamePriorityList* screen = KVNewGamePriorityList::create(&wizard);
    ASSERT_NE(screen, nullptr);
    sg::SGScene* own = sg::SGScene::create();
    own->addChild(screen);
    director->pushScene(own);
    frame();
    screen->buildSaveBar();
    frame();
    const std::size_t before = playedEffects().size();
    ASSERT_TRUE(sgtest::pressIcon(own, "btn_text_cancelblue_normal.png"));
    tick(0.5f);
    EXPECT_EQ(playedEffects().size(), before);
    EXPECT_EQ(director->getRunningScene(), scene) << "back on the list below";
    EXPECT_TRUE(wizard.reloads.empty()) << "exit writes nothing";
}

TEST_F(KVNewGamePriorityListTest, AFailedWriteLeavesNeitherRowNorFile)
{
    KVNewGamePriorityList* screen = openScreen();
    completeCaptain();
    screen->buildSaveBar();
    ASSERT_TRUE(screen->getSaveButton()->isEnabled());
    // A folder where the file should go: the rename over it fails.
    const std::string path = KV2CoreDb::templateFilePath(5);
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path + "/keep");
    const int before = databases().profile->countTemplates();
    frame();
    ASSERT_TRUE(pressDrawn(screen->getSaveButton(), "Save Template"));
    EXPECT_EQ(databases().profile->countTemplates(), before);
    EXPECT_TRUE(wizard.reloads.empty());
    // Told in a box that names the file and the system's reason, and stays.
    EXPECT_EQ(notice(), "") << "no passing notice";
    const std::string told = sgtest::refusalBoxOn(screen);
    EXPECT_NE(told.find("Not recorded "), std::string::npos) << told;
    EXPECT_NE(told.find("The template could not be saved. The file " + path + " could not be read or written (" +
                        std::strerror(EISDIR) + ")."),
              std::string::npos)
        << told;
    clickAt(sg::SGPoint(5.0f, 5.0f));
    frame();
    EXPECT_EQ(sgtest::refusalBoxOn(screen), told) << "a click beside the box leaves it";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Nothing is left under a temporary name either.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find("template_5.json."), std::string::npos)
            << entry.path();
    }
}

TEST_F(KVNewGamePriorityListTest, AnInvalidCaptainIsNotSaved)
{
    KVNewGamePriorityList* screen = openScreen();
    const int before = databases().profile->countTemplates();
    ASSERT_FALSE(screen->getSaveButton()->isEnabled());
    EXPECT_TRUE(sgtest::callBehindUnpressable(screen->getSaveButton(), "Save Template"));
    EXPECT_EQ(databases().profile->countTemplates(), before);
    EXPECT_TRUE(wizard.reloads.empty());
}

}  // namespace

// A click on a row, on its name or on its summary line, opens the row's area
// as its letter button does, on every row alike.
TEST_F(KVNewGamePriorityListTest, AClickOnAnyRowsNameOrSummaryOpensItsArea)
{
    KVNewGamePriorityList* screen = openScreen();
    for (int row = 0; row < screen->getRowCount(); ++row) {
        const KVPriorityRowItem* item = screen->rowAt(row);
        for (const std::string& text : {item->name, item->summaryLine}) {
            SCOPED_TRACE(text);
            ASSERT_TRUE(sgtest::pressCaption(screen, text));
            frame();
            EXPECT_TRUE(screen->isDetailOpen()) << "a click on row " << row << " opened nothing";
            if (screen->isDetailOpen()) {
                pressBack();
                frame();
            }
            ASSERT_FALSE(screen->isDetailOpen());
        }
    }
}
