/*
 * Lays out one log entry from the bottom up: consequence lines first, then the notes, the result
 * line and the title. Nothing is built until the first show, which lets create set the region map
 * after initWithEntry has run. After that, showing the box only passes its current anchor on to
 * the frame. The entry therefore has to be in place, with the values it should display, before the
 * first show.
 */
#include "ui/KVHoverEvent.h"

#include <algorithm>
#include <cstdlib>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVPanelText.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

KVHoverEvent::~KVHoverEvent() { setEntry(nullptr); }

KVHoverEvent* KVHoverEvent::create(KVEShipsLogModel* entry, KVRegionMap* map)
{
    auto* box = new KVHoverEvent();
    if (!box->initWithEntry(entry)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setRegionMap(map);
    // A box without an entry gets tag 0, and build then shows blank title and result labels.
    box->setHoverTag(entry != nullptr ? entry->getId() : 0);
    return box;
}

bool KVHoverEvent::initWithEntry(KVEShipsLogModel* row)
{
    if (!SGNode::init()) {
        return false;
    }
    built = false;
    setEntry(row);
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    extraInt = -1;
    return true;
}

void KVHoverEvent::setEntry(KVEShipsLogModel* row)
{
    // The same row again is a no-op. For another row, retain comes before release, and null just
    // drops the held row, which is how the destructor uses it.
    if (row == entry) {
        return;
    }
    if (row != nullptr) {
        row->retain();
    }
    if (entry != nullptr) {
        entry->release();
    }
    entry = row;
}

void KVHoverEvent::setVisible(bool visible)
{
    setNodeVisible(visible);
    if (!visible) {
        return;
    }
    if (!built) {
        build();
    } else if (sg::SGNode* frame = getChildByTag(kFrameTag)) {
        frame->setAnchorPoint(getAnchorPoint());
    }
}

// The order of the pushes is the order on screen from the bottom up, since build raises y after
// each line. A null entry yields no lines.
std::vector<KVHoverEvent::Line> KVHoverEvent::consequenceLines()
{
    std::vector<Line> lines;
    if (entry == nullptr) {
        return lines;
    }
    if (entry->getCrewHits() > 0) {
        lines.push_back({panelText("Crew takes %d hits for up to %d damage each", entry->getCrewHits(),
                                   entry->getCrewHitDamage()),
                         "icon_prop_danger.png"});
    }
    if (entry->getMoraleHits() > 0) {
        lines.push_back({panelText("Crew takes %d hits for up to %d Morale loss each", entry->getMoraleHits(),
                                   entry->getMoraleHitLoss()),
                         "icon_prop_morale.png"});
    }
    // The sign picks the wording: -3 reads as 3 damage suffered, 3 as 3 repaired, and 0 adds no
    // line.
    const int damage = entry->getComponentDamage();
    if (damage < 0) {
        lines.push_back({panelText("Ship suffers %d component damage", std::abs(damage)), "icon_prop_shipdanger.png"});
    } else if (damage > 0) {
        lines.push_back({panelText("Repaired %d component damage", damage), "icon_prop_repair.png"});
    }
    if (entry->getExtraFuelCost() > 0) {
        lines.push_back({panelText("%d additional fuel cost", entry->getExtraFuelCost()), "icon_prop_fuel.png"});
    }
    if (entry->getCrewGainedXp() > 0) {
        lines.push_back({panelText("%d crew gained Experience", entry->getCrewGainedXp()), "icon_prop_xp.png"});
    }
    // The name comes from the crew aboard the map's ship figure. If the map, the figure or the
    // crew member is not there, the line is left out.
    if (entry->getCharacterId() > 0 && regionMap != nullptr && regionMap->getShipFigure() != nullptr) {
        if (KVEGameCharacterModel* member = regionMap->getShipFigure()->getCrewMember(entry->getCharacterId())) {
            lines.push_back({member->getDisplayName(), "icon_prop_charisma.png"});
        }
    }
    // Here -1 means no line at all, while 0 is a real result with its own wording.
    const int saving = entry->getSavingTalents();
    if (saving != -1) {
        lines.push_back({saving == 0 ? std::string("No Saving Talents in reserve for this Skill at time of test")
                                     : panelText("%d Saving Talents in reserve for this Skill at time of test", saving),
                         "icon_prop_duration.png"});
    }
    return lines;
}

void KVHoverEvent::build()
{
    removeAllChildrenWithCleanup(true);
    auto* frame = nineSliceOrBlank("ui_hoverbox_3.png");
    frame->setAnchorPoint(getAnchorPoint());
    // The getters and the locals cross over: the large title on top shows getLogEntry, and the
    // smaller line beneath it shows getHeadline.
    const std::string headline = entry != nullptr ? entry->getLogEntry() : std::string();
    const std::string result = entry != nullptr ? entry->getHeadline() : std::string();
    sg::SGLabelBMFont* resultLabel = labelOrBlank(result.c_str(), "fonts/kv2_body_small_blue.fnt");
    resultLabel->setTag(2001);
    resultLabel->setScale(0.9f);
    resultLabel->setAnchorPoint(SGPoint(0.0f, 0.0f));
    frame->addChild(resultLabel, 1);
    sg::SGLabelBMFont* headlineLabel = labelOrBlank(headline.c_str(), "fonts/font_kv2_modal_title.fnt");
    headlineLabel->setScale(1.0f);
    headlineLabel->setAnchorPoint(SGPoint(0.0f, 0.0f));
    headlineLabel->setTag(2000);
    frame->addChild(headlineLabel, 1);

    // The wider of the two labels, but at least 320, sets the wrap width of the lines and notes.
    // Labels of 300 and 200 give 320 - 12 = 308 and a frame 340 wide.
    const int w = std::max({static_cast<int>(headlineLabel->getContentSize().width),
                            static_cast<int>(resultLabel->getContentSize().width), 320}) -
                  12;
    // y is the running top of the stack. Two consequence lines of height 30 and no notes move it
    // from 8 to 68, which puts the result at 74 and the title at 94 in a frame 140 high.
    int y = 8;
    for (const Line& line : consequenceLines()) {
        sg::SGNode* area =
            createTextArea(line.text, static_cast<float>(w), -1, "fonts/kv2_body_small_white.fnt", 3, line.icon);
        area->setPosition(SGPoint(5.0f, static_cast<float>(y)));
        frame->addChild(area, 0);
        y = static_cast<int>(static_cast<float>(y) + area->getContentSize().height);
    }
    // The detail text is placed first and so ends up below the flavour text. An empty note takes
    // no space.
    const std::string notes[2] = {entry != nullptr ? entry->getDetailText() : std::string(),
                                  entry != nullptr ? entry->getFlavourText() : std::string()};
    for (const std::string& note : notes) {
        if (note.empty()) {
            continue;
        }
        sg::SGLabelBMFont* label = createTextLabel(note, static_cast<float>(w), -1, "fonts/kv2_body_small_white.fnt");
        label->setPosition(SGPoint(16.0f, static_cast<float>(y + 1)));
        label->setScale(0.9f);
        label->setAnchorPoint(SGPoint(0.0f, 0.0f));
        frame->addChild(label, 1);
        y = static_cast<int>(static_cast<float>(y) + label->getContentSize().height);
    }
    // These two labels were made early for their widths, but can be placed only now that the
    // height beneath them is known.
    resultLabel->setPosition(SGPoint(16.0f, static_cast<float>(y + 6)));
    headlineLabel->setPosition(SGPoint(8.0f, static_cast<float>(y + 26)));
    frame->setContentSize(SGSize(static_cast<float>(w + 32), static_cast<float>(y + 72)));
    frame->setTag(kFrameTag);
    addChild(frame);
    built = true;
}
