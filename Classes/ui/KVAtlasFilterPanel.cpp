/*
 * Lays out an atlas's filter buttons as rows of menus in two columns and wraps the result in a
 * plain node sized to fit. The caller's makeButton turns a spec into a menu item, so ids, frames
 * and hover texts are fixed here while the item itself stays the caller's matter. The ids are
 * those rowPasses tests, so the two must change together. Rows go in first, then the layout is
 * reset, and its total height decides the panel's size and the layout's place in it.
 */
#include "ui/KVAtlasFilterPanel.h"

#include <string>
#include <vector>

#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "ui/KVELinearLayerColumns.h"

namespace kvatlas {

sg::SGNode* buildFilterPanel(const std::function<sg::SGMenuItemSprite*(const FilterButtonSpec&)>& makeButton)
{
    // One row is one menu. Its width of 340 is half the layout's 680, the share of one of the two
    // columns.
    const auto row = [&](const std::vector<FilterButtonSpec>& buttons, float gap, float height) {
        sg::SGMenu* menu = sg::SGMenu::create(nullptr);
        for (const FilterButtonSpec& b : buttons) {
            if (sg::SGMenuItemSprite* item = makeButton(b)) {
                menu->addChild(item);
            }
        }
        // Spacing follows the loop because it arranges the items the menu holds by then; a button
        // makeButton left out leaves no hole.
        menu->alignItemsHorizontallyWithPadding(gap);
        menu->setContentSize(sg::SGSize(340, height));
        menu->setTouchPriority(-1024);
        return menu;
    };
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setLayoutWidth(680);
    layout->setColumnsWidth(680);
    layout->setColumnCount(2);
    // Id 1 has no test in rowPasses and so excludes nothing, while 4 and 8 are opposites there:
    // chosen together they exclude every system.
    layout->addNode(row({{1, "btn_table9_filter_all", nullptr, nullptr},
                         {4, "btn_filter_visited_normal", nullptr, nullptr},
                         {8, "btn_filter_notvisited_normal", nullptr, nullptr}},
                        14, 45),
                    1);
    // The gap of 0 lets the five range buttons touch, from the start frame to the end frame.
    layout->addNode(
        row({{2, "btn_filter_zone_jump_start_normal", "Local Quadrant",
              "Only show systems and zones in this local quadrant"},
             {46, "btn_filter_zone_jump_1_normal", "1 Jump", "Only show systems and zones within 1 Jump of current location"},
             {47, "btn_filter_zone_jump_2_normal", "2 Jumps", "Only show systems and zones within 2 Jumps of current location"},
             {48, "btn_filter_zone_jump_3_normal", "3 Jumps", "Only show systems and zones within 3 Jumps of current location"},
             {49, "btn_filter_zone_jump_end_normal", "4 Jumps",
              "Only show systems and zones within 4 Jumps of current location"}},
            0, 45),
        1);
    layout->addNode(row({{3, "btn_filter_refuel_normal", nullptr, nullptr},
                         {17, "btn_filter_repair_normal", nullptr, nullptr},
                         {18, "btn_filter_upgrade_normal", nullptr, nullptr},
                         {15, "btn_filter_doctor_normal", nullptr, nullptr},
                         {16, "btn_filter_spice_normal", nullptr, nullptr}},
                        14, 45),
                    1);
    layout->addNode(row({{7, "btn_filter_wildzone_normal", nullptr, nullptr},
                         {5, "btn_filter_contact_normal", nullptr, nullptr},
                         {6, "btn_filter_mission_normal", nullptr, nullptr}},
                        14, 45),
                    1);
    // rowPasses reads ids 10 to 13 as bookmark values 1 to 4 and id 14 as 0, so an id must keep
    // its star.
    layout->addNode(row({{10, "zuza_gold_normal", nullptr, nullptr},
                         {11, "zuza_red_normal", nullptr, nullptr},
                         {12, "zuza_blue_normal", nullptr, nullptr},
                         {13, "zuza_green_normal", nullptr, nullptr},
                         {14, "zuza_disabled", nullptr, nullptr}},
                        10, 45),
                    1);
    // The three arrays run in parallel, indexed by faction id: an entry added or moved in one must
    // be added or moved in all.
    static const char* const kFrames[13] = {"small_banner_0", "small_banner_1",  "small_banner_2", "small_banner_3",
                                            "small_banner_4", "small_banner_5",  "small_banner_6", "small_banner_7",
                                            "small_banner_8", "small_banner_9",  "small_banner_10", "small_banner_11",
                                            "small_banner_12"};
    static const char* const kTitles[13] = {"Indie",      "Ve Zevivo",  "Dazed",     "Razizad",   "Zazure",
                                            "Zivaz",      "Steel Song", "Zuzovavav", "Alta Mesa", "Veruva",
                                            "Templar",    "Radev",      "United Coalition"};
    static const char* const kBodies[13] = {
        "Only show zones that are Independent",       "Only show zones owned by Ve Zevivo Syndicate",
        "Only show zones owned by Dazed Syndicate",   "Only show zones owned by Razizad Syndicate",
        "Only show zones owned by House Zazure",      "Only show zones owned by Clan Zivaz",
        "Only show zones owned by Steel Song Clan",   "Only show zones owned by Clan Zuzovavav",
        "Only show zones owned by Clan Alta Mesa",    "Only show zones owned by Clan Veruva",
        "Only show zones owned by Templar Militant vidud order", "Only show zones owned by Radev Collective",
        "Only show zones owned by United Coalition"};
    // f must lie in 0..12. faction(12) gives id 42 with small_banner_12 and United Coalition, and
    // rowPasses gets the faction back as 42 - 30.
    const auto faction = [&](int f) { return FilterButtonSpec{30 + f, kFrames[f], kTitles[f], kBodies[f]}; };
    layout->addNode(row({faction(1), faction(2), faction(3), faction(4), faction(5)}, 15, 90), 2);
    layout->addNode(row({faction(6), faction(7), faction(8), faction(9)}, 15, 90), 2);
    layout->addNode(row({faction(10), faction(11), faction(12), faction(0)}, 15, 90), 2);
    layout->resetLayout();
    sg::SGNode* panel = sg::SGNode::create();
    // Read after the last row is in, since two values rest on it: a height of 300 gives a panel of
    // 680 by 360 with the layout at y 300.
    const float height = static_cast<float>(layout->getTotalHeight());
    panel->setContentSize(sg::SGSize(680, height + 60));
    panel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    layout->setPosition(sg::SGPoint(202, height));
    panel->addChild(layout);
    return panel;
}

}  // namespace kvatlas
