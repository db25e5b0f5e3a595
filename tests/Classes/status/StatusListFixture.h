#pragma once

// The half-screen lists' ground: the ship's quadrant with Near one jump
// away, Far two and Lost without a way, each with a world 2 on its region's
// map; a host that records what a list asks of it; and the course rows.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Classes/status/StatusScreenFixture.h"
#include "base/SGInteger.h"
#include "cards/KVStatusOverlays.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGScrollView.h"
#include "host/KVMapOverlayDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "services/KVOrbitScreens.h"
#include "support/SGGlyphInk.h"
#include "support/SGNodeWorldBox.h"
#include "support/SGNameField.h"
#include "support/SGPressRow.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVLayerHalfTable.h"
#include "ui/SGScrollViewHover.h"

namespace statustest {

// The screen a list lies over, of the kind given.
class RecordingListHost : public KVMapOverlayDelegate {
public:
    explicit RecordingListHost(int kind) : kind(kind) {}
    void overlayDidClose() override { ++closed; }
    void overlayRefresh() override { ++refreshed; }
    void showPoint(sg::SGPoint point, int) override { points.push_back(point); }
    void showQuadrant(int quadrantId) override { quadrants.push_back(quadrantId); }
    int overlayHostKind() const override { return kind; }
    int kind;
    int closed = 0;
    int refreshed = 0;
    std::vector<sg::SGPoint> points;
    std::vector<int> quadrants;
};

class StatusListTest : public StatusScreenTest {
protected:
    static constexpr int kNear = 3701;
    static constexpr int kFar = 3702;
    static constexpr int kLost = 3703;

    void SetUp() override
    {
        StatusScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        exec("DELETE FROM GamePathStep;");
        const std::string q = std::to_string(quadrantId);
        exec("DELETE FROM map.MapQuadrant WHERE _id IN (3701, 3702, 3703);");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (3701, 'Near', 3701), (3702, 'Far', 3702), "
             "(3703, 'Lost', 3703);");
        exec("INSERT INTO map.MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) VALUES (" + q +
             ", 2, 3701, 1, 1), (3701, 2, 3702, 1, 1);");
        exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id IN (3701, 3702, 3703) OR quadrant2_id IN (3701, "
             "3702, 3703);");
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", 3701, 2), (" +
             q + ", 3702, 3);");
        for (int region : {kNear, kFar, kLost}) {
            exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (" +
                 std::to_string(region + 5000) + ", " + std::to_string(region) + ", 2, 'Far World', 3);");
            exec("INSERT INTO data.RegionMapWorld (regionId, worldId, tileX, tileY) VALUES (" + std::to_string(region) +
                 ", 2, 20, 20);");
        }
    }
    void TearDown() override
    {
        KVOrbitScreens::setListMaker(nullptr);
        statusoverlay::setMaker(nullptr);
        StatusScreenTest::TearDown();
    }

    // A zone on world 2 of the quadrant (the ship's own: 16.4 tiles away).
    int zoneIn(int quadrant, int faction = 3, int zoneType = 3)
    {
        const int planet = quadrant == quadrantId ? 9002 : quadrant + 5000;
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId, militaryRating, econRating) VALUES "
             "('Zone', " +
             std::to_string(planet) + ", " + std::to_string(zoneType) + ", " + std::to_string(faction) + ", 2, 2);");
        return sql("SELECT MAX(_id) FROM map.MapZone;");
    }
    std::vector<std::pair<int, int>> pathRows()
    {
        std::vector<std::pair<int, int>> rows;
        CppSQLite3Query q =
            databases().save->getDb()->execQuery("SELECT quadrantId, worldId FROM GamePathStep ORDER BY _id;");
        for (; !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getIntField(0), q.getIntField(1));
        }
        return rows;
    }
    // Whether a label below the node holds the text.
    static bool showsText(sg::SGNode* node, const std::string& text)
    {
        bool found = false;
        walk(node, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            found = found || (label != nullptr && std::string(label->getString()).find(text) != std::string::npos);
        });
        return found;
    }
    // Lays the list over the scene as its host adds it; null stays null.
    template <class List>
    List* layOver(List* list, KVMapOverlayDelegate* host)
    {
        if (list != nullptr) {
            list->setOverlayDelegate(host);
            scene->addChild(list, 30);
            tick(0.1f);
        }
        return list;
    }
    // The place of a row's name among the shown ones; -1 when not shown.
    static int positionOf(const std::vector<std::string>& shown, const std::string& name)
    {
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The sort choice of the list's "Sort by:" drop-down that carries the id.
    template <class List>
    static sg::SGMenuItemSprite* sortItem(List* list, int id)
    {
        return choiceIn(list->getSortDropdown(), id);
    }
    // The choice of a drop-down that carries the id.
    static sg::SGMenuItemSprite* choiceIn(sg::SGNode* dropdown, int id)
    {
        sg::SGMenuItemSprite* found = nullptr;
        walk(dropdown, [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (found == nullptr && value != nullptr && value->getValue() == id) {
                found = item;
            }
        });
        return found;
    }
    // The filter choice of the list registered under the id.
    template <class List>
    static sg::SGMenuItemSprite* filterItem(List* list, int id)
    {
        for (unsigned i = 0; i < list->getFilterItems()->count(); ++i) {
            auto* item = static_cast<sg::SGMenuItemSprite*>(list->getFilterItems()->objectAtIndex(i));
            if (item->getTag() == id) {
                return item;
            }
        }
        return nullptr;
    }
    // The player opens the drop-down with its button where it is drawn,
    // unless it is open already: each of its choices stands inside its
    // panel, clear of the others and under the letters of its title, and the
    // empty list's sentence, when one is given, whole under the panel's foot.
    void expectDropDownHoldsItsChoices(sg::SGMenuItemSprite* button, CCGDropdownWidget* dropdown,
                                       sg::SGLabelBMFont* emptyLine = nullptr)
    {
        if (!dropdown->isVisible()) {
            ASSERT_TRUE(pressDrawn(button, "the drop-down's button"));
        }
        ASSERT_TRUE(dropdown->isVisible());
        const sg::SGRect panel = sgtest::nodeWorldBox(dropdown->getPanel());
        sg::SGLabelBMFont* title = dropdown->getTitleLabel();
        const sg::SGRect titleInk = title != nullptr ? sgtest::glyphInk(title) : sg::SGRect();
        std::vector<sg::SGRect> choices;
        walk(dropdown->getContent(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            if (item == nullptr || dynamic_cast<sg::SGInteger*>(item->getUserObject()) == nullptr) {
                return;
            }
            const int id = static_cast<sg::SGInteger*>(item->getUserObject())->getValue();
            const sg::SGRect box = sgtest::nodeWorldBox(item);
            EXPECT_TRUE(box.getMinX() >= panel.getMinX() && box.getMaxX() <= panel.getMaxX() &&
                        box.getMinY() >= panel.getMinY() && box.getMaxY() <= panel.getMaxY())
                << "choice " << id << " spans " << box.getMinX() << " to " << box.getMaxX() << ", " << box.getMinY()
                << " to " << box.getMaxY() << " in a panel from " << panel.getMinX() << " to " << panel.getMaxX()
                << ", " << panel.getMinY() << " to " << panel.getMaxY();
            if (title != nullptr && titleInk.size.width > 0.0f && box.getMinX() < titleInk.getMaxX() &&
                box.getMaxX() > titleInk.getMinX()) {
                EXPECT_LE(box.getMaxY(), titleInk.getMinY())
                    << "choice " << id << " reaches up to " << box.getMaxY() << ", into \"" << title->getString()
                    << "\" whose letters begin at " << titleInk.getMinY();
            }
            // Choices laid edge to edge (the jump strip) meet without overlapping.
            for (const sg::SGRect& other : choices) {
                const float across = std::min(box.getMaxX(), other.getMaxX()) - std::max(box.getMinX(), other.getMinX());
                const float up = std::min(box.getMaxY(), other.getMaxY()) - std::max(box.getMinY(), other.getMinY());
                EXPECT_FALSE(across > 0.5f && up > 0.5f) << "choice " << id << " lies over another";
            }
            choices.push_back(box);
        });
        EXPECT_GE(choices.size(), 2u);
        if (emptyLine == nullptr) {
            return;
        }
        ASSERT_TRUE(emptyLine->isVisible());
        const sg::SGRect line = sgtest::glyphInk(emptyLine);
        EXPECT_LT(line.getMaxY(), panel.getMinY()) << "the empty list's line reaches up to " << line.getMaxY()
                                                   << " under a panel whose foot is at " << panel.getMinY();
    }
    // Every frame and line of the list's detail ends inside its view's
    // sides, as it stands there: the view cuts off what runs past them (a
    // frame's right edge, the last words of a line), and a frame's right
    // border laid on the view's last point is cut at a small window's scale.
    // Buttons are judged as buttons.
    void expectDetailInsideItsView(KVLayerHalfTable* list)
    {
        sg::extension::SGScrollView* view = list->getScrollView();
        ASSERT_NE(view, nullptr) << "the list shows a detail";
        const float left = view->convertToWorldSpace(sg::SGPoint(0, 0)).x;
        const float right = view->convertToWorldSpace(sg::SGPoint(view->getViewSize().width, 0)).x;
        const auto shownIn = [view](sg::SGNode* n) {
            for (sg::SGNode* at = n; at != nullptr && at != view; at = at->getParent()) {
                if (!at->isVisible() || dynamic_cast<sg::SGMenuItem*>(at) != nullptr) {
                    return false;
                }
            }
            return true;
        };
        int measured = 0;
        walk(view->getContainer(), [&](sg::SGNode* n) {
            sg::SGRect box;
            std::string what;
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(n)) {
                if (label->getString()[0] == '\0' || !shownIn(n)) {
                    return;
                }
                box = sgtest::glyphInk(label);
                if (box.size.width <= 0.0f) {
                    return;  // a blank line that spaces the column
                }
                what = std::string("\"") + label->getString() + "\"";
            } else if (dynamic_cast<sg::extension::SGScale9Sprite*>(n) != nullptr && shownIn(n)) {
                box = sgtest::nodeWorldBox(n);
                what = "a frame";
            } else {
                return;
            }
            ++measured;
            const float clear = what == "a frame" ? 1.0f : -0.5f;
            EXPECT_TRUE(box.getMinX() >= left - 0.5f && box.getMaxX() <= right - clear)
                << what << " spans " << box.getMinX() << " to " << box.getMaxX() << " in a view from " << left
                << " to " << right;
        });
        EXPECT_GT(measured, 0) << "the detail shows nothing";
    }
    // The player opens the drop-down under its button, unless it is open
    // already, and presses the choice in it.
    ::testing::AssertionResult chooseIn(sg::SGMenuItemSprite* button, sg::SGNode* dropdown, sg::SGMenuItem* choice,
                                        const std::string& what)
    {
        if (choice == nullptr) {
            return ::testing::AssertionFailure() << "the list has no " << what;
        }
        if (!dropdown->isVisible()) {
            ::testing::AssertionResult opened = pressDrawn(button, "the drop-down's button");
            if (!opened) {
                return opened;
            }
        }
        return pressDrawn(choice, what);
    }
    // The player picks a filter, or a sort, of the list's drop-downs.
    template <class List>
    ::testing::AssertionResult pickFilter(List* list, int id)
    {
        return chooseIn(list->getFilterButton(), list->getFilterDropdown(), filterItem(list, id),
                        "filter " + std::to_string(id));
    }
    template <class List>
    ::testing::AssertionResult pickSort(List* list, int id)
    {
        return chooseIn(list->getSortButton(), list->getSortDropdown(), sortItem(list, id),
                        "sort " + std::to_string(id));
    }
    // The player opens Take Action and presses the action of the code.
    template <class List>
    ::testing::AssertionResult takeAction(List* list, int code)
    {
        ::testing::AssertionResult taken =
            chooseIn(list->getActionButton(), list->getActionDropdown(), choiceIn(list->getActionDropdown(), code),
                     "action " + std::to_string(code));
        tick(0.1f);
        return taken;
    }
    // The player presses the button of the list's box that shows the frame
    // (btn_yes, btn_no, btn_cancel).
    template <class List>
    ::testing::AssertionResult pressBoxButton(List* list, const std::string& frame)
    {
        if (list->getModalLayer() == nullptr) {
            return ::testing::AssertionFailure() << "the list shows no box to press " << frame << " in";
        }
        ::testing::AssertionResult pressed = pressIcon(list->getModalLayer(), frame + "_normal.png");
        tick(0.1f);
        return pressed;
    }
    // The player touches the row at the index of the list's table, where the
    // table draws it.
    template <class List>
    void touchRow(List* list, int index)
    {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), index, pressWay()));
        tick(0.1f);
    }
};

}  // namespace statustest
