// The ship status screen's deck grid: the ship's compartments in a large, a
// medium and a small box, with their overlays, range pips or category
// labels, per-box counts and masses, and hover boxes.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "labels/SGLabelBMFont.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVComponentRows.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "ui/CCGInterfaceBuilder.h"
#include "panels/KVHoverLateBindShipComp.h"
#include "rules/KVKindIcons.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kSlotsTitle = "Slots (Operational/Total)";
// The 60% named in this text is the same limit the grid applies when it counts a cell as
// operational, so the two have to change together.
constexpr const char* kSlotsBody =
    "Each ship's architecture determines the counts, placements and sizes of the compartments that make up the "
    "ship's super-structure. When a component takes more than 60% damage, it becomes non-operational and must be "
    "repaired at a Starport.";

// Running state for one of the three boxes. The cursor is the centre of the next cell, measured
// from the box's lower left corner; the counts and the mass grow as cells are placed and are read
// once all compartments are done.
struct SizeBox {
    sg::extension::SGScale9Sprite* box = nullptr;
    SGPoint cursor;
    int total = 0;
    int operational = 0;
    int mass = 0;
};

// Colours one pip of a weapon's range bar: red at the range itself, orange one step either side,
// gray elsewhere. The neighbours are clamped to 1..5, so range 3 gives orange at 2 and 4, while
// range 5 gives orange at 4 alone.
const char* pipFrame(int pip, int range)
{
    if (pip == range) {
        return "ui_combat_rangefinder_ship_red.png";
    }
    if (pip >= std::max(range - 1, 1) && pip <= std::min(range + 1, 5)) {
        return "ui_combat_rangefinder_ship_orange.png";
    }
    return "ui_combat_rangefinder_ship_gray.png";
}

}  // namespace

// Passes an empty cell maker, which makes the full version place the bare compartment images and
// attach its own hover boxes.
void addCompartmentGrid(CCGInterfaceBuilder& kit, const SGSize& area, CCGDataDb* dataDb, sg::SGNode* parent,
                                             KVMapShipSprite* ship, KV2HoverLayer* hoverLayer, int hoverTag)
{
    addCompartmentGrid(kit, area, dataDb, parent, ship, hoverLayer, hoverTag, CompartmentCellMaker());
}

// Works in three passes: it collects the compartments and sizes the boxes, then decorates and
// places each compartment while adding up its box's totals, then writes the labels that need those
// totals. Along the way it stores the looked-up effect, weapon, engine and craft on the ship's own
// compartment models, so they stay there after the grid is built.
void addCompartmentGrid(CCGInterfaceBuilder& kit, const SGSize& area, CCGDataDb* dataDb, sg::SGNode* parent,
                                             KVMapShipSprite* ship, KV2HoverLayer* hoverLayer, int hoverTag,
                                             const CompartmentCellMaker& makeCell)
{
    if (parent == nullptr || ship == nullptr) {
        return;
    }
    const float H = area.height;
    sg::SGArray* compartments = ship->getCompartments();
    std::vector<KVEShipDeckCompartmentModel*> list;
    for (unsigned int i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (compartment == nullptr) {
            break;
        }
        list.push_back(compartment);
    }
    const long large = std::count_if(list.begin(), list.end(),
                                     [](KVEShipDeckCompartmentModel* c) { return c->getComponentSize() == 3; });
    // A row holds seven cells, so an eighth large compartment needs a second row and the large box
    // grows from 180 to 300.
    const bool tall = large > 7;

    // Index 0 small, 1 medium, 2 large; boxes are added large, medium, small.
    std::array<SizeBox, 3> boxes;
    const float heights[3] = {300, 300, tall ? 300.0f : 180.0f};
    // Top edges, chosen so that each box starts 4 below the one above. With the short large box,
    // its bottom is H - 112 - 180 = H - 292 and the medium box starts at H - 296; with the tall
    // one the figures are H - 412 and H - 416.
    const float tops[3] = {tall ? H - 720 : H - 600, tall ? H - 416 : H - 296, H - 112};
    for (int size = 2; size >= 0; --size) {
        SizeBox& b = boxes[static_cast<size_t>(size)];
        b.box = panelnodes::nineSlice("textarea_bg1.png", SGSize(800, heights[size]));
        panelnodes::place(b.box, SGPoint(0, 1), SGPoint(20, tops[size]));
        parent->addChild(b.box);
        // The first row sits at 85 in the 180 high box, which has one row, and at 210 in a 300
        // high box, which leaves room for a second row 126 lower.
        b.cursor = SGPoint(75, (size == 2 && !tall) ? 85.0f : 210.0f);
    }

    sg::SGArray* crafts = ship->getSmallCrafts();
    for (KVEShipDeckCompartmentModel* c : list) {
        // The rows must be attached before the pips are drawn further down, since those read the
        // weapon's range from the compartment. Without a database the models keep whatever they
        // already hold.
        if (dataDb != nullptr) {
            if (c->getShipEffectId() != 0) {
                c->setShipEffect(dataDb->readShipEffect(c->getShipEffectId()));
            }
            // Type 10 is the weapon locker in componentCategoryLabel; its weapon id is not looked
            // up as a ship weapon.
            if (c->getShipWeaponId() != 0 && c->getComponentType() != 10) {
                c->setShipWeapon(dataDb->readShipWeapon(c->getShipWeaponId()));
            }
            if (c->getShipEngineId() != 0) {
                c->setShipEngine(dataDb->readShipEngine(c->getShipEngineId()));
            }
        }
        // Has to run before the bay icon is chosen, because a compartment with no craft set gets
        // the empty icon. If several crafts name the same compartment, the last one in the array
        // wins.
        if (c->getHoldsCraft() > 0 && crafts != nullptr) {
            for (unsigned int i = 0; i < crafts->count(); ++i) {
                auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
                if (craft != nullptr && craft->getShipCompartmentId() == c->getId()) {
                    c->setSmallCraft(craft);
                }
            }
        }

        sg::SGSprite* image = panelnodes::sprite(componentKindIcon(c->getSubType()));
        image->setAnchorPoint(SGPoint(0.5f, 0.5f));
        sg::SGSprite* bar = panelnodes::sprite("ui_combat_rangefinder_empty.png");
        bar->setAnchorPoint(SGPoint(0.5f, 0.5f));
        const int damage = c->getComponentDamage();
        if (damage > 0) {
            sg::SGSprite* overlay = panelnodes::sprite("ship_comp_damage_overlay.png");
            panelnodes::place(overlay, SGPoint(0, 0), SGPoint(0, 0));
            overlay->setOpacity(112);
            // The overlay is anchored at its lower left corner, so scaling its height makes it
            // rise from the bottom of the image: damage 40 covers 0.4 of the overlay's full
            // height.
            overlay->setScaleY(static_cast<float>(damage) / 100.0f);
            image->addChild(overlay);
        }
        const int type = c->getComponentType();
        // Types 1, 3 and 9 are the bridge, engine and hyperwarp drive, which show the lock even
        // when the compartment is not flagged as type locked. showsLock in the detail panel
        // applies the same test.
        if (c->getTypeLocked() == 1 || type == 1 || type == 3 || type == 9) {
            sg::SGSprite* lock = panelnodes::sprite("ship_comp_lock.png");
            panelnodes::place(lock, SGPoint(0, 0), SGPoint(7, 58));
            lock->setTag(1240);
            image->addChild(lock);
        }
        if (c->getComponentLevel() > 0) {
            sg::SGSprite* level = panelnodes::sprite(panelText("ship_comp_over_%d.png", c->getComponentLevel()));
            panelnodes::place(level, SGPoint(0, 0), SGPoint(0, 0));
            image->addChild(level);
        }
        if (c->getHoldsCraft() > 0) {
            sg::SGSprite* bay = panelnodes::sprite(c->getSmallCraft() != nullptr ? "icon_prop_smallcraft_filled.png"
                                                                                 : "icon_prop_smallcraft_empty.png");
            panelnodes::place(bay, SGPoint(0, 0), SGPoint(60, 60));
            image->addChild(bay);
        }
        if (type == 4) {
            // A weapon compartment without its weapon row shows gray pips.
            KVEShipWeaponModel* weapon = c->getShipWeapon();
            // Pips run from long range on the left to short range on the right: pip 5 lands at x
            // 10 and pip 1 at x 74. Their tags are 902 to 906.
            for (int pip = 5; pip >= 1; --pip) {
                sg::SGSprite* mark = panelnodes::sprite(weapon != nullptr ? pipFrame(pip, weapon->getRange())
                                                                          : "ui_combat_rangefinder_ship_gray.png");
                panelnodes::place(mark, SGPoint(0, 0.5f), SGPoint(10.0f + 16.0f * static_cast<float>(5 - pip), 8));
                mark->setTag(901 + pip);
                bar->addChild(mark);
            }
        } else {
            sg::SGLabelBMFont* label = kit.createLabel(componentCategoryLabel(type), 0, -1, CCGInterfaceBuilder::kSmallBlueFont);
            panelnodes::place(label, SGPoint(0.5f, 0.5f), SGPoint(50, 10));
            label->setScale(0.9f);
            bar->addChild(label);
        }

        const int size = c->getComponentSize();
        // The size doubles as an array index after subtracting one, so a value outside 1..3 is
        // kept out here and is neither placed nor counted.
        if (size >= 1 && size <= 3) {
            SizeBox& b = boxes[static_cast<size_t>(size - 1)];
            // The maker is handed the finished image and may wrap it in a node of its own. The
            // returned node is what goes into the box, so the maker has to put the image inside it
            // for the picture to be seen; returning null falls back to the image itself.
            sg::SGNode* cell = makeCell ? makeCell(c, image) : nullptr;
            sg::SGNode* placed = cell != nullptr ? cell : image;
            placed->setPosition(b.cursor);
            b.box->addChild(placed);
            bar->setPosition(SGPoint(b.cursor.x, b.cursor.y - 59));
            b.box->addChild(bar);
            b.cursor.x += 108;
            // Cells are 108 apart, so x runs 75, 183 and so on up to 723. The next step would be
            // 831, past the 800 wide box, and starts a new row instead.
            if (b.cursor.x >= 800) {
                b.cursor = SGPoint(75, b.cursor.y - 126);
            }
            b.total += 1;
            // Mass is added whatever the damage, so a non-operational compartment still weighs in
            // its box's total.
            b.mass += c->getMass();
            // Exactly 60 damage still counts as operational; 61 dims the image to about half and
            // leaves the compartment out of the first number of the label.
            if (damage > 60) {
                image->setOpacity(128);
            } else {
                b.operational += 1;
            }
        }
        // With a cell maker present no hover box is attached here, which leaves interaction with
        // the cells to the caller.
        if (hoverLayer != nullptr && !makeCell) {
            if (KVHoverLateBindShipComp* box = KVHoverLateBindShipComp::create(c, false, hoverTag, dataDb)) {
                hoverLayer->addHover(image, box);
            }
        }
    }

    const char* countFormats[3] = {"SMALL Components: %d/%d", "MEDIUM Components: %d/%d", "LARGE Components: %d/%d"};
    for (int size = 0; size < 3; ++size) {
        const SizeBox& b = boxes[static_cast<size_t>(size)];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const std::string text = panelText(countFormats[size], b.operational, b.total);
#pragma GCC diagnostic pop
        // The label hangs on the parent rather than on the box, so its place is worked out from
        // the box's top edge in the parent's coordinates.
        sg::SGLabelBMFont* label = kit.addTitleLabel(text.c_str(), -1, parent, SGPoint(300, tops[size] - 34));
        panelnodes::addTextHover(hoverLayer, label, hoverTag, kSlotsTitle, kSlotsBody);
    }
    const char* massTitles[3] = {"Small Component Mass", "Medium Component Mass", "Large Component Mass"};
    const char* massBodies[3] = {
        "Your ship's design can allocate mass between the different size components. Small component mass includes "
        "allocations for components like officer cabins, passenger berths, weapons and lockers.",
        "Your ship's design can allocate mass between the different size components. Medium component mass includes "
        "allocations for components like barracks, weapons and utility components.",
        "Your ship's design can allocate mass between the different size components. Large component mass includes "
        "allocations for components like the engine, bridge and cargo hold."};
    for (int size = 0; size < 3; ++size) {
        const std::string text = panelText("Total Mass: %d", boxes[static_cast<size_t>(size)].mass);
        sg::SGLabelBMFont* label = kit.addGoldLabel(text.c_str(), -1, parent, SGPoint(650, tops[size] - 30));
        panelnodes::addTextHover(hoverLayer, label, hoverTag, massTitles[size], massBodies[size]);
    }
    const char* titles[3] = {"- Small -", "- Medium -", "- Large -"};
    // Each box carries its title twice, near its right and left edges, turned to read vertically
    // and centred on the box's height.
    for (float x : {795.0f, 5.0f}) {
        for (int size = 2; size >= 0; --size) {
            sg::extension::SGScale9Sprite* box = boxes[static_cast<size_t>(size)].box;
            sg::SGLabelBMFont* title = kit.createLabel(titles[size], 0, 501, CCGInterfaceBuilder::kTitleFont);
            panelnodes::place(title, SGPoint(0.5f, 0.5f), SGPoint(x, heights[size] / 2));
            title->setRotation(90);
            box->addChild(title);
        }
    }
}
