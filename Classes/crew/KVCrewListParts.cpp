/*
 * Builds and updates the pieces of a crew list screen, works out which members to show or page to,
 * and opens the neighbouring screens. The functions keep no state of their own: the screen, its
 * widgets and the shown array come in as arguments. Selection boxes and the filter lamp are
 * attached once to a button's normal image, shown or hidden, and later found there by tag and
 * switched. Scene changes turn the current screen's input off first and turn it on again if the
 * target cannot be made.
 */
#include "crew/KVCrewListParts.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "crew/KVStatusCrewDetail.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewFilterPack.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGGLProgram.h"
#include "render/SGShaders.h"
#include "support/SGFileUtils.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "ui/KVGreyDrawing.h"

namespace crewlistparts {

namespace {
// Shared by the panel rows and the toggle menu, so both have the same touch priority.
constexpr int kPanelPriority = -1024;
}  // namespace

void addCrewTabBar(KVLayer* screen, int width, const std::vector<CrewTab>& tabs)
{
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (const CrewTab& tab : tabs) {
        // A tab whose item could not be built is left out, and the remaining ones close up because
        // the alignment runs after the loop.
        if (sg::SGMenuItemSprite* item =
                screen->createSpriteWithHover(tab.frame, screen, tab.selector, screen, tab.title, tab.text, "")) {
            menu->addChild(item);
        }
    }
    menu->alignItemsHorizontallyWithPadding(5.0f);
    menu->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
    // Starts the bar 8 units right of the middle: a width of 1024 gives x = 520. The anchor at the
    // left edge makes the position the bar's start.
    menu->setPosition(sg::SGPoint(static_cast<float>(width / 2 + 8), 35.0f));
    // In the window's bottom box, under the HUD; its footer plate stays below them.
    screen->addChild(menu, 1);
}

// Makes one menu per row, centred across the content at the row's own height, and returns the
// panel hidden. The callback runs once for each button that was built, before it joins its menu,
// and must be callable because it is not checked. One handler serves all buttons, so the code
// travels with each of them, as tag and as user object.
CCGDropdownWidget* addButtonPanel(KVLayer* screen, const std::vector<PanelRow>& rows, sg::SEL_MenuHandler handler,
                                  sg::SGSize content, const char* title, int panelWidth, int panelHeight,
                                  int x, int y, int z, const std::function<void(sg::SGMenuItemSprite*, int)>& made)
{
    sg::SGNode* node = sg::SGNode::create();
    node->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    node->setContentSize(content);
    for (const PanelRow& row : rows) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
        for (const PanelButton& b : row.buttons) {
            if (sg::SGMenuItemSprite* item = screen->createImageButton(b.frame, screen, handler, -1, true)) {
                item->setUserObject(sg::SGInteger::create(b.code));
                item->setTag(b.code);
                made(item, b.code);
                menu->addChild(item);
            }
        }
        menu->alignItemsHorizontallyWithPadding(row.gap);
        menu->setTouchPriority(kPanelPriority);
        menu->setPosition(sg::SGPoint(content.width / 2, row.y));
        node->addChild(menu);
    }
    CCGDropdownWidget* panel = CCGDropdownWidget::create(screen->getContentSize());
    panel->setTitle(title);
    panel->setContent(node);
    panel->layoutPanel(panelWidth, panelHeight);
    panel->showAt(x, y);
    // Comes after showAt, so the panel has its place but ends up hidden until it is opened.
    panel->setVisible(false);
    screen->addChild(panel, z);
    return panel;
}

// Returns the filter toggle, or null if it could not be built, so that the caller can switch its
// lamp later with showFilterLamp. The sort toggle can be reached only through the shared menu.
sg::SGMenuItemSprite* addToggles(KVLayer* screen, sg::SEL_MenuHandler filter, sg::SEL_MenuHandler sort, bool lit,
                                 sg::SGPoint at)
{
    sg::SGMenuItemSprite* filterToggle = screen->createImageButton("btn_filter_normal", screen, filter, -1, true);
    sg::SGMenuItemSprite* sortToggle = screen->createImageButton("btn_sort_normal", screen, sort, -1, true);
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    if (filterToggle != nullptr) {
        addFilterLamp(filterToggle, lit);
        menu->addChild(filterToggle);
    }
    if (sortToggle != nullptr) {
        menu->addChild(sortToggle);
    }
    menu->alignItemsHorizontallyWithPadding(10.0f);
    menu->setTouchPriority(kPanelPriority);
    menu->setPosition(at);
    screen->addChild(menu, 2);
    return filterToggle;
}

// The toggle's parent is the menu that addToggles made, which holds the sort toggle too, so one
// call covers both openers. Without a toggle, the panels are given null.
void letTogglesThrough(sg::SGMenuItemSprite* toggle, std::initializer_list<CCGDropdownWidget*> panels)
{
    sg::SGNode* menu = toggle != nullptr ? toggle->getParent() : nullptr;
    for (CCGDropdownWidget* panel : panels) {
        if (panel != nullptr) {
            panel->setOpenersBeside(menu);
        }
    }
}

// Replaces the stored selection and reports the packed number. With no database, or when a write
// throws, the caller gets back the number it passed in, and in the second case the player is told.
int storeFilterCodes(KVLayer* screen, CCGGameDb* db, int stateType, const std::vector<int>& codes, int packed)
{
    if (db == nullptr) {
        return packed;
    }
    try {
        KVESavepoint savepoint(*db->getDb(), "crew_filters");
        // The old entry goes before the new one is inserted, both under the savepoint, so the two
        // steps belong together.
        db->deleteGameState(stateType);
        int written = packed;
        if (!codes.empty()) {
            // The stored number holds four codes: a larger selection keeps
            // working on the screen and is saved as its first four.
            const std::vector<int> kept(codes.begin(),
                                        codes.begin() + std::min<size_t>(codes.size(), kCrewFilterPackLimit));
            written = packCrewFilters(kept);
            db->insertGameState(stateType, written);
        }
        savepoint.release();
        return written;
    } catch (const std::exception& e) {
        sg::SGLog("The crew list's filter could not be stored: %s", e.what());
        screen->tellRefusal("The filter could not be saved.", e);
        return packed;
    }
}

// The tag set here is what showFilterBoxes later passes to its test, so it must stay equal to the
// filter code. It is set before the check for a face, so a button without an image still carries
// its code.
void addFilterBox(sg::SGMenuItemSprite* button, int code, bool selected)
{
    button->setTag(code);
    button->setUserObject(sg::SGInteger::create(code));
    sg::SGNode* face = button->getNormalImage();
    if (face == nullptr) {
        return;
    }
    if (auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_filterbox.png")) {
        const sg::SGSize size = face->getContentSize();
        box->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        // Leaves a margin of 4 on every side: a face of 40 by 30 gets a box of 48 by 38, starting
        // at -4, -4.
        box->setPosition(sg::SGPoint(-4.0f, -4.0f));
        box->setContentSize(sg::SGSize(size.width + 8.0f, size.height + 8.0f));
        box->setVisible(selected);
        face->addChild(box, -1, kFilterBoxTag);
    }
}

// Switches the boxes that addFilterBox attached. A null array does nothing, and a button without a
// face or box is passed over.
void showFilterBoxes(sg::SGArray* buttons, const std::function<bool(int)>& selected)
{
    for (unsigned i = 0; buttons != nullptr && i < buttons->count(); ++i) {
        auto* button = static_cast<sg::SGMenuItemSprite*>(buttons->objectAtIndex(i));
        sg::SGNode* face = button->getNormalImage();
        if (sg::SGNode* box = face != nullptr ? face->getChildByTag(kFilterBoxTag) : nullptr) {
            box->setVisible(selected(button->getTag()));
        }
    }
}

// The lamp is attached even when unlit, because showFilterLamp only switches an existing one and
// never creates it.
void addFilterLamp(sg::SGMenuItemSprite* toggle, bool lit)
{
    if (toggle == nullptr || toggle->getNormalImage() == nullptr) {
        return;
    }
    if (sg::SGSprite* lamp = sg::SGSprite::createWithSpriteFrameName("btn_filter_on_normal.png")) {
        lamp->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        lamp->setPosition(sg::SGPoint(23.0f, 19.0f));
        lamp->setVisible(lit);
        toggle->getNormalImage()->addChild(lamp, 1, kFilterLampTag);
    }
}

void showFilterLamp(sg::SGMenuItemSprite* toggle, bool lit)
{
    if (toggle != nullptr && toggle->getNormalImage() != nullptr) {
        if (sg::SGNode* lamp = toggle->getNormalImage()->getChildByTag(kFilterLampTag)) {
            lamp->setVisible(lit);
        }
    }
}

// Steps through the shown members in a circle and returns null only for an empty or missing list,
// provided its entries are not null. If the id is no longer shown, for instance after a filter
// change, a forward step starts at the first member and any other step at the last.
KVEGameCharacterModel* neighbour(sg::SGArray* shown, int id, int step)
{
    const int count = shown != nullptr ? static_cast<int>(shown->count()) : 0;
    if (count == 0) {
        return nullptr;
    }
    auto at = [shown](int i) { return static_cast<KVEGameCharacterModel*>(shown->objectAtIndex(static_cast<unsigned>(i))); };
    for (int i = 0; i < count; ++i) {
        if (at(i)->getId() == id) {
            // The remainder keeps the sign of a negative number in C++, so the count is added
            // before the second one: from index 0 of 5 with step -1, -1 becomes 4.
            return at(((i + step) % count + count) % count);
        }
    }
    return at(step > 0 ? 0 : count - 1);
}

bool isStarFilter(int code) { return code >= 10 && code <= 14; }

// Star codes are alternatives to each other, while every other code must pass. With 11, 13 and 2
// chosen, a member needs 2 and either 11 or 13. An empty selection lets everyone through.
bool passesFilterSelection(const std::vector<int>& codes, const std::function<bool(int)>& passes)
{
    bool starChosen = false;
    bool starMatched = false;
    for (int code : codes) {
        if (isStarFilter(code)) {
            starChosen = true;
            starMatched = starMatched || passes(code);
        } else if (!passes(code)) {
            return false;
        }
    }
    return !starChosen || starMatched;
}

// Gives the members in the dictionary's own order, skipping entries of another type. The vector
// holds bare pointers and does not keep the members alive, so it should not outlast the ship's
// crew dictionary. A missing map, ship or crew gives an empty vector.
std::vector<KVEGameCharacterModel*> shipCrew(KVRegionMap* map)
{
    std::vector<KVEGameCharacterModel*> crew;
    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    if (ship != nullptr && ship->getCrew() != nullptr) {
        SGDICT_FOREACH(ship->getCrew(), element)
        {
            if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                crew.push_back(member);
            }
        }
    }
    return crew;
}

int reloadGrid(KVEGridView* grid, int itemCount, bool keepScroll)
{
    if (grid == nullptr) {
        return 0;
    }
    grid->setItemCount(itemCount);
    // Read before the reload, which may move the content.
    const sg::SGPoint kept = grid->getContentOffset();
    grid->reloadData();
    // Taken between the reload and the restored scroll, so the returned value is the container's
    // height position after a fresh load, whether or not the old offset is put back. The fraction
    // is cut off.
    const int top = static_cast<int>(grid->getContainer()->getPosition().y);
    if (keepScroll) {
        grid->setContentOffset(kept, false);
    }
    return top;
}

// The pointer is passed by reference and cleared as soon as the old HUD is removed, so a failed
// creation leaves the caller with null instead of a pointer to the removed one.
void rebuildHud(KVLayer* screen, KVRegionMapHudEverywhere*& hud, KVRegionMap* map, int credits)
{
    if (hud != nullptr) {
        hud->removeFromParentAndCleanup(true);
        hud = nullptr;
    }
    hud = KVRegionMapHudEverywhere::create();
    if (hud == nullptr) {
        return;
    }
    hud->setDelegate(map);
    hud->buildFooter(KVRegionMapHudEverywhere::kHostReplaces, credits);
    screen->addChild(hud, 23);
}

void showEmptyMessage(KVLayer* screen, bool empty, int width, int height)
{
    constexpr int kEmptyMessageTag = 500;
    // Removed on every call, so repeated refreshes do not stack labels and a list that has members
    // again loses the message.
    screen->removeChildByTag(kEmptyMessageTag, true);
    if (!empty) {
        return;
    }
    if (sg::SGLabelBMFont* message = screen->createLabel("There are no crew in this filter selection.", 0.0f,
                                                         kEmptyMessageTag, "fonts/font_kv2_numbers_red.fnt")) {
        message->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        message->setPosition(sg::SGPoint(static_cast<float>(width / 2), static_cast<float>(height / 2)));
        screen->addChild(message, 24, kEmptyMessageTag);
    }
}

// The member must not be null, as the failure path reads its id. On success the list's input stays
// off while its scene waits beneath the pushed one; only a failed build turns it on again here.
bool openSheet(KVLayer* list, KVStatusCrewListDelegate* pager, KVEGameCharacterModel* member, KVRegionMap* map)
{
    list->setInputEnabled(false);
    KVStatusCrewDetail* sheet = KVStatusCrewDetail::create(member, map);
    if (sheet == nullptr) {
        sg::SGLog("The character sheet of %d could not be built", member->getId());
        list->setInputEnabled(true);
        return false;
    }
    sheet->setCrewListDelegate(pager);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(sheet);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kTabFade, scene));
    return true;
}

// Follows the same pattern as openSheet: input goes off before the attempt and comes back, with a
// notice, only if the screen did not open.
void openShipStatus(KVLayer* screen, KVRegionMap* map)
{
    playSoundEffect(1, false);
    screen->setInputEnabled(false);
    if (!KVStatusScreens::open(KVStatusScreens::Screen::ShipStatus, map, kTabFade, true)) {
        screen->setInputEnabled(true);
        screen->showNotice(KVStatusScreens::kShipStatusMissing);
    }
}

// Takes a screen that is already built, with null meaning the build failed. The name goes into
// both the log and the notice, so it should read well after "The": "crew list" gives "The crew
// list is not available."
bool replaceWith(KVLayer* from, sg::SGNode* screen, const char* name)
{
    from->setInputEnabled(false);
    if (screen == nullptr) {
        sg::SGLog("The %s could not be built: the screen stays", name);
        from->showNotice(std::string("The ") + name + " is not available.");
        from->setInputEnabled(true);
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    // Replaces the running scene where openSheet pushes one, so the screen being left is not kept
    // on the stack to return to.
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kTabFade, scene));
    return true;
}

sg::SGGLProgram* grayscaleProgram() { return greydrawing::program(); }

}  // namespace crewlistparts
