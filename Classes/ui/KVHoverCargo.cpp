/*
 * Shows the ship's hold as a list of rows in a hover box that is rebuilt only when the cargo has
 * changed. Each showing compares the ship's change stamp with the one stored by the last
 * rebuild(); when they match, only the frame's anchor point is refreshed. rebuild() reads the
 * cargo from the game database, stacks a heading and the rows in a linear layout and sizes the
 * frame to the result. The stamp takes the place of the base class's built flag here.
 */
#include "ui/KVHoverCargo.h"

#include <algorithm>

#include "base/SGArray.h"
#include "db/gamedb/Cargo.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/ship/KVEShipCargoModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

constexpr const char* kCargoTitleFont = "fonts/font_kv2_modal_title.fnt";

// A frame name that is not found yields an empty sprite, so the callers can place the result
// without checking and the row merely shows a gap.
sg::SGSprite* cargoSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

}  // namespace

KVHoverCargo* KVHoverCargo::create(KVRegionMap* map)
{
    auto* box = new KVHoverCargo();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    // The map may be set after init() because the setVisible(false) in there returns before it
    // looks at the map.
    box->setRegionMap(map);
    return box;
}

bool KVHoverCargo::init()
{
    if (!SGNode::init()) {
        return false;
    }
    setBuilt(false);
    setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

// The order of the tests decides: a negative type gets its own icon whatever the other values, and
// illegality outranks a permit. Legal 3 with permit 1 gives the illegal icon, legal 5 with permit
// 1 the permit icon, and legal 5 with permit 0 the legal one.
std::string KVHoverCargo::legalityIcon(int cargoTypeId, int legal, int permit)
{
    if (cargoTypeId < 0) {
        return "btn_waypoint_normal.png";
    }
    if (legal < 5) {
        return "icon_exchange_illegal.png";
    }
    if (permit > 0) {
        return "icon_exchange_permitrestricted.png";
    }
    return "icon_exchange_legal.png";
}

void KVHoverCargo::setVisible(bool visible)
{
    // The flag is set before the checks, so without a map or a ship the node still becomes
    // visible, with whatever content it already holds.
    setNodeVisible(visible);
    if (!visible || regionMap == nullptr) {
        return;
    }
    KVMapShipSprite* ship = regionMap->getShipFigure();
    if (ship == nullptr) {
        return;
    }
    if (ship->getCargoChangeStamp() == changeStamp) {
        if (sg::SGNode* frame = getChildByTag(kFrameTag)) {
            frame->setAnchorPoint(getAnchorPoint());
        }
        return;
    }
    rebuild();
}

// Relies on setVisible() having checked both the map and the ship, and uses them without testing
// again.
void KVHoverCargo::rebuild()
{
    KVMapShipSprite* ship = regionMap->getShipFigure();
    removeAllChildrenWithCleanup(true);
    CCGGameDb* db = regionMap->getGameDb();
    // Without a database the hold counts as empty and the box shows the empty-hold row.
    sg::SGArray* hold = db != nullptr ? gamedb::readShipCargos(*db, ship->getShipId()) : nullptr;
    KVELinearLayer* layout = KVELinearLayer::create();

    sg::SGNode* heading = sg::SGNode::create();
    heading->setContentSize(SGSize(600.0f, 60.0f));
    sg::SGLabelBMFont* title =
        createTextLabel("Cargo, Mission Items and Intel", 600.0f, -1, "fonts/font_kv2_table4_title.fnt");
    title->setPosition(SGPoint(10.0f, 44.0f));
    heading->addChild(title);
    sg::SGLabelBMFont* key = createTextLabel("H", 600.0f, -1, "fonts/font_kv2_yellow.fnt");
    key->setPosition(SGPoint(560.0f, 44.0f));
    heading->addChild(key);
    sg::SGLabelBMFont* line =
        createTextLabel("Browse your Cargo, hidden Stashes, Intel records and any Mission Items", 600.0f, -1,
                        "fonts/kv2_body_small_white.fnt");
    line->setPosition(SGPoint(10.0f, 0.0f));
    heading->addChild(line);
    layout->addNode(heading);

    SGScale9Sprite* frame = nineSliceOrBlank("ui_hoverbox_3.png");
    frame->setAnchorPoint(getAnchorPoint());
    // setVisible() finds the frame by this tag when it only has to re-anchor it.
    frame->setTag(kFrameTag);

    if (hold == nullptr || hold->count() == 0) {
        SGScale9Sprite* row = nineSliceOrBlank("textarea_bg3.png");
        row->setAnchorPoint(getAnchorPoint());
        row->setContentSize(SGSize(600.0f, 60.0f));
        sg::SGLabelBMFont* empty = createTextLabel("There is no cargo in the hold, Captain", 0.0f, 201, kCargoTitleFont);
        empty->setPosition(SGPoint(10.0f, 22.0f));
        row->addChild(empty);
        layout->addNode(row);
    } else {
        for (unsigned int i = 0; i < hold->count(); ++i) {
            auto* cargo = dynamic_cast<KVEShipCargoModel*>(hold->objectAtIndex(i));
            // An entry of another type is skipped and leaves no row.
            if (cargo == nullptr) {
                continue;
            }
            const int type = cargo->getCargoTypeId();
            SGScale9Sprite* row = nineSliceOrBlank("textarea_bg3.png");
            row->setAnchorPoint(getAnchorPoint());
            row->setContentSize(SGSize(606.0f, 66.0f));
            // Negative types share the stash icon; the others put their number in the frame name,
            // so type 4 uses "icon_resource_4.png".
            sg::SGSprite* icon =
                cargoSprite(type < 0 ? std::string("icon_resource_stash.png") : panelText("icon_resource_%d.png", type));
            icon->setPosition(SGPoint(2.0f, 30.0f));
            icon->setTag(124);
            icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
            row->addChild(icon, 0);
            // The faction banner appears for types up to 17, negative ones included.
            if (type <= 17) {
                sg::SGSprite* banner = cargoSprite(factionBannerImage(cargo->getCargoFactionId()));
                banner->setPosition(SGPoint(572.0f, 30.0f));
                banner->setTag(125);
                banner->setScale(0.23f);
                banner->setAnchorPoint(SGPoint(0.0f, 0.5f));
                row->addChild(banner, 0);
            }
            // The name is passed as an argument, not as the format, so a percent sign in it would
            // be printed as it stands.
            sg::SGLabelBMFont* name = createTextLabel(panelText("%s", resourceName(type)), 0.0f, 201, kCargoTitleFont);
            name->setPosition(SGPoint(62.0f, 26.0f));
            row->addChild(name, 0);
            const int count = cargo->getCargoCount();
            sg::SGLabelBMFont* units = createTextLabel(panelText(count <= 1 ? "%d unit" : "%d units", count), 0.0f, 203,
                                                       "fonts/font_kv2_yellow.fnt");
            units->setPosition(SGPoint(72.0f, 9.0f));
            row->addChild(units, 0);
            sg::SGSprite* legality = cargoSprite(legalityIcon(type, cargo->getLegal(), cargo->getPermit()));
            legality->setPosition(SGPoint(520.0f, 30.0f));
            legality->setAnchorPoint(SGPoint(0.5f, 0.5f));
            row->addChild(legality, 0);
            layout->addNode(row);
        }
    }
    // Storing the stamp makes the next showing keep this content until the ship reports another
    // one.
    changeStamp = ship->getCargoChangeStamp();
    const int h = layout->getTotalHeight();
    // Both minimums keep the layout's origin 20 below the frame's top edge. A total height of 126
    // gives 146 in a frame of 166; a height of 100 falls back to 140 in a frame of 160.
    layout->setPosition(SGPoint(20.0f, static_cast<float>(std::max(h + 20, 140))));
    frame->addChild(layout, 5);
    frame->setContentSize(SGSize(640.0f, static_cast<float>(std::max(h + 40, 160))));
    frame->setPosition(SGPoint(0.0f, 0.0f));
    addChild(frame);
}
