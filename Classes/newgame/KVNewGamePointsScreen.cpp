/*
 * Builds a two-column screen of sliders that spread points over the captain's attributes or
 * skills, and keeps the captain, the value labels and the counter in step with them. Each concrete
 * screen reads its budget, lists its rows as entries with a getter and a setter of the captain,
 * and passes them to initPoints, which asks it for limits and texts through its overrides. A moved
 * slider goes through onSliderChanged, which writes the value straight into the captain. The
 * captain thus holds the state, and saving only closes the detail.
 */
#include "newgame/KVNewGamePointsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "rules/KVAttributeTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"

namespace {

using Captain = KVEGameNewCharacterModel;
constexpr const char* kPointsValueFont = "fonts/font_kv2_white.fnt";

// Formats with up to three whole numbers; a format that uses only two leaves the third unread,
// which printf formatting allows. Text beyond 511 characters would be cut off, so the intro texts
// have to stay below that.
std::string pointsScreenFormat(const char* format, int a, int b, int c = 0)
{
    char text[512];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The result goes into a menu's argument list that ends at the first null, so a missing Reset
// picture would also take the Save button after it. The plain 180 by 50 item keeps both buttons in
// the menu and usable.
sg::SGMenuItemSprite* pointsScreenButton(KVLayer* screen, const char* frame, sg::SEL_MenuHandler selector)
{
    if (sg::SGMenuItemSprite* item = screen->createImageButton(frame, screen, selector, -1, true)) {
        return item;
    }
    sg::SGSprite* plain = sg::SGSprite::create();
    plain->setContentSize(sg::SGSize(180, 50));
    return sg::SGMenuItemSprite::create(plain, nullptr, nullptr, screen, selector);
}

}  // namespace

// The captain is asked for anew on every use, not kept, so the screen follows the wizard if it
// holds another one. It is null without a delegate or a captain, and callers need a fallback for
// that.
Captain* KVNewGamePointsScreen::captain()
{
    return m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
}

// The pointer leads into m_entries, so it holds only as long as that list isn't changed. An
// unknown tag gives null.
const KVPointsEntry* KVNewGamePointsScreen::entryFor(int tag) const
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [tag](const KVPointsEntry& e) { return e.tag == tag; });
    return found != m_entries.end() ? &*found : nullptr;
}

sg::extension::SGControlSlider* KVNewGamePointsScreen::sliderFor(int tag)
{
    const auto found = m_sliders.find(tag);
    return found != m_sliders.end() ? found->second : nullptr;
}

sg::SGLabelBMFont* KVNewGamePointsScreen::labelFor(int tag)
{
    const auto found = m_valueLabels.find(tag);
    return found != m_valueLabels.end() ? found->second : nullptr;
}

// Spent comes before allowed, in the order of the format's two numbers: 3 spent of 12 reads "3/12
// Attributes Assigned" on the attributes screen.
std::string KVNewGamePointsScreen::counterText()
{
    return pointsScreenFormat(counterFormat(m_changed).c_str(), pointsSpent(), pointsAllowed());
}

bool KVNewGamePointsScreen::initPoints(KVNewGameDelegate* wizardDelegate, const Shape& shape,
                                       const std::vector<KVPointsEntry>& entries)
{
    if (!KVLayer::init()) {
        return false;
    }
    // These two are set before anything is built, because captain() reads the delegate and the
    // counter, the limits and the slider rows below all rely on it.
    m_wizardDelegate = wizardDelegate;
    m_entries = entries;
    const sg::SGSize size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    Captain* held = captain();

    if (auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_base.png")) {
        panel->setContentSize(sg::SGSize(static_cast<float>(shape.panelWidth), static_cast<float>(shape.panelHeight)));
        panel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        panel->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(panel);
    }
    m_layout = KVELinearLayerColumns::create();
    if (sg::SGLabelBMFont* counter =
            createLabel(counterText().c_str(), static_cast<float>(shape.layoutWidth), kCounterTag, kTitleFont)) {
        counter->setTag(kCounterTag);
        m_counter = counter;
        m_layout->addNode(counter);
    }
    if (sg::SGLabelBMFont* intro =
            createLabel(introText().c_str(), static_cast<float>(shape.introWidth), -1, kSmallWhiteFont)) {
        m_layout->addNode(intro);
    }
    m_layout->addSpace(shape.spaceAfterIntro);
    m_layout->setLayoutWidth(shape.layoutWidth);
    m_layout->setColumnsWidth(shape.layoutWidth);
    m_layout->setColumnCount(2);
    // The layout numbers its columns from 1, while the titles are indexed from 0. The entries are
    // walked once for each column, so the rows of a column stand in the order of the list.
    for (int column = 1; column <= 2; ++column) {
        m_layout->addNode(createCentredLabelBlock(shape.columnTitles[column - 1], -1, kOptionTitleFont, shape.columnWidth),
                          column);
        int placed = 0;
        for (const KVPointsEntry& entry : m_entries) {
            if (entry.column != column) {
                continue;
            }
            // Without a captain the rows are still built and show 0.
            const int value = held != nullptr ? (held->*entry.get)() : 0;
            // The name becomes part of a printf format, so it must not contain a percent sign.
            // "Strength" with a value of 4 shows "Strength 4", the same form onSliderChanged
            // writes later.
            const std::string format = std::string(entry.name) + " %d";
            if (sg::SGLabelBMFont* label = createLabelWithFormat(format.c_str(), value,
                                                                 static_cast<float>(shape.columnWidth),
                                                                 kValueLabelTagBase + entry.tag, kPointsValueFont)) {
                label->setTag(kValueLabelTagBase + entry.tag);
                m_valueLabels[entry.tag] = label;
                m_layout->addNode(label, column);
            }
            if (sg::SGLabelBMFont* help =
                    createLabel(entry.help, static_cast<float>(shape.helpWidth), -1, kSmallBlueFont)) {
                m_layout->addNode(help, column);
            }
            // The starting value is raised to the lower limit: a held value of 1 with a limit of 2
            // puts the slider at 2. This places the slider only and leaves the captain's value as
            // it is.
            if (sg::extension::SGControlSlider* slider =
                    createSlider(std::max(value, lowerLimit()), 0, lowerLimit(), upperLimit(), upperLimit(),
                                 entry.tag)) {
                // The handler is attached after the slider has its starting value, so building the
                // screen doesn't count as a change by the player and m_changed stays untouched.
                slider->addTargetWithActionForControlEvents(
                    this, sgcontrol_selector(KVNewGamePointsScreen::onSliderChanged),
                    sg::extension::kSGControlEventValueChanged);
                m_sliders[entry.tag] = slider;
                m_layout->addNode(slider, column);
                if (entry.hoverTitle != nullptr) {
                    // One hover layer serves all sliders and is made when the first entry with a
                    // hover title turns up. The attributes pass no titles, so their screen has no
                    // such layer.
                    if (m_hoverLayer == nullptr) {
                        m_hoverLayer = KV2HoverLayer::create();
                        m_hoverLayer->setTouchPriority(-1025);
                        addChild(m_hoverLayer, 1000);
                    }
                    m_hoverLayer->addHover(slider, KVHover::create(0, entry.hoverTitle, entry.hoverText, "", ""));
                }
            }
            ++placed;
            // A spacer follows the first and the second row of a column. With three rows, as on
            // the attributes screen, that puts one into each gap and none below the last row.
            if (shape.spacers && placed <= 2) {
                if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
                    m_layout->addNode(spacer, column);
                }
            }
        }
    }
    // Centres a band of layoutBand points on the screen and starts the layout at its top edge.
    // With a height of 1081 and a band of 850, half the rest is 115.5, cut to 115, so y is 966;
    // cutting the fraction keeps that distance whole.
    m_layout->setPosition(sg::SGPoint((w - shape.layoutWidth) / 2 + 20,
                                      h - std::trunc((h - shape.layoutBand) / 2)));
    addChild(m_layout);

    // The bar and the menu share this point, so the buttons stay centred on the bar. With a height
    // of 1080 and a drop of 425 it lies at 540 - 425 + 18 = 133.
    const sg::SGPoint footer(w / 2, h / 2 - shape.footerDrop + 18);
    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        bar->setContentSize(sg::SGSize(static_cast<float>(shape.layoutWidth), 62));
        bar->setOpacity(128);
        bar->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        bar->setPosition(footer);
        addChild(bar);
    }
    sg::SGMenu* menu = sg::SGMenu::create(
        pointsScreenButton(this, "btn_newgame_reset_normal", menu_selector(KVNewGamePointsScreen::onResetButton)),
        pointsScreenButton(this, "btn_newgame_save_normal", menu_selector(KVNewGamePointsScreen::onSaveButton)),
        nullptr);
    menu->alignItemsHorizontally();
    menu->setPosition(footer);
    addChild(menu, 1);
    return true;
}

// The single way from a slider to the captain, for the player's moves as well as for Reset. The
// slider's tag finds the entry, whose setter takes the value; an unknown sender or a missing
// captain changes nothing.
void KVNewGamePointsScreen::onSliderChanged(sg::SGObject* sender, unsigned int)
{
    auto* slider = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    Captain* held = captain();
    const KVPointsEntry* entry = slider != nullptr ? entryFor(slider->getTag()) : nullptr;
    if (entry == nullptr || held == nullptr) {
        return;
    }
    // A value set from code is clamped only to the track; the limits may
    // also have moved since the slider was built.
    const int value = std::clamp(static_cast<int>(slider->getValue()), lowerLimit(), upperLimit());
    (held->*entry->set)(value);
    // Set before the counter is rewritten below, because counterText passes it to counterFormat
    // and the skills screen words its counter differently after the first change.
    m_changed = true;
    if (sg::SGLabelBMFont* label = labelFor(entry->tag)) {
        label->setString((std::string(entry->name) + " " + std::to_string(value)).c_str());
    }
    if (m_counter != nullptr) {
        m_counter->setString(counterText().c_str());
    }
}

// Nothing is written to the captain here. Setting a slider's value raises its value-changed event,
// and onSliderChanged then stores the value and refreshes the label and the counter. The lower
// limit is read again for each slider, as it may have moved since the slider was built.
void KVNewGamePointsScreen::onResetButton(sg::SGObject*)
{
    for (const KVPointsEntry& entry : m_entries) {
        if (sg::extension::SGControlSlider* slider = sliderFor(entry.tag)) {
            slider->setMinimumAllowedValue(static_cast<float>(lowerLimit()));
            slider->setValue(static_cast<float>(lowerLimit()));
        }
    }
}

// There is nothing left to store, as each change is already in the captain. Without a host screen
// the button does nothing.
void KVNewGamePointsScreen::onSaveButton(sg::SGObject*)
{
    if (m_hostScreen != nullptr) {
        m_hostScreen->closeDetail(1, 0);
    }
}

// ---- attributes -------------------------------------------------------------

KVNewGameAttributes* KVNewGameAttributes::create(KVNewGameDelegate* wizardDelegate)
{
    auto* screen = new KVNewGameAttributes();
    // A screen whose init fails isn't in the autorelease pool yet, so it is deleted directly. A
    // finished one is handed to the pool, and the caller has to add or retain it to keep it.
    if (!screen->init(wizardDelegate)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool KVNewGameAttributes::init(KVNewGameDelegate* wizardDelegate)
{
    // Read from the argument, because captain() has no delegate to ask until initPoints has stored
    // it. The numbers have to be in place before that call, since it builds the intro text from
    // them.
    if (wizardDelegate != nullptr && wizardDelegate->getNewCharacter() != nullptr) {
        m_attributePoints = wizardDelegate->getNewCharacter()->getAttributeBudget();
        m_attributeBase = wizardDelegate->getNewCharacter()->getAttributeBase();
    }
    static const Shape shape = {1240, 890, 1200, 1200, 560, 560, 30, 850, 425, true,
                                {"Physical Attributes", "Mental Attributes"}};
    using namespace attributetext;
    // Each entry gives the tag, getter, setter, name, help text, hover title, hover text and
    // column. The tag is the key for the slider and the value label, so it must be unique within
    // the screen.
    const std::vector<KVPointsEntry> entries = {
        {kStrength, &Captain::getAttStrength, &Captain::setAttStrength, "Strength", description(kStrength), nullptr,
         nullptr, 1},
        {kQuickness, &Captain::getAttQuickness, &Captain::setAttQuickness, "Quickness", description(kQuickness),
         nullptr, nullptr, 1},
        {kFortitude, &Captain::getAttFortitude, &Captain::setAttFortitude, "Fortitude", description(kFortitude),
         nullptr, nullptr, 1},
        {kCharisma, &Captain::getAttCharisma, &Captain::setAttCharisma, "Charisma", description(kCharisma), nullptr,
         nullptr, 2},
        {kWisdom, &Captain::getAttWisdom, &Captain::setAttWisdom, "Wisdom", description(kWisdom), nullptr, nullptr, 2},
        {kResilience, &Captain::getAttResilience, &Captain::setAttResilience, "Resilience", description(kResilience),
         nullptr, nullptr, 2},
    };
    return initPoints(wizardDelegate, shape, entries);
}

int KVNewGameAttributes::lowerLimit()
{
    Captain* held = captain();
    // A base above the maximum is cut to it, so that the lower limit doesn't pass the highest
    // value an attribute may have. Without a captain the base read in init is used.
    return held != nullptr ? std::min(held->getAttributeBase(), kMaximum) : m_attributeBase;
}

// The captain's present budget counts, so the counter follows a changed budget. The number kept
// from init stands in only when there is no captain.
int KVNewGameAttributes::pointsAllowed()
{
    Captain* held = captain();
    return held != nullptr ? held->getAttributeBudget() : m_attributePoints;
}

int KVNewGameAttributes::pointsSpent()
{
    Captain* held = captain();
    return held != nullptr ? held->attributePointsSpent() : 0;
}

// The wording is the same before and after the first change, so the flag is ignored.
std::string KVNewGameAttributes::counterFormat(bool) { return "%d/%d Attributes Assigned"; }

// The numbers go in as base, points, maximum, matching the sentence. They come from init and the
// label isn't rewritten afterwards, unlike the counter, which asks the captain each time.
std::string KVNewGameAttributes::introText()
{
    return pointsScreenFormat("At this priority, each Attribute starts at a base of %d and you have %d points to assign "
                              "on top of that base. No Attribute may exceed the maximum of %d.",
                              m_attributeBase, m_attributePoints, kMaximum);
}

// ---- skills -----------------------------------------------------------------

KVNewGameSkills* KVNewGameSkills::create(KVNewGameDelegate* wizardDelegate)
{
    auto* screen = new KVNewGameSkills();
    if (!screen->init(wizardDelegate)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool KVNewGameSkills::init(KVNewGameDelegate* wizardDelegate)
{
    // As with the attributes, the budget is needed before initPoints builds the intro. Only the
    // budget is read, as the skills text speaks of no base.
    if (wizardDelegate != nullptr && wizardDelegate->getNewCharacter() != nullptr) {
        m_skillPoints = wizardDelegate->getNewCharacter()->getSkillBudget();
    }
    static const Shape shape = {1340, 965, 1300, 1250, 610, 590, 10, 925, 462, false,
                                {"Crew Combat Skills", "Personnel and Ship Skills"}};
    // The order here is the order on screen within a column; the tags serve only as keys and need
    // not ascend, as Intimidate with 16 before Negotiate with 15 shows. The shown name can differ
    // from the captain's accessor: Pistols is stored as light firearms and Rifles as heavy ones,
    // so a new row must be matched by its getter and setter.
    const std::vector<KVPointsEntry> entries = {
        {1, &Captain::getSkLightFirearms, &Captain::setSkLightFirearms, "Pistols",
         "Light and fast, Pistols adapt to many combat strategies.", "Pistols Skill",
         "Primary skill for determining chance-to-hit with Pistols in Crew Combat.", 1},
        {2, &Captain::getSkHeavyFirearms, &Captain::setSkHeavyFirearms, "Rifles",
         "Rifles provide heavy hitting fire support, up close or at a distance.", "Rifles Skill",
         "Primary skill for determining chance-to-hit with Rifles in Crew Combat.", 1},
        {3, &Captain::getSkMelee, &Captain::setSkMelee, "Blades",
         "Leading battle from the front row, Blades Skill doubles as both melee accuracy and defense.", "Blades Skill",
         "Primary skill for determining chance-to-hit with Blades in Crew Combat. Also, primary Skill for determining "
         "melee defense dice in Crew Combat.",
         1},
        {4, &Captain::getSkEvasion, &Captain::setSkEvasion, "Evasion",
         "Evasion is primarily for avoiding ranged attacks and is secondary for avoiding melee attacks.",
         "Evasion Skill",
         "Primary skill for avoiding ranged attacks in Crew Combat and secondary skill for avoiding melee attacks.", 1},
        {6, &Captain::getSkStealth, &Captain::setSkStealth, "Stealth",
         "Sneaky combatants benefit from high Stealth, while it is also used in Missions, Black Market and Talents.",
         "Stealth Skill",
         "If in Stealth Mode in crew combat, crew members gain a 10% + Stealth Skill chance of scoring a Critical Hit "
         "when attacking. Increases rewards when trying to access a Black Market. Stealth is used in missions and "
         "increases the effectiveness of Spy Talents.",
         1},
        {13, &Captain::getSkDoctor, &Captain::setSkDoctor, "Doctor",
         "Healing in crew combat or used in combination with ship's Medical Rating to save lives while traveling and "
         "in Orbital Operations.",
         "Doctor Skill",
         "This skill is tested while traveling in deep space and while exploring wild zones. The Doctor skill plays a "
         "key role in several life saving Talents.",
         1},
        {14, &Captain::getSkCommand, &Captain::setSkCommand, "Command",
         "Enforcing discipline while traveling in deep space, Patrolling, during Missions and wide variety of Talents.",
         "Command Skill",
         "This skill is tested while traveling in deep space and while on patrol. The Command skill plays a key role "
         "in several Talents for Commander, Quartermaster and Zealot Jobs.",
         2},
        {16, &Captain::getSkIntimidate, &Captain::setSkIntimidate, "Intimidate",
         "Threatening your way to success while traveling in deep space, Missions, Black Market, Blockade and Talents.",
         "Intimidate Skill",
         "This skill is tested in deep space travel, while accessing the Black Market and during Blockades.", 2},
        {15, &Captain::getSkNegotiate, &Captain::setSkNegotiate, "Negotiate",
         "Securing the best deal in Missions, trading and Talents.", "Negotiate Skill",
         "This skill is tested in missions to complete steps and increase rewards. Increases the effectiveness of "
         "Talents in the Diplomat, Smuggler and Merchant Jobs.",
         2},
        {5, &Captain::getSkTactics, &Captain::setSkTactics, "Tactics",
         "Important in every ship combat operation and while Patrolling, Tactics is also used during space travel and "
         "Missions.",
         "Tactics Skill",
         "Every point of Tactics grants a +1% chance of scoring a Critical Hit whenever attacking in crew combat. "
         "Tactics tests occur in deep space travel, while on patrol and during certain missions.",
         2},
        {10, &Captain::getSkRepair, &Captain::setSkRepair, "Repair",
         "Keeping the ship in one piece during combat and travel or making the most of Orbital Salvage.",
         "Repair Skill",
         "This skill is used for deep space travel and by the Engineer and Mechanic jobs. A well trained mechanical "
         "crew keeps the ship running safe and helps with ship maintenance.",
         2},
        {17, &Captain::getSkExplorer, &Captain::setSkExplorer, "Explore",
         "Leading ground expeditions to seek discoveries on wild planets.", "Explore Skill",
         "The primary skill for determining risk and reward for exploring wild planets.", 2},
    };
    return initPoints(wizardDelegate, shape, entries);
}

int KVNewGameSkills::pointsAllowed()
{
    Captain* held = captain();
    return held != nullptr ? held->getSkillBudget() : m_skillPoints;
}

int KVNewGameSkills::pointsSpent()
{
    Captain* held = captain();
    return held != nullptr ? held->skillPointsSpent() : 0;
}

std::string KVNewGameSkills::counterFormat(bool changed)
{
    // The wording switches once a slider has reported a change: "0/20 Skill Points Assigned" at
    // first, then for instance "1/20 Skill Bonus". Both forms need the same two numbers in the
    // same order, because counterText fills them alike.
    return changed ? "%d/%d Skill Bonus" : "%d/%d Skill Points Assigned";
}

std::string KVNewGameSkills::introText()
{
    // The two numbers are the points and then the maximum. The budget is the one read in init, so
    // this text keeps it even if the counter later shows another.
    return pointsScreenFormat("At this priority, you have %d points to assign to permanent Skill Bonuses and no Skill "
                              "Bonus may exceed the maximum of %d during character creation. Beyond character "
                              "creation, additional Skill Bonuses are rare so spend these points well.",
                              m_skillPoints, kMaximum);
}
