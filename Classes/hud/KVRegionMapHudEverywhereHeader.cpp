/*
 * Builds the HUD's header strip and its two rows of hex buttons. The header is laid out once
 * around the measured width of its title; a later buildHeader call finds the date and reputation
 * labels by tag and rewrites only those. The buttons come from one table, whose positions the
 * highlight code and getHexButton rely on. Some header hovers are created with the delegate, so it
 * has to be set before the first build. The Consult mark is kept as state in the bar and may be
 * set before the panel exists.
 */
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVHudBarRules.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverDate.h"
#include "ui/KVHoverLateBindFaction.h"

namespace {
// The title hover of a location kind; none for the screens' own kinds.
bool hudHeaderTitleHover(int kind, const char*& title, const char*& text)
{
    // The outputs are written only when the result is true. Kind 12 gives the holding text, while
    // kind 0 returns false and the title gets no hover.
    switch (kind) {
    case 3:
    case 9:
    case 10:
    case 11:
    case 14:
        title = "System Name";
        text = "Each solar system was named by the original Velmorrans who colonized its habitable world. As a "
               "people, Velmorrans focus their settlements on the single world that rates highest on the Challestice "
               "scale -- the age old measure of system quality.";
        return true;
    case 4:
    case 12:
        title = "Faction Holding";
        text = "Faction holdings are often named after holdings from the time before the Exodus. Each faction holding "
               "contains a starport and the surrounding controlled district, which demarcates the limits of where "
               "an offworlder may go without permit.";
        return true;
    case 8:
        title = "Wilderness";
        text = "The first explorers to set foot on the rugged stretches of wilderness were likely the ones to give it "
               "a name.";
        return true;
    default: return false;
    }
}

std::string hudDateText(int turn) { return std::string("Date: ") + formatGameDate(turn); }
}  // namespace

int KVRegionMapHudEverywhere::buildHeader(int locationKind, int turn, int reputation, int danger, int factionId,
                                          std::string title)
{
    // The date label doubles as the sign that the header is built. On this path the kind, danger,
    // faction and title are ignored, and the 0 returned is not a plate edge, so a host that needs
    // the edge must keep the value of its first call.
    if (container->getChildByTag(kHeaderDateTag) != nullptr) {
        if (auto* date = dynamic_cast<sg::SGLabelBMFont*>(container->getChildByTag(kHeaderDateTag))) {
            date->setString(hudDateText(turn).c_str());
        }
        if (auto* rep = dynamic_cast<sg::SGLabelBMFont*>(container->getChildByTag(kHeaderReputationTag))) {
            rep->setString(hudbar::signedFigure(reputation).c_str());
        }
        return 0;
    }
    // Stored by the first build only; refreshHeader looks up the standing with this faction, which
    // keeps the figure in line with the banner drawn below.
    headerFactionId = factionId;
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    auto* plate = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_header.png",
                                                                           sg::SGRect(160.0f, 20.0f, 10.0f, 10.0f));
    sg::SGLabelBMFont* titleLabel = makeLabel(title, kOptionTitleFont);
    // The title is measured before the plate is sized, since the rest is placed from its width.
    // Without a label it stays 0 and the plate shrinks to its bare 348.
    int titleWidth = 0;
    if (titleLabel != nullptr) {
        titleWidth = static_cast<int>(titleLabel->getContentSize().width);
        titleLabel->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        titleLabel->setPosition(sg::SGPoint(w * 0.5f, h));
        container->addChild(titleLabel, 25, kHeaderTitleTag);
    }
    float plateWidth = 0.0f;
    if (plate != nullptr) {
        // A title 200 wide makes a plate of 548. On a window 1280 wide it runs from 366 to 914,
        // with the reputation at 410, the banner at 463 and the danger figure at 872. These
        // offsets grow with half the title just as the plate does, so the figures stay on it at
        // any length.
        plate->setContentSize(sg::SGSize(static_cast<float>(titleWidth + 348), plate->getOriginalSize().height));
        plateWidth = plate->getContentSize().width;
        plate->setPosition(sg::SGPoint(w * 0.5f, h - 28.0f));
        // The plate shares z 24 with the date and the figures, so it must be added before them to
        // lie underneath. The title was added earlier and needs its 25 to stay in front.
        container->addChild(plate, 24, kHeaderPlateTag);
    }
    const int half = titleWidth / 2;
    sg::SGLabelBMFont* date = makeLabel(hudDateText(turn), kSmallBlueFont);
    if (date != nullptr) {
        date->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        date->setPosition(sg::SGPoint(w * 0.5f, h - 26.0f));
        container->addChild(date, 24, kHeaderDateTag);
    }
    sg::SGLabelBMFont* rep = makeLabel(hudbar::signedFigure(reputation), kYellowFont);
    if (rep != nullptr) {
        rep->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        rep->setPosition(sg::SGPoint(w * 0.5f - static_cast<float>(half + 130), h));
        container->addChild(rep, 24, kHeaderReputationTag);
    }
    sg::SGLabelBMFont* dangerLabel = makeLabel(std::to_string(danger), kYellowFont);
    if (dangerLabel != nullptr) {
        dangerLabel->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        dangerLabel->setPosition(sg::SGPoint(w * 0.5f + static_cast<float>(half + 132), h));
        // Without a tag a later call cannot find this label, so the danger level stays as first
        // built.
        container->addChild(dangerLabel, 24);
    }
    const std::string bannerFrame = std::string("small_") + factionBannerImage(factionId);
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str())) {
        banner->setPosition(sg::SGPoint(w * 0.5f - static_cast<float>(half + 77), h - 4.0f));
        banner->setScale(0.75f);
        banner->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        container->addChild(banner, 24);
        registerHover(banner, KVHoverLateBindFaction::create(factionId, delegate));
    }
    const char* hoverTitle = nullptr;
    const char* hoverText = nullptr;
    if (hudHeaderTitleHover(locationKind, hoverTitle, hoverText)) {
        registerHover(titleLabel, KVHover::create(0, hoverTitle, hoverText, "", ""));
    }
    registerHover(date, KVHoverDate::create(delegate));
    registerHover(rep, KVHover::create(0, "Local Reputation",
                                       "Our Reputation with this area's faction determines how easily we can operate "
                                       "here without interference or harassment. If our Reputation is too low, we "
                                       "may have problems buying fuel and accessing other critical services.",
                                       "", ""));
    registerHover(dangerLabel, KVHover::create(0, "Danger Level",
                                               "The danger level of this area determines the risk of any operation, "
                                               "from travel to landing to exploring. If the danger level is too "
                                               "high, we risk accidents, ship damage and crew injuries operating "
                                               "here.",
                                               "", ""));
    // Without a plate the width counts as 0, and the middle of the window is returned.
    return static_cast<int>((w - plateWidth) * 0.5f);
}

void KVRegionMapHudEverywhere::setConsultMarker(bool shown)
{
    // Kept apart from the node, so a mark set before buildMenuPanel is applied when the Consult
    // button is made.
    consultMarkerShown = shown;
    if (consultMarker != nullptr) {
        consultMarker->setVisible(shown);
    }
}

// Call it once per bar: nothing here looks for an earlier panel, and a second call would add
// another set of menus and point the highlight and button fields at the new ones.
void KVRegionMapHudEverywhere::buildMenuPanel(sg::SEL_MenuHandler contacts, sg::SEL_MenuHandler missions,
                                              sg::SEL_MenuHandler politics, sg::SEL_MenuHandler rumors,
                                              sg::SEL_MenuHandler zuzaAtlas, sg::SEL_MenuHandler galacticMap,
                                              sg::SEL_MenuHandler crew, sg::SEL_MenuHandler consult,
                                              bool highlightMissions, sg::SGObject* target,
                                              std::map<int, std::string> keyNames)
{
    struct HexButton {
        const char* base;
        const char* title;
        const char* text;
        int keyAction;  // 0: no key hint
        sg::SEL_MenuHandler selector;
    };
    // The order is fixed: getHexButton indexes it, and the loop below picks out 0, 4 and 5 for
    // their marks. The selector parameters come in another order, so contacts, the first of them,
    // lands at 3.
    const HexButton buttons[8] = {
        {"ui_hexmenu_missions", "Current Missions",
         "Completing high profile jobs for your Contacts will earn you credits, allies and enemies alike.", 6002,
         missions},
        {"ui_hexmenu_politics", "Faction Politics",
         "Constantly in fierce competition and conflict, the Syndicates and Great Houses are watching to see where "
         "your loyalties lie.",
         6003, politics},
        {"ui_hexmenu_rumors", "Era and Known Rumors",
         "Watching rumors can help you avoid major disaster zones or rush to major centers of profit and "
         "opportunity.",
         6005, rumors},
        {"ui_hexmenu_contacts", "Known Contacts",
         "Powerful gravs need you, just as you need them. Your on-world allies will provide missions, services, "
         "rank, permits and more.",
         6004, contacts},
        {"ui_hexmenu_crewlist", "Crew Manifest", "Review, level and equip your captain, officers and crew.", 6008,
         crew},
        {"ui_hud_permabtn_consult", "Consult Officers",
         "Consult your Ship's officers for advice, guidance and warnings about the ship and crew.", 0, consult},
        {"ui_hexmenu_quadmap", "Galactic Map",
         "Survey the galaxy and its hyperwarp routes to plan longer distance travel.", 6007, galacticMap},
        {"ui_hexmenu_atlas", "Zuza Atlas",
         "Use the atlas to locate worlds with the services or economies you need.", 6006, zuzaAtlas},
    };
    sg::SGMenuItemSprite* items[8] = {};
    for (int i = 0; i < 8; ++i) {
        const HexButton& b = buttons[i];
        // An action missing from the map yields an empty hint; the lookup also inserts it, but
        // only into this call's own copy.
        const std::string hint = b.keyAction != 0 ? keyNames[b.keyAction] : std::string();
        items[i] = createButtonWithHover(b.base, target, b.selector, this, b.title, b.text, hint);
        hexButtons[i] = items[i];
        if (items[i] == nullptr) {
            continue;
        }
        if (i == 0) {
            addHexMenuHighlight(items[i], true);
            // The mark just added is fetched back by its tag and kept, so it can be shown or
            // hidden without rebuilding the button. Its first state comes from the caller's flag.
            missionsHighlight = items[i]->getChildByTag(88888);
            if (missionsHighlight != nullptr) {
                missionsHighlight->setVisible(highlightMissions);
            }
        } else if (i == 4) {
            addHexMenuHighlight(items[i], true);
            crewHighlight = items[i]->getChildByTag(88888);
            KVMapShipSprite* ship = figure();
            if (crewHighlight != nullptr) {
                // redrawFromSave repeats this test when the save changes, so the two must stay
                // alike.
                crewHighlight->setVisible(ship != nullptr && ship->getLevelReadyCount() >= 1);
            }
        } else if (i == 5) {
            // The officers' mark on Consult: shown while they have word for
            // the captain, gone once consulted.
            addHexMenuHighlight(items[i], true);
            consultMarker = items[i]->getChildByTag(88888);
            if (consultMarker != nullptr) {
                consultMarker->setVisible(consultMarkerShown);
            }
        }
    }
    auto menuOf = [](std::initializer_list<sg::SGMenuItemSprite*> order, float padding) {
        sg::SGMenu* menu = sg::SGMenu::create(nullptr);
        int z = 0;
        for (sg::SGMenuItemSprite* item : order) {
            if (item != nullptr) {
                // z rises from left to right, so where two buttons overlap the right one is in
                // front. A button that could not be made is skipped and leaves no gap.
                menu->addChild(item, z++);
            }
        }
        // Aligned once the row is complete, because the layout covers the children present at the
        // time. A padding of -2 lets neighbours overlap by 2 points.
        menu->alignItemsHorizontallyWithPadding(padding);
        return menu;
    };
    // On screen the row runs Missions, Contacts, Rumors, Politics, which is not the table's order.
    sg::SGMenu* left = menuOf({items[0], items[3], items[2], items[1]}, -2.0f);
    left->setPosition(sg::SGPoint(382.0f, 42.0f));
    const float w = sg::SGDirector::sharedDirector()->getWinSize().width;
    sg::SGMenu* right = menuOf({items[7], items[6], items[5], items[4]}, 0.0f);
    right->setPosition(sg::SGPoint(w - 388.0f, 42.0f));
    // These repeat the centres of the two menus, so moving a menu means changing its x here as
    // well; on a 1280 window the right one is 892. At z 26 the boxes are drawn over the menus,
    // which are at 21.
    for (float x : {382.0f, static_cast<float>(winWidth - 388)}) {
        if (sg::SGSprite* box = sg::SGSprite::createWithSpriteFrameName("ui_hud_permabtn_container.png")) {
            box->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            box->setPosition(sg::SGPoint(x, 47.0f));
            container->addChild(box, 26);
        }
    }
    container->addChild(left, 21);
    container->addChild(right, 21);
}
