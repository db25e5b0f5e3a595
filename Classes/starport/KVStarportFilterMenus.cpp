/*
 * Builds the filter and sort drop-downs of a starport list with their toggle bar, and keeps their
 * marks in step with the filters afterwards. build hands the options to rows in order, adds
 * everything to the screen and returns the pointers in Menus, which showMarks and the two button
 * lookups then read. Filter buttons are found again by their tag, sort buttons by the number in
 * their user object, and senderValue reads that same number from a pressed item. Menus holds plain
 * pointers, so it is of use only while those nodes exist.
 */
#include "starport/KVStarportFilterMenus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/SGInteger.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVLayer.h"

namespace starportfilters {

namespace {

// The id is stored twice because it is read in two ways: showMarks and filterButton go by the tag,
// senderValue by the user object. A button without a normal image still gets both but has no mark,
// which showMarks allows for.
void markFilterButton(sg::SGMenuItemSprite* button, int id, bool active)
{
    button->setTag(id);
    button->setUserObject(sg::SGInteger::create(id));
    sg::SGNode* normal = button->getNormalImage();
    if (normal == nullptr) {
        return;
    }
    if (sg::extension::SGScale9Sprite* mark = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_filterbox.png")) {
        const sg::SGSize size = normal->getContentSize();
        // The mark stands out 4 on each side: a 40 by 40 image gets a 48 by 48 mark that begins at
        // (-4, -4). Its order of -1 draws it behind the image.
        mark->setContentSize(sg::SGSize(size.width + 8, size.height + 8));
        mark->setAnchorPoint(sg::SGPoint(0, 0));
        mark->setPosition(sg::SGPoint(-4, -4));
        mark->setTag(kFilterMarkTag);
        mark->setVisible(active);
        normal->addChild(mark, -1);
    }
}

// Where a drop-down's panel opens under its toggle: centred on it, so that
// its arrow points at it, its arrow's tip a few points below the toggle, and
// kept inside the screen.
sg::SGPoint belowToggle(sg::SGMenu* bar, sg::SGMenuItemSprite* toggle, CCGDropdownWidget& dropdown,
                        sg::SGSize screen)
{
    constexpr float kArrowGap = 4;
    constexpr float kMargin = 10;
    const float arrow = dropdown.getArrow() != nullptr ? dropdown.getArrow()->getContentSize().height : 0;
    // The toggle's position counts from the bar and the bar's from the screen, so their sum is the
    // toggle's centre on the screen.
    const sg::SGPoint centre(bar->getPositionX() + toggle->getPositionX(), bar->getPositionY() + toggle->getPositionY());
    const float width = static_cast<float>(dropdown.getPanelWidth());
    const float height = static_cast<float>(dropdown.getPanelHeight());
    // The arrow stands on the panel's top edge, sunk 5 points into it.
    const float top = centre.y - toggle->getContentSize().height / 2 - kArrowGap - (arrow - 5);
    // std::clamp needs its low bound not above its high one, so the high bound is raised to the
    // margin for a panel wider than the screen. On a screen 1000 wide, a panel 380 wide under a
    // toggle at 100 would begin at -90 and is moved to 10.
    const float x = std::clamp(centre.x - width / 2, kMargin, std::max(kMargin, screen.width - kMargin - width));
    // With the toggle's centre at 600, its height 40 and an arrow of 15, the top is 600 - 20 - 4 -
    // 10 = 566, and a panel 300 high begins at 266. A panel too tall for the room below begins at
    // the margin and reaches up over the toggle.
    const float y = std::max(kMargin, top - height);
    return sg::SGPoint(std::floor(x), std::floor(y));
}

}  // namespace

std::vector<FilterOption> withUpgradeFactions(std::initializer_list<FilterOption> own)
{
    // Each faction's id is 20 plus the number in its banner's frame name, so 23 goes with
    // small_banner_3.
    static const FilterOption factions[] = {
        {20, "small_banner_diff_0", "Any Faction", "Show all upgrades regardless of their faction restriction"},
        {21, "small_banner_1", "Ve Zevivo", "Only show upgrades specific to Ve Zevivo Syndicate"},
        {22, "small_banner_2", "Dazed", "Only show upgrades specific to Dazed Syndicate"},
        {23, "small_banner_3", "Razizad", "Only show upgrades specific to Razizad Syndicate"},
        {24, "small_banner_4", "Zazure", "Only show upgrades specific to House Zazure"},
        {25, "small_banner_5", "Zivaz", "Only show upgrades specific to Clan Zivaz"},
        {26, "small_banner_6", "Steel Song", "Only upgrades specific to Steel Song Clan"},
        {27, "small_banner_7", "Zuzovavav", "Only upgrades specific to Clan Zuzovavav"},
        {28, "small_banner_8", "Alta Mesa", "Only upgrades specific to Clan Alta Mesa"},
        {29, "small_banner_9", "Veruva", "Only upgrades specific to Clan Veruva"},
    };
    // The list's own options stay in front, and build deals options out in this order, so the
    // layout's first rows must count for them before the factions.
    std::vector<FilterOption> all(own);
    all.insert(all.end(), std::begin(factions), std::end(factions));
    return all;
}

Menus build(KVLayer* screen, const Handlers& handlers, std::span<const FilterOption> filters,
            std::span<const SortOption> sorts, const Layout& layout, const std::function<bool(int)>& isActive)
{
    Menus menus;
    const sg::SGSize screenSize = screen->getContentSize();
    // A single row with a column is enough to put the whole panel into the column layout.
    const bool twoColumns =
        std::any_of(layout.rows.begin(), layout.rows.end(), [](const FilterRow& r) { return r.column > 0; });
    KVELinearLayerColumns* columns = twoColumns ? KVELinearLayerColumns::create() : nullptr;
    // In the column case rows and columns are the same object, so the height and the parenting
    // further down can go through rows for both kinds.
    KVELinearLayer* rows = columns != nullptr ? columns : KVELinearLayer::create();
    if (columns != nullptr) {
        columns->setColumnsWidth(static_cast<int>(layout.filterWidth));
        columns->setColumnCount(2);
    }
    size_t next = 0;
    // True while a two-column block is open. It starts open because the column count was just set
    // to 2.
    bool inBlock = columns != nullptr;
    for (const FilterRow& r : layout.rows) {
        sg::SGMenu* menu = sg::SGMenu::create(nullptr);
        // next runs on across the rows: with 7 filters and rows of 4 and 5, the second row gets 3.
        // Filters beyond the rows' counts get no button at all.
        for (int i = 0; i < r.count && next < filters.size(); ++i, ++next) {
            const FilterOption& f = filters[next];
            sg::SGMenuItemSprite* item =
                screen->createSpriteWithHover(f.frame, handlers.target, handlers.filter, screen, f.title, f.hover, "");
            if (item == nullptr) {
                // The loop still moves on to the next filter, so one missing button does not shift
                // the others into another row.
                continue;
            }
            markFilterButton(item, f.id, isActive(f.id));
            menus.filterButtons.push_back(item);
            menu->addChild(item);
        }
        menu->alignItemsHorizontallyWithPadding(static_cast<float>(r.spacing));
        menu->setTouchPriority(r.touchPriority != 0 ? r.touchPriority : layout.touchPriority);
        sg::SGNode* row = sg::SGNode::create();
        const float rowWidth = r.width > 0 ? r.width : layout.filterWidth;
        row->setContentSize(sg::SGSize(rowWidth, static_cast<float>(r.height)));
        menu->setPosition(sg::SGPoint(rowWidth / 2, r.height / 2.0f));
        row->addChild(menu);
        if (columns != nullptr && r.column > 0) {
            if (!inBlock) {
                columns->setColumnCount(2);
                inBlock = true;
            }
            columns->addNode(row, r.column);
        } else if (columns != nullptr) {
            // A row without a column spans both, under the columns above it.
            if (inBlock) {
                // Done once for a run of spanning rows: the second finds inBlock false and goes
                // straight to addNode. The next row with a column opens a new block.
                columns->resetLayout();
                inBlock = false;
            }
            columns->addNode(row, 0);
        } else {
            rows->addNode(row);
        }
    }
    sg::SGNode* filterContent = sg::SGNode::create();
    // Rows 200 high give a content 260 high with the rows' origin at 230, which leaves 30 above
    // them. The panel sizes further down add the same 60, so the two must change together.
    filterContent->setContentSize(sg::SGSize(layout.filterWidth, rows->getTotalHeight() + 60));
    filterContent->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    rows->setPosition(sg::SGPoint(0, rows->getTotalHeight() + 30));
    filterContent->addChild(rows);
    menus.filterDropdown = CCGDropdownWidget::create(screenSize);
    menus.filterDropdown->setTitle("Filter by:");
    menus.filterDropdown->setContent(filterContent);
    // A panel width of its own wins over fitFilterPanel. With neither set, the panel keeps the
    // size the widget has after setContent.
    if (layout.filterPanelWidth > 0) {
        menus.filterDropdown->layoutPanel(static_cast<int>(layout.filterPanelWidth), rows->getTotalHeight() + 60);
    } else if (layout.fitFilterPanel) {
        menus.filterDropdown->layoutPanel(static_cast<int>(layout.filterWidth) + 20, rows->getTotalHeight() + 60);
    }
    screen->addChild(menus.filterDropdown, 104);

    sg::SGMenu* first = sg::SGMenu::create(nullptr);
    sg::SGMenu* second = sg::SGMenu::create(nullptr);
    // i counts skipped buttons too, so the split stays at the same option: with sortsInFirstRow at
    // 3, options 0 to 2 belong to the first row even when one of them has no button.
    for (size_t i = 0; i < sorts.size(); ++i) {
        sg::SGMenuItemSprite* item =
            screen->createImageButton(sorts[i].frame, handlers.target, handlers.sort, -1, true);
        if (item == nullptr) {
            continue;
        }
        item->setUserObject(sg::SGInteger::create(sorts[i].mode));
        menus.sortButtons.push_back(item);
        (static_cast<int>(i) < layout.sortsInFirstRow ? first : second)->addChild(item);
    }
    sg::SGNode* sortContent = sg::SGNode::create();
    sortContent->setContentSize(layout.sortSize);
    sortContent->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    for (auto [menu, y] : {std::pair<sg::SGMenu*, float>{first, layout.sortFirstRowY},
                           std::pair<sg::SGMenu*, float>{second, layout.sortSecondRowY}}) {
        menu->alignItemsHorizontallyWithPadding(14);
        menu->setTouchPriority(layout.touchPriority);
        menu->setPosition(sg::SGPoint(layout.sortSize.width / 2, y));
        sortContent->addChild(menu);
    }
    menus.sortDropdown = CCGDropdownWidget::create(screenSize);
    menus.sortDropdown->setTitle("Sort by:");
    menus.sortDropdown->setContent(sortContent);
    if (layout.sortPanel.width > 0) {
        menus.sortDropdown->layoutPanel(static_cast<int>(layout.sortPanel.width),
                                        static_cast<int>(layout.sortPanel.height));
    }
    screen->addChild(menus.sortDropdown, 100);

    menus.filterToggle = screen->createButton("btn_filter", handlers.target, handlers.toggleFilter);
    bool anyActive = false;
    for (const FilterOption& f : filters) {
        // Id 0 does not count as a filter that is on, so it cannot light the badge.
        anyActive = anyActive || (f.id != 0 && isActive(f.id));
    }
    if (sg::SGSprite* badge = sg::SGSprite::createWithSpriteFrameName("btn_filter_on_normal.png")) {
        badge->setPosition(sg::SGPoint(23, 19));
        badge->setTag(kBadgeTag);
        badge->setVisible(anyActive);
        // The badge hangs on the toggle's normal image, which is where showMarks looks for its
        // tag.
        menus.filterToggle->getNormalImage()->addChild(badge);
    }
    sg::SGMenuItemSprite* sortToggle = screen->createButton("btn_sort", handlers.target, handlers.toggleSort);
    sg::SGMenu* bar = sg::SGMenu::create(menus.filterToggle, sortToggle, nullptr);
    bar->alignItemsHorizontallyWithPadding(10);
    bar->setTouchPriority(layout.touchPriority);
    bar->setPosition(layout.barPosition);
    screen->addChild(bar, 2);
    menus.filterDropdown->setOpenersBeside(bar);
    menus.sortDropdown->setOpenersBeside(bar);
    sg::SGPoint filterAt = layout.filterAt;
    sg::SGPoint sortAt = layout.sortAt;
    // This has to follow the bar's alignment and position and the panels' layout, because
    // belowToggle reads all of them.
    if (layout.belowToggles) {
        filterAt = belowToggle(bar, menus.filterToggle, *menus.filterDropdown, screenSize);
        sortAt = belowToggle(bar, sortToggle, *menus.sortDropdown, screenSize);
    }
    menus.filterDropdown->showAt(static_cast<int>(filterAt.x), static_cast<int>(filterAt.y));
    menus.sortDropdown->showAt(static_cast<int>(sortAt.x), static_cast<int>(sortAt.y));
    // Hiding comes after showAt, so both drop-downs start closed whatever showAt does to their
    // visibility.
    menus.filterDropdown->setVisible(false);
    menus.sortDropdown->setVisible(false);
    return menus;
}

// anyActive is taken as the caller gives it and is not checked against the marks, so the caller
// must work it out from the same filters that isActive reports.
void showMarks(const Menus& menus, const std::function<bool(int)>& isActive, bool anyActive)
{
    for (sg::SGMenuItemSprite* button : menus.filterButtons) {
        sg::SGNode* normal = button->getNormalImage();
        if (sg::SGNode* mark = normal != nullptr ? normal->getChildByTag(kFilterMarkTag) : nullptr) {
            mark->setVisible(isActive(button->getTag()));
        }
    }
    sg::SGNode* normal = menus.filterToggle != nullptr ? menus.filterToggle->getNormalImage() : nullptr;
    if (sg::SGNode* badge = normal != nullptr ? normal->getChildByTag(kBadgeTag) : nullptr) {
        badge->setVisible(anyActive);
    }
}

sg::SGMenuItemSprite* filterButton(const Menus& menus, int id)
{
    for (sg::SGMenuItemSprite* b : menus.filterButtons) {
        if (b->getTag() == id) {
            return b;
        }
    }
    return nullptr;
}

// build gives a sort button its mode as user object and not as tag, so the search has to read the
// object. The first match wins.
sg::SGMenuItemSprite* sortButton(const Menus& menus, int mode)
{
    for (sg::SGMenuItemSprite* b : menus.sortButtons) {
        auto* value = dynamic_cast<sg::SGInteger*>(b->getUserObject());
        if (value != nullptr && value->getValue() == mode) {
            return b;
        }
    }
    return nullptr;
}

// A null sender, one that is no menu item and one without a number all end in false, because
// dynamic_cast of a null pointer gives null. In those cases the caller's value is left untouched.
bool senderValue(sg::SGObject* sender, int* value)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* number = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (number == nullptr) {
        return false;
    }
    *value = number->getValue();
    return true;
}

}  // namespace starportfilters
