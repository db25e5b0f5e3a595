/*
 * Turns the state of the region map's ship into a framed list of warnings, rebuilt on each show
 * while a map is set. setVisible() clears the old frame, lets buildList() lay out the rows that
 * alertRows() returns, and then calls place(), which also runs on hiding. The sentence helpers are
 * static and work from plain counts, so the wording does not depend on the node. The box width
 * comes from the window size stored in init(), which therefore has to run before anything is shown
 * or placed.
 */
#include "ui/KVHoverLateBindHUD.h"

#include <algorithm>

#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVPanelText.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

KVHoverLateBindHUD* KVHoverLateBindHUD::create(KVRegionMap* map)
{
    auto* box = new KVHoverLateBindHUD();
    if (!box->init(0, map)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KVHoverLateBindHUD::init(int /*unused*/, KVRegionMap* map)
{
    if (!SGNode::init()) {
        return false;
    }
    setRegionMap(map);
    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    layerWidth = static_cast<int>(win.width);
    layerHeight = static_cast<int>(win.height);
    // This call reaches place(), which reads layerWidth, so the window size has to be stored
    // first. place() also sets an anchor of its own, which is why the anchor below is set
    // afterwards.
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

// Half the window less 100, capped at 660: a window of 1280 gives 540, and from 1520 upwards the
// result stays 660.
int KVHoverLateBindHUD::boxWidth(int windowWidth) { return std::min(windowWidth / 2 - 100, 660); }

void KVHoverLateBindHUD::setVisible(bool visible)
{
    SGNode::setVisible(visible);
    // Without a map nothing is rebuilt and the shown flag keeps its value, but the node still
    // becomes visible and is placed.
    if (visible && getRegionMap() != nullptr) {
        // The old frame has to go first, or each show would stack another one on top of it.
        removeAllChildrenWithCleanup(true);
        buildList();
        shown = true;
    } else if (!visible) {
        shown = false;
    }
    place();
}

// Cabins are named before beds, although beds are the first parameter. A count of 0 or less gives
// no text, and the joiner appears only when both counts are positive. The verb follows the part
// named first: 3 beds and 1 cabin give "There is 1 empty cabin and 3 empty beds", while 3 beds and
// 2 cabins give "There are 2 empty cabins and 3 empty beds".
std::string KVHoverLateBindHUD::recruitSentence(int beds, int cabins)
{
    const std::string bedsText = beds > 0 ? panelText("%d %s", beds, beds == 1 ? "empty bed" : "empty beds") : "";
    const std::string cabinsText =
        cabins > 0 ? panelText("%d %s", cabins, cabins == 1 ? "empty cabin" : "empty cabins") : "";
    const char* joiner = beds > 0 && cabins > 0 ? " and " : "";
    const char* format = "There are %s%s%s on board our ship which we should fill with new recruits.";
    if (beds + cabins <= 1) {
        format = "There is %s%s%s on board our ship which we should fill with a new recruit.";
    } else if (cabins == 1 || (cabins == 0 && beds == 1)) {
        format = "There is %s%s%s on board our ship which we should fill with new recruits.";
    }
    return panelText(format, cabinsText.c_str(), joiner, bedsText.c_str());
}

// The number of problem craft is passed separately because one craft can be both damaged and
// unmanned. Such a craft gives problems 1, damaged 1 and unmanned 1, which selects the singular
// "docked in a hangar" although two parts are named. Craft without pilots come first in the
// sentence, so with 1 unmanned and 2 damaged the verb is "is" and the hangars are plural.
std::string KVHoverLateBindHUD::craftSentence(int problems, int damaged, int unmanned)
{
    const std::string damagedText = damaged > 0 ? panelText("%d damaged Craft", damaged) : "";
    const std::string pilotText =
        unmanned > 0 ? panelText("%d craft without %s", unmanned, unmanned == 1 ? "a pilot" : "pilots") : "";
    const char* joiner = damaged > 0 && unmanned > 0 ? " and " : "";
    const char* format = "There are %s%s%s docked in hangars on our ship";
    if (problems <= 1) {
        format = "There is %s%s%s docked in a hangar on our ship";
    } else if (unmanned == 1 || (unmanned == 0 && damaged == 1)) {
        format = "There is %s%s%s docked in hangars on our ship.";
    }
    return panelText(format, pilotText.c_str(), joiner, damagedText.c_str());
}

// The order of the checks is the order on screen. A null ship gives no rows; any other ship gives
// at least one, because the fuel check adds a row whichever way it turns out.
std::vector<KVHoverLateBindHUD::Row> KVHoverLateBindHUD::alertRows(KVMapShipSprite* ship)
{
    std::vector<Row> rows;
    if (ship == nullptr) {
        return rows;
    }
    const KVEShipComponentModel* summary = ship->getShipSummary();
    const KVEGameShipModel* row = ship->getShip();
    const KVEJobModel* crew = ship->getCrewTally();
    // A missing summary or ship row reads as 0 in the fuel check, while the drive and station
    // checks are left out without a summary.
    const int jumpCost = summary != nullptr ? summary->getJumpCost() : 0;
    const int fuel = row != nullptr ? row->getFuel() : 0;
    if (summary != nullptr && summary->getDriveMass() < summary->getMass()) {
        rows.push_back({"ui_hud_warning_hyper_notok.png",
                        "Our Hyperwarp Drive is too damaged to make a safe Hyperwarp Jump."});
    }
    // Fuel equal to the cost is enough: 5 against a cost of 5 gives the positive row.
    if (fuel < jumpCost) {
        rows.push_back({"ui_hud_warning_hyper_notok.png",
                        panelText("We lack the precious Fuel needed (%d) to make a safe Hyperwarp Jump.", jumpCost)});
    } else {
        rows.push_back({"ui_hud_warning_hyper_ok.png",
                        panelText("We have enough Fuel needed (%d) to make a Hyperwarp Jump.", jumpCost)});
    }
    const int disabled = ship->getDisabledComponentCount();
    if (disabled > 1) {
        rows.push_back({"ui_hud_warning_comps.png",
                        panelText("%d of our ship's Components are so damaged (60%%) that they are no longer "
                                  "operating and need repair.",
                                  disabled)});
    } else if (disabled == 1) {
        rows.push_back({"ui_hud_warning_comps.png",
                        panelText("%d of our ship's Components is so damaged (60%%) that it is no longer operating "
                                  "and needs repair.",
                                  disabled)});
    }
    // Health and morale share this one threshold, and it is printed in both sentences, so changing
    // the constant changes the texts with it.
    const int low = KVMapShipSprite::kLowCrewValue;
    const int hurt = ship->getLowHealthCount();
    if (hurt > 1) {
        rows.push_back({"ui_hud_warning_health.png",
                        panelText("%d crew members have dangerously low health (%d or less).", hurt, low)});
    } else if (hurt == 1) {
        rows.push_back({"ui_hud_warning_health.png",
                        panelText("%d crew member has dangerously low health (%d or less).", hurt, low)});
    }
    const int sad = ship->getLowMoraleCount();
    if (sad > 1) {
        rows.push_back({"ui_hud_warning_morale.png",
                        panelText("%d crew members have unpredictably low morale (%d or less).", sad, low)});
    } else if (sad == 1) {
        rows.push_back({"ui_hud_warning_morale.png",
                        panelText("%d crew member has unpredictably low morale (%d or less).", sad, low)});
    }
    if (summary != nullptr && crew != nullptr) {
        struct Station {
            int need, have;
            const char* icon;
            const char* format;
        };
        // Each entry pairs what the ship's summary asks for with what the crew tally offers. Every
        // format has to keep exactly one %d, since the loop below passes just the shortfall.
        const Station stations[] = {
            {summary->getSkPilot(), crew->getSkPilot(), "ui_hud_warning_pilot.png",
             "We lack enough skilled Pilots to efficiently steer our ship. We are understaffed by %d Pilot."},
            {summary->getSkGunnery(), crew->getSkGunnery(), "ui_hud_warning_gunnery.png",
             "We lack enough skilled Gunners to man our ship's weaponry. We are understaffed by %d Gunnery."},
            {summary->getSkElectronics(), crew->getSkElectronics(), "ui_hud_warning_electronics.png",
             "We lack enough skilled E-Techs to man our ship's systems. We are understaffed by %d Electronics."},
            {summary->getSkShipOps(), crew->getSkShipOps(), "ui_hud_warning_shipops.png",
             "We lack enough skilled Crew Dogs to man our ship's systems. We are understaffed by %d Ship Ops."},
            {summary->getSkNavigation(), crew->getSkNavigation(), "ui_hud_warning_navigation.png",
             "We lack enough skilled Navigators to guide our ship. We are understaffed by %d Navigation."},
        };
        for (const Station& station : stations) {
            // A need of 6 against a tally of 4 reports a shortfall of 2; a station that is exactly
            // filled or overstaffed adds no row.
            if (station.have < station.need) {
                rows.push_back({station.icon, panelText(station.format, station.need - station.have)});
            }
        }
    }
    const int berths = ship->getCappedValueA();
    const int cabinsHeld = ship->getCappedValueB();
    // One free place of either kind is enough for this row. When the other kind is exactly full,
    // its difference is 0 and recruitSentence() leaves it out.
    if (ship->getCrewCount() < berths || ship->getOfficerCount() < cabinsHeld) {
        rows.push_back({"ui_hud_warning_recruitcrew.png",
                        recruitSentence(berths - ship->getCrewCount(), cabinsHeld - ship->getOfficerCount())});
    }
    const int ready = ship->getReadyToLevelCount();
    if (ready > 1) {
        rows.push_back({"ui_hud_warning_level.png",
                        panelText("%d crew members are ready to level either a Job Rank or Talent.", ready)});
    } else if (ready == 1) {
        rows.push_back({"ui_hud_warning_level.png",
                        panelText("%d crew member is ready to level either a Job Rank or Talent.", ready)});
    }
    sg::SGArray* crafts = ship->getSmallCrafts();
    const int craftCount = crafts != nullptr ? static_cast<int>(crafts->count()) : 0;
    // A ship without small craft gets neither the warning nor the all-clear row.
    if (craftCount > 0) {
        int problems = 0;
        int damaged = 0;
        int unmanned = 0;
        for (int i = 0; i < craftCount; ++i) {
            auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(static_cast<unsigned>(i)));
            if (craft == nullptr) {
                continue;
            }
            // The half is an integer division and the comparison is strict: with a hull of 25 the
            // limit is 12, so 12 damage passes and 13 counts as damaged.
            const bool isDamaged = craft->getCraftDamage() > craft->getMaxHull() / 2;
            const bool isUnmanned = craft->getGameCharacterId() == 0;
            damaged += isDamaged ? 1 : 0;
            unmanned += isUnmanned ? 1 : 0;
            // Counts the craft once even if both conditions hold, unlike the two tallies above.
            problems += isDamaged || isUnmanned ? 1 : 0;
        }
        if (problems > 0) {
            rows.push_back({"ui_hud_warning_craft.png", craftSentence(problems, damaged, unmanned)});
        } else if (craftCount == 1) {
            rows.push_back({"ui_hud_warning_craft_ok.png",
                            panelText("The %d craft docked in a hangar on our ship is manned and has more than 50%% "
                                      "of its Hull remaining.",
                                      craftCount)});
        } else {
            rows.push_back({"ui_hud_warning_craft_ok.png",
                            panelText("The %d craft docked in hangars on our ship are manned and have more than 50%% "
                                      "of their Hull remaining.",
                                      craftCount)});
        }
    }
    return rows;
}

// Reads the map without a check, so it may run only when one is set; setVisible() makes sure of
// that. A map without a ship figure still gives a frame with the title and no rows.
void KVHoverLateBindHUD::buildList()
{
    const int width = boxWidth(layerWidth);
    auto* frame = nineSliceOrBlank("ui_hoverbox_1.png",
                                                                            sg::SGRect(98.0f, 99.0f, 10.0f, 2.0f));
    frame->setTag(kFrameTag);
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(5);
    for (const Row& row : alertRows(getRegionMap()->getShipFigure())) {
        layout->addNode(createTextBlock(row.text.c_str(), static_cast<float>(width - 80), -1, kSmallWhiteFont, 1,
                                        row.icon));
    }
    const int h = layout->getTotalHeight();
    // The layout is positioned by its top edge, 20 above its own height, with a floor of 70 for
    // short lists.
    layout->setPosition(SGPoint(20.0f, static_cast<float>(std::max(h + 20, 70))));
    frame->addChild(layout, 5);
    // Normally the frame is 75 taller than the rows, which leaves space for the title: rows of 300
    // sit at 320 in a frame of 375. The frame is held to 100 less than the stored window height
    // and never falls below 132; the lower bound is applied last, so it wins if the two conflict.
    const int frameHeight = std::max(std::min(h + 75, layerHeight - 100), 132);
    frame->setContentSize(SGSize(static_cast<float>(width), static_cast<float>(frameHeight)));
    sg::SGLabelBMFont* title = createLabel("ALERT LIST", static_cast<float>(width), -1, kYellowFont);
    title->setAnchorPoint(SGPoint(0.5f, 0.5f));
    // With a centred anchor, this puts the middle of the title 16 below the frame's top edge.
    title->setPosition(SGPoint(static_cast<float>(width / 2), static_cast<float>(frameHeight - 16)));
    frame->addChild(title);
    frame->setPosition(SGPoint(0.0f, 0.0f));
    frame->setAnchorPoint(getAnchorPoint());
    addChild(frame);
}

// The current x decides the side: right of the middle the box goes half its width to the right,
// otherwise half its width to the left. In a window of 1280 with a box of 540 that is 910 or 370.
// Both results lie on the side they were chosen for, so repeated calls leave the box where it is.
// The position uses the present window size, the width the one stored in init().
void KVHoverLateBindHUD::place()
{
    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    const int half = static_cast<int>(win.width) / 2;
    const int width = boxWidth(layerWidth);
    const float x = getPosition().x > static_cast<float>(half) ? static_cast<float>(half + width / 2)
                                                               : static_cast<float>(half - width / 2);
    setPosition(SGPoint(x, win.height - 100.0f));
    setAnchorPoint(SGPoint(0.5f, 1.0f));
}
