/*
 * Lists the star systems around a quadrant in a table that can be filtered, sorted and searched,
 * with a detail panel for a system. init reads everything once: buildRecords fills m_systems and
 * m_zones and prepares each system's flags and search text. From then on refreshTable derives the
 * visible rows from those lists without reading them again, and tableCellAtIndex and
 * buildDetailPanel draw from the resulting rows. A system does not hold its zones itself but a
 * span, a count and a first index, into the shared m_zones, so the order of that array must not
 * change after it is built.
 */
#include "newgame/KVWorldListMapPreview.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "ui/KVAtlasFilterPanel.h"
#include "ui/KVAtlasRow.h"
#include "ui/KVAtlasRules.h"
#include "rules/KVPanelText.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

// Only the letters A to Z are changed, by their distance from the small ones; all other bytes stay
// as they are, which leaves multi-byte UTF-8 characters whole.
std::string atlasLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The resource rows of a zone type with their weights for a zone on a planet
// of the type, farming changes applied: the system's detail box lists its
// trade by a table of its own, which leaves frozen food and luxury rations
// as they are.
std::vector<KVEResourcesByResourceModel*> atlasGoods(CCGMapDb& map, int zoneType, int planetType, bool detailBox)
{
    std::vector<KVEResourcesByResourceModel*> goods;
    sg::SGArray* rows = map.readResourcesByResource(zoneType);
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        if (auto* row = dynamic_cast<KVEResourcesByResourceModel*>(rows->objectAtIndex(i))) {
            // The adjusted weight is written back into the row, so callers read the final value
            // from it. Its sign carries the direction of trade: above zero the zone sells the
            // good, below zero it buys it, and zero means neither.
            const double weight = row->getEconWeight();
            row->setEconWeight(detailBox ? kvatlas::farmingTradeWeight(zoneType, planetType, row->getId(), weight)
                                         : kvatlas::farmingWeight(zoneType, planetType, row->getId(), weight));
            goods.push_back(row);
        }
    }
    return goods;
}

// The law is held within 1 to 10, so 0 counts as 1 and 12 as 10. A good is traded only where its
// legal value is at least this number.
int atlasTradeLaw(const KVEMapZoneModel* zone) { return std::clamp(zone->getLawType(), 1, 10); }

// Accepts a frame name with or without the _normal ending and derives both button images from the
// shared base. The normal image is looked for as base_normal.png, then under the name as given;
// btn_table9_sort_rep tries btn_table9_sort_rep_normal.png and then btn_table9_sort_rep.png. If
// neither exists, an empty 40 by 40 sprite keeps the button's place and its touch area.
sg::SGMenuItemSprite* atlasFilterButton(KVLayer* layer, const std::string& frame, sg::SEL_MenuHandler selector)
{
    std::string base = frame;
    const std::string suffix = "_normal";
    // The size comparison comes first so that the subtraction cannot wrap below zero for a name
    // shorter than the ending.
    if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
        base.erase(base.size() - suffix.size());
    }
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
    if (normal == nullptr) {
        normal = sg::SGSprite::createWithSpriteFrameName((frame + ".png").c_str());
    }
    if (normal == nullptr) {
        normal = sg::SGSprite::create();
        normal->setContentSize(sg::SGSize(40, 40));
    }
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName((base + "_pressed.png").c_str());
    return sg::SGMenuItemSprite::create(normal, pressed, nullptr, layer, selector);
}

}  // namespace

KVWorldListMapPreview* KVWorldListMapPreview::create(int quadrantId, CCGMapDb* mapDb, CCGDataDb* dataDb)
{
    auto* atlas = new KVWorldListMapPreview();
    // A failed atlas has not been given to the autorelease pool yet, so it is deleted directly,
    // and the destructor lets go of whatever init had retained by then.
    if (!atlas->init(quadrantId, mapDb, dataDb)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

// These are set before init runs, because init ends with the first refresh, which already sorts by
// sortOrder.
KVWorldListMapPreview::KVWorldListMapPreview()
{
    sortOrder = kvatlas::kSortDistance;
    defaultFilter = kvatlas::kFilterLocal;
}

// These three are the objects retained by init and buildRecords. The two database pointers are
// borrowed from the caller and are not released here.
KVWorldListMapPreview::~KVWorldListMapPreview()
{
    SG_SAFE_RELEASE(m_systems);
    SG_SAFE_RELEASE(m_zones);
    SG_SAFE_RELEASE(m_quadrant);
}

bool KVWorldListMapPreview::init(int quadrantId, CCGMapDb* mapDb, CCGDataDb* dataDb)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_mapDb = mapDb;
    m_dataDb = dataDb;
    m_quadrant = m_mapDb->readMapQuadrant(quadrantId);
    SG_SAFE_RETAIN(m_quadrant);
    // Needs m_quadrant, whose region and name it uses, and must come before the first
    // refreshTable, which filters the lists it fills.
    buildRecords(quadrantId);
    listWidth = kListWidth;
    rowHeight = kRowHeight;
    // The table starts with an empty row list and a count of 0, so there is something valid to
    // show until the refresh at the end puts in the real rows.
    setRows(sg::SGArray::create());
    rowCount = 0;
    // The hover layer has to exist before the rare good's mark is made, since that mark registers
    // its hover there.
    setRowHoverLayer(KV2HoverLayer::create());
    addChild(getRowHoverLayer(), 1000);

    setUpHalfTable(panelText("Zuza Atlas: %s", m_quadrant->getName().c_str()),
                   "No systems match the current filter. You've got some exploring to do.");
    buildSearchBox();

    KVEMapResourceQuadrantModel* rare = m_mapDb->readMapResourceQuadrant(quadrantId);
    if (rare != nullptr && rare->getId() != -1) {
        m_rareGoodId = rare->getResourceId();
        const std::string name = resourceName(m_rareGoodId);
        if (sg::SGMenuItemSprite* mark = createSpriteWithHover(
                "mapmark_rtg", this, nullptr, getRowHoverLayer(), name,
                panelText("Contacts in this quadrant have access to the cartel supply of the Rare Trade Good: %s",
                          name.c_str()),
                "")) {
            m_rareGoodMenu = sg::SGMenu::create(mark, nullptr);
            const float titleWidth = titleLabel != nullptr ? titleLabel->getContentSize().width : 0.0f;
            // The mark stands 24 to the right of the centred title: in a frame 600 wide with a
            // title of 200 that is 300 + 100 + 24 = 424.
            m_rareGoodMenu->setPosition(
                sg::SGPoint(listFrameSize.x / 2 + titleWidth / 2 + 24, listFrameSize.y - 28));
            panelLayer->addChild(m_rareGoodMenu, 5);
        }
    }

    // The atlas has no actions of its own, so the first part of the dropdown is an empty menu,
    // followed by the filters and the sort buttons.
    sg::SGMenu* actions = sg::SGMenu::create(nullptr);
    actions->alignItemsVerticallyWithPadding(6);
    actions->setTouchPriority(-1002);
    actions->setContentSize(sg::SGSize(130, 10));
    setDropdownContents(actions, buildFilterPanel(), buildSortPanel());
    // Comes last because it applies filters, search and sort order to the records and also touches
    // the title and the rare good's menu built above.
    refreshTable(false, true);
    return true;
}

// Prepares each system once so that later refreshes only compare ready values. For every system it
// sets the distance and jumps, copies its zones into m_zones, raises the service flags, and
// gathers the search text from the names, types, factions, services and trade of the system and
// its zones.
void KVWorldListMapPreview::buildRecords(int quadrantId)
{
    m_systems = m_mapDb->readMapPlanetsWithRoute(quadrantId, m_quadrant->getRegionId());
    // Both arrays are used long after this call, so they are retained here and released in the
    // destructor.
    m_systems->retain();
    m_zones = sg::SGArray::create();
    m_zones->retain();
    // Remembers the jump count for each quadrant, so ten systems in the same foreign quadrant cost
    // one database query instead of ten.
    std::map<int, int> jumpCounts;
    const std::string quadrantName = m_quadrant->getName();
    for (unsigned s = 0; s < m_systems->count(); ++s) {
        auto* system = dynamic_cast<KVEMapPlanetModelAlt*>(m_systems->objectAtIndex(s));
        if (system == nullptr) {
            continue;
        }
        if (system->getMapQuadId() == quadrantId) {
            system->setDistance(0);
            system->setJumps(0);
            system->setJumpcount(0);
        } else {
            // A system outside the chosen quadrant gets -1 in place of a distance and is described
            // by its jumps; those inside have 0 for both.
            system->setDistance(-1);
            auto known = jumpCounts.find(system->getMapQuadId());
            if (known == jumpCounts.end()) {
                known = jumpCounts
                            .emplace(system->getMapQuadId(), m_mapDb->readJumpCount(quadrantId, system->getMapQuadId()))
                            .first;
            }
            system->setJumps(known->second);
        }
        const std::string planetName = system->getName();
        // This name stays only if the system has no zones. The first zone found below replaces it
        // with the plain planet name.
        std::string displayName = panelText("Landing Zone in %s", planetName.c_str());
        std::string search = panelText("%s %s %s %s", planetName.c_str(), planetTypeName(system->getType()),
                                       factionName(system->getFactionId()), quadrantName.c_str());
        system->setAtlasValue3(0);
        system->setVisited(true);
        int count = 0;
        int first = 0;
        sg::SGArray* read = m_mapDb->readMapZonesOfPlanetWithQuadrant(system->getId());
        // The zones are taken from last to first, so within m_zones they stand in the reverse of
        // the order in which they were read.
        for (int z = static_cast<int>(read->count()) - 1; z >= 0; --z) {
            auto* zone = dynamic_cast<KVEMapZoneModel*>(read->objectAtIndex(static_cast<unsigned>(z)));
            if (zone == nullptr) {
                continue;
            }
            search = panelText("%s %s %s %s", search.c_str(), zone->getName().c_str(),
                               factionName(zone->getFactionId()), zoneTypeName(zone->getZoneType()));
            KVERumorZoneModel* rumour = KVERumorZoneModel::create();
            // The start of the span is noted just before the first zone is appended. If m_zones
            // already holds 5 zones and this system adds 2, first is 5 and count is 2, covering
            // indexes 5 and 6.
            if (++count == 1) {
                first = static_cast<int>(m_zones->count());
            }
            displayName = planetName;
            m_zones->addObject(zone);
            zone->setBookmarkTypeId(0);
            zone->setZoneRumor(rumour);
            // The service flags belong to the system and are only ever raised in this loop, so one
            // zone offering a service is enough. The matching words go into the search text
            // alongside.
            if (zone->hasStarportAbove1(rumour)) {
                system->setHasRefuel(true);
                search += " refuel";
            }
            // An economy of 10 is the lowest that brings a doctor; 9 does not. The detail panel
            // tests the same limit.
            if (zone->getEconRating() > 9) {
                system->setHasDoctor(true);
                search += " doctor";
            }
            if (zone->hasStarportAbove3(rumour)) {
                system->setHasRepair(true);
                search += " repair ship";
            }
            if (zone->hasStarportAbove5(rumour)) {
                system->setHasUpgrade(true);
                search += " upgrade ship";
            }
            if (zone->getSpiceRating() > 2) {
                system->setHasSpiceHall(true);
                search += " spice hall";
            }
            if (zone->getZoneType() == 9) {
                system->setHasWilderness(true);
            }
            zone->setContactCount(0);
            zone->setMissionStepCount(0);
            search = panelText("%s trade law %d", search.c_str(), zone->getLawType());
            const int law = atlasTradeLaw(zone);
            std::string trade;
            for (KVEResourcesByResourceModel* good : atlasGoods(*m_mapDb, zone->getZoneType(), system->getType(), false)) {
                const double weight = good->getEconWeight();
                // Rare goods are only ever bought.
                if (good->getId() >= 51 && weight > 0) {
                    continue;
                }
                // With a trade law of 5, a good with a legal value of 4 is left out and one with 5
                // stays in.
                if (good->getLegal() < law) {
                    continue;
                }
                // Each good is written with its own verb, so the text tells a system that sells a
                // good from one that buys it. A weight of zero adds nothing.
                if (weight > 0) {
                    trade = panelText("%s sells %s", trade.c_str(), resourceName(good->getId()));
                } else if (weight < 0) {
                    trade = panelText("%s buys %s", trade.c_str(), resourceName(good->getId()));
                }
            }
            search = panelText("%s %s", search.c_str(), trade.c_str());
        }
        // The span is set after the zone loop, when the count is final. A system without zones
        // gets a count of 0, which makes its first index meaningless.
        kvatlas::setZoneSpan(*system, count, first);
        system->setContactCount(0);
        system->setMissionStepCount(0);
        // Lowered once, after all parts have been joined, so the stored text holds no capital A to
        // Z.
        system->setSearchText(atlasLower(search));
        // Replaces the planet's name in the model, so the row title and the heading of the detail
        // panel both show the display name.
        system->setName(displayName);
    }
}

// The shared atlas code lays the buttons out and calls back for each one. The callback makes the
// button, registers it under its filter id so that the table can track it, and attaches a hover if
// the button has a title.
sg::SGNode* KVWorldListMapPreview::buildFilterPanel()
{
    return kvatlas::buildFilterPanel([this](const kvatlas::FilterButtonSpec& b) {
        sg::SGMenuItemSprite* item =
            atlasFilterButton(this, b.frame, kitAction(TableAction::FilterOption));
        addFilterOption(item, b.id);
        if (b.title != nullptr) {
            // The button's own hover: the table's refreshes drop the rows'.
            item->attachHover(createHover(b.title, b.body, ""), this);
        }
        return item;
    });
}

// Makes two centred rows of sort buttons, three above and two below. All of them share one
// selector, so each button carries its sort id as a user object to tell them apart.
sg::SGNode* KVWorldListMapPreview::buildSortPanel()
{
    const auto row = [&](const std::vector<std::pair<int, const char*>>& sorts, float y) {
        sg::SGMenu* menu = sg::SGMenu::create(nullptr);
        for (const auto& [id, frame] : sorts) {
            sg::SGMenuItemSprite* item =
                atlasFilterButton(this, frame, kitAction(TableAction::SortOption));
            item->setUserObject(sg::SGInteger::create(id));
            menu->addChild(item);
        }
        // The spacing is worked out from the buttons already in the menu, so this must follow the
        // loop that adds them.
        menu->alignItemsHorizontallyWithPadding(6);
        menu->setTouchPriority(-1002);
        menu->setPosition(sg::SGPoint(0, y));
        return menu;
    };
    sg::SGNode* container = sg::SGNode::create();
    container->setContentSize(sg::SGSize(218, 105));
    container->addChild(row({{kvatlas::kSortType, "btn_table9_sort_type"},
                             {kvatlas::kSortDistance, "btn_table9_sort_distance"},
                             {kvatlas::kSortName, "btn_table9_sort_name_az"}},
                            30));
    container->addChild(
        row({{kvatlas::kSortRep, "btn_table9_sort_rep"}, {kvatlas::kSortFaction, "btn_table9_sort_faction"}}, -20));
    return container;
}

// Keeps the active filters in the order in which they were switched on, which the dictionary's
// keys do not tell. Filters no longer active are dropped and new ones go to the end: with 4, 2
// remembered and 2, 4, 7 active the result is 4, 2, 7; if 4 is then switched off, 2, 7 remains.
// Without a dictionary the order becomes empty.
void KVWorldListMapPreview::syncChosenOrder()
{
    std::vector<int> kept;
    for (int id : m_chosenOrder) {
        if (activeFilters != nullptr && activeFilters->objectForKey(id) != nullptr) {
            kept.push_back(id);
        }
    }
    if (activeFilters != nullptr) {
        sg::SGArray* keys = activeFilters->allKeys();
        std::vector<int> added;
        for (unsigned i = 0; keys != nullptr && i < keys->count(); ++i) {
            auto* key = dynamic_cast<sg::SGInteger*>(keys->objectAtIndex(i));
            if (key != nullptr && std::find(kept.begin(), kept.end(), key->getValue()) == kept.end()) {
                added.push_back(key->getValue());
            }
        }
        // Several new at once (the default filter with a reset) come in id order.
        std::sort(added.begin(), added.end());
        kept.insert(kept.end(), added.begin(), added.end());
    }
    m_chosenOrder = kept;
}

// Rebuilds the visible rows from the full list in fixed steps: filters, then search, then sorting.
// The base class redraws the table only after rows, rowCount and selectedIndex agree with each
// other. The second argument is not used; the base always gets true.
void KVWorldListMapPreview::refreshTable(bool keepOffset, bool)
{
    if (getRowHoverLayer() != nullptr) {
        // Hovers with tag 0 belong to the sprites of the old rows and detail panel, so they go
        // before those are replaced.
        getRowHoverLayer()->removeHoversWithTag(0);
    }
    syncChosenOrder();
    // rowPasses receives this flag by reference, so it is reset before each pass; a value left
    // from the previous filters would otherwise carry over into the title.
    m_multiQuadrant = false;
    std::vector<KVEMapPlanetModelAlt*> kept;
    for (unsigned i = 0; m_systems != nullptr && i < m_systems->count(); ++i) {
        auto* system = dynamic_cast<KVEMapPlanetModelAlt*>(m_systems->objectAtIndex(i));
        if (system != nullptr &&
            kvatlas::rowPasses(*system, m_zones, m_chosenOrder, m_quadrant->getId(), m_multiQuadrant)) {
            kept.push_back(system);
        }
    }
    // The search works on what the filters let through, so a row must satisfy both. An empty
    // search text keeps all of them.
    if (!searchText.empty()) {
        std::vector<KVEMapPlanetModelAlt*> found;
        const TextSearch search(searchText);
        for (KVEMapPlanetModelAlt* system : kept) {
            if (search.foundIn(system->getSearchText())) {
                found.push_back(system);
            }
        }
        kept.swap(found);
    }
    kvatlas::sortRows(kept, sortOrder);
    // The capacity is at least 1, so an empty result does not ask for an array of size zero.
    sg::SGArray* rowArray = sg::SGArray::createWithCapacity(static_cast<unsigned>(std::max<size_t>(kept.size(), 1)));
    for (KVEMapPlanetModelAlt* system : kept) {
        rowArray->addObject(system);
    }
    setRows(rowArray);
    if (titleLabel != nullptr) {
        // The text built by panelText is a temporary, but it lives until the whole setString call
        // has ended, so its pointer is valid there.
        titleLabel->setString(m_multiQuadrant ? "Multiple Quadrants"
                                              : panelText("Zuza Atlas: %s", m_quadrant->getName().c_str()).c_str());
    }
    if (m_rareGoodMenu != nullptr) {
        m_rareGoodMenu->setVisible(m_multiQuadrant);
    }
    rowCount = static_cast<int>(kept.size());
    // An index from before would now point at a different system, so the selection is dropped with
    // the old rows.
    selectedIndex = -1;
    KVLayerHalfTable::refreshTable(keepOffset, true);
    if (getRowHoverLayer() != nullptr) {
        getRowHoverLayer()->setVisible(true);
    }
}

SGTableViewCell* KVWorldListMapPreview::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const int index = static_cast<int>(idx);
    auto* record = dynamic_cast<KVEMapPlanetModelAlt*>(rows->objectAtIndex(idx));
    const std::vector<KVEMapZoneModel*> zones = kvatlas::zonesOf(*record, m_zones);
    // A system without zones shows its name alone.
    KVEMapZoneModel* left = zones.empty() ? nullptr : zones[0];
    // The right half is used only for a system with exactly two zones. With three or more the row
    // shows just the first of its span, and the rest appear in the detail panel.
    KVEMapZoneModel* right = kvatlas::zoneCount(*record) == 2 && zones.size() == 2 ? zones[1] : nullptr;
    const int w = listWidth;
    const int h = rowHeight;

    // Cells are reused as rows scroll. The parts are added only to a new cell, while the
    // highlight, both halves, the separator and the title are set on every call, because a reused
    // cell still carries those of another row.
    auto* cell = static_cast<KVLayerHalfTableNewGameCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVLayerHalfTableNewGameCell::create();
        kvatlas::addRowParts(this, cell, w, h, kTitleFont);
    }
    if (sg::SGNode* highlight = cell->getChildByTag(kvatlas::kRowHighlightTag)) {
        highlight->setVisible(index == selectedIndex);
    }
    // Both halves are passed on each call even when their zone is null, so that a zone from the
    // cell's earlier row does not stay behind.
    kvatlas::showZoneHalf(this, cell, 0, left, 0);
    kvatlas::showZoneHalf(this, cell, kvatlas::kRowRightOffset, right, 0);
    if (sg::SGNode* separator = cell->getChildByTag(kvatlas::kRowSeparatorTag)) {
        separator->setVisible(right != nullptr);
    }
    if (auto* title = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kvatlas::kRowTitleTag))) {
        title->setString(record->getName().c_str());
    }
    return cell;
}

// Builds the column of texts for one row: the system's name and basic facts, followed by a block
// for each zone. A zone of type 9 shows exploration, richness and danger; the others show
// services, goods sold and bought, and their ratings. The hovers made here carry tag 0, which is
// how the next panel or refresh finds and removes them.
sg::SGNode* KVWorldListMapPreview::buildDetailPanel(int index)
{
    auto* record = dynamic_cast<KVEMapPlanetModelAlt*>(rows->objectAtIndex(static_cast<unsigned>(index)));
    KV2HoverLayer* hovers = getRowHoverLayer();
    hovers->removeHoversWithTag(0);
    const int w = detailLayoutWidth();
    const int l = detailLayoutWidth() - 15;
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setSpacing(2);
    layout->setLayoutWidth(l);
    layout->setColumnCount(1);
    // Labels and sprites can come back null, so everything goes into the layout through this
    // check.
    const auto add = [&](sg::SGNode* node, int column) {
        if (node != nullptr) {
            layout->addNode(node, column);
        }
    };
    add(createTextBlock(panelText("%s System", record->getName().c_str()).c_str(), 0.98f * l, -1, kTitleFont, 2,
                        ""),
        1);
    layout->setColumnsWidth(l);
    // Two captions go into each column at 0.48 of the width, which leaves 4 percent between and
    // beside them. The count must return to 1 afterwards, since the zone blocks span the full
    // width.
    layout->setColumnCount(2);
    add(createCaptionValueRow("Size: ", planetSizeName(record->getSize()), 0.48f * l, -1, 2), 1);
    add(createCaptionValueRow("Type: ", planetTypeName(record->getType()), 0.48f * l, -1, 2), 1);
    add(createCaptionValueRow("Atmo: ", planetAtmosphereName(record->getAtmosphere()), 0.48f * l, -1, 2), 2);
    add(createCaptionValueRow("Danger: ", planetDangerName(record->getDanger()), 0.48f * l, -1, 2), 2);
    layout->resetLayout();
    layout->setColumnCount(1);

    // Places a sprite on its parent and gives it a hover unless the title is empty. It returns the
    // sprite so the caller can adjust it, or null if the frame does not exist.
    const auto hovered = [&](sg::SGNode* parent, const char* frame, sg::SGPoint at, const std::string& title,
                             const std::string& body, const std::string& extra) {
        sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
        if (sprite == nullptr) {
            return static_cast<sg::SGSprite*>(nullptr);
        }
        sprite->setPosition(at);
        if (!title.empty()) {
            KVHover* hover = createHover(title, body, extra);
            hover->setHoverTag(0);
            hovers->addHover(sprite, hover);
        }
        parent->addChild(sprite);
        return sprite;
    };
    // Puts an icon and a text side by side, both centred on a height of at least 32. The shrink
    // reduces only the size reported to the layout, not the contents, so following lines move
    // closer: a label 20 high with a shrink of 16 is centred at 16 but takes up only 16.
    const auto iconLine = [&](const std::string& line, const char* icon, float shrink) {
        sg::SGNode* node = sg::SGNode::create();
        sg::SGLabelBMFont* label = createLabel(line.c_str(), w - 40.0f, -1, kSmallBlueFont);
        const float height = std::max(32.0f, label != nullptr ? label->getContentSize().height : 0.0f);
        node->setContentSize(sg::SGSize(static_cast<float>(w), std::max(0.0f, height - shrink)));
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon)) {
            sprite->setAnchorPoint(sg::SGPoint(0, 0.5f));
            sprite->setPosition(sg::SGPoint(0, height / 2));
            node->addChild(sprite);
        }
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0, 0.5f));
            label->setPosition(sg::SGPoint(36, height / 2));
            node->addChild(label);
        }
        return node;
    };

    for (KVEMapZoneModel* zone : kvatlas::zonesOf(*record, m_zones)) {
        // A label holding a single space serves as the gap before each zone's name.
        add(createLabel(" ", static_cast<float>(w), -1, kTitleFont), 1);
        add(createTextBlock(zone->getName().c_str(), static_cast<float>(w), -1, kTitleFont, 2, ""), 1);
        sg::SGNode* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
        if (box == nullptr) {
            box = sg::SGNode::create();
        }
        box->setContentSize(sg::SGSize(static_cast<float>(w), 90));
        if (sg::SGLabelBMFont* kind = createLabel(
                panelText("%s\n%s Zone", factionName(zone->getFactionId()), zoneTypeName(zone->getZoneType()))
                    .c_str(),
                static_cast<float>(w), -1, kSmallWhiteFont)) {
            kind->setPosition(sg::SGPoint(54, 27));
            box->addChild(kind);
        }
        if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(
                panelText("small_%s", factionBannerImage(zone->getFactionId())).c_str())) {
            banner->setAnchorPoint(sg::SGPoint(0, 1));
            banner->setPosition(sg::SGPoint(10, 80));
            // The zone's faction, with no standing of the captain's yet.
            if (KVHoverLateBindFactionByModel* hover = KVHoverLateBindFactionByModel::create(
                    KVECharacterRankModel::createForFaction(zone->getFactionId()))) {
                hover->setHoverTag(0);
                hovers->addHover(banner, hover);
            }
            box->addChild(banner);
        }
        // Type 9 zones have no services or goods, so their block ends with the continue below.
        if (zone->getZoneType() == 9) {
            if (zone->getExplorerRating() > 0) {
                hovered(box, "mapmark_explore.png", sg::SGPoint(340, 44), "Explorer",
                        "Seek riches and hidden knowledge on the planet's untamed surface.", "");
            }
            add(box, 1);
            layout->setSpacing(10);
            add(iconLine(panelText("%d Exploration (%s)", zone->getExplorerRating(),
                                   zoneExplorationName(zone->getExplorerRating())),
                         "icon_prop_explorer.png", 8),
                1);
            add(iconLine(panelText("%d Richness (%s)", zone->getRichnessRating(),
                                   zoneRichnessName(zone->getRichnessRating())),
                         "icon_prop_reward.png", 16),
                1);
            add(iconLine(panelText("%d Danger (%s)", zone->getDangerRating(), zoneDangerName(zone->getDangerRating())),
                         "icon_prop_danger.png", 16),
                1);
            // The wider spacing applies to the rating lines only; it is put back before the next
            // zone's heading is added.
            layout->setSpacing(2);
            continue;
        }
        const int law = atlasTradeLaw(zone);
        const int starport = zone->getStarportRating();
        const int spice = zone->getSpiceRating();
        // The four services have fixed places 40 apart, so an icon keeps its position whichever
        // others are offered. A starport of 3 gives fuel but no repairs, which need at least 4.
        const struct {
            int x;
            bool offered;
            const char* frame;
            const char* title;
            const char* body;
        } services[] = {
            {340, starport > 1, "mapmark_refuel.png", "Refuel",
             "Purchase precious Water-Fuel to keep your Void Reactor operating safely."},
            {380, starport > 3, "mapmark_repair.png", "Repair",
             "Purchase repairs to your vessel's hull, components and weapons."},
            {420, zone->getEconRating() > 9, "mapmark_doctor.png", "Doctor", "Seek healing for your Crew and Officers."},
            {460, spice > 2, "mapmark_spice.png", "Spice", "Recover morale for your Crew and Officers."},
        };
        for (const auto& s : services) {
            // A service that is not offered shows the empty mark, and its blank title means that
            // no hover is attached.
            hovered(box, s.offered ? s.frame : "mapmark_empty.png", sg::SGPoint(static_cast<float>(s.x), 44),
                    s.offered ? s.title : "", s.body, "");
        }
        add(box, 1);
        std::vector<KVEResourcesByResourceModel*> goods = atlasGoods(*m_mapDb, zone->getZoneType(), record->getType(), true);
        // The names are compared as strings because comparing the bare character pointers would
        // order them by address. The order is by byte value, so capitals come before small
        // letters.
        std::stable_sort(goods.begin(), goods.end(), [](const auto* a, const auto* b) {
            return std::string(resourceName(a->getId())) < std::string(resourceName(b->getId()));
        });
        // The goods are walked twice, first for what the zone sells and then for what it buys. A
        // box with its heading is made before the goods are looked at, so a zone with nothing to
        // list still shows both headings.
        for (const bool selling : {true, false}) {
            const char* heading = selling ? "Sells" : "Buys";
            const auto newBox = [&]() {
                sg::SGNode* goodsBox = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
                if (goodsBox == nullptr) {
                    goodsBox = sg::SGNode::create();
                }
                goodsBox->setContentSize(sg::SGSize(static_cast<float>(w), 68));
                if (sg::SGLabelBMFont* label = createLabel(heading, static_cast<float>(w), -1, kSmallWhiteFont)) {
                    label->setPosition(sg::SGPoint(24, 27));
                    goodsBox->addChild(label);
                }
                add(goodsBox, 1);
                return goodsBox;
            };
            sg::SGNode* current = newBox();
            int n = 0;
            for (KVEResourcesByResourceModel* good : goods) {
                const double weight = good->getEconWeight();
                // A good with an id of 51 or more and a positive weight is left out, so such goods
                // can appear only under Buys.
                if (good->getId() >= 51 && weight > 0) {
                    continue;
                }
                // Keeps the goods whose weight has the sign of the current pass and whose legal
                // value reaches the law. A weight of zero fits neither pass.
                if (!(selling ? weight > 0 : weight < 0) || law > good->getLegal()) {
                    continue;
                }
                // Starts another box when the next icon would not fit. With a width of 400, the
                // sixth icon (n is 5) needs 370 and fits, while the seventh needs 420 and opens a
                // new box, where counting starts again at 0.
                if (50 * n + 120 > w) {
                    current = newBox();
                    n = 0;
                }
                const std::string extra = good->getPermit() != 0 ? panelText("Req Permit %d", good->getPermit()) : "";
                sg::SGSprite* icon = hovered(current, resourceIcon(good->getId()), sg::SGPoint(50.0f * n + 80, 12),
                                             resourceName(good->getId()), resourceDescription(good->getId()), extra);
                // Anchoring at the lower left corner makes the given position the icon's left
                // edge. The scale of 0.7 also applies to the grade and permit marks, as they are
                // children of the icon and placed in its own coordinates.
                if (icon != nullptr) {
                    icon->setAnchorPoint(sg::SGPoint(0, 0));
                    icon->setScale(0.7f);
                    // The cast drops the fraction towards zero, so a weight of 1.8 picks the image
                    // for 1 and -1.8 the one for -1.
                    if (sg::SGSprite* grade = sg::SGSprite::createWithSpriteFrameName(
                            exchangePriceIcon(static_cast<int>(weight)))) {
                        grade->setAnchorPoint(sg::SGPoint(0, 1));
                        grade->setPosition(sg::SGPoint(4, 58));
                        icon->addChild(grade);
                    }
                    if (good->getPermit() > 0) {
                        if (sg::SGSprite* permit =
                                sg::SGSprite::createWithSpriteFrameName("icon_prop_icon_contact_permit.png")) {
                            permit->setAnchorPoint(sg::SGPoint(0, 1));
                            permit->setPosition(sg::SGPoint(32, 62));
                            icon->addChild(permit);
                        }
                    }
                }
                // Counted even if the icon's image was missing, so that good leaves a gap in the
                // row.
                ++n;
            }
        }
        layout->setSpacing(10);
        // The rating lines as a table, in the order in which they appear. The law shown is the
        // clamped value that also decided which goods were listed.
        const struct {
            const char* format;
            int value;
            const char* word;
            const char* icon;
        } lines[] = {
            {"%d Economy (%s)", zone->getEconRating(), zoneEconomyName(zone->getEconRating()), "icon_prop_credits.png"},
            {"%d Population (%s)", zone->getPopulationRating(), zonePopulationName(zone->getPopulationRating()),
             "icon_prop_population.png"},
            {"%d Starport (%s)", starport, zoneStarportName(starport), "icon_prop_starport.png"},
            {"%d Military (%s)", zone->getMilitaryRating(), zoneMilitaryName(zone->getMilitaryRating()),
             "icon_prop_military.png"},
            {"%d Government (%s)", zone->getGovRating(), zoneGovernmentName(zone->getGovRating()),
             "icon_prop_government.png"},
            {"%d Spice (%s)", spice, zoneSpiceName(spice), "icon_prop_spice.png"},
            {"%d Trade Law (%s)", law, zoneTradeLawName(law), "icon_prop_tradelaw.png"},
        };
        bool firstLine = true;
        for (const auto& line : lines) {
            // The first line shrinks by 8 and the others by 16, so at the usual height of 32 they
            // take up 24 and then 16 each, as in the type 9 block.
            add(iconLine(panelText(line.format, line.value, line.word), line.icon, firstLine ? 8.0f : 16.0f), 1);
            firstLine = false;
        }
        layout->setSpacing(2);
    }
    hovers->setVisible(true);
    return layout;
}
