/*
 * Shows the difficulty levels in a list on the left and the chosen level's details in a scrolling
 * panel on the right. Level 0 is the custom difficulty, whose panel holds steppers; the other
 * levels show a fixed summary. Touching a row or customising passes a model to the profile
 * delegate at once, while the steppers change the delegate's model in place, so the select button
 * has only to close the picker. m_selectedLevel drives the row highlight, so the list is reloaded
 * whenever it changes. init makes the list but no panel: buildDifficultyPanel must be called
 * afterwards to fill the right side.
 */
#include "newgame/KVNewGameDifficulty.h"

#include "services/KVSoundEffects.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

constexpr const char* kDifficultySpacer = "small_clear_button2.png";
// Lower numbers are offered a touch first, so the buttons at -1026 get it before the list and the
// scrolling panel at -1024.
constexpr int kDifficultyButtonPriority = -1026;
constexpr int kDifficultyListPriority = -1024;

// Builds the frame name from the level number: level 3 gives "small_banner_diff_3.png". A level
// added to the list therefore needs a frame of that pattern.
std::string difficultyBannerFrame(int level)
{
    return "small_banner_diff_" + std::to_string(level) + ".png";
}

// One stepper of the custom editor: the setting it shows, its labels and its two handlers. The
// text pointers are not owned; they point at string literals, so a row can be copied or dropped
// freely.
struct DifficultyStepperRow {
    KVDifficultySetting setting;
    const char* title;
    const char* icon;
    sg::SEL_MenuHandler increase;
    sg::SEL_MenuHandler decrease;
    const char* hover;
};

}  // namespace

KVNewGameDifficultyCell* KVNewGameDifficultyCell::create()
{
    auto* cell = new KVNewGameDifficultyCell();
    cell->autorelease();
    return cell;
}

// A screen whose init fails is deleted directly, as it has not been autoreleased yet. A good one
// is returned autoreleased, so the caller must add it to a parent or retain it to keep it.
KVNewGameDifficulty* KVNewGameDifficulty::create()
{
    auto* screen = new KVNewGameDifficulty();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool KVNewGameDifficulty::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    // The row size is set before the table is made, because the table asks for it through
    // cellSizeForTable.
    m_rowWidth = 293;
    m_rowHeight = 80;

    // The backdrop takes every touch the list and panel do not, so none
    // reach the profile screen beneath.
    addTouchBlockingBackdrop();
    // The list height leaves 260 points of the screen free, and the frame is 50 taller than the
    // list. On a screen 768 high, the list is 508, the frame 558, and the list's lower edge lies
    // at 384 - 254 = 130.
    const int t = static_cast<int>(h - 260);
    addPickerFrame("ui_table8.png", sg::SGRect(330, 40, 10, 10), sg::SGSize(900, static_cast<float>(t + 50)),
                   sg::SGPoint(w / 2, h / 2));
    m_difficultyTable = addPickerTable(sg::SGSize(static_cast<float>(m_rowWidth), static_cast<float>(t)),
                                       sg::SGPoint(w / 2 - 440, h / 2 - static_cast<float>(t / 2)),
                                       kDifficultyListPriority);
    // Taken before any scrolling, this is the offset of the list at rest; keyReleased passes it on
    // when paging.
    m_listTopOffset = static_cast<int>(m_difficultyTable->getContentOffset().y);
    return true;
}

sg::SGSize KVNewGameDifficulty::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_rowWidth), static_cast<float>(m_rowHeight));
}

unsigned int KVNewGameDifficulty::numberOfCellsInTableView(SGTableView*)
{
    return kLevelCount;
}

// The row index is the level itself, so row 0 is the custom difficulty. dequeueCell returns null
// when no cell is free for reuse; a new one is made then, and the fresh flag tells fillBannerRow
// which case it has. A reused cell may have shown another level, so banner, texts and highlight
// are all passed again each time.
SGTableViewCell* KVNewGameDifficulty::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const int level = static_cast<int>(idx);
    auto* cell = static_cast<KVNewGameDifficultyCell*>(table->dequeueCell());
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVNewGameDifficultyCell::create();
    }
    const KVPickerRowTags tags{KVNewGameDifficultyCell::kHighlightTag, KVNewGameDifficultyCell::kBannerTag,
                               KVNewGameDifficultyCell::kNameTag, KVNewGameDifficultyCell::kTaglineTag};
    fillBannerRow(cell, fresh, tags, m_rowWidth, m_rowHeight, m_rowWidth - 4, std::nullopt, static_cast<float>(m_rowWidth),
                  difficultyBannerFrame(level), difficultyName(level), difficultyTagline(level),
                  level == m_selectedLevel);
    return cell;
}

// Redraws the rows after m_selectedLevel has changed, and stores the offset that the inherited
// function of the same name returns for later wheel paging.
void KVNewGameDifficulty::reloadKeepingPlace()
{
    m_listTopOffset = static_cast<int>(KVNewGamePicker::reloadKeepingPlace(m_difficultyTable));
}

// The first touch on a row selects it, passes its preset on and shows its details; a touch on the
// row already selected closes the picker, like the select button. Without a profile delegate there
// is nobody to take the model, so the touch is ignored.
void KVNewGameDifficulty::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    if (cell == nullptr || m_profileDelegate == nullptr) {
        return;
    }
    const int level = static_cast<int>(cell->getIdx());
    KVNewGameDifficultyModel* model = difficultyPreset(level);
    setDifficultyWorkingPercents(model);
    if (level == m_selectedLevel) {
        m_profileDelegate->difficultyChosen(model);
        m_profileDelegate->closePicker();
        playSoundEffect(1, false);
        return;
    }
    m_profileDelegate->difficultyChosen(model);
    // The working percents are set again from the model the delegate now holds, which is the one
    // the editor and steppers read.
    setDifficultyWorkingPercents(m_profileDelegate->getDifficultyModel());
    // Set before the panel and list are rebuilt: the list compares each row with it to place the
    // highlight.
    m_selectedLevel = level;
    playSoundEffect(20, false);
    buildDifficultyPanel(level);
    reloadKeepingPlace();
}

// Turns the selected preset into a custom difficulty. With level 3 selected, the model starts from
// the settings of level 3, its difficulty number becomes 0, and the panel changes to the editor
// with row 0 highlighted. The preset must be fetched before m_selectedLevel is set to 0, or the
// settings of the chosen level would be lost.
void KVNewGameDifficulty::customizeDifficulty(sg::SGObject*)
{
    if (m_profileDelegate == nullptr) {
        return;
    }
    KVNewGameDifficultyModel* model = difficultyPreset(m_selectedLevel);
    model->setDifficult(0);
    m_profileDelegate->difficultyChosen(model);
    setDifficultyWorkingPercents(model);
    playSoundEffect(20, false);
    m_selectedLevel = 0;
    buildDifficultyPanel(0);
    reloadKeepingPlace();
}

// Passes no model on, since touching a row or customising has done that already.
void KVNewGameDifficulty::selectDifficulty(sg::SGObject*)
{
    playSoundEffect(1, false);
    if (m_profileDelegate != nullptr) {
        m_profileDelegate->closePicker();
    }
}

// Takes down the select button and its bar by tag, along with the scrolled content. The layout
// belonged to that content, so its pointer is dropped too.
void KVNewGameDifficulty::clearPanel()
{
    clearPickerPanel({kSelectMenuTag, kSelectBarTag}, m_panelContent);
    m_panelLayout = nullptr;
}

// Fills the panel for a preset level with read-only text. The nodes are stacked in the order they
// are added, so the order of the calls is the order on screen.
void KVNewGameDifficulty::addPresetSummary(sg::SGNode* layoutNode, int level)
{
    auto* layout = static_cast<KVELinearLayer*>(layoutNode);
    const char* white = CCGInterfaceBuilder::kSmallWhiteFont;
    const KVDifficultySummary summary = difficultySummary(level);
    // A label that could not be made is skipped, leaving out its line rather than adding null to
    // the layout.
    auto text = [&](const char* line) {
        if (sg::SGLabelBMFont* label = createLabel(line, 500, -1, white)) {
            layout->addNode(label);
        }
    };
    auto iconLine = [&](sg::SGNode* holder, const std::string& line, const char* icon, sg::SGPoint offset,
                        float scale) {
        sg::SGNode* item = createIconText(line.c_str(), -1, icon, offset, 1, scale);
        item->setAnchorPoint(sg::SGPoint(0.5f, 0));
        holder->addChild(item);
    };
    layout->addNode(createCentredLabelBlock("Death Rules", -1, CCGInterfaceBuilder::kOptionTitleFont, 500));
    text(difficultyDeathRuleText(level));
    layout->addNode(
        createCentredLabelBlock(summary.saveSlots.c_str(), -1, CCGInterfaceBuilder::kSmallBlueFont, 500));
    layout->addNode(createCentredLabelBlock("Challenges", -1, CCGInterfaceBuilder::kOptionTitleFont, 500));
    text("As time ticks by, your game gets harder. Enemy and risk levels scale against that progressing difficulty. "
         "Raising enemy levels increases cleverness of enemy crew and ship builds. Combat Boost gives your Captain "
         "raw stat bonuses in battle against enemies.");
    // A bare node has no size of its own, so it is given one for the layout to reserve: 500 wide
    // like the text blocks, and 70 high for two lines of icons at offsets 30 and 0. The rewards
    // below need one line, so 40 is enough.
    sg::SGNode* challenges = sg::SGNode::create();
    challenges->setContentSize(sg::SGSize(500, 70));
    iconLine(challenges, summary.enemies, "icon_prop_shipdanger.png", sg::SGPoint(100, 30), 1.0f);
    iconLine(challenges, summary.risks, "icon_prop_danger.png", sg::SGPoint(400, 30), 0.8f);
    iconLine(challenges, summary.combat, "icon_prop_charisma.png", sg::SGPoint(250, 0), 1.0f);
    layout->addNode(challenges);
    layout->addNode(createCentredLabelBlock("Rewards", -1, CCGInterfaceBuilder::kOptionTitleFont, 500));
    text("Rewards increase the credits and experience your Captain and crew gain across all their activities.");
    sg::SGNode* rewards = sg::SGNode::create();
    rewards->setContentSize(sg::SGSize(500, 40));
    iconLine(rewards, summary.xp, "icon_levelup.png", sg::SGPoint(100, 0), 0.6f);
    iconLine(rewards, summary.profits, "icon_prop_credits.png", sg::SGPoint(400, 0), 1.0f);
    layout->addNode(rewards);
}

// Fills the panel for level 0 from the delegate's model. It runs again after each step, so the
// values and the save slot line are read anew from the model and need no updating in place.
void KVNewGameDifficulty::addCustomEditor(sg::SGNode* layoutNode)
{
    auto* layout = static_cast<KVELinearLayer*>(layoutNode);
    KVNewGameDifficultyModel* model = m_profileDelegate != nullptr ? m_profileDelegate->getDifficultyModel() : nullptr;
    // The editor shows only values its steppers can reach.
    prepareCustomDifficulty(model);
    const char* white = CCGInterfaceBuilder::kSmallWhiteFont;
    auto title = [&](const char* text) {
        layout->addNode(createCentredLabelBlock(text, -1, CCGInterfaceBuilder::kOptionTitleFont, 500));
    };
    auto text = [&](const char* line) {
        if (sg::SGLabelBMFont* label = createLabel(line, 500, -1, white)) {
            layout->addNode(label);
        }
    };
    auto spacer = [&] {
        if (sg::SGSprite* space = sg::SGSprite::createWithSpriteFrameName(kDifficultySpacer)) {
            layout->addNode(space);
        }
    };
    auto stepper = [&](const DifficultyStepperRow& row) {
        const std::string hover = row.hover;
        sg::SGNode* node = nullptr;
        // The two death settings are shown as words, the others as a number, so they use different
        // stepper builders. A new setting with named choices must be added to this test.
        if (row.setting == KVDifficultySetting::DeathMode || row.setting == KVDifficultySetting::DeathSave) {
            node = createOptionTextStepper(kStepperValueTag, 280, this, row.increase, row.decrease, row.title,
                                           difficultySettingText(model, row.setting), row.icon, hover);
        } else {
            node = createOptionStepper(difficultySettingShownValue(model, row.setting), kStepperValueTag, 280, this,
                                       row.increase, row.decrease, row.title, row.icon, hover);
        }
        layout->addNode(node);
    };
    using Self = KVNewGameDifficulty;
    // The order matters: the sections below pick rows by index, 0 and 1 for death rules, 2 to 5
    // for challenges, 6 and 7 for rewards. Inserting a row means changing those indices as well.
    const DifficultyStepperRow rows[] = {
        {KVDifficultySetting::DeathMode, "Death Mode", "icon_prop_danger.png", menu_selector(Self::increaseDeathMode),
         menu_selector(Self::decreaseDeathMode),
         "Determines which character type as well as any lesser type can die permanently. Crew Permadeath indicates "
         "only crew can permanently die, while Officer Permadeath includes crew and officers."},
        {KVDifficultySetting::DeathSave, "Death Save", "icon_prop_xp.png", menu_selector(Self::increaseDeathSave),
         menu_selector(Self::decreaseDeathSave),
         "When a character is hit by a lethal wound they must pass a Death Save to survive if they are subject to "
         "permadeath. Higher increases chances of survival."},
        {KVDifficultySetting::ShipBoost, "Ship Boost", "icon_prop_charisma.png", menu_selector(Self::increaseShipBoost),
         menu_selector(Self::decreaseShipBoost),
         "Your dice in ship combat are scaled by this booster, granting additional advantage. Higher is easier while "
         "0% grants no advantage."},
        {KVDifficultySetting::CrewBoost, "Crew Boost", "icon_prop_battle.png", menu_selector(Self::increaseCrewBoost),
         menu_selector(Self::decreaseCrewBoost),
         "Your dice in crew combat are scaled by this booster, granting additional advantage. Higher is easier while "
         "0% grants no advantage."},
        {KVDifficultySetting::EnemyLevels, "Enemy Levels", "icon_prop_shipdanger.png",
         menu_selector(Self::increaseEnemyLevels), menu_selector(Self::decreaseEnemyLevels),
         "Enemy captains and crew combatant levels are scaled by this booster, making them more or less dangerous. "
         "Higher is harder while 100% is standard."},
        {KVDifficultySetting::Risks, "Risks", "icon_prop_danger.png", menu_selector(Self::increaseRisks),
         menu_selector(Self::decreaseRisks),
         "Environmental, traveling and all other risk factors are scaled by this setting, making the entire "
         "experience more challenging. Higher is harder while 100% is standard."},
        {KVDifficultySetting::XpBoost, "XP Boost", "icon_prop_xp.png", menu_selector(Self::increaseXpBoost),
         menu_selector(Self::decreaseXpBoost),
         "All Experience rewards are scaled by this booster. Higher grants more XP while 0% grants no advantage."},
        {KVDifficultySetting::ProfitBoost, "Profit Boost", "icon_prop_credits.png",
         menu_selector(Self::increaseProfitBoost), menu_selector(Self::decreaseProfitBoost),
         "All credit rewards are scaled by this booster. Higher grants more credits while 0% grants no advantage."},
    };

    title("Death Rules");
    text("Configure the permadeath and death saves. ");
    spacer();
    stepper(rows[0]);
    stepper(rows[1]);
    // With no model, -1 stands in for the defeat mode.
    layout->addNode(createCentredLabelBlock(difficultySaveSlotLine(model != nullptr ? model->getDefeatMode() : -1),
                                            -1, CCGInterfaceBuilder::kSmallBlueFont, 500));
    title("Challenges");
    text("Configure your combat boosts, enemy levels and global galaxy hostility. Raising enemy level increases the "
         "cleverness and intelligence of enemy crew and ship builds.");
    spacer();
    title("");
    for (int i = 2; i < 6; ++i) {
        stepper(rows[i]);
    }
    title("Rewards");
    text("Configure bonuses to credits and experience across all your activities.");
    spacer();
    title("");
    stepper(rows[6]);
    stepper(rows[7]);
}

// Rebuilds the whole right side for a level: clears the old panel, stacks the header and either
// the editor or the summary, then puts the result in a scroll view above a fixed bar with the
// select button. It needs the table from init. It does not change an existing selection; callers
// set m_selectedLevel themselves.
void KVNewGameDifficulty::buildDifficultyPanel(int level)
{
    // -1 means nothing is selected yet. The first panel shown then also becomes the selection, and
    // the reload puts the highlight on its row.
    if (m_selectedLevel == -1) {
        m_selectedLevel = level;
        m_difficultyTable->reloadData();
    }
    clearPanel();
    const sg::SGSize size = getContentSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));

    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(5);

    sg::SGNode* header = detailHeader(difficultyName(level), std::string("\"") + difficultyTagline(level) + "\"",
                                      500, 25, 0);
    // The custom level gets no customise button, as it is already the one being edited.
    if (level != 0) {
        if (sg::SGMenu* customize = hoverButtonMenu(
                "btn_customize_diff", menu_selector(KVNewGameDifficulty::customizeDifficulty),
                "Customize this Difficulty", "Start with the settings of this difficulty and customize from there",
                sg::SGPoint(480, 30), kDifficultyButtonPriority)) {
            header->addChild(customize, 1, kCustomizeMenuTag);
        }
    }
    layout->addNode(header);
    if (sg::SGSprite* space = sg::SGSprite::createWithSpriteFrameName(kDifficultySpacer)) {
        layout->addNode(space);
    }
    if (level == 0) {
        addCustomEditor(layout);
    } else {
        addPresetSummary(layout, level);
    }

    // The same height and lower edge as the list in init; change both together to keep the two
    // sides level.
    const int t = static_cast<int>(h - 260);
    const float bottom = h / 2 - static_cast<float>(t / 2);
    // Read only after every node has been added, since it sets both the layout's position and the
    // scrolled height. The layout starts at the top of the content: one 1200 high is placed at y
    // 1200.
    const float height = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(sg::SGPoint(0, height));
    // The view starts 50 above the lower edge to leave room for the bar. With a lower edge of 130,
    // the bar is centred at 148 and 62 high, so it ends at 179, and the view starts at 180.
    const sg::SGPoint at(w / 2 - 100, bottom + 50);
    const sg::SGSize viewSize(550, static_cast<float>(t - 40));
    const sg::SGSize contentSize(500, height);
    placeInScrollView(m_panelContent, layout, at, viewSize, contentSize, kDifficultyListPriority);
    m_panelLayout = layout;

    addConfirmBar(sg::SGPoint(w / 2 + 146, bottom + 18), sg::SGSize(584, 62), sg::SGPoint(0.5f, 0.5f), 11,
                  kSelectBarTag);
    if (sg::SGMenu* select = hoverButtonMenu("btn_newgame_select_normal",
                                             menu_selector(KVNewGameDifficulty::selectDifficulty), "Select Difficulty",
                                             "Set this difficulty and return to new game setup.",
                                             sg::SGPoint(w / 2 + 150, bottom + 18), kDifficultyButtonPriority)) {
        // Added to the screen and not to the scrolled content, so it stays in place while the
        // panel scrolls. The tag lets clearPanel find it at the next rebuild.
        addChild(select, 12, kSelectMenuTag);
    }
}

// Shared by all the stepper handlers. It changes the delegate's model directly, then rebuilds the
// panel for level 0, the only level that has steppers.
void KVNewGameDifficulty::stepSetting(KVDifficultySetting setting, bool increase)
{
    if (m_profileDelegate == nullptr) {
        return;
    }
    stepDifficultySetting(m_profileDelegate->getDifficultyModel(), setting, increase);
    // The whole panel is rebuilt; the player stays where they were in it.
    const sg::SGPoint kept =
        scrollView != nullptr ? scrollView->getContainer()->getPosition() : sg::SGPoint(0, 0);
    // The rebuild makes new scrolled content, so the position must be read before this call and
    // put back after it, without animation. Otherwise each step would lose the player's place.
    buildDifficultyPanel(0);
    if (scrollView != nullptr) {
        scrollView->setContentOffset(kept, false);
    }
}

// A menu handler receives only its sender, so each setting needs one function per direction; these
// name the setting and leave the work to stepSetting.
void KVNewGameDifficulty::increaseDeathMode(sg::SGObject*) { stepSetting(KVDifficultySetting::DeathMode, true); }
void KVNewGameDifficulty::decreaseDeathMode(sg::SGObject*) { stepSetting(KVDifficultySetting::DeathMode, false); }
void KVNewGameDifficulty::increaseDeathSave(sg::SGObject*) { stepSetting(KVDifficultySetting::DeathSave, true); }
void KVNewGameDifficulty::decreaseDeathSave(sg::SGObject*) { stepSetting(KVDifficultySetting::DeathSave, false); }
void KVNewGameDifficulty::increaseShipBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::ShipBoost, true); }
void KVNewGameDifficulty::decreaseShipBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::ShipBoost, false); }
void KVNewGameDifficulty::increaseCrewBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::CrewBoost, true); }
void KVNewGameDifficulty::decreaseCrewBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::CrewBoost, false); }
void KVNewGameDifficulty::increaseEnemyLevels(sg::SGObject*) { stepSetting(KVDifficultySetting::EnemyLevels, true); }
void KVNewGameDifficulty::decreaseEnemyLevels(sg::SGObject*) { stepSetting(KVDifficultySetting::EnemyLevels, false); }
void KVNewGameDifficulty::increaseRisks(sg::SGObject*) { stepSetting(KVDifficultySetting::Risks, true); }
void KVNewGameDifficulty::decreaseRisks(sg::SGObject*) { stepSetting(KVDifficultySetting::Risks, false); }
void KVNewGameDifficulty::increaseXpBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::XpBoost, true); }
void KVNewGameDifficulty::decreaseXpBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::XpBoost, false); }
void KVNewGameDifficulty::increaseProfitBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::ProfitBoost, true); }
void KVNewGameDifficulty::decreaseProfitBoost(sg::SGObject*) { stepSetting(KVDifficultySetting::ProfitBoost, false); }

// Keys that do not page the list go on to the base layer, so its own key handling keeps working.
void KVNewGameDifficulty::keyReleased(int keyCode)
{
    if (!wheelPagesList(keyCode, m_difficultyTable, m_listTopOffset, kPageStep)) {
        KVLayer::keyReleased(keyCode);
    }
}
