// The customising screen's summary panel and its save bar with the save
// itself.
#include <algorithm>
#include <array>
#include <cstdio>

#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVNewCaptainChecks.h"
#include "db/datadb/CCGDataDb.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVCaptainTemplateFile.h"
#include "newgame/KVNewGame.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "newgame/KVPriorityRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/SGScrollViewHover.h"

namespace {

// The text column is two half columns of 185, the width the attribute and skill blocks pass for
// each side, so a change here has to be matched there. In the 430 wide panel the text starts at
// 28, which leaves 32 free on the right.
constexpr int kSummaryColumnWidth = 370;
constexpr int kSummaryPanelWidth = 430;

// Sizes its buffer from both texts plus 128 characters for the fixed words of the format, so a
// long name is not cut; a format with more than 127 characters of its own would be truncated. A
// format with a single %s leaves b unread, which printf permits.
std::string summaryPanelFormat(const char* format, const std::string& a, const std::string& b = std::string())
{
    std::vector<char> text(a.size() + b.size() + 128);
    std::snprintf(text.data(), text.size(), format, a.c_str(), b.c_str());
    return text.data();
}

// A bar button from a frame base with a caption picture on each look; a
// plain node stands in when the sheets lack the frames.
sg::SGMenuItemSprite* saveBarButton(const std::string& base, bool withDisabled, const std::string& caption,
                                    float captionX, sg::SGObject* target, sg::SEL_MenuHandler selector)
{
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName((base + "_pressed.png").c_str());
    // Without a disabled frame of its own the button repeats the normal one, so the check below
    // does not fail for a base that has only two looks.
    sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName(
        (base + (withDisabled ? "_disabled.png" : "_normal.png")).c_str());
    if (normal == nullptr || pressed == nullptr || disabled == nullptr) {
        normal = sg::SGSprite::create();
        normal->setContentSize(sg::SGSize(266, 80));
        pressed = nullptr;
        disabled = nullptr;
    } else {
        const std::array<std::pair<sg::SGSprite*, const char*>, 3> looks = {
            {{normal, "_normal.png"}, {pressed, "_pressed.png"}, {disabled, withDisabled ? "_pressed.png" : "_normal.png"}}};
        // Each look gets its own caption sprite, and a missing caption picture leaves just that
        // look without text. A button with a disabled frame uses the pressed caption on it.
        for (const auto& [look, suffix] : looks) {
            if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName((caption + suffix).c_str())) {
                text->setPosition(sg::SGPoint(captionX, 40));
                look->addChild(text);
            }
        }
    }
    return sg::SGMenuItemSprite::create(normal, pressed, disabled, target, selector);
}

}  // namespace

// Puts each area's word into the slot of its level and then reads slots 1 and 2. With Skills at 1,
// Ship at 2 and the rest below, the result is "Prioritizes Skills and Ship". A level that no area
// holds leaves its word empty.
std::string KVNewGamePriorityList::templateDescription(const KVEGameNewCharacterModel& captain)
{
    // Filled in this order, so a later area takes a level an earlier one
    // shares with it.
    std::array<std::string, 6> words;
    const std::pair<int, const char*> areas[] = {{captain.getAttributePriority(), "Attributes"},
                                                 {captain.getSkillPriority(), "Skills"},
                                                 {captain.getContactPriority(), "Contacts"},
                                                 {captain.getShipPriority(), "Ship"},
                                                 {captain.getExperiencePriority(), "XP"}};
    for (const auto& [level, word] : areas) {
        // The level is used as an array index, so values outside 1 to 5 are skipped; slot 0 stays
        // unused.
        if (level >= 1 && level <= 5) {
            words[static_cast<size_t>(level)] = word;
        }
    }
    return summaryPanelFormat("Prioritizes %s and %s", words[1], words[2]);
}

// Lays out all the text anew on each call, but creates the panel, its title and the scroll view
// just once and swaps the new layout into them. It can therefore be called after any change to the
// captain. Without a captain it returns early and leaves an earlier summary standing.
void KVNewGamePriorityList::buildTemplateSummary()
{
    KVEGameNewCharacterModel* held = captain();
    if (held == nullptr) {
        return;
    }
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setLayoutWidth(kSummaryColumnWidth);
    const auto addLine = [&](const std::string& text, const char* font, int column, int width) {
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), static_cast<float>(width), -1, font)) {
            layout->addNode(label, column);
        }
    };
    const auto addTitle = [&](const std::string& text) { addLine(text, kOptionTitleFont, 1, kSummaryColumnWidth); };
    const auto addBody = [&](const std::string& text, int column, int width) { addLine(text, kBodyFont, column, width); };

    sg::SGNode* header = sg::SGNode::create();
    header->setContentSize(sg::SGSize(kSummaryColumnWidth, 54));
    // The same check decides the save button in buildSaveBar and guards saveTemplate, so mark and
    // button agree as long as both are refreshed after a change.
    const bool valid = isNewCaptainValid(held, getCoreDb());
    if (sg::SGSprite* mark =
            sg::SGSprite::createWithSpriteFrameName(valid ? "cc_template_valid.png" : "cc_template_invalid.png")) {
        mark->setAnchorPoint(sg::SGPoint(0.5f, 0));
        mark->setPosition(sg::SGPoint(185, 0));
        header->addChild(mark, 0, valid ? 1 : 0);
    }
    // The header carries the result as its tag too, so it can be read even when the mark's picture
    // is missing.
    header->setTag(valid ? 1 : 0);
    layout->addNode(header, 1);

    // Job configs are numbered 100 above the profession ids, so profession 3 is read as config
    // 103.
    KVEJobConfigModel* job = getDataDb()->readJobConfig(held->getProfessionId() + 100);
    addTitle(summaryPanelFormat("Experience (%s): %s", priorityLevelLetter(held->getExperiencePriority()),
                                job->getName()));
    addBody(job->getDesc(), 1, kSummaryColumnWidth);

    addTitle(summaryPanelFormat("Attributes (%s)", priorityLevelLetter(held->getAttributePriority())));
    layout->setColumnsWidth(kSummaryColumnWidth);
    // The two halves are added between setColumnCount(2) and resetLayout; the reset has to come
    // before the next title, which is meant for the full width again.
    layout->setColumnCount(2);
    char text[128];
    std::snprintf(text, sizeof text, "%2d Strength\n%2d Quickness\n%2d Fortitude", held->getAttStrength(),
                  held->getAttQuickness(), held->getAttFortitude());
    addBody(text, 1, 185);
    std::snprintf(text, sizeof text, "%2d Charisma\n%2d Wisdom\n%2d Resilience", held->getAttCharisma(),
                  held->getAttWisdom(), held->getAttResilience());
    addBody(text, 2, 185);
    layout->resetLayout();

    addTitle(summaryPanelFormat("Skills (%s)", priorityLevelLetter(held->getSkillPriority())));
    const std::array<std::string, 2> skills = KVNewGame::skillColumns(*held);
    layout->setColumnCount(2);
    // skillColumns reports a captain without bonus points through this exact sentence in its first
    // column. The wording must stay the same in both places, or the sentence would be squeezed
    // into a half column beside an empty one.
    if (skills[0] == "No bonus Skill pts") {
        addBody(skills[0], 1, kSummaryColumnWidth);
    } else {
        addBody(skills[0], 1, 185);
        addBody(skills[1], 2, 185);
    }
    layout->resetLayout();

    addTitle(summaryPanelFormat("Ship (%s)", priorityLevelLetter(held->getShipPriority())));
    KVEShipTypeModel* ship = held->getShip();
    addBody(ship != nullptr ? summaryPanelFormat("Flying the %s", ship->getShipTypeName()) : "No ship selected", 1,
            kSummaryColumnWidth);

    addTitle(summaryPanelFormat("Contacts (%s)", priorityLevelLetter(held->getContactPriority())));
    std::string names;
    // The flag, not the position in the array, decides about the comma, so an entry skipped for
    // its type leaves no stray separator. Two contacts X and Y give "X" and then "X, Y"; no
    // contacts give an empty line.
    bool first = true;
    sg::SGArray* contacts = held->getContacts();
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEContactModel*>(contacts->objectAtIndex(i));
        if (contact == nullptr) {
            continue;
        }
        names = first ? contact->getTypeName() : summaryPanelFormat("%s, %s", names, contact->getTypeName());
        first = false;
    }
    addBody(names, 1, kSummaryColumnWidth);

    // Grows with the screen but never falls below 402. A screen 768 high gives 631 * 0.6 + 220 =
    // 598.6, cut to 598; one 400 high gives 377 and so takes 402.
    const int height = std::max(402, static_cast<int>((m_screenHeight - 137) * 0.6 + 220));
    // The holder is found again by its tag, so later calls add no second frame or title.
    sg::SGNode* holder = getChildByTag(kSummaryHolderTag);
    if (holder == nullptr) {
        holder = sg::SGNode::create();
        holder->setContentSize(sg::SGSize(kSummaryPanelWidth, static_cast<float>(height)));
        if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg7.png")) {
            frame->setContentSize(sg::SGSize(kSummaryPanelWidth, static_cast<float>(height)));
            frame->setAnchorPoint(sg::SGPoint(0, 0));
            frame->setPosition(sg::SGPoint(0, 0));
            holder->addChild(frame);
        }
        if (sg::SGLabelBMFont* title = createLabel("Your Template", kSummaryColumnWidth, -1, kTitleFont)) {
            title->setAnchorPoint(sg::SGPoint(0.5f, 0));
            title->setPosition(sg::SGPoint(190, height - 42.0f));
            holder->addChild(title, 2);
        }
        addChild(holder, 6, kSummaryHolderTag);
    }
    // The extra retain keeps the content layer alive independently of the scroll view that holds
    // it, since the member is used again on each rebuild.
    if (m_summaryContent == nullptr) {
        m_summaryContent = sg::SGLayer::create();
        m_summaryContent->retain();
    }
    // The previous layout has to go first, or the old text would stay under the new one.
    m_summaryContent->removeAllChildrenWithCleanup(true);
    // The height is known only now, after the last line was added. The layout is placed at its own
    // height, so one 700 high sits at y 700 in a content area 700 high.
    const float layoutHeight = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(sg::SGPoint(0, layoutHeight));
    m_summaryContent->addChild(layout);
    const sg::SGSize content(static_cast<float>(m_screenWidth), layoutHeight);
    // With a height of 598 the view is 534 high and, starting at 6, ends at 540. The title starts
    // at 556, so scrolled text stays clear of it.
    const sg::SGSize view(kSummaryPanelWidth, height - 64.0f);
    const sg::SGPoint at(28, 6);
    setHasScrollView(false);
    if (!m_summaryBuilt) {
        createScrollView(m_summaryContent, at, holder, view, content);
        m_summaryBuilt = true;
    } else {
        resetScrollView(m_summaryContent, at, view, content);
    }
    // Leaves 80 between the panel and the right edge and centres it vertically: 598 on a screen of
    // 768 starts at y 85.
    holder->setPosition(sg::SGPoint(static_cast<float>(m_screenWidth - (kSummaryPanelWidth + 80)),
                                    static_cast<float>((m_screenHeight - height) / 2)));
}

// The first call builds the bar, and each call, the first included, ends by setting the save
// button from the captain's validity. Call it again after a change to the captain to keep the
// button current.
void KVNewGamePriorityList::buildSaveBar()
{
    if (!m_saveBarBuilt) {
        m_saveBarBuilt = true;
        if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
            frame->setContentSize(sg::SGSize(532, frame->getContentSize().height));
            frame->setAnchorPoint(sg::SGPoint(0.5f, 1));
            frame->setPosition(sg::SGPoint(m_screenWidth / 2.0f, 50));
            addChild(frame, 0, kSaveBarFrameTag);
        }
        sg::SGMenuItemSprite* exit =
            saveBarButton("btn_minigameblue2_left", false, "btn_text_cancelblue", 148, this,
                          menu_selector(KVNewGamePriorityList::onExitButton));
        exit->attachHover(createHover("Exit without Saving", "Quit editing this Template and discard changes.", ""),
                          this);
        m_saveButton = saveBarButton("btn_minigameblue2_right", true, "btn_text_savetemplate", 72, this,
                                     menu_selector(KVNewGamePriorityList::saveTemplate));
        m_saveButton->setEnabled(false);
        m_saveButton->attachHover(
            createHover("Save Template", "Store this Captain template and create many games from it", ""), this);
        // The null pointer ends the variable argument list and must stay last.
        sg::SGMenu* menu = sg::SGMenu::create(exit, m_saveButton, nullptr);
        menu->alignItemsHorizontallyWithPadding(0);
        menu->setPosition(sg::SGPoint(m_screenWidth / 2.0f, 50));
        addChild(menu, 1, kSaveMenuTag);
    }
    KVEGameNewCharacterModel* held = captain();
    m_saveButton->setEnabled(held != nullptr && isNewCaptainValid(held, getCoreDb()));
}

// Gathers the row and the file's text from the captain as it is now and writes both in one call.
// Only a successful write reaches the list reload and the way back; after a failure the screen
// stays open with the captain untouched, so the player can try again.
void KVNewGamePriorityList::saveTemplate(sg::SGObject*)
{
    KVEGameNewCharacterModel* held = captain();
    // The button follows validity, but the captain may have changed since it
    // was last refreshed.
    if (held == nullptr || !isNewCaptainValid(held, getCoreDb())) {
        return;
    }
    const std::string text = captainTemplateText(*held);
    KVETemplateModel* row = KVETemplateModel::create();
    row->setName(m_templateName);
    row->setDesc(templateDescription(*held));
    row->setPriAttributes(held->getAttributePriority());
    row->setPriSkills(held->getSkillPriority());
    // The profession column of the row takes the experience priority; which profession was chosen
    // is stored separately through setProfessionId.
    row->setPriProfession(held->getExperiencePriority());
    row->setPriShip(held->getShipPriority());
    row->setPriContacts(held->getContactPriority());
    row->setProfessionId(held->getProfessionId());
    int templateId = -1;
    try {
        templateId = getCoreDb()->insertTemplateWithFile(row, text);
    } catch (const std::exception& failure) {
        sg::SGLog("The template could not be saved: %s", failure.what());
        playSoundEffect(24, false);
        tellRefusal("The template could not be saved.", failure);
        return;
    }
    if (m_wizardDelegate != nullptr) {
        // The list gets the id of the new row, and is reloaded before this screen leaves.
        m_wizardDelegate->reloadTemplates(templateId);
    }
    navigateBack(false);
}
