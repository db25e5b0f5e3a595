/*
 * Builds the cell of an atlas row once and afterwards refreshes it in place. addRowParts creates
 * the parts of both halves, including a sprite for each mark a zone might need, and showZoneHalf
 * then finds them by tag to set visibility, texts and banner. The tags are the sole link between
 * the two, so a part added under another tag is silently passed over later. The title's text, the
 * highlight and the separator are not touched by showZoneHalf and remain the caller's to manage.
 */
#include "ui/KVAtlasRow.h"

#include <cstdint>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KVAtlasRules.h"
#include "ui/KVLayer.h"

namespace kvatlas {

namespace {

// A part that was never created, such as a label the builder returned null for, is skipped, so
// refreshing an incomplete cell does no harm.
void showPart(sg::SGNode* cell, int tag, bool visible)
{
    if (sg::SGNode* node = cell->getChildByTag(tag)) {
        node->setVisible(visible);
    }
}

// The cast also covers a missing child: null, or a node of another type under the tag, leaves the
// cell as it was.
void setText(sg::SGNode* cell, int tag, const std::string& value)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
        label->setString(value.c_str());
    }
}

}  // namespace

// Call it once per cell, before showZoneHalf. It does not look for parts already there, so a
// second call would add duplicates under the same tags.
void addRowParts(KVLayer* builder, sg::SGNode* cell, int w, int h, const char* titleFont)
{
    const int half = w / 2;
    if (auto* background = builder->createSplitRowBackground(w, h)) {
        cell->addChild(background, 0, 9986);
    }
    if (auto* highlight = builder->createSplitRowHighlight(w, h, false)) {
        cell->addChild(highlight, 0, kRowHighlightTag);
    }
    // The sprite starts without an image, because the faction is not known until showZoneHalf
    // picks the banner for a zone.
    const auto banner = [&](int tag, sg::SGPoint anchor, sg::SGPoint at) {
        sg::SGSprite* sprite = sg::SGSprite::create();
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        cell->addChild(sprite, 0, tag);
    };
    banner(kRowBannerTag, sg::SGPoint(0, 0), sg::SGPoint(14, 50));
    banner(kRowBannerTag + kRowRightOffset, sg::SGPoint(1, 0), sg::SGPoint(w - 14.0f, 50));
    const auto label = [&](int tag, const char* font, float width, sg::SGPoint anchor, sg::SGPoint at) {
        if (sg::SGLabelBMFont* text = builder->createLabel("", width, tag, font)) {
            text->setAnchorPoint(anchor);
            text->setPosition(at);
            cell->addChild(text, 0, tag);
        }
    };
    label(kRowTitleTag, titleFont, static_cast<float>(w), sg::SGPoint(0.5f, 1), sg::SGPoint(half, h - 4.0f));
    // The negative scale mirrors the strip top to bottom. Being anchored at its bottom edge, it
    // then reaches down from h - 28 instead of up.
    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
        bar->setContentSize(sg::SGSize(w - 20.0f, bar->getContentSize().height));
        bar->setAnchorPoint(sg::SGPoint(0.5f, 0));
        bar->setPosition(sg::SGPoint(half, h - 28.0f));
        bar->setScaleY(-1);
        cell->addChild(bar, 0);
    }
    // An empty node stands in when the frame is missing, so the separator's tag can still be
    // found. With h = 120 the line runs from y 10 to y 70, below the header strip.
    sg::SGNode* separator = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_separator.png");
    if (separator == nullptr) {
        separator = sg::SGNode::create();
    }
    separator->setContentSize(sg::SGSize(4, h - 60.0f));
    separator->setAnchorPoint(sg::SGPoint(0.5f, 0));
    separator->setPosition(sg::SGPoint(half, 10));
    cell->addChild(separator, 0, kRowSeparatorTag);
    // The name is anchored at its bottom at y 86 and the line below at its top at y 88, so the
    // name grows upwards and a wrapped line downwards.
    label(kRowZoneNameTag, KVLayer::kYellowFont, static_cast<float>(half), sg::SGPoint(0, 0), sg::SGPoint(64, 86));
    label(kRowZoneNameTag + kRowRightOffset, KVLayer::kYellowFont, static_cast<float>(half), sg::SGPoint(0, 0),
          sg::SGPoint(half + 4.0f, 86));
    // With w = 600, half is 300 and the text 220 wide: the left line spans x 70 to 290 and the
    // right one 310 to 530, both clear of the separator.
    label(kRowZoneLineTag, KVLayer::kBodyFont, half - 80.0f, sg::SGPoint(0, 1), sg::SGPoint(70, 88));
    label(kRowZoneLineTag + kRowRightOffset, KVLayer::kBodyFont, half - 80.0f, sg::SGPoint(0, 1),
          sg::SGPoint(half + 10.0f, 88));
    // A missing frame still yields a sprite under the tag, only without an image.
    const auto mark = [&](int tag, const char* frame, float x, int opacity) {
        sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
        if (sprite == nullptr) {
            sprite = sg::SGSprite::create();
        }
        sprite->setPosition(sg::SGPoint(x, 28));
        sprite->setScale(0.8f);
        sprite->setOpacity(static_cast<uint8_t>(opacity));
        cell->addChild(sprite, 1, tag);
    };
    // The right half mirrors the left: with w = 600 the first slot stands at x 80 and at x 520. At
    // opacity 128 the empty slots look half faded beneath the full marks.
    const int slotX[4] = {80, 115, 150, 185};
    for (int s = 0; s < 4; ++s) {
        mark(kRowLeftSlotTag + s, "mapmark_empty.png", static_cast<float>(slotX[s]), 128);
        mark(kRowRightSlotTag + s, "mapmark_empty.png", static_cast<float>(w - slotX[s]), 128);
    }
    // Marks sharing an x are alternatives. Offered and denied exclude each other, and explore and
    // stash take the refuel and repair places because zoneMarks sets them for zone type 9 alone,
    // which has no services.
    const struct {
        int tag;
        const char* frame;
        int x;
    } marks[] = {{kRowRefuelMark, "mapmark_refuel.png", 80},
                 {kRowRefuelMark + kRowDeniedOffset, "mapmark_refuel_denied.png", 80},
                 {kRowRepairMark + kRowDeniedOffset, "mapmark_repair_denied.png", 115},
                 {kRowRepairMark, "mapmark_repair.png", 115},
                 {kRowDoctorMark + kRowDeniedOffset, "mapmark_doctor_denied.png", 150},
                 {kRowDoctorMark, "mapmark_doctor.png", 150},
                 {kRowSpiceMark + kRowDeniedOffset, "mapmark_spice_denied.png", 185},
                 {kRowSpiceMark, "mapmark_spice.png", 185},
                 {kRowExploreMark, "mapmark_explore.png", 80},
                 {kRowStashMark, "mapmark_stash.png", 115},
                 {kRowContactMark, "mapmark_contact.png", 220},
                 {kRowMissionMark, "mapmark_mission.png", 255}};
    for (const auto& m : marks) {
        mark(m.tag, m.frame, static_cast<float>(m.x), 255);
        mark(m.tag + kRowRightOffset, m.frame, static_cast<float>(w - m.x), 255);
    }
}

// Every part is set on each call, shown or hidden, so a reused cell keeps no mark from the zone it
// showed before.
void showZoneHalf(KVLayer* builder, sg::SGNode* cell, int offset, const KVEMapZoneModel* zone, int rep)
{
    // A null zone leaves all the marks at their default of false, which hides them in the loop
    // below.
    ZoneMarks marks;
    if (zone != nullptr) {
        const KVERumorZoneModel* rumour = zone->getZoneRumor();
        marks = zoneMarks(zone->getZoneType(), zone->getStarportRating(), zone->getEconRating(),
                          zone->getSpiceRating(), rumour != nullptr ? rumour->getRumorType() : 0, rep,
                          zone->getContactCount(), zone->getMissionStepCount(), zone->getZoneValue());
    }
    const struct {
        int tag;
        bool visible;
    } parts[] = {{kRowRefuelMark, marks.refuel},
                 {kRowRefuelMark + kRowDeniedOffset, marks.refuelDenied},
                 {kRowRepairMark, marks.repair},
                 {kRowRepairMark + kRowDeniedOffset, marks.repairDenied},
                 {kRowDoctorMark, marks.doctor},
                 {kRowDoctorMark + kRowDeniedOffset, marks.doctorDenied},
                 {kRowSpiceMark, marks.spice},
                 {kRowSpiceMark + kRowDeniedOffset, marks.spiceDenied},
                 {kRowExploreMark, marks.explore},
                 {kRowStashMark, marks.stash},
                 {kRowContactMark, marks.contacts},
                 {kRowMissionMark, marks.missions},
                 {kRowBannerTag, zone != nullptr}};
    for (const auto& part : parts) {
        showPart(cell, part.tag + offset, part.visible);
    }
    // The slots have a tag range of their own, so the offset chooses the base here: 7010 to 7013
    // on the left, 8010 to 8013 on the right.
    const int slots = offset == 0 ? kRowLeftSlotTag : kRowRightSlotTag;
    for (int s = 0; s < 4; ++s) {
        showPart(cell, slots + s, zone != nullptr);
    }
    setText(cell, kRowZoneNameTag + offset, zone != nullptr ? zone->getName() : "");
    setText(cell, kRowZoneLineTag + offset,
            zone != nullptr
                ? panelText("%s %s", factionShortName(zone->getFactionId()), zoneTypeName(zone->getZoneType()))
                : "");
    // Without a zone the banner keeps its last image, which does not show because the loop above
    // has hidden it.
    if (zone != nullptr) {
        if (auto* banner = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kRowBannerTag + offset))) {
            builder->setSpriteImage(banner, panelText("small_%s", factionBannerImage(zone->getFactionId())).c_str(),
                                    true);
        }
    }
}

}  // namespace kvatlas
