// The ship component detail panel of the starport, ship status and
// replacement screens and of the compartment hover box.

#include <algorithm>
#include <string>

#include "labels/SGLabelBMFont.h"
#include "nodes/SGRGBAProtocol.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVComponentRows.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "ui/CCGInterfaceBuilder.h"
#include "rules/KVKindIcons.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

using kvcomponent::kWeapon;
// Tags are how a later fill finds the children made by the first one, so each must stay unique
// within the panel node. The bases at the end are offsets: rating rows use 1000 to 1003 and 2000
// to 2003, property rows 3000 to 3004 and 4000 to 4004, and range cells 902 to 906.
constexpr int kFrameTag = 9986;
constexpr int kHighlightTag = 9987;
constexpr int kDisabledTag = 9988;
constexpr int kPictureTag = 124;
constexpr int kDamageTag = 125;
constexpr int kTitleTag = 201;
constexpr int kDescriptionTag = 202;
constexpr int kMassTag = 208;
constexpr int kCategoryTag = 210;
constexpr int kStatusTag = 211;
constexpr int kRedPriceTag = 212;
constexpr int kRequirementTag = 515;
constexpr int kRangeCellBase = 901;
constexpr int kLockTag = 1240;
constexpr int kBannerTag = 1241;
constexpr int kCraftBayTag = 1242;
constexpr int kLevelTag = 1243;
constexpr int kRatingIconBase = 1000;
constexpr int kRatingValueBase = 2000;
constexpr int kPropertyIconBase = 3000;
constexpr int kPropertyValueBase = 4000;

// All wording for one fill, worked out before any node is touched so that building and refreshing
// show the same text. The range stays at 1 unless a weapon row supplies another.
struct ComponentTexts {
    std::string requirement;
    bool lacking = false;
    std::string description;
    std::string title;
    std::string mass;
    std::string category;
    std::string status;  // damage in mode 0, price otherwise
    int range = 1;
};

// Puts the panel's strings together from the compartment. Mode 0 shows damage, mode 2 the sell
// value, and other modes a price; browse describes the kind of component instead of this
// particular one.
ComponentTexts componentTexts(const KVEShipDeckCompartmentModel* c, bool compact, int mode, float priceFactor,
                              int starport, int military, int economy, bool browse)
{
    ComponentTexts t;
    t.requirement = " Unable to install, lacking ";
    if (mode > 0) {
        // This call passes economy before military, the reverse of this function's own parameter
        // order. All three ratings are plain ints, so a swap would compile without complaint.
        t.lacking = appendLackingRatings(t.requirement, c, starport, economy, military);
        dropLastTwo(t.requirement);
        // The narrow panel replaces the list of missing ratings with one fixed sentence.
        if (compact && t.lacking) {
            t.requirement = " Unable to install, lacks ratings";
        }
    }

    const bool weapon = c->getComponentType() == kWeapon;
    if (browse) {
        // Bridges, engines and drives have no kind description; their heads show none rather than the marker.
        const std::string kind = componentTypeDescription(c->getSubType());
        t.description = kind == "ERROR" ? std::string() : kind + "; ";
    } else {
        std::string effect;
        // A weapon's effect text is left out of the wide layout. There, componentRows shows the
        // effect's craft evasion bonus as a fifth property row.
        if (c->getShipEffectId() > 0 && c->getShipEffect() != nullptr && (!weapon || compact)) {
            const std::string text = c->getShipEffect()->getDescription();
            if (!text.empty()) {
                effect = text + "; ";
            }
        }
        const std::string desc = c->getComponentDesc();
        const std::string own = desc.empty() ? std::string() : desc + "; ";
        const std::string summaryText = c->getDescription();
        const std::string summary = summaryText.empty() ? std::string() : summaryText + "; ";
        // A compact weapon with an effect leads with its summary. With summary A, effect B and own
        // text C it reads "A; B; C", while the other case gives "B; C; A".
        if (compact && weapon && c->getShipEffectId() > 0) {
            t.description = summary + effect + own;
        } else {
            t.description = effect + own + summary;
        }
    }
    // Every part ends in "; " so that parts can be joined without checking which are empty; this
    // takes off the last separator. The text may be empty at this point, for instance in browse
    // mode for a kind without a description.
    dropLastTwo(t.description);

    t.title = browse ? componentTypeNamePlural(c->getSubType()) : c->getComponentName();
    const int size = c->getComponentSize();
    const char* sizeName = size == 1 ? "Small" : size == 2 ? "Medium" : size == 3 ? "Large" : "ERROR";
    t.mass = panelText("%d Mass/%s", c->getMass(), sizeName);
    t.category = componentCategoryLabel(c->getComponentType());
    // Mode 0 is tested before browse, so a browse panel in mode 0 shows damage and not the browse
    // prompt. An undamaged component gets an empty status.
    if (mode == 0) {
        t.status = c->getComponentDamage() > 0 ? panelText("%d%% Damage", c->getComponentDamage()) : std::string();
    } else if (browse) {
        t.status = "Click to Browse";
    } else if (mode == 2) {
        t.status = formatMoney(c->getSellValue());
    } else {
        // The factor applies to installation cost and component value together, and the cast drops
        // the fraction: cost 60 plus value 41 at factor 1.5 is 151.5 and shows as 151. The sell
        // value above is shown without the factor.
        const float price = static_cast<float>(c->getInstallCost() + c->getInstallValue()) * priceFactor;
        t.status = panelText("Costs %s", formatMoney(static_cast<int>(price)));
    }
    if (weapon && c->getShipWeapon() != nullptr) {
        t.range = c->getShipWeapon()->getRange();
    }
    return t;
}

// Gives the same colours as pipFrame in the deck grid, so a change to the rule belongs in both
// places.
const char* rangeCellFrame(int cell, int range)
{
    const int low = std::max(range - 1, 1);
    const int high = std::min(range + 1, 5);
    if (cell == range) {
        return "ui_combat_rangefinder_ship_red.png";
    }
    if (cell >= low && cell <= high) {
        return "ui_combat_rangefinder_ship_orange.png";
    }
    return "ui_combat_rangefinder_ship_gray.png";
}

// The types that show a lock regardless of the flag are the bridge, engine and hyperwarp drive, as
// numbered in componentCategoryLabel.
bool showsLock(const KVEShipDeckCompartmentModel* c)
{
    const int type = c->getComponentType();
    return c->getTypeLocked() == 1 || type == 1 || type == 3 || type == 9;
}

// Levels of zero or less borrow the level 1 image, so that the sprite can be made at all; both
// callers then hide it for such a level.
std::string levelFrame(int level) { return panelText("ship_comp_over_%d.png", level > 0 ? level : 1); }

const char* craftBayFrame(const KVEShipDeckCompartmentModel* c)
{
    return c->getSmallCraft() != nullptr ? "icon_prop_smallcraft_filled.png" : "icon_prop_smallcraft_empty.png";
}

// Does nothing when the tag is absent or belongs to something other than a label.
void setText(sg::SGNode* node, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

void setShown(sg::SGNode* node, int tag, bool shown)
{
    if (sg::SGNode* child = node->getChildByTag(tag)) {
        child->setVisible(shown);
    }
}

// Treats an icon and its value label as one row, so the two cannot drift apart in visibility or
// opacity. A child without the colour protocol still gets its visibility set.
void applyRowLook(sg::SGNode* node, int iconTag, int valueTag, bool visible, uint8_t opacity)
{
    for (int tag : {iconTag, valueTag}) {
        if (sg::SGNode* child = node->getChildByTag(tag)) {
            child->setVisible(visible);
            if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(child)) {
                rgba->setOpacity(opacity);
            }
        }
    }
}

}  // namespace

// Serves as both constructor and refresh. The first call on a node creates the children and later
// calls find them by tag and change text, images and visibility. Positions, fonts, scales and the
// set of frames are fixed by the first call, so a node should be refilled with the same
// compactLayout and mode it was built with.
void fillComponentDetail(CCGInterfaceBuilder& kit, sg::SGNode* node, KVEShipDeckCompartmentModel* component,
                                              bool compactLayout, int mode, float priceFactor, int starportRating,
                                              int militaryRating, int economyRating, KV2HoverLayer* hoverLayer,
                                              int hoverTag, bool browseMode)
{
    if (node == nullptr || component == nullptr) {
        return;
    }
    const float w = compactLayout ? 500.0f : 800.0f;
    const float h = compactLayout ? 340.0f : 216.0f;
    node->setContentSize(SGSize(w, h));
    const ComponentTexts t = componentTexts(component, compactLayout, mode, priceFactor, starportRating,
                                            militaryRating, economyRating, browseMode);
    const bool weapon = component->getComponentType() == kWeapon;
    // The title label marks a node as built: if it is missing, the whole set of children is
    // created.
    const bool building = node->getChildByTag(kTitleTag) == nullptr;
    // The rows are computed before the branch because both branches fill them in, and the row
    // visibility and hover texts at the end depend on them as well.
    const KVComponentRows rows = componentRows(component, compactLayout, browseMode, building);
    using panelnodes::place;

    if (building) {
        const char* frames[] = {"ui_frame_dropout.png", "ui_frame_dropout_highlight.png",
                                "ui_frame_dropout_disabled.png"};
        const int frameTags[] = {kFrameTag, kHighlightTag, kDisabledTag};
        // Mode 1 also gets highlight and disabled frames. They start hidden and nothing here shows
        // them; they are tagged so that other code can switch between the three.
        for (int i = 0; i < (mode == 1 ? 3 : 1); ++i) {
            auto* frame = panelnodes::nineSlice(frames[i], SGSize(w, h));
            // Flipping the frame around its top anchor at y 0 makes it extend upward, so it covers
            // 0 to h instead of hanging below the node.
            frame->setScaleY(-1.0f);
            place(frame, SGPoint(0, 1), SGPoint(0, 0));
            frame->setTag(frameTags[i]);
            frame->setVisible(i == 0);
            node->addChild(frame, 0);
        }
        auto* header = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png");
        // An empty nine-slice stands in when the frame image cannot be found, so the calls below
        // have an object to work on.
        if (header == nullptr) {
            header = sg::extension::SGScale9Sprite::create();
        }
        header->setContentSize(SGSize(w - 20, header->getContentSize().height));
        place(header, SGPoint(0.5f, 0.5f), SGPoint(w / 2, h - 28));
        node->addChild(header, 0);

        // The picture hangs from the top in the compact layout and is centred vertically in the
        // wide one. The level overlay reuses the same anchor and position so that it lies exactly
        // on the picture.
        const SGPoint pictureAnchor = compactLayout ? SGPoint(0, 1) : SGPoint(0, 0.5f);
        const SGPoint picturePos = compactLayout ? SGPoint(7, h - 42) : SGPoint(7, h / 2);
        sg::SGSprite* picture = panelnodes::sprite(componentKindIcon(component->getSubType()));
        place(picture, pictureAnchor, picturePos);
        picture->setTag(kPictureTag);
        node->addChild(picture, 0);

        sg::SGSprite* level = panelnodes::sprite(levelFrame(component->getComponentLevel()));
        place(level, pictureAnchor, picturePos);
        level->setTag(kLevelTag);
        // Created even when there is nothing to show, as are the lock, bay, banner and damage
        // overlay below. A refresh only looks up existing children, so one left out here could not
        // appear later for another component.
        level->setVisible(component->getComponentLevel() > 0);
        node->addChild(level, 0);

        sg::SGSprite* lock = panelnodes::sprite("ship_comp_lock.png");
        place(lock, SGPoint(0, 0), compactLayout ? SGPoint(7, h - 140) : SGPoint(14, h / 2 - 42));
        lock->setTag(kLockTag);
        lock->setVisible(showsLock(component));
        node->addChild(lock, 0);

        sg::SGSprite* bay = panelnodes::sprite(craftBayFrame(component));
        place(bay, SGPoint(0, 0), compactLayout ? SGPoint(67, h - 82) : SGPoint(67, h / 2 + 10));
        bay->setTag(kCraftBayTag);
        bay->setVisible(component->getHoldsCraft() > 0);
        node->addChild(bay, 0);

        sg::SGSprite* banner = panelnodes::sprite(factionSmallBannerImage(component->getFactionId()));
        banner->setScale(0.75f);
        place(banner, SGPoint(0, 1), compactLayout ? SGPoint(14, h - 39) : SGPoint(14, h / 2 + 53));
        banner->setTag(kBannerTag);
        // The faction banner is limited to the modes that show a price or sell value, and faction
        // 0 means no banner.
        banner->setVisible(component->getFactionId() != 0 && mode > 0);
        node->addChild(banner, 0);

        sg::SGSprite* damage = panelnodes::sprite("ship_comp_damage_overlay.png");
        damage->setOpacity(112);
        // The lower left anchor makes the overlay climb from the bottom of the picture: 25 damage
        // gives a quarter of its height.
        damage->setScaleY(static_cast<float>(component->getComponentDamage()) / 100.0f);
        place(damage, SGPoint(0, 0), compactLayout ? SGPoint(7, h - 142) : SGPoint(7, h / 2 - 50));
        damage->setTag(kDamageTag);
        damage->setVisible(component->getComponentDamage() > 0);
        node->addChild(damage, 0);

        const SGPoint barPos = compactLayout ? SGPoint(57, h - 152) : SGPoint(57, h / 2 - 60);
        sg::SGSprite* bar = panelnodes::sprite("ui_combat_rangefinder_empty.png");
        place(bar, SGPoint(0.5f, 0.5f), barPos);
        node->addChild(bar, 0);
        for (int range = 5; range >= 1; --range) {
            sg::SGSprite* cell = panelnodes::sprite(rangeCellFrame(range, weapon ? t.range : 1));
            // Cell 5 is leftmost at x 17 and cell 1 is at x 81. Unlike in the deck grid, the cells
            // are children of the panel node and not of the bar, because the refresh looks them up
            // directly on the node.
            place(cell, SGPoint(0, 0.5f), SGPoint(17.0f + 16.0f * static_cast<float>(5 - range), barPos.y - 1));
            cell->setTag(kRangeCellBase + range);
            cell->setVisible(weapon);
            node->addChild(cell, 0);
        }

        sg::SGLabelBMFont* category = kit.createLabel(t.category.c_str(), 0, kCategoryTag, CCGInterfaceBuilder::kSmallBlueFont);
        category->setScale(0.9f);
        place(category, SGPoint(0.5f, 0.5f), barPos);
        // The category label and the range cells share the bar's place, so exactly one of the two
        // is visible: cells for a weapon, the label for other types.
        category->setVisible(!weapon);
        node->addChild(category, 0);

        sg::SGLabelBMFont* requirement = kit.createLabel(t.requirement.c_str(), 0, kRequirementTag, CCGInterfaceBuilder::kRedFont);
        place(requirement, SGPoint(1, 0.5f), SGPoint(w - 14, 16));
        requirement->setVisible(mode > 0 && t.lacking);
        node->addChild(requirement, 0);

        // Carries the tag that later calls test to decide between building and refreshing, so this
        // label must keep it.
        sg::SGLabelBMFont* title = kit.createLabel(t.title.c_str(), compactLayout ? w - 160 : w - 200, kTitleTag,
                                               CCGInterfaceBuilder::kTitleFont);
        title->setScale(compactLayout ? 0.9f : 1.1f);
        place(title, compactLayout ? SGPoint(0, 1) : SGPoint(0.5f, 1),
              compactLayout ? SGPoint(8, h - 10) : SGPoint(w / 2 + 12, h - 10));
        node->addChild(title, 0);

        sg::SGLabelBMFont* description = kit.createLabel(t.description.c_str(), compactLayout ? w - 60 : w - 140,
                                                     kDescriptionTag, CCGInterfaceBuilder::kOptionTitleFont);
        place(description, compactLayout ? SGPoint(0.5f, 1) : SGPoint(0.5f, 0.5f),
              compactLayout ? SGPoint(w / 2, h - 198) : SGPoint(w / 2 + 36, h - 106));
        node->addChild(description, 0);

        sg::SGLabelBMFont* mass = kit.createLabel(t.mass.c_str(), w, kMassTag, CCGInterfaceBuilder::kYellowFont);
        place(mass, compactLayout ? SGPoint(0, 0.5f) : SGPoint(1, 1),
              compactLayout ? SGPoint(12, 16) : SGPoint(w - 12, h - 10));
        node->addChild(mass, 0);

        // Status and mass trade places between layouts. Compact has the status at the top right
        // and the mass at the bottom left; wide has the status at the top left and the mass at the
        // top right.
        const SGPoint statusAnchor = compactLayout ? SGPoint(1, 1) : SGPoint(0, 1);
        const SGPoint statusPos = compactLayout ? SGPoint(w - 12, h - 10) : SGPoint(12, h - 10);
        sg::SGLabelBMFont* status = kit.createLabel(t.status.c_str(), w, kStatusTag, mode == 0 ? CCGInterfaceBuilder::kRedFont : CCGInterfaceBuilder::kYellowFont);
        if (!compactLayout) {
            status->setScale(1.1f);
        }
        place(status, statusAnchor, statusPos);
        node->addChild(status, 0);
        if (mode > 0) {
            // A red twin of the status text in the same spot, hidden from the start. This function
            // does not show it, so whoever reveals it also has to hide the yellow label, or the
            // two overlap.
            sg::SGLabelBMFont* red = kit.createLabel(t.status.c_str(), w, kRedPriceTag, CCGInterfaceBuilder::kRedFont);
            if (!compactLayout) {
                red->setScale(1.1f);
            }
            place(red, statusAnchor, statusPos);
            red->setVisible(false);
            node->addChild(red, 0);
        }

        for (int n = 0; n < 4; ++n) {
            const KVComponentRow& row = rows.rating[static_cast<size_t>(n)];
            const SGPoint at = ratingIconPosition(n, compactLayout, h);
            sg::SGSprite* icon = panelnodes::sprite(row.icon);
            place(icon, SGPoint(0.5f, 0.5f), at);
            icon->setTag(kRatingIconBase + n);
            node->addChild(icon, 0);
            sg::SGLabelBMFont* value = kit.createLabel(row.text.c_str(), 0, -1, CCGInterfaceBuilder::kSmallBlueFont);
            value->setTag(kRatingValueBase + n);
            value->setPosition(SGPoint(at.x + 20, at.y - 10));
            node->addChild(value, 0);
        }
        // All five property rows are made for every component type, so a node first filled with a
        // cargo hold can later show a weapon. Visibility is settled after both branches.
        for (int n = 0; n < 5; ++n) {
            const KVComponentRow& row = rows.property[static_cast<size_t>(n)];
            const SGPoint at = propertyIconPosition(n, compactLayout, h);
            sg::SGSprite* icon = panelnodes::sprite(row.icon);
            place(icon, SGPoint(0.5f, 0.5f), at);
            icon->setTag(kPropertyIconBase + n);
            node->addChild(icon, 0);
            sg::SGLabelBMFont* value = kit.createLabel(row.text.c_str(), 0, -1, CCGInterfaceBuilder::kSmallBlueFont);
            value->setTag(kPropertyValueBase + n);
            place(value, SGPoint(0, 0.5f), SGPoint(at.x + 20, at.y));
            node->addChild(value, 0);
        }
    } else {
        setText(node, kTitleTag, t.title);
        setText(node, kDescriptionTag, t.description);
        setText(node, kMassTag, t.mass);
        if (weapon) {
            // A hidden category label may keep its old text, since the other case writes the new
            // text before showing it again.
            setShown(node, kCategoryTag, false);
        } else {
            setText(node, kCategoryTag, t.category);
            setShown(node, kCategoryTag, true);
        }
        if (mode == 0) {
            if (sg::SGNode* damage = node->getChildByTag(kDamageTag)) {
                damage->setScaleY(static_cast<float>(component->getComponentDamage()) / 100.0f);
                damage->setVisible(component->getComponentDamage() > 0);
            }
            setText(node, kStatusTag, t.status);
            setShown(node, kRequirementTag, false);
        } else {
            setText(node, kStatusTag, t.status);
            // Keeps the red twin's price equal to the yellow one, so switching between them does
            // not bring back the previous component's price.
            if (mode == 1) {
                setText(node, kRedPriceTag, t.status);
            }
            setText(node, kRequirementTag, t.requirement);
            setShown(node, kRequirementTag, t.lacking);
        }
        if (auto* banner = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kBannerTag))) {
            const bool shown = component->getFactionId() != 0 && mode > 0;
            // The image is swapped only when the banner will be seen, so no banner is requested
            // for faction 0.
            if (shown) {
                kit.setSpriteImage(banner, factionSmallBannerImage(component->getFactionId()), true);
            }
            banner->setVisible(shown);
        }
        if (auto* picture = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kPictureTag))) {
            kit.setSpriteImage(picture, componentKindIcon(component->getSubType()).c_str(), true);
        }
        if (auto* level = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kLevelTag))) {
            kit.setSpriteImage(level, levelFrame(component->getComponentLevel()).c_str(), true);
            level->setVisible(component->getComponentLevel() > 0);
        }
        setShown(node, kLockTag, showsLock(component));
        if (auto* bay = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kCraftBayTag))) {
            // The bay image is chosen again because a craft may have been assigned or removed
            // since the last fill.
            if (component->getHoldsCraft() > 0) {
                kit.setSpriteImage(bay, craftBayFrame(component), true);
            }
            bay->setVisible(component->getHoldsCraft() > 0);
        }
        for (int n = 0; n < 4; ++n) {
            if (auto* icon = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kRatingIconBase + n))) {
                // Icons change along with the text: the third rating row is gunnery for some types
                // and navigation for the rest.
                kit.setSpriteImage(icon, rows.rating[static_cast<size_t>(n)].icon.c_str(), true);
            }
            setText(node, kRatingValueBase + n, rows.rating[static_cast<size_t>(n)].text);
        }
        for (int n = 0; n < 5; ++n) {
            if (auto* icon = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kPropertyIconBase + n))) {
                kit.setSpriteImage(icon, rows.property[static_cast<size_t>(n)].icon.c_str(), true);
            }
            setText(node, kPropertyValueBase + n, rows.property[static_cast<size_t>(n)].text);
        }
        for (int range = 5; range >= 1; --range) {
            if (auto* cell = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kRangeCellBase + range))) {
                // Cells keep their old colours while hidden and are recoloured on the next fill
                // with a weapon.
                if (weapon) {
                    kit.setSpriteImage(cell, rangeCellFrame(range, t.range), true);
                }
                cell->setVisible(weapon);
            }
        }
    }

    // Rows: rating rows always visible, dimmed when they add nothing;
    // property rows only for weapons and engines.
    for (int n = 0; n < 4; ++n) {
        // Runs after both branches, so new and refreshed rows end up with the same look. An
        // opacity of 76 out of 255 is about 30%.
        applyRowLook(node, kRatingIconBase + n, kRatingValueBase + n, true,
                     rows.rating[static_cast<size_t>(n)].shown ? 255 : 76);
    }
    // Two conditions apply: the component type must have properties at all, and the single row
    // must have something to show.
    for (int n = 0; n < 5; ++n) {
        applyRowLook(node, kPropertyIconBase + n, kPropertyValueBase + n,
                     rows.hasProperties && rows.property[static_cast<size_t>(n)].shown, 255);
    }

    // The rating rows explain themselves wherever the screen has a hover
    // layer: fresh panels as well as refreshed ones.
    if (hoverLayer != nullptr) {
        for (int n = 0; n < 4; ++n) {
            const size_t i = static_cast<size_t>(n);
            // Icon and value each get the same hover text, so pointing at either half of a row
            // explains it.
            panelnodes::addTextHover(hoverLayer, node->getChildByTag(kRatingIconBase + n), hoverTag,
                                     rows.ratingTitle[i], rows.ratingBody[i]);
            panelnodes::addTextHover(hoverLayer, node->getChildByTag(kRatingValueBase + n), hoverTag,
                                     rows.ratingTitle[i], rows.ratingBody[i]);
        }
    }
}
